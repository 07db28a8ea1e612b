#pragma once
// One anchor of a bezier curve in per-point form: the anchor, the handle on
// the side of the previous anchor (in) and on the side of the next (out), both
// absolute positions, the anchor's kind and the edge id of the segment that
// starts at it. Copies copy the edge id (its text included).

#include "VeltoCore/BezierPointCurveType.h"
#include "VeltoCore/EdgeId.h"
#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

struct SBezierPoint
{
    VeltoCore::SVector2D myPosition;
    VeltoCore::SVector2D myInHandle;
    VeltoCore::SVector2D myOutHandle;
    // A BezierPointCurveType value; other values are kept as read.
    int myCurveType = VeltoCore::BezierPointCurveLinear;
    VeltoCore::EdgeId myEdgeId;
};

} // namespace VeltoUI
