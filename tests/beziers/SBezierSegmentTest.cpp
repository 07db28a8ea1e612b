/*
 * Checks the cubic segment class against references computed in double by the shared Bézier test
 * helpers: point and tangent evaluation, the in-place static de Casteljau, linear handles, access
 * by point kind, bounds, arc length, resampling, nearest-point and root searches, and scaled
 * cloning. Random cases come from fixed-seed generators, so every failure repeats. The two local
 * helpers below only label float comparisons and set the four points, so each test builds its
 * segment and then calls the method it checks.
 */
#include "Beziers/SBezierSegment.h"

#include "BezierTestUtils.h"
#include "Beziers/FastGeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;

namespace
{

// Compares each coordinate as a double and streams the label, so a failure names the check that
// broke and not only the values.
void expectNear(const SVector2D& svActual, double dX, double dY, double dTolerance, const char* pcsWhat)
{
    EXPECT_NEAR(svActual.x, dX, dTolerance) << pcsWhat;
    EXPECT_NEAR(svActual.y, dY, dTolerance) << pcsWhat;
}

// Uses only the four plain setters, so the point kinds keep whatever the segment already had;
// tests that need linear handles call makeLinear or set a kind afterwards.
void setPoints(SBezierSegment& rSegment, SVector2D svStart, SVector2D svControl1, SVector2D svControl2, SVector2D svEnd)
{
    rSegment.setStart(svStart);
    rSegment.setControl1(svControl1);
    rSegment.setControl2(svControl2);
    rSegment.setEnd(svEnd);
}

} // namespace

TEST(SBezierSegment, EvaluateAndTangentMatchBernsteinForm)
{
    // The fixed seed keeps all 200 random segments identical from run to run.
    std::mt19937 random(7);
    SBezierSegment segment;
    for(int iCase = 0; iCase < 200; iCase++)
    {
        BezierTest::makeRandomSegment(random, 500.0f, segment);
        auto controls = BezierTest::controlsOf(segment);
        // Both ends 0 and 1 are included with irregular interior values, so errors at the anchors
        // and inside both show up.
        for(float fT : { 0.0f, 0.1f, 0.37f, 0.5f, 0.81f, 1.0f })
        {
            SVector2D svPoint;
            segment.evaluate(fT, svPoint);
            BezierTest::SPointD expected = BezierTest::bernstein(controls, fT);
            EXPECT_NEAR(svPoint.x, expected.x, 1e-3) << iCase << " t " << fT;
            EXPECT_NEAR(svPoint.y, expected.y, 1e-3) << iCase << " t " << fT;

            BezierTest::SPointD derivative = BezierTest::bernsteinDerivative(controls, fT);
            double dLength = std::hypot(derivative.x, derivative.y);
            // Where the derivative almost vanishes (a cusp or a handle on its anchor) the
            // direction is undefined and normalising would divide by nearly zero, so only the
            // point is checked there.
            if(dLength < 1e-3)
                continue;
            SVector2D svTangent;
            segment.getTangent(fT, svTangent);
            // Unit within the fast length's error, pointing along the derivative.
            EXPECT_NEAR(svTangent.x, derivative.x / dLength, 3e-3) << iCase << " t " << fT;
            EXPECT_NEAR(svTangent.y, derivative.y / dLength, 3e-3) << iCase << " t " << fT;
        }
    }
}

TEST(SBezierSegment, StaticEvaluateWorksInPlaceOnCallerPoints)
{
    // Traced at t = 0.5: the first pass gives (0,2), (2,4), (4,2); the second gives (1,3), (3,3);
    // the third gives (2,3). Each pass overwrites the front of the array, so callers who need
    // their points afterwards must pass a copy.
    SVector2D svPoints[4] = { { 0, 0 }, { 0, 4 }, { 4, 4 }, { 4, 0 } };
    SVector2D svOut;
    SBezierSegment::evaluate(0.5f, svPoints, svOut);
    expectNear(svOut, 2.0, 3.0, 1e-6, "result");
    expectNear(svPoints[0], 2.0, 3.0, 1e-6, "first entry holds the result");
    expectNear(svPoints[1], 3.0, 3.0, 1e-6, "second entry holds the second pass");
    expectNear(svPoints[3], 4.0, 0.0, 0.0, "last entry untouched");
}

