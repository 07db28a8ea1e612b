#pragma once
// One cell of a table (element type "tableCell"): an element built from a
// cell-type definition, owned, placed, drawn, ticked and hit-tested by its
// table. Its parent pointer is the table, but it is not among the table's
// resource children. It knows its column, its row and its running index in
// the table, and whether it is selected (per-cell selection) or lies in a
// selected row.
//
// Geometry: the cell's rectangle is the one its table gives for its column
// and row (UITableElement::getScreenCellPos); it is drawn centred in it and
// its children are placed and hit-tested around that centre.

#include <cstdint>

#include "StandardUI/AcceptType.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class ITableCellInfoProvider;
class UITableElement;

class UITableCellElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UITableCellElement)
    UITableCellElement() = default;
    explicit UITableCellElement(UIPlane* pPlane);
    ~UITableCellElement() override;

    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Element operations --------------------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // The centre of the cell's rectangle (plus its own offset scaled by the
    // table's scale), with the table's opacity and scale combined with the
    // cell's.
    void getGlobalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale) override;
    int getElemType() const override;
    // The deepest visible, enabled element of the cell under the point; the
    // cell itself when no child is hit (null when it is passthrough); null
    // outside the cell's rectangle.
    UIElement* getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells) override;
    // Answers for points outside its own box.
    bool getIsHitInsideBox() const override { return false; }
    UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter, float fParentScale,
                                           bool bChildrenOnly, bool bNoDescent, bool bIntoCells) override;
    // The provider's updateCell (nothing without one).
    void updateOwnData(SUpdateInfo& rInfo) override;
    // Clears the table's drop hover.
    void onDragDropCancelled(UIElement* pTarget) override;

    // ---- Cell operations, in slot order ------------------------------------
    // -1: the cell's state is not kept across rebuilds.
    virtual int64_t getUniqueCellId();
    virtual bool getCanContain(UIElement* pDragged);
    virtual bool getIsFirstChild();
    virtual bool getIsLastChild();
    // Draws the drop position over the cell; nothing here.
    virtual void renderDragDropHoverState(VeltoCore::TRect2D<float>& rRect, float fOpacity, AcceptType eMode);
    // The provider's isCellSelected; false without a provider.
    virtual bool getIsSelectedFromContents();
    // Below 0: the cell's PropertyHeight.
    virtual float getCellHeight();
    virtual void saveStateInto(UITableElement* pTable);

    // ---- Place and selection -------------------------------------------------
    void setRowCol(int iColumn, int iRow, int iCellIndex);
    int getCol() const { return myCol; }
    int getRow() const { return myRow; }
    int getCellIndex() const { return myCellIndex; }
    // The table the cell belongs to; null once the table let it go.
    UITableElement* getParentTable() const;
    // Its own flag, or its row's selected flag.
    bool getIsSelected();
    // Stores the flag; in a table, shows or hides the element at
    // PropertyCellSelectionElem, tells the table and sends
    // "uiaTableCellSelected" or "uiaTableCellDeselected" up from the table.
    void setIsSelected(bool bSelected, bool bFromUI);
    // Shows or hides the element at PropertyCellSelectionElem (relative to
    // the cell); nothing without one.
    void showSelectionElement(bool bVisible);
    // The cell's rectangle in window pixels; false (rOut untouched) outside
    // a table.
    bool getScreenRect(VeltoCore::TRect2D<float>& rOut);

private:
    ITableCellInfoProvider* getProvider() const;

    int myCol = -1;
    int myRow = -1;
    int myCellIndex = -1;
    bool myIsSelected = false;
};

} // namespace VeltoUI
