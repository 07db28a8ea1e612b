// Fitting cubic segments to drawn strokes, checked by properties that do not
// depend on how the fit is computed: distance of every point to the result
// (by dense search), exact ends and smooth joints.

#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TBezierCurveCollection.h"
#include "beziers/BezierTestUtils.h"
#include "beziers/PolylineTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using namespace PolylineTest;
using Curve = TBezierCurve<SBezierSegment>;

namespace
{

// Builds a polyline of point type P with one point per input position, made through
// TPolylinePointRules<P>::makeAt and kept in input order. Because of that order, front() and
// back() are the first and last input positions, which the end checks compare against.
template <class P>
TPolyline2D<P> fittingStroke(const std::vector<SVector2D>& rPositions)
{
    TPolyline2D<P> stroke;
    for(const SVector2D& rPosition : rPositions)
        stroke.push_back(TPolylinePointRules<P>::makeAt(rPosition));
    return stroke;
}

// A wavy stroke with a little hand tremor.
std::vector<SVector2D> fittingWave(int iCount, float fNoise, unsigned iSeed)
{
    // A fixed seed makes the tremor the same on every run, so a failing case can be reproduced
    // exactly.
    std::mt19937 random(iSeed);
    std::uniform_real_distribution<float> tremor(-fNoise, fNoise);
    std::vector<SVector2D> vecOut;
    for(int i = 0; i < iCount; i++)
    {
        // x steps evenly over [0, 400); with 300 points the step is 4/3. y is a sine of amplitude
        // 40 and period 2π·30 ≈ 188.5, so the stroke holds about two waves. Each coordinate gets
        // its own independent tremor draw.
        float fX = 400.0f * i / iCount;
        vecOut.push_back(SVector2D(fX + tremor(random), 40.0f * std::sin(fX / 30.0f) + tremor(random)));
    }
    return vecOut;
}

// Nearest distance by dense samples and a golden-section refinement; a
// segment whose control box lies farther than the best so far is skipped
// (the curve stays inside its control points' hull).
double fittingDistanceToCurve(const Curve& rCurve, const SVector2D& rPoint)
{
    const BezierTest::SPointD point { rPoint.x, rPoint.y };
    // The huge start value means the first segment's box test can never skip it.
    double dBest = 1e300;
    for(int iSegment = 0; iSegment < rCurve.getNumSegments(); iSegment++)
    {
        auto controls = BezierTest::controlsOf(*rCurve.getSegment(iSegment));
        double dMinX = 1e300, dMaxX = -1e300, dMinY = 1e300, dMaxY = -1e300;
        for(const BezierTest::SPointD& rControl : controls)
        {
            dMinX = std::min(dMinX, rControl.x);
            dMaxX = std::max(dMaxX, rControl.x);
            dMinY = std::min(dMinY, rControl.y);
            dMaxY = std::max(dMaxY, rControl.y);
        }
        // Per axis this is the gap from the point to the control box, and zero when the point lies
        // inside on that axis. For a box x in [0, 10] and point x = 13, the gap is 3. The hypot of
        // the two gaps is a lower bound on the distance to the curve, so the segment is skipped
        // once that bound is not below dBest.
        double dBoxX = std::max({ dMinX - point.x, 0.0, point.x - dMaxX });
        double dBoxY = std::max({ dMinY - point.y, 0.0, point.y - dMaxY });
        if(std::hypot(dBoxX, dBoxY) >= dBest)
            continue;
        // 400 samples give a parameter step of 0.0025 before refinement.
        const int iSamples = 400;
        int iNearest = 0;
        for(int i = 0; i <= iSamples; i++)
        {
            double dDistance = BezierTest::distance(BezierTest::bernstein(controls, static_cast<double>(i) / iSamples), point);
            // iNearest moves only when this segment beats the best from earlier segments.
            // Otherwise it stays 0, the refinement runs near t = 0, and the min at the end keeps
            // dBest from getting worse.
            if(dDistance < dBest)
            {
                dBest = dDistance;
                iNearest = i;
            }
        }
        // The bracket is one sample on each side of the best sample, clamped to [0, 1]. For
        // iNearest = 0 it is [0, 0.0025].
        double dLow = std::max(0.0, (iNearest - 1.0) / iSamples);
        double dHigh = std::min(1.0, (iNearest + 1.0) / iSamples);
        // Golden-section search keeps the side whose interior point is nearer. Fifty steps shrink
        // the bracket to about 0.618^50 ≈ 3.5e-11 of its width. This assumes the distance has a
        // single minimum inside the bracket.
        for(int k = 0; k < 50; k++)
        {
            double dA = dHigh - 0.6180339887498949 * (dHigh - dLow);
            double dB = dLow + 0.6180339887498949 * (dHigh - dLow);
            if(BezierTest::distance(BezierTest::bernstein(controls, dA), point)
               < BezierTest::distance(BezierTest::bernstein(controls, dB), point))
                dHigh = dB;
            else
                dLow = dA;
        }
        // The min keeps the refined value from raising dBest above what the dense samples already
        // found.
        dBest = std::min(dBest, BezierTest::distance(BezierTest::bernstein(controls, 0.5 * (dLow + dHigh)), point));
    }
    return dBest;
}

// Checks the rules any fit must keep. The curve is non-empty, its outer ends equal the stroke's
// first and last positions exactly, and every stroke point lies within the tolerance plus 0.1%
// slack for the numeric search. Every segment end is typed smooth, and neighbouring segments share
// their joint with opposite handle directions.
template <class P>
void fittingExpectProperties(const TPolyline2D<P>& rStroke, const Curve& rCurve, float fTolerance, const char* pcsWhat)
{
    ASSERT_GT(rCurve.getNumSegments(), 0) << pcsWhat;
    EXPECT_EQ(rCurve.getSegment(0)->getStart(), positionOf(rStroke.front())) << pcsWhat;
    EXPECT_EQ(rCurve.getSegment(rCurve.getNumSegments() - 1)->getEnd(), positionOf(rStroke.back())) << pcsWhat;
    // ASSERT stops at the first point outside the tolerance instead of reporting every later
    // point.
    for(const P& rPoint : rStroke)
        ASSERT_LE(fittingDistanceToCurve(rCurve, positionOf(rPoint)), fTolerance * 1.001)
            << pcsWhat << " at (" << positionOf(rPoint).x << ", " << positionOf(rPoint).y << ")";
    for(int i = 0; i < rCurve.getNumSegments(); i++)
    {
        const SBezierSegment* pSegment = rCurve.getSegment(i);
        EXPECT_EQ(pSegment->getStartType(), VeltoCore::BezierPointCurveSmooth);
        EXPECT_EQ(pSegment->getEndType(), VeltoCore::BezierPointCurveSmooth);
        if(i == 0)
            continue;
        const SBezierSegment* pPrevious = rCurve.getSegment(i - 1);
        ASSERT_EQ(pPrevious->getEnd(), pSegment->getStart()) << pcsWhat << " joint " << i;
        // svIn points from the joint back along the previous segment and svOut forward along the
        // next one. A smooth joint makes them antiparallel, so their normalized dot product is -1.
        SVector2D svIn = pPrevious->getControl2() - pPrevious->getEnd();
        SVector2D svOut = pSegment->getControl1() - pSegment->getStart();
        // A handle shorter than 1e-4 has no usable direction, so that joint's tangent check is
        // skipped.
        if(svIn.length() < 1e-4f || svOut.length() < 1e-4f)
            continue;
        svIn.normalize();
        svOut.normalize();
        EXPECT_NEAR(svIn.dot(svOut), -1.0f, 1e-4f) << pcsWhat << " joint " << i << " is not smooth";
    }
}

} // namespace