TEST(SBezierSegment, LinearSegmentsKeepHandlesOnTheChord)
{
    SBezierSegment segment;
    // The chord runs from (0,0) to (3,0), so makeLinear puts the handles at its thirds, (1,0) and
    // (2,0), whatever they were before.
    setPoints(segment, { 0, 0 }, { 5, 5 }, { 7, -3 }, { 3, 0 });
    segment.makeLinear();
    expectNear(segment.getControl1(), 1.0, 0.0, 1e-6, "makeLinear control1");
    expectNear(segment.getControl2(), 2.0, 0.0, 1e-6, "makeLinear control2");

    // Moving a linear anchor carries its handle and then puts it back on the chord.
    segment.movePointBy(bptStart, 1.0f, 1.0f, true, false);
    // The start moves to (1,1), so the chord becomes (1,1) to (3,0) and its first third is (1 +
    // 2/3, 1 − 1/3), the value expected below.
    expectNear(segment.getStart(), 1.0, 1.0, 1e-6, "moved start");
    expectNear(segment.getControl1(), 1.0 + 2.0 / 3.0, 2.0 / 3.0, 1e-5, "realigned control1");

    // Only the linear end is realigned.
    SBezierSegment mixed;
    // Only the end is marked linear here; ensureIsLinear then puts control2 two thirds along the
    // chord (0,0) to (6,0), at (4,0), and leaves control1 at (1,5).
    setPoints(mixed, { 0, 0 }, { 1, 5 }, { 9, 9 }, { 6, 0 });
    mixed.setEndType(VeltoCore::BezierPointCurveLinear);
    mixed.ensureIsLinear();
    expectNear(mixed.getControl1(), 1.0, 5.0, 0.0, "smooth start untouched");
    expectNear(mixed.getControl2(), 4.0, 0.0, 1e-5, "linear end realigned");

    // A linear segment evaluates along its chord at uniform speed.
    SVector2D svPoint;
    // A quarter of the way along the chord (1,1) to (3,0) is (1.5, 0.75).
    segment.evaluate(0.25f, svPoint);
    expectNear(svPoint, 1.5, 0.75, 1e-3, "quarter along the chord");
}

TEST(SBezierSegment, DegenerateLinearSegmentStaysAtItsStart)
{
    SBezierSegment segment;
    // All four points coincide. Parameters outside 0..1 are tried too, and the tangent must come
    // back as the zero vector rather than something divided by a zero length.
    setPoints(segment, { 3, 4 }, { 3, 4 }, { 3, 4 }, { 3, 4 });
    segment.makeLinear();
    for(float fT : { -1.0f, 0.0f, 0.5f, 2.0f })
    {
        SVector2D svPoint;
        segment.evaluate(fT, svPoint);
        expectNear(svPoint, 3.0, 4.0, 0.0, "evaluate");
        segment.getTangent(fT, svPoint);
        expectNear(svPoint, 0.0, 0.0, 0.0, "tangent");
    }
    EXPECT_LT(segment.getLength(1.0f, -1.0f), 1e-6f);
}

TEST(SBezierSegment, PointsByTypeAndReverse)
{
    SBezierSegment segment;
    setPoints(segment, { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 });
    segment.setStartType(VeltoCore::BezierPointCurveLinear);
    SVector2D svPoint;
    segment.getPointByType(bptControl2, svPoint);
    expectNear(svPoint, 5, 6, 0, "control2");
    // Casting numbers outside the named kinds checks the fallbacks: the getter writes the origin,
    // while the setter and the mover leave every point as it was.
    segment.getPointByType(static_cast<BezierPointType>(7), svPoint);
    expectNear(svPoint, 0, 0, 0, "unknown type reads the origin");
    segment.setPointByType(static_cast<BezierPointType>(-1), { 9, 9 });
    segment.movePointBy(static_cast<BezierPointType>(4), 9, 9, false, false);
    expectNear(segment.getStart(), 1, 2, 0, "unknown type changes nothing");

    // Reversing swaps the point order: the old end (7,8) becomes the start and the old control2
    // (5,6) becomes control1, yet the linear kind stays on the start.
    segment.reverse();
    expectNear(segment.getStart(), 7, 8, 0, "start after reverse");
    expectNear(segment.getControl1(), 5, 6, 0, "control1 after reverse");
    EXPECT_EQ(segment.getStartType(), VeltoCore::BezierPointCurveLinear) << "kinds stay in place";
    EXPECT_EQ(segment.getEndType(), VeltoCore::BezierPointCurveSmooth);
}

