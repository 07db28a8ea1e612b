#pragma once
// A small map that answers like a bucketed HashMap of N buckets but holds
// only its entries: one array of exactly as many entries as the owner asked
// for (reserve) or, when it fills, a quarter more (at least two). Resource
// items keep their property tables in it, since most items have a handful of
// properties and a table of 64 bucket heads would cost more than the item.
//
// The entries are kept sorted by bucket (the bucket of a key is the one
// HashMap<K, KS, V, N> gives it), and within a bucket in the order their keys
// were first inserted; the storage starts with a word of one bit per bucket
// in use (8 bytes), from which a find goes straight to its bucket. So iteration visits the entries in the very order
// HashMap does (bucket 0 to N-1, each chain in chain order), whatever mix of
// inserts and removals came before; copies keep it too.
//
// Keys: as HashMap (texts copied into SString, hashed with FNV-1a; integers
// and characters by value). A null text, or one of 65,536 bytes or more, is
// refused: insert logs it and returns null, find and remove miss.
//
// Pointers to entries (and to text keys) stay valid until the next insert of
// a key that was not there, the next removal, or clear. Replacing the value
// of a present key moves nothing.
//
// No locking: the owner serialises access.

#include "VeltoCore/HashMap.h"
#include "VeltoCore/ResourceArena.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace VeltoCore
{

template<class K, class KS, class V, int N>
class TCompactHashMap
{
    static_assert(N > 0 && N <= 64 && (N & (N - 1)) == 0, "a power of two of at most 64 buckets (one bit each in a word)");

    using Traits = THashMapKeyTraits<K, KS>;
    using Probe = typename Traits::Probe;
    static constexpr bool IsTextKey = std::is_same_v<KS, SString>;

public:
    static constexpr int BucketCount = N;
    static constexpr uint32_t BucketMask = static_cast<uint32_t>(N - 1);
    static constexpr int MaxEntries = 1 << 30;

    // The bucket sits between the key and the value: an entry of an integer
    // key and a 16-byte value takes 24 bytes.
    struct SEntry
    {
        KS myKey{};
        uint8_t myBucket = 0;
        V myValue{};

        const KS& getKey() const noexcept { return myKey; }
        V& getValue() noexcept { return myValue; }
        const V& getValue() const noexcept { return myValue; }
    };

    using iterator = SEntry*;
    using const_iterator = const SEntry*;

    TCompactHashMap() noexcept = default;
    ~TCompactHashMap() { deallocate(); }

    TCompactHashMap(const TCompactHashMap& rOther)
    {
        if(rOther.myCount == 0)
            return;
        SEntry* pEntries = allocateEntries(rOther.myCount);
        int iMade = 0;
        try
        {
            for(; iMade < rOther.myCount; iMade++)
                new(&pEntries[iMade]) SEntry(rOther.myEntries[iMade]);
        }
        catch(...)
        {
            std::destroy_n(pEntries, iMade);
            freeEntries(pEntries, rOther.myCount);
            throw;
        }
        myEntries = pEntries;
        myCount = rOther.myCount;
        myCapacity = static_cast<uint32_t>(rOther.myCount);
        bucketsInUse() = rOther.bucketsInUse();
    }

    TCompactHashMap(TCompactHashMap&& rOther) noexcept { takeFrom(rOther); }

    TCompactHashMap& operator=(const TCompactHashMap& rOther)
    {
        if(this != &rOther)
        {
            TCompactHashMap mapCopy(rOther);
            *this = std::move(mapCopy);
        }
        return *this;
    }

    TCompactHashMap& operator=(TCompactHashMap&& rOther) noexcept
    {
        if(this != &rOther)
        {
            deallocate();
            takeFrom(rOther);
        }
        return *this;
    }

    // The bucket a key falls in, as HashMap<K, KS, V, N> places it.
    static int getBucketOf(K key) noexcept { return HashMap<K, KS, V, N>::getBucketOf(key); }

    // Room for at least iCount entries without another allocation (an
    // owner that knows how many keys come sizes the table once).
    void reserve(int iCount)
    {
        if(iCount > getCapacity() && iCount <= MaxEntries)
            reallocate(iCount);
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

    // Replaces the contents with iCount pairs (key, value) taken in order,
    // leaving the map exactly as inserting them one by one into an empty map
    // would (a key given again keeps its place and takes the later value,
    // refused keys are logged and skipped), in one allocation of just the
    // entries kept (from the arena when one is given and the entries fit
    // there; see ResourceArena). The values are moved from. Loading fills
    // each table so: placing the keys one by one would shift the entries for
    // every key.
    template<class KArg>
    void assignInOrder(std::pair<KArg, V>* pPairs, int iCount, ResourceArena* pArena = nullptr)
    {
        deallocate();
        if(iCount <= 0)
            return;
        constexpr int ShortCount = 32;
        // The pairs are chained per bucket in the order given (a bucket's
        // chain is only valid where its bit in uiBuckets is set), then taken
        // bucket by bucket: no sort, and a key given again is found in its
        // bucket's short chain.
        static_assert(N <= 64, "one bit per bucket");
        Probe aShortProbes[ShortCount];
        uint8_t auiShortBuckets[ShortCount];
        int aiShortNext[ShortCount];
        int aiShortOrder[ShortCount];
        std::unique_ptr<Probe[]> pLongProbes;
        std::unique_ptr<uint8_t[]> pLongBuckets;
        std::unique_ptr<int[]> pLongNext;
        std::unique_ptr<int[]> pLongOrder;
        Probe* pProbes = aShortProbes;
        uint8_t* puiBuckets = auiShortBuckets;
        int* piNext = aiShortNext;
        int* piOrder = aiShortOrder;
        if(iCount > ShortCount)
        {
            pLongProbes.reset(new Probe[static_cast<size_t>(iCount)]);
            pLongBuckets.reset(new uint8_t[static_cast<size_t>(iCount)]);
            pLongNext.reset(new int[static_cast<size_t>(iCount)]);
            pLongOrder.reset(new int[static_cast<size_t>(iCount)]);
            pProbes = pLongProbes.get();
            puiBuckets = pLongBuckets.get();
            piNext = pLongNext.get();
            piOrder = pLongOrder.get();
        }
        int aiHead[N];
        int aiTail[N];
        uint64_t uiBuckets = 0;
        for(int i = 0; i < iCount; i++)
        {
            if(!Traits::makeProbe(pPairs[i].first, pProbes[i]))
            {
                hashMapLogRefusedKey(pPairs[i].first);
                continue;
            }
            uint32_t uiBucket = Traits::hash(pProbes[i]) & BucketMask;
            puiBuckets[i] = static_cast<uint8_t>(uiBucket);
            uint64_t uiBit = uint64_t(1) << uiBucket;
            piNext[i] = -1;
            if(!(uiBuckets & uiBit))
            {
                uiBuckets |= uiBit;
                aiHead[uiBucket] = i;
                aiTail[uiBucket] = i;
                continue;
            }
            // A key given again hands its value to its first place.
            bool bAgain = false;
            for(int j = aiHead[uiBucket]; j >= 0 && !bAgain; j = piNext[j])
            {
                if(pProbes[j] == pProbes[i])
                {
                    pPairs[j].second = std::move(pPairs[i].second);
                    bAgain = true;
                }
            }
            if(!bAgain)
            {
                piNext[aiTail[uiBucket]] = i;
                aiTail[uiBucket] = i;
            }
        }
        int iKept = 0;
        for(uint64_t uiLeft = uiBuckets; uiLeft; uiLeft &= uiLeft - 1)
        {
            int iBucket = std::countr_zero(uiLeft);
            for(int j = aiHead[iBucket]; j >= 0; j = piNext[j])
                piOrder[iKept++] = j;
        }
        if(iKept == 0)
            return;
        void* pPiece = pArena ? pArena->allocate(StorageHeader + sizeof(SEntry) * static_cast<size_t>(iKept)) : nullptr;
        SEntry* pEntries = pPiece ? entriesOfStorage(pPiece) : allocateEntries(iKept);
        int iMade = 0;
        try
        {
            for(; iMade < iKept; iMade++)
            {
                int iIndex = piOrder[iMade];
                SEntry* pEntry = new(&pEntries[iMade]) SEntry{ KS{}, puiBuckets[iIndex], V(std::move(pPairs[iIndex].second)) };
                Traits::store(pEntry->myKey, pProbes[iIndex]);
            }
        }
        catch(...)
        {
            std::destroy_n(pEntries, iMade);
            if(pPiece)
                ResourceArena::release(pPiece);
            else
                freeEntries(pEntries, iKept);
            throw;
        }
        myEntries = pEntries;
        myCount = iKept;
        myCapacity = static_cast<uint32_t>(iKept);
        myInArena = pPiece != nullptr;
        bucketsInUse() = uiBuckets;
    }

    // The entry holding the key, or null.
    SEntry* find(K key) noexcept
    {
        Probe probe;
        if(!Traits::makeProbe(key, probe))
            return nullptr;
        return findProbe(probe);
    }
    const SEntry* find(K key) const noexcept { return const_cast<TCompactHashMap*>(this)->find(key); }
    template<class KArg = K, class = std::enable_if_t<IsTextKey && std::is_same_v<KArg, K>>>
    SEntry* find(std::string_view svKey) noexcept
    {
        Probe probe;
        if(!Traits::makeProbe(svKey, probe))
            return nullptr;
        return findProbe(probe);
    }
    template<class KArg = K, class = std::enable_if_t<IsTextKey && std::is_same_v<KArg, K>>>
    const SEntry* find(std::string_view svKey) const noexcept
    {
        return const_cast<TCompactHashMap*>(this)->find(svKey);
    }

    // Forgets the key; false when it was not there. The others keep their
    // order.
    bool remove(K key)
    {
        SEntry* pEntry = find(key);
        if(!pEntry)
            return false;
        uint8_t uiBucket = pEntry->myBucket;
        int iAt = static_cast<int>(pEntry - myEntries);
        std::move(pEntry + 1, myEntries + myCount, pEntry);
        myCount--;
        std::destroy_at(&myEntries[myCount]);
        // The bucket stays in use while a neighbour shares it.
        bool bStillUsed = (iAt < myCount && myEntries[iAt].myBucket == uiBucket) ||
                          (iAt > 0 && myEntries[iAt - 1].myBucket == uiBucket);
        if(!bStillUsed)
            bucketsInUse() &= ~(uint64_t(1) << uiBucket);
        return true;
    }

    // Back to the state of a new map: no entries, no storage.
    void clear() noexcept { deallocate(); }
    void deallocate() noexcept
    {
        if(!myEntries)
            return;
        std::destroy_n(myEntries, myCount);
        releaseStorage();
        myEntries = nullptr;
        myCount = 0;
        myCapacity = 0;
        myInArena = false;
    }

    int size() const noexcept { return myCount; }
    bool empty() const noexcept { return myCount == 0; }
    int getCapacity() const noexcept { return static_cast<int>(myCapacity); }

    iterator begin() noexcept { return myEntries; }
    iterator end() noexcept { return myEntries + myCount; }
    const_iterator begin() const noexcept { return myEntries; }
    const_iterator end() const noexcept { return myEntries + myCount; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

private:
    // The storage of the entries starts with a word of one bit per bucket in
    // use: a key whose bucket is empty is missed at once, and the entries of
    // a bucket start at or after as many entries as there are buckets in use
    // before it (each holds at least one), so a find needs no search.
    static constexpr size_t StorageHeader = 8;
    static_assert(alignof(SEntry) <= StorageHeader, "entries follow the bucket word");

    static SEntry* entriesOfStorage(void* pStorage) noexcept
    {
        *static_cast<uint64_t*>(pStorage) = 0;
        return reinterpret_cast<SEntry*>(static_cast<char*>(pStorage) + StorageHeader);
    }
    static void* storageOfEntries(SEntry* pEntries) noexcept { return reinterpret_cast<char*>(pEntries) - StorageHeader; }
    // Valid while there is storage.
    uint64_t& bucketsInUse() const noexcept { return *static_cast<uint64_t*>(storageOfEntries(myEntries)); }

    static SEntry* allocateEntries(int iCount)
    {
        return entriesOfStorage(::operator new(StorageHeader + sizeof(SEntry) * static_cast<size_t>(iCount)));
    }
    static void freeEntries(SEntry* pEntries, int iCount) noexcept
    {
        (void)iCount;
        ::operator delete(storageOfEntries(pEntries));
    }

    // The first entry of the bucket, or where it would start.
    SEntry* lowerBound(uint8_t uiBucket) const noexcept
    {
        return std::lower_bound(myEntries, myEntries + myCount, uiBucket,
                                [](const SEntry& rEntry, uint8_t uiValue) { return rEntry.myBucket < uiValue; });
    }

    SEntry* findProbe(const Probe& probe) const noexcept
    {
        if(myCount == 0)
            return nullptr;
        uint8_t uiBucket = static_cast<uint8_t>(Traits::hash(probe) & BucketMask);
        uint64_t uiInUse = bucketsInUse();
        uint64_t uiBit = uint64_t(1) << uiBucket;
        if(!(uiInUse & uiBit))
            return nullptr;
        SEntry* pEntry = myEntries + std::popcount(uiInUse & (uiBit - 1));
        // Past the further entries of shared buckets before it; the bucket
        // is in use, so this stops within the entries.
        while(pEntry->myBucket < uiBucket)
            pEntry++;
        for(; pEntry != myEntries + myCount && pEntry->myBucket == uiBucket; pEntry++)
            if(Traits::equals(pEntry->myKey, probe))
                return pEntry;
        return nullptr;
    }

    // Moves the entries to storage of iCapacity entries, leaving a gap at
    // iGap (none when iGap is -1): the gap is raw storage for the caller to
    // construct.
    void reallocate(int iCapacity, int iGap = -1)
    {
        SEntry* pEntries = allocateEntries(iCapacity);
        for(int i = 0; i < myCount; i++)
        {
            int iTarget = (iGap >= 0 && i >= iGap) ? i + 1 : i;
            new(&pEntries[iTarget]) SEntry(std::move(myEntries[i]));
        }
        if(myEntries)
        {
            *static_cast<uint64_t*>(storageOfEntries(pEntries)) = bucketsInUse();
            std::destroy_n(myEntries, myCount);
            releaseStorage();
        }
        myEntries = pEntries;
        myCapacity = static_cast<uint32_t>(iCapacity);
        myInArena = false;
    }

    SEntry* insertProbe(const Probe& probe, V&& value)
    {
        if(SEntry* pExisting = findProbe(probe))
        {
            pExisting->myValue = std::move(value);
            return pExisting;
        }
        if(myCount >= MaxEntries)
        {
            Logger::log(LogLevelError, "TCompactHashMap: cannot grow beyond %d entries", myCount);
            return nullptr;
        }
        uint8_t uiBucket = static_cast<uint8_t>(Traits::hash(probe) & BucketMask);
        // After the last entry of the bucket: chain order is insertion order.
        SEntry* pAfter = lowerBound(static_cast<uint8_t>(uiBucket + 1));
        if(uiBucket + 1 == N)
            pAfter = myEntries + myCount;
        int iAt = static_cast<int>(pAfter - myEntries);
        // The key is copied before anything moves: it may be a key of this
        // map.
        KS keyCopy{};
        Traits::store(keyCopy, probe);
        if(myCount == getCapacity())
        {
            // Small steps: tables are sized to their contents when loaded or
            // copied, and most only ever gain a property or two afterwards.
            int iCapacity = getCapacity();
            int iGrown = iCapacity < 4 ? 4 : iCapacity + std::max(2, iCapacity / 4);
            reallocate(std::min(iGrown, MaxEntries), iAt);
        }
        else if(iAt < myCount)
        {
            new(&myEntries[myCount]) SEntry(std::move(myEntries[myCount - 1]));
            std::move_backward(myEntries + iAt, myEntries + myCount - 1, myEntries + myCount);
            std::destroy_at(&myEntries[iAt]);
        }
        SEntry* pNew = new(&myEntries[iAt]) SEntry();
        pNew->myKey = std::move(keyCopy);
        pNew->myBucket = uiBucket;
        pNew->myValue = std::move(value);
        myCount++;
        bucketsInUse() |= uint64_t(1) << uiBucket;
        return pNew;
    }

    // The storage of the entries, whichever way it was allocated.
    void releaseStorage() noexcept
    {
        if(myInArena)
            ResourceArena::release(storageOfEntries(myEntries));
        else
            freeEntries(myEntries, getCapacity());
    }
    void takeFrom(TCompactHashMap& rOther) noexcept
    {
        myEntries = std::exchange(rOther.myEntries, nullptr);
        myCount = std::exchange(rOther.myCount, 0);
        myCapacity = rOther.myCapacity;
        myInArena = rOther.myInArena;
        rOther.myCapacity = 0;
        rOther.myInArena = false;
    }

    SEntry* myEntries = nullptr;
    int32_t myCount = 0;
    // Whether the entries were carved from a ResourceArena shares the word
    // of the capacity: the map stays 16 bytes.
    uint32_t myCapacity : 31 = 0;
    uint32_t myInArena : 1 = 0;
};

} // namespace VeltoCore
