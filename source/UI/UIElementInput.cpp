// The base input behaviour of an element: press tracking, release with focus
// handling and double clicks, the double-click action, hover cursors, wheel
// scrolling and the default accept and cancel buttons. Controls override the
// handlers and usually call these first.

#include <algorithm>
#include <string>

#include "App/Application.h"
#include "App/DragDropManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/TBaseValue.h"

namespace VeltoUI
{

namespace
{
// A second left release within this many clock-0 ticks (inclusive) of the
// first, and within the distance below, is a double click.
constexpr long long g_iElementDoubleClickTicks = 38;
// Converted with upToScreen in onReleased and compared as a squared distance, so no square root is
// taken.
constexpr float g_fElementDoubleClickDistance = 1.5f;
// Scroll of one wheel unit, in design units.
constexpr float g_fElementWheelStep = 21.0f;

// Squared Euclidean distance; each caller compares it with a squared limit.
float elementInputDistanceSquared(const VeltoCore::SVector2D& svA, const VeltoCore::SVector2D& svB)
{
    float fDx = svA.x - svB.x;
    float fDy = svA.y - svB.y;
    return fDx * fDx + fDy * fDy;
}
} // namespace

void UIElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    // Only the first touch is recorded; onMouseMove measures the drag distance from it.
    myIsPressed = true;
    if(!vecTouches.empty())
        myPressPosition = VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y);
}

void UIElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    myIsPressed = false;
    Window* pWindow = getParentWindow();
    // Focus is dropped on every release unless the element allows keeping it, and this happens
    // before the button check, so non-left releases also clear it.
    if(!getAllowKeepingFocus() && pWindow)
        pWindow->setFocusElement(nullptr, false);
    // Only left-button releases with at least one touch count towards a double click; without a
    // window the button check is skipped.
    if(vecTouches.empty() || (pWindow && pWindow->getCurrentMouseButton() != MouseButtonLeft))
        return;
    long long iNow = Application::getInstance()->getClockValue(ClockUniversal);
    VeltoCore::SVector2D svRelease(vecTouches[0].x, vecTouches[0].y);
    float fMaxDistance = VeltoCore::upToScreen(g_fElementDoubleClickDistance);
    SRareState& rRare = ensureRare();
    // Example: a release stored at tick 100, then another at tick 130 within the distance: 30 <=
    // 38, so onDoubleClick runs. At tick 139 (39 ticks) the second release is stored as a new
    // first click instead.
    if(iNow - rRare.myLastClickTick <= g_iElementDoubleClickTicks &&
       elementInputDistanceSquared(svRelease, rRare.myLastClickPos) <= fMaxDistance * fMaxDistance)
    {
        // A third quick release starts a new pair.
        rRare.myLastClickPos = VeltoCore::SVector2D(-1.0f, -1.0f);
        rRare.myLastClickTick = 0;
        onDoubleClick(vecTouches, bEndedDragDrop);
        return;
    }
    rRare.myLastClickPos = svRelease;
    rRare.myLastClickTick = iNow;
}

void UIElement::onMouseLeave(std::vector<STouchInfo>& /*vecTouches*/)
{
    myIsPressed = false;
    myPressPosition = VeltoCore::SVector2D(0.0f, 0.0f);
}

void UIElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    // A drag starts only while pressed, and only when the window's drag manager is not already
    // dragging.
    if(!myIsPressed || vecTouches.empty())
        return;
    Window* pWindow = getParentWindow();
    DragDropManager* pDragDrop = pWindow ? pWindow->getDragDropManager() : nullptr;
    if(!pDragDrop || pDragDrop->isDragging())
        return;
    VeltoCore::SVector2D svPoint(vecTouches[0].x, vecTouches[0].y);
    float fMin = getMinDistanceBeforeDragStart();
    // Squared distances are compared: with a minimum of 4 the limit is 16, and a move of (3, 3)
    // gives 18, so the drag starts if allowDragDropStart agrees.
    if(elementInputDistanceSquared(svPoint, myPressPosition) > fMin * fMin && allowDragDropStart(svPoint))
        pDragDrop->beginDrag(this);
}

void UIElement::onDoubleClick(std::vector<STouchInfo>& /*vecTouches*/, bool bEndedDragDrop)
{
    // Nothing happens when the release ended a drag or no double-click action is set.
    if(bEndedDragDrop || !doesPropertyExist(PropertyDoubleClickAction))
        return;
    std::string strDataSource;
    bool bHasDataSource = true;
    // The data source comes from PropertyTargetDataSource first, then the generic data source;
    // with neither, a null pointer is passed on.
    if(doesPropertyExist(PropertyTargetDataSource))
        strDataSource = getStringProp(PropertyTargetDataSource);
    else if(getGenericDataSource())
        strDataSource = getGenericDataSource();
    else
        bHasDataSource = false;
    std::string strAction(getStringProp(PropertyDoubleClickAction));
    VeltoCore::TBaseValue<const char*> dataValue(bHasDataSource ? strDataSource.c_str() : nullptr);
    // Parents get the first chance at the action; the UI plane processes it only when none of them
    // handles it.
    if(handleActionUpParentChain(strAction, false, &dataValue))
        return;
    if(UIPlane* pPlane = getUIPlane())
        pPlane->processAction(this, strAction, bHasDataSource ? strDataSource.c_str() : nullptr, PropertyDoubleClickActionValue, VeltoCore::PropertyNone,
                              VeltoCore::PropertyNone, MouseButtonLeft);
}

