/*
 * Checks the PropertyMapper singleton. Names and ids map both ways, and unknown or null names give
 * PropertyUnknown. A registration that pairs a taken name or id with a different partner is
 * refused and logged, and the first mapping stays. Nearest-name suggestions and collection
 * registration are checked as well.
 */
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"

#include <gtest/gtest.h>

using namespace VeltoCore;

namespace
{
// The same pair is added twice before the tests run, and the tests expect the single mapping to
// hold.
const SPropAdder g_testWidthAdder("PropertyTestMapperWidth", 51303);
const SPropAdder g_testWidthAgain("PropertyTestMapperWidth", 51303);
} // namespace

TEST(PropertyMapper, MapsBothWaysAndRefusesConflicts)
{
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    EXPECT_EQ(rMapper.mapProperty("PropertyTestMapperWidth"), 51303);
    EXPECT_STREQ(rMapper.getPropertyString(51303), "PropertyTestMapperWidth");
    EXPECT_EQ(rMapper.mapProperty("PropertyNotThere"), PropertyUnknown);
    EXPECT_EQ(rMapper.mapProperty(static_cast<const char*>(nullptr)), PropertyUnknown);
    EXPECT_EQ(rMapper.getPropertyString(51999), nullptr);

    Logger::Capture capture;
    // There is one conflict on each side, name first and then id, and each gives one error line.
    EXPECT_FALSE(rMapper.registerProperty("PropertyTestMapperWidth", 51304));
    EXPECT_FALSE(rMapper.registerProperty("PropertyTestMapperOther", 51303));
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 2u);
    EXPECT_EQ(rMapper.mapProperty("PropertyTestMapperWidth"), 51303);
    EXPECT_STREQ(rMapper.getPropertyString(51303), "PropertyTestMapperWidth");
}

TEST(PropertyMapper, NearestNameSuggestion)
{
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    // Two swapped letters still find the registered name, while unrelated text gets an empty
    // suggestion.
    EXPECT_EQ(rMapper.findNearestPropertyName("PropertyTestMapperWidht"), "PropertyTestMapperWidth");
    EXPECT_EQ(rMapper.findNearestPropertyName("Completely different"), "");
}

TEST(PropertyMapper, Collections)
{
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    EXPECT_TRUE(rMapper.registerCollection("ResourceTestMapper", 5200, CollectionRoleUI));
    // Repeating the exact registration succeeds, while reusing the id or the name with another
    // partner fails.
    EXPECT_TRUE(rMapper.registerCollection("ResourceTestMapper", 5200, CollectionRoleUI));
    {
        Logger::Capture capture;
        EXPECT_FALSE(rMapper.registerCollection("ResourceTestMapper2", 5200, CollectionRoleUI));
        EXPECT_FALSE(rMapper.registerCollection("ResourceTestMapper", 5201, CollectionRoleUI));
    }
    SCollectionInfo info;
    ASSERT_TRUE(rMapper.getCollectionInfo(5200, info));
    EXPECT_EQ(info.myName, "ResourceTestMapper");
    EXPECT_EQ(info.myRole, CollectionRoleUI);
    EXPECT_EQ(rMapper.mapCollection("ResourceTestMapper"), 5200);
    EXPECT_EQ(rMapper.mapCollection("nope"), -1);
    EXPECT_FALSE(rMapper.getCollectionInfo(5201, info));
}
