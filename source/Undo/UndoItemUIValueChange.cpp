/*
 * Records the value of one UI control so that it can be set back and then forward again. The
 * constructor stores the old value and a path of table cells that leads to the control. Undo first
 * captures the control's current value as the new value, then restores the old one; redo restores
 * that new value. findElement replays the cell path from the owner element, because ids inside
 * cells are renamed. storeValue and retrieveValue map each supported control type to a resource
 * property plus one extra integer.
 */
#include "Undo/UndoItemUIValueChange.h"

#include <algorithm>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIRoundSliderElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UIColorList.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UICurveEditor.h"
#include "StandardUI/UIGradientEdit.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

namespace
{
// Every cell is made from the same definition, and what it holds is renamed
// to stay unique in the plane: inside a cell an element is known by the id
// its definition gave it, which the renaming keeps as the old id.
std::string valueChangeIdInCell(UIElement* pElement)
{
    if(pElement->doesPropertyExist(PropertyOldId))
        return std::string(pElement->getStringProp(PropertyOldId));
    return pElement->getId();
}

bool valueChangeHasId(UIElement* pElement, const std::string& strId)
{
    // Matches either the current id or the one kept under PropertyOldId, so a lookup works whether
    // or not the element was renamed.
    return strId == pElement->getId() || (pElement->doesPropertyExist(PropertyOldId) && strId == pElement->getStringProp(PropertyOldId));
}
} // namespace

UndoItemUIValueChange::UndoItemUIValueChange(UIElement* pElement)
{
    if(!pElement)
        return;
    myElementId = pElement->getId();
    UITableCellElement* pInnermostCell = nullptr;
    // Walks from the control up to the root; each cell that has a parent table adds one step of
    // table id, column and row, innermost first.
    for(UIElement* pAt = pElement; pAt; pAt = pAt->getParentElement())
    {
        auto* pCell = dynamic_cast<UITableCellElement*>(pAt);
        UITableElement* pTable = pCell ? pCell->getParentTable() : nullptr;
        if(!pTable)
            continue;
        if(!pInnermostCell)
            pInnermostCell = pCell;
        // A table that lies in a cell itself is renamed like the cell's
        // other contents.
        const bool bTableInCell = pTable->getParentOfType<UITableCellElement>() != nullptr;
        // Example: a field in cell (2,1) of table T, where T sits in cell (0,3) of table P, yields
        // the steps for T and then P; the reversal below turns them into P then T.
        myCellPath.push_back({bTableInCell ? valueChangeIdInCell(pTable) : std::string(pTable->getId()), pCell->getCol(), pCell->getRow()});
    }
    // Outermost first, so that findElement can descend from the owner's level.
    std::reverse(myCellPath.begin(), myCellPath.end());
    // Inside a cell the control is found by its definition id, searched for under the innermost
    // cell.
    if(pInnermostCell)
        myElementId = valueChangeIdInCell(pElement);
    // Only the old value is taken here; the new value is filled in at the first undo.
    storeValue(pElement, myOldValue, myOldExtra);
}

UndoItemUIValueChange::~UndoItemUIValueChange() = default;

UIElement* UndoItemUIValueChange::findElement(UIElement* pOwnerElement) const
{
    UIElement* pAt = pOwnerElement;
    if(!pAt)
        return nullptr;
    // Becomes true once a cell has been entered; after that, every later step must match.
    bool bHasDescended = false;
    for(const SCellStep& rStep : myCellPath)
    {
        // The current element may itself be the table, so it is checked before its descendants are
        // searched.
        UIElement* pTableElement = valueChangeHasId(pAt, rStep.myTableId) ? pAt : pAt->getChildById(rStep.myTableId.c_str(), true, true);
        auto* pTable = dynamic_cast<UITableElement*>(pTableElement);
        if(!pTable)
        {
            // An owner inside a cell already stands below the outer tables.
            if(!bHasDescended)
                continue;
            // Once below a cell, a missing inner table means the path no longer fits the tree.
            return nullptr;
        }
        pAt = pTable->getCell(rStep.myColumn, rStep.myRow, true);
        if(!pAt)
            return nullptr;
        bHasDescended = true;
    }
    // Inside a cell the renamed id also counts; outside any cell, only the current id matches the
    // element itself before its descendants are searched.
    if(bHasDescended ? valueChangeHasId(pAt, myElementId) : myElementId == pAt->getId())
        return pAt;
    return pAt->getChildById(myElementId.c_str(), true, true);
}

