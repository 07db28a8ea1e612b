/*
 * Tests HashMap, a bucketed map in which each key's bucket has a head entry at the bucket's own
 * index. Further keys in the same bucket take overflow entries numbered after the buckets and are
 * chained in insertion order. The tests pin the buckets of known keys, where overflow indices come
 * from and how the entry array doubles, and how text keys are copied. They also cover how removal
 * relinks chains and recycles entries through a free list, iteration by bucket, and copy, move,
 * clear and deallocate. A random test compares every step with std::unordered_map.
 */
#include "VeltoCore/HashMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using namespace VeltoCore;

using HashMapTestIntMap = HashMap<int, int, int, 64>;
using HashMapTestTextMap = HashMap<const char*, SString, int, 64>;

namespace
{
// Integer keys whose hash falls in the given bucket, ascending.
std::vector<int> hashMapKeysInBucket(int iBucket, size_t iCount)
{
    // Scans keys upward from 0 until enough land in the bucket, so the result is ascending and its
    // first key is the smallest in that bucket.
    std::vector<int> vecKeys;
    for(int k = 0; vecKeys.size() < iCount; k++)
        if(HashMapTestIntMap::getBucketOf(k) == iBucket)
            vecKeys.push_back(k);
    return vecKeys;
}

// Every (key, value) in iteration order, checking the iterator's bucket never
// goes back.
template<class Map>
std::vector<std::pair<int, int>> hashMapCollect(const Map& rMap)
{
    std::vector<std::pair<int, int>> vecItems;
    // Starts below bucket 0 so the first entry always passes the check.
    int iLastBucket = -1;
    for(auto it = rMap.begin(); it != rMap.end(); ++it)
    {
        EXPECT_GE(it.getBucket(), iLastBucket);
        iLastBucket = it.getBucket();
        vecItems.emplace_back(it->myKey, it->myValue);
    }
    return vecItems;
}
} // namespace

// Reference values computed independently from the hash definitions.
TEST(HashMap, BucketsOfKnownKeys)
{
    struct SIntCase
    {
        int myKey;
        int myBucket64;
        int myBucket32;
    };
    // Key -1 shares key 0's buckets. In every row, the 32-bucket value is the 64-bucket value
    // masked to five bits, for example 42 & 31 = 10.
    const SIntCase acInts[] = {{0, 42, 10}, {1, 29, 29}, {-1, 42, 10}, {1000, 18, 18}, {123456789, 17, 17}};
    for(const SIntCase& rCase : acInts)
    {
        EXPECT_EQ(HashMapTestIntMap::getBucketOf(rCase.myKey), rCase.myBucket64) << rCase.myKey;
        EXPECT_EQ((HashMap<int, int, int, 32>::getBucketOf(rCase.myKey)), rCase.myBucket32) << rCase.myKey;
    }
    // Characters hash as their signed value.
    EXPECT_EQ((HashMap<char, char, int, 64>::getBucketOf('A')), 10);
    EXPECT_EQ((HashMap<char, char, int, 64>::getBucketOf(static_cast<char>(0xE9))), 20);

    struct STextCase
    {
        const char* myKey;
        int myBucket64;
        int myBucket32;
    };
    // A null text pointer maps to bucket 0 rather than being read; the text rows keep the same
    // five-bit masking, for example 44 & 31 = 12.
    const STextCase acTexts[] = {{nullptr, 0, 0}, {"", 5, 5}, {"a", 44, 12}, {"PropertyWidth", 36, 4}, {"\xe9t\xe9", 59, 27}};
    for(const STextCase& rCase : acTexts)
    {
        EXPECT_EQ(HashMapTestTextMap::getBucketOf(rCase.myKey), rCase.myBucket64);
        EXPECT_EQ((HashMap<const char*, SString, int, 32>::getBucketOf(rCase.myKey)), rCase.myBucket32);
    }
}

