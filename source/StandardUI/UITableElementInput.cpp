// The table under the pointer: row and cell selection with their actions
// and one undo step per click, the forwarding of presses, moves and releases
// to the elements inside cells, scrolling by dragging with a fling and an
// elastic overscroll, by the wheel and by a related slider, and dragging
// cells onto drop positions inside the same table.
//
// Handlers reached from here (selection actions, the elements inside cells)
// may rebuild the table. The cells they let go stay allocated until the end
// of the tick, and myCellGeneration tells the code below that the cells it
// held are no longer the table's: it then stops forwarding to them.
//
// Sections: selection; pointer; scrolling; drag and drop.

#include "StandardUI/UITableElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "App/Application.h"
#include "App/DragDropManager.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UITableCellElement.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/TBaseValue.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

namespace
{
int64_t tableNow()
{
    return Application::getInstance()->getClockValue(ClockPausable);
}

bool tableModifierDown(int iKey)
{
    return KeyManager::getInstance()->getIsModifierKeyDown(iKey, false);
}
} // namespace

// --- Selection ---------------------------------------------------------------------------------

void UITableElement::setIsRowSelected(int iRow, bool bSelected, bool bFromUI)
{
    // Out-of-range rows are ignored, and a row already in the requested state is left alone, so
    // onRowSelected and its actions fire only on a real change.
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()))
        return;
    SUITableRow& rRow = myRows[static_cast<size_t>(iRow)];
    if(rRow.myIsSelected == bSelected)
        return;
    rRow.myIsSelected = bSelected;
    onRowSelected(iRow, bSelected, bFromUI);
}

// Shows or hides the selection element of the row's first cell, lets the subclass react, then
// sends two actions up the parent chain: the generic change with the row number boxed, and a
// selected or deselected action carrying the row and the UI origin as properties. It does not
// check whether the state changed, and deselectAllRows calls it for every row.
void UITableElement::onRowSelected(int iRow, bool bSelected, bool bFromUI)
{
    // A row without cells has no selection element to show.
    if(iRow >= 0 && iRow < static_cast<int>(myRows.size()) && !myRows[static_cast<size_t>(iRow)].myCells.empty())
    {
        myRows[static_cast<size_t>(iRow)].myCells[0]->showSelectionElement(bSelected);
    }
    onRowSelectedSubclass(iRow, bSelected, bFromUI);
    // Locals, not the scratch text: a handler may select rows in turn.
    std::string strChanged("uiaTableRowSelectionChanged");
    VeltoCore::TBaseValue<int> boxedRow(iRow);
    handleActionUpParentChain(strChanged, false, &boxedRow);
    std::string strAction(bSelected ? "uiaTableRowSelected" : "uiaTableRowDeselected");
    VeltoCore::TResourceItem<int, int> info;
    // The row travels as a float property; row numbers up to 2^24 convert exactly.
    info.setNumProp(PropertyRow, static_cast<float>(iRow));
    info.setBoolProp(PropertyIsComingFromUI, bFromUI);
    handleActionUpParentChain(strAction, false, &info);
}

// The default hook does nothing. Subclasses run after the first cell's selection element is
// updated and before the actions go out.
void UITableElement::onRowSelectedSubclass(int /*iRow*/, bool /*bSelected*/, bool /*bFromUI*/)
{
}

// The default allows every row. applyReleaseSelection asks it before both right-button and
// left-button selection.
bool UITableElement::canSelectRow(int /*iRow*/)
{
    return true;
}

// Default no-op hook for a cell becoming selected.
void UITableElement::onCellSelected(UITableCellElement* /*pCell*/)
{
}

// Default no-op hook for a cell becoming deselected.
void UITableElement::onCellDeselected(UITableCellElement* /*pCell*/)
{
}

// Clears and announces every row, selected or not, so each row sends a deselected action. It
// bypasses setIsRowSelected and so skips that method's no-change check. mySelectedRow is left as
// it was.
void UITableElement::deselectAllRows(bool bFromUI)
{
    for(int iRow = 0; iRow < static_cast<int>(myRows.size()); iRow++)
    {
        myRows[static_cast<size_t>(iRow)].myIsSelected = false;
        onRowSelected(iRow, false, bFromUI);
    }
}

