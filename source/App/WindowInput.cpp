// The window's input: keys in a fixed order (hooks, focused element, default
// buttons, the element under the cursor, then the one-time action), pointer
// events handed to the plane, tab navigation, the pen button and the cursor
// stack.
//
// Key repeats: the host sends a held key's repeats as further presses. The
// last combination pressed is remembered until any key is released, so a
// repeat reaches the hooks and the elements (with the repeat flag) but never
// registers the key twice nor performs its action twice.

#include <cstring>
#include <limits>

#include "App/ActivityManager.h"
#include "App/Application.h"
#include "App/DragDropManager.h"
#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "App/TooltipManager.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/CheckedNumber.h"

namespace VeltoUI
{

namespace
{
// How many clock-0 ticks the pen button still counts as held after release.
constexpr long long g_iTabletButtonGraceTicks = 6;

void windowInputMarkActivity()
{
    // Every input path reports to the shared activity tracker.
    ActivityManager::getInstance()->markActivity();
}

bool windowInputIsMultilineTextField(UIElement* pElement)
{
    // A null element counts as not multiline.
    return pElement && pElement->getElemType() == UiElemMultilineTextField;
}
} // namespace

// --- Keys ---------------------------------------------------------------------------

bool Window::onKeyDown(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    // Activity is recorded before the plane check, so input to an uninitialised window still
    // counts as activity.
    windowInputMarkActivity();
    // Input reaches initialised windows only; a host that sends it earlier
    // is ignored rather than followed into a missing plane.
    if(!myPlane)
        return false;
    KeyManager* pKeys = KeyManager::getInstance();
    // The meaning picks the action path below. The combined value, which folds the modifier flags
    // into the key, is what repeat detection compares.
    int iMeaning = pKeys->mapKey(iKey, bCommand, bAlt, bShift);
    int iCombined = KeyManager::combineFlagsWithKey(iKey, bCommand, bAlt, bShift);
    // A press equal to the remembered combination is a repeat. Example: Shift+A held sends the
    // same combined value twice, and the second press has bRepeat set. A combined value of 0 is
    // never a repeat.
    bool bRepeat = iCombined == myLastKeyCombination && iCombined != 0;
    if(!bRepeat)
    {
        myLastKeyCombination = iCombined;
        // A key of 0 is a press of modifiers alone, so only then is the modifier state updated
        // from the flags.
        if(iKey == 0)
            pKeys->onModifierKeyDown(bCommand, bAlt, bShift, bControl);
        pKeys->setIsPressed(iMeaning, true);
    }

    // The subclass hook sees every press, repeats included, before any element does. Returning
    // true ends processing.
    if(onKeyDownBeforeUISubclass(iKey, bCommand, bAlt, bShift, bControl, bRepeat))
        return true;

    bool bHandled = false;
    if(iKey != 0 && myFocusElement)
    {
        UIElement* pFocus = myFocusElement;
        if(pFocus->getAllowKeyboardEntry() && !bCommand && !bAlt)
        {
            // A text-entry focus without command or alt first gets the key as text. If the text is
            // not taken, the element gets onKeyUp with command and alt cleared, and the key counts
            // as handled.
            if(pFocus->onTextInput(iKey))
                return true;
            pFocus->onKeyUp(iKey, false, false, bShift, bControl);
            bHandled = true;
        }
        else if(pFocus->getAllowKeyboardEntry())
        {
            // Command or alt with a text-entry element: the element sees the
            // combination first; a combination mapped to a UI action still
            // fires it below, as in any other element.
            bool bUsed = pFocus->onKeyUp(iKey, bCommand, bAlt, bShift, bControl);
            // The press is consumed here whenever the element used it or the key is not a UI
            // action. Only an unused UI-action combination goes on to fire.
            if(bUsed || iMeaning != KeyMeaningUiAction)
                return true;
            std::string strFocusAction = pKeys->getUiActionFor(iKey, bCommand, bAlt, bShift);
            std::string strFocusValue = pKeys->getUiActionValueFor(iKey, bCommand, bAlt, bShift);
            // "__none__" marks a combination with no action. Repeats never fire the action.
            if(!bRepeat && strFocusAction != "__none__")
                performOneTimeKeyDownAction(KeyMeaningUiAction, strFocusAction.c_str(), strFocusValue.c_str(), false, bAlt);
            return true;
        }
        else
        {
            // A non-text focus counts as handling the key even when it is disabled or cannot keep
            // focus. The action then fires only under the bPerform rules below.
            bHandled = true;
            if(pFocus->getIsEnabled() && pFocus->getAllowKeepingFocus())
                pFocus->onKeyUp(iKey, bCommand, bAlt, bShift, bControl);
        }
    }

    // With a focus, Return or Enter drops the focus, except plain Return in a multiline field,
    // which keeps it for new lines. Without a focus, the plane's default action button is clicked.
    if(iKey == SpecialKeyReturn || iKey == SpecialKeyEnter)
    {
        if(myFocusElement)
        {
            if(!(iKey == SpecialKeyReturn && windowInputIsMultilineTextField(myFocusElement)))
                setFocusElement(nullptr, false);
        }
        else if(UIElement* pHolder = myPlane->getElementWithDefaultActionChild())
        {
            if(UIButtonElement* pButton = pHolder->getDefaultActionChild())
            {
                pButton->simulateClick(false);
                return true;
            }
        }
    }
    else if(iKey == SpecialKeyEscape)
    {
        // Escape tries the default cancel button, then open submenus, then dropping the focus.
        // Only the first two stop processing.
        UIElement* pHolder = myPlane->getElementWithDefaultCancelChild();
        UIButtonElement* pButton = pHolder ? pHolder->getDefaultCancelChild() : nullptr;
        if(pButton)
        {
            pButton->simulateClick(false);
            return true;
        }
        if(myPlane->getAreAnyShownWithTag("submenu"))
        {
            myPlane->hideAllWithTag("submenu", nullptr, true, myPlane, g_iPlaneHideSubmenusAction, false);
            return true;
        }
        if(myFocusElement)
            setFocusElement(nullptr, true);
    }

    // The after-hook may set a focus, hence the second check before the element under the cursor
    // is tried.
    if(!myFocusElement)
    {
        if(onKeyDownAfterUISubclass(iKey, bCommand, bAlt, bShift, bControl, bRepeat))
            return true;
        if(!myFocusElement)
        {
            // The deepest child under the cursor inside the topmost shown element gets the key
            // first. Its parents are tried in turn until one consumes it.
            UIElement* pTop = myPlane->getTopmostShownElementAt(myCursorPos.x, myCursorPos.y, false);
            UIElement* pUnder = myPlane->getFinalChildAtCoords(myCursorPos.x, myCursorPos.y, pTop, false, false);
            for(UIElement* pElement = pUnder; pElement; pElement = pElement->getParentElement())
                if(pElement->onKeyUp(iKey, bCommand, bAlt, bShift, bControl))
                    return true;
        }
    }

    // An unmapped key without alt returns whether a focused element took it.
    if(iMeaning == KeyMeaningNone && !bAlt)
        return bHandled;
    bool bPerform = false;
    std::string strAction("__none__");
    std::string strValue("__none__");
    // Tab always performs. A UI action performs when nothing handled the key, or when command or
    // alt is held and an action is set. Other meanings perform only when unhandled.
    if(iMeaning == KeyMeaningTab)
        bPerform = true;
    else if(iMeaning == KeyMeaningUiAction)
    {
        strAction = pKeys->getUiActionFor(iKey, bCommand, bAlt, bShift);
        strValue = pKeys->getUiActionValueFor(iKey, bCommand, bAlt, bShift);
        bPerform = !bHandled || ((bCommand || bAlt) && strAction != "__none__");
    }
    else
        bPerform = !bHandled;
    // Repeats never perform an action, so holding a key runs its action once.
    if(bPerform && !bRepeat)
        performOneTimeKeyDownAction(static_cast<KeyMeaningType>(iMeaning), strAction.c_str(), strValue.c_str(), false, bAlt);
    // From here the press is reported as handled, whether or not an action ran.
    return true;
}

bool Window::onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    // Any release clears repeat tracking, even of another key. After Shift is released while A is
    // held, the next A repeat counts as a new press.
    myLastKeyCombination = 0;
    KeyManager* pKeys = KeyManager::getInstance();
    int iMeaning = pKeys->mapKey(iKey, bCommand, bAlt, bShift);
    // Tab with a focus is treated as Tab whatever its mapping, so focus moves on release.
    if(iKey == SpecialKeyTab && myFocusElement)
        iMeaning = KeyMeaningTab;
    // The modifier state is updated from the flags on every release.
    pKeys->onModifierKeyUp(bCommand, bAlt, bShift, bControl);
    pKeys->setIsPressed(iMeaning, false);
    if(onKeyUpSubclass(iKey, bCommand, bAlt, bShift, bControl))
        return true;
    std::string strAction("__none__");
    std::string strValue("__none__");
    if(iMeaning == KeyMeaningUiAction)
    {
        strAction = pKeys->getUiActionFor(iKey, bCommand, bAlt, bShift);
        strValue = pKeys->getUiActionValueFor(iKey, bCommand, bAlt, bShift);
    }
    // Tab navigation runs on release, not on press.
    performOneTimeKeyUpAction(static_cast<KeyMeaningType>(iMeaning), strAction.c_str(), strValue.c_str(), bAlt);
    windowInputMarkActivity();
    return true;
}

