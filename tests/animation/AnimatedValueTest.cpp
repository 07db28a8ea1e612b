// Animated values over ticks driven by hand: interpolation, repeats, delays,
// retargeting, controllers, copies and the saved form. Every test ends with
// the activity manager's running-animation count back at 0.

#include "AnimationTestUtils.h"

#include <cmath>
#include <functional>
#include <memory>

#include "Animation/AnimOverActionType.h"
#include "Animation/BezierAnimController.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

using namespace VeltoUI;
using VeltoUITest::AnimationTest;
using VeltoUITest::SEndRecorder;

namespace
{

using Item = VeltoCore::TResourceItem<int, int>;

// The x of the cubic (p0, p1, p2, p3) at t, in double.
double bernstein(double dT, double dP0, double dP1, double dP2, double dP3)
{
    // Reference curve in double: with control values 0, 0, 10, 10 at t = 0.5 it gives 3 * 0.5 *
    // 0.25 * 10 + 0.125 * 10 = 5.
    double dU = 1.0 - dT;
    return dU * dU * dU * dP0 + 3.0 * dU * dU * dT * dP1 + 3.0 * dU * dT * dT * dP2 + dT * dT * dT * dP3;
}

} // namespace

TEST_F(AnimationTest, LinearRunReportsItsEndOnceAtTheFirstReadAfterIt)
{
    setTick(100);
    SEndRecorder recorder;
    AnimatedValue value;
    EXPECT_EQ(value.getValue(), 0.0f);
    EXPECT_FALSE(value.getIsAnimating());

    // One second is 60 ticks, so the run from tick 100 ends at 160 and climbs 10 / 60 per tick.
    value.setAnimation(0, 10, 1, ClockUniversal, aoaNone, &recorder, 0);
    value.setCallbackData("fade");
    EXPECT_EQ(runningAnimations(), 1);
    for(int64_t iTick = 100; iTick <= 200; iTick++)
    {
        setTick(iTick);
        float fValue = value.getValue();
        // At tick 130 the value is 30 / 6 = 5; from tick 160 on it holds the end value 10.
        EXPECT_NEAR(fValue, iTick >= 160 ? 10.0 : (iTick - 100) / 6.0, 1e-5) << iTick;
        // The count is given back at the first read on or after the end tick, which is also when
        // the end report fires.
        EXPECT_EQ(runningAnimations(), iTick >= 160 ? 0 : 1) << iTick;
        EXPECT_EQ(value.getIsAnimating(), iTick < 160) << iTick;
    }
    // The loop reads at every tick, so the single report carries tick 160, and reads after it
    // report nothing more.
    ASSERT_EQ(recorder.myTicks, std::vector<int64_t>{ 160 });
    EXPECT_EQ(recorder.myData[0], "fade");
    EXPECT_TRUE(value.getIsDone());
}

TEST_F(AnimationTest, EasedCurvesFollowTheirControlValues)
{
    struct SCase
    {
        InterpType myStart;
        InterpType myEnd;
        double myControl1;
        double myControl2;
    };
    // Linear runs like the cubic with control values at the thirds; an eased
    // start eases both ends; an eased end alone puts the inner control values
    // 0.9 inside the ends.
    const SCase aCases[] = {
        { itLinear, itLinear, 10.0 / 3.0, 20.0 / 3.0 },
        { itBezier, itLinear, 0.0, 10.0 },
        { itBezier, itBezier, 0.0, 10.0 },
        { itLinear, itBezier, 0.9, 9.1 },
    };
    for(const SCase& rCase : aCases)
    {
        setTick(100);
        AnimatedValue value;
        value.setStartInterpType(rCase.myStart);
        value.setEndInterpType(rCase.myEnd);
        value.setAnimation(0, 10, 1, ClockUniversal, aoaNone, nullptr, 0);
        for(int64_t iTick : { 100, 110, 115, 130, 150, 160 })
        {
            setTick(iTick);
            // Time runs from 0 to 1 over the 60 ticks; tick 115 gives t = 0.25.
            double dT = (iTick - 100) / 60.0;
            EXPECT_NEAR(value.getValue(), bernstein(dT, 0, rCase.myControl1, rCase.myControl2, 10), 1e-4)
                << rCase.myStart << rCase.myEnd << " at " << iTick;
        }
    }
    setTick(100);
    AnimatedValue eased;
    eased.setStartInterpType(itBezier);
    eased.setAnimation(0, 10, 1, ClockUniversal, aoaNone, nullptr, 0);
    setTick(115);
    // With control values 0, 0, 10, 10 the cubic reduces to 10 * (3t^2 - 2t^3), here 10 * (0.1875
    // - 0.03125).
    EXPECT_NEAR(eased.getValue(), 1.5625, 1e-5) << "3t^2 - 2t^3 at t = 0.25";
}