// Brings the rows up to date first so that iRow indexes the current rows. The clearing always
// reports bFromUI as true, whatever the caller passed; only the new row's selection carries the
// caller's bFromUI.
void UITableElement::selectRow(int iRow, bool bFromUI)
{
    ensureRowsUpToDate();
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()))
        return;
    deselectAllRows(true);
    setIsRowSelected(iRow, true, bFromUI);
    mySelectedRow = iRow;
}

// Deselects every cell, then selects the cell at iColumn, iRow if getCell finds one. With no such
// cell the table is left with no cell selected.
void UITableElement::selectCell(int iColumn, int iRow, bool bFromUI)
{
    ensureRowsUpToDate();
    deselectAllCells(bFromUI);
    if(UITableCellElement* pCell = getCell(iColumn, iRow, false))
        pCell->setIsSelected(true, bFromUI);
}

void UITableElement::deselectAllCells(bool bFromUI)
{
    // This is a snapshot of the generation. If a deselect handler rebuilds the table, both loops
    // stop instead of walking rows and cells that are no longer this table's.
    const int iGeneration = myCellGeneration;
    for(size_t iRow = 0; iRow < myRows.size() && iGeneration == myCellGeneration; iRow++)
        for(size_t iCell = 0; iCell < myRows[iRow].myCells.size() && iGeneration == myCellGeneration; iCell++)
            myRows[iRow].myCells[iCell]->setIsSelected(false, bFromUI);
}

bool UITableElement::getIsRowSelected(int iRow) const
{
    return iRow >= 0 && iRow < static_cast<int>(myRows.size()) && myRows[static_cast<size_t>(iRow)].myIsSelected;
}

// Scans from the last row down, so with rows 2 and 5 selected it returns 5. It returns -1 when no
// row is selected.
int UITableElement::getLastSelectedRow() const
{
    for(int iRow = static_cast<int>(myRows.size()) - 1; iRow >= 0; iRow--)
        if(myRows[static_cast<size_t>(iRow)].myIsSelected)
            return iRow;
    return -1;
}

bool UITableElement::getIsAnyRowSelected() const
{
    return getLastSelectedRow() >= 0;
}

bool UITableElement::getAreMultipleRowsSelected() const
{
    // Stops at the second selected row instead of counting them all.
    int iCount = 0;
    for(const SUITableRow& rRow : myRows)
        if(rRow.myIsSelected && ++iCount >= 2)
            return true;
    return false;
}

