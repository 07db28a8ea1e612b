#pragma once
// The text field of the expression edit window (element type
// "expressionEditTextField"). Its generic data source names the expression
// field being edited; when it loses the focus it writes "type:text" back to
// that field (when it still holds an expression) and hides its window's
// layer. Its text is always drawn uncached.

#include "StandardUI/UITextFieldElement.h"

namespace VeltoUI
{

class UIExpressionEditTextFieldElement : public UITextFieldElement
{
public:
    UIExpressionEditTextFieldElement() = default;
    explicit UIExpressionEditTextFieldElement(UIPlane* pPlane);
    ~UIExpressionEditTextFieldElement() override;

    // The constructor the allocator registers for "expressionEditTextField".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    int getElemType() const override;
    void onLostFocus(bool bFlag) override;
};

} // namespace VeltoUI
