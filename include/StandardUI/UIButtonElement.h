#pragma once
// The push button (element type "button"). The same class is a radio button
// (with PropertyRadioGroup) and a multi-state button that steps through the
// images of PropertyUioEnumAnims (when PropertyUioMainEnum has values). The
// pushed state is a value animated between 0 (up) and 1 (down) on clock 2; a
// second value fades the hover image. A completed click reports to the
// element callback (UIElementCallback::onButtonClicked), normally the plane,
// which runs the button's action.
//
// State: a plain button goes down on a left press and back up when the
// pointer leaves or the click completes; a radio button goes down when
// clicked and up only when another button of its group is clicked (or
// setIsPushed is called); the multi-state value advances once per completed
// left click and wraps.
//
// Threads: under the global lock, as every element.

#include <string>

#include "Animation/AnimatedValue.h"
#include "UI/UIElement.h"
#include "osx/MouseButtonType.h"

namespace VeltoUI
{

class UIButtonElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIButtonElement)
    // Push and hover fades, in seconds.
    static constexpr float PushDuration = 0.15f;
    static constexpr float HoverDuration = 0.15f;

    UIButtonElement() = default;
    explicit UIButtonElement(UIPlane* pPlane);
    ~UIButtonElement() override;

    // The constructor the allocator registers for "button".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Virtual operations, in slot order -----------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Reads whether the button has states and its initial pushed state.
    void postInit() override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onCursorGlideEnter(std::vector<STouchInfo>& vecTouches) override;
    void onCursorGlideLeave(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    // Draws the image of the state, the hover image, the text and, while
    // pushed, the pushed image with the text's pressed variant.
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    // A button hidden in mid-animation does not keep the frame loop active.
    void onFinishHiding() override;
    // Shows the target's stored value.
    void updateOwnData(SUpdateInfo& rInfo) override;

    // ---- Pushed state ---------------------------------------------------
    // Animates the push value to 1 (pushed) or 0 over 0.15 s; with
    // bImmediate it is set at once. A radio button already there does
    // nothing.
    void setIsPushed(bool bPushed, bool bImmediate);
    // While the push animation runs, its direction; at rest, the value.
    bool getIsPushed() const;
    bool getIsRadio() const;
    float getPushValue() const { return myPushValue.getValue(); }
    float getHoverValue() const { return myHoverValue.getValue(); }

    // ---- States -----------------------------------------------------------
    // -1 when PropertyUioMainEnum has no values.
    int getSelectedEnumValue() const;
    void setSelectedEnumValue(int iValue) { mySelectedEnumValue = iValue; }
    // The next state, wrapping; nothing without states.
    void incrementEnumValue();

    // A complete left click without a pointer; with bDetachCallback the
    // element callback is set aside for the click, so no plane hears of it
    // (the radio and target logic still run).
    void simulateClick(bool bDetachCallback);
    // A radio button pushes itself and releases the rest of its group; any
    // other button is released.
    void handleRadioGroup();

    bool getIsPressedInside() const { return myIsPressedInside; }

protected:
    // Left presses and releases: the window's current button is the left
    // one, or a simulated click runs.
    bool getIsLeftButtonAction() const;
    MouseButtonType getCurrentButton() const;
    // Reports a completed click to the element callback, when there is one.
    void reportClick();
    // An extra image over the body (no back or border rectangle again).
    void renderExtraImage(const char* pcsImage, const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale);

    bool myIsPressedInside = false;
    int mySelectedEnumValue = 0;
    AnimatedValue myPushValue;
    std::string myImageName;
    bool myHasEnum = false;
    bool myIsSimulatingClick = false;
    bool myPushImmediately = false;
    AnimatedValue myHoverValue;
};

} // namespace VeltoUI
