#pragma once
// A fixed block of N objects that a MemoryCacher can pool: the trie hands
// out its 78-node child arrays this way.

#include <cstdint>

namespace VeltoCore
{

class IBaseObject;

template<class T, int N>
struct TArrayHolder
{
    static constexpr int Count = N;

    T myItems[N];
    // Index of this block inside its pool, -1 when not pooled.
    int64_t myPoolIndex = -1;

    T& operator[](int iIndex) noexcept { return myItems[iIndex]; }
    const T& operator[](int iIndex) const noexcept { return myItems[iIndex]; }

    // The pool's hooks: arrays need no reset when handed out.
    void onAllocated(IBaseObject*) noexcept {}
    void setPoolIndex(int64_t iIndex) noexcept { myPoolIndex = iIndex; }
    int64_t getPoolIndex() const noexcept { return myPoolIndex; }
};

} // namespace VeltoCore
