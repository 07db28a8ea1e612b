// Deformable segments (animated points read at clock 1's tick) and the curve
// and collection members built on them.
#include "Animation/AnimOverActionType.h"
#include "App/Application.h"
#include "Beziers/DeformableBezier.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TBezierCurveCollection.h"
#include "Beziers/TBezierPolygonCollection.h"
#include "VeltoCore/TResourceItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Item = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;

namespace
{

using DeformableCurve = TBezierCurve<DeformableBezier>;
using DeformableCollection = TBezierCurveCollection<DeformableBezier>;

// svPoint starts default-constructed, so a type that writes nothing reads back as that default,
// (0, 0).
SVector2D deformablePoint(const DeformableBezier& rSegment, BezierPointType eType)
{
    SVector2D svPoint;
    rSegment.getPointByType(eType, svPoint);
    return svPoint;
}

void setDeformable(DeformableBezier& rSegment, SVector2D svStart, SVector2D svControl1, SVector2D svControl2,
                   SVector2D svEnd)
{
    rSegment.setStart(svStart);
    rSegment.setControl1(svControl1);
    rSegment.setControl2(svControl2);
    rSegment.setEnd(svEnd);
}

// Compares each axis separately against the same tolerance and tags failures with pcsWhat.
void expectNearPoint(const SVector2D& svActual, const SVector2D& svExpected, float fTolerance, const char* pcsWhat)
{
    EXPECT_NEAR(svActual.x, svExpected.x, fTolerance) << pcsWhat;
    EXPECT_NEAR(svActual.y, svExpected.y, fTolerance) << pcsWhat;
}

} // namespace

class DeformableBezierTest : public ::testing::Test
{
protected:
    // Clocks are reset before and after each test so animation time never leaks between tests.
    void SetUp() override { Application::getInstance()->resetAllClocks(); }
    void TearDown() override { Application::getInstance()->resetAllClocks(); }

    // One main-window tick, with or without clock 1 (a pausing layer stops it).
    static void tick(bool bAdvanceClock1) { Application::getInstance()->onTimerTickBegin(bAdvanceClock1); }
};

