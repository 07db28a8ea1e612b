/*
 * Serves as the list part of a dropdown: a menu built from the parent dropdown's provider, whose
 * released entry is handed back to that dropdown. customMenuItemAction ignores the placeholder and
 * empty ids, then selects the entry and updates the target inside one undo block. openList sets
 * the clipping flag that getDoScissorRect reports.
 */
#include "StandardUI/UIDropdownMenu.h"

#include <cstring>

#include "App/UiElemTypes.h"
#include "UI/UIPlane.h"
#include "StandardUI/UIDropdown.h"
#include "Undo/AutoUndoBlock.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

UIDropdownMenu::UIDropdownMenu(UIPlane* pPlane) : UIMenuElement(pPlane)
{
    UIDropdownMenu::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
    // Counted from the start: hit tests look for open dropdowns only while
    // some exist.
    updateDropdownPartCount();
}

UIElement* UIDropdownMenu::allocateSelf(UIPlane* pPlane)
{
    return new UIDropdownMenu(pPlane);
}

void UIDropdownMenu::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIMenuElement::onAllocated(pOwner);
    // Clipping stays off until openList finds the content taller than the allowed height.
    myDoScissor = false;
}

void UIDropdownMenu::onDeallocated()
{
    UIMenuElement::onDeallocated();
}

int UIDropdownMenu::getElemType() const
{
    return UiElemDropdownMenu;
}

UIDropdown* UIDropdownMenu::getParentDropdown() const
{
    auto* pDropdown = dynamic_cast<UIDropdown*>(getParentElement());
    if(!pDropdown)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIDropdownMenu '%s': its parent is no dropdown; the release selects nothing\n", getId());
    return pDropdown;
}

void UIDropdownMenu::getSelectionClickExclusionRectangle(VeltoCore::TRect2D<float>& rOut)
{
    // An empty rectangle results when the parent is no dropdown or has no defTextPart.
    rOut.width = 0.0f;
    rOut.height = 0.0f;
    auto* pDropdown = dynamic_cast<UIDropdown*>(getParentElement());
    if(!pDropdown)
        return;
    if(UIElement* pText = pDropdown->getChildById("defTextPart", true, true))
        pText->getGlobalRectangle(rOut);
}

void UIDropdownMenu::customMenuItemAction(const char* pcsEntryId)
{
    // Null, empty and placeholder ids, such as the __none__ entry clearContents writes, select
    // nothing.
    if(!pcsEntryId || !pcsEntryId[0] || std::strcmp(pcsEntryId, "__none__") == 0)
        return;
    UIDropdown* pDropdown = getParentDropdown();
    if(!pDropdown)
        return;
    // The id is copied: selecting may rebuild this list's entries.
    std::string strId(pcsEntryId);
    // The undo block lasts to the end of the method, so it covers both the selection and the
    // target update.
    AutoUndoBlock undoBlock(pDropdown->addUndoItemForSelfChange(), pDropdown->getParentWindow());
    pDropdown->selectItem(strId.c_str(), true);
    pDropdown->handleTargetElementUpdate(false, true);
}

void UIDropdownMenu::getAutoScrollingRectangleSizeAndShiftOffsets(VeltoCore::SVector2D& rSizeChange, VeltoCore::SVector2D& rShift)
{
    // Shrinks the auto-scroll area by 26 scaled units in height and shifts it by 24 in y.
    rSizeChange = VeltoCore::SVector2D(0.0f, -(VeltoCore::upToScreen(2.0f) + VeltoCore::upToScreen(24.0f)));
    rShift = VeltoCore::SVector2D(0.0f, VeltoCore::upToScreen(24.0f));
}

bool UIDropdownMenu::getDoScissorRect() const
{
    return myDoScissor;
}

} // namespace VeltoUI