void UIElement::onCursorGlideEnter(std::vector<STouchInfo>& /*vecTouches*/)
{
    if(myCursorType == CursorNotComputed)
        myCursorType = getOwnCursorType();
    Window* pWindow = getParentWindow();
    if(!pWindow)
        return;
    // A cursor still pushed (an enter without a leave) is given back first,
    // so that the window's stack never keeps an entry nobody pops.
    SRareState& rRare = ensureRare();
    if(rRare.myPushedCursorId >= 0)
        pWindow->popCursor(rRare.myPushedCursorId);
    rRare.myPushedCursorId = pWindow->pushCursor(myCursorType);
}

void UIElement::onCursorGlideLeave(std::vector<STouchInfo>& /*vecTouches*/)
{
    // Pops whatever id getPushedCursorId returns, then marks none pushed; the rare state is not
    // created here.
    if(Window* pWindow = getParentWindow())
        pWindow->popCursor(getPushedCursorId());
    if(SRareState* pRare = getRare())
        pRare->myPushedCursorId = -1;
}

bool UIElement::allowDragDropStart(VeltoCore::SVector2D& /*svPosition*/)
{
    return getBoolProp(PropertyIsDraggable);
}

bool UIElement::onMouseWheel(float fDelta)
{
    // Returning false lets onMouseWheelRecursive pass the delta on to the parent.
    if(!mySupportsAutoScrolling && !getAllowWheelScroll())
        return false;
    // Example: a delta of 2 scrolls by twice the screen size of 21 units.
    return applyMouseWheelDelta(VeltoCore::upToScreen(g_fElementWheelStep) * fDelta);
}

bool UIElement::applyMouseWheelDelta(float fAmount)
{
    // Only the vertical offset moves; setExtraScrollOffset keeps it at 0 or below and, with a
    // slider, within its range.
    setExtraScrollOffset(myExtraScrollOffset.x, myExtraScrollOffset.y + fAmount, true);
    return true;
}

void UIElement::invalidateAndUpdateCursor()
{
    // Clearing the cached type forces a recompute; the cursor is popped and pushed again only when
    // this element currently has one pushed.
    myCursorType = CursorNotComputed;
    Window* pWindow = getParentWindow();
    SRareState* pRare = getRare();
    if(!pRare || pRare->myPushedCursorId < 0 || !pWindow)
        return;
    pWindow->popCursor(pRare->myPushedCursorId);
    myCursorType = getOwnCursorType();
    pRare->myPushedCursorId = pWindow->pushCursor(myCursorType);
}

void UIElement::onMouseWheelRecursive(float fDelta)
{
    // Walks from this element up the parent chain and stops at the first element that consumes the
    // wheel.
    for(UIElement* pElement = this; pElement; pElement = pElement->getParentElement())
        if(pElement->onMouseWheel(fDelta))
            return;
}

void UIElement::getElementsListAtScreenPositionRecursive(int iX, int iY, std::vector<UIElement*>& rOut)
{
    VeltoCore::SVector2D svSize;
    // A non-zero width property selects the box size; otherwise the animated box size is used.
    if(doesPropertyExist(PropertyWidth) && getNumProp(PropertyWidth) != 0.0f)
        getBoxSize(svSize);
    else
        getAnimBoxSize(svSize);
    VeltoCore::SVector2D svCenter;
    getGlobalPosition(svCenter, nullptr, nullptr);
    float fX = static_cast<float>(iX);
    float fY = static_cast<float>(iY);
    // Hit test against the box centred on the global position, edges inclusive; a zero or negative
    // size never hits, but the children are searched whether or not this element was hit.
    bool bInside = svSize.x > 0.0f && svSize.y > 0.0f && fY >= svCenter.y - svSize.y * 0.5f && fY <= svCenter.y + svSize.y * 0.5f &&
                   fX >= svCenter.x - svSize.x * 0.5f && fX <= svCenter.x + svSize.x * 0.5f;
    // Duplicates are skipped; parents are appended before their children.
    if(bInside && std::find(rOut.begin(), rOut.end(), this) == rOut.end())
        rOut.push_back(this);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->getElementsListAtScreenPositionRecursive(iX, iY, rOut);
}

const std::string& UIElement::getDefaultAcceptChildId() const
{
    // A shared empty string lets the accessor return a reference when there is no rare state or no
    // ids are set.
    static const std::string theNone;
    return myRare && myRare->myDefaultChildIds ? myRare->myDefaultChildIds->myAccept : theNone;
}

const std::string& UIElement::getDefaultCancelChildId() const
{
    static const std::string theNone;
    return myRare && myRare->myDefaultChildIds ? myRare->myDefaultChildIds->myCancel : theNone;
}

UIButtonElement* UIElement::getDefaultActionChild() const
{
    const std::string& strId = getDefaultAcceptChildId();
    if(strId.empty())
        return nullptr;
    // Searches the descendants by id; an element that is not a button yields null.
    return dynamic_cast<UIButtonElement*>(getChildById(strId.c_str(), true, false));
}

UIButtonElement* UIElement::getDefaultCancelChild() const
{
    const std::string& strId = getDefaultCancelChildId();
    if(strId.empty())
        return nullptr;
    return dynamic_cast<UIButtonElement*>(getChildById(strId.c_str(), true, false));
}

} // namespace VeltoUI
