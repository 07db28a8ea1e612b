// An element's show state and where it is: the show progress (the state
// animation, 0 fully hidden to 1 fully shown) and the questions about it, the
// visible flags, the pages of a sliding container, and the position, opacity
// and scale blended between the off, normal and off-out states by the
// progress.
//
// Sections: show progress; visibility and pages; position, opacity and scale.

#include "UI/UIElement.h"

#include "Animation/IMotionEffect.h"
#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"

#include <cstring>

namespace VeltoUI
{

namespace
{
// The scale of an off state that is not given.
const float g_fStateUnitScale = 1.0f;
} // namespace

// --- Show progress ---------------------------------------------------------------

float UIElement::getStateAnimProgress() const
{
    return myStateAnim.getValue();
}

void UIElement::setStateAnimCallbackData(const char* pcsData)
{
    myStateAnim.setCallbackData(pcsData);
}

// Compares the animation's end tick with the element's own clock type, so an element on another
// clock is judged by that clock. On the end tick itself the element still counts as animating,
// because the test is >=.
bool UIElement::getIsAnimating() const
{
    // A delayed animation that has not started counts: its end lies ahead.
    return myStateAnim.getEndTick() >= Application::getInstance()->getClockValue(getClockType());
}

// The direction comes from the animation's start and end values: a rise, such as 0 to 1, means
// being shown. A finished animation answers false in either direction.
bool UIElement::getIsBeingShown() const
{
    return getIsAnimating() && myStateAnim.getStartValue() < myStateAnim.getEndValue();
}

// This mirrors getIsBeingShown and answers true for a falling animation, such as 1 to 0, while it
// still runs. Equal start and end values answer false for both questions.
bool UIElement::getIsBeingHidden() const
{
    return getIsAnimating() && myStateAnim.getStartValue() > myStateAnim.getEndValue();
}

// Unlike getIsBeingHidden, this reads the UI clock rather than the element's clock type. It needs
// the end tick to lie strictly ahead, so on the end tick itself it answers false.
bool UIElement::getIsHiding() const
{
    return myStateAnim.getEndTick() > Application::getInstance()->getClockValue(ClockUi) && myStateAnim.getStartValue() > myStateAnim.getEndValue();
}

// Both fully questions need the animation to have ended, so a running animation that is already at
// progress 1 answers false here.
bool UIElement::getIsFullyShown() const
{
    return !getIsAnimating() && getStateAnimProgress() >= 1.0f;
}

// In the same way, a delayed animation that has not started counts as neither fully shown nor
// fully hidden, whatever its current value.
bool UIElement::getIsFullyHidden() const
{
    return !getIsAnimating() && getStateAnimProgress() <= 0.0f;
}

// Walks up from this element through every parent. One fully hidden element on the way is enough
// for true, so a hidden ancestor hides its whole subtree.
bool UIElement::getIsFullyHiddenCumulative() const
{
    for(const UIElement* pUp = this; pUp; pUp = pUp->getParentElement())
        if(pUp->getIsFullyHidden())
            return true;
    return false;
}

// Reads only the visible flags, never the show progress. The answer is true only if this element
// and every ancestor have the flag set.
bool UIElement::getIsVisibleCumulative() const
{
    for(const UIElement* pUp = this; pUp; pUp = pUp->getParentElement())
        if(!pUp->myIsVisible)
            return false;
    return true;
}

// --- Visibility and pages ------------------------------------------------------------

void UIElement::setIsVisible(bool bVisible)
{
    // Hit indexes leave invisible elements out.
    if(myIsVisible != bVisible)
        UIHitIndex::noteGeometryChanged();
    myIsVisible = bVisible;
    // The notification runs down the subtree even when the flag did not change. It passes this
    // element's new flag, not each child's own cumulative visibility.
    onVisibleChangedCumulativeRecursive(bVisible);
}

// Depth first: this element is notified before its children, and empty child slots are skipped.
void UIElement::onVisibleChangedCumulativeRecursive(bool bVisible)
{
    onVisibleChangedCumulative(bVisible);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->onVisibleChangedCumulativeRecursive(bVisible);
}

// Only direct children have their flag cleared. Each setIsVisible call then notifies that child's
// whole subtree.
void UIElement::setAllChildrenInvisible()
{
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setIsVisible(false);
}

// Shows only the page whose position in PropertyUioSlidingChildren equals getCurrentSlideIndex,
// and ids that name no child are skipped. For example, with pages a, b and c and index 1, b is
// made visible while a and c are hidden.
void UIElement::resetSliderChildrenVisibility()
{
    int iCount = getEnumPropCount(PropertyUioSlidingChildren);
    for(int i = 0; i < iCount; i++)
    {
        // Copied: the lookup reads ids as text.
        std::string strPage(getEnumPropValue(PropertyUioSlidingChildren, i));
        UIElement* pPage = getChildById(strPage.c_str(), false, true);
        if(!pPage)
            continue;
        bool bCurrent = i == getCurrentSlideIndex();
        pPage->setIsVisible(bCurrent);
        if(!bCurrent)
        {
            // The value is set without animation, so a hidden page that is shown again later
            // starts from fully hidden.
            pPage->myStateAnim.setNonAnimValue(0.0f);
            pPage->forgetBlendedPosition();
        }
    }
}

// --- Position, opacity and scale ----------------------------------------------------------

void UIElement::getRawOpacitites(float& rOff, float& rNormal, float& rOffOut)
{
    // A negative off opacity makes the three values be read from properties. After that they are
    // answered from the fields. A missing normal opacity defaults to 1, and a missing off-out
    // opacity repeats the off opacity.
    if(myOffOpacity < 0.0f)
    {
        myNormalOpacity = doesPropertyExist(PropertyOpacity) ? getNumProp(PropertyOpacity) : 1.0f;
        myOffOpacity = getNumProp(PropertyOffOpacity);
        myOffOutOpacity = doesPropertyExist(PropertyOffOutOpacity) ? getNumProp(PropertyOffOutOpacity) : myOffOpacity;
    }
    rOff = myOffOpacity;
    rNormal = myNormalOpacity;
    rOffOut = myOffOutOpacity;
}

// The three states are read from properties only while myAreRawPositionsValid is false, and after
// that they are answered from the fields. The off-out state falls back to the off state, and the
// off state falls back to the normal one.
void UIElement::getRawPositions(VeltoCore::SVector2D& rOff, VeltoCore::SVector2D& rNormal, VeltoCore::SVector2D& rOffOut, float& rOffScale,
                                float& rNormalScale, float& rOffOutScale)
{
    if(!myAreRawPositionsValid)
    {
        myNormalPos = VeltoCore::SVector2D(getNumProp(PropertyX), getNumProp(PropertyY));
        myNormalScale = doesPropertyExist(PropertyScale) ? getNumProp(PropertyScale) : 1.0f;
        SOffStates off;
        off.myOffPos = myNormalPos;
        // Each axis falls back to the normal position on its own. For example, normal (100, 50)
        // with only off X at -200 gives an off state of (-200, 50), a purely horizontal slide.
        if(doesPropertyExist(PropertyOffPosX))
            off.myOffPos.x = getNumProp(PropertyOffPosX);
        if(doesPropertyExist(PropertyOffPosY))
            off.myOffPos.y = getNumProp(PropertyOffPosY);
        off.myOffScale = doesPropertyExist(PropertyOffScale) ? getNumProp(PropertyOffScale) : 1.0f;
        // Off-out is read as a pair, Y included, only when its X is given. Otherwise it repeats
        // the off position.
        if(doesPropertyExist(PropertyOffOutPosX))
            off.myOffOutPos = VeltoCore::SVector2D(getNumProp(PropertyOffOutPosX), getNumProp(PropertyOffOutPosY));
        else
            off.myOffOutPos = off.myOffPos;
        off.myOffOutScale = doesPropertyExist(PropertyOffOutScale) ? getNumProp(PropertyOffOutScale) : off.myOffScale;
        // Kept only when the states are not all the normal position at
        // scale 1 (compared bit for bit, so that what is answered is
        // exactly what was read).
        const bool bAllNormal = std::memcmp(&off.myOffPos, &myNormalPos, sizeof(myNormalPos)) == 0 &&
                                std::memcmp(&off.myOffOutPos, &myNormalPos, sizeof(myNormalPos)) == 0 &&
                                std::memcmp(&off.myOffScale, &g_fStateUnitScale, sizeof(float)) == 0 &&
                                std::memcmp(&off.myOffOutScale, &g_fStateUnitScale, sizeof(float)) == 0;
        // The off states live on the heap only when they differ from the normal state. Elements
        // that never move between states keep a null pointer, and the fallback below answers for
        // them.
        if(!bAllNormal)
            myOffStates = std::make_unique<SOffStates>(off);
        else
            myOffStates.reset();
        float fOff;
        float fNormal;
        float fOffOut;
        // The call only fills the opacity fields before the states are marked valid. The values it
        // returns are not used here.
        getRawOpacitites(fOff, fNormal, fOffOut);
        myAreRawPositionsValid = true;
    }
    rNormal = myNormalPos;
    rNormalScale = myNormalScale;
    // A null pointer means that every state is the normal position at scale 1.
    if(const SOffStates* pOff = myOffStates.get())
    {
        rOff = pOff->myOffPos;
        rOffOut = pOff->myOffOutPos;
        rOffScale = pOff->myOffScale;
        rOffOutScale = pOff->myOffOutScale;
    }
    else
    {
        rOff = myNormalPos;
        rOffOut = myNormalPos;
        rOffScale = 1.0f;
        rOffOutScale = 1.0f;
    }
    // A shake moves the resting position afresh at every computation.
    if(IMotionEffect* pEffect = getMotionEffect())
        pEffect->evaluate(rNormal);
}

// Caches the blend per UI tick. Within one tick the stored result is handed out without reading
// the progress. Across ticks it is reused only if the progress is unchanged, the raw states are
// still valid and no motion effect moves the position. A new blend stores both the progress and
// the tick.
void UIElement::getLocalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale)
{
    int64_t iTick = Application::getInstance()->getClockValue(ClockUi);
    bool bUseCache = iTick == myCachedTick;
    float fProgress = 0.0f;
    if(!bUseCache)
    {
        fProgress = getStateAnimProgress();
        bUseCache = fProgress == myCachedProgress && myAreRawPositionsValid && !getMotionEffect();
    }
    if(!bUseCache)
    {
        blendLocalPosition(fProgress, myCachedLocalPos, myCachedOpacity, myCachedScale);
        myCachedProgress = fProgress;
        myCachedTick = iTick;
    }
    handOutLocalPosition(myCachedLocalPos, myCachedOpacity, myCachedScale, rPos, pOpacity, pScale);
}

