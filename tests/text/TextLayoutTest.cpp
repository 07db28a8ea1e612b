// Raster text layout with real DejaVu metrics: measuring against FreeType's
// advances, line breaks, word wrap written into the text, alignment, shadows,
// the alternative colour, rough measuring and shortening.

#include "Rendering/RenderUtils.h"
#include "Text/CachedFontInfo.h"
#include "Text/OpenGLStringMeasurer.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"
#include "VeltoCore/ScreenDensity.h"

#include "text/TextTestSupport.h"

#include <memory>
#include <string>

using VeltoCore::SVector2D;
using VeltoUI::RenderUtils;
using Color = VeltoCore::TColor<float, 1>;

namespace
{

// Starts at (-1, -1), so an output left unwritten would show. The unknown-font and null-cache
// cases expect measureText to write (0, 0). The defaults are ftMain at size 16 with no wrap.
SVector2D textLayoutMeasure(VeltoUI::DrawingCache* pCache, const char* pcsText, const char* pcsFont = "ftMain", int iSize = 16,
                            float fWrap = 0.0f)
{
    SVector2D svSize(-1.0f, -1.0f);
    RenderUtils::measureText(pCache, pcsText, pcsFont, iSize, fWrap, svSize);
    return svSize;
}

} // namespace

TEST(TextLayout, MeasuresFreetypeAdvances)
{
    VeltoTest::STextStack text;
    VeltoTest::FreetypeReference reference;
    // The expected line height at size 16 is the reference font's line-height ratio times 16.
    const float fLine16 = 16.0f * reference.lineHeightRatio();
    VeltoUI::DrawingCache* pCache = &text.myCache;

    EXPECT_EQ(textLayoutMeasure(pCache, "Hello"), SVector2D(reference.advances("Hello", 16), fLine16));
    EXPECT_EQ(textLayoutMeasure(pCache, "Hello", "ftMain", 30),
              SVector2D(reference.advances("Hello", 30), 30.0f * reference.lineHeightRatio()));
    // Kerning 10 % of 16 after every character; extra line spacing 25 %.
    SVector2D svSpaced = textLayoutMeasure(pCache, "Hello", "ftSpaced");
    // ftSpaced adds 1.6 after each of the five characters, so "Hello" is 8 wider than its FreeType
    // advances.
    EXPECT_FLOAT_EQ(svSpaced.x, reference.advances("Hello", 16) + 5 * 1.6f);
    SVector2D svTwoLines = textLayoutMeasure(pCache, "ab\nWWW", "ftSpaced");
    EXPECT_FLOAT_EQ(svTwoLines.x, reference.advances("WWW", 16) + 3 * 1.6f);
    // The width is that of the wider line, "WWW", plus three kernings. The height adds the 4
    // pixels of spacing (25 % of 16) once, to the first of the two lines, not to the last one.
    EXPECT_FLOAT_EQ(svTwoLines.y, (4.0f + fLine16) + fLine16);

    // '^' breaks like '\n'; a trailing break adds an empty line.
    EXPECT_EQ(textLayoutMeasure(pCache, "ab^cd"), textLayoutMeasure(pCache, "ab\ncd"));
    EXPECT_FLOAT_EQ(textLayoutMeasure(pCache, "ab\n").y, 2 * fLine16);
    EXPECT_FLOAT_EQ(textLayoutMeasure(pCache, "ab\n").x, reference.advances("ab", 16));
    // The measuring form passes its parameter colour as the alternative
    // colour, so '|' measures as a space.
    EXPECT_EQ(textLayoutMeasure(pCache, "a|b").x, reference.advances("a b", 16));

    // Unknown font ids, no cache: nothing.
    EXPECT_EQ(textLayoutMeasure(pCache, "Hello", "ftNope"), SVector2D(0.0f, 0.0f));
    // A null cache gives a zero size, just like an unknown font id.
    EXPECT_EQ(textLayoutMeasure(nullptr, "Hello"), SVector2D(0.0f, 0.0f));

    // A shadow widens and heightens the box by its offset.
    std::string strText = "Hi";
    SVector2D svShadowed;
    const Color colorShadow(0, 0, 0, 1);
    const SVector2D svOffset(2.0f, 3.0f);
    RenderUtils::drawOrMeasureText(pCache, strText, "ftMain", 16, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                                   VeltoUI::VertAlignTop, 0.0f, &svShadowed, &colorShadow, &svOffset, 0.0f, nullptr, 1.0f);
    EXPECT_EQ(svShadowed, textLayoutMeasure(pCache, "Hi") + svOffset);
}

