#pragma once
// A growable ring of items, oldest first: item i lives at storage index
// (head + i) mod capacity. A push into a full ring doubles the storage and
// lines the items up from index 0; the ring never shrinks.
//
// Reading a position outside 0..count-1 reads storage index 0 instead (a
// default item when nothing was stored there), so a reader that runs past
// the end sees a harmless value rather than foreign memory. The storage
// always exists: a ring is created with at least one slot, and copies
// (including what a move makes) own their own storage. No locking.

#include <cstdint>
#include <memory>

namespace VeltoCore
{

template<class T>
class RingBuffer
{
public:
    static constexpr int DefaultCapacity = 32;

    // A capacity below 1 is taken as 1.
    explicit RingBuffer(int iCapacity = DefaultCapacity)
        : myCapacity(iCapacity < 1 ? 1 : iCapacity)
    {
        myStorage.reset(new T[static_cast<size_t>(myCapacity)]());
    }

    RingBuffer(const RingBuffer& rOther)
        : myHead(rOther.myHead), myTail(rOther.myTail), myCapacity(rOther.myCapacity), myCount(rOther.myCount)
    {
        myStorage.reset(new T[static_cast<size_t>(myCapacity)]());
        for(int i = 0; i < myCapacity; i++)
            myStorage[i] = rOther.myStorage[i];
    }

    RingBuffer& operator=(const RingBuffer& rOther)
    {
        if(this != &rOther)
        {
            RingBuffer copy(rOther);
            myStorage.swap(copy.myStorage);
            myHead = copy.myHead;
            myTail = copy.myTail;
            myCapacity = copy.myCapacity;
            myCount = copy.myCount;
        }
        return *this;
    }

    ~RingBuffer() = default;

    // Appends the item as the newest; a full ring doubles first.
    void push_back(const T& item)
    {
        if(myCount >= myCapacity)
        {
            // The item may live in the storage that is about to go.
            T itemCopy = item;
            grow();
            store(std::move(itemCopy));
        }
        else
            store(item);
    }

    // The item at a position (0 = oldest); storage index 0 outside 0..count-1.
    T& operator[](int iPosition) noexcept { return myStorage[storageIndexOf(iPosition)]; }
    const T& operator[](int iPosition) const noexcept { return myStorage[storageIndexOf(iPosition)]; }

    int size() const noexcept { return myCount; }
    bool empty() const noexcept { return myCount == 0; }
    int getCapacity() const noexcept { return myCapacity; }
    int getHead() const noexcept { return myHead; }
    int getTail() const noexcept { return myTail; }

    // Forgets every item; the storage is kept.
    void clear() noexcept
    {
        myHead = 0;
        myTail = 0;
        myCount = 0;
    }

    // Forgets the oldest items (all of them when asked for more than there
    // are; nothing for a count below 1).
    void dropOldest(int iCount) noexcept
    {
        if(iCount <= 0)
            return;
        if(iCount > myCount)
            iCount = myCount;
        myHead += iCount;
        if(myHead >= myCapacity)
            myHead -= myCapacity;
        myCount -= iCount;
    }

private:
    int storageIndexOf(int iPosition) const noexcept
    {
        if(iPosition < 0 || iPosition >= myCount)
            return 0;
        int64_t iIndex = static_cast<int64_t>(myHead) + iPosition;
        return static_cast<int>(iIndex % myCapacity);
    }

    template<class Item>
    void store(Item&& item)
    {
        myStorage[myTail] = std::forward<Item>(item);
        myTail = myTail + 1 == myCapacity ? 0 : myTail + 1;
        myCount++;
    }

    void grow()
    {
        int iNewCapacity = myCapacity * 2;
        std::unique_ptr<T[]> pNew(new T[static_cast<size_t>(iNewCapacity)]());
        for(int i = 0; i < myCount; i++)
            pNew[i] = std::move(myStorage[storageIndexOf(i)]);
        myStorage = std::move(pNew);
        myHead = 0;
        myTail = myCount;
        myCapacity = iNewCapacity;
    }

    int32_t myHead = 0;
    int32_t myTail = 0;
    std::unique_ptr<T[]> myStorage;
    int32_t myCapacity;
    int32_t myCount = 0;
};

} // namespace VeltoCore
