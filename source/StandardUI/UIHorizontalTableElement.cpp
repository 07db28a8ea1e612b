// The horizontal table: the table's scrolling along x instead of y.

#include "StandardUI/UIHorizontalTableElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceValue.h"

namespace VeltoUI
{

UIHorizontalTableElement::UIHorizontalTableElement(UIPlane* pPlane) : UITableElement(pPlane)
{
}

UIElement* UIHorizontalTableElement::allocateSelf(UIPlane* pPlane)
{
    return new UIHorizontalTableElement(pPlane);
}

int UIHorizontalTableElement::getElemType() const
{
    return UiElemHorizontalTable;
}

const char* UIHorizontalTableElement::getCellType(int iColumn, int iRow)
{
    const char* pcsType = UITableElement::getCellType(iColumn, iRow);
    // The base cell type is used unless it is null, empty or "__none__". Otherwise a string
    // cell-types property is returned whole, else its first enum value, else null.
    if(pcsType && pcsType[0] && std::strcmp(pcsType, "__none__") != 0)
        return pcsType;
    if(getPropertyDataType(PropertyCellTypes) == VeltoCore::PropertyDataString)
        return getStringProp(PropertyCellTypes);
    return getEnumPropCount(PropertyCellTypes) > 0 ? getEnumPropValue(PropertyCellTypes, 0) : nullptr;
}

bool UIHorizontalTableElement::getAllowScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float fY)
{
    const float fDx = std::fabs(fX - svPress.x);
    // Small moves below the scroll tolerance never start a scroll.
    if(fDx < getScrollPixelTolerance())
        return false;
    // The drag must be mostly horizontal: dx 20 with dy 7 gives 0.35 and is allowed, while dy 8
    // gives 0.4 and is refused.
    return std::fabs(fY - svPress.y) / fDx <= 0.35f;
}

float UIHorizontalTableElement::computeScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float /*fY*/)
{
    // Dragging right lowers the scroll, so the content follows the finger.
    return static_cast<float>(myScrollAtPress) - (fX - svPress.x);
}

float UIHorizontalTableElement::computeScrollSpeedFromTrail(const VeltoCore::SVector2D& svTrailPoint, float fX, float /*fY*/, int64_t iNow,
                                                            int64_t iPointTime)
{
    // Positive when the finger moved left since the trail point, in pixels per unit of the time
    // values.
    return (svTrailPoint.x - fX) / static_cast<float>(iNow - iPointTime);
}

void UIHorizontalTableElement::getInitCellPos(const VeltoCore::SVector2D& svTablePosition, const VeltoCore::SVector2D& svOffset, float fScale,
                                              float fWidth, float /*fHeight*/, VeltoCore::SVector2D& rOut)
{
    // Rows are centred vertically on the table position.
    rOut.y = svOffset.y + svTablePosition.y - fScale * static_cast<float>(getTotalRowHeight()) * 0.5f;
    // Cells start at the left edge, shifted right by the margin and left by the current scroll.
    rOut.x = svOffset.x + svTablePosition.x - fWidth * 0.5f + (getScrollMargin() - myScroll) * fScale;
}

int UIHorizontalTableElement::getMaxScrollInScrollAxisDirection(const VeltoCore::SVector2D& svBoxSize, int iSpacing)
{
    // Content width without the trailing spacing, plus a margin on each side, minus the visible
    // width.
    return static_cast<int>(static_cast<float>(myTableWidth - iSpacing) + 2.0f * getScrollMargin() - svBoxSize.x);
}

void UIHorizontalTableElement::ensureColumnVisible(int iColumn)
{
    VeltoCore::TRect2D<float> rcFirst;
    VeltoCore::TRect2D<float> rcColumn;
    if(!getScreenCellPos(0, 0, rcFirst) || !getScreenCellPos(iColumn, 0, rcColumn))
        return;
    VeltoCore::SVector2D svPosition;
    float fScale = 1.0f;
    getGlobalPosition(svPosition, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // The distance from the first column is converted to unscaled units, and half the box is
    // subtracted so the column ends near the centre. It never goes below 0, and the scale is
    // clamped above zero before dividing.
    const float fDistance = std::max(0.0f, (rcColumn.x - rcFirst.x) / std::max(fScale, 1e-6f) - svBox.x * 0.5f);
    setScroll(getScrollMargin() + fDistance, false);
}

} // namespace VeltoUI
