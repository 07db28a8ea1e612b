/*
 * Implements a push button whose look is driven by two animated values between 0 and 1, push and
 * hover. The input handlers change the push through setIsPushed, and getIsPushed reads the state
 * back from the push animation's direction and value rather than from a flag. A release that began
 * inside advances the enum state, settles the radio group and updates the target element, then
 * reports the click to the element callback. simulateClick drives the same press and release path
 * with no touches, and render layers the images and text according to the two values.
 */
#include "StandardUI/UIButtonElement.h"

#include <cmath>

#include "Animation/AnimOverActionType.h"
#include "App/Application.h"
#include "App/DragDropManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIElementCallback.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

namespace
{
// Push values below this count as released, and values at or above g_fButtonFullyPushed count as
// pushed; in between, the animation's direction decides.
constexpr float g_fButtonAtRest = 1e-6f;
constexpr float g_fButtonFullyPushed = 0.999999f;
} // namespace

UIButtonElement::UIButtonElement(UIPlane* pPlane) : UIElement(pPlane)
{
    // The qualified call runs this class's onAllocated, which also runs the base one, so the press
    // and click flags start cleared.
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
}

void UIButtonElement::postInit()
{
    UIElement::postInit();
    // This is cached once here: render checks this flag, not the property, to choose between enum
    // images and the animation name.
    myHasEnum = getEnumPropCount(PropertyUioMainEnum) > 0;
    // An initial PropertyChecked value is applied at once, without animation.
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
    // The target's stored value refreshes this button's state on each update.
    if(getHaveValidTargetElement())
        getTargetIdentifier()->refreshUIFromStoredValue(this);
}

// --- Drawing ---------------------------------------------------------------------------

void UIButtonElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    UIPlane* pPlane = getUIPlane();
    // While postponement is on, a call outside the plane's postponed pass only queues the button
    // with the plane. It is drawn when the plane is rendering postponed elements.
    if(myDoPostponeRendering && pPlane && !pPlane->getIsRenderingPostponed())
    {
        pPlane->addPostponedElement(this, svOrigin, fOpacity, fScale);
        return;
    }
    // A button without a parent whose show animation is at or below MinShowProgress draws nothing,
    // its children included.
    if(!getParent() && getStateAnimProgress() <= MinShowProgress)
        return;
    preRender(svOrigin, fOpacity, fScale);
    if(myHasEnum)
    {
        // Each enum state names its own image in PropertyUioEnumAnims; a state with no entry there
        // draws with an empty name.
        const char* pcsState = getEnumPropValue(PropertyUioEnumAnims, getSelectedEnumValue());
        myImageName = pcsState ? pcsState : "";
    }
    else
        getFullTopAnimName(myImageName);
    const VeltoCore::SVector2D& svAnimOffset = getAnimOffset();
    VeltoCore::SVector2D svImagePos(svOrigin.x + svAnimOffset.x, svOrigin.y + svAnimOffset.y);

    float fPush = myPushValue.getValue();
    float fBaseOpacity = fOpacity;
    // With PropertyDrawOnlyPressedState the main image fades as the push grows: a push of 0.25 at
    // opacity 0.8 leaves 0.6, and a full push hides it.
    if(fPush > 0.0f && getBoolProp(PropertyDrawOnlyPressedState))
        fBaseOpacity = fOpacity * (1.0f - fPush);
    if(fBaseOpacity > 0.0f)
        renderInternal(myImageName, svImagePos, fBaseOpacity, fScale);

    // The hover's properties are read only while it shows: most buttons of
    // a frame are not hovered, and a property lookup is a hash probe.
    float fHover = myHoverValue.getValue();
    bool bDrawHover = myIsEnabled && fHover > 0.0f && doesPropertyExist(PropertyHoverImage);
    bool bHoverOnTop = bDrawHover && getBoolProp(PropertyUioRenderHoverOnTop);
    // The drawing order is: main image, hover unless it goes on top, text, then the secondary
    // image with its own text pass at push opacity, hover on top, children, and finally
    // postRender.
    if(bDrawHover && !bHoverOnTop)
        renderExtraImage(getStringProp(PropertyHoverImage), svImagePos, fHover * fOpacity, fScale);
    renderTextInternal(svOrigin, fOpacity, fScale, false);
    if(fPush > 0.0f && doesPropertyExist(PropertySecondaryImage))
    {
        renderExtraImage(getStringProp(PropertySecondaryImage), svImagePos, fPush * fOpacity, fScale);
        renderTextInternal(svOrigin, fOpacity, fScale, true);
    }
    if(bDrawHover && bHoverOnTop)
        renderExtraImage(getStringProp(PropertyHoverImage), svImagePos, fHover * fOpacity, fScale);

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    // The element's local opacity scales only the postRender pass, not the images above.
    getLocalPosition(svLocal, &fLocalOpacity, nullptr);
    renderChildren(svOrigin, fOpacity, fScale);
    postRender(svOrigin, fOpacity * fLocalOpacity, fScale);
}