// A text measured in pieces, each run going on from the last, has the size
// of the whole measured at once: kerning, '|', both line breaks and
// multi-byte code points, cut at every code-point boundary.
TEST(TextLayout, AMeasurementInRunsEqualsTheWholeOne)
{
    VeltoTest::STextStack text;
    VeltoUI::DrawingCache* pCache = &text.myCache;
    // The text mixes kerning-sensitive letters, '|', '^', '\n' and multi-byte sequences. A cut
    // inside any of these would change the measured result.
    const std::string strText = "Tr\xC3\xA4ume | wo\xE2\x82\xAC ^ab\nWWW lang\xF0\x9F\x98\x80 zz";
    // For each font, iCut visits every code-point boundary from 0 to the end inclusive. Inside the
    // text it steps by the sequence length at iCut. At the end it steps by one, which leaves the
    // loop.
    for(const char* pcsFont : {"ftMain", "ftSpaced"})
        for(size_t iCut = 0; iCut <= strText.size(); iCut = iCut < strText.size() ? iCut + VeltoUI::Utf8Text::sequenceLength(strText, iCut) : iCut + 1)
        {
            SCOPED_TRACE(testing::Message() << pcsFont << ", cut at " << iCut);
            // The run keeps the pen state between calls. The first call measures the prefix alone,
            // and the second continues from it and must report the size of the whole text.
            RenderUtils::STextMeasureRun run;
            SVector2D svFirst;
            RenderUtils::measureTextRun(pCache, std::string_view(strText).substr(0, iCut), pcsFont, 16, run, svFirst);
            EXPECT_EQ(svFirst, textLayoutMeasure(pCache, strText.substr(0, iCut).c_str(), pcsFont));
            SVector2D svWhole;
            RenderUtils::measureTextRun(pCache, std::string_view(strText).substr(iCut), pcsFont, 16, run, svWhole);
            EXPECT_EQ(svWhole, textLayoutMeasure(pCache, strText.c_str(), pcsFont));
        }
    RenderUtils::STextMeasureRun run;
    SVector2D svNone(-1.0f, -1.0f);
    RenderUtils::measureTextRun(pCache, "abc", "ftNope", 16, run, svNone);
    EXPECT_EQ(svNone, SVector2D(0.0f, 0.0f));
    // With an unknown font the size is zero and the pen does not move.
    EXPECT_EQ(run.myPenX, 0.0f);
}

