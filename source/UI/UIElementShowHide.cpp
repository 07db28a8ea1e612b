// Showing and hiding an element: the show progress animates to 1 or 0 over
// the part of the transition time that is left, after the element's delay;
// children marked to animate with their parent follow it; the time to live
// hides the element's layer; notifications run down the visible subtree when
// showing and hiding start and end; an element with its own undo manager
// pushes it on its window while it shows. Slides move the pages of a sliding
// container.
//
// The own undo manager: the element remembers whether it pushed one, so a
// show during a show pushes once, and the pop removes this element's manager
// only (never another element's), whether the hide is animated or immediate.
//
// Ticks skip idle subtrees: an element's flag says whether it or a
// descendant may have work in a tick (a show or hide that runs, a motion
// effect, a time to live, sliding pages, or a class whose tick is its own).
// Whatever starts such work marks the element and its ancestors, so a tick
// reaches it; a tick that finds the work done clears the flag again.
//
// Sections: show and hide; ticks and animation ends; notifications; slides.

#include "UI/UIElement.h"

#include <algorithm>
#include <cstring>

#include "Animation/IMotionEffect.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

namespace
{
constexpr int g_iShowHideTimeToLiveAction = 0x2000;
constexpr int g_iShowHideSlideAction = 0x4000;
constexpr float g_fShowHideSlideSeconds = 0.6f;

// The child named by entry iIndex of the sliding pages; null when the entry
// or the child is missing.
UIElement* showHidePage(UIElement* pContainer, int iIndex)
{
    if(iIndex < 0 || iIndex >= pContainer->getEnumPropCount(PropertyUioSlidingChildren))
        return nullptr;
    std::string strId(pContainer->getEnumPropValue(PropertyUioSlidingChildren, iIndex));
    return pContainer->getChildById(strId.c_str(), false, true);
}

// The page index of a child, -1 when it is not a page.
int showHidePageIndex(UIElement* pContainer, UIElement* pChild)
{
    int iCount = pContainer->getEnumPropCount(PropertyUioSlidingChildren);
    for(int i = 0; i < iCount; i++)
        if(showHidePage(pContainer, i) == pChild)
            return i;
    return -1;
}

void showHideRefresh(UIElement* pElement, int iIndex)
{
    SUpdateInfo info;
    info.myIndex = iIndex;
    pElement->updateOwnData(info);
    pElement->updateChildDataRecursive(info);
    pElement->onPostUpdateChildData();
}

// A non-negative remainder.
int showHideWrap(int iValue, int iModulo)
{
    if(iModulo <= 0)
        return 0;
    int iRest = iValue % iModulo;
    return iRest < 0 ? iRest + iModulo : iRest;
}
} // namespace

// --- Show and hide -------------------------------------------------------------------

float UIElement::getTimeOffset(bool bShowing) const
{
    if(!bShowing && doesPropertyExist(PropertyTimeOffsetWhenHiding))
        return getNumProp(PropertyTimeOffsetWhenHiding);
    return getNumProp(PropertyTimeOffset);
}

