// The undo manager: joining changes into blocks, undo and redo, the redo side
// after an undo, depth trimming, refusals while busy or without a manager,
// the scope guards, cancelling by id and the saved form.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "Undo/AutoUndoBlock.h"
#include "Undo/AutoUndoContainerBlock.h"
#include "Undo/IUndoItem.h"
#include "Undo/IUndoManagerCallback.h"
#include "Undo/UndoBlock.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/TResourceItem.h"

using namespace VeltoUI;

namespace UndoTestSupport
{

// Everything the items, the manager's hooks and the event receiver see, in
// order.
struct SJournal
{
    // Ordered log of item undo and redo runs, the manager's after hooks and received events;
    // takeLines swaps it out, so each check sees only what happened since the previous take.
    std::vector<std::string> myLines;
    // Counts onBeforeDelete calls. Tests reset it to zero just before a step, so the count shows
    // how many items that one step dropped.
    int myBeforeDelete = 0;
    // Counts destructor runs. Tests never delete items they hand over, so this shows deletions
    // made by the manager, including items it refused.
    int myDeleted = 0;
    // "told x" and "deleted x" for each item, in the order they happen.
    std::vector<std::string> myDeletions;
};

// Item that writes its name into the journal on undo and redo. Both return myChanges, so passing
// bChanges false builds an item that reports it changed nothing.
class RecordingItem : public IUndoItem
{
public:
    RecordingItem(SJournal& rJournal, std::string strName, const char* pcsType, bool bChanges = true)
        : myJournal(rJournal), myName(std::move(strName)), myType(pcsType), myChanges(bChanges)
    {
    }
    ~RecordingItem() override
    {
        myJournal.myDeleted++;
        myJournal.myDeletions.push_back("deleted " + myName);
    }

    // The line is logged before myOnUndo runs, so anything the hook causes appears after "undo x"
    // in the journal.
    bool undo(VeltoCore::IBaseObject*, UIElement*) override
    {
        myJournal.myLines.push_back("undo " + myName);
        if(myOnUndo)
            myOnUndo();
        return myChanges;
    }
    bool redo(VeltoCore::IBaseObject*, UIElement*) override
    {
        myJournal.myLines.push_back("redo " + myName);
        return myChanges;
    }
    const char* getType() const override { return myType; }
    void generateDescriptiveString(std::string& rOut) const override { rOut = "set " + myName; }
    void onBeforeDelete(VeltoCore::IBaseObject*) override
    {
        myJournal.myBeforeDelete++;
        myJournal.myDeletions.push_back("told " + myName);
    }

    // Hook run from inside undo. A test uses it to try adds and a nested undo while the manager is
    // busy undoing.
    std::function<void()> myOnUndo;

private:
    SJournal& myJournal;
    std::string myName;
    const char* myType;
    bool myChanges;
};

// An item that can only act on the element that owns the manager.
class ElementItem : public IUndoItem
{
public:
    // Succeeds only when an owner element is passed. The fixture's manager has none, so undo and
    // redo both report no change.
    bool undo(VeltoCore::IBaseObject*, UIElement* pOwnerElement) override { return pOwnerElement != nullptr; }
    bool redo(VeltoCore::IBaseObject*, UIElement* pOwnerElement) override { return pOwnerElement != nullptr; }
    const char* getType() const override { return "uiValueUndo"; }
    void generateDescriptiveString(std::string& rOut) const override { rOut.clear(); }
};

// Manager whose after hooks log the text they receive, such as "Undoing a", after the item lines.
class JournalManager : public UndoManager
{
public:
    explicit JournalManager(SJournal& rJournal) : myJournal(rJournal) { }
    void onAfterUndo(VeltoCore::IBaseObject*, UIElement*, const char* pcsText) override
    {
        myJournal.myLines.push_back(std::string("after ") + pcsText);
    }
    void onAfterRedo(VeltoCore::IBaseObject*, UIElement*, const char* pcsText) override
    {
        myJournal.myLines.push_back(std::string("after ") + pcsText);
    }

private:
    SJournal& myJournal;
};

// Callback that resolves every current-manager lookup to one fixed manager. Given nullptr, lookups
// find no manager.
class FixedChooser : public IUndoManagerCallback
{
public:
    explicit FixedChooser(UndoManager* pManager) : myManager(pManager) { }
    UndoManager* getUndoManager(VeltoCore::IBaseObject*, Window*) override { return myManager; }

private:
    UndoManager* myManager;
};

// Keeps only ids from evUndoItemAdded through evRedoPerformed and logs each as "event " plus the
// raw number, which is what the expected lines compare against.
class UndoEventJournal : public EventReceiver
{
public:
    explicit UndoEventJournal(SJournal& rJournal) : myJournal(rJournal) { }
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override
    {
        if(iEventId < evUndoItemAdded || iEventId > evRedoPerformed)
            return;
        myJournal.myLines.push_back("event " + std::to_string(iEventId));
        // Source of each kept event, so tests can tell whether a block or the manager sent it.
        mySources.push_back(pSource);
    }
    std::vector<VeltoCore::IBaseObject*> mySources;

private:
    SJournal& myJournal;
};

} // namespace UndoTestSupport