// An empty fixture that only carries the point type for the typed tests.
template <class P>
class CurveFittingTyped : public ::testing::Test
{
};
using FittingPointTypes = ::testing::Types<SBrushPoint, SBezierPoint>;
// Each typed test runs once with SBrushPoint strokes and once with SBezierPoint strokes.
TYPED_TEST_SUITE(CurveFittingTyped, FittingPointTypes);

TYPED_TEST(CurveFittingTyped, EveryPointLiesWithinTheToleranceOfSmoothSegments)
{
    struct SCase
    {
        const char* myWhat;
        int myCount;
        float myNoise;
        float myTolerance;
    };
    // Each case gives a name, point count, tremor amplitude and fit tolerance. The coarse
    // tolerance of 300 exceeds the wave's whole height of about 80.
    const SCase aCases[] = {
        { "clean wave", 300, 0.0f, 1.0f },
        { "shaky wave", 300, 1.5f, 2.0f },
        { "fine tolerance", 150, 0.5f, 0.2f },
        { "coarse tolerance", 300, 1.0f, 300.0f },
    };
    for(const SCase& rCase : aCases)
    {
        // All cases share seed 3. The same tolerance is passed to the fit and to the property
        // check.
        auto stroke = fittingStroke<TypeParam>(fittingWave(rCase.myCount, rCase.myNoise, 3));
        Curve curve;
        curve.fitBezierFromPoints(stroke, rCase.myTolerance, false);
        fittingExpectProperties(stroke, curve, rCase.myTolerance, rCase.myWhat);
        // An open fit (last argument false) must leave the curve not closed.
        EXPECT_FALSE(curve.getIsClosed());
    }
}

