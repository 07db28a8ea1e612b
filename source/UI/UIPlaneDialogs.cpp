// The standard dialogs: templates of the plane's UI collection filled with a
// title, a text, button labels and button action values, then shown; a menu
// opened as a submenu at a point; and default layer parameters read from an
// element. The colour picker lives in a window of its own, built from the
// toolkit's "ResourceColorPicker" collection and shared by every window that
// asks for a colour.
//
// A template is found by id; without it an operation does nothing. A
// template that lacks one of the children named here skips that step with
// a log line naming the template and the child, and the rest still runs.

#include "UI/UIPlane.h"

#include <algorithm>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/IMenuEnableStatusCallback.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UIMenuElement.h"
#include "UI/IHandleActionCallback.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/TokenizeUtils.h"

namespace VeltoUI
{

namespace
{
constexpr const char* g_pcsDialogWindowChild = "defDialogWindow";
constexpr const char* g_pcsDialogButtons = "defBottomButtonContainer";
constexpr const char* g_pcsDialogOkButton = "defOkButton";
constexpr const char* g_pcsDialogNoButton = "defNoButton";
constexpr const char* g_pcsDialogCancelButton = "defCancelButton";
constexpr const char* g_pcsDialogConfirmationTitle = "Confirmation Dialog";
// A one-line question still gets this much room (design units).
constexpr float g_fDialogMinTextHeight = 40.0f;

// The child (recursive, old ids too); null with a log line naming the
// template when it is missing.
UIElement* dialogChild(UIElement* pTemplate, const char* pcsChildId, const char* pcsSubchildId = nullptr)
{
    UIElement* pChild = pcsSubchildId ? pTemplate->getChildAndSubchild(pcsChildId, pcsSubchildId) : pTemplate->getChildById(pcsChildId, true, true);
    if(!pChild)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Dialog '%s' has no child '%s%s%s'; that part is left out.", pTemplate->getId(),
                               pcsChildId, pcsSubchildId ? "/" : "", pcsSubchildId ? pcsSubchildId : "");
    return pChild;
}

void dialogSetTitle(UIElement* pTemplate, const char* pcsTitle)
{
    if(UIElement* pWindow = dialogChild(pTemplate, g_pcsDialogWindowChild))
    {
        pWindow->setStringProp(PropertyTitle, pcsTitle);
        pWindow->updateTitleBarVars();
    }
}

void dialogSetText(UIElement* pElement, const char* pcsText)
{
    std::string strText(pcsText ? pcsText : "");
    if(strText == "__none__")
        strText.clear();
    pElement->setText(strText.c_str());
}

// A button under "defBottomButtonContainer": its action value and label.
void dialogSetButton(UIElement* pTemplate, const char* pcsButtonId, const char* pcsActionValue, const char* pcsLabel)
{
    UIElement* pButton = dialogChild(pTemplate, g_pcsDialogButtons, pcsButtonId);
    if(!pButton)
        return;
    pButton->setStringProp(PropertyActionValue, pcsActionValue ? pcsActionValue : "");
    pButton->setText(pcsLabel);
}

void dialogSetVisible(UIElement* pTemplate, const char* pcsChildId, bool bVisible)
{
    if(UIElement* pChild = dialogChild(pTemplate, pcsChildId))
        pChild->setIsVisible(bVisible);
}

constexpr const char* g_pcsPickerLayer = "uilColorPickerDialog";
constexpr const char* g_pcsPickerTemplate = "colorPickerDialog";
constexpr const char* g_pcsPickerTitle = "Color Picker";
// The picker window's size (design units).
constexpr float g_fPickerWidth = 380.0f;
constexpr float g_fPickerHeight = 184.0f;

// The first window (registry id order) that shows the picker's layer; a
// window whose close is under way no longer counts.
Window* dialogsOpenPickerWindow()
{
    for(const auto& rEntry : TWindowManager<Window>::getInstance()->getObjects())
    {
        Window* pWindow = rEntry.second;
        UIPlane* pPlane = pWindow ? pWindow->getUIPlane() : nullptr;
        if(pPlane && !pWindow->getIsCloseSuppressed() && pPlane->getIsLayerShown(g_pcsPickerLayer))
            return pWindow;
    }
    return nullptr;
}

UIColorPicker* dialogsPickerOf(Window* pWindow)
{
    UIPlane* pPlane = pWindow ? pWindow->getUIPlane() : nullptr;
    return pPlane ? dynamic_cast<UIColorPicker*>(pPlane->getElementByIdInternal(g_pcsPickerTemplate, true, false)) : nullptr;
}

} // namespace

