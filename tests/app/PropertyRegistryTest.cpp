/*
 * Checks the property and collection vocabulary against independent sources: the X-macro list in
 * PropertyList.inc expanded here, a set of ids worked out by hand, and spot checks written by
 * hand. Each listed name must map to its id through the PropertyMapper singleton and back, with no
 * duplicates. The library's own table must match the local expansion entry by entry, in the same
 * order. Unlisted ids in the framework and core ranges must not be registered, and unknown names
 * or ids must give PropertyUnknown or null. The collection tests pin the seven collection ids,
 * names and roles in the same way.
 */
#include "App/PropertyRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace VeltoUI;
using VeltoCore::PropertyMapper;

namespace
{
// The ids of the vocabulary, worked out independently of the list.
std::set<int> expectedPropertyIds()
{
    // 1024 to 1355 is 332 ids; removing these 11 leaves 321, and 3072 to 3075 adds 4, for 325 in
    // all.
    const std::set<int> setUnused = {1044, 1153, 1162, 1163, 1166, 1167, 1169, 1197, 1209, 1232, 1307};
    std::set<int> setIds;
    for(int iId = 1024; iId <= 1355; iId++)
        if(!setUnused.count(iId))
            setIds.insert(iId);
    for(int iId = 3072; iId <= 3075; iId++)
        setIds.insert(iId);
    return setIds;
}

// This unit's own view of the list, expanded here rather than taken from
// the library's table.
struct SListedProperty
{
    std::string_view myName;
    int myId;
    int myConstant;
};

// Both macros expand to the name as text, the id literal and the constant itself, so a constant
// whose value drifts from its listed id shows up in the first test.
const SListedProperty g_aRegistryTestListed[] = {
#define VELTO_CORE_PROPERTY(name, id, ...) {#name, (id), name},
#define VELTO_PROPERTY(name, id, ...) {#name, (id), name},
#include "App/PropertyList.inc"
};
} // namespace

TEST(PropertyRegistry, EveryListedNameMapsToItsIdAndBack)
{
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    std::set<int> setSeenIds;
    std::set<std::string_view> setSeenNames;
    for(const SListedProperty& rEntry : g_aRegistryTestListed)
    {
        SCOPED_TRACE(std::string(rEntry.myName));
        // The constant and the literal come from the same macro entry, so this checks the enum
        // value against the list.
        EXPECT_EQ(rEntry.myConstant, rEntry.myId);
        EXPECT_TRUE(rEntry.myName.starts_with("Property"));
        EXPECT_EQ(rMapper.mapProperty(rEntry.myName), rEntry.myId);
        const char* pcsName = rMapper.getPropertyString(rEntry.myId);
        ASSERT_NE(pcsName, nullptr);
        EXPECT_EQ(rEntry.myName, pcsName);
        // insert returns false in second for a value already present, so a duplicate fails here.
        EXPECT_TRUE(setSeenIds.insert(rEntry.myId).second) << "id listed twice";
        EXPECT_TRUE(setSeenNames.insert(rEntry.myName).second) << "name listed twice";
    }
    EXPECT_EQ(setSeenIds, expectedPropertyIds());

    // The library's table is the same list, in the same order.
    std::span<const SPropertyEntry> spanTable = getVocabularyProperties();
    // The sizes are asserted first so that the indexed loop below stays within both arrays.
    ASSERT_EQ(spanTable.size(), std::size(g_aRegistryTestListed));
    for(size_t i = 0; i < spanTable.size(); i++)
    {
        EXPECT_EQ(spanTable[i].myId, g_aRegistryTestListed[i].myId);
        EXPECT_EQ(g_aRegistryTestListed[i].myName, spanTable[i].myName);
    }
    // Core first, then the framework's ids ascending.
    EXPECT_EQ(spanTable[0].myId, 3072);
    EXPECT_EQ(spanTable[3].myId, 3075);
    // The loop starts at 5, so its first comparison is entries 4 and 5. The drop from the last
    // core id (3075, entry 3) to the first framework id at entry 4 is therefore not checked for
    // order.
    for(size_t i = 5; i < spanTable.size(); i++)
        EXPECT_LT(spanTable[i - 1].myId, spanTable[i].myId);

    // Nothing registered in the framework's or the core's ranges beyond the list.
    for(int iId : rMapper.getRegisteredPropertyIds())
    {
        // The framework range is 1024 to 2047 and the core range is 3072 to 4096, both ends
        // included.
        bool bInOurRanges = (iId >= 1024 && iId < 2048) || (iId >= 3072 && iId <= 4096);
        EXPECT_TRUE(!bInOurRanges || setSeenIds.count(iId)) << iId;
    }
}

