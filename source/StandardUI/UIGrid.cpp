// The grid: the flat list's layout into rows, and reflowing the existing
// cells when the grid is resized or laid out again.

#include "StandardUI/UIGrid.h"

#include <algorithm>
#include <cstddef>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/IGridCellInfoProvider.h"
#include "StandardUI/UITableCellElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceValue.h"

namespace VeltoUI
{

// A single list shared by every grid and used to gather cells during a reflow. repositionCells
// empties it into a local vector before laying anything out.
std::vector<UITableCellElement*> UIGrid::theTempCells;

UIGrid::UIGrid(UIPlane* pPlane) : UITableElement(pPlane)
{
    UIGrid::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIElement* UIGrid::allocateSelf(UIPlane* pPlane)
{
    return new UIGrid(pPlane);
}

void UIGrid::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UITableElement::onAllocated(pOwner);
    myIsAdjusting = false;
    myNeedsReposition = false;
    myIsRepositioning = false;
}

int UIGrid::getElemType() const
{
    return UiElemGrid;
}

IGridCellInfoProvider* UIGrid::getGridCellInfoProvider()
{
    // Uses the nearest ancestor that is a provider and is currently providing cells. A provider
    // that is not providing is skipped and the search continues further up.
    for(Item* pItem = this; pItem; pItem = pItem->getParent())
        if(auto* pProvider = dynamic_cast<IGridCellInfoProvider*>(pItem); pProvider && pProvider->getIsProvidingGridCells())
            return pProvider;
    return nullptr;
}

int UIGrid::getNumTotalCells()
{
    IGridCellInfoProvider* pProvider = getGridCellInfoProvider();
    // Without a provider the grid has one cell.
    return pProvider ? pProvider->getNumTotalCells(this) : 1;
}

int UIGrid::computeCellNumbers(int iRow, int& rRowCount, const VeltoCore::SVector2D& svBoxSize, const VeltoCore::SVector2D& svCellSize, int iTotal)
{
    // For example, a box 250 wide with cells 100 wide fits 2 per row. With 5 cells that gives 3
    // rows: rows 0 and 1 hold 2 cells, row 2 holds 1, and any row outside 0 to 2 holds 0.
    int iPerRow = svCellSize.x > 0.0f ? static_cast<int>(svBoxSize.x / svCellSize.x) : 0;
    // A cell width of zero or less, or a box narrower than one cell, still puts one cell in each
    // row.
    if(iPerRow <= 0)
        iPerRow = 1;
    // A negative total is treated as zero, which gives zero rows and zero cells in every row.
    iTotal = std::max(iTotal, 0);
    rRowCount = iTotal / iPerRow + (iTotal % iPerRow ? 1 : 0);
    if(iRow < 0 || iRow >= rRowCount)
        return 0;
    return iRow < rRowCount - 1 ? iPerRow : iTotal - iPerRow * (rRowCount - 1);
}

int UIGrid::computeCellNumbers(int iRow, int& rRowCount)
{
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    VeltoCore::SVector2D svCell(getNumProp(PropertyCellWidth), getNumProp(PropertyCellHeight));
    return computeCellNumbers(iRow, rRowCount, svBox, svCell, getNumTotalCells());
}

int UIGrid::getNumRows()
{
    int iRows = 0;
    // Row 0 is passed only to satisfy the call; what matters here is the row count written into
    // iRows.
    computeCellNumbers(0, iRows);
    return iRows;
}

int UIGrid::getNumColumnsForRow(int iRow)
{
    int iRows = 0;
    return computeCellNumbers(iRow, iRows);
}

const char* UIGrid::getCellType(int /*iColumn*/, int /*iRow*/)
{
    // Every cell of this grid shares one type: either the plain string or the first entry of the
    // list.
    if(getPropertyDataType(PropertyCellTypes) == VeltoCore::PropertyDataString)
        return getStringProp(PropertyCellTypes);
    return getEnumPropCount(PropertyCellTypes) > 0 ? getEnumPropValue(PropertyCellTypes, 0) : nullptr;
}

void UIGrid::ensureRowsUpToDate()
{
    // A reflow queued by autoLayoutChildren runs before the base refresh, but only when the rows
    // are already built. The queued flag is cleared afterwards either way.
    if(myRefreshState == TableRefreshUpToDate && myNeedsReposition && !myIsRepositioning)
        repositionCells();
    UITableElement::ensureRowsUpToDate();
    myNeedsReposition = false;
}

void UIGrid::adjustToScreen()
{
    // Blocks re-entry while this grid is already adjusting.
    if(myIsAdjusting)
        return;
    // Laying out the moved cells: only the table's own layout.
    if(myIsRepositioning)
    {
        UITableElement::adjustToScreen();
        return;
    }
    myIsAdjusting = true;
    // The element's own layout runs first so the reflow reads the new box size. The table's layout
    // runs last, over the resulting rows.
    UIElement::adjustToScreen();
    if(myRefreshState == TableRefreshUpToDate)
        repositionCells();
    else
        getCell(0, 0, true);
    UITableElement::adjustToScreen();
    myIsAdjusting = false;
}

void UIGrid::autoLayoutChildren()
{
    resetEvalCache(true);
    // Only marks a reflow as needed; ensureRowsUpToDate carries it out.
    myNeedsReposition = true;
}

bool UIGrid::onMouseWheel(float /*fDelta*/)
{
    // Wheel input is never taken by the grid.
    return false;
}

void UIGrid::repositionCells()
{
    if(myRefreshState != TableRefreshUpToDate || myIsRepositioning)
        return;
    myIsRepositioning = true;
    theTempCells.clear();
    // Collects every cell in row order, so each cell's flat index is kept across the reflow.
    for(SUITableRow& rRow : myRows)
    {
        // The rows start unselected: what showed their selection goes.
        if(rRow.myIsSelected && !rRow.myCells.empty())
            rRow.myCells[0]->showSelectionElement(false);
        for(UITableCellElement* pCell : rRow.myCells)
            theTempCells.push_back(pCell);
    }
    myRows.clear();
    // Selection is reset together with the rows. The saved selected cell id is cleared at the end
    // as well.
    mySelectedRow = -1;
    // Taken out of the shared list first: laying the cells out below may
    // reach another grid's reflow.
    std::vector<UITableCellElement*> vecCells;
    vecCells.swap(theTempCells);
    size_t iNext = 0;
    const int iRows = getNumRows();
    for(int iRow = 0; iRow < iRows && iNext < vecCells.size(); iRow++)
    {
        SUITableRow row;
        const int iCount = getNumColumnsForRow(iRow);
        for(int iColumn = 0; iColumn < iCount && iNext < vecCells.size(); iColumn++, iNext++)
        {
            // Each cell is given its new column, row and flat index in the new layout.
            vecCells[iNext]->setRowCol(iColumn, iRow, static_cast<int>(iNext));
            row.myCells.push_back(vecCells[iNext]);
        }
        myRows.push_back(std::move(row));
    }
    // Cells the new layout has no place for (the count changed without a
    // rebuild) are let go like those of a rebuild.
    if(iNext < vecCells.size())
    {
        std::vector<SUITableRow> vecKeep;
        // The rows just built are set aside so that releaseCells sees only the leftover row.
        // Afterwards they are put back and the state is restored to up to date.
        vecKeep.swap(myRows);
        SUITableRow leftover;
        leftover.myCells.assign(vecCells.begin() + static_cast<std::ptrdiff_t>(iNext), vecCells.end());
        myRows.push_back(std::move(leftover));
        releaseCells(false);
        myRows.swap(vecKeep);
        myRefreshState = TableRefreshUpToDate;
    }
    // Refreshes the table's per-cell information for the new rows before the reentrancy flag is
    // lowered.
    updateCellRelatedTableInfo(true, false);
    mySavedSelectedRowCellId = -1;
    myIsRepositioning = false;
}

} // namespace VeltoUI
