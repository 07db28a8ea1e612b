#pragma once
// The side at which a progress bar's fill is anchored.

namespace VeltoUI
{

enum ProgressBarStyleType : int
{
    ProgressBarFromLeft = 0,
    ProgressBarFromRight = 1,
    ProgressBarFromBottom = 2,
    ProgressBarFromTop = 3,
};

} // namespace VeltoUI
