#pragma once
// One vertex of a 3D mesh as it is stored, copied and drawn: position,
// normal and texture coordinates, 32 bytes, ready for a triangle list with a
// stride of 32.

namespace VeltoUI
{

struct SVertex3D
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(SVertex3D) == 32, "3D vertices are drawn with a stride of 32 bytes");

} // namespace VeltoUI