void UIPlane::showMessageBox(const char* pcsText, const char* pcsTitle)
{
    UIElement* pTemplate = getElementByIdInternal("messageBox", true, false);
    if(!pTemplate)
        return;
    dialogSetTitle(pTemplate, pcsTitle ? pcsTitle : "Message");
    if(UIElement* pText = dialogChild(pTemplate, "msgBoxDialogText"))
        dialogSetText(pText, pcsText);
    showUI("uilMessageBox", false, nullptr, nullptr, VeltoCore::PropertyNone);
}

void UIPlane::showPopupMessage(const char* pcsText, const char* pcsIcon)
{
    UIElement* pTemplate = getElementByIdInternal("messageWidow", true, false);
    if(!pTemplate)
        return;
    if(UIElement* pIcon = dialogChild(pTemplate, "messageWidowIcon"))
    {
        // The name is copied: the caller's text may not outlive the popup.
        if(pcsIcon)
        {
            std::string strIcon(pcsIcon);
            pIcon->setTopAnim(strIcon.c_str());
        }
        pIcon->setIsVisible(pcsIcon != nullptr);
    }
    dialogSetText(pTemplate, pcsText);
    showUI("uilMessagePopup", false, nullptr, nullptr, VeltoCore::PropertyNone);
}

void UIPlane::showRenameBox(const char* pcsName, const char* pcsOkAction, UIElement* pElement)
{
    UIElement* pTemplate = getElementByIdInternal("renameDialog", true, false);
    if(!pTemplate)
        return;
    if(UIElement* pTextBox = dialogChild(pTemplate, "renameTextField", "defTextBox"))
        dialogSetText(pTextBox, pcsName);
    if(UIElement* pOk = dialogChild(pTemplate, g_pcsDialogButtons, g_pcsDialogOkButton))
        pOk->setStringProp(PropertyActionValue, pcsOkAction ? pcsOkAction : "");
    std::string strId(pElement ? pElement->getId() : "");
    showUI("uilRenameBox", false, pElement ? strId.c_str() : nullptr, nullptr, VeltoCore::PropertyNone);
}

void UIPlane::showYesNoBox(const char* pcsText, const char* pcsOkAction, UIElement* pElement, const char* pcsOkLabel, const char* pcsTitle,
                           bool bShowApplyToAll, const char* pcsCancelLabel, const char* pcsCancelAction)
{
    UIElement* pTemplate = getElementByIdInternal("yesNoDialog", true, false);
    if(!pTemplate)
        return;
    // A box still on screen starts over with the new question.
    hideUI("uilYesNoBox", true, 0.0f);
    dialogSetTitle(pTemplate, pcsTitle ? pcsTitle : g_pcsDialogConfirmationTitle);
    UIElement* pText = dialogChild(pTemplate, "yesNoBoxDialogText");
    if(pText)
        dialogSetText(pText, pcsText);
    dialogSetButton(pTemplate, g_pcsDialogOkButton, pcsOkAction, pcsOkLabel ? pcsOkLabel : "OK");
    if(UIElement* pCancel = dialogChild(pTemplate, g_pcsDialogButtons, g_pcsDialogCancelButton))
    {
        pCancel->setStringProp(PropertyAction, pcsCancelAction ? pcsCancelAction : "hideTopParent");
        pCancel->setText(pcsCancelLabel ? pcsCancelLabel : "Cancel");
    }
    dialogSetVisible(pTemplate, "yesNoApplyToAllCheckbox", bShowApplyToAll);
    if(pText)
    {
        if(pText->getTextWidth() < 0.0f)
            pText->ensureFlexibleWidthValid();
        const char* pcsFont = pText->getFontName()[0] ? pText->getFontName() : pText->getStringProp(PropertyFont);
        VeltoCore::SVector2D svSize;
        RenderUtils::measureText(myWindow ? myWindow->getDrawingCache() : nullptr, pcsText ? pcsText : "", pcsFont,
                                 static_cast<int>(pText->getFontSize()), pText->getTextWidth(), svSize);
        pText->setNumProp(PropertyHeight, std::max(svSize.y, VeltoCore::upToScreen(g_fDialogMinTextHeight)));
    }
    pTemplate->adjustToScreen();
    std::string strId(pElement ? pElement->getId() : "");
    showUI("uilYesNoBox", false, pElement ? strId.c_str() : nullptr, nullptr, VeltoCore::PropertyNone);
}

