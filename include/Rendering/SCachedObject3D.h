#pragma once
// A named 3D object queued in the drawing cache (addObject3D,
// addPerspObject3D): its name, texture, three further values, an index and
// its place and rotation.

#include "VeltoCore/SVector3D.h"

#include <string>

namespace VeltoUI
{

struct SCachedObject3D
{
    std::string myName;
    // Empty for none.
    std::string myTexture;
    float myA = 0.0f;
    float myB = 0.0f;
    float myC = 0.0f;
    // Never negative.
    int myIndex = 0;
    VeltoCore::SVector3D myPosition;
    // Zero when none was given.
    VeltoCore::SVector3D myRotation;
};

} // namespace VeltoUI
