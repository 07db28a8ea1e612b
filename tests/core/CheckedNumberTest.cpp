/*
 * Checks CheckedNumber, which turns a double into an int within an SNumberLimits range and logs a
 * line when it has to clamp or replace the value. checkInt and toInt must agree on every result,
 * and only the logging call adds a line. forgetReported clears the record of refusals already
 * reported, so each case can log again. The second test reads from a parsed resource item, where
 * the line names the item, its type, the file and the property.
 */
#include "ResourceTestNames.h"

#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VeltoCore;

TEST(CheckedNumber, ValuesAreKeptClampedOrReplacedAndOnlyRefusalsLog)
{
    const double dInf = std::numeric_limits<double>::infinity();
    const double dNan = std::numeric_limits<double>::quiet_NaN();
    struct SCase
    {
        double myValue;
        SNumberLimits myLimits;
        int myExpected;
        const char* myLogged; // null: no line
    };
    // Each row holds input, limits, expected int and expected line; every line reads "z: zIndex"
    // because those are the names passed below. 2147483648 is one past the int range and must
    // still clamp to 1000 without overflowing, infinities take the nearest limit, and -2.75 is
    // truncated toward zero to -2 with no line.
    const SCase aCases[] = {
        { 300.0, g_limZIndex, 300, nullptr },
        { 1000.0, g_limZIndex, 1000, nullptr },
        { 300000000.0, g_limZIndex, 1000, "z: zIndex = 300000000 is outside 0..1000; 1000 used" },
        { 2147483648.0, g_limZIndex, 1000, "z: zIndex = 2147483648 is outside 0..1000; 1000 used" },
        { -5.0, g_limZIndex, 0, "z: zIndex = -5 is outside 0..1000; 0 used" },
        { dNan, g_limFrameStep, 1, "z: zIndex = nan is outside 1..100000; 1 used" },
        { dInf, g_limFrameNumber, 100000, "z: zIndex = inf is outside 0..100000; 100000 used" },
        { -dInf, g_limScreenPixels, -10000000, "z: zIndex = -inf is outside -10000000..10000000; -10000000 used" },
        { 1e30, g_limKeyCode, 1048575, "z: zIndex = 1e+30 is outside 0..1048575; 1048575 used" },
        { -2.75, g_limScreenPixels, -2, nullptr },
    };
    for(const SCase& rCase : aCases)
    {
        // Without this reset a refusal already reported in an earlier case would not log again.
        CheckedNumber::forgetReported();
        Logger::Capture capture;
        EXPECT_EQ(CheckedNumber::checkInt(rCase.myValue, rCase.myLimits, "z", "zIndex"), rCase.myExpected) << rCase.myValue;
        EXPECT_EQ(CheckedNumber::toInt(rCase.myValue, rCase.myLimits), rCase.myExpected) << rCase.myValue;
        if(rCase.myLogged)
        {
            ASSERT_EQ(capture.lines().size(), 1u) << rCase.myValue;
            EXPECT_EQ(capture.lines()[0], rCase.myLogged);
        }
        else
            EXPECT_TRUE(capture.lines().empty()) << rCase.myValue;
    }
}

TEST(CheckedNumber, ItemReadsNameTheItemAndPropertyAndLogEachRefusalOnce)
{
    CheckedNumber::forgetReported();
    TResourceCollection<int, int> collection;
    collection.setName("ui.xml");
    Logger::Capture capture;
    ASSERT_TRUE(collection.loadFromString("<resources><static id='panel' PropertyX='nan' PropertyWidth='20.5'/></resources>", "ui.xml"));
    const TResourceItem<int, int>* pItem = collection.getItemById("panel");
    ASSERT_NE(pItem, nullptr);
    // The same refusal is read three times. Here NaN gives 0, while above it gave 1 with limits
    // 1..100000; both fit NaN being read as 0 and then clamped.
    for(int i = 0; i < 3; i++)
        EXPECT_EQ(CheckedNumber::readFloat(pItem, ResourceTestNames::g_iPropX, g_limScreenPixels), 0.0f);
    // 20.5 is truncated to 20, inside the range, so it adds no line.
    EXPECT_EQ(CheckedNumber::readInt(pItem, ResourceTestNames::g_iPropWidth, g_limScreenPixels), 20);
    ASSERT_EQ(capture.lines().size(), 1u) << "a refusal read at every frame logs once";
    EXPECT_EQ(capture.lines()[0], "item 'panel' (static) in ui.xml: PropertyX = nan is outside -10000000..10000000; 0 used");
}
