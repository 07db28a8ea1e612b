#pragma once
// One entry of the drawing cache's depth-sorted pass: a deep sprite (six
// vertices of a deep batch from its first vertex), optionally followed by a
// two-dimensional batch drawn right after it, or a perspective 3D object.
// Entries are drawn by ascending sort key; equal keys keep the order they
// were added in.

#include "VeltoCore/SVector3D.h"

#include <cstdint>
#include <string>

namespace VeltoUI
{

class CachedDeepSequence;
class CachedSequence;

struct SPerspObjInstance
{
    // Drawn right after this entry when it holds triangles, or null.
    CachedSequence* myAfterSequence = nullptr;
    CachedDeepSequence* myDeepSequence = nullptr;
    float mySortKey = 0.0f;
    int32_t myFirstVertex = 0;
    // 0: a deep sprite; 1: a perspective 3D object (the fields below).
    int32_t myKind = 0;
    std::string myObjectName;
    std::string myTextureName;
    float myValues[3] = { 0.0f, 0.0f, 0.0f };
    int32_t myIndex = 0;
    VeltoCore::SVector3D myPosition;
    VeltoCore::SVector3D myRotation;
};

} // namespace VeltoUI
