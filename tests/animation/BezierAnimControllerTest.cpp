// Path controllers: timing read from "ResourceCurves" definitions (including
// time lists that do not fit the path), time sharing, angles and copies.

#include "AnimationTestUtils.h"

#include <cmath>

#include "Animation/BezierAnimController.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using VeltoCore::SVector2D;
using VeltoUITest::AnimationTest;

namespace
{

// Segment times as pairs, relative to the controller's start.
std::vector<std::pair<int64_t, int64_t>> segmentTimes(const BezierAnimController& rController)
{
    std::vector<std::pair<int64_t, int64_t>> vecTimes;
    // The segment count is read each round, and an empty path yields an empty list.
    for(int i = 0; i < rController.getPath().getNumSegments(); i++)
    {
        const SAnimBezierSegment* pSegment = rController.getPath().getSegment(i);
        vecTimes.emplace_back(pSegment->getStartTime(), pSegment->getEndTime());
    }
    return vecTimes;
}

using Times = std::vector<std::pair<int64_t, int64_t>>;

} // namespace

TEST_F(AnimationTest, TimedCurvePlacesTicksOnSegments)
{
    BezierAnimController controller;
    // setFromItem loads the named curve and returns its duration in ticks. setTimes then pins it
    // to the absolute span 1000 to 1090, while the segment times stay relative: 60 ticks for the
    // first segment and 30 for the second.
    EXPECT_EQ(controller.setFromItem("timedTwoSegments", 1000), 90);
    controller.setTimes(1000, 1090);
    EXPECT_EQ(segmentTimes(controller), (Times{ { 0, 60 }, { 60, 90 } }));
    EXPECT_EQ(controller.getLastCurveEndTime(), 1090);
    EXPECT_EQ(controller.getTimeLength(), 90);

    struct SCase
    {
        int64_t myTick;
        int myIndex;
        float myPos;
        bool myAnimating;
    };
    // Traced: 990 is before the start and still reports segment 0, position 0, animating. 1030 is
    // 30 of 60 ticks into segment 0, giving 0.5. 1075 is 15 of segment 1's 30 ticks, giving 0.5.
    // 1200 is past the end, held at position 1 of the last segment and no longer animating.
    const SCase aCases[] = {
        { 990, 0, 0.0f, true },
        { 1030, 0, 0.5f, true },
        { 1075, 1, 0.5f, true },
        { 1200, 1, 1.0f, false },
    };
    for(const SCase& rCase : aCases)
    {
        int iIndex;
        float fPos;
        controller.getSegmentIndexAndPos(rCase.myTick, iIndex, fPos);
        EXPECT_EQ(iIndex, rCase.myIndex) << rCase.myTick;
        EXPECT_EQ(fPos, rCase.myPos) << rCase.myTick;
        EXPECT_EQ(controller.getIsAnimating(rCase.myTick), rCase.myAnimating) << rCase.myTick;
    }
    // Halfway along the second segment lies (10, 10).
    EXPECT_EQ(controller.evaluate(1075), SVector2D(10, 10));
    // Moving right, then down the screen.
    EXPECT_NEAR(controller.getAngle(1030), 0.0, 1e-3);
    EXPECT_NEAR(controller.getAngle(1075), 270.0, 1e-3);

    // Length 30: at 10 units per second the run takes 3 s; below 1 unit per
    // second there is no end to compute.
    EXPECT_EQ(controller.computeEndTime(500, 10), 500 + 180);
    // 180 ticks for 3 s means 60 ticks per second, which the other expected times in this file
    // also fit. With 0.5 the start tick 500 comes back unchanged.
    EXPECT_EQ(controller.computeEndTime(500, 0.5f), 500);
}

