#pragma once
// What every tab of one draw of a tab window shares: opacity, row heights,
// corner sizes of the tab images, colours, font, origin, close-box size,
// shadow, box size and scale. Sizes of an image the texture manager does not
// know read 0.

#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct STabRenderCommonInfo
{
    using Color = VeltoCore::TColor<float, 1>;

    float opacity = 1.0f;
    float normalRowHeight = 0.0f;
    float activeRowHeight = 0.0f;
    int activeCornerWidth = 0;
    int activeCornerHeight = 0;
    Color activeTextColor;
    Color textColor;
    const char* fontName = "";
    int fontSize = 0;
    // The tab window's top-left corner.
    float originX = 0.0f;
    float originY = 0.0f;
    int normalCornerWidth = 0;
    int normalCornerHeight = 0;
    // Points at shadowColorValue when the window has a shadow; null for none.
    Color* shadowColor = nullptr;
    Color shadowColorValue;
    int closeWidth = 0;
    int closeHeight = 0;
    VeltoCore::SVector2D textShadowOffset;
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    float scale = 1.0f;
};

} // namespace VeltoUI
