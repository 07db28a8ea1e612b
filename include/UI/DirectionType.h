#pragma once
// How a splitter made by docking arranges its two children: one above the
// other (a horizontal bar) or side by side (a vertical bar).

namespace VeltoUI
{

enum DirectionType : int
{
    DirectionStacked = 0,
    DirectionSideBySide = 1,
};

} // namespace VeltoUI
