// Measured strings against a fake measurer: every character is 10 pixels
// wide ('W' is 50), a line is 20 pixels high.

#include "Basic/Material.h"
#include "Text/IStringMeasurer.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using VeltoCore::SVector2D;
using VeltoUI::SMeasuredString;

// Measures a string as its widest line by its line count: each byte adds 10 pixels, 'W' adds 50,
// and '\n' starts a new line, so "ab\nW" comes out 50 by 40. myCalls lets the tests see whether a
// query measured again or reused an earlier result.
class FixedWidthMeasurer : public VeltoUI::IStringMeasurer
{
public:
    void measureString(VeltoUI::DrawingCache*, const char* pcsText, const char*, float, VeltoUI::Material*, float, float,
                       SVector2D& rOut) override
    {
        myCalls++;
        float fWidest = 0.0f;
        float fLine = 0.0f;
        // Starts at one, so empty text still measures one line high: width 0, height 20.
        int iLines = 1;
        for(const char* p = pcsText; *p; p++)
        {
            if(*p == '\n')
            {
                iLines++;
                fLine = 0.0f;
                continue;
            }
            fLine += *p == 'W' ? 50.0f : 10.0f;
            // The widest width is taken after every character rather than at each break, so the
            // last line counts even without a trailing newline.
            fWidest = std::max(fWidest, fLine);
        }
        rOut.set(fWidest, 20.0f * static_cast<float>(iLines));
    }
    float getLineHeight(VeltoUI::DrawingCache*, const char*, float, VeltoUI::Material*, float, float) override { return 20.0f; }

    // Counts measureString calls; each gtest test gets a fresh fixture, so for the fixture's
    // measurer it starts at zero per test.
    int myCalls = 0;
};

namespace
{

// A line as first and last character indices, both inclusive, so expected layouts can be written
// as brace lists and compared with ==.
struct SLine
{
    int myFirst;
    int myLast;
};

bool operator==(const SLine& rA, const SLine& rB)
{
    return rA.myFirst == rB.myFirst && rA.myLast == rB.myLast;
}

// gtest calls PrintTo to show a failed comparison, printing each line as (first, last).
void PrintTo(const SLine& rLine, std::ostream* pOut)
{
    *pOut << "(" << rLine.myFirst << ", " << rLine.myLast << ")";
}

} // namespace

class MeasuredStringTest : public ::testing::Test
{
protected:
    // Builds a string with no drawing cache and font name "ftTest"; the fixture's measurer is
    // shared by every string a test makes, so its myCalls adds up over them.
    SMeasuredString make(const char* pcsText, float fWrapWidth)
    {
        SMeasuredString strMeasured(nullptr, &myMeasurer, pcsText, "ftTest", fWrapWidth);
        strMeasured.myWrapWidth = fWrapWidth;
        return strMeasured;
    }

    // getWrappedString runs first so that myLines is filled from the current text before it is
    // copied.
    static std::vector<SLine> lines(SMeasuredString& rString)
    {
        rString.getWrappedString();
        std::vector<SLine> vecLines;
        for(const VeltoUI::SMeasuredLine& rLine : rString.myLines)
            vecLines.push_back({ rLine.myFirst, rLine.myLast });
        return vecLines;
    }

    FixedWidthMeasurer myMeasurer;
};

