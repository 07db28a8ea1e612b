#pragma once
// The winding of a polygon or the direction in which an arc is swept.
// Seen on a screen whose y axis runs down, 1 turns clockwise (from +x towards
// +y, the direction in which the toolkit's angles grow) and 2 the other way.
// A positive shoelace sum of a ring gives 1.

namespace VeltoCore
{

enum OrientationType : int
{
    OrientationNone = 0,
    OrientationClockwise = 1,
    OrientationCounterClockwise = 2,
};

} // namespace VeltoCore
