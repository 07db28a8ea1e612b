// Crossings, containment and triangulation of polygon rings, checked against
// reference computations in double that share no code with the toolkit.

#include "Beziers/PolygonTests.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Polygon = TPolyline2D<SVector2D>;

namespace
{

// Winding number of the ring around the point (non-zero: inside).
int polygonReferenceWinding(const std::vector<SVector2D>& rRing, double dX, double dY)
{
    // Walks each edge and counts signed crossings of the ray running from the point towards +x. An
    // upward edge with the point on its left adds one, and a downward edge with the point on its
    // right subtracts one. The half-open test (<= below, > above) counts a vertex exactly at dY
    // once, not twice.
    int iWinding = 0;
    for(size_t i = 0; i < rRing.size(); i++)
    {
        double dAx = rRing[i].x, dAy = rRing[i].y;
        // The modulo joins the last vertex back to the first, so the ring need not repeat its
        // starting point.
        double dBx = rRing[(i + 1) % rRing.size()].x, dBy = rRing[(i + 1) % rRing.size()].y;
        double dCross = (dBx - dAx) * (dY - dAy) - (dX - dAx) * (dBy - dAy);
        if(dAy <= dY && dBy > dY && dCross > 0)
            iWinding++;
        else if(dAy > dY && dBy <= dY && dCross < 0)
            iWinding--;
    }
    return iWinding;
}

double polygonReferenceDistanceToOutline(const std::vector<SVector2D>& rRing, double dX, double dY)
{
    // With an empty ring no segment is measured and 1e300 comes back.
    double dBest = 1e300;
    for(size_t i = 0; i < rRing.size(); i++)
    {
        double dAx = rRing[i].x, dAy = rRing[i].y;
        double dBx = rRing[(i + 1) % rRing.size()].x, dBy = rRing[(i + 1) % rRing.size()].y;
        double dLength2 = (dBx - dAx) * (dBx - dAx) + (dBy - dAy) * (dBy - dAy);
        // dT projects the point onto the segment's line. A zero-length segment uses dT = 0, which
        // measures to its single point and avoids dividing by zero.
        double dT = dLength2 > 0 ? ((dX - dAx) * (dBx - dAx) + (dY - dAy) * (dBy - dAy)) / dLength2 : 0;
        // Clamping to 0..1 measures to the nearest point of the segment itself, not of the
        // infinite line through it.
        dT = std::clamp(dT, 0.0, 1.0);
        dBest = std::min(dBest, std::hypot(dAx + dT * (dBx - dAx) - dX, dAy + dT * (dBy - dAy) - dY));
    }
    return dBest;
}

double polygonReferenceSignedArea(const std::vector<SVector2D>& rRing)
{
    double dSum = 0;
    for(size_t i = 0; i < rRing.size(); i++)
    {
        const SVector2D& rA = rRing[i];
        const SVector2D& rB = rRing[(i + 1) % rRing.size()];
        // Shoelace terms in double. The unit square adds 0 + 1 + 1 + 0 = 2, so its area is +1. A
        // reversed ring gives the same value negated.
        dSum += static_cast<double>(rA.x) * rB.y - static_cast<double>(rA.y) * rB.x;
    }
    return dSum * 0.5;
}

// A star-shaped ring around the origin: iCount points at random radii.
Polygon polygonRandomStar(std::mt19937& rRandom, int iCount, float fMinRadius, float fMaxRadius)
{
    std::uniform_real_distribution<float> radius(fMinRadius, fMaxRadius);
    Polygon ring;
    for(int i = 0; i < iCount; i++)
    {
        // The points go round at evenly increasing angles, so with positive radii the ring circles
        // the origin once and never crosses itself.
        double dAngle = 2.0 * 3.141592653589793 * i / iCount;
        float fRadius = radius(rRandom);
        ring.push_back(SVector2D(static_cast<float>(fRadius * std::cos(dAngle)), static_cast<float>(fRadius * std::sin(dAngle))));
    }
    return ring;
}

Polygon polygonOf(std::initializer_list<SVector2D> points)
{
    Polygon polygon;
    polygon.assign(points.begin(), points.end());
    return polygon;
}

// The unit square in the order that gives a positive signed area.
const Polygon g_unitSquare = polygonOf({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
// A U: two arms standing on a base, the notch between x 1 and 2 above y 1.
const Polygon g_concaveU = polygonOf({ { 0, 0 }, { 3, 0 }, { 3, 3 }, { 2, 3 }, { 2, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } });

} // namespace

TEST(PolygonTests, DoIntersectFindsCrossingsAndOverlaps)
{
    struct SCase
    {
        const char* myWhat;
        Polygon myA;
        Polygon myB;
        // With this set, a ring tested against itself reports only a true self-crossing: the
        // figure eight crosses at (2, 2), while the square's shared corners and identical edges
        // report nothing.
        bool mySkipSharedEnds;
        bool myExpected;
        // The expected crossing point, checked only when an intersection is expected.
        SVector2D myPoint;
    };
    const SCase aCases[] = {
        { "crossing", polygonOf({ { 0, 0 }, { 4, 4 } }), polygonOf({ { 0, 4 }, { 4, 0 } }), false, true, { 2, 2 } },
        { "disjoint", polygonOf({ { 0, 0 }, { 4, 0 }, { 4, 1 } }), polygonOf({ { 0, 10 }, { 4, 10 } }), false, false, {} },
        { "collinear overlap", polygonOf({ { 0, 0 }, { 4, 0 } }), polygonOf({ { 2, 0 }, { 8, 0 } }), false, true, { 3.5f, 0 } },
        { "figure eight", polygonOf({ { 0, 0 }, { 4, 4 }, { 4, 0 }, { 0, 4 }, { 0, 0 } }),
          polygonOf({ { 0, 0 }, { 4, 4 }, { 4, 0 }, { 0, 4 }, { 0, 0 } }), true, true, { 2, 2 } },
        { "convex ring", polygonOf({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 }, { 0, 0 } }),
          polygonOf({ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 }, { 0, 0 } }), true, false, {} },
        { "one point", polygonOf({ { 0, 0 } }), polygonOf({ { 0, 0 }, { 1, 1 } }), false, false, {} },
    };
    for(const SCase& rCase : aCases)
    {
        // The (-99, -99) sentinel makes an intersection reported without writing the point fail
        // the comparison.
        SVector2D svPoint(-99, -99);
        EXPECT_EQ(Polygon::doIntersect(rCase.myA, rCase.myB, rCase.mySkipSharedEnds, svPoint), rCase.myExpected)
            << rCase.myWhat;
        if(rCase.myExpected)
        {
            EXPECT_NEAR(svPoint.x, rCase.myPoint.x, 1e-4f) << rCase.myWhat;
            EXPECT_NEAR(svPoint.y, rCase.myPoint.y, 1e-4f) << rCase.myWhat;
        }
    }
    SVector2D svPoint;
    // The member form answers like the static doIntersect for the crossing case.
    EXPECT_TRUE(polygonOf({ { 0, 0 }, { 4, 4 } }).doesIntersect(polygonOf({ { 0, 4 }, { 4, 0 } }), svPoint));
}

