/*
 * Even-odd ray crossing counts and ear-clipping triangulation for polygons of four point types,
 * read through TPolylinePointRules. triangulatePolygon fills two file-scope buffers, a clipped
 * flag per vertex and a copy of the vertices sorted by x. The ear tests read these buffers; they
 * persist and are overwritten by the next call, so calls must not overlap. Each ear needs a convex
 * middle corner and no remaining vertex inside it, checked either against every vertex or only
 * against those in the ear's x-range, found by binary search on the sorted copy.
 */
#include "Beziers/PolygonTests.h"

#include "Beziers/FastGeometry.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/GeometryUtils.h"
#include "VeltoCore/Logger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace VeltoUI
{

using VeltoCore::SVector2D;

namespace
{

// Triangulation scratch, shared by every point type: one clipped flag per
// vertex, and the vertex cache sorted by x. Both grow on demand and are kept
// for the next polygon.
uint8_t* m_sVertexHelperArray = nullptr;
int m_iVertexHelperArraySize = 0;
GP_FastTestPointType* g_nvaVertexCacheArray = nullptr;
int g_iVertexCacheArraySize = 0;

// Per-axis tolerance of 1e-6 in double, so a vertex lying on an ear corner, including a duplicate
// at another index, is not counted as inside.
bool polygonCornerMatches(const SVector2D& rPosition, const SVector2D& rCorner)
{
    return std::fabs(static_cast<double>(rPosition.x) - rCorner.x) <= 1e-6
           && std::fabs(static_cast<double>(rPosition.y) - rCorner.y) <= 1e-6;
}

// The ear test on one record of the cache.
bool polygonRecordIsInside(const GP_FastTestPointType& rRecord, const SVector2D& rCorner0, const SVector2D& rCorner1,
                           const SVector2D& rCorner2)
{
    // A clipped vertex is no longer part of the remaining polygon, so it cannot block an ear.
    if(m_sVertexHelperArray[rRecord.myIndex])
        return false;
    if(polygonCornerMatches(rRecord.myPosition, rCorner0) || polygonCornerMatches(rRecord.myPosition, rCorner1)
       || polygonCornerMatches(rRecord.myPosition, rCorner2))
        return false;
    return VeltoCore::GeometryUtils::isPointInTriangle(rCorner0, rCorner1, rCorner2, rRecord.myPosition);
}

// Linear scan of every cached vertex, used when the range is EarTestEveryVertex.
bool polygonIsAnyVertexInside(int iCount, const SVector2D& rCorner0, const SVector2D& rCorner1,
                              const SVector2D& rCorner2)
{
    for(int i = 0; i < iCount; i++)
        if(polygonRecordIsInside(g_nvaVertexCacheArray[i], rCorner0, rCorner1, rCorner2))
            return true;
    return false;
}

} // namespace

template <class T>
int countRayPolygonIntersections(const SVector2D& svOrigin, const SVector2D& svDirection,
                                 const std::vector<T>& rPolygon)
{
    using Rules = TPolylinePointRules<T>;
    const double dOx = svOrigin.x;
    const double dOy = svOrigin.y;
    const double dDx = svDirection.x;
    const double dDy = svDirection.y;
    // The sign of the cross product of (p - origin) with the direction tells which side of the
    // ray's infinite line p lies on.
    auto fnSide = [&](const SVector2D& rPoint) { return (rPoint.x - dOx) * dDy - (rPoint.y - dOy) * dDx; };
    size_t iCount = rPolygon.size();
    int iCrossings = 0;
    // Index i % iCount wraps to 0, so the closing edge is included; an empty polygon runs no loop
    // and returns 0.
    for(size_t i = 1; i <= iCount; i++)
    {
        const SVector2D& rFrom = Rules::getPosition(rPolygon[i - 1]);
        const SVector2D& rTo = Rules::getPosition(rPolygon[i % iCount]);
        double dFromSide = fnSide(rFrom);
        double dToSide = fnSide(rTo);
        // A point exactly on the line counts as non-positive, so a vertex on the line is counted
        // through at most one of its edges.
        if((dFromSide > 0.0) == (dToSide > 0.0))
            continue;
        // Exactly one end is strictly positive, so the sides differ and the
        // division is safe.
        double dFactor = dFromSide / (dFromSide - dToSide);
        double dX = rFrom.x + (static_cast<double>(rTo.x) - rFrom.x) * dFactor;
        double dY = rFrom.y + (static_cast<double>(rTo.y) - rFrom.y) * dFactor;
        // Only crossings ahead of the origin count. For origin (0,0), direction (1,0) and square
        // (1,-1),(2,-1),(2,1),(1,1), the crossings at (2,0) and (1,0) both lie ahead, giving 2: an
        // even count, so the origin is outside.
        if((dX - dOx) * dDx + (dY - dOy) * dDy >= 0.0)
            iCrossings++;
    }
    return iCrossings;
}

bool IsEpsilonEqual(SVector2D* pA, SVector2D* pB)
{
    return polygonCornerMatches(*pA, *pB);
}

// qsort comparator on x only; records with equal x compare equal and keep no defined order.
int GP_SVector2DSortByX(const void* pA, const void* pB)
{
    float fA = static_cast<const GP_FastTestPointType*>(pA)->myPosition.x;
    float fB = static_cast<const GP_FastTestPointType*>(pB)->myPosition.x;
    if(fA < fB)
        return -1;
    if(fA > fB)
        return 1;
    return 0;
}

// Requires the cache sorted by x. Only records whose x lies within the triangle's x-span can be
// inside it, so just that slice is tested.
bool FastIsVertexInside(GP_FastTestPointType* pCache, int iCount, SVector2D& rCorner0, SVector2D& rCorner1,
                        SVector2D& rCorner2)
{
    float fMinX = std::min({ rCorner0.x, rCorner1.x, rCorner2.x });
    float fMaxX = std::max({ rCorner0.x, rCorner1.x, rCorner2.x });
    GP_FastTestPointType* pEnd = pCache + iCount;
    // The first record at minX and the last at maxX (all records of equal x
    // included at both ends of the range).
    GP_FastTestPointType* pFirst = std::lower_bound(
        pCache, pEnd, fMinX, [](const GP_FastTestPointType& rRecord, float fX) { return rRecord.myPosition.x < fX; });
    GP_FastTestPointType* pLast = std::upper_bound(
        pFirst, pEnd, fMaxX, [](float fX, const GP_FastTestPointType& rRecord) { return fX < rRecord.myPosition.x; });
    for(GP_FastTestPointType* pRecord = pFirst; pRecord < pLast; pRecord++)
        if(polygonRecordIsInside(*pRecord, rCorner0, rCorner1, rCorner2))
            return true;
    return false;
}

// Returns a new[] array of 3*(n-2) vertices owned by the caller, or null for fewer than three
// points. rVertexCount gets three times the number of triangles actually produced.
template <class T>
STriangleVertex* triangulatePolygon(const std::vector<T>& rPolygon, int& rVertexCount, EarTestRangeType eRange)
{
    using Rules = TPolylinePointRules<T>;
    if(rPolygon.size() < 3)
        return nullptr;
    // Sorting and the range search need an order on x; a non-finite
    // coordinate has none.
    for(size_t i = 0; i < rPolygon.size(); i++)
    {
        const SVector2D& rPoint = Rules::getPosition(rPolygon[i]);
        if(!std::isfinite(rPoint.x) || !std::isfinite(rPoint.y))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "triangulation: point %zu of a %zu-point polygon is not a finite number; "
                                   "nothing is filled",
                                   i, rPolygon.size());
            rVertexCount = 0;
            return nullptr;
        }
    }
    // Keeps 3*(iCount-2) within int: at most INT32_MAX/3 points are accepted.
    if(rPolygon.size() > static_cast<size_t>(INT32_MAX / 3))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "triangulation: %zu points are too many; nothing is filled",
                               rPolygon.size());
        rVertexCount = 0;
        return nullptr;
    }
    const int iCount = static_cast<int>(rPolygon.size());
    // Value-initialised: corners a partial result leaves unset read (0, 0).
    STriangleVertex* pOut = new STriangleVertex[static_cast<size_t>(3 * (iCount - 2))]();
    // The orientation sign makes one convexity test serve both clockwise and counter-clockwise
    // windings.
    const float fSign = TPolyline2D<T>::getPolygonOrientation(rPolygon) == VeltoCore::OrientationClockwise ? 1.0f : -1.0f;

    // The flag buffer only grows; the memset clears its whole length for the new polygon.
    if(m_iVertexHelperArraySize < iCount)
    {
        delete[] m_sVertexHelperArray;
        m_sVertexHelperArray = new uint8_t[static_cast<size_t>(iCount)];
        m_iVertexHelperArraySize = iCount;
    }
    std::memset(m_sVertexHelperArray, 0, static_cast<size_t>(m_iVertexHelperArraySize));
    // The sorted cache only grows as well; every slot up to iCount is rewritten below before
    // sorting.
    if(g_iVertexCacheArraySize < iCount)
    {
        delete[] g_nvaVertexCacheArray;
        g_nvaVertexCacheArray = new GP_FastTestPointType[static_cast<size_t>(iCount)]();
        g_iVertexCacheArraySize = iCount;
    }
    for(int i = 0; i < iCount; i++)
    {
        g_nvaVertexCacheArray[i].myPosition = Rules::getPosition(rPolygon[static_cast<size_t>(i)]);
        g_nvaVertexCacheArray[i].myIndex = i;
    }
    std::qsort(g_nvaVertexCacheArray, static_cast<size_t>(iCount), sizeof(GP_FastTestPointType), GP_SVector2DSortByX);

    // Steps forward to the first unclipped index. While fewer than n-2 triangles exist, at least
    // three vertices are unclipped, so the walk stops.
    auto fnNextUnclipped = [iCount](int iIndex) {
        while(m_sVertexHelperArray[iIndex])
            iIndex = (iIndex + 1) % iCount;
        return iIndex;
    };
    int iEmitted = 0;
    int iFailures = 0;
    int iStart = 0;
    // Each ear clips its middle vertex, so a simple n-gon yields n-2 triangles.
    while(iEmitted < iCount - 2)
    {
        int iV0 = fnNextUnclipped(iStart);
        int iV1 = fnNextUnclipped((iV0 + 1) % iCount);
        int iV2 = fnNextUnclipped((iV1 + 1) % iCount);
        SVector2D svCorner0 = Rules::getPosition(rPolygon[static_cast<size_t>(iV0)]);
        SVector2D svCorner1 = Rules::getPosition(rPolygon[static_cast<size_t>(iV1)]);
        SVector2D svCorner2 = Rules::getPosition(rPolygon[static_cast<size_t>(iV2)]);
        // After 4*n rejected candidates in a row the loop gives up and returns the triangles found
        // so far.
        if(iFailures >= 4 * iCount)
            break;
        iFailures++;
        // The last triangle is the three remaining vertices, so its turn is not tested.
        if(iEmitted + 1 != iCount - 2)
        {
            SVector2D svIn = FastGeometry::fastDirection(svCorner1 - svCorner0);
            SVector2D svOut = FastGeometry::fastDirection(svCorner2 - svCorner1);
            // The middle corner must turn the way fSign requires; collinear and reflex corners,
            // and NaN, fail the test.
            if(!(fSign * (svIn.y * svOut.x - svIn.x * svOut.y) < 0.0f))
            {
                iStart = (iV0 + 1) % iCount;
                continue;
            }
        }
        bool bBlocked = eRange == EarTestEveryVertex
                            ? polygonIsAnyVertexInside(iCount, svCorner0, svCorner1, svCorner2)
                            : FastIsVertexInside(g_nvaVertexCacheArray, iCount, svCorner0, svCorner1, svCorner2);
        if(bBlocked)
        {
            iStart = (iV0 + 1) % iCount;
            continue;
        }
        STriangleVertex* pTriangle = pOut + 3 * iEmitted;
        pTriangle[0].myPosition = svCorner0;
        pTriangle[1].myPosition = svCorner1;
        pTriangle[2].myPosition = svCorner2;
        // Clipping the middle vertex removes it from the remaining polygon; the search resumes
        // from the ear's last corner.
        m_sVertexHelperArray[iV1] = 1;
        iFailures = 0;
        iEmitted++;
        iStart = iV2;
    }
    rVertexCount = 3 * iEmitted;
    return pOut;
}

// Explicit instantiations for the four point types, since the templates are defined only in this
// file.
#define VELTO_POLYGON_TESTS_INSTANCES(T)                                                                              \
    template int countRayPolygonIntersections<T>(const SVector2D&, const SVector2D&, const std::vector<T>&);       \
    template STriangleVertex* triangulatePolygon<T>(const std::vector<T>&, int&, EarTestRangeType);

VELTO_POLYGON_TESTS_INSTANCES(SVector2D)
VELTO_POLYGON_TESTS_INSTANCES(SBrushPoint)
VELTO_POLYGON_TESTS_INSTANCES(SColorPoint)
VELTO_POLYGON_TESTS_INSTANCES(SBezierPoint)

#undef VELTO_POLYGON_TESTS_INSTANCES

} // namespace VeltoUI
