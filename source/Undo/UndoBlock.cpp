/*
 * Holds an ordered list of undo items, which may include nested blocks; the block owns the items
 * and deletes them. Undo walks the items newest first and redo oldest first. The open flag and the
 * parent link let the manager find the deepest block that still takes items and close or cancel it
 * by id.
 */
#include "Undo/UndoBlock.h"

#include <cstring>

#include "Animation/AnimatedValue.h"
#include "App/PropertyRegistry.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

UndoBlock::UndoBlock(UndoBlock* pParent, UndoManager* pManager, const char* pcsName)
    : myIsOpen(true), myName(pcsName ? pcsName : "Unnamed"), myUndoneWhileOpen(false), myParent(pParent),
      myManager(pManager), myCreatedTick(AnimatedValue::readClock(ClockUniversal))
{
}

UndoBlock::~UndoBlock()
{
    for(IUndoItem* pItem : myItems)
        delete pItem;
}

bool UndoBlock::undo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement)
{
    bool bChanged = false;
    // Newest first, so each item undoes on top of the state its later siblings left; every item
    // runs even after one has reported a change.
    for(size_t i = myItems.size(); i > 0; i--)
        bChanged = myItems[i - 1]->undo(pOwner, pOwnerElement) || bChanged;
    return bChanged;
}

bool UndoBlock::redo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement)
{
    bool bChanged = false;
    for(IUndoItem* pItem : myItems)
        bChanged = pItem->redo(pOwner, pOwnerElement) || bChanged;
    return bChanged;
}

void UndoBlock::generateDescriptiveString(std::string& rOut) const
{
    rOut = myName;
}

void UndoBlock::onBeforeDelete(VeltoCore::IBaseObject* pOwner)
{
    for(IUndoItem* pItem : myItems)
        pItem->onBeforeDelete(pOwner);
}

VeltoCore::TResourceItem<int, int>* UndoBlock::saveToItem(VeltoCore::TResourceItem<int, int>& rParent) const
{
    VeltoCore::TResourceItem<int, int>* pChild = IUndoItem::saveToItem(rParent);
    // The id names the block, not its type.
    pChild->setAsLong(PropertyId, getId());
    // Whether the block is still open is saved under PropertySvDoorOpenness; nested items are
    // saved as children of this block's entry.
    pChild->setBoolProp(PropertySvDoorOpenness, myIsOpen);
    for(const IUndoItem* pItem : myItems)
        pItem->saveToItem(*pChild);
    return pChild;
}

void UndoBlock::addItem(IUndoItem* pItem)
{
    if(pItem)
        myItems.push_back(pItem);
}

IUndoItem* UndoBlock::getLastItem() const
{
    return myItems.empty() ? nullptr : myItems.back();
}

IUndoItem* UndoBlock::getItem(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumItems())
        return nullptr;
    return myItems[static_cast<size_t>(iIndex)];
}

// Depth first: returns the first open block found inside a child block, else this block if it is
// open, else null when the whole tree is closed.
UndoBlock* UndoBlock::getLastOpenBlock()
{
    for(IUndoItem* pItem : myItems)
        if(UndoBlock* pBlock = dynamic_cast<UndoBlock*>(pItem))
            if(UndoBlock* pOpen = pBlock->getLastOpenBlock())
                return pOpen;
    return myIsOpen ? this : nullptr;
}

UndoBlock* UndoBlock::getLastClosedUndoBlock()
{
    // Descends into the newest child that is a block, skipping any plain items after it, and stops
    // at the first block that has no block children.
    for(size_t i = myItems.size(); i > 0; i--)
        if(UndoBlock* pBlock = dynamic_cast<UndoBlock*>(myItems[i - 1]))
            return pBlock->getLastClosedUndoBlock();
    return this;
}

bool UndoBlock::cancelBlock(UndoBlock* pChild, VeltoCore::IBaseObject* pOwner)
{
    for(auto it = myItems.begin(); it != myItems.end(); ++it)
    {
        if(*it != pChild)
            continue;
        myItems.erase(it);
        pChild->onBeforeDelete(pOwner);
        delete pChild;
        return true;
    }
    return false;
}

bool UndoBlock::canContinue(int64_t iNow, const char* pcsType) const
{
    // The time window runs from the block's creation, not from its last item, and an empty block
    // never continues; the last item's type must match, with null read as an empty type.
    if(iNow - myCreatedTick >= g_iUndoContinueTicks || myItems.empty())
        return false;
    const char* pcsLastType = myItems.back()->getType();
    return std::strcmp(pcsLastType ? pcsLastType : "", pcsType ? pcsType : "") == 0;
}

} // namespace VeltoUI
