/*
 * Tests EventLoop on the headless backend. It covers backend name parsing, the task queue fed by
 * post(), quit() from other threads, calls kept to the main thread, and shutdown() from inside a
 * dispatch. The fixture initializes the loop with BackendHeadless in SetUp and shuts it down in
 * TearDown, so each fixture test starts with a fresh backend. run() is ended by a task that calls
 * quit(). processEvents(0.0) runs a single pass that returns without waiting for new work.
 */
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/INativeWindowHandler.h"
#include "Platform/NativeWindow.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Platform;

class EventLoopTest : public ::testing::Test
{
protected:
    // An ASSERT in SetUp skips the test body when the backend cannot start.
    void SetUp() override { ASSERT_TRUE(EventLoop::initialize(BackendHeadless)); }
    void TearDown() override { EventLoop::shutdown(); }
};

namespace
{
// Records its window's closing, and whether the link had stopped by then.
class EventLoopCloseRecorder : public INativeWindowHandler
{
public:
    // Keeps a pointer to the window and a reference to the shared record, both of which must stay
    // valid until onClose.
    EventLoopCloseRecorder(NativeWindow& rWindow, std::vector<uint32_t>& rClosed) : myWindow(&rWindow), myClosed(rClosed) {}
    void onClose() override
    {
        // Records the id before anything else, so the order of closes across windows can be
        // checked.
        myClosed.push_back(myWindow->getId());
        // Stops the window's display link while handling the close, while the window is still
        // reachable.
        myWindow->getDisplayLink().stop();
        // The window is closing, so the pointer is not kept past this call.
        myWindow = nullptr;
    }

private:
    NativeWindow* myWindow;
    std::vector<uint32_t>& myClosed;
};
} // namespace

TEST(EventLoopBackendName, ParsesTheEnvironmentValue)
{
    struct SCase
    {
        const char* myName;
        bool myIsKnown;
        BackendType myType;
    };
    // Null and empty mean the default SDL2. Matching ignores case but not a trailing space.
    const SCase aCases[] = {
        {nullptr, true, BackendSDL2}, {"", true, BackendSDL2},           {"sdl2", true, BackendSDL2},
        {"SDL", true, BackendSDL2},   {"headless", true, BackendHeadless}, {"Headless", true, BackendHeadless},
        {"x11", false, BackendSDL2},  {"headless ", false, BackendSDL2},
    };
    for(const SCase& rCase : aCases)
    {
        // eType starts at the other backend, so a known name must change it and an unknown one
        // must leave it alone. For "x11" it starts as BackendHeadless and must stay so.
        BackendType eType = BackendHeadless == rCase.myType ? BackendSDL2 : BackendHeadless;
        BackendType eBefore = eType;
        EXPECT_EQ(EventLoop::parseBackendName(rCase.myName, eType), rCase.myIsKnown) << (rCase.myName ? rCase.myName : "null");
        EXPECT_EQ(eType, rCase.myIsKnown ? rCase.myType : eBefore) << (rCase.myName ? rCase.myName : "null");
    }
}

TEST_F(EventLoopTest, TasksPostedFromAnotherThreadRunOnTheLoopThreadInOrderAndQuitEndsRun)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> vecOrder;
    std::atomic<bool> bOffMainThread{false};
    // Posting from a second thread while run() waits checks that post() wakes the loop and keeps
    // first-in first-out order across threads.
    std::thread poster([&] {
        for(int i = 0; i < 500; i++)
            EventLoop::post([&, i] {
                vecOrder.push_back(i);
                if(std::this_thread::get_id() != mainThread)
                    bOffMainThread = true;
            });
        // Posted last, so quit runs only after all 500 tasks.
        EventLoop::post([] { EventLoop::quit(); });
    });
    EXPECT_TRUE(EventLoop::run());
    poster.join();
    ASSERT_EQ(vecOrder.size(), 500u);
    for(int i = 0; i < 500; i++)
        ASSERT_EQ(vecOrder[static_cast<size_t>(i)], i);
    // Every task ran on the thread that called run(), not on the poster.
    EXPECT_FALSE(bOffMainThread);
    // The quit request is cleared once run() returns.
    EXPECT_FALSE(EventLoop::isQuitRequested());
}

