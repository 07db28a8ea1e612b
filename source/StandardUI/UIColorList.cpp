/*
 * Edits a list of colours through a table. Each row's cell holds an enable button, a label, a
 * colour swatch and a remove button, and updateCell writes the row number into each part's
 * PropertyActionValue. When a swatch reports a colour or a part sends a toggle or delete action,
 * entryIndexFrom reads that number back to find the entry. An undo step is then opened, the entry
 * changes, and onListChanged refreshes or rebuilds the table and updates the target element.
 */
#include "StandardUI/UIColorList.h"

#include <cmath>
#include <string>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"
#include "Undo/AutoUndoBlock.h"
#include "Undo/UndoItemUIValueChange.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceValue.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// These are the ids used to find the table and the parts of each row.
const char* const g_pcsColorListTable = "defColorListTable";
const char* const g_pcsColorListEnabled = "defEnabled";
const char* const g_pcsColorListText = "defText";
const char* const g_pcsColorListSwatch = "defColor";
const char* const g_pcsColorListRemove = "defRemoveButton";

// The number a PropertyActionValue holds, or NaN when it holds none: text
// that is not a number is not read as 0 (which would name the first entry)
// but as the largest float, which names no entry either.
double colorListActionNumber(const UIElement& rSource)
{
    // An absent property gives NaN, and a property stored as a number is read as it is, with no
    // text conversion.
    if(!rSource.doesPropertyExist(PropertyActionValue))
        return NAN;
    if(rSource.getPropertyDataType(PropertyActionValue) != VeltoCore::PropertyDataString)
        return rSource.getNumProp(PropertyActionValue);
    return VeltoCore::StringUtils::convertStringToNumber(rSource.getStringProp(PropertyActionValue));
}
} // namespace

UIColorList::UIColorList(UIPlane* pPlane) : UIElement(pPlane)
{
    UIColorList::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIColorList::~UIColorList() = default;

UIElement* UIColorList::allocateSelf(UIPlane* pPlane)
{
    return new UIColorList(pPlane);
}

void UIColorList::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myColorList = SColorList();
    myHasReportedMissingPart = false;
}

int UIColorList::getElemType() const
{
    return UiElemColorList;
}

// --- The list ---------------------------------------------------------------------------

UITableElement* UIColorList::recreateColorUI()
{
    // A missing table is logged once and leaves the list without rows.
    auto* pTable = getChildById<UITableElement>(g_pcsColorListTable, true, true);
    if(!pTable)
    {
        reportMissingPart("its table \"defColorListTable\"");
        return nullptr;
    }
    pTable->markDirty(TableRefreshRecreateAll);
    return pTable;
}

void UIColorList::setColorList(const SColorList& rList)
{
    // Assigning the list to itself skips the copy. Only the entries and the text are copied, and
    // the table is rebuilt in every case.
    if(&rList != &myColorList)
    {
        myColorList.myEntries = rList.myEntries;
        myColorList.myText = rList.myText;
    }
    recreateColorUI();
}

void UIColorList::onListChanged(bool bRebuildRows)
{
    // true recreates every row because the count may have changed; false only refreshes cell data
    // and keeps the row elements.
    if(bRebuildRows)
        recreateColorUI();
    else if(auto* pTable = getChildById<UITableElement>(g_pcsColorListTable, true, true))
        pTable->markDirty(TableRefreshCellData);
    // Every change, on either path, goes on to the target element.
    handleTargetElementUpdate(false, true);
}

int UIColorList::entryIndexFrom(UIElement* pSource, const char* pcsWhat)
{
    double dIndex = pSource ? colorListActionNumber(*pSource) : NAN;
    int iCount = static_cast<int>(myColorList.myEntries.size());
    // Fractions are cut towards zero, so 1.7 names entry 1. With 3 entries, 3 or -1 is rejected;
    // with no entries every index is, and the message reads "0 to -1".
    if(std::isfinite(dIndex) && dIndex >= 0.0 && dIndex < static_cast<double>(iCount))
        return static_cast<int>(dIndex);
    std::string strValue = pSource && pSource->doesPropertyExist(PropertyActionValue) ? pSource->getStringProp(PropertyActionValue) : "(none)";
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                           "Colour list \"%s\": %s from \"%s\" has PropertyActionValue %s, which is no entry of the %d colours (expected 0 to %d); "
                           "nothing is changed.",
                           getId(), pcsWhat, pSource ? pSource->getId() : "(no element)", strValue.c_str(), iCount, iCount - 1);
    return -1;
}

void UIColorList::reportMissingPart(const char* pcsWhat)
{
    // Only one message is logged per element, for whichever part is found missing first; later
    // gaps stay silent until onAllocated clears the flag.
    if(myHasReportedMissingPart)
        return;
    myHasReportedMissingPart = true;
    VeltoCore::Logger::log(VeltoCore::LogLevelError, "Colour list \"%s\" lacks %s; the part is skipped.", getId(), pcsWhat);
}

