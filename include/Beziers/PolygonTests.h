#pragma once
// Ray crossings and triangulation of polygon rings given as point lists of
// the polyline family (SVector2D, SBrushPoint, SColorPoint, SBezierPoint).
// Only positions take part. The ring is implicit: the last point joins the
// first, and a repeated closing point is harmless.
//
// TPolyline2D's containment tests and triangulateAsPolygon are built on these;
// most callers use them through TPolyline2D.

#include "Beziers/GP_FastTestPointType.h"
#include "Beziers/STriangleVertex.h"
#include "VeltoCore/SVector2D.h"

#include <vector>

namespace VeltoUI
{

// How many polygon edges the ray from svOrigin along svDirection crosses.
// Half-open rule, in double: with side(q) = (q.x - O.x) * D.y - (q.y - O.y) * D.x
// (for the direction (-1, 0) that is q.y - O.y), an edge counts when exactly
// one of its ends has a side value above 0 and it meets the ray's line at or
// ahead of the origin. So a ray through a vertex counts once where the outline
// crosses the line there and not at all where it only touches it, and a point
// on a lower edge counts as inside. Edges along the line and zero-length edges
// never count.
template <class T>
int countRayPolygonIntersections(const VeltoCore::SVector2D& svOrigin, const VeltoCore::SVector2D& svDirection,
                                 const std::vector<T>& rPolygon);

// Both coordinates within 1e-6 (compared in double).
bool IsEpsilonEqual(VeltoCore::SVector2D* pA, VeltoCore::SVector2D* pB);

// qsort order of GP_FastTestPointType records by x.
int GP_SVector2DSortByX(const void* pA, const void* pB);

// True when an unclipped polygon vertex of the x-sorted cache (other than the
// three corners, compared within 1e-6) lies in the triangle or on its border.
// Only the records whose x lies between the corners' extremes are tested.
bool FastIsVertexInside(GP_FastTestPointType* pCache, int iCount, VeltoCore::SVector2D& rCorner0,
                        VeltoCore::SVector2D& rCorner1, VeltoCore::SVector2D& rCorner2);

// How the ear test picks the vertices it tests: the x-sorted range (the
// normal case) or every vertex (kept to measure the range against).
enum EarTestRangeType : int
{
    EarTestXSortedRange = 0,
    EarTestEveryVertex = 1,
};

// Ear clipping of a simple polygon of either orientation: a new array of
// 3 * (n - 2) corners (owned by the caller, freed with delete[]), each
// triangle wound the polygon's way, and in rVertexCount the number of
// corners delivered. Null for fewer than three points (rVertexCount not
// written) and for a polygon with a coordinate that is not finite (logged,
// rVertexCount 0). A polygon that is not simple may be clipped only in part:
// then rVertexCount tells how many corners are valid and the rest are (0, 0).
//
// The clipped flags and the x-sorted cache are process-wide scratch arrays
// that grow on demand and are never shrunk: one triangulation at a time.
template <class T>
STriangleVertex* triangulatePolygon(const std::vector<T>& rPolygon, int& rVertexCount,
                                    EarTestRangeType eRange = EarTestXSortedRange);

} // namespace VeltoUI
