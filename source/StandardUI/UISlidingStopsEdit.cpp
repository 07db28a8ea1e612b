/*
 * Edits a row of stops laid along a horizontal area. A press selects stops and captures the mouse,
 * a move shifts every selected stop by the horizontal drag divided by the area width, and a
 * release may add a stop after a short click or remove the selection after a vertical pull. Arrow
 * keys nudge the selected stops and forward delete removes them. Each gesture or key action opens
 * at most one undo block on the linked element and closes it in finishUndo. Subclasses supply
 * addition, deletion, drawing and value hooks, and the defaults here allow and draw nothing.
 */
#include "StandardUI/UISlidingStopsEdit.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "Rendering/DrawingCache.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// The distance through the fast inverse square root (one Newton step), as
// the editor has always measured a click's movement.
float stopsFastDistance(const VeltoCore::SVector2D& svA, const VeltoCore::SVector2D& svB)
{
    float fDx = svA.x - svB.x;
    float fDy = svA.y - svB.y;
    float fSquared = fDx * fDx + fDy * fDy;
    // A zero or NaN squared length returns 0 before the bit trick, so a click with no movement
    // measures as exactly 0.
    if(!(fSquared > 0.0f))
        return 0.0f;
    uint32_t iBits = 0;
    std::memcpy(&iBits, &fSquared, sizeof(iBits));
    iBits = 0x5F375A86u - (iBits >> 1);
    float fInverse = 0.0f;
    std::memcpy(&fInverse, &iBits, sizeof(fInverse));
    fInverse = fInverse * (1.5f - 0.5f * fSquared * fInverse * fInverse);
    // The reciprocal of the approximate inverse root gives an approximate distance, which is only
    // compared against the click threshold.
    return 1.0f / fInverse;
}

// The four constants are in device-independent units and go through upToScreen before use, except
// the removing opacity, which is a plain factor.
constexpr float g_fStopsSize = 20.0f;
constexpr float g_fStopsRemoveDistance = 20.0f;
constexpr float g_fStopsClickDistance = 3.0f;
constexpr float g_fStopsRemovingOpacity = 0.45f;
} // namespace

UISlidingStopsEdit::UISlidingStopsEdit(UIPlane* pPlane) : UIElement(pPlane)
{
    // The qualified call runs this class's setup, so the flags and -1 sentinels are set before any
    // event arrives.
    UISlidingStopsEdit::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UISlidingStopsEdit::~UISlidingStopsEdit()
{
    // The element owns its stops; onDeallocated also deletes them, and the cleared vector makes
    // this second pass do nothing.
    deleteAllStops();
}

void UISlidingStopsEdit::deleteAllStops()
{
    for(UISliderStop* pStop : myStops)
        delete pStop;
    // Clearing after the deletes leaves no dangling pointers, so calling this twice never deletes
    // a stop twice.
    myStops.clear();
}

void UISlidingStopsEdit::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myIsRefreshing = false;
    myDragBegan = false;
    myHadSelection = false;
    myWillRemove = false;
    // Holds the pressed stop's data id rather than its index; -1 means the press hit no stop.
    myPressedStop = -1;
    // -1 means no undo block is open; ensureUndoStarted and finishUndo both test this sentinel.
    myUndoBlockId = -1;
}

void UISlidingStopsEdit::onDeallocated()
{
    // Closes any undo block still open from an unfinished gesture before the stops go away.
    finishUndo();
    deleteAllStops();
    UIElement::onDeallocated();
}

int UISlidingStopsEdit::getElemType() const
{
    return UiElemSlidingStopsEdit;
}

bool UISlidingStopsEdit::getAllowKeepingFocus()
{
    return true;
}

// --- Defaults of the subclass's operations ----------------------------------------------

bool UISlidingStopsEdit::getAllowStopAddition()
{
    return false;
}

bool UISlidingStopsEdit::getAllowStopDeletion()
{
    return false;
}

bool UISlidingStopsEdit::getIsPointInAdditionRegion(const VeltoCore::SVector2D& /*svPoint*/)
{
    return false;
}

void UISlidingStopsEdit::removeStopCallback(UISliderStop* /*pStop*/)
{
}

void UISlidingStopsEdit::addNewStop(float /*fPosition*/, VeltoCore::SVector2D /*svPoint*/)
{
}

