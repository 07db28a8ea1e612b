#pragma once
// The round slider (element type "roundSlider"): the value is an angle in
// degrees, set by pointing at a direction around the element's centre (0 to
// the right, 90 straight up, counter-clockwise on the screen) and drawn as a
// pie of the element's top image over a background (the add-on's image,
// PropertySecondaryImage). A marker (PropertyObjThirdAnim) travels on the
// circle at the pie's end and a cap (PropertyCapImage) at the centre turns
// with the value.
//
// It has no press state of its own: every press, move and release that
// reaches it sets the value. A press on a slider linked to another element
// opens one undo block for that element, closed at the release or when the
// pointer leaves; drags are announced with events 1026 and 1028.
//
// Angles from data or code: negative ones are brought into [0, 360), NaN
// and infinities read 0; a value above 360 shows a full circle and is
// passed on unchanged.

#include "UI/AnimSequenceAddon.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class UIRoundSliderElement : public UIElement, public AnimSequenceAddon
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIRoundSliderElement)
    UIRoundSliderElement();
    explicit UIRoundSliderElement(UIPlane* pPlane);
    ~UIRoundSliderElement() override;

    // The constructor the allocator registers for "roundSlider".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Virtual operations, in slot order -----------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void resetEvalCache(bool bRecursive) override;
    // The background, the pie, the marker and the cap; nothing else of the
    // element (no own image, text or children).
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseEnter(std::vector<STouchInfo>& vecTouches) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    void changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag) override;

    // The value in degrees.
    void setValue(float fDegrees);
    void setValueInternal(float fDegrees, UIElement* pSource, bool bFlag, bool bRefreshFlag);
    // The share of a full turn (0 to 1) at which the window point lies seen
    // from the centre where the slider was last drawn.
    float getNewProgressFromGlobalPoint(const VeltoCore::SVector2D& svPoint);
    // Closes the undo block of the current press, when there is one.
    void finishUndo();

    float getProgress() const { return myProgress; }

private:
    // Takes the value at the first touch (and passes it on).
    void takeValueAt(const std::vector<STouchInfo>& vecTouches, bool bRefreshFlag);
    // Sends the event when the slider drives a linked element.
    void sendDragEvent(int iEventId);

    VeltoCore::SVector2D myLastRenderOrigin;
    float myProgress = 0.25f;
    int64_t myUndoBlockId = -1;
};

} // namespace VeltoUI