TEST_F(AnimationTest, RepeatBitsReverseLoopAndPingPong)
{
    struct SCase
    {
        int myAction;
        // Values at ticks 130, 160, 190, 220, 250, 280 while read every tick.
        std::vector<double> myValues;
        std::vector<int64_t> myEnds;
        int myCountAfter;
    };
    // Reverse-once climbs to 10 at tick 160, falls back to 0 at 220 and reports there; ping-pong
    // keeps bouncing and loop restarts from 0, so both keep their count and never report.
    const SCase aCases[] = {
        { aoaReverseOnce, { 5, 10, 5, 0, 0, 0 }, { 220 }, 0 },
        { aoaPingPong, { 5, 10, 5, 0, 5, 10 }, {}, 1 },
        { aoaLoop, { 5, 0, 5, 0, 5, 0 }, {}, 1 },
    };
    for(const SCase& rCase : aCases)
    {
        setTick(100);
        SEndRecorder recorder;
        AnimatedValue value;
        value.setAnimation(0, 10, 1, ClockUniversal, rCase.myAction, &recorder, 0);
        std::vector<double> vecSeen;
        for(int64_t iTick = 100; iTick <= 280; iTick++)
        {
            setTick(iTick);
            float fValue = value.getValue();
            // Keeps the reads at ticks 130, 160, ..., 280, one every 30 ticks, while the value is
            // still read at every tick so each end is seen.
            if(iTick >= 130 && (iTick - 130) % 30 == 0)
                vecSeen.push_back(fValue);
        }
        ASSERT_EQ(vecSeen.size(), rCase.myValues.size());
        for(size_t i = 0; i < vecSeen.size(); i++)
            EXPECT_NEAR(vecSeen[i], rCase.myValues[i], 1e-4) << "action " << rCase.myAction << " sample " << i;
        EXPECT_EQ(recorder.myTicks, rCase.myEnds) << "action " << rCase.myAction;
        EXPECT_EQ(runningAnimations(), rCase.myCountAfter) << "action " << rCase.myAction;
        // Ping-pong and loop would run forever, so stopping them here keeps the fixture's final
        // count at 0.
        value.setNonAnimValue(3);
        EXPECT_EQ(runningAnimations(), 0) << "setting the value gives the count back";
    }
}