TEST_F(MeasuredStringTest, PlacesCharactersOnRawLines)
{
    SMeasuredString strPlain = make("ab", 0.0f);
    EXPECT_STREQ(strPlain.getWrappedString(), "ab");
    ASSERT_EQ(strPlain.myChars.size(), 2u);
    EXPECT_EQ(strPlain.myChars[1].myX, 10.0f);
    EXPECT_EQ(strPlain.myChars[1].myWidth, 10.0f);
    EXPECT_EQ(strPlain.myChars[1].myY, 0.0f);
    // Indices are inclusive: the only line runs from character 0 to 1.
    EXPECT_EQ(lines(strPlain), (std::vector<SLine>{ { 0, 1 } }));

    SMeasuredString strTwoLines = make("ab\ncd", 0.0f);
    EXPECT_STREQ(strTwoLines.getWrappedString(), "ab\ncd");
    ASSERT_EQ(strTwoLines.myChars.size(), 5u);
    EXPECT_EQ(strTwoLines.myChars[2].myY, 0.0f) << "a break belongs to the line it ends";
    EXPECT_EQ(strTwoLines.myChars[3].myX, 0.0f);
    EXPECT_EQ(strTwoLines.myChars[3].myY, 20.0f);
    // myLineX is the x within the character's line: 'd' follows 'c' at 10.
    EXPECT_EQ(strTwoLines.myChars[4].myLineX, 10.0f);
    EXPECT_EQ(lines(strTwoLines), (std::vector<SLine>{ { 0, 2 }, { 3, 4 } }));
    EXPECT_EQ(strTwoLines.getMeasuredLineHeight(), 20.0f);

    SMeasuredString strEmpty = make("", 0.0f);
    EXPECT_STREQ(strEmpty.getWrappedString(), "");
    EXPECT_TRUE(strEmpty.myLines.empty());
    SVector2D svPos(5.0f, 5.0f);
    // With no characters the cursor goes to the origin; the start value (5, 5) shows that svPos is
    // written rather than left alone.
    strEmpty.getCursorPos(0, svPos, true);
    EXPECT_EQ(svPos, SVector2D(0.0f, 0.0f));
}

TEST_F(MeasuredStringTest, WrapsWithVirtualBreaks)
{
    struct SCase
    {
        const char* myText;
        float myWrap;
        const char* myWrapped;
    };
    const SCase aCases[] = {
        // 'aaa b' (50) exceeds 45, 'aaa ' (40) does not: the break goes after the space.
        { "aaa bbb", 45.0f, "aaa \nbbb" },
        // No space on the line: right before the overflowing character.
        { "abcdef", 25.0f, "ab\ncd\nef" },
        // A character wider than the wrap width stays alone on its line.
        { "Wa", 30.0f, "W\na" },
        { "WW", 30.0f, "W\nW" },
        { "aW", 30.0f, "a\nW" },
        { "W", 30.0f, "W" },
        // A real line break resets the line.
        { "ab\nabcd", 35.0f, "ab\nabc\nd" },
    };
    // Each case measures a fresh string; the text is streamed into the failure message to name the
    // case.
    for(const SCase& rCase : aCases)
    {
        SMeasuredString strMeasured = make(rCase.myText, rCase.myWrap);
        EXPECT_EQ(std::string(strMeasured.getWrappedString()), rCase.myWrapped) << rCase.myText;
    }

    SMeasuredString strWords = make("aaa bbb", 45.0f);
    strWords.getWrappedString();
    // Seven real characters plus one inserted break after "aaa ", which holds index 4 and pushes
    // "bbb" to 5..7.
    ASSERT_EQ(strWords.myChars.size(), 8u);
    const VeltoUI::SMeasuredChar& rBreak = strWords.myChars[4];
    EXPECT_FALSE(rBreak.myIsReal);
    // A virtual break has no byte in the raw text, so its raw index is -1.
    EXPECT_EQ(rBreak.myRawIndex, -1);
    EXPECT_EQ(rBreak.myX, 40.0f);
    EXPECT_EQ(rBreak.myY, 0.0f);
    EXPECT_EQ(strWords.myChars[5].myX, 0.0f);
    EXPECT_EQ(strWords.myChars[7].myX, 20.0f);
    EXPECT_EQ(strWords.myChars[7].myY, 20.0f);
    // Raw byte 4 is the first 'b', which moved to index 5 behind the break; indices before the
    // break map to themselves both ways, and -1 passes through unchanged.
    EXPECT_EQ(strWords.adjustCursorIndexFromRaw(4), 5);
    EXPECT_EQ(strWords.adjustCursorIndexFromRaw(3), 3);
    EXPECT_EQ(strWords.adjustCursorIndexToRaw(5), 4);
    EXPECT_EQ(strWords.adjustCursorIndexToRaw(3), 3);
    EXPECT_EQ(strWords.adjustCursorIndexToRaw(-1), -1);
    EXPECT_EQ(strWords.adjustCursorIndexFromRaw(-1), -1);
    EXPECT_EQ(strWords.getLineIndexForPos(4), 0);
    EXPECT_EQ(strWords.getLineIndexForPos(5), 1);
    EXPECT_EQ(strWords.getLineIndexForPos(99), 1);
    EXPECT_EQ(strWords.getLineForPos(-1), nullptr);
    EXPECT_EQ(strWords.getLineInfo(2), nullptr);
}