TEST(TextLayout, WrapWritesBreaksIntoTheText)
{
    VeltoTest::STextStack text;
    VeltoTest::FreetypeReference reference;
    // 'aaa bbb' exceeds the width, 'aaa bb' does not.
    const float fWrap = (reference.advances("aaa bb", 16) + reference.advances("aaa bbb", 16)) / 2.0f;
    std::string strText = "aaa bbb ccc";
    SVector2D svSize;
    RenderUtils::drawOrMeasureText(&text.myCache, strText, "ftMain", 16, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                                   VeltoUI::VertAlignTop, 0.0f, &svSize, nullptr, nullptr, fWrap, nullptr, 1.0f);
    EXPECT_EQ(strText, "aaa\nbbb ccc");
    // The written break leaves two lines, so the height is two line heights at size 16.
    EXPECT_FLOAT_EQ(svSize.y, 2.0f * 16.0f * reference.lineHeightRatio());

    // A word longer than the width is never broken.
    std::string strWord = "abcdefghij";
    // A wrap width of 10 is narrower than the single word. The word is left whole and no break is
    // written.
    RenderUtils::drawOrMeasureText(&text.myCache, strWord, "ftMain", 16, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                                   VeltoUI::VertAlignTop, 0.0f, &svSize, nullptr, nullptr, 10.0f, nullptr, 1.0f);
    EXPECT_EQ(strWord, "abcdefghij");

    // The text form wraps a copy (a literal is never written) and measures
    // the wrapped lines.
    EXPECT_EQ(textLayoutMeasure(&text.myCache, "aaa bbb ccc", "ftMain", 16, fWrap), textLayoutMeasure(&text.myCache, "aaa\nbbb ccc"));
}

// The fixture lays text out into the drawing cache's letter queue on a 128 by 64 target. Tests
// compare letter positions and colours rather than pixels.
class TextDrawTest : public VeltoTest::RenderTest
{
protected:
    TextDrawTest() : RenderTest(128, 64) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        myText = std::make_unique<VeltoTest::STextStack>();
        VeltoTest::setupWindowView(myText->myWindow, myWidth, myHeight);
    }
    void TearDown() override { myText.reset(); }

    // Lays the text out into the letter queue and returns the letters.
    std::vector<VeltoUI::SCachedLetterInfo> layOut(const char* pcsText, float fX, float fY, VeltoUI::HorAlignType eHor,
                                                   VeltoUI::VertAlignType eVert, const Color* pShadowColor = nullptr,
                                                   const SVector2D* pShadowOffset = nullptr, const Color* pAltColor = nullptr,
                                                   const Color& rColor = Color(1, 1, 1, 1))
    {
        // The text is copied into a string because drawOrMeasureText may write breaks into it.
        std::string strText = pcsText;
        RenderUtils::drawOrMeasureText(&myText->myCache, strText, "ftMain", 16, fX, fY, rColor, eHor, eVert, 0.0f, nullptr,
                                       pShadowColor, pShadowOffset, 0.0f, pAltColor, 1.0f);
        // The letters are read before commit. The exact counts asserted by the tests show that
        // each call gets only its own text's letters.
        std::vector<VeltoUI::SCachedLetterInfo> vecLetters = myText->myCache.getQueuedLetters();
        myText->myCache.commit();
        return vecLetters;
    }

    std::unique_ptr<VeltoTest::STextStack> myText;
};

TEST_F(TextDrawTest, AlignmentShiftsByTheMeasuredBox)
{
    // "Wave\nup" yields six letters: the newline produces none. Its measured box sets every
    // alignment shift.
    const SVector2D svBox = textLayoutMeasure(&myText->myCache, "Wave\nup");
    struct SCase
    {
        VeltoUI::HorAlignType myHor;
        VeltoUI::VertAlignType myVert;
        float myDx;
        float myDy;
    };
    // Each aligned layout must equal a left, top layout whose origin is moved by the listed shift.
    // Centring moves by half the box and right or bottom alignment by all of it.
    const SCase aCases[] = {
        { VeltoUI::HorAlignCenter, VeltoUI::VertAlignTop, -svBox.x / 2.0f, 0.0f },
        { VeltoUI::HorAlignRight, VeltoUI::VertAlignTop, -svBox.x, 0.0f },
        { VeltoUI::HorAlignLeft, VeltoUI::VertAlignCenter, 0.0f, -svBox.y / 2.0f },
        { VeltoUI::HorAlignRight, VeltoUI::VertAlignBottom, -svBox.x, -svBox.y },
    };
    for(const SCase& rCase : aCases)
    {
        // The origin lies outside the window. Only letter positions are compared here, so nothing
        // needs to be visible.
        std::vector<VeltoUI::SCachedLetterInfo> vecAligned = layOut("Wave\nup", -100.0f, 200.0f, rCase.myHor, rCase.myVert);
        std::vector<VeltoUI::SCachedLetterInfo> vecLeft =
            layOut("Wave\nup", -100.0f + rCase.myDx, 200.0f + rCase.myDy, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop);
        ASSERT_EQ(vecAligned.size(), 6u);
        ASSERT_EQ(vecLeft.size(), vecAligned.size());
        for(size_t i = 0; i < vecLeft.size(); i++)
            EXPECT_EQ(vecAligned[i].myPosition, vecLeft[i].myPosition) << "case " << &rCase - aCases << ", letter " << i;
    }
}