// Applies the selection change that a click ends with. With per-cell selection it moves the single
// selected cell. Otherwise the right button selects the row under the pointer, a release outside
// the rows clears them all, and a left click selects one row, toggles it with Command or extends a
// range with Shift. The whole change falls into one undo container block, which is opened here and
// closed in onReleased.
void UITableElement::applyReleaseSelection(UITableCellElement* pCell)
{
    // The Shift range anchor is mySelectedRow, or else the first selected row found, taken before
    // anything below deselects. Example: anchor 2 and a Shift release on row 6 select rows 2 to 6.
    int iAnchor = mySelectedRow;
    if(iAnchor < 0)
        for(int iRow = 0; iRow < static_cast<int>(myRows.size()) && iAnchor < 0; iRow++)
            if(myRows[static_cast<size_t>(iRow)].myIsSelected)
                iAnchor = iRow;
    Window* pWindow = getParentWindow();
    // The block opens only when the undo manager accepts one now. Otherwise myUndoBlockId stays at
    // -1 from onPressed, and onReleased closes nothing.
    if(UndoManager::canAcceptNewUndoNow(nullptr, pWindow))
        myUndoBlockId = UndoManager::addContainerBlockItem("Layer Selection", pWindow, nullptr, "__none__");

    const int iGeneration = myCellGeneration;
    const bool bAllow = getBoolProp(PropertyAllowSelection);
    const bool bCommand = tableModifierDown(SilentKeyCommand);
    if(getBoolProp(PropertyPerCellSelection))
    {
        // The previous cell is deselected and refreshed first. A rebuild caused by that
        // deselection ends the method, since pCell may no longer belong to the table.
        if(UITableCellElement* pOld = mySelectedCell)
        {
            pOld->setIsSelected(false, true);
            if(iGeneration != myCellGeneration)
                return;
            SUpdateInfo info;
            pOld->updateDataRecursive(info);
            mySelectedCell = nullptr;
        }
        // A cell is selected only if the release lands on the cell the press hit. A press that
        // moved onto another cell only clears the selection.
        if(bAllow && pCell && pCell == myPressedCell && iGeneration == myCellGeneration)
        {
            pCell->setIsSelected(true, true);
            if(iGeneration != myCellGeneration)
                return;
            mySelectedCell = pCell;
            SUpdateInfo info;
            pCell->updateDataRecursive(info);
        }
        return;
    }

    const int iRow = pCell ? pCell->getRow() : -1;
    Window* pOwner = getParentWindow();
    // Command held keeps the other selected rows; without it they are cleared before the row under
    // the pointer is added. A row that is already selected is left as is.
    if(pOwner && pOwner->getCurrentMouseButton() == MouseButtonRight)
    {
        // The right button selects (whatever PropertyAllowSelection says) so
        // that a context menu acts on the row under it.
        if(iRow >= 0 && canSelectRow(iRow) && !getIsRowSelected(iRow))
        {
            if(!bCommand)
                deselectAllRows(true);
            setIsRowSelected(iRow, true, true);
            mySelectedRow = iRow;
        }
        return;
    }
    // A release outside every cell clears the whole row selection.
    if(iRow < 0)
    {
        deselectAllRows(true);
        return;
    }
    if(!canSelectRow(iRow))
        return;
    const bool bMultiple = getBoolProp(PropertyAllowMultipleSelection);
    // Unless multiple selection and Command are both in effect, the earlier selection is cleared
    // first. That means all rows when multiple selection is allowed, and only mySelectedRow
    // otherwise.
    if(!(bMultiple && bCommand))
    {
        if(bMultiple)
            deselectAllRows(true);
        else if(mySelectedRow >= 0)
            setIsRowSelected(mySelectedRow, false, true);
    }
    // As with cells, the row changes only when the press and the release hit the same row.
    if(bAllow && iRow == myPressedRow)
    {
        if(bMultiple && tableModifierDown(SilentKeyShift) && iAnchor >= 0)
        {
            // The range is inclusive in either direction: anchor 7 and row 3 select rows 3 to 7.
            for(int iSelect = std::min(iAnchor, iRow); iSelect <= std::max(iAnchor, iRow); iSelect++)
                setIsRowSelected(iSelect, true, true);
        }
        else if(bCommand && getIsRowSelected(iRow))
            setIsRowSelected(iRow, false, true);
        else
            setIsRowSelected(iRow, true, true);
    }
    // mySelectedRow becomes the released row even when it was toggled off or left unchanged.
    mySelectedRow = iRow < static_cast<int>(myRows.size()) ? iRow : -1;
}

// --- Pointer -------------------------------------------------------------------------------------

UIElement* UITableElement::findElementInCell(UITableCellElement* pCell, float fX, float fY)
{
    // Returns the deepest child of the cell at the point, or null when there is no cell.
    return pCell ? pCell->getChildAtRecursive(fX, fY, false, false) : nullptr;
}

// Records the state the rest of the gesture reads: the scroll at press, the press point, the first
// trail sample, and the pressed cell and row. It also resets scrolling, fling and edge speeds.
// Then it forwards the press to the element under the pointer inside the cell. If the press lands
// on the cell's drag trigger child, scrolling is forbidden for this press so that the drag can
// start instead.
void UITableElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    if(vecTouches.empty())
        return;
    const float fX = vecTouches[0].x;
    const float fY = vecTouches[0].y;
    // Stored as an int; computeScrollFromPoint offsets from this value, so any fraction of the
    // scroll at press is dropped.
    myScrollAtPress = static_cast<int>(myScroll);
    myPressPoint = VeltoCore::SVector2D(fX, fY);
    mySampleTick = tableNow();
    mySamplePoint = myPressPoint;
    myLastPoint = myPressPoint;
    myUndoBlockId = -1;

    UITableCellElement* pCell = getCell(fX, fY);
    myPressedCell = pCell;
    myPressedRow = pCell ? pCell->getRow() : -1;
    myIsScrolling = false;
    myScrollVelocity = 0.0f;
    myEdgeScrollSpeed = 0.0f;
    myAllowScrollThisPress = true;
    myTrail.clear();
    myDragCell = pCell;
    myPointerChild = nullptr;
    if(!pCell)
        return;
    const int iGeneration = myCellGeneration;
    if(UIElement* pInner = findElementInCell(pCell, fX, fY))
    {
        pInner->onPressed(vecTouches);
        // If the inner press rebuilt the table, myPointerChild stays null, so later moves never
        // reach the old element.
        if(iGeneration != myCellGeneration)
            return;
        myPointerChild = pInner;
    }
    if(pCell->doesPropertyExist(PropertyDragTriggerChild))
    {
        std::string strTrigger(pCell->getStringProp(PropertyDragTriggerChild));
        if(UIElement* pTrigger = pCell->getChildById(strTrigger.c_str(), true, true))
        {
            if(pTrigger->isInsideLocal(fX, fY, false))
                myAllowScrollThisPress = false;
        }
    }
}

