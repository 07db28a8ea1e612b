#pragma once
// 2D geometric predicates on segments and triangles, computed in double
// precision. Shared conventions:
// - A tolerance is a distance in the same units as the points (0 or more).
// - Segments that meet in a single point (crossing, touching at an end, or
//   collinear and meeting end to end) intersect: segmentSegmentIntersection
//   reports that point. Collinear segments that share a stretch longer than
//   the tolerance overlap instead: segmentSegmentIntersection answers
//   FLT_MAX for them and doSegmentsOverlap answers true. So every pair that
//   has something in common is caught by exactly one of the two.
// - Points with NaN or infinite coordinates never intersect anything.

#include "VeltoCore/SVector2D.h"

namespace VeltoCore
{

class GeometryUtils
{
public:
    // Where segment a1-a2 meets segment b1-b2, within the tolerance. Returns
    // the position of the meeting point along a (0 at a1, 1 at a2) and
    // writes the point to pOut (when given); FLT_MAX when they do not meet
    // in a single point (apart, parallel, or overlapping along a stretch),
    // pOut untouched. A zero-length segment is a point that meets the other
    // segment when it lies within the tolerance of it.
    static float segmentSegmentIntersection(const SVector2D& svA1, const SVector2D& svA2, const SVector2D& svB1,
                                            const SVector2D& svB2, SVector2D* pOut, float fTolerance);

    // True when both segments lie on one line (each end within the tolerance
    // of the other segment's line) and share a stretch longer than the
    // tolerance. Zero-length segments overlap nothing.
    static bool doSegmentsOverlap(const SVector2D& svA1, const SVector2D& svA2, const SVector2D& svB1,
                                  const SVector2D& svB2, float fTolerance);

    // True when p lies inside the triangle a, b, c or on its border, for
    // either winding. A degenerate triangle contains the points of its
    // segment.
    static bool isPointInTriangle(const SVector2D& svA, const SVector2D& svB, const SVector2D& svC,
                                  const SVector2D& svP);

    // Distance from a point to the segment a-b (to a when a equals b).
    static float getDistanceToSegment(const SVector2D& svPoint, const SVector2D& svA, const SVector2D& svB);
};

} // namespace VeltoCore
