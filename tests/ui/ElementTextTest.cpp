// An element's text: formatting from code, and the formats that come from
// resource data, which are checked before printf sees them.

#include "UITestSupport.h"

#include "App/PropertyRegistry.h"
#include "UI/TextFormatGuard.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using VeltoTest::UITest;

// A format passes with at most one s, d or f/g style conversion, and %% counts as literal text, so
// "%g%%" is a single number conversion. The refused cases are two conversions, %n, %p, a * width,
// a positional argument, a length modifier, huge widths or precisions, a lone trailing % and null.
TEST(TextFormatGuard, AcceptsAtMostOneConversionOfAKnownKind)
{
    struct SCase
    {
        const char* myFormat;
        TextFormatGuard::ArgKindType myKind;
    };
    const SCase aCases[] = {
        {"plain", TextFormatGuard::ArgKindNone},
        {"100%%", TextFormatGuard::ArgKindNone},
        {"Name: %s", TextFormatGuard::ArgKindText},
        {"%-12.3s|", TextFormatGuard::ArgKindText},
        {"%.2f px", TextFormatGuard::ArgKindNumber},
        {"%+05d", TextFormatGuard::ArgKindNumber},
        {"%g%%", TextFormatGuard::ArgKindNumber},
        {"%s and %s", TextFormatGuard::ArgKindRefused},
        {"%s %d", TextFormatGuard::ArgKindRefused},
        {"%n", TextFormatGuard::ArgKindRefused},
        {"%p", TextFormatGuard::ArgKindRefused},
        {"%*d", TextFormatGuard::ArgKindRefused},
        {"%1$s", TextFormatGuard::ArgKindRefused},
        {"%ld", TextFormatGuard::ArgKindRefused},
        {"%9999d", TextFormatGuard::ArgKindRefused},
        {"%.9999f", TextFormatGuard::ArgKindRefused},
        {"trailing %", TextFormatGuard::ArgKindRefused},
        {nullptr, TextFormatGuard::ArgKindRefused},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(TextFormatGuard::classify(rCase.myFormat), rCase.myKind) << (rCase.myFormat ? rCase.myFormat : "(null)");

    std::string strOut = "unchanged";
    // "ab" is padded to width 5, giving "[   ab]".
    EXPECT_TRUE(TextFormatGuard::formatText("[%5s]", "ab", strOut));
    EXPECT_EQ(strOut, "[   ab]");
    strOut = "unchanged";
    // A text argument given to a number conversion is refused, and strOut is written only on
    // success, so it keeps "unchanged".
    EXPECT_FALSE(TextFormatGuard::formatText("%d", "ab", strOut));
    EXPECT_EQ(strOut, "unchanged");
}

TEST_F(UITest, SetTextExtFormatsShortAndLongTexts)
{
    makeWindow("tree.xml");
    UIElement* pElement = element("plain");
    pElement->setTextExt("%s = %d", "answer", 42);
    EXPECT_STREQ(pElement->getText(), "answer = 42");

    // Past the stack buffer the arguments are formatted a second time.
    std::string strLong(3000, 'x');
    pElement->setTextExt("<%s|%d|%s>", strLong.c_str(), 7, "end");
    EXPECT_EQ(std::string(pElement->getText()), "<" + strLong + "|7|end>");
    std::string strEdge(2046, 'y');
    pElement->setTextExt("%s", strEdge.c_str());
    EXPECT_EQ(std::string(pElement->getText()), strEdge);
    // A null text reads back as the empty string.
    pElement->setText(nullptr);
    EXPECT_STREQ(pElement->getText(), "");
    pElement->setText("12.5");
    EXPECT_FLOAT_EQ(pElement->getTextAsNumber(), 12.5f);
}

TEST_F(UITest, FormatsFromDataAreUsedOnlyWhenSafe)
{
    makeWindow("tree.xml");
    UIElement* pElement = element("plain");
    struct SCase
    {
        const char* myFormat;
        const char* myExpected;
        bool myLogs;
    };
    // An accepted format is applied to the text. One without conversions leaves the text as it
    // was. A refused one puts the format in as written and logs a line that names
    // PropertyTextFormat.
    const SCase aCases[] = {
        {"Name: %s", "Name: Bob", false},
        {"no conversion", "Bob", false},
        {"%s and %s", "%s and %s", true},
        {"%s%n", "%s%n", true},
        {"%d items", "%d items", true},
    };
    for(const SCase& rCase : aCases)
    {
        VeltoCore::Logger::Capture rCapture;
        pElement->setStringProp(PropertyTextFormat, rCase.myFormat);
        std::string strText = "Bob";
        pElement->formatText(strText);
        EXPECT_EQ(strText, rCase.myExpected) << rCase.myFormat;
        EXPECT_EQ(rCapture.contains("PropertyTextFormat"), rCase.myLogs) << rCase.myFormat;
    }

    std::string strNumber;
    pElement->setStringProp(PropertyTextFormat, "%.2f");
    // "%.2f" rounds 3.14159 to "3.14".
    pElement->formatNumber(VeltoCore::SUnitNumber(3.14159f, VeltoCore::UnitPixels), false, strNumber);
    EXPECT_EQ(strNumber, "3.14");
    VeltoCore::Logger::Capture rCapture;
    // "%s" is a text conversion, so for a number it is not used. The plain number text "2.5" comes
    // out, and the refusal is logged.
    pElement->setStringProp(PropertyTextFormat, "%s");
    pElement->formatNumber(VeltoCore::SUnitNumber(2.5f, VeltoCore::UnitPixels), false, strNumber);
    EXPECT_EQ(strNumber, "2.5");
    EXPECT_TRUE(rCapture.contains("PropertyTextFormat"));
}