// While pressed, records the pointer trail and scrolls once the movement qualifies. During a
// drag-and-drop it sets the edge scroll speed. It may then begin dragging a cell, and finally it
// routes enter, leave and move to the element inside the cell under the pointer.
void UITableElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    if(vecTouches.empty())
        return;
    const float fX = vecTouches[0].x;
    const float fY = vecTouches[0].y;
    if(myIsPressed)
    {
        const int64_t iNow = tableNow();
        myTrail.addPoint(fX, fY, iNow, false, 0);
        myLastPoint = VeltoCore::SVector2D(fX, fY);
        // The sample is replaced only when an even number of ticks has passed since the last one.
        // With the last sample at tick 10, moves at 11 and 13 keep it, and a move at 12 replaces
        // it.
        if((iNow - mySampleTick) % 2 == 0)
        {
            mySampleTick = iNow;
            mySamplePoint = myLastPoint;
        }
        // Once scrolling, the content follows the pointer wherever it goes.
        if(myAllowScrollThisPress && getAllowScrolling() && (myIsScrolling || getAllowScrollFromPoint(myPressPoint, fX, fY)))
        {
            myIsScrolling = true;
            setScroll(computeScrollFromPoint(myPressPoint, fX, fY), false);
        }
    }

    Window* pWindow = getParentWindow();
    DragDropManager* pDragDrop = pWindow ? pWindow->getDragDropManager() : nullptr;
    myEdgeScrollSpeed = 0.0f;
    if(pDragDrop && pDragDrop->isDragging())
    {
        // The edge zone is 30 units tall, scaled to the screen. Speed runs from -1 at the top edge
        // to 0 at the zone's inner border, and from 0 to 1 toward the bottom edge. With fEdge 30
        // and the pointer 6 below the top, the speed is (6 - 30) / 30 = -0.8.
        const float fEdge = VeltoCore::upToScreen(30.0f);
        VeltoCore::TRect2D<float> rcTable;
        getGlobalRectangle(rcTable);
        if(fY >= rcTable.y && fY <= rcTable.y + fEdge)
            myEdgeScrollSpeed = (fY - (rcTable.y + fEdge)) / fEdge;
        else if(fY >= rcTable.getBottom() - fEdge && fY <= rcTable.getBottom())
            myEdgeScrollSpeed = (fY - (rcTable.getBottom() - fEdge)) / fEdge;
    }

    UITableCellElement* pCell = getCell(fX, fY);
    // No forwarding or drag start happens when there is no cell under the pointer, when onReleased
    // is replaying the move, or when a scroll is running.
    if(!pCell || myIsReleasing || myIsScrolling)
        return;
    const int iGeneration = myCellGeneration;

    // Dragging a cell (or an element inside it) out of its place.
    if(myDragCell && myIsPressed && pDragDrop && !pDragDrop->isDragging() && myDragCell->doesPropertyExist(PropertyDragTriggerChild))
    {
        // A drag starts only after the pointer moves more than 20 screen-scaled units from
        // myPressPosition. The squared distance is compared, which avoids the square root.
        const float fMin = VeltoCore::upToScreen(20.0f);
        const float fDx = fX - myPressPosition.x;
        const float fDy = fY - myPressPosition.y;
        std::string strTrigger(myDragCell->getStringProp(PropertyDragTriggerChild));
        UIElement* pTrigger = myDragCell->getChildById(strTrigger.c_str(), true, true);
        if(fDx * fDx + fDy * fDy > fMin * fMin && pTrigger)
        {
            UIElement* pCandidate = nullptr;
            VeltoCore::SVector2D svPoint(fX, fY);
            // Walks up from the element under the press point. Reaching the trigger child drags
            // the whole cell. An element that allows a drag start drags itself. Reaching the cell
            // itself ends the search with no candidate.
            for(UIElement* pUp = findElementInCell(myDragCell, myPressPoint.x, myPressPoint.y); pUp; pUp = pUp->getParentElement())
            {
                if(pUp == myDragCell)
                    break;
                if(pUp == pTrigger)
                {
                    pCandidate = myDragCell;
                    break;
                }
                if(pUp->allowDragDropStart(svPoint))
                {
                    pCandidate = pUp;
                    break;
                }
            }
            // The candidate is asked again before the drag begins.
            if(pCandidate && pCandidate->allowDragDropStart(svPoint))
                pDragDrop->beginDrag(pCandidate);
            if(iGeneration != myCellGeneration)
                return;
        }
    }

    UIElement* pTarget = findElementInCell(pCell, fX, fY);
    // When the element under the pointer changes, a child that cannot release focus keeps
    // receiving every move. Otherwise the old child gets its leave before the new one gets enter.
    // myPointerChild is cleared before the leave, so a rebuild during the leave leaves no stale
    // pointer.
    if(pTarget != myPointerChild)
    {
        if(myPointerChild && !myPointerChild->canReleaseFocus())
        {
            myPointerChild->onMouseMove(vecTouches);
            return;
        }
        if(UIElement* pOld = myPointerChild)
        {
            myPointerChild = nullptr;
            pOld->onMouseLeave(vecTouches);
            if(iGeneration != myCellGeneration)
                return;
        }
        if(pTarget)
        {
            pTarget->onMouseEnter(vecTouches);
            if(iGeneration != myCellGeneration)
                return;
        }
        myPointerChild = pTarget;
    }
    if(myPointerChild)
        myPointerChild->onMouseMove(vecTouches);
}

