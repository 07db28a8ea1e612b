// The threaded paths of the platform layer at once, for ThreadSanitizer: a
// timed display link drawing and posting to the main thread, input injected
// from another thread, and a close asked for from a third while frames run.

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/INativeWindowHandler.h"
#include "Platform/NativeWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace Platform;

// Receives the injected moves on the main thread; runs the test's teardown
// of what uses the window when the window closes.
class StressTestHandler : public INativeWindowHandler
{
public:
    std::function<void()> myOnClose;
    bool myIsClosed = false;

    void onMouseMove(const SMouseEvent&) override {}
    void onClose() override
    {
        myOnClose();
        myIsClosed = true;
    }
};

TEST(ThreadStress, LinkFramesPostsInputAndACloseFromOtherThreads)
{
    ASSERT_TRUE(EventLoop::initialize(BackendHeadless));
    HeadlessBackend* pBackend = EventLoop::getHeadlessBackend();
    SNativeWindowParms parms;
    parms.myWidth = 16;
    parms.myHeight = 16;
    NativeWindow* pWindow = EventLoop::createWindow(parms);
    ASSERT_NE(pWindow, nullptr);
    const uint32_t iId = pWindow->getId();
    StressTestHandler handler;
    pWindow->setHandler(&handler);

    // The headless link is stepped; a helper thread steps it as fast as it
    // goes, like a display would.
    std::atomic<int> iFrames{0};
    int iPostedRun = 0; // main thread only
    ASSERT_TRUE(pWindow->getDisplayLink().setCallback([&] {
        NativeWindow::ContextGuard guard(*pWindow);
        if(guard.isCurrent())
        {
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            pWindow->swapBuffers();
        }
        iFrames++;
        EventLoop::post([&iPostedRun] { iPostedRun++; });
    }));
    ASSERT_TRUE(pWindow->getDisplayLink().start());
    std::atomic<bool> bStop{false};
    std::thread stepper([&] {
        while(!bStop && pWindow->getDisplayLink().step())
        {
        }
    });
    // Before the window goes, the stepper ends and the link stops (the
    // handler's part of a close).
    handler.myOnClose = [&] {
        bStop = true;
        pWindow->getDisplayLink().stop();
        stepper.join();
    };
    std::thread injector([&] {
        SInputEvent event;
        event.myType = InputEventMouseMove;
        event.myWindowId = iId;
        for(int i = 0; i < 200; i++)
        {
            event.myMouse.myX = float(i);
            pBackend->injectEvent(event);
        }
    });
    std::thread closer([&] {
        while(iFrames < 50)
            std::this_thread::yield();
        pWindow->requestClose();
    });

    while(!handler.myIsClosed)
        EventLoop::processEvents(0.01);
    closer.join();
    injector.join();
    EventLoop::processEvents(0.0);

    EXPECT_GE(iFrames.load(), 50);
    EXPECT_GT(iPostedRun, 0);
    EXPECT_EQ(EventLoop::findWindow(iId), nullptr);
    EventLoop::shutdown();
}
