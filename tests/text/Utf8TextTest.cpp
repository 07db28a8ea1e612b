// UTF-8 text: the decoder's boundaries and replacement of bad bytes, and
// every text path that reads code points (drawing, measuring, shortening,
// hit-testing) against FreeType's own advances and glyphs.

#include "Rendering/RenderUtils.h"
#include "Text/CachedFontInfo.h"
#include "Text/OpenGLStringMeasurer.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"

#include "text/TextTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using VeltoCore::SVector2D;
using VeltoUI::RenderUtils;
using VeltoUI::Utf8Text;
using Color = VeltoCore::TColor<float, 1>;

namespace
{

// The value a bad byte decodes to; in every table entry below, each bad byte yields this code
// point and takes exactly one byte.
constexpr uint32_t g_iBad = 0xFFFD;

// One code point as the test expects to read it: its value and how many bytes
// of the text it takes.
struct SExpectedChar
{
    uint32_t myCode;
    // Bytes this code point takes; expectedBoundaries adds these up, so together they must equal
    // the size of myBytes.
    size_t myBytes;
};

// A named string, its raw bytes and the code points it must decode to, in order.
struct SUtf8Case
{
    const char* myName;
    std::string myBytes;
    std::vector<SExpectedChar> myChars;
};

// The strings every path is tried with.
const std::vector<SUtf8Case>& utf8Cases()
{
    // Built on the first call and shared by both tests; the decode test copies it before appending
    // its own cases, so the drawing test never sees those.
    static const std::vector<SUtf8Case> theCases = {
        { "ASCII", "Hello world", { { 'H', 1 }, { 'e', 1 }, { 'l', 1 }, { 'l', 1 }, { 'o', 1 }, { ' ', 1 }, { 'w', 1 }, { 'o', 1 }, { 'r', 1 }, { 'l', 1 }, { 'd', 1 } } },
        { "cafe", "caf\xC3\xA9", { { 'c', 1 }, { 'a', 1 }, { 'f', 1 }, { 0xE9, 2 } } },
        { "Groesse", "Gr\xC3\xB6\xC3\x9F" "e", { { 'G', 1 }, { 'r', 1 }, { 0xF6, 2 }, { 0xDF, 2 }, { 'e', 1 } } },
        { "Omega", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", { { 0x3A9, 2 }, { 0x3BC, 2 }, { 0x3AD, 2 }, { 0x3B3, 2 }, { 0x3B1, 2 } } },
        // Outside DejaVu Sans: the face's missing-glyph box, one per code point.
        { "Nihon", "\xE6\x97\xA5\xE6\x9C\xAC", { { 0x65E5, 3 }, { 0x672C, 3 } } },
        { "emoji outside the font", "a\xF0\x9F\xA7\xA0" "b", { { 'a', 1 }, { 0x1F9E0, 4 }, { 'b', 1 } } },
        { "lone lead byte", "x\xC3", { { 'x', 1 }, { g_iBad, 1 } } },
        { "0xFF", "\xFFz", { { g_iBad, 1 }, { 'z', 1 } } },
        { "truncated three-byte sequence at the end", "ab\xE6\x97", { { 'a', 1 }, { 'b', 1 }, { g_iBad, 1 }, { g_iBad, 1 } } },
    };
    return theCases;
}

// The byte offsets where code points start, the text's size last.
std::vector<size_t> expectedBoundaries(const SUtf8Case& rCase)
{
    // Starts at 0 and adds each byte count: "caf\xC3\xA9" with counts 1, 1, 1, 2 gives 0, 1, 2, 3,
    // 5, where 5 is the text's size and also counts as a boundary.
    std::vector<size_t> vecStarts{ 0 };
    for(const SExpectedChar& rChar : rCase.myChars)
        vecStarts.push_back(vecStarts.back() + rChar.myBytes);
    return vecStarts;
}

// True for a code point start or for the end of the text; it rebuilds the boundary list on each
// call.
bool isBoundary(const SUtf8Case& rCase, size_t iOffset)
{
    for(size_t iStart : expectedBoundaries(rCase))
        if(iStart == iOffset)
            return true;
    return false;
}

// FreeType's whole-pixel advance for each expected code point, summed, so a bad byte adds the
// advance of U+FFFD and not that of the raw byte.
float expectedAdvances(VeltoTest::FreetypeReference& rReference, const SUtf8Case& rCase, int iSize)
{
    float fSum = 0.0f;
    for(const SExpectedChar& rChar : rCase.myChars)
        fSum += rReference.advance(rChar.myCode, iSize);
    return fSum;
}

// Width in the "ftMain" font at size 16, through either the exact or the rough measurer; the
// shortening checks measure with the same mode they shortened with.
float measureWidth(VeltoUI::DrawingCache* pCache, const std::string& rText, bool bExact)
{
    SVector2D svSize;
    if(bExact)
        RenderUtils::measureText(pCache, rText.c_str(), "ftMain", 16, 0.0f, svSize);
    else
        RenderUtils::measureTextRough(pCache, rText.c_str(), "ftMain", 16, 0.0f, svSize);
    return svSize.x;
}

} // namespace

TEST(Utf8Text, DecodesBoundariesAndBadBytes)
{
    // A copy, so the malformed cases below stay local to this test.
    std::vector<SUtf8Case> vecCases = utf8Cases();
    // Forms that look like sequences but are not: every byte reads as U+FFFD.
    vecCases.push_back({ "overlong slash", "\xC0\xAF", { { g_iBad, 1 }, { g_iBad, 1 } } });
    vecCases.push_back({ "overlong three bytes", "\xE0\x80\xAF", { { g_iBad, 1 }, { g_iBad, 1 }, { g_iBad, 1 } } });
    vecCases.push_back({ "surrogate", "\xED\xA0\x80", { { g_iBad, 1 }, { g_iBad, 1 }, { g_iBad, 1 } } });
    vecCases.push_back({ "above U+10FFFF", "\xF4\x90\x80\x80", { { g_iBad, 1 }, { g_iBad, 1 }, { g_iBad, 1 }, { g_iBad, 1 } } });
    vecCases.push_back({ "lone continuation byte", "\x80" "a", { { g_iBad, 1 }, { 'a', 1 } } });
    // Only the lead byte is replaced, so the '(' after it and the two-byte sequence that follows
    // still decode normally.
    vecCases.push_back({ "lead byte before ASCII", "\xC3(\xC3\xA9", { { g_iBad, 1 }, { '(', 1 }, { 0xE9, 2 } } });
    // The top code point itself must decode, which sets it apart from the case above U+10FFFF.
    vecCases.push_back({ "largest code point", "\xF4\x8F\xBF\xBF", { { 0x10FFFF, 4 } } });

    for(const SUtf8Case& rCase : vecCases)
    {
        const std::string_view svText(rCase.myBytes);
        std::vector<uint32_t> vecRead;
        std::vector<uint32_t> vecWanted;
        // decodeNext advances iPos; before each step, sequenceLength must match the byte count of
        // the code point about to be read.
        for(size_t iPos = 0; iPos < svText.size();)
        {
            EXPECT_EQ(Utf8Text::sequenceLength(svText, iPos), rCase.myChars[vecRead.size()].myBytes) << rCase.myName;
            vecRead.push_back(Utf8Text::decodeNext(svText, iPos));
            // Stops once every expected code point is read, so a decoder that takes too few bytes
            // cannot index past myChars; the comparison below then reports the difference.
            if(vecRead.size() == rCase.myChars.size())
                break;
        }
        for(const SExpectedChar& rChar : rCase.myChars)
            vecWanted.push_back(rChar.myCode);
        EXPECT_EQ(vecRead, vecWanted) << rCase.myName;
        EXPECT_EQ(Utf8Text::countCodePoints(svText), rCase.myChars.size()) << rCase.myName;

        // Walking back from the end meets the same boundaries, and every
        // offset rounds up to the next one.
        const std::vector<size_t> vecStarts = expectedBoundaries(rCase);
        // Each boundary after the first must step back to the one before it; in "caf\xC3\xA9",
        // previousBoundary at 5 gives 3, not 4.
        for(size_t k = vecStarts.size() - 1; k > 0; k--)
            EXPECT_EQ(Utf8Text::previousBoundary(svText, vecStarts[k]), vecStarts[k - 1]) << rCase.myName << " before " << vecStarts[k];
        // Nothing lies before offset 0, so it stays at 0.
        EXPECT_EQ(Utf8Text::previousBoundary(svText, 0), 0u);
        // Runs up to the text's size, which is itself a boundary; in "caf\xC3\xA9", offset 4 lies
        // inside the sequence and must give 5.
        for(size_t iOffset = 0; iOffset <= svText.size(); iOffset++)
        {
            size_t iNext = iOffset;
            while(!isBoundary(rCase, iNext))
                iNext++;
            EXPECT_EQ(Utf8Text::boundaryAtOrAfter(svText, iOffset), iNext) << rCase.myName << " at " << iOffset;
        }
    }
}

class Utf8TextDrawTest : public VeltoTest::RenderTest
{
protected:
    // A 96 by 64 pixel render target.
    Utf8TextDrawTest() : RenderTest(96, 64) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        myText = std::make_unique<VeltoTest::STextStack>();
        myText->setSize(myWidth, myHeight);
        VeltoTest::setupWindowView(myText->myWindow, myWidth, myHeight);
    }
    // Drops the text stack, whose glyph textures must be deleted while the OpenGL context is still
    // current.
    void TearDown() override { myText.reset(); }

