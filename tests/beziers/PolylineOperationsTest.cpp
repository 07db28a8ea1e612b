// Shape-changing polyline operations: subdivision, bending, generators,
// trimming, clean-up and deforming between curves.

#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PerlinNoiseGenerator.h"
#include "beziers/PolylineTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using namespace PolylineTest;

namespace
{

// Reduces points of any type to their positions, so typed tests can compare against plain vectors.
template <class T>
std::vector<SVector2D> positionsOf(const std::vector<T>& rPoints)
{
    std::vector<SVector2D> vecOut;
    for(const T& rPoint : rPoints)
        vecOut.push_back(positionOf(rPoint));
    return vecOut;
}

// ASSERT_EQ returns from this helper on a size mismatch, so the loop never indexes past the
// shorter vector.
void expectPositions(const std::vector<SVector2D>& rActual, const std::vector<SVector2D>& rExpected, float fTolerance,
                     const char* pcsWhat)
{
    ASSERT_EQ(rActual.size(), rExpected.size()) << pcsWhat;
    for(size_t i = 0; i < rActual.size(); i++)
    {
        EXPECT_NEAR(rActual[i].x, rExpected[i].x, fTolerance) << pcsWhat << " point " << i;
        EXPECT_NEAR(rActual[i].y, rExpected[i].y, fTolerance) << pcsWhat << " point " << i;
    }
}

} // namespace

template <class T>
class PolylineOperationsTyped : public ::testing::Test
{
};
// Each typed test below runs once for every point type in PolylinePointTypes.
TYPED_TEST_SUITE(PolylineOperationsTyped, PolylinePointTypes);

TYPED_TEST(PolylineOperationsTyped, SubdivideInsertsInterpolatedPointsInsideLongSegments)
{
    struct SCase
    {
        const char* myWhat;
        std::vector<SVector2D> myInput;
        // A step of 0 leaves the polyline as it is.
        float myStep;
        // The original points stay, and points are added every myStep along each longer segment. A
        // segment exactly one step long measures slightly over it and gains a point next to its
        // end, so that end shows twice.
        std::vector<SVector2D> myExpected;
    };
    // Lengths are the fast ones (up to 0.175% long), so inserted points lie
    // slightly short of the exact distances.
    const SCase aCases[] = {
        { "three inside", { { 0, 0 }, { 3.5f, 0 } }, 1, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3.5f, 0 } } },
        { "short segment", { { 0, 0 }, { 0.5f, 0 } }, 1, { { 0, 0 }, { 0.5f, 0 } } },
        { "just over the step", { { 0, 0 }, { 1, 0 } }, 1, { { 0, 0 }, { 1, 0 }, { 1, 0 } } },
        { "second segment long", { { 0, 0 }, { 0, 0.5f }, { 2.5f, 0.5f } }, 1,
          { { 0, 0 }, { 0, 0.5f }, { 1, 0.5f }, { 2, 0.5f }, { 2.5f, 0.5f } } },
        { "step 0", { { 0, 0 }, { 5, 0 } }, 0, { { 0, 0 }, { 5, 0 } } },
    };
    for(const SCase& rCase : aCases)
    {
        TPolyline2D<TypeParam> polyline = makePolyline<TypeParam>(rCase.myInput);
        polyline.subdivide(rCase.myStep);
        // 0.01 covers the fast length's shortfall: at 3 units, 0.18% is about 0.005.
        expectPositions(positionsOf(polyline), rCase.myExpected, 0.01f, rCase.myWhat);
    }
    // A segment measured just over the step gets its point just short of the end.
    auto edge = makePolyline<TypeParam>({ { 0, 0 }, { 1, 0 } });
    edge.subdivide(1);
    ASSERT_EQ(edge.size(), 3u);
    EXPECT_LT(positionOf(edge[1]).x, 1.0f);
    EXPECT_GT(positionOf(edge[1]).x, 0.99f);
}

