#pragma once
// A caller's 3D triangle list queued in the drawing cache
// (addCustomObject3D). The vertices are not copied: they must stay valid
// until the cache commits.

#include "VeltoCore/SVector3D.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

class CachedSequence;
struct SVertex3D;

struct SCachedCustomObject3D
{
    float myX = 0.0f;
    float myY = 0.0f;
    float myZ = 0.0f;
    float myOpacity = 1.0f;
    float myScale = 1.0f;
    // Zero when none was given.
    VeltoCore::SVector3D myRotation;
    VeltoCore::TColor<float, 1> myDiffuse;
    VeltoCore::TColor<float, 1> myAmbient;
    const SVertex3D* myVertices = nullptr;
    int myCount = 0;
    // The texture's batch, or null.
    CachedSequence* mySequence = nullptr;
};

} // namespace VeltoUI