void UIButtonElement::renderExtraImage(const char* pcsImage, const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // The body's rectangles were drawn with the main image: drawing them
    // again under each extra image would darken them.
    Color colBack = myBackColor;
    Color colBorder = myBorderColor;
    myBackColor.r = -1.0f;
    myBorderColor.r = -1.0f;
    renderInternal(std::string(pcsImage ? pcsImage : ""), svOrigin, fOpacity, fScale);
    // Both colours are restored right away, so the next main image draws its rectangles again.
    myBackColor = colBack;
    myBorderColor = colBorder;
}

void UIButtonElement::onFinishHiding()
{
    UIElement::onFinishHiding();
    // The push and hover animations are both reported over once hiding finishes.
    myPushValue.ensureAnimOverReportedToActivityManager();
    myHoverValue.ensureAnimOverReportedToActivityManager();
}

// --- Pushed state ------------------------------------------------------------------

void UIButtonElement::setIsPushed(bool bPushed, bool bImmediate)
{
    float fTarget = bPushed ? 1.0f : 0.0f;
    // A radio button already in that state stays as it is. The state counts,
    // not the value alone: a push still animating reads near 0 and must
    // still be released.
    if(getIsRadio() && getIsPushed() == bPushed && std::fabs(myPushValue.getValue() - fTarget) <= g_fButtonAtRest)
        return;
    // Only a change of state starts an animation, and it always runs from the opposite end (0 to 1
    // or 1 to 0), not from the current value. A push that begins while a drag is under way sets no
    // animation, while a release always animates.
    if(getIsPushed() != bPushed)
    {
        Window* pWindow = getParentWindow();
        bool bDragging = pWindow && pWindow->getDragDropManager() && pWindow->getDragDropManager()->isDragging();
        if(!bPushed || !bDragging)
            myPushValue.setAnimation(bPushed ? 0.0f : 1.0f, fTarget, PushDuration, ClockUi, aoaNone, nullptr, 0.0f);
        myPushValue.resetCache();
    }
    // bImmediate then snaps the value to the target, cutting short any animation just set.
    if(bImmediate)
        myPushValue.setNonAnimValue(fTarget);
}

bool UIButtonElement::getIsPushed() const
{
    bool bTowardsLarger = myPushValue.getEndValue() > myPushValue.getStartValue();
    // While the animation still runs on its clock, its direction alone gives the state: a release
    // caught at 0.9 already reads as not pushed.
    if(myPushValue.getClock() != ClockNone && myPushValue.getEndTick() > Application::getInstance()->getClockValue(myPushValue.getClock()))
        return bTowardsLarger;
    float fValue = myPushValue.getValue();
    if(fValue < g_fButtonAtRest)
        return false;
    if(fValue >= g_fButtonFullyPushed)
        return true;
    // A settled value strictly between the two thresholds falls back to the direction the last
    // animation went.
    return bTowardsLarger;
}