TEST_F(AnimationTest, DelayZeroDurationAndStandingRanges)
{
    setTick(100);
    SEndRecorder recorder;
    AnimatedValue delayed;
    // A 0.5 s delay is 30 ticks, so the run covers ticks 130 to 190 and is halfway, at 5, at tick
    // 160.
    delayed.setAnimation(0, 10, 1, ClockUniversal, aoaNone, &recorder, 0.5f);
    EXPECT_EQ(runningAnimations(), 1) << "a waiting value already holds its count";
    for(int64_t iTick = 100; iTick < 130; iTick++)
    {
        setTick(iTick);
        EXPECT_FALSE(delayed.getIsAnimating()) << iTick;
        // While waiting, the value is not animating and holds its start value.
        EXPECT_EQ(delayed.getValue(), 0.0f) << iTick;
    }
    setTick(160);
    EXPECT_TRUE(delayed.getIsAnimating());
    EXPECT_NEAR(delayed.getValue(), 5.0, 1e-5);
    setTick(190);
    EXPECT_EQ(delayed.getValue(), 10.0f);
    EXPECT_EQ(recorder.myTicks.size(), 1u);

    // Durations that truncate to 0 ticks: start at the start tick, end after,
    // no count and never an end report.
    for(float fSeconds : { 0.0f, 0.01f })
    {
        setTick(100);
        SEndRecorder quiet;
        AnimatedValue instant;
        // 0.01 s is 0.6 ticks, which truncates to 0, the same as no duration at all.
        instant.setAnimation(0, 10, fSeconds, ClockUniversal, aoaNone, &quiet, 0);
        EXPECT_EQ(runningAnimations(), 0);
        EXPECT_EQ(instant.getValue(), 0.0f);
        EXPECT_FALSE(instant.getIsAnimating());
        for(int64_t iTick = 101; iTick < 200; iTick++)
        {
            setTick(iTick);
            EXPECT_EQ(instant.getValue(), 10.0f);
        }
        EXPECT_TRUE(quiet.myTicks.empty());
    }

    // A range of zero width never moves, so it takes no count that no read
    // could give back; neither does an animation on no clock.
    setTick(100);
    AnimatedValue standing;
    standing.setAnimation(5, 5, 1, ClockUniversal, aoaNone, nullptr, 0);
    EXPECT_EQ(runningAnimations(), 0);
    EXPECT_EQ(standing.getValue(), 5.0f);
    AnimatedValue clockless;
    clockless.setAnimation(0, 10, 1, ClockNone, aoaNone, nullptr, 0);
    EXPECT_EQ(runningAnimations(), 0);
    EXPECT_EQ(clockless.getValue(), 0.0f);
}

TEST_F(AnimationTest, ClockIndicesAreValidated)
{
    setTick(100);
    for(int iClock : { 5, -1, 1000 })
    {
        VeltoCore::Logger::Capture capture;
        AnimatedValue value;
        // Clock indices 5, -1 and 1000 each fall back to ClockNone with a log line naming the
        // index, and such a value neither counts nor moves.
        value.setAnimation(0, 10, 1, static_cast<ClockType>(iClock), aoaNone, nullptr, 0);
        EXPECT_EQ(value.getClock(), ClockNone) << iClock;
        EXPECT_TRUE(capture.contains("clock " + std::to_string(iClock))) << iClock;
        EXPECT_EQ(runningAnimations(), 0) << iClock;
        EXPECT_EQ(value.getValue(), 0.0f) << iClock;
    }
}

TEST_F(AnimationTest, ChangeAnimationRetargetsFromWhereTheValueIs)
{
    setTick(100);
    AnimatedValue value;
    value.setAnimation(0, 10, 1, ClockUniversal, aoaNone, nullptr, 0);
    setTick(130);
    // At tick 130 the value reads 5; the new run starts from there, and 5 out of the new range's
    // 10 gives half of 60 ticks, ending at 160.
    value.changeAnimation(10, 0, 1, ClockUniversal, aoaNone, nullptr);
    EXPECT_EQ(value.getStartValue(), 5.0f);
    EXPECT_EQ(value.getEndTick(), 160) << "half the distance, half the duration";
    setTick(145);
    // Tick 145 is halfway through the 30 ticks from 5 to 0.
    EXPECT_NEAR(value.getValue(), 2.5, 1e-5);
    EXPECT_EQ(runningAnimations(), 1);

    // A new range of zero width gives no share: the whole duration, no NaN.
    setTick(100);
    value.setAnimation(0, 10, 1, ClockUniversal, aoaNone, nullptr, 0);
    setTick(130);
    value.changeAnimation(3, 3, 1, ClockUniversal, aoaNone, nullptr);
    // The zero-width range gets the whole 60 ticks from tick 130, ending at 190.
    EXPECT_EQ(value.getEndTick(), 190);
    setTick(160);
    // Halfway from 5 toward 3 at tick 160 is 4.
    EXPECT_NEAR(value.getValue(), 4.0, 1e-5);

    // At rest and already reading the new end: simply set.
    value.setNonAnimValue(7);
    EXPECT_EQ(value.getValue(), 7.0f);
    value.changeAnimation(0, 7, 1, ClockUniversal, aoaNone, nullptr);
    EXPECT_FALSE(value.getIsAnimating());
    EXPECT_EQ(value.getEndTick(), 1);
    EXPECT_EQ(runningAnimations(), 0);
    // At rest elsewhere: a full run from the given start.
    value.changeAnimation(0, 8, 1, ClockUniversal, aoaNone, nullptr);
    EXPECT_EQ(value.getStartValue(), 0.0f);
    // The clock still stands at tick 160, so the full 60-tick run from 0 to 8 ends at 220.
    EXPECT_EQ(value.getEndTick(), 220);
    setTick(220);
    EXPECT_EQ(value.getValue(), 8.0f);
}

