/*
 * Acts as the text box of the expression edit window. Its generic data source names the field
 * being edited. On losing focus it rebuilds that field's expression from its own text, keeping the
 * field's current expression type, then hides the layer named by its parent's Layer property.
 */
#include "StandardUI/UIExpressionEditTextFieldElement.h"

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/UIExpressionTextFieldElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/IExpression.h"

namespace VeltoUI
{

UIExpressionEditTextFieldElement::UIExpressionEditTextFieldElement(UIPlane* pPlane) : UITextFieldElement(pPlane)
{
    // Set again in onAllocated, so the flag also holds after allocation.
    myForceTextUncached = true;
}

UIExpressionEditTextFieldElement::~UIExpressionEditTextFieldElement() = default;

UIElement* UIExpressionEditTextFieldElement::allocateSelf(UIPlane* pPlane)
{
    return new UIExpressionEditTextFieldElement(pPlane);
}

void UIExpressionEditTextFieldElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UITextFieldElement::onAllocated(pOwner);
    myForceTextUncached = true;
}

int UIExpressionEditTextFieldElement::getElemType() const
{
    return UiElemExpressionEditTextField;
}

void UIExpressionEditTextFieldElement::onLostFocus(bool bFlag)
{
    UITextFieldElement::onLostFocus(bFlag);
    UIPlane* pPlane = getUIPlane();
    if(!pPlane)
        return;
    const char* pcsSource = getGenericDataSource();
    auto* pField = pcsSource ? dynamic_cast<UIExpressionTextFieldElement*>(pPlane->getElementByIdInternal(pcsSource, true, true)) : nullptr;
    if(pField && pField->getExpression())
    {
        std::string strText;
        getTextAsString(strText, nullptr);
        // The field's current type name is prefixed: type T with text 1+2 gives T:1+2.
        std::string strSource = std::string(pField->getExpression()->getTypeName()) + ":" + strText;
        pField->setExpression(strSource.c_str());
    }
    if(UIElement* pParent = getParentElement())
    {
        std::string strLayer = pParent->getStringProp(PropertyLayer);
        // An empty Layer property leaves the edit window shown.
        if(!strLayer.empty())
            pPlane->hideUI(strLayer.c_str(), false, 0.0f);
    }
}

} // namespace VeltoUI
