// The built-in action table, reached through performUiAction (keys, menus
// and queued events take that road) and through clicks: layers, popups and
// context menus, slides, a step change with one undo, undo and redo, and the
// window's processActionSubclass taking an action first.

#include "InputTestSupport.h"

#include <cfloat>

#include "StandardUI/UIButtonElement.h"
#include "UI/IGenericIdentifier.h"
#include "Undo/IUndoItem.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/PropertyMapper.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// An element with a numeric value of its own.
class NumberProbe : public UIElement
{
public:
    using UIElement::UIElement;
    // Units and the flag are ignored; the probe holds one float.
    void setNumericValue(float fValue, VeltoCore::UnitType /*eUnits*/, bool /*bFlag*/) override { myValue = fValue; }
    float getNumericValue(VeltoCore::UnitType /*eUnits*/, float /*fDefault*/) override { return myValue; }
    // Stores the value, then passes the change to the base class; in the step test that path calls
    // the target's refreshStoredValueFromUI once and records one undo block.
    void changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag) override
    {
        myValue = fValue;
        UIElement::changeValueTo(fValue, pSource, bFlag, bRefreshFlag);
    }
    // Starts at 10, so a step of -5 lands on 5.
    float myValue = 10.0f;
};

// Takes a number element back to the value it had when the item was made.
class NumberUndo : public IUndoItem
{
public:
    // Records the value at creation; the item is made for a change, so this is the value before
    // it.
    explicit NumberUndo(NumberProbe* pProbe) : myProbe(pProbe), myOld(pProbe->myValue) { }
    bool undo(VeltoCore::IBaseObject*, UIElement*) override
    {
        // The redo value is taken at undo time, so a redo with no undo before it would set the
        // starting 0.
        myNew = myProbe->myValue;
        myProbe->myValue = myOld;
        return true;
    }
    bool redo(VeltoCore::IBaseObject*, UIElement*) override
    {
        myProbe->myValue = myNew;
        return true;
    }
    const char* getType() const override { return "numberUndo"; }
    void generateDescriptiveString(std::string& rOut) const override { rOut = "number"; }
    NumberProbe* myProbe;
    float myOld;
    float myNew = 0.0f;
};

class NumberTarget : public IGenericIdentifier
{
public:
    // The cast assumes the control is a NumberProbe, which is true for the only use in this file.
    IUndoItem* createUndoItemForSelfChange(UIElement* pControl) override { return new NumberUndo(static_cast<NumberProbe*>(pControl)); }
    // Counts writes from the element to the stored value; the step test expects exactly one.
    void refreshStoredValueFromUI(UIElement*, bool) override { myWrites++; }
    void refreshUIFromStoredValue(UIElement*) override { }
    bool isValid() const override { return true; }
    bool getIsEnabled(UIElement*) override { return true; }
    bool getIsVisible() override { return true; }
    int myWrites = 0;
};
} // namespace

TEST_F(InputTest, BuiltInLayerActionsAsOneTable)
{
    ActionWindow* pWindow = openMain();
    // The cases run in order, each on the layers the one before it left, so every expected list
    // depends on that order.
    struct SCase
    {
        const char* pcsAction;
        const char* pcsValue;
        const char* pcsValue2;
        std::vector<std::string> vecShownAfter;
    } cases[] = {
        {"showLayer", "extra", nullptr, {"main", "extra"}},
        {"hideLayer", "extra", nullptr, {"main"}},
        {"toggleLayer", "extra", nullptr, {"main", "extra"}},
        {"toggleLayer", "extra", nullptr, {"main"}},
        {"showLayerExclusive", "other", nullptr, {"other"}},
        {"hideLayerShowLayer", "other", "extra", {"extra"}},
        // A layer that is not shown: only log lines, and the second still shows.
        {"hideLayerShowLayer", "nothing", "main", {"extra", "main"}},
        {"hideLastShowLayer", "other", nullptr, {"extra", "other"}},
        {"hideAllLayers", nullptr, nullptr, {}},
        {"noSuchBuiltIn", "main", nullptr, {}},
    };
    for(const SCase& rCase : cases)
    {
        plane()->performUiAction(rCase.pcsAction, rCase.pcsValue, rCase.pcsValue2, nullptr);
        EXPECT_EQ(plane()->getShownLayers(), rCase.vecShownAfter) << rCase.pcsAction << " " << (rCase.pcsValue ? rCase.pcsValue : "");
    }
    // The window records each action it is offered, the unknown one included, so its count equals
    // the number of cases.
    EXPECT_EQ(pWindow->myActions.size(), std::size(cases)) << "the window saw each action first";

    // Brings main back, since hideAllLayers and the unknown action left no layer shown.
    plane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // The fourth argument must become the generic data source of the shown layer's panel.
    plane()->performUiAction("showLayer", "extra", nullptr, "theSource");
    EXPECT_EQ(std::string(element("extraPanel")->getGenericDataSource()), "theSource");
    plane()->performUiAction("hideElement", "label", nullptr, nullptr);
    EXPECT_FALSE(element("label")->getIsVisible());
    // An unknown element name is only expected to be passed over.
    plane()->performUiAction("hideElement", "nobody", nullptr, nullptr);

    // A window that takes an action keeps the table from running it.
    pWindow->myTaken.insert("showLayer");
    // The window has taken "showLayer", so the layer stays hidden.
    plane()->performUiAction("showLayer", "other", nullptr, nullptr);
    EXPECT_FALSE(plane()->getIsLayerShown("other"));
}

