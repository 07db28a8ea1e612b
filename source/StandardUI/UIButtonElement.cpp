#include "StandardUI/UIButtonElement.h"

#include <cmath>

#include "Animation/AnimOverActionType.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

namespace
{
constexpr float g_fButtonAtRest = 1e-6f;
constexpr float g_fButtonFullyPushed = 0.999999f;
} // namespace

UIButtonElement::UIButtonElement(UIPlane* pPlane) : UIElement(pPlane)
{
    UIButtonElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIButtonElement::~UIButtonElement() = default;

UIElement* UIButtonElement::allocateSelf(UIPlane* pPlane)
{
    return new UIButtonElement(pPlane);
}

void UIButtonElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myIsPressedInside = false;
    mySelectedEnumValue = 0;
    myIsSimulatingClick = false;
    myPushImmediately = false;
    myIsCallbackAttached = true;
}

void UIButtonElement::postInit()
{
    UIElement::postInit();
    myHasEnum = getEnumPropCount(PropertyUioMainEnum) > 0;
    if(doesPropertyExist(PropertyChecked))
        setIsPushed(getBoolProp(PropertyChecked), true);
}

int UIButtonElement::getElemType() const
{
    return UiElemButton;
}

void UIButtonElement::updateOwnData(SUpdateInfo& rInfo)
{
    UIElement::updateOwnData(rInfo);
    if(getHaveValidTargetElement())
        getTargetIdentifier()->refreshUIFromStoredValue(this);
}

// --- Pushed state ------------------------------------------------------------------

void UIButtonElement::setIsPushed(bool bPushed, bool bImmediate)
{
    float fTarget = bPushed ? 1.0f : 0.0f;
    if(getIsRadio() && std::fabs(myPushValue.getValue() - fTarget) <= g_fButtonAtRest)
        return;
    if(getIsPushed() != bPushed)
    {
        // LAYERS: a push does not animate while the window drags an element.
        myPushValue.setAnimation(bPushed ? 0.0f : 1.0f, fTarget, PushDuration, ClockUi, aoaNone, nullptr, 0.0f);
        myPushValue.resetCache();
    }
    if(bImmediate)
        myPushValue.setNonAnimValue(fTarget);
}

bool UIButtonElement::getIsPushed() const
{
    bool bTowardsLarger = myPushValue.getEndValue() > myPushValue.getStartValue();
    if(myPushValue.getClock() != ClockNone && myPushValue.getEndTick() > Application::getInstance()->getClockValue(myPushValue.getClock()))
        return bTowardsLarger;
    float fValue = myPushValue.getValue();
    if(fValue < g_fButtonAtRest)
        return false;
    if(fValue >= g_fButtonFullyPushed)
        return true;
    return bTowardsLarger;
}

bool UIButtonElement::getIsRadio() const
{
    return doesPropertyExist(PropertyRadioGroup);
}

// --- States ----------------------------------------------------------------------------

int UIButtonElement::getSelectedEnumValue() const
{
    return getEnumPropCount(PropertyUioMainEnum) > 0 ? mySelectedEnumValue : -1;
}

void UIButtonElement::incrementEnumValue()
{
    int iCount = getEnumPropCount(PropertyUioMainEnum);
    if(iCount > 0)
        mySelectedEnumValue = (mySelectedEnumValue + 1) % iCount;
}

// --- Input -------------------------------------------------------------------------------

MouseButtonType UIButtonElement::getCurrentButton() const
{
    if(myIsSimulatingClick)
        return MouseButtonLeft;
    Window* pWindow = getParentWindow();
    return pWindow ? pWindow->getCurrentMouseButton() : MouseButtonLeft;
}

bool UIButtonElement::getIsLeftButtonAction() const
{
    return getCurrentButton() == MouseButtonLeft;
}

void UIButtonElement::reportClick()
{
    UIPlane* pPlane = getUIPlane();
    if(myIsCallbackAttached && pPlane)
        pPlane->onButtonClicked(this, getCurrentButton(), false);
}

void UIButtonElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    bool bLeft = getIsLeftButtonAction();
    if(getIsRadio() && getIsPushed() && bLeft)
        return;
    if(!myIsEnabled)
        return;
    myIsPressedInside = true;
    if(bLeft && !getIsRadio())
        setIsPushed(true, false);
}

void UIButtonElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    bool bWasPressedInside = myIsPressedInside;
    myIsPressedInside = false;
    if(bWasPressedInside && getIsLeftButtonAction() && myIsEnabled && !(getIsRadio() && getIsPushed()))
        setIsPushed(false, false);
}

void UIButtonElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    bool bLeft = getIsLeftButtonAction();
    bool bIgnored = (getIsRadio() && getIsPushed() && bLeft) || !myIsEnabled;
    if(!bIgnored)
    {
        if(myIsPressedInside)
        {
            if(bLeft)
            {
                int iCount = getEnumPropCount(PropertyUioMainEnum);
                if(iCount > 0)
                    mySelectedEnumValue = (mySelectedEnumValue + 1) % iCount;
                handleRadioGroup();
                handleTargetElementUpdate(false, true);
            }
            // Last: the action may delete this button (a dialog closing).
            myIsPressedInside = false;
            reportClick();
            return;
        }
        setIsPushed(false, false);
    }
    myIsPressedInside = false;
}

void UIButtonElement::handleRadioGroup()
{
    if(!getIsRadio())
    {
        setIsPushed(false, myPushImmediately);
        return;
    }
    std::string strGroup(getRadioGroupName());
    UIPlane* pPlane = getUIPlane();
    if(pPlane)
        for(UIElement* pTop : pPlane->getTopLevelElements())
            if(pTop)
                pTop->setPushedForRadioGroupRecursive(strGroup.c_str(), this, myPushImmediately);
    setIsPushed(true, myPushImmediately);
}

void UIButtonElement::onCursorGlideEnter(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onCursorGlideEnter(vecTouches);
    myHoverValue.changeAnimation(myHoverValue.getValue(), 1.0f, HoverDuration, getClockType(), aoaNone, nullptr);
}

void UIButtonElement::onCursorGlideLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onCursorGlideLeave(vecTouches);
    myHoverValue.changeAnimation(myHoverValue.getValue(), 0.0f, HoverDuration, getClockType(), aoaNone, nullptr);
}

void UIButtonElement::simulateClick(bool bDetachCallback)
{
    bool bWasAttached = myIsCallbackAttached;
    if(bDetachCallback)
        myIsCallbackAttached = false;
    myIsSimulatingClick = true;
    myPushImmediately = true;
    Application::getInstance()->setIsSimulatingClick(true);
    setIsPushed(false, true);
    std::vector<STouchInfo> vecNoTouches;
    onPressed(vecNoTouches);
    onReleased(vecNoTouches, false);
    Application::getInstance()->setIsSimulatingClick(false);
    myIsSimulatingClick = false;
    myPushImmediately = false;
    myIsCallbackAttached = bWasAttached;
}

} // namespace VeltoUI
