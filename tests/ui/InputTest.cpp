// The road of a click: pointer input through the window and the plane to the
// elements, clicks that become actions at the window's processActionSubclass,
// captured and refused releases, double clicks, hover cursors and wheel
// bubbling.

#include "InputTestSupport.h"

#include "App/DragDropManager.h"
#include "StandardUI/UIButtonElement.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ScreenDensity.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Drives an ActionWindow showing the "main" layer of input.xml with synthetic presses, moves,
// releases, glides and wheel turns, then checks the actions its processActionSubclass override
// recorded, the plane's touch, capture and glide elements, and the window's cursor stack.
// Registering InputEnvironment as a global gtest environment runs its SetUp before the tests, so
// the probe element types are known to the allocator when the XML is loaded. Double clicks and the
// tablet button are judged by tick gaps, so those tests set the universal clock through setClock0
// before each release.
const ::testing::Environment* const g_pInputEnvironment = ::testing::AddGlobalTestEnvironment(new InputEnvironment());

// Refuses to let go of the pointer while pressed.
class StickyElement : public UIElement
{
public:
    using UIElement::UIElement;
    // Returning false is what the captured-release test relies on: after a press on this element
    // the plane keeps it as the touch element through moves that leave it, so the release goes to
    // it and not to the button under the pointer.
    bool canReleaseFocus() override { return false; }
};
} // namespace

TEST_F(InputTest, AClickOnAButtonFiresItsActionOnceWithItsValuesAndButton)
{
    ActionWindow* pWindow = openMain();
    // clickAt sends a press and a release at one point and returns the release's result; 300, 200
    // is over the "go" button, and true means the release reached a target.
    EXPECT_TRUE(clickAt(pWindow, 300, 200));
    ASSERT_EQ(pWindow->myActions.size(), 1u);
    // The value strings are read by ActionWindow from the source element through the three value
    // property ids the window is handed, so v1, v2 and v3 come from the button's left-button
    // columns.
    const SInputAction& rLeft = pWindow->myActions[0];
    EXPECT_EQ(rLeft.mySourceId, "go");
    EXPECT_EQ(rLeft.myAction, "myAction");
    EXPECT_EQ(rLeft.myDataSource, "src");
    EXPECT_EQ(rLeft.myValue, "v1");
    EXPECT_EQ(rLeft.myValue2, "v2");
    EXPECT_EQ(rLeft.myValue3, "v3");
    EXPECT_EQ(rLeft.myButton, MouseButtonLeft);
    EXPECT_FALSE(static_cast<UIButtonElement*>(element("go"))->getIsPushed()) << "a plain button is released after its click";

    // The right button uses the right-button column and does not push.
    clickAt(pWindow, 300, 200, MouseButtonRight);
    ASSERT_EQ(pWindow->myActions.size(), 2u);
    EXPECT_EQ(pWindow->myActions[1].myAction, "rightAction");
    EXPECT_EQ(pWindow->myActions[1].myValue, "r1");
    EXPECT_EQ(pWindow->myActions[1].myButton, MouseButtonRight);
    EXPECT_EQ(pWindow->getCurrentMouseButton(), MouseButtonLeft) << "the release resets the button";
}

TEST_F(InputTest, SecondTouchDownReleaseOutsideAndNothingUnderThePointer)
{
    ActionWindow* pWindow = openMain();

    // A release while another touch is down logs the click but fires nothing.
    auto vecOther = touchAt(700, 500, 7);
    // Touch id 7 differs from the id 1 that clickAt uses, so the window holds two touches while
    // the click runs.
    pWindow->onTouchDown(vecOther, MouseButtonLeft);
    {
        // Capture gathers log lines for the length of this block, which shows the click was
        // recognised even though no action reaches the window.
        VeltoCore::Logger::Capture capture;
        clickAt(pWindow, 300, 200);
        EXPECT_TRUE(capture.contains("Button pressed id = go action = myAction"));
    }
    EXPECT_TRUE(pWindow->myActions.empty());
    vecOther = touchAt(700, 500, 7);
    // The release carries the same id 7, and the empty touch list afterwards shows touches are
    // removed by id.
    pWindow->onTouchUp(vecOther);
    EXPECT_TRUE(pWindow->getTouches().empty());

    // A press on the button released outside it cancels the click.
    auto vecTouches = touchAt(300, 200);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    EXPECT_TRUE(static_cast<UIButtonElement*>(element("go"))->getIsPushed());
    // 450, 330 lies outside the button, so the move unpushes it before the release arrives.
    vecTouches = touchAt(450, 330);
    pWindow->onTouchMove(vecTouches);
    EXPECT_FALSE(static_cast<UIButtonElement*>(element("go"))->getIsPushed()) << "leaving releases the button";
    vecTouches = touchAt(450, 330);
    pWindow->onTouchUp(vecTouches);
    EXPECT_TRUE(pWindow->myActions.empty());

    // Nothing under the pointer: the release reports no target.
    EXPECT_FALSE(clickAt(pWindow, 20, 20));
    // The release at an empty point also leaves the plane with no touch element.
    EXPECT_EQ(plane()->getTouchElement(), nullptr);
}