TEST(SBezierSegment, BBoxHoldsTheFourControlPoints)
{
    SBezierSegment segment;
    setPoints(segment, { 2, 3 }, { -4, 10 }, { 8, -1 }, { 5, 5 });
    VeltoCore::TRect2D<float> box;
    segment.getBBox(box);
    // The box covers the control points, not only the curve: x from -4 to 8 and y from -1 to 10,
    // which the expected rectangle gives as its corner (-4,-1) and extent 12 by 11.
    EXPECT_EQ(box, VeltoCore::TRect2D<float>(-4, -1, 12, 11));
}

TEST(SBezierSegment, LengthAgreesWithGaussLegendre)
{
    // The flattening's chords never exceed the arc and the fast length reads
    // at most 0.18% long: never above arc * 1.0018. With tolerance 1 a piece
    // may bulge by up to a unit before it is split, and a cubic turns sharply
    // at most once (a cusp or loop), so the chords fall short by less than
    // two units.
    std::mt19937 random(11);
    SBezierSegment segment;
    // Keeps the largest shortfall of the flattened length below the exact length over all cases;
    // it is checked once after the loop.
    double dWorstShort = 0.0;
    for(int iCase = 0; iCase < 500; iCase++)
    {
        BezierTest::makeRandomSegment(random, 300.0f, segment);
        double dExact = BezierTest::gaussLegendreLength(BezierTest::controlsOf(segment));
        double dLength = segment.getLength(1.0f, -1.0f);
        EXPECT_LE(dLength, dExact * 1.0018) << iCase;
        dWorstShort = std::max(dWorstShort, dExact - dLength);
    }
    EXPECT_LT(dWorstShort, 2.0);

    SBezierSegment straight;
    // After makeLinear this is the straight line from (0,0) to (6,8), exactly 10 long, so only the
    // fast length's overshoot of up to 0.18% is allowed.
    setPoints(straight, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 6, 8 });
    straight.makeLinear();
    EXPECT_GE(straight.getLength(1.0f, -1.0f), 10.0f);
    EXPECT_LE(straight.getLength(1.0f, -1.0f), 10.0f * 1.0018f);
}

TEST(SBezierSegment, ResampleLimitsAndAppends)
{
    SBezierSegment segment;
    setPoints(segment, { 0, 0 }, { 0, 30 }, { 30, 30 }, { 30, 0 });

    // Each list starts with one entry so the test can see that resample appends rather than
    // clearing.
    std::vector<SVector2D> vecPoints { { -1, -1 } };
    std::vector<SVector2D> vecTangents { { 0, 0 } };
    // Tolerance 0.5 and a maximum piece length of 0 give the reference count; passing true adds
    // the start point after the existing entry.
    segment.resample(0.5f, 0.0f, true, vecPoints, &vecTangents);
    ASSERT_EQ(vecPoints.size(), vecTangents.size());
    expectNear(vecPoints[0], -1, -1, 0, "lists are appended to, not cleared");
    expectNear(vecPoints[1], 0, 0, 0, "start included");
    expectNear(vecPoints.back(), 30, 0, 1e-4, "ends at the end");
    size_t iToleranceOnly = vecPoints.size();

    // A maximum piece length of 4 cuts more finely; every piece is within it.
    vecPoints.clear();
    segment.resample(0.5f, 4.0f, false, vecPoints, nullptr);
    // The +2 makes up for the prefilled entry and for the start point this call leaves out, so the
    // test needs strictly more pieces than the tolerance-only run.
    EXPECT_GT(vecPoints.size() + 2, iToleranceOnly);
    for(size_t i = 1; i < vecPoints.size(); i++)
        EXPECT_LE(FastGeometry::fastLength(vecPoints[i] - vecPoints[i - 1]), 4.01f);
}

