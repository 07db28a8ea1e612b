#pragma once
// One undo history: a list of top-level undo blocks, oldest first, with a
// cursor between what can be undone (the blocks before it) and what can be
// redone (the block at it and after it).
//
// Rules the manager keeps:
// - A change arriving within one second of its block's creation and of the
//   same type as the block's last item joins that block, so one undo takes
//   back a whole gesture (a slider drag, typing). Only the newest block can
//   be joined, and only while nothing is waiting to be redone: a change after
//   an undo always starts a new block and drops the redo side.
// - A new top-level block deletes the redo side, then the oldest blocks
//   beyond the maximum depth ("PropertySetMaxUndoDepth" of the settings; 100
//   when that is absent, 0 or negative).
// - While an undo or redo runs (busy), the add operations delete what they
//   are given and answer -1, and further undos and redos do nothing.
// - An undo closes every open block on the way, so nothing can be added to a
//   block that has been taken back.
//
// Controls never keep a manager: they ask for the current one (the host's
// callback decides, else the current window's newest override manager).
//
// Sends evUndoItemAdded (source: the block) when an item or container block
// is added, evUndoPerformed and evRedoPerformed (source: the manager) after
// an undo or redo. No lock of its own: used under the global lock.

#include <cstdint>
#include <string>
#include <vector>

#include "VeltoCore/IBaseObject.h"

namespace VeltoCore
{
template <class K, class KS>
class TResourceItem;
}