// Uses the same cache test as getLocalPosition but with peekStateAnimProgress, and it blends into
// locals without writing the cache. Peeking therefore leaves later getLocalPosition calls
// unchanged.
void UIElement::peekLocalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale)
{
    int64_t iTick = Application::getInstance()->getClockValue(ClockUi);
    VeltoCore::SVector2D svPos = myCachedLocalPos;
    float fOpacity = myCachedOpacity;
    float fScale = myCachedScale;
    float fProgress = peekStateAnimProgress();
    // Kept for the tick as getLocalPosition would keep it.
    bool bUseCache = iTick == myCachedTick || (fProgress == myCachedProgress && myAreRawPositionsValid && !getMotionEffect());
    if(!bUseCache)
        blendLocalPosition(fProgress, svPos, fOpacity, fScale);
    handOutLocalPosition(svPos, fOpacity, fScale, rPos, pOpacity, pScale);
}

void UIElement::handOutLocalPosition(const VeltoCore::SVector2D& svBlended, float fOpacity, float fScale, VeltoCore::SVector2D& rPos,
                                     float* pOpacity, float* pScale) const
{
    // The parent's extra scroll offset is added on hand out and is not part of the cache, so a
    // scroll change shows without a new blend.
    rPos = svBlended;
    if(UIElement* pParent = getParentElement())
    {
        rPos.x += pParent->myExtraScrollOffset.x;
        rPos.y += pParent->myExtraScrollOffset.y;
    }
    if(pOpacity)
        *pOpacity = fOpacity;
    if(pScale)
        *pScale = fScale;
}