TEST_F(InputTest, CapturedAndRefusedReleasesRouteToTheElementHoldingThePointer)
{
    ActionWindow* pWindow = openMain();
    // A captured element gets the release, the button under it nothing.
    UIElement* pLabel = element("label");
    auto vecTouches = touchAt(300, 300);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    // The press at 300, 300 is on the label, so the label is already the touch element when it
    // takes the capture; the move over the button does not hand the pointer on.
    plane()->setCaptureElement(pLabel);
    vecTouches = touchAt(300, 200);
    pWindow->onTouchMove(vecTouches);
    EXPECT_EQ(plane()->getTouchElement(), pLabel);
    vecTouches = touchAt(300, 200);
    EXPECT_TRUE(pWindow->onTouchUp(vecTouches));
    EXPECT_TRUE(pWindow->myActions.empty()) << "the button under the release is not clicked";
    // The release clears the capture, so later presses route normally again.
    EXPECT_EQ(plane()->getCaptureElement(), nullptr);

    // An element that refuses to let go keeps the pointer through moves and
    // receives the release.
    StickyElement* pSticky = new StickyElement(plane());
    pSticky->setStringProp(PropertyId, "sticky");
    pSticky->setNumProp(PropertyWidth, 40);
    pSticky->setNumProp(PropertyHeight, 40);
    // Placed relative to the panel so that the press at 250, 250 below lands on it, as the ASSERT
    // checks.
    pSticky->setNumProp(PropertyX, -150);
    pSticky->setNumProp(PropertyY, -50);
    // Built by hand rather than from XML, so it is attached under "panel" first and only then
    // given postInit.
    plane()->finishAddingCreatedElementInternal(pSticky, element("panel"), -1, nullptr);
    pSticky->postInit();
    vecTouches = touchAt(250, 250);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    ASSERT_EQ(plane()->getTouchElement(), pSticky);
    vecTouches = touchAt(300, 200);
    pWindow->onTouchMove(vecTouches);
    EXPECT_EQ(plane()->getTouchElement(), pSticky);
    vecTouches = touchAt(300, 200);
    pWindow->onTouchUp(vecTouches);
    // No action fires because the release went to the sticky element, not to the button under it.
    EXPECT_TRUE(pWindow->myActions.empty());
}

TEST_F(InputTest, ARightReleaseOnAPlainElementFiresItsRightActionWithItsIdAsDataSource)
{
    ActionWindow* pWindow = openMain();
    clickAt(pWindow, 300, 300, MouseButtonRight);
    ASSERT_EQ(pWindow->myActions.size(), 1u);
    EXPECT_EQ(pWindow->myActions[0].myAction, "ctx");
    EXPECT_EQ(pWindow->myActions[0].myValue, "c1");
    // The data source is the label's own id, while the button's click carried the "src" value from
    // its definition.
    EXPECT_EQ(pWindow->myActions[0].myDataSource, "label");
}

