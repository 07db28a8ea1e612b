#pragma once
// A 3D bounding box kept as its two extreme corners. A new box is empty: its
// minimum is the largest float on every axis and its maximum the negative of
// it, so the first point added becomes both corners.

#include "VeltoCore/SVector3D.h"

#include <cfloat>

namespace VeltoCore
{

struct SBBox3D
{
    SVector3D min { FLT_MAX, FLT_MAX, FLT_MAX };
    SVector3D max { -FLT_MAX, -FLT_MAX, -FLT_MAX };

    constexpr void reset()
    {
        min = SVector3D(FLT_MAX, FLT_MAX, FLT_MAX);
        max = SVector3D(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    }
    // True until a point has been added (a NaN point adds nothing).
    constexpr bool isEmpty() const { return !(min.x <= max.x && min.y <= max.y && min.z <= max.z); }

    // Widens the box per component.
    constexpr void addPoint(const SVector3D& svPoint)
    {
        if(svPoint.x < min.x)
            min.x = svPoint.x;
        if(svPoint.y < min.y)
            min.y = svPoint.y;
        if(svPoint.z < min.z)
            min.z = svPoint.z;
        if(svPoint.x > max.x)
            max.x = svPoint.x;
        if(svPoint.y > max.y)
            max.y = svPoint.y;
        if(svPoint.z > max.z)
            max.z = svPoint.z;
    }
    constexpr void addBox(const SBBox3D& rOther)
    {
        if(rOther.isEmpty())
            return;
        addPoint(rOther.min);
        addPoint(rOther.max);
    }
    // The middle of the box; (0, 0, 0) for an empty box.
    constexpr SVector3D getCenter() const
    {
        if(isEmpty())
            return SVector3D();
        return SVector3D((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    }
};

} // namespace VeltoCore
