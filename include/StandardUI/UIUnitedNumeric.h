#pragma once
// A number box with a unit dropdown (element type "unitedNumeric"): a plain
// container that switches the number box's format when another unit is
// chosen, whole numbers for pixels and "%g" for every other unit. The
// number box is the text field "defNumBox" (a UITextFieldElement) inside
// "defLabeledNumUpdown";
// the dropdown is any dropdown below the container whose item ids are unit
// words (g_pcsUnitSuffixes).

#include "UI/UIElement.h"

namespace VeltoUI
{

class UIUnitedNumeric : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIUnitedNumeric)
    UIUnitedNumeric() = default;
    explicit UIUnitedNumeric(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    int getElemType() const override;
    // On "uiaDropdownItemSelectedBeforeTextUpdate" from a dropdown, the
    // number box's PropertyTextFormat becomes "%d" for "px" or a word that
    // is no unit, "%g" for the other units. Always false: the action goes on
    // up the chain.
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;
};

} // namespace VeltoUI
