#pragma once
// Which child of a splitter is hidden by snapping: the first (ssNear), none
// (ssNormal) or the second (ssFar). The snap buttons move one step at a time.

namespace VeltoUI
{

enum SplitterSnapType
{
    ssNear = 0,
    ssNormal = 1,
    ssFar = 2,
};

} // namespace VeltoUI
