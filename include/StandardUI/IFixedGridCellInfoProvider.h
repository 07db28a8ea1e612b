#pragma once
// The column and row counts of a fixed grid.

namespace VeltoUI
{

class UIFixedGrid;

class IFixedGridCellInfoProvider
{
public:
    virtual ~IFixedGridCellInfoProvider() = default;
    virtual int getNumColumns(UIFixedGrid* pGrid) = 0;
    virtual int getNumRows(UIFixedGrid* pGrid) = 0;
};

} // namespace VeltoUI