TEST_F(AnimationTest, TimeListsThatDoNotFitThePathStayInside)
{
    struct SCase
    {
        const char* myCurve;
        int64_t myDuration;
        Times myTimes;
        const char* myLogged;
    };
    // timesTooLong lists 3 times for 2 segments and the extra one is dropped. timesTooShort lists
    // only 1, so the second segment gets a zero span at 30. zeroSpan gives its first segment no
    // time without any log line. negativeTime logs entry 0 and ends with segment 0 at {0, 0}.
    const SCase aCases[] = {
        { "timesTooLong", 60, { { 0, 30 }, { 30, 60 } }, "3 times for 2 segments" },
        { "timesTooShort", 30, { { 0, 30 }, { 30, 30 } }, "1 times for 2 segments" },
        { "zeroSpan", 60, { { 0, 0 }, { 0, 60 } }, nullptr },
        { "negativeTime", 30, { { 0, 0 }, { 0, 30 } }, "entry 0" },
    };
    for(const SCase& rCase : aCases)
    {
        // A fresh capture per case, so one case's log lines are never checked against another's.
        VeltoCore::Logger::Capture capture;
        BezierAnimController controller;
        EXPECT_EQ(controller.setFromItem(rCase.myCurve, 500), rCase.myDuration) << rCase.myCurve;
        EXPECT_EQ(segmentTimes(controller), rCase.myTimes) << rCase.myCurve;
        if(rCase.myLogged)
        {
            EXPECT_TRUE(capture.contains(rCase.myLogged)) << rCase.myCurve;
        }
        controller.setTimes(500, 500 + rCase.myDuration);
        // Every tick from 10 before the start to well past the end is stepped, so zero spans and
        // the ticks around them are all hit. Positions must stay within 0 to 1 and every point
        // must stay finite.
        for(int64_t iTick = 490; iTick <= 600; iTick++)
        {
            int iIndex;
            float fPos;
            controller.getSegmentIndexAndPos(iTick, iIndex, fPos);
            ASSERT_TRUE(fPos >= 0.0f && fPos <= 1.0f) << rCase.myCurve << " at " << iTick;
            SVector2D svPoint = controller.evaluate(iTick);
            ASSERT_TRUE(std::isfinite(svPoint.x) && std::isfinite(svPoint.y)) << rCase.myCurve << " at " << iTick;
        }
        // All of these paths run from 0 to 8 along y; the end is reached when
        // the listed time is over.
        EXPECT_EQ(controller.evaluate(500 + rCase.myDuration), SVector2D(0, 8)) << rCase.myCurve;
        EXPECT_FALSE(controller.getIsAnimating(500 + rCase.myDuration)) << rCase.myCurve;
    }
}

TEST_F(AnimationTest, TimeIsSharedByLengthOrEquallyWithoutLength)
{
    TBezierCurve<SBezierSegment> curve;
    // Segment lengths are 10 and 30, 40 in all.
    curve.addLinear({ 0, 0 }, { 10, 0 }, 0);
    curve.addLinear({ 10, 0 }, { 10, 30 }, 0);
    BezierAnimController controller;
    // The copied segments share the 39-tick span by length, 1 to 3. The first therefore ends near
    // 39 / 4 = 9.75 and the second near 39, which the tolerance of 1 around 10 and 40 covers.
    controller.setTimes(100, 139);
    controller.copyCurvesFrom(&curve);
    Times vecTimes = segmentTimes(controller);
    ASSERT_EQ(vecTimes.size(), 2u);
    EXPECT_NEAR(static_cast<double>(vecTimes[0].second), 10.0, 1.0);
    EXPECT_NEAR(static_cast<double>(vecTimes[1].second), 40.0, 1.0);
    // The segments join with no gap between them.
    EXPECT_EQ(vecTimes[1].first, vecTimes[0].second);

    TBezierCurve<SBezierSegment> extracted;
    // extractCurvesTo copies the geometry back out, so the second segment still ends at (10, 30).
    controller.extractCurvesTo(extracted);
    ASSERT_EQ(extracted.getNumSegments(), 2);
    EXPECT_EQ(extracted.getSegment(1)->getEnd(), SVector2D(10, 30));

    // Stretching keeps the shares: 1 s and 0.5 s become 2 s and 1 s.
    BezierAnimController timed;
    timed.setFromItem("timedTwoSegments", 0);
    timed.setTimes(0, 90);
    // In ticks, the 60 and 30 tick segments grow to 120 and 60, and the end moves from 90 to 180.
    timed.scaleTimeToMatchDuration(3);
    EXPECT_EQ(segmentTimes(timed), (Times{ { 0, 120 }, { 120, 180 } }));
    EXPECT_EQ(timed.getEndTime(), 180);

    // A path of zero length, and segments that all have no time, get equal
    // shares instead of NaN ticks.
    BezierAnimController flat;
    // zeroLength still carries a 60-tick duration from its item, though its length is about 0.
    ASSERT_EQ(flat.setFromItem("zeroLength", 0), 60);
    EXPECT_LT(flat.getTotalLength(), 1e-6f);
    flat.setTimes(0, 59);
    // recomputeSegmentTimes reruns the sharing after setTimes. The expected ends at 30 and 60
    // follow the item's 60 ticks, not the 59 given to setTimes.
    flat.recomputeSegmentTimes();
    EXPECT_EQ(segmentTimes(flat), (Times{ { 0, 30 }, { 30, 60 } }));
    // With no length to travel, the end tick equals the start tick, 0.
    EXPECT_EQ(flat.computeEndTime(0, 100), 0);
    EXPECT_EQ(flat.evaluate(45), SVector2D(3, 5));

    BezierAnimController untimed;
    untimed.addLinear({ 0, 0 }, { 1, 0 });
    untimed.addLinear({ 1, 0 }, { 2, 0 });
    // 1 s becomes 60 ticks, 30 for each segment.
    untimed.scaleTimeToMatchDuration(1);
    EXPECT_EQ(segmentTimes(untimed), (Times{ { 0, 30 }, { 30, 60 } }));
}