bool UndoItemUIValueChange::undo(VeltoCore::IBaseObject* /*pOwner*/, UIElement* pOwnerElement)
{
    UIElement* pElement = findElement(pOwnerElement);
    if(!pElement)
        return false;
    // The control's current state becomes the redo value before the old value is written. Redo
    // therefore returns to what was shown when undo ran, even if that differs from the recorded
    // change.
    storeValue(pElement, myNewValue, myNewExtra);
    retrieveValue(myOldValue, myOldExtra, pElement);
    return true;
}

bool UndoItemUIValueChange::redo(VeltoCore::IBaseObject* /*pOwner*/, UIElement* pOwnerElement)
{
    UIElement* pElement = findElement(pOwnerElement);
    if(!pElement)
        return false;
    retrieveValue(myNewValue, myNewExtra, pElement);
    return true;
}

const char* UndoItemUIValueChange::getType() const
{
    return "uiValueUndo";
}

void UndoItemUIValueChange::generateDescriptiveString(std::string& rOut) const
{
    std::string strOld;
    std::string strNew;
    myOldValue.getAsString(strOld);
    myNewValue.getAsString(strNew);
    rOut = "Changing " + myElementId + " from [" + strOld + "]  to [" + strNew + "]";
}

// The first cast that matches wins, so a control that derives from two listed types is stored as
// the earlier one; an unlisted type leaves both rValue and rExtra untouched.
void UndoItemUIValueChange::storeValue(UIElement* pElement, VeltoCore::TResourceProperty<int, int>& rValue, int& rExtra)
{
    if(auto* pField = dynamic_cast<UITextFieldElement*>(pElement))
    {
        // Numeric fields keep a number and other fields keep their text; retrieveValue takes the
        // same branch on getIsNumeric.
        if(pField->getIsNumeric())
            rValue.setNum(pField->getNumericValue(VeltoCore::UnitNone, UITextFieldElement::NoValue));
        else
        {
            std::string strText;
            pField->getTextAsString(strText, nullptr);
            rValue.setString(strText.c_str());
        }
    }
    else if(auto* pDropdown = dynamic_cast<UIDropdown*>(pElement))
        rValue.setString(pDropdown->getSelectedId());
    else if(auto* pPicker = dynamic_cast<UIColorPicker*>(pElement))
    {
        rValue.setAsColor(pPicker->getColor(), true);
        // The picker's count of complementary colours travels in rExtra; no other type here sets
        // it.
        rExtra = pPicker->getNumComplementaryColors();
    }
    else if(auto* pGradientEdit = dynamic_cast<UIGradientEdit*>(pElement))
    {
        std::string strText;
        // Gradients, curves and colour lists are kept as their saved text and are reloaded from it
        // on retrieve.
        pGradientEdit->getGradient().saveToString(strText);
        rValue.setString(strText.c_str());
    }
    else if(auto* pCurveEditor = dynamic_cast<UICurveEditor*>(pElement))
    {
        std::string strText;
        pCurveEditor->getCurve().saveToString(strText);
        rValue.setString(strText.c_str());
    }
    else if(auto* pColorList = dynamic_cast<UIColorList*>(pElement))
    {
        std::string strText;
        pColorList->getColorList().saveToString(strText);
        rValue.setString(strText.c_str());
    }
    else if(auto* pButton = dynamic_cast<UIButtonElement*>(pElement))
        rValue.setBool(pButton->getIsPushed());
    else if(auto* pSlider = dynamic_cast<UISliderElement*>(pElement))
        rValue.setNum(pSlider->getValue());
    else if(auto* pRound = dynamic_cast<UIRoundSliderElement*>(pElement))
        rValue.setNum(pRound->getProgress() * 360.0f);
    else if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pElement))
        rValue.setAsColor(pSwatch->getColor(), true);
}