TEST_F(DeformableBezierTest, SegmentBasics)
{
    // A default segment has all points at the origin. Every evaluation, its length and its box are
    // therefore zero.
    DeformableBezier fresh;
    SVector2D svOut(9, 9);
    for(float fT : { 0.0f, 0.5f, 1.0f })
    {
        fresh.evaluate(fT, svOut);
        EXPECT_EQ(svOut, SVector2D(0, 0));
    }
    EXPECT_LT(fresh.getLength(1, -1), 1e-6f);
    // The box starts filled with 1s to show that getBBox overwrites it rather than growing it.
    VeltoCore::TRect2D<float> box(1, 1, 1, 1);
    fresh.getBBox(box);
    EXPECT_EQ(box, VeltoCore::TRect2D<float>(0, 0, 0, 0));
    EXPECT_EQ(fresh.getClock(), ClockPausable);
    EXPECT_EQ(fresh.getCurve(), nullptr);

    // Linear: handles at the chord's midpoint, evaluation along the chord.
    DeformableBezier line;
    line.setStart(0, 0);
    line.setEnd(10, 0);
    line.setIsLinear(true);
    // Both handles sit at the chord midpoint (5, 0). Evaluation then follows the chord linearly: a
    // cubic with these handles would give x = 15·0.3·0.7 + 10·0.027 = 3.42 at t = 0.3, not 3.
    line.ensureIsLinear();
    EXPECT_EQ(deformablePoint(line, bptControl1), SVector2D(5, 0));
    EXPECT_EQ(deformablePoint(line, bptControl2), SVector2D(5, 0));
    line.evaluate(0.3f, svOut);
    expectNearPoint(svOut, { 3, 0 }, 1e-4f, "linear evaluate");

    // Moving an anchor leaves its handle in place.
    DeformableBezier curved;
    setDeformable(curved, { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 });
    curved.movePointBy(bptStart, 2, 0, false, false);
    EXPECT_EQ(deformablePoint(curved, bptStart), SVector2D(2, 0));
    EXPECT_EQ(deformablePoint(curved, bptControl1), SVector2D(0, 10));

    // Types outside 0..3 read (0, 0) and write nothing.
    EXPECT_EQ(deformablePoint(curved, static_cast<BezierPointType>(5)), SVector2D(0, 0));
    curved.setPointByType(static_cast<BezierPointType>(5), { 7, 7 });
    // The out-of-range write leaves the box unchanged, still covering the control points including
    // (0, 10).
    curved.getBBox(box);
    EXPECT_EQ(box, VeltoCore::TRect2D<float>(0, 0, 10, 10));

    // Clones are never scaled and have no curve.
    curved.getEdgeId().setFromString("rim", 4);
    // Although 2 is passed, the clone's points must equal the original's, and it must have no
    // curve.
    std::unique_ptr<DeformableBezier> pClone(curved.cloneSelf(2));
    for(BezierPointType eType : { bptStart, bptControl1, bptControl2, bptEnd })
        EXPECT_EQ(deformablePoint(*pClone, eType), deformablePoint(curved, eType));
    EXPECT_EQ(pClone->getEdgeId(), curved.getEdgeId());
    EXPECT_EQ(pClone->getClock(), curved.getClock());
    EXPECT_EQ(pClone->getCurve(), nullptr);

    // Flattening: getLength (1, -1) sums pieces of at most 1 unit, the same
    // pieces resample gives with that limit.
    std::vector<SVector2D> vecPoints;
    // Every resampled piece must be at most 1 unit long. The sum of the pieces must equal
    // getLength(1, -1).
    curved.resample(1, 1, true, vecPoints, nullptr);
    for(size_t i = 1; i < vecPoints.size(); i++)
        EXPECT_LE(std::hypot(vecPoints[i].x - vecPoints[i - 1].x, vecPoints[i].y - vecPoints[i - 1].y), 1.0f);
    EXPECT_FLOAT_EQ(curved.getLength(1, -1), curved.computeDistancesOnPiecewiseLinear(vecPoints));
    // A tolerance of 0 still ends: at most 2^16 pieces.
    vecPoints.clear();
    // With tolerance 0, subdivision stops at 2^16 pieces, which is at most 65537 points.
    curved.resample(0, -1, true, vecPoints, nullptr);
    EXPECT_LE(vecPoints.size(), (1u << 16) + 1);
    EXPECT_GT(curved.getLength(0, 0), 0.0f);
}

TEST_F(DeformableBezierTest, AnimatedPointsFollowClockOne)
{
    DeformableBezier segment;
    setDeformable(segment, { 0, 0 }, { 0, 0 }, { 10, 0 }, { 10, 0 });
    // The end moves from (10, 0) toward (10, 60) on ClockPausable, the clock that tick(false) does
    // not advance.
    segment.getEnd()->setAnimation({ 10, 0 }, { 10, 60 }, 1.0f, ClockPausable, aoaNone, nullptr, 0);
    tick(true);
    SVector2D svBefore;
    segment.evaluate(1, svBefore);

    // Paused: the same point on every tick.
    for(int i = 0; i < 5; i++)
    {
        // Without clock 1 advancing, the animated end must read the same point on every tick.
        tick(false);
        SVector2D svNow;
        segment.evaluate(1, svNow);
        EXPECT_EQ(svNow, svBefore) << "paused tick " << i;
    }
    tick(true);
    SVector2D svAfter;
    segment.evaluate(1, svAfter);
    EXPECT_GT(svAfter.y, svBefore.y);

    // reverse twice restores the segment, animations included.
    DeformableBezier copy;
    // The copy keeps the animation so its end can be compared after further ticks.
    copy.copyFrom(segment, 1);
    // Reversing swaps the ends, so the start now reads the animated position svAfter.
    segment.reverse();
    EXPECT_EQ(deformablePoint(segment, bptStart), svAfter);
    segment.reverse();
    // After the second reverse, ten ticks must move both ends alike. This only holds if the
    // animation survived the two reverses.
    for(int i = 0; i < 10; i++)
        tick(true);
    EXPECT_EQ(deformablePoint(segment, bptEnd), deformablePoint(copy, bptEnd));
    EXPECT_GT(deformablePoint(segment, bptEnd).y, svAfter.y) << "still animating";
}