namespace VeltoUI
{

class IUndoItem;
class IUndoManagerCallback;
class UIElement;
class UndoBlock;
class Window;

class UndoManager : public VeltoCore::IBaseObject
{
public:
    // Owned by an object (or nobody); items receive it at undo and redo.
    explicit UndoManager(VeltoCore::IBaseObject* pOwner = nullptr);
    // Owned by an element (a window's override managers are made this way).
    explicit UndoManager(UIElement* pOwnerElement);
    // Clears (every block gets onBeforeDelete first).
    ~UndoManager() override;

    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // ---- Hooks for subclasses (empty here) ----
    virtual void onBeforeUndo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement);
    virtual void onAfterUndo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement, const char* pcsText);
    virtual void onBeforeRedo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement);
    virtual void onAfterRedo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement, const char* pcsText);

    // ---- Blocks ----
    // A new open block: nested in the innermost open block when there is one,
    // else a new top-level block (the redo side is deleted and the history
    // trimmed to its depth first).
    UndoBlock* beginUndoBlock(const char* pcsName, bool bIsContainer, const char* pcsType);
    // The block a new item of the type goes into: the newest block reopened
    // when the item may join it (see above), else a new block.
    UndoBlock* getUndoBlockFor(const char* pcsName, const char* pcsType, bool bAllowContinue, bool bIsContainer);
    // Closes the block with the id when it is open or encloses the innermost
    // open block; any other id changes nothing.
    void endUndoBlock(int64_t iBlockId);
    // Deletes the block with the id, with everything in it, when it is open
    // or encloses the innermost open block (a top-level block leaves the
    // history). Any other id changes nothing and answers false.
    bool cancelUndoBlock(int64_t iBlockId);

    // ---- Undo and redo ----
    // Takes back the block before the cursor and moves the cursor back over
    // it. True only when one of its items changed something; false when there
    // was nothing to undo, the manager is busy, or no item could do anything.
    bool undo();
    // Applies the block at the cursor again and moves the cursor past it.
    // True only when one of its items changed something.
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // "Undoing " or "Redoing " and the block's name, after each undo or redo.
    const std::string& getLastText() const { return myLastText; }
    // Above 0 while an undo or redo runs.
    int getBusy() const { return myBusy; }

    // ---- Queries ----
    // The newest block's deepest last nested block; null without blocks.
    UndoBlock* getLastUndoBlock() const;
    // The innermost open block; null when none.
    UndoBlock* getLastOpenUndoBlock() const;
    // The id of the block the next undo takes back; -1 when none.
    int64_t getCurrentlyPointedToBlockId() const;
    int getNumBlocks() const { return static_cast<int>(myBlocks.size()); }
    // Null outside 0..count-1 (0 is the oldest).
    UndoBlock* getBlock(int iIndex) const;
    // The position of the cursor: 0..count (count: nothing to redo).
    int getCursor() const { return static_cast<int>(myCursor); }
    VeltoCore::IBaseObject* getOwner() const { return myOwner; }
    UIElement* getOwnerElement() const { return myOwnerElement; }

    // ---- Trimming ----
    // Deletes every block: all are told (onBeforeDelete), then all deleted.
    void clear();
    // Deletes the blocks from the position on, each in turn: a block is told
    // (onBeforeDelete) and deleted before the next one is told. The cursor
    // moves back to the position when it was beyond it.
    void clearAllUndosStartingAt(int iPosition);
    // Deletes the oldest blocks beyond the maximum depth.
    void trimToMaxDepth();
    // The maximum depth from the settings (100 when absent, 0 or negative).
    static int getMaxUndoDepth();

    // Saves every top-level block in order into rParent.
    void saveToItem(VeltoCore::TResourceItem<int, int>& rParent) const;

    // ---- The current manager ----
    // The host callback's answer when one is installed. Otherwise the
    // window's newest override undo manager (the registry's current window
    // when none is given); null without one.
    static UndoManager* getCurrentUndoManager(VeltoCore::IBaseObject* pObject, Window* pWindow);
    // Adds the item to the current manager (see the class note) and answers
    // the id of the block it went into. With no current manager, while it is
    // busy, or for a null item: -1, and the item is deleted (onBeforeDelete
    // first). The FromPointer form sets the caller's pointer to null when it
    // deletes the item.
    static int64_t addUndoItemToCurrentManager(const char* pcsDescription, IUndoItem* pItem, bool bAllowContinue,
                                               Window* pWindow, VeltoCore::IBaseObject* pObject);
    static int64_t addUndoItemToCurrentManagerFromPointer(const char* pcsDescription, IUndoItem*& rItem,
                                                          bool bAllowContinue, Window* pWindow,
                                                          VeltoCore::IBaseObject* pObject);
    // Adds the item to the innermost open block of the current manager,
    // without joining rules or event; deletes it when there is no such block.
    static void addUndoItemToCurrentBlock(const char* pcsDescription, IUndoItem* pItem,
                                          VeltoCore::IBaseObject* pObject);
    static void addUndoItemToCurrentBlockFromPointer(const char* pcsDescription, IUndoItem*& rItem,
                                                     VeltoCore::IBaseObject* pObject);
    // Opens (or reopens, by the joining rules) a container block and answers
    // its id; -1 without a manager or while it is busy.
    static int64_t addContainerBlockItemToManager(UndoManager* pManager, const char* pcsName, const char* pcsType);
    static int64_t addContainerBlockItem(const char* pcsName, Window* pWindow, VeltoCore::IBaseObject* pObject,
                                         const char* pcsType);
    // endUndoBlock on the given manager, else on the current one.
    static void endUndoBlockInCurrentManager(int64_t iBlockId, Window* pWindow, VeltoCore::IBaseObject* pObject,
                                             UndoManager* pManager);
    // A current manager exists and is not busy.
    static bool canAcceptNewUndoNow(VeltoCore::IBaseObject* pObject, Window* pWindow);
    // Installs the host's callback and owns it; the old one is deleted (null
    // removes it). With bKeepExisting and a callback already installed,
    // nothing changes: the new callback is not taken and stays the caller's.
    static void setCallback(IUndoManagerCallback* pCallback, bool bKeepExisting);
    static IUndoManagerCallback* getCallback() { return theCallback; }

private:
    // Removes the blocks [iFrom, iTo). With bTellAllFirst every block hears
    // onBeforeDelete before the first is deleted; otherwise each block is
    // told and deleted before the next.
    void deleteBlocks(size_t iFrom, size_t iTo, bool bTellAllFirst);

    VeltoCore::IBaseObject* myOwner;
    UIElement* myOwnerElement;
    std::vector<UndoBlock*> myBlocks;
    // Index into myBlocks; myBlocks.size() when nothing can be redone.
    size_t myCursor;
    int myBusy;
    std::string myLastText;

    static IUndoManagerCallback* theCallback;
};

} // namespace VeltoUI
