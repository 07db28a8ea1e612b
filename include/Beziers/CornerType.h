#pragma once
// The corners of a rectangle made by the shape builders: square, a straight
// cut (chamfer), or rounded by a cubic. Any other value rounds.

namespace VeltoUI
{

enum CornerType : int
{
    CornerSquare = 0,
    CornerRounded = 1,
    CornerChamfered = 2,
};

} // namespace VeltoUI