TEST(CurveFitting, AQuarterCircleNeedsAtMostTwoSegments)
{
    std::vector<SVector2D> vecArc;
    for(int i = 0; i < 200; i++)
    {
        // Dividing by 199 puts the last of the 200 samples exactly at π/2, so the arc runs from
        // (100, 0) to (0, 100).
        double dAngle = 0.5 * 3.141592653589793 * i / 199;
        vecArc.push_back(SVector2D(static_cast<float>(100 * std::cos(dAngle)), static_cast<float>(100 * std::sin(dAngle))));
    }
    auto stroke = fittingStroke<SBrushPoint>(vecArc);
    Curve curve;
    curve.fitBezierFromPoints(stroke, 1, false);
    EXPECT_LE(curve.getNumSegments(), 2);
    fittingExpectProperties(stroke, curve, 1, "quarter circle");
}

// Both a collection-owned curve and a loose curve go through the same small-input checks.
TEST(CurveFitting, FewPointsAndNearDuplicates)
{
    // Two points: one linear segment with edge id 1, also in a collection.
    TBezierCurveCollection<SBezierSegment> collection;
    Curve* pInCollection = collection.addNewCurve(false);
    Curve loose;
    for(Curve* pCurve : { pInCollection, &loose })
    {
        auto pair = fittingStroke<SBezierPoint>({ { 1, 2 }, { 1, 2.0000001f }, { 5, 6 } });
        // isClosed is set to true before the fit to show that the two-point path leaves it
        // unchanged.
        pCurve->setIsClosed(true);
        pCurve->fitBezierFromPoints(pair, 1, false);
        ASSERT_EQ(pCurve->getNumSegments(), 1);
        // The two-point result carries edge id 1 whether or not the curve belongs to a collection.
        EXPECT_EQ(pCurve->getSegment(0)->getEdgeId().getId(), 1);
        EXPECT_EQ(pCurve->getSegment(0)->getStartType(), VeltoCore::BezierPointCurveLinear);
        EXPECT_EQ(pCurve->getSegment(0)->getEnd(), SVector2D(5, 6));
        EXPECT_TRUE(pCurve->getIsClosed()) << "two points leave isClosed alone";
        // The fit edits the caller's stroke in place: the near duplicate is removed from pair,
        // leaving two points.
        EXPECT_EQ(pair.size(), 2u) << "the near duplicate is gone from the caller's list";
    }
    // A single point gives no segments at all.
    auto single = fittingStroke<SBrushPoint>({ { 3, 3 } });
    loose.fitBezierFromPoints(single, 1, false);
    EXPECT_EQ(loose.getNumSegments(), 0);

    // In a collection every fitted segment draws a fresh edge id.
    auto wave = fittingStroke<SBrushPoint>(fittingWave(200, 0.0f, 1));
    // Refitting a curve that already holds a segment, with a 0.5 tolerance on a 200-point wave,
    // must give several segments with strictly increasing ids.
    pInCollection->fitBezierFromPoints(wave, 0.5f, false);
    ASSERT_GT(pInCollection->getNumSegments(), 1);
    for(int i = 1; i < pInCollection->getNumSegments(); i++)
        EXPECT_GT(pInCollection->getSegment(i)->getEdgeId().getId(), pInCollection->getSegment(i - 1)->getEdgeId().getId());
    loose.fitBezierFromPoints(wave, 0.5f, false);
    // The loose curve's second segment gets id 0.
    EXPECT_EQ(loose.getSegment(1)->getEdgeId().getId(), 0) << "no collection, no id";
}

