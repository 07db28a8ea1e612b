#pragma once
// Time inside the toolkit is counted in ticks, 60 per second. Durations are
// given in seconds and become ticks as the integer part of seconds times 60,
// computed in double precision.

#include <cmath>
#include <cstdint>

namespace VeltoUI
{

inline constexpr int g_iTicksPerSecond = 60;

// The integer part of a tick count computed in floating point. NaN gives 0;
// values beyond what a tick count can hold are clamped (to about +-200
// million years), so a wild duration from data never overflows.
inline int64_t truncateTicks(double dTicks)
{
    dTicks = std::trunc(dTicks);
    if(std::isnan(dTicks))
        return 0;
    constexpr double dLimit = 4.0e17;
    if(dTicks > dLimit)
        return static_cast<int64_t>(dLimit);
    if(dTicks < -dLimit)
        return -static_cast<int64_t>(dLimit);
    return static_cast<int64_t>(dTicks);
}

// trunc(seconds * 60), made safe as above.
inline int64_t secondsToTicks(double dSeconds)
{
    return truncateTicks(dSeconds * g_iTicksPerSecond);
}

} // namespace VeltoUI
