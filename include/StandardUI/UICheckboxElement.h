#pragma once
// The checkbox (element type "checkbox"): a button whose left press toggles
// the checked (pushed) state at once and writes it to the target; the
// release reports the click. Leaving the box keeps the state.

#include "StandardUI/UIButtonElement.h"

namespace VeltoUI
{

class UICheckboxElement : public UIButtonElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UICheckboxElement)
    UICheckboxElement() = default;
    explicit UICheckboxElement(UIPlane* pPlane);
    ~UICheckboxElement() override;

    // The constructor the allocator registers for "checkbox".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;

    bool getIsEnum() const { return false; }
};

} // namespace VeltoUI
