// The zoom window: zoom and pan, their conversions, touch input (drag,
// pinch, fling, spring), ticks and drawing.
//
// Sections: construction; zoom; pan; conversions; input; ticks; drawing.

#include "StandardUI/UIZoomWindowElement.h"

#include <algorithm>
#include <cmath>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Beziers/FastGeometry.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UISliderElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// Duration of every zoom animation and of both axes of an animated pan, on the UI clock.
constexpr float g_fZoomAnimSeconds = 0.1f;
// Smallest zoom change worth animating. It is also the floor for fling length and fling speed.
constexpr float g_fZoomEpsilon = 1e-6f;
// Drag threshold in unscaled units, scaled by upToScreen. A finger must move farther than this
// from its first point before panning starts.
constexpr float g_fZoomScrollTolerance = 4.0f;
// Floor on the pinch finger distance. It keeps the zoom ratio in onMouseMove from dividing by a
// near-zero start distance.
constexpr float g_fZoomMinPinchDistance = 10.0f;
// Fling speed is multiplied by this every tick: 10 becomes 9, then 8.1.
constexpr float g_fZoomFlingDecay = 0.9f;
// Each tick the spring removes this fraction of the overshoot. A pan of -11 against a padding of 0
// moves by +4.
constexpr float g_fZoomSpringDivisor = 2.75f;
// The speed that lets the spring pull an overscrolled pan back.
constexpr float g_fZoomSpringSpeed = 0.1f;
// A fling speed at or below this is set to exactly zero.
constexpr float g_fZoomRestingSpeed = 1.1920929e-7f;
// Trail capacity. The fling only looks at the newest few points.
constexpr int g_iZoomTrailPoints = 128;
// A pointer that rested this many ticks before the release starts no fling.
constexpr int64_t g_iZoomFlingRestTicks = 2;
} // namespace

// ==========================================================================
// Construction
// ==========================================================================

UIZoomWindowElement::UIZoomWindowElement(UIPlane* pPlane) : UIElement(pPlane)
{
    // Construction and a later onAllocated call leave the element in the same state.
    UIZoomWindowElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIZoomWindowElement::~UIZoomWindowElement() = default;

void UIZoomWindowElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myZoom.setNonAnimValue(1.0f);
    // Pan equals the padding at the left and top limit, so this shows the content's top-left
    // corner.
    getWindowScrollPadding(myPan);
    myContentOffset = VeltoCore::SVector2D(0.0f, 0.0f);
    myPanAnim.setNonAnimValue(0.0f, 0.0f);
    // A non-positive value means no pinch is in progress. The first two-finger move sets a real
    // zoom here.
    myPinchStartZoom = -1.0f;
    myPinchStartDistance = 0.0f;
    // NoDrag in x marks that no drag anchor is set. onMouseMove sets the anchor on the next move.
    myDragStartPan = VeltoCore::SVector2D(NoDrag, 0.0f);
    myFlingSpeed = 0.0f;
    myFlingDirection = VeltoCore::SVector2D(0.0f, 0.0f);
    myIsDragged = false;
    myIsSliderUpdateSuppressed = false;
    myFlingTrail.clear();
    // The trail keeps up to 128 points stamped with the UI clock, which is the clock
    // animateScrollIfNeeded compares against.
    myFlingTrail.setMaxPoints(g_iZoomTrailPoints);
    myFlingTrail.setFadeSpeed(0.0f);
    myFlingTrail.setTrailFreqMult(0);
    myFlingTrail.setClock(ClockUi);
}

int UIZoomWindowElement::getElemType() const
{
    return UiElemZoomWindow;
}

float UIZoomWindowElement::getScrollPixelTolerance()
{
    return VeltoCore::upToScreen(g_fZoomScrollTolerance);
}

void UIZoomWindowElement::onStartShowing()
{
    UIElement::onStartShowing();
    // Each time the element is shown, zoom returns to 1 and pan returns to the top-left limit.
    myZoom.setNonAnimValue(1.0f);
    getWindowScrollPadding(myPan);
    updateRelatedSlider();
}

// ---- Slot defaults ---------------------------------------------------------

bool UIZoomWindowElement::getRenderChildrenInStencilRegion()
{
    return true;
}

void UIZoomWindowElement::setPan(VeltoCore::SVector2D& svPan)
{
    setPanInternal(svPan, true);
}

