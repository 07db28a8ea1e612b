#pragma once
// A growable array that owns its storage and does not keep its contents
// when it grows: scratch buffers (pixel rows, kernels, vertex lists) that are
// refilled after every resize, so copying the old items would be wasted work.
// Only ensureSizeKeep copies them over.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

namespace VeltoCore
{

template<class T>
class TLossyDynamicArray
{
public:
    TLossyDynamicArray() noexcept = default;
    // Starts with room for the given count of value-initialised items.
    explicit TLossyDynamicArray(int iSize) { ensureSize(iSize); }

    TLossyDynamicArray(const TLossyDynamicArray& rOther)
    {
        if(rOther.mySize > 0)
        {
            myArray.reset(new T[static_cast<size_t>(rOther.mySize)]);
            std::copy(rOther.myArray.get(), rOther.myArray.get() + rOther.mySize, myArray.get());
            mySize = rOther.mySize;
        }
    }
    TLossyDynamicArray(TLossyDynamicArray&& rOther) noexcept
        : myArray(std::move(rOther.myArray)), mySize(rOther.mySize)
    {
        rOther.mySize = 0;
    }
    TLossyDynamicArray& operator=(TLossyDynamicArray rOther) noexcept
    {
        myArray.swap(rOther.myArray);
        std::swap(mySize, rOther.mySize);
        return *this;
    }
    ~TLossyDynamicArray() { deallocate(); }

    // Makes room for at least iSize items. When the storage must grow, the
    // old items are dropped and the new storage holds value-initialised
    // items; otherwise nothing changes. Returns the storage (null while the
    // array has none).
    T* ensureSize(int iSize)
    {
        if(iSize > mySize)
        {
            myArray.reset();
            mySize = 0;
            myArray.reset(new T[static_cast<size_t>(iSize)]());
            mySize = iSize;
        }
        return myArray.get();
    }

    // As ensureSize, but the items already there are kept at the start.
    T* ensureSizeKeep(int iSize)
    {
        if(iSize > mySize)
        {
            std::unique_ptr<T[]> pNew(new T[static_cast<size_t>(iSize)]());
            std::move(myArray.get(), myArray.get() + mySize, pNew.get());
            myArray = std::move(pNew);
            mySize = iSize;
        }
        return myArray.get();
    }

    // Frees the storage; the size becomes 0.
    void deallocate() noexcept
    {
        myArray.reset();
        mySize = 0;
    }

    T* getArray() noexcept { return myArray.get(); }
    const T* getArray() const noexcept { return myArray.get(); }
    int getSize() const noexcept { return mySize; }
    // No bounds check: callers size the array first.
    T& operator[](int iIndex) noexcept { return myArray[static_cast<size_t>(iIndex)]; }
    const T& operator[](int iIndex) const noexcept { return myArray[static_cast<size_t>(iIndex)]; }

private:
    std::unique_ptr<T[]> myArray;
    int mySize = 0;
};

} // namespace VeltoCore