TEST_F(InputTest, ModifierKeyAlternativesPickTheFirstFullMatch)
{
    ActionWindow* pWindow = openMain();
    KeyManager* pKeys = KeyManager::getInstance();
    struct SCase
    {
        bool bCommand;
        bool bShift;
        const char* pcsAction;
    } cases[] = {
        {false, false, "plainAction"},
        {true, false, "plainAction"},
        {false, true, "shiftAction"},
        // Ctrl and Shift held: the first entry (Shift) already matches.
        {true, true, "shiftAction"},
    };
    // Each case starts with cleared modifiers and an empty action list, so only that case's flags
    // decide which alternative of the element at 400, 200 fires.
    for(const SCase& rCase : cases)
    {
        pKeys->resetAll();
        // Only the first and third flags vary; they are the Command and Shift of the case table.
        pKeys->onModifierKeyDown(rCase.bCommand, false, rCase.bShift, false);
        pWindow->myActions.clear();
        clickAt(pWindow, 400, 200);
        ASSERT_EQ(pWindow->myActions.size(), 1u);
        EXPECT_EQ(pWindow->myActions[0].myAction, rCase.pcsAction) << rCase.bCommand << rCase.bShift;
    }
    // KeyManager is a shared instance, so held modifiers are cleared here before other tests run.
    pKeys->resetAll();
}

TEST_F(InputTest, DoubleClicksCountWithin38TicksAnd1point5Units)
{
    ActionWindow* pWindow = openMain();
    // One and a half units converted to screen pixels, the distance limit named by the test.
    float fNear = VeltoCore::upToScreen(1.5f);
    struct SCase
    {
        long long iGap;
        float fDx;
        bool bDouble;
    } cases[] = {{38, 0.0f, true}, {39, 0.0f, false}, {10, fNear, true}, {10, fNear + 0.5f, false}};
    long long iTick = 1000;
    for(const SCase& rCase : cases)
    {
        // Each case starts 1000 ticks after the last, far outside the 38-tick window, so the
        // previous pair cannot pair with this one.
        iTick += 1000;
        pWindow->myActions.clear();
        setClock0(iTick);
        clickAt(pWindow, 300, 300);
        setClock0(iTick + rCase.iGap);
        clickAt(pWindow, 300 + rCase.fDx, 300);
        // Only the last action is checked; a pair that is no double click records nothing here,
        // since a single left release on the label fires no action.
        bool bFired = !pWindow->myActions.empty() && pWindow->myActions.back().myAction == "dbl";
        EXPECT_EQ(bFired, rCase.bDouble) << rCase.iGap << " " << rCase.fDx;
        if(bFired)
        {
            EXPECT_EQ(pWindow->myActions.back().myValue, "dv");
            // The double-click action is handed no data source, unlike the right action on the
            // same label, which gets "label".
            EXPECT_EQ(pWindow->myActions.back().myHasDataSource, false);
        }
    }

    // Three quick releases give one double click; a right release between
    // two left ones neither counts nor disturbs the pending click.
    iTick += 1000;
    pWindow->myActions.clear();
    for(int i = 0; i < 3; i++)
    {
        setClock0(iTick + i);
        clickAt(pWindow, 300, 300);
    }
    // One action, not two: the second release was used up by the double click, so the third starts
    // a new pair.
    EXPECT_EQ(pWindow->myActions.size(), 1u);
    iTick += 1000;
    pWindow->myActions.clear();
    setClock0(iTick);
    clickAt(pWindow, 300, 300);
    setClock0(iTick + 1);
    clickAt(pWindow, 300, 300, MouseButtonRight);
    setClock0(iTick + 2);
    clickAt(pWindow, 300, 300);
    ASSERT_EQ(pWindow->myActions.size(), 2u);
    EXPECT_EQ(pWindow->myActions[0].myAction, "ctx");
    // The right release fires "ctx", and the left release at tick plus 2 still pairs with the one
    // at tick.
    EXPECT_EQ(pWindow->myActions[1].myAction, "dbl");
}

