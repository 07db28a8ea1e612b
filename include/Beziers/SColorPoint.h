#pragma once
// A polyline point with an RGBA colour of floats; new points are opaque black.

#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct SColorPoint
{
    VeltoCore::SVector2D myPosition;
    VeltoCore::TColor<float, 1> myColor { 0.0f, 0.0f, 0.0f, 1.0f };
};

} // namespace VeltoUI