    std::unique_ptr<VeltoTest::STextStack> myText;
};

TEST_F(Utf8TextDrawTest, EveryPathReadsCodePoints)
{
    VeltoTest::FreetypeReference reference;
    VeltoUI::DrawingCache* pCache = &myText->myCache;
    const VeltoUI::CachedFontInfo* pFont = myText->myFonts.getFontInfo("ftMain");
    ASSERT_NE(pFont, nullptr);
    // The ellipsis width is the base of every shortening width below, so even fraction 0 leaves
    // room for the marker alone.
    const float fEllipsis = measureWidth(pCache, "...", true);
    for(const SUtf8Case& rCase : utf8Cases())
    {
        // One glyph per code point, each the glyph of its code point.
        std::string strText = rCase.myBytes;
        // Draws at the origin in white at scale 1; the queued letters are copied before commit.
        RenderUtils::drawOrMeasureText(pCache, strText, "ftMain", 16, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                                       VeltoUI::VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, nullptr, 1.0f);
        const std::vector<VeltoUI::SCachedLetterInfo> vecLetters = pCache->getQueuedLetters();
        pCache->commit();
        // One queued letter per expected code point: a multi-byte sequence makes one letter, and
        // each bad byte makes a letter of its own.
        ASSERT_EQ(vecLetters.size(), rCase.myChars.size()) << rCase.myName;
        for(size_t i = 0; i < vecLetters.size(); i++)
        {
            // Size 16 matches the drawn size, so the font's cached glyph for this code point must
            // be the texture the letter uses.
            const VeltoUI::SFontCharInfo* pInfo = pFont->getCharInfo(16, rCase.myChars[i].myCode);
            ASSERT_NE(pInfo, nullptr) << rCase.myName << ", letter " << i;
            EXPECT_EQ(vecLetters[i].myTexture, pInfo->myTexture) << rCase.myName << ", letter " << i;
        }
        EXPECT_EQ(strText, rCase.myBytes) << "drawing leaves the bytes as they are";

        const float fWidth = measureWidth(pCache, rCase.myBytes, true);
        // Within one pixel of FreeType's summed whole-pixel advances.
        EXPECT_NEAR(fWidth, expectedAdvances(reference, rCase, 16), 1.0f) << rCase.myName;

        // Shortened to several widths, from either end, exactly and roughly:
        // cuts fall between code points and the result fits.
        for(bool bExact : { true, false })
            for(float fFraction : { 0.0f, 0.3f, 0.6f, 0.99f, 1.5f })
            {
                // Ranges from the ellipsis alone (fraction 0) to half again the full width (1.5);
                // with a 60-pixel text and a 10-pixel ellipsis, fraction 0.3 gives 28.
                const float fMax = fEllipsis + fFraction * fWidth;
                std::string strEnd = rCase.myBytes;
                RenderUtils::shortenStringFromTheEnd(pCache, strEnd, "ftMain", 16, fMax, "...", bExact, 1.0f);
                EXPECT_LE(measureWidth(pCache, strEnd, bExact), fMax) << rCase.myName << " from the end to " << fMax;
                // An empty result means nothing fit beside the marker, and an unchanged one means
                // the whole text fit; only other results hold a kept prefix followed by "...".
                if(strEnd != rCase.myBytes && !strEnd.empty())
                {
                    // More than the three marker bytes, so at least one byte of the text was kept.
                    ASSERT_GT(strEnd.size(), 3u);
                    EXPECT_EQ(strEnd.substr(strEnd.size() - 3), "...");
                    const size_t iKept = strEnd.size() - 3;
                    EXPECT_TRUE(isBoundary(rCase, iKept)) << rCase.myName << ": cut at byte " << iKept;
                    // The kept bytes must match the start of the original exactly.
                    EXPECT_EQ(rCase.myBytes.compare(0, iKept, strEnd, 0, iKept), 0) << rCase.myName;
                }

                std::string strFront = rCase.myBytes;
                // Returns how many leading bytes were dropped, and that count must itself fall on
                // a code point boundary.
                const int iRemoved = RenderUtils::shortenStringFromTheFront(pCache, strFront, "ftMain", 16, fMax, "...", bExact);
                EXPECT_LE(measureWidth(pCache, strFront, bExact), fMax) << rCase.myName << " from the front to " << fMax;
                EXPECT_TRUE(isBoundary(rCase, static_cast<size_t>(iRemoved))) << rCase.myName << ": cut at byte " << iRemoved;
                // A cut that leaves text must give the marker followed by the original from the
                // cut onward; a nonzero count with an empty result is the marker-only case, tested
                // on its own below.
                if(iRemoved > 0 && !strFront.empty())
                {
                    EXPECT_EQ(strFront, "..." + rCase.myBytes.substr(static_cast<size_t>(iRemoved))) << rCase.myName;
                }
                else if(iRemoved == 0)
                {
                    // Nothing removed means the text comes back unchanged.
                    EXPECT_EQ(strFront, rCase.myBytes);
                }
            }
    }
}