TEST(HashMap, InsertUsesTheBucketMaskOfItsSize)
{
    // A new key lands in its bucket's head entry, whatever the bucket count.
    HashMap<const char*, SString, int, 32> map32;
    // Capacity is four times the bucket count: 32 buckets give 128 entries and 8 give 32.
    EXPECT_EQ(map32.getCapacity(), 128);
    // A key's first entry is its bucket's head, whose index equals the bucket number.
    EXPECT_EQ(map32.indexOf(map32.insert("a", 1)), 12);
    EXPECT_EQ(map32.indexOf(map32.insert("\xe9t\xe9", 2)), 27);
    HashMap<unsigned long, unsigned long, int, 32> mapLong;
    // An unsigned long key 1000 lands in bucket 18, the same as the int key 1000 above.
    EXPECT_EQ(mapLong.indexOf(mapLong.insert(1000ul, 3)), 18);
    HashMap<int, int, int, 8> map8;
    // With 8 buckets the same key 1000 lands in bucket 18 & 7 = 2.
    EXPECT_EQ(map8.indexOf(map8.insert(1000, 4)), 18 & 7);
    EXPECT_EQ(map8.getCapacity(), 32);

    // 64-bit keys that differ only in their high half spread out.
    std::set<int> setBuckets;
    // These keys differ only above bit 31; more than four distinct buckets among 16 keys show that
    // the high half feeds the bucket choice.
    for(unsigned long i = 0; i < 16; i++)
        setBuckets.insert(mapLong.getBucketOf(i << 32));
    EXPECT_GT(setBuckets.size(), 4u);
}

TEST(HashMap, CollisionsFillOverflowThenDouble)
{
    HashMapTestIntMap map;
    // Needs 194 keys, all in bucket 0 of 64 buckets, to force every key after the first into
    // overflow entries.
    std::vector<int> vecKeys = hashMapKeysInBucket(0, 194);
    for(size_t i = 0; i < 64; i++)
    {
        HashMapTestIntMap::SEntry* pEntry = map.insert(vecKeys[i], static_cast<int>(i));
        ASSERT_NE(pEntry, nullptr);
        // The first key takes head entry 0, and key i ≥ 1 takes overflow entry 63 + i, so 64, 65,
        // … in order.
        EXPECT_EQ(map.indexOf(pEntry), i == 0 ? 0 : 63 + static_cast<int>(i));
    }
    // After 64 keys the chain's tail is entry 63 + 63 = 126, and the next unused index is 127.
    EXPECT_EQ(map.getLastInBucket(0), 126);
    EXPECT_EQ(map.getNextNew(), 127);

    // Entries 127..255 fill the array; the next key needs entry 256.
    for(size_t i = 64; i < 193; i++)
        map.insert(vecKeys[i], static_cast<int>(i));
    // Keys 64..192 took entries 127..255 and exactly filled the 256 entries, so key 193 needs
    // entry 256 and the array doubles to 512.
    EXPECT_EQ(map.getCapacity(), 256);
    HashMapTestIntMap::SEntry* pGrown = map.insert(vecKeys[193], 193);
    EXPECT_EQ(map.getCapacity(), 512);
    EXPECT_EQ(map.indexOf(pGrown), 256);
    EXPECT_EQ(map.size(), 194);
    for(size_t i = 0; i < vecKeys.size(); i++)
    {
        HashMapTestIntMap::SEntry* pEntry = map.find(vecKeys[i]);
        ASSERT_NE(pEntry, nullptr) << i;
        EXPECT_EQ(pEntry->myValue, static_cast<int>(i));
        EXPECT_EQ(map.indexOf(pEntry), i == 0 ? 0 : 63 + static_cast<int>(i)) << "indices survive growth";
    }
    // Chain order is insertion order.
    std::vector<std::pair<int, int>> vecItems = hashMapCollect(map);
    ASSERT_EQ(vecItems.size(), vecKeys.size());
    for(size_t i = 0; i < vecKeys.size(); i++)
        EXPECT_EQ(vecItems[i].first, vecKeys[i]);
}