TEST_F(MeasuredStringTest, DropsLeadingSpacesOfLaterLines)
{
    SMeasuredString strMeasured = make("ab\n  cd", 0.0f);
    strMeasured.myDropLeadingSpaces = true;
    EXPECT_STREQ(strMeasured.getWrappedString(), "ab\ncd");
    ASSERT_EQ(strMeasured.myChars.size(), 5u);
    EXPECT_EQ(strMeasured.myChars[3].myX, 0.0f);
    EXPECT_EQ(strMeasured.myChars[4].myX, 10.0f);
    // 'c' is raw byte 5, yet character index 3 maps back to 3, not 5.
    EXPECT_EQ(strMeasured.adjustCursorIndexToRaw(3), 3) << "dropped spaces are not virtual breaks";
}

TEST_F(MeasuredStringTest, CaretPositionsAndLineEnds)
{
    SMeasuredString strMeasured = make("ab\n", 0.0f);
    SVector2D svPos;
    // Index 3 follows the final break. With the third argument true it is placed at the start of
    // the empty line below, (0, 20); with false at the end of the line the break closes, (20, 0).
    strMeasured.getCursorPos(3, svPos, true);
    EXPECT_EQ(svPos, SVector2D(0.0f, 20.0f));
    strMeasured.getCursorPos(3, svPos, false);
    EXPECT_EQ(svPos, SVector2D(20.0f, 0.0f));
    strMeasured.getCursorPos(1, svPos, false);
    EXPECT_EQ(svPos, SVector2D(10.0f, 0.0f));
    // A negative index places the cursor at the origin.
    strMeasured.getCursorPos(-1, svPos, false);
    EXPECT_EQ(svPos, SVector2D(0.0f, 0.0f));

    SMeasuredString strTwoLines = make("ab\ncd", 0.0f);
    strTwoLines.getWrappedString();
    EXPECT_EQ(strTwoLines.setToEndOfLine(1), 2);
    EXPECT_EQ(strTwoLines.myCursorIndex, 2);
    EXPECT_EQ(strTwoLines.setToEndOfLine(4), 5);
    EXPECT_EQ(strTwoLines.setToStartOfLine(4), 3);
    EXPECT_EQ(strTwoLines.myCursorIndex, 3);
    SMeasuredString strEmpty = make("", 0.0f);
    strEmpty.myCursorIndex = 7;
    // With no lines the index comes back unchanged and myCursorIndex keeps its 7.
    EXPECT_EQ(strEmpty.setToEndOfLine(2), 2);
    EXPECT_EQ(strEmpty.myCursorIndex, 7);
}

