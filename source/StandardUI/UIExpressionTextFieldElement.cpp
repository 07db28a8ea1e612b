/*
 * Handles a text field that may hold an expression object parsed from its text. Each text change
 * runs updateExpressionOnTextChange, which keeps, updates or replaces the expression by its
 * detected type and swaps the box image. While an expression is held, reads of the text give its
 * evaluated result, feed errors to the parent's error icon and disable caching. Focusing then
 * opens the shared edit window, whose text field writes back through setExpression.
 */
#include "StandardUI/UIExpressionTextFieldElement.h"

#include <cmath>
#include <cstdlib>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Text/SMeasuredString.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ExpressionTypeManager.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
constexpr const char* g_pcsExprEditWindowId = "editExpressionWindow";
constexpr const char* g_pcsExprEditFieldId = "editExpressionTextBox";
constexpr const char* g_pcsExprEditLayer = "uilEditExpressionWindow";
constexpr const char* g_pcsExprDialogId = "defDialogWindow";
constexpr const char* g_pcsExprErrorIconId = "defErrorIcon";
constexpr const char* g_pcsExprImage = "exprTextBox";
constexpr const char* g_pcsPlainImage = "textBox";
} // namespace

UIExpressionTextFieldElement::UIExpressionTextFieldElement(UIPlane* pPlane) : UITextFieldElement(pPlane)
{
    UIExpressionTextFieldElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIExpressionTextFieldElement::~UIExpressionTextFieldElement() = default;

UIElement* UIExpressionTextFieldElement::allocateSelf(UIPlane* pPlane)
{
    return new UIExpressionTextFieldElement(pPlane);
}

void UIExpressionTextFieldElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UITextFieldElement::onAllocated(pOwner);
    // Starts with no expression; postInit builds one from the initial text.
    clearExpression();
}

void UIExpressionTextFieldElement::onDeallocated()
{
    // The expression is released before the base class tears the field down.
    clearExpression();
    UITextFieldElement::onDeallocated();
}

void UIExpressionTextFieldElement::postInit()
{
    UITextFieldElement::postInit();
    // Passing null makes the update read the current text or expression from the base class.
    updateExpressionOnTextChange(nullptr);
}

int UIExpressionTextFieldElement::getElemType() const
{
    return UiElemExpressionTextField;
}

void UIExpressionTextFieldElement::clearExpression()
{
    myExpression.reset();
}

bool UIExpressionTextFieldElement::getHoldsExpression() const
{
    return myExpression != nullptr;
}

void UIExpressionTextFieldElement::setText(const char* pcsText)
{
    UITextFieldElement::setText(pcsText);
    // Every text set through here reparses the expression; null counts as empty.
    updateExpressionOnTextChange(pcsText ? pcsText : "");
}

void UIExpressionTextFieldElement::setExpression(const char* pcsText)
{
    // Runs this class's setText, which rebuilds the expression, and the UIElement one directly,
    // then refreshes the displayed text.
    setText(pcsText);
    UIElement::setText(pcsText);
    updateText();
}

void UIExpressionTextFieldElement::updateExpressionOnTextChange(const char* pcsText)
{
    std::string strText;
    if(pcsText)
        strText = pcsText;
    else
        UIElement::getTextAsStringOrExpression(strText, nullptr);
    // No expression counts as an empty type name.
    std::string strCurrentType = myExpression ? myExpression->getTypeName() : "";
    const char* pcsNewType = VeltoCore::ExpressionTypeManager::getExpressionType(strText.c_str());
    // A new type, including a change to or from no expression, replaces the object; the same type
    // is updated in place with the new text.
    if(strCurrentType != pcsNewType)
        myExpression.reset(VeltoCore::IExpression::createExpressionFrom(strText.c_str()));
    else if(myExpression)
        myExpression->updateWithText(strText.c_str(), false);
    // The box image marks whether an expression is held.
    setTopAnim(myExpression ? g_pcsExprImage : g_pcsPlainImage);
    // Cached text and measurements are invalidated so the next draw shows the new result.
    myIsCachedTextValid = false;
    if(myMeasuredString)
        myMeasuredString->myIsDirty = true;
    recomputeShortenedString();
}

void UIExpressionTextFieldElement::evaluateInto(std::string& strOut)
{
    // Called only with an expression present, because getTextAsString checks first.
    strOut = myExpression->getResultAsString();
    const std::string& rError = myExpression->getErrorText();
    if(UIElement* pParent = getParentElement())
    {
        // The parent's error icon shows only while the error text is non-empty, and it carries
        // that text as its tooltip.
        pParent->setIsVisibleForChild(g_pcsExprErrorIconId, !rError.empty());
        UIElement* pIcon = pParent->getChildById(g_pcsExprErrorIconId, true, true);
        if(pIcon && !rError.empty())
            pIcon->setStringProp(PropertyTooltip, rError.c_str());
    }
    if(!getIsNumeric())
        return;
    // An expression may evaluate to an infinity, NaN or a number beyond the
    // float range: the field keeps its value rather than hand that on.
    const float fValue = parseFloatText(strOut.c_str());
    if(!std::isfinite(fValue))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIExpressionTextFieldElement '%s': the expression gives %s, not a finite number; the value stays %g.",
                               getId(), strOut.c_str(), static_cast<double>(getUnitNumber().myValue));
        return;
    }
    // Only a finite parsed result reaches the numeric value.
    updateNumericValue(fValue);
}