using namespace UndoTestSupport;

class UndoTest : public ::testing::Test
{
protected:
    // Resetting the clocks and starting at tick 10 makes the block-joining window predictable.
    // Removing the depth property gives the default depth. With false, the new chooser replaces
    // any installed callback.
    void SetUp() override
    {
        Application::getInstance()->resetAllClocks();
        setTick(10);
        SettingsCollection::getInstance()->getSettingsItem()->removeProperty(PropertySetMaxUndoDepth);
        UndoManager::setCallback(new FixedChooser(&myManager), false);
        EventManager::getInstance()->registerObject(&myEvents);
    }
    // Unregisters before the fixture's members are destroyed, and removes the callback so later
    // lookups no longer reach this fixture's manager.
    void TearDown() override
    {
        EventManager::getInstance()->unregisterObject(&myEvents);
        UndoManager::setCallback(nullptr, false);
    }

    // The universal clock is the time the joining tests step through.
    static void setTick(int64_t iTick) { Application::getInstance()->setClockValue(ClockUniversal, iTick); }

    // A control's change: the item is added and its block ended at once.
    int64_t change(const std::string& strName, const char* pcsType = "slider", bool bAllowContinue = true)
    {
        // Returns the id of the block that took the item, or -1 if it was refused. The guard ends
        // that block when change returns. A later change can still join an ended block if the type
        // matches, the time window holds and continuing is allowed.
        int64_t iBlockId = UndoManager::addUndoItemToCurrentManager(
            strName.c_str(), new RecordingItem(myJournal, strName, pcsType), bAllowContinue, nullptr, nullptr);
        AutoUndoBlock guard(iBlockId);
        return iBlockId;
    }

    // Swapping leaves the journal empty for the next step.
    std::vector<std::string> takeLines()
    {
        std::vector<std::string> vecLines;
        vecLines.swap(myJournal.myLines);
        return vecLines;
    }

    // Declared before myEvents and myManager, which keep references to it, so it is built before
    // them and destroyed after them.
    SJournal myJournal;
    UndoEventJournal myEvents{ myJournal };
    JournalManager myManager{ myJournal };
};

using Lines = std::vector<std::string>;

