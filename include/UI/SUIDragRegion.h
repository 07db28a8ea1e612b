#pragma once
// One drop region shown while a tab is dragged: a square marker in window
// pixels, the side where a tab dropped on it goes, and its two images.

#include <string>

#include "UI/SideType.h"

namespace VeltoUI
{

struct SUIDragRegion
{
    // Top-left corner and size in window pixels.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    SideType side = SideCenter;
    // "dragDropAnims:N" and, while the pointer is over the region, frame N + 5.
    std::string image;
    std::string hoverImage;
    // Along the tool area's edges rather than on a tab window: drawn even
    // when the pointer is over no tab window.
    bool isEdge = false;
};

} // namespace VeltoUI