void UISlidingStopsEdit::drawCustomStopInnerContents(UISliderStop* /*pStop*/, const VeltoCore::SVector2D& /*svCenter*/, float /*fOpacity*/)
{
}

bool UISlidingStopsEdit::nudgeStopValue(UISliderStop* /*pStop*/, float /*fDelta*/)
{
    return false;
}

void UISlidingStopsEdit::onStopDoubleClicked(UISliderStop* /*pStop*/, std::vector<STouchInfo>& /*vecTouches*/)
{
}

void UISlidingStopsEdit::onUndoBegan()
{
}

// --- Stops and selection ----------------------------------------------------------------

void UISlidingStopsEdit::getStopRectangle(UISliderStop* pStop, VeltoCore::TRect2D<float>& rOut)
{
    // Each stop's hit and draw box is a square of 20 units scaled to the screen, centred on the
    // point the subclass reports.
    VeltoCore::SVector2D svSize(VeltoCore::upToScreen(g_fStopsSize), VeltoCore::upToScreen(g_fStopsSize));
    VeltoCore::SVector2D svCenter;
    getStopCenter(pStop, svSize, svCenter);
    rOut = VeltoCore::TRect2D<float>(svCenter.x - svSize.x * 0.5f, svCenter.y - svSize.y * 0.5f, svSize.x, svSize.y);
}

int UISlidingStopsEdit::getStopAt(const VeltoCore::SVector2D& svPoint)
{
    // Returns the first stop in vector order whose box holds the point, edges included, so
    // overlapping stops resolve to the lower index.
    for(size_t i = 0; i < myStops.size(); i++)
    {
        VeltoCore::TRect2D<float> rcStop;
        getStopRectangle(myStops[i], rcStop);
        if(svPoint.x >= rcStop.x && svPoint.x <= rcStop.x + rcStop.width && svPoint.y >= rcStop.y && svPoint.y <= rcStop.y + rcStop.height)
            return static_cast<int>(i);
    }
    return -1;
}

SlidingStopsSelectionType UISlidingStopsEdit::getSelectionType(int& rIndex) const
{
    rIndex = -1;
    int iCount = 0;
    for(size_t i = 0; i < myStops.size(); i++)
        if(myStops[i]->myIsSelected)
        {
            iCount++;
            rIndex = static_cast<int>(i);
        }
    // rIndex is meaningful only for a single selection; with two selected stops the loop leaves it
    // at the second, and it is reset to -1 here.
    if(iCount == 1)
        return SlidingStopsSelectionOne;
    rIndex = -1;
    return iCount == 0 ? SlidingStopsSelectionNone : SlidingStopsSelectionMany;
}

void UISlidingStopsEdit::deselectAllStops()
{
    for(UISliderStop* pStop : myStops)
        pStop->myIsSelected = false;
}

bool UISlidingStopsEdit::removeSelected()
{
    if(!getAllowStopDeletion())
        return false;
    bool bRemoved = false;
    // Walks backwards so erasing index i never shifts a stop that has not yet been visited.
    for(size_t i = myStops.size(); i-- > 0;)
    {
        UISliderStop* pStop = myStops[i];
        if(!pStop->myIsSelected)
            continue;
        // The subclass hook sees the stop before it is deleted.
        removeStopCallback(pStop);
        delete pStop;
        myStops.erase(myStops.begin() + static_cast<long>(i));
        bRemoved = true;
    }
    if(bRemoved)
        refreshSelectedStopRelatedUI(false);
    return bRemoved;
}

void UISlidingStopsEdit::refreshSelectedStopRelatedUI(bool bFlag)
{
    // The flag is true only while refreshStopRelatedUI runs.
    myIsRefreshing = true;
    int iIndex = -1;
    SlidingStopsSelectionType eSelection = getSelectionType(iIndex);
    refreshStopRelatedUI(iIndex >= 0 ? myStops[static_cast<size_t>(iIndex)] : nullptr, eSelection, bFlag);
    myIsRefreshing = false;
}

// --- Undo -------------------------------------------------------------------------------

