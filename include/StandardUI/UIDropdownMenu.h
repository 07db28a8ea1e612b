#pragma once
// The item list of an open dropdown (element type "dropdownMenu"): a
// vertical menu whose released entry selects that item of its parent
// dropdown as one undo step. A release over the dropdown's text part
// selects nothing; a list taller than the dropdown allows is clipped to its
// box less a 24-unit band at the top and a 2-unit band at the bottom.

#include "StandardUI/UIMenuElement.h"

namespace VeltoUI
{

class UIDropdown;

class UIDropdownMenu : public UIMenuElement
{
public:
    UIDropdownMenu() = default;
    explicit UIDropdownMenu(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIMenuElement::onAllocated;
    void onDeallocated() override;
    int getElemType() const override;
    void getSelectionClickExclusionRectangle(VeltoCore::TRect2D<float>& rOut) override;
    void customMenuItemAction(const char* pcsEntryId) override;
    void getAutoScrollingRectangleSizeAndShiftOffsets(VeltoCore::SVector2D& rSizeChange, VeltoCore::SVector2D& rShift) override;
    bool getDoScissorRect() const override;

    void setDoScissor(bool bValue) { myDoScissor = bValue; }

protected:
    // The parent dropdown; null (logged once per call) when the parent is
    // not one.
    UIDropdown* getParentDropdown() const;

    bool myDoScissor = false;
};

} // namespace VeltoUI
