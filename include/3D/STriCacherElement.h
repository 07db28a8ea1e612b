#pragma once
// One corner of a triangle kept by TriangleCacher: the corner, the whole
// triangle with its texture coordinates, and the triangle's id.

#include "VeltoCore/SVector3D.h"

namespace VeltoUI
{

struct STriCacherElement
{
    VeltoCore::SVector3D myCorner;
    VeltoCore::SVector3D myPositions[3];
    float myU[3] = { 0.0f, 0.0f, 0.0f };
    float myV[3] = { 0.0f, 0.0f, 0.0f };
    int myTriangleId = 0;
};

} // namespace VeltoUI