void UIElement::show(bool bImmediate, AnimationOverCallback* pCallback, int iAction, bool bNotifyStart)
{
    // Already shown and staying so. A zero-duration hide of this very tick
    // still reads 1 but ends at 0: the show after it must win.
    if(getStateAnimProgress() == 1.0f && !myStateAnim.getIsAnimating() && myStateAnim.getEndValue() == 1.0f)
        return;
    // A show that interrupts a hide ends the hiding: the plane must not
    // report a finished hide for an element that is coming back.
    myIsHiding = false;
    forgetBlendedPosition();
    markNeedsTick();
    float fTimeToLive = getNumProp(PropertyTimeToLive);
    float fTotal = fTimeToLive;
    if(bImmediate)
        myStateAnim.setNonAnimValue(1.0f);
    else
    {
        float fProgress = getStateAnimProgress();
        float fDuration = std::min(1.0f, 1.0f - fProgress) * getNumProp(PropertyTransitionTime);
        myStateAnim.setAnimation(fProgress, 1.0f, fDuration, getClockType(), iAction, pCallback, getTimeOffset(true));
        myStateAnim.setStartInterpType(myStartInterpType);
        myStateAnim.setEndInterpType(myEndInterpType);
        fTotal += fDuration;
    }
    if(fTimeToLive > 0.0f)
    {
        std::unique_ptr<AnimatedValue>& pTimeToLive = ensureRare().myTimeToLiveAnim;
        if(!pTimeToLive)
            pTimeToLive = std::make_unique<AnimatedValue>();
        pTimeToLive->setAnimation(0.0f, 1.0f, fTotal, getClockType(), g_iShowHideTimeToLiveAction, this, 0.0f);
    }

    UIElement* pCurrentPage = myHasSlidingChildren ? showHidePage(this, getCurrentSlideIndex()) : nullptr;
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild || !pChild->getBoolProp(PropertyAnimateChild))
            continue;
        if(myHasSlidingChildren && pChild != pCurrentPage)
            continue;
        pChild->show(bImmediate, nullptr, 0, bNotifyStart);
    }
    if(bNotifyStart && !getParent())
        onStartShowingRecursive();
}

void UIElement::hide(bool bImmediate, AnimationOverCallback* pCallback, int iAction, float fExtraDelay)
{
    // Already hidden and staying so. A zero-duration show of this very tick
    // still reads 0 but ends at 1: the hide after it must win.
    if(getStateAnimProgress() == 0.0f && !myStateAnim.getIsAnimating() && myStateAnim.getEndValue() == 0.0f)
        return;
    forgetBlendedPosition();
    markNeedsTick();
    if(bImmediate)
    {
        myStateAnim.setNonAnimValue(0.0f);
        // Nothing else happens on an immediate hide, except that the own undo
        // managers pushed by the element (and, for a top-level element, by its
        // subtree, which showed with it) leave with it.
        Window* pWindow = getParentWindow();
        if(!pWindow)
            return;
        std::vector<UIElement*> vecElements;
        if(getParent())
            vecElements.push_back(this);
        else
            getAllElementsRecursive(vecElements);
        for(UIElement* pElement : vecElements)
        {
            if(!pElement->myHasPushedUndoManager)
                continue;
            pWindow->destroyAndPopOverrideUndoManager(pElement);
            pElement->myHasPushedUndoManager = false;
        }
        return;
    }
    myIsHiding = true;
    float fProgress = getStateAnimProgress();
    if(fProgress < 0.0f)
        return;
    float fDuration = std::min(1.0f, fProgress) * getNumProp(PropertyTransitionTime);
    // Hiding always runs on the UI clock, whatever clock the element shows on.
    myStateAnim.setAnimation(fProgress, 0.0f, fDuration, ClockUi, iAction, pCallback, getTimeOffset(false) + fExtraDelay);
    myStateAnim.setStartInterpType(myStartInterpType);
    myStateAnim.setEndInterpType(myEndInterpType);
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->getBoolProp(PropertyAnimateChild))
            pChild->hide(false, nullptr, 0, fExtraDelay);
    }
    if(!getParent())
        onStartHidingRecursive();
}

void UIElement::setIsEnabled(bool bEnabled)
{
    if(myIsEnabled == bEnabled)
        return;
    myIsEnabled = bEnabled;
    // The blended opacity carries the disabled factor: compute it again.
    forgetBlendedPosition();
}

// --- Ticks and animation ends -----------------------------------------------------------------