void Window::performOneTimeKeyUpAction(KeyMeaningType eMeaning, const char* /*pcsAction*/, const char* /*pcsValue*/, bool /*bAlt*/)
{
    // Only Tab with a text-entry focus moves the focus; every other release does nothing here.
    if(eMeaning != KeyMeaningTab || !myFocusElement || !myFocusElement->getAllowKeyboardEntry())
        return;
    UIElement* pFocus = myFocusElement;
    float fStart = 0.0f;
    UIElement* pParent = pFocus->getParentElement();
    if(pFocus->doesPropertyExist(PropertyTabIndex))
    {
        // A negative tab index on the focus means it leaves the tab order, so the focus is
        // dropped.
        fStart = static_cast<float>(VeltoCore::CheckedNumber::readInt(pFocus, PropertyTabIndex, VeltoCore::g_limSmallIndex));
        if(fStart < 0.0f)
        {
            setFocusElement(nullptr, false);
            return;
        }
    }
    else if(pParent && pParent->doesPropertyExist(PropertyTabIndex))
        fStart = 1.0f;
    else
    {
        setFocusElement(nullptr, false);
        return;
    }

    UIElement* pNext = nullptr;
    // A focus without a parent gets no search, and the focus is dropped.
    if(pParent)
    {
        // The search runs from the root of the focus's tree, over tab-index values from fStart to
        // the largest float.
        UIElement* pRoot = pFocus;
        while(pRoot->getParentElement())
            pRoot = pRoot->getParentElement();
        pNext = pRoot->findNextChildByPropertyValue(PropertyTabIndex, fStart, std::numeric_limits<float>::max());
    }
    if(!pNext)
    {
        setFocusElement(nullptr, false);
        return;
    }
    if(!pNext->getAllowKeyboardEntry())
        pNext = pNext->getChildByElemType("textField", true);
    setFocusElement(pNext, false);
    // Selecting all lets typing replace the field's content.
    if(auto* pField = dynamic_cast<UITextFieldElement*>(myFocusElement))
        pField->selectAll();
}

