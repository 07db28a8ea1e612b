// Buttons and checkboxes, values on their targets, value identifiers and the
// undo of a value change.

#include "InputTestSupport.h"

#include "../app/AppTestUserFolder.h"

#include "App/SettingsCollection.h"
#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UICheckboxElement.h"
#include "UI/TResourceItemIdentifier.h"
#include "UI/UIElementIdentifier.h"
#include "Undo/UndoItemUIValueChange.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/PropertyMapper.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Counts event 1035 per source.
class TargetUpdateCounter : public EventReceiver
{
public:
    // Registering in the constructor and unregistering in the destructor tie the counter to its
    // scope, so a counter made on a test's stack stops receiving events before it is destroyed.
    TargetUpdateCounter() { EventManager::getInstance()->registerObject(this); }
    ~TargetUpdateCounter() override { EventManager::getInstance()->unregisterObject(this); }
    // Only evTargetElementUpdated is counted and every other id is ignored. Keying the map by the
    // source pointer keeps each element's announcements apart.
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override
    {
        if(iEventId == evTargetElementUpdated)
            myCounts[pSource]++;
    }
    // Reading myCounts[p] for a source that never announced inserts a zero entry and yields 0,
    // which the assertions compare against.
    std::map<VeltoCore::IBaseObject*, int> myCounts;
};

// Yields nullptr for an element that is not a button, and callers dereference the result at once,
// so every id looked up this way must name a button in the fixture.
UIButtonElement* button(UIElement* pElement)
{
    return dynamic_cast<UIButtonElement*>(pElement);
}

using NamedItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;
} // namespace

// The clicks use fixed window coordinates, so each point must fall on the intended element of the
// fixture layout: (350, 400) on "states", (250, 400) on r1, (300, 400) on r2 and (300, 200) on
// "go".
TEST_F(InputTest, ButtonsPushCycleStatesAndFormRadioGroups)
{
    ActionWindow* pWindow = openMain();
    EXPECT_TRUE(button(element("linkedBox"))->getIsPushed()) << "PropertyChecked starts it pushed";
    EXPECT_FLOAT_EQ(button(element("linkedBox"))->getPushValue(), 1.0f) << "without animation";

    // Three states: three clicks come back to the start.
    UIButtonElement* pStates = button(element("states"));
    EXPECT_EQ(pStates->getSelectedEnumValue(), 0);
    // Each click moves the selected value on by one and wraps after the last state: 0, then 1,
    // then 2, then back to 0 after the third click.
    clickAt(pWindow, 350, 400);
    EXPECT_EQ(pStates->getSelectedEnumValue(), 1);
    clickAt(pWindow, 350, 400);
    clickAt(pWindow, 350, 400);
    EXPECT_EQ(pStates->getSelectedEnumValue(), 0);

    // Radio group: r1 (which shows the layer "extra") and r2.
    UIButtonElement* pR1 = button(element("r1"));
    UIButtonElement* pR2 = button(element("r2"));
    clickAt(pWindow, 250, 400);
    EXPECT_TRUE(pR1->getIsPushed());
    EXPECT_TRUE(plane()->getIsLayerShown("extra")) << "the action reached the built-in table";
    // Clearing the recorded actions here lets the next assertion see only what the second click on
    // the already pushed r1 produces.
    pWindow->myActions.clear();
    clickAt(pWindow, 250, 400);
    EXPECT_TRUE(pWindow->myActions.empty()) << "a pushed radio button ignores a click";
    // Pushing r2 must also release r1, and releasing r1 is what hides the "extra" layer again.
    clickAt(pWindow, 300, 400);
    EXPECT_TRUE(pR2->getIsPushed());
    EXPECT_FALSE(pR1->getIsPushed());
    EXPECT_FALSE(plane()->getIsLayerShown("extra")) << "the released showLayer button hides its layer";

    // A detached simulated click runs the radio logic without an action.
    pWindow->myActions.clear();
    // r1 takes over from r2 exactly as a real click would, but the recorded action list stays
    // empty, so nothing is reported to the window.
    pR1->simulateClick(true);
    EXPECT_TRUE(pR1->getIsPushed());
    EXPECT_FALSE(pR2->getIsPushed());
    EXPECT_TRUE(pWindow->myActions.empty());

    // A disabled button reports nothing.
    element("go")->setIsEnabled(false);
    clickAt(pWindow, 300, 200);
    EXPECT_TRUE(pWindow->myActions.empty());
}

