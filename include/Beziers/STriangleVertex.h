#pragma once
// One corner of a triangle that the polygon triangulation delivers. Only the
// position is set; the triangles of a polygon are drawn as a plain list, three
// corners per triangle.

#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

struct STriangleVertex
{
    VeltoCore::SVector2D myPosition;
};

} // namespace VeltoUI
