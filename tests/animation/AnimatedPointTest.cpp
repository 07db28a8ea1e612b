// Animated points: one path shared by both components, copies with paths of
// their own, end reports, speed and angles.

#include "AnimationTestUtils.h"

#include "Animation/AnimOverActionType.h"
#include "Animation/AnimatedPoint.h"
#include "Animation/BezierAnimController.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"

using namespace VeltoUI;
using VeltoCore::SVector2D;
using VeltoUITest::AnimationTest;
using VeltoUITest::SEndRecorder;

namespace
{

// From (0, 0) right to (60, 0), then down to (60, 60).
void makeElbow(TBezierCurve<SBezierSegment>& rCurve)
{
    // Both legs are 60 long, so each gets about half of the 119 ticks the tests give the path;
    // tick 130 lands near x = 30 on the first leg and tick 190 near y = 30 on the second.
    rCurve.addLinear({ 0, 0 }, { 60, 0 }, 0);
    rCurve.addLinear({ 60, 0 }, { 60, 60 }, 0);
}

} // namespace

TEST_F(AnimationTest, PointComponentsShareOnePathSafely)
{
    TBezierCurve<SBezierSegment> curve;
    makeElbow(curve);
    setTick(100);
    AnimatedPoint point;
    // One controller serves both x and y, so the path counts as one running animation; the run
    // spans ticks 100 to 219.
    point.setBezierController(&curve, 100, 219, ClockUniversal);
    ASSERT_NE(point.getCommonController(), nullptr);
    EXPECT_EQ(point.x().getController(), point.y().getController());
    EXPECT_EQ(runningAnimations(), 1) << "the path counts once";

    SVector2D svPoint;
    point.getValue(130, svPoint);
    EXPECT_NEAR(svPoint.x, 30, 1);
    EXPECT_NEAR(point.getAngle(130), 0, 1e-3);
    point.getValue(190, svPoint);
    EXPECT_NEAR(svPoint.y, 30, 2) << "ticks are shared by fast lengths, truncated";
    // Angles treat negative y as up, so moving down the second leg reads 270 degrees.
    EXPECT_NEAR(point.getAngle(190), 270, 1e-3);

    // x leaves the path; y still follows it, and the path is still alive.
    point.setAnimationForX(0, 5, 1, ClockUniversal, aoaNone, nullptr, 0);
    // Giving x a run of its own breaks the shared controller, but y keeps following the path.
    EXPECT_EQ(point.getCommonController(), nullptr);
    ASSERT_NE(point.y().getController(), nullptr);
    setTick(190);
    EXPECT_NEAR(point.y().getValue(), 30, 2);
    point.resetController();
    EXPECT_EQ(point.y().getController(), nullptr);
    setTick(400);
    // The x run started at tick 100 and lasted 60 ticks, so by tick 400 x reads its end value 5.
    point.getValue(400, svPoint);
    EXPECT_EQ(svPoint.x, 5.0f);
}

TEST_F(AnimationTest, CopiedPointsOwnTheirPaths)
{
    TBezierCurve<SBezierSegment> curve;
    makeElbow(curve);
    setTick(100);
    std::unique_ptr<AnimatedPoint> pSource = std::make_unique<AnimatedPoint>();
    pSource->setBezierController(&curve, 100, 219, ClockUniversal);
    // Copy construction and assignment each clone the path controller, so each point adds its own
    // count and outlives the source.
    AnimatedPoint copy(*pSource);
    ASSERT_NE(copy.getCommonController(), nullptr);
    EXPECT_NE(copy.getCommonController(), pSource->getCommonController());
    EXPECT_EQ(runningAnimations(), 2);

    AnimatedPoint assigned;
    assigned = *pSource;
    EXPECT_NE(assigned.getCommonController(), pSource->getCommonController());
    EXPECT_EQ(runningAnimations(), 3);

    pSource.reset();
    EXPECT_EQ(runningAnimations(), 2);
    SVector2D svPoint;
    copy.getValue(190, svPoint);
    EXPECT_NEAR(svPoint.x, 60, 1);
    EXPECT_NEAR(svPoint.y, 30, 2) << "ticks are shared by fast lengths, truncated";
    // Tick 300 is past the path's end at 219; reading x alone gives back each point's count,
    // because x and y share the controller.
    setTick(300);
    copy.x().getValue();
    assigned.x().getValue();
    EXPECT_EQ(runningAnimations(), 0);
}

TEST_F(AnimationTest, PointAnimationReportsItsEndOnce)
{
    setTick(100, ClockPausable);
    SEndRecorder recorder;
    AnimatedPoint point;
    point.setAnimation({ 0, 0 }, { 10, -10 }, 1, ClockPausable, aoaNone, &recorder, 0);
    // Equal moves in x and in negative y give 45 degrees.
    EXPECT_NEAR(point.getAngle(0), 45, 1e-3) << "up and to the right";
    EXPECT_TRUE(point.getIsAnimating());
    setTick(130, ClockPausable);
    EXPECT_EQ(point.getSpeed(), 0.0f) << "no speed while x still runs";
    for(int64_t iTick = 130; iTick <= 170; iTick++)
    {
        setTick(iTick, ClockPausable);
        SVector2D svPoint;
        point.getValue(iTick, svPoint);
    }
    // Both components end at tick 160, but the recorder is passed only to x.
    EXPECT_EQ(recorder.myTicks.size(), 1u) << "only x reports";
    // The expected speed is the 10-unit x range over the 60-tick run, not the diagonal distance of
    // about 14.14.
    EXPECT_NEAR(point.getSpeed(), 10.0 / 60.0, 1e-6);

    point.setNonAnimValue(3, 3);
    EXPECT_EQ(point.getAngle(0), 0.0f) << "no direction";
    EXPECT_TRUE(point.doesContain(&point.y()));
    AnimatedValue other;
    EXPECT_FALSE(point.doesContain(&other));
}
