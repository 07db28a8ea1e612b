/*
 * Tests SUnitNumber, a float paired with a unit, for conversion between units, parsing from text
 * and printf-style formatting. Physical units relate through a dpi, and percentages convert
 * against a base size in pixels. A number with no unit is never scaled. A conversion or parse that
 * cannot be done returns false and leaves the number as it was, while formatting falls back to a
 * default form.
 */
#include "VeltoCore/SUnitNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace VeltoCore;

TEST(SUnitNumber, ConversionsAtADpi)
{
    struct SCase
    {
        float myValue;
        UnitType myFrom, myTo;
        // FLT_MAX in myDpi or myBase means that none is given.
        float myDpi, myBase, myExpected;
    };
    const SCase aCases[] = {
        { 1, UnitInches, UnitCentimeters, 96, FLT_MAX, 2.54f },
        { 25.4f, UnitMillimeters, UnitInches, 96, FLT_MAX, 1 },
        { 96, UnitPixels, UnitInches, 96, FLT_MAX, 1 },
        { 72, UnitPoints, UnitPixels, 144, FLT_MAX, 144 },
        { 10, UnitCentimeters, UnitMillimeters, 72, FLT_MAX, 100 },
        { 1, UnitInches, UnitPixels, FLT_MAX, FLT_MAX, 72 }, // no usable dpi: 72
        { 1, UnitInches, UnitPixels, -5, FLT_MAX, 72 },
        { 50, UnitPercent, UnitPixels, 96, 300, 150 },
        { 150, UnitPixels, UnitPercent, 96, 300, 50 },
        { 1, UnitInches, UnitPercent, 96, 192, 50 },
        { 50, UnitPercent, UnitPixels, 96, FLT_MAX, 50 }, // no base: unchanged
        { 7, UnitNone, UnitCentimeters, 96, FLT_MAX, 7 },
        { 7, UnitCentimeters, UnitNone, 96, FLT_MAX, 7 },
    };
    for(const SCase& rCase : aCases)
    {
        SUnitNumber number(rCase.myValue, rCase.myFrom);
        // The call takes the base before the dpi, the reverse of the table's field order.
        EXPECT_NEAR(number.getConvertedValue(rCase.myTo, rCase.myBase, rCase.myDpi), rCase.myExpected, 1e-4f)
            << rCase.myValue << g_pcsUnitSuffixes[rCase.myFrom] << " -> " << rCase.myTo;
    }
}

TEST(SUnitNumber, ConvertToChangesUnitOrRefuses)
{
    SUnitNumber number(2, UnitInches);
    // 2 in · 25.4 = 50.8 mm.
    EXPECT_TRUE(number.convertTo(UnitMillimeters, FLT_MAX, 96));
    EXPECT_EQ(number.getUnit(), UnitMillimeters);
    EXPECT_NEAR(number.getValue(), 50.8f, 1e-4f);

    EXPECT_FALSE(number.convertTo(UnitPercent, FLT_MAX, 96)) << "no base for a percentage";
    EXPECT_EQ(number.getUnit(), UnitMillimeters);
    EXPECT_NEAR(number.getValue(), 50.8f, 1e-4f);

    SUnitNumber plain(12, UnitNone);
    EXPECT_TRUE(plain.convertTo(UnitPoints, FLT_MAX, 96));
    EXPECT_EQ(plain, SUnitNumber(12, UnitPoints)) << "a number without unit just takes the unit";
    // A unit value outside the known range is stored as UnitNone.
    plain.set(3, static_cast<UnitType>(42));
    EXPECT_EQ(plain.getUnit(), UnitNone);
}

TEST(SUnitNumber, SetFromString)
{
    struct SCase
    {
        const char* myText;
        bool myOk;
        float myValue;
        UnitType myUnit;
    };
    const SCase aCases[] = {
        { "12.5mm", true, 12.5f, UnitMillimeters },
        { "3 in", true, 3, UnitInches },
        { "50%", true, 50, UnitPercent },
        { "  -4.5e1PT ", true, -45, UnitPoints },
        { "+2cm", true, 2, UnitCentimeters },
        { ".5px", true, 0.5f, UnitPixels },
        { "7", true, 7, UnitPixels }, // no unit: the current one stays
        { "1e3mm", true, 1000, UnitMillimeters },
        { "", false, 0, UnitNone },
        { "mm", false, 0, UnitNone },
        { "12 furlongs", false, 0, UnitNone },
        { "12mm extra", false, 0, UnitNone },
        { "nan", false, 0, UnitNone },
        { "inf px", false, 0, UnitNone },
        { "1e99pt", false, 0, UnitNone },
        { "2em", false, 0, UnitNone },
    };
    for(const SCase& rCase : aCases)
    {
        // Each case starts from 99 px, so a refused text can be told apart from a changed number.
        SUnitNumber number(99, UnitPixels);
        EXPECT_EQ(number.setFromString(rCase.myText), rCase.myOk) << rCase.myText;
        if(rCase.myOk)
            EXPECT_EQ(number, SUnitNumber(rCase.myValue, rCase.myUnit)) << rCase.myText;
        else
            EXPECT_EQ(number, SUnitNumber(99, UnitPixels)) << rCase.myText << ": a refused text changes nothing";
    }
    SUnitNumber fresh;
    EXPECT_TRUE(fresh.setFromString("5"));
    // A fresh number has no unit, and text without a unit keeps it that way.
    EXPECT_EQ(fresh.getUnit(), UnitNone);
    EXPECT_FALSE(fresh.setFromString(nullptr));
}

TEST(SUnitNumber, ToStringUsingFormat)
{
    struct SCase
    {
        SUnitNumber myNumber;
        const char* myFormat;
        bool myUnits;
        const char* myExpected;
    };
    const SCase aCases[] = {
        { { 12.5f, UnitMillimeters }, "%.2f", true, "12.50mm" },
        { { 12.5f, UnitMillimeters }, "%.2f", false, "12.50" },
        { { 49.6f, UnitPercent }, "%d", true, "50%" },
        { { -2.5f, UnitNone }, "%d", true, "-3" },
        { { 3, UnitPoints }, "%5.1f", true, "  3.0pt" },
        { { 0.1f, UnitInches }, "x=%g%%", true, "x=0.1%in" },
        { { 0.1f, UnitInches }, nullptr, true, "0.1in" },         // fallback: shortest exact form
        { { 0.1f, UnitInches }, "%s", true, "0.1in" },            // not a number conversion
        { { 0.1f, UnitInches }, "%f %f", false, "0.1" },          // two conversions
        { { 0.1f, UnitInches }, "%*d", false, "0.1" },            // width from an argument
        { { 0.1f, UnitInches }, "%.999f", false, "0.1" },         // precision too long
        { { NAN, UnitNone }, "%d", false, "0" },
        { { 3e9f, UnitNone }, "%d", false, "3000000000" },
    };
    for(const SCase& rCase : aCases)
    {
        // The output starts as "old" to show that the call replaces the string rather than
        // appending to it.
        std::string strOut = "old";
        rCase.myNumber.toStringUsingFormat(rCase.myFormat, rCase.myUnits, strOut);
        EXPECT_EQ(strOut, rCase.myExpected) << (rCase.myFormat ? rCase.myFormat : "(null)");
    }
    // The shortest form reads back exactly.
    SUnitNumber original(0.1f + 0.2f, UnitCentimeters), back;
    ASSERT_TRUE(back.setFromString(original.toString().c_str()));
    EXPECT_EQ(back, original);
}