void Window::setNewTextToActiveElement(const char* pcsText)
{
    if(myFocusElement)
        myFocusElement->setText(pcsText);
}

// --- Pointer ------------------------------------------------------------------------

void Window::onTouchDown(std::vector<STouchInfo>& vecTouches, MouseButtonType eButton)
{
    if(vecTouches.empty() || !myPlane)
        return;
    // The first touch drives the cursor position.
    myCursorPos = VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y);
    myCurrentMouseButton = eButton;
    if(myTooltipManager)
        myTooltipManager->onMouseDown();
    // Touches are stored by id until onTouchUp erases them.
    for(const STouchInfo& rTouch : vecTouches)
        myTouches[rTouch.id] = rTouch;
    myPlane->onTouchDown(vecTouches);
    windowInputMarkActivity();
}

bool Window::onTouchMove(std::vector<STouchInfo>& vecTouches)
{
    // A move whose first touch did not change position is dropped and returns false.
    if(vecTouches.empty() || !myPlane || (vecTouches[0].x == myCursorPos.x && vecTouches[0].y == myCursorPos.y))
        return false;
    myCursorPos = VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y);
    // modifyTouches runs before the touches are stored and forwarded, so both see its changes.
    modifyTouches(vecTouches);
    for(const STouchInfo& rTouch : vecTouches)
        myTouches[rTouch.id] = rTouch;
    // When touches are not passed on, they are still tracked, but the plane and drag-drop manager
    // are not told.
    if(getPassTouchesToUI())
    {
        myPlane->onTouchMove(vecTouches);
        if(myDragDropManager)
            myDragDropManager->onTouchMove(vecTouches);
    }
    windowInputMarkActivity();
    return true;
}

