// The built-in UI actions: what a fired action does when neither an element
// of the source's ancestor chain nor the window's processActionSubclass takes
// it. The names are compared in a fixed order; any other name does nothing.
//
// Several actions end up deleting or hiding the element that fired them (a
// dialog button hides its dialog): every step reads what it needs from the
// source before the step that may remove it.

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/UIColorPicker.h"
#include "StandardUI/UICurveEditor.h"
#include "StandardUI/UITabWindowElement.h"
#include "StandardUI/UITableCellElement.h"
#include "UI/IHandleActionCallback.h"
#include "UI/SideType.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "Undo/AutoUndoBlock.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/PropertyMapper.h"

namespace VeltoUI
{

namespace
{
// Follows parent links up to the root of the element's tree. Null gives null, and an element with
// no parent is its own topmost, so a button inside a dialog yields the dialog's root element,
// whose layer the callers hide.
UIElement* actionsTopmost(UIElement* pElement)
{
    while(pElement && pElement->getParentElement())
        pElement = pElement->getParentElement();
    return pElement;
}

// The collection the debugging window opens.
constexpr int g_iActionsDebugWindowCollection = 206;

SideType actionsSide(const char* pcsWord)
{
    // A null word is passed on as an empty string, with SideTop given as the fallback argument to
    // the table lookup.
    return VeltoCore::mapStringToType(pcsWord ? pcsWord : "", g_pcsSideStrings, SideTop);
}

// The action's value: the source's string under the property id, "" when
// absent.
std::string actionsValue(UIElement* pSource, int iPropertyId)
{
    // The checks run in order: no source, no property id, then property absent on the source. Any
    // of them makes the value "", which the branches below pass on as a layer or element name.
    if(!pSource || iPropertyId == VeltoCore::PropertyNone || !pSource->doesPropertyExist(iPropertyId))
        return std::string();
    return pSource->getStringProp(iPropertyId);
}

// The first curve editor below the element, depth first (each child's
// subtree before the next child); the element itself is not considered.
UICurveEditor* actionsFirstCurveEditor(UIElement* pElement)
{
    // A null element finds nothing, so a source without a parent resets no curve editor.
    if(!pElement)
        return nullptr;
    for(int i = 0; i < pElement->getNumChildren(); i++)
    {
        UIElement* pChild = pElement->getChildElement(i);
        // Each child is tested before its own subtree. Given children A (holding editor E1 deep
        // inside) and B (itself an editor), E1 is returned, because A's whole subtree comes before
        // B.
        if(auto* pEditor = dynamic_cast<UICurveEditor*>(pChild))
            return pEditor;
        if(UICurveEditor* pFound = actionsFirstCurveEditor(pChild))
            return pFound;
    }
    return nullptr;
}
} // namespace

void UIPlane::processAction(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty, int iValue2Property,
                            int iValue3Property, MouseButtonType eButton)
{
    // The window gets the first say; when it reports the action as handled, nothing below runs.
    if(myWindow && myWindow->processAction(pSource, strAction, pcsDataSource, iValueProperty, iValue2Property, iValue3Property, eButton))
        return;
    // Copies: a hidden or deleted source must not take the values with it.
    std::string strValue = actionsValue(pSource, iValueProperty);
    std::string strValue2 = actionsValue(pSource, iValue2Property);
    // Keeps null apart from a given data source. A null one stays null, and any other one, even
    // "", points into this local copy, which lives until the function returns.
    std::string strDataSource(pcsDataSource ? pcsDataSource : "");
    const char* pcsData = pcsDataSource ? strDataSource.c_str() : nullptr;

    // Besides the context menu and popup branches, this is the only branch that hands the data
    // source to showUI; the other show branches pass null.
    if(strAction == "showLayer")
        showUI(strValue.c_str(), false, pcsData, nullptr, VeltoCore::PropertyNone);
    else if(strAction == "hideLayer")
    {
        hideUI(strValue.c_str(), false, 0.0f);
        // Only this hide branch resets the key manager; the other branches that hide layers leave
        // key state as it is.
        KeyManager::getInstance()->resetAll();
    }
    else if(strAction == "hideElement")
    {
        // Only the element's visibility changes; its layer stays shown. An id that matches nothing
        // does nothing.
        if(UIElement* pElement = getElementByIdInternal(strValue.c_str(), true, false))
            pElement->setIsVisible(false);
    }
    else if(strAction == "hideAllLayers")
        hideAll(nullptr);
    else if(strAction == "toggleLayer")
    {
        if(getIsLayerShown(strValue.c_str()))
            hideUI(strValue.c_str(), false, 0.0f);
        else
            showUI(strValue.c_str(), false, nullptr, nullptr, VeltoCore::PropertyNone);
    }
    else if(strAction == "showLayerExclusive")
    {
        // Everything is hidden first, then the named layer is shown. In the reverse order the
        // hideAll would also hide the layer just shown.
        hideAll(nullptr);
        showUI(strValue.c_str(), false, nullptr, nullptr, VeltoCore::PropertyNone);
    }
    else if(strAction == "hideTopParent")
    {
        if(UIElement* pTop = actionsTopmost(pSource))
        {
            // The layer name is copied before the hide, which may take away the source and so the
            // top element holding the string.
            std::string strLayer(pTop->getStringProp(PropertyLayer));
            hideUI(strLayer.c_str(), false, 0.0f);
        }
    }
    else if(strAction == "hideLayerShowLayer")
    {
        hideUI(strValue.c_str(), false, 0.0f);
        showUI(strValue2.c_str(), false, nullptr, nullptr, VeltoCore::PropertyNone);
    }
    else if(strAction == "hideLastShowLayer")
    {
        // Copied first, so the name handed to hideUI does not depend on the member while hideUI
        // runs.
        std::string strLast(myLastShownLayer);
        hideUI(strLast.c_str(), false, 0.0f);
        showUI(strValue.c_str(), false, nullptr, nullptr, VeltoCore::PropertyNone);
    }
    else if(strAction == "uiaSetLinkedElemValueToFile")
        setLinkedValueToFile(pSource, false);
    else if(strAction == "uiaSetLinkedElemValueToSaveFile")
        setLinkedValueToFile(pSource, true);
    else if(strAction == "uiaChangeLinkedElemValueBy")
        changeLinkedValueBy(pSource, iValueProperty);
    else if(strAction == "slideNext")
        slideParentElement(pSource, 1);
    else if(strAction == "uiaSlideNextHideLayer")
    {
        // The slide runs before the hide because it reads the source's ancestors, which hiding the
        // layer may remove.
        slideParentElement(pSource, 1);
        hideUI(strValue.c_str(), false, 0.0f);
    }
    else if(strAction == "slidePrevious")
        slideParentElement(pSource, -1);
    else if(strAction == "uiaSaveStartupOption")
    {
        // The UI value is copied into the startup settings before they are written; swapping the
        // two calls would save the old value.
        SettingsCollection::synchSingleStartupSettingFromUI(strValue.c_str(), pSource);
        SettingsCollection::saveStartupSettings();
    }
    else if(strAction == "quitApp")
        Application::quitApp();
    else if(strAction == "uiaToggleContextMenu" || strAction == "uiaToggleContextMenuAtMouseLocation")
        toggleContextMenu(pSource, strValue, strValue2, pcsData, strAction == "uiaToggleContextMenuAtMouseLocation");
    else if(strAction == "showPopup")
        showPopup(pSource, strValue, pcsData);
    else if(strAction == "undo" || strAction == "redo")
    {
        // The window the action was fired in, not whichever window the user
        // activated last.
        UndoManager* pManager = UndoManager::getCurrentUndoManager(nullptr, myWindow);
        // With no undo manager for this window, neither undo nor redo does anything.
        if(pManager && strAction == "undo")
            pManager->undo();
        else if(pManager)
            pManager->redo();
    }
    else if(strAction == "uiaResetCurveEditor")
    {
        // The search starts at the source's parent, so it covers the source's siblings and their
        // subtrees. A source without a parent resets nothing.
        UIElement* pParent = pSource ? pSource->getParentElement() : nullptr;
        if(UICurveEditor* pEditor = actionsFirstCurveEditor(pParent))
            pEditor->resetCurve(true);
    }
    else if(strAction == "acceptNewColorFromPicker" || strAction == "cancelColorPicker")
        finishColorPicker(pSource, strAction == "acceptNewColorFromPicker");
    else if(strAction == "uiaDebugToggleFrameRate")
        Application::getInstance()->setShowFrameRates(!Application::getInstance()->getShowFrameRates());
    else if(strAction == "uiaDebugOpenNewWindow")
    {
        // A debugging aid: the test collection in a child window.
        Application::openNewWindow(myWindow, g_iActionsDebugWindowCollection, 1200, 900, true, false, -1, -1, nullptr, -1, -1, false, nullptr,
                                   nullptr);
    }
    else if(strAction == "uiaCallHandleActionAndClose")
        callHandleActionAndClose(pSource, strValue);
    else if(strAction == "uiaTargetDataCloseTab")
        closeTabByData(pSource);
    else if(strAction == "showMessage")
    {
        // Reads PropertyActionValue directly, not the value property the action named. The title
        // is passed only when PropertyActionValue2 exists; otherwise null goes to showMessageBox.
        std::string strText(pSource ? pSource->getStringProp(PropertyActionValue) : "");
        bool bHasTitle = pSource && pSource->doesPropertyExist(PropertyActionValue2);
        std::string strTitle(bHasTitle ? pSource->getStringProp(PropertyActionValue2) : "");
        showMessageBox(strText.c_str(), bHasTitle ? strTitle.c_str() : nullptr);
    }
    else if(strAction == "uiaDebugReloadTextures")
    {
        VeltoCore::gLog("Manually reloading all textues\n");
        // With no window or no drawing cache, only the log line is written.
        if(myWindow && myWindow->getDrawingCache())
            myWindow->getDrawingCache()->reloadAllTextures();
    }
}

void UIPlane::finishColorPicker(UIElement* pSource, bool bAccept)
{
    // The nearest colour picker above the source. Without one, neither accept nor cancel is
    // called.
    auto* pPicker = pSource ? pSource->getParentOfType<UIColorPicker>() : nullptr;
    if(pPicker && bAccept)
    {
        // The window that asked for the colour hears it (the picker's own
        // window is about to close); a window closed since hears nothing.
        pPicker->acceptColorSelection();
    }
    else if(pPicker)
        pPicker->cancelColorSelection();
    // The source's window closes whether or not a picker was found.
    if(Window* pWindow = pSource ? pSource->getParentWindow() : nullptr)
        pWindow->close();
}

void UIPlane::closeTabByData(UIElement* pSource)
{
    // The source's own data source names the tab (not the action's); the
    // tab is deleted at the end of the tick, so a button inside it may fire
    // this from its release.
    const char* pcsTabId = pSource ? pSource->getGenericDataSource() : nullptr;
    // No data source, or an id that matches nothing, means no tab is closed.
    UIElement* pTab = pcsTabId ? getElementByIdInternal(pcsTabId, true, false) : nullptr;
    if(!pTab)
        return;
    auto* pTabWindow = pTab->getParentOfType<UITabWindowElement>();
    // Only a direct child of the tab window counts as a tab; an element deeper inside it is
    // ignored.
    if(!pTabWindow || pTab->getParentElement() != pTabWindow)
        return;
    pTabWindow->closeTab(pTabWindow->getChildIndex(pTab), true);
}

void UIPlane::setLinkedValueToFile(UIElement* pSource, bool bIsSave)
{
    // Without a linked element no file dialog opens at all.
    UIElement* pLinked = pSource ? pSource->getLinkedToElement() : nullptr;
    if(!pLinked)
        return;
    std::string strPath;
    std::vector<std::string> vecExtensions;
    // The extension and description lists are handed over empty.
    std::vector<std::string> vecDescriptions;
    if(bIsSave)
    {
        std::string strError;
        // Only a result of exactly 1 goes on; strError is not read here.
        if(Application::showSaveFileDialog(strPath, strError, vecExtensions, vecDescriptions, getFormatsManager()) != 1)
            return;
    }
    else
    {
        std::vector<std::string> vecPaths;
        // A cancelled dialog or an empty selection returns; of several paths only the first is
        // used.
        if(!Application::showOpenFileDialog(nullptr, false, vecPaths, vecExtensions, vecDescriptions, getFormatsManager(), false) ||
           vecPaths.empty())
            return;
        strPath = vecPaths.front();
    }
    // An empty path leaves the linked element unchanged, so no undo item is recorded for it.
    if(strPath.empty())
        return;
    // The panels block without running the event loop, so the linked
    // element is still the one the source named.
    AutoUndoBlock undoBlock(pLinked->addUndoItemForSelfChange(), pLinked->getParentWindow());
    pLinked->setText(strPath.c_str());
    // The text is set, the element's targets are updated, and then "fileSelectedAction" goes up
    // the linked element's parent chain, so handlers see the new path.
    pLinked->handleTargetElementUpdate(false, true);
    std::string strSelected("fileSelectedAction");
    pLinked->handleActionUpParentChain(strSelected, false, nullptr);
}

void UIPlane::changeLinkedValueBy(UIElement* pSource, int iValueProperty)
{
    UIElement* pLinked = pSource ? pSource->getLinkedToElement() : nullptr;
    if(!pLinked)
        return;
    // A property id of PropertyNone gives a step of 0, which sets the value to itself. For
    // example, current 5 with a step of 0.5 gives 5.5.
    float fStep = iValueProperty != VeltoCore::PropertyNone ? pSource->getNumProp(iValueProperty) : 0.0f;
    // The undo block is opened before the change so that the change is recorded in it.
    AutoUndoBlock undoBlock(pLinked->addUndoItemForSelfChange(), pLinked->getParentWindow());
    float fCurrent = pLinked->getNumericValue(VeltoCore::UnitNone, FLT_MAX);
    pLinked->changeValueTo(fCurrent + fStep, nullptr, true, false);
}

void UIPlane::slideParentElement(UIElement* pSource, int iDelta)
{
    UIElement* pTop = actionsTopmost(pSource);
    if(!pTop)
        return;
    // A slide started inside a table row slides to that row.
    int iRow = -1;
    // pSource is non-null here, since a null source gives no top element.
    if(auto* pCell = pSource->getParentOfType<UITableCellElement>())
        iRow = pCell->getRow();
    UIElement* pSlid = pTop;
    // When the top element has sliding children and the source names an element in
    // PropertyActionValue, that element slides instead of the top; a name that matches nothing
    // cancels the slide.
    if(pTop->getHasSlidingChildren() && pSource->doesPropertyExist(PropertyActionValue))
    {
        pSlid = getElementByIdInternal(pSource->getStringProp(PropertyActionValue), true, false);
        if(!pSlid)
            return;
    }
    // The element can refuse the step, such as a slide past its first or last page.
    if(!pSlid->allowSliding(iDelta))
        return;
    // The direction comes from the slid element's vertical flag, not the source's.
    pSlid->slide(iDelta, iRow, pSlid->getBoolProp(PropertyIsSliderVertical));
}

void UIPlane::toggleContextMenu(UIElement* pSource, const std::string& strMenuId, const std::string& strSide, const char* pcsDataSource,
                                bool bAtPointer)
{
    UIElement* pMenu = getElementByIdInternal(strMenuId.c_str(), true, false);
    if(!pMenu || !pSource)
        return;
    std::vector<UIElement*> vecSpared{pMenu};
    // Every submenu except this one is hidden before the toggle, so opening one context menu
    // closes the others.
    hideAllWithTag("submenu", &vecSpared, true, this, g_iPlaneHideSubmenusAction, false);
    myHideSubmenusOnRelease = false;
    SideType eSide = actionsSide(strSide.c_str());
    float fOffset = pSource->getNumProp(PropertyPopupOffset);
    std::string strLayer(pMenu->getStringProp(PropertyLayer));
    // A menu that is still being shown counts as open, so a second press closes it mid-show.
    if(pMenu->getIsBeingShown() || pMenu->getIsFullyShown())
    {
        hideUI(strLayer.c_str(), false, 0.0f);
        return;
    }
    showUI(strLayer.c_str(), false, pcsDataSource, nullptr, VeltoCore::PropertyNone);
    // The pointer position is used only when the plane has a window; otherwise the menu is placed
    // against the source.
    if(bAtPointer && myWindow)
        pMenu->positionAsPopupRelativeTo(myWindow->getCursorPos(), eSide, fOffset, true, true);
    else
        pMenu->positionAsPopupRelativeTo(pSource, eSide, fOffset, true);
}

void UIPlane::showPopup(UIElement* pSource, const std::string& strPopupId, const char* pcsDataSource)
{
    // Popup layers are hidden even when the new popup's id matches nothing.
    hideLayersWithTag("popup");
    UIElement* pPopup = getElementByIdInternal(strPopupId.c_str(), true, false);
    if(!pPopup || !pSource)
        return;
    // The side comes from the source's PropertyActionValue2, not from the value property the
    // action named.
    SideType eSide = actionsSide(pSource->doesPropertyExist(PropertyActionValue2) ? pSource->getStringProp(PropertyActionValue2) : nullptr);
    float fOffset = pSource->getNumProp(PropertyPopupOffset);
    // The popup records which element opened it.
    pPopup->setStringProp(PropertyPopupSourceUiElement, pSource->getId());
    std::string strLayer(pPopup->getStringProp(PropertyLayer));
    showUI(strLayer.c_str(), false, pcsDataSource, nullptr, VeltoCore::PropertyNone);
    pPopup->positionAsPopupRelativeTo(pSource, eSide, fOffset, true);
}

void UIPlane::callHandleActionAndClose(UIElement* pSource, const std::string& strActionName)
{
    UIElement* pDialog = actionsTopmost(pSource);
    if(!pDialog)
        return;
    // Both strings are copied before the callback or action runs, since either may delete the
    // dialog.
    std::string strAction(strActionName);
    std::string strLayer(pDialog->getStringProp(PropertyLayer));
    // A callback whose owner is gone is not called.
    IHandleActionCallback* pCallback = pDialog->getHandleActionCallback();
    // The dead callback is also cleared from the dialog, so a later press does not test it again.
    if(pCallback && !IHandleActionCallback::getIsAlive(pCallback))
    {
        pDialog->setHandleActionCallback(nullptr);
        pCallback = nullptr;
    }
    UIElement* pTarget = nullptr;
    // The data source names a target only when there is no live callback.
    if(!pCallback && pDialog->getGenericDataSource())
        pTarget = getElementByIdInternal(pDialog->getGenericDataSource(), true, true);
    if(pTarget)
    {
        // For a rename dialog, the typed text becomes the target's data source before the action
        // reaches it.
        if(UIElement* pTextBox = pDialog->getChildAndSubchild("renameTextField", "defTextBox"))
        {
            std::string strText;
            pTextBox->getTextAsString(strText, nullptr);
            pTarget->setGenericDataSource(strText.c_str());
        }
        pTarget->handleActionUpParentChain(strAction, false, nullptr);
    }
    else if(pCallback)
    {
        // A false return keeps the dialog open.
        if(!pCallback->handleAction(strAction.c_str(), pDialog))
            return;
    }
    else
        performUiAction(strAction.c_str(), nullptr, nullptr, nullptr);
    // The dialog's layer is hidden last, after the action has used it.
    hideUI(strLayer.c_str(), false, 0.0f);
}

} // namespace VeltoUI