void UIElement::blendLocalPosition(float fProgress, VeltoCore::SVector2D& rPos, float& rOpacity, float& rScale)
{
    VeltoCore::SVector2D svOff;
    VeltoCore::SVector2D svNormal;
    VeltoCore::SVector2D svOffOut;
    float fOffScale;
    float fNormalScale;
    float fOffOutScale;
    getRawPositions(svOff, svNormal, svOffOut, fOffScale, fNormalScale, fOffOutScale);
    float fOffOpacity;
    float fNormalOpacity;
    float fOffOutOpacity;
    getRawOpacitites(fOffOpacity, fNormalOpacity, fOffOutOpacity);

    // Hiding (or fully hidden) blends from the off-out state, anything
    // else from the off state.
    bool bFromOffOut = fProgress <= 0.0f || myStateAnim.getStartValue() > myStateAnim.getEndValue();
    const VeltoCore::SVector2D& svFrom = bFromOffOut ? svOffOut : svOff;
    float fFromScale = bFromOffOut ? fOffOutScale : fOffScale;
    float fFromOpacity = bFromOffOut ? fOffOutOpacity : fOffOpacity;
    // Blends in double and converts once per value. For example, a show at progress 0.25 from off
    // X -200 to normal X 100 gives -200 × 0.75 + 100 × 0.25 = -125.
    double dRest = 1.0 - static_cast<double>(fProgress);
    double dProgress = fProgress;
    rPos.x = static_cast<float>(svFrom.x * dRest + svNormal.x * dProgress);
    rPos.y = static_cast<float>(svFrom.y * dRest + svNormal.y * dProgress);
    rOpacity = static_cast<float>(fFromOpacity * dRest + fNormalOpacity * dProgress);
    rScale = static_cast<float>(fFromScale * dRest + fNormalScale * dProgress);
    // The disabled dimming multiplies the already blended opacity, so it holds at every progress.
    if(!myIsEnabled)
        rOpacity *= DisabledOpacityMult;
    // The motion effect changes opacity only at exactly full progress, while its position change
    // in getRawPositions applies at any progress.
    if(IMotionEffect* pEffect = fProgress == 1.0f ? getMotionEffect() : nullptr)
        pEffect->evaluateOpacity(rOpacity);
}