TEST(SBezierSegment, FlatteningEndsForDegenerateLimits)
{
    // Tolerance 0, NaN, and coordinates beyond float resolution: the recursion
    // stops at its depth limit instead of running without end.
    const size_t iMaxPieces = size_t(1) << SBezierSegment::theMaxFlattenDepth;
    struct SCase
    {
        const char* myName;
        float myScale;
        float myTolerance;
        float myMaxPiece;
    };
    const SCase aCases[] = {
        { "tolerance 0", 100.0f, 0.0f, 0.0f },
        { "NaN tolerance", 100.0f, NAN, 0.0f },
        { "huge coordinates, tiny pieces", 1e30f, 1.0f, 1e-3f },
        { "coordinates beyond float resolution", 3e7f, 1e-9f, 0.0f },
    };
    for(const SCase& rCase : aCases)
    {
        SBezierSegment segment;
        float fS = rCase.myScale;
        setPoints(segment, { 0, 0 }, { 0, fS }, { fS, fS }, { fS, 0 });
        std::vector<SVector2D> vecPoints;
        segment.resample(rCase.myTolerance, rCase.myMaxPiece, true, vecPoints, nullptr);
        EXPECT_GE(vecPoints.size(), 2u) << rCase.myName;
        EXPECT_LE(vecPoints.size(), iMaxPieces + 1) << rCase.myName;
        // With coordinates near 1e30 the summed length may leave float range, so that case only
        // has to end and respect the point limits.
        EXPECT_TRUE(std::isfinite(segment.getLength(rCase.myTolerance, rCase.myMaxPiece)) || fS > 1e29f)
            << rCase.myName;
    }
}

TEST(SBezierSegment, FindVertexClosestToCases)
{
    SBezierSegment segment;
    // The anchors are (0,0) and (10,0); the handles sit close to them.
    setPoints(segment, { 0, 0 }, { 1, 1 }, { 9, 1 }, { 10, 0 });
    struct SCase
    {
        SVector2D myPoint;
        float myMaxDistance;
        bool myFound;
        BezierPointType myType;
    };
    // Only the anchors compete: for (5,3) control1 at (1,1) is nearer, yet the answer is the
    // start, which wins the tie with the end at about 5.83. For (5,0) both anchors are exactly 5
    // away.
    const SCase aCases[] = {
        { { 5, 3 }, 1.0f, false, bptStart },  // equal distance: the start, out of reach
        { { 5, 0 }, 5.0f, true, bptStart },   // exactly at the limit counts
        { { 9, 0 }, 1.5f, true, bptEnd },
        { { 900, 0 }, 0.0f, true, bptEnd },   // 0: no limit
        { { 900, 0 }, FLT_MAX, true, bptEnd }, // FLT_MAX: no limit
        { { 900, 0 }, -3.0f, true, bptEnd },
    };
    for(const SCase& rCase : aCases)
    {
        SVector2D svOut;
        // The out value starts as control1, so the expected types show it is written in every
        // case, whether or not a vertex was found.
        BezierPointType eType = bptControl1;
        bool bFound = segment.findVertexClosestTo(rCase.myPoint, rCase.myMaxDistance, svOut, eType);
        EXPECT_EQ(bFound, rCase.myFound) << rCase.myPoint.x << "," << rCase.myPoint.y;
        EXPECT_EQ(eType, rCase.myType) << rCase.myPoint.x << "," << rCase.myPoint.y;
    }
}

