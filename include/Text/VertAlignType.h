#pragma once
// Vertical alignment of a text at its point: the point is the text box's
// top, centre or bottom.

namespace VeltoUI
{

enum VertAlignType : int
{
    VertAlignTop = 0,
    VertAlignCenter = 1,
    VertAlignBottom = 2,
};

} // namespace VeltoUI
