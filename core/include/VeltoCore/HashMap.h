#pragma once
// A bucketed hash map whose entries live in one array chained by index.
//
// Entries 0..N-1 are the bucket heads; a key whose head is taken goes to an
// overflow entry (index N and above, handed out in order, or reused from the
// free list of removed entries) appended to its bucket's chain. The array
// doubles when the overflow entries run out and every entry keeps its index,
// so chains stay valid across growth. The array holds C entries (4N unless
// the owner asks for another size) and is allocated by the first insert, so
// a map that stays empty (a value of another map, an item without
// properties) costs no allocation.
//
// Keys: `const char*` texts stored as SString copies (K = const char*, KS =
// SString), hashed with 32-bit FNV-1a; integers and characters stored by
// value and hashed with a 32-bit integer mix (a character counts as its
// signed value; wider integers fold their high half in first). The bucket is
// the hash's low bits (h & (N - 1)). A null text, or a text of 65,536 bytes or
// more, is refused: insert logs it and returns null, find and remove miss.
//
// Iteration runs bucket by bucket, each chain in chain order. Pointers to
// entries stay valid until the array grows, the map is cleared, or the entry
// is removed. Removing a bucket's head moves the next entry of its chain into
// the head, so a pointer to that next entry is stale afterwards.
//
// No locking: the owner serialises access.

