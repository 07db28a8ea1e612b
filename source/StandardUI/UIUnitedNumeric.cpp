/*
 * A composite element that switches the format of its number box when a unit is picked in its
 * dropdown: "%d" for pixels or no unit, "%g" for any other unit. It reacts only to the action sent
 * before the box text is updated, so the new format is in place first. It returns false in every
 * case.
 */
#include "StandardUI/UIUnitedNumeric.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/UnitType.h"

namespace VeltoUI
{

UIUnitedNumeric::UIUnitedNumeric(UIPlane* pPlane) : UIElement(pPlane)
{
}

UIElement* UIUnitedNumeric::allocateSelf(UIPlane* pPlane)
{
    return new UIUnitedNumeric(pPlane);
}

int UIUnitedNumeric::getElemType() const
{
    return UiElemUnitedNumeric;
}

bool UIUnitedNumeric::handleAction(std::string& strAction, UIElement* /*pSource*/, VeltoCore::IBaseObject* pData)
{
    if(strAction != "uiaDropdownItemSelectedBeforeTextUpdate")
        return false;
    auto* pBox = getChildAndSubchild<UITextFieldElement>("defLabeledNumUpdown", "defNumBox");
    auto* pDropdown = dynamic_cast<UIDropdown*>(pData);
    if(!pBox || !pDropdown)
        return false;
    // An id missing from the suffix table maps to UnitNone, which also gets whole-number
    // formatting.
    const VeltoCore::UnitType eUnit =
        VeltoCore::mapStringToType(pDropdown->getSelectedId(), VeltoCore::g_pcsUnitSuffixes, VeltoCore::UnitNone);
    const bool bWhole = eUnit == VeltoCore::UnitPixels || eUnit == VeltoCore::UnitNone;
    pBox->setStringProp(PropertyTextFormat, bWhole ? "%d" : "%g");
    pBox->onPropertyChanged(PropertyTextFormat);
    return false;
}

} // namespace VeltoUI
