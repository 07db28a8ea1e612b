#pragma once
// A bounding box kept as its two extreme corners. A new box is empty: its
// minimum is (FLT_MAX, FLT_MAX) and its maximum (-FLT_MAX, -FLT_MAX), so the
// first point added becomes both corners.

#include "VeltoCore/SVector2D.h"

#include <cfloat>

namespace VeltoCore
{

struct SBBox2D
{
    SVector2D min { FLT_MAX, FLT_MAX };
    SVector2D max { -FLT_MAX, -FLT_MAX };

    constexpr void reset()
    {
        min = SVector2D(FLT_MAX, FLT_MAX);
        max = SVector2D(-FLT_MAX, -FLT_MAX);
    }
    // True until a point has been added (a NaN point adds nothing).
    constexpr bool isEmpty() const { return !(min.x <= max.x && min.y <= max.y); }

    constexpr void addPoint(const SVector2D& svPoint)
    {
        if(svPoint.x < min.x)
            min.x = svPoint.x;
        if(svPoint.y < min.y)
            min.y = svPoint.y;
        if(svPoint.x > max.x)
            max.x = svPoint.x;
        if(svPoint.y > max.y)
            max.y = svPoint.y;
    }
    constexpr void addBox(const SBBox2D& rOther)
    {
        if(rOther.isEmpty())
            return;
        addPoint(rOther.min);
        addPoint(rOther.max);
    }

    // Sizes of an empty box are 0.
    constexpr float getWidth() const { return isEmpty() ? 0.0f : max.x - min.x; }
    constexpr float getHeight() const { return isEmpty() ? 0.0f : max.y - min.y; }
    constexpr bool contains(const SVector2D& svPoint) const
    {
        return svPoint.x >= min.x && svPoint.x <= max.x && svPoint.y >= min.y && svPoint.y <= max.y;
    }
};

} // namespace VeltoCore