TEST_F(TextDrawTest, ShadowsAndAlternativeColours)
{
    const Color colorText(1, 1, 1, 0.5f);
    const Color colorShadow(0, 0, 1, 1);
    const SVector2D svOffset(2.0f, 3.0f);
    std::vector<VeltoUI::SCachedLetterInfo> vecShadowed =
        layOut("ab", 10.0f, 10.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, &colorShadow, &svOffset, nullptr, colorText);
    // With a shadow colour and offset, each letter is preceded by its shadow, so "ab" gives four
    // letters.
    ASSERT_EQ(vecShadowed.size(), 4u);
    for(size_t i = 0; i < 4; i += 2)
    {
        EXPECT_EQ(vecShadowed[i].myColor, colorShadow) << "the shadow comes first";
        EXPECT_EQ(vecShadowed[i + 1].myColor, colorText);
        // The shadow sits at the letter's position plus the offset.
        EXPECT_EQ(vecShadowed[i].myPosition, vecShadowed[i + 1].myPosition + svOffset);
    }
    EXPECT_EQ(layOut("ab", 10.0f, 10.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, nullptr, &svOffset).size(), 2u)
        << "an offset without a colour draws no shadow";

    const Color colorAlt(1, 0, 0, 1);
    std::vector<VeltoUI::SCachedLetterInfo> vecSwitched =
        layOut("a|b|c", 10.0f, 10.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop, nullptr, nullptr, &colorAlt, colorText);
    ASSERT_EQ(vecSwitched.size(), 5u);
    // The alternative colour takes the text colour's alpha, so opaque red drawn with alpha 0.5
    // becomes (1, 0, 0, 0.5).
    const Color colorAltWithAlpha(1, 0, 0, 0.5f);
    const Color aExpected[] = { colorText, colorAltWithAlpha, colorAltWithAlpha, colorText, colorText };
    const VeltoUI::CachedFontInfo* pFont = myText->myFonts.getFontInfo("ftMain");
    // Glyphs share atlas pages: a glyph is its page and its place there.
    const VeltoUI::SFontCharInfo* pSpace = pFont->getCharInfo(16, ' ');
    auto isSpace = [pSpace](const VeltoUI::SCachedLetterInfo& rLetter) {
        return rLetter.myTexture == pSpace->myTexture && rLetter.myCoords.left == pSpace->myCoords.left &&
               rLetter.myCoords.top == pSpace->myCoords.top;
    };
    for(size_t i = 0; i < 5; i++)
        EXPECT_EQ(vecSwitched[i].myColor, aExpected[i]) << "letter " << i;
    EXPECT_TRUE(isSpace(vecSwitched[1]));
    EXPECT_TRUE(isSpace(vecSwitched[3]));

    std::vector<VeltoUI::SCachedLetterInfo> vecPlain = layOut("a|b", 10.0f, 10.0f, VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop);
    ASSERT_EQ(vecPlain.size(), 3u);
    EXPECT_FALSE(isSpace(vecPlain[1])) << "without an alternative colour '|' is a character";
}