TEST(HashMap, TextKeysAreCopiedAndSurviveGrowth)
{
    HashMapTestTextMap map;
    std::vector<std::string> vecKeys;
    for(int i = 0; i < 600; i++)
    {
        // Odd i gives short keys and even i long ones, so both sizes of stored text must survive
        // the growth past 512 entries.
        std::string strKey = i % 2 ? "k" : "a rather longer key number ";
        strKey += std::to_string(i);
        vecKeys.push_back(strKey);
    }
    for(int i = 0; i < 600; i++)
    {
        std::string strKey = vecKeys[static_cast<size_t>(i)];
        map.insert(strKey.c_str(), i);
        // The caller's buffer is overwritten right after insert; the finds below fail if the map
        // kept the caller's pointer instead of a copy.
        strKey.assign(strKey.size(), '#'); // the map holds its own copy
    }
    EXPECT_GE(map.getCapacity(), 512);
    for(int i = 0; i < 600; i++)
    {
        const HashMapTestTextMap::SEntry* pEntry = map.find(vecKeys[static_cast<size_t>(i)].c_str());
        ASSERT_NE(pEntry, nullptr) << vecKeys[static_cast<size_t>(i)];
        EXPECT_EQ(pEntry->myValue, i);
        EXPECT_EQ(pEntry->myKey, vecKeys[static_cast<size_t>(i)]);
    }
    // Only "k1", "k3", … were inserted, so the bare prefix "k" is absent.
    EXPECT_EQ(map.find("k"), nullptr);
    EXPECT_EQ(map.find("k1x"), nullptr) << "a longer key with the same prefix is another key";
    // The two-character view is "k1", which was inserted.
    EXPECT_NE(map.find(std::string_view("k1x", 2)), nullptr) << "keys need not end with a zero byte";

    // A new key whose text lives inside the array that the insert grows
    // (a suffix of a stored inline key) must be read before the array is freed.
    HashMapTestTextMap mapSelf;
    // Fills until the next new index reaches capacity, so the next key that needs an overflow
    // entry forces growth.
    for(int i = 0; mapSelf.getNextNew() < mapSelf.getCapacity(); i++)
    {
        std::string strKey = "s";
        strKey += std::to_string(i);
        mapSelf.insert(strKey.c_str(), i);
    }
    const char* pcsInside = nullptr;
    for(const HashMapTestTextMap::SEntry& rEntry : mapSelf)
    {
        const char* pcsSuffix = rEntry.myKey.c_str() + 1;
        // Takes a stored key minus its first character, so the pointer is inside a stored key. The
        // suffix must not yet be a key, and its bucket's head must be occupied, so inserting it
        // needs an overflow entry, which a full array cannot give.
        if(!mapSelf.find(pcsSuffix) && mapSelf.getEntry(HashMapTestTextMap::getBucketOf(pcsSuffix))->myIsOccupied)
        {
            pcsInside = pcsSuffix;
            break;
        }
    }
    ASSERT_NE(pcsInside, nullptr);
    // Copies the text first, because the insert may free the memory that pcsInside points into.
    std::string strExpected = pcsInside;
    HashMapTestTextMap::SEntry* pNew = mapSelf.insert(pcsInside, -1);
    EXPECT_EQ(mapSelf.getCapacity(), 512);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->myKey, strExpected);
}

TEST(HashMap, ReplacingKeepsTheEntry)
{
    HashMapTestTextMap map;
    HashMapTestTextMap::SEntry* pFirst = map.insert("PropertyWidth", 1);
    map.insert("other", 2);
    HashMapTestTextMap::SEntry* pAgain = map.insert("PropertyWidth", 10);
    EXPECT_EQ(pFirst, pAgain);
    EXPECT_EQ(pAgain->myValue, 10);
    EXPECT_EQ(map.size(), 2);
    // The next new index is still 64, the first overflow index, so neither the replacement nor
    // "other" took an overflow entry.
    EXPECT_EQ(map.getNextNew(), 64);
}

