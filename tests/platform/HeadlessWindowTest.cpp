/*
 * Tests windows on the headless backend end to end. It covers placement on a virtual screen, point
 * and pixel sizes, titles and window order. It checks that input injected from any thread reaches
 * the handler in order on the main thread, and covers the tracking loop a press handler can run,
 * deferred closing, display link frames that draw into the window's GL context, and the context
 * lock. HeadlessWindowRecorder turns every handler call into a line of text and notes its thread.
 * The fixture opens windows through EventLoop, runs one pass to flush their startup events, then
 * clears the record. Each test therefore compares only the calls its own injections caused.
 */
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/INativeWindowHandler.h"
#include "Platform/NativeWindow.h"
#include "Platform/SInputEvent.h"

#include "VeltoCore/DateUtils.h"
#include "VeltoCore/Logger.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Platform;

// Writes every call it receives as a line of text, and the thread of each.
class HeadlessWindowRecorder : public INativeWindowHandler
{
public:
    // One entry per handler call, in the order received. myThreads holds the matching thread ids
    // at the same indexes.
    std::vector<std::string> myCalls;
    std::vector<std::thread::id> myThreads;
    // Set by tests whose mouse press runs a tracking loop.
    NativeWindow* myTrackedWindow = nullptr;
    // Set only when track() sees a mouse release; it stays false if the wait ends first.
    bool myTrackingEndedWithRelease = false;

    void onKeyDown(const SKeyEvent& rKey) override { key("keyDown", rKey); }
    void onKeyUp(const SKeyEvent& rKey) override { key("keyUp", rKey); }
    // The UTF-8 text is appended unchanged, so tests compare its bytes.
    void onTextInput(const char* pcsUtf8) override { add(std::string("text ") + pcsUtf8); }
    void onMouseDown(const SMouseEvent& rMouse) override
    {
        // The press is recorded before tracking starts, so it comes first in myCalls.
        mouse("down", rMouse);
        if(myTrackedWindow)
            track();
    }
    void onMouseUp(const SMouseEvent& rMouse) override { mouse("up", rMouse); }
    void onMouseDrag(const SMouseEvent& rMouse) override { mouse("drag", rMouse); }
    void onMouseMove(const SMouseEvent& rMouse) override { mouse("move", rMouse); }
    void onMouseWheel(const SMouseEvent& rMouse) override
    {
        // std::to_string prints a float with six decimals, e.g. 2.5 becomes "2.500000".
        add("wheel " + std::to_string(rMouse.myWheelDeltaY) + (rMouse.myIsPreciseWheel ? " precise" : " lines"));
    }
    void onMouseEnter(const SMouseEvent&) override { add("enter"); }
    void onMouseLeave(const SMouseEvent&) override { add("leave"); }
    void onResize(int iWidth, int iHeight, int iPixelWidth, int iPixelHeight) override
    {
        // Logical size, then pixel size. At density 1 the two match, as in "resize 50x20 50x20".
        add("resize " + std::to_string(iWidth) + "x" + std::to_string(iHeight) + " " + std::to_string(iPixelWidth) + "x" +
            std::to_string(iPixelHeight));
    }
    void onFocusGained() override { add("focus"); }
    void onClose() override { add("close"); }

private:
    void add(const std::string& strCall)
    {
        myCalls.push_back(strCall);
        myThreads.push_back(std::this_thread::get_id());
    }
    void key(const char* pcsWhat, const SKeyEvent& rKey)
    {
        // Key, character and modifiers are written as integers. 'a' gives 97, and a key with no
        // character gives 0.
        add(std::string(pcsWhat) + " " + std::to_string(rKey.myKey) + " " + std::to_string(rKey.myCharacter) + " mods " +
            std::to_string(rKey.myModifiers));
    }
    void mouse(const char* pcsWhat, const SMouseEvent& rMouse)
    {
        // Coordinates are truncated to whole numbers for the record.
        add(std::string(pcsWhat) + " " + std::to_string(static_cast<int>(rMouse.myX)) + "," +
            std::to_string(static_cast<int>(rMouse.myY)) + " button " + std::to_string(rMouse.myButton));
    }
    // The host's tracking loop after a press, reduced to its skeleton.
    void track()
    {
        SInputEvent event;
        // waitForTrackingEvent hands back input while the press lasts. A false return ends the
        // loop, as when no release is queued or a close is requested, so a press without a release
        // cannot hang.
        while(myTrackedWindow->waitForTrackingEvent(event))
        {
            add("tracked " + std::to_string(event.myType));
            // A release ends tracking at once, and later events go through the normal dispatch.
            if(event.myType == InputEventMouseUp)
            {
                myTrackingEndedWithRelease = true;
                return;
            }
        }
        add("tracking ended");
    }
};

class HeadlessWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EventLoop::initialize(BackendHeadless));
        // The headless backend supplies the inject and step calls used throughout.
        myBackend = EventLoop::getHeadlessBackend();
        ASSERT_NE(myBackend, nullptr);
    }
    void TearDown() override { EventLoop::shutdown(); }

    // Opens a window of the given point size and optionally attaches the handler. It then runs one
    // pass so the focus event the new window gets is not recorded.
    NativeWindow* open(int iWidth, int iHeight, HeadlessWindowRecorder* pHandler = nullptr)
    {
        SNativeWindowParms parms;
        parms.myWidth = iWidth;
        parms.myHeight = iHeight;
        NativeWindow* pWindow = EventLoop::createWindow(parms);
        if(pWindow && pHandler)
            pWindow->setHandler(pHandler);
        // The focus the new window gets is not what these tests look at.
        EventLoop::processEvents(0.0);
        if(pHandler)
        {
            // Cleared after that pass, so each test starts with an empty record.
            pHandler->myCalls.clear();
            pHandler->myThreads.clear();
        }
        return pWindow;
    }

    HeadlessBackend* myBackend = nullptr;
    // Outlives TearDown, which closes the windows still open.
    HeadlessWindowRecorder handler;
};

TEST_F(HeadlessWindowTest, OpensAtItsPlaceOnTheVirtualScreenWithPointAndPixelSizes)
{
    SScreenInfo screen;
    screen.myIsValid = true;
    screen.myWidth = 1440;
    screen.myHeight = 900;
    // The usable area starts 25 below the screen's top and is 875 high, so window y positions are
    // offset by 25.
    screen.myUsableY = 25;
    screen.myUsableWidth = 1440;
    screen.myUsableHeight = 875;
    // Density 2 makes each point two pixels, so a 100x70 window is 200x140 in pixels.
    screen.myDensity = 2.0f;
    screen.myRefreshRate = 120.0;
    myBackend->setScreen(screen);

    SNativeWindowParms parms;
    // A multibyte UTF-8 title, to check that it comes back byte for byte.
    parms.myTitle = "Fen\xC3\xAAtre \xE2\x9C\x93";
    parms.myX = 220;
    parms.myY = 55;
    parms.myWidth = 100;
    parms.myHeight = 70;
    parms.myMinWidth = 80;
    parms.myMinHeight = 60;
    parms.myIsFixedSize = true;
    NativeWindow* pWindow = EventLoop::createWindow(parms);
    ASSERT_NE(pWindow, nullptr);

    int iWidth = 0, iHeight = 0, iX = 0, iY = 0;
    pWindow->getSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 100);
    EXPECT_EQ(iHeight, 70);
    pWindow->getPixelSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 200);
    EXPECT_EQ(iHeight, 140);
    EXPECT_EQ(pWindow->getBackingScale(), 2.0f);
    // x stays 220, while y 55 is measured from the usable area, giving 55 + 25 = 80 on the screen.
    pWindow->getPosition(iX, iY);
    EXPECT_EQ(iX, 220);
    EXPECT_EQ(iY, 80); // below the usable area's top edge
    float fX = 0.0f, fY = 0.0f;
    // Window point (10, 20) maps to (220 + 10, 80 + 20) = (230, 100).
    pWindow->convertToScreen(10.0f, 20.0f, fX, fY);
    EXPECT_EQ(fX, 230.0f);
    EXPECT_EQ(fY, 100.0f);
    pWindow->getMinimumSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 80);
    EXPECT_EQ(iHeight, 60);
    EXPECT_TRUE(pWindow->isFixedSize());
    EXPECT_EQ(pWindow->getTitle(), parms.myTitle);
    // The window's link takes the screen's 120 Hz refresh rate.
    EXPECT_EQ(pWindow->getDisplayLink().getRefreshRate(), 120.0);

    SImageRGBA frame;
    // readPixels returns the framebuffer at pixel size, 200 x 140.
    ASSERT_TRUE(pWindow->readPixels(frame));
    EXPECT_EQ(frame.myWidth, 200);
    EXPECT_EQ(frame.myHeight, 140);

    SScreenInfo seen;
    ASSERT_TRUE(EventLoop::getScreenOfWindow(*pWindow, seen));
    EXPECT_EQ(seen.myUsableHeight, 875);
    EXPECT_EQ(seen.myDensity, 2.0f);

    // A minimum size with a side that is not positive changes nothing, nor
    // does a null title.
    pWindow->setMinimumSize(0, 500);
    pWindow->getMinimumSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 80);
    pWindow->setTitle(nullptr);
    EXPECT_EQ(pWindow->getTitle(), parms.myTitle);

    // A new window comes to the front; bringToFront puts the first back there.
    NativeWindow* pOther = EventLoop::createWindow(SNativeWindowParms());
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(myBackend->getFrontWindowId(), pOther->getId());
    pWindow->bringToFront();
    EXPECT_EQ(myBackend->getFrontWindowId(), pWindow->getId());

    // An empty SScreenInfo means no screen. getMainScreen then fails and resets its output, so the
    // 1440 usable width seen earlier becomes 0.
    myBackend->setScreen(SScreenInfo());
    EXPECT_FALSE(EventLoop::getMainScreen(seen));
    EXPECT_EQ(seen.myUsableWidth, 0);
}

