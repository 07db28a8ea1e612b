/*
 * Runs each polyline operation over every point type in PolylinePointTypes. Moves, rotations and
 * blends must change positions while sameExtras still holds for each point. Lengths, distance
 * lookups and the cursor helpers must agree on one list of cumulative distances. Angles,
 * nearest-point search, boxes and orientation follow the file's y-down convention. The last,
 * untyped test calls the per-type interpolation rules directly: brush factors clamp, colours
 * extrapolate, and interpolated bezier points come out linear with zero handles and no edge id.
 */
#include "Beziers/TPolyline2D.h"
#include "beziers/PolylineTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using namespace PolylineTest;

// Empty fixture: the typed suite only needs TypeParam to name the point type.
template <class T>
class TPolyline2DTyped : public ::testing::Test
{
};

// Instantiates every TYPED_TEST below once per type in PolylinePointTypes.
TYPED_TEST_SUITE(TPolyline2DTyped, PolylinePointTypes);

TYPED_TEST(TPolyline2DTyped, NewAndCopy)
{
    TPolyline2D<TypeParam> polyline;
    EXPECT_TRUE(polyline.empty());
    EXPECT_FALSE(polyline.getIsHole());

    polyline = makePolyline<TypeParam>({ { 1, 2 }, { 3, 4 } });
    polyline.setIsHole(true);
    // Copying a polyline onto itself must keep both points and the hole flag.
    polyline.copyFrom(polyline);
    ASSERT_EQ(polyline.size(), 2u);
    EXPECT_TRUE(polyline.getIsHole());

    TPolyline2D<TypeParam> copy;
    copy.copyFrom(polyline);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_TRUE(copy.getIsHole());
    // copyFrom must carry each point's other data, not only the count and the hole flag.
    EXPECT_TRUE(sameExtras(copy[1], polyline[1]));
}

TYPED_TEST(TPolyline2DTyped, MovingChangesPositionsOnly)
{
    const auto original = makePolyline<TypeParam>({ { 1, 0 }, { 2, 3 }, { -4, 5 } });
    auto polyline = original;
    // Point 1, (2, 3), moves by (10, -1) to (12, 2); scaling by (2, 3) then gives (24, 6).
    polyline.translate(10, -1);
    expectNear(positionOf(polyline[1]), 12, 2, 0);
    polyline.scale(2, 3);
    expectNear(positionOf(polyline[1]), 24, 6, 0);

    VeltoCore::SMatrix2D matrix = VeltoCore::SMatrix2D::translation(-24, -6);
    // The matrix path multiplies floats, so a small tolerance replaces exact equality.
    polyline.transform(matrix);
    expectNear(positionOf(polyline[1]), 0, 0, 1e-5f);
    CombinedTransform combined;
    combined.setFrom({ 1, 2 }, VeltoCore::SMatrix2D::scaling(2, 3), { 10, 20 });
    // The expected (12, 26) equals (0, 0) shifted by (1, 2), scaled by (2, 3) to (2, 6), then
    // shifted by (10, 20).
    polyline.transform(combined);
    expectNear(positionOf(polyline[1]), 12, 26, 1e-5f);

    // Positive angles turn (1, 0) onto (0, -1): clockwise with y up,
    // counter-clockwise on a y-down screen.
    auto turned = original;
    // Last index -1 still turns points 0 and 1; (x, y) becomes (y, -x), so (2, 3) goes to (3, -2).
    turned.rotate(90, 0, 0, 0, -1);
    expectNear(positionOf(turned[0]), 0, -1, 1e-5f);
    expectNear(positionOf(turned[1]), 3, -2, 1e-4f);
    auto untouched = original;
    // A first index past the last (2 > 1) rotates nothing.
    untouched.rotate(90, 0, 0, 2, 1);
    // The range 1..1 is inclusive, so only point 1 turns about (5, 5).
    untouched.rotate(90, 5, 5, 1, 1);
    expectNear(positionOf(untouched[0]), 1, 0, 0);
    expectNear(positionOf(untouched[2]), -4, 5, 0);
    expectNear(positionOf(untouched[1]), 5 - 2, 5 + 3, 1e-4f);    // (-3, -2) about (5, 5) becomes (-2, 3)
    untouched.rotate(90, 0, 0, -7, 99);
    // Indices out of range are clamped.
    expectNear(positionOf(untouched[0]), 0, -1, 1e-5f);

    // None of the moves above may touch a point's non-position data.
    for(size_t i = 0; i < original.size(); i++)
    {
        EXPECT_TRUE(sameExtras(polyline[i], original[i])) << i;
        EXPECT_TRUE(sameExtras(turned[i], original[i])) << i;
    }
}

