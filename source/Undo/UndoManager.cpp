/*
 * Keeps a linear history of top-level undo blocks with a cursor: blocks before the cursor can be
 * undone and those from it on can be redone. A change nests into the deepest open block of the
 * newest step, joins a recent block of the same type, or starts a new step. A new step first drops
 * everything redoable, then the oldest steps are trimmed to the configured depth. While an undo or
 * redo runs, myBusy makes new items and nested undo or redo be refused. Static helpers find the
 * current manager through an installed callback or the window and hand it items, deleting any item
 * that no manager can take.
 */
#include "Undo/UndoManager.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "Animation/AnimatedValue.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "Undo/IUndoItem.h"
#include "Undo/IUndoManagerCallback.h"
#include "Undo/UndoBlock.h"
#include "Undo/UndoContainerBlock.h"
#include "VeltoCore/TResourceItem.h"

// Sections: construction; blocks; undo and redo; queries and trimming; the
// current manager and the add operations.

namespace VeltoUI
{

namespace
{

constexpr int g_iUndoDefaultMaxDepth = 100;

} // namespace

// Owned by the class: setCallback deletes the callback it replaces.
IUndoManagerCallback* UndoManager::theCallback = nullptr;

// --- Construction -------------------------------------------------------

UndoManager::UndoManager(VeltoCore::IBaseObject* pOwner)
    : myOwner(pOwner), myOwnerElement(nullptr), myCursor(0), myBusy(0)
{
}

UndoManager::UndoManager(UIElement* pOwnerElement)
    : myOwner(nullptr), myOwnerElement(pOwnerElement), myCursor(0), myBusy(0)
{
}

UndoManager::~UndoManager()
{
    clear();
}

void UndoManager::onBeforeUndo(VeltoCore::IBaseObject*, UIElement*) { }
void UndoManager::onAfterUndo(VeltoCore::IBaseObject*, UIElement*, const char*) { }
void UndoManager::onBeforeRedo(VeltoCore::IBaseObject*, UIElement*) { }
void UndoManager::onAfterRedo(VeltoCore::IBaseObject*, UIElement*, const char*) { }

// --- Blocks ---------------------------------------------------------------

UndoBlock* UndoManager::beginUndoBlock(const char* pcsName, bool bIsContainer, const char* pcsType)
{
    // Undone blocks are closed, so after an undo there is no open block to
    // nest into and the new block starts a new step.
    UndoBlock* pParent = (myBlocks.empty() || canRedo()) ? nullptr : myBlocks.back()->getLastOpenBlock();
    UndoBlock* pBlock = bIsContainer ? new UndoContainerBlock(pParent, this, pcsName, pcsType)
                                     : new UndoBlock(pParent, this, pcsName);
    if(pParent)
    {
        pParent->addItem(pBlock);
        return pBlock;
    }
    // Example: with five blocks and the cursor at 3, blocks 3 and 4 are deleted, the new block is
    // pushed at index 3, and the cursor moves to 4 unless trimming shrinks the list.
    clearAllUndosStartingAt(static_cast<int>(myCursor));
    myBlocks.push_back(pBlock);
    // Trimming happens before the cursor is set, so the cursor equals the size left after old
    // steps are dropped.
    trimToMaxDepth();
    myCursor = myBlocks.size();
    return pBlock;
}

UndoBlock* UndoManager::getUndoBlockFor(const char* pcsName, const char* pcsType, bool bAllowContinue,
                                        bool bIsContainer)
{
    // Only the newest step can be joined, and only while nothing waits to be
    // redone: joining an undone block would hide the change behind the cursor.
    if(!myBlocks.empty() && !canRedo() && bAllowContinue && pcsType &&
       std::strcmp(pcsType, g_pcsUndoNoContinueType) != 0)
    {
        // The only candidate is the block reached through the newest nested blocks; it is reopened
        // so that this item and later ones land in it.
        UndoBlock* pLast = myBlocks.back()->getLastClosedUndoBlock();
        if(pLast->canContinue(AnimatedValue::readClock(ClockUniversal), pcsType))
        {
            pLast->setIsOpen(true);
            return pLast;
        }
    }
    return beginUndoBlock(pcsName, bIsContainer, pcsType);
}

void UndoManager::endUndoBlock(int64_t iBlockId)
{
    if(myBlocks.empty())
        return;
    // Only ids on the chain from the deepest open block of the newest step up through its parents
    // are found; any other id, including one already closed, is ignored.
    for(UndoBlock* pBlock = myBlocks.back()->getLastOpenBlock(); pBlock; pBlock = pBlock->getParent())
    {
        if(pBlock->getId() == iBlockId)
        {
            pBlock->setIsOpen(false);
            return;
        }
    }
}

bool UndoManager::cancelUndoBlock(int64_t iBlockId)
{
    if(myBlocks.empty())
        return false;
    // Searches the same open chain as endUndoBlock; a nested block is removed by its parent, and a
    // top-level one is removed from the history.
    UndoBlock* pBlock = myBlocks.back()->getLastOpenBlock();
    while(pBlock && pBlock->getId() != iBlockId)
        pBlock = pBlock->getParent();
    if(!pBlock)
        return false;
    if(UndoBlock* pParent = pBlock->getParent())
        return pParent->cancelBlock(pBlock, myOwner);
    for(size_t i = 0; i < myBlocks.size(); i++)
    {
        if(myBlocks[i] != pBlock)
            continue;
        myBlocks.erase(myBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        // Keeps the cursor on the same following block: removing index 2 with the cursor at 4
        // leaves the cursor at 3.
        if(myCursor > i)
            myCursor--;
        pBlock->onBeforeDelete(myOwner);
        delete pBlock;
        return true;
    }
    return false;
}

// --- Undo and redo --------------------------------------------------------

bool UndoManager::undo()
{
    // A busy manager refuses, so an item that is being undone cannot start a nested undo.
    if(myBusy > 0 || !canUndo())
        return false;
    onBeforeUndo(myOwner, myOwnerElement);
    myBusy++;
    // Close every open block, so that no later change can land in a block
    // that has been taken back.
    while(UndoBlock* pOpen = myBlocks.back()->getLastOpenBlock())
    {
        pOpen->setIsOpen(false);
        pOpen->setUndoneWhileOpen(true);
    }
    myCursor--;
    // The cursor points one past the block to undo, so it is moved back first.
    UndoBlock* pBlock = myBlocks[myCursor];
    bool bChanged = pBlock->undo(myOwner, myOwnerElement);
    myLastText = "Undoing " + pBlock->getName();
    myBusy--;
    // The event and the after-hook run once myBusy is back to zero, so their handlers may add
    // items again.
    EventManager::getInstance()->sendEvent(evUndoPerformed, this);
    onAfterUndo(myOwner, myOwnerElement, myLastText.c_str());
    return bChanged;
}

bool UndoManager::redo()
{
    if(myBusy > 0 || !canRedo())
        return false;
    onBeforeRedo(myOwner, myOwnerElement);
    myBusy++;
    // The block at the cursor is the next one to redo; the cursor passes it only after its items
    // have run.
    UndoBlock* pBlock = myBlocks[myCursor];
    bool bChanged = pBlock->redo(myOwner, myOwnerElement);
    myLastText = "Redoing " + pBlock->getName();
    myCursor++;
    myBusy--;
    EventManager::getInstance()->sendEvent(evRedoPerformed, this);
    onAfterRedo(myOwner, myOwnerElement, myLastText.c_str());
    return bChanged;
}

bool UndoManager::canUndo() const
{
    return !myBlocks.empty() && myCursor > 0;
}

bool UndoManager::canRedo() const
{
    return !myBlocks.empty() && myCursor < myBlocks.size();
}

// --- Queries and trimming ---------------------------------------------------

UndoBlock* UndoManager::getLastUndoBlock() const
{
    return myBlocks.empty() ? nullptr : myBlocks.back()->getLastClosedUndoBlock();
}

UndoBlock* UndoManager::getLastOpenUndoBlock() const
{
    return myBlocks.empty() ? nullptr : myBlocks.back()->getLastOpenBlock();
}

int64_t UndoManager::getCurrentlyPointedToBlockId() const
{
    // Example: with the cursor at 3 this is the id of block 2; with nothing to undo it is -1.
    return myCursor > 0 ? myBlocks[myCursor - 1]->getId() : -1;
}

UndoBlock* UndoManager::getBlock(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumBlocks())
        return nullptr;
    return myBlocks[static_cast<size_t>(iIndex)];
}

// With bTellAllFirst every block in [iFrom, iTo) is told before any is deleted; otherwise each
// block is told just before its own deletion. The range must lie within myBlocks.
void UndoManager::deleteBlocks(size_t iFrom, size_t iTo, bool bTellAllFirst)
{
    if(bTellAllFirst)
        for(size_t i = iFrom; i < iTo; i++)
            myBlocks[i]->onBeforeDelete(myOwner);
    for(size_t i = iFrom; i < iTo; i++)
    {
        if(!bTellAllFirst)
            myBlocks[i]->onBeforeDelete(myOwner);
        delete myBlocks[i];
    }
    myBlocks.erase(myBlocks.begin() + static_cast<std::ptrdiff_t>(iFrom),
                   myBlocks.begin() + static_cast<std::ptrdiff_t>(iTo));
}

void UndoManager::clear()
{
    deleteBlocks(0, myBlocks.size(), true);
    myCursor = 0;
}

void UndoManager::clearAllUndosStartingAt(int iPosition)
{
    // A negative position counts as 0, and a cursor that lay past iFrom is pulled back to it.
    if(iPosition < 0)
        iPosition = 0;
    size_t iFrom = static_cast<size_t>(iPosition);
    if(iFrom >= myBlocks.size())
        return;
    deleteBlocks(iFrom, myBlocks.size(), false);
    if(myCursor > iFrom)
        myCursor = iFrom;
}

int UndoManager::getMaxUndoDepth()
{
    double dDepth = SettingsCollection::getInstance()->getSettingsItem()->getDoubleProp(PropertySetMaxUndoDepth);
    // The negated test also sends NaN to the default of 100; 250.7 gives 250, and values at or
    // above INT_MAX give INT_MAX.
    if(!(dDepth >= 1.0))
        return g_iUndoDefaultMaxDepth;
    if(dDepth >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(dDepth);
}

void UndoManager::trimToMaxDepth()
{
    size_t iDepth = static_cast<size_t>(getMaxUndoDepth());
    if(myBlocks.size() <= iDepth)
        return;
    // Example: a depth of 100 with 103 blocks deletes the three oldest; a cursor at 2 drops to 0,
    // and one at 103 drops to 100.
    size_t iExcess = myBlocks.size() - iDepth;
    deleteBlocks(0, iExcess, true);
    myCursor = myCursor > iExcess ? myCursor - iExcess : 0;
}

void UndoManager::saveToItem(VeltoCore::TResourceItem<int, int>& rParent) const
{
    for(const UndoBlock* pBlock : myBlocks)
        pBlock->saveToItem(rParent);
}

// --- The current manager and the add operations -------------------------------

UndoManager* UndoManager::getCurrentUndoManager(VeltoCore::IBaseObject* pObject, Window* pWindow)
{
    // An installed callback decides alone, even when it returns null; otherwise the given window,
    // or the current window when none is given, supplies its last override manager.
    if(theCallback)
        return theCallback->getUndoManager(pObject, pWindow);
    if(!pWindow)
        pWindow = TWindowManager<Window>::getInstance()->getCurrentWindow();
    return pWindow ? pWindow->getLastOverrideUndoManager() : nullptr;
}

int64_t UndoManager::addUndoItemToCurrentManager(const char* pcsDescription, IUndoItem* pItem, bool bAllowContinue,
                                                 Window* pWindow, VeltoCore::IBaseObject* pObject)
{
    // The pointer is passed by value, so the caller's copy is not set to null when the item is
    // deleted.
    return addUndoItemToCurrentManagerFromPointer(pcsDescription, pItem, bAllowContinue, pWindow, pObject);
}

int64_t UndoManager::addUndoItemToCurrentManagerFromPointer(const char* pcsDescription, IUndoItem*& rItem,
                                                            bool bAllowContinue, Window* pWindow,
                                                            VeltoCore::IBaseObject* pObject)
{
    // Takes ownership of rItem: it ends up either in a block or deleted with rItem set to null,
    // and in the second case -1 is returned.
    if(!rItem)
        return -1;
    UndoManager* pManager = getCurrentUndoManager(pObject, pWindow);
    if(pManager && pManager->myBusy <= 0)
    {
        // Plain items never open a container block; when continuation is allowed they may join the
        // newest block of the same type.
        UndoBlock* pBlock = pManager->getUndoBlockFor(pcsDescription, rItem->getType(), bAllowContinue, false);
        pBlock->addItem(rItem);
        int64_t iBlockId = pBlock->getId();
        EventManager::getInstance()->sendEvent(evUndoItemAdded, pBlock);
        return iBlockId;
    }
    // The delete hook gets the manager's owner, or null when no manager was found.
    rItem->onBeforeDelete(pManager ? pManager->myOwner : nullptr);
    delete rItem;
    rItem = nullptr;
    return -1;
}

void UndoManager::addUndoItemToCurrentBlock(const char* pcsDescription, IUndoItem* pItem,
                                            VeltoCore::IBaseObject* pObject)
{
    addUndoItemToCurrentBlockFromPointer(pcsDescription, pItem, pObject);
}

// The description is not used; the item goes only into the deepest open block of the newest step
// and never starts a block.
void UndoManager::addUndoItemToCurrentBlockFromPointer(const char*, IUndoItem*& rItem,
                                                       VeltoCore::IBaseObject* pObject)
{
    if(!rItem)
        return;
    UndoManager* pManager = getCurrentUndoManager(pObject, nullptr);
    UndoBlock* pOpen = (pManager && pManager->myBusy <= 0) ? pManager->getLastOpenUndoBlock() : nullptr;
    if(pOpen)
    {
        pOpen->addItem(rItem);
        return;
    }
    // Here the hook gets the caller's object rather than the manager's owner.
    rItem->onBeforeDelete(pObject);
    delete rItem;
    rItem = nullptr;
}

int64_t UndoManager::addContainerBlockItemToManager(UndoManager* pManager, const char* pcsName, const char* pcsType)
{
    if(!pManager || pManager->myBusy > 0)
        return -1;
    // Container blocks always allow continuation, so a recent block of the same type is reopened
    // instead of a new one being made.
    UndoBlock* pBlock = pManager->getUndoBlockFor(pcsName, pcsType, true, true);
    int64_t iBlockId = pBlock->getId();
    EventManager::getInstance()->sendEvent(evUndoItemAdded, pBlock);
    return iBlockId;
}

int64_t UndoManager::addContainerBlockItem(const char* pcsName, Window* pWindow, VeltoCore::IBaseObject* pObject,
                                           const char* pcsType)
{
    return addContainerBlockItemToManager(getCurrentUndoManager(pObject, pWindow), pcsName, pcsType);
}

void UndoManager::endUndoBlockInCurrentManager(int64_t iBlockId, Window* pWindow, VeltoCore::IBaseObject* pObject,
                                               UndoManager* pManager)
{
    // A given manager is used as it is; otherwise the manager is looked up the same way as for
    // adding items.
    if(!pManager)
        pManager = getCurrentUndoManager(pObject, pWindow);
    if(pManager)
        pManager->endUndoBlock(iBlockId);
}

bool UndoManager::canAcceptNewUndoNow(VeltoCore::IBaseObject* pObject, Window* pWindow)
{
    UndoManager* pManager = getCurrentUndoManager(pObject, pWindow);
    // True only when a manager exists and no undo or redo is running in it.
    return pManager && pManager->myBusy <= 0;
}

void UndoManager::setCallback(IUndoManagerCallback* pCallback, bool bKeepExisting)
{
    // With bKeepExisting an installed callback stays and pCallback is not taken; passing the
    // installed callback again changes nothing.
    if(theCallback && bKeepExisting)
        return;
    if(pCallback == theCallback)
        return;
    delete theCallback;
    theCallback = pCallback;
}

} // namespace VeltoUI