TEST(HashMap, RefusedKeys)
{
    HashMapTestTextMap map;
    Logger::Capture capture;
    // A null key is refused with a log line that mentions null, and find and remove also reject
    // it.
    EXPECT_EQ(map.insert(nullptr, 1), nullptr);
    EXPECT_TRUE(capture.contains("null"));
    EXPECT_EQ(map.find(nullptr), nullptr);
    EXPECT_FALSE(map.remove(nullptr));

    // A 65,536-byte key is refused with exactly one error line, while 65,535 bytes below is
    // accepted, so 65,535 is the longest key.
    std::string strHuge(65536, 'h');
    capture.clear();
    EXPECT_EQ(map.insert(strHuge.c_str(), 2), nullptr);
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
    EXPECT_EQ(map.insert(std::string_view(strHuge), 2), nullptr);
    EXPECT_EQ(map.find(strHuge.c_str()), nullptr);
    EXPECT_EQ(map.size(), 0);

    strHuge.pop_back();
    ASSERT_NE(map.insert(strHuge.c_str(), 3), nullptr) << "65,535 bytes is still a key";
    EXPECT_EQ(map.find(strHuge.c_str())->myValue, 3);

    // The empty text is an ordinary key in bucket 5.
    EXPECT_EQ(map.indexOf(map.insert("", 4)), 5);
    EXPECT_EQ(map.find("")->myValue, 4);
}

TEST(HashMap, IterationOrderAndEnd)
{
    HashMapTestIntMap map;
    // Starting at bucket 0, index 0 of an empty map, ensureValidIterator moves past every empty
    // bucket to the end position: bucket 64, the bucket count, with index -1.
    HashMapTestIntMap::iterator itEmpty(&map, 0, 0);
    itEmpty.ensureValidIterator();
    EXPECT_EQ(itEmpty.getBucket(), 64);
    EXPECT_EQ(itEmpty.getIndex(), -1);
    EXPECT_TRUE(map.begin() == map.end());

    // Two keys in bucket 0, one in 29 (key 1), one in 18 (key 1000).
    std::vector<int> vecZero = hashMapKeysInBucket(0, 2);
    map.insert(1, 10);
    map.insert(vecZero[1], 21);
    map.insert(1000, 30);
    map.insert(vecZero[0], 20);
    // Buckets come in order (0, 18, 29); within bucket 0 insertion order wins, so vecZero[1]
    // precedes the smaller vecZero[0].
    std::vector<std::pair<int, int>> vecExpected = {{vecZero[1], 21}, {vecZero[0], 20}, {1000, 30}, {1, 10}};
    EXPECT_EQ(hashMapCollect(map), vecExpected);

    HashMapTestIntMap::iterator it = map.begin();
    EXPECT_EQ(it.getBucket(), 0);
    EXPECT_EQ(it.getIndex(), 0);
    for(int i = 0; i < 4; i++)
        ++it;
    EXPECT_EQ(it.getBucket(), 64);
    EXPECT_EQ(it.getIndex(), -1);
    EXPECT_TRUE(it == map.end());
    ++it;
    EXPECT_TRUE(it == map.end()) << "advancing the end stays at the end";

    // Values can be changed through the iterator; a const map iterates too.
    for(HashMapTestIntMap::SEntry& rEntry : map)
        rEntry.myValue++;
    const HashMapTestIntMap& rConst = map;
    int iSum = 0;
    for(const HashMapTestIntMap::SEntry& rEntry : rConst)
        iSum += rEntry.myValue;
    EXPECT_EQ(iSum, 21 + 22 + 31 + 11);
}

