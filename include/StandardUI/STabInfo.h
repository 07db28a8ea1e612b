#pragma once
// One tab of a tab window: its rectangle in the row, its title, icon and
// whether it can be closed, and the fade of its close box's highlight.

#include <string>

#include "Animation/AnimatedValue.h"

namespace VeltoUI
{

struct STabInfo
{
    // Relative to the tab window's top-left corner, before the row's scroll.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // The child's title shortened to 39 code points.
    std::string title;
    // PropertyWindowBarIcon; empty for none.
    std::string icon;
    // The icon texture's size; 0 without an icon.
    float iconWidth = 0.0f;
    float iconHeight = 0.0f;
    // PropertyDisableClosingAsTab: no close box.
    bool noClose = false;
    // 0 normal, 1 highlighted.
    AnimatedValue closeHighlight;
};

} // namespace VeltoUI