// A checkbox bound to a named item property is driven in both directions: control to item on a
// click, and item to control through updateDataRecursive.
TEST_F(InputTest, ACheckboxTogglesOnPressWritesItsTargetAndAnnouncesOnce)
{
    ActionWindow* pWindow = openMain();
    UIButtonElement* pCheck = button(element("check"));
    NamedItem definition;
    definition.setBoolProp("flag", false);
    NamedItem item;
    item.setFallbackItem(&definition);
    pCheck->setTargetResourceItemParm(&item, "flag");
    TargetUpdateCounter counter;

    // Press and release are sent separately so the toggle can be seen after the press alone. The
    // counter and the action list are checked only after the release, where exactly one
    // announcement and one "checked" action are expected.
    auto vecTouches = touchAt(500, 200);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    EXPECT_TRUE(pCheck->getIsPushed()) << "the press toggles";
    vecTouches = touchAt(500, 200);
    pWindow->onTouchUp(vecTouches);
    EXPECT_EQ(counter.myCounts[pCheck], 1);
    ASSERT_TRUE(item.doesOwnPropertyExist("flag")) << "written to the named item itself";
    EXPECT_TRUE(item.getBoolProp("flag"));
    EXPECT_FALSE(definition.getBoolProp("flag")) << "the shared definition is untouched";
    ASSERT_EQ(pWindow->myActions.size(), 1u);
    EXPECT_EQ(pWindow->myActions[0].myAction, "checked");

    // A second full click flips the box back, writes false to the item and raises the announcement
    // count to 2.
    clickAt(pWindow, 500, 200);
    EXPECT_FALSE(pCheck->getIsPushed());
    EXPECT_FALSE(item.getBoolProp("flag"));
    EXPECT_EQ(counter.myCounts[pCheck], 2);

    // Store to control, without writing back.
    item.setBoolProp("flag", true);
    SUpdateInfo info;
    // This is the store-to-control direction: the item's true becomes the pushed state, and the
    // count staying at 2 shows that this direction makes no announcement.
    pCheck->updateDataRecursive(info);
    EXPECT_TRUE(pCheck->getIsPushed());
    EXPECT_EQ(counter.myCounts[pCheck], 2);

    // A key the item does not hold: both transfers do nothing.
    pCheck->setTargetResourceItemParm(&item, "missing");
    clickAt(pWindow, 500, 200);
    EXPECT_FALSE(item.doesPropertyExist("missing"));
    pCheck->updateDataRecursive(info);
    EXPECT_FALSE(pCheck->getIsPushed()) << "keeps its state";
}

TEST_F(InputTest, ACheckboxChangeIsUndoneAndRedone)
{
    ActionWindow* pWindow = openMain();
    UIElement* pPanel = element("panel");
    // The manager is owned by the panel, so the click on the checkbox inside it is recorded there
    // as exactly one block.
    pWindow->createAndPushOverrideUndoManager(pPanel);
    UndoManager* pManager = pWindow->getLastOverrideUndoManager();
    ASSERT_NE(pManager, nullptr);
    UIButtonElement* pCheck = button(element("check"));

    clickAt(pWindow, 500, 200);
    EXPECT_TRUE(pCheck->getIsPushed());
    ASSERT_EQ(pManager->getNumBlocks(), 1);
    // The action table's undo and redo reach the same manager.
    plane()->performUiAction("undo", nullptr, nullptr, nullptr);
    EXPECT_FALSE(pCheck->getIsPushed());
    plane()->performUiAction("redo", nullptr, nullptr, nullptr);
    EXPECT_TRUE(pCheck->getIsPushed());

    // The item is created while the box is pushed, and then the box is unpushed. Undoing with the
    // panel as owner finds "check" below it and restores true. The description shows old and new
    // values, with the double space asserted as is.
    UndoItemUIValueChange item(pCheck);
    pCheck->setIsPushed(false, true);
    item.undo(nullptr, pPanel);
    std::string strText;
    item.generateDescriptiveString(strText);
    EXPECT_EQ(strText, "Changing check from [true]  to [false]");
    EXPECT_TRUE(pCheck->getIsPushed());
    // With a null owner element, undo returns false and the box keeps its restored state.
    EXPECT_FALSE(item.undo(nullptr, nullptr)) << "no owner element: nothing";
    pWindow->destroyAndPopOverrideUndoManager(pPanel);
    // After the pop, the box has no override manager, and no target was set on it in this test, so
    // no undo item is made.
    EXPECT_EQ(element("check")->createUndoItemForSelfChange(), nullptr) << "no manager, no target: no item";
}

