// Input through the host: events injected into the headless backend travel
// the event loop, the view, the controller's translation and the global lock
// to the Window and its elements; a press runs its tracking loop; leaving,
// closing and quitting while a button is held.

#include "HeadlessDesktop.h"
#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIPlane.h"
#include "osx/BaseWindowController.h"
#include "osx/MacCursorManager.h"
#include "osx/NativeWindowHost.h"

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeWindow.h"
#include "Platform/SPanelAnswer.h"
#include "Platform/SScreenInfo.h"

#include "ui/InputTestSupport.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VeltoUI;
using namespace Platform;

// The input fixture's text boxes are of the probe type the element tests
// define: registered here too, so that the windows built from it are whole.
static const ::testing::Environment* const g_pHostInputProbeEnvironment =
    ::testing::AddGlobalTestEnvironment(new VeltoTest::InputEnvironment());

namespace HostInputTesting
{
// One key event as the window's key hooks receive it: myIsDown tells a press
// (onKeyDownBeforeUISubclass) from a release (onKeyUpSubclass), and the four flags are the hooks'
// modifier arguments in their order. The defaulted == lets the tests compare whole recorded
// sequences with EXPECT_EQ.
struct SHostKey
{
    bool myIsDown;
    // The key code the hook got: a character such as 'A', 0 for a modifier key pressed alone, or a
    // special value such as SpecialKeyEscape, as the tests expect.
    int myKey;
    bool myCommand;
    bool myAlt;
    bool myShift;
    bool myControl;
    bool operator==(const SHostKey&) const = default;
};

// Records what the host hands it; takes every action except the built-in
// ones a test wants the plane to run.
class HostInputWindow : public Window
{
public:
    using Window::Window;
    // Logs "source id:action", with "-" for a null source and ":R" appended only for the right
    // button. Returning true takes the action. The return is false for "quitApp",
    // "uiaDebugOpenNewWindow" and any action starting with "uiaSetLinkedElemValueTo" (rfind at
    // position 0 is a prefix test), so the plane runs its built-in handling for those. The
    // window-operation and file-action tests depend on that.
    bool processActionSubclass(UIElement* pSource, const std::string& strAction, const char*, int, int, int, MouseButtonType eButton) override
    {
        myActions.push_back((pSource ? pSource->getId() : std::string("-")) + ":" + strAction + (eButton == MouseButtonRight ? ":R" : ""));
        return strAction != "quitApp" && strAction != "uiaDebugOpenNewWindow" && strAction.rfind("uiaSetLinkedElemValueTo", 0) != 0;
    }
    // Returning false declines the key, so normal processing goes on after the press is logged.
    bool onKeyDownBeforeUISubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl, bool) override
    {
        myKeys.push_back({true, iKey, bCommand, bAlt, bShift, bControl});
        return false;
    }
    bool onKeyUpSubclass(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override
    {
        myKeys.push_back({false, iKey, bCommand, bAlt, bShift, bControl});
        return false;
    }
    // The release is logged with its point before the base class runs it, so the button's click
    // handling still happens.
    bool onTouchUp(std::vector<STouchInfo>& vecTouches) override
    {
        myPointer.push_back("up " + hostPoint(vecTouches));
        return Window::onTouchUp(vecTouches);
    }
    void onTouchLeave() override
    {
        myPointer.push_back("leave");
        Window::onTouchLeave();
    }
    // A glide is a pointer move with no button held. The base class still runs so the cursor
    // position updates.
    void onCursorGlide(std::vector<STouchInfo>& vecTouches) override
    {
        myPointer.push_back("glide " + hostPoint(vecTouches));
        Window::onCursorGlide(vecTouches);
    }
    void onMouseWheel(VeltoCore::SVector2D& svPosition, float fDelta) override
    {
        myWheel.push_back(fDelta);
        Window::onMouseWheel(svPosition, fDelta);
    }
    // Formats the single touch as "x,y" with each coordinate truncated to int, for example 450.0
    // and 330.0 give "450,330". The result is "?" when there is not exactly one touch or its id is
    // not 1, so a "?" in a log shows the host sent something else.
    static std::string hostPoint(const std::vector<STouchInfo>& vecTouches)
    {
        if(vecTouches.size() != 1 || vecTouches[0].id != 1)
            return "?";
        return std::to_string(static_cast<int>(vecTouches[0].x)) + "," + std::to_string(static_cast<int>(vecTouches[0].y));
    }
    // The logs are appended in the order the host delivers events, so the tests can compare whole
    // sequences.
    std::vector<std::string> myActions;
    std::vector<SHostKey> myKeys;
    std::vector<std::string> myPointer;
    std::vector<float> myWheel;
};

// Application creates windows through this factory, so every window opened while it is installed
// is a HostInputWindow. SetUp's static_cast relies on this. The first argument is ignored.
class HostInputFactory : public IWindowFactory
{
public:
    Window* allocateWindow(int, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        return new HostInputWindow(iWidth, iHeight, bIsMainWindow);
    }
};

class HostInputTest : public ::testing::Test
{
protected:
    // The factory must be installed before the window is opened. KeyManager is reset so that key
    // or modifier state left by an earlier test does not reach this one.
    void SetUp() override
    {
        myBackend = VeltoTest::startHeadlessDesktop();
        ASSERT_NE(myBackend, nullptr);
        Application::getInstance()->setWindowFactory(new HostInputFactory());
        KeyManager::getInstance()->resetAll();
        // The input fixture: 800 x 600, layer "main" with the button "go" at (300, 200).
        myWindow = static_cast<HostInputWindow*>(Application::openNewWindow(
            nullptr, VeltoTest::uiFixtureCollection("input.xml"), 800, 600, false, false, -1, -1, "Input", -1, -1, true, nullptr, "main"));
        // The window is opened from the "input.xml" fixture collection with the "main" layer.
        ASSERT_NE(myWindow, nullptr);
        // The controller found for the Window owns the native window, and the backend injects
        // events into that native window.
        BaseWindowController* pController = findFormByWindow(myWindow);
        ASSERT_NE(pController, nullptr);
        myNative = pController->getNativeWindow();
        // The width confirms the host's size report reached the Window before input is sent.
        ASSERT_EQ(myWindow->getWidth(), 800.0f);
        // Frames until the first layer has faded in and takes input.
        for(int i = 0; i < 30; ++i)
            myBackend->stepDisplayLink(*myNative, 1.0 / 30.0);
        // Until the layer is shown, a press at the button's position would not reach it.
        ASSERT_TRUE(myWindow->getUIPlane()->getIsLayerShown("main"));
    }
    // Shutting the event loop down closes whatever windows remain. A plain IWindowFactory is put
    // back so later tests do not get HostInputWindow.
    void TearDown() override
    {
        EventLoop::shutdown();
        Application::getInstance()->setWindowFactory(new IWindowFactory());
    }
    // Events are only queued on the backend. Nothing reaches the Window until a test calls
    // EventLoop::processEvents.
    void mouse(InputEventType eType, float fX, float fY, PointerButtonType eButton = PointerButtonLeft)
    {
        myBackend->injectMouse(*myNative, eType, fX, fY, eButton);
    }
    void key(InputEventType eType, KeyType eKey, uint32_t iCharacter, uint32_t iModifiers)
    {
        myBackend->injectKey(*myNative, eType, eKey, iCharacter, iModifiers);
    }
    // The dynamic_cast yields null if "go" is missing or is not a button, which is why the tests
    // assert non-null before using it.
    UIButtonElement* go() const
    {
        return dynamic_cast<UIButtonElement*>(myWindow->getUIPlane()->getElementByIdInternal("go", true, true));
    }

