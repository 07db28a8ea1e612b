// 3D geometry utilities, the triangle cacher and moving fragments.

#include "3D/CachedFrame3D.h"
#include "3D/GeometryUtils3D.h"
#include "3D/IGeoData.h"
#include "3D/SObjInfo3D.h"
#include "3D/TriangleCacher.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{

using VeltoCore::SVector2D;
using VeltoCore::SVector3D;
using VeltoUI::GeometryUtils3D;

struct SRecordedTriangle
{
    SVector3D myPositions[3];
    SVector2D myCoords[3];
    SVector3D myNormal;
};

// Records what a geometry producer emits: each announced triangle count, and for each triangle its
// corners, its coordinates and the normal of its first corner.
class RecordingGeoData : public VeltoUI::IGeoData
{
public:
    void beginTriangles(int iCount) override { myAnnounced.push_back(iCount); }
    void addTriangle(const SVector3D* pPositions, const SVector2D* pCoords, const SVector3D* pNormals) override
    {
        myTriangles.push_back({ { pPositions[0], pPositions[1], pPositions[2] }, { pCoords[0], pCoords[1], pCoords[2] }, pNormals[0] });
    }
    std::vector<int> myAnnounced;
    std::vector<SRecordedTriangle> myTriangles;
};

TEST(Geometry3D, ExtrudeMakesTwoTrianglesPerSegment)
{
    RecordingGeoData data;
    // The segment (0,0)-(10,0) is extruded by 5 along +z, giving one quad announced as 2
    // triangles.
    GeometryUtils3D::extrude({ { 0, 0 }, { 10, 0 } }, SVector3D(0, 0, 1), 5.0f, false, &data);
    ASSERT_EQ(data.myAnnounced, std::vector<int>{ 2 });
    ASSERT_EQ(data.myTriangles.size(), 2u);
    const SRecordedTriangle& rFirst = data.myTriangles[0];
    EXPECT_EQ(rFirst.myPositions[0], SVector3D(0, 0, 0));
    EXPECT_EQ(rFirst.myPositions[1], SVector3D(10, 0, 0));
    EXPECT_EQ(rFirst.myPositions[2], SVector3D(0, 0, 5));
    EXPECT_EQ(data.myTriangles[1].myPositions[2], SVector3D(10, 0, 5));
    // The normal is not normalised: its length, 50, is the segment length 10 times the height 5.
    EXPECT_EQ(rFirst.myNormal, SVector3D(0, 50, 0));
    EXPECT_EQ(rFirst.myCoords[0].y, 0.0f);
    EXPECT_EQ(rFirst.myCoords[1].y, 1.0f);

    // v grows with the length walked and ends at 1 at the last point, over
    // segments of lengths 3, 5, 13 and 0.1 (sums the fast length would miss).
    RecordingGeoData walked;
    GeometryUtils3D::extrude({ { 0, 0 }, { 3, 0 }, { 6, 4 }, { 18, 9 }, { 18, 9.1f } }, SVector3D(0, 0, 1), 1.0f, false, &walked);
    ASSERT_EQ(walked.myTriangles.size(), 8u);
    const float afWalked[] = { 0.0f, 3.0f, 8.0f, 21.0f, 21.1f };
    for(size_t iSegment = 0; iSegment < 4; iSegment++)
    {
        const SRecordedTriangle& rTriangle = walked.myTriangles[iSegment * 2];
        // A segment's near corners take v as length walked over total length; segment 2, for
        // example, runs from 8/21.1 to 21/21.1.
        EXPECT_NEAR(rTriangle.myCoords[0].y, afWalked[iSegment] / 21.1f, 1e-6f) << iSegment;
        EXPECT_NEAR(rTriangle.myCoords[1].y, afWalked[iSegment + 1] / 21.1f, 1e-6f) << iSegment;
    }
    EXPECT_NEAR(walked.myTriangles.back().myCoords[2].y, 1.0f, 1e-6f) << "the far corner of the last segment";

    RecordingGeoData flipped;
    GeometryUtils3D::extrude({ { 0, 0 }, { 10, 0 } }, SVector3D(0, 0, 1), 5.0f, true, &flipped);
    // Flipping reverses the winding, so the normal points along -y.
    EXPECT_EQ(flipped.myTriangles[0].myNormal, SVector3D(0, -50, 0));

    // No points, a single point, or a repeated point make no segment, so nothing is announced.
    for(std::vector<SVector2D> vecPoints : { std::vector<SVector2D>{}, std::vector<SVector2D>{ { 1, 1 } }, std::vector<SVector2D>{ { 1, 1 }, { 1, 1 } } })
    {
        RecordingGeoData none;
        GeometryUtils3D::extrude(vecPoints, SVector3D(0, 0, 1), 5.0f, false, &none);
        EXPECT_TRUE(none.myAnnounced.empty());
        EXPECT_TRUE(none.myTriangles.empty());
    }
}

