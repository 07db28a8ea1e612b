/*
 * Tests mapStringToType, which returns a text's position in a list of strings ending with nullptr.
 * It returns the given default when the text is null or absent or the list is empty or null.
 * Matching is byte by byte, so case differences, a trailing space or a prefix all miss. When an
 * entry repeats, its first position is returned.
 */
#include "VeltoCore/MapStringToType.h"

#include <gtest/gtest.h>

using namespace VeltoCore;

namespace
{
enum MapTestFruitType : int
{
    MapTestApple = 0,
    MapTestPear = 1,
    MapTestPlum = 2,
    MapTestNone = 7,
};

// "pear" appears at positions 1 and 3; the ending nullptr marks the list's end.
const char* const g_pcsMapTestFruits[] = {"apple", "pear", "plum", "pear", nullptr};
const char* const g_pcsMapTestEmpty[] = {nullptr};
} // namespace

TEST(MapStringToType, Cases)
{
    struct SCase
    {
        const char* myText;
        MapTestFruitType myExpected;
    };
    const SCase aCases[] = {
        {"apple", MapTestApple},
        {"plum", MapTestPlum},
        {"pear", MapTestPear},     // the first of two equal entries
        {nullptr, MapTestNone},
        {"", MapTestNone},
        {"Plum", MapTestNone},     // byte by byte, case counts
        {"plum ", MapTestNone},
        {"plu", MapTestNone},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(mapStringToType(rCase.myText, g_pcsMapTestFruits, MapTestNone), rCase.myExpected)
            << (rCase.myText ? rCase.myText : "(null)");

    // A list holding only its ending nullptr matches nothing.
    EXPECT_EQ(mapStringToType("apple", g_pcsMapTestEmpty, MapTestNone), MapTestNone);
    EXPECT_EQ(mapStringToType<MapTestFruitType>("apple", nullptr, MapTestNone), MapTestNone);
    // Works for plain integers as well as enums.
    const char* const apcsUnits[] = {"px", "cm", "mm", "in", "pt", "%", nullptr};
    // "%" sits at position 5 of the unit list, and 6 is the default for a miss.
    EXPECT_EQ(mapStringToType("%", apcsUnits, 6), 5);
    EXPECT_EQ(mapStringToType("em", apcsUnits, 6), 6);
}