bool Window::onTouchUp(std::vector<STouchInfo>& vecTouches)
{
    // Touches are erased before the plane check, so an uninitialised window does not keep them.
    for(const STouchInfo& rTouch : vecTouches)
        myTouches.erase(rTouch.id);
    if(!myPlane)
        return false;
    if(myTooltipManager)
        myTooltipManager->onMouseUp();
    bool bResult = false;
    if(getPassTouchesToUI())
    {
        // The drag-drop manager sees the release first. A drop is passed to the plane and also
        // counts as handled.
        bool bDropped = myDragDropManager && myDragDropManager->onTouchUp(vecTouches);
        bResult = myPlane->onTouchUp(vecTouches, bDropped) || bDropped;
    }
    else
        // The press reached the plane (presses always do): it is released
        // without a click, so nothing stays pressed or captured.
        myPlane->cancelTouch(vecTouches);
    // The button resets to left after every release.
    myCurrentMouseButton = MouseButtonLeft;
    windowInputMarkActivity();
    if(Application::myIsDebuggingEnabled && !vecTouches.empty())
    {
        const STouchInfo& rTouch = vecTouches[0];
        // With debugging on, a release inside the reload box reloads everything. Its edges count
        // as inside.
        if(rTouch.x >= myReloadBoxPos.x && rTouch.x <= myReloadBoxPos.x + myReloadBoxSize.x && rTouch.y >= myReloadBoxPos.y &&
           rTouch.y <= myReloadBoxPos.y + myReloadBoxSize.y)
            Application::reloadAll();
    }
    return bResult;
}

void Window::onCursorGlide(std::vector<STouchInfo>& vecTouches)
{
    if(vecTouches.empty() || !myPlane)
        return;
    // A glide is forwarded even without movement, but activity is marked only when the cursor
    // moved.
    bool bMoved = vecTouches[0].x != myCursorPos.x || vecTouches[0].y != myCursorPos.y;
    myCursorPos = VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y);
    myPlane->onCursorGlide(vecTouches);
    if(bMoved)
        windowInputMarkActivity();
}

void Window::onTouchLeave()
{
    windowInputMarkActivity();
}

void Window::onMouseWheel(VeltoCore::SVector2D& svPosition, float fDelta)
{
    if(myPlane)
        myPlane->onMouseWheel(svPosition, fDelta);
    windowInputMarkActivity();
}

void Window::setIsTabletButtonDown(bool bDown)
{
    myIsTabletButtonDown = bDown;
    if(bDown)
        return;
    // Only a release records its tick, which starts the grace period.
    myTabletReleaseTick = Application::getInstance()->getClockValue(ClockUniversal);
    myHasTabletReleaseTick = true;
}

bool Window::getIsTabletButtonDown() const
{
    if(myIsTabletButtonDown)
        return true;
    if(!myHasTabletReleaseTick)
        return false;
    // Example: after a release at tick 100, the button still reads as down through tick 106.
    return myTabletReleaseTick + g_iTabletButtonGraceTicks >= Application::getInstance()->getClockValue(ClockUniversal);
}

// --- Cursors and lookup ---------------------------------------------------------------

void Window::setCursorManager(ICursorManager* pManager)
{
    // The window takes pManager over, and the previous manager is released.
    myCursorManager.reset(pManager);
}

int64_t Window::pushCursor(CursorType eType)
{
    // Without a manager, no cursor is pushed and -1 is returned as the id.
    return myCursorManager ? myCursorManager->pushCursor(eType) : -1;
}

void Window::popCursor(int64_t iId)
{
    if(myCursorManager)
        myCursorManager->popCursor(iId);
}

void Window::restoreLastCursor()
{
    if(myCursorManager)
        myCursorManager->restoreLastCursor();
}

Window* Window::getWindowWithLayerShown(const char* pcsLayerName)
{
    // The first window, in the manager's iteration order, whose plane shows the layer wins.
    for(const auto& rEntry : TWindowManager<Window>::getInstance()->getObjects())
    {
        Window* pWindow = rEntry.second;
        if(pWindow && pWindow->getUIPlane() && pWindow->getUIPlane()->getIsLayerShown(pcsLayerName))
            return pWindow;
    }
    return nullptr;
}

} // namespace VeltoUI