// The widths here are the character count times 10, minus 1: "abcd" gives 39 and the nine
// characters of "ab^abcdef" without caret breaks give 89. When a wrap width is given, it becomes
// the width. Three lines give round(3 * 17.4 - 2) = 50.
TEST(TextLayout, RoughMeasures)
{
    struct SCase
    {
        const char* myText;
        float myWrap;
        bool myCaretBreaks;
        SVector2D myExpected;
    };
    // Advance 10, kerning 1, line height 15.4, extra spacing 2: a line step of 17.4.
    const SCase aCases[] = {
        { "abcd", 0.0f, true, SVector2D(39.0f, 15.0f) },
        // 3 characters a line, 2 lines: 2 * 17.4 - 2.
        { "abcd", 25.0f, true, SVector2D(25.0f, 33.0f) },
        { "", 25.0f, true, SVector2D(25.0f, 0.0f) },
        { "ab\nabcdef", 0.0f, true, SVector2D(59.0f, 33.0f) },
        { "ab^abcdef", 0.0f, true, SVector2D(59.0f, 33.0f) },
        { "ab^abcdef", 0.0f, false, SVector2D(89.0f, 15.0f) },
        // Lines end before a character that would overflow: 'ab', 'ab', 'cd'.
        { "ab\nabcd", 25.0f, true, SVector2D(25.0f, 50.0f) },
        // A width below one character: one character a line, never an empty line.
        { "abc", 5.0f, true, SVector2D(5.0f, 50.0f) },
        { "a\nbc", 5.0f, true, SVector2D(5.0f, 50.0f) },
    };
    for(const SCase& rCase : aCases)
    {
        SVector2D svOut;
        RenderUtils::measureTextHelper(rCase.myText, rCase.myWrap, rCase.myCaretBreaks, 10.0f, 15.4f, 1.0f, 2.0f, svOut);
        EXPECT_EQ(svOut, rCase.myExpected) << rCase.myText << " at " << rCase.myWrap;
    }

    VeltoTest::STextStack text;
    VeltoTest::FreetypeReference reference;
    SVector2D svRough;
    // With ftSpaced, every character is measured as 'a' plus 1.6 of kerning, less one kerning at
    // the end. The single line's height is the rounded line height, with no extra spacing.
    RenderUtils::measureTextRough(&text.myCache, "abcd", "ftSpaced", 16, 0.0f, svRough);
    EXPECT_EQ(svRough, SVector2D(std::round(4 * (reference.advance('a', 16) + 1.6f) - 1.6f),
                                 std::round(16.0f * reference.lineHeightRatio())));
}

