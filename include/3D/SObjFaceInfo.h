#pragma once
// One triangle as read from an OBJ face line: the corners' positions, their
// texture coordinates (u, v, 0) and their normals, each in corner order.

#include "VeltoCore/SVector3D.h"

namespace VeltoUI
{

struct SObjFaceInfo
{
    VeltoCore::SVector3D myPositions[3];
    VeltoCore::SVector3D myTexCoords[3];
    VeltoCore::SVector3D myNormals[3];
};

} // namespace VeltoUI
