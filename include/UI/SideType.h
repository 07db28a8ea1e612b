#pragma once
// The side of an anchor that a popup, a submenu or a docking drop region
// takes (PropertyPopupPosition and friends).

namespace VeltoUI
{

enum SideType : int
{
    SideLeft = 0,
    SideRight = 1,
    SideTop = 2,
    SideBottom = 3,
    SideCenter = 4,
};

// The words in enum order, ended by a null entry.
inline constexpr const char* g_pcsSideStrings[] = { "Left", "Right", "Top", "Bottom", "Center", nullptr };

} // namespace VeltoUI