TEST_F(MeasuredStringTest, PointsBecomeIndices)
{
    SMeasuredString strMeasured = make("ab\nc", 0.0f);
    struct SCase
    {
        float myX;
        float myY;
        bool myClamp;
        bool myAfter;
        int myIndex;
    };
    const SCase aCases[] = {
        { 5.0f, -1.0f, true, false, 0 },   // above the text
        { 5.0f, -1.0f, false, false, -1 },
        { 2.0f, 5.0f, false, false, 0 },   // left half of 'a'
        { 2.0f, 5.0f, false, true, 1 },    // left half, after
        { 7.0f, 5.0f, false, false, 1 },   // right half of 'a'
        { 15.0f, 5.0f, false, false, 2 },  // right half of 'b'
        { 90.0f, 5.0f, false, false, 2 },  // right of line 0: before its break
        { -5.0f, 5.0f, true, false, 0 },   // left of line 0: before its first character
        { -5.0f, 25.0f, true, false, 3 },  // left of line 1
        { 90.0f, 25.0f, false, false, 4 }, // right of the last line: the end
        { 5.0f, 90.0f, false, false, -1 }, // below the text
        { 5.0f, 90.0f, true, false, 4 },
        { -5.0f, 90.0f, true, false, 0 },
    };
    // The first flag clamps points outside the text instead of returning -1; the fourth moves a
    // hit on a character's left half to the index after it. For (7, 5) the point lies right of the
    // middle of 'a' at 5, so the cursor goes to 1. Below the text with clamping, x decides: 5
    // gives the end, 4, while -5 gives 0.
    for(const SCase& rCase : aCases)
        EXPECT_EQ(strMeasured.getCursorPosForRelativePoint(rCase.myClamp, true, rCase.myAfter, SVector2D(rCase.myX, rCase.myY)),
                  rCase.myIndex)
            << "at (" << rCase.myX << ", " << rCase.myY << ")";
}

TEST_F(MeasuredStringTest, MeasuresOnlyWhenDirty)
{
    // The first wrapped read measures at least once; the counter snapshot after it shows that
    // later reads reuse the result.
    SMeasuredString strMeasured = make("abc", 0.0f);
    strMeasured.getWrappedString();
    int iCalls = myMeasurer.myCalls;
    EXPECT_GT(iCalls, 0);
    strMeasured.getCharInfos();
    SVector2D svPos;
    strMeasured.getCursorPos(1, svPos, false);
    EXPECT_EQ(myMeasurer.myCalls, iCalls);

    // The text is changed and myIsDirty set, and only then is a new measurement expected.
    strMeasured.myText = "abcd";
    strMeasured.myIsDirty = true;
    EXPECT_STREQ(strMeasured.getWrappedString(), "abcd");
    EXPECT_GT(myMeasurer.myCalls, iCalls);

    // No font: nothing is measured and the string stays dirty.
    strMeasured.myFont.clear();
    // With an empty font name getWrappedString returns the last wrapped text, "abcd", not "x", and
    // the dirty flag is left set.
    strMeasured.myText = "x";
    strMeasured.myIsDirty = true;
    EXPECT_STREQ(strMeasured.getWrappedString(), "abcd");
    EXPECT_TRUE(strMeasured.myIsDirty);
}

TEST_F(MeasuredStringTest, StrokeThicknessKeysTheMeasurement)
{
    SMeasuredString strMeasured = make("abc", 0.0f);
    strMeasured.getWrappedString();
    int iCalls = myMeasurer.myCalls;
    VeltoUI::Material material;
    material.myStrokeEnabled = false;
    material.myStrokeThickness = 2.0f;
    // A material whose stroke is off leaves myMaterialKey as it was, so its thickness of 2 causes
    // no new measurement.
    strMeasured.getWrappedString(&material);
    EXPECT_EQ(myMeasurer.myCalls, iCalls) << "a stroke that is off changes nothing";

    material.myStrokeEnabled = true;
    // Turning the stroke on makes the key the thickness, 2, which differs from the stored key and
    // forces a measurement; the same material again matches and measures nothing.
    strMeasured.getWrappedString(&material);
    EXPECT_GT(myMeasurer.myCalls, iCalls);
    EXPECT_EQ(strMeasured.myMaterialKey, 2);
    iCalls = myMeasurer.myCalls;
    strMeasured.getWrappedString(&material);
    EXPECT_EQ(myMeasurer.myCalls, iCalls);
    // A query without a material measures again without one.
    SVector2D svPos;
    // getCursorPos takes no material, so it measures with key 0, which differs from the stored 2.
    strMeasured.getCursorPos(0, svPos, false);
    EXPECT_GT(myMeasurer.myCalls, iCalls);
    EXPECT_EQ(strMeasured.myMaterialKey, 0);
}

