#pragma once
// Walks the descendants of a resource item depth first, in pre-order (each
// child, then its own descendants, then the next child), never visiting the
// root itself. Only items of type T are visited: a child that is not a T is
// skipped together with its subtree.
//
// Use:
//   TDepthfirstResourceItemIterator<UIElement> it(pRoot);
//   for(it.ensureSatisfiesConditions(); it.getItem(); it.advanceOne(), it.ensureSatisfiesConditions())
//       ...
// A subclass narrows the walk by overriding getDoesSatisfyConditions (the
// items it refuses are stepped over, their descendants are still visited).
// The tree must not change while it is walked.

#include <vector>

namespace VeltoCore
{

struct SResItemIteratorStackItem
{
    // The child index to come back to one level up.
    int myIndex = 0;
};

template<class T>
class TDepthfirstResourceItemIterator
{
public:
    explicit TDepthfirstResourceItemIterator(T* pRoot) : myRoot(pRoot), myParent(pRoot), myIndex(0)
    {
        ensurePointingToValidNode();
    }
    virtual ~TDepthfirstResourceItemIterator() = default;

    // The current item, or null at the end.
    T* getItem() const
    {
        if(!myParent)
            return nullptr;
        auto* pChild = myParent->getChild(myIndex);
        return pChild ? dynamic_cast<T*>(pChild) : nullptr;
    }

    // Steps to the next item in pre-order.
    void advanceOne()
    {
        if(!myParent || !myRoot)
            return;
        T* pItem = getItem();
        if(!pItem)
        {
            ensurePointingToValidNode();
            return;
        }
        if(pItem->getNumChildren() > 0)
        {
            myStack.push_back(SResItemIteratorStackItem{ myIndex });
            myParent = pItem;
            myIndex = 0;
        }
        else
            myIndex++;
        ensurePointingToValidNode();
    }

    // Moves forward to a T (climbing back up as levels run out); at the end
    // the parent is null and the index -1.
    void ensurePointingToValidNode()
    {
        while(myParent)
        {
            if(getItem())
                return;
            if(myIndex < 0)
                myIndex = 0;
            while(myIndex < myParent->getNumChildren() && !getItem())
                myIndex++;
            if(getItem())
                return;
            if(myStack.empty())
            {
                myParent = nullptr;
                myIndex = -1;
                return;
            }
            myIndex = myStack.back().myIndex;
            myStack.pop_back();
            myParent = dynamic_cast<T*>(myParent->getParent());
            myIndex++;
        }
    }

    // Steps forward while the current item does not satisfy the conditions.
    void ensureSatisfiesConditions()
    {
        for(T* pItem = getItem(); pItem && !getDoesSatisfyConditions(pItem); pItem = getItem())
            advanceOne();
    }

    // Every item but the root, by default.
    virtual bool getDoesSatisfyConditions(T* pItem) { return pItem != myRoot; }

    T* getRoot() const { return myRoot; }

private:
    T* myRoot;
    T* myParent;
    int myIndex;
    std::vector<SResItemIteratorStackItem> myStack;
};

} // namespace VeltoCore