TEST_F(InputTest, AValueUndoFindsItsElementByItsOldIdAndAsTheOwnerItself)
{
    openMain();
    UIElement* pPanel = element("panel");
    UIButtonElement* pCheck = button(element("check"));
    // The item records the pushed state, and the following change unpushes the box, so a
    // successful undo must make it pushed again.
    pCheck->setIsPushed(true, true);
    UndoItemUIValueChange item(pCheck);
    pCheck->setIsPushed(false, true);

    // Renamed after the change (the old id kept): found again by it.
    pCheck->setStringProp(PropertyOldId, "check");
    pCheck->setId("checkRenamed");
    ASSERT_EQ(pPanel->getChildById("check", true, false), nullptr);
    EXPECT_TRUE(item.undo(nullptr, pPanel));
    EXPECT_TRUE(pCheck->getIsPushed());
    EXPECT_TRUE(item.redo(nullptr, pPanel));
    EXPECT_FALSE(pCheck->getIsPushed());

    // The manager's owner element is the changed element itself.
    UndoItemUIValueChange ownItem(pCheck);
    EXPECT_EQ(ownItem.getElementId(), "checkRenamed");
    pCheck->setIsPushed(true, true);
    EXPECT_TRUE(ownItem.undo(nullptr, pCheck));
    EXPECT_FALSE(pCheck->getIsPushed());
    EXPECT_TRUE(ownItem.redo(nullptr, pCheck));
    EXPECT_TRUE(pCheck->getIsPushed());

    // Neither id nor old id under the owner: nothing happens.
    UndoItemUIValueChange lostItem(pCheck);
    pCheck->setId("elsewhere");
    pCheck->removeProperty(PropertyOldId);
    EXPECT_FALSE(lostItem.undo(nullptr, pPanel));
    EXPECT_TRUE(pCheck->getIsPushed());
}

TEST_F(InputTest, ValueIdentifiersAnswerForGoneTargetsAndTheirKeys)
{
    openMain();
    UIElement* pLabel = element("label");
    // The identifier targets "go", while the label is passed as the control in every call below.
    UIElementIdentifier identifier(element("go"));
    EXPECT_EQ(std::string(identifier.getUndoStringForSelfChange()), "change UI value");
    IUndoItem* pItem = identifier.createUndoItemForSelfChange(pLabel);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(static_cast<UndoItemUIValueChange*>(pItem)->getElementId(), "go") << "an item for the target, not the control";
    delete pItem;
    // Once "go" is deleted, no undo item can be made, but isValid and getIsEnabled still answer
    // true. The two refresh calls carry no assertion: they only have to return while the target is
    // gone.
    plane()->deleteElement(element("go"));
    EXPECT_EQ(identifier.createUndoItemForSelfChange(pLabel), nullptr);
    EXPECT_TRUE(identifier.isValid());
    EXPECT_TRUE(identifier.getIsEnabled(pLabel));
    identifier.refreshStoredValueFromUI(pLabel, false);
    identifier.refreshUIFromStoredValue(pLabel);

    NamedItem named;
    // Validity depends on the key and the item: "__none__" is invalid, an empty key is valid, and
    // a null item is invalid whatever the key.
    EXPECT_FALSE(NamedItemIdentifier(&named, VeltoCore::SString("__none__")).isValid());
    EXPECT_TRUE(NamedItemIdentifier(&named, VeltoCore::SString("")).isValid());
    EXPECT_FALSE(NamedItemIdentifier(nullptr, VeltoCore::SString("x")).isValid());
    VeltoCore::TResourceItem<int, int> numbered;
    pLabel->setTargetResourceItemParm(&numbered, "NoSuchPropertyName");
    auto* pIntIdentifier = dynamic_cast<IntItemIdentifier*>(pLabel->getTargetIdentifier());
    ASSERT_NE(pIntIdentifier, nullptr);
    EXPECT_EQ(pIntIdentifier->getParmName(), VeltoCore::PropertyUnknown);
    EXPECT_TRUE(pIntIdentifier->isValid());
    EXPECT_FALSE(IntItemIdentifier(&numbered, VeltoCore::PropertyNone).isValid());
    EXPECT_EQ(std::string(pLabel->getUndoStringForSelfChange()), "change resource item");
    pLabel->setTargetIdentifier(nullptr);
    EXPECT_EQ(std::string(pLabel->getUndoStringForSelfChange()), "Change UI value");
}

