#pragma once
// A ray: an origin and a direction that is expected to have unit length.

#include "VeltoCore/SVector2D.h"

namespace VeltoCore
{

struct SRay2D
{
    SVector2D origin;
    SVector2D direction { 1.0f, 0.0f };

    constexpr SRay2D() = default;
    constexpr SRay2D(const SVector2D& svOrigin, const SVector2D& svDirection)
        : origin(svOrigin), direction(svDirection)
    {
    }

    // The point at a distance along the ray.
    constexpr SVector2D getPointAt(float fDistance) const { return origin + direction * fDistance; }

    // Where the ray meets the segment from svStart along the unit direction
    // svDirection for fLength. Returns the signed distance along the ray to
    // the segment's line (negative when it lies behind the origin), or
    // FLT_MAX when the ray is parallel to the segment, the segment direction
    // is zero, or the meeting point lies outside the segment by more than the
    // tolerance. pfOutLength (optional) receives fLength; pfAlong (optional)
    // receives the position along the segment of the meeting point, FLT_MAX
    // when there is none.
    float doesIntersectLineSegment(const SVector2D& svStart, const SVector2D& svDirection, float fLength,
                                   float* pfAlong, float* pfOutLength, float fTolerance) const;
};

} // namespace VeltoCore