// The casts run in a different order from storeValue: text field, gradient, curve, colour list,
// picker, dropdown, then button, all ahead of the none check that guards only the sliders and the
// swatch.
void UndoItemUIValueChange::retrieveValue(const VeltoCore::TResourceProperty<int, int>& rValue, int iExtra, UIElement* pElement)
{
    if(auto* pField = dynamic_cast<UITextFieldElement*>(pElement))
    {
        if(pField->getIsNumeric())
            pField->changeValueTo(rValue.getAsNumber(), nullptr, true, false);
        else
        {
            std::string strText;
            rValue.getAsString(strText);
            pField->setText(strText.c_str());
        }
    }
    else if(auto* pGradientEdit = dynamic_cast<UIGradientEdit*>(pElement))
    {
        // A text that does not load (logged by the gradient) leaves the
        // editor's gradient. The editor's target follows, so that the
        // refresh after the undo finds the value restored.
        std::string strText;
        rValue.getAsString(strText);
        VeltoCore::SGradient gradient;
        if(gradient.loadFromString(strText.c_str()))
        {
            pGradientEdit->setGradient(gradient);
            pGradientEdit->handleTargetElementUpdate(false, true);
        }
    }
    else if(auto* pCurveEditor = dynamic_cast<UICurveEditor*>(pElement))
    {
        // A text that does not load (logged by the curve) leaves the curve.
        std::string strText;
        rValue.getAsString(strText);
        VeltoCore::SCubicCurve curve;
        if(curve.loadFromString(strText.c_str()))
            pCurveEditor->setCurve(curve);
    }
    else if(auto* pColorList = dynamic_cast<UIColorList*>(pElement))
    {
        // The saved text always holds the list (an empty one too); the
        // list's target follows, as after a change.
        std::string strText;
        rValue.getAsString(strText);
        SColorList listOld;
        if(listOld.loadFromString(strText.c_str()))
        {
            pColorList->setColorList(listOld);
            pColorList->handleTargetElementUpdate(false, true);
        }
    }
    else if(auto* pPicker = dynamic_cast<UIColorPicker*>(pElement))
    {
        VeltoCore::TColor<float, 1> colOld(0.0f, 0.0f, 0.0f, 1.0f);
        rValue.getAsColor(colOld);
        // The complementary count is restored before the colour, so the colour is applied with the
        // restored count.
        pPicker->setNumComplementaryColors(iExtra);
        pPicker->setColor(colOld, true, true, true);
    }
    else if(auto* pDropdown = dynamic_cast<UIDropdown*>(pElement))
    {
        std::string strId;
        rValue.getAsString(strId);
        pDropdown->selectItem(strId.c_str(), false);
    }
    else if(auto* pButton = dynamic_cast<UIButtonElement*>(pElement))
    {
        // A button with no stored value is left as it is.
        if(rValue.getIsNone())
            return;
        pButton->setIsPushed(rValue.getAsBool(), true);
        pButton->handleTargetElementUpdate(false, true);
    }
    else if(rValue.getIsNone())
        return;
    else if(auto* pSlider = dynamic_cast<UISliderElement*>(pElement))
        pSlider->setValue(rValue.getAsNumber());
    else if(auto* pRound = dynamic_cast<UIRoundSliderElement*>(pElement))
        pRound->setValue(rValue.getAsNumber());
    else if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pElement))
    {
        // All four channels, as the user's change kept them; the channel
        // fields and the target follow.
        VeltoCore::TColor<float, 1> colOld(0.0f, 0.0f, 0.0f, 1.0f);
        rValue.getAsColor(colOld);
        pSwatch->restoreColor(colOld);
    }
}

} // namespace VeltoUI
