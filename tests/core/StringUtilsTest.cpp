/*
 * Tests the string helpers used across the core: frame suffixes such as ":3", shortest round-trip
 * number text, fixed-decimal number text, recognising and converting numbers with or without
 * surrounding spaces, design-unit "up" numbers, and rewriting text into lookup-key form. Each test
 * is a table of cases run in one loop. The input goes into each failure message, so a failing row
 * names itself, and a null pointer is shown as "(null)".
 */
#include "VeltoCore/StringUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using namespace VeltoCore;

TEST(StringUtils, FindFrameNumTable)
{
    // myPos is the index findFrameNum returns and myFrame the frame it stores: "walk.png:3" gives
    // 8, the index of the colon, and frame 2, so the written suffix counts from 1 and the stored
    // frame from 0, and ":0" is refused.
    struct SCase
    {
        const char* myName;
        int myPos;
        int myFrame;
    };
    // Only the last colon counts ("a:b:12" gives 3), and the suffix must be plain digits up to the
    // end, so signs, letters, empty suffixes and values past int range are refused. INT_MAX is
    // still taken and stored as INT_MAX - 1. The last row returns 5 because positions count bytes:
    // each escaped pair is two bytes before the colon.
    const SCase aCases[] = {
        {"walk.png:3", 8, 2},   {"walk.png:1", 8, 0},   {"walk.png", -1, -1},  {"a:0", -1, -1},
        {"a:", -1, -1},         {"a:-2", -1, -1},       {"a:+2", -1, -1},      {"a:1x", -1, -1},
        {"a:b:12", 3, 11},      {"a:12:b", -1, -1},     {":5", 0, 4},          {"a:99999999999", -1, -1},
        {"a:2147483647", 1, 2147483646},                {"", -1, -1},          {nullptr, -1, -1},
        {"\xC3\xA9t\xC3\xA9:2", 5, 1},
    };
    for(const SCase& rCase : aCases)
    {
        const char* pcsShown = rCase.myName ? rCase.myName : "(null)";
        // The 1234 sentinel must be overwritten on every row, including the refused ones (with
        // -1), so a call that leaves the output alone on failure is caught.
        int iFrame = 1234;
        EXPECT_EQ(StringUtils::findFrameNum(rCase.myName, iFrame), rCase.myPos) << pcsShown;
        EXPECT_EQ(iFrame, rCase.myFrame) << pcsShown;
    }
}