TEST_F(HeadlessWindowTest, InjectedEventsReachTheHandlerOnTheMainThreadInOrder)
{
    NativeWindow* pWindow = open(40, 30, &handler);
    ASSERT_NE(pWindow, nullptr);

    // Events are injected off the main thread. They are queued and reach the handler only during
    // the next processEvents on this thread.
    std::thread injector([&] {
        myBackend->injectKey(*pWindow, InputEventKeyDown, KeyCharacter, 'a', ModifierShift | ModifierControl);
        myBackend->injectText(*pWindow, "\xC3\xA9");
        // KeyF1 + 4 has no character, so it is recorded as 0 with no modifiers.
        myBackend->injectKey(*pWindow, InputEventKeyUp, static_cast<KeyType>(KeyF1 + 4));
        myBackend->injectMouse(*pWindow, InputEventMouseEnter, 1, 2);
        myBackend->injectMouse(*pWindow, InputEventMouseMove, 3, 4);
        myBackend->injectMouse(*pWindow, InputEventMouseDown, 5, 6, PointerButtonRight);
        myBackend->injectMouse(*pWindow, InputEventMouseUp, 5, 6, PointerButtonRight);
        myBackend->injectWheel(*pWindow, 7, 8, 2.5f, true);
        // A leave event carries -1, -1, and its coordinates are not recorded.
        myBackend->injectMouse(*pWindow, InputEventMouseLeave, -1, -1);
    });
    injector.join();
    // The resize is reported to the handler in the pass after the injected events, so it comes
    // last in the record.
    EXPECT_TRUE(myBackend->resizeWindow(*pWindow, 50, 20));
    EXPECT_TRUE(EventLoop::processEvents(0.0));

    const std::vector<std::string> vecExpected = {
        "keyDown " + std::to_string(KeyCharacter) + " 97 mods " + std::to_string(ModifierShift | ModifierControl),
        "text \xC3\xA9",
        "keyUp " + std::to_string(KeyF1 + 4) + " 0 mods 0",
        "enter",
        "move 3,4 button 0",
        "down 5,6 button 2",
        "up 5,6 button 2",
        "wheel 2.500000 precise",
        "leave",
        "resize 50x20 50x20",
    };
    EXPECT_EQ(handler.myCalls, vecExpected);
    // Every handler call ran on the test's main thread.
    for(std::thread::id thread : handler.myThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    // The current modifier state follows the keys.
    EXPECT_EQ(EventLoop::getModifierState(), ModifierNone);
    // The modifier state changes at injection, with no processEvents pass in between.
    myBackend->injectKey(*pWindow, InputEventKeyDown, KeyCapsLock, 0, ModifierCapsLock);
    EXPECT_EQ(EventLoop::getModifierState(), ModifierCapsLock);
    int iPixelWidth = 0, iPixelHeight = 0;
    pWindow->getPixelSize(iPixelWidth, iPixelHeight);
    EXPECT_EQ(iPixelWidth, 50);
    SImageRGBA frame;
    ASSERT_TRUE(pWindow->readPixels(frame));
    EXPECT_EQ(frame.myWidth, 50); // the framebuffer followed
}

TEST_F(HeadlessWindowTest, TrackingLoopTakesInputAndHandsWindowChangesToTheHandler)
{
    NativeWindow* pWindow = open(40, 30, &handler);
    ASSERT_NE(pWindow, nullptr);
    // Makes onMouseDown run track() on the press.
    handler.myTrackedWindow = pWindow;

    // Everything is queued before the pass. The press starts tracking, which takes the drag, the
    // Escape key and the release. The resize still reaches onResize during tracking, and the later
    // move arrives through normal dispatch.
    myBackend->injectMouse(*pWindow, InputEventMouseDown, 1, 1, PointerButtonLeft);
    myBackend->injectMouse(*pWindow, InputEventMouseDrag, 2, 2, PointerButtonLeft);
    myBackend->injectKey(*pWindow, InputEventKeyDown, KeyEscape);
    ASSERT_TRUE(myBackend->resizeWindow(*pWindow, 41, 31));
    myBackend->injectMouse(*pWindow, InputEventMouseUp, 3, 3, PointerButtonLeft);
    myBackend->injectMouse(*pWindow, InputEventMouseMove, 4, 4);
    EXPECT_TRUE(EventLoop::processEvents(0.0));

    const std::vector<std::string> vecExpected = {
        "down 1,1 button 1",
        "tracked " + std::to_string(InputEventMouseDrag),
        "tracked " + std::to_string(InputEventKeyDown),
        "resize 41x31 41x31",
        "tracked " + std::to_string(InputEventMouseUp),
        "move 4,4 button 0", // after the tracking loop, through the normal path
    };
    EXPECT_EQ(handler.myCalls, vecExpected);
    EXPECT_TRUE(handler.myTrackingEndedWithRelease);
}

TEST_F(HeadlessWindowTest, PressWithoutReleaseEndsTheTrackingLoopInsteadOfHanging)
{
    NativeWindow* pWindow = open(40, 30, &handler);
    ASSERT_NE(pWindow, nullptr);
    handler.myTrackedWindow = pWindow;
    // Nothing follows the press, so the tracking wait returns false instead of blocking.
    myBackend->injectMouse(*pWindow, InputEventMouseDown, 1, 1, PointerButtonLeft);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(handler.myCalls, (std::vector<std::string>{"down 1,1 button 1", "tracking ended"}));
    EXPECT_FALSE(handler.myTrackingEndedWithRelease);
}

TEST_F(HeadlessWindowTest, CloseDuringTrackingWaitsUntilThePressHandlerHasReturned)
{
    NativeWindow* pWindow = open(40, 30, &handler);
    ASSERT_NE(pWindow, nullptr);
    handler.myTrackedWindow = pWindow;
    uint32_t iId = pWindow->getId();
    myBackend->injectMouse(*pWindow, InputEventMouseDown, 1, 1, PointerButtonLeft);
    myBackend->injectCloseRequest(*pWindow); // the user clicks the close button while pressing
    myBackend->injectMouse(*pWindow, InputEventMouseUp, 1, 1, PointerButtonLeft);
    // The close request ends the tracking loop, but the close itself is put off. This pass
    // delivers the release and keeps the window open.
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    // The release after the close request still reaches the open window.
    EXPECT_EQ(handler.myCalls, (std::vector<std::string>{"down 1,1 button 1", "tracking ended", "up 1,1 button 1"}));
    EXPECT_NE(EventLoop::findWindow(iId), nullptr);
    // The next pass carries out the close, calls onClose and removes the window.
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(handler.myCalls.back(), "close");
    EXPECT_EQ(EventLoop::findWindow(iId), nullptr);
}

TEST_F(HeadlessWindowTest, CloseRequestedTwiceAndFromTheLinkThreadClosesOnceOnTheMainThread)
{
    NativeWindow* pWindow = open(40, 30, &handler);
    ASSERT_NE(pWindow, nullptr);
    uint32_t iId = pWindow->getId();
    // The link callback requests a close from the link thread, and the window stays in place until
    // a main-thread pass.
    ASSERT_TRUE(pWindow->getDisplayLink().setCallback([pWindow] { pWindow->requestClose(); }));
    ASSERT_TRUE(pWindow->getDisplayLink().start());
    // Runs one link frame, so the callback fires once.
    ASSERT_TRUE(myBackend->stepDisplayLink(*pWindow));
    EXPECT_TRUE(pWindow->isCloseRequested());
    EXPECT_NE(EventLoop::findWindow(iId), nullptr); // not inside the request
    // A second request and an injected close request still lead to a single onClose below.
    pWindow->requestClose();
    myBackend->injectCloseRequest(*pWindow);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(handler.myCalls, (std::vector<std::string>{"close"}));
    // The close was handled on the main thread, not on the link thread that asked for it.
    EXPECT_EQ(handler.myThreads.front(), std::this_thread::get_id());
    EXPECT_EQ(EventLoop::findWindow(iId), nullptr);
    // A pass with no windows left still returns true.
    EXPECT_TRUE(EventLoop::processEvents(0.0));
}

TEST_F(HeadlessWindowTest, SteppedFrameDrawsOnTheLinkThreadAndThePixelsAreReadable)
{
    NativeWindow* pWindow = open(8, 6);
    ASSERT_NE(pWindow, nullptr);
    std::thread::id linkThread;
    double dFrameTime = 0.0;
    ASSERT_TRUE(pWindow->getDisplayLink().setCallback([&] {
        linkThread = std::this_thread::get_id();
        dFrameTime = VeltoCore::DateUtils::getCurrentTime();
        // ContextGuard locks the window's context and makes it current for the frame. If that
        // fails the frame is skipped, so the swap count check would catch it.
        NativeWindow::ContextGuard guard(*pWindow);
        if(!guard.isCurrent())
            return;
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pWindow->swapBuffers();
    }));
    ASSERT_TRUE(pWindow->getDisplayLink().start());
    double dBefore = VeltoCore::DateUtils::getCurrentTime();
    // Steps one frame with 0.25 as the step's time. The frame reads exactly dBefore + 0.25, so the
    // step moves the clock the callback sees forward by that amount.
    ASSERT_TRUE(myBackend->stepDisplayLink(*pWindow, 0.25));
    EXPECT_NE(linkThread, std::this_thread::get_id());
    EXPECT_EQ(dFrameTime, dBefore + 0.25);
    // One stepped frame gives one swap.
    EXPECT_EQ(pWindow->getSwapCount(), 1u);

    SImageRGBA frame;
    ASSERT_TRUE(pWindow->readPixels(frame)); // on the main thread, after the link released the context
    EXPECT_EQ(frame.getPixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(frame.getPixel(7, 5), 0xff0000ffu);
    // stepDisplayLinks steps every running link and returns how many it stepped, here one, giving
    // a second swap.
    EXPECT_EQ(myBackend->stepDisplayLinks(0.0), 1);
    EXPECT_EQ(pWindow->getSwapCount(), 2u);

    // Off the main thread the window list could change under the stepper.
    VeltoCore::Logger::Capture capture;
    int iOffThread = -1;
    std::thread([&] { iOffThread = myBackend->stepDisplayLinks(0.0); }).join();
    // Called off the main thread, it steps nothing, returns 0 and logs why.
    EXPECT_EQ(iOffThread, 0);
    EXPECT_EQ(pWindow->getSwapCount(), 2u);
    EXPECT_TRUE(capture.contains("off the main thread"));
}

TEST_F(HeadlessWindowTest, MakingTheContextCurrentNeedsItsLock)
{
    NativeWindow* pWindow = open(4, 4);
    ASSERT_NE(pWindow, nullptr);
    VeltoCore::Logger::Capture capture;
    // Making the context current without holding its lock is refused and logged.
    EXPECT_FALSE(pWindow->makeContextCurrent());
    EXPECT_TRUE(capture.contains("without holding the context lock"));
    pWindow->lockContext();
    pWindow->lockContext(); // recursive
    // Holding the lock, even taken twice, lets the context become current.
    EXPECT_TRUE(pWindow->makeContextCurrent());
    pWindow->unlockContext();
    // Two locks need two unlocks before the context is free for another thread.
    pWindow->unlockContext();
    // Released by the last unlock: another thread can now make it current.
    bool bOtherThread = false;
    std::thread other([&] {
        NativeWindow::ContextGuard guard(*pWindow);
        bOtherThread = guard.isCurrent();
    });
    other.join();
    EXPECT_TRUE(bOtherThread);
}
