#pragma once
// One raw histogram entry: how many samples (pixels) had the value.

namespace VeltoUI
{

struct SRawHistogramDataEntry
{
    int myValue = 0;
    int myCount = 0;
};

} // namespace VeltoUI