// Replays the move with myIsReleasing set, so the trail and the scroll catch the last position
// without anything being forwarded to children. With no drag-and-drop running, a scroll ends in a
// fling. Otherwise the selection is applied, unless a button was hit, the release ended a
// drag-drop, or the element refuses selection changes. The release, the leave and a right-button
// cell action then follow. Last, the pointer state is cleared, the undo block is closed and
// scrolling stops.
void UITableElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    myIsReleasing = true;
    onMouseMove(vecTouches);
    myIsReleasing = false;
    Window* pWindow = getParentWindow();
    // The button is read before any handler runs; without a window it counts as the left button.
    const MouseButtonType eButton = pWindow ? pWindow->getCurrentMouseButton() : MouseButtonLeft;
    DragDropManager* pDragDrop = pWindow ? pWindow->getDragDropManager() : nullptr;
    if(!vecTouches.empty() && !(pDragDrop && pDragDrop->isDragging()))
    {
        const float fX = vecTouches[0].x;
        const float fY = vecTouches[0].y;
        UITableCellElement* pCell = getCell(fX, fY);
        UIElement* pReleased = findElementInCell(pCell, fX, fY);
        myReleasedElement = pReleased;
        const int iGeneration = myCellGeneration;
        if(myIsScrolling)
            animateScrollIfNeeded(fX, fY);
        else if(dynamic_cast<UIButtonElement*>(pReleased))
        {
            // A button inside a cell does its own thing; the selection stays.
        }
        else if(!bEndedDragDrop && (!pReleased || pReleased->getAllowChangingTableSelection(fX, fY)))
            applyReleaseSelection(pCell);

        // The selection handlers may have rebuilt the table: the cells under
        // the release are then no longer this table's.
        if(pCell && iGeneration == myCellGeneration)
        {
            UIElement* pTaker = pReleased;
            if(pReleased)
                pReleased->onReleased(vecTouches, bEndedDragDrop);
            if(iGeneration == myCellGeneration)
            {
                // A child still holding focus also gets the release, and then it is the one sent
                // the leave.
                if(myPointerChild && myPointerChild != pReleased && !myPointerChild->canReleaseFocus())
                {
                    pTaker = myPointerChild;
                    pTaker->onReleased(vecTouches, bEndedDragDrop);
                }
            }
            if(iGeneration == myCellGeneration)
            {
                if(pTaker)
                    pTaker->onMouseLeave(vecTouches);
                else if(pWindow)
                    pWindow->setFocusElement(nullptr, false);
            }
            // The right-button action fires only when the release landed on the cell itself rather
            // than on an element inside it, and only when the cell defines PropertyRmbAction.
            if(iGeneration == myCellGeneration && pReleased == pCell && eButton == MouseButtonRight && pCell->doesPropertyExist(PropertyRmbAction))
            {
                if(UIPlane* pPlane = getUIPlane())
                    pPlane->onButtonClicked(pCell, MouseButtonRight, false);
            }
        }
    }
    myEdgeScrollSpeed = 0.0f;
    myDragCell = nullptr;
    myPointerChild = nullptr;
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    // The block is closed after the base release, so everything the click changed falls into the
    // one undo step.
    if(myUndoBlockId >= 0)
    {
        UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, pWindow, nullptr, nullptr);
        myUndoBlockId = -1;
    }
    myIsScrolling = false;
}