TEST(Geometry3D, AreasNormalsTangentsAndRays)
{
    EXPECT_FLOAT_EQ(GeometryUtils3D::computeTriangleArea(SVector3D(0, 0, 0), SVector3D(1, 0, 0), SVector3D(0, 1, 0)), 0.5f);
    SVector3D asvTriangle[3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    SVector3D svNormal;
    // For this triangle, counter-clockwise in the xy plane, the result is -z, the reverse of
    // (b-a)×(c-a).
    GeometryUtils3D::computeNormal(asvTriangle, svNormal);
    EXPECT_EQ(svNormal, SVector3D(0, 0, -1));
    float afU[3] = { 0, 1, 0 };
    float afV[3] = { 0, 0, 1 };
    SVector3D svTangent;
    SVector3D svBitangent;
    GeometryUtils3D::computeTangentAndBiTangent(asvTriangle, SVector3D(0, 0, 1), afU, afV, svTangent, svBitangent);
    EXPECT_EQ(svTangent, SVector3D(1, 0, 0));
    EXPECT_EQ(svBitangent, SVector3D(0, 1, 0));

    // The unit circle lies at the origin in the z=0 plane. A ray straight down returns 5 with
    // centre distance 0. A ray parallel to the plane returns 0 and leaves distance FLT_MAX. A ray
    // pointing away returns FLT_MAX. A ray meeting the plane at x=3 returns FLT_MAX with distance
    // 3.
    struct SCase
    {
        SVector3D myOrigin, myDirection;
        float myResult;
        float myDistance;
    } aCases[] = { { { 0, 0, 5 }, { 0, 0, -1 }, 5.0f, 0.0f },
                   { { 0, 0, 5 }, { 1, 0, 0 }, 0.0f, FLT_MAX },
                   { { 0, 0, 5 }, { 0, 0, 1 }, FLT_MAX, FLT_MAX },
                   { { 3, 0, 5 }, { 0, 0, -1 }, FLT_MAX, 3.0f } };
    for(const SCase& rCase : aCases)
    {
        SVector3D svPoint(9, 9, 9);
        float fDistance = 0.0f;
        EXPECT_EQ(GeometryUtils3D::rayCircleIntersection(rCase.myOrigin, rCase.myDirection, SVector3D(0, 0, 0), SVector3D(0, 0, 1), 1.0f,
                                                         &svPoint, &fDistance),
                  rCase.myResult);
        EXPECT_EQ(fDistance, rCase.myDistance);
    }
}

TEST(Geometry3D, TriangleCacherFindsEachTriangleSharingACornerOnce)
{
    VeltoUI::TriangleCacher cacher;
    VeltoUI::SVertex3D a { 1, 2, 3 };
    VeltoUI::SVertex3D b { 4, 5, 6 };
    VeltoUI::SVertex3D c { 7, 8, 9 };
    VeltoUI::SVertex3D d { 1, 9, 9 };
    cacher.addTriangle(a, b, c);
    // A degenerate triangle that uses a twice must still be found only once.
    cacher.addTriangle(c, a, a);
    // This triangle shares b and c but not a, so it must not be found for a.
    cacher.addTriangle(d, b, c);
    std::map<int, VeltoUI::STriCacherElement> found;
    cacher.findTrianglesForVertex(1, 2, 3, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.count(0), 1u);
    EXPECT_EQ(found.count(1), 1u);
    EXPECT_EQ(found[1].myPositions[0], SVector3D(7, 8, 9));
    // The map is cleared before filling, so a vertex that is in no triangle leaves it empty.
    cacher.findTrianglesForVertex(5, 5, 5, found);
    EXPECT_TRUE(found.empty());
}

TEST(Geometry3D, BlendingUsesTheCommonVerticesAndParts)
{
    VeltoUI::CachedFrame3D frameA;
    VeltoUI::CachedFrame3D frameB;
    VeltoUI::CachedFrame3D frameOut;
    for(VeltoUI::CachedFrame3D* pFrame : { &frameA, &frameB, &frameOut })
    {
        VeltoUI::CachedPart3D* pPart = pFrame->addPart("p");
        pPart->ensureNumVertices(3, false);
        pPart->setNumVertices(pFrame == &frameB ? 2 : 3);
        for(int i = 0; i < 3; i++)
            pPart->getVertices()[i] = VeltoUI::SVertex3D { pFrame == &frameB ? 10.0f : 0.0f, 0, 0, 0, 0, 1, 0.25f, 0.75f };
    }
    // A part found only in A is ignored; blending pairs up the parts both frames share.
    frameA.addPart("only in a");
    // At 0.25 between x 0 and x 10 the blend gives 2.5.
    GeometryUtils3D::blendFrame(&frameA, &frameB, 0.25f, frameOut);
    const VeltoUI::SVertex3D* v = frameOut.getPart(0)->getVertices();
    EXPECT_FLOAT_EQ(v[0].x, 2.5f);
    EXPECT_FLOAT_EQ(v[1].x, 2.5f);
    // B has two vertices: the third is left alone.
    EXPECT_FLOAT_EQ(v[2].x, 0.0f);
    // u stays 0.25 because both frames carry the same value.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
}

TEST(Geometry3D, FragmentsSlowDownAndSpin)
{
    VeltoUI::SObjInfo3D fragment;
    fragment.mySpeed = 60.0f;
    fragment.myDirection.set(1, 0, 0);
    fragment.myRotation.set(359.5f, 360.0f, 10.0f);
    fragment.mySpin.set(60.0f, 0.0f, -1200.0f);
    // Spin is per 60 ticks. x gains 1 degree and wraps from 360.5 to 0.5, z loses 20 and wraps
    // from -10 to 350, and y, at exactly 360, is left as is. Speed 60 would move 1, but the move
    // is 0.95.
    fragment.onTimerTick();
    EXPECT_NEAR(fragment.myPosition.x, 0.95f, 1e-5f);
    EXPECT_NEAR(fragment.myRotation.x, 0.5f, 1e-3f);
    EXPECT_EQ(fragment.myRotation.y, 360.0f);
    EXPECT_NEAR(fragment.myRotation.z, 350.0f, 1e-3f);

    VeltoUI::SVertex3D aVertices[3] = { { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 } };
    fragment.copyAndRetainFrom(aVertices, 3);
    // The right triangle with legs of 2 has area 2.
    EXPECT_FLOAT_EQ(fragment.computeTotalArea(), 2.0f);
    fragment.translateBy(SVector3D(1, 1, 1));
    SVector3D svCentroid;
    fragment.computeCentroid(svCentroid);
    // After the translation the x values are 1, 3 and 1, which average to 5/3.
    EXPECT_FLOAT_EQ(svCentroid.x, 5.0f / 3.0f);
    // reset drops the vertices, so the centroid falls back to the origin.
    fragment.reset();
    fragment.computeCentroid(svCentroid);
    EXPECT_EQ(svCentroid, SVector3D(0, 0, 0));
    EXPECT_EQ(fragment.myVertices, nullptr);
}

} // namespace
