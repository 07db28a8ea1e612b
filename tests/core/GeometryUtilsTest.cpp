/*
 * Tests the two-dimensional helpers in GeometryUtils. A table of segment pairs is run through
 * segmentSegmentIntersection and doSegmentsOverlap, each in both argument orders. One case pins
 * the returned parameter to the first segment, and a set of points is checked against a triangle
 * in both windings. The table separates a single meeting point, which the crossing test reports,
 * from a shared stretch longer than the tolerance, which only the overlap test reports; no row
 * expects both.
 */
#include "VeltoCore/GeometryUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace VeltoCore;

namespace
{
// One segment pair, the tolerance passed to both predicates, and the result each must give;
// myPoint is only read when myCrosses is true.
struct SSegmentCase
{
    const char* myName;
    SVector2D myA1, myA2, myB1, myB2;
    float myTolerance;
    bool myCrosses;     // segmentSegmentIntersection finds one point
    SVector2D myPoint;  // that point
    bool myOverlaps;    // doSegmentsOverlap
};

// Rows sit on either side of the tolerance. For example, "collinear overlap no longer than the
// tolerance" shares x 9.5..10, a stretch 0.5 long under tolerance 1, so it counts as one crossing
// at its midpoint 9.75 rather than as an overlap.
const SSegmentCase g_aSegmentCases[] = {
    { "proper crossing", { 0, 0 }, { 10, 10 }, { 0, 10 }, { 10, 0 }, 0, true, { 5, 5 }, false },
    { "apart", { 0, 0 }, { 1, 0 }, { 0, 5 }, { 1, 6 }, 0.5f, false, {}, false },
    { "lines cross beyond the ends", { 0, 0 }, { 1, 0 }, { 5, -1 }, { 5, 1 }, 0.5f, false, {}, false },
    { "parallel apart", { 0, 0 }, { 10, 0 }, { 0, 2 }, { 10, 2 }, 1, false, {}, false },
    { "parallel within the tolerance", { 0, 0 }, { 10, 0 }, { 0, 0.5f }, { 10, 0.5f }, 1, false, {}, true },
    { "T junction touching", { 0, 0 }, { 10, 0 }, { 5, 0 }, { 5, 5 }, 0, true, { 5, 0 }, false },
    { "T junction short of the line but within tolerance", { 0, 0 }, { 10, 0 }, { 5, 0.5f }, { 5, 5 }, 1, true, { 5, 0 }, false },
    { "shared end point", { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 10 }, 0, true, { 10, 0 }, false },
    { "collinear end to end", { 0, 0 }, { 10, 0 }, { 10, 0 }, { 20, 0 }, 0, true, { 10, 0 }, false },
    { "collinear with a gap", { 0, 0 }, { 10, 0 }, { 12, 0 }, { 20, 0 }, 1, false, {}, false },
    { "collinear overlapping", { 0, 0 }, { 10, 0 }, { 5, 0 }, { 20, 0 }, 0.1f, false, {}, true },
    { "collinear reversed inside", { 0, 0 }, { 10, 10 }, { 8, 8 }, { 2, 2 }, 0.01f, false, {}, true },
    { "collinear overlap no longer than the tolerance", { 0, 0 }, { 10, 0 }, { 9.5f, 0 }, { 20, 0 }, 1, true, { 9.75f, 0 }, false },
    { "point on segment", { 3, 0 }, { 3, 0 }, { 0, 0 }, { 10, 0 }, 0, true, { 3, 0 }, false },
    { "point off segment", { 3, 1 }, { 3, 1 }, { 0, 0 }, { 10, 0 }, 0.5f, false, {}, false },
    { "NaN never meets", { NAN, 0 }, { 10, 0 }, { 5, -5 }, { 5, 5 }, 1, false, {}, false },
};
} // namespace

