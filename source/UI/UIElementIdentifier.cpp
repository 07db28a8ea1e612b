/*
 * Stores an element's id and its window's id instead of a pointer, and resolves them to the
 * element again on every call through the window manager and that window's UI plane. Undo items,
 * the undo string, value refreshes and the enabled query all go through findTarget; when it finds
 * no element they return null, do nothing or fall back to the base class or to true.
 */
#include "UI/UIElementIdentifier.h"

#include "App/TWindowManager.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "UI/IUIElementIdentifierCallback.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "Undo/UndoItemUIValueChange.h"

namespace VeltoUI
{

UIElementIdentifier::UIElementIdentifier(UIElement* pTarget)
{
    // A null target leaves both ids empty, so isValid reports false and findTarget returns null
    // without a lookup.
    if(!pTarget)
        return;
    myElementId = pTarget->getId();
    if(Window* pWindow = pTarget->getParentWindow())
        myWindowId = pWindow->getWindowId();
}

UIElementIdentifier::~UIElementIdentifier() = default;

UIElement* UIElementIdentifier::findTarget() const
{
    if(myElementId.empty())
        return nullptr;
    Window* pWindow = TWindowManager<Window>::getInstance()->getWindowById(myWindowId);
    if(!pWindow || !pWindow->getUIPlane())
        return nullptr;
    return pWindow->getUIPlane()->getElementByIdInternal(myElementId.c_str(), true, false);
}

IUndoItem* UIElementIdentifier::createUndoItemForSelfChange(UIElement* /*pControl*/)
{
    UIElement* pTarget = findTarget();
    return pTarget ? new UndoItemUIValueChange(pTarget) : nullptr;
}

const char* UIElementIdentifier::getUndoStringForSelfChange()
{
    UIElement* pTarget = findTarget();
    if(pTarget && pTarget->getElemType() == UiElemGradientEdit)
        return "edit gradient";
    return IGenericIdentifier::getUndoStringForSelfChange();
}

void UIElementIdentifier::refreshStoredValueFromUI(UIElement* pControl, bool bFlag)
{
    if(UIElement* pTarget = findTarget())
        pTarget->onRefreshStoredValueFromUICallback(pControl, bFlag);
}

void UIElementIdentifier::refreshUIFromStoredValue(UIElement* pControl)
{
    if(UIElement* pTarget = findTarget())
        pTarget->onRefreshUIFromStoredValueCallback(pControl);
}

bool UIElementIdentifier::isValid() const
{
    // This checks only that an id was stored; findTarget may still find no element for it.
    return !myElementId.empty();
}

bool UIElementIdentifier::getIsEnabled(UIElement* pControl)
{
    // Only a target that implements the callback interface decides; any other target, or none,
    // leaves the control enabled.
    if(auto* pCallback = dynamic_cast<IUIElementIdentifierCallback*>(findTarget()))
        return pCallback->getIsChildIdentifierEnabled(pControl);
    return true;
}

bool UIElementIdentifier::getIsVisible()
{
    return true;
}

} // namespace VeltoUI
