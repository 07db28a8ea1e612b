#pragma once
// The data source of a grid: how many cells its one flat list holds. Found
// like the table's provider (the grid itself or its nearest ancestor that
// implements it); the cells are filled through ITableCellInfoProvider.
// One that answers false from getIsProvidingGridCells is passed over.

namespace VeltoUI
{

class UIGrid;

class IGridCellInfoProvider
{
public:
    virtual ~IGridCellInfoProvider() = default;
    virtual bool getIsProvidingGridCells() const { return true; }
    virtual int getNumTotalCells(UIGrid* pGrid) = 0;
};

} // namespace VeltoUI