TEST_F(UndoTest, ChangesJoinABlockForSixtyTicksAfterItsCreation)
{
    // One change per row: the tick it happens at, its type, whether it may continue a block, and
    // whether a new block is expected.
    struct SStep
    {
        int64_t myTick;
        const char* myType;
        bool myAllowContinue;
        bool myNewBlock;
    };
    // The block made at tick 10 takes the changes at 40 and 69 (30 and 59 ticks later), but not
    // the one at 70 (60 later). A change of another type starts a block (71), and the next one of
    // that type joins it (72). A "__none__" change never joins, even another "__none__" (73, 74).
    // The change at 75 passes false, so it starts a block.
    const SStep aSteps[] = {
        { 10, "slider", true, true },      { 40, "slider", true, false },   { 69, "slider", true, false },
        { 70, "slider", true, true },      { 71, "text", true, true },      { 72, "text", true, false },
        { 73, "__none__", true, true },    { 74, "__none__", true, true },  { 75, "text", false, true },
    };
    int64_t iLastBlock = -1;
    int iBlocks = 0;
    for(const SStep& rStep : aSteps)
    {
        setTick(rStep.myTick);
        int64_t iBlock = change(std::string("c").append(std::to_string(rStep.myTick)), rStep.myType, rStep.myAllowContinue);
        ASSERT_GE(iBlock, 0);
        // A new block shows as an id different from the previous step's.
        EXPECT_EQ(iBlock != iLastBlock, rStep.myNewBlock) << rStep.myTick;
        iBlocks += rStep.myNewBlock ? 1 : 0;
        // Only rows marked new add a block, so the nine rows end with six blocks.
        EXPECT_EQ(myManager.getNumBlocks(), iBlocks) << rStep.myTick << ": every block is a step of its own";
        EXPECT_EQ(myManager.getCurrentlyPointedToBlockId(), iBlock);
        iLastBlock = iBlock;
    }
    // Joined changes still send their own add event: nine rows, nine events.
    EXPECT_EQ(myEvents.mySources.size(), std::size(aSteps)) << "one event per added item";
    EXPECT_EQ(myEvents.mySources.back(), myManager.getBlock(iBlocks - 1)) << "the block is the source";
}

// All three changes come at tick 10 with the same type, so they share one block.
TEST_F(UndoTest, UndoAndRedoRunTheItemsInOrderThenReport)
{
    for(const char* pcsName : { "a", "b", "c" })
        change(pcsName);
    ASSERT_EQ(myManager.getNumBlocks(), 1);
    EXPECT_EQ(myManager.getBlock(0)->getName(), "a") << "the first description names the block";
    takeLines();

    EXPECT_TRUE(myManager.undo());
    // Undo runs the items last to first, then sends its event, then calls the after hook with
    // "Undoing " plus the block name.
    EXPECT_EQ(takeLines(), (Lines{ "undo c", "undo b", "undo a", "event 1031", "after Undoing a" }));
    EXPECT_EQ(myEvents.mySources.back(), &myManager);
    EXPECT_FALSE(myManager.canUndo());
    EXPECT_FALSE(myManager.undo()) << "nothing left to undo";
    // Once nothing is left to undo, the cursor points at no block, which reads as -1.
    EXPECT_EQ(myManager.getCurrentlyPointedToBlockId(), -1);
    EXPECT_TRUE(takeLines().empty());

    EXPECT_TRUE(myManager.redo());
    // Redo runs the items first to last, and its report uses "Redoing ".
    EXPECT_EQ(takeLines(), (Lines{ "redo a", "redo b", "redo c", "event 1032", "after Redoing a" }));
    EXPECT_FALSE(myManager.redo());

    // A block begun without a name reports as "Unnamed".
    UndoBlock* pUnnamed = myManager.beginUndoBlock(nullptr, false, nullptr);
    pUnnamed->addItem(new RecordingItem(myJournal, "d", "slider"));
    myManager.endUndoBlock(pUnnamed->getId());
    takeLines();
    myManager.undo();
    EXPECT_EQ(myManager.getLastText(), "Undoing Unnamed");
}