TEST_F(InputTest, HoverPushesTheElementsCursorAndLeavingPopsIt)
{
    ActionWindow* pWindow = openMain();
    std::vector<CursorType> vecShown;
    // The window is given a new manager; the recorder appends every shape set to vecShown.
    pWindow->setCursorManager(new RecordingCursorManager(&vecShown));
    auto vecTouches = touchAt(300, 300);
    pWindow->onCursorGlide(vecTouches);
    EXPECT_EQ(plane()->getGlideElement(), element("label"));
    ASSERT_EQ(vecShown.size(), 1u);
    EXPECT_EQ(vecShown[0], CursorIBeam);
    // Two entries: the label's I-beam on top of the one entry that is left when the label's cursor
    // is popped.
    EXPECT_EQ(pWindow->getCursorManager()->getStack().size(), 2u);

    // Over the button (no cursor of its own): the label's cursor goes, none
    // is pushed.
    vecTouches = touchAt(300, 200);
    pWindow->onCursorGlide(vecTouches);
    EXPECT_EQ(vecShown.back(), CursorArrow);
    EXPECT_EQ(pWindow->getCursorManager()->getStack().size(), 1u);
    // -1 is the id recorded when an element has pushed no cursor.
    EXPECT_EQ(element("go")->getPushedCursorId(), -1);

    // A pop of an id that is not on top changes nothing.
    int64_t iFirst = pWindow->pushCursor(CursorPan);
    pWindow->pushCursor(CursorZoom);
    // iFirst lies under the zoom entry, so this pop is ignored and the stack keeps the base, pan
    // and zoom entries.
    pWindow->popCursor(iFirst);
    EXPECT_EQ(pWindow->getCursorManager()->getStack().size(), 3u);
    // Pushing CursorNoChange returns -1, the same id used for "nothing pushed".
    EXPECT_EQ(pWindow->pushCursor(CursorNoChange), -1);
}

TEST_F(InputTest, TheWheelScrollsTheNearestScrollingAncestor)
{
    ActionWindow* pWindow = openMain();
    VeltoCore::SVector2D svAt(500, 300);
    // Offsets run below 0 (the content moves up).
    pWindow->onMouseWheel(svAt, -1.0f);
    EXPECT_FLOAT_EQ(element("scroller")->getExtraScrollOffset().y, -VeltoCore::upToScreen(21.0f));
    EXPECT_FLOAT_EQ(element("inner")->getExtraScrollOffset().y, 0.0f);
    // Over an element without a scrolling ancestor nothing moves.
    VeltoCore::SVector2D svLabel(300, 300);
    pWindow->onMouseWheel(svLabel, -1.0f);
    EXPECT_FLOAT_EQ(element("panel")->getExtraScrollOffset().y, 0.0f);
    EXPECT_FLOAT_EQ(element("label")->getExtraScrollOffset().y, 0.0f);
}

TEST_F(InputTest, APressWhileTheWindowKeepsTouchesIsReleasedWithoutAClick)
{
    class NoTouchWindow : public ActionWindow
    {
    public:
        using ActionWindow::ActionWindow;
        bool getPassTouchesToUI() override { return myPass; }
        bool myPass = true;
    };
    // Built inline because openMain always makes a plain ActionWindow, not this subclass.
    NoTouchWindow* pWindow = makeWindow<NoTouchWindow>("input.xml");
    plane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // Switched off only after the layer is shown, so the layer's showing runs with touches passed.
    pWindow->myPass = false;
    auto vecTouches = touchAt(300, 200);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    auto* pButton = static_cast<UIButtonElement*>(element("go"));
    EXPECT_TRUE(pButton->getIsPushed()) << "presses always reach the plane";
    vecTouches = touchAt(300, 200);
    // The release reports no target and undoes the press: not pushed, not pressed inside, no touch
    // element and no action.
    EXPECT_FALSE(pWindow->onTouchUp(vecTouches));
    EXPECT_FALSE(pButton->getIsPushed());
    EXPECT_FALSE(pButton->getIsPressedInside());
    EXPECT_EQ(plane()->getTouchElement(), nullptr);
    EXPECT_TRUE(pWindow->myActions.empty());
}

TEST_F(InputTest, TheTabletButtonCountsAsHeldSixTicksAfterItsRelease)
{
    ActionWindow* pWindow = openMain();
    setClock0(5000);
    EXPECT_FALSE(pWindow->getIsTabletButtonDown()) << "a new window";
    pWindow->setIsTabletButtonDown(true);
    EXPECT_TRUE(pWindow->getIsTabletButtonDown());
    pWindow->setIsTabletButtonDown(false);
    // The button was let go at tick 5000; at 5006, six ticks later, it still counts as held, and
    // at 5007 it no longer does.
    setClock0(5006);
    EXPECT_TRUE(pWindow->getIsTabletButtonDown());
    setClock0(5007);
    EXPECT_FALSE(pWindow->getIsTabletButtonDown());
}

