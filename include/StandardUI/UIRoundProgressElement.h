#pragma once
// The round progress (element type "roundProgress"): a pie of the image
// PropertyObjThirdAnim that starts at 90 degrees and covers the share of a
// full turn the progress is of its range, drawn over the element's own image
// and text and under its children, with PropertyCapImage at the centre.
// setProgress reveals the pie: at once, or growing from nothing (or from
// where the reveal stands) over a duration. An equal minimum and maximum
// draw no pie. Hosts drive it; it takes no input.

#include "Animation/AnimatedValue.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class UIRoundProgressElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIRoundProgressElement)
    // The reveal's duration when none is given.
    static constexpr float DefaultRevealSeconds = 0.35f;
    // Where the pie starts, in degrees.
    static constexpr float PieStartDegrees = 90.0f;

    UIRoundProgressElement() = default;
    explicit UIRoundProgressElement(UIPlane* pPlane);
    ~UIRoundProgressElement() override;

    // The constructor the allocator registers for "roundProgress".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    int getElemType() const override;
    // Draws the pie (renderProgressAnimInternal) and the cap image.
    void onPreRenderChildren(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    // The pie at the centre: the progress's share of the range times
    // fShare (the reveal) of a full turn.
    virtual void renderProgressAnimInternal(const VeltoCore::SVector2D& svCenter, float fShare, float fOpacity, float fScale);

    // Without bAnimate the pie shows at once; with it the reveal runs over
    // fDuration seconds (DefaultRevealSeconds when not above 0) from 0, or
    // with bFromCurrent from where it stands, over the remaining share of
    // the duration. The last argument has no effect.
    void setProgress(float fProgress, bool bAnimate, float fDuration, bool bFromCurrent, float fUnused);
    // The reveal stops where it is.
    void stopCurrProgAnim();

    void setMinProgress(float fValue) { myMinProgress = fValue; }
    void setMaxProgress(float fValue) { myMaxProgress = fValue; }
    float getProgress() const { return myProgress; }
    float getRevealValue() const { return myRevealValue.getValue(); }
    bool getIsRevealAnimating() const { return myRevealValue.getIsAnimating(); }

private:
    float myMinProgress = 0.0f;
    float myMaxProgress = 1.0f;
    float myProgress = 0.0f;
    AnimatedValue myRevealValue;
};

} // namespace VeltoUI
