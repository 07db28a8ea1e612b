/*
 * Edits a cubic curve over 0..1 that starts as the two points (0,0) and (1,1). myCurve is the
 * model. ensurePointsValid copies it into myDisplayCurve, fitted to the plot rectangle, and into a
 * polyline, but only when myNeedsRefit is set or the size changes. Pressing selects or adds a
 * point and dragging moves it; an interior point dragged out of the element is removed and is put
 * back under the same id when the drag returns. Each drag is one undo block, two sibling number
 * fields show and edit the selected point as 0..255, and myLock guards the curve and geometry.
 */
#include "StandardUI/UICurveEditor.h"

#include <algorithm>
#include <cmath>

#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Rendering/DrawingCache.h"
#include "UI/UIPlane.h"
#include "StandardUI/PlotAxes.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/IGenericIdentifier.h"
#include "UI/SUpdateInfo.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
const char* const g_pcsInputField = "defInputValue";
const char* const g_pcsOutputField = "defOutputValue";
const char* const g_pcsNumberBox = "defNumBox";
} // namespace

UICurveEditor::UICurveEditor(UIPlane* pPlane) : UIElement(pPlane)
{
    UICurveEditor::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

// Unregisters from the event manager, as onDeallocated also does.
UICurveEditor::~UICurveEditor()
{
    EventManager::getInstance()->unregisterObject(this);
}

UIElement* UICurveEditor::allocateSelf(UIPlane* pPlane)
{
    return new UICurveEditor(pPlane);
}

int UICurveEditor::getElemType() const
{
    return UiElemCurveEditor;
}

void UICurveEditor::receiveEvent(int /*iEventId*/, VeltoCore::IBaseObject* /*pSource*/)
{
}

// An undo block id of -1 means no block is open. resetCurve is called with false, so no fields or
// target are touched.
void UICurveEditor::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myUndoBlockId = -1;
    resetCurve(false);
    EventManager::getInstance()->registerObject(this);
}

// Closes any open undo block before the element is torn down.
void UICurveEditor::onDeallocated()
{
    finishUndo();
    UIElement::onDeallocated();
    EventManager::getInstance()->unregisterObject(this);
}

void UICurveEditor::postInit()
{
    UIElement::postInit();
    setChildTargetIdentifiers();
    // The fields are targeted before they are filled; with no selection they are disabled.
    updateUiForPointId(mySelectedPoint);
}

void UICurveEditor::onSizeChanged()
{
    UIElement::onSizeChanged();
    VeltoCore::Mutex::Guard guard(myLock);
    // Only flags the refit; the display is rebuilt on the next geometry refresh.
    myNeedsRefit = true;
}

// --- The curve --------------------------------------------------------------------------

void UICurveEditor::resetCurve(bool bNotify)
{
    {
        // The lock covers only the model, and notification runs after it is released. Drag and
        // selection go back to -1, leaving a curve of two end points over 0..1.
        VeltoCore::Mutex::Guard guard(myLock);
        myNeedsRefit = true;
        myDraggedPoint = -1;
        mySelectedPoint = -1;
        myIsInCallback = false;
        myIsInterior = true;
        myIsFirst = true;
        myCurve.clear();
        myCurve.setRange(0.0f, 1.0f);
        myCurve.insertPoint(VeltoCore::SVector2D(0.0f, 0.0f), false, -1);
        myCurve.insertPoint(VeltoCore::SVector2D(1.0f, 1.0f), false, -1);
    }
    if(bNotify)
    {
        // Disables the fields and sends the new curve to the target.
        updateUiForPointId(-1);
        handleTargetElementUpdate(false, true);
    }
}

// Returns a copy taken under the lock.
VeltoCore::SCubicCurve UICurveEditor::getCurve()
{
    VeltoCore::Mutex::Guard guard(myLock);
    return myCurve;
}

void UICurveEditor::setCurve(const VeltoCore::SCubicCurve& rCurve)
{
    {
        VeltoCore::Mutex::Guard guard(myLock);
        // The selected id is kept; if the new curve lacks that id, updateUiForPointId disables the
        // fields.
        myCurve = rCurve;
        myNeedsRefit = true;
    }
    updateUiForPointId(mySelectedPoint);
}

// --- Geometry ---------------------------------------------------------------------------