    HeadlessBackend* myBackend = nullptr;
    HostInputWindow* myWindow = nullptr;
    NativeWindow* myNative = nullptr;
};
} // namespace HostInputTesting

using namespace HostInputTesting;

// Left and right clicks on the button each fire its own action once. The middle button fires none.
// After the releases, the button is no longer pushed and no touches remain.
TEST_F(HostInputTest, ClicksThroughTheHostFireTheButtonsActionsWithTheirButton)
{
    mouse(InputEventMouseDown, 300, 200);
    mouse(InputEventMouseUp, 300, 200);
    mouse(InputEventMouseDown, 300, 200, PointerButtonRight);
    mouse(InputEventMouseUp, 300, 200, PointerButtonRight);
    // The middle button presses nothing.
    mouse(InputEventMouseDown, 300, 200, PointerButtonMiddle);
    mouse(InputEventMouseUp, 300, 200, PointerButtonMiddle);
    // processEvents returns true while the application keeps running. After a quit it returns
    // false, as the quit test shows.
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    // Only two entries: the middle press and release added nothing to the log.
    EXPECT_EQ(myWindow->myActions, (std::vector<std::string>{"go:myAction", "go:rightAction:R"}));
    ASSERT_NE(go(), nullptr);
    EXPECT_FALSE(go()->getIsPushed());
    EXPECT_TRUE(myWindow->getTouches().empty());
}

