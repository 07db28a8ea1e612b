#include "VeltoCore/TCompactHashMap.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceArena.h"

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

// The key of a key made by a test's key function: the text itself for text
// keys (the text must outlive the key), the value for the others.
template<class K, class Text>
K compactKeyOf(const Text& rText)
{
    if constexpr(std::is_same_v<K, const char*>)
        return rText.c_str();
    else
        return rText;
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
        K key = compactKeyOf<K>(keyText);
        if(rng() % 3 == 0)
        {
            ASSERT_EQ(mapReference.remove(key), mapCompact.remove(key)) << "step " << iStep;
        }
        else
        {
            auto* pReference = mapReference.insert(key, iStep);
            auto* pCompact = mapCompact.insert(key, iStep);
            ASSERT_NE(pCompact, nullptr);
            ASSERT_EQ(pCompact->getValue(), pReference->getValue());
        }
        ASSERT_EQ(mapCompact.size(), mapReference.size()) << "step " << iStep;
        if(iStep % 16 == 0)
        {
            ASSERT_EQ(compactCollect(mapCompact), compactCollect(mapReference)) << "step " << iStep;
        }
        // Every key of the range, present or not, after every step: a
        // removal must leave the other keys of its bucket findable.
        for(int iKey = 0; iKey < iKeyRange; iKey++)
        {
            auto otherText = fnKey(iKey);
            K other = compactKeyOf<K>(otherText);
            auto* pFound = mapCompact.find(other);
            auto* pExpected = mapReference.find(other);
            ASSERT_EQ(pFound == nullptr, pExpected == nullptr) << "step " << iStep << ", key " << iKey;
            if(pFound)
            {
                ASSERT_EQ(pFound->getValue(), pExpected->getValue());
            }
        }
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
        [](int i) { return std::string(i % 5 == 0 ? "a long key that does not fit inline " : "k").append(std::to_string(i)); },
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

namespace
{
// Fills a map at once (assignInOrder) from random keys, many given twice,
// and checks it against a HashMap that took the same keys one by one.
template<class K, class KS, class FnKey>
void compactCompareAssignWithHashMap(FnKey&& fnKey, int iKeyRange, int iMaxCount, unsigned uiSeed, ResourceArena* pArena)
{
    std::mt19937 rng(uiSeed);
    for(int iRound = 0; iRound < 200; iRound++)
    {
        int iCount = static_cast<int>(rng() % static_cast<unsigned>(iMaxCount + 1));
        std::vector<decltype(fnKey(0))> vecKeyTexts;
        for(int i = 0; i < iCount; i++)
            vecKeyTexts.push_back(fnKey(static_cast<int>(rng() % static_cast<unsigned>(iKeyRange))));
        std::vector<std::pair<K, int>> vecPairs;
        HashMap<K, KS, int, 64> mapReference;
        for(int i = 0; i < iCount; i++)
        {
            K key = compactKeyOf<K>(vecKeyTexts[static_cast<size_t>(i)]);
            vecPairs.emplace_back(key, i);
            mapReference.insert(key, i);
        }
        // What the map held before goes (a key outside the range).
        TCompactHashMap<K, KS, int, 64> mapCompact;
        auto formerText = fnKey(iKeyRange + 5);
        mapCompact.insert(compactKeyOf<K>(formerText), -1);
        mapCompact.assignInOrder(vecPairs.data(), iCount, pArena);
        ASSERT_EQ(compactCollect(mapCompact), compactCollect(mapReference)) << "round " << iRound;
        EXPECT_EQ(mapCompact.getCapacity(), mapCompact.size()) << "sized to the keys kept";
        // Later inserts grow the table off the arena as usual.
        for(int i = 0; i < 5; i++)
        {
            auto keyText = fnKey(static_cast<int>(rng() % static_cast<unsigned>(iKeyRange)));
            K key = compactKeyOf<K>(keyText);
            mapCompact.insert(key, 1000 + i);
            mapReference.insert(key, 1000 + i);
        }
        ASSERT_EQ(compactCollect(mapCompact), compactCollect(mapReference)) << "round " << iRound;
        TCompactHashMap<K, KS, int, 64> mapMoved(std::move(mapCompact));
        EXPECT_EQ(compactCollect(mapMoved), compactCollect(mapReference));
    }
}
} // namespace

TEST(TCompactHashMap, FilledAtOnceIteratesAsKeysInsertedOneByOne)
{
    const int64_t iChunks = ResourceArena::getLiveChunkCount();
    for(bool bArena : { false, true })
    {
        ResourceArena arena;
        ResourceArena* pArena = bArena ? &arena : nullptr;
        compactCompareAssignWithHashMap<int, int>([](int i) { return i * 7 - 90; }, 200, 40, 11, pArena);
        compactCompareAssignWithHashMap<int, int>([](int i) { return i; }, 12, 20, 12, pArena);
        compactCompareAssignWithHashMap<const char*, SString>([](int i) { return std::string("k").append(std::to_string(i)); }, 60, 70, 13, pArena);
    }
    EXPECT_EQ(ResourceArena::getLiveChunkCount(), iChunks) << "tables gave their arena storage back";

    // Refused keys are logged and skipped.
    TCompactHashMap<const char*, SString, int, 64> map;
    std::pair<const char*, int> aPairs[] = { { "a", 1 }, { nullptr, 2 }, { "b", 3 }, { "a", 4 } };
    Logger::Capture capture;
    map.assignInOrder(aPairs, 4);
    EXPECT_TRUE(capture.contains("null"));
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.find("a")->getValue(), 4) << "the later value of a key given twice";
    EXPECT_EQ(map.find("b")->getValue(), 3);
}
