/*
 * Tests ResourceValue, a value that can hold a float, double, 64-bit integer, bool, none, colour,
 * number list, text list, expression or text. It also tests ResourceValueText, which writes such a
 * value as text and parses text back into one. The two helpers wrap format and parse, so a test
 * can go from value to text to value in one call. Parse reports trouble through an error string
 * instead of failing, and the tests rely on that string being empty on success. The cases cover
 * exact round trips, canonical rewriting, malformed input kept as text, conversions between kinds,
 * list growth, expression evaluation, format checking and copies that share storage.
 */
#include "VeltoCore/ExpressionVariables.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/ResourceValue.h"
#include "VeltoCore/ResourceValueText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace VeltoCore;

namespace
{
// Starts from an empty string, so whatever format produces is the whole result.
std::string valueTestWritten(const ResourceValue& rValue)
{
    std::string strOut;
    ResourceValueText::format(rValue, strOut);
    return strOut;
}

// The error text is copied out only when pError is given, so callers that check only the kind or
// contents can pass nothing.
ResourceValue valueTestParsed(std::string_view svText, std::string* pError = nullptr)
{
    ResourceValue value;
    std::string strError;
    ResourceValueText::parse(svText, value, strError);
    if(pError)
        *pError = strError;
    return value;
}
} // namespace

// Each text here is already canonical: it must parse with no error to the given kind and format
// back to the very same characters. A leading quote marks text that would otherwise read as a
// typed value, so "'120" is text and not a number. The suffixes d and L select double and 64-bit
// integer. Text with no typed reading, such as "12px", "+5" or the empty string, stays plain text.
TEST(ResourceValueText, EachWrittenFormReadsBackToItsKindAndBytes)
{
    struct SCase
    {
        const char* myText;
        PropertyDataType myKind;
    };
    const SCase aCases[] = {
        { "120", PropertyDataNumber },
        { "-0.5", PropertyDataNumber },
        { "1e-05", PropertyDataNumber },
        { "3.4028235e+38", PropertyDataNumber },
        { "1e-45", PropertyDataNumber },
        { "-0", PropertyDataNumber },
        { "inf", PropertyDataNumber },
        { "nan", PropertyDataNumber },
        { "0.1d", PropertyDataDouble },
        { "1.7976931348623157e+308d", PropertyDataDouble },
        { "-9223372036854775808L", PropertyDataLong },
        { "9007199254740993L", PropertyDataLong },
        { "true", PropertyDataBool },
        { "false", PropertyDataBool },
        { "none", PropertyDataNone },
        { "rgba(1, 0.5, 0, 0.25)", PropertyDataColor },
        { "[]", PropertyDataNumberList },
        { "[1, 2.5, -3]", PropertyDataNumberList },
        { "['a', 'it\\'s', 'back\\\\slash', '', 'x, y]']", PropertyDataStringList },
        { "=2*(3+4)", PropertyDataExpression },
        { "math:1+1", PropertyDataExpression },
        { "hello world", PropertyDataString },
        { "'120", PropertyDataString },
        { "'true", PropertyDataString },
        { "''quoted", PropertyDataString },
        { "'[not a list", PropertyDataString },
        { "'=not an expression", PropertyDataString },
        { "#notacolour", PropertyDataString },
        { "+5", PropertyDataString },
        { "12px", PropertyDataString },
        { "", PropertyDataString },
    };
    for(const SCase& rCase : aCases)
    {
        std::string strError;
        ResourceValue value = valueTestParsed(rCase.myText, &strError);
        EXPECT_TRUE(strError.empty()) << rCase.myText << ": " << strError;
        EXPECT_EQ(value.getPropertyDataType(), rCase.myKind) << rCase.myText;
        // Equality here means formatting inverts parsing on canonical forms. For example,
        // "9007199254740993L" (2^53 + 1) must survive, although a double would round it.
        EXPECT_EQ(valueTestWritten(value), rCase.myText);
    }
}

