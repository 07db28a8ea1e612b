// Pointer routing: the plane finds the element under the pointer across the
// shown layers, tracks the pressed element (myTouchElement) while a touch is
// down, the element under a free-moving cursor (myGlideElement) and an
// element that captured the pointer (myCaptureElement), and delivers the
// release, which is where clicks happen.
//
// Elements may be deleted by their own handlers (a click that closes a
// dialog): the plane forgets deleted elements (onUiElementDeleted), so the
// tracked pointers are read again after every handler call rather than kept
// in locals across calls.

#include <algorithm>

#include "App/DragDropManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIMultilineTextFieldElement.h"
#include "StandardUI/UIRichTextElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UITableElement.h"
#include "StandardUI/UIZoomWindowElement.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

namespace
{
bool inputHasAncestorTagged(UIElement* pElement, const char* pcsTag)
{
    for(UIElement* pUp = pElement->getParentElement(); pUp; pUp = pUp->getParentElement())
        if(pUp->hasTag(pcsTag))
            return true;
    return false;
}
} // namespace

UIElement* UIPlane::findTouchTarget(float fX, float fY)
{
    UIElement* pTop = getTopmostShownElementAt(fX, fY, false);
    if(!pTop)
        return nullptr;
    UIElement* pChild = pTop->getChildAtRecursive(fX, fY, false, false);
    return pChild ? pChild : pTop;
}

UIElement* UIPlane::getTopLayerElementAt(float fX, float fY)
{
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && myLastShownLayer == (*it)->getStringProp(PropertyLayer) && (*it)->isInsideLocal(fX, fY, false))
            return *it;
    return nullptr;
}

UIElement* UIPlane::getFirstElementAt(float fX, float fY)
{
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && (*it)->isInsideLocal(fX, fY, false))
            return *it;
    return nullptr;
}

void UIPlane::getElementsListAtScreenPosition(int iX, int iY, std::vector<UIElement*>& rOut)
{
    rOut.clear();
    for(auto itLayer = myShownLayers.rbegin(); itLayer != myShownLayers.rend(); ++itLayer)
        for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
            if(*it && *itLayer == (*it)->getStringProp(PropertyLayer))
                (*it)->getElementsListAtScreenPositionRecursive(iX, iY, rOut);
    std::reverse(rOut.begin(), rOut.end());
}

void UIPlane::onTouchDown(std::vector<STouchInfo>& vecTouches)
{
    if(vecTouches.empty())
        return;
    UIElement* pTarget = findTouchTarget(vecTouches[0].x, vecTouches[0].y);
    myTouchElement = pTarget;
    if(!pTarget)
        return;
    pTarget->onMouseEnter(vecTouches);
    // The enter handler may have deleted the element (the plane then forgot it).
    if(myTouchElement == pTarget)
        pTarget->onPressed(vecTouches);
}

void UIPlane::onTouchMove(std::vector<STouchInfo>& vecTouches)
{
    if(vecTouches.empty())
        return;
    UIElement* pTarget = myCaptureElement ? myCaptureElement : findTouchTarget(vecTouches[0].x, vecTouches[0].y);
    if(pTarget != myTouchElement)
    {
        if(myTouchElement && !myTouchElement->canReleaseFocus())
        {
            myTouchElement->onMouseMove(vecTouches);
            return;
        }
        if(UIElement* pOld = myTouchElement)
            pOld->onMouseLeave(vecTouches);
        if(pTarget)
            pTarget->onMouseEnter(vecTouches);
        myTouchElement = pTarget;
    }
    if(pTarget)
        pTarget->onMouseMove(vecTouches);
}