TEST_F(UndoTest, AChangeAfterAnUndoStartsANewBlockAndDropsTheRedoSide)
{
    // Three steps, two taken back, then a new change.
    for(int64_t iTick : { 10, 100, 200 })
    {
        setTick(iTick);
        change(std::string("s").append(std::to_string(iTick)));
    }
    // Two undos leave only s10 done, with s100 and s200 on the redo side.
    myManager.undo();
    myManager.undo();
    ASSERT_TRUE(myManager.canRedo());
    myJournal.myBeforeDelete = 0;
    setTick(201);
    // Tick 201 is one tick after s200's block was made, and the type matches, yet both undone
    // blocks are dropped and a new block is made.
    int64_t iBlock = change("late");
    EXPECT_EQ(myJournal.myBeforeDelete, 2);
    EXPECT_EQ(myManager.getNumBlocks(), 2);
    EXPECT_FALSE(myManager.canRedo());
    EXPECT_EQ(myManager.getCurrentlyPointedToBlockId(), iBlock);

    // A change of the same type within a second of an undone block never
    // joins it: it is a new step, and the undone one is gone.
    myManager.clear();
    setTick(300);
    int64_t iFirst = change("first");
    myManager.undo();
    // Ten ticks after "first" was made, within the join window.
    setTick(310);
    int64_t iSecond = change("second");
    EXPECT_NE(iSecond, iFirst);
    EXPECT_EQ(myManager.getNumBlocks(), 1);
    takeLines();
    myManager.undo();
    EXPECT_EQ(takeLines().front(), "undo second");
    EXPECT_FALSE(myManager.canUndo());

    // A gesture undone while still open is closed: later changes never land
    // in it.
    myManager.clear();
    // Opens a gesture block that stays open, so the following change lands inside it instead of at
    // top level.
    int64_t iGesture = UndoManager::addContainerBlockItemToManager(&myManager, "drag", "rowDrag");
    change("inside");
    ASSERT_EQ(myManager.getNumBlocks(), 1);
    myManager.undo();
    int64_t iAfter = change("after");
    EXPECT_NE(iAfter, iGesture);
    ASSERT_EQ(myManager.getNumBlocks(), 1);
    // The only block left is the new top-level one, so the undone gesture went with the rest of
    // the redo side.
    EXPECT_EQ(myManager.getBlock(0)->getId(), iAfter);
    EXPECT_EQ(myManager.getBlock(0)->getParent(), nullptr);
}

TEST_F(UndoTest, DroppingTheRedoSideDeletesEachBlockBeforeTellingTheNext)
{
    // Four separate steps; three taken back and then dropped from the second
    // on. clear, in contrast, tells every block before deleting any.
    for(int64_t iTick : { 10, 100, 200, 300 })
    {
        // Ticks 90 or more apart, so each change is a separate block.
        setTick(iTick);
        change(std::string("s").append(std::to_string(iTick)));
    }
    ASSERT_EQ(myManager.getNumBlocks(), 4);
    // After three undos only s10 is done; the cursor sits at 1.
    for(int i = 0; i < 3; i++)
        myManager.undo();
    myJournal.myDeletions.clear();
    myManager.clearAllUndosStartingAt(2);
    // Each block is told and deleted before the next one is told.
    EXPECT_EQ(myJournal.myDeletions, (Lines{ "told s200", "deleted s200", "told s300", "deleted s300" }));
    EXPECT_EQ(myManager.getNumBlocks(), 2);
    // s100, at index 1, is still on the redo side.
    EXPECT_TRUE(myManager.canRedo()) << "the cursor was before the position and stays";
    myManager.clearAllUndosStartingAt(2);
    EXPECT_EQ(myManager.getNumBlocks(), 2) << "the end position drops nothing";

    myJournal.myDeletions.clear();
    myManager.clear();
    // clear tells s10 and s100 before deleting either.
    EXPECT_EQ(myJournal.myDeletions, (Lines{ "told s10", "told s100", "deleted s10", "deleted s100" }));
}