TEST_F(Utf8TextDrawTest, NothingButTheMarkerGivesAnEmptyTextFromEitherEnd)
{
    VeltoUI::DrawingCache* pCache = &myText->myCache;
    // Room for the ellipsis and not for one letter beside it.
    const float fMax = measureWidth(pCache, "...", true) + 1.0f;
    std::string strEnd = "\xCE\xA9\xCE\xBC";
    RenderUtils::shortenStringFromTheEnd(pCache, strEnd, "ftMain", 16, fMax, "...", true, 1.0f);
    EXPECT_EQ(strEnd, "");
    std::string strFront = "\xCE\xA9\xCE\xBC";
    // The count from the front is all 4 bytes of the two two-byte letters, and both ends give an
    // empty string rather than the bare marker.
    EXPECT_EQ(RenderUtils::shortenStringFromTheFront(pCache, strFront, "ftMain", 16, fMax, "...", true), 4);
    EXPECT_EQ(strFront, "");
}

TEST_F(Utf8TextDrawTest, AccentedLetterIsOneFreetypeGlyph)
{
    VeltoTest::FreetypeReference reference;
    const int iSize = 40;
    // At size 40 the glyph is large enough for more than 100 reference pixels to be inked.
    VeltoTest::FreetypeReference::SGlyph glyph = reference.glyph(0xE9, iSize);
    // The baseline's distance below the line top: the line height minus the descent, both as
    // ratios of the em times the size, truncated to whole pixels.
    const int iAscent = static_cast<int>(reference.lineHeightRatio() * iSize - iSize * reference.descentRatio());

    std::string strText = "\xC3\xA9";
    // The pen is at (10, 5) with top alignment; countGlyphMismatches places the bitmap at that pen
    // plus the ascent.
    RenderUtils::drawOrMeasureText(&myText->myCache, strText, "ftMain", iSize, 10.0f, 5.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                                   VeltoUI::VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, nullptr, 1.0f);
    // The two bytes must make exactly one queued letter.
    EXPECT_EQ(myText->myCache.getQueuedLetterCount(), 1);
    myText->myCache.commit();
    Platform::SImageRGBA imgFrame = frame();
    int iInked = 0;
    // The layout nudges the pen half a pixel down, which truncates away.
    const int iMismatches = VeltoTest::countGlyphMismatches(imgFrame, glyph, 10, 5, iAscent, &iInked);
    EXPECT_GT(iInked, 100);
    // Every pixel of the frame, inked or not, must be within one level of the reference, so stray
    // pixels anywhere would fail the check.
    EXPECT_EQ(iMismatches, 0);
}