TEST(HashMap, RemovalKeepsChainsAndReusesEntries)
{
    HashMapTestIntMap map;
    // In an empty map, five keys of bucket 7 take head 7 and then overflow entries 64, 65, 66, 67.
    std::vector<int> vecKeys = hashMapKeysInBucket(7, 5); // head 7, overflow 64..67
    for(size_t i = 0; i < vecKeys.size(); i++)
        map.insert(vecKeys[i], static_cast<int>(i));
    // Key 1 is bucket 29's head and takes no overflow entry.
    map.insert(1, 100);

    // A middle overflow entry: unlinked, released to the free list.
    EXPECT_TRUE(map.remove(vecKeys[2]));
    EXPECT_FALSE(map.remove(vecKeys[2]));
    EXPECT_EQ(map.getFreeCount(), 1);
    // vecKeys[2] sat in entry 65, which is now unoccupied.
    EXPECT_EQ(map.getEntry(65)->myIsOccupied, false);

    // The head: its successor moves into the head, the successor's entry is released.
    EXPECT_TRUE(map.remove(vecKeys[0]));
    // vecKeys[1] moves from entry 64 into head 7, and entry 64 is the second release.
    EXPECT_EQ(map.indexOf(map.find(vecKeys[1])), 7);
    EXPECT_EQ(map.getFreeCount(), 2);

    // The tail: lastInBucket goes back to the previous entry.
    EXPECT_TRUE(map.remove(vecKeys[4]));
    // vecKeys[4] sat in entry 67, so the tail becomes 66, which holds vecKeys[3]; 67 is the third
    // release.
    EXPECT_EQ(map.getLastInBucket(7), 66);
    EXPECT_EQ(map.size(), 3);
    std::vector<std::pair<int, int>> vecExpected = {{vecKeys[1], 1}, {vecKeys[3], 3}, {1, 100}};
    EXPECT_EQ(hashMapCollect(map), vecExpected);

    // New overflow entries come from the free list, most recently released first.
    std::vector<int> vecMore = hashMapKeysInBucket(29, 3); // vecMore[0] == 1, already the head
    // The free list was filled in the order 65, 64, 67, so the two new overflow keys of bucket 29
    // get 67 and then 64.
    EXPECT_EQ(map.indexOf(map.insert(vecMore[1], 5)), 67);
    EXPECT_EQ(map.indexOf(map.insert(vecMore[2], 6)), 64);
    EXPECT_EQ(map.getNextNew(), 68) << "reuse does not hand out new indices";

    // Removing the only entry of a bucket leaves the head free for the next key.
    HashMapTestIntMap mapSingle;
    mapSingle.insert(1000, 1);
    EXPECT_TRUE(mapSingle.remove(1000));
    EXPECT_TRUE(mapSingle.begin() == mapSingle.end());
    // The head is reused directly, and head entries never enter the free list, so the free count
    // stays 0.
    EXPECT_EQ(mapSingle.indexOf(mapSingle.insert(1000, 2)), 18);
    EXPECT_EQ(mapSingle.getFreeCount(), 0);
}

TEST(HashMap, EraseWhileIterating)
{
    HashMapTestIntMap map;
    std::vector<int> vecKeys = hashMapKeysInBucket(3, 6);
    // 300 keys in 64 buckets give long chains, so erasing hits heads, middles and tails.
    for(int i = 0; i < 300; i++)
        map.insert(i, i);
    for(int k : vecKeys)
        map.insert(k, k);
    std::vector<std::pair<int, int>> vecBefore = hashMapCollect(map);

    for(HashMapTestIntMap::iterator it = map.begin(); it != map.end();)
    {
        if(it->myKey % 3 == 0)
            it = map.erase(it);
        else
            ++it;
    }
    std::vector<std::pair<int, int>> vecExpected;
    for(const auto& rItem : vecBefore)
        if(rItem.first % 3 != 0)
            vecExpected.push_back(rItem);
    EXPECT_EQ(hashMapCollect(map), vecExpected);
    EXPECT_EQ(map.size(), static_cast<int>(vecExpected.size()));
    EXPECT_TRUE(map.erase(map.end()) == map.end());
}

