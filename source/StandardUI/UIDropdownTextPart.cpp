/*
 * Drives the closed dropdown's text. Focus shows or hides its defTextPartSel child, the up and
 * down key codes step the parent dropdown's selection with wrap-around, and the text fades while
 * the list is open. Key handling and fading both find the dropdown as the nearest ancestor of that
 * type.
 */
#include "StandardUI/UIDropdownTextPart.h"

#include "App/UiElemTypes.h"
#include "UI/UIPlane.h"
#include "StandardUI/UIDropdown.h"
#include "Undo/AutoUndoBlock.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
constexpr int g_iTextPartKeyUp = 0x80003;
constexpr int g_iTextPartKeyDown = 0x80004;
constexpr float g_fTextPartOpenAlpha = 0.45f;
} // namespace

UIDropdownTextPart::UIDropdownTextPart(UIPlane* pPlane) : UIElement(pPlane)
{
    UIDropdownTextPart::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIElement* UIDropdownTextPart::allocateSelf(UIPlane* pPlane)
{
    return new UIDropdownTextPart(pPlane);
}

void UIDropdownTextPart::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
}

int UIDropdownTextPart::getElemType() const
{
    return UiElemDropdownTextPart;
}

void UIDropdownTextPart::onLostFocus(bool bFlag)
{
    UIElement::onLostFocus(bFlag);
    setIsVisibleForChild("defTextPartSel", false);
}

void UIDropdownTextPart::onGainedFocus()
{
    UIElement::onGainedFocus();
    setIsVisibleForChild("defTextPartSel", true);
}

bool UIDropdownTextPart::getAllowKeepingFocus()
{
    return true;
}

bool UIDropdownTextPart::onKeyUp(int iKey, bool /*bCommand*/, bool /*bAlt*/, bool /*bShift*/, bool /*bControl*/)
{
    // KeyDown steps forward one item and KeyUp back one; other keys are reported unused.
    int iDelta = 0;
    if(iKey == g_iTextPartKeyDown)
        iDelta = 1;
    else if(iKey == g_iTextPartKeyUp)
        iDelta = -1;
    else
        return false;
    auto* pDropdown = getParentOfType<UIDropdown>();
    if(!pDropdown)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIDropdownTextPart '%s': under no dropdown; the key is not used\n", getId());
        return false;
    }
    {
        // The undo block closes before the target update, unlike the menu's release, which covers
        // both.
        AutoUndoBlock undoBlock(pDropdown->addUndoItemForSelfChange(), pDropdown->getParentWindow());
        pDropdown->adjustSelection(iDelta);
    }
    pDropdown->handleTargetElementUpdate(false, true);
    return true;
}

bool UIDropdownTextPart::onTextPreRender(std::string& /*strText*/, Color& rColor, int& rCaretIndex)
{
    rCaretIndex = -1;
    auto* pDropdown = getParentOfType<UIDropdown>();
    if(pDropdown && pDropdown->getIsListOpen())
    {
        // Fades the text while the list is open: an alpha of 1.0 becomes 0.45.
        rColor.a *= g_fTextPartOpenAlpha;
        return false;
    }
    UIElement* pSel = getChildById("defTextPartSel", true, true);
    // Returns false while the selection child is visible, and true when it is hidden or absent.
    return !(pSel && pSel->getIsVisible());
}

} // namespace VeltoUI