TYPED_TEST(TPolyline2DTyped, LengthsAndDistances)
{
    TPolyline2D<TypeParam> empty;
    // Seeded with 7 to show that computePointDistances replaces the old contents.
    std::vector<float> vecDistances { 7 };
    empty.computePointDistances(vecDistances);
    EXPECT_TRUE(vecDistances.empty());
    SVector2D svOut(9, 9);
    // An empty polyline reports the end and writes (0, 0) over the (9, 9) sentinel.
    EXPECT_TRUE(empty.getPointByDistanceFromStart(3, svOut));
    expectNear(svOut, 0, 0, 0);

    auto single = makePolyline<TypeParam>({ { 4, 4 } });
    EXPECT_EQ(single.computeLength(), 0.0f);
    single.computePointDistances(vecDistances);
    EXPECT_EQ(vecDistances, std::vector<float> { 0.0f });

    // Segments of 50 and 40 give 90; the upper bound allows the computed length to run up to 0.18%
    // over.
    auto polyline = makePolyline<TypeParam>({ { 0, 0 }, { 30, 40 }, { 30, 0 } });
    float fLength = polyline.computeLength();
    EXPECT_GE(fLength, 90.0f);
    EXPECT_LE(fLength, 90.0f * 1.0018f);
    polyline.computePointDistances(vecDistances);
    ASSERT_EQ(vecDistances.size(), 3u);
    // The last cumulative distance must equal computeLength exactly.
    EXPECT_EQ(vecDistances[2], fLength);

    struct SCase
    {
        float myDistance;
        bool myAtEnd;
        SVector2D myExpected;
    };
    // 25 is half of the first 50-long segment, giving (15, 20); 70 lies 20 down the second segment
    // from (30, 40), giving (30, 20). Distances at or beyond either end clamp to that end and
    // return true.
    const SCase aCases[] = {
        { -5, true, { 0, 0 } },
        { 0, true, { 0, 0 } },
        { 25, false, { 15, 20 } },
        { 70, false, { 30, 20 } },
        { fLength, true, { 30, 0 } },
        { 1000, true, { 30, 0 } },
    };
    for(const SCase& rCase : aCases)
    {
        EXPECT_EQ(polyline.getPointByDistanceFromStart(rCase.myDistance, svOut), rCase.myAtEnd) << rCase.myDistance;
        // Tolerance of 0.2 covers the slight excess in the computed length.
        expectNear(svOut, rCase.myExpected.x, rCase.myExpected.y, 0.2f);
    }
}