// Leaving the table while a cell is held starts dragging that cell, if it allows a drag from the
// leave point. Then the last move is applied, the pointer child gets its leave, a running scroll
// becomes a fling, and the drop hover and pointer state are cleared.
void UITableElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    Window* pWindow = getParentWindow();
    DragDropManager* pDragDrop = pWindow ? pWindow->getDragDropManager() : nullptr;
    if(myDragCell && pDragDrop && !pDragDrop->isDragging() && !vecTouches.empty())
    {
        VeltoCore::SVector2D svPoint(vecTouches[0].x, vecTouches[0].y);
        if(myDragCell->allowDragDropStart(svPoint))
            pDragDrop->beginDrag(myDragCell);
    }
    // Only a press has a trail and a scroll to follow.
    if(myIsPressed)
        onMouseMove(vecTouches);
    if(UIElement* pChild = myPointerChild)
    {
        myPointerChild = nullptr;
        pChild->onMouseLeave(vecTouches);
    }
    if(myIsScrolling && myIsPressed && !vecTouches.empty())
        animateScrollIfNeeded(vecTouches[0].x, vecTouches[0].y);
    clearDragDropState();
    UIElement::onMouseLeave(vecTouches);
    myDragCell = nullptr;
    myIsScrolling = false;
    myEdgeScrollSpeed = 0.0f;
}

// --- Scrolling ----------------------------------------------------------------------------------------

bool UITableElement::getAllowScrolling()
{
    // The default allows scrolling; both setScroll and onMouseMove consult this method.
    return true;
}

// The pointer must move at least the pixel tolerance vertically, and mostly vertically: horizontal
// over vertical distance at most 0.35. Moving 10 across and 40 down gives 0.25 and starts a
// scroll; 20 across gives 0.5 and does not.
bool UITableElement::getAllowScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float fY)
{
    const float fDy = std::fabs(fY - svPress.y);
    if(fDy < getScrollPixelTolerance())
        return false;
    return std::fabs(fX - svPress.x) / fDy <= 0.35f;
}

float UITableElement::computeScrollFromPoint(const VeltoCore::SVector2D& svPress, float /*fX*/, float fY)
{
    // The content follows the pointer: dragging 50 down from a scroll of 200 gives 150.
    return static_cast<float>(myScrollAtPress) - (fY - svPress.y);
}

float UITableElement::computeScrollSpeedFromTrail(const VeltoCore::SVector2D& svTrailPoint, float /*fX*/, float fY, int64_t iNow, int64_t iPointTime)
{
    // Speed in pixels per tick, positive when the pointer moved up. From y 300 to y 240 over 4
    // ticks gives 15.
    return (svTrailPoint.y - fY) / static_cast<float>(iNow - iPointTime);
}

// Takes the fling velocity from the newest trail point that is at least two ticks old. At tick 100
// with points at 95, 97 and 99, point 99 is skipped and point 97 is used, over 3 ticks. If no
// point qualifies, the velocity stays as it was.
void UITableElement::animateScrollIfNeeded(float fX, float fY)
{
    const int64_t iNow = tableNow();
    const int iCount = myTrail.getNumPoints();
    for(int i = iCount - 1; i >= 0; i--)
    {
        const int64_t iTime = myTrail.getPointTime(i);
        if(iTime > iNow - 2)
            continue;
        // The pointer rested for two ticks: no fling.
        if(i == iCount - 1)
            return;
        VeltoCore::SVector2D svPoint;
        myTrail.getPoint(i, svPoint);
        myScrollVelocity = computeScrollSpeedFromTrail(svPoint, fX, fY, iNow, iTime);
        return;
    }
}