// The same widths, declared additive: the measured string may measure each
// code point once instead of every prefix.
class AdditiveFixedWidthMeasurer : public FixedWidthMeasurer
{
public:
    // Declares that widths add up, so a text's width is the sum of its parts; the widths
    // themselves are the parent's.
    bool getIsAdditive() const override { return true; }
};

TEST(MeasuredStringFastPathTest, AnAdditiveMeasurerGivesTheSameLayoutFromOneCallPerCodePoint)
{
    // Words of 1 to 7 letters (some 'W'), spaces, line breaks and a word
    // wider than the wrap width.
    std::string strText;
    // Fixed seed: the same text every run. Each step is seed * 1103515245 + 12345 modulo 2^32; the
    // first gives 3548745448, whose bits from 16 up are 54149, and 54149 % 7 = 4 makes a 5-letter
    // word.
    unsigned int iSeed = 11;
    for(int iWord = 0; iWord < 300; iWord++)
    {
        iSeed = iSeed * 1103515245u + 12345u;
        int iLength = 1 + static_cast<int>((iSeed >> 16) % 7);
        for(int i = 0; i < iLength; i++)
            strText.push_back((iSeed >> (i + 2)) % 9 == 0 ? 'W' : static_cast<char>('a' + (iSeed >> (i + 4)) % 26));
        // About one word in seventeen ends a line instead of being followed by a space.
        strText.push_back((iSeed >> 24) % 17 == 0 ? '\n' : ' ');
    }
    // Sixteen 'W's are 800 pixels, wider than every wrap width below.
    strText += "WWWWWWWWWWWWWWWW tail";
    // 0 leaves lines unwrapped, as the first test shows; 95 holds at most nine narrow characters
    // and 240 about two dozen.
    for(float fWrap : {0.0f, 95.0f, 240.0f})
    {
        SCOPED_TRACE(fWrap);
        FixedWidthMeasurer prefixMeasurer;
        AdditiveFixedWidthMeasurer additiveMeasurer;
        SMeasuredString plain(nullptr, &prefixMeasurer, strText.c_str(), "font", fWrap);
        SMeasuredString fast(nullptr, &additiveMeasurer, strText.c_str(), "font", fWrap);
        // Both strings measure on first access; the layouts must agree character for character in
        // raw index, position and width.
        const std::vector<VeltoUI::SMeasuredChar>& rPlain = plain.getCharInfos();
        const std::vector<VeltoUI::SMeasuredChar>& rFast = fast.getCharInfos();
        ASSERT_EQ(rPlain.size(), rFast.size());
        for(size_t i = 0; i < rPlain.size(); i++)
        {
            ASSERT_EQ(rPlain[i].myRawIndex, rFast[i].myRawIndex) << i;
            ASSERT_EQ(rPlain[i].myX, rFast[i].myX) << i;
            ASSERT_EQ(rPlain[i].myY, rFast[i].myY) << i;
            ASSERT_EQ(rPlain[i].myWidth, rFast[i].myWidth) << i;
        }
        EXPECT_EQ(std::string(plain.getWrappedString()), std::string(fast.getWrappedString()));
        // A space, then one call per distinct code point (28 here).
        EXPECT_LE(additiveMeasurer.myCalls, 30);
        // Measuring prefixes costs more than one call per two bytes of text, which sets the two
        // paths apart.
        EXPECT_GT(prefixMeasurer.myCalls, static_cast<int>(strText.size()) / 2);
    }
}

// ---------------------------------------------------------------------------
// Measuring again after an edit keeps the unchanged start of the text: the
// result must be the one a fresh string of the edited text gives.
// ---------------------------------------------------------------------------