bool UIZoomWindowElement::getAllowScrollingX()
{
    return true;
}

bool UIZoomWindowElement::getAllowScrollingY()
{
    return true;
}

void UIZoomWindowElement::onZoomAnimationEnded()
{
}

void UIZoomWindowElement::onPanSet(const VeltoCore::SVector2D& /*svPan*/)
{
}

void UIZoomWindowElement::onZoomSet(float /*fZoom*/)
{
}

// With false, every pan is clamped to getMaxPan and the fling spring is active.
bool UIZoomWindowElement::getIsPanningLimitless() const
{
    return false;
}

void UIZoomWindowElement::screenToTargetFinalSpaceSubclass(const VeltoCore::SVector2D& /*svIn*/, float /*fZoom*/, VeltoCore::SVector2D& /*rOut*/)
{
}

// Default padding is zero. A non-zero padding widens the pan range by a band on each side, and the
// limits, slider and spring are all measured from that band.
void UIZoomWindowElement::getWindowScrollPadding(VeltoCore::SVector2D& rOut) const
{
    rOut = VeltoCore::SVector2D(0.0f, 0.0f);
}

// ==========================================================================
// Zoom
// ==========================================================================

float UIZoomWindowElement::getSafeMinZoom()
{
    // A non-positive minimum would allow zero or negative zoom, which screenToWindow divides by.
    // TinyZoom replaces it, and the warning is logged once per element.
    float fMin = getMinZoom();
    if(fMin > 0.0f)
        return fMin;
    if(!myHasReportedZoomLimit)
    {
        myHasReportedZoomLimit = true;
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIZoomWindowElement: '%s' has a minimum zoom of %g; %g is used instead.", getId(),
                               static_cast<double>(fMin), static_cast<double>(TinyZoom));
    }
    return TinyZoom;
}

float UIZoomWindowElement::clampZoom(float fZoom)
{
    float fMin = getSafeMinZoom();
    // Written as !(>=) so that NaN is also replaced by the minimum.
    if(!(fZoom >= fMin))
        fZoom = fMin;
    float fMax = getMaxZoom();
    if(fZoom > fMax)
        fZoom = fMax;
    return fZoom;
}

float UIZoomWindowElement::getZoom() const
{
    return myZoom.getValue();
}

void UIZoomWindowElement::setZoom(float fZoom)
{
    // Max pan grows with zoom, so the pan is clamped again after the zoom changes.
    fZoom = clampZoom(fZoom);
    myZoom.setNonAnimValue(fZoom);
    VeltoCore::SVector2D svPan = myPan;
    setPanInternal(svPan, false);
    onZoomSet(fZoom);
}

void UIZoomWindowElement::animateZoomTo(float fZoom)
{
    fZoom = clampZoom(fZoom);
    float fNow = getZoom();
    // A change too small to see is skipped, so a running animation is not restarted.
    if(std::fabs(fZoom - fNow) < g_fZoomEpsilon)
        return;
    // The animation starts from the current, possibly still animating, value. onTimerTick
    // re-clamps the pan on every tick until it ends.
    myZoom.setAnimation(fNow, fZoom, g_fZoomAnimSeconds, ClockUi, 0, nullptr, 0.0f);
    VeltoCore::SVector2D svPan = myPan;
    setPanInternal(svPan, false);
    onZoomSet(fZoom);
}

bool UIZoomWindowElement::getIsAnimatingZoom() const
{
    return myZoom.getIsAnimating();
}

// ==========================================================================
// Pan
// ==========================================================================

void UIZoomWindowElement::panTo(VeltoCore::SVector2D& svTarget, bool bAnimated, int iEndAction)
{
    if(!bAnimated)
    {
        // An unanimated pan also stops any running pan animation, through setPan.
        setPan(svTarget);
        return;
    }
    // Only the x animation carries the end action and this element as its target, so the action
    // fires once per pan.
    myPanAnim.setAnimationForX(myPan.x, svTarget.x, g_fZoomAnimSeconds, ClockUi, iEndAction, iEndAction != 0 ? this : nullptr, 0.0f);
    myPanAnim.setAnimationForY(myPan.y, svTarget.y, g_fZoomAnimSeconds, ClockUi, 0, nullptr, 0.0f);
}