void UICurveEditor::ensurePointsValid(const VeltoCore::TRect2D<float>& rGlobalRect)
{
    // Only the size is compared. A moved element reuses its fitted points, because they are local
    // and myOrigin is added when drawing and hit testing.
    if(!myNeedsRefit && myFittedRect.width == rGlobalRect.width && myFittedRect.height == rGlobalRect.height)
        return;
    auto u = [](float fValue) { return VeltoCore::upToScreen(fValue); };
    myFittedRect = rGlobalRect;
    // Margins are 5 units on the left and bottom, 20 on top and none on the right. Where
    // upToScreen returns its argument, a 200 by 100 element gets a plot at (5,20) sized 195 by 75.
    myPlotRect = VeltoCore::TRect2D<float>(u(5), u(20), rGlobalRect.width - u(0) - u(5), rGlobalRect.height - u(5) - u(20));
    myDisplayCurve = myCurve;
    myFitBox = VeltoCore::SBBox2D();
    myFitScale = VeltoCore::SVector2D(0.0f, 0.0f);
    myDrawnPoints.clear();
    // With no room left, the fit scale stays zero and nothing is drawn, which
    // getIsPlotUsableLocked reports as unusable.
    if(myPlotRect.width > 0.0f && myPlotRect.height > 0.0f)
    {
        VeltoCore::SCubicCurve::refitToRectangle(myDisplayCurve, myPlotRect, true, myFitScale, myFitBox);
        // The polyline step is one screen unit, and at least 1.
        VeltoCore::SCubicCurve::convertToPolyline(myDisplayCurve, myPlotRect, std::max(1, static_cast<int>(u(1))), myDrawnPoints);
    }
    myNeedsRefit = false;
}

void UICurveEditor::refreshGeometryLocked()
{
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    // The origin is refreshed on every call, so moving the element needs no refit.
    myOrigin = VeltoCore::SVector2D(rcGlobal.x, rcGlobal.y);
    ensurePointsValid(rcGlobal);
}

bool UICurveEditor::getIsPlotUsableLocked() const
{
    // Guards the divisions in convertLocked, and hit testing, against an empty or degenerate fit.
    return myPlotRect.width > 0.0f && myPlotRect.height > 0.0f && myFitScale.x != 0.0f && myFitScale.y != 0.0f &&
           std::isfinite(myFitScale.x) && std::isfinite(myFitScale.y) && !myFitBox.isEmpty();
}

// Turns a screen point into curve coordinates with y flipped. With myFitBox.min.x at 0 and
// myFitScale.x at 195, a touch 97.5 units right of the plot's left edge gives x 0.5. y is clamped
// to 0..1 but x is not, and the caller must hold myLock.
bool UICurveEditor::convertLocked(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOut) const
{
    if(!getIsPlotUsableLocked())
        return false;
    float fLeft = myPlotRect.x + myOrigin.x;
    float fTop = myPlotRect.y + myOrigin.y;
    rOut.x = myFitBox.min.x + (svPoint.x - fLeft) / myFitScale.x;
    float fY = myFitBox.max.y - (svPoint.y - fTop) / myFitScale.y;
    rOut.y = std::clamp(fY, 0.0f, 1.0f);
    return true;
}

bool UICurveEditor::convertPointFromScreenToCurveCoords(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOut)
{
    VeltoCore::Mutex::Guard guard(myLock);
    refreshGeometryLocked();
    return convertLocked(svPoint, rOut);
}

// Returns the id, not the index, of the first handle whose 8-unit square contains the point; with
// bSkipEnds the two end points are ignored. Returns -1 when nothing is hit or the plot is
// unusable.
int UICurveEditor::getPointAt(const VeltoCore::SVector2D& svPoint, bool bSkipEnds)
{
    VeltoCore::Mutex::Guard guard(myLock);
    refreshGeometryLocked();
    if(!getIsPlotUsableLocked())
        return -1;
    float fHalf = VeltoCore::upToScreen(4);
    int iSkip = bSkipEnds ? 1 : 0;
    int iCount = myDisplayCurve.getNumPoints();
    for(int i = iSkip; i < iCount - iSkip; i++)
    {
        VeltoCore::SVector2D svHandle = myDisplayCurve.getPoint(i);
        float fX = svHandle.x + myOrigin.x;
        float fY = svHandle.y + myOrigin.y;
        if(svPoint.x >= fX - fHalf && svPoint.x <= fX + fHalf && svPoint.y >= fY - fHalf && svPoint.y <= fY + fHalf)
            return myDisplayCurve.getPointId(i);
    }
    return -1;
}