TEST_F(UndoTest, HistoryIsTrimmedToTheMaximumDepth)
{
    // One depth setting: whether it is set, its value, how many changes are made and how many
    // blocks should stay.
    struct SCase
    {
        bool mySet;
        float myDepth;
        int myChanges;
        int myKept;
    };
    // Depth 3 with four changes keeps three. A zero, negative or missing depth keeps 100 of 101.
    // Depth 2.9 keeps two, as if cut down to a whole number.
    const SCase aCases[] = {
        { true, 3, 4, 3 }, { true, 0, 101, 100 }, { true, -2, 101, 100 }, { false, 0, 101, 100 }, { true, 2.9f, 3, 2 },
    };
    for(const SCase& rCase : aCases)
    {
        VeltoCore::TResourceItem<int, int>* pSettings = SettingsCollection::getInstance()->getSettingsItem();
        if(rCase.mySet)
            pSettings->setNumProp(PropertySetMaxUndoDepth, rCase.myDepth);
        else
            pSettings->removeProperty(PropertySetMaxUndoDepth);
        myManager.clear();
        myJournal.myBeforeDelete = 0;
        int64_t iSecondBlock = -1;
        for(int i = 0; i < rCase.myChanges; i++)
        {
            // Passing false stops joining, so every change is its own block.
            int64_t iBlock = change(std::string("c").append(std::to_string(i)), "slider", false);
            // Remembers the block that should end up oldest. Index changes minus kept is 1 in the
            // first case, the block of c1.
            if(i == rCase.myChanges - rCase.myKept)
                iSecondBlock = iBlock;
        }
        EXPECT_EQ(myManager.getNumBlocks(), rCase.myKept) << rCase.myDepth;
        EXPECT_EQ(myJournal.myBeforeDelete, rCase.myChanges - rCase.myKept) << rCase.myDepth;
        EXPECT_EQ(myManager.getBlock(0)->getId(), iSecondBlock) << "the oldest go first";
        // The cursor ends past every kept block, so all of them can be undone.
        EXPECT_EQ(myManager.getCursor(), rCase.myKept);
    }
}

TEST_F(UndoTest, ChangesMadeWhileUndoingAreDiscarded)
{
    change("a");
    // change put a RecordingItem at item 0 of block 0, so the cast matches what was stored.
    RecordingItem* pItem = static_cast<RecordingItem*>(myManager.getBlock(0)->getItem(0));
    int64_t iAdded = 0;
    bool bAccepted = true;
    bool bNestedUndo = true;
    pItem->myOnUndo = [&] {
        bAccepted = UndoManager::canAcceptNewUndoNow(nullptr, nullptr);
        int iDeletedBefore = myJournal.myDeleted;
        iAdded = UndoManager::addUndoItemToCurrentManager("echo", new RecordingItem(myJournal, "echo", "slider"), true,
                                                          nullptr, nullptr);
        // The add is refused while the undo runs, and the manager deletes the refused item right
        // away.
        EXPECT_EQ(myJournal.myDeleted, iDeletedBefore + 1) << "the refused item is deleted";
        EXPECT_EQ(UndoManager::addContainerBlockItemToManager(&myManager, "drag", "rowDrag"), -1);
        bNestedUndo = myManager.undo();
    };
    takeLines();
    EXPECT_TRUE(myManager.undo());
    EXPECT_EQ(iAdded, -1);
    EXPECT_FALSE(bAccepted);
    EXPECT_FALSE(bNestedUndo);
    // The refused add sends no event, and the nested undo runs no items.
    EXPECT_EQ(takeLines(), (Lines{ "undo a", "event 1031", "after Undoing a" })) << "no add event, no nested undo";
    // The refusal lasts only while the undo runs.
    EXPECT_TRUE(UndoManager::canAcceptNewUndoNow(nullptr, nullptr));
}