TEST_F(AnimationTest, ReadsWithinATickComeFromTheCache)
{
    setTick(100);
    AnimatedValue value;
    // The controller spans ticks 100 to 160; the linear segment from (0, 0) to (60, 0) makes the
    // value rise about one unit per tick, so tick 130 reads about 30.
    BezierAnimController* pController = value.createAndAssignBezierController(100, 160, ClockUniversal, 0, true);
    pController->addLinear({ 0, 0 }, { 60, 0 });
    pController->recomputeSegmentTimes();
    setTick(130);
    float fFirst = value.getValue();
    EXPECT_NEAR(fFirst, 30.0, 0.5);
    // Shifting the controller 20 ticks later puts tick 130 only 10 ticks into the run, yet a read
    // at the same tick still returns the cached value until resetCache.
    pController->offsetTimeBy(20);
    EXPECT_EQ(value.getValue(), fFirst) << "same tick, cached";
    value.resetCache();
    EXPECT_NEAR(value.getValue(), 10.0, 0.5) << "evaluated again";
    // Reading past the shifted end gives back the count, so the fixture ends at 0.
    setTick(400);
    value.getValue();
}

TEST_F(AnimationTest, ActivityCountsStayBalancedWhateverTheSequence)
{
    struct SCase
    {
        const char* myName;
        std::function<void()> myRun;
    };
    // Starts a 0-to-10 run at the current tick, which is 100 in each case.
    auto fnRunning = [](AnimatedValue& rValue, float fSeconds) {
        rValue.setAnimation(0, 10, fSeconds, ClockUniversal, aoaNone, nullptr, 0);
    };
    const SCase aCases[] = {
        { "copy outlives its source",
          [&] {
              std::unique_ptr<AnimatedValue> pSource = std::make_unique<AnimatedValue>();
              fnRunning(*pSource, 1);
              AnimatedValue copy(*pSource);
              EXPECT_EQ(runningAnimations(), 2);
              pSource.reset();
              EXPECT_EQ(runningAnimations(), 1) << "the running copy still counts";
              setTick(200);
              copy.getValue();
              EXPECT_EQ(runningAnimations(), 0);
          } },
        { "assignment over a running value",
          [&] {
              AnimatedValue first;
              AnimatedValue second;
              fnRunning(first, 1);
              fnRunning(second, 2);
              // Assignment gives back first's count and takes one for the copy of second's run, so
              // the total stays 2.
              first = second;
              EXPECT_EQ(runningAnimations(), 2);
              // Assigning a value at rest gives back first's count.
              first = AnimatedValue();
              EXPECT_EQ(runningAnimations(), 1);
              AnimatedValue& rSame = first;
              first = rSame;
              EXPECT_EQ(runningAnimations(), 1) << "self-assignment";
          } },
        { "load over a running value",
          [&] {
              AnimatedValue saved;
              fnRunning(saved, 1);
              Item parent;
              saved.saveToItem(parent, "v");
              saved.setNonAnimValue(0);
              AnimatedValue loaded;
              fnRunning(loaded, 3);
              // Loading twice over a running value must not stack counts: only the loaded run
              // counts.
              ASSERT_TRUE(loaded.loadFromItem(parent.getChild(0)));
              ASSERT_TRUE(loaded.loadFromItem(parent.getChild(0)));
              EXPECT_EQ(runningAnimations(), 1);
              setTick(160);
              // The saved run started at tick 100 and lasted 60 ticks, so tick 160 reads its end
              // and gives back the count.
              EXPECT_EQ(loaded.getValue(), 10.0f);
              EXPECT_EQ(runningAnimations(), 0);
          } },
        { "controllers replaced and dropped",
          [&] {
              AnimatedValue value;
              fnRunning(value, 1);
              value.createAndAssignBezierController(100, 200, ClockUniversal, 0, true);
              // Replacing the controller, whether by creating one, copying one or naming a curve,
              // keeps the total at 1; only resetController brings it to 0.
              value.createAndAssignBezierController(100, 200, ClockUniversal, 0, true);
              EXPECT_EQ(runningAnimations(), 1);
              BezierAnimController other;
              value.copyAndAssignControllerFrom(&other, 0);
              EXPECT_EQ(runningAnimations(), 1);
              value.resetController();
              EXPECT_EQ(runningAnimations(), 0);
              value.setCurveController("timedTwoSegments", ClockUniversal, 0);
              value.setCurveController("timedTwoSegments", ClockUniversal, 0);
              // The value is still running when the lambda ends, so its destructor must give the
              // count back.
              EXPECT_EQ(runningAnimations(), 1);
          } },
        { "destroyed while waiting", [&] {
              AnimatedValue value;
              // A 5-second delay keeps the value waiting; destroying it while it waits must still
              // give back the count it took.
              value.setAnimation(0, 1, 1, ClockUniversal, aoaPingPong, nullptr, 5);
              EXPECT_EQ(runningAnimations(), 1);
          } },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        setTick(100);
        rCase.myRun();
        // Every sequence, including the destructors that run at the end of each lambda, must leave
        // the count at 0.
        EXPECT_EQ(runningAnimations(), 0);
    }
}