// --- Drawing ----------------------------------------------------------------------------

void UICurveEditor::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    Window* pWindow = getParentWindow();
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    if(pCache)
    {
        VeltoCore::TRect2D<float> rcGlobal;
        getGlobalRectangle(rcGlobal);
        {
            VeltoCore::Mutex::Guard guard(myLock);
            refreshGeometryLocked();
            // Points are translated into a member vector, which the cache receives by pointer.
            myTranslatedPoints.resize(myDrawnPoints.size());
            for(size_t i = 0; i < myDrawnPoints.size(); i++)
                myTranslatedPoints[i] = VeltoCore::SVector2D(myDrawnPoints[i].x + myOrigin.x, myDrawnPoints[i].y + myOrigin.y);
            if(!myTranslatedPoints.empty())
                pCache->addTexturedLine(&myTranslatedPoints, "selLineSmoothAnim", fOpacity, VeltoCore::upToScreen(1), true, false, 1.0f, 1.0f,
                                        0.0f, nullptr);
            if(getIsPlotUsableLocked())
                for(int i = 0; i < myDisplayCurve.getNumPoints(); i++)
                {
                    VeltoCore::SVector2D svHandle = myDisplayCurve.getPoint(i);
                    // The selected point is drawn with a different sprite.
                    const char* pcsSprite = myDisplayCurve.getPointId(i) == mySelectedPoint ? "tinyElems:8" : "tinyElems:5";
                    pCache->addSprite(pcsSprite, svHandle.x + myOrigin.x, svHandle.y + myOrigin.y, fOpacity, 0.0f, 1.0f, 0.0f, false,
                                      nullptr);
                }
        }
        // The axes are drawn after the lock is released.
        drawPlotAxes(pCache, rcGlobal);
    }
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

// --- Input ------------------------------------------------------------------------------

void UICurveEditor::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    if(!myIsEnabled || vecTouches.empty())
        return;
    // The fields' identifiers find the editor through its window, which
    // may not have been known when the tree was initialised.
    setChildTargetIdentifiers();
    VeltoCore::SVector2D svTouch(vecTouches[0].x, vecTouches[0].y);
    // getPointAt takes the lock itself, so it runs before the guarded block.
    int iHit = getPointAt(svTouch, false);
    VeltoCore::SVector2D svNew;
    bool bAdd = false;
    if(iHit < 0)
    {
        VeltoCore::Mutex::Guard guard(myLock);
        VeltoCore::TRect2D<float> rcPlot(myPlotRect.x + myOrigin.x, myPlotRect.y + myOrigin.y, myPlotRect.width, myPlotRect.height);
        // A miss adds a point only inside the plot, and only when the conversion works.
        bAdd = rcPlot.contains(svTouch.x, svTouch.y) && convertLocked(svTouch, svNew);
    }
    // One undo step per drag; the item captures the curve before it changes.
    // A press that neither hits nor adds a point changes nothing and opens
    // no step.
    finishUndo();
    if(iHit >= 0 || bAdd)
        myUndoBlockId = addUndoItemForSelfChange();

    int iDragged = iHit;
    {
        VeltoCore::Mutex::Guard guard(myLock);
        // A press that hits nothing also clears the selection.
        myIsInterior = false;
        if(bAdd)
        {
            // The new point gets a fresh id, which the drag and the selection then use.
            iDragged = myCurve.insertPoint(svNew, true, -1);
            myNeedsRefit = true;
        }
        myDraggedPoint = iDragged;
        if(iDragged >= 0)
        {
            int iIndex = myCurve.getIndexById(iDragged);
            // End points keep their x during moves, and only interior points can be dragged out;
            // myIsFirst picks which end.
            myIsInterior = iIndex >= 1 && iIndex < myCurve.getNumPoints() - 1;
            myIsFirst = iIndex == 0;
        }
        mySelectedPoint = iDragged;
    }
    if(iDragged >= 0)
        if(UIPlane* pPlane = getUIPlane())
            pPlane->setCaptureElement(this);
    updateUiForPointId(iDragged);
    if(iDragged >= 0)
        handleTargetElementUpdate(false, true);
}

