#pragma once
// The scratch into which a PathTrail generates its line strip: count
// segments and count + 1 vertices, newest point first. The drawing cache
// owns one shared instance and reuses it for every trail.

#include <cstdint>

namespace VeltoUI
{

// One generated trail vertex: the position relative to the origin asked
// for, then the colour as straight (not premultiplied) bytes red, green,
// blue and alpha; the alpha carries the point's fade. The 16 bytes after it
// belong to the renderer.
struct STrailVertex
{
    float x = 0.0f;
    float y = 0.0f;
    uint8_t color[4] = { 0, 0, 0, 0 };
    uint8_t reserved[16] = {};
};

static_assert(sizeof(STrailVertex) == 28, "a trail vertex record is 28 bytes");

struct SGenData
{
    SGenData() = default;
    ~SGenData();
    SGenData(const SGenData&) = delete;
    SGenData& operator=(const SGenData&) = delete;

    // Room for iCount records: a smaller array is freed and a new one of
    // exactly iCount records allocated; the old contents are not kept. The
    // second argument is not used.
    void ensureCapacity(int iCount, int iUnused = 0);

    // The number of line segments produced (vertices hold count + 1).
    int32_t count = 0;
    STrailVertex* vertices = nullptr;
    int32_t capacity = 0;
};

} // namespace VeltoUI