TEST(CurveFitting, AClosedFitMovesItsLastEndOntoItsStart)
{
    std::vector<SVector2D> vecRing;
    for(int i = 0; i <= 60; i++)
    {
        // The ring covers 1.9π, leaving an 18° gap whose chord is 2·50·sin 9° ≈ 15.6 units.
        // Closing must move the last end across that gap.
        double dAngle = 1.9 * 3.141592653589793 * i / 60;
        vecRing.push_back(SVector2D(static_cast<float>(50 * std::cos(dAngle)), static_cast<float>(50 * std::sin(dAngle))));
    }
    auto stroke = fittingStroke<SBrushPoint>(vecRing);
    Curve curve;
    curve.fitBezierFromPoints(stroke, 0.5f, true);
    ASSERT_GE(curve.getNumSegments(), 2);
    EXPECT_TRUE(curve.getIsClosed());
    // Closing makes the last end exactly equal the first start, not merely near it.
    EXPECT_EQ(curve.getSegment(curve.getNumSegments() - 1)->getEnd(), curve.getSegment(0)->getStart());
}

TEST(CurveFitting, MaxErrorPicksTheLastWorstPoint)
{
    // A straight candidate from (0, 0) to (3, 0) at uniform speed.
    SBezierSegment candidate;
    // Evenly spaced controls make B(u) = (3u, 0), so the parameters in vecU map to x = 0, 1, 2, 3.
    candidate.setStart(0, 0);
    candidate.setControl1(1, 0);
    candidate.setControl2(2, 0);
    candidate.setEnd(3, 0);
    std::vector<float> vecU { 0, 1.0f / 3, 2.0f / 3, 1 };
    struct SCase
    {
        const char* myWhat;
        std::vector<SVector2D> myPoints;
        float myError;
        int mySplit;
    };
    // The first and third cases show the error is the squared distance: a 2-unit offset gives 4.
    // When two points are equally far, the split index goes to the later one.
    const SCase aCases[] = {
        { "tie goes to the later point", { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 } }, 1, 2 },
        { "midpoint of the first two", { { 0, 2 }, { 1, 0 }, { 2, 0.5f }, { 3, 0 } }, 1, 1 },
        { "an inner point", { { 0, 0 }, { 1, 0 }, { 2, 2 }, { 3, 0 } }, 4, 2 },
    };
    for(const SCase& rCase : aCases)
    {
        auto points = fittingStroke<SBrushPoint>(rCase.myPoints);
        int iSplit = -1;
        EXPECT_NEAR(candidate.computeMaxError(points, 0, 3, vecU, iSplit), rCase.myError, 1e-5f) << rCase.myWhat;
        EXPECT_EQ(iSplit, rCase.mySplit) << rCase.myWhat;
    }
}

