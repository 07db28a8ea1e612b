#pragma once
// The fixed grid (element type "fixedGrid"): a fixed number of columns and
// rows (from an IFixedGridCellInfoProvider, else PropertyNumCellsX and
// PropertyNumCellsY) whose cells share the grid's box evenly. It does not
// scroll. The provider is the grid or its nearest ancestor that implements
// the interface; failing both, the element named by the topmost ancestor's
// PropertyPopupSourceUiElement (or its nearest ancestor that implements it),
// so that a popup holding a fixed grid takes its content from the element
// that opened it.

#include "StandardUI/UIGrid.h"

namespace VeltoUI
{

class IFixedGridCellInfoProvider;

class UIFixedGrid : public UIGrid
{
public:
    UIFixedGrid() = default;
    explicit UIFixedGrid(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIGrid::onAllocated;
    int getElemType() const override;
    // The grid's layout, then the cells take the new cell size.
    void adjustToScreen() override;
    // Points on the grid's own box reach the cell there.
    UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter, float fParentScale,
                                           bool bChildrenOnly, bool bNoDescent, bool bIntoCells) override;

    int getNumRows() override;
    int getNumColumnsForRow(int iRow) override;
    int getNumTotalCells() override;
    // With a list in PropertyCellTypes the entry at the column, else the
    // property's whole text.
    const char* getCellType(int iColumn, int iRow) override;
    void onPreCreateRows() override;
    void onCellCreated(int iColumn, int iRow, UITableCellElement* pCell) override;
    bool getAllowScrolling() override;

    IFixedGridCellInfoProvider* getFixedGridCellInfoProvider();
    // Cell sizes from the scaled box divided by the column and row counts
    // (each at least 1), truncated.
    void recomputeCellSizing();
    // column + row x columns.
    int getCellIndex(UITableCellElement* pCell);
    int getCellWidth() const { return myCellWidth; }
    int getCellHeight() const { return myCellHeight; }

private:
    int myCellWidth = 0;
    int myCellHeight = 0;
    float myScaledWidth = 0.0f;
    float myScaledHeight = 0.0f;
};

} // namespace VeltoUI
