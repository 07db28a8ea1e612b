// A table cell: its place in the table, its selection and the actions that
// announce it, and its geometry, which is always the table's rectangle for
// the cell (so that what is hit is what is drawn).

#include "StandardUI/UITableCellElement.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "UI/UIPlane.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "StandardUI/UITableElement.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

UITableCellElement::UITableCellElement(UIPlane* pPlane) : UIElement(pPlane)
{
    // The call is qualified, so this class's reset runs with the plane as owner: column, row and
    // index go to -1 and the selection flag is cleared.
    UITableCellElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UITableCellElement::~UITableCellElement() = default;

UIElement* UITableCellElement::allocateSelf(UIPlane* pPlane)
{
    return new UITableCellElement(pPlane);
}

// The base class is set up first. Then -1 marks column, row and cell index as not yet placed by a
// table, until setRowCol assigns them.
void UITableCellElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myCol = -1;
    myRow = -1;
    myCellIndex = -1;
    myIsSelected = false;
}

int UITableCellElement::getElemType() const
{
    return UiElemTableCell;
}

UITableElement* UITableCellElement::getParentTable() const
{
    // The parent is a table only if it really is a UITableElement. Otherwise this yields null, and
    // every method below then skips table work or falls back to base behaviour.
    return dynamic_cast<UITableElement*>(getParent());
}

ITableCellInfoProvider* UITableCellElement::getProvider() const
{
    UITableElement* pTable = getParentTable();
    return pTable ? pTable->getCellInfoProvider() : nullptr;
}

// Arguments come column first, then row. They are stored unchecked and used as given for
// selection, actions and geometry.
void UITableCellElement::setRowCol(int iColumn, int iRow, int iCellIndex)
{
    myCol = iColumn;
    myRow = iRow;
    myCellIndex = iCellIndex;
}

// --- Slots with their defaults ----------------------------------------------------------------

int64_t UITableCellElement::getUniqueCellId()
{
    return -1;
}

bool UITableCellElement::getCanContain(UIElement* /*pDragged*/)
{
    return false;
}

bool UITableCellElement::getIsFirstChild()
{
    return false;
}

bool UITableCellElement::getIsLastChild()
{
    return false;
}

void UITableCellElement::renderDragDropHoverState(VeltoCore::TRect2D<float>& /*rRect*/, float /*fOpacity*/, AcceptType /*eMode*/)
{
}

bool UITableCellElement::getIsSelectedFromContents()
{
    ITableCellInfoProvider* pProvider = getProvider();
    // This is false when there is no parent table, when the table has no provider, or when the
    // provider reports the cell as not selected.
    return pProvider && pProvider->isCellSelected(this);
}

float UITableCellElement::getCellHeight()
{
    return -1.0f;
}

void UITableCellElement::saveStateInto(UITableElement* /*pTable*/)
{
}

void UITableCellElement::updateOwnData(SUpdateInfo& /*rInfo*/)
{
    // Each update is handed to the table's provider. It does nothing while the cell has no table
    // or provider.
    if(ITableCellInfoProvider* pProvider = getProvider())
        pProvider->updateCell(this);
}

void UITableCellElement::onDragDropCancelled(UIElement* pTarget)
{
    // The base handling runs first. Then the table's drag-drop state is cleared so that it does
    // not outlive the cancelled drag.
    UIElement::onDragDropCancelled(pTarget);
    if(UITableElement* pTable = getParentTable())
        pTable->clearDragDropState();
}

// --- Selection ----------------------------------------------------------------------------------

bool UITableCellElement::getIsSelected()
{
    // A cell counts as selected through its own flag or through the table's row selection. So
    // after setIsSelected(false), this still returns true while the table reports myRow as
    // selected.
    if(myIsSelected)
        return true;
    UITableElement* pTable = getParentTable();
    return pTable && pTable->getIsRowSelected(myRow);
}

void UITableCellElement::setIsSelected(bool bSelected, bool bFromUI)
{
    // The flag is stored even without a table. In that case no selection element is shown and no
    // action is sent.
    myIsSelected = bSelected;
    UITableElement* pTable = getParentTable();
    if(!pTable)
        return;
    showSelectionElement(bSelected);
    if(bSelected)
        pTable->onCellSelected(this);
    else
        pTable->onCellDeselected(this);
    // Column and row go out as numeric properties converted to float, so column 2, row 5 becomes
    // 2.0f and 5.0f. The action starts its trip from the table, not from the cell.
    std::string strAction(bSelected ? "uiaTableCellSelected" : "uiaTableCellDeselected");
    VeltoCore::TResourceItem<int, int> info;
    info.setNumProp(PropertyColumn, static_cast<float>(myCol));
    info.setNumProp(PropertyRow, static_cast<float>(myRow));
    info.setBoolProp(PropertyIsComingFromUI, bFromUI);
    pTable->handleActionUpParentChain(strAction, false, &info);
}