// A press on the button starts a tracking loop. That loop consumes the drags, key and wheel queued
// behind the press until the release, and the move after the release is handled as a glide again.
TEST_F(HostInputTest, TheTrackingLoopTakesDragsKeysAndWheelUntilTheRelease)
{
    mouse(InputEventMouseDown, 300, 200);
    mouse(InputEventMouseDrag, 350, 220);
    key(InputEventKeyDown, KeyCharacter, 'a', ModifierShift);
    // The 25.0 injected here reaches onMouseWheel as 2.5, as the assertion below expects.
    myBackend->injectWheel(*myNative, 350, 220, 25.0f, true);
    mouse(InputEventMouseMove, 10, 10); // dropped while the button is held
    mouse(InputEventMouseDrag, 450, 330);
    // The release is at (450, 330), off the button, so the click is not fired.
    mouse(InputEventMouseUp, 450, 330);
    // After the release, moves are glides again.
    mouse(InputEventMouseMove, 20, 30);
    EXPECT_TRUE(EventLoop::processEvents(0.0));

    EXPECT_TRUE(myWindow->myActions.empty()) << "released away from the button: no click";
    ASSERT_EQ(myWindow->myKeys.size(), 1u);
    // 'a' typed with Shift arrives as 'A' with only the shift flag set.
    EXPECT_EQ(myWindow->myKeys[0], (SHostKey{true, 'A', false, false, true, false}));
    ASSERT_EQ(myWindow->myWheel.size(), 1u);
    EXPECT_FLOAT_EQ(myWindow->myWheel[0], 2.5f);
    // Drags while the button is held are not logged as glides, and the move to (10, 10) is absent,
    // so only the release and the later glide appear.
    EXPECT_EQ(myWindow->myPointer, (std::vector<std::string>{"up 450,330", "glide 20,30"}));
    // The cursor position follows the last glide, which was at (20, 20 → 30); its x is 20.
    EXPECT_EQ(myWindow->getCursorPos().x, 20.0f);
    EXPECT_FALSE(myWindow->getTouches().size() > 0);
}

// With only a press queued, the pass returns without waiting for a release. The button stays
// pushed with one touch, and the controller reports no tracking.
TEST_F(HostInputTest, APressWithoutReleaseReturnsAndALaterReleaseStillClicks)
{
    mouse(InputEventMouseDown, 300, 200);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    ASSERT_NE(go(), nullptr);
    EXPECT_TRUE(go()->getIsPushed());
    EXPECT_EQ(myWindow->getTouches().size(), 1u);
    EXPECT_FALSE(findFormByWindow(myWindow)->getIsTracking());

    // The release delivered on a later pass still completes the click, firing the action once and
    // clearing the touch.
    mouse(InputEventMouseUp, 300, 200);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(myWindow->myActions, (std::vector<std::string>{"go:myAction"}));
    EXPECT_TRUE(myWindow->getTouches().empty());
}

TEST_F(HostInputTest, ClosingOrQuittingWhileAButtonIsHeldEndsTheTrackingLoop)
{
    // A close request queued behind the press: the loop ends, the window
    // closes after the press handler returned, and the release that follows
    // finds no window.
    mouse(InputEventMouseDown, 300, 200);
    myBackend->injectCloseRequest(*myNative);
    mouse(InputEventMouseUp, 300, 200);
    EventLoop::processEvents(0.0);
    EventLoop::processEvents(0.0);
    // The controller lookup fails once the window has closed, and the event loop holds no native
    // windows.
    EXPECT_EQ(findFormByWindow(myWindow), nullptr);
    EXPECT_TRUE(EventLoop::getWindows().empty());

    // Quitting from a posted task while a press is tracked.
    Window* pSecond = Application::openNewWindow(nullptr, VeltoTest::uiFixtureCollection("input.xml"), 800, 600, false, false, -1, -1,
                                                 "Second", -1, -1, true, nullptr, "main");
    ASSERT_NE(pSecond, nullptr);
    NativeWindow* pNative = findFormByWindow(pSecond)->getNativeWindow();
    // The press is queued on the second window, and the quit is posted after it, so the quit runs
    // while that press is being handled.
    myBackend->injectMouse(*pNative, InputEventMouseDown, 300, 200, PointerButtonLeft);
    EventLoop::post([] { Application::quitApp(); });
    // The pass returns false because the quit was requested. The quit closed every window,
    // including the one tracking the press.
    EXPECT_FALSE(EventLoop::processEvents(0.0));
    EXPECT_TRUE(EventLoop::getWindows().empty());
}