// Nothing happens when scrolling is off, the position is NaN or it equals the current scroll.
// Clamping to margins keeps the scroll within [margin, max - margin]. Otherwise it stays within
// [0, max], which leaves the margins for the elastic overscroll. With margin 40 and max 1000, a
// request for 1200 gives 960 with margins and 1000 without.
void UITableElement::setScroll(float fPosition, bool bClampToMargins)
{
    if(!getAllowScrolling() || fPosition == myScroll || std::isnan(fPosition))
        return;
    myScroll = fPosition;
    const float fMargin = getScrollMargin();
    const float fMax = static_cast<float>(getMaxScroll());
    if(bClampToMargins)
    {
        if(myScroll < fMargin)
            myScroll = fMargin;
        if(myScroll > fMax - fMargin)
            myScroll = fMax - fMargin;
    }
    else
        myScroll = std::max(0.0f, std::min(myScroll, fMax));
    if(!mySuppressSliderUpdate)
        updateRelatedSlider();
}

// The result is at least twice the margin, so margin <= max - margin holds in setScroll and the
// slider range below is never negative.
int UITableElement::getMaxScroll()
{
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    const int iMax = getMaxScrollInScrollAxisDirection(svBox, getCellSpacing());
    const int iLeast = static_cast<int>(2.0f * getScrollMargin());
    return std::max(iMax, iLeast);
}

bool UITableElement::onMouseWheel(float fDelta)
{
    // One wheel unit moves 21 screen-scaled units. A positive delta scrolls toward the start, and
    // the result stays within the margins.
    setScroll(myScroll - VeltoCore::upToScreen(21.0f) * fDelta, true);
    return true;
}

void UITableElement::ensureRowVisible(int iRow)
{
    // Needs one offset per row plus the end offset; otherwise nothing happens. It puts the row's
    // top at the middle of the box when possible: offset 800 in a box 400 tall scrolls to margin +
    // 600, and offsets below half the box scroll to the margin.
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()) || myRowOffsets.size() != myRows.size() + 1)
        return;
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    const float fDistance = std::max(0.0f, static_cast<float>(myRowOffsets[static_cast<size_t>(iRow)]) - svBox.y * 0.5f);
    setScroll(getScrollMargin() + fDistance, false);
}

UISliderElement* UITableElement::getRelatedTableSlider()
{
    // A slider among this table's own children wins. Otherwise only direct siblings are searched,
    // for a slider with PropertyLinkTo that is linked to this table.
    if(UISliderElement* pOwn = getChildByClass<UISliderElement>(true))
        return pOwn;
    UIElement* pParent = getParentElement();
    if(!pParent)
        return nullptr;
    for(int i = 0; i < pParent->getNumChildren(); i++)
        if(auto* pSlider = dynamic_cast<UISliderElement*>(pParent->getChild(i)))
            if(pSlider->doesPropertyExist(PropertyLinkTo) && pSlider->getLinkedToElement() == this)
                return pSlider;
    return nullptr;
}

void UITableElement::updateRelatedSlider()
{
    UISliderElement* pSlider = getRelatedTableSlider();
    if(!pSlider)
        return;
    const float fMargin = getScrollMargin();
    // The slider spans the scroll range between the margins. With margin 40 and max 1000 the range
    // is 920, and a scroll of 500 shows (500 - 40) / 920 = 0.5.
    const int iRange = static_cast<int>(static_cast<float>(getMaxScroll()) - 2.0f * fMargin);
    // A range under one pixel means the content fits, so the slider is disabled at 0.
    if(iRange < 1)
    {
        pSlider->setIsEnabled(false);
        pSlider->setValue(0.0f);
        return;
    }
    pSlider->setIsEnabled(true);
    pSlider->setValue(std::max(0.0f, std::min(1.0f, (myScroll - fMargin) / static_cast<float>(iRange))));
}

// Inverse of updateRelatedSlider: value 0.5 with margin 40 and range 920 scrolls to 40 + 460 =
// 500.
void UITableElement::scrollOnSlider(UISliderElement* pSlider)
{
    if(!pSlider)
        return;
    const float fMargin = getScrollMargin();
    const int iRange = static_cast<int>(static_cast<float>(getMaxScroll()) - 2.0f * fMargin);
    setScroll(fMargin + static_cast<float>(iRange) * pSlider->getValue(), false);
}