TEST_F(Utf8TextDrawTest, MeasuredStringsIndexBytesOfCodePoints)
{
    VeltoUI::OpenGLStringMeasurer measurer;
    VeltoUI::SMeasuredString strCafe(&myText->myCache, &measurer, "caf\xC3\xA9", "ftMain", 0.0f);
    const std::vector<VeltoUI::SMeasuredChar>& rChars = strCafe.getCharInfos();
    ASSERT_EQ(rChars.size(), 4u);
    EXPECT_EQ(rChars[3].myChar, 0xE9u);
    // The fourth character starts at byte 3 and takes two bytes, the bytes of 'é'.
    EXPECT_EQ(rChars[3].myRawIndex, 3);
    EXPECT_EQ(rChars[3].myByteLength, 2);
    const float fCafeWidth = measureWidth(&myText->myCache, "caf\xC3\xA9", true);
    // The last character's right edge must equal the exact measured width of the whole text.
    EXPECT_FLOAT_EQ(rChars[3].myX + rChars[3].myWidth, fCafeWidth);

    // A click just right of the boundary between 'f' and 'é' (the left half
    // of 'é') puts the caret at byte 3; the right half of 'é' after it.
    const float fLine = strCafe.getMeasuredLineHeight() / 2.0f;
    const int iBetween = strCafe.getCursorPosForRelativePoint(true, false, false, SVector2D(rChars[3].myX + 1.0f, fLine));
    // Cursor indices count characters and raw indices count bytes; the caret before 'é' converts
    // to byte 3, and the caret after it to byte 5.
    EXPECT_EQ(strCafe.adjustCursorIndexToRaw(iBetween), 3);
    const int iAfter = strCafe.getCursorPosForRelativePoint(true, false, false, SVector2D(fCafeWidth - 1.0f, fLine));
    EXPECT_EQ(strCafe.adjustCursorIndexToRaw(iAfter), 5);
    // A raw offset inside 'é' counts as the boundary after it.
    EXPECT_EQ(strCafe.adjustCursorIndexFromRaw(4), 4);
    SVector2D svCaret;
    // Byte 5 converts to character index 4, and the caret there sits at the text's full width.
    strCafe.getCursorPos(strCafe.adjustCursorIndexFromRaw(5), svCaret, true);
    EXPECT_FLOAT_EQ(svCaret.x, fCafeWidth);

    // Bad bytes are characters of their own and keep their bytes.
    VeltoUI::SMeasuredString strBad(&myText->myCache, &measurer, "a\xFF\xC3 b", "ftMain", 0.0f);
    // Each of the two bad bytes is a character of its own, so 'a', the two bad bytes, the space
    // and 'b' make five.
    EXPECT_EQ(strBad.getCharInfos().size(), 5u);
    EXPECT_STREQ(strBad.getWrappedString(), "a\xFF\xC3 b");
    // Every character before index 3 takes one byte here, so index 3 is also byte 3.
    EXPECT_EQ(strBad.adjustCursorIndexToRaw(3), 3);

    // Wrapping: a virtual break between the words leaves every byte in place.
    VeltoUI::SMeasuredString strWrapped(&myText->myCache, &measurer, "\xCE\xA9\xCE\xBC \xCE\xB3\xCE\xB1", "ftMain",
                                        measureWidth(&myText->myCache, "\xCE\xA9\xCE\xBC ", true) + 1.0f);
    // The width allows the first word, its space and one pixel, so the second word moves to a new
    // line, and the wrapped string shows the break as a newline after the space.
    EXPECT_STREQ(strWrapped.getWrappedString(), "\xCE\xA9\xCE\xBC \n\xCE\xB3\xCE\xB1");
    EXPECT_EQ(strWrapped.adjustCursorIndexFromRaw(5), 4) << "before gamma: three code points and the break";
    EXPECT_EQ(strWrapped.adjustCursorIndexToRaw(4), 5);
}
