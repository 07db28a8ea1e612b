#pragma once
// A queued rectangle of the drawing cache: filled when the thickness is 0 or
// less, outlined otherwise. Window pixels, y down, (x, y) the top-left corner.

#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct SCachedRectangle
{
    float myX = 0.0f;
    float myY = 0.0f;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    VeltoCore::TColor<float, 1> myColor;
    float myThickness = 0.0f;
};

} // namespace VeltoUI