TEST(PropertyRegistry, SpotChecksTranscribedSeparately)
{
    struct SCase
    {
        int myConstant;
        const char* myName;
        int myId;
    };
    const SCase aCases[] = {
        {PropertyWidth, "PropertyWidth", 1303},
        {PropertyAction, "PropertyAction", 1092},
        {PropertySvLastId, "PropertySvLastId", 1024},
        {PropertyRealContentWidth, "PropertyRealContentWidth", 1055},
        {PropertyAnimateChild, "PropertyAnimateChild", 1152},
        {PropertyTitle, "PropertyTitle", 1208},
        {PropertyBoxOffsetY, "PropertyBoxOffsetY", 1306},
        {PropertySvDoorOpenness, "PropertySvDoorOpenness", 1308},
        {PropertyPopupSourceUiElement, "PropertyPopupSourceUiElement", 1355},
        {PropertyId, "PropertyId", 3072},
        {PropertyTags, "PropertyTags", 3073},
        {PropertyOldId, "PropertyOldId", 3074},
        {PropertyUnknown, "PropertyUnknown", 3075},
    };
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        EXPECT_EQ(rCase.myConstant, rCase.myId);
        EXPECT_EQ(rMapper.mapProperty(rCase.myName), rCase.myId);
        EXPECT_STREQ(rMapper.getPropertyString(rCase.myId), rCase.myName);
    }
}

TEST(PropertyRegistry, UnusedIdsAndUnknownNames)
{
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    // The eleven unused ids, the neighbours just outside both listed ranges (1023, 1356, 3071,
    // 3076) and PropertyNone must all lack both a name and a registration.
    for(int iId : {1044, 1153, 1162, 1163, 1166, 1167, 1169, 1197, 1209, 1232, 1307, 1023, 1356, 3071, 3076, VeltoCore::PropertyNone})
    {
        EXPECT_EQ(rMapper.getPropertyString(iId), nullptr) << iId;
        EXPECT_FALSE(rMapper.isPropertyRegistered(iId)) << iId;
    }
    EXPECT_EQ(VeltoCore::PropertyNone, 4096);
    // Near misses: a typo, lower case, a trailing space, the empty string, a missing prefix and a
    // collection name. A lookup must match the name exactly.
    for(const char* pcsName : {"PropertyWidht", "propertywidth", "PropertyWidth ", "", "Width", "ResourceCurves"})
        EXPECT_EQ(rMapper.mapProperty(pcsName), PropertyUnknown) << pcsName;
    EXPECT_EQ(rMapper.mapProperty(static_cast<const char*>(nullptr)), PropertyUnknown);
}

TEST(PropertyRegistry, Collections)
{
    struct SCase
    {
        int myConstant;
        const char* myName;
        int myId;
        VeltoCore::CollectionRoleType myRole;
    };
    const SCase aCases[] = {
        {ResourceCurves, "ResourceCurves", 200, VeltoCore::CollectionRoleGeneric},
        {ResourceUIElements, "ResourceUIElements", 201, VeltoCore::CollectionRoleUI},
        {ResourceClips3D, "ResourceClips3D", 202, VeltoCore::CollectionRoleGeneric},
        {ResourceFonts, "ResourceFonts", 203, VeltoCore::CollectionRoleGeneric},
        {ResourceRasterFonts, "ResourceRasterFonts", 204, VeltoCore::CollectionRoleGeneric},
        {ResourceAnimations, "ResourceAnimations", 205, VeltoCore::CollectionRoleGraphics},
        {ResourceColorPicker, "ResourceColorPicker", 206, VeltoCore::CollectionRoleUI},
    };
    PropertyMapper& rMapper = PropertyMapper::getInstance();
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        EXPECT_EQ(rCase.myConstant, rCase.myId);
        EXPECT_EQ(rMapper.mapCollection(rCase.myName), rCase.myId);
        VeltoCore::SCollectionInfo info;
        // If no info comes back, ASSERT stops the rest of this case, since info would be unset.
        ASSERT_TRUE(rMapper.getCollectionInfo(rCase.myId, info));
        EXPECT_EQ(info.myName, rCase.myName);
        EXPECT_EQ(info.myRole, rCase.myRole);
    }

    // The registered collections are exactly these, and only one is Graphics.
    std::vector<std::string> vecGraphics;
    std::vector<int> vecIds;
    for(const VeltoCore::SCollectionInfo& rInfo : rMapper.getRegisteredCollections())
    {
        vecIds.push_back(rInfo.myId);
        if(rInfo.myRole == VeltoCore::CollectionRoleGraphics)
            vecGraphics.push_back(rInfo.myName);
    }
    // The ids are compared as a sequence, so the registered collections must be exactly these and
    // must also come back in id order.
    EXPECT_EQ(vecIds, (std::vector<int>{200, 201, 202, 203, 204, 205, 206}));
    EXPECT_EQ(vecGraphics, std::vector<std::string>{"ResourceAnimations"});

    std::span<const SCollectionEntry> spanTable = getVocabularyCollections();
    ASSERT_EQ(spanTable.size(), 7u);
    // The table is indexed with the same i as aCases, so it must follow the cases' order; the size
    // check of 7 keeps i in range.
    for(size_t i = 0; i < spanTable.size(); i++)
    {
        EXPECT_STREQ(spanTable[i].myName, aCases[i].myName);
        EXPECT_EQ(spanTable[i].myRole, aCases[i].myRole);
    }
}