TEST(StringUtils, NumberToStringIsShortestAndExact)
{
    struct SFloatCase
    {
        float myValue;
        const char* myText;
    };
    // Floats print in their shortest form: 0.1f is "0.1" and not its longer double expansion, a
    // zero keeps its minus sign, 1e20f uses an exponent, and 16777216 (2^24) is printed in full.
    const SFloatCase aFloats[] = {
        {0.1f, "0.1"},        {5.0f, "5"},         {-0.0f, "-0"},     {1e20f, "1e+20"},
        {16777216.f, "16777216"}, {-2.5f, "-2.5"}, {FLT_MAX, "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for(const SFloatCase& rCase : aFloats)
        EXPECT_EQ(StringUtils::numberToString(rCase.myValue), rCase.myText);
    EXPECT_EQ(StringUtils::numberToString(0.1), "0.1");
    EXPECT_EQ(StringUtils::numberToString(42), "42");
    EXPECT_EQ(StringUtils::numberToString(std::nan("")), "nan");
    // The minimum 64-bit value is written as -9223372036854775807 - 1 because the literal
    // 9223372036854775808 does not fit in a long long.
    EXPECT_EQ(StringUtils::longNumberToString(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(StringUtils::longNumberToString(8192), "8192");

    // Every written value reads back bit for bit.
    for(float fValue : {1.0f / 3.0f, 123456.789f, 1e-40f, 7.0e-3f, -98765.4321f})
    {
        // std::from_chars reads the text back, and it must compare equal to the input, so the
        // digits written are always enough to pick out the same float. 1e-40f is subnormal.
        std::string strText = StringUtils::numberToString(fValue);
        float fBack = 0.0f;
        std::from_chars(strText.data(), strText.data() + strText.size(), fBack);
        EXPECT_EQ(fBack, fValue) << strText;
    }
    // 5e-324 is the smallest subnormal double, so even a value with one significant bit must
    // survive the round trip.
    for(double dValue : {1.0 / 3.0, 2.0 / 3.0e300, 5e-324})
    {
        std::string strText = StringUtils::numberToString(dValue);
        double dBack = 0.0;
        std::from_chars(strText.data(), strText.data() + strText.size(), dBack);
        EXPECT_EQ(dBack, dValue) << strText;
    }
}

TEST(StringUtils, NumberToNiceStringTable)
{
    struct SCase
    {
        // Number of digits after the point. The rows show that -3 behaves like 0 and that 99 is
        // accepted.
        double myValue;
        int myDecimals;
        // Keeps trailing zeros up to myDecimals; without it "2.50" becomes "2.5" and "100.00"
        // becomes "100".
        bool myKeepZeros;
        const char* myText;
    };
    // Rounding to one decimal, 59.95 becomes "60" once the trailing zero goes. Ties do not round
    // away from zero: 0.125 gives "0.12" and -1.25 gives "-1.2". A negative value that rounds to
    // zero loses its sign, so -0.001 gives "0", or "0.00" when zeros are kept.
    const SCase aCases[] = {
        {59.95, 1, false, "60"},      {59.94, 1, false, "59.9"},   {2.5, 2, false, "2.5"},
        {2.5, 2, true, "2.50"},       {100.0, 2, false, "100"},    {3, 2, false, "3"},
        {1234.5678, 2, false, "1234.57"}, {0.125, 2, false, "0.12"}, {-0.001, 2, false, "0"},
        {-0.001, 2, true, "0.00"},    {-1.25, 1, false, "-1.2"},   {7, -3, false, "7"},
        {1.5, 99, false, "1.5"},      {0.0, 0, true, "0"},         {std::nan(""), 2, false, "nan"},
        {-std::numeric_limits<double>::infinity(), 2, false, "-inf"},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(StringUtils::numberToNiceString(rCase.myValue, rCase.myDecimals, rCase.myKeepZeros), rCase.myText)
            << rCase.myValue << " with " << rCase.myDecimals;
    EXPECT_EQ(StringUtils::numberToNiceString(3.0), "3");
    // 1e300 with no decimals is 301 characters long: every integer digit is written and no
    // exponent form is used.
    EXPECT_EQ(StringUtils::numberToNiceString(1e300, 0).size(), 301u);
}

TEST(StringUtils, NumberRecognitionTable)
{
    struct SCase
    {
        const char* myText;
        // Allows a fractional part for isANumber and isANumberIgnoreSpaces.
        bool myFraction;
        // Allows a leading '+' or '-'.
        bool mySign;
        bool myNumber;
        bool myIgnoringSpaces;
        float myValue; // FLT_MAX: not a number for convertStringToNumber
    };
    // With the sign disallowed "-3.5" fails, and with fractions disallowed "3.5" fails. ".5" and
    // "5." pass but "1e" does not. Spaces are accepted only by the ignore-spaces check, and only
    // around the number: "1 024" fails. "1e50" is a valid number, yet it is beyond float range, so
    // conversion gives FLT_MAX.
    const SCase aCases[] = {
        {"12", true, true, true, true, 12.0f},
        {"-3.5", true, true, true, true, -3.5f},
        {"+4", true, true, true, true, 4.0f},
        {"-3.5", true, false, false, false, -3.5f},
        {"3.5", false, true, false, false, 3.5f},
        {"35", false, false, true, true, 35.0f},
        {".5", true, true, true, true, 0.5f},
        {"5.", true, true, true, true, 5.0f},
        {"1.5e-3", true, true, true, true, 1.5e-3f},
        {"1e", true, true, false, false, FLT_MAX},
        {".", true, true, false, false, FLT_MAX},
        {"-", true, true, false, false, FLT_MAX},
        {"", true, true, false, false, FLT_MAX},
        {nullptr, true, true, false, false, FLT_MAX},
        {" 12 ", true, true, false, true, 12.0f},
        {"1 024", true, true, false, true, FLT_MAX},
        {"\t-7\t", true, true, false, true, -7.0f},
        {"12px", true, true, false, false, FLT_MAX},
        {"inf", true, true, false, false, FLT_MAX},
        {"nan", true, true, false, false, FLT_MAX},
        {"0x10", true, true, false, false, FLT_MAX},
        {"1e50", true, true, true, true, FLT_MAX},
        {"\xC3\xA9", true, true, false, false, FLT_MAX},
    };
    for(const SCase& rCase : aCases)
    {
        const char* pcsShown = rCase.myText ? rCase.myText : "(null)";
        EXPECT_EQ(StringUtils::isANumber(rCase.myText, rCase.myFraction, rCase.mySign), rCase.myNumber) << pcsShown;
        EXPECT_EQ(StringUtils::isANumberIgnoreSpaces(rCase.myText, rCase.myFraction, rCase.mySign),
                  rCase.myIgnoringSpaces)
            << pcsShown;
        // convertStringToNumber takes no flags, so it is checked only on the rows where both flags
        // are on.
        if(rCase.myFraction && rCase.mySign)
        {
            EXPECT_EQ(StringUtils::convertStringToNumber(rCase.myText), rCase.myValue) << pcsShown;
        }
    }
}

TEST(StringUtils, DesignUnitNumbersTable)
{
    struct SCase
    {
        const char* myText;
        // -1 checks the whole text, and any other value checks only that many leading bytes:
        // "12abc" is an up number at length 2 ("12") but not at 3 ("12a"), and "7up" at length 1
        // is just "7".
        int myLength;
        bool myIsUp;
    };
    // The "up" suffix is optional but must follow the number directly: "12 up", "up" alone and
    // "12px" are refused.
    const SCase aCases[] = {
        {"12", -1, true},         {"-2.5up", -1, true}, {"1e3up", -1, true}, {"up", -1, false},
        {"12 up", -1, false},     {"12px", -1, false},  {"abc", -1, false},  {"", -1, false},
        {nullptr, -1, false},     {"12abc", 2, true},   {"12abc", 3, false}, {"7up", 1, true},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(StringUtils::isAnUPNumber(rCase.myText, rCase.myLength), rCase.myIsUp)
            << (rCase.myText ? rCase.myText : "(null)") << " / " << rCase.myLength;
}

TEST(StringUtils, TextRewritesTable)
{
    struct SCase
    {
        std::string myIn;
        std::string myAlphaNum;
        std::string myStripped;
    };
    // Every byte outside '-'..'z' becomes '_' in the key form, so the space, '|', '{' and '}'
    // (just above 'z'), each of the two escaped bytes and an embedded zero byte all become
    // underscores. Stripping removes only the trailing run of digits, so "anchor 7" keeps its
    // space and "123" becomes empty.
    const SCase aCases[] = {
        {"button12", "button12", "button"},
        {"My Skin|v2{x}", "My_Skin_v2_x_", "My Skin|v2{x}"},
        {"anchor 7", "anchor_7", "anchor "},
        {"caf\xC3\xA9", "caf__", "caf\xC3\xA9"},
        {"a-z_0.9:A", "a-z_0.9:A", "a-z_0.9:A"},
        {"123", "123", ""},
        {"", "", ""},
        {std::string("n\0l", 3), "n_l", std::string("n\0l", 3)},
    };
    for(const SCase& rCase : aCases)
    {
        std::string strAlpha = rCase.myIn;
        // Both rewrites return whether they changed the text, so the expected result is simply
        // whether the expected text differs from the input.
        EXPECT_EQ(StringUtils::ensureValidForAlphaNumMap(strAlpha), rCase.myIn != rCase.myAlphaNum) << rCase.myIn;
        EXPECT_EQ(strAlpha, rCase.myAlphaNum);
        for(char cChar : strAlpha)
            EXPECT_TRUE(cChar >= '-' && cChar <= 'z');
        std::string strStripped = rCase.myIn;
        EXPECT_EQ(StringUtils::stripTrailingDigits(strStripped), rCase.myIn != rCase.myStripped) << rCase.myIn;
        EXPECT_EQ(strStripped, rCase.myStripped);
    }
    // A 70000-byte text is cut to 65535 bytes, and the cut alone counts as a change.
    std::string strHuge(70000, 'k');
    EXPECT_TRUE(StringUtils::ensureValidForAlphaNumMap(strHuge));
    EXPECT_EQ(strHuge.size(), 65535u);
}
