#include "osx/FrameLoopTimer.h"

#include "App/ActivityManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VeltoUI;

namespace
{
struct SFrameCase
{
    double myTime;
    int myTicks;
    // The answer of runFrame: the time to render with, or -1.
    double myRenderTime;
};

// Puts the activity manager back as the toolkit leaves it: flag set, no
// extra draws, no animations, no callback.
class FrameLoopActivityGuard
{
public:
    // The state the toolkit starts in, whatever the tests before left.
    FrameLoopActivityGuard() { reset(); }
    ~FrameLoopActivityGuard() { reset(); }

private:
    static void reset()
    {
        ActivityManager* pActivity = ActivityManager::getInstance();
        pActivity->myIsActive.store(true);
        pActivity->myExtraDraws.store(0);
        pActivity->myActivityCallback.store(nullptr);
        while(pActivity->getNumRunningAnimations() > 0)
            pActivity->endAnimation("test");
    }
};

class FrameLoopCallback : public IActivityCallback
{
public:
    bool getIsActive() override { return myAnswer; }
    bool myAnswer = false;
};
} // namespace

TEST(FrameLoopTimer, FixedStepsCapAndRenderSpacingOnADrivenClock)
{
    // Frame times stay off whole 1/60 s steps so that no case hangs on a
    // rounding of the accumulator.
    const std::vector<SFrameCase> vecFrames = {
        {0.005, 0, 0.005},   // first frame: nothing to tick yet, renders
        {0.040, 2, 0.035},   // 35 ms: two ticks, 1.67 ms left over
        {0.048, 0, -1.0},    // 8 ms later: no tick, too soon to render
        {0.060, 1, 0.020},   // renders with the 8 ms carried over
        {2.060, 6, 0.100},   // a 2 s stall counts as 0.1 s: six ticks
        {2.050, 0, 0.0},     // the clock went back: no tick, render time 0
        {2.0603, 1, -1.0},   // render timing restarted: too soon
        {2.070, 0, 0.0200},  // 10.3 + 9.7 ms gathered since the restart
    };
    FrameLoopTimer timer;
    double dLastTime = 0.0;
    for(const SFrameCase& rFrame : vecFrames)
    {
        int iTicks = 0;
        const double dResult = timer.runFrame(rFrame.myTime, [&iTicks] { ++iTicks; });
        EXPECT_EQ(iTicks, rFrame.myTicks) << "frame at " << rFrame.myTime;
        EXPECT_EQ(timer.getLastTickCount(), iTicks);
        EXPECT_NEAR(dResult, rFrame.myRenderTime, 1e-9) << "frame at " << rFrame.myTime;
        EXPECT_LT(timer.getAccumulator(), FrameLoopTimer::TickLength);
        EXPECT_GE(timer.getAccumulator(), 0.0);
        dLastTime = rFrame.myTime;
    }
    EXPECT_DOUBLE_EQ(timer.getCurrentTime(), dLastTime);
}

TEST(FrameLoopTimer, FastDisplayTicksSixtyTimesASecondAndRendersAtMostEvery66th)
{
    FrameLoopTimer timer;
    int iTicks = 0;
    std::vector<double> vecRenders;
    // One second at 240 Hz, starting off any step boundary.
    const double dStart = 5.0013;
    timer.runFrame(dStart, nullptr);
    for(int i = 1; i <= 240; ++i)
    {
        const double dNow = dStart + i / 240.0;
        if(timer.runFrame(dNow, [&iTicks] { ++iTicks; }) > 0.0)
            vecRenders.push_back(dNow);
    }
    EXPECT_GE(iTicks, 59);
    EXPECT_LE(iTicks, 61);
    ASSERT_GE(vecRenders.size(), 2u);
    EXPECT_LE(vecRenders.size(), 66u);
    for(size_t i = 1; i < vecRenders.size(); ++i)
        EXPECT_GT(vecRenders[i] - vecRenders[i - 1], FrameLoopTimer::RenderInterval) << "render " << i;
}

TEST(FrameLoopTimer, RendersOnlyWhileTheActivityManagerReportsActivityAndSpendsIt)
{
    FrameLoopActivityGuard guard;
    ActivityManager* pActivity = ActivityManager::getInstance();
    FrameLoopTimer timer;
    double dNow = 1.003;
    int iTicks = 0;
    auto runFrame = [&](const std::function<void()>& fnExtra = nullptr) {
        dNow += 0.0207; // more than one tick and more than 1/66 s apart
        return timer.runFrameAndDecide(dNow, [&] {
            ++iTicks;
            if(fnExtra)
                fnExtra();
        });
    };

    // As the toolkit starts the flag is set: the frame renders and spends it.
    EXPECT_TRUE(runFrame());
    EXPECT_FALSE(pActivity->myIsActive.load());
    const int iTicksBefore = iTicks;
    EXPECT_FALSE(runFrame());
    EXPECT_GT(iTicks, iTicksBefore) << "idle frames still tick";

    // A mark renders its frame and the two extra draws, one fewer each.
    pActivity->markActivity();
    EXPECT_TRUE(runFrame());
    EXPECT_EQ(pActivity->myExtraDraws.load(), 1);
    EXPECT_TRUE(runFrame());
    EXPECT_FALSE(runFrame());
    EXPECT_EQ(pActivity->myExtraDraws.load(), 0);

    // The activity is spent before the frame is drawn: a mark made while
    // drawing (after the decision) gets frames of its own.
    pActivity->markActivity();
    EXPECT_TRUE(runFrame());
    pActivity->markActivity();
    EXPECT_TRUE(runFrame());
    EXPECT_TRUE(runFrame());
    EXPECT_FALSE(runFrame());

    // A frame loop that does not spend (a window other than the main one)
    // leaves the activity to the one that does.
    pActivity->markActivity();
    dNow += 0.0207;
    EXPECT_TRUE(timer.runFrameAndDecide(dNow, nullptr, false));
    EXPECT_TRUE(pActivity->myIsActive.load());
    EXPECT_EQ(pActivity->myExtraDraws.load(), 2);
    EXPECT_TRUE(runFrame());
    EXPECT_TRUE(runFrame());
    EXPECT_FALSE(runFrame());

    // A running animation, then the host's callback.
    pActivity->beginAnimation("test");
    EXPECT_TRUE(runFrame());
    pActivity->endAnimation("test");
    EXPECT_FALSE(runFrame());
    FrameLoopCallback callback;
    pActivity->myActivityCallback.store(&callback);
    EXPECT_FALSE(runFrame());
    callback.myAnswer = true;
    EXPECT_TRUE(runFrame());
    pActivity->myActivityCallback.store(nullptr);

    // The idle test comes before the ticks: activity marked by a tick shows
    // in the next frame, not in the one that ticked.
    EXPECT_FALSE(runFrame([pActivity] { pActivity->markActivity(); }));
    EXPECT_TRUE(runFrame());
    EXPECT_TRUE(runFrame());
    EXPECT_FALSE(runFrame());
}