TEST_F(AnimationTest, SavedValuesComeBackExactly)
{
    // The start tick lies above 2^32, so saving and loading must carry ticks without truncation.
    const int64_t iStart = 5'000'000'123;
    setTick(iStart);
    AnimatedValue source;
    source.setStartInterpType(itBezier);
    // The extra bit 64 set alongside reverse-once is expected to come back unchanged through the
    // save.
    source.setAnimation(-4, 12, 2, ClockUniversal, aoaReverseOnce | 64, nullptr, 0);
    Item parent;
    source.saveToItem(parent, "slide");
    ASSERT_EQ(parent.getNumChildren(), 1);
    const Item* pSaved = parent.getChild(0);
    EXPECT_STREQ(pSaved->getNodeName(), "slide");
    EXPECT_STREQ(pSaved->getId(), "slide");

    AnimatedValue loaded;
    ASSERT_TRUE(loaded.loadFromItem(pSaved));
    EXPECT_EQ(loaded.getStartTick(), iStart);
    // Two seconds is 120 ticks.
    EXPECT_EQ(loaded.getEndTick(), iStart + 120);
    EXPECT_EQ(loaded.getAnimOverAction(), aoaReverseOnce | 64);
    EXPECT_EQ(loaded.getStartInterpType(), itBezier);
    EXPECT_EQ(runningAnimations(), 2) << "the loaded value counts as running";
    setTick(iStart + 45);
    // Forty-five ticks into the eased run, the loaded value reads exactly what the source reads.
    EXPECT_EQ(loaded.getValue(), source.getValue());

    // A value that follows a curve saves the curve and comes back on it.
    setTick(1000);
    AnimatedValue onCurve;
    onCurve.setCurveController("timedTwoSegments", ClockUniversal, 0);
    Item curveParent;
    onCurve.saveToItem(curveParent, "path");
    AnimatedValue curveLoaded;
    ASSERT_TRUE(curveLoaded.loadFromItem(curveParent.getChild(0)));
    setTick(1075);
    // Both curve values started at tick 1000, and tick 1075 is where the curve reads 10.
    EXPECT_EQ(curveLoaded.getValue(), onCurve.getValue());
    EXPECT_NEAR(curveLoaded.getValue(), 10.0, 1e-4);

    // The reverse runs once more, then every count comes back.
    for(int64_t iTick : { iStart + 1000, iStart + 2000 })
    {
        // Both ticks lie far past every end tick, iStart + 240 for the reversed runs and 1090 for
        // the curves, so these reads give back the remaining counts.
        setTick(iTick);
        for(const AnimatedValue* pValue : { &source, &loaded, &onCurve, &curveLoaded })
            pValue->getValue();
    }
}