void UIZoomWindowElement::getMaxPan(VeltoCore::SVector2D& rOut, bool bWithPadding)
{
    VeltoCore::SVector2D svContent;
    getContentSize(svContent);
    float fZoom = getZoom();
    VeltoCore::SVector2D svPadding;
    if(bWithPadding)
        getWindowScrollPadding(svPadding);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // Example: content 1000 wide, zoom 2, padding 10, box 500 gives 2000 + 20 - 500 = 1520.
    // Content 200 wide at zoom 1 gives a negative value, so the range is just the two padding
    // bands, 20.
    rOut.x = std::max(svContent.x * fZoom + 2.0f * svPadding.x - svBox.x, 2.0f * svPadding.x);
    rOut.y = std::max(svContent.y * fZoom + 2.0f * svPadding.y - svBox.y, 2.0f * svPadding.y);
}

void UIZoomWindowElement::clampPanToValidRange(VeltoCore::SVector2D& rPan, bool bWithPadding)
{
    VeltoCore::SVector2D svMax;
    getMaxPan(svMax, bWithPadding);
    // The clamp runs from 0 to the maximum, so the pan can sit inside the padding band. Only the
    // spring pulls it out again.
    rPan.x = std::clamp(rPan.x, 0.0f, svMax.x);
    rPan.y = std::clamp(rPan.y, 0.0f, svMax.y);
}

void UIZoomWindowElement::setPanInternal(VeltoCore::SVector2D& svPan, bool bStopAnimation)
{
    // An axis that cannot scroll keeps its old pan.
    if(getAllowScrollingX())
        myPan.x = svPan.x;
    if(getAllowScrollingY())
        myPan.y = svPan.y;
    // setPan passes true. Ticks pass false so that a pan animation can keep driving the pan.
    if(bStopAnimation)
        myPanAnim.setNonAnimValue(0.0f, 0.0f);
    if(!getIsPanningLimitless())
        clampPanToValidRange(myPan, true);
    onPanSet(myPan);
    // The flag is set by setPanSuppressingSlider and onTimerTick while the slider itself is the
    // source of the change.
    if(!myIsSliderUpdateSuppressed)
        updateRelatedSlider();
}

void UIZoomWindowElement::setPanSuppressingSlider(VeltoCore::SVector2D& svPan, bool bSuppress)
{
    // The flag is saved and restored, so nested suppression survives the inner call.
    bool bWasSuppressed = myIsSliderUpdateSuppressed;
    if(bSuppress)
        myIsSliderUpdateSuppressed = true;
    setPan(svPan);
    myIsSliderUpdateSuppressed = bWasSuppressed;
}

bool UIZoomWindowElement::getIsAtLeftPanLimit()
{
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    // The limits are the inner edges of the padding band, not 0 and the maximum.
    return myPan.x <= svPadding.x;
}

bool UIZoomWindowElement::getIsAtRightPanLimit()
{
    if(getIsPanningLimitless())
        return false;
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    VeltoCore::SVector2D svMax;
    getMaxPan(svMax, true);
    return myPan.x >= svMax.x - svPadding.x;
}

UISliderElement* UIZoomWindowElement::getRelatedSliderElement()
{
    return dynamic_cast<UISliderElement*>(getRelatedSlider(nullptr));
}

void UIZoomWindowElement::updateRelatedSlider()
{
    if(!getIsVisible())
        return;
    UISliderElement* pSlider = getRelatedSliderElement();
    if(!pSlider)
        return;
    VeltoCore::SVector2D svMax;
    getMaxPan(svMax, true);
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    bool bVertical = pSlider->getIsVertical();
    // The slider maps the range between the bands. Max 1520 and padding 10 give a range of 1500,
    // and a pan of 760 gives (760 - 10) / 1500 = 0.5. With no range the slider is hidden.
    float fRange = bVertical ? svMax.y - 2.0f * svPadding.y : svMax.x - 2.0f * svPadding.x;
    float fPan = bVertical ? myPan.y - svPadding.y : myPan.x - svPadding.x;
    float fFraction = fRange > 0.0f ? fPan / fRange : 0.0f;
    pSlider->setValue(std::clamp(fFraction, 0.0f, 1.0f));
    pSlider->setIsVisible(fRange > 0.0f);
}