TEST(GeometryUtils, SegmentPairsCrossTouchOrOverlap)
{
    for(const SSegmentCase& rCase : g_aSegmentCases)
    {
        // The sentinel -99,-99 lets the no-crossing branch confirm that the output point was not
        // written.
        SVector2D svOut(-99, -99);
        float fT = GeometryUtils::segmentSegmentIntersection(rCase.myA1, rCase.myA2, rCase.myB1, rCase.myB2, &svOut,
                                                             rCase.myTolerance);
        if(rCase.myCrosses)
        {
            // An ASSERT failure ends the whole test, since the parameter and point checks below
            // mean nothing for a FLT_MAX result.
            ASSERT_NE(fT, FLT_MAX) << rCase.myName;
            EXPECT_GE(fT, 0.0f) << rCase.myName;
            EXPECT_LE(fT, 1.0f) << rCase.myName;
            EXPECT_NEAR(svOut.x, rCase.myPoint.x, 1e-4f) << rCase.myName;
            EXPECT_NEAR(svOut.y, rCase.myPoint.y, 1e-4f) << rCase.myName;
        }
        else
        {
            // FLT_MAX is the value returned when there is no single meeting point.
            EXPECT_EQ(fT, FLT_MAX) << rCase.myName;
            EXPECT_EQ(svOut, SVector2D(-99, -99)) << rCase.myName << ": no crossing leaves the output alone";
        }
        EXPECT_EQ(GeometryUtils::doSegmentsOverlap(rCase.myA1, rCase.myA2, rCase.myB1, rCase.myB2, rCase.myTolerance),
                  rCase.myOverlaps)
            << rCase.myName;
        // The predicates do not depend on which segment comes first.
        bool bSwappedCrosses = GeometryUtils::segmentSegmentIntersection(rCase.myB1, rCase.myB2, rCase.myA1, rCase.myA2,
                                                                         nullptr, rCase.myTolerance) != FLT_MAX;
        // The swapped call passes nullptr as the output, so the function must accept a null output
        // pointer.
        EXPECT_EQ(bSwappedCrosses, rCase.myCrosses) << rCase.myName << " (swapped)";
        EXPECT_EQ(GeometryUtils::doSegmentsOverlap(rCase.myB1, rCase.myB2, rCase.myA1, rCase.myA2, rCase.myTolerance),
                  rCase.myOverlaps)
            << rCase.myName << " (swapped)";
    }
}

TEST(GeometryUtils, CrossingParameterIsAlongTheFirstSegment)
{
    SVector2D svOut;
    // The crossing at x 2 along 0..8 gives t = 2/8 = 0.25; measured along the second segment it
    // would be 0.5.
    float fT = GeometryUtils::segmentSegmentIntersection({ 0, 0 }, { 8, 0 }, { 2, -1 }, { 2, 1 }, &svOut, 0);
    EXPECT_FLOAT_EQ(fT, 0.25f);
    EXPECT_EQ(svOut, SVector2D(2, 0));
}

TEST(GeometryUtils, PointInTriangleEitherWinding)
{
    const SVector2D svA(0, 0), svB(10, 0), svC(0, 10);
    struct SCase
    {
        SVector2D myPoint;
        bool myInside;
    };
    // The vertex (0,0), the edge point (5,0) and (5,5) on the hypotenuse x+y=10 count as inside,
    // so edges are inclusive; (2,-0.01) just below an edge and any NaN point are outside.
    const SCase aCases[] = {
        { { 2, 2 }, true },  { { 5, 5 }, true },   { { 0, 0 }, true },  { { 5, 0 }, true },
        { { 6, 6 }, false }, { { -1, 1 }, false }, { { 2, -0.01f }, false }, { { NAN, 1 }, false },
    };
    for(const SCase& rCase : aCases)
    {
        EXPECT_EQ(GeometryUtils::isPointInTriangle(svA, svB, svC, rCase.myPoint), rCase.myInside)
            << rCase.myPoint.x << "," << rCase.myPoint.y;
        // Passing C before B reverses the winding, and the answer must not change.
        EXPECT_EQ(GeometryUtils::isPointInTriangle(svA, svC, svB, rCase.myPoint), rCase.myInside)
            << "reversed winding " << rCase.myPoint.x << "," << rCase.myPoint.y;
    }
    // A flat triangle holds only the points of its segment.
    EXPECT_TRUE(GeometryUtils::isPointInTriangle({ 0, 0 }, { 4, 4 }, { 2, 2 }, { 3, 3 }));
    // (5,5) lies on the flat triangle's line but beyond its far end (4,4), so it is outside.
    EXPECT_FALSE(GeometryUtils::isPointInTriangle({ 0, 0 }, { 4, 4 }, { 2, 2 }, { 5, 5 }));
}