void UICurveEditor::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    if(myDraggedPoint < 0 || vecTouches.empty())
        return;
    // The editor captures the pointer for the drag, so leaving and coming
    // back are seen here as well as through the plane's leave and enter.
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    if(!rcGlobal.contains(vecTouches[0].x, vecTouches[0].y))
    {
        dragOut();
        return;
    }
    if(dragBackIn(vecTouches))
        return;
    bool bMoved = false;
    {
        VeltoCore::Mutex::Guard guard(myLock);
        refreshGeometryLocked();
        VeltoCore::SVector2D svPoint;
        if(convertLocked(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), svPoint))
        {
            // End points stay at x 0 or 1 and move only up and down.
            if(!myIsInterior)
                svPoint.x = myIsFirst ? 0.0f : 1.0f;
            bMoved = myCurve.movePointById(myDraggedPoint, svPoint, true);
            myNeedsRefit = true;
        }
    }
    if(!bMoved)
        return;
    updateUiForPointId(mySelectedPoint);
    handleTargetElementUpdate(true, true);
}

void UICurveEditor::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    dragOut();
}

void UICurveEditor::onMouseEnter(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseEnter(vecTouches);
    dragBackIn(vecTouches);
}

// Only an interior point being dragged is removed. myDraggedPoint keeps its id, so dragBackIn can
// put it back.
void UICurveEditor::dragOut()
{
    if(myDraggedPoint < 0 || !myIsInterior)
        return;
    bool bRemoved = false;
    {
        VeltoCore::Mutex::Guard guard(myLock);
        bRemoved = myCurve.removePointById(myDraggedPoint);
        if(bRemoved)
        {
            myNeedsRefit = true;
            mySelectedPoint = -1;
        }
    }
    if(!bRemoved)
        return;
    updateUiForPointId(-1);
    handleTargetElementUpdate(true, true);
}

bool UICurveEditor::dragBackIn(std::vector<STouchInfo>& vecTouches)
{
    // Reinserts the dragged point under its old id once it is no longer in the curve. Returns true
    // only in that case, so onMouseMove skips the ordinary move for that event.
    if(myDraggedPoint < 0 || !myIsInterior || vecTouches.empty())
        return false;
    bool bInserted = false;
    {
        VeltoCore::Mutex::Guard guard(myLock);
        refreshGeometryLocked();
        VeltoCore::SVector2D svPoint;
        if(myCurve.getIndexById(myDraggedPoint) < 0 && convertLocked(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), svPoint))
            bInserted = myCurve.insertPoint(svPoint, true, myDraggedPoint) == myDraggedPoint;
        if(bInserted)
        {
            myNeedsRefit = true;
            mySelectedPoint = myDraggedPoint;
        }
    }
    if(!bInserted)
        return false;
    updateUiForPointId(mySelectedPoint);
    handleTargetElementUpdate(true, true);
    return true;
}

void UICurveEditor::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    // Sends a final target update with false, while the drag's moves pass true. A point that was
    // dragged out and released there stays removed.
    if(myDraggedPoint >= 0)
        handleTargetElementUpdate(false, true);
    myDraggedPoint = -1;
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    // The drag's undo block is closed after the release.
    finishUndo();
}

// Ends the open block, if any, in the parent window's undo manager. onPressed calls it first, so a
// leftover block is closed before a new one opens.
void UICurveEditor::finishUndo()
{
    if(myUndoBlockId < 0)
        return;
    UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, getParentWindow(), nullptr, nullptr);
    myUndoBlockId = -1;
}

// --- Number fields ----------------------------------------------------------------------

UIElement* UICurveEditor::findSiblingField(const char* pcsSibling) const
{
    UIElement* pParent = getParentElement();
    UIElement* pSibling = pParent ? pParent->getChildById(pcsSibling, false, true) : nullptr;
    return pSibling;
}

// An element counts as inside itself, and a null container gives false.
bool UICurveEditor::getIsInside(UIElement* pElement, UIElement* pContainer)
{
    for(UIElement* pWalk = pElement; pWalk && pContainer; pWalk = pWalk->getParentElement())
        if(pWalk == pContainer)
            return true;
    return false;
}

void UICurveEditor::setChildTargetIdentifiers()
{
    // Makes each field's number box send its edits to this editor.
    for(const char* pcsSibling : {g_pcsInputField, g_pcsOutputField})
        if(UIElement* pSibling = findSiblingField(pcsSibling))
            if(UIElement* pBox = pSibling->getChildById(g_pcsNumberBox, true, true))
                pBox->setTargetUiElem(this);
}