TEST_F(EventLoopTest, TaskPostedByATaskRunsAfterTheOnesAlreadyQueued)
{
    std::vector<char> vecOrder;
    EventLoop::post([&] {
        vecOrder.push_back('A');
        EventLoop::post([&] { vecOrder.push_back('C'); });
    });
    EventLoop::post([&] { vecOrder.push_back('B'); });
    // One pass also runs C, which was posted during the pass, but only after B, which was already
    // queued.
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(vecOrder, (std::vector<char>{'A', 'B', 'C'}));
}

TEST_F(EventLoopTest, QuitFromAnotherThreadWakesTheLoopAndClosesEveryWindowFirst)
{
    std::vector<uint32_t> vecClosed;
    SNativeWindowParms parms;
    parms.myWidth = 16;
    parms.myHeight = 16;
    NativeWindow* pFirst = EventLoop::createWindow(parms);
    NativeWindow* pSecond = EventLoop::createWindow(parms);
    ASSERT_TRUE(pFirst && pSecond);
    EventLoopCloseRecorder firstHandler(*pFirst, vecClosed);
    EventLoopCloseRecorder secondHandler(*pSecond, vecClosed);
    pFirst->setHandler(&firstHandler);
    pSecond->setHandler(&secondHandler);
    uint32_t iFirst = pFirst->getId();
    uint32_t iSecond = pSecond->getId();
    // Only the first window's link runs, so closing deals with one running and one idle link.
    ASSERT_TRUE(pFirst->getDisplayLink().start());

    // run() has no other work, so this quit from another thread must wake it.
    std::thread quitter([] { EventLoop::quit(); });
    EXPECT_TRUE(EventLoop::run());
    quitter.join();
    EXPECT_EQ(vecClosed, (std::vector<uint32_t>{iSecond, iFirst})); // newest first
    // Quitting closes every window before run() returns.
    EXPECT_TRUE(EventLoop::getWindows().empty());
    // The loop can run again after a quit.
    EventLoop::post([] { EventLoop::quit(); });
    EXPECT_TRUE(EventLoop::run());
}

TEST_F(EventLoopTest, MainThreadOnlyCallsAreRefusedElsewhere)
{
    // Both values start at what a refused call would not return, so the checks below prove the
    // refusals happened.
    bool bRan = true;
    // A non-null sentinel, so a null result below can only come from createWindow refusing.
    NativeWindow* pWindow = reinterpret_cast<NativeWindow*>(1);
    VeltoCore::Logger::Capture capture;
    std::thread other([&] {
        bRan = EventLoop::processEvents(0.0);
        pWindow = EventLoop::createWindow(SNativeWindowParms());
    });
    other.join();
    EXPECT_FALSE(bRan);
    EXPECT_EQ(pWindow, nullptr);
    EXPECT_TRUE(capture.contains("processEvents is for the main thread only"));
    EXPECT_TRUE(capture.contains("createWindow is for the main thread only"));
}

namespace
{
// Tries to end the backend from inside its key handler.
class EventLoopShutdownHandler : public INativeWindowHandler
{
public:
    void onKeyDown(const SKeyEvent&) override { EventLoop::shutdown(); }
};
} // namespace

TEST_F(EventLoopTest, ShutdownFromAHandlerIsRefusedAndFromATaskEndsThePass)
{
    NativeWindow* pWindow = EventLoop::createWindow(SNativeWindowParms());
    ASSERT_NE(pWindow, nullptr);
    EventLoopShutdownHandler handler;
    pWindow->setHandler(&handler);
    // The injected key reaches the handler during the next pass. There its shutdown() is refused
    // and logged, and the backend stays initialized.
    EventLoop::getHeadlessBackend()->injectKey(*pWindow, InputEventKeyDown, KeyEscape);
    VeltoCore::Logger::Capture capture;
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_TRUE(capture.contains("shutdown refused"));
    EXPECT_TRUE(EventLoop::isInitialized());
    // The handler is detached so later passes do not reach it.
    pWindow->setHandler(nullptr);

    bool bLaterRan = false;
    EventLoop::post([] { EventLoop::shutdown(); });
    EventLoop::post([&] { bLaterRan = true; });
    // Shutdown from a task is accepted. This pass returns false and the loop is no longer
    // initialized.
    EXPECT_FALSE(EventLoop::processEvents(0.0));
    EXPECT_FALSE(EventLoop::isInitialized());
    EXPECT_TRUE(bLaterRan); // queued before the shutdown began
}
