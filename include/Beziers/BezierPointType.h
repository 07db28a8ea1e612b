#pragma once
// Which of a segment's four points an operation addresses. Any other value
// addresses no point: reads give (0, 0), writes and moves do nothing.

namespace VeltoUI
{

enum BezierPointType : int
{
    bptStart = 0,
    bptControl1 = 1,
    bptControl2 = 2,
    bptEnd = 3,
};

} // namespace VeltoUI
