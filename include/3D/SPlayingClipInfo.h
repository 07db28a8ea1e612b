#pragma once
// One clip a Clip3DPlayer plays: the clip (not owned), its progress from 0
// to 1 as an animated value, its index in the object's list, the progress
// last read and the factor applied to its duration.

#include "Animation/AnimatedValue.h"

namespace VeltoUI
{

class CachedClip3D;

struct SPlayingClipInfo
{
    CachedClip3D* myClip = nullptr;
    AnimatedValue myProgressAnim;
    int myClipIndex = 0;
    float myProgress = 0.0f;
    float myDurationFactor = 1.0f;
};

} // namespace VeltoUI
