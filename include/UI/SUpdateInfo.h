#pragma once
// The record passed down an element tree when elements refresh their data:
// a layer starts showing, a tab becomes active, a slide brings a page in, or
// linked data changed. The default record is the one most callers pass.

namespace VeltoUI
{

struct SUpdateInfo
{
    // A row, page or slide index the refresh is for; -1 for none.
    int myIndex = -1;
    bool myFlag1 = false;
    bool myFlag2 = false;
    // Set in the default record; tables rebuild their cells when it is set.
    bool myRebuild = true;
    // Why the refresh happens: an EventType (1029 by default; 1031 and 1032
    // after undo and redo).
    int myReason = 1029;
};

} // namespace VeltoUI