void UISlidingStopsEdit::ensureUndoStarted()
{
    // An open block is reused, so a drag or key action that calls this many times still yields one
    // undo step.
    if(myUndoBlockId >= 0)
        return;
    UIElement* pLinked = getLinkedToElementWithValidTarget();
    // No block is opened without a linked element or when the undo manager refuses one, and
    // myUndoBlockId then stays -1.
    if(!pLinked || !UndoManager::canAcceptNewUndoNow(nullptr, pLinked->getParentWindow()))
        return;
    myUndoBlockId = pLinked->addUndoItemForSelfChange();
    if(myUndoBlockId >= 0)
        onUndoBegan();
}

void UISlidingStopsEdit::finishUndo()
{
    // Returns early when nothing is open, which makes repeated calls, such as the one in
    // onMouseLeave after onReleasedCommon, do nothing.
    if(myUndoBlockId < 0)
        return;
    UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, getParentWindow(), nullptr, nullptr);
    myUndoBlockId = -1;
}

// --- Pointer ----------------------------------------------------------------------------

void UISlidingStopsEdit::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    ensureUndoStarted();
    myDragBegan = false;
    myWillRemove = false;
    int iIndex = -1;
    // Recorded before this press changes the selection, so a click that only clears the selection
    // does not also add a stop on release.
    myHadSelection = getSelectionType(iIndex) != SlidingStopsSelectionNone;
    myPressedStop = -1;
    if(vecTouches.empty())
        return;
    myPressPos = VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y);
    KeyManager* pKeys = KeyManager::getInstance();
    bool bCommand = pKeys->getIsModifierKeyDown(SilentKeyCommand, false);
    bool bAlt = pKeys->getIsModifierKeyDown(SilentKeyAlt, false);
    int iHit = getStopAt(myPressPos);
    if(iHit < 0)
    {
        // Clicking empty space clears the selection unless Command or Alt is held.
        if(!bCommand && !bAlt)
            deselectAllStops();
    }
    else
    {
        UISliderStop* pStop = myStops[static_cast<size_t>(iHit)];
        if(UIPlane* pPlane = getUIPlane())
            pPlane->setCaptureElement(this);
        myPressedStop = pStop->myDataStopId;
        if(pStop->myIsSelected)
        {
            // Command on a selected stop toggles it off; without Command a selected stop stays
            // selected so the whole group can be dragged.
            if(bCommand)
                pStop->myIsSelected = false;
        }
        else
        {
            // Without Command the hit stop becomes the only selection, and with Command it is
            // added to the existing one.
            if(!bCommand)
                deselectAllStops();
            pStop->myIsSelected = true;
        }
    }
    refreshSelectedStopRelatedUI(false);
}

void UISlidingStopsEdit::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    float fWidth = getGradAreaWidth();
    // Nothing moves when the area has no width or no button is held, which also prevents division
    // by zero.
    if(!(fWidth > 0.0f) || vecTouches.empty() || !myIsPressed)
        return;
    VeltoCore::SVector2D svTouch(vecTouches[0].x, vecTouches[0].y);
    // Only horizontal movement shifts stops: with a width of 200 and a 50-pixel drag, fDelta is
    // 0.25 of the area.
    float fDelta = (svTouch.x - myPressPos.x) / fWidth;
    bool bMoved = false;
    for(UISliderStop* pStop : myStops)
    {
        if(!pStop->myIsSelected)
            continue;
        // The drag-begin event is sent once per gesture and only when there is a linked element
        // with a valid target.
        if(!myDragBegan && getLinkedToElementWithValidTarget())
        {
            myDragBegan = true;
            EventManager::getInstance()->sendEvent(evValueDragBegin, this);
        }
        // A negative start value is the unset sentinel; the first move records the stop's position
        // so later moves offset from it instead of accumulating.
        if(pStop->myDragStartValue < 0.0f)
            pStop->myDragStartValue = getStopPos(pStop);
        moveStopTo(pStop, pStop->myDragStartValue + fDelta);
        bMoved = true;
    }
    if(bMoved)
    {
        refreshSelectedStopRelatedUI(true);
        handleTargetElementUpdate(true, true);
        if(myDragBegan)
        {
            IGenericIdentifier* pIdentifier = getTargetIdentifier();
            EventManager::getInstance()->sendEvent(evValueDragMove,
                                                   pIdentifier ? static_cast<VeltoCore::IBaseObject*>(pIdentifier->getIdentifierTarget()) : nullptr);
        }
    }
    // Updated on every move so postRender can fade the selection while the pull is far enough to
    // remove it.
    myWillRemove = getWillRemoveSelected(svTouch, bMoved);
}

