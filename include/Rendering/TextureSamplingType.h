#pragma once
// The filtering a texture is sampled with.

namespace VeltoUI
{

enum TextureSamplingType : int
{
    TextureSamplingNearest = 0,
    TextureSamplingLinear = 1,
    // No mode applied yet (accelerated images start with it).
    TextureSamplingNotSet = 2,
};

} // namespace VeltoUI