// Forms accepted on input but rewritten on output. #FF8000 gives a green of 128/255, written as
// 0.5019608. A missing alpha becomes 1, and spacing is normalised. A float is written with only
// the digits it needs: 1.50 becomes 1.5, and 0.123456789 becomes 0.12345679.
TEST(ResourceValueText, HandWrittenFormsBecomeCanonical)
{
    EXPECT_EQ(valueTestWritten(valueTestParsed("#FF8000")), "rgba(1, 0.5019608, 0, 1)");
    EXPECT_EQ(valueTestWritten(valueTestParsed("rgba(1,0,0)")), "rgba(1, 0, 0, 1)");
    EXPECT_EQ(valueTestWritten(valueTestParsed("[ 1 ,2 ]")), "[1, 2]");
    EXPECT_EQ(valueTestWritten(valueTestParsed("1.50")), "1.5");
    EXPECT_EQ(valueTestWritten(valueTestParsed("0.123456789")), "0.12345679");
}

// Each broken typed form reports the given reason, yet the value keeps the original characters as
// text rather than being lost.
TEST(ResourceValueText, MalformedTypedValuesAreKeptAsTextWithTheReason)
{
    struct SCase
    {
        const char* myText;
        const char* myExpected;
    };
    const SCase aCases[] = {
        { "[1, 2", "a list closed by ']'" },
        { "[1, 'a']", "a list of numbers only or of quoted texts only" },
        { "['a", "a list text closed by a quote (write \\' for a quote inside it)" },
        { "[1 2]", "',' or ']' between list values" },
        { "[x]", "a list of numbers or of quoted texts (such as [1, 2] or ['a', 'b'])" },
        { "[1] x", "nothing after the list's closing ']'" },
        { "rgba(1, 2)", "a colour rgba(red, green, blue, alpha) of three or four numbers" },
        { "1e99", "a number within the float range (write a 'd' after it for a double)" },
        { "99999999999999999999L", "a 64-bit integer between -9223372036854775808 and 9223372036854775807" },
    };
    for(const SCase& rCase : aCases)
    {
        std::string strError;
        ResourceValue value = valueTestParsed(rCase.myText, &strError);
        EXPECT_EQ(strError, rCase.myExpected) << rCase.myText;
        ASSERT_EQ(value.getPropertyDataType(), PropertyDataString) << rCase.myText;
        EXPECT_STREQ(value.getStringValue(), rCase.myText);
        // Written back quoted, it reads back as the same text without fault.
        std::string strWritten = valueTestWritten(value);
        // The leading quote, as in "'[1, 2", stops the text from being read as a typed form again.
        EXPECT_EQ(strWritten, std::string("'") + rCase.myText);
        ResourceValue reread = valueTestParsed(strWritten, &strError);
        EXPECT_TRUE(strError.empty());
        EXPECT_TRUE(reread.isEqualTo(value));
    }
}

// Every text must round trip both as a plain text and as an element of a text list. This includes
// texts that look typed, quotes, backslashes, control characters and bytes that are not valid
// UTF-8.
TEST(ResourceValueText, AnyTextRoundTripsThroughTheWrittenForm)
{
    // Every byte but zero, alone and in company; texts that look typed.
    std::vector<std::string> vecTexts = { "true", "none", "[1]", "=1", "math:2", "'", "#FFFFFF", "1L", "2d", "nan",
                                          "a'b\\c", "<&>\"", "line\nbreak\ttab\r", "\xC3\xA9t\xC3\xA9", "\xFF\xFE" };
    // Each byte from 1 to 255 is placed at both ends around "x", so handling at the start and at
    // the end of a text is covered for every byte.
    for(int c = 1; c < 256; c++)
        vecTexts.push_back(std::string(1, static_cast<char>(c)) + "x" + std::string(1, static_cast<char>(c)));
    for(const std::string& strText : vecTexts)
    {
        ResourceValue value;
        value.setString(std::string_view(strText));
        std::string strError;
        ResourceValue reread = valueTestParsed(valueTestWritten(value), &strError);
        EXPECT_TRUE(strError.empty()) << strText;
        EXPECT_TRUE(reread.isEqualTo(value)) << strText;

        // The same texts as elements of a text list.
        ResourceValue list;
        list.addEnumValue(strText.c_str());
        // A second, empty element checks that an empty text also survives inside a list.
        list.addEnumValue("");
        ResourceValue rereadList = valueTestParsed(valueTestWritten(list), &strError);
        EXPECT_TRUE(strError.empty()) << strText;
        EXPECT_TRUE(rereadList.isEqualTo(list)) << strText;
    }
}

