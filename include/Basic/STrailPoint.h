#pragma once
// One recorded point of a PathTrail: its position, the tick at which it was
// taken (on the trail's clock) and a marker. A non-zero marker ends one
// stroke and starts the next at that point.

#include <cstdint>

namespace VeltoUI
{

struct STrailPoint
{
    float x = 0.0f;
    float y = 0.0f;
    int64_t tick = 0;
    int32_t marker = 0;
};

} // namespace VeltoUI