void UIExpressionTextFieldElement::getTextAsString(std::string& strOut, const char* pcsNumberFormat)
{
    if(!myExpression)
    {
        UIElement::getTextAsString(strOut, pcsNumberFormat);
        return;
    }
    // With an expression, the text is its result, evaluated again on each read.
    evaluateInto(strOut);
}

void UIExpressionTextFieldElement::getTextAsStringOrExpression(std::string& strOut, const char* pcsFormat)
{
    if(!myExpression)
    {
        UIElement::getTextAsStringOrExpression(strOut, pcsFormat);
        return;
    }
    // Returns the raw expression with its prefix rather than the result.
    strOut = myExpression->getRawExpressionWithPrefix();
}

bool UIExpressionTextFieldElement::getAllowTextCaching() const
{
    // Caching stays off while an expression is held, since each read evaluates it anew.
    return !myExpression;
}

void UIExpressionTextFieldElement::copyExpressionContext(const VeltoCore::IExpressionContext* pContext)
{
    // A field without an expression has no context to replace.
    if(!myExpression)
        return;
    // The old context is cleared first; the expression then gets a clone of the given one, or none
    // for null.
    myExpression->clearContext();
    myExpression->setContext(pContext ? pContext->clone() : nullptr);
}

void UIExpressionTextFieldElement::onGainedFocus()
{
    // Plain fields take focus normally; with an expression the edit window opens instead.
    if(!myExpression)
    {
        UITextFieldElement::onGainedFocus();
        return;
    }
    openEditor();
}

void UIExpressionTextFieldElement::openEditor()
{
    UIPlane* pPlane = getUIPlane();
    Window* pWindow = getParentWindow();
    UIElement* pEditWindow = pPlane ? pPlane->getElementByIdInternal(g_pcsExprEditWindowId, true, true) : nullptr;
    auto* pEditField = pEditWindow ? pEditWindow->getChildById<UITextFieldElement>(g_pcsExprEditFieldId, true, true) : nullptr;
    // Without the edit window, its text field or a parent window, the field falls back to editing
    // in place.
    if(!pEditField || !pWindow)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "Expression field '%s': no element '%s' with a text field '%s' in the UI definitions; the expression is edited in place.",
                               getId(), g_pcsExprEditWindowId, g_pcsExprEditFieldId);
        UITextFieldElement::onGainedFocus();
        return;
    }
    // Lets the edit field find this field again when it loses focus.
    pEditField->setGenericDataSource(getId());

    // The edit window spans the nearest tab window, else the dialog frame,
    // else the top-most ancestor, at the field's height.
    VeltoCore::TRect2D<float> rcReference;
    UIElement* pTop = nullptr;
    UIElement* pTab = nullptr;
    // Walks every ancestor: pTab keeps the nearest tab window, and pTop ends as the top-most
    // ancestor.
    for(UIElement* pUp = getParentElement(); pUp; pUp = pUp->getParentElement())
    {
        if(!pTab && pUp->getElemType() == UiElemTabWindow)
            pTab = pUp;
        pTop = pUp;
    }
    if(pTab)
        pTab->getGlobalRectangle(rcReference);
    else if(UIElement* pDialog = pTop ? pTop->getChildById(g_pcsExprDialogId, true, true) : nullptr)
        pDialog->getGlobalRectangle(rcReference);
    else if(pTop)
        pTop->getGlobalRectangle(rcReference);
    VeltoCore::TRect2D<float> rcField;
    getGlobalRectangle(rcField);
    float fHeight = pEditWindow->getNumProp(PropertyHeight);
    // setWindowRect places the window in its parent's box, whose top-left
    // corner is this far from the window's; a top-level element's parent
    // box is a point at the window's centre.
    VeltoCore::SVector2D svOrigin(pWindow->getWidth() * 0.5f, pWindow->getHeight() * 0.5f);
    if(UIElement* pParent = pEditWindow->getParentElement())
    {
        VeltoCore::TRect2D<float> rcParent;
        pParent->getGlobalRectangle(rcParent);
        svOrigin = VeltoCore::SVector2D(rcParent.x, rcParent.y);
    }
    VeltoCore::TRect2D<float> rcEdit;
    rcEdit.x = rcReference.x - svOrigin.x;
    // Example: a field at y 100 with height 20, an edit window height of 40 and an origin y of 0
    // give 100 + 10 - 20 = 90, centring the window on the field.
    rcEdit.y = rcField.y + rcField.height * 0.5f - fHeight * 0.5f - svOrigin.y;
    rcEdit.width = rcReference.width;
    rcEdit.height = fHeight;
    pEditWindow->setWindowRect(rcEdit);

    // The edit field starts with the raw expression text, and then the edit layer is shown.
    pEditField->setText(myExpression->getRawExpression().c_str());
    pPlane->showUI(g_pcsExprEditLayer, false, nullptr, nullptr, VeltoCore::PropertyNone);
    // Handing the focus on makes this field lose it: no commit for that.
    mySuppressTextUpdate = true;
    pWindow->setFocusElement(pEditField, false);
    mySuppressTextUpdate = false;
}

} // namespace VeltoUI
