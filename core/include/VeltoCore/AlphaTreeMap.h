#pragma once
// A character trie from keys of '-'..'z' to values (see AlphaTreeNode): the
// map is its own root node. With a pool, child arrays come from it and go
// back to it when cleared, so building and rebuilding a tree does not
// allocate per node.
//
// The pool belongs to the map's owner and must outlive the map's nodes:
// declare it before the map, or clear the map before the pool goes away.
// Destroying the map clears it (returning its arrays to the pool).

#include "VeltoCore/AlphaTreeNode.h"

namespace VeltoCore
{

template<class T>
class AlphaTreeMap : public AlphaTreeNode<T>
{
public:
    using Pool = typename AlphaTreeNode<T>::Pool;
    // The pool blocks the drawing cache and the plane use.
    static constexpr int DrawingCachePoolBlockSize = 32;
    static constexpr int PlanePoolBlockSize = 16;

    explicit AlphaTreeMap(Pool* pPool = nullptr) noexcept
        : myPool(pPool)
    {
        this->setFlag(AlphaTreeNode<T>::RootBit, true);
    }
    // Clears while the map (and so its pool pointer) is still whole.
    ~AlphaTreeMap() { this->clear(); }

    Pool* getPool() const noexcept { return myPool; }

private:
    Pool* myPool;
};

} // namespace VeltoCore
