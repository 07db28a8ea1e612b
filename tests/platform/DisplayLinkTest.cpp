/*
 * Tests Platform::DisplayLink in its two modes. A stepped link (constructor argument true) runs
 * its callback once per step() call on a thread of its own. A timed link (false) calls back at its
 * refresh rate until stopped. The tests cover the start and stop lifecycle, refusal to change the
 * callback while running, stopping from inside the callback, stop() waiting for a frame in
 * progress, and the 60 Hz fallback for refresh rates it cannot use.
 */
#include "Platform/DisplayLink.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

using Platform::DisplayLink;

TEST(DisplayLink, SteppedLinkCallsBackOnItsOwnThreadOncePerStep)
{
    DisplayLink link(true);
    std::vector<std::thread::id> vecThreads; // written on the link thread, read after the steps
    ASSERT_TRUE(link.setCallback([&] { vecThreads.push_back(std::this_thread::get_id()); }));
    // The callback is set but the link is not started, so nothing runs yet.
    EXPECT_FALSE(link.step()); // not started
    ASSERT_TRUE(link.start());
    {
        VeltoCore::Logger::Capture capture;
        // Replacing the callback while the link runs is refused with a logged message, so the
        // capture scope checks both the false result and the text.
        EXPECT_FALSE(link.setCallback(nullptr));
        EXPECT_TRUE(capture.contains("cannot change while the link runs"));
    }
    for(int i = 0; i < 3; i++)
        ASSERT_TRUE(link.step());
    // The size is checked right after the steps, so each step() is expected to return only once
    // its callback is done.
    ASSERT_EQ(vecThreads.size(), 3u);
    // All three frames ran on one thread, and that thread is not the test thread.
    EXPECT_NE(vecThreads[0], std::this_thread::get_id());
    EXPECT_EQ(vecThreads[1], vecThreads[0]);
    EXPECT_EQ(vecThreads[2], vecThreads[0]);
    EXPECT_FALSE(link.isLinkThread());
    link.stop();
    EXPECT_FALSE(link.isRunning());
    // After stop, step() fails and the callback does not run again, as the unchanged count of 3
    // shows.
    EXPECT_FALSE(link.step());
    EXPECT_EQ(vecThreads.size(), 3u);
    // It starts again with a new thread.
    ASSERT_TRUE(link.start());
    ASSERT_TRUE(link.step());
    EXPECT_EQ(vecThreads.size(), 4u);
}

TEST(DisplayLink, StopFromInsideTheCallbackMakesItTheLastFrame)
{
    DisplayLink link(true);
    int iFrames = 0;
    bool bWasLinkThread = false;
    ASSERT_TRUE(link.setCallback([&] {
        iFrames++;
        bWasLinkThread = link.isLinkThread();
        // Stops the link from its own thread while this frame is in progress.
        link.stop();
    }));
    ASSERT_TRUE(link.start());
    EXPECT_TRUE(link.step());
    EXPECT_TRUE(bWasLinkThread);
    // The step that ran the stop still returned true, but the link no longer runs, so this was the
    // last frame.
    EXPECT_FALSE(link.isRunning());
    EXPECT_FALSE(link.step());
    EXPECT_EQ(iFrames, 1);
}

TEST(DisplayLink, TimedLinkRunsUntilStoppedAndStopWaitsForTheFrameInProgress)
{
    DisplayLink link(false);
    // 500 Hz keeps the three-frame wait short. A rate this high is accepted, unlike 5000 in the
    // last test.
    link.setRefreshRate(500.0);
    std::mutex mutex;
    std::condition_variable changed;
    int iFrames = 0;
    bool bRelease = false;
    bool bThirdFinished = false;
    ASSERT_TRUE(link.setCallback([&] {
        std::unique_lock<std::mutex> lock(mutex);
        iFrames++;
        changed.notify_all();
        // The third frame blocks inside the callback until the releaser sets bRelease. The wait
        // gives up the mutex meanwhile, so the releaser can take it.
        if(iFrames == 3)
        {
            changed.wait(lock, [&] { return bRelease; });
            bThirdFinished = true;
        }
    }));
    ASSERT_TRUE(link.start());
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A liveness bound, not a speed check: three frames at 500 Hz.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return iFrames >= 3; }));
    }
    // The third frame is held until after stop() has begun waiting.
    std::thread releaser([&] {
        // The delay lets stop() begin waiting first in the usual case.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> lock(mutex);
        bRelease = true;
        changed.notify_all();
    });
    // stop() returns only after the held third frame has finished, so bThirdFinished must already
    // be true below.
    link.stop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(bThirdFinished);
        // Exactly three: no fourth frame starts once stop() has been called.
        EXPECT_EQ(iFrames, 3);
    }
    releaser.join();
}

TEST(DisplayLink, UnknownRefreshRatesGiveSixtyHertz)
{
    DisplayLink link;
    EXPECT_EQ(link.getRefreshRate(), 60.0);
    // Zero, a negative rate, NaN, infinity and the too-high 5000 all count as unknown.
    const double aUnknown[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               5000.0};
    for(double dRate : aUnknown)
    {
        // Setting a valid rate first shows that an unknown one resets to 60 rather than leaving
        // 144 in place.
        link.setRefreshRate(144.0);
        link.setRefreshRate(dRate);
        EXPECT_EQ(link.getRefreshRate(), 60.0) << dRate;
    }
    link.setRefreshRate(75.0);
    EXPECT_EQ(link.getRefreshRate(), 75.0);
}
