/*
 * Drives the native window host through the headless backend. It covers opening and placing
 * windows, frame stepping and rendering, closing, quitting and title changes from other threads,
 * the colour panel, and density scaling. HostCountingWindow records size reports, timer ticks and
 * accepted colours, and the factory makes every opened window one of these. Each test opens
 * windows through Application, reaches the native window via hostNativeOf, then drives the backend
 * or EventLoop. Closes, posted titles and panel answers reach the windows only when
 * EventLoop::processEvents runs, so tests pump it before checking.
 */
#include "HeadlessDesktop.h"
#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "osx/BaseGLView.h"
#include "osx/BaseWindowController.h"
#include "osx/NativeWindowHost.h"
#include "osx/SMacFormWrapper.h"

#include "Platform/EventLoop.h"
#include "support/NativeColorPanelSetting.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeWindow.h"
#include "Platform/SPanelAnswer.h"
#include "Platform/SScreenInfo.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace VeltoUI;
using namespace Platform;

namespace
{
// A window that counts what the host tells it.
class HostCountingWindow : public Window
{
public:
    HostCountingWindow(int iWidth, int iHeight, bool bIsMainWindow) : Window(iWidth, iHeight, bIsMainWindow) { }
    // Counts reports and keeps the last size, then forwards to Window so the window still handles
    // the change.
    void onWindowSizeChanged(int iWidth, int iHeight) override
    {
        ++mySizeReports;
        myLastWidth = iWidth;
        myLastHeight = iHeight;
        Window::onWindowSizeChanged(iWidth, iHeight);
    }
    // Counts ticks before forwarding. The counter is atomic because a stepping thread may tick
    // while the test thread reads it.
    bool onTimerTickBegin() override
    {
        ++myTicks;
        return Window::onTimerTickBegin();
    }
    // Keeps each accepted colour instead of passing it on, so tests can check the values and the
    // count.
    void onAcceptNewColorFromPicker(const Color& rColor) override { myAcceptedColors.push_back(rColor); }
    int mySizeReports = 0;
    int myLastWidth = 0;
    int myLastHeight = 0;
    std::atomic<int> myTicks{0};
    std::vector<Color> myAcceptedColors;
};

class HostCountingFactory : public IWindowFactory
{
public:
    Window* allocateWindow(int /*iCollectionId*/, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        return new HostCountingWindow(iWidth, iHeight, bIsMainWindow);
    }
};

// Returns null when the window has no controller, as after it has closed.
NativeWindow* hostNativeOf(Window* pWindow)
{
    BaseWindowController* pController = findFormByWindow(pWindow);
    return pController ? pController->getNativeWindow() : nullptr;
}
} // namespace

class NativeWindowHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myBackend = VeltoTest::startHeadlessDesktop();
        ASSERT_NE(myBackend, nullptr);
        Application::getInstance()->setWindowFactory(new HostCountingFactory());
    }
    // Shuts the loop down before restoring the default factory, so no window outlives the fixture.
    void TearDown() override
    {
        EventLoop::shutdown();
        Application::getInstance()->setWindowFactory(new IWindowFactory());
    }

    HeadlessBackend* myBackend = nullptr;
};