bool UITableElement::getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked)
{
    // Values that come from the related slider are stopped here instead of being propagated
    // further.
    if(pSource && pSource == getRelatedTableSlider())
        return false;
    return UIElement::getAllowValuePropagation(fValue, bFlag, pSource, pLinked);
}

void UITableElement::onStartShowing()
{
    UIElement::onStartShowing();
    // Each showing resets the scroll to the margin and then syncs the slider to it.
    myScroll = getScrollMargin();
    updateRelatedSlider();
}

// --- Drag and drop ----------------------------------------------------------------------------------

void UITableElement::clearDragDropState()
{
    // Forgets the hovered drop cell and mode. receiveDragDrop refuses a table cell while the mode
    // is AcceptNone.
    myHoverCellId = -1;
    myHoverMode = AcceptNone;
}

// Only cells of this same table count. The position inside the hovered cell picks the mode. The
// top third of a first child that can contain the dragged element gives before, and the bottom
// third of such a last child gives after. The bottom fifth of the last row gives after the last
// row, and anything else gives into. A cell that cannot contain the element gives before or after
// by its upper or lower half. Example: top 100, height 60, pointer at 115 on a first child that
// can contain gives 115 < 120, so before.
void UITableElement::onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D& svPosition)
{
    auto* pDraggedCell = dynamic_cast<UITableCellElement*>(pDragged);
    if(!pDraggedCell || pDraggedCell->getParentTable() != this)
        return;
    UITableCellElement* pCell = getCell(svPosition.x, svPosition.y);
    VeltoCore::TRect2D<float> rcCell;
    if(!pCell || !getScreenCellPos(pCell->getCol(), pCell->getRow(), rcCell))
    {
        clearDragDropState();
        return;
    }
    const float fTop = rcCell.y;
    const float fHeight = rcCell.height;
    const float fY = svPosition.y;
    const bool bFirst = pCell->getIsFirstChild();
    const bool bLast = pCell->getIsLastChild();
    const bool bContain = pCell->getCanContain(pDragged);
    AcceptType eMode = AcceptNone;
    if(bFirst && bContain && fY < fTop + fHeight / 3.0f)
        eMode = AcceptBefore;
    else if(bContain && bLast && fY > fTop + fHeight - fHeight / 3.0f)
        eMode = AcceptAfter;
    if(bContain)
    {
        if(pCell->getRow() == static_cast<int>(myRows.size()) - 1 && fY > fTop + fHeight - fHeight / 5.0f)
            eMode = AcceptAfterLastRow;
        else if(eMode == AcceptNone)
            eMode = AcceptInto;
    }
    if(!bContain && eMode == AcceptNone)
        eMode = fY < fTop + fHeight / 2.0f ? AcceptBefore : AcceptAfter;
    myHoverMode = eMode;
    // The cell is recorded by its unique id, not by pointer, and only when a mode was chosen.
    myHoverCellId = eMode != AcceptNone ? pCell->getUniqueCellId() : -1;
}

bool UITableElement::receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D& svPosition)
{
    // A dragged table cell needs a hover mode from onDragDropHover; other dragged elements go on
    // without one.
    if(dynamic_cast<UITableCellElement*>(pDragged) && myHoverMode == AcceptNone)
        return false;
    const bool bCopy = tableModifierDown(SilentKeyAlt);
    bool bTaken = false;
    UITableCellElement* pCell = getCell(svPosition.x, svPosition.y);
    // Dropping a cell onto itself is refused unless Alt makes it a copy. When the subclass takes
    // the drop, all cells are recreated.
    if(pCell && (pCell != pDragged || bCopy) && onTableReceiveDragDrop(pCell, pDragged, svPosition, myHoverMode, bCopy))
    {
        myRefreshState = TableRefreshRecreateAll;
        bTaken = true;
    }
    clearDragDropState();
    myEdgeScrollSpeed = 0.0f;
    return bTaken;
}

bool UITableElement::onTableReceiveDragDrop(UIElement* /*pTargetCell*/, UIElement* /*pDragged*/, VeltoCore::SVector2D& /*svPoint*/, AcceptType /*eMode*/,
                                            bool /*bCopy*/)
{
    // The default refuses every drop; subclasses perform the move or the copy.
    return false;
}

} // namespace VeltoUI