void UITableCellElement::showSelectionElement(bool bVisible)
{
    // The selection element is optional. Its path is resolved from this cell, and visibility is
    // set only when it differs from the wanted value.
    if(!doesPropertyExist(PropertyCellSelectionElem))
        return;
    std::string strPath(getStringProp(PropertyCellSelectionElem));
    UIElement* pSelection = getElementAtPath(strPath.c_str());
    if(pSelection && pSelection->getIsVisible() != bVisible)
        pSelection->setIsVisible(bVisible);
}

// --- Geometry -----------------------------------------------------------------------------------

bool UITableCellElement::getScreenRect(VeltoCore::TRect2D<float>& rOut)
{
    UITableElement* pTable = getParentTable();
    // This is false when there is no table, or when the table cannot give a rectangle for this
    // column and row.
    return pTable && pTable->getScreenCellPos(myCol, myRow, rOut);
}

void UITableCellElement::getGlobalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale)
{
    UITableElement* pTable = getParentTable();
    VeltoCore::TRect2D<float> rcCell;
    // A cell the table cannot place is positioned like any ordinary element.
    if(!pTable || !pTable->getScreenCellPos(myCol, myRow, rcCell))
    {
        UIElement::getGlobalPosition(rPos, pOpacity, pScale);
        return;
    }
    VeltoCore::SVector2D svTable;
    float fTableOpacity = 1.0f;
    float fTableScale = 1.0f;
    pTable->getGlobalPosition(svTable, &fTableOpacity, &fTableScale);
    VeltoCore::SVector2D svLocal;
    float fOpacity = 1.0f;
    float fScale = 1.0f;
    getLocalPosition(svLocal, &fOpacity, &fScale);
    // The position is the centre of the cell plus the local offset scaled by the table scale. For
    // x = 100 and width = 40 the centre is 120; a local x of 5 at table scale 2 gives 130.
    rPos = VeltoCore::SVector2D(rcCell.x + rcCell.width * 0.5f + svLocal.x * fTableScale, rcCell.y + rcCell.height * 0.5f + svLocal.y * fTableScale);
    if(pOpacity)
        *pOpacity = fOpacity * fTableOpacity;
    if(pScale)
        *pScale = fScale * fTableScale;
}

UIElement* UITableCellElement::getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells)
{
    // Hit testing begins with no parent centre, unit scale and descent allowed.
    return getChildAtRecursiveInternal(VeltoCore::SVector2D(fX, fY), VeltoCore::SVector2D(0.0f, 0.0f), 1.0f, bChildrenOnly, false, bIntoCells);
}

UIElement* UITableCellElement::getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                           float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells)
{
    VeltoCore::TRect2D<float> rcCell;
    if(!getScreenRect(rcCell))
        return UIElement::getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells);
    if(!getIsVisible())
        return nullptr;
    // The edges count as inside, so a point exactly on the right or bottom edge still hits.
    if(svPoint.x < rcCell.x || svPoint.x > rcCell.getRight() || svPoint.y < rcCell.y || svPoint.y > rcCell.getBottom())
        return nullptr;
    const bool bPassthrough = getIsPassthrough();
    if(bNoDescent)
        return bPassthrough ? nullptr : this;
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    // Children are tested against the cell's own global centre and scale.
    getGlobalPosition(svCenter, nullptr, &fScale);
    // Children are scanned from last to first, so later children win overlaps.
    for(int i = getNumChildren() - 1; i >= 0; i--)
    {
        UIElement* pChild = getChildElement(i);
        // Hidden or disabled children are skipped, as are children whose show animation is below
        // MinShowProgress.
        if(!pChild || !pChild->getIsVisible() || !pChild->getIsEnabled() || pChild->getStateAnimProgress() < MinShowProgress)
            continue;
        // bChildrenOnly is passed as the children's no-descent flag. When set, children are hit
        // themselves and are not searched inside.
        if(UIElement* pHit = pChild->getChildAtRecursiveInternal(svPoint, svCenter, fScale, false, bChildrenOnly, bIntoCells))
            return pHit;
    }
    // When no child is hit, the cell claims the point itself, unless it is passthrough, in which
    // case null is returned.
    return bPassthrough ? nullptr : this;
}

} // namespace VeltoUI
