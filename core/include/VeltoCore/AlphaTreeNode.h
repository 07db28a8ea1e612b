#pragma once
// One node of a character trie. A key is walked one character at a time,
// the child for a character being number (code - 45) of the node's array of
// 78 children, so keys are found in as many steps as they have characters,
// with no hashing and no text comparison.
//
// Keys use the characters '-' (45) to 'z' (122) only. A key with any other
// character (a space, '|', '{', a byte of 128 or more), or of 65,536 bytes or
// more, is refused as a whole: insert logs it and returns false, find misses
// and remove changes nothing. A null or empty key names the node itself.
// In remove keys, '*' stands for any one character.
//
// Child arrays come from the owning map's pool when it has one (see
// AlphaTreeMap), else they are allocated one by one. A node is 16 bytes (for
// pointer values): it keeps no pointer back to its map, a child array keeps
// its own pool index, so only the map's root knows the pool and the
// operations called on the map pass it down, and the node's flags live in
// the low bits of its child array's address. The plane's id trie holds a
// child array for every prefix of every id, which makes the node's size a
// large part of an element's heap. The trie never owns what its values
// point to. No locking: the owner serialises access.

#include "VeltoCore/Logger.h"
#include "VeltoCore/MemoryCacher.h"
#include "VeltoCore/TArrayHolder.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace VeltoCore
{

template<class T>
class AlphaTreeMap;

template<class T>
class AlphaTreeNode
{
public:
    static constexpr int ChildCount = 78;
    static constexpr char FirstChar = '-';
    static constexpr char LastChar = 'z';
    static constexpr char Wildcard = '*';
    static constexpr size_t MaxKeyLength = 65535;
    // Removing a key of up to this many characters gives back the child
    // arrays it leaves empty.
    static constexpr size_t PrunedKeyLength = 128;

    using ChildArray = TArrayHolder<AlphaTreeNode<T>, ChildCount>;
    using Pool = MemoryCacher<ChildArray>;

    AlphaTreeNode() noexcept = default;
    // Clears the subtree. Child arrays that came from a pool are left to the
    // pool: a pooled node is destroyed only when its pool destroys its
    // blocks, and must not call back into that pool then.
    ~AlphaTreeNode()
    {
        if(children())
        {
            if(!hasFlag(PooledBit))
                clear();
            else
                setChildren(nullptr);
        }
    }

    AlphaTreeNode(const AlphaTreeNode&) = delete;
    AlphaTreeNode& operator=(const AlphaTreeNode&) = delete;

    static bool isValidKeyChar(char c) noexcept { return c >= FirstChar && c <= LastChar; }

    // Stores the value under the key, creating the nodes on the way. False
    // (logged, nothing created) for a refused key.
    bool insert(const char* pcsKey, const T& value)
    {
        size_t iLength = 0;
        if(pcsKey && !checkKey(pcsKey, false, iLength))
            return false;
        Pool* pPool = getPool();
        AlphaTreeNode* pNode = this;
        for(size_t i = 0; i < iLength; i++)
        {
            if(!pNode->children())
                pNode->createChildrenFrom(pPool);
            pNode = &pNode->children()->myItems[childIndexOf(pcsKey[i])];
        }
        pNode->myValue = value;
        pNode->setFlag(HasValueBit, true);
        return true;
    }

    // The value stored under the key, or null.
    T* find(const char* pcsKey) noexcept
    {
        AlphaTreeNode* pNode = walk(pcsKey);
        return pNode && pNode->hasFlag(HasValueBit) ? &pNode->myValue : nullptr;
    }
    const T* find(const char* pcsKey) const noexcept { return const_cast<AlphaTreeNode*>(this)->find(pcsKey); }

    // Forgets the value under the key; '*' matches any one character. A key
    // ending in '*' forgets every key that extends the prefix by at least one
    // character, with everything below (removeSubtree applies to what the
    // wildcards match); the prefix itself stays. A key that runs past the
    // existing tree changes nothing. A key without wildcards (of up to 128
    // characters) gives back the child arrays its removal leaves empty,
    // deepest first; a wildcard that clears subtrees gives back theirs.
    void remove(const char* pcsKey, bool bRemoveSubtree = false)
    {
        if(!pcsKey)
            pcsKey = "";
        size_t iLength = 0;
        if(!checkKey(pcsKey, true, iLength))
            return;
        Pool* pPool = getPool();
        if(!std::memchr(pcsKey, Wildcard, iLength))
        {
            removeOne(this, pcsKey, bRemoveSubtree, pPool);
            return;
        }
        // Depth first, children in order, as a recursion would: the order in
        // which cleared arrays go back to the pool stays the same.
        struct SRemoveStep
        {
            AlphaTreeNode* myNode;
            const char* myKey;
            bool myRemoveSubtree;
        };
        std::vector<SRemoveStep> vecSteps;
        vecSteps.push_back({this, pcsKey, bRemoveSubtree});
        while(!vecSteps.empty())
        {
            SRemoveStep step = vecSteps.back();
            vecSteps.pop_back();
            AlphaTreeNode* pNode = step.myNode;
            const char* pcsRest = step.myKey;
            while(*pcsRest && *pcsRest != Wildcard)
            {
                if(!pNode->children())
                    break;
                pNode = &pNode->children()->myItems[childIndexOf(*pcsRest)];
                pcsRest++;
            }
            if(*pcsRest != Wildcard)
            {
                if(!*pcsRest)
                    finishRemove(pNode, pcsRest == step.myKey, step.myRemoveSubtree, pPool);
                continue;
            }
            if(!pNode->children())
                continue;
            for(int k = ChildCount - 1; k >= 0; k--)
                vecSteps.push_back({&pNode->children()->myItems[k], pcsRest + 1, true});
        }
    }

    // Forgets the value under the key only when it is the given one, and
    // answers whether it did: a find and a remove in one walk. The child
    // arrays the removal leaves empty are given back as remove does. A key
    // with '*' (no stored key has one) or a refused key changes nothing.
    bool removeIfValue(const char* pcsKey, const T& value)
    {
        if(!pcsKey)
            pcsKey = "";
        size_t iLength = 0;
        if(!checkKey(pcsKey, true, iLength) || std::memchr(pcsKey, Wildcard, iLength))
            return false;
        return removeOne(this, pcsKey, false, getPool(), &value);
    }

    // Empties the whole subtree: every node below loses its value and its
    // children, and the child arrays go back to the pool (deepest first, each
    // node's children in order, the node's own array last) or are freed.
    // Stored values are left as they are. Called on a node below the map,
    // pooled arrays stay with the pool without being handed back.
    void clear() { clearWith(getPool()); }

    // Gives the node its array of 78 children: from the pool when called on
    // a map that has one, else allocated. Nothing happens when the node has
    // children already.
    void createChildren() { createChildrenFrom(getPool()); }

    bool hasValue() const noexcept { return hasFlag(HasValueBit); }
    const T& getValue() const noexcept { return myValue; }
    bool hasChildren() const noexcept { return children() != nullptr; }
    // The child for a character; null without children or for a character
    // outside '-'..'z'.
    AlphaTreeNode* getChild(char c) noexcept
    {
        ChildArray* pChildren = children();
        return pChildren && isValidKeyChar(c) ? &pChildren->myItems[childIndexOf(c)] : nullptr;
    }
    // Pool index of the node's child array, -1 when it has none or it is not
    // pooled.
    int64_t getPoolIndex() const noexcept { return children() && hasFlag(PooledBit) ? children()->getPoolIndex() : -1; }

private:
    friend class AlphaTreeMap<T>;

    void clearWith(Pool* pPool)
    {
        if(children())
        {
            struct SClearFrame
            {
                AlphaTreeNode* myNode;
                int myNextChild;
            };
            std::vector<SClearFrame> vecStack;
            vecStack.push_back({this, 0});
            while(!vecStack.empty())
            {
                SClearFrame& rFrame = vecStack.back();
                if(rFrame.myNextChild < ChildCount)
                {
                    AlphaTreeNode& rChild = rFrame.myNode->children()->myItems[rFrame.myNextChild++];
                    if(rChild.children())
                        vecStack.push_back({&rChild, 0}); // rFrame is stale from here on
                    else
                        rChild.setFlag(HasValueBit, false);
                    continue;
                }
                AlphaTreeNode* pNode = rFrame.myNode;
                vecStack.pop_back();
                pNode->releaseChildren(pPool);
            }
        }
        setFlag(HasValueBit, false);
    }

    void createChildrenFrom(Pool* pPool)
    {
        if(children())
            return;
        if(pPool)
        {
            setChildren(pPool->getNewObject(nullptr));
            setFlag(PooledBit, true);
        }
        else
        {
            setChildren(new ChildArray());
            setFlag(PooledBit, false);
        }
    }

    static int childIndexOf(char c) noexcept { return static_cast<unsigned char>(c) - static_cast<unsigned char>(FirstChar); }

    // The map's pool, known to the map's own root only.
    Pool* getPool() const noexcept;

    // Measures the key and checks its characters (and '*' when allowed). A
    // refused insert key is logged.
    static bool checkKey(const char* pcsKey, bool bWildcards, size_t& rLength)
    {
        rLength = ::strnlen(pcsKey, MaxKeyLength + 1);
        if(rLength > MaxKeyLength)
        {
            if(!bWildcards)
                Logger::log(LogLevelError, "AlphaTreeMap: a key of 65536 bytes or more was refused (\"%.40s...\")", pcsKey);
            return false;
        }
        for(size_t i = 0; i < rLength; i++)
        {
            char c = pcsKey[i];
            if(isValidKeyChar(c) || (bWildcards && c == Wildcard))
                continue;
            if(!bWildcards)
                Logger::log(LogLevelError,
                            "AlphaTreeMap: key \"%.80s\" refused: byte %d at position %zu is outside '-'..'z'", pcsKey,
                            static_cast<unsigned char>(c), i);
            return false;
        }
        return true;
    }

    // The node under the key, or null (absent or refused key).
    AlphaTreeNode* walk(const char* pcsKey) noexcept
    {
        AlphaTreeNode* pNode = this;
        if(!pcsKey)
            return pNode;
        for(size_t i = 0; pcsKey[i]; i++)
        {
            if(i >= MaxKeyLength || !pNode->children() || !isValidKeyChar(pcsKey[i]))
                return nullptr;
            pNode = &pNode->children()->myItems[childIndexOf(pcsKey[i])];
        }
        return pNode;
    }

    // With pExpected, only a node holding that value loses it; false when
    // nothing was removed.
    static bool removeOne(AlphaTreeNode* pNode, const char* pcsKey, bool bRemoveSubtree, Pool* pPool, const T* pExpected = nullptr)
    {
        // The nodes walked, for giving back the arrays the removal empties
        // (keys longer than this keep theirs).
        AlphaTreeNode* apPath[PrunedKeyLength + 1];
        size_t iDepth = 0;
        apPath[0] = pNode;
        const char* pcsRest = pcsKey;
        for(; *pcsRest; pcsRest++)
        {
            if(!pNode->children())
                return false;
            pNode = &pNode->children()->myItems[childIndexOf(*pcsRest)];
            if(iDepth < PrunedKeyLength)
                apPath[iDepth + 1] = pNode;
            iDepth++;
        }
        if(pExpected && !(pNode->hasFlag(HasValueBit) && pNode->myValue == *pExpected))
            return false;
        finishRemove(pNode, pcsRest == pcsKey, bRemoveSubtree, pPool);
        if(iDepth > PrunedKeyLength)
            return true;
        // Bottom up: a node left with no value gives back a child array that
        // holds nothing any more. Keys made unique with a running number
        // (the cells of a rebuilt table) would otherwise leave a trail of
        // empty arrays behind every removal, and the trie would grow with
        // every rebuild.
        for(size_t i = iDepth + 1; i-- > 0;)
        {
            AlphaTreeNode* pAt = apPath[i];
            if(pAt->children())
            {
                // A pooled array is given back only to its pool.
                if((pAt->hasFlag(PooledBit) && !pPool) || !pAt->hasOnlyEmptyChildren())
                    return true;
                const bool bHadValue = pAt->hasFlag(HasValueBit);
                pAt->releaseChildren(pPool);
                pAt->setFlag(HasValueBit, bHadValue);
            }
            if(pAt->hasFlag(HasValueBit))
                return true;
        }
        return true;
    }

    bool hasOnlyEmptyChildren() const noexcept
    {
        for(const AlphaTreeNode& rChild : children()->myItems)
            if(rChild.hasFlag(HasValueBit) || rChild.children())
                return false;
        return true;
    }

    static void finishRemove(AlphaTreeNode* pNode, bool bNoStep, bool bRemoveSubtree, Pool* pPool)
    {
        pNode->setFlag(HasValueBit, false);
        if(bNoStep && bRemoveSubtree)
            pNode->clearWith(pPool);
    }

    // Returns this node's child array (its children are empty by now): to
    // the pool, which keeps its blocks in any case, or to the heap.
    void releaseChildren(Pool* pPool) noexcept
    {
        if(hasFlag(PooledBit))
        {
            if(pPool)
                pPool->releaseObject(children());
        }
        else
            delete children();
        setChildren(nullptr);
        setFlag(PooledBit, false);
        setFlag(HasValueBit, false);
    }

    // The child array's address (null while the node has none) with three
    // flags in the low bits an array's alignment leaves free: HasValueBit,
    // PooledBit (the array came from the map's pool) and RootBit (the map's
    // own root, the node that can reach the pool). With the value beside it
    // a node is 16 bytes for pointer values.
    static constexpr uintptr_t HasValueBit = 1;
    static constexpr uintptr_t PooledBit = 2;
    static constexpr uintptr_t RootBit = 4;
    static constexpr uintptr_t FlagBits = HasValueBit | PooledBit | RootBit;

    ChildArray* children() const noexcept { return reinterpret_cast<ChildArray*>(myLink & ~FlagBits); }
    void setChildren(ChildArray* pChildren) noexcept
    {
        static_assert(alignof(ChildArray) > FlagBits, "the flags need the low bits of an array's address");
        myLink = reinterpret_cast<uintptr_t>(pChildren) | (myLink & FlagBits);
    }
    bool hasFlag(uintptr_t uiBit) const noexcept { return (myLink & uiBit) != 0; }
    void setFlag(uintptr_t uiBit, bool bOn) noexcept { myLink = bOn ? (myLink | uiBit) : (myLink & ~uiBit); }

    uintptr_t myLink = 0;
    T myValue{};
};

} // namespace VeltoCore

#include "VeltoCore/AlphaTreeMap.h"

namespace VeltoCore
{

template<class T>
typename AlphaTreeNode<T>::Pool* AlphaTreeNode<T>::getPool() const noexcept
{
    return hasFlag(RootBit) ? static_cast<const AlphaTreeMap<T>*>(this)->getPool() : nullptr;
}

} // namespace VeltoCore
