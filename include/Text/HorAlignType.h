#pragma once
// Horizontal alignment of a text at its point: the point is the text box's
// left end, centre or right end.

namespace VeltoUI
{

enum HorAlignType : int
{
    HorAlignLeft = 0,
    HorAlignCenter = 1,
    HorAlignRight = 2,
};

} // namespace VeltoUI
