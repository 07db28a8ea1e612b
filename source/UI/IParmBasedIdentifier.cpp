/*
 * Copies values between a property and a standard control, in both directions. parmTransferFromUI
 * picks the control's kind through a chain of dynamic casts and writes the matching kind of value
 * into the property, building any text in the caller's scratch string. parmTransferToUI reads the
 * property back into the control through its own chain of casts. While it writes, it turns on the
 * control's suppression of target updates and afterwards restores the flag the control had before.
 */
#include "UI/IParmBasedIdentifier.h"

#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIColorList.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UICurveEditor.h"
#include "StandardUI/UIGradientEdit.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UIExpressionTextFieldElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "App/PropertyRegistry.h"
#include "VeltoCore/IExpression.h"
#include "VeltoCore/Logger.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

namespace
{
// An empty text or "__none__" is an empty list. Any other text that holds
// no colour list (logged) leaves the list as it is, so a damaged value
// never empties what the user sees.
void colorListFromStoredText(UIColorList& rColorList, const VeltoCore::ResourceValue& rProperty)
{
    std::string strText;
    rProperty.getAsString(strText);
    SColorList listStored;
    // Loading is tried first, so even an empty text goes through loadFromString before the empty
    // and "__none__" cases are checked.
    if(listStored.loadFromString(strText.c_str()) || strText.empty() || strText == "__none__")
    {
        rColorList.setColorList(listStored);
        return;
    }
    // %.80s logs at most 80 characters of the stored text, so a long damaged value stays one short
    // line.
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                           "Colour list \"%s\": its stored value \"%.80s\" holds no colour list; the list is left as it is.",
                           rColorList.getId(), strText.c_str());
}
} // namespace

void parmTransferFromUI(UIElement* pControl, VeltoCore::ResourceValue& rProperty, std::string& strScratch)
{
    // The first cast that matches decides. A control of none of these kinds leaves the property
    // unchanged.
    auto* pExpressionField = dynamic_cast<UIExpressionTextFieldElement*>(pControl);
    // An expression is stored only when the field currently holds one. An expression field without
    // one falls through to the next branch and is handled there if it is also a plain text field.
    if(pExpressionField && pExpressionField->getExpression())
    {
        // The scratch string is overwritten and still holds the transferred text when the call
        // returns.
        pExpressionField->getTextAsStringOrExpression(strScratch, nullptr);
        rProperty.setExpression(strScratch.c_str());
    }
    else if(auto* pField = dynamic_cast<UITextFieldElement*>(pControl))
    {
        // A numeric field stores its number, read in pixel units, instead of its text.
        if(pField->getIsNumeric())
            rProperty.setNum(pField->getNumericValue(VeltoCore::UnitPixels, UITextFieldElement::NoValue));
        else
        {
            pField->getTextAsString(strScratch, nullptr);
            rProperty.setString(strScratch.c_str());
        }
    }
    else if(auto* pDropdown = dynamic_cast<UIDropdown*>(pControl))
        rProperty.setString(pDropdown->getSelectedId());
    else if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pControl))
        rProperty.setAsColor(pSwatch->getColor(), true);
    else if(auto* pButton = dynamic_cast<UIButtonElement*>(pControl))
        rProperty.setBool(pButton->getIsPushed());
    else if(auto* pGradientEdit = dynamic_cast<UIGradientEdit*>(pControl))
    {
        pGradientEdit->getGradient().saveToString(strScratch);
        rProperty.setString(strScratch.c_str());
    }
    else if(auto* pColorList = dynamic_cast<UIColorList*>(pControl))
    {
        pColorList->getColorList().saveToString(strScratch);
        rProperty.setString(strScratch.c_str());
    }
    else if(auto* pCurveEditor = dynamic_cast<UICurveEditor*>(pControl))
    {
        pCurveEditor->getCurve().saveToString(strScratch);
        rProperty.setString(strScratch.c_str());
    }
}

void parmTransferToUI(UIElement* pControl, const VeltoCore::ResourceValue& rProperty)
{
    // The earlier flag is saved so that it is restored at the end, not simply cleared; a caller
    // that had already suppressed updates keeps them suppressed.
    bool bSavedSuppress = pControl->getSuppressTargetUpdates();
    pControl->setSuppressTargetUpdates(true);
    if(auto* pField = dynamic_cast<UITextFieldElement*>(pControl))
    {
        std::string strText;
        // A stored expression is shown as its raw text with its prefix, not as its evaluated
        // value.
        if(VeltoCore::IExpression* pExpression = rProperty.getExpression())
            strText = pExpression->getRawExpressionWithPrefix();
        else
        {
            // An empty format property means no format; a non-empty one is passed on to the string
            // conversion.
            const char* pcsFormat = pField->getStringProp(PropertyTextFormat);
            rProperty.getAsString(strText, pcsFormat[0] ? pcsFormat : nullptr);
        }
        pField->setText(strText.c_str());
        pField->updateLinkedElement(false, false);
    }
    else if(auto* pButton = dynamic_cast<UIButtonElement*>(pControl))
        pButton->setIsPushed(rProperty.getAsBool(), true);
    else if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pControl))
    {
        // The colour starts as opaque black, so the swatch gets black whenever getAsColor leaves
        // it unchanged.
        VeltoCore::TColor<float, 1> colStored(0.0f, 0.0f, 0.0f, 1.0f);
        rProperty.getAsColor(colStored);
        pSwatch->setColor(colStored);
    }
    else if(auto* pGradientEdit = dynamic_cast<UIGradientEdit*>(pControl))
    {
        // An expression gives its result's text; text that does not load
        // (logged by the gradient) leaves the editor's gradient.
        std::string strText;
        rProperty.getAsString(strText);
        VeltoCore::SGradient gradient;
        if(gradient.loadFromString(strText.c_str()))
            pGradientEdit->setGradient(gradient);
    }
    else if(auto* pColorList = dynamic_cast<UIColorList*>(pControl))
        colorListFromStoredText(*pColorList, rProperty);
    else if(auto* pCurveEditor = dynamic_cast<UICurveEditor*>(pControl))
    {
        // Points and range come from the text; text that does not load
        // (logged by the curve) leaves the editor's curve as it is.
        std::string strText;
        rProperty.getAsString(strText);
        VeltoCore::SCubicCurve curve;
        if(curve.loadFromString(strText.c_str()))
            pCurveEditor->setCurve(curve);
    }
    else if(auto* pDropdown = dynamic_cast<UIDropdown*>(pControl))
    {
        // The item is picked by its id text, the same form parmTransferFromUI stores from
        // getSelectedId.
        std::string strId;
        rProperty.getAsString(strId);
        pDropdown->selectItem(strId.c_str(), false);
    }
    pControl->setSuppressTargetUpdates(bSavedSuppress);
}

} // namespace VeltoUI