TEST_F(DeformableBezierTest, CurveOperationsReadThePointsOfNow)
{
    DeformableCollection collection;
    DeformableCurve* pCurve = collection.addNewCurve(false);
    // With a collection owner the segment draws id 1 and points back to its curve. getIsLinear
    // stays false.
    DeformableBezier* pFirst = pCurve->addBezier({ 0, 0 }, { 0, 20 }, { 20, 20 }, { 20, 0 }, true, 0);
    EXPECT_FALSE(pFirst->getIsLinear()) << "never made linear";
    EXPECT_EQ(pFirst->getEdgeId().getId(), 1);
    EXPECT_EQ(pFirst->getCurve(), pCurve);
    // The explicit id 50 is stored on the segment but does not raise getMaxId.
    pCurve->addLinear({ 20, 0 }, { 40, 0 }, 50);
    EXPECT_EQ(collection.getMaxId(), 1) << "explicit ids are stored, not reported";

    pFirst->getEnd()->setAnimation({ 20, 0 }, { 20, 30 }, 1.0f, ClockPausable, aoaNone, nullptr, 0);
    for(int i = 0; i < 20; i++)
        tick(true);

    // Nearest point and vertex on the real shape, not the origin.
    SVector2D svFound;
    float fT = 0;
    // (40, 1) lies nearest the straight second segment, at its end (40, 0).
    DeformableBezier* pNearest = collection.findPointClosestTo({ 40, 1 }, 0, svFound, &fT);
    EXPECT_EQ(pNearest, pCurve->getSegment(1));
    expectNearPoint(svFound, { 40, 0 }, 1e-2f, "nearest point");
    BezierPointType eType = bptControl1;
    // After 20 ticks the animated end sits above y = 1. The vertex search must find the end there,
    // not at its starting position (20, 0).
    SVector2D svEnd = deformablePoint(*pFirst, bptEnd);
    EXPECT_GT(svEnd.y, 1.0f);
    EXPECT_EQ(collection.findVertexClosestTo(svEnd, 1, svFound, eType), pFirst);
    EXPECT_EQ(eType, bptEnd);

    // toPolyline gives the anchors of now.
    TPolyline2D<SBezierPoint> polyline;
    // Three anchors for two segments. The middle anchor's position matches the second segment's
    // start (20, 0), not the first segment's moved end, and its in-handle is the first segment's
    // second control.
    pCurve->toPolyline(polyline);
    ASSERT_EQ(polyline.size(), 3u);
    EXPECT_EQ(polyline[1].myPosition, SVector2D(20, 0));
    EXPECT_EQ(polyline[1].myInHandle, SVector2D(20, 20));
    EXPECT_EQ(polyline[2].myPosition, SVector2D(40, 0));

    // splitEdge keeps the shape at this tick, and the end keeps moving.
    std::vector<SVector2D> vecBefore;
    // The first segment is flattened finely before the split, as a reference for the two halves.
    pFirst->resample(0.01f, 0.2f, true, vecBefore, nullptr);
    pCurve->splitEdge(pFirst, 0.5f);
    ASSERT_EQ(pCurve->getNumSegments(), 3);
    for(float fU : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        // The halves against the points of the whole flattening.
        SVector2D svHalf;
        // u below 0.5 maps to the first half at 2u, and the rest to the second half at 2u − 1. For
        // example, 0.75 becomes 0.5 on the second half. Each evaluated point must lie within 0.2
        // of a reference point.
        pCurve->getSegment(fU < 0.5f ? 0 : 1)->evaluate(fU < 0.5f ? fU * 2 : fU * 2 - 1, svHalf);
        float fBest = 1e9f;
        for(const SVector2D& rPoint : vecBefore)
            fBest = std::min(fBest, std::hypot(rPoint.x - svHalf.x, rPoint.y - svHalf.y));
        EXPECT_LT(fBest, 0.2f) << "at " << fU;
    }
    // After the split, the second half holds the animated end, so one more tick must raise it
    // further.
    tick(true);
    EXPECT_GT(deformablePoint(*pCurve->getSegment(1), bptEnd).y, svEnd.y) << "the end still animates";

    // operator= copies the segments' content.
    DeformableCurve copy;
    // The copy must carry the third segment's end and its explicit id 50.
    copy = *pCurve;
    ASSERT_EQ(copy.getNumSegments(), 3);
    EXPECT_EQ(deformablePoint(*copy.getSegment(2), bptEnd), SVector2D(40, 0));
    EXPECT_EQ(copy.getSegment(2)->getEdgeId().getId(), 50);

    // A dragged handle turns the opposite one: there are no corner kinds.
    DeformableCurve smooth;
    // The two segments join at (10, 0) with collinear handles. Dragging the first segment's second
    // handle up by 5 with the true flag must push the next segment's first handle below y = -1.
    smooth.addBezier({ 0, 0 }, { 5, 0 }, { 5, 0 }, { 10, 0 }, false, 0);
    smooth.addBezier({ 10, 0 }, { 15, 0 }, { 15, 0 }, { 20, 0 }, false, 0);
    smooth.getSegment(0)->movePointBy(bptControl2, 0, 5, true, false);
    EXPECT_LT(deformablePoint(*smooth.getSegment(1), bptControl1).y, -1.0f);

    // Saved as empty children, loaded as default segments.
    Item item;
    // Saving gives one child per segment with no start-coordinate property. Loading restores three
    // segments sitting at the origin.
    pCurve->saveToItem(item);
    ASSERT_EQ(item.getNumChildren(), 3);
    EXPECT_FALSE(item.getChild(0)->doesPropertyExist("bezcvStartX"));
    DeformableCurve loaded;
    loaded.loadFromItem(item);
    EXPECT_EQ(loaded.getNumSegments(), 3);
    EXPECT_EQ(deformablePoint(*loaded.getSegment(2), bptEnd), SVector2D(0, 0));
}