bool UIButtonElement::getIsRadio() const
{
    // A button is a radio button exactly when it has a PropertyRadioGroup property.
    return doesPropertyExist(PropertyRadioGroup);
}

// --- States ----------------------------------------------------------------------------

int UIButtonElement::getSelectedEnumValue() const
{
    // -1 means the button has no enum states.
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
    // A simulated click always counts as a left click, as does input with no parent window.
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
    if(UIElementCallback* pCallback = getElementCallback())
        pCallback->onButtonClicked(this, getCurrentButton(), false);
}

void UIButtonElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    bool bLeft = getIsLeftButtonAction();
    // A left press on a pushed radio button does nothing, nor does any press on a disabled button;
    // the base handler has already run in both cases.
    if(getIsRadio() && getIsPushed() && bLeft)
        return;
    if(!myIsEnabled)
        return;
    // A press with another button is remembered too, so its release can still be reported, but it
    // never pushes the button. Radio buttons are pushed on release by handleRadioGroup, not here.
    myIsPressedInside = true;
    if(bLeft && !getIsRadio())
        setIsPushed(true, false);
}

void UIButtonElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    bool bWasPressedInside = myIsPressedInside;
    myIsPressedInside = false;
    // The push is undone only for a left press that began inside an enabled button; a pushed radio
    // button stays pushed.
    if(bWasPressedInside && getIsLeftButtonAction() && myIsEnabled && !(getIsRadio() && getIsPushed()))
        setIsPushed(false, false);
}

void UIButtonElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    bool bLeft = getIsLeftButtonAction();
    // The rule matches onPressed: such releases only clear the press flag and report nothing.
    bool bIgnored = (getIsRadio() && getIsPushed() && bLeft) || !myIsEnabled;
    if(!bIgnored)
    {
        if(myIsPressedInside)
        {
            if(bLeft)
            {
                // This is the same step as incrementEnumValue: only left clicks change the enum
                // state.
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
        // A release with no press inside only releases the push.
        setIsPushed(false, false);
    }
    myIsPressedInside = false;
}

void UIButtonElement::handleRadioGroup()
{
    if(!getIsRadio())
    {
        // A plain button, pushed by onPressed, is released here; during a simulated click this
        // happens without animation.
        setIsPushed(false, myPushImmediately);
        return;
    }
    // For a radio button, every top-level element tree gets the group name and this button, and
    // then this button is pushed.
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
    // Both hover animations start from the current hover value, so leaving in the middle of a fade
    // reverses from where it stands.
    myHoverValue.changeAnimation(myHoverValue.getValue(), 1.0f, HoverDuration, getClockType(), aoaNone, nullptr);
}

void UIButtonElement::onCursorGlideLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onCursorGlideLeave(vecTouches);
    myHoverValue.changeAnimation(myHoverValue.getValue(), 0.0f, HoverDuration, getClockType(), aoaNone, nullptr);
}

void UIButtonElement::simulateClick(bool bDetachCallback)
{
    // The previous detach state is restored at the end, so an outer detach survives a nested
    // simulated click.
    const bool bWasDetached = myIsCallbackDetached;
    if(bDetachCallback)
        myIsCallbackDetached = true;
    myIsSimulatingClick = true;
    myPushImmediately = true;
    Application::getInstance()->setIsSimulatingClick(true);
    // The button starts released with no animation, and handleRadioGroup then applies the final
    // state without animation.
    setIsPushed(false, true);
    // No touches are passed; the press and release are steered by the flags set above.
    std::vector<STouchInfo> vecNoTouches;
    onPressed(vecNoTouches);
    onReleased(vecNoTouches, false);
    Application::getInstance()->setIsSimulatingClick(false);
    myIsSimulatingClick = false;
    myPushImmediately = false;
    myIsCallbackDetached = bWasDetached;
}

} // namespace VeltoUI