TEST_F(UndoTest, WithoutAManagerItemsAreDeleted)
{
    // With no callback there is no current manager to find.
    UndoManager::setCallback(nullptr, false);
    IUndoItem* pItem = new RecordingItem(myJournal, "lost", "slider");
    // The FromPointer forms also set the caller's pointer to null, so it cannot be used after the
    // item is deleted.
    EXPECT_EQ(UndoManager::addUndoItemToCurrentManagerFromPointer("lost", pItem, true, nullptr, nullptr), -1);
    EXPECT_EQ(pItem, nullptr);
    IUndoItem* pBlockItem = new RecordingItem(myJournal, "lost", "slider");
    UndoManager::addUndoItemToCurrentBlockFromPointer("lost", pBlockItem, nullptr);
    EXPECT_EQ(pBlockItem, nullptr);
    // Each refused item is told before it is deleted: two of each.
    EXPECT_EQ(myJournal.myBeforeDelete, 2);
    EXPECT_EQ(myJournal.myDeleted, 2);
    EXPECT_EQ(UndoManager::addContainerBlockItem("drag", nullptr, nullptr, "rowDrag"), -1);
    EXPECT_FALSE(UndoManager::canAcceptNewUndoNow(nullptr, nullptr));
    // A null item is refused too.
    EXPECT_EQ(UndoManager::addUndoItemToCurrentManager("none", nullptr, true, nullptr, nullptr), -1);
    EXPECT_TRUE(myEvents.mySources.empty());

    // With a manager but no open block, an item for the current block is
    // deleted too.
    FixedChooser* pChooser = new FixedChooser(&myManager);
    UndoManager::setCallback(pChooser, false);
    // No block is open, so there is nowhere to put the item; it is deleted, making three in all.
    UndoManager::addUndoItemToCurrentBlock("loose", new RecordingItem(myJournal, "loose", "slider"), nullptr);
    EXPECT_EQ(myJournal.myDeleted, 3);

    // An installed callback is kept when asked to; the refused one stays the
    // caller's.
    FixedChooser other(nullptr);
    // With true, an installed callback is kept. The refused one is a stack object and stays the
    // caller's.
    UndoManager::setCallback(&other, true);
    EXPECT_EQ(UndoManager::getCallback(), pChooser);
}

TEST_F(UndoTest, GuardsScopeAGestureAndCancelHonoursTheBlockId)
{
    int64_t iGesture;
    {
        // The guard opens a gesture of type "gradient" and closes it when the scope ends.
        AutoUndoContainerBlock guard("gradient edit", &myManager, "gradient");
        iGesture = guard.getBlockId();
        ASSERT_GE(iGesture, 0);
        change("stop1");
        // Both changes come at the same tick with the same type, so the second joins the nested
        // block made by the first.
        change("stop2");
    }
    ASSERT_EQ(myManager.getNumBlocks(), 1);
    UndoBlock* pGesture = myManager.getBlock(0);
    EXPECT_EQ(pGesture->getId(), iGesture);
    EXPECT_FALSE(pGesture->getIsOpen());
    EXPECT_EQ(pGesture->getNumItems(), 1) << "the changes went into one nested block inside the gesture";
    change("title", "text");
    EXPECT_EQ(myManager.getNumBlocks(), 2) << "another type after the gesture: a new step";

    // Cancelling by id: an unknown id changes nothing, the outer id takes the
    // whole open chain, the inner id only the inner block.
    for(bool bCancelOuter : { true, false })
    {
        myManager.clear();
        // The open outer block becomes the parent of the inner block begun after it.
        UndoBlock* pOuter = myManager.beginUndoBlock("outer", true, "drag");
        UndoBlock* pInner = myManager.beginUndoBlock("inner", false, nullptr);
        ASSERT_EQ(pInner->getParent(), pOuter);
        // The item goes to the last open block, which is the inner one.
        UndoManager::addUndoItemToCurrentBlock("step", new RecordingItem(myJournal, "step", "slider"), nullptr);
        ASSERT_EQ(pInner->getNumItems(), 1);
        myJournal.myBeforeDelete = 0;
        // An id that is neither block's id cancels nothing and leaves the inner block open.
        EXPECT_FALSE(myManager.cancelUndoBlock(pOuter->getId() + 1000));
        EXPECT_EQ(myManager.getLastOpenUndoBlock(), pInner);
        myManager.endUndoBlock(pOuter->getId() + 1000);
        EXPECT_TRUE(pInner->getIsOpen()) << "an unknown id ends nothing";
        if(bCancelOuter)
        {
            // Cancelling the outer block removes it with everything inside; the one item is told
            // once.
            EXPECT_TRUE(myManager.cancelUndoBlock(pOuter->getId()));
            EXPECT_EQ(myManager.getNumBlocks(), 0);
        }
        else
        {
            // Only the inner block goes. The outer block stays open and empty and becomes the last
            // open block again.
            EXPECT_TRUE(myManager.cancelUndoBlock(pInner->getId()));
            ASSERT_EQ(myManager.getNumBlocks(), 1);
            EXPECT_TRUE(pOuter->isEmpty());
            EXPECT_EQ(myManager.getLastOpenUndoBlock(), pOuter);
        }
        EXPECT_EQ(myJournal.myBeforeDelete, 1) << bCancelOuter;
    }
}