TEST(SBezierSegment, NearestPointAgreesWithBruteForce)
{
    // Realistic drawing coordinates. Points on the curve must be found within
    // 0.05 units, and any point no more than 0.05 units farther than the
    // true nearest distance.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> parameter(0.0f, 1.0f);
    SBezierSegment segment;
    double dWorstOnCurve = 0.0;
    double dWorstOffCurve = 0.0;
    for(int iCase = 0; iCase < 400; iCase++)
    {
        BezierTest::makeRandomSegment(random, 1000.0f, segment);
        auto controls = BezierTest::controlsOf(segment);

        BezierTest::SPointD onCurve = BezierTest::bernstein(controls, parameter(random));
        SVector2D svFound;
        // Starts outside 0..1, so a search that never writes the parameter fails the range checks.
        float fT = -1.0f;
        segment.findPointClosestTo(SVector2D(static_cast<float>(onCurve.x), static_cast<float>(onCurve.y)), svFound,
                                   &fT);
        EXPECT_GE(fT, 0.0f);
        EXPECT_LE(fT, 1.0f);
        // The point on the curve is rounded to float before the search, so the measured distance
        // also includes that rounding.
        dWorstOnCurve = std::max(dWorstOnCurve, BezierTest::distance({ svFound.x, svFound.y }, onCurve));

        BezierTest::SPointD free { coordinate(random), coordinate(random) };
        segment.findPointClosestTo(SVector2D(static_cast<float>(free.x), static_cast<float>(free.y)), svFound,
                                   nullptr);
        double dFound = BezierTest::distance({ svFound.x, svFound.y }, free);
        // The reference is the helper's brute-force nearest distance; the check allows the search
        // to be at most 0.05 farther than it.
        double dBest = BezierTest::bruteForceNearestDistance(controls, free);
        dWorstOffCurve = std::max(dWorstOffCurve, dFound - dBest);
    }
    EXPECT_LE(dWorstOnCurve, 0.05);
    EXPECT_LE(dWorstOffCurve, 0.05);
}

TEST(SBezierSegment, NearestPositionAtTheEnds)
{
    SBezierSegment segment;
    setPoints(segment, { 0, 0 }, { 10, 0 }, { 20, 10 }, { 30, 10 });
    // (0,0) is the start itself, so the parameter must be exactly 0, not merely close to it.
    EXPECT_EQ(segment.findPositionClosestTo({ 0, 0 }), 0.0f);
    // Beyond the end along the end tangent.
    EXPECT_EQ(segment.findPositionClosestTo({ 45, 10 }), 1.0f);
}

TEST(SBezierSegment, RootSearchWritesAtMostTheRootsAskedFor)
{
    SBezierSegment segment;
    // The quintic (t - 0.1)(t - 0.3)(t - 0.5)(t - 0.7)(t - 0.9) in Bernstein form.
    SVector2D svW[6] = { { 0.0f, -9.45f }, { 0.2f, 24.33f }, { 0.4f, -36.89f }, { 0.6f, 36.89f },
                         { 0.8f, -24.33f }, { 1.0f, 9.45f } };
    float fRoots[6] = { -7, -7, -7, -7, -7, -7 };
    // Five roots exist but the last argument allows 2; the call returns 2 and leaves the -7
    // sentinel in fRoots[2].
    int iCount = segment.findRootsInternal(svW, 5, fRoots, 0, 2);
    EXPECT_EQ(iCount, 2);
    EXPECT_EQ(fRoots[2], -7.0f) << "nothing written past the capacity";
    ASSERT_EQ(segment.findRootsInternal(svW, 5, fRoots, 0, 5), 5);
    for(int i = 0; i < 5; i++)
        EXPECT_NEAR(fRoots[i], 0.1f + 0.2f * i, 1e-4f);
}

TEST(SBezierSegment, CopyCloneAndScale)
{
    SBezierSegment segment;
    setPoints(segment, { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 });
    segment.setEndType(VeltoCore::BezierPointCurveCorner);
    segment.getEdgeId().setFromString("edge", 12);

    // The clone is scaled by 2 (start (1,2) becomes (2,4), end (7,8) becomes (14,16)) and keeps
    // the end kind and edge id but gets no parent; the caller owns it and deletes it at the end.
    SBezierSegment* pClone = segment.cloneSelf(2.0f);
    expectNear(pClone->getStart(), 2, 4, 0, "scaled start");
    expectNear(pClone->getEnd(), 14, 16, 0, "scaled end");
    expectNear(pClone->getControl2(), 10, 12, 0, "scaled control2");
    EXPECT_EQ(pClone->getEndType(), VeltoCore::BezierPointCurveCorner);
    EXPECT_EQ(pClone->getEdgeId(), segment.getEdgeId());
    EXPECT_EQ(pClone->getParent(), nullptr);

    // Copying from itself with scale 0.5 must read each value before writing it: the start returns
    // to (1,2) and the edge id survives.
    pClone->copyFrom(*pClone, 0.5f);
    expectNear(pClone->getStart(), 1, 2, 0, "scaling itself");
    EXPECT_STREQ(pClone->getEdgeId().getText(), "edge") << "self-copy keeps the edge id";
    delete pClone;
}