TEST(PolygonTests, PointsAtVertexHeightAndOnTheOutline)
{
    // From (3, 1) the leftward ray passes exactly through the apex (1, 1).
    const Polygon triangle = polygonOf({ { 0, 0 }, { 2, 0 }, { 1, 1 } });
    // From (0.5, 0) the leftward ray passes through the tip (-1, 0). From (2, 0) it passes through
    // both tips.
    const Polygon diamond = polygonOf({ { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 } });
    struct SCase
    {
        const char* myWhat;
        const Polygon* myPolygon;
        SVector2D myPoint;
        bool myCheckVertices;
        bool myInside;
    };
    const SCase aCases[] = {
        { "square centre", &g_unitSquare, { 0.5f, 0.5f }, false, true },
        { "right of the square", &g_unitSquare, { 1.5f, 0.5f }, false, false },
        { "on the bottom edge", &g_unitSquare, { 0.5f, 0 }, false, true },
        { "at a vertex, checked", &g_unitSquare, { 1, 1 }, true, true },
        // The ray to the left passes exactly through vertices.
        { "bottom-right height outside", &g_unitSquare, { 1.5f, 0 }, false, false },
        { "top-right height outside", &g_unitSquare, { 1.5f, 1 }, false, false },
        { "triangle apex height outside", &triangle, { 3, 1 }, false, false },
        { "diamond through the left tip", &diamond, { 0.5f, 0 }, false, true },
        { "diamond through both tips", &diamond, { 2, 0 }, false, false },
        { "empty polygon", nullptr, { 0, 0 }, true, false },
    };
    // The nullptr case stands for this empty polygon, which contains nothing even with vertex
    // checking on.
    const Polygon empty;
    for(const SCase& rCase : aCases)
        EXPECT_EQ(Polygon::doesContain(rCase.myPolygon ? *rCase.myPolygon : empty, rCase.myPoint, rCase.myCheckVertices),
                  rCase.myInside)
            << rCase.myWhat;
    // Going in -x from (2, 0), the ray meets the diamond at both tips (1, 0) and (-1, 0), and each
    // counts once.
    EXPECT_EQ(countRayPolygonIntersections(SVector2D(2, 0), SVector2D(-1, 0), diamond), 2);
    // Going up from (0, 0.5), the ray leaves through the top tip (0, 1), counted once.
    EXPECT_EQ(countRayPolygonIntersections(SVector2D(0, 0.5f), SVector2D(0, 1), diamond), 1) << "any direction";
}