// --- Table data ---------------------------------------------------------------------------

int UIColorList::getNumRows(UIElement* /*pTable*/)
{
    return static_cast<int>(myColorList.myEntries.size());
}

void UIColorList::updateCell(UITableCellElement* pCell)
{
    if(!pCell)
        return;
    // A row beyond the list is a cell refreshed before its table rebuilt
    // after the list shrank; the rebuild is already scheduled.
    int iRow = pCell->getRow();
    if(iRow < 0 || iRow >= static_cast<int>(myColorList.myEntries.size()))
        return;
    const SColorListEntry& rEntry = myColorList.myEntries[static_cast<size_t>(iRow)];
    // The row number stamped into the parts below is how entryIndexFrom later finds this entry.
    const float fRow = static_cast<float>(iRow);

    if(auto* pEnabled = pCell->getChildById<UIButtonElement>(g_pcsColorListEnabled, true, true))
    {
        // This is set without animation, so a reused cell shows its new row's state at once.
        pEnabled->setIsPushed(rEntry.myIsEnabled, true);
        pEnabled->setNumProp(PropertyActionValue, fRow);
    }
    else
        reportMissingPart("the button \"defEnabled\" in its cells");

    if(pCell->getChildById(g_pcsColorListText, true, true))
    {
        // Labels count from 1: row 0 reads "Color #1".
        std::string strText = "Color #" + VeltoCore::StringUtils::numberToNiceString(iRow + 1);
        pCell->setTextForChild(g_pcsColorListText, strText, nullptr);
    }
    else
        reportMissingPart("the label \"defText\" in its cells");

    if(auto* pSwatch = pCell->getChildById<UIColorSwatch>(g_pcsColorListSwatch, true, true))
    {
        pSwatch->setColor(rEntry.myColor);
        // The swatch reports its changes to this list's onColorChanged.
        pSwatch->setColorChangedCallback(this);
        pSwatch->setNumProp(PropertyActionValue, fRow);
    }
    else
        reportMissingPart("the colour swatch \"defColor\" in its cells");

    if(UIElement* pRemove = pCell->getChildById(g_pcsColorListRemove, true, true))
        pRemove->setNumProp(PropertyActionValue, fRow);
    else
        reportMissingPart("the button \"defRemoveButton\" in its cells");
}

bool UIColorList::isCellSelected(UITableCellElement* pCell)
{
    int iRow = pCell ? pCell->getRow() : -1;
    if(iRow < 0 || iRow >= static_cast<int>(myColorList.myEntries.size()))
        return false;
    // A row is selected when its entry's myFlag is set.
    return myColorList.myEntries[static_cast<size_t>(iRow)].myFlag;
}

// --- Changes --------------------------------------------------------------------------------

void UIColorList::onColorChanged(const Color& rColor, UIColorSwatch* pSwatch)
{
    int iIndex = entryIndexFrom(pSwatch, "a colour change");
    // A source with no valid index leaves the list and the undo history untouched.
    if(iIndex < 0)
        return;
    // Colours that stream in from an open picker join into one step.
    AutoUndoBlock undoBlock(addUndoItemForSelfChange(true), getParentWindow());
    myColorList.myEntries[static_cast<size_t>(iIndex)].myColor = rColor;
    // The rows are refreshed, not rebuilt: the swatch that took the colour
    // stays, so an open colour picker that feeds it keeps reaching it.
    onListChanged(false);
}

bool UIColorList::handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* /*pData*/)
{
    const bool bToggle = strAction == "uiaColorListToggleEnableStatus";
    // Any other action returns false. These two return true even when their index is invalid, so
    // neither is passed on.
    if(!bToggle && strAction != "uiaColorListDeleteColor")
        return false;
    int iIndex = entryIndexFrom(pSource, strAction.c_str());
    if(iIndex < 0)
        return true;
    // A toggle joins the step its checkbox began when it flipped; a
    // removal is always a step of its own.
    AutoUndoBlock undoBlock(addUndoItemForSelfChange(bToggle), getParentWindow());
    if(bToggle)
    {
        auto* pButton = dynamic_cast<UIButtonElement*>(pSource);
        // The entry takes the button's pushed state, which the checkbox has already flipped; a
        // source that is not a button disables the entry.
        myColorList.myEntries[static_cast<size_t>(iIndex)].myIsEnabled = pButton && pButton->getIsPushed();
    }
    else
        myColorList.deleteColor(iIndex);
    // Both actions rebuild the rows, because a removal shifts every later row number.
    onListChanged(true);
    return true;
}

void UIColorList::updateOwnData(SUpdateInfo& /*rInfo*/)
{
    if(getHaveValidTargetElement())
        getTargetIdentifier()->refreshUIFromStoredValue(this);
}

IUndoItem* UIColorList::provideUndoItemForTargetIdentifier()
{
    // Each call creates a new undo item for this list.
    return new UndoItemUIValueChange(this);
}

} // namespace VeltoUI