void UIPlane::showYesNoCancelBox(const char* pcsText, const char* pcsYesAction, const char* pcsNoAction, const char* pcsCancelAction,
                                 UIElement* pElement, IHandleActionCallback* pCallback, const char* pcsYesLabel, const char* pcsNoLabel,
                                 const char* pcsCancelLabel, const char* pcsTitle, bool bShowApplyToAll)
{
    UIElement* pTemplate = getElementByIdInternal("yesNoCancelDialog", true, false);
    if(!pTemplate)
        return;
    hideUI("uilYesNoCancelBox", true, 0.0f);
    pTemplate->setHandleActionCallback(pCallback);
    dialogSetTitle(pTemplate, pcsTitle ? pcsTitle : g_pcsDialogConfirmationTitle);
    if(UIElement* pText = dialogChild(pTemplate, "yesNoBoxCancelDialogText"))
        dialogSetText(pText, pcsText);
    dialogSetButton(pTemplate, g_pcsDialogOkButton, pcsYesAction, pcsYesLabel ? pcsYesLabel : "Yes");
    dialogSetButton(pTemplate, g_pcsDialogNoButton, pcsNoAction, pcsNoLabel ? pcsNoLabel : "No");
    dialogSetButton(pTemplate, g_pcsDialogCancelButton, pcsCancelAction, pcsCancelLabel ? pcsCancelLabel : "Cancel");
    dialogSetVisible(pTemplate, "yesNoCancelApplyToAllCheckbox", bShowApplyToAll);
    pTemplate->adjustToScreen();
    std::string strId(pElement ? pElement->getId() : "");
    showUI("uilYesNoCancelBox", false, pElement ? strId.c_str() : nullptr, nullptr, VeltoCore::PropertyNone);
}

UIColorPicker* UIPlane::getCurrentlyOpenColorPicker()
{
    return dialogsPickerOf(dialogsOpenPickerWindow());
}