TEST(TextLayout, ShortensToAWidth)
{
    VeltoTest::STextStack text;
    VeltoTest::FreetypeReference reference;
    VeltoUI::DrawingCache* pCache = &text.myCache;
    // Rough widths: every character is as wide as 'a'.
    const float fChar = reference.advance('a', 16);
    struct SCase
    {
        float myMaxChars;
        const char* myExpected;
    };
    // With "..." taking three character widths, 10.5 keeps seven characters. At 3.5 not even
    // "H..." fits, and the result is empty rather than the suffix alone.
    const SCase aCases[] = {
        { 20.0f, "Hello world" },
        { 10.5f, "Hello w..." },
        // 'Hello ' + '...' fits: the trailing space goes.
        { 9.5f, "Hello..." },
        { 4.0f, "H..." },
        { 3.5f, "" },
    };
    for(const SCase& rCase : aCases)
    {
        std::string strText = "Hello world";
        RenderUtils::shortenString(pCache, strText, "ftMain", 16, rCase.myMaxChars * fChar, "...");
        EXPECT_EQ(strText, rCase.myExpected) << "room for " << rCase.myMaxChars << " characters";
    }
    std::string strNoSuffix = "Hello world";
    // With a null suffix the text is cut to exactly what fits, here five characters.
    RenderUtils::shortenString(pCache, strNoSuffix, "ftMain", 16, 5.0f * fChar, nullptr);
    EXPECT_EQ(strNoSuffix, "Hello");

    // Exact measuring: '...' is narrower than 'rld'.
    std::string strWo = "Hello world";
    RenderUtils::shortenStringFromTheEnd(pCache, strWo, "ftMain", 16, reference.advances("Hello wo...", 16), "...", true, 1.0f);
    EXPECT_EQ(strWo, "Hello wo...");
    // With a scale.
    std::string strExact = "Hello world";
    const float fExactFit = reference.advances("Hello...", 16);
    // A scale of 2 with twice the width keeps the same cut as an unscaled fit.
    RenderUtils::shortenStringFromTheEnd(pCache, strExact, "ftMain", 16, 2.0f * fExactFit, "...", true, 2.0f);
    EXPECT_EQ(strExact, "Hello...");

    // From the front: keep the longest tail that fits after the prefix.
    std::string strPath = "/a/b/c.txt";
    const float fTail = reference.advances("...c.txt", 16);
    // The return value is the number of characters removed from the front. "/a/b/" is five, and a
    // text that already fits, or an empty one, gives 0.
    EXPECT_EQ(RenderUtils::shortenStringFromTheFront(pCache, strPath, "ftMain", 16, fTail, "...", true), 5);
    EXPECT_EQ(strPath, "...c.txt");
    std::string strFits = "/a/b/c.txt";
    EXPECT_EQ(RenderUtils::shortenStringFromTheFront(pCache, strFits, "ftMain", 16, 1000.0f, "...", true), 0);
    EXPECT_EQ(strFits, "/a/b/c.txt");
    std::string strEmpty;
    EXPECT_EQ(RenderUtils::shortenStringFromTheFront(pCache, strEmpty, "ftMain", 16, 1.0f, "...", false), 0);
}

TEST(TextLayout, StringMeasurerUsesTheWindowFonts)
{
    VeltoTest::STextStack text;
    VeltoTest::FreetypeReference reference;
    VeltoUI::OpenGLStringMeasurer measurer;
    // The string is measured with the window's ftSpaced font and no wrap width. Each character
    // gets an x position and a width.
    VeltoUI::SMeasuredString strMeasured(&text.myCache, &measurer, "Ta Wo", "ftSpaced", 0.0f);
    const std::vector<VeltoUI::SMeasuredChar>& rChars = strMeasured.getCharInfos();
    ASSERT_EQ(rChars.size(), 5u);
    // Each character's right edge is the width of its prefix, kerning
    // (1.6) after every character included.
    EXPECT_FLOAT_EQ(rChars[1].myX + rChars[1].myWidth, reference.advances("Ta", 16) + 2 * 1.6f);
    EXPECT_FLOAT_EQ(rChars[4].myX + rChars[4].myWidth, reference.advances("Ta Wo", 16) + 5 * 1.6f);
    EXPECT_FLOAT_EQ(strMeasured.getMeasuredLineHeight(), 16.0f * reference.lineHeightRatio() + 4.0f);
    // The last argument is added on top of the font's own spacing. At size 20 that spacing is 5
    // (25 % of 20), so the result is 20 times the ratio plus 3 plus 5.
    EXPECT_FLOAT_EQ(measurer.getLineHeight(&text.myCache, "ftSpaced", 20.0f, nullptr, 0.0f, 3.0f),
                    20.0f * reference.lineHeightRatio() + 3.0f + 5.0f);

    VeltoUI::FontManager fontsNone;
    // This cache's font manager holds no fonts. Here, with size 0, the line height is
    // upToScreen(20) plus the extra of 1.
    VeltoUI::DrawingCache cacheNoFonts(nullptr, nullptr, &fontsNone, nullptr);
    EXPECT_FLOAT_EQ(measurer.getLineHeight(&cacheNoFonts, "ftSpaced", 0.0f, nullptr, 0.0f, 1.0f),
                    VeltoCore::upToScreen(20.0f) + 1.0f);
}