// Recurses up through the parents, multiplying opacity and scale on the way. An element with no
// parent is centred in its window. For example, local (0, 0) in an 800 × 600 window gives (400,
// 300). A child at local (10, 0) under that parent with scale 0.5 lands at (405, 300).
void UIElement::getGlobalPosition(VeltoCore::SVector2D& rPos, float* pOpacity, float* pScale)
{
    VeltoCore::SVector2D svLocal;
    float fOpacity = 1.0f;
    float fScale = 1.0f;
    getLocalPosition(svLocal, &fOpacity, &fScale);
    UIElement* pParent = getParentElement();
    if(!pParent)
    {
        rPos = svLocal;
        if(Window* pWindow = getParentWindow())
        {
            rPos.x += pWindow->getWidth() * 0.5f;
            rPos.y += pWindow->getHeight() * 0.5f;
        }
    }
    else
    {
        VeltoCore::SVector2D svParent;
        float fParentOpacity = 1.0f;
        float fParentScale = 1.0f;
        pParent->getGlobalPosition(svParent, &fParentOpacity, &fParentScale);
        fOpacity *= fParentOpacity;
        fScale *= fParentScale;
        // The parent's cumulative scale shrinks the offset from its centre,
        // a top-level parent's own scale included: drawing places children
        // the same way, so what is hit is what is drawn.
        rPos = VeltoCore::SVector2D(svParent.x + svLocal.x * fParentScale, svParent.y + svLocal.y * fParentScale);
    }
    if(pOpacity)
        *pOpacity = fOpacity;
    if(pScale)
        *pScale = fScale;
}

} // namespace VeltoUI