// Random inserts and removals with many collisions, checked against the
// standard map after every step.
TEST(HashMap, MatchesStandardMapUnderRandomEdits)
{
    // 16 buckets with 401 possible keys force heavy collisions; about one step in three is a
    // removal.
    HashMap<int, int, int, 16> map;
    std::unordered_map<int, int> mapReference;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> distKey(-200, 200);
    for(int iStep = 0; iStep < 20000; iStep++)
    {
        int iKey = distKey(rng);
        if(rng() % 3 == 0)
        {
            // remove returns true only when the key was present, matching erase's count of one.
            EXPECT_EQ(map.remove(iKey), mapReference.erase(iKey) == 1);
        }
        else
        {
            map.insert(iKey, iStep);
            mapReference[iKey] = iStep;
        }
        ASSERT_EQ(map.size(), static_cast<int>(mapReference.size()));
        int iProbe = distKey(rng);
        auto itRef = mapReference.find(iProbe);
        auto* pEntry = map.find(iProbe);
        ASSERT_EQ(pEntry != nullptr, itRef != mapReference.end()) << iProbe;
        if(pEntry)
        {
            ASSERT_EQ(pEntry->myValue, itRef->second);
        }
        if(iStep % 500 == 0)
        {
            std::map<int, int> mapSeen;
            // Every 500 steps a full iteration must visit each key once and match the reference
            // contents.
            for(const auto& rEntry : map)
                EXPECT_TRUE(mapSeen.emplace(rEntry.myKey, rEntry.myValue).second) << "visited twice";
            std::map<int, int> mapSorted(mapReference.begin(), mapReference.end());
            EXPECT_EQ(mapSeen, mapSorted);
        }
    }
    // The map never holds more than 401 keys, so reused entries keep capacity at or below 512.
    EXPECT_LE(map.getCapacity(), 512) << "released entries are reused instead of growing";
}

TEST(HashMap, CopyMoveClearAndDeallocate)
{
    using Nested = HashMap<int, int, HashMap<const char*, SString, int, 64>, 64>;
    Nested map;
    for(int i = 0; i < 100; i++)
        map.insert(i % 70, {})->myValue.insert(("a key that lives on the heap " + std::to_string(i)).c_str(), i);

    Nested mapCopy(map);
    map.find(5)->myValue.insert("added later", 1);
    map.remove(6);
    EXPECT_EQ(mapCopy.find(5)->myValue.find("added later"), nullptr);
    ASSERT_NE(mapCopy.find(6), nullptr);
    EXPECT_EQ(mapCopy.find(6)->myValue.find("a key that lives on the heap 76")->myValue, 76);
    EXPECT_EQ(mapCopy.size(), 70);

    Nested mapMoved(std::move(mapCopy));
    EXPECT_EQ(mapMoved.size(), 70);
    EXPECT_EQ(mapCopy.size(), 0);
    EXPECT_TRUE(mapCopy.begin() == mapCopy.end());
    mapCopy.insert(1, {});
    EXPECT_EQ(mapCopy.size(), 1) << "a moved-from map is an empty map";

    mapCopy = mapMoved;
    EXPECT_EQ(mapCopy.size(), 70);
    mapCopy = std::move(mapMoved);
    EXPECT_EQ(mapCopy.size(), 70);

    mapCopy.clear();
    EXPECT_EQ(mapCopy.size(), 0);
    // clear keeps the 256-entry array and resets the next new index to 64, the first overflow
    // index.
    EXPECT_EQ(mapCopy.getCapacity(), 256);
    EXPECT_EQ(mapCopy.getNextNew(), 64);
    EXPECT_EQ(mapCopy.find(1), nullptr);

    mapCopy.insert(3, {});
    mapCopy.deallocate();
    // deallocate frees the array; getEntry then returns null, and the next insert allocates 256
    // entries again.
    EXPECT_EQ(mapCopy.getCapacity(), 0);
    EXPECT_EQ(mapCopy.getEntry(0), nullptr);
    EXPECT_EQ(mapCopy.find(3), nullptr);
    EXPECT_TRUE(mapCopy.begin() == mapCopy.end());
    ASSERT_NE(mapCopy.insert(3, {}), nullptr) << "usable again after deallocate";
    EXPECT_EQ(mapCopy.getCapacity(), 256);
}
