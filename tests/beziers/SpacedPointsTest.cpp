// Points placed at spacings along paths and chains of paths, with tangents,
// smoothed angles and direction-dependent spacing.

#include "Beziers/FastGeometry.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/Logger.h"
#include "beziers/PolylineTestUtils.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using namespace PolylineTest;

namespace
{

using Path = TPolyline2D<SVector2D>;

// Collects each point's x in order; the paths checked with it lie on the x axis, so x alone places
// a point.
std::vector<float> spacedXs(const std::vector<SVector2D>& rPoints)
{
    std::vector<float> vecOut;
    for(const SVector2D& rPoint : rPoints)
        vecOut.push_back(rPoint.x);
    return vecOut;
}

// Asserts the sizes first so the loop stays in range; a failed ASSERT_EQ leaves only this helper,
// so a caller's loop still runs its later cases.
void expectXs(const std::vector<SVector2D>& rPoints, const std::vector<float>& rExpected, const char* pcsWhat)
{
    std::vector<float> vecActual = spacedXs(rPoints);
    ASSERT_EQ(vecActual.size(), rExpected.size()) << pcsWhat;
    for(size_t i = 0; i < vecActual.size(); i++)
        EXPECT_NEAR(vecActual[i], rExpected[i], 0.05f) << pcsWhat << " point " << i;
}

// Adds half a turn and wraps once, so 350 becomes 530 and then 170: the angle a flipped chain call
// should record for this tangent.
float spacedFlipped(const SVector2D& svTangent)
{
    float fAngle = FastGeometry::fastAngleDegrees(svTangent.x, svTangent.y) + 180.0f;
    return fAngle >= 360.0f ? fAngle - 360.0f : fAngle;
}

} // namespace

// TYPED_TEST_SUITE runs each typed test once per point type in PolylinePointTypes.
template <class T>
class SpacedPointsTyped : public ::testing::Test
{
};
TYPED_TEST_SUITE(SpacedPointsTyped, PolylinePointTypes);

TYPED_TEST(SpacedPointsTyped, PointsInterpolateThePath)
{
    // A 10-unit line with offset 0 and spacing 4 gets points at 0, 4 and 8; 12 would be past the
    // end.
    auto path = makePolyline<TypeParam>({ { 0, 0 }, { 10, 0 } });
    std::vector<TypeParam> vecOut;
    EXPECT_EQ(path.computeSpacedPointsOnPath(0, 4, vecOut), 14.0f);
    ASSERT_EQ(vecOut.size(), 3u);
    expectNear(positionOf(vecOut[1]), 4, 0, 0.01f);
    expectNear(positionOf(vecOut[2]), 8, 0, 0.02f);
    // Attributes and colours follow the position's factor.
    EXPECT_TRUE(sameExtras(vecOut[1], TPolylinePointRules<TypeParam>::interpolate(path[0], path[1], positionOf(vecOut[1]).x / 10)));

    // Offset -2 asks for a first point 2 units before the start.
    path.computeSpacedPointsOnPath(-2, 4, vecOut);
    ASSERT_FALSE(vecOut.empty());
    // Brush points clamp their factor; the others extrapolate.
    float fExpectedX = std::is_same_v<TypeParam, SBrushPoint> ? 0.0f : -2.0f;
    expectNear(positionOf(vecOut[0]), fExpectedX, 0, 0.01f);

    // One point gives just that point with tangent (1, 0) and a return of 0.
    auto single = makePolyline<TypeParam>({ { 3, 4 } });
    std::vector<SVector2D> vecTangents;
    std::vector<float> vecSpacings { 2, 7 };
    EXPECT_EQ(single.computeSpacedPointsOnPath(5, vecSpacings, vecOut, &vecTangents, false), 0.0f);
    ASSERT_EQ(vecOut.size(), 1u);
    EXPECT_EQ(positionOf(vecOut[0]), SVector2D(3, 4));
    EXPECT_EQ(vecTangents, std::vector<SVector2D> { SVector2D(1, 0) });

    // vecOut still holds the last call's points, so its emptiness shows the call clears it; the
    // offset 5 comes back unchanged.
    TPolyline2D<TypeParam> empty;
    EXPECT_EQ(empty.computeSpacedPointsOnPath(5, 4, vecOut), 5.0f);
    EXPECT_TRUE(vecOut.empty());
}

