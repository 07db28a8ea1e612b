#pragma once
// A group of undo items taken back and applied again as one step. Blocks
// nest: a block is an item of its parent block; top-level blocks are the
// steps of an UndoManager. A block is created open; new items go into the
// innermost open block until it is ended, undone or deleted.
//
// Every block has a process-unique id (counted from 1) by which controls end
// or cancel it later.

#include <cstdint>
#include <string>
#include <vector>

#include "Basic/GlobalIdGeneratorInternal.h"
#include "Undo/IUndoItem.h"

namespace VeltoUI
{

class UndoManager;

// The type of a plain block.
inline constexpr const char* g_pcsUndoBlockType = "__undoBlock__";
// An item type that never continues a block.
inline constexpr const char* g_pcsUndoNoContinueType = "__none__";
// How many ticks of clock 0 after its creation a block still takes further
// items of the same type (one second).
inline constexpr int64_t g_iUndoContinueTicks = 60;

class UndoBlock : public IUndoItem, public GlobalIdGeneratorInternal<UndoBlock>
{
public:
    // Open, stamped with clock 0 now. A null name gives "Unnamed". The parent
    // is only recorded: the caller adds the block to it.
    UndoBlock(UndoBlock* pParent, UndoManager* pManager, const char* pcsName);
    // Deletes the items in order.
    ~UndoBlock() override;

    // The items' undo from the last to the first; true when any changed
    // something.
    bool undo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement) override;
    // The items' redo from the first to the last; true when any changed
    // something.
    bool redo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement) override;
    const char* getType() const override { return g_pcsUndoBlockType; }
    // The name.
    void generateDescriptiveString(std::string& rOut) const override;
    // Passed on to every item in order.
    void onBeforeDelete(VeltoCore::IBaseObject* pOwner) override;
    // An "undoBlock" child whose id is the block id (64-bit), with the name as
    // "PropertyText", the open state as "PropertySvDoorOpenness", and the
    // items saved into it in order.
    VeltoCore::TResourceItem<int, int>* saveToItem(VeltoCore::TResourceItem<int, int>& rParent) const override;

    // Appends and takes ownership; null is ignored.
    void addItem(IUndoItem* pItem);
    // Null when empty.
    IUndoItem* getLastItem() const;
    bool isEmpty() const { return myItems.empty(); }
    int getNumItems() const { return static_cast<int>(myItems.size()); }
    // Null outside 0..count-1.
    IUndoItem* getItem(int iIndex) const;

    // The first open block found depth first among the nested blocks (in
    // item order), else this block when open, else null. An open block inside
    // a closed one is found.
    UndoBlock* getLastOpenBlock();
    // The deepest last nested block (open or not), or this block when it
    // holds no blocks.
    UndoBlock* getLastClosedUndoBlock();
    // Takes the nested block out of the items and deletes it (after
    // onBeforeDelete with pOwner). False, and nothing changes, when it is not
    // one of the items.
    bool cancelBlock(UndoBlock* pChild, VeltoCore::IBaseObject* pOwner);
    // Whether an item of the type may still join: fewer than 60 ticks since
    // the block was created, at least one item, and the last item of that
    // same type.
    bool canContinue(int64_t iNow, const char* pcsType) const;

    bool getIsOpen() const { return myIsOpen; }
    void setIsOpen(bool bValue) { myIsOpen = bValue; }
    // Set when an undo closed the block while it was open.
    bool getUndoneWhileOpen() const { return myUndoneWhileOpen; }
    void setUndoneWhileOpen(bool bValue) { myUndoneWhileOpen = bValue; }
    const std::string& getName() const { return myName; }
    UndoBlock* getParent() const { return myParent; }
    UndoManager* getManager() const { return myManager; }
    int64_t getCreatedTick() const { return myCreatedTick; }

private:
    std::vector<IUndoItem*> myItems;
    bool myIsOpen;
    std::string myName;
    bool myUndoneWhileOpen;
    UndoBlock* myParent;
    UndoManager* myManager;
    int64_t myCreatedTick;
};

} // namespace VeltoUI