void UIZoomWindowElement::scrollOnSlider(UISliderElement* pSlider)
{
    if(!pSlider)
        return;
    VeltoCore::SVector2D svMax;
    getMaxPan(svMax, true);
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    VeltoCore::SVector2D svPan = myPan;
    float fValue = pSlider->getValue();
    // This is the inverse of updateRelatedSlider. Slider updates are suppressed so the slider
    // being dragged is not written back.
    if(pSlider->getIsVertical())
        svPan.y = svPadding.y + fValue * (svMax.y - 2.0f * svPadding.y);
    else
        svPan.x = svPadding.x + fValue * (svMax.x - 2.0f * svPadding.x);
    setPanSuppressingSlider(svPan, true);
}

// ==========================================================================
// Conversions
// ==========================================================================

void UIZoomWindowElement::screenToWindow(const VeltoCore::SVector2D& svLocal, VeltoCore::SVector2D& rOut)
{
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    float fZoom = getZoom();
    // The inverse of windowToScreen at scale 1. With pan 100, padding 10, zoom 2 and local x 50 it
    // gives (50 + 100 - 10) / 2 = 70, and windowToScreen maps 70 back to 140 - 100 + 10 = 50.
    rOut.x = (svLocal.x + myPan.x - svPadding.x - myContentOffset.x) / fZoom;
    rOut.y = (svLocal.y + myPan.y - svPadding.y - myContentOffset.y) / fZoom;
}

void UIZoomWindowElement::windowToScreen(const VeltoCore::SVector2D& svContent, VeltoCore::SVector2D& rOut, float fScale)
{
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    float fZoom = getZoom();
    rOut.x = svContent.x * fZoom * fScale - myPan.x + svPadding.x + myContentOffset.x;
    rOut.y = svContent.y * fZoom * fScale - myPan.y + svPadding.y + myContentOffset.y;
}

void UIZoomWindowElement::windowToScreen(const VeltoCore::TRect2D<float>& rIn, VeltoCore::TRect2D<float>& rOut, float fScale)
{
    VeltoCore::SVector2D svFirst;
    VeltoCore::SVector2D svSecond;
    windowToScreen(VeltoCore::SVector2D(rIn.x, rIn.y), svFirst, fScale);
    windowToScreen(VeltoCore::SVector2D(rIn.x + rIn.width, rIn.y + rIn.height), svSecond, fScale);
    // The rectangle is built from the two mapped corners, so fScale scales the size as well as the
    // position.
    rOut = VeltoCore::TRect2D<float>::fromCorners(svFirst.x, svFirst.y, svSecond.x, svSecond.y);
}

void UIZoomWindowElement::computeNewPan(float fZoom, const VeltoCore::SVector2D* pAnchor, float fDx, float fDy, bool bFollowPointer,
                                        VeltoCore::SVector2D& rOut)
{
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // Without an anchor, the target point is the box centre shifted by fDx and fDy.
    VeltoCore::SVector2D svCentre(svBox.x * 0.5f + fDx, svBox.y * 0.5f + fDy);
    VeltoCore::SVector2D svPoint = pAnchor ? *pAnchor : svCentre;
    // The default hook writes nothing, so the point passes through unchanged.
    screenToTargetFinalSpaceSubclass(svPoint, fZoom, svPoint);
    // This pan puts the point at the box centre at the new zoom. A 400x300 box with point (100,
    // 50) at zoom 2 gives (0, -50).
    rOut.x = svPoint.x * fZoom - svBox.x * 0.5f;
    rOut.y = svPoint.y * fZoom - svBox.y * 0.5f;
    Window* pWindow = getParentWindow();
    // When following the pointer, the pan is shifted so the anchor stays under the cursor instead
    // of the centre, and clamping is skipped.
    if(pAnchor && bFollowPointer && pWindow)
    {
        const VeltoCore::SVector2D& svPointer = pWindow->getCursorPos();
        rOut.x -= svPointer.x - svCentre.x;
        rOut.y -= svPointer.y - svCentre.y;
    }
    else
        clampPanToValidRange(rOut, false);
    VeltoCore::SVector2D svPadding;
    getWindowScrollPadding(svPadding);
    rOut.x += svPadding.x;
    rOut.y += svPadding.y;
}

// ==========================================================================
// Input
// ==========================================================================

void UIZoomWindowElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    // Each press starts a new gesture. The pinch, drag and trail state are cleared so a fling uses
    // only points from this press.
    myPinchStartZoom = -1.0f;
    myPinchStartDistance = 0.0f;
    myIsDragged = false;
    myDragStartPan.x = NoDrag;
    myFlingTrail.clear();
    UIElement::onPressed(vecTouches);
}

void UIZoomWindowElement::endTouch(std::vector<STouchInfo>& /*vecTouches*/)
{
    // Only the drag anchor is cleared, so pinch state and the trail remain until the next press or
    // release.
    myDragStartPan.x = NoDrag;
}

void UIZoomWindowElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    if(!getIsPressed() || vecTouches.empty())
        return;
    // With two or more touches, only the first two are used, for pinch zoom.
    if(vecTouches.size() >= 2)
    {
        float fWidth = getNumProp(PropertyWidth);
        float fHeight = getNumProp(PropertyHeight);
        VeltoCore::SVector2D svCentre;
        float fScale = 1.0f;
        getGlobalPosition(svCentre, nullptr, &fScale);
        // Global position is the element's centre, so the top-left is found from the scaled half
        // size.
        VeltoCore::SVector2D svTopLeft(svCentre.x - fWidth * 0.5f * fScale, svCentre.y - fHeight * 0.5f * fScale);
        float fDx = vecTouches[1].x - vecTouches[0].x;
        float fDy = vecTouches[1].y - vecTouches[0].y;
        float fDistance = std::max(std::sqrt(fDx * fDx + fDy * fDy), VeltoCore::upToScreen(g_fZoomMinPinchDistance));
        // The first two-finger move only records the baseline: distance, zoom, pan and the content
        // point under the fingers.
        if(myPinchStartZoom <= 0.0f)
        {
            myPinchStartDistance = fDistance;
            myPinchStartZoom = getZoom();
            myDragStartPan = myPan;
            myPanAnim.setNonAnimValue(0.0f, 0.0f);
            myPinchCenter = VeltoCore::SVector2D((vecTouches[0].x + vecTouches[1].x) * 0.5f - svTopLeft.x,
                                                 (vecTouches[0].y + vecTouches[1].y) * 0.5f - svTopLeft.y);
            screenToWindow(myPinchCenter, myPinchContentPoint);
            return;
        }
        // Zoom follows the ratio of distances. A start zoom of 1 with the distance going from 100
        // to 150 gives 1.5, before clamping.
        float fZoom = clampZoom(fDistance * myPinchStartZoom / myPinchStartDistance);
        myZoom.setNonAnimValue(fZoom);
        onZoomSet(fZoom);
        VeltoCore::SVector2D svPadding;
        getWindowScrollPadding(svPadding);
        // Written directly: the fingers hold the content point under their
        // centre, even past the ends.
        if(getAllowScrollingX())
            myPan.x = myPinchContentPoint.x + svPadding.x - fWidth / (2.0f * fZoom) - (myPinchCenter.x - fWidth * 0.5f) / fZoom;
        if(getAllowScrollingY())
            myPan.y = myPinchContentPoint.y + svPadding.y - fHeight / (2.0f * fZoom) - (myPinchCenter.y - fHeight * 0.5f) / fZoom;
        myPanAnim.setNonAnimValue(0.0f, 0.0f);
        return;
    }
    // After a pinch, single-finger moves are ignored until release or a new press reset the pinch
    // state.
    if(myPinchStartZoom >= 0.0f)
        return;
    const STouchInfo& rTouch = vecTouches.front();
    VeltoCore::SVector2D svTouch(rTouch.x, rTouch.y);
    // Every single-finger move is recorded, including those within the tolerance, so the fling
    // sees the full path.
    myFlingTrail.addPoint(rTouch.x, rTouch.y, Application::getInstance()->getClockValue(ClockUi), true, 0);
    // The first move only sets the anchor and does not pan.
    if(myDragStartPan.x == NoDrag)
    {
        myDragStartPan = myPan;
        myDragStartPoint = svTouch;
        return;
    }
    float fMovedX = svTouch.x - myDragStartPoint.x;
    float fMovedY = svTouch.y - myDragStartPoint.y;
    float fTolerance = getScrollPixelTolerance();
    // Once past the tolerance, the pan follows the finger as start pan + (start point - touch).
    // Dragging 30 px left raises pan.x by 30. myIsDragged then stays set until the next press.
    if(fMovedX * fMovedX + fMovedY * fMovedY > fTolerance * fTolerance)
    {
        myIsDragged = true;
        VeltoCore::SVector2D svPan(myDragStartPoint.x - svTouch.x + myDragStartPan.x, myDragStartPoint.y - svTouch.y + myDragStartPan.y);
        setPan(svPan);
    }
}

void UIZoomWindowElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    // Only a real drag can start a fling or spring. A tap leaves the pan alone.
    if(myIsDragged && !vecTouches.empty())
        animateScrollIfNeeded(vecTouches.front().x, vecTouches.front().y);
    myDragStartPan.x = NoDrag;
    myPinchStartZoom = -1.0f;
    myPinchStartDistance = 0.0f;
}

void UIZoomWindowElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    // Leaving while still pressed ends the drag like a release, so the fling or spring still
    // starts.
    if(myIsDragged && getIsPressed() && !vecTouches.empty())
        animateScrollIfNeeded(vecTouches.front().x, vecTouches.front().y);
    UIElement::onMouseLeave(vecTouches);
    myDragStartPan.x = NoDrag;
}

void UIZoomWindowElement::animateScrollIfNeeded(float fX, float fY)
{
    myFlingSpeed = 0.0f;
    myFlingDirection = VeltoCore::SVector2D(0.0f, 0.0f);
    // The fling: from the newest trail point at least two ticks old to the
    // release point, per tick. None when the pointer rested.
    int64_t iNow = Application::getInstance()->getClockValue(ClockUi);
    // Example: points at ticks 10 to 15 with now at 15. The search stops at the point from tick
    // 13, and the speed is its distance to the release point divided by 2.
    int iCount = myFlingTrail.getNumPoints();
    int iFound = -1;
    for(int i = iCount - 1; i >= 0; i--)
        if(myFlingTrail.getPointTime(i) <= iNow - g_iZoomFlingRestTicks)
        {
            iFound = i;
            break;
        }
    if(iFound >= 0 && iFound != iCount - 1)
    {
        VeltoCore::SVector2D svOld;
        myFlingTrail.getPoint(iFound, svOld);
        // The direction points from the release back to the old point, against the finger's
        // motion, because panning moves opposite to the finger.
        VeltoCore::SVector2D svDirection(svOld.x - fX, svOld.y - fY);
        int64_t iTicks = iNow - myFlingTrail.getPointTime(iFound);
        float fLength = FastGeometry::fastLength(svDirection);
        if(iTicks > 0 && fLength >= g_fZoomEpsilon)
        {
            myFlingDirection = VeltoCore::SVector2D(svDirection.x / fLength, svDirection.y / fLength);
            myFlingSpeed = fLength / static_cast<float>(iTicks);
        }
    }
    // When a fling is running, the spring term in onTimerTick handles any overshoot on its own.
    if(myFlingSpeed >= g_fZoomEpsilon || getIsPanningLimitless())
        return;
    // The band is the padding itself, the same the spring pulls back to.
    VeltoCore::SVector2D svBand;
    getWindowScrollPadding(svBand);
    VeltoCore::SVector2D svMax;
    getMaxPan(svMax, true);
    // When the pan is outside the inner band, it gets a pure spring: a speed with zero direction,
    // which keeps the tick branch running.
    if(myPan.x < svBand.x || myPan.y < svBand.y || myPan.x > svMax.x - svBand.x || myPan.y > svMax.y - svBand.y)
    {
        myFlingSpeed = g_fZoomSpringSpeed;
        myFlingDirection = VeltoCore::SVector2D(0.0f, 0.0f);
    }
}

// ==========================================================================
// Ticks
// ==========================================================================