TEST(SpacedPoints, SpacingListsAndTheirOptions)
{
    const Path longPath = makePolyline<SVector2D>({ { 0, 0 }, { 100, 0 } });
    const Path shortPath = makePolyline<SVector2D>({ { 0, 0 }, { 2, 0 } });
    const Path shortSegments = makePolyline<SVector2D>({ { 0, 0 }, { 3, 0 }, { 6, 0 }, { 9, 0 }, { 12, 0 }, { 15, 0 }, { 18, 0 } });
    struct SCase
    {
        const char* myWhat;
        const Path* myPath;
        std::vector<float> mySpacings;
        bool myStopAfterSpacings;
        bool myEndAtPathEnd;
        bool myAdvancePerSegment;
        std::vector<float> myXs;
    };
    // Spacings 1 and 3 used once give 0, 1 and 4; on the 2-unit path 4 is past the end, and only
    // endAtPathEnd adds the end point 2. Repeating reaches 18 exactly as 13 + 5; per segment the
    // gaps come out 1, 5, 5, 1, 5.
    const SCase aCases[] = {
        { "each spacing once", &longPath, { 1, 3 }, true, false, false, { 0, 1, 4 } },
        { "end at the path's end", &shortPath, { 1, 3 }, true, true, false, { 0, 1, 2 } },
        { "stop at the path's end", &shortPath, { 1, 3 }, true, false, false, { 0, 1 } },
        { "repeating", &shortSegments, { 1, 5 }, false, false, false, { 0, 1, 6, 7, 12, 13, 18 } },
        // The next spacing is taken only when a point lands on a new segment.
        { "per segment", &shortSegments, { 1, 5 }, false, false, true, { 0, 1, 6, 11, 12, 17 } },
    };
    for(const SCase& rCase : aCases)
    {
        std::vector<SVector2D> vecOut;
        // Arguments: path, flip, start offset, spacings, angles, vertical factor, stop after
        // spacings, output, tangents, end at path end, advance per segment.
        Path::computeSpacedPointsOnPath(*rCase.myPath, false, 0, rCase.mySpacings, nullptr, 1, rCase.myStopAfterSpacings,
                                        vecOut, nullptr, rCase.myEndAtPathEnd, rCase.myAdvancePerSegment);
        expectXs(vecOut, rCase.myXs, rCase.myWhat);
    }
}

