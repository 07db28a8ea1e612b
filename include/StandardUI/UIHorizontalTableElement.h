#pragma once
// The horizontal table (element type "horizontalTable"): a table that
// scrolls along x. Its rows are laid out as in the table and centred
// vertically; the scroll range is the stored width (the first row's). A
// mostly horizontal drag scrolls it; edge scrolling during drag and drop
// still follows the pointer's y.

#include "StandardUI/UITableElement.h"

namespace VeltoUI
{

class UIHorizontalTableElement : public UITableElement
{
public:
    UIHorizontalTableElement() = default;
    explicit UIHorizontalTableElement(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    int getElemType() const override;
    // The table's type; when it has none, entry 0 of PropertyCellTypes.
    const char* getCellType(int iColumn, int iRow) override;
    bool getAllowScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float fY) override;
    float computeScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float fY) override;
    float computeScrollSpeedFromTrail(const VeltoCore::SVector2D& svTrailPoint, float fX, float fY, int64_t iNow, int64_t iPointTime) override;
    void getInitCellPos(const VeltoCore::SVector2D& svTablePosition, const VeltoCore::SVector2D& svOffset, float fScale, float fWidth,
                        float fHeight, VeltoCore::SVector2D& rOut) override;
    int getMaxScrollInScrollAxisDirection(const VeltoCore::SVector2D& svBoxSize, int iSpacing) override;

    // Scrolls the column's cell towards the middle; nothing out of range.
    void ensureColumnVisible(int iColumn);
};

} // namespace VeltoUI