TEST_F(NativeWindowHostTest, OpensPlacedWindowsWithTheirControllersAndFixedSize)
{
    // A 1000x700 main window with a minimum of 800x600. Placement on the headless screen puts it
    // at (220, 55), and the title passes through as UTF-8.
    Window* pMain = Application::openNewWindow(nullptr, -1, 1000, 700, false, false, 800, 600, "Main \xC3\xA9", -1, -1, true, nullptr, nullptr);
    ASSERT_NE(pMain, nullptr);
    NativeWindow* pNative = hostNativeOf(pMain);
    ASSERT_NE(pNative, nullptr);
    int iX = 0, iY = 0, iW = 0, iH = 0;
    pNative->getPosition(iX, iY);
    pNative->getSize(iW, iH);
    EXPECT_EQ(iX, 220);
    EXPECT_EQ(iY, 55);
    EXPECT_EQ(iW, 1000);
    EXPECT_EQ(iH, 700);
    EXPECT_EQ(pNative->getTitle(), "Main \xC3\xA9");
    int iMinW = 0, iMinH = 0;
    pNative->getMinimumSize(iMinW, iMinH);
    EXPECT_EQ(iMinW, 800);
    EXPECT_EQ(iMinH, 600);
    EXPECT_FALSE(pNative->isFixedSize());
    EXPECT_TRUE(pMain->getIsMainWindow());
    EXPECT_TRUE(pMain->getIsInitialized());
    // The window manager's main wrapper holds this window's controller, and the backend puts this
    // window in front.
    EXPECT_EQ(TWindowManager<SMacFormWrapper>::getInstance()->getMainWindow()->myController, findFormByWindow(pMain));
    EXPECT_EQ(myBackend->getFrontWindowId(), pNative->getId());
    // The first size report gave the window its pixel size.
    EXPECT_EQ(static_cast<HostCountingWindow*>(pMain)->myLastWidth, 1000);

    // Default parms apart from a fixed size and width -1. With those, the child comes out 800x600,
    // parented to the main window's native window because pMain is passed as parent.
    SWindowParms parms;
    parms.myIsFixedSize = true;
    parms.myWidth = -1;
    Window* pFixed = Application::openNewWindow(pMain, -1, parms.myWidth, parms.myHeight, false, parms.myIsFixedSize, parms.myMinWidth,
                                                parms.myMinHeight, parms.myTitle.c_str(), -1, -1, false, nullptr, nullptr);
    ASSERT_NE(pFixed, nullptr);
    NativeWindow* pFixedNative = hostNativeOf(pFixed);
    ASSERT_NE(pFixedNative, nullptr);
    EXPECT_TRUE(pFixedNative->isFixedSize());
    EXPECT_EQ(pFixedNative->getParent(), pNative);
    pFixedNative->getSize(iW, iH);
    EXPECT_EQ(iW, 800);
    EXPECT_EQ(iH, 600);
    EXPECT_FALSE(pFixed->getIsMainWindow());
}

TEST_F(NativeWindowHostTest, SteppedFramesTickAtSixtyAndRenderOnlyWhenDue)
{
    Window* pMain = Application::openNewWindow(nullptr, -1, 320, 200, false, false, -1, -1, "Frames", -1, -1, true, nullptr, nullptr);
    ASSERT_NE(pMain, nullptr);
    auto* pCounting = static_cast<HostCountingWindow*>(pMain);
    NativeWindow* pNative = hostNativeOf(pMain);
    ASSERT_NE(pNative, nullptr);
    BaseWindowController* pController = findFormByWindow(pMain);

    // The first frame: a large gap counts as 0.1 s.
    ASSERT_TRUE(myBackend->stepDisplayLink(*pNative, 0.5));
    const int iFirstTicks = pCounting->myTicks.load();
    EXPECT_GE(iFirstTicks, 5);
    EXPECT_LE(iFirstTicks, 6);
    const unsigned long long iSwaps = pNative->getSwapCount();
    EXPECT_EQ(pController->getNumRenderedFrames(), 1);

    // 35 ms: two ticks and a render; 8 ms later: no tick and no render.
    ASSERT_TRUE(myBackend->stepDisplayLink(*pNative, 0.035 + 0.0003));
    EXPECT_EQ(pCounting->myTicks.load(), iFirstTicks + 2);
    EXPECT_EQ(pNative->getSwapCount(), iSwaps + 1);
    ASSERT_TRUE(myBackend->stepDisplayLink(*pNative, 0.008));
    EXPECT_EQ(pCounting->myTicks.load(), iFirstTicks + 2);
    EXPECT_EQ(pNative->getSwapCount(), iSwaps + 1);
    EXPECT_EQ(pController->getNumRenderedFrames(), 2);

    // What was drawn can be read back.
    SImageRGBA frame;
    // Reading back gives the last frame at the window's 320x200 size.
    ASSERT_TRUE(pNative->readPixels(frame));
    EXPECT_EQ(frame.myWidth, 320);
    EXPECT_EQ(frame.myHeight, 200);
}