// Ctrl is reported as the command flag. A key code of 0 marks a modifier pressed alone. The 'x'
// release carries no modifiers even while Ctrl is held. Ctrl's own release carries the command
// flag. Escape arrives as SpecialKeyEscape.
TEST_F(HostInputTest, ModifierKeysAloneAndReleasesCarryOnlyWhatChanged)
{
    key(InputEventKeyDown, KeyControlLeft, 0, ModifierControl);
    key(InputEventKeyDown, KeyCharacter, 'x', ModifierControl);
    key(InputEventKeyUp, KeyCharacter, 'x', ModifierControl);
    key(InputEventKeyUp, KeyControlLeft, 0, ModifierNone);
    key(InputEventKeyDown, KeyEscape, 0, ModifierNone);
    key(InputEventKeyUp, KeyEscape, 0, ModifierNone);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    const std::vector<SHostKey> vecExpected{
        {true, 0, true, false, false, false},            // Ctrl (the command modifier) alone
        {true, 'x', true, false, false, false},          //
        {false, 'x', false, false, false, false},        // released while Ctrl stays held
        {false, 0, true, false, false, false},           // Ctrl let go
        {true, SpecialKeyEscape, false, false, false, false},
        {false, SpecialKeyEscape, false, false, false, false},
    };
    EXPECT_EQ(myWindow->myKeys, vecExpected);
}

// When the pointer leaves the view, the host sends a release at (-100, -100), far outside, then a
// leave, then a glide to the same point. No button was pressed, so the release fires nothing.
TEST_F(HostInputTest, LeavingTheViewReleasesFarOutsideThenLeavesAndGlides)
{
    mouse(InputEventMouseMove, 300, 200);
    mouse(InputEventMouseLeave, 0, 0);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(myWindow->myPointer, (std::vector<std::string>{"glide 300,200", "up -100,-100", "leave", "glide -100,-100"}));
    EXPECT_EQ(myWindow->getCursorPos().x, -100.0f);
    EXPECT_TRUE(myWindow->myActions.empty());
}

TEST_F(HostInputTest, WindowOperationsReachTheNativeWindowAndPendingClosesAct)
{
    // The title's UTF-8 bytes must reach the native window unchanged.
    myWindow->setTitle("Ti\xC3\xA9");
    EXPECT_EQ(myNative->getTitle(), "Ti\xC3\xA9");
    VeltoCore::SVector2D svScreen;
    myWindow->convertWindowCoordsToScreenCoords(VeltoCore::SVector2D(0.0f, 0.0f), svScreen);
    EXPECT_GT(svScreen.x, 0.0f) << "a window centred on the screen is not at its corner";
    EXPECT_NE(dynamic_cast<MacCursorManager*>(myWindow->getCursorManager()), nullptr);

    // The debugging window opens as a child of the window that fired it. The
    // tests have no file for its collection, which is reported by path.
    {
        // Logger::Capture gathers what is logged until the end of this block.
        VeltoCore::Logger::Capture capture;
        // With a null source and the window declining this action, the plane runs it and opens the
        // debugging window.
        myWindow->getUIPlane()->processAction(nullptr, "uiaDebugOpenNewWindow", nullptr, VeltoCore::PropertyNone,
                                              VeltoCore::PropertyNone, VeltoCore::PropertyNone, MouseButtonLeft);
        EXPECT_TRUE(capture.contains("collection 206 ('ResourceColorPicker') is missing: "));
    }
    // The main window and its new child. back() is the most recently opened one.
    ASSERT_EQ(EventLoop::getWindows().size(), 2u);
    NativeWindow* pChild = EventLoop::getWindows().back();
    EXPECT_EQ(pChild->getParent(), myNative);
    int iChildWidth = 0;
    int iChildHeight = 0;
    pChild->getSize(iChildWidth, iChildHeight);
    EXPECT_EQ(iChildWidth, 1200);
    EXPECT_EQ(iChildHeight, 900);

    // The built-in quit action (the window declines it, the plane runs it).
    myWindow->getUIPlane()->processAction(nullptr, "quitApp", nullptr, VeltoCore::PropertyNone, VeltoCore::PropertyNone,
                                          VeltoCore::PropertyNone, MouseButtonLeft);
    // quitApp only records the request. Nothing closes here, and isQuitRequested reports it.
    EXPECT_TRUE(EventLoop::isQuitRequested());
}

