#pragma once
// A sample of a brush stroke: a position with the brush attributes recorded
// with it. The polyline operations never interpret the attributes; they carry
// them, interpolate them and give new points their defaults (attributes 1 to 7
// zero, attribute 8 one).

#include "VeltoCore/SVector2D.h"

#include <cstdint>

namespace VeltoUI
{

struct SBrushPoint
{
    float myAttribute1 = 0.0f;
    float myAttribute2 = 0.0f;
    int32_t myAttribute3 = 0;
    // Four values always handled together.
    float myAttribute4[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float myAttribute5 = 0.0f;
    float myAttribute6 = 0.0f;
    float myAttribute7 = 0.0f;
    VeltoCore::SVector2D myPosition;
    float myAttribute8 = 1.0f;
};

} // namespace VeltoUI