TEST_F(UndoTest, AnUndoThatChangesNothingDoesNotReportSuccess)
{
    // The manager has no owner element, so an item that needs one can do
    // nothing; the step is still taken back in the history.
    UndoManager::addUndoItemToCurrentManager("value", new ElementItem(), true, nullptr, nullptr);
    // The item reports no change, so undo returns false, but the cursor still moves back, as
    // canRedo shows.
    EXPECT_FALSE(myManager.undo());
    EXPECT_TRUE(myManager.canRedo());
    EXPECT_FALSE(myManager.redo());

    myManager.clear();
    change("works");
    // Same name, type and tick, so this item joins the "works" block as a second item that reports
    // no change.
    UndoManager::addUndoItemToCurrentManager("works", new RecordingItem(myJournal, "idle", "slider", false), true,
                                             nullptr, nullptr);
    EXPECT_TRUE(myManager.undo()) << "one item that changed something is enough";
}

TEST_F(UndoTest, BlocksSaveTheirIdsStateAndItems)
{
    // Made at tick 10 and ended by its guard, so it is saved as closed.
    change("first");
    setTick(100);
    // A block left open takes the next block inside it.
    UndoManager::addUndoItemToCurrentManager("a", new RecordingItem(myJournal, "a", "slider"), true, nullptr, nullptr);
    UndoBlock* pNestedBlock = myManager.beginUndoBlock("typing", false, nullptr);
    pNestedBlock->addItem(new RecordingItem(myJournal, "b", "text"));
    myManager.endUndoBlock(pNestedBlock->getId());

    VeltoCore::TResourceItem<int, int> parent;
    // Each top-level block becomes one child of parent, in history order.
    myManager.saveToItem(parent);
    ASSERT_EQ(parent.getNumChildren(), 2);
    EXPECT_FALSE(parent.getChild(0)->getBoolProp(PropertySvDoorOpenness));
    const VeltoCore::TResourceItem<int, int>* pSaved = parent.getChild(1);
    EXPECT_STREQ(pSaved->getNodeName(), "undoBlock");
    EXPECT_EQ(pSaved->getAsLong(PropertyId), myManager.getBlock(1)->getId());
    EXPECT_STREQ(pSaved->getStringProp(PropertyText), "a");
    // The open state is saved under PropertySvDoorOpenness.
    EXPECT_TRUE(pSaved->getBoolProp(PropertySvDoorOpenness));
    // Items are saved first, then nested blocks. An item child's id is its type, and its text
    // comes from generateDescriptiveString.
    ASSERT_EQ(pSaved->getNumChildren(), 2);
    EXPECT_STREQ(pSaved->getChild(0)->getId(), "slider");
    EXPECT_STREQ(pSaved->getChild(0)->getStringProp(PropertyText), "set a");
    const VeltoCore::TResourceItem<int, int>* pNested = pSaved->getChild(1);
    EXPECT_EQ(pNested->getAsLong(PropertyId), pNestedBlock->getId());
    EXPECT_FALSE(pNested->getBoolProp(PropertySvDoorOpenness));
    ASSERT_EQ(pNested->getNumChildren(), 1);
}