void UIElement::onTimerTick(int64_t iTick)
{
    float fProgress = getStateAnimProgress();
    bool bAnimating = myStateAnim.getIsAnimating();
    if(fProgress > 0.0f && !bAnimating && myWasStateAnimating)
        onFinishShowingRecursive();
    myWasStateAnimating = bAnimating;
    if(SRareState* pRare = getRare())
    {
        if(pRare->myMotionEffect && pRare->myMotionEffect->isDone())
        {
            delete pRare->myMotionEffect;
            pRare->myMotionEffect = nullptr;
            UIHitIndex::noteGeometryChanged();
        }
        // The time to live ends when it is read.
        if(pRare->myTimeToLiveAnim)
            pRare->myTimeToLiveAnim->getValue();
    }

    const bool bEvery = theTicksEveryElement;
    if(!myHasSlidingChildren)
    {
        // Children without work are passed over; the element keeps the flag
        // while one of them still has some.
        const unsigned uMarks = theTickMarks;
        bool bChildWork = false;
        for(int i = 0; i < getNumChildren(); i++)
        {
            UIElement* pChild = getChildElement(i);
            if(!pChild || (!bEvery && !pChild->myNeedsTick))
                continue;
            pChild->onTimerTick(iTick);
            bChildWork = bChildWork || pChild->myNeedsTick;
        }
        // A child's tick may have given work to a child already passed (the
        // walk up from it stopped at this element): look at them all again.
        if(!bChildWork && theTickMarks != uMarks)
            for(int i = 0; i < getNumChildren() && !bChildWork; i++)
                if(UIElement* pChild = getChildElement(i))
                    bChildWork = pChild->myNeedsTick;
        myNeedsTick = bChildWork || getNeedsOwnTick();
        return;
    }
    // A sliding container always has work (getNeedsOwnTick): its pages are
    // ticked as before, whatever their flags say.
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && showHidePageIndex(this, pChild) == getCurrentSlideIndex())
            pChild->onTimerTick(iTick);
    }
    // The leaving page is not ticked: reading its progress ends a finished
    // slide even when nothing is drawn. A page that left from progress 0 had
    // nothing to animate and reports no end: its slide ends here.
    SRareState* pRare = getRare();
    if(pRare && pRare->myLeavingChild && pRare->myLeavingChild->getStateAnimProgress() <= 0.0f && pRare->myEnteringChild &&
       !pRare->myLeavingChild->getIsAnimating())
    {
        pRare->myLeavingChild->setIsVisible(false);
        pRare->myLeavingChild = nullptr;
        pRare->myEnteringChild = nullptr;
    }
    myNeedsTick = true;
}

bool UIElement::getNeedsOwnTick() const
{
    if(!myTicksAsPlain)
        myTicksAsPlain = typeid(*this) == getPlainTickClass() ? 1 : 2;
    const SRareState* pRare = getRare();
    if(myTicksAsPlain != 1 || myHasSlidingChildren || (pRare && pRare->myMotionEffect) || myWasStateAnimating)
        return true;
    // Running, waiting out its delay, or ended without its end step yet (the
    // next read runs it and may tell a callback).
    if(myStateAnim.getHoldsAnimationCount() || myStateAnim.getIsAnimating() || getIsAnimating())
        return true;
    return pRare && pRare->myTimeToLiveAnim && (pRare->myTimeToLiveAnim->getHoldsAnimationCount() || pRare->myTimeToLiveAnim->getIsAnimating());
}

const std::type_info& UIElement::getPlainTickClass() const
{
    return typeid(UIElement);
}

void UIElement::markNeedsTick()
{
    // Every ancestor of an element with the flag has it too (a parent's tick
    // sets its own flag from its children's), so the walk ends at the first
    // that has it already; one that reaches the top tells the plane.
    theTickMarks++;
    UIElement* pElement = this;
    while(true)
    {
        if(pElement->myNeedsTick && pElement != this)
            return;
        pElement->myNeedsTick = true;
        UIElement* pParent = pElement->getParentElement();
        if(!pParent)
            break;
        pElement = pParent;
    }
    if(UIPlane* pPlane = pElement->getUIPlane())
        pPlane->noteTickWork();
}

void UIElement::onChildAttached(Item* pChild)
{
    UIElement* pElement = dynamic_cast<UIElement*>(pChild);
    if(pElement && pElement->myNeedsTick)
        markNeedsTick();
}

