#pragma once
// How many stops of a sliding-stops editor are selected.

namespace VeltoUI
{

enum SlidingStopsSelectionType : int
{
    SlidingStopsSelectionNone = 0,
    SlidingStopsSelectionOne = 1,
    SlidingStopsSelectionMany = 2,
};

} // namespace VeltoUI