TEST(CurveFitting, BezierEvaluationAndNewtonSteps)
{
    const SVector2D svPoints[4] = { { 0, 0 }, { 1, 3 }, { 4, 3 }, { 5, 0 } };
    SVector2D svOut;
    // Degree 0 returns the first point whatever t is.
    evaluteBezier(0, svPoints, 0.7f, svOut);
    EXPECT_EQ(svOut, SVector2D(0, 0));
    // Degree 1 interpolates the first two points: (0,0) + 0.25·(1,3) = (0.25, 0.75).
    evaluteBezier(1, svPoints, 0.25f, svOut);
    expectNear(svOut, 0.25f, 0.75f, 1e-6f);
    // Degree 2 uses the first three points: 0.25·(0,0) + 0.5·(1,3) + 0.25·(4,3) = (1.5, 2.25).
    evaluteBezier(2, svPoints, 0.5f, svOut);
    expectNear(svOut, 1.5f, 2.25f, 1e-6f);
    SBezierSegment segment;
    segment.setStart(svPoints[0]);
    segment.setControl1(svPoints[1]);
    segment.setControl2(svPoints[2]);
    segment.setEnd(svPoints[3]);
    // The degree-3 result is checked against the double-precision Bernstein evaluation of the same
    // four points.
    BezierTest::SPointD reference = BezierTest::bernstein(BezierTest::controlsOf(segment), 0.3);
    evaluteBezier(3, svPoints, 0.3f, svOut);
    expectNear(svOut, static_cast<float>(reference.x), static_cast<float>(reference.y), 1e-5f);
    // The point at u = 0.3 becomes the target whose parameter the Newton steps must recover.
    const SVector2D svTarget = svOut;
    evaluteBezier(4, svPoints, 0.3f, svOut);
    EXPECT_EQ(svOut, SVector2D(0, 0)) << "no such degree";

    // Newton steps from a rough guess close in on the point's parameter.
    Curve curve;
    // Starting from 0.2, six steps must land within 1e-4 of 0.3.
    float fU = 0.2f;
    for(int i = 0; i < 6; i++)
        fU = curve.doNewtonRaphsonRootFind(segment, svTarget, fU);
    EXPECT_NEAR(fU, 0.3f, 1e-4f);
    // Everything in one place: no step is defined and u stays.
    SBezierSegment collapsed;
    collapsed.setStart(1, 1);
    collapsed.setControl1(1, 1);
    collapsed.setControl2(1, 1);
    collapsed.setEnd(1, 1);
    // All four points coincide, so the derivative is zero and the parameter must come back
    // unchanged.
    EXPECT_EQ(curve.doNewtonRaphsonRootFind(collapsed, SVector2D(1, 1), 0.3f), 0.3f);
}

TEST(CurveFitting, ALongNoisyStrokeAtAFineTolerance)
{
    // The tolerance of 0.01 is far below the tremor of ±3, so the fit has to use many segments.
    // Only exact ends and joint continuity are checked here.
    auto stroke = fittingStroke<SBrushPoint>(fittingWave(20000, 3.0f, 9));
    Curve curve;
    curve.fitBezierFromPoints(stroke, 0.01f, false);
    ASSERT_GT(curve.getNumSegments(), 100);
    EXPECT_EQ(curve.getSegment(0)->getStart(), stroke.front().myPosition);
    EXPECT_EQ(curve.getSegment(curve.getNumSegments() - 1)->getEnd(), stroke.back().myPosition);
    for(int i = 1; i < curve.getNumSegments(); i++)
        ASSERT_EQ(curve.getSegment(i - 1)->getEnd(), curve.getSegment(i)->getStart()) << i;
}