void UIElement::animationOver(AnimatedValue* pValue, std::string* /*pCallbackData*/)
{
    SRareState* pRare = getRare();
    if(pValue && pRare && pValue->getAnimOverAction() == g_iShowHideSlideAction && pRare->myLeavingChild && pRare->myEnteringChild)
    {
        pRare->myLeavingChild->setIsVisible(false);
        pRare->myLeavingChild = nullptr;
        pRare->myEnteringChild = nullptr;
        return;
    }
    if(pValue && pRare && pValue == pRare->myTimeToLiveAnim.get())
        if(UIPlane* pPlane = getUIPlane())
        {
            std::string strLayer(getStringProp(PropertyLayer));
            pPlane->hideUI(strLayer.c_str(), false, 0.0f);
        }
}

// --- Notifications ------------------------------------------------------------------------------------

void UIElement::onStartShowingRecursive()
{
    onStartShowing();
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->myIsVisible)
            pChild->onStartShowingRecursive();
    }
}

void UIElement::onFinishShowingRecursive()
{
    onFinishShowing();
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->myIsVisible)
            pChild->onFinishShowingRecursive();
    }
}

void UIElement::onStartHidingRecursive()
{
    onStartHiding();
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->myIsVisible)
            pChild->onStartHidingRecursive();
    }
}

void UIElement::onFinishHidingRecursive()
{
    onFinishHiding();
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild->myIsVisible)
            pChild->onFinishHidingRecursive();
    }
}

void UIElement::onStartShowing()
{
    resetSliderPosition();
    showHideRefresh(this, 0);
    if(!getBoolProp(PropertyHaveOwnUndoManager) || myHasPushedUndoManager)
        return;
    if(Window* pWindow = getParentWindow())
    {
        pWindow->createAndPushOverrideUndoManager(this);
        myHasPushedUndoManager = true;
    }
}

void UIElement::onStartHiding()
{
    if(!myHasPushedUndoManager)
        return;
    if(Window* pWindow = getParentWindow())
        pWindow->destroyAndPopOverrideUndoManager(this);
    myHasPushedUndoManager = false;
}

void UIElement::onFinishHiding()
{
    if(getParent() && getBoolProp(PropertyAnimateChild))
    {
        myStateAnim.setNonAnimValue(0.0f);
        forgetBlendedPosition();
    }
    if(doesPropertyExist(PropertyOnHiddenCallback))
    {
        UIPlane* pPlane = getUIPlane();
        std::string strId(getStringProp(PropertyOnHiddenCallback));
        if(UIElement* pReceiver = pPlane ? pPlane->getElementByIdInternal(strId.c_str(), true, true) : nullptr)
            pReceiver->onChildFinishHiding(this);
    }
    myIsHiding = false;
}

// --- Slides --------------------------------------------------------------------------------------------