TYPED_TEST(TPolyline2DTyped, CursorWalksBothWays)
{
    auto polyline = makePolyline<TypeParam>({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    std::vector<float> vecDistances;
    polyline.computePointDistances(vecDistances);
    int iSegment = 0;
    float fPosition = 0;
    SVector2D svOut;
    using Polyline = TPolyline2D<TypeParam>;
    // From 0, a step of 15 uses 10 along the first segment and 5 up the second, landing at (10, 5)
    // on segment 1.
    EXPECT_FALSE(Polyline::advanceBezierCurvePos(polyline, vecDistances, 15, iSegment, fPosition, svOut));
    EXPECT_EQ(iSegment, 1);
    expectNear(svOut, 10, 5, 0.05f);
    // Stepping back 10 to distance 5 lands at (5, 0) on segment 0, yet the index stays 1.
    EXPECT_FALSE(Polyline::advanceBezierCurvePos(polyline, vecDistances, -10, iSegment, fPosition, svOut));
    EXPECT_EQ(iSegment, 1) << "a backward cursor names the point that ends its segment";
    expectNear(svOut, 5, 0, 0.05f);
    // Stepping back past the start clamps to the first point, returns true and zeroes the
    // position.
    EXPECT_TRUE(Polyline::advanceBezierCurvePos(polyline, vecDistances, -10, iSegment, fPosition, svOut));
    expectNear(svOut, 0, 0, 0);
    EXPECT_EQ(fPosition, 0.0f);
    iSegment = 40;
    // A segment index past the end with a forward step lands on the last point and reports the
    // end.
    EXPECT_TRUE(Polyline::advanceBezierCurvePos(polyline, vecDistances, 1, iSegment, fPosition, svOut));
    expectNear(svOut, 10, 10, 0);

    // Segment 0 at distance 5 moving forward is (5, 0); segment 2 moving backward and segment 99
    // both yield (10, 5) at distance 15.
    Polyline::interpolatePointAttribute(vecDistances, 0, 5, 1, polyline, svOut);
    expectNear(svOut, 5, 0, 0.05f);
    Polyline::interpolatePointAttribute(vecDistances, 2, 15, -1, polyline, svOut);
    expectNear(svOut, 10, 5, 0.05f);
    Polyline::interpolatePointAttribute(vecDistances, 99, 15, 1, polyline, svOut);
    expectNear(svOut, 10, 5, 0.05f);
}

TYPED_TEST(TPolyline2DTyped, AnglesPointsOnAndBoxes)
{
    // Angles grow from +x towards -y: up the screen is 90.
    struct SCase
    {
        SVector2D myTo;
        float myDegrees;
    };
    for(const SCase& rCase : { SCase { { 0, -5 }, 90 }, SCase { { 5, 0 }, 0 }, SCase { { -5, 0 }, 180 },
                               SCase { { 0, 5 }, 270 } })
    {
        auto polyline = makePolyline<TypeParam>({ { 0, 0 }, rCase.myTo });
        SVector2D svDirection;
        EXPECT_NEAR(polyline.computeAngleAtPoint(0, &svDirection), rCase.myDegrees, 1e-3f);
        // A dot product of 5 with the length-5 target means the direction projects onto the
        // segment with length 1.
        EXPECT_NEAR(svDirection.x * rCase.myTo.x + svDirection.y * rCase.myTo.y, 5.0f, 0.01f);
    }
    auto single = makePolyline<TypeParam>({ { 1, 1 } });
    SVector2D svUnwritten(7, 7);
    // A single point has no segment: the angle is 0 and the direction is left unwritten.
    EXPECT_EQ(single.computeAngleAtPoint(0, &svUnwritten), 0.0f);
    EXPECT_EQ(svUnwritten, SVector2D(7, 7));

    auto path = makePolyline<TypeParam>({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    int iSegment = -1;
    SVector2D svOn;
    // (10, 4) lies 4 up segment 1, so the distance along the path is 10 + 4 = 14.
    EXPECT_NEAR(path.findPointOn({ 10, 4 }, iSegment, 0.5f, &svOn), 14.0f, 0.05f);
    EXPECT_EQ(iSegment, 1);
    expectNear(svOn, 10, 4, 0.02f);
    // (10, 0) ends segment 0 and starts segment 1; the earlier segment wins.
    EXPECT_NEAR(path.findPointOn({ 10, 0 }, iSegment, 0.5f, nullptr), 10.0f, 0.05f);
    EXPECT_EQ(iSegment, 0) << "a segment's end matches that segment";
    iSegment = -1;
    // (10, 11) is 1 past the end, beyond the 0.5 tolerance: -1 is returned and the index is left
    // unchanged.
    EXPECT_EQ(path.findPointOn({ 10, 11 }, iSegment, 0.5f, &svOn), -1.0f);
    EXPECT_EQ(iSegment, -1);

    VeltoCore::TRect2D<float> box(1, 1, 1, 1);
    // The seeded box is reset to a default rect when there are no points.
    TPolyline2D<TypeParam>().computeBBox(box);
    EXPECT_EQ(box, VeltoCore::TRect2D<float>());
    makePolyline<TypeParam>({ { 3, 4 }, { 1, 6 }, { 2, 0 } }).computeBBox(box);
    // x spans 1..3 and y spans 0..6, giving width 3 - 1 = 2 and height 6 - 0 = 6.
    EXPECT_EQ(box, VeltoCore::TRect2D<float>(1, 0, 2, 6));

    // The two turn directions give 1 and 2; a degenerate or empty polyline gives 1.
    EXPECT_EQ(makePolyline<TypeParam>({ { 0, 0 }, { 1, 0 }, { 1, 1 } }).getPolygonOrientation(), 1);
    EXPECT_EQ(makePolyline<TypeParam>({ { 0, 0 }, { 1, 1 }, { 1, 0 } }).getPolygonOrientation(), 2);
    EXPECT_EQ(makePolyline<TypeParam>({ { 0, 0 }, { 2, 2 } }).getPolygonOrientation(), 1);
    EXPECT_EQ(TPolyline2D<TypeParam>().getPolygonOrientation(), 1);
}

TYPED_TEST(TPolyline2DTyped, BlendMovesTowardsTheOther)
{
    auto polyline = makePolyline<TypeParam>({ { 0, 0 }, { 10, 0 } });
    auto target = makePolyline<TypeParam>({ { 4, 4 }, { 10, 10 } });
    auto shorter = makePolyline<TypeParam>({ { 4, 4 } });
    // A target with fewer points leaves the polyline unchanged.
    polyline.blend(shorter, 0.5f);
    expectNear(positionOf(polyline[0]), 0, 0, 0);
    // Halfway: (0, 0) toward (4, 4) gives (2, 2), and (10, 0) toward (10, 10) gives (10, 5).
    polyline.blend(target, 0.5f);
    expectNear(positionOf(polyline[0]), 2, 2, 1e-6f);
    expectNear(positionOf(polyline[1]), 10, 5, 1e-6f);
}

TEST(TPolyline2D, InterpolationRulesPerPointType)
{
    SBrushPoint brushA;
    SBrushPoint brushB;
    brushB.myAttribute3 = 3;
    brushB.myAttribute1 = 2;
    brushB.myPosition = SVector2D(10, 0);
    // A factor of 2 clamps to 1, so the result takes B's position and attribute.
    SBrushPoint brush = TPolylinePointRules<SBrushPoint>::interpolate(brushA, brushB, 2.0f);
    EXPECT_EQ(brush.myPosition, SVector2D(10, 0)) << "brush factors are clamped";
    EXPECT_EQ(brush.myAttribute1, 2.0f);
    brush = TPolylinePointRules<SBrushPoint>::interpolate(brushA, brushB, 0.5f);
    EXPECT_EQ(brush.myAttribute3, 1) << "1.5 truncated toward zero";
    // makeAt starts myAttribute8 at 1, not 0.
    EXPECT_EQ(TPolylinePointRules<SBrushPoint>::makeAt({ 1, 1 }).myAttribute8, 1.0f);
    brushA.myAttribute3 = INT32_MAX;
    brushB.myAttribute3 = INT32_MAX;
    EXPECT_EQ(TPolylinePointRules<SBrushPoint>::interpolate(brushA, brushB, 0.5f).myAttribute3, INT32_MAX)
        << "no overflow where float rounds past the int range";

    SColorPoint colorA;
    SColorPoint colorB;
    colorB.myColor.set(1, 0.5f, 0, 0);
    // Factor 2 from a default colour: red 0 + 2 * 1 = 2, green 1, alpha 1 + 2 * (0 - 1) = -1.
    SColorPoint color = TPolylinePointRules<SColorPoint>::interpolate(colorA, colorB, 2.0f);
    using Color = VeltoCore::TColor<float, 1>;
    EXPECT_EQ(color.myColor, Color(2, 1, 0, -1)) << "colour extrapolates";
    EXPECT_EQ(TPolylinePointRules<SColorPoint>::makeAt({ 0, 0 }).myColor, Color(0, 0, 0, 1));

    SBezierPoint bezierA = TPolylinePointRules<SBezierPoint>::makeAt({ 0, 0 });
    bezierA.myInHandle = SVector2D(5, 5);
    bezierA.myEdgeId.setFromString("a", 1);
    SBezierPoint bezierB = TPolylinePointRules<SBezierPoint>::makeAt({ 4, 0 });
    // A factor of -0.5 from 0 toward 4 gives -2; the handle and edge id of A are dropped.
    SBezierPoint bezier = TPolylinePointRules<SBezierPoint>::interpolate(bezierA, bezierB, -0.5f);
    EXPECT_EQ(bezier.myPosition, SVector2D(-2, 0));
    EXPECT_EQ(bezier.myInHandle, SVector2D(0, 0));
    EXPECT_EQ(bezier.myCurveType, VeltoCore::BezierPointCurveLinear);
    EXPECT_FALSE(bezier.myEdgeId.hasText());

    // Blending a bezier point moves only its anchor; brush blends clamp.
    std::vector<SBezierPoint> vecBezier { bezierA };
    // The static vector form moves the anchor halfway to (2, 0) and keeps A's handle and edge id.
    TPolyline2D<SBezierPoint>::blend(vecBezier, std::vector<SBezierPoint> { bezierB }, 0.5f);
    EXPECT_EQ(vecBezier[0].myPosition, SVector2D(2, 0));
    EXPECT_EQ(vecBezier[0].myInHandle, SVector2D(5, 5));
    EXPECT_STREQ(vecBezier[0].myEdgeId.getText(), "a");
    std::vector<SBrushPoint> vecByTwo { brushA };
    std::vector<SBrushPoint> vecByOne { brushA };
    // Brush blending by 2 must match blending by 1.
    TPolyline2D<SBrushPoint>::blend(vecByTwo, std::vector<SBrushPoint> { brushB }, 2.0f);
    TPolyline2D<SBrushPoint>::blend(vecByOne, std::vector<SBrushPoint> { brushB }, 1.0f);
    EXPECT_EQ(vecByTwo[0].myPosition, vecByOne[0].myPosition);
    EXPECT_EQ(vecByTwo[0].myAttribute3, vecByOne[0].myAttribute3);
}