TEST_F(AnimationTest, SavedClockIndicesAreValidated)
{
    struct SCase
    {
        float mySavedClock;
        ClockType myExpected;
        bool myLogged;
    };
    // Saved clocks 7, -1 and NaN are rejected with a log; 2.5 loads as ClockUi, and 4 loads as
    // ClockNone without a log.
    const SCase aCases[] = {
        { 7, ClockNone, true },
        { -1, ClockNone, true },
        { NAN, ClockNone, true },
        { 2.5f, ClockUi, false },
        { 4, ClockNone, false },
    };
    for(const SCase& rCase : aCases)
    {
        setTick(100, ClockUi);
        AnimatedValue source;
        source.setAnimation(0, 10, 1, ClockUniversal, aoaNone, nullptr, 0);
        Item parent;
        source.saveToItem(parent, "v");
        // Stopping the source gives its count back, so only the loaded value can count below.
        source.setNonAnimValue(0);
        // The saved clock property is overwritten after saving, so each load sees the case's
        // value.
        parent.getChild(0)->setNumProp(PropertySvAVClockType, rCase.mySavedClock);

        VeltoCore::Logger::Capture capture;
        AnimatedValue loaded;
        ASSERT_TRUE(loaded.loadFromItem(parent.getChild(0)));
        EXPECT_EQ(loaded.getClock(), rCase.myExpected) << rCase.mySavedClock;
        EXPECT_EQ(capture.contains("is not a clock"), rCase.myLogged) << rCase.mySavedClock;
        // Only a load onto a real clock takes a count.
        EXPECT_EQ(runningAnimations(), rCase.myExpected == ClockNone ? 0 : 1) << rCase.mySavedClock;
        // Gives the count back before the next case.
        loaded.setNonAnimValue(0);
    }
    AnimatedValue value;
    VeltoCore::Logger::Capture capture;
    // A null item fails to load and is logged.
    EXPECT_FALSE(value.loadFromItem(nullptr));
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(AnimationTest, CurveControllersDriveTheValueAlongTheCurve)
{
    setTick(1000);
    AnimatedValue value;
    value.setCurveController("timedTwoSegments", ClockUniversal, 0);
    EXPECT_EQ(value.getStartValue(), -2.0f);
    EXPECT_EQ(value.getEndValue(), -1.0f);
    EXPECT_EQ(runningAnimations(), 1);
    struct SSample
    {
        int64_t myTick;
        double myY;
    };
    // The curve holds 0 through tick 1030, reads 10 at 1075 and 20 at 1090, a rise of 10 over 15
    // ticks; one tick short of the end is 20 - 2/3 = 19.3333.
    for(const SSample& rSample : { SSample{ 1000, 0 }, SSample{ 1030, 0 }, SSample{ 1075, 10 }, SSample{ 1089, 19.3333 },
                                    SSample{ 1090, 20 }, SSample{ 1200, 20 } })
    {
        setTick(rSample.myTick);
        EXPECT_NEAR(value.getValue(), rSample.myY, 1e-3) << rSample.myTick;
        // The count is given back at the first read at or after tick 1090.
        EXPECT_EQ(runningAnimations(), rSample.myTick >= 1090 ? 0 : 1) << rSample.myTick;
    }

    // An unknown curve gives an empty path: the value reads 0 and its count
    // comes back at once.
    VeltoCore::Logger::Capture capture;
    // Replacing the running curve with an unknown one logs the name.
    value.setCurveController("noSuchCurve", ClockUniversal, 0);
    EXPECT_TRUE(capture.contains("noSuchCurve"));
    EXPECT_EQ(value.getValue(), 0.0f);
    EXPECT_EQ(runningAnimations(), 0);
}

// A settled value is one that nothing but a setter changes: hit indexes keep
// an element's box while its show progress is settled. Each case runs an
// animation from tick 100 (1 s, 60 ticks) and reads it at the ticks given.
TEST_F(AnimationTest, SettledValuesAreTheOnesNoReadCanChange)
{
    struct SCase
    {
        const char* myWhat;
        int myAction;
        float myDurationSec;
        std::vector<int64_t> myReads;
        int64_t myAskedAt;
        bool mySettled;
    };
    // A value settles only after a read at or past its final end: reverse-once needs a read after
    // its second end at 220, loops and ping-pongs never settle, and a 0-tick run settles only from
    // a read after its start tick.
    const SCase aCases[] = {
        { "running", aoaNone, 1.0f, { 120 }, 120, false },
        { "past the end, not read there", aoaNone, 1.0f, { 150 }, 170, false },
        { "read at its end tick", aoaNone, 1.0f, { 150, 160 }, 160, true },
        { "read past the end", aoaNone, 1.0f, { 150, 175 }, 180, true },
        { "a loop never settles", aoaLoop, 1.0f, { 150, 175 }, 180, false },
        { "a ping-pong never settles", aoaPingPong, 1.0f, { 150, 175 }, 180, false },
        { "reversed once, read after its second end", aoaReverseOnce, 1.0f, { 150, 160, 200, 230 }, 230, true },
        { "no duration, read at its tick", aoaNone, 0.0f, { 100 }, 100, false },
        { "no duration, read a tick later", aoaNone, 0.0f, { 100, 101 }, 101, true },
    };
    for(const SCase& rCase : aCases)
    {
        setTick(100);
        AnimatedValue value;
        value.setAnimation(0, 10, rCase.myDurationSec, ClockUniversal, rCase.myAction, nullptr, 0);
        for(int64_t iTick : rCase.myReads)
        {
            setTick(iTick);
            value.getValue();
        }
        setTick(rCase.myAskedAt);
        float fSettled = -1.0f;
        // Asking at a tick past the end is not enough; settling depends on what the reads have
        // seen.
        ASSERT_EQ(value.getSettledValue(fSettled), rCase.mySettled) << rCase.myWhat;
        if(!rCase.mySettled)
        {
            // Unsettled values may still hold a count, so they are stopped before the next case.
            value.setNonAnimValue(0);
            continue;
        }
        // Whatever the clock does from here, reads give the settled value:
        // later ticks, and earlier ones (the clock set back).
        for(int64_t iTick : { rCase.myAskedAt + 1, rCase.myAskedAt + 500, int64_t{ 90 }, int64_t{ 130 }, rCase.myAskedAt })
        {
            setTick(iTick);
            // Tick 90 is before the run's start and 130 is mid-run, yet a settled value ignores
            // the clock.
            EXPECT_EQ(value.getValue(), fSettled) << rCase.myWhat << " at tick " << iTick;
        }
    }
    // At rest it is settled from the start; a new animation unsettles it.
    AnimatedValue value;
    value.setNonAnimValue(4);
    float fSettled = -1.0f;
    ASSERT_TRUE(value.getSettledValue(fSettled));
    EXPECT_EQ(fSettled, 4.0f);
    // Starting a run makes the value depend on the clock again.
    value.setAnimation(4, 8, 1, ClockUniversal, aoaNone, nullptr, 0);
    EXPECT_FALSE(value.getSettledValue(fSettled));
    // Gives back the new run's count so the fixture ends at 0.
    value.setNonAnimValue(0);
}