TEST(SpacedPoints, TangentsFlipAndSmoothedAngles)
{
    // 20 units with spacing 4 repeated: points at 0, 4, 8, 12, 16 and 20. The point at 12 is 2
    // units down the second segment.
    const Path path = makePolyline<SVector2D>({ { 0, 0 }, { 10, 0 }, { 10, -10 } });
    std::vector<float> vecSpacings { 4 };
    std::vector<SVector2D> vecOut;
    std::vector<SVector2D> vecTangents;
    std::vector<float> vecAngles;
    Path::computeSpacedPointsOnPath(path, false, 0, vecSpacings, &vecAngles, 1, false, vecOut, &vecTangents, false, false);
    ASSERT_EQ(vecOut.size(), 6u);
    ASSERT_EQ(vecTangents.size(), 6u);
    ASSERT_EQ(vecAngles.size(), 6u);
    // Unit within the fast length's precision.
    expectNear(vecTangents[2], 1, 0, 3e-3f);
    expectNear(vecTangents[3], 0, -1, 3e-3f);
    EXPECT_NEAR(vecAngles[0], 0, 0.01f);
    // With (1, 0) at 0 degrees, the tangent (0, -1) at the last point reads as 90.
    EXPECT_NEAR(vecAngles[5], 90, 0.01f);

    std::vector<float> vecFlipped;
    // vecFlipped starts empty; each flipped angle is the plain one plus 180, so 0 and 90 become
    // 180 and 270 with no wrap.
    Path::computeSpacedPointsOnPath(path, true, 0, vecSpacings, &vecFlipped, 1, false, vecOut, &vecTangents, false, false);
    for(size_t i = 0; i < vecAngles.size(); i++)
        EXPECT_NEAR(vecFlipped[i], vecAngles[i] + 180, 0.01f) << i;

    // The path turns a little, then a lot: small changes are smoothed.
    Path moved = path;
    moved[2] = SVector2D(12, -10);
    // vecAngles goes back in holding the last call's angles, which the call blends with the new
    // ones; the start tangent is still (1, 0), so angle 0 is kept.
    std::vector<float> vecOld = vecAngles;
    Path::computeSpacedPointsOnPath(moved, false, 0, vecSpacings, &vecAngles, 1, false, vecOut, &vecTangents, false, false);
    float fNew = FastGeometry::fastAngleDegrees(vecTangents[5].x, vecTangents[5].y);
    EXPECT_FLOAT_EQ(vecAngles[5], static_cast<float>(0.45 * fNew + 0.55 * vecOld[5]));
    EXPECT_FLOAT_EQ(vecAngles[0], vecOld[0]);
    // Now the second segment runs along (-10, 1), nearly back over the first, a far larger turn
    // than the move to (12, -10).
    moved[2] = SVector2D(0, 1);
    vecOld = vecAngles;
    Path::computeSpacedPointsOnPath(moved, false, 0, vecSpacings, &vecAngles, 1, false, vecOut, &vecTangents, false, false);
    ASSERT_EQ(vecAngles.size(), 6u);
    EXPECT_FLOAT_EQ(vecAngles[5], FastGeometry::fastAngleDegrees(vecTangents[5].x, vecTangents[5].y)) << "a turn of 90 or more is taken as it is";

    // Angles without tangents are not written.
    std::vector<float> vecUntouched { 7 };
    Path::computeSpacedPointsOnPath(path, false, 0, vecSpacings, &vecUntouched, 1, false, vecOut, nullptr, false, false);
    EXPECT_EQ(vecUntouched, std::vector<float> { 7 });
}

TEST(SpacedPoints, VerticalFactorScalesSpacingsOnSteepStretches)
{
    // A 100-unit line at each slope, spacing 10, vertical factor 2; the gap from the second to the
    // third point, over 10, is the scale the spacing got.
    struct SCase
    {
        const char* myWhat;
        SVector2D myEnd;
        float myExpectedStep;
    };
    const SCase aCases[] = {
        { "vertical", { 0, -100 }, 2.0f },
        { "horizontal", { 100, 0 }, 1.0f },
        { "45 degrees", { 70.7f, -70.7f }, 1.29f },
    };
    for(const SCase& rCase : aCases)
    {
        const Path path = makePolyline<SVector2D>({ { 0, 0 }, rCase.myEnd });
        std::vector<SVector2D> vecOut;
        std::vector<float> vecSpacings { 10 };
        Path::computeSpacedPointsOnPath(path, false, 0, vecSpacings, nullptr, 2, false, vecOut, nullptr, false, false);
        ASSERT_GE(vecOut.size(), 3u) << rCase.myWhat;
        float fStep = std::hypot(vecOut[2].x - vecOut[1].x, vecOut[2].y - vecOut[1].y) / 10;
        EXPECT_NEAR(fStep, rCase.myExpectedStep, 0.02f) << rCase.myWhat;
    }
}

TEST(SpacedPoints, SpacingsThatNeverReachTheEndStopEarly)
{
    // Zero, negative or no spacings could never reach the end of this 10-unit line, so only the
    // start point is made; factor 0 acts as 1, giving 0 to 10. Every case logs.
    const Path vertical = makePolyline<SVector2D>({ { 0, 0 }, { 0, -10 } });
    struct SCase
    {
        const char* myWhat;
        std::vector<float> mySpacings;
        float myVerticalFactor;
        size_t myPoints;
    };
    const SCase aCases[] = {
        { "zero spacing", { 1, 0 }, 1, 1 },
        { "negative spacing", { -2 }, 1, 1 },
        { "no spacings", {}, 1, 1 },
        { "vertical factor 0 reads as 1", { 1 }, 0, 11 },
    };
    for(const SCase& rCase : aCases)
    {
        std::vector<SVector2D> vecOut;
        // Made inside the loop so each case's log check looks at its own capture.
        VeltoCore::Logger::Capture capture;
        Path::computeSpacedPointsOnPath(vertical, false, 0, rCase.mySpacings, nullptr, rCase.myVerticalFactor, false,
                                        vecOut, nullptr, false, false);
        EXPECT_EQ(vecOut.size(), rCase.myPoints) << rCase.myWhat;
        EXPECT_TRUE(capture.contains("spaced points")) << rCase.myWhat;
    }
}

