#include "StandardUI/UIUnitedNumeric.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/UIDropdown.h"
#include "UI/UIPlane.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/UnitType.h"

namespace VeltoUI
{

namespace
{
// The text field types: the number box may be any of them.
bool unitedIsTextField(const UIElement* pElement)
{
    const int iType = pElement->getElemType();
    return iType == UiElemTextField || iType == UiElemExpressionTextField || iType == UiElemExpressionEditTextField ||
           iType == UiElemMultilineTextField;
}
} // namespace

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
    UIElement* pBox = getChildAndSubchild("defLabeledNumUpdown", "defNumBox");
    auto* pDropdown = dynamic_cast<UIDropdown*>(pData);
    if(!pBox || !unitedIsTextField(pBox) || !pDropdown)
        return false;
    const VeltoCore::UnitType eUnit =
        VeltoCore::mapStringToType(pDropdown->getSelectedId(), VeltoCore::g_pcsUnitSuffixes, VeltoCore::UnitNone);
    const bool bWhole = eUnit == VeltoCore::UnitPixels || eUnit == VeltoCore::UnitNone;
    pBox->setStringProp(PropertyTextFormat, bWhole ? "%d" : "%g");
    pBox->onPropertyChanged(PropertyTextFormat);
    return false;
}

} // namespace VeltoUI