TEST(PolylineOperations, SubdividedPointsCarryTheirTypesRules)
{
    auto colours = makePolyline<SColorPoint>({ { 0, 0 }, { 4, 0 } });
    colours[1].myColor.set(1.0f, 0.2f, 0.3f, 0.4f);
    // Step 1.5 on a 4-unit segment inserts points at x 1.5 and 3. With the end's r at 1, their r
    // must read 0.375 and 0.75.
    colours.subdivide(1.5f);
    ASSERT_EQ(colours.size(), 4u);
    for(size_t i = 1; i < 3; i++)
        EXPECT_NEAR(colours[i].myColor.r, colours[i].myPosition.x / 4.0f, 0.01f) << "colour follows the position's factor";

    auto anchors = makePolyline<SBezierPoint>({ { 0, 0 }, { 4, 0 } });
    // Inserted Bezier points are linear, with zero handles and a default edge id. Index 3 is the
    // old end point, which must keep all its fields.
    anchors.subdivide(1.5f);
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_EQ(anchors[1].myInHandle, SVector2D(0, 0));
    EXPECT_EQ(anchors[1].myOutHandle, SVector2D(0, 0));
    EXPECT_EQ(anchors[1].myCurveType, VeltoCore::BezierPointCurveLinear);
    EXPECT_EQ(anchors[1].myEdgeId, VeltoCore::EdgeId());
    EXPECT_TRUE(sameExtras(anchors[3], makePolyline<SBezierPoint>({ { 0, 0 }, { 4, 0 } })[1])) << "old points stay whole";

    // A step far too small for the length would add a billion points.
    auto line = makePolyline<SVector2D>({ { 0, 0 }, { 1000, 0 } });
    VeltoCore::Logger::Capture capture;
    line.subdivide(1e-6f);
    // 1000 / 1e-6 would be a billion points: the call is refused, the line keeps its 2 points and
    // the refusal is logged.
    EXPECT_EQ(line.size(), 2u);
    EXPECT_TRUE(capture.contains("subdivide"));
}