// 0xFFFFFFFF is 0xFFFF * 0x10001, so stepping by 0x10001 from 1 gives 65535 patterns that vary
// both the high and low halves. NaNs are skipped. memcmp compares the bytes, so negative zero and
// subnormals must come back bit for bit, not just compare equal.
TEST(ResourceValueText, EveryFloatBitPatternRoundTripsExactly)
{
    // A sample across the whole range (subnormals, huge, negative).
    for(uint64_t iBits = 1; iBits < 0xFFFFFFFFull; iBits += 0x10001)
    {
        uint32_t iPattern = static_cast<uint32_t>(iBits);
        float fValue;
        std::memcpy(&fValue, &iPattern, sizeof(fValue));
        if(std::isnan(fValue))
            continue;
        ResourceValue value;
        value.setNum(fValue);
        ResourceValue reread = valueTestParsed(valueTestWritten(value));
        ASSERT_EQ(reread.getPropertyDataType(), PropertyDataNumber);
        float fBack = reread.getAsNumber();
        ASSERT_EQ(std::memcmp(&fBack, &fValue, sizeof(float)), 0) << valueTestWritten(value);
    }
}

// Plain decimals take a shorter path than other number forms: they must read
// to the very float std::from_chars gives, digit counts and '.' placements
// at the edges of that path included.
TEST(ResourceValueText, PlainDecimalsReadLikeFromChars)
{
    // Fixed edge cases: a bare '.' at either end, leading zeros, and 16777216 (2^24), above which
    // floats are 2 apart, so 16777217 must round to the even neighbour. Also 7- and 8-digit runs,
    // and very small values.
    std::vector<std::string> vecTexts = { "0", "-0", "-0.0", "5.", ".5", "000.5", "0.1", "0.3", "0.85", "-12.25",
                                          "16777216", "16777217", "9999999", "99999999", "1234567", "12345678",
                                          "0.1234567", "0.12345678", "0.0000000001", "0.00000000001", "3.4028235",
                                          "8388607.5", "1000000.0", "4294967295", "0.000000000000001" };
    // A fixed seed for a linear congruential generator makes the 20000 random cases repeat
    // identically on every run.
    uint32_t uiSeed = 12345;
    for(int i = 0; i < 20000; i++)
    {
        uiSeed = uiSeed * 1664525u + 1013904223u;
        std::string strDigits = std::to_string(uiSeed % 100000000u);
        // iDot ranges from 0 to size + 11. Up to size, the '.' goes inside the digits: 0 gives
        // ".123" and size gives "123.". Beyond size, zeros are padded after "0.", so "45" with
        // iDot 5 becomes "0.00045".
        size_t iDot = (uiSeed >> 8) % (strDigits.size() + 12);
        if(iDot <= strDigits.size())
            strDigits = strDigits.substr(0, iDot).append(".").append(strDigits, iDot);
        else
            strDigits = "0." + std::string(iDot - strDigits.size(), '0') + strDigits;
        // The top bit of the seed chooses the sign.
        vecTexts.push_back((uiSeed & 0x80000000u) ? "-" + strDigits : strDigits);
    }
    for(const std::string& strText : vecTexts)
    {
        float fExpected = 0;
        auto result = std::from_chars(strText.data(), strText.data() + strText.size(), fExpected);
        // The reference must consume the whole text, so only inputs that std::from_chars fully
        // accepts are compared.
        ASSERT_EQ(result.ptr, strText.data() + strText.size()) << strText;
        ResourceValue value = valueTestParsed(strText);
        ASSERT_EQ(value.getPropertyDataType(), PropertyDataNumber) << strText;
        float fRead = value.getAsNumber();
        EXPECT_EQ(std::memcmp(&fRead, &fExpected, sizeof(float)), 0) << strText << ": " << fRead << " against " << fExpected;
    }
}