TEST_F(NativeWindowHostTest, CloseTwiceOnlyLogsAndOtherWindowsHearTheirSize)
{
    Window* pMain = Application::openNewWindow(nullptr, -1, 640, 480, false, false, -1, -1, "Main", -1, -1, true, nullptr, nullptr);
    Window* pSecond = Application::openNewWindow(nullptr, -1, 300, 200, false, false, -1, -1, "Second", -1, -1, false, nullptr, nullptr);
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(pSecond, nullptr);
    auto* pCountingMain = static_cast<HostCountingWindow*>(pMain);
    const int iReportsBefore = pCountingMain->mySizeReports;
    const long long iSecondId = pSecond->getWindowId();

    // Captures log output while in scope, so the messages of both close calls can be checked.
    VeltoCore::Logger::Capture capture;
    // The first close returns true and logs its progress. A second close of the same window
    // returns false and only logs.
    EXPECT_TRUE(gCloseWindow(pSecond));
    EXPECT_TRUE(capture.contains("gCloseWindow - pNativeWindow is valid = YES"));
    EXPECT_TRUE(capture.contains("gCloseWindow done"));
    EXPECT_FALSE(gCloseWindow(pSecond));
    EXPECT_TRUE(capture.contains("gCloseWindow - should close is false"));
    // Nothing closes inside the call: the window still exists.
    EXPECT_EQ(TWindowManager<Window>::getInstance()->getWindowById(iSecondId), pSecond);

    // After one pass the window and its controller are gone, and one wrapper remains. The main
    // window got exactly one more size report, carrying its own 640x480.
    EventLoop::processEvents(0.0);
    EXPECT_EQ(TWindowManager<Window>::getInstance()->getWindowById(iSecondId), nullptr);
    EXPECT_EQ(findFormByWindow(pSecond), nullptr);
    EXPECT_EQ(pCountingMain->mySizeReports, iReportsBefore + 1);
    EXPECT_EQ(pCountingMain->myLastWidth, 640);
    EXPECT_EQ(pCountingMain->myLastHeight, 480);
    EXPECT_EQ(TWindowManager<SMacFormWrapper>::getInstance()->getObjects().size(), 1u);
}

TEST_F(NativeWindowHostTest, QuitFromTheFrameThreadWithTheLockHeldClosesEverythingAndLeavesTheLockAlone)
{
    Window* pMain = Application::openNewWindow(nullptr, -1, 200, 100, false, false, -1, -1, "Main", -1, -1, true, nullptr, nullptr);
    ASSERT_NE(pMain, nullptr);
    NativeWindow* pNative = hostNativeOf(pMain);
    ASSERT_NE(pNative, nullptr);

    // As the built-in quit action does on the frame-loop thread.
    std::thread frameThread([] {
        Application::lockGlobal();
        Application::lockGlobal();
        Application::quitApp();
        Application::unlockGlobal();
        Application::unlockGlobal();
    });
    frameThread.join();
    // The lock is free again: quitting neither kept nor dropped a level.
    std::thread probe([] {
        Application::lockGlobal();
        Application::unlockGlobal();
    });
    probe.join();

    // The pass after the quit returns false, with no wrappers, no main window and no loop windows
    // left.
    EXPECT_FALSE(EventLoop::processEvents(0.0));
    EXPECT_TRUE(TWindowManager<SMacFormWrapper>::getInstance()->getObjects().empty());
    EXPECT_EQ(TWindowManager<Window>::getInstance()->getMainWindow(), nullptr);
    EXPECT_TRUE(EventLoop::getWindows().empty());
}

