#pragma once
// An object pool: objects are allocated a block at a time and handed out
// from a stack of free indices, so per-frame objects cost a push and a pop.
//
// A pooled type T is default constructible and provides:
//   void onAllocated(IBaseObject* pOwner);   called each time it is handed out
//   void setPoolIndex(int64_t iIndex);       written once, when its block is made
//   int64_t getPoolIndex() const;
// An object's index is blockNumber * blockSize + its position in the block.
// A fresh block hands out its objects from the last position down; released
// objects come back most recently released first, unchanged (the pool never
// destroys or resets an object before destroying the pool).
//
// Destroying the pool destroys every object of every block, handed out or
// not, so nothing may use a pooled object after its pool is gone. No locking.

#include "VeltoCore/IBaseObject.h"
#include "VeltoCore/Logger.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VeltoCore
{

template<class T>
class MemoryCacher
{
public:
    // A block size below 1 is taken as 1 (logged).
    explicit MemoryCacher(int iBlockSize)
        : myBlockSize(iBlockSize)
    {
        if(myBlockSize < 1)
        {
            Logger::log(LogLevelError, "MemoryCacher: block size %d is not usable, using 1", iBlockSize);
            myBlockSize = 1;
        }
    }
    ~MemoryCacher() = default;

    MemoryCacher(const MemoryCacher&) = delete;
    MemoryCacher& operator=(const MemoryCacher&) = delete;

    // A free object (a new block when none is free), after its onAllocated
    // has been called with the owner.
    T* getNewObject(IBaseObject* pOwner = nullptr)
    {
        if(myFreeIndices.empty())
            addBlock();
        int64_t iIndex = myFreeIndices.back();
        myFreeIndices.pop_back();
        myIsFree[static_cast<size_t>(iIndex)] = false;
        T* pObject = objectAt(iIndex);
        pObject->onAllocated(pOwner);
        return pObject;
    }

    // Puts the object back on the free stack. Null is ignored; an object that
    // is not handed out by this pool, or is free already, is refused with a
    // log line (handing one object out twice would corrupt its users).
    void releaseObject(T* pObject)
    {
        if(!pObject)
            return;
        int64_t iIndex = pObject->getPoolIndex();
        if(iIndex < 0 || iIndex >= getObjectCount() || objectAt(iIndex) != pObject)
        {
            Logger::log(LogLevelError, "MemoryCacher: release of an object that this pool does not own (index %lld)",
                        static_cast<long long>(iIndex));
            return;
        }
        if(myIsFree[static_cast<size_t>(iIndex)])
        {
            Logger::log(LogLevelError, "MemoryCacher: object %lld released twice", static_cast<long long>(iIndex));
            return;
        }
        myIsFree[static_cast<size_t>(iIndex)] = true;
        myFreeIndices.push_back(iIndex);
    }

    int getBlockSize() const noexcept { return myBlockSize; }
    int getBlockCount() const noexcept { return static_cast<int>(myBlocks.size()); }
    int64_t getObjectCount() const noexcept { return static_cast<int64_t>(myBlocks.size()) * myBlockSize; }
    int64_t getFreeCount() const noexcept { return static_cast<int64_t>(myFreeIndices.size()); }
    // The object with the index, or null outside the pool.
    T* getObjectByIndex(int64_t iIndex) noexcept
    {
        return iIndex >= 0 && iIndex < getObjectCount() ? objectAt(iIndex) : nullptr;
    }

private:
    T* objectAt(int64_t iIndex) noexcept
    {
        return &myBlocks[static_cast<size_t>(iIndex / myBlockSize)][static_cast<size_t>(iIndex % myBlockSize)];
    }

    void addBlock()
    {
        int64_t iFirst = getObjectCount();
        myBlocks.emplace_back(new T[static_cast<size_t>(myBlockSize)]);
        T* pBlock = myBlocks.back().get();
        myFreeIndices.reserve(myFreeIndices.size() + static_cast<size_t>(myBlockSize));
        myIsFree.resize(myIsFree.size() + static_cast<size_t>(myBlockSize), true);
        for(int p = 0; p < myBlockSize; p++)
        {
            pBlock[p].setPoolIndex(iFirst + p);
            myFreeIndices.push_back(iFirst + p);
        }
    }

    int32_t myBlockSize;
    std::vector<std::unique_ptr<T[]>> myBlocks;
    std::vector<int64_t> myFreeIndices;
    // Guards against releasing an object twice.
    std::vector<bool> myIsFree;
};

} // namespace VeltoCore
