#pragma once
// The text box of a dropdown (element type "dropdownTextPart"): the up and
// down keys step the selection as one undo step; "defTextPartSel" shows
// while it has the keyboard focus; its text fades while the list is open.

#include "UI/UIElement.h"

namespace VeltoUI
{

class UIDropdown;

class UIDropdownTextPart : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIDropdownTextPart)
    UIDropdownTextPart() = default;
    explicit UIDropdownTextPart(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    int getElemType() const override;
    void onLostFocus(bool bFlag) override;
    void onGainedFocus() override;
    // Down (up) steps the selection forward (back); other keys are not used.
    // Under no dropdown the key is not used either (one log line).
    bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override;
    bool getAllowKeepingFocus() override;
    bool onTextPreRender(std::string& strText, Color& rColor, int& rCaretIndex) override;
};

} // namespace VeltoUI
