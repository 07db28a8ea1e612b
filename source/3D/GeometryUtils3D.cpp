// 3D geometry routines: extrusion, normals, areas, tangent frames, frame
// blending and a ray against a disc.

#include "3D/GeometryUtils3D.h"

#include "3D/CachedFrame3D.h"
#include "3D/CachedPart3D.h"
#include "3D/IGeoData.h"
#include "3D/SVertex3D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace VeltoUI
{

// Builds a band from a polyline at z = 0 up to the same polyline moved by direction times depth,
// as two triangles per segment; u is 0 on the base edge and 1 on the moved edge, and v runs from 0
// to 1 along the polyline's length.
void GeometryUtils3D::extrude(const std::vector<VeltoCore::SVector2D>& vecPoints, const VeltoCore::SVector3D& svDirection, float fDepth,
                              bool bFlip, IGeoData* pOut)
{
    int iCount = static_cast<int>(vecPoints.size());
    // Fewer than two points give no segment, since 2 * (count - 1) is then 0 or less; without an
    // output there is nowhere to write.
    if(2 * (iCount - 1) <= 0 || !pOut)
        return;
    // Every segment is measured once, exactly, and v is the length walked so
    // far over the whole length: measuring the segments any other way than
    // the whole would leave v short of or past 1 at the last point.
    std::vector<double> vecWalked(static_cast<size_t>(iCount), 0.0);
    for(int i = 0; i + 1 < iCount; i++)
    {
        VeltoCore::SVector2D svD = vecPoints[static_cast<size_t>(i + 1)] - vecPoints[static_cast<size_t>(i)];
        vecWalked[static_cast<size_t>(i + 1)] =
            vecWalked[static_cast<size_t>(i)] + std::sqrt(static_cast<double>(svD.x) * svD.x + static_cast<double>(svD.y) * svD.y);
    }
    const double dLength = vecWalked.back();
    // A polyline of no length has no band (and v would divide by 0).
    if(!(dLength > 0.0))
        return;
    // The output is told the triangle count before any triangle is added: 4 points give 3 segments
    // and 6 triangles.
    pOut->beginTriangles(2 * (iCount - 1));
    // The x and y of the scaled direction shift the copy sideways and its z becomes the copy's
    // height: direction (0, 0, 1) with depth 2 gives no shift and height 2.
    VeltoCore::SVector2D svOffset(svDirection.x * fDepth, svDirection.y * fDepth);
    float fHeight = svDirection.z * fDepth;
    for(int i = 0; i + 1 < iCount; i++)
    {
        const VeltoCore::SVector2D& svP = vecPoints[static_cast<size_t>(i)];
        const VeltoCore::SVector2D& svQ = vecPoints[static_cast<size_t>(i + 1)];
        VeltoCore::SVector3D svE(svP.x, svP.y, 0.0f);
        VeltoCore::SVector3D svF(svQ.x, svQ.y, 0.0f);
        VeltoCore::SVector3D svG(svP.x + svOffset.x, svP.y + svOffset.y, fHeight);
        VeltoCore::SVector3D svH(svQ.x + svOffset.x, svQ.y + svOffset.y, fHeight);
        // For points (0,0), (3,0), (3,4) the walked lengths are 0, 3 and 7, so v is 0, 3/7 and 1.
        const float fV = static_cast<float>(vecWalked[static_cast<size_t>(i)] / dLength);
        const float fNextV = static_cast<float>(vecWalked[static_cast<size_t>(i + 1)] / dLength);
        // The normal is not normalized, so its length grows with the segment length and the depth;
        // both triangles of the segment share it, and two equal neighbouring points make it zero.
        VeltoCore::SVector3D svNormal = (svG - svE).cross(svF - svE);
        if(bFlip)
            svNormal = -svNormal;
        VeltoCore::SVector3D asvNormals[3] = { svNormal, svNormal, svNormal };
        VeltoCore::SVector3D asvFirst[3] = { svE, svF, svG };
        VeltoCore::SVector2D asvFirstUV[3] = { { 0.0f, fV }, { 0.0f, fNextV }, { 1.0f, fV } };
        pOut->addTriangle(asvFirst, asvFirstUV, asvNormals);
        VeltoCore::SVector3D asvSecond[3] = { svF, svG, svH };
        VeltoCore::SVector2D asvSecondUV[3] = { { 0.0f, fNextV }, { 1.0f, fV }, { 1.0f, fNextV } };
        pOut->addTriangle(asvSecond, asvSecondUV, asvNormals);
    }
}

// The result is not normalized and uses the same winding as extrude, whose first triangle E, F, G
// gives (G - E) x (F - E).
void GeometryUtils3D::computeNormal(const VeltoCore::SVector3D* pTriangle, VeltoCore::SVector3D& rOut)
{
    rOut = (pTriangle[2] - pTriangle[0]).cross(pTriangle[1] - pTriangle[0]);
}

float GeometryUtils3D::computeTriangleArea(const VeltoCore::SVector3D& svA, const VeltoCore::SVector3D& svB, const VeltoCore::SVector3D& svC)
{
    // Half the cross product's length is the triangle's area.
    return (svC - svA).cross(svB - svA).length() * 0.5f;
}

void GeometryUtils3D::computeTangentAndBiTangent(const VeltoCore::SVector3D* pTriangle, const VeltoCore::SVector3D& svNormal, const float* pU,
                                                 const float* pV, VeltoCore::SVector3D& rTangent, VeltoCore::SVector3D& rBitangent)
{
    VeltoCore::SVector3D svE1 = pTriangle[1] - pTriangle[0];
    VeltoCore::SVector3D svE2 = pTriangle[2] - pTriangle[0];
    float fDu1 = pU[1] - pU[0];
    float fDu2 = pU[2] - pU[0];
    float fDv1 = pV[1] - pV[0];
    float fDv2 = pV[2] - pV[0];
    float fD = fDu1 * fDv2 - fDv1 * fDu2;
    // When the UV deltas are almost parallel the determinant is near 0; dividing by 1 instead
    // keeps the result finite.
    float fR = std::fabs(fD) > 1e-6f ? 1.0f / fD : 1.0f;
    rTangent = (svE1 * fDv2 - svE2 * fDv1) * fR;
    rBitangent = (svE2 * fDu1 - svE1 * fDu2) * fR;
    // Taking out the part along the normal leaves the tangent perpendicular to it when the normal
    // has unit length.
    rTangent = rTangent - svNormal * svNormal.dot(rTangent);
    // A tangent of nearly zero length is left as it is rather than normalized.
    if(!(rTangent.length() < 1e-6f))
        rTangent.normalize();
    // The tangent is flipped so that normal x tangent points the same way as the bitangent; the
    // bitangent itself is neither normalized nor changed.
    if(svNormal.cross(rTangent).dot(rBitangent) < 0.0f)
        rTangent = -rTangent;
}

void GeometryUtils3D::computeCentroid(const SVertex3D* pVertices, int iCount, VeltoCore::SVector3D& rOut)
{
    rOut.set(0.0f, 0.0f, 0.0f);
    // No vertices give the origin rather than a division by zero.
    if(!pVertices || iCount <= 0)
        return;
    for(int i = 0; i < iCount; i++)
        rOut += VeltoCore::SVector3D(pVertices[i].x, pVertices[i].y, pVertices[i].z);
    rOut *= 1.0f / static_cast<float>(iCount);
}

float GeometryUtils3D::computeTotalArea(const SVertex3D* pVertices, int iCount)
{
    float fArea = 0.0f;
    // Vertices are read as a flat triangle list, three per triangle; trailing vertices that make
    // no whole triangle are skipped, so 7 vertices give 2 triangles.
    for(int i = 0; pVertices && i + 2 < iCount; i += 3)
    {
        const SVertex3D* p = pVertices + i;
        fArea += computeTriangleArea(VeltoCore::SVector3D(p[0].x, p[0].y, p[0].z), VeltoCore::SVector3D(p[1].x, p[1].y, p[1].z),
                                     VeltoCore::SVector3D(p[2].x, p[2].y, p[2].z));
    }
    return fArea;
}

void GeometryUtils3D::blendFrame(const CachedFrame3D* pA, const CachedFrame3D* pB, float fT, CachedFrame3D& rOut)
{
    if(!pA || !pB)
        return;
    // Parts are paired by index up to the smallest count of the three frames; extra parts of rOut
    // keep their vertices.
    int iParts = std::min({ pA->getNumParts(), pB->getNumParts(), rOut.getNumParts() });
    for(int i = 0; i < iParts; i++)
        blendPart(pA->getPart(i), pB->getPart(i), fT, *rOut.getPart(i));
}

void GeometryUtils3D::blendPart(const CachedPart3D* pA, const CachedPart3D* pB, float fT, CachedPart3D& rOut)
{
    if(!pA || !pB)
        return;
    int iCount = std::min({ pA->getNumVertices(), pB->getNumVertices(), rOut.getNumVertices() });
    const SVertex3D* pVa = pA->getVertices();
    const SVertex3D* pVb = pB->getVertices();
    SVertex3D* pOut = rOut.getVertices();
    // The blend is linear: fT = 0 gives A and fT = 1 gives B, and at fT = 0.25 x is 0.25 of B's x
    // plus 0.75 of A's. Only positions and normals change, and normals are not renormalized.
    float fS = 1.0f - fT;
    for(int i = 0; i < iCount; i++)
    {
        pOut[i].x = pVb[i].x * fT + pVa[i].x * fS;
        pOut[i].y = pVb[i].y * fT + pVa[i].y * fS;
        pOut[i].z = pVb[i].z * fT + pVa[i].z * fS;
        pOut[i].nx = pVb[i].nx * fT + pVa[i].nx * fS;
        pOut[i].ny = pVb[i].ny * fT + pVa[i].ny * fS;
        pOut[i].nz = pVb[i].nz * fT + pVa[i].nz * fS;
    }
}

float GeometryUtils3D::rayCircleIntersection(const VeltoCore::SVector3D& svOrigin, const VeltoCore::SVector3D& svDirection,
                                             const VeltoCore::SVector3D& svCenter, const VeltoCore::SVector3D& svNormal, float fRadius,
                                             VeltoCore::SVector3D* pOutPoint, float* pOutDistance)
{
    // These defaults are what the caller gets back whenever the ray does not reach the plane.
    if(pOutDistance)
        *pOutDistance = FLT_MAX;
    if(pOutPoint)
        pOutPoint->set(0.0f, 0.0f, 0.0f);
    float fDenominator = svNormal.dot(svDirection);
    // A ray nearly parallel to the plane returns 0 and leaves the outputs at their defaults.
    if(std::fabs(static_cast<double>(fDenominator)) <= 1e-6)
        return 0.0f;
    // fT is measured in lengths of svDirection; a hit at or behind the origin gives FLT_MAX.
    float fT = svNormal.dot(svCenter - svOrigin) / fDenominator;
    if(fT <= 1e-6f)
        return FLT_MAX;
    VeltoCore::SVector3D svPoint = svOrigin + svDirection * fT;
    float fDistance = (svPoint - svCenter).length();
    // The point and its distance from the centre are written even when the point lies outside the
    // radius.
    if(pOutPoint)
        *pOutPoint = svPoint;
    if(pOutDistance)
        *pOutDistance = fDistance;
    // A point on the rim counts as a hit: from origin (0,0,5) along (0,0,-1) to a disc at the
    // origin with normal (0,0,1), fT is -5 / -1 = 5 at distance 0, so 5 is returned.
    return fDistance <= fRadius ? fT : FLT_MAX;
}

} // namespace VeltoUI
