#pragma once
// A queued line of the drawing cache, from (x1, y1) to (x2, y2).

#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct SCachedLine
{
    float myX1 = 0.0f;
    float myY1 = 0.0f;
    float myX2 = 0.0f;
    float myY2 = 0.0f;
    VeltoCore::TColor<float, 1> myColor;
    float myThickness = 0.0f;
};

} // namespace VeltoUI