TEST_F(DeformableBezierTest, BuildersMeetTheirArcs)
{
    // Each builder's curve must close on itself: i + 1 wraps around, so the last segment's end is
    // checked against the first segment's start.
    DeformableCollection collection;
    for(DeformableCurve* pCurve :
        { collection.createAndAddRing(0, 0, 20, 20, 10, 10, 0, 180, VeltoCore::OrientationClockwise),
          collection.createAndAddPieSlice(0, 0, 20, 20, 30, 100, true, VeltoCore::OrientationClockwise),
          collection.createAndAddEllipse(5, 5, 10, 10) })
    {
        ASSERT_GT(pCurve->getNumSegments(), 0);
        for(int i = 0; i < pCurve->getNumSegments(); i++)
        {
            int iNext = (i + 1) % pCurve->getNumSegments();
            expectNearPoint(deformablePoint(*pCurve->getSegment(i), bptEnd),
                            deformablePoint(*pCurve->getSegment(iNext), bptStart), 1e-4f, "joined");
        }
    }
    EXPECT_EQ(collection.getCurve(0)->getSegment(2)->getEdgeId().getId(), 1);
    // The builders' ids reach the counter in this member too.
    EXPECT_EQ(collection.getNextId(), 7);

    // Merging the collection's curves into a polygon collection must bring the next id to the same
    // value, 7.
    TBezierPolygonCollection<DeformableBezier> polygons;
    polygons.addNewPolygon()->mergeFrom(collection, false, false, 1);
    EXPECT_EQ(polygons.getNextId(), 7);
}