TEST_F(AnimationTest, FastAnglesOfTangents)
{
    struct SCase
    {
        SVector2D myDirection;
        float myDegrees;
    };
    // Angles count counter-clockwise from +x with y growing downward, so (0, -1) is 90 and (0, 1)
    // is 270. A zero vector gives 90.
    const SCase aCases[] = {
        { { 0, 0 }, 90 }, { { 1, 1 }, 315 }, { { 1, 0 }, 0 }, { { 0, -1 }, 90 }, { { -1, 0 }, 180 }, { { 0, 1 }, 270 },
        { { 3, -3 }, 45 },
    };
    for(const SCase& rCase : aCases)
        EXPECT_NEAR(IAnimController::computeFastAngle(rCase.myDirection), rCase.myDegrees, 1e-3)
            << rCase.myDirection.x << ", " << rCase.myDirection.y;
    // Off the diagonals the fast arc tangent is within about 4.07 degrees.
    for(int iDegrees = 0; iDegrees < 360; iDegrees += 7)
    {
        // Directions are built as (cos, -sin) to match that downward y. The error is wrapped, so
        // 359 against 1 counts as 2 degrees.
        double dRadians = iDegrees * M_PI / 180.0;
        SVector2D svDirection(static_cast<float>(std::cos(dRadians)), static_cast<float>(-std::sin(dRadians)));
        double dError = std::fabs(IAnimController::computeFastAngle(svDirection) - iDegrees);
        EXPECT_LE(std::min(dError, 360.0 - dError), 4.08) << iDegrees;
    }
    // With no segments, the tangent falls back to (0, 1), evaluate returns the origin, and the
    // controller never animates.
    BezierAnimController empty;
    EXPECT_EQ(empty.getTangent(10), SVector2D(0, 1));
    EXPECT_EQ(empty.evaluate(10), SVector2D(0, 0));
    EXPECT_FALSE(empty.getIsAnimating(10));
}

TEST_F(AnimationTest, ClonesAreIndependent)
{
    BezierAnimController controller;
    controller.setFromItem("timedTwoSegments", 1000);
    controller.setTimes(1000, 1090);
    // clone returns a new controller the caller owns, and unique_ptr deletes it.
    std::unique_ptr<IAnimController> pClone(controller.clone());
    EXPECT_EQ(pClone->evaluate(1075), controller.evaluate(1075));
    EXPECT_EQ(static_cast<BezierAnimController*>(pClone.get())->getCurveName(), "timedTwoSegments");
    // Shifting the original by 30 ticks leaves the clone's point at 1075 and its end at 1090 as
    // they were, so the two share no timing state.
    controller.offsetTimeBy(30);
    EXPECT_EQ(pClone->evaluate(1075), SVector2D(10, 10));
    EXPECT_EQ(pClone->getEndTime(), 1090);
}