TEST_F(NativeWindowHostTest, FramesInputAndAClosingWindowRunTogether)
{
    Window* pMain = Application::openNewWindow(nullptr, -1, 160, 120, false, false, -1, -1, "Main", -1, -1, true, nullptr, nullptr);
    Window* pOther = Application::openNewWindow(nullptr, -1, 160, 120, false, false, -1, -1, "Other", -1, -1, false, nullptr, nullptr);
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(pOther, nullptr);
    NativeWindow* pNative = hostNativeOf(pMain);
    NativeWindow* pOtherNative = hostNativeOf(pOther);
    ASSERT_NE(pNative, nullptr);
    ASSERT_NE(pOtherNative, nullptr);

    // Lets the stepper stop early once input is done. Even without it, the stepper runs at most
    // forty steps.
    std::atomic<bool> bStop{false};
    // Only the window that stays open is stepped from here: the platform
    // hands out window pointers to the main thread alone.
    std::thread stepper([&] {
        for(int i = 0; i < 40 && !bStop.load(); ++i)
            myBackend->stepDisplayLink(*pNative, 0.0171);
    });
    // The closing window's own link runs on its own thread meanwhile.
    myBackend->stepDisplayLink(*pOtherNative, 0.0);
    std::thread injector([&] {
        for(int i = 0; i < 40; ++i)
            myBackend->injectMouse(*pNative, InputEventMouseMove, static_cast<float>(i), 10.0f);
    });
    // The other window closes from a frame-thread style request while frames run.
    Application::lockGlobal();
    gCloseWindow(pOther);
    Application::unlockGlobal();
    for(int i = 0; i < 20; ++i)
        EventLoop::processEvents(0.001);
    injector.join();
    bStop.store(true);
    stepper.join();
    // A final pass handles whatever the threads left queued before the checks.
    EventLoop::processEvents(0.0);
    EXPECT_EQ(findFormByWindow(pOther), nullptr);
    EXPECT_NE(findFormByWindow(pMain), nullptr);
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);
}

TEST_F(NativeWindowHostTest, TitleChangesAndDisplayLocksFromAnotherThreadRaceACloseSafely)
{
    Window* pMain = Application::openNewWindow(nullptr, -1, 160, 120, false, false, -1, -1, "Main", -1, -1, true, nullptr, nullptr);
    Window* pOther = Application::openNewWindow(nullptr, -1, 160, 120, false, false, -1, -1, "Other", -1, -1, false, nullptr, nullptr);
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(pOther, nullptr);
    NativeWindow* pNative = hostNativeOf(pMain);
    ASSERT_NE(pNative, nullptr);

    // On the main thread a title applies at once.
    gSetWindowTitle(pMain, "Now");
    EXPECT_EQ(pNative->getTitle(), "Now");

    std::atomic<bool> bStop{false};
    // Frames of the main window hold its context, then the global lock.
    std::thread stepper([&] {
        while(!bStop.load())
            myBackend->stepDisplayLink(*pNative, 0.0171);
    });
    // A host thread renames both windows (the other one closes meanwhile;
    // its pointer is only compared) and draws into the main view.
    std::thread renamer([&] {
        for(int i = 0; i < 100; ++i)
        {
            gSetWindowTitle(pOther, "Closing");
            gSetWindowTitle(pMain, ("Main " + std::to_string(i)).c_str());
            gBringWindowToFront(pMain);
            Application::lockGlobalDisplay();
            Application::lockGlobal();
            Application::unlockGlobal();
            Application::unlockGlobalDisplay();
        }
    });
    Application::lockGlobal();
    gCloseWindow(pOther);
    Application::unlockGlobal();
    for(int i = 0; i < 20; ++i)
        EventLoop::processEvents(0.001);
    renamer.join();
    bStop.store(true);
    stepper.join();
    // The titles posted from the host thread arrive in order on the main
    // thread; the closed window's are dropped.
    EventLoop::processEvents(0.0);
    // The last title posted, at i = 99, is the one that sticks, and the closed window's posts are
    // dropped.
    EXPECT_EQ(pNative->getTitle(), "Main 99");
    EXPECT_EQ(findFormByWindow(pOther), nullptr);
    EXPECT_EQ(EventLoop::getWindows().size(), 1u);
}

