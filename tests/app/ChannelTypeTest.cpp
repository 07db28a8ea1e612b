/*
 * Checks the conversions between channel types, their positions in a six-entry list and their
 * names, as well as the element-type name table. Each conversion is also given input it does not
 * know and must return a fixed fallback: ChannelRed for an index, 0 for a type, an empty string
 * for a name and ChannelCustom for a string. The element-type table must hold 39 names in enum
 * order followed by a null entry.
 */
#include <gtest/gtest.h>

#include "App/UiElemTypes.h"
#include "Basic/ChannelType.h"

using namespace VeltoUI;

TEST(ChannelType, IndexMapping)
{
    const int aiTypes[] = {ChannelRed, ChannelGreen, ChannelBlue, ChannelIntensity, ChannelAlpha, ChannelCustom};
    for(int iIndex = 0; iIndex < 6; iIndex++)
    {
        EXPECT_EQ(mapIndexToChannelType(iIndex), aiTypes[iIndex]);
        EXPECT_EQ(mapChannelTypeToIndex((ChannelType)aiTypes[iIndex]), iIndex);
    }
    EXPECT_EQ(mapIndexToChannelType(6), ChannelRed);
    EXPECT_EQ(mapIndexToChannelType(-1), ChannelRed);
    // A type value missing from the list maps to index 0.
    EXPECT_EQ(mapChannelTypeToIndex((ChannelType)3), 0);
}

TEST(ChannelType, Texts)
{
    std::string strOut = "stale";
    // With no table given, the id strings are used; with g_pcsChannelNames, the display names are
    // used. An unknown type empties the output string.
    mapChannelTypeToIdString(ChannelIntensity, nullptr, strOut);
    EXPECT_EQ(strOut, "idRGB");
    mapChannelTypeToIdString(ChannelCustom, g_pcsChannelNames, strOut);
    EXPECT_EQ(strOut, "Custom");
    mapChannelTypeToIdString((ChannelType)64, nullptr, strOut);
    EXPECT_EQ(strOut, "");

    // Without a table, display names are matched; passing g_pcsChannelIdStrings matches ids
    // instead.
    EXPECT_EQ(mapStringToChannelType("Alpha"), ChannelAlpha);
    EXPECT_EQ(mapStringToChannelType("Red"), ChannelRed);
    EXPECT_EQ(mapStringToChannelType("idBlue", g_pcsChannelIdStrings), ChannelBlue);
    EXPECT_EQ(mapStringToChannelType("Custom"), ChannelCustom);
    EXPECT_EQ(mapStringToChannelType("Purple"), ChannelCustom);
    EXPECT_EQ(mapStringToChannelType(nullptr), ChannelCustom);
}

TEST(UiElemTypes, TableHas39NamesAndAClosingNull)
{
    EXPECT_EQ(UiElemLastType, 39);
    EXPECT_STREQ(g_pcsUiElemTypes[UiElemStatic], "static");
    EXPECT_STREQ(g_pcsUiElemTypes[UiElemZoomWindow], "zoomWindow");
    EXPECT_STREQ(g_pcsUiElemTypes[UiElemRoundSlider], "roundSlider");
    EXPECT_STREQ(g_pcsUiElemTypes[UiElemColorPicker], "colorPicker");
    EXPECT_STREQ(g_pcsUiElemTypes[UiElemUser], "user");
    EXPECT_EQ(g_pcsUiElemTypes[39], nullptr);
    // Every name maps back to its own index.
    for(int iType = 0; iType < UiElemLastType; iType++)
        EXPECT_EQ(findUiElemType(g_pcsUiElemTypes[iType]), iType);
    EXPECT_EQ(findUiElemType("nope"), -1);
    EXPECT_EQ(getUiElemTypeName(39), nullptr);
    EXPECT_EQ(getUiElemTypeName(-1), nullptr);
}