// A default value is the number 0. Text reads as a number through its leading numeric part, so
// "12.5px" gives 12.5 and 12 as a long. A long read from text keeps all 64 bits. A number read as
// a long truncates, saturates at the int64 minimum for -1e30, and gives 0 for NaN. A double too
// large for a float clamps to the float maximum.
TEST(ResourceValue, ConversionsBetweenKinds)
{
    ResourceValue value;
    EXPECT_EQ(value.getPropertyDataType(), PropertyDataNumber);
    EXPECT_STREQ(value.getStringValue(), "0");

    value.setString("12.5px");
    EXPECT_FLOAT_EQ(value.getAsNumber(), 12.5f);
    EXPECT_EQ(value.getAsLong(), 12);
    value.setString("  Yes");
    // Leading spaces or a capital letter stop "Yes" from counting as true, and "0" is false.
    EXPECT_FALSE(value.getAsBool());
    value.setString("yes");
    EXPECT_TRUE(value.getAsBool());
    value.setString("0");
    EXPECT_FALSE(value.getAsBool());
    value.setString("9007199254740993");
    EXPECT_EQ(value.getAsLong(), 9007199254740993LL);

    value.setNum(2.5f);
    EXPECT_STREQ(value.getStringValue(), "2.5");
    EXPECT_EQ(value.getAsLong(), 2);
    value.setNum(-1e30f);
    EXPECT_EQ(value.getAsLong(), std::numeric_limits<int64_t>::min());
    value.setNum(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(value.getAsLong(), 0);
    value.setDouble(1e300);
    EXPECT_EQ(value.getAsNumber(), std::numeric_limits<float>::max());

    value.setAsLong(INT64_MAX);
    EXPECT_EQ(value.getAsLong(), INT64_MAX);
    EXPECT_STREQ(value.getStringValue(), "9223372036854775807");

    value.setBool(true);
    EXPECT_STREQ(value.getStringValue(), "true");
    EXPECT_EQ(value.getAsNumber(), 1.0f);

    TColor<float, 1> color(0.25f, 0.5f, 0.75f, 0.5f);
    // With false as the second argument, the stored alpha is 1 whatever the colour gave, as the
    // read-back below shows.
    value.setAsColor(color, false);
    TColor<float, 1> colorOut;
    ASSERT_TRUE(value.getAsColor(colorOut));
    EXPECT_TRUE((colorOut == TColor<float, 1>(0.25f, 0.5f, 0.75f, 1.0f)));
    EXPECT_STREQ(value.getStringValue(), "rgba(0.25, 0.5, 0.75, 1)");

    // Eight hex digits are read as a colour that includes alpha.
    value.setString("#00FF0080");
    ASSERT_TRUE(value.getAsColor(colorOut));
    EXPECT_EQ(colorOut.g, 1.0f);
    value.setNum(3);
    colorOut = TColor<float, 1>(9, 9, 9, 9);
    // A failed colour read leaves the output untouched, which the surviving 9s show.
    EXPECT_FALSE(value.getAsColor(colorOut));
    EXPECT_TRUE((colorOut == TColor<float, 1>(9, 9, 9, 9)));

    value.setNone();
    EXPECT_TRUE(value.getIsNone());
    EXPECT_EQ(value.getNumEnumValues(), 0);
    // The text "none" also reads as none.
    value.setString("none");
    EXPECT_TRUE(value.getIsNone());
}

// getAsString takes a printf-style format that may come from data. A format with exactly one
// numeric conversion is applied: %d gives the truncated 3, and %% is a literal percent sign.
// Formats needing a string, writing through %n, taking two values, taking a width from the
// arguments, using a length modifier, or ending in a lone % fall back to the plain text.
TEST(ResourceValue, FormatsFromDataAreCheckedBeforeUse)
{
    ResourceValue value;
    value.setNum(3.14159f);
    std::string strOut;
    value.getAsString(strOut, "%.2f");
    EXPECT_EQ(strOut, "3.14");
    value.getAsString(strOut, "%d items");
    EXPECT_EQ(strOut, "3 items");
    value.getAsString(strOut, "%5.1f%%");
    EXPECT_EQ(strOut, "  3.1%");
    // Formats that would read arguments that are not there are ignored.
    for(const char* pcsFormat : { "%s", "%n", "%f %f", "%.2f%s", "%*d", "%ld", "%" })
    {
        value.getAsString(strOut, pcsFormat);
        EXPECT_EQ(strOut, "3.14159") << pcsFormat;
    }
}

TEST(ResourceValue, ListsReadPastTheirEndSafelyAndConvertAsLittleAsTheyMust)
{
    ResourceValue value;
    // An empty list gives "" or 0 for any index, including negative ones, and removal reports
    // failure.
    value.reset(true, 0);
    EXPECT_EQ(value.getNumEnumValues(), 0);
    EXPECT_STREQ(value.getEnumValue(0), "");
    EXPECT_STREQ(value.getEnumValue(-1), "");
    EXPECT_EQ(value.getNumericEnumValue(7), 0.0f);
    EXPECT_FALSE(value.removeEnumValue(0));

    value.addNumericEnumValue(1);
    value.addNumericEnumValue(2.5f);
    EXPECT_EQ(value.getPropertyDataType(), PropertyDataNumberList);
    EXPECT_STREQ(value.getEnumValue(1), "2.5");
    EXPECT_EQ(value.getNumericEnumValue(2), 0.0f);
    EXPECT_EQ(value.findNumInEnumValues(2.5f), 1);

    // A text turns a number list into a text list, numbers kept as texts.
    value.addEnumValue("x");
    EXPECT_EQ(value.getPropertyDataType(), PropertyDataStringList);
    EXPECT_EQ(value.getNumEnumValues(), 3);
    EXPECT_STREQ(value.getEnumValue(0), "1");
    EXPECT_EQ(value.findStringInEnumValues("x"), 2);
    EXPECT_EQ(value.findStringInEnumValues("y"), -1);
    // A numeric read of a text element parses it back, so "2.5" gives 2.5.
    EXPECT_EQ(value.getNumericEnumValue(1), 2.5f);

    // Writing past the end grows the list.
    EXPECT_TRUE(value.setEnumValue(5, "far"));
    EXPECT_EQ(value.getNumEnumValues(), 6);
    EXPECT_STREQ(value.getEnumValue(4), "");
    EXPECT_FALSE(value.setEnumValue(-1, "no"));

    // A scalar is a list of one.
    value.setNum(7);
    EXPECT_EQ(value.getNumEnumValues(), 1);
    EXPECT_EQ(value.getNumericEnumValue(0), 7.0f);
    // Adding a number to a number scalar makes a number list. Adding one to a text scalar makes a
    // text list, with the number written as text.
    value.addNumericEnumValue(8);
    EXPECT_EQ(value.getPropertyDataType(), PropertyDataNumberList);
    EXPECT_EQ(value.getNumericEnumValue(1), 8.0f);
    value.setString("word");
    value.addNumericEnumValue(3);
    EXPECT_EQ(value.getPropertyDataType(), PropertyDataStringList);
    EXPECT_STREQ(value.getEnumValue(0), "word");
    EXPECT_STREQ(value.getEnumValue(1), "3");
}

// "=width/2" is evaluated at each read against its context's variables: width 10 gives 5 and width
// 30 gives 15. Its text form is the current result. After copying, changing width to 2 moves the
// original to 1, but the copy still reads 15 while writing as "=width/2". Text without an
// expression start is refused and kept as a plain string.
TEST(ResourceValue, ExpressionsEvaluateAtEachReadAndCopyWithTheirContext)
{
    ResourceValue value;
    ASSERT_TRUE(value.setExpression("=width/2"));
    auto* pVariables = new ExpressionVariables();
    pVariables->setVariable("width", 10);
    value.getExpression()->setContext(pVariables);
    EXPECT_EQ(value.getAsNumber(), 5.0f);
    pVariables->setVariable("width", 30);
    EXPECT_EQ(value.getAsNumber(), 15.0f);
    EXPECT_STREQ(value.getStringValue(), "15");
    EXPECT_TRUE(value.getAsBool());

    ResourceValue copy(value);
    pVariables->setVariable("width", 2);
    EXPECT_EQ(value.getAsNumber(), 1.0f);
    EXPECT_EQ(copy.getAsNumber(), 15.0f);
    EXPECT_EQ(valueTestWritten(copy), "=width/2");

    EXPECT_FALSE(value.setExpression("plain"));
    EXPECT_EQ(value.getPropertyDataType(), PropertyDataString);
}

// Copies share texts and colours; each copy still lives and changes on its
// own (run under ASan: a payload freed while a copy holds it would show).
TEST(ResourceValue, CopiesShareTextsAndColoursYetLiveOnTheirOwn)
{
    auto pSource = std::make_unique<ResourceValue>();
    pSource->setString("a text long enough to be allocated anywhere");
    ResourceValue copy(*pSource);
    // EXPECT_EQ compares the pointers here, so the copy returns the very same character address as
    // the source.
    EXPECT_EQ(copy.getStringValue(), pSource->getStringValue()) << "the copy shares the bytes";
    ResourceValue assigned;
    assigned = copy;
    pSource->setString("changed");
    EXPECT_STREQ(copy.getStringValue(), "a text long enough to be allocated anywhere");
    // Destroying the source and then changing the copy still leaves the assigned value's text
    // intact. The shared text lives while any holder remains.
    pSource.reset();
    copy.setNum(1);
    EXPECT_STREQ(assigned.getStringValue(), "a text long enough to be allocated anywhere");

    auto pColor = std::make_unique<ResourceValue>();
    pColor->setAsColor(TColor<float, 1>(1, 0.5f, 0, 1));
    std::vector<ResourceValue> vecCopies(3, *pColor);
    const char* pcsText = vecCopies[0].getStringValue();
    EXPECT_STREQ(pcsText, "rgba(1, 0.5, 0, 1)");
    // The pointers match, so turning the shared colour into text once gives every sharer the same
    // text.
    EXPECT_EQ(pColor->getStringValue(), pcsText) << "reading a shared colour as text keeps the text handed out";
    pColor->setAsColor(TColor<float, 1>(0, 0, 1, 1));
    pColor.reset();
    vecCopies.erase(vecCopies.begin());
    // pcsText stays valid after the source is destroyed and one copy is erased, because the
    // remaining copies still hold the colour.
    EXPECT_STREQ(pcsText, "rgba(1, 0.5, 0, 1)") << "the text form lives while a copy holds the colour";
    TColor<float, 1> color;
    ASSERT_TRUE(vecCopies.back().getAsColor(color));
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_TRUE(vecCopies[0].isEqualTo(vecCopies[1]));
}