TEST(PolylineOperations, BendTurnsTheTailAndTheHeadAboutTheBendPoint)
{
    struct SCase
    {
        const char* myWhat;
        std::vector<SVector2D> myInput;
        // A fraction of the line's length. 1.5 lies past the end, so the line is left unchanged.
        float myFraction;
        float myAngle;
        std::vector<SVector2D> myExpected;
    };
    // Positive angles turn (1, 0) onto (0, -1).
    const SCase aCases[] = {
        { "at a point", { { 0, 0 }, { 1, 0 }, { 2, 0 } }, 0.5f, 90, { { 1, -1 }, { 1, 0 }, { 1, -1 } } },
        { "outside the line", { { 0, 0 }, { 1, 0 }, { 2, 0 } }, 1.5f, 30, { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
        { "inserted point", { { 0, 0 }, { 1, 0 }, { 2, 0 } }, 0.25f, 90,
          { { 0.5f, -0.5f }, { 0.5f, 0 }, { 0.5f + 0.5f * 0.7071f, -0.5f * 0.7071f }, { 0.5f + 0.5f * 0.7071f, -1.0f - 0.5f * 0.7071f } } },
        // The tail is counted after the inserted point, so it turns too.
        { "two points", { { 0, 0 }, { 2, 0 } }, 0.5f, 90, { { 1, -1 }, { 1, 0 }, { 1, -1 } } },
        { "at the start", { { 0, 0 }, { 1, 0 }, { 2, 0 } }, 0, 90, { { 0, 0 }, { 0.7071f, -0.7071f }, { 0.7071f, -1.7071f } } },
    };
    for(const SCase& rCase : aCases)
    {
        TPolyline2D<SVector2D> polyline;
        polyline.assign(rCase.myInput.begin(), rCase.myInput.end());
        polyline.bend(rCase.myFraction, rCase.myAngle);
        expectPositions(polyline, rCase.myExpected, 0.01f, rCase.myWhat);
    }
}

TYPED_TEST(PolylineOperationsTyped, GeneratorsMakeNewPoints)
{
    TPolyline2D<TypeParam> polyline;
    // Step 0 gives only the two ends. Step 4 over 10 gives 0, 4, 8 and a short last piece to 10.
    polyline.generateAtOrigin(10, 0);
    expectPositions(positionsOf(polyline), { { 0, 0 }, { 10, 0 } }, 0, "line");
    polyline.generateAtOrigin(10, 4);
    expectPositions(positionsOf(polyline), { { 0, 0 }, { 4, 0 }, { 8, 0 }, { 10, 0 } }, 0.02f, "stepped line");
    // Generated points carry the same extra fields as a point made by makeAt.
    EXPECT_TRUE(sameExtras(polyline[0], TPolylinePointRules<TypeParam>::makeAt(SVector2D(3, 3))));

    // The rectangle starts at (1, 2) with width 3 and height 4, runs to (4, 6), and repeats its
    // first corner to close.
    polyline.generateRectangle(VeltoCore::TRect2D<float>(1, 2, 3, 4));
    expectPositions(positionsOf(polyline), { { 1, 2 }, { 4, 2 }, { 4, 6 }, { 1, 6 }, { 1, 2 } }, 0, "rectangle");
    EXPECT_EQ(polyline.getPolygonOrientation(), VeltoCore::OrientationClockwise);

    polyline.generateSpiralAtOrigin(2, 0.5f, 10, 1);
    // Eleven points: five along +x at x 1 to 5, then the turn from (5, 0) round to (5, -1).
    ASSERT_EQ(polyline.size(), 11u);
    for(int i = 0; i < 5; i++)
        expectNear(positionOf(polyline[static_cast<size_t>(i)]), static_cast<float>(i + 1), 0, 1e-5f);
    expectNear(positionOf(polyline[5]), 5, 0, 1e-4f);
    expectNear(positionOf(polyline[10]), 5, -1, 1e-4f);
    // The turn circles (5, -1) once with a shrinking radius.
    expectNear(positionOf(polyline[7]), 5 + 0.6f * std::cos(54.0f * 3.14159265f / 180), -1 - 0.6f * std::sin(54.0f * 3.14159265f / 180), 0.01f);

    // A length of 0.5 under the step of 1 leaves just the origin.
    polyline.generateSpiralAtOrigin(2, 0.5f, 0.5f, 1);
    expectPositions(positionsOf(polyline), { { 0, 0 } }, 0, "length below the step");
}

TEST(PolylineOperations, NoiseLineRunsInSmallStepsAlongX)
{
    VeltoCore::PerlinNoiseGenerator noise(3, 4.0f, 5.0f, 7);
    TPolyline2D<SVector2D> polyline;
    polyline.generateNoiseLineAtOrigin(100, 3, noise, 0.5f);
    // Halving 100 five times leaves 3.125, still over 3. A sixth halving gives 1.5625, so there
    // are 64 pieces and 65 points.
    ASSERT_EQ(polyline.size(), 65u) << "halved six times until at most 3 wide";
    EXPECT_EQ(polyline.front(), SVector2D(0, 0));
    EXPECT_NEAR(polyline.back().x, 100, 1e-4f);
    bool bAnyRaised = false;
    for(size_t i = 1; i < polyline.size(); i++)
    {
        // Each piece advances x by 100 / 64 = 1.5625; only y carries the noise.
        EXPECT_NEAR(polyline[i].x - polyline[i - 1].x, 100.0f / 64, 1e-4f);
        bAnyRaised = bAnyRaised || polyline[i].y != 0.0f;
    }
    EXPECT_TRUE(bAnyRaised);
}

TEST(PolylineOperations, GeneratorArgumentsThatWouldNotEndAreRefused)
{
    VeltoCore::PerlinNoiseGenerator noise(1, 1.0f, 1.0f, 1);
    // A single known point, so any change made by a refused call shows in the comparison.
    const TPolyline2D<SVector2D> original = makePolyline<SVector2D>({ { 7, 7 } });
    struct SCase
    {
        const char* myWhat;
        std::function<void(TPolyline2D<SVector2D>&)> myCall;
        const char* myLogged;
    };
    const SCase aCases[] = {
        { "noise step 0", [&](TPolyline2D<SVector2D>& r) { r.generateNoiseLineAtOrigin(10, 0, noise, 0); }, "noise line" },
        { "noise step -1", [&](TPolyline2D<SVector2D>& r) { r.generateNoiseLineAtOrigin(10, -1, noise, 0); }, "noise line" },
        { "noise recursion step 0",
          [&](TPolyline2D<SVector2D>& r) {
              SVector2D svFrom(0, 0), svTo(10, 0);
              // The recursive step is called directly with step 0 to check that it refuses too,
              // not only the public entry.
              TPolyline2D<SVector2D>::generateNoiseRecursive(r, 10, svFrom, svTo, 0, noise, 0);
          },
          "noise line" },
        { "spiral part 0", [](TPolyline2D<SVector2D>& r) { r.generateSpiralAtOrigin(1, 0, 10, 1); }, "spiral" },
        { "spiral of a billion points", [](TPolyline2D<SVector2D>& r) { r.generateSpiralAtOrigin(1, 0.5f, 1e9f, 1); }, "spiral" },
    };
    for(const SCase& rCase : aCases)
    {
        // Every case starts from a fresh copy, so one case's changes cannot leak into the next.
        TPolyline2D<SVector2D> polyline = original;
        VeltoCore::Logger::Capture capture;
        rCase.myCall(polyline);
        EXPECT_EQ(std::vector<SVector2D>(polyline), std::vector<SVector2D>(original)) << rCase.myWhat;
        EXPECT_TRUE(capture.contains(rCase.myLogged)) << rCase.myWhat;
    }
}

TYPED_TEST(PolylineOperationsTyped, TrimKeepsALengthFromEitherEnd)
{
    struct SCase
    {
        const char* myWhat;
        bool myFromEnd;
        // Trimming from the front keeps the first myLength of the line. Asking for 15 of a 10-long
        // line extends it along its direction to (15, 0).
        float myLength;
        std::vector<SVector2D> myExpected;
    };
    const SCase aCases[] = {
        { "front 5", false, 5, { { 0, 0 }, { 5, 0 } } },
        { "front 15 extends", false, 15, { { 0, 0 }, { 10, 0 }, { 15, 0 } } },
        { "end 5", true, 5, { { 5, 0 }, { 10, 0 } } },
    };
    for(const SCase& rCase : aCases)
    {
        auto polyline = makePolyline<TypeParam>({ { 0, 0 }, { 10, 0 } });
        if(rCase.myFromEnd)
            polyline.trimFromEnd(rCase.myLength);
        else
            polyline.trimFromFront(rCase.myLength);
        // The fast length of the line is up to 0.175% long.
        expectPositions(positionsOf(polyline), rCase.myExpected, 0.03f, rCase.myWhat);
    }
    // A lone point has nothing to trim along and ends up duplicated in place.
    auto single = makePolyline<TypeParam>({ { 3, 4 } });
    single.trimFromFront(2);
    expectPositions(positionsOf(single), { { 3, 4 }, { 3, 4 } }, 0, "single point");
    TPolyline2D<TypeParam> empty;
    empty.trimFromEnd(2);
    EXPECT_TRUE(empty.empty());
}

TYPED_TEST(PolylineOperationsTyped, RemoveCoincidentCollapsesRuns)
{
    struct SCase
    {
        const char* myWhat;
        std::vector<SVector2D> myInput;
        float myTolerance;
        // In the "inner run" case, (3, 0), (3, 0.01) and (3, 0.02) collapse to input index 3. In
        // "two runs" the first run keeps index 0 and the last keeps index 3.
        std::vector<int> myKept;    // input indices
    };
    const SCase aCases[] = {
        { "two runs", { { 0, 0 }, { 0.05f, 0 }, { 5, 0 }, { 5.05f, 0 } }, 0.1f, { 0, 3 } },
        { "two points", { { 0, 0 }, { 0.05f, 0 } }, 0.1f, { 0, 1 } },
        { "all coincide", { { 1, 1 }, { 1, 1 }, { 1, 1 } }, 0.1f, { 0 } },
        { "inner run", { { 0, 0 }, { 3, 0 }, { 3, 0.01f }, { 3, 0.02f }, { 9, 0 } }, 0.1f, { 0, 3, 4 } },
        { "tolerance 0", { { 0, 0 }, { 0, 0 }, { 0, 0 } }, 0, { 0, 1, 2 } },
    };
    for(const SCase& rCase : aCases)
    {
        TPolyline2D<TypeParam> polyline = makePolyline<TypeParam>(rCase.myInput);
        // Kept before the call so every survivor can be compared with its input point, extras
        // included.
        const TPolyline2D<TypeParam> original = polyline;
        polyline.removeCoincident(rCase.myTolerance);
        ASSERT_EQ(polyline.size(), rCase.myKept.size()) << rCase.myWhat;
        for(size_t i = 0; i < polyline.size(); i++)
        {
            const TypeParam& rSource = original[static_cast<size_t>(rCase.myKept[i])];
            EXPECT_EQ(positionOf(polyline[i]), positionOf(rSource)) << rCase.myWhat << " " << i;
            EXPECT_TRUE(sameExtras(polyline[i], rSource)) << rCase.myWhat << " " << i;
        }
    }
}

TEST(PolylineOperations, RemoveCollinearDropsOnlyStraightThroughPoints)
{
    struct SCase
    {
        const char* myWhat;
        std::vector<SVector2D> myInput;
        float myTolerance;
        std::vector<SVector2D> myExpected;
    };
    const SCase aCases[] = {
        { "closed ring", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 0, 0 } }, 10, { { 0, 0 }, { 2, 0 }, { 2, 1 }, { 0, 0 } } },
        { "open line", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } }, 10, { { 0, 0 }, { 3, 0 } } },
        // The path turns back at (10, 0): a spike tip is a corner.
        { "spike", { { 0, 0 }, { 10, 0 }, { 1, 0 } }, 10, { { 0, 0 }, { 10, 0 }, { 1, 0 } } },
        { "spike behind the start", { { 0, 0 }, { -5, 0 }, { 1, 0 } }, 10, { { 0, 0 }, { -5, 0 }, { 1, 0 } } },
        { "gentle bend kept", { { 0, 0 }, { 10, 0 }, { 20, 5 } }, 10, { { 0, 0 }, { 10, 0 }, { 20, 5 } } },
        { "gentle bend dropped", { { 0, 0 }, { 10, 0 }, { 20, 1 } }, 10, { { 0, 0 }, { 20, 1 } } },
        { "one point", { { 4, 4 } }, 10, { { 4, 4 } } },
        { "empty", {}, 10, {} },
    };
    for(const SCase& rCase : aCases)
    {
        TPolyline2D<SVector2D> polyline;
        polyline.assign(rCase.myInput.begin(), rCase.myInput.end());
        // The (99, 99) entry is gone afterwards in every case, showing that the output is
        // replaced, not appended to.
        std::vector<SVector2D> vecOut { { 99, 99 } };
        // In the bend cases the direction changes at (10, 0) by about 26.6 degrees (to (20, 5)) or
        // about 5.7 degrees (to (20, 1)), on either side of the tolerance of 10.
        polyline.removeCollinear(rCase.myTolerance, vecOut);
        expectPositions(vecOut, rCase.myExpected, 0, rCase.myWhat);
    }
    std::vector<SVector2D> vecOut { { 99, 99 } };
    // With tolerance 0 the call returns without touching vecOut.
    makePolyline<SVector2D>({ { 0, 0 }, { 1, 0 }, { 2, 0 } }).removeCollinear(0, vecOut);
    expectPositions(vecOut, { { 99, 99 } }, 0, "tolerance 0 leaves the output alone");
    // In place.
    auto polyline = makePolyline<SVector2D>({ { 0, 0 }, { 1, 0 }, { 2, 0 } });
    // The polyline serves as its own output.
    polyline.removeCollinear(5, polyline);
    expectPositions(polyline, { { 0, 0 }, { 2, 0 } }, 0, "in place");
}

