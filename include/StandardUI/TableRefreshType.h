#pragma once
// What a table must do before it is next used: rebuild every row and cell,
// refresh the cells' data only, or nothing.

namespace VeltoUI
{

enum TableRefreshType : int
{
    TableRefreshRecreateAll = 0,
    TableRefreshCellData = 1,
    TableRefreshUpToDate = 2,
};

} // namespace VeltoUI