TEST_F(InputTest, PopupsAndContextMenusOpenNextToTheirSourceAndToggle)
{
    openMain();
    plane()->performUiAction("showPopup", "popupPanel", nullptr, nullptr);
    EXPECT_TRUE(plane()->getIsLayerShown("popupLayer"));
    // No source element was given, so the popup records this placeholder name as its source.
    EXPECT_EQ(std::string(element("popupPanel")->getStringProp(PropertyPopupSourceUiElement)), "__performUiActionDummy__");
    // A click elsewhere closes the popup.
    clickAt(myWindows.back().get(), 20, 20);
    EXPECT_FALSE(plane()->getIsLayerShown("popupLayer"));

    plane()->performUiAction("uiaToggleContextMenu", "menuPanel", "Bottom", nullptr);
    EXPECT_TRUE(plane()->getIsLayerShown("menuLayer"));
    EXPECT_TRUE(element("menuPanel")->getIsBeingShown() || element("menuPanel")->getIsFullyShown());
    // The next click comes at a later tick (a show of no duration reads 0
    // until its tick has passed).
    Application::getInstance()->setClockValue(ClockUi, Application::getInstance()->getClockValue(ClockUi) + 1);
    // A second toggle of the same menu closes it, checked through its "submenu" tag.
    plane()->performUiAction("uiaToggleContextMenu", "menuPanel", nullptr, nullptr);
    EXPECT_FALSE(plane()->getAreAnyShownWithTag("submenu"));
    // An unknown menu name must be passed over.
    plane()->performUiAction("uiaToggleContextMenu", "noSuchMenu", nullptr, nullptr);
}

TEST_F(InputTest, AClickOnASlideButtonSlidesItsContainer)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("slides", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // A click through the button, not through performUiAction, must still reach the window as
    // "slideNext".
    static_cast<UIButtonElement*>(element("nextBtn"))->simulateClick(false);
    EXPECT_EQ(element("slider")->getSliderPosition(), 1);
    ASSERT_EQ(pWindow->myActions.size(), 1u);
    EXPECT_EQ(pWindow->myActions[0].myAction, "slideNext");
}

TEST_F(InputTest, AStepChangeOfALinkedValueIsOneUndoStep)
{
    ActionWindow* pWindow = openMain();
    UIElement* pPanel = element("panel");
    // The stepper's link "../number" must resolve to this probe, so it gets that id and is added
    // under the panel.
    auto* pProbe = new NumberProbe(plane());
    pProbe->setStringProp(PropertyId, "number");
    plane()->finishAddingCreatedElementInternal(pProbe, pPanel, -1, nullptr);
    auto* pTarget = new NumberTarget();
    pProbe->setTargetIdentifier(pTarget);

    UIElement* pStepper = element("label");
    pStepper->setStringProp(PropertyLinkTo, "../number");
    // The action value is the step: 10 + (-5) = 5.
    pStepper->setNumProp(PropertyActionValue, -5.0f);
    pStepper->setStringProp(PropertyAction, "uiaChangeLinkedElemValueBy");

    // Undo for this click goes to an override manager pushed for the panel, and that manager's
    // block count is checked below.
    pWindow->createAndPushOverrideUndoManager(pPanel);
    UndoManager* pManager = pWindow->getLastOverrideUndoManager();
    plane()->onButtonClicked(pStepper, MouseButtonLeft, false);
    EXPECT_FLOAT_EQ(pProbe->myValue, 5.0f);
    EXPECT_EQ(pTarget->myWrites, 1) << "the new value reached the target";
    // One click must make a single undo block.
    EXPECT_EQ(pManager->getNumBlocks(), 1);
    plane()->performUiAction("undo", nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pProbe->myValue, 10.0f);
    plane()->performUiAction("redo", nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pProbe->myValue, 5.0f);

    // Without any undo manager, undo and redo do nothing.
    pWindow->destroyAndPopOverrideUndoManager(pPanel);
    plane()->performUiAction("undo", nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(pProbe->myValue, 5.0f);
}

TEST_F(InputTest, TheFrameRateActionTogglesTheOverlay)
{
    openMain();
    // Reads the flag first, so the test holds whichever state it starts in; two toggles must bring
    // it back.
    bool bBefore = Application::getInstance()->getShowFrameRates();
    plane()->performUiAction("uiaDebugToggleFrameRate", nullptr, nullptr, nullptr);
    EXPECT_NE(Application::getInstance()->getShowFrameRates(), bBefore);
    plane()->performUiAction("uiaDebugToggleFrameRate", nullptr, nullptr, nullptr);
    EXPECT_EQ(Application::getInstance()->getShowFrameRates(), bBefore);
}