TEST(PolylineOperations, RemoveCollinearKeepsBezierPointsNextToCurvedAnchors)
{
    // Decorated points are smooth (kind 0); a straight run of them stays.
    auto smooth = makePolyline<SBezierPoint>({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } });
    std::vector<SBezierPoint> vecOut;
    smooth.removeCollinear(10, vecOut);
    EXPECT_EQ(vecOut.size(), 4u);

    for(SBezierPoint& rPoint : smooth)
        rPoint.myCurveType = VeltoCore::BezierPointCurveLinear;
    smooth[3].myCurveType = VeltoCore::BezierPointCurveSmooth;
    // vecOut still holds four points from the first call; getting 3 shows it is replaced. Point 1
    // sits between linear anchors and goes, while point 2 stays next to the smooth anchor at 3.
    smooth.removeCollinear(10, vecOut);
    ASSERT_EQ(vecOut.size(), 3u) << "point 2 neighbours a smooth anchor";
    EXPECT_EQ(vecOut[1].myPosition, SVector2D(2, 0));
    EXPECT_TRUE(sameExtras(vecOut[1], smooth[2])) << "kept points are copied whole";
}

TEST(PolylineOperations, DeformCarriesPointsIntoAnotherCurvesFrame)
{
    TBezierCurve<SBezierSegment> from;
    from.addLinear({ 0, 0 }, { 10, 0 }, 0);
    from.addLinear({ 10, 0 }, { 20, 0 }, 0);
    TBezierCurve<SBezierSegment> raised;
    raised.addLinear({ 0, 5 }, { 10, 5 }, 0);
    raised.addLinear({ 10, 5 }, { 20, 5 }, 0);
    TBezierCurve<SBezierSegment> oneSegment;
    oneSegment.addLinear({ 0, 5 }, { 10, 5 }, 0);
    TBezierCurve<SBezierSegment> empty;

    // (2, 1) lies on the first segment and (15, -2) on the second, which is how the target segment
    // is picked.
    const auto points = makePolyline<SBrushPoint>({ { 2, 1 }, { 15, -2 } });
    struct SCase
    {
        const char* myWhat;
        const TBezierCurve<SBezierSegment>* myFrom;
        const TBezierCurve<SBezierSegment>* myTo;
        std::vector<SVector2D> myExpected;
    };
    const SCase aCases[] = {
        { "raised", &from, &raised, { { 2, 6 }, { 15, 3 } } },
        { "same curve", &from, &from, { { 2, 1 }, { 15, -2 } } },
        { "no segments", &from, &empty, { { 2, 1 }, { 15, -2 } } },
        { "null curve", nullptr, &raised, { { 2, 1 }, { 15, -2 } } },
        // The second point's segment (1) does not exist in the target.
        { "segment missing", &from, &oneSegment, { { 2, 6 }, { 15, -2 } } },
    };
    for(const SCase& rCase : aCases)
    {
        // Starts empty for each case, so the expected two points are exactly what deform wrote.
        std::vector<SBrushPoint> vecOut;
        points.deform(rCase.myFrom, rCase.myTo, vecOut);
        expectPositions(positionsOf(vecOut), rCase.myExpected, 0.01f, rCase.myWhat);
        ASSERT_EQ(vecOut.size(), 2u);
        // Whichever way a point is placed, its extra fields are copied from the input.
        EXPECT_TRUE(sameExtras(vecOut[1], points[1])) << rCase.myWhat;
    }
}