bool UISlidingStopsEdit::getWillRemoveSelected(const VeltoCore::SVector2D& svPoint, bool bFlag)
{
    // With deletion allowed, a pressed stop and movement, the pull must reach 20 units vertically;
    // at density 1, a touch 25 pixels below the press qualifies.
    return getAllowStopDeletion() && myPressedStop >= 0 && bFlag &&
           std::fabs(svPoint.y - myPressPos.y) >= VeltoCore::upToScreen(g_fStopsRemoveDistance);
}

void UISlidingStopsEdit::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    onReleasedCommon(vecTouches, bEndedDragDrop);
}

void UISlidingStopsEdit::onMouseEnter(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseEnter(vecTouches);
}

void UISlidingStopsEdit::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    onReleasedCommon(vecTouches, false);
    UIElement::onMouseLeave(vecTouches);
    finishUndo();
}

void UISlidingStopsEdit::onReleasedCommon(std::vector<STouchInfo>& vecTouches, bool /*bEndedDragDrop*/)
{
    UIPlane* pPlane = getUIPlane();
    // Capture is released only if this element still holds it.
    if(pPlane && pPlane->getCaptureElement() == this)
        pPlane->setCaptureElement(nullptr);
    for(UISliderStop* pStop : myStops)
        pStop->myDragStartValue = -1.0f;
    bool bChanged = false;
    if(!vecTouches.empty())
    {
        VeltoCore::SVector2D svTouch(vecTouches[0].x, vecTouches[0].y);
        int iHit = getStopAt(svTouch);
        int iIndex = -1;
        SlidingStopsSelectionType eSelection = getSelectionType(iIndex);
        float fWidth = getGradAreaWidth();
        // A stop is added only for a click that moved less than 3 units, started and ended with no
        // selection, hit no stop and lies in the subclass's addition region.
        if(eSelection == SlidingStopsSelectionNone && iHit < 0 && !myHadSelection && fWidth > 0.0f &&
           stopsFastDistance(myPressPos, svTouch) < VeltoCore::upToScreen(g_fStopsClickDistance) && getIsPointInAdditionRegion(svTouch))
        {
            float fPosition = (svTouch.x - getGradAreaStartX()) / fWidth;
            // A slight overshoot is accepted and clamped: a position of -0.05 adds at 0 and 1.1
            // adds at 1, while 1.2 is ignored.
            if(fPosition >= -0.1f && fPosition <= 1.1f && getAllowStopAddition())
            {
                addNewStop(std::fmin(1.0f, std::fmax(0.0f, fPosition)), svTouch);
                refreshSelectedStopRelatedUI(false);
                bChanged = true;
            }
        }
        // Removal on release uses the same pull test as the fade, so what appears faded is what
        // gets removed.
        if(getWillRemoveSelected(svTouch, eSelection != SlidingStopsSelectionNone) && removeSelected())
            bChanged = true;
    }
    if(bChanged)
        handleTargetElementUpdate(false, true);
    myWillRemove = false;
    finishUndo();
    // Once per drag: leaving after the release ends nothing more.
    if(myDragBegan)
    {
        myDragBegan = false;
        EventManager::getInstance()->sendEvent(evValueDragEnd, this);
    }
}

void UISlidingStopsEdit::onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    // A double click that ended a drag and drop is ignored.
    if(bEndedDragDrop || vecTouches.empty())
        return;
    int iHit = getStopAt(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y));
    if(iHit >= 0)
        onStopDoubleClicked(myStops[static_cast<size_t>(iHit)], vecTouches);
}

// --- Keys -------------------------------------------------------------------------------

bool UISlidingStopsEdit::nudgeStop(UISliderStop* pStop, KeyMeaningType eMeaning, float fAmount)
{
    if(eMeaning == KeyMeaningRight || eMeaning == KeyMeaningLeft)
    {
        ensureUndoStarted();
        // fAmount is in hundredths of the area, so 1 moves a stop by 0.01 and Shift's 10 by 0.1.
        moveStopTo(pStop, getStopPos(pStop) + fAmount / 100.0f);
        return true;
    }
    if(eMeaning == KeyMeaningUp || eMeaning == KeyMeaningDown)
    {
        ensureUndoStarted();
        // Up and down go to the subclass's value hook, which decides whether anything changed.
        return nudgeStopValue(pStop, fAmount / 100.0f);
    }
    return false;
}

