#pragma once
// A queued raster-font letter: a glyph texture drawn over the quad whose
// top-left corner is the position.

#include "VeltoCore/SUVSet.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"

#include <cstdint>

namespace VeltoUI
{

struct SCachedLetterInfo
{
    uint32_t myTexture = 0;
    VeltoCore::SVector2D myPosition;
    VeltoCore::SVector2D mySize;
    VeltoCore::TColor<float, 1> myColor;
    // The glyph's rectangle in its texture (an atlas page, or all of it).
    VeltoCore::SUVSet myCoords;
};

} // namespace VeltoUI