TEST(PolygonTests, ContainmentAgreesWithAReferenceOnRandomPoints)
{
    // Seed 11 fixes the star's radii and all 6000 sample points.
    std::mt19937 random(11);
    std::vector<std::pair<const char*, Polygon>> vecPolygons = {
        { "convex", polygonOf({ { -3, -2 }, { 4, -3 }, { 5, 2 }, { 0, 5 }, { -4, 2 } }) },
        { "concave", g_concaveU },
        { "star", polygonRandomStar(random, 24, 1, 6) },
    };
    std::uniform_real_distribution<float> coordinate(-7, 7);
    for(const auto& [pcsWhat, rPolygon] : vecPolygons)
    {
        int iInside = 0;
        for(int i = 0; i < 2000; i++)
        {
            SVector2D svPoint(coordinate(random), coordinate(random));
            // Points within 1e-3 of an edge are left out, so only points clearly inside or outside
            // are compared with the reference.
            if(polygonReferenceDistanceToOutline(rPolygon, svPoint.x, svPoint.y) < 1e-3)
                continue;
            bool bExpected = polygonReferenceWinding(rPolygon, svPoint.x, svPoint.y) != 0;
            iInside += bExpected ? 1 : 0;
            ASSERT_EQ(Polygon::doesContain(rPolygon, svPoint, false), bExpected)
                << pcsWhat << " at (" << svPoint.x << ", " << svPoint.y << ")";
        }
        // More than 30 inside hits show that the comparison covered the "inside" answer as well as
        // the "outside" one.
        EXPECT_GT(iInside, 30) << pcsWhat << ": the sample reaches inside";
    }
}

TEST(PolygonTests, PolygonInPolygon)
{
    // Edges within upToScreen (1) of each other count as crossing (density 1
    // here), so the shapes are ten times the unit ones.
    Polygon square = g_unitSquare;
    square.scale(10, 10);
    Polygon concave = g_concaveU;
    concave.scale(10, 10);
    struct SCase
    {
        const char* myWhat;
        const Polygon* myOuter;
        // Held by value because each case builds its own inner ring. The outer shape is shared
        // through a pointer.
        Polygon myInner;
        bool myContained;
    };
    const SCase aCases[] = {
        { "inner square", &square, polygonOf({ { 2.5f, 2.5f }, { 7.5f, 2.5f }, { 7.5f, 7.5f }, { 2.5f, 7.5f } }), true },
        { "pokes out", &square, polygonOf({ { 2.5f, 2.5f }, { 15, 2.5f }, { 7.5f, 7.5f } }), false },
        { "along the bottom edge", &square, polygonOf({ { 2.5f, 0.5f }, { 7.5f, 0.5f }, { 7.5f, 7.5f } }), false },
        // Every vertex lies inside the U, but the top edge crosses the notch.
        { "edge across the notch", &concave, polygonOf({ { 5, 20 }, { 25, 20 }, { 15, 5 } }), false },
        { "in one arm", &concave, polygonOf({ { 22, 15 }, { 28, 15 }, { 25, 25 } }), true },
        { "empty inner", &square, Polygon(), true },
    };
    // The bottom-edge case fails because the inner edge at y 0.5 runs within 1 of the outer edge
    // at y 0. The arm case passes because its edges keep 2 or more from the arm's sides at x 20
    // and 30.
    for(const SCase& rCase : aCases)
        EXPECT_EQ(Polygon::doesContain(*rCase.myOuter, rCase.myInner, false), rCase.myContained) << rCase.myWhat;
}

TEST(PolygonTests, EpsilonEquality)
{
    // svNear differs by 5e-7 and svFar by 1e-5, so the cut-off of IsEpsilonEqual lies between the
    // two.
    SVector2D svA(1, 2), svNear(1.0000005f, 2), svFar(1.00001f, 2);
    EXPECT_TRUE(IsEpsilonEqual(&svA, &svNear));
    EXPECT_FALSE(IsEpsilonEqual(&svA, &svFar));
}

