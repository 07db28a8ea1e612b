#pragma once
// Where a cell dragged inside its table would land relative to the cell
// under the pointer.

namespace VeltoUI
{

enum AcceptType : int
{
    AcceptNone = 0,
    AcceptInto = 1,
    AcceptBefore = 2,
    AcceptAfter = 3,
    AcceptAfterLastRow = 4,
};

} // namespace VeltoUI