// Input is enabled only for an interior point, and output for any existing point; an unknown id or
// -1 disables both and leaves their text. The fields show truncated bytes, so x 0.5 gives 127.
void UICurveEditor::updateUiForPointId(int iId)
{
    bool bHavePoint = false;
    bool bInterior = false;
    VeltoCore::SVector2D svPoint;
    if(iId >= 0)
    {
        VeltoCore::Mutex::Guard guard(myLock);
        int iIndex = myCurve.getIndexById(iId);
        if(iIndex >= 0)
        {
            bHavePoint = true;
            bInterior = iIndex >= 1 && iIndex < myCurve.getNumPoints() - 1;
            svPoint = myCurve.getPoint(iIndex);
        }
    }
    UIElement* pInput = findSiblingField(g_pcsInputField);
    UIElement* pOutput = findSiblingField(g_pcsOutputField);
    if(pInput)
        pInput->setIsEnabledRecursive(bHavePoint && bInterior);
    if(pOutput)
        pOutput->setIsEnabledRecursive(bHavePoint);
    if(!bHavePoint)
        return;
    // The fields name the editor as their target: setting them would come
    // straight back as a typed value (rounded to 0..255), so the callback is
    // held off meanwhile.
    bool bSavedInCallback = myIsInCallback;
    myIsInCallback = true;
    if(UIElement* pBox = pInput ? pInput->getChildById(g_pcsNumberBox, true, true) : nullptr)
        pBox->setNumericValue(static_cast<float>(static_cast<int>(svPoint.x * 255.0f)), VeltoCore::UnitNone, false);
    if(UIElement* pBox = pOutput ? pOutput->getChildById(g_pcsNumberBox, true, true) : nullptr)
        pBox->setNumericValue(static_cast<float>(static_cast<int>(svPoint.y * 255.0f)), VeltoCore::UnitNone, false);
    myIsInCallback = bSavedInCallback;
}

void UICurveEditor::onRefreshStoredValueFromUICallback(UIElement* pSource, bool bFlag)
{
    // Ignores edits made by updateUiForPointId and any edit made while nothing is selected.
    if(!pSource || myIsInCallback || mySelectedPoint < 0)
        return;
    bool bInput = getIsInside(pSource, findSiblingField(g_pcsInputField));
    // A field inside the input group is never also treated as output.
    bool bOutput = !bInput && getIsInside(pSource, findSiblingField(g_pcsOutputField));
    auto* pField = dynamic_cast<UITextFieldElement*>(pSource);
    if(!pField || (!bInput && !bOutput))
        return;
    float fTyped = pField->getNumericValue(VeltoCore::UnitNone, UITextFieldElement::NoValue);
    if(fTyped == UITextFieldElement::NoValue || !std::isfinite(fTyped))
        return;
    // Typed values are 0..255 whatever the field allows.
    float fValue = std::clamp(fTyped, 0.0f, 255.0f) / 255.0f;
    myIsInCallback = true;
    bool bMoved = false;
    {
        VeltoCore::Mutex::Guard guard(myLock);
        int iIndex = myCurve.getIndexById(mySelectedPoint);
        if(iIndex >= 0)
        {
            VeltoCore::SVector2D svPoint = myCurve.getPoint(iIndex);
            bool bInterior = iIndex >= 1 && iIndex < myCurve.getNumPoints() - 1;
            // An input edit on an end point leaves the point as it was, though it is still passed
            // to movePointById.
            if(bInput && bInterior)
                svPoint.x = fValue;
            else if(bOutput)
                svPoint.y = fValue;
            bMoved = myCurve.movePointById(mySelectedPoint, svPoint, true);
            myNeedsRefit = true;
        }
    }
    if(bMoved)
        handleTargetElementUpdate(bFlag, true);
    myIsInCallback = false;
}

void UICurveEditor::updateOwnData(SUpdateInfo& rInfo)
{
    IGenericIdentifier* pTarget = getTargetIdentifier();
    // Stored values are pulled in only for the two update reasons checked, while the fields are
    // resynced on every update.
    if(pTarget && pTarget->isValid() && (rInfo.myReason == 1031 || rInfo.myReason == 1032))
        pTarget->refreshUIFromStoredValue(this);
    updateUiForPointId(mySelectedPoint);
}

} // namespace VeltoUI