TEST_F(InputTest, LinkedValuesPropagateOnceAndTargetlessUpdatesStillAnnounce)
{
    openMain();
    UIElement* pA = element("label");
    UIElement* pB = element("scroller");
    // The two links point at each other, so a change must stop after one pass. Each element is
    // announced exactly once, even though the label has no target to write.
    pA->setStringProp(PropertyLinkTo, "../scroller");
    pB->setStringProp(PropertyLinkTo, "../label");
    TargetUpdateCounter counter;
    pA->changeValueTo(3.0f, nullptr, false, false);
    EXPECT_EQ(counter.myCounts[pA], 1);
    EXPECT_EQ(counter.myCounts[pB], 1);
}

TEST_F(InputTest, RadioGroupNamesFromAnAncestorAreFixedOnFirstUse)
{
    openMain();
    UIElement* pR2 = element("r2");
    // With level 1 the name is built from the ancestor "panel". The second call returns the same
    // string, which the test name calls fixed on first use.
    pR2->setNumProp(PropertyAutoGenerateRadioGroupNameFromParentAtLevel, 1);
    EXPECT_EQ(std::string(pR2->getRadioGroupName()), "grppanel");
    EXPECT_EQ(std::string(pR2->getRadioGroupName()), "grppanel");
}

TEST_F(InputTest, ATargetThatDisablesTheControlDisablesItsSubtree)
{
    // This identifier makes any control it is attached to disabled, whatever that control is.
    class DisablingIdentifier : public UIElementIdentifier
    {
    public:
        bool getIsEnabled(UIElement* /*pControl*/) override { return false; }
        bool isValid() const override { return true; }
    };
    openMain();
    UIElement* pScroller = element("scroller");
    pScroller->setTargetIdentifier(new DisablingIdentifier());
    // inner gets an enabled target, yet it ends up disabled only because its ancestor scroller is.
    // The label stays enabled, so the disabled state spreads through scroller's subtree and not
    // beyond it.
    element("inner")->setTargetUiElem(element("label"));
    element("panel")->updateEnableStatusRecursive();
    EXPECT_FALSE(pScroller->getIsEnabled());
    EXPECT_FALSE(element("inner")->getIsEnabled()) << "the child's own target is not consulted";
    EXPECT_TRUE(element("label")->getIsEnabled());
}

TEST_F(InputTest, ACheckboxSavesAStartupOption)
{
    // The folder object stands in for the user folder for the test's duration, and unloading first
    // makes the settings start empty.
    AppTestUserFolder folder;
    SettingsCollection::unloadStartupSettings();
    ActionWindow* pWindow = openMain();
    UIElement* pCheck = element("check");
    pCheck->setStringProp(PropertyAction, "uiaSaveStartupOption");
    pCheck->setStringProp(PropertyActionValue, "setAllowRetina");
    // The click runs uiaSaveStartupOption with the name "setAllowRetina". The box's pushed state
    // is stored under that name and written to startup_settings.txt.
    clickAt(pWindow, 500, 200);
    EXPECT_TRUE(SettingsCollection::getStartupSettings()->getBoolProp("setAllowRetina"));
    EXPECT_TRUE(folder.exists("startup_settings.txt"));
    // Another name changes nothing.
    SettingsCollection::synchSingleStartupSettingFromUI("somethingElse", pCheck);
    EXPECT_FALSE(SettingsCollection::getStartupSettings()->doesPropertyExist("somethingElse"));
    // Unloading again keeps the saved option from reaching later tests.
    SettingsCollection::unloadStartupSettings();
}

TEST_F(InputTest, ParameterReceptorsEditTheShownItemUntilTheirLayerHides)
{
    ActionWindow* pWindow = openMain();
    auto pParms = std::make_unique<NamedItem>();
    pParms->setBoolProp("flag", true);
    // The layer is shown with pParms as its item and PropertyActionValue3 as the property naming
    // it. parmBox gets its target from an ancestor, not from itself.
    plane()->showUI("parms", true, nullptr, pParms.get(), PropertyActionValue3);
    UIButtonElement* pBox = button(element("parmBox"));
    ASSERT_NE(pBox->getTargetIdentifier(), nullptr) << "the name comes from the ancestor";
    EXPECT_TRUE(pBox->getIsPushed()) << "the item's value is shown";
    clickAt(pWindow, 400, 500);
    EXPECT_FALSE(pParms->getBoolProp("flag"));

    plane()->hideUI("parms", true, 0.0f);
    // Hiding the layer clears the box's target, which is what allows the item to be destroyed on
    // the next line.
    EXPECT_EQ(pBox->getTargetIdentifier(), nullptr);
    // The item may go now: the box no longer writes to it.
    pParms.reset();
    pBox->handleTargetElementUpdate(false, false);
    SUpdateInfo info;
    pBox->updateDataRecursive(info);
}
