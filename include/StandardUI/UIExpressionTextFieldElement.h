#pragma once
// The expression field (element type "expressionTextField"): a text field
// whose text may be an expression (a text with a type prefix, see
// ExpressionTypeManager). While it holds one it shows the expression's
// result, shows the image "exprTextBox" (else "textBox"), makes its
// parent's child "defErrorIcon" visible with the error as tooltip while the
// expression does not evaluate, and edits the source in a separate edit
// window: focusing the field shows the layer "uilEditExpressionWindow" and
// hands the focus to the text field "editExpressionTextBox" inside the
// element "editExpressionWindow", which writes the edited text back when it
// loses the focus (UIExpressionEditTextFieldElement).
//
// The field's shown text (getTextAsString) is the expression's result; the
// stored source comes back through getTextAsStringOrExpression.

#include <memory>

#include "StandardUI/UITextFieldElement.h"

namespace VeltoCore
{
class IExpression;
class IExpressionContext;
} // namespace VeltoCore

namespace VeltoUI
{

class UIExpressionTextFieldElement : public UITextFieldElement
{
public:
    UIExpressionTextFieldElement() = default;
    explicit UIExpressionTextFieldElement(UIPlane* pPlane);
    ~UIExpressionTextFieldElement() override;

    // The constructor the allocator registers for "expressionTextField".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void onDeallocated() override;
    void postInit() override;
    int getElemType() const override;
    // The text field's, then the expression follows the text.
    void setText(const char* pcsText) override;
    // With an expression: its result (and the error icon updated); else the
    // element's text.
    void getTextAsString(std::string& strOut, const char* pcsNumberFormat) override;
    // With an expression: its source with the type prefix.
    void getTextAsStringOrExpression(std::string& strOut, const char* pcsFormat) override;
    // With an expression the edit window opens instead of editing in place.
    void onGainedFocus() override;
    bool getAllowTextCaching() const override;
    bool getHoldsExpression() const override;

    // Stores the text (even in a numeric field, where an expression is not a
    // number) and commits it.
    virtual void setExpression(const char* pcsText);

    // The expression follows a text (null: the stored source): replaced when
    // the type changed, updated in place when it is the same type.
    void updateExpressionOnTextChange(const char* pcsText);
    void clearExpression();
    // The expression's context becomes a copy of the given one (none for
    // null). Nothing without an expression.
    void copyExpressionContext(const VeltoCore::IExpressionContext* pContext);
    VeltoCore::IExpression* getExpression() const { return myExpression.get(); }

private:
    // The result text, the error icon and (numeric) the value.
    void evaluateInto(std::string& strOut);
    // Places and shows the edit window and hands it the focus.
    void openEditor();

    std::unique_ptr<VeltoCore::IExpression> myExpression;
};

} // namespace VeltoUI