namespace
{

// Widths that differ by code point and are not whole pixels, so that a
// running x restarted from the wrong place shows.
class UnevenAdditiveMeasurer : public VeltoUI::IStringMeasurer
{
public:
    // Each byte adds 3.1 plus 1.7 times its value modulo 7, so 'a' (97) adds 13.3; multi-byte code
    // points add up their bytes. Height is 17 whatever the text, and because the widths add up,
    // getIsAdditive says so.
    void measureString(VeltoUI::DrawingCache*, const char* pcsText, const char*, float, VeltoUI::Material*, float, float,
                       SVector2D& rOut) override
    {
        float fWidth = 0.0f;
        for(const unsigned char* p = reinterpret_cast<const unsigned char*>(pcsText); *p; p++)
            fWidth += 3.1f + static_cast<float>(*p % 7) * 1.7f;
        rOut.set(fWidth, 17.0f);
    }
    float getLineHeight(VeltoUI::DrawingCache*, const char*, float, VeltoUI::Material*, float, float) override { return 17.0f; }
    bool getIsAdditive() const override { return true; }
};

// Words with two-, three- and four-byte code points, line breaks and a word
// wider than any wrap width below.
std::string measuredEditText()
{
    // Ten words; "end\n" brings a line break, and the space added after it opens the next line
    // with a space.
    static const char* const g_pcsWords[] = {"alpha", "b\xC3\xA4" "r", "\xE2\x82\xAC" "42", "x", "\xF0\x9D\x84\x9E" "clef", "long", "WWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                                             "n\xC3\xBC", "end\n", "tiny"};
    std::string strText;
    // A fixed seed and the same step as above pick 120 words by the bits from 16 up.
    unsigned int iSeed = 5;
    for(int iWord = 0; iWord < 120; iWord++)
    {
        iSeed = iSeed * 1103515245u + 12345u;
        strText += g_pcsWords[(iSeed >> 16) % (sizeof(g_pcsWords) / sizeof(g_pcsWords[0]))];
        strText.push_back(' ');
    }
    return strText;
}

struct SMeasuredEdit
{
    // Shown by SCOPED_TRACE when a comparison fails.
    const char* myName;
    // Where: a fraction of the text, moved back to a code-point start.
    double myWhere;
    // Code points taken out there, then bytes put in.
    int myErase;
    const char* myInsert;
};

// "delete at the end" stands at 0.999 because 1.0 is the end of the text, where there is nothing
// to delete; 100000 in "delete everything" is more code points than the text has, and the erase
// loop stops at the end.
const SMeasuredEdit g_editTable[] = {
    {"type at the start", 0.0, 0, "q"},
    {"type in the middle", 0.5, 0, "q"},
    {"type at the end", 1.0, 0, "q"},
    {"delete at the start", 0.0, 1, ""},
    {"delete in the middle", 0.5, 1, ""},
    {"delete at the end", 0.999, 1, ""},
    {"type a two-byte letter", 0.7, 0, "\xC3\xB6"},
    {"type a four-byte letter at the end", 1.0, 0, "\xF0\x9F\x98\x80"},
    {"delete a multi-byte run", 0.3, 5, ""},
    {"paste words in the middle", 0.45, 0, "pasted words that wrap over more than one line \xE2\x82\xAC\xE2\x82\xAC WWWWWWWW"},
    {"paste over a selection", 0.6, 40, "short"},
    {"split a word with a space", 0.25, 0, " "},
    {"join words by deleting spaces", 0.8, 3, "zz"},
    {"a line break in the middle", 0.55, 0, "\n"},
    {"a line break at the end", 1.0, 0, "\n"},
    {"a wide word", 0.65, 0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
    {"delete everything", 0.0, 100000, ""},
};

std::string applyMeasuredEdit(const std::string& strText, const SMeasuredEdit& rEdit)
{
    // The fraction scales the byte count, e.g. 0.5 of 600 bytes is byte 300, moved back to where a
    // code point starts so no sequence is split.
    size_t iAt = VeltoUI::Utf8Text::boundaryAtOrBefore(strText, static_cast<size_t>(rEdit.myWhere * static_cast<double>(strText.size())));
    size_t iEnd = iAt;
    // Erases whole code points: each step skips one sequence's length, and the loop stops at the
    // end of the text however large myErase is.
    for(int i = 0; i < rEdit.myErase && iEnd < strText.size(); i++)
        iEnd += VeltoUI::Utf8Text::sequenceLength(strText, iEnd);
    std::string strOut = strText.substr(0, iAt) + rEdit.myInsert + strText.substr(iEnd);
    return strOut;
}

// Everything the queries read: characters, lines, the wrapped text and both
// index conversions over every index.
void expectSameMeasurement(SMeasuredString& rEdited, SMeasuredString& rFresh)
{
    // A copy, so the edited side is compared from a snapshot taken before getWrappedString and the
    // other queries run on it.
    const std::vector<VeltoUI::SMeasuredChar> vecEdited = rEdited.getCharInfos();
    const std::vector<VeltoUI::SMeasuredChar>& rFreshChars = rFresh.getCharInfos();
    ASSERT_EQ(vecEdited.size(), rFreshChars.size());
    for(size_t i = 0; i < vecEdited.size(); i++)
    {
        ASSERT_EQ(vecEdited[i].myRawIndex, rFreshChars[i].myRawIndex) << i;
        ASSERT_EQ(vecEdited[i].myByteLength, rFreshChars[i].myByteLength) << i;
        ASSERT_EQ(vecEdited[i].myChar, rFreshChars[i].myChar) << i;
        ASSERT_EQ(vecEdited[i].myWidth, rFreshChars[i].myWidth) << i;
        ASSERT_EQ(vecEdited[i].myX, rFreshChars[i].myX) << i;
        ASSERT_EQ(vecEdited[i].myY, rFreshChars[i].myY) << i;
        ASSERT_EQ(vecEdited[i].myLineX, rFreshChars[i].myLineX) << i;
        ASSERT_EQ(vecEdited[i].myIsReal, rFreshChars[i].myIsReal) << i;
    }
    // After the characters, the wrapped text, the lines with their line indices and both
    // conversions must match too.
    EXPECT_EQ(std::string(rEdited.getWrappedString()), std::string(rFresh.getWrappedString()));
    ASSERT_EQ(rEdited.myLines.size(), rFresh.myLines.size());
    for(size_t l = 0; l < rFresh.myLines.size(); l++)
    {
        ASSERT_EQ(rEdited.myLines[l].myFirst, rFresh.myLines[l].myFirst) << l;
        ASSERT_EQ(rEdited.myLines[l].myLast, rFresh.myLines[l].myLast) << l;
        ASSERT_EQ(rEdited.myLines[l].myLineIndex, rFresh.myLines[l].myLineIndex) << l;
    }
    // Raw indices run from two below zero to three past the last byte so that out-of-range answers
    // have to agree as well.
    const int iBytes = static_cast<int>(rFresh.myText.size());
    for(int iRaw = -2; iRaw <= iBytes + 3; iRaw++)
        ASSERT_EQ(rEdited.adjustCursorIndexFromRaw(iRaw), rFresh.adjustCursorIndexFromRaw(iRaw)) << iRaw;
    const int iCount = static_cast<int>(rFreshChars.size());
    for(int iIndex = -2; iIndex <= iCount + 3; iIndex++)
        ASSERT_EQ(rEdited.adjustCursorIndexToRaw(iIndex), rFresh.adjustCursorIndexToRaw(iIndex)) << iIndex;
}

} // namespace

// Two measurers, three wrap widths, every edit and two start texts. The edited string is measured
// once before its text changes, so the next query builds on that layout; a fresh string of the
// edited text gives the expected result.
TEST(MeasuredStringEditTest, AnEditMeasuresAsAFreshStringOfTheEditedText)
{
    const std::string strBase = measuredEditText();
    UnevenAdditiveMeasurer unevenMeasurer;
    FixedWidthMeasurer prefixMeasurer;
    for(VeltoUI::IStringMeasurer* pMeasurer : {static_cast<VeltoUI::IStringMeasurer*>(&unevenMeasurer), static_cast<VeltoUI::IStringMeasurer*>(&prefixMeasurer)})
        for(float fWrap : {0.0f, 75.0f, 240.0f})
            for(const SMeasuredEdit& rEdit : g_editTable)
            {
                SCOPED_TRACE(testing::Message() << rEdit.myName << ", wrap " << fWrap << (pMeasurer == &prefixMeasurer ? ", prefix measurer" : ""));
                // The second start text is the base up to its first line break, so one raw line.
                for(const std::string& strStart : {strBase, std::string(strBase, 0, strBase.find('\n'))})
                {
                    SMeasuredString edited(nullptr, pMeasurer, strStart.c_str(), "font", fWrap);
                    // Measuring first gives the edit a previous layout to start from; without it
                    // both strings would measure from nothing.
                    edited.getWrappedString();
                    edited.myText = applyMeasuredEdit(strStart, rEdit);
                    edited.myIsDirty = true;
                    SMeasuredString fresh(nullptr, pMeasurer, edited.myText.c_str(), "font", fWrap);
                    expectSameMeasurement(edited, fresh);
                }
            }
}

// One string through a run of edits, each measured on the last one's
// measurement, as a field measures while the user types.
TEST(MeasuredStringEditTest, ARunOfEditsStaysEqualToFreshMeasurements)
{
    // Edits pile up: each is placed on the text the previous one left, and the last deletes
    // everything, so the run ends on empty text.
    UnevenAdditiveMeasurer measurer;
    for(float fWrap : {0.0f, 75.0f})
    {
        SCOPED_TRACE(fWrap);
        SMeasuredString edited(nullptr, &measurer, measuredEditText().c_str(), "font", fWrap);
        edited.getWrappedString();
        for(const SMeasuredEdit& rEdit : g_editTable)
        {
            SCOPED_TRACE(rEdit.myName);
            edited.myText = applyMeasuredEdit(edited.myText, rEdit);
            edited.myIsDirty = true;
            SMeasuredString fresh(nullptr, &measurer, edited.myText.c_str(), "font", fWrap);
            expectSameMeasurement(edited, fresh);
        }
    }
}

// A byte that is not UTF-8 on its own becomes a code point with the bytes
// typed after it: the character before the edit is decoded again.
TEST(MeasuredStringEditTest, BytesThatCompleteASequenceAreDecodedWithIt)
{
    UnevenAdditiveMeasurer measurer;
    // A lone lead byte at the end decodes as the replacement code point U+FFFD.
    SMeasuredString edited(nullptr, &measurer, "price \xE2", "font", 0.0f);
    ASSERT_EQ(edited.getCharInfos().back().myChar, 0xFFFDu);
    // The two continuation bytes arrive one at a time, then more text; after each, the edited
    // string must equal a fresh one of the same bytes.
    for(const char* pcsMore : {"\x82", "\xAC", " ok"})
    {
        edited.myText += pcsMore;
        edited.myIsDirty = true;
        SMeasuredString fresh(nullptr, &measurer, edited.myText.c_str(), "font", 0.0f);
        expectSameMeasurement(edited, fresh);
    }
    // "price " is six bytes, so character 6 is the code point the three bytes make together.
    EXPECT_EQ(edited.getCharInfos()[6].myChar, 0x20ACu);
}

// A change of wrap width or font lays everything out again.
TEST(MeasuredStringEditTest, AChangedWrapWidthOrFontMeasuresEverything)
{
    UnevenAdditiveMeasurer measurer;
    const std::string strText = measuredEditText();
    // Measured at 75 first, so the changes below start from a layout made at another width.
    SMeasuredString edited(nullptr, &measurer, strText.c_str(), "font", 75.0f);
    edited.getWrappedString();
    // Both the width and the text change before the next measurement.
    edited.myWrapWidth = 240.0f;
    edited.myText += "x";
    edited.myIsDirty = true;
    SMeasuredString wider(nullptr, &measurer, edited.myText.c_str(), "font", 240.0f);
    expectSameMeasurement(edited, wider);
    // Only the width changes this time, with the text as it was; marking dirty makes the next
    // query measure.
    edited.myWrapWidth = 0.0f;
    edited.myIsDirty = true;
    SMeasuredString unwrapped(nullptr, &measurer, edited.myText.c_str(), "font", 0.0f);
    expectSameMeasurement(edited, unwrapped);
}
