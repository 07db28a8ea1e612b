#include "VeltoCore/TCompactHashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace VeltoCore;

namespace
{
// Every (key, value) of a map in iteration order, keys as text.
template<class Map>
std::vector<std::pair<std::string, int>> compactCollect(const Map& rMap)
{
    std::vector<std::pair<std::string, int>> vecItems;
    for(const auto& rEntry : rMap)
    {
        if constexpr(std::is_same_v<std::decay_t<decltype(rEntry.getKey())>, SString>)
            vecItems.emplace_back(rEntry.getKey().toString(), rEntry.getValue());
        else
            vecItems.emplace_back(std::to_string(rEntry.getKey()), rEntry.getValue());
    }
    return vecItems;
}

// Runs the same random inserts, replacements and removals on a HashMap and
// a TCompactHashMap and checks after each step that both answer alike and
// iterate in the same order. Few distinct keys against 64 buckets make
// long chains and frequent removals of chain heads.
template<class K, class KS, class FnKey>
void compactCompareWithHashMap(FnKey&& fnKey, int iKeyRange, unsigned uiSeed)
{
    HashMap<K, KS, int, 64> mapReference;
    TCompactHashMap<K, KS, int, 64> mapCompact;
    std::mt19937 rng(uiSeed);
    for(int iStep = 0; iStep < 3000; iStep++)
    {
        auto keyText = fnKey(static_cast<int>(rng() % static_cast<unsigned>(iKeyRange)));
        K key;
        if constexpr(std::is_same_v<K, const char*>)
            key = keyText.c_str();
        else
            key = keyText;
        if(rng() % 3 == 0)
            ASSERT_EQ(mapReference.remove(key), mapCompact.remove(key)) << "step " << iStep;
        else
        {
            auto* pReference = mapReference.insert(key, iStep);
            auto* pCompact = mapCompact.insert(key, iStep);
            ASSERT_NE(pCompact, nullptr);
            ASSERT_EQ(pCompact->getValue(), pReference->getValue());
        }
        ASSERT_EQ(mapCompact.size(), mapReference.size()) << "step " << iStep;
        if(iStep % 16 == 0)
            ASSERT_EQ(compactCollect(mapCompact), compactCollect(mapReference)) << "step " << iStep;
        auto* pFound = mapCompact.find(key);
        auto* pExpected = mapReference.find(key);
        ASSERT_EQ(pFound == nullptr, pExpected == nullptr);
        if(pFound)
            ASSERT_EQ(pFound->getValue(), pExpected->getValue());
    }
    ASSERT_EQ(compactCollect(mapCompact), compactCollect(mapReference));
    // Copies keep the order; moves hand the entries over.
    TCompactHashMap<K, KS, int, 64> mapCopy(mapCompact);
    EXPECT_EQ(compactCollect(mapCopy), compactCollect(mapReference));
    EXPECT_EQ(mapCopy.getCapacity(), mapCopy.size()) << "a copy is sized to its entries";
    TCompactHashMap<K, KS, int, 64> mapMoved(std::move(mapCopy));
    EXPECT_EQ(compactCollect(mapMoved), compactCollect(mapReference));
    EXPECT_TRUE(mapCopy.empty());
    mapCopy = mapMoved;
    EXPECT_EQ(compactCollect(mapCopy), compactCollect(mapReference));
}
} // namespace

TEST(TCompactHashMap, AnswersAndIteratesLikeHashMap)
{
    compactCompareWithHashMap<int, int>([](int i) { return i * 7 - 90; }, 200, 1);
    compactCompareWithHashMap<int, int>([](int i) { return i; }, 12, 2);
    compactCompareWithHashMap<const char*, SString>(
        [](int i) { return i % 5 == 0 ? "a long key that does not fit inline " + std::to_string(i) : "k" + std::to_string(i); },
        150, 3);
    compactCompareWithHashMap<char, char>([](int i) { return static_cast<char>(i - 128); }, 256, 4);
}

TEST(TCompactHashMap, HoldsOnlyWhatItWasSizedFor)
{
    TCompactHashMap<int, int, int, 64> map;
    EXPECT_EQ(map.getCapacity(), 0) << "an empty map owns no storage";
    map.reserve(10);
    EXPECT_EQ(map.getCapacity(), 10);
    for(int i = 0; i < 10; i++)
        map.insert(i * 31, i);
    EXPECT_EQ(map.getCapacity(), 10) << "filling what was reserved does not grow";
    const auto* pFirst = map.begin();
    map.insert(0, 99);
    EXPECT_EQ(map.begin(), pFirst) << "replacing a value moves nothing";
    EXPECT_EQ(map.find(0)->getValue(), 99);
    map.insert(1000, 1);
    EXPECT_EQ(map.getCapacity(), 12) << "grows by small steps";
    map.reserve(5);
    EXPECT_EQ(map.getCapacity(), 12) << "reserve never shrinks";
    map.clear();
    EXPECT_EQ(map.getCapacity(), 0);
    EXPECT_EQ(map.begin(), map.end());
}

TEST(TCompactHashMap, RefusesKeysHashMapRefuses)
{
    TCompactHashMap<const char*, SString, int, 64> map;
    map.insert("kept", 1);
    Logger::Capture capture;
    EXPECT_EQ(map.insert(nullptr, 1), nullptr);
    EXPECT_TRUE(capture.contains("null"));
    std::string strHuge(65536, 'h');
    EXPECT_EQ(map.insert(strHuge.c_str(), 2), nullptr);
    EXPECT_EQ(map.insert(std::string_view(strHuge), 3), nullptr);
    EXPECT_TRUE(capture.contains("65536"));
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_EQ(map.find(strHuge.c_str()), nullptr);
    EXPECT_FALSE(map.remove(nullptr));
    EXPECT_EQ(map.size(), 1);
    // A new key whose bytes belong to the map survives the insert moving
    // the entries (and growing the array).
    map.insert("a key long enough for its own buffer", 5);
    map.insert("zz", 6);
    map.insert("yy", 7);
    ASSERT_EQ(map.getCapacity(), map.size());
    std::string_view svOwn = map.find("a key long enough for its own buffer")->getKey().view();
    ASSERT_NE(map.insert(svOwn.substr(0, 20), 8), nullptr);
    EXPECT_EQ(map.find("a key long enough fo")->getValue(), 8);
    EXPECT_EQ(map.size(), 5);
}