void UIPlane::showColorPicker(const VeltoCore::TColor<float, 1>& rColor, const char* pcsTarget, long long iSourceWindowId)
{
    TWindowManager<Window>* pRegistry = TWindowManager<Window>::getInstance();
    Window* pPickerWindow = dialogsOpenPickerWindow();
    const bool bIsNewWindow = pPickerWindow == nullptr;

    // A new picker opens centred on the asking window's pointer (screen
    // coordinates); without that window the platform places it.
    Window* pSource = pRegistry->getWindowById(iSourceWindowId);
    int iCenterX = -1;
    int iCenterY = -1;
    if(pSource)
    {
        VeltoCore::SVector2D svScreen;
        pSource->convertWindowCoordsToScreenCoords(pSource->getCursorPos(), svScreen);
        iCenterX = static_cast<int>(svScreen.x);
        iCenterY = static_cast<int>(svScreen.y);
    }
    else
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Dialog '%s': no window has the id %lld; the picker is not placed at its pointer.",
                               g_pcsPickerTemplate, iSourceWindowId);

    if(bIsNewWindow)
    {
        // A window opened from a collection that did not load would be
        // empty: nothing is opened then.
        if(!VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(ResourceColorPicker))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Dialog '%s': collection %d ('ResourceColorPicker') did not load; no colour picker is opened.",
                                   g_pcsPickerTemplate, static_cast<int>(ResourceColorPicker));
            return;
        }
        const int iWidth = static_cast<int>(VeltoCore::upToScreen(g_fPickerWidth));
        const int iHeight = static_cast<int>(VeltoCore::upToScreen(g_fPickerHeight));
        pPickerWindow = Application::openNewWindow(myWindow, ResourceColorPicker, iWidth, iHeight, true, false, iWidth, iHeight,
                                                   g_pcsPickerTitle, iCenterX, iCenterY, false, nullptr, nullptr);
        if(!pPickerWindow)
            return;
    }

    UIColorPicker* pPicker = dialogsPickerOf(pPickerWindow);
    if(!pPicker)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Dialog '%s' is not in the colour-picker window (or is not a colorPicker); %s.",
                               g_pcsPickerTemplate, bIsNewWindow ? "the empty window is closed" : "the request is ignored");
        if(bIsNewWindow)
            pPickerWindow->close();
        return;
    }

    // The swatch that had the picker keeps the colour it shows now, as if
    // the user had accepted it.
    if(!bIsNewWindow)
        pPicker->acceptColorSelection();

    pPicker->setColor(rColor, true, true, false);
    pPicker->setInitialColor(rColor);
    pPicker->setTarget(pcsTarget, iSourceWindowId);
    Window* pAsking = pSource ? pSource : myWindow;
    pPicker->setRecentColors(pAsking ? pAsking->getRecentColors() : nullptr);

    if(bIsNewWindow)
        pPickerWindow->getUIPlane()->showUI(g_pcsPickerLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
    else
        pPickerWindow->bringWindowToFront();
}

void UIPlane::showAsSubmenu(const char* pcsMenuId, const VeltoCore::SVector2D& svPoint, SideType eSide, float fOffset,
                            IMenuContentsProvider* pProvider, const IMenuEnableStatusCallback* pEnableCallback, const char* pcsDataSource,
                            bool bCloseOthers)
{
    UIElement* pMenu = pcsMenuId ? getElementByIdInternal(pcsMenuId, true, false) : nullptr;
    // The menu owns the callback from here on, also when there is no menu
    // to give it to.
    auto* pMenuElement = dynamic_cast<UIMenuElement*>(pMenu);
    if(!pMenuElement)
        delete pEnableCallback;
    if(!pMenu)
        return;
    if(bCloseOthers)
    {
        std::vector<UIElement*> vecSpared;
        if(pMenuElement)
            pMenuElement->getHierarchyChain(pMenuElement, vecSpared);
        else
            vecSpared.push_back(pMenu);
        hideAllWithTag("submenu", &vecSpared, false, this, g_iPlaneHideSubmenusAction, false);
    }
    if(pProvider && pMenuElement)
        pMenuElement->initMenuFrom(pProvider, 0.0f, 0.0f, 0.0f);
    if(pEnableCallback && pMenuElement)
        pMenuElement->setEnableStatusCallback(const_cast<IMenuEnableStatusCallback*>(pEnableCallback));
    myHideSubmenusOnRelease = false;
    std::string strLayer(pMenu->getStringProp(PropertyLayer));
    std::string strDataSource(pcsDataSource ? pcsDataSource : "");
    showUI(strLayer.c_str(), false, pcsDataSource ? strDataSource.c_str() : nullptr, nullptr, VeltoCore::PropertyNone);
    pMenu->positionAsPopupRelativeTo(svPoint, eSide, fOffset, false, true);
}

int UIPlane::loadDefaultParmsFrom(UIElement* pElement, int iPropertyId, VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rParms)
{
    if(!pElement || !pElement->doesPropertyExist(iPropertyId))
        return 0;
    std::string strValue(pElement->getStringProp(iPropertyId));
    if(strValue.empty() || strValue == "__none__")
        return 0;
    std::vector<std::string> vecWords;
    VeltoCore::TokenizeUtils::tokenizeString(strValue, " |", vecWords);
    return rParms.loadFromStringList(vecWords);
}

} // namespace VeltoUI