bool UISlidingStopsEdit::onKeyUp(int iKey, bool /*bCommand*/, bool /*bAlt*/, bool bShift, bool /*bControl*/)
{
    // The key is mapped with no modifiers, so Shift affects only the step size.
    auto eMeaning = static_cast<KeyMeaningType>(KeyManager::getInstance()->mapKey(iKey, false, false, false));
    if(eMeaning == KeyMeaningRight || eMeaning == KeyMeaningUp || eMeaning == KeyMeaningLeft || eMeaning == KeyMeaningDown)
    {
        float fAmount = (eMeaning == KeyMeaningRight || eMeaning == KeyMeaningUp) ? 1.0f : -1.0f;
        if(bShift)
            fAmount *= 10.0f;
        bool bAny = false;
        for(UISliderStop* pStop : myStops)
            if(pStop->myIsSelected && nudgeStop(pStop, eMeaning, fAmount))
                bAny = true;
        if(bAny)
        {
            refreshSelectedStopRelatedUI(false);
            handleTargetElementUpdate(false, true);
        }
        // Each key release is its own undo step, closed here whether or not a stop moved.
        finishUndo();
        return bAny;
    }
    if(eMeaning == KeyMeaningForwardDelete)
    {
        ensureUndoStarted();
        bool bRemoved = removeSelected();
        if(bRemoved)
            handleTargetElementUpdate(false, true);
        finishUndo();
        return bRemoved;
    }
    return false;
}

// --- Drawing and refresh ----------------------------------------------------------------

void UISlidingStopsEdit::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    if(DrawingCache* pCache = getDrawingCache())
    {
        std::string strSprite;
        std::string strText;
        VeltoCore::SVector2D svTextOffset;
        getInnerTextOffset(svTextOffset);
        for(UISliderStop* pStop : myStops)
        {
            VeltoCore::TRect2D<float> rcStop;
            getStopRectangle(pStop, rcStop);
            VeltoCore::SVector2D svCenter(rcStop.x + rcStop.width * 0.5f, rcStop.y + rcStop.height * 0.5f);
            // Selected stops are drawn at 45 percent of the opacity while removal is pending.
            float fStopOpacity = (pStop->myIsSelected && myWillRemove) ? fOpacity * g_fStopsRemovingOpacity : fOpacity;
            if(pStop->myIsSelected)
                pStop->getSelectedAnim(strSprite);
            else
                pStop->getDeselectedAnim(strSprite);
            pCache->addSprite(strSprite.c_str(), svCenter.x, svCenter.y, fStopOpacity, 0.0f, fScale, 0.0f, false, nullptr);
            // 8 units: the smallest size at which "100%" stays legible on
            // a screen of density 1 (its marker must be wide enough).
            if(getStopText(pStop, strText))
                pCache->addText(strText.c_str(), "ftMainFontTiny", static_cast<int>(VeltoCore::upToScreen(8)), svCenter.x + svTextOffset.x,
                                svCenter.y + svTextOffset.y, Color(0.8f, 0.8f, 0.8f, fStopOpacity), HorAlignCenter, VertAlignCenter, 0.0f,
                                nullptr, nullptr, nullptr, 0.0f, 1.0f, false, nullptr, BlendModeNormal, false);
            else
                drawCustomStopInnerContents(pStop, svCenter, fStopOpacity);
        }
    }
    // The stops are drawn before the base class's post-render work.
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

void UISlidingStopsEdit::updateOwnData(SUpdateInfo& rInfo)
{
    // The stored value is pulled back into the editor only for these two update reasons; the
    // selection UI is refreshed for every update.
    if(getHaveValidTargetElement() && (rInfo.myReason == 1031 || rInfo.myReason == 1032))
        getTargetIdentifier()->refreshUIFromStoredValue(this);
    refreshSelectedStopRelatedUI(false);
}

} // namespace VeltoUI
