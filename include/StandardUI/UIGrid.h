#pragma once
// The grid (element type "grid"): the cells of one flat list, wrapped into
// rows as wide as the grid allows (PropertyCellWidth per cell; one per row
// without it). The count comes from an IGridCellInfoProvider (the grid or
// its nearest ancestor that implements it; one cell without a provider),
// the cells' data from the table's provider. Resizing reflows the existing
// cells into new rows without making them again; row selection does not
// survive a reflow. A grid takes no wheel.

#include <vector>

#include "StandardUI/UITableElement.h"

namespace VeltoUI
{

class IGridCellInfoProvider;

class UIGrid : public UITableElement
{
public:
    UIGrid() = default;
    explicit UIGrid(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UITableElement::onAllocated;
    int getElemType() const override;
    // Reflows the cells (or builds them) for the new size.
    void adjustToScreen() override;
    // A reflow is due at the next use.
    void autoLayoutChildren() override;
    bool onMouseWheel(float fDelta) override;

    // ---- Table operations -----------------------------------------------------
    int getNumRows() override;
    int getNumColumnsForRow(int iRow) override;
    void ensureRowsUpToDate() override;
    // Entry 0 of PropertyCellTypes for every cell.
    const char* getCellType(int iColumn, int iRow) override;

    // Slot 135: the provider's count; 1 without a provider.
    virtual int getNumTotalCells();

    IGridCellInfoProvider* getGridCellInfoProvider();
    // The number of cells in the row (0 outside the rows) and, in
    // rRowCount, the number of rows, for the grid's box and cell width.
    int computeCellNumbers(int iRow, int& rRowCount);
    static int computeCellNumbers(int iRow, int& rRowCount, const VeltoCore::SVector2D& svBoxSize, const VeltoCore::SVector2D& svCellSize,
                                  int iTotal);
    // Moves the existing cells into rows for the current layout (only when
    // the rows are up to date).
    void repositionCells();

    // The scratch list of repositionCells.
    static std::vector<UITableCellElement*> theTempCells;

protected:
    bool myIsAdjusting = false;
    bool myNeedsReposition = false;
    // Set while repositionCells lays the moved cells out: the layout must not
    // reflow them again.
    bool myIsRepositioning = false;
};

} // namespace VeltoUI