int UIElement::slide(int iDelta, int iUpdateIndex, bool bVertical)
{
    bool bInfinite = getBoolProp(PropertyUioIsSliderInfinite);
    int iCount = getEnumPropCount(PropertyUioSlidingChildren);
    int iInfinite = getNumInfiniteSlides();
    SRareState& rRare = ensureRare();
    int iNewIndex = rRare.myCurrentSlideIndex + iDelta;
    int iNewPosition = rRare.mySliderPosition + iDelta;
    if(bInfinite)
    {
        // An infinite slider without pages has nowhere to go.
        if(iCount <= 0)
            return rRare.myCurrentSlideIndex;
        iNewPosition = showHideWrap(iNewPosition, iInfinite);
        iNewIndex = showHideWrap(iNewIndex, iCount);
    }
    else if(iNewIndex < 0 || iNewIndex >= iCount)
        return rRare.myCurrentSlideIndex;

    // A slide during a slide: the page still leaving is done with now, so
    // that only the page that is leaving this time stays visible with the
    // entering one.
    if(rRare.myLeavingChild && rRare.myEnteringChild)
    {
        rRare.myLeavingChild->myStateAnim.setNonAnimValue(0.0f);
        rRare.myLeavingChild->forgetBlendedPosition();
        rRare.myLeavingChild->myIsHiding = false;
        rRare.myLeavingChild->setIsVisible(false);
        rRare.myLeavingChild = nullptr;
        rRare.myEnteringChild = nullptr;
    }

    UIElement* pLeaving = showHidePage(this, rRare.myCurrentSlideIndex);
    UIElement* pEntering = showHidePage(this, iNewIndex);
    float fWidth = pLeaving ? pLeaving->getNumProp(PropertyWidth) : 0.0f;
    float fHeight = pLeaving ? pLeaving->getNumProp(PropertyHeight) : 0.0f;
    float fX = pLeaving ? pLeaving->getNumProp(PropertyX) : 0.0f;
    float fY = pLeaving ? pLeaving->getNumProp(PropertyY) : 0.0f;
    float fDelta = static_cast<float>(iDelta);
    if(pEntering)
    {
        pEntering->setNumProp(PropertyOffPosX, bVertical ? fX : fX + fDelta * fWidth);
        pEntering->setNumProp(PropertyOffPosY, bVertical ? fY + fDelta * fHeight : fY);
        pEntering->setNumProp(PropertyX, fX);
        pEntering->setNumProp(PropertyY, fY);
    }
    if(pLeaving)
    {
        pLeaving->setNumProp(PropertyOffOutPosX, bVertical ? fX : fX - fDelta * fWidth);
        pLeaving->setNumProp(PropertyOffOutPosY, bVertical ? fY - fDelta * fHeight : fY);
        pLeaving->setNumProp(PropertyX, fX);
        pLeaving->setNumProp(PropertyY, fY);
    }
    for(UIElement* pPage : {pLeaving, pEntering})
    {
        if(!pPage)
            continue;
        pPage->resetPosCache(true);
        pPage->setNumProp(PropertyTransitionTime, g_fShowHideSlideSeconds);
        pPage->setIsVisible(true);
    }
    if(pEntering)
        showHideRefresh(pEntering, iUpdateIndex >= 0 ? iUpdateIndex : iNewPosition);
    if(pLeaving && pLeaving != pEntering)
        pLeaving->hide(false, this, g_iShowHideSlideAction, 0.0f);
    if(pEntering)
        pEntering->show(false, nullptr, 0, false);

    rRare.myLeavingChild = pLeaving != pEntering ? pLeaving : nullptr;
    rRare.myEnteringChild = pLeaving != pEntering ? pEntering : nullptr;
    rRare.mySliderPosition = iNewPosition;
    rRare.myCurrentSlideIndex = iNewIndex;
    return iNewIndex;
}

void UIElement::resetSliderPosition()
{
    if(!myHasSlidingChildren)
        return;
    UIElement* pCurrent = showHidePage(this, getCurrentSlideIndex());
    UIElement* pFirst = showHidePage(this, 0);
    if(pCurrent && pFirst && pCurrent != pFirst)
    {
        float fX = pCurrent->getNumProp(PropertyX);
        float fY = pCurrent->getNumProp(PropertyY);
        pFirst->setNumProp(PropertyX, fX);
        pFirst->setNumProp(PropertyY, fY);
        pFirst->setNumProp(PropertyOffPosX, fX + pCurrent->getNumProp(PropertyWidth));
        pFirst->setNumProp(PropertyOffPosY, fY);
        pFirst->resetPosCache(true);
        pCurrent->hide(true, nullptr, 0, 0.0f);
        pFirst->show(true, nullptr, 0, false);
        pCurrent->setIsVisible(false);
        pFirst->setIsVisible(true);
    }
    if(pFirst)
        showHideRefresh(pFirst, 0);
    if(SRareState* pRare = getRare())
    {
        pRare->myCurrentSlideIndex = 0;
        pRare->mySliderPosition = 0;
    }
}

} // namespace VeltoUI