bool UIPlane::onTouchUp(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    if(vecTouches.empty())
        return false;
    const STouchInfo& rFirst = vecTouches[0];
    myLastTouchUpPos = VeltoCore::SVector2D(rFirst.x, rFirst.y);

    // The release position arrives as a last move, with dragging disabled,
    // so that it can never start a drag.
    DragDropManager* pDragDrop = myWindow ? myWindow->getDragDropManager() : nullptr;
    if(pDragDrop)
        pDragDrop->setIsEnabled(false);
    myHideSubmenusOnRelease = true;
    onTouchMove(vecTouches);
    if(pDragDrop)
        pDragDrop->setIsEnabled(true);

    UIElement* pTarget = myCaptureElement ? myCaptureElement : findTouchTarget(rFirst.x, rFirst.y);
    if(myTouchElement && myTouchElement != pTarget && !myTouchElement->canReleaseFocus())
        pTarget = myTouchElement;

    bool bHadTarget = pTarget != nullptr;
    if(pTarget)
    {
        // A guard against handlers that delete the target: the plane clears
        // myTouchElement and myCaptureElement for a deleted element, and the
        // target is tracked through myTouchElement from here on.
        myTouchElement = pTarget;
        pTarget->onReleased(vecTouches, bEndedDragDrop);
        MouseButtonType eButton = myWindow ? myWindow->getCurrentMouseButton() : MouseButtonLeft;
        if(myTouchElement == pTarget && eButton == MouseButtonRight && pTarget->getIsEnabled() &&
           !dynamic_cast<UIButtonElement*>(pTarget) && pTarget->doesPropertyExist(PropertyRmbAction))
            onButtonClicked(pTarget, MouseButtonRight, true);
        if(myTouchElement == pTarget && pTarget->getIsEnabled() && pTarget->getAllowKeepingFocus() && eButton == MouseButtonLeft && myWindow)
            myWindow->setFocusElement(pTarget, false);
        bool bKeepsPopups = false;
        if(myTouchElement == pTarget)
        {
            pTarget->onMouseLeave(vecTouches);
            if(myTouchElement == pTarget)
            {
                // A click inside a submenu's contents (not on a menu) keeps
                // the submenus.
                if(myHideSubmenusOnRelease && pTarget->getElemType() != UiElemMenu && inputHasAncestorTagged(pTarget, "submenu"))
                    myHideSubmenusOnRelease = false;
                if(pTarget->getBoolProp(PropertyDontHideSubmenusOnClick))
                    myHideSubmenusOnRelease = false;
                bKeepsPopups = pTarget->getBoolProp(PropertyDontHidePopupOnClick);
            }
        }
        myTouchElement = nullptr;
        if(myHideSubmenusOnRelease)
            hideAllWithTag("submenu", nullptr, true, this, g_iPlaneHideSubmenusAction, false);
        if(!bKeepsPopups)
            hideLayersWithTag("popup");
    }
    else
    {
        if(myWindow)
            myWindow->setFocusElement(nullptr, false);
        myTouchElement = nullptr;
        if(myHideSubmenusOnRelease)
            hideAllWithTag("submenu", nullptr, true, this, g_iPlaneHideSubmenusAction, false);
        hideLayersWithTag("popup");
    }
    myCaptureElement = nullptr;
    return bHadTarget;
}

void UIPlane::cancelTouch(std::vector<STouchInfo>& vecTouches)
{
    if(UIElement* pTouched = myTouchElement)
        pTouched->onMouseLeave(vecTouches);
    myTouchElement = nullptr;
    myCaptureElement = nullptr;
}

void UIPlane::onCursorGlide(std::vector<STouchInfo>& vecTouches)
{
    if(vecTouches.empty())
        return;
    float fX = vecTouches[0].x;
    float fY = vecTouches[0].y;
    UIElement* pTarget = nullptr;
    if(UIElement* pTop = getTopmostShownElementAt(fX, fY, true))
    {
        pTarget = pTop->getChildAtRecursive(fX, fY, false, true);
        if(!pTarget)
            pTarget = pTop;
    }
    if(pTarget != myGlideElement)
    {
        if(UIElement* pOld = myGlideElement)
            pOld->onCursorGlideLeave(vecTouches);
        if(pTarget)
            pTarget->onCursorGlideEnter(vecTouches);
    }
    else if(pTarget)
        pTarget->onCursorGlide(vecTouches);
    myGlideElement = pTarget;
}

void UIPlane::onMouseWheel(VeltoCore::SVector2D& svPosition, float fDelta)
{
    if(UIElement* pTarget = findTouchTarget(svPosition.x, svPosition.y))
        pTarget->onMouseWheelRecursive(fDelta);
}

void UIPlane::onSliderValueChanged(UISliderElement* pSlider)
{
    if(!pSlider)
        return;
    // Tables, rich text and zoom windows scroll to their sliders themselves,
    // and a multi-line text field to the slider inside it. What auto-scrolls
    // along an axis follows here.
    UIElement* pLinked = pSlider->getLinkedToElement();
    if(!pLinked)
    {
        // A table's scroll slider inside the table names no link: the table
        // it scrolls is its nearest table that takes it as its related
        // slider.
        auto* pTable = pSlider->getParentOfType<UITableElement>();
        if(pTable && pTable->getRelatedTableSlider() == pSlider)
        {
            pTable->scrollOnSlider(pSlider);
            return;
        }
        // A multi-line field's own scroll bar sits inside it.
        if(auto* pField = dynamic_cast<UIMultilineTextFieldElement*>(pSlider->getParentElement()))
            pField->scrollOnSlider(pSlider);
        return;
    }
    if(auto* pTable = dynamic_cast<UITableElement*>(pLinked))
    {
        pTable->scrollOnSlider(pSlider);
        return;
    }
    if(auto* pRichText = dynamic_cast<UIRichTextElement*>(pLinked))
    {
        pRichText->scrollOnSlider(pSlider);
        return;
    }
    if(auto* pZoomWindow = dynamic_cast<UIZoomWindowElement*>(pLinked))
    {
        pZoomWindow->scrollOnSlider(pSlider);
        return;
    }
    // A slider beside a multi-line field, linked to it, scrolls it too.
    if(auto* pField = dynamic_cast<UIMultilineTextFieldElement*>(pLinked))
    {
        pField->scrollOnSlider(pSlider);
        return;
    }
    const VeltoCore::SVector2D svOffset = pLinked->getExtraScrollOffset();
    if(pLinked->getBoolProp(PropertySupportsAutoScrollingX))
        pLinked->setExtraScrollOffset(-pSlider->getValue(), svOffset.y, false);
    else if(pLinked->getBoolProp(PropertySupportsAutoScrollingY))
        pLinked->setExtraScrollOffset(svOffset.x, -pSlider->getValue(), false);
}

} // namespace VeltoUI