TEST_F(NativeWindowHostTest, TheColourPanelHandsTheChosenColourToTheAskingWindowLater)
{
    // The desktop's panel, as the user's settings chose.
    VeltoTest::NativeColorPanelSetting nativePanel(true);
    auto* pMain = static_cast<HostCountingWindow*>(
        Application::openNewWindow(nullptr, -1, 160, 120, false, false, -1, -1, "Main", -1, -1, true, nullptr, nullptr));
    ASSERT_NE(pMain, nullptr);
    SPanelAnswer chosen;
    chosen.myResult = PanelResultChosen;
    chosen.myColor = SColorRGBA{0.2f, 0.4f, 0.6f, 0.5f};
    // The backend answers the next panel request with this colour, whose alpha is 0.5.
    myBackend->queuePanelAnswer(chosen);

    Window::Color colStart(1.0f, 0.5f, 0.25f, 0.3f);
    Window::Color colImmediate(9.0f, 9.0f, 9.0f, 9.0f);
    // Records the element name and returns without touching colImmediate. It posts a colour
    // request with the start colour but alpha 1, and the window receives the answer only on the
    // next pass, with its alpha also set to 1.
    Application::getColorFromColorPicker(colStart, "swatchA", pMain->getWindowId(), colImmediate);
    EXPECT_EQ(Application::theColorUiElemName, "swatchA");
    EXPECT_EQ(colImmediate.r, 9.0f) << "no colour is known at once";
    ASSERT_FALSE(myBackend->getPanelRequests().empty());
    const SPanelRequest request = myBackend->getPanelRequests().back();
    EXPECT_EQ(request.myKind, PanelKindColor);
    EXPECT_EQ(request.myColor.myRed, 1.0f);
    EXPECT_EQ(request.myColor.myBlue, 0.25f);
    EXPECT_EQ(request.myColor.myAlpha, 1.0f) << "the panel shows no alpha";
    EXPECT_TRUE(pMain->myAcceptedColors.empty()) << "the call returns before the user chooses";
    EventLoop::processEvents(0.0);
    ASSERT_EQ(pMain->myAcceptedColors.size(), 1u);
    EXPECT_EQ(pMain->myAcceptedColors[0].g, 0.4f);
    EXPECT_EQ(pMain->myAcceptedColors[0].a, 1.0f);

    // A cancelled panel and a window that is gone receive nothing.
    myBackend->queuePanelAnswer(SPanelAnswer{});
    Application::getColorFromColorPicker(colStart, "swatchB", pMain->getWindowId(), colImmediate);
    myBackend->queuePanelAnswer(chosen);
    Application::getColorFromColorPicker(colStart, "swatchC", pMain->getWindowId() + 100, colImmediate);
    EventLoop::processEvents(0.0);
    EXPECT_EQ(pMain->myAcceptedColors.size(), 1u);
    EXPECT_EQ(Application::theColorUiElemName, "swatchC");
}

TEST_F(NativeWindowHostTest, RunOpensTheMainWindowInPointsAndSizesArrivesInPixelsAtDensityTwo)
{
    // A 1440x900 screen at density 2.
    SScreenInfo screen;
    screen.myIsValid = true;
    screen.myWidth = screen.myUsableWidth = 1440;
    screen.myHeight = screen.myUsableHeight = 900;
    screen.myDensity = 2.0f;
    myBackend->setScreen(screen);
    ASSERT_TRUE(VeltoCore::setScreenDensityFactor(2.0f));

    SWindowParms parms;
    parms.myWidth = 1600;
    parms.myHeight = 1200;
    parms.myTitle = "Dense";
    // The requested 1600x1200 pixels open as an 800x600 native window in points, while the window
    // hears its size in pixels.
    run(parms);
    VeltoCore::resetScreenDensityFactor();

    Window* pMain = TWindowManager<Window>::getInstance()->getMainWindow();
    ASSERT_NE(pMain, nullptr);
    NativeWindow* pNative = hostNativeOf(pMain);
    ASSERT_NE(pNative, nullptr);
    int iW = 0, iH = 0;
    pNative->getSize(iW, iH);
    EXPECT_EQ(iW, 800);
    EXPECT_EQ(iH, 600);
    auto* pCounting = static_cast<HostCountingWindow*>(pMain);
    EXPECT_EQ(pCounting->myLastWidth, 1600);
    EXPECT_EQ(pCounting->myLastHeight, 1200);

    // A resize in points reaches the window in pixels.
    ASSERT_TRUE(myBackend->resizeWindow(*pNative, 500, 400));
    EventLoop::processEvents(0.0);
    EXPECT_EQ(pCounting->myLastWidth, 1000);
    EXPECT_EQ(pCounting->myLastHeight, 800);
    EXPECT_FLOAT_EQ(pMain->getWidth(), 1000.0f);
}