TEST(SpacedPoints, ChainsOfPathsActAsOnePath)
{
    // Only length along the paths counts: after 2, one unit of the first path is left, so the next
    // point is 1 unit into the second, at 11.
    std::vector<Path> vecPaths { makePolyline<SVector2D>({ { 0, 0 }, { 3, 0 } }), makePolyline<SVector2D>({ { 10, 0 }, { 13, 0 } }) };
    std::vector<float> vecSpacings { 2 };
    std::vector<SVector2D> vecOut;
    Path::computeSpacedPointsOnMultiplePaths(vecPaths, false, 0, vecSpacings, nullptr, 1, false, vecOut, nullptr, false);
    expectXs(vecOut, { 0, 2, 11, 13 }, "two paths");

    // A last path of one point adds nothing; the end rule uses the path before.
    vecPaths.push_back(makePolyline<SVector2D>({ { 50, 50 } }));
    std::vector<float> vecTwo { 1, 50 };
    // 1 + 50 is past the 6 units of the real paths, so the last point is the second path's end.
    Path::computeSpacedPointsOnMultiplePaths(vecPaths, false, 0, vecTwo, nullptr, 1, true, vecOut, nullptr, true);
    expectXs(vecOut, { 0, 1, 13 }, "end at the last real path");
    EXPECT_EQ(vecOut.back(), SVector2D(13, 0));

    std::vector<Path> vecNone { Path(), makePolyline<SVector2D>({ { 1, 1 } }) };
    // An empty and a one-point path give no points and return the start offset 3.
    EXPECT_EQ(Path::computeSpacedPointsOnMultiplePaths(vecNone, false, 3, vecSpacings, nullptr, 1, false, vecOut, nullptr, false), 3.0f);
    EXPECT_TRUE(vecOut.empty());
}

TEST(SpacedPoints, ChainAnglesAreNotSmoothedAcrossAFlipChange)
{
    // Spacing 4 on 10 units gives points at 0, 4 and 8; these angles feed the flipped call below.
    std::vector<Path> vecPaths { makePolyline<SVector2D>({ { 0, 0 }, { 0, -10 } }) };
    std::vector<Path> vecTurned { makePolyline<SVector2D>({ { 0, 0 }, { -1.7f, 10 } }) };
    std::vector<float> vecSpacings { 4 };
    std::vector<SVector2D> vecOut;
    std::vector<SVector2D> vecTangents;
    std::vector<float> vecAngles;
    Path::computeSpacedPointsOnMultiplePaths(vecPaths, false, 0, vecSpacings, &vecAngles, 1, false, vecOut, &vecTangents, false);
    ASSERT_EQ(vecAngles.size(), 3u);
    EXPECT_NEAR(vecAngles[0], 90, 0.01f);

    // Flipped, the turned path points about 10 degrees away: the first angle
    // of the call is taken as it is, the later ones are smoothed.
    std::vector<float> vecOld = vecAngles;
    Path::computeSpacedPointsOnMultiplePaths(vecTurned, true, 0, vecSpacings, &vecAngles, 1, false, vecOut, &vecTangents, false);
    ASSERT_EQ(vecAngles.size(), 3u);
    float fNew = spacedFlipped(vecTangents[0]);
    // Keeps the first angle within 90 degrees of the old one, so only the flip change can explain
    // it being taken unsmoothed.
    ASSERT_LT(std::fabs(fNew - vecOld[0]), 90.0f);
    EXPECT_FLOAT_EQ(vecAngles[0], fNew);
    EXPECT_FLOAT_EQ(vecAngles[1], static_cast<float>(0.45 * fNew + 0.55 * vecOld[1]));
    // bFlip is static, so each call's flip stays set for the next; the first angle above is taken
    // as it is because the call before ran with false.
    EXPECT_TRUE(Path::bFlip);
}
