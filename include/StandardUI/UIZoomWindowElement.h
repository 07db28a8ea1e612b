#pragma once
// The zoom window (element type "zoomWindow", abstract: no constructor is
// registered): shows content larger than its box, which the user pans by
// dragging, flings, zooms with two fingers and scrolls through a related
// slider. Subclasses give the content size, the zoom limits and the drawing
// of the zoomed content; the rich text is the toolkit's own subclass.
//
// Coordinates: the pan is a point in screen pixels, the zoom a factor. A
// content point c is drawn at c x zoom x scale - pan + padding + content
// offset (element-local), padding being getWindowScrollPadding. The valid
// pan runs from 0 to the maximum pan; a pan within padding of either end is
// overscroll, which a release springs back. The padding is used unscaled
// everywhere, so detection and spring agree on one band.
//
// A subclass whose minimum zoom is 0 or less gets a tiny positive minimum
// instead (logged once), so nothing divides by a zoom of 0.
//
// Threads: under the global lock, as every element.

#include <cfloat>

#include "Animation/AnimatedPoint.h"
#include "Animation/AnimatedValue.h"
#include "Basic/PathTrail.h"
#include "UI/UIElement.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class UISliderElement;

class UIZoomWindowElement : public UIElement
{
public:
    // The smallest zoom that a minimum of 0 or less stands for.
    static constexpr float TinyZoom = 1e-4f;
    // "No drag" in the x of the drag start pan.
    static constexpr float NoDrag = FLT_MAX;

    UIZoomWindowElement() = default;
    explicit UIZoomWindowElement(UIPlane* pPlane);
    ~UIZoomWindowElement() override;

    // ---- Overridden element operations ----------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Pan and zoom animations, the fling and its spring.
    void onTimerTick(int64_t iTick) override;
    // The zoomed content and the children inside the element's rectangle.
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    // One touch pans, two touches zoom around their centre.
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    float getScrollPixelTolerance() override;
    // Zoom 1, the pan at the padding, the slider updated.
    void onStartShowing() override;

    // ---- Slots 110 to 124 ---------------------------------------------------
    virtual float getMinZoom() = 0;
    virtual float getMaxZoom() = 0;
    // Clamped to the limits, without animation; the pan is validated again.
    virtual void setZoom(float fZoom);
    virtual bool getRenderChildrenInStencilRegion();
    virtual void renderZoomedContents(const VeltoCore::TRect2D<float>& rClip, float fOpacity, float fScale) = 0;
    // The unzoomed content size.
    virtual void getContentSize(VeltoCore::SVector2D& rOut) = 0;
    virtual void setPan(VeltoCore::SVector2D& svPan);
    virtual bool getAllowScrollingX();
    virtual bool getAllowScrollingY();
    virtual void onZoomAnimationEnded();
    virtual void onPanSet(const VeltoCore::SVector2D& svPan);
    virtual void onZoomSet(float fZoom);
    virtual bool getIsPanningLimitless() const;
    // Leaves rOut unchanged here.
    virtual void screenToTargetFinalSpaceSubclass(const VeltoCore::SVector2D& svIn, float fZoom, VeltoCore::SVector2D& rOut);
    virtual void getWindowScrollPadding(VeltoCore::SVector2D& rOut) const;

    // ---- Zoom and pan ---------------------------------------------------------
    float getZoom() const;
    // Nothing when the clamped zoom is within 1e-6 of the current one; else
    // a 0.1 s animation.
    void animateZoomTo(float fZoom);
    bool getIsAnimatingZoom() const;
    // With iEndAction not 0 the element hears the end of the x animation.
    void panTo(VeltoCore::SVector2D& svTarget, bool bAnimated, int iEndAction);
    const VeltoCore::SVector2D& getPan() const { return myPan; }
    // Content x zoom (plus twice the padding), less the box; at least twice
    // the padding (0 without it) per axis.
    void getMaxPan(VeltoCore::SVector2D& rOut, bool bWithPadding);
    void clampPanToValidRange(VeltoCore::SVector2D& rPan, bool bWithPadding);
    void setPanInternal(VeltoCore::SVector2D& svPan, bool bStopAnimation);
    // The related slider follows the pan (vertical: y, else x) as a fraction
    // and hides when there is nothing to scroll.
    virtual void updateRelatedSlider();
    virtual void scrollOnSlider(UISliderElement* pSlider);
    void screenToWindow(const VeltoCore::SVector2D& svLocal, VeltoCore::SVector2D& rOut);
    void windowToScreen(const VeltoCore::SVector2D& svContent, VeltoCore::SVector2D& rOut, float fScale);
    // Both corners; the smaller corner with the absolute size.
    void windowToScreen(const VeltoCore::TRect2D<float>& rIn, VeltoCore::TRect2D<float>& rOut, float fScale);
    // The pan that centres a point (the anchor, else the box centre moved by
    // dx, dy) at the zoom.
    void computeNewPan(float fZoom, const VeltoCore::SVector2D* pAnchor, float fDx, float fDy, bool bFollowPointer,
                       VeltoCore::SVector2D& rOut);
    bool getIsAtLeftPanLimit();
    bool getIsAtRightPanLimit();
    void endTouch(std::vector<STouchInfo>& vecTouches);
    // At a release: a fling with the pointer's recent speed, or a spring
    // back from overscroll.
    void animateScrollIfNeeded(float fX, float fY);

    float getFlingSpeed() const { return myFlingSpeed; }
    bool getIsDragged() const { return myIsDragged; }

protected:
    // The limits with a minimum of 0 or less replaced by TinyZoom.
    float getSafeMinZoom();
    float clampZoom(float fZoom);
    // setPan with the slider left alone when bSuppress.
    void setPanSuppressingSlider(VeltoCore::SVector2D& svPan, bool bSuppress);
    // The related slider when it is one.
    UISliderElement* getRelatedSliderElement();

    AnimatedValue myZoom;
    VeltoCore::SVector2D myPan;
    VeltoCore::SVector2D myContentOffset;
    AnimatedPoint myPanAnim;
    float myPinchStartZoom = -1.0f;
    float myPinchStartDistance = 0.0f;
    VeltoCore::SVector2D myDragStartPan{NoDrag, 0.0f};
    VeltoCore::SVector2D myDragStartPoint;
    VeltoCore::SVector2D myPinchCenter;
    VeltoCore::SVector2D myPinchContentPoint;
    float myFlingSpeed = 0.0f;
    VeltoCore::SVector2D myFlingDirection;
    // Recent pointer positions with their ticks, read for the fling speed.
    PathTrail myFlingTrail;
    bool myIsDragged = false;
    bool myIsSliderUpdateSuppressed = false;
    bool myHasReportedZoomLimit = false;
};

} // namespace VeltoUI