#include "VeltoCore/Logger.h"
#include "VeltoCore/SString.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace VeltoCore
{

// How a key type is hashed, compared and stored. A probe is the key made
// ready for lookup (a text with its length); makeProbe refuses keys the map
// cannot hold.
template<class K, class KS, class Enable = void>
struct THashMapKeyTraits;

// 32-bit integer mix on signed 32-bit arithmetic; `>>` shifts in the sign
// bit, the final shift shifts in zeros.
constexpr uint32_t hashMapMixInteger(int32_t iKey) noexcept
{
    int32_t a = (iKey ^ (iKey >> 16)) ^ 61;
    a = static_cast<int32_t>(static_cast<uint32_t>(a) * 9u);
    a = a ^ (a >> 4);
    a = static_cast<int32_t>(static_cast<uint32_t>(a) * 668265261u);
    uint32_t h = static_cast<uint32_t>(a);
    return h ^ (h >> 15);
}

// 32-bit FNV-1a over the bytes.
constexpr uint32_t hashMapHashText(std::string_view svText) noexcept
{
    uint32_t h = 2166136261u;
    for(char c : svText)
    {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

template<class K>
struct THashMapKeyTraits<K, K, std::enable_if_t<std::is_integral_v<K>>>
{
    using Probe = K;

    static bool makeProbe(K key, Probe& rOut) noexcept
    {
        rOut = key;
        return true;
    }
    static uint32_t hash(const Probe& key) noexcept
    {
        if constexpr(sizeof(K) <= 4)
        {
            // Characters and small integers by their signed value.
            using Signed = std::make_signed_t<K>;
            return hashMapMixInteger(static_cast<int32_t>(static_cast<Signed>(key)));
        }
        else
        {
            uint64_t iWide = static_cast<uint64_t>(key);
            return hashMapMixInteger(static_cast<int32_t>(static_cast<uint32_t>(iWide ^ (iWide >> 32))));
        }
    }
    static bool equals(const K& rStored, const Probe& key) noexcept { return rStored == key; }
    static void store(K& rStored, const Probe& key) noexcept { rStored = key; }
    static void reset(K& rStored) noexcept { rStored = K(); }
};

template<>
struct THashMapKeyTraits<const char*, SString, void>
{
    using Probe = std::string_view;
    static constexpr size_t MaxKeyLength = 65535;

    static bool makeProbe(const char* pcsKey, Probe& rOut) noexcept
    {
        if(!pcsKey)
            return false;
        size_t iLength = ::strnlen(pcsKey, MaxKeyLength + 1);
        if(iLength > MaxKeyLength)
            return false;
        rOut = std::string_view(pcsKey, iLength);
        return true;
    }
    static bool makeProbe(std::string_view svKey, Probe& rOut) noexcept
    {
        if(svKey.size() > MaxKeyLength)
            return false;
        rOut = svKey.empty() ? std::string_view("", 0) : svKey;
        return true;
    }
    static uint32_t hash(const Probe& svKey) noexcept { return hashMapHashText(svKey); }
    static bool equals(const SString& rStored, const Probe& svKey) noexcept
    {
        return rStored.length() == svKey.size() && std::memcmp(rStored.c_str(), svKey.data(), svKey.size()) == 0;
    }
    static void store(SString& rStored, const Probe& svKey) { rStored.assign(svKey); }
    static void reset(SString& rStored) noexcept { rStored.clear(); }
};

// Logs a key a map refused (a null text, a text of 65,536 bytes or more).
template<class K>
void hashMapLogRefusedKey(K key)
{
    if constexpr(std::is_same_v<K, const char*>)
    {
        if(!key)
            Logger::log(LogLevelError, "HashMap: a null text key was refused");
        else
            Logger::log(LogLevelError, "HashMap: a text key of 65536 bytes or more was refused (\"%.32s...\")", key);
    }
    else
    {
        (void)key;
        Logger::log(LogLevelError, "HashMap: a key was refused");
    }
}
inline void hashMapLogRefusedKey(std::string_view svKey)
{
    Logger::log(LogLevelError, "HashMap: a text key of %zu bytes was refused (keys must be shorter than 65536 bytes)",
                svKey.size());
}

template<class K, class KS, class V, int N, int C = 4 * N>
class HashMap
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "the bucket count must be a power of two");
    static_assert(N <= 16384, "iterators keep the bucket in 16 bits");
    static_assert(C >= N && C <= (1 << 30), "the entry array must hold at least the bucket heads");

    using Traits = THashMapKeyTraits<K, KS>;
    using Probe = typename Traits::Probe;
    static constexpr bool IsTextKey = std::is_same_v<KS, SString>;

public:
    static constexpr int BucketCount = N;
    static constexpr int InitialCapacity = C;
    static constexpr uint32_t BucketMask = static_cast<uint32_t>(N - 1);

    // The flag and the links sit between the key and the value, so that an
    // entry of an integer key and a 16-byte value takes 32 bytes, not 40.
    struct SEntry
    {
        KS myKey{};
        bool myIsOccupied = false;
        int32_t myNext = -1;
        int32_t myPrev = -1;
        V myValue{};

        const KS& getKey() const noexcept { return myKey; }
        V& getValue() noexcept { return myValue; }
        const V& getValue() const noexcept { return myValue; }
    };

    template<bool bConst>
    class TIterator
    {
        using MapPtr = std::conditional_t<bConst, const HashMap*, HashMap*>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SEntry;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<bConst, const SEntry&, SEntry&>;
        using pointer = std::conditional_t<bConst, const SEntry*, SEntry*>;

        // A detached iterator: at the end of no map.
        TIterator() noexcept = default;
        // Placed on a bucket and entry as given; call ensureValidIterator
        // before reading through it.
        TIterator(MapPtr pMap, int iBucket, int iIndex) noexcept
            : myBucket(static_cast<int16_t>(iBucket)), myIndex(iIndex), myMap(pMap)
        {
        }
        // A mutable iterator converts to a const one.
        template<bool bOther, class = std::enable_if_t<bConst && !bOther>>
        TIterator(const TIterator<bOther>& rOther) noexcept
            : myBucket(rOther.myBucket), myIndex(rOther.myIndex), myMap(rOther.myMap)
        {
        }

        // Moves to an occupied entry: while the entry index is -1 or names
        // an unoccupied entry, steps to the next bucket's head; past the last
        // bucket the iterator is at the end (bucket N, index -1). Nothing
        // happens at the end or without a map; an index outside the array
        // (other than -1) is left where it is.
        void ensureValidIterator() noexcept
        {
            if(!myMap || myBucket >= N)
                return;
            if(!myMap->myEntries)
            {
                setEnd();
                return;
            }
            while(myIndex == -1 || (myIndex >= 0 && myIndex < myMap->myCapacity && !myMap->myEntries[myIndex].myIsOccupied))
            {
                int iBucket = myBucket + 1;
                if(iBucket >= N)
                {
                    setEnd();
                    return;
                }
                myBucket = static_cast<int16_t>(iBucket);
                myIndex = iBucket;
            }
        }

        // Follows the chain, then finds the next occupied entry.
        TIterator& operator++() noexcept
        {
            if(!myMap || myBucket >= N)
                return *this;
            if(!myMap->myEntries || myIndex < 0 || myIndex >= myMap->myCapacity)
            {
                // Never read outside the array: a misplaced iterator ends.
                setEnd();
                return *this;
            }
            myIndex = myMap->myEntries[myIndex].myNext;
            ensureValidIterator();
            return *this;
        }
        TIterator operator++(int) noexcept
        {
            TIterator itOld = *this;
            ++*this;
            return itOld;
        }

        reference operator*() const noexcept { return myMap->myEntries[myIndex]; }
        pointer operator->() const noexcept { return &myMap->myEntries[myIndex]; }

        bool isAtEnd() const noexcept { return !myMap || myBucket >= N; }
        int getBucket() const noexcept { return myBucket; }
        int getIndex() const noexcept { return myIndex; }

        friend bool operator==(const TIterator& rA, const TIterator& rB) noexcept
        {
            if(rA.isAtEnd() && rB.isAtEnd())
                return true;
            return rA.myMap == rB.myMap && rA.myBucket == rB.myBucket && rA.myIndex == rB.myIndex;
        }

    private:
        friend class HashMap;
        template<bool>
        friend class TIterator;

        void setEnd() noexcept
        {
            myBucket = static_cast<int16_t>(N);
            myIndex = -1;
        }

        int16_t myBucket = static_cast<int16_t>(N);
        int32_t myIndex = -1;
        MapPtr myMap = nullptr;
    };

    using iterator = TIterator<false>;
    using const_iterator = TIterator<true>;

    HashMap() noexcept { resetToFresh(); }
    ~HashMap() { deallocate(); }

    HashMap(const HashMap& rOther)
        : myCapacity(rOther.myCapacity), myNextNew(rOther.myNextNew), myFreeList(rOther.myFreeList), myCount(rOther.myCount)
    {
        std::memcpy(myLastInBucket, rOther.myLastInBucket, sizeof(myLastInBucket));
        if(rOther.myEntries)
        {
            myEntries.reset(new SEntry[static_cast<size_t>(myCapacity)]);
            for(int i = 0; i < myCapacity; i++)
                if(rOther.myEntries[i].myIsOccupied)
                    myEntries[i] = rOther.myEntries[i];
        }
    }

    HashMap(HashMap&& rOther) noexcept
        : myEntries(std::move(rOther.myEntries)), myCapacity(rOther.myCapacity), myNextNew(rOther.myNextNew),
          myFreeList(std::move(rOther.myFreeList)), myCount(rOther.myCount)
    {
        std::memcpy(myLastInBucket, rOther.myLastInBucket, sizeof(myLastInBucket));
        rOther.myFreeList = std::vector<int32_t>();
        rOther.resetToFresh();
    }

    HashMap& operator=(const HashMap& rOther)
    {
        if(this != &rOther)
        {
            HashMap mapCopy(rOther);
            *this = std::move(mapCopy);
        }
        return *this;
    }

    HashMap& operator=(HashMap&& rOther) noexcept
    {
        if(this != &rOther)
        {
            myEntries = std::move(rOther.myEntries);
            myCapacity = rOther.myCapacity;
            std::memcpy(myLastInBucket, rOther.myLastInBucket, sizeof(myLastInBucket));
            myNextNew = rOther.myNextNew;
            myFreeList = std::move(rOther.myFreeList);
            myCount = rOther.myCount;
            rOther.myFreeList = std::vector<int32_t>();
            rOther.resetToFresh();
        }
        return *this;
    }

    // The bucket a key falls in (a null text: 0, the empty text: 5 with 8 or
    // more buckets).
    static int getBucketOf(K key) noexcept
    {
        if constexpr(IsTextKey)
        {
            if(!key)
                return 0;
            return static_cast<int>(hashMapHashText(std::string_view(key)) & BucketMask);
        }
        else
            return static_cast<int>(Traits::hash(key) & BucketMask);
    }

    // Stores the value under the key and returns the entry holding it: an
    // existing key keeps its entry and takes the new value. A refused key
    // (null text, 65,536 bytes or more) is logged and gives null.
    SEntry* insert(K key, V value)
    {
        Probe probe;
        if(!Traits::makeProbe(key, probe))
        {
            hashMapLogRefusedKey(key);
            return nullptr;
        }
        return insertProbe(probe, std::move(value));
    }

    // The entry holding the key, or null.
    SEntry* find(K key) noexcept
    {
        Probe probe;
        if(!Traits::makeProbe(key, probe))
            return nullptr;
        int iIndex = findIndex(probe);
        return iIndex < 0 ? nullptr : &myEntries[iIndex];
    }
    const SEntry* find(K key) const noexcept { return const_cast<HashMap*>(this)->find(key); }

    // Text maps also take keys that are not zero-terminated.
    template<class KArg = K, class = std::enable_if_t<IsTextKey && std::is_same_v<KArg, K>>>
    SEntry* insert(std::string_view svKey, V value)
    {
        Probe probe;
        if(!Traits::makeProbe(svKey, probe))
        {
            hashMapLogRefusedKey(svKey);
            return nullptr;
        }
        return insertProbe(probe, std::move(value));
    }
    template<class KArg = K, class = std::enable_if_t<IsTextKey && std::is_same_v<KArg, K>>>
    SEntry* find(std::string_view svKey) noexcept
    {
        Probe probe;
        if(!Traits::makeProbe(svKey, probe))
            return nullptr;
        int iIndex = findIndex(probe);
        return iIndex < 0 ? nullptr : &myEntries[iIndex];
    }
    template<class KArg = K, class = std::enable_if_t<IsTextKey && std::is_same_v<KArg, K>>>
    const SEntry* find(std::string_view svKey) const noexcept
    {
        return const_cast<HashMap*>(this)->find(svKey);
    }

    // Forgets the key; false when it was not there. The entry goes to the
    // free list (a bucket head stays in place and takes over the next entry
    // of its chain); every other entry keeps its index and its place in the
    // iteration order.
    bool remove(K key)
    {
        Probe probe;
        if(!Traits::makeProbe(key, probe))
            return false;
        int iIndex = findIndex(probe);
        if(iIndex < 0)
            return false;
        removeAt(iIndex, static_cast<int>(Traits::hash(probe) & BucketMask));
        return true;
    }

    // Removes the entry under the iterator and returns the iterator on the
    // entry that came after it. At the end (or on another map) nothing
    // happens.
    iterator erase(iterator it)
    {
        if(it.myMap != this || it.isAtEnd() || !myEntries || it.myIndex < 0 || it.myIndex >= myCapacity ||
           !myEntries[it.myIndex].myIsOccupied)
            return it;
        int iBucket = it.myBucket;
        int iIndex = it.myIndex;
        int iNext = myEntries[iIndex].myNext;
        removeAt(iIndex, iBucket);
        // A removed head holds its successor now, so the walk stays there.
        iterator itNext(this, iBucket, iIndex == iBucket && iNext != -1 ? iIndex : iNext);
        itNext.ensureValidIterator();
        return itNext;
    }

    // Back to the state of a new map.
    void clear()
    {
        deallocate();
        resetToFresh();
    }

    // Frees the key buffers, the entry array and the free list; the capacity
    // becomes 0. A later insert starts over as a new map.
    void deallocate() noexcept
    {
        myEntries.reset();
        myCapacity = 0;
        myFreeList = std::vector<int32_t>();
        myCount = 0;
    }

    int size() const noexcept { return myCount; }
    bool empty() const noexcept { return myCount == 0; }
    int getCapacity() const noexcept { return myCapacity; }
    int getNextNew() const noexcept { return myNextNew; }
    int getFreeCount() const noexcept { return static_cast<int>(myFreeList.size()); }
    // The last entry of a bucket's chain (0 for a bucket never used).
    int getLastInBucket(int iBucket) const noexcept
    {
        return iBucket >= 0 && iBucket < N ? myLastInBucket[iBucket] : -1;
    }
    // The index of an entry of this map, or -1.
    int indexOf(const SEntry* pEntry) const noexcept
    {
        if(!pEntry || !myEntries || pEntry < myEntries.get() || pEntry >= myEntries.get() + myCapacity)
            return -1;
        return static_cast<int>(pEntry - myEntries.get());
    }
    // The entry at an index, or null outside the allocated array.
    const SEntry* getEntry(int iIndex) const noexcept
    {
        return myEntries && iIndex >= 0 && iIndex < myCapacity ? &myEntries[iIndex] : nullptr;
    }

    iterator begin() noexcept
    {
        iterator it(this, 0, 0);
        it.ensureValidIterator();
        return it;
    }
    iterator end() noexcept { return iterator(this, N, -1); }
    const_iterator begin() const noexcept
    {
        const_iterator it(this, 0, 0);
        it.ensureValidIterator();
        return it;
    }
    const_iterator end() const noexcept { return const_iterator(this, N, -1); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

private:
    void resetToFresh() noexcept
    {
        myCapacity = C;
        for(int i = 0; i < N; i++)
            myLastInBucket[i] = 0;
        myNextNew = N;
        myCount = 0;
    }

    void ensureAllocated()
    {
        if(myEntries)
            return;
        resetToFresh();
        myEntries.reset(new SEntry[static_cast<size_t>(myCapacity)]);
    }

    int findIndex(const Probe& probe) const noexcept
    {
        if(!myEntries)
            return -1;
        int iIndex = static_cast<int>(Traits::hash(probe) & BucketMask);
        while(iIndex >= 0 && myEntries[iIndex].myIsOccupied)
        {
            if(Traits::equals(myEntries[iIndex].myKey, probe))
                return iIndex;
            iIndex = myEntries[iIndex].myNext;
        }
        return -1;
    }

    SEntry* insertProbe(const Probe& probe, V&& value)
    {
        ensureAllocated();
        int iBucket = static_cast<int>(Traits::hash(probe) & BucketMask);
        SEntry& rHead = myEntries[iBucket];
        if(!rHead.myIsOccupied)
        {
            Traits::store(rHead.myKey, probe);
            rHead.myValue = std::move(value);
            rHead.myIsOccupied = true;
            rHead.myNext = -1;
            rHead.myPrev = -1;
            myLastInBucket[iBucket] = iBucket;
            myCount++;
            return &rHead;
        }
        int iExisting = findIndex(probe);
        if(iExisting >= 0)
        {
            myEntries[iExisting].myValue = std::move(value);
            return &myEntries[iExisting];
        }

        int iNew;
        KS keyCopy{};
        bool bCopiedKey = false;
        if(!myFreeList.empty())
        {
            iNew = myFreeList.back();
            myFreeList.pop_back();
        }
        else
        {
            if(myNextNew >= myCapacity)
            {
                if(myCapacity > (1 << 29))
                {
                    Logger::log(LogLevelError, "HashMap: cannot grow beyond %d entries", myCapacity);
                    return nullptr;
                }
                // The key text may live in the array that growth frees.
                Traits::store(keyCopy, probe);
                bCopiedKey = true;
                grow();
            }
            iNew = myNextNew++;
        }

        SEntry& rNew = myEntries[iNew];
        if(bCopiedKey)
            rNew.myKey = std::move(keyCopy);
        else
            Traits::store(rNew.myKey, probe);
        rNew.myValue = std::move(value);
        rNew.myIsOccupied = true;
        rNew.myNext = -1;
        int iLast = myLastInBucket[iBucket];
        rNew.myPrev = iLast;
        myEntries[iLast].myNext = iNew;
        myLastInBucket[iBucket] = iNew;
        myCount++;
        return &rNew;
    }

    void grow()
    {
        int iNewCapacity = myCapacity * 2;
        std::unique_ptr<SEntry[]> pNewEntries(new SEntry[static_cast<size_t>(iNewCapacity)]);
        for(int i = 0; i < myCapacity; i++)
        {
            SEntry& rOld = myEntries[i];
            if(!rOld.myIsOccupied)
                continue;
            SEntry& rNew = pNewEntries[i];
            rNew.myKey = std::move(rOld.myKey);
            rNew.myValue = std::move(rOld.myValue);
            rNew.myIsOccupied = true;
            rNew.myNext = rOld.myNext;
            rNew.myPrev = rOld.myPrev;
        }
        myEntries = std::move(pNewEntries);
        myCapacity = iNewCapacity;
    }

    void resetEntry(SEntry& rEntry)
    {
        Traits::reset(rEntry.myKey);
        rEntry.myValue = V();
        rEntry.myIsOccupied = false;
        rEntry.myNext = -1;
        rEntry.myPrev = -1;
    }

    void releaseEntry(int iIndex)
    {
        resetEntry(myEntries[iIndex]);
        myFreeList.push_back(iIndex);
    }

    void removeAt(int iIndex, int iBucket)
    {
        SEntry& rEntry = myEntries[iIndex];
        if(iIndex == iBucket)
        {
            int iNext = rEntry.myNext;
            if(iNext == -1)
            {
                resetEntry(rEntry);
                myLastInBucket[iBucket] = 0;
            }
            else
            {
                // Heads never move, so the second entry moves into the head.
                SEntry& rSecond = myEntries[iNext];
                rEntry.myKey = std::move(rSecond.myKey);
                rEntry.myValue = std::move(rSecond.myValue);
                rEntry.myNext = rSecond.myNext;
                if(rSecond.myNext != -1)
                    myEntries[rSecond.myNext].myPrev = iIndex;
                else
                    myLastInBucket[iBucket] = iIndex;
                releaseEntry(iNext);
            }
        }
        else
        {
            int iPrev = rEntry.myPrev;
            int iNext = rEntry.myNext;
            myEntries[iPrev].myNext = iNext;
            if(iNext != -1)
                myEntries[iNext].myPrev = iPrev;
            else
                myLastInBucket[iBucket] = iPrev;
            releaseEntry(iIndex);
        }
        myCount--;
    }

    std::unique_ptr<SEntry[]> myEntries;
    int32_t myCapacity = 0;
    int32_t myLastInBucket[N];
    int32_t myNextNew = N;
    std::vector<int32_t> myFreeList;
    int32_t myCount = 0;
};

} // namespace VeltoCore