namespace
{

// Checks a full triangulation: n - 2 triangles wound the polygon's way, their
// areas summing to the polygon's, each centroid inside.
void polygonExpectTriangulation(const Polygon& rPolygon, const char* pcsWhat)
{
    // Starting at -1 shows that triangulateAsPolygon writes the count.
    int iVertexCount = -1;
    std::unique_ptr<STriangleVertex[]> pTriangles(rPolygon.triangulateAsPolygon(iVertexCount));
    ASSERT_NE(pTriangles, nullptr) << pcsWhat;
    // A polygon of n points yields n - 2 triangles of three vertices each. The 8-point U gives 18
    // vertices.
    ASSERT_EQ(iVertexCount, 3 * (static_cast<int>(rPolygon.size()) - 2)) << pcsWhat;
    double dPolygonArea = polygonReferenceSignedArea(rPolygon);
    double dSum = 0;
    for(int i = 0; i < iVertexCount; i += 3)
    {
        std::vector<SVector2D> vecTriangle { pTriangles[i].myPosition, pTriangles[i + 1].myPosition,
                                             pTriangles[i + 2].myPosition };
        double dArea = polygonReferenceSignedArea(vecTriangle);
        // A triangle's signed area must share the polygon's sign; a zero-area triangle passes
        // either way.
        EXPECT_GE(dArea * (dPolygonArea > 0 ? 1 : -1), 0.0) << pcsWhat << " triangle " << i / 3 << " winds the other way";
        dSum += std::fabs(dArea);
        double dCx = (vecTriangle[0].x + vecTriangle[1].x + vecTriangle[2].x) / 3.0;
        double dCy = (vecTriangle[0].y + vecTriangle[1].y + vecTriangle[2].y) / 3.0;
        // Triangles of almost no area are skipped here, since their centroid can sit on the
        // outline where the winding test does not settle inside or outside.
        if(std::fabs(dArea) > 1e-6)
        {
            EXPECT_NE(polygonReferenceWinding(rPolygon, dCx, dCy), 0) << pcsWhat << " triangle " << i / 3 << " lies outside";
        }
    }
    // The tolerance is relative, so the 208-point star and the 1-unit triangle are held to the
    // same precision.
    EXPECT_NEAR(dSum, std::fabs(dPolygonArea), 1e-4 * std::fabs(dPolygonArea)) << pcsWhat;
}

} // namespace

TEST(PolygonTests, TriangulationCoversThePolygonExactly)
{
    const Polygon lShape = polygonOf({ { 0, 0 }, { 4, 0 }, { 4, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } });
    std::vector<std::pair<const char*, Polygon>> vecPolygons = {
        { "triangle", polygonOf({ { 0, 0 }, { 2, 0 }, { 1, 1 } }) },
        { "quad", polygonOf({ { 0, 0 }, { 3, 0 }, { 4, 2 }, { -1, 3 } }) },
        { "L shape", lShape },
        { "U shape", g_concaveU },
    };
    // Taken by value so each polygon can be reversed and checked in its other winding without
    // touching the vector.
    for(auto [pcsWhat, polygon] : vecPolygons)
    {
        polygonExpectTriangulation(polygon, pcsWhat);
        std::reverse(polygon.begin(), polygon.end());
        polygonExpectTriangulation(polygon, pcsWhat);
    }
    std::mt19937 random(5);
    for(int iRound = 0; iRound < 30; iRound++)
    {
        // Point counts run 5, 12, 19 up to 208, and odd rounds are reversed so both windings are
        // covered.
        Polygon star = polygonRandomStar(random, 5 + iRound * 7, 2, 10);
        if(iRound % 2)
            std::reverse(star.begin(), star.end());
        polygonExpectTriangulation(star, "random star");
    }
}

TEST(PolygonTests, TriangulationRefusesTooFewAndNonFinitePoints)
{
    // 42 is a sentinel: a two-point ring returns nullptr and leaves the count untouched.
    int iVertexCount = 42;
    EXPECT_EQ(polygonOf({ { 0, 0 }, { 1, 1 } }).triangulateAsPolygon(iVertexCount), nullptr);
    EXPECT_EQ(iVertexCount, 42);

    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    VeltoCore::Logger::Capture capture;
    EXPECT_EQ(polygonOf({ { 0, 0 }, { 1, 0 }, { fNaN, 1 }, { 0, 1 } }).triangulateAsPolygon(iVertexCount), nullptr);
    // A NaN point makes the call set the count to 0 and log which point failed, counted from 0:
    // here index 2 of 4.
    EXPECT_EQ(iVertexCount, 0);
    EXPECT_TRUE(capture.contains("point 2 of a 4-point polygon"));

    // A flat ring never forms an ear: nothing is clipped and every corner reads (0, 0).
    const Polygon flat = polygonOf({ { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 } });
    std::unique_ptr<STriangleVertex[]> pTriangles(flat.triangulateAsPolygon(iVertexCount));
    ASSERT_NE(pTriangles, nullptr);
    EXPECT_EQ(iVertexCount, 0);
    // Five points still allocate 3 * (5 - 2) = 9 vertices even though the count reads 0, and all
    // nine are checked.
    for(int i = 0; i < 9; i++)
        EXPECT_EQ(pTriangles[i].myPosition, SVector2D(0, 0)) << i;
}