void UIZoomWindowElement::onTimerTick(int64_t iTick)
{
    int64_t iNow = Application::getInstance()->getClockValue(ClockUi);
    // The tick on which an animation ends still counts, so its final value is applied.
    bool bPanAnimating = myPanAnim.getIsAnimating() || myPanAnim.x().getEndTick() == iNow || myPanAnim.y().getEndTick() == iNow;
    bool bZoomEnds = myZoom.getEndTick() == iNow && myZoom.getClock() == ClockUi;
    bool bZoomAnimating = myZoom.getIsAnimating() || bZoomEnds;
    UISliderElement* pSlider = getRelatedSliderElement();
    // While the slider animates itself, writing to it would fight that animation.
    bool bSuppress = pSlider && pSlider->getIsSliderBeingAnimated();
    if(bPanAnimating)
    {
        VeltoCore::SVector2D svAnimated;
        myPanAnim.getValue(iNow, svAnimated);
        bool bWas = myIsSliderUpdateSuppressed;
        myIsSliderUpdateSuppressed = bWas || bSuppress;
        setPanInternal(svAnimated, false);
        myIsSliderUpdateSuppressed = bWas;
    }
    else if(bZoomAnimating)
    {
        VeltoCore::SVector2D svPan = myPan;
        bool bWas = myIsSliderUpdateSuppressed;
        myIsSliderUpdateSuppressed = bWas || bSuppress;
        // During zoom animation, the pan is re-applied so it is clamped against the changing max
        // pan.
        setPanInternal(svPan, false);
        myIsSliderUpdateSuppressed = bWas;
    }
    UIElement::onTimerTick(iTick);
    // The callback runs after the base tick, once per animation, on the tick where it ends.
    if(bZoomEnds)
        onZoomAnimationEnded();

    if(std::fabs(myFlingSpeed) > g_fZoomEpsilon)
        myFlingSpeed *= g_fZoomFlingDecay;
    // Fling and spring run only while not pressed. A spring speed of 0.1 decays by 0.9 per tick
    // and stays above 1e-6 for about 109 ticks, which is how long the spring acts.
    if(!getIsPressed() && std::fabs(myFlingSpeed) > g_fZoomEpsilon && !getIsPanningLimitless())
    {
        VeltoCore::SVector2D svMax;
        getMaxPan(svMax, true);
        VeltoCore::SVector2D svPadding;
        getWindowScrollPadding(svPadding);
        // The spring returns a fraction of the distance past the inner band, signed back toward
        // it. Inside the band it returns 0.
        auto spring = [](float fPan, float fPadding, float fMax) {
            if(fPan < fPadding)
                return (fPadding - fPan) / g_fZoomSpringDivisor;
            if(fPan > fMax - fPadding)
                return (fMax - fPadding - fPan) / g_fZoomSpringDivisor;
            return 0.0f;
        };
        float fZoom = getZoom();
        // Fling speed is in screen pixels per tick, so it is divided by zoom.
        VeltoCore::SVector2D svPan(myPan.x + myFlingSpeed * myFlingDirection.x / fZoom + spring(myPan.x, svPadding.x, svMax.x),
                                   myPan.y + myFlingSpeed * myFlingDirection.y / fZoom + spring(myPan.y, svPadding.y, svMax.y));
        setPanSuppressingSlider(svPan, bSuppress);
        return;
    }
    if(std::fabs(myFlingSpeed) <= g_fZoomRestingSpeed)
        myFlingSpeed = 0.0f;
}

// ==========================================================================
// Drawing
// ==========================================================================

void UIZoomWindowElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // A root element whose show animation has barely started is not drawn.
    if(!getParent() && getStateAnimProgress() <= MinShowProgress)
        return;
    DrawingCache* pCache = getDrawingCache();
    preRender(svOrigin, fOpacity, fScale);
    VeltoCore::SVector2D svLocal;
    float fOwnOpacity = 1.0f;
    float fOwnScale = 1.0f;
    getLocalPosition(svLocal, &fOwnOpacity, &fOwnScale);
    float fDrawOpacity = fOwnOpacity * fOpacity;
    VeltoCore::TRect2D<float> rcClip;
    getGlobalRectangle(rcClip);
    // The zoomed contents are clipped to the element's own global rectangle.
    if(pCache)
        RenderUtils::beginScissorRectangle(rcClip, pCache);
    renderZoomedContents(rcClip, fDrawOpacity, fOwnScale * fScale);
    // Children are drawn inside the scissor or after it ends, depending on the slot. The default
    // draws them inside.
    bool bChildrenInside = getRenderChildrenInStencilRegion();
    if(bChildrenInside)
        renderChildren(svOrigin, fOpacity, fScale);
    if(pCache)
        RenderUtils::endScissorRectangle(pCache);
    if(!bChildrenInside)
        renderChildren(svOrigin, fOpacity, fScale);
    // postRender gets the combined opacity, while the children got only the parent's opacity.
    postRender(svOrigin, fDrawOpacity, fScale);
}

} // namespace VeltoUI
