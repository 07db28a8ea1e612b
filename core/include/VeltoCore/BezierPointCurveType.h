#pragma once
// The kind of a bezier anchor. Only smooth (0) and linear (2) are ever tested;
// every other value, stored as read from a file, behaves as a corner.

namespace VeltoCore
{

enum BezierPointCurveType : int
{
    BezierPointCurveSmooth = 0,
    BezierPointCurveCorner = 1,
    BezierPointCurveLinear = 2,
};

} // namespace VeltoCore
