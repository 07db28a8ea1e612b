// The fixed grid: its counts, its provider (found through the popup source
// as well), and cells that share its box evenly.

#include "StandardUI/UIFixedGrid.h"

#include <algorithm>
#include <limits>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/IFixedGridCellInfoProvider.h"
#include "StandardUI/UITableCellElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceValue.h"

namespace VeltoUI
{

// Calls this class's reset by its qualified name; that reset runs the base reset first and then
// zeroes the cell sizes.
UIFixedGrid::UIFixedGrid(UIPlane* pPlane) : UIGrid(pPlane)
{
    UIFixedGrid::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIElement* UIFixedGrid::allocateSelf(UIPlane* pPlane)
{
    return new UIFixedGrid(pPlane);
}

void UIFixedGrid::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIGrid::onAllocated(pOwner);
    // Cell sizes stay zero until recomputeCellSizing runs, so a cell created before that gets a
    // width and height of zero.
    myCellWidth = 0;
    myCellHeight = 0;
    myScaledWidth = 0.0f;
    myScaledHeight = 0.0f;
}

int UIFixedGrid::getElemType() const
{
    return UiElemFixedGrid;
}

IFixedGridCellInfoProvider* UIFixedGrid::getFixedGridCellInfoProvider()
{
    // Looks for the nearest provider on the grid's own chain of parents first. Only when none is
    // found does it fall back to the element named by the popup-source property on the topmost
    // element.
    for(Item* pItem = this; pItem; pItem = pItem->getParent())
        if(auto* pProvider = dynamic_cast<IFixedGridCellInfoProvider*>(pItem))
            return pProvider;
    UIElement* pTop = this;
    while(pTop->getParentElement())
        pTop = pTop->getParentElement();
    UIPlane* pPlane = getUIPlane();
    // Without a plane, or when the topmost element has no popup source, there is no second place
    // to look.
    if(!pPlane || !pTop->doesPropertyExist(PropertyPopupSourceUiElement))
        return nullptr;
    std::string strSource(pTop->getStringProp(PropertyPopupSourceUiElement));
    // If no element has that id, pSource is null and the loop below never runs, so the result is
    // nullptr.
    UIElement* pSource = pPlane->getElementByIdInternal(strSource.c_str(), true, false);
    for(Item* pItem = pSource; pItem; pItem = pItem->getParent())
        if(auto* pProvider = dynamic_cast<IFixedGridCellInfoProvider*>(pItem))
            return pProvider;
    return nullptr;
}

int UIFixedGrid::getNumColumnsForRow(int /*iRow*/)
{
    // A provider's counts take precedence over the NumCellsX property. The row argument is
    // ignored, so every row has the same number of columns.
    if(IFixedGridCellInfoProvider* pProvider = getFixedGridCellInfoProvider())
        return pProvider->getNumColumns(this);
    return static_cast<int>(getNumProp(PropertyNumCellsX));
}

int UIFixedGrid::getNumRows()
{
    if(IFixedGridCellInfoProvider* pProvider = getFixedGridCellInfoProvider())
        return pProvider->getNumRows(this);
    return static_cast<int>(getNumProp(PropertyNumCellsY));
}

int UIFixedGrid::getNumTotalCells()
{
    // In 64 bits: two provider counts near 2^31 must not overflow; the
    // table then cuts what it builds.
    const long long iTotal = static_cast<long long>(getNumColumnsForRow(0)) * getNumRows();
    return static_cast<int>(std::clamp<long long>(iTotal, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const char* UIFixedGrid::getCellType(int iColumn, int /*iRow*/)
{
    // A string list gives one type per column, and a column outside the list gets nullptr. A plain
    // string gives the same type to every cell.
    if(getPropertyDataType(PropertyCellTypes) == VeltoCore::PropertyDataStringList)
        return iColumn >= 0 && iColumn < getEnumPropCount(PropertyCellTypes) ? getEnumPropValue(PropertyCellTypes, iColumn) : nullptr;
    return getStringProp(PropertyCellTypes);
}

void UIFixedGrid::onPreCreateRows()
{
    // Sizes are recomputed before any cell is created, so onCellCreated applies values that match
    // the current box and counts.
    recomputeCellSizing();
}

void UIFixedGrid::onCellCreated(int /*iColumn*/, int /*iRow*/, UITableCellElement* pCell)
{
    pCell->setNumProp(PropertyWidth, static_cast<float>(myCellWidth));
    pCell->setNumProp(PropertyHeight, static_cast<float>(myCellHeight));
    // The evaluation cache is reset so the cell's derived values follow the width and height just
    // set.
    pCell->resetEvalCache(true);
}

void UIFixedGrid::adjustToScreen()
{
    // The base layout runs first so the box and scale read below are the new ones. The new sizes
    // are then pushed onto the cells that already exist.
    UIGrid::adjustToScreen();
    recomputeCellSizing();
    adjustCellsSize(myCellWidth, myCellHeight);
}

bool UIFixedGrid::getAllowScrolling()
{
    // The cells are sized to divide the box, so the grid never scrolls.
    return false;
}

UIElement* UIFixedGrid::getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                    float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells)
{
    UIElement* pHit = UITableElement::getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells);
    // Any result other than the grid itself is returned unchanged, and that includes nullptr.
    if(pHit != this)
        return pHit;
    // When the point lands on the grid's own area, the cell under the point is asked for a deeper
    // hit. The grid itself is returned only if that cell finds nothing.
    if(UITableCellElement* pCell = getCell(svPoint.x, svPoint.y))
        if(UIElement* pInCell = pCell->getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells))
            return pInCell;
    return pHit;
}

void UIFixedGrid::recomputeCellSizing()
{
    VeltoCore::SVector2D svLocal;
    float fScale = 1.0f;
    // The scale comes from the local position query, so cell sizes are in scaled units.
    getLocalPosition(svLocal, nullptr, &fScale);
    myScaledWidth = getNumProp(PropertyWidth) * fScale;
    myScaledHeight = getNumProp(PropertyHeight) * fScale;
    const int iColumns = getNumColumnsForRow(0);
    const int iRows = getNumRows();
    // Sizes are truncated to whole units, and a count of zero is treated as one. For example, a
    // width of 100 at scale 1.5 over 4 columns gives 150 / 4 = 37.5, so each cell is 37 wide.
    myCellWidth = static_cast<int>(myScaledWidth / static_cast<float>(std::max(iColumns, 1)));
    myCellHeight = static_cast<int>(myScaledHeight / static_cast<float>(std::max(iRows, 1)));
}

int UIFixedGrid::getCellIndex(UITableCellElement* pCell)
{
    // The index is row-major and uses row 0's column count for every row, and a null cell gives
    // -1. For example, with 4 columns the cell in column 2 of row 1 has index 2 + 1 × 4 = 6.
    return pCell ? pCell->getCol() + pCell->getRow() * getNumColumnsForRow(0) : -1;
}

} // namespace VeltoUI