// Setting a closing type does nothing at once. The next display-link frame acts on it by
// suppressing further closing, and the following event pass closes the window without requesting a
// quit.
TEST_F(HostInputTest, AClosingTypeActsOnTheNextFrame)
{
    // beginClosing is called between lockGlobal and unlockGlobal, in line with the global lock the
    // host takes around its calls into the Window.
    Application::lockGlobal();
    myWindow->beginClosing(ClosingWindow);
    Application::unlockGlobal();
    // stepDisplayLink returns true for a frame that ran, and in that frame the pending close was
    // taken up.
    EXPECT_TRUE(myBackend->stepDisplayLink(*myNative, 0.02));
    EXPECT_TRUE(myWindow->getIsCloseSuppressed());
    EventLoop::processEvents(0.0);
    EXPECT_EQ(findFormByWindow(myWindow), nullptr);
    EXPECT_FALSE(EventLoop::isQuitRequested());
}

TEST_F(HostInputTest, FileActionsPutTheChosenPathIntoTheLinkedElement)
{
    UIPlane* pPlane = myWindow->getUIPlane();
    UIElement* pSource = go();
    UIElement* pLabel = pPlane->getElementByIdInternal("label", true, true);
    ASSERT_NE(pLabel, nullptr);
    // The actions are fired with "go" as the source, since its PropertyLinkTo names the element
    // that receives the path.
    auto fire = [&](const char* pcsAction) {
        pPlane->processAction(pSource, pcsAction, nullptr, VeltoCore::PropertyNone, VeltoCore::PropertyNone, VeltoCore::PropertyNone,
                              MouseButtonLeft);
    };
    // Each queued answer is what the next panel returns, so it must be queued before the action
    // that opens the panel.
    auto answer = [&](PanelResultType eResult, std::vector<std::string> vecPaths) {
        SPanelAnswer panelAnswer;
        panelAnswer.myResult = eResult;
        panelAnswer.myPaths = std::move(vecPaths);
        myBackend->queuePanelAnswer(panelAnswer);
    };
    auto labelText = [&] {
        std::string strText;
        pLabel->getTextAsString(strText, nullptr);
        return strText;
    };

    // Without a linked element no panel opens.
    fire("uiaSetLinkedElemValueToFile");
    EXPECT_TRUE(myBackend->getPanelRequests().empty());

    // The link is a relative path from the button to its sibling "label".
    pSource->setStringProp(PropertyLinkTo, "../label");
    const std::string strOpened = std::string(VELTO_FIXTURES_DIR) + "/ui/input.xml";
    answer(PanelResultChosen, {strOpened});
    fire("uiaSetLinkedElemValueToFile");
    EXPECT_EQ(labelText(), strOpened);

    // A cancelled panel changes nothing; a chosen save path is taken.
    answer(PanelResultCancelled, {});
    fire("uiaSetLinkedElemValueToSaveFile");
    // A cancelled panel leaves the label's earlier text in place.
    EXPECT_EQ(labelText(), strOpened);
    const std::string strSaved = ::testing::TempDir() + "host-input-saved.txt";
    answer(PanelResultChosen, {strSaved});
    fire("uiaSetLinkedElemValueToSaveFile");
    EXPECT_EQ(labelText(), strSaved);
    // Three requests: two save panels plus the one open panel. The unlinked first fire made none.
    EXPECT_EQ(myBackend->getPanelRequests().size(), 3u);
}
