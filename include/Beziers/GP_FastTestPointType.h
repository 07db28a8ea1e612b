#pragma once
// One entry of the triangulation's vertex cache: a polygon vertex's position
// and its index in the polygon. The cache is kept sorted by x so that an ear
// test only looks at the vertices within the candidate triangle's x range.

#include "VeltoCore/SVector2D.h"

#include <cstdint>

namespace VeltoUI
{

struct GP_FastTestPointType
{
    VeltoCore::SVector2D myPosition;
    int32_t myIndex = 0;
};

} // namespace VeltoUI
