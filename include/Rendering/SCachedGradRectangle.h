#pragma once
// A queued gradient rectangle of the drawing cache, with its own copy of the
// gradient.

#include "VeltoCore/SGradient.h"

namespace VeltoUI
{

struct SCachedGradRectangle
{
    float myX = 0.0f;
    float myY = 0.0f;
    float myWidth = 0.0f;
    float myHeight = 0.0f;
    VeltoCore::SGradient myGradient;
};

} // namespace VeltoUI
