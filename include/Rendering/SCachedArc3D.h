#pragma once
// A ring segment queued for the drawing cache's 3D pass
// (DrawingCache::addArc3D): where it stands in the 3D view, its extent in
// degrees and its look. The y is stored as the 3D view takes it (already
// negated when the caller asked for that).

#include <string>

#include "VeltoCore/TColor.h"

namespace VeltoUI
{

struct SCachedArc3D
{
    float myX = 0.0f;
    float myY = 0.0f;
    float myZ = 0.0f;
    float myStart = 0.0f;
    float myEnd = 0.0f;
    float myThickness = 0.0f;
    float myRadius = 0.0f;
    float myCapLength = 0.0f;
    VeltoCore::TColor<float, 1> myColor;
    // Empty for an untextured ring.
    std::string myAnimName;
    bool myIsStretched = false;
    bool myIsUntilted = false;
};

} // namespace VeltoUI