TEST_F(InputTest, ListingsAndLookupsAtAPoint)
{
    ActionWindow* pWindow = openMain();
    plane()->showUI("extra", true, nullptr, nullptr, VeltoCore::PropertyNone);
    std::vector<UIElement*> vecHits;
    // The list holds every element under the point, the button before the panel that contains it.
    plane()->getElementsListAtScreenPosition(300, 200, vecHits);
    EXPECT_EQ(vecHits, std::vector<UIElement*>({element("go"), element("panel")}));
    // The first element at the point is the panel although the list puts the button first.
    EXPECT_EQ(plane()->getFirstElementAt(300, 200), element("panel"));
    EXPECT_EQ(plane()->getTopLayerElementAt(300, 200), nullptr) << "the last shown layer is \"extra\"";
    EXPECT_EQ(plane()->getTopLayerElementAt(700, 50), element("extraPanel"));
    // The lookup is static and searches across windows for one showing the named layer.
    EXPECT_EQ(Window::getWindowWithLayerShown("extra"), pWindow);
    EXPECT_EQ(Window::getWindowWithLayerShown("formLayer"), nullptr);
}

TEST_F(InputTest, ADragStartsBeyondTheMinimumDistanceAndItsDropIsNoDoubleClick)
{
    ActionWindow* pWindow = openMain();
    UIElement* pLabel = element("label");
    DragDropManager* pDragDrop = pWindow->getDragDropManager();
    ASSERT_NE(pDragDrop, nullptr);
    // The drag threshold is read from the label itself, so the moves below are placed relative to
    // it.
    float fMin = pLabel->getMinDistanceBeforeDragStart();

    // Not draggable: no drag however far the press moves.
    auto vecTouches = touchAt(300, 300);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    vecTouches = touchAt(300 + fMin + 1.0f, 300);
    // Moves in this test go straight to the plane, not through the window.
    plane()->onTouchMove(vecTouches);
    EXPECT_FALSE(pDragDrop->isDragging());
    vecTouches = touchAt(300, 300);
    pWindow->onTouchUp(vecTouches);

    pLabel->setBoolProp(PropertyIsDraggable, true);
    // The clock is set once and never advanced, so every release below falls within the
    // double-click time.
    setClock0(90000);
    pWindow->myActions.clear();
    // This click is the first of a would-be pair with the drop below.
    clickAt(pWindow, 300, 300);
    vecTouches = touchAt(300, 300);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    vecTouches = touchAt(300 + fMin, 300);
    plane()->onTouchMove(vecTouches);
    EXPECT_FALSE(pDragDrop->isDragging()) << "exactly the minimum distance is not enough";
    vecTouches = touchAt(300 + fMin + 0.5f, 300);
    plane()->onTouchMove(vecTouches);
    // The drag starts only past the threshold: fMin is not enough, fMin plus 0.5 is.
    EXPECT_TRUE(pDragDrop->isDragging());
    // The drop ends on the label itself at the same point as the first
    // click: a double click by time and place, but not after a drop.
    vecTouches = touchAt(300, 300);
    pWindow->onTouchUp(vecTouches);
    EXPECT_FALSE(pDragDrop->isDragging());
    // The drop's release did count as the second click: a third quick click
    // starts a new pair.
    clickAt(pWindow, 300, 300);
    // No release here, the drop included, is expected to have fired "dbl".
    for(const SInputAction& rAction : pWindow->myActions)
        EXPECT_NE(rAction.myAction, "dbl");
}

TEST_F(InputTest, InputBeforeThePlaneExistsIsIgnored)
{
    // A window made directly with no layer shown: press, release and key are all refused, and no
    // touch is kept.
    Window window(100, 100, false);
    auto vecTouches = touchAt(10, 10);
    window.onTouchDown(vecTouches, MouseButtonLeft);
    EXPECT_FALSE(window.onTouchUp(vecTouches));
    EXPECT_FALSE(window.onKeyDown('a', false, false, false, false));
    EXPECT_TRUE(window.getTouches().empty());
}

TEST_F(InputTest, AnUnchangedMoveDoesNotReachThePlane)
{
    ActionWindow* pWindow = openMain();
    auto vecTouches = touchAt(300, 200);
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    vecTouches = touchAt(300, 200);
    // A move to the point of the press returns false; one pixel over returns true.
    EXPECT_FALSE(pWindow->onTouchMove(vecTouches));
    vecTouches = touchAt(301, 200);
    EXPECT_TRUE(pWindow->onTouchMove(vecTouches));
    vecTouches = touchAt(301, 200);
    pWindow->onTouchUp(vecTouches);
}
