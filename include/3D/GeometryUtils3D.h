#pragma once
// Static 3D geometry routines offered next to the 3D objects: extruding a
// 2D polyline into a band of triangles, triangle normals, areas and tangent
// frames, blending two frames of a clip, and a ray against a disc.

#include "VeltoCore/SVector2D.h"
#include "VeltoCore/SVector3D.h"

#include <vector>

namespace VeltoUI
{

class CachedFrame3D;
class CachedPart3D;
class IGeoData;
struct SVertex3D;

class GeometryUtils3D
{
public:
    GeometryUtils3D() = delete;

    // The band swept by moving the polyline by direction * depth (z of the
    // direction raises it): two triangles per segment, announced first
    // (beginTriangles of 2 (n - 1)); v runs from 0 at the first point to 1
    // at the last in proportion to the length; the normal (not normalised)
    // is negated with bFlip. Nothing for fewer than two points, a null
    // receiver, or a polyline of length 0.
    static void extrude(const std::vector<VeltoCore::SVector2D>& vecPoints, const VeltoCore::SVector3D& svDirection, float fDepth,
                        bool bFlip, IGeoData* pOut);
    // (p2 - p0) x (p1 - p0), not normalised.
    static void computeNormal(const VeltoCore::SVector3D* pTriangle, VeltoCore::SVector3D& rOut);
    // Half the length of (c - a) x (b - a).
    static float computeTriangleArea(const VeltoCore::SVector3D& svA, const VeltoCore::SVector3D& svB, const VeltoCore::SVector3D& svC);
    // The tangent (normalised, orthogonal to the normal, its sign chosen so
    // that (n x T) . B is not negative) and bitangent of a textured triangle.
    static void computeTangentAndBiTangent(const VeltoCore::SVector3D* pTriangle, const VeltoCore::SVector3D& svNormal, const float* pU,
                                           const float* pV, VeltoCore::SVector3D& rTangent, VeltoCore::SVector3D& rBitangent);
    // The mean position of the vertices; (0, 0, 0) without any.
    static void computeCentroid(const SVertex3D* pVertices, int iCount, VeltoCore::SVector3D& rOut);
    // The sum of the areas of the triangles (every three vertices).
    static float computeTotalArea(const SVertex3D* pVertices, int iCount);
    // Positions and normals of out = b * t + a * (1 - t), part by part, over
    // the parts and vertices the three have in common (texture coordinates
    // of out stay).
    static void blendFrame(const CachedFrame3D* pA, const CachedFrame3D* pB, float fT, CachedFrame3D& rOut);
    static void blendPart(const CachedPart3D* pA, const CachedPart3D* pB, float fT, CachedPart3D& rOut);
    // The ray's parameter where it meets the disc's plane when the point lies
    // within the radius of the centre; the largest float when it misses or
    // the plane lies behind (t <= 1e-6); 0 when the ray runs parallel to the
    // plane. The point and its distance from the centre are written when
    // asked (the largest float and (0, 0, 0) before anything is computed).
    static float rayCircleIntersection(const VeltoCore::SVector3D& svOrigin, const VeltoCore::SVector3D& svDirection,
                                       const VeltoCore::SVector3D& svCenter, const VeltoCore::SVector3D& svNormal, float fRadius,
                                       VeltoCore::SVector3D* pOutPoint, float* pOutDistance);
};

} // namespace VeltoUI
