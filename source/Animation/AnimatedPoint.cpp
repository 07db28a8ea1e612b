/*
 * Keeps a 2D point as two animated values, x and y, that run either on their own or through one
 * controller they share, as with a Bezier path. When they share a controller the point is
 * evaluated as a whole; otherwise each component gives its own value. The value, the angle and the
 * shooting angle are cached with the tick they were worked out for and returned unchanged for any
 * tick not later than that. Every setter clears these caches first, so the next read works the
 * value out again.
 */
#include "Animation/AnimatedPoint.h"

#include "Animation/BezierAnimController.h"
#include "Animation/IAnimController.h"
#include "Beziers/FastGeometry.h"

namespace VeltoUI
{

using VeltoCore::SVector2D;

// A cache tick of 0 means nothing is cached yet.
AnimatedPoint::AnimatedPoint()
    : myValueTick(0), myAngleTick(0), myCachedValue(0.0f, 0.0f), myCachedAngle(0.0f), myLastShootingAngle(0.0f),
      myShootingTick(0)
{
}

AnimatedPoint::AnimatedPoint(const AnimatedPoint& rOther)
    : myValueTick(0), myAngleTick(0), myCachedValue(0.0f, 0.0f), myCachedAngle(0.0f), myLastShootingAngle(0.0f),
      myShootingTick(0)
{
    copyFrom(rOther);
}

AnimatedPoint& AnimatedPoint::operator=(const AnimatedPoint& rOther)
{
    if(&rOther != this)
        copyFrom(rOther);
    return *this;
}

AnimatedPoint::~AnimatedPoint() = default;

void AnimatedPoint::copyFrom(const AnimatedPoint& rOther)
{
    myX.copyFrom(rOther.myX);
    myY.copyFrom(rOther.myY);
    // The copy's components share the copy's own path, never the source's.
    if(rOther.getCommonController())
        myY.shareControllerFrom(myX, rOther.myY.getControllerComponent());
    // Caches are copied with their ticks, so the copy returns the same values as the source for
    // the same ticks.
    myValueTick = rOther.myValueTick;
    myAngleTick = rOther.myAngleTick;
    myCachedValue = rOther.myCachedValue;
    myCachedAngle = rOther.myCachedAngle;
    myLastShootingAngle = rOther.myLastShootingAngle;
    myShootingTick = rOther.myShootingTick;
}

void AnimatedPoint::clearCaches()
{
    myValueTick = 0;
    myAngleTick = 0;
    myShootingTick = 0;
    myX.resetCache();
    myY.resetCache();
}

void AnimatedPoint::getValue(int64_t iTick, SVector2D& rOut) const
{
    // A cached value from tick 100 is also returned for a request at tick 90; only a later tick is
    // worked out again.
    if(myValueTick != 0 && myValueTick >= iTick)
    {
        rOut = myCachedValue;
        return;
    }
    if(IAnimController* pController = getCommonController())
        rOut = pController->evaluate(iTick);
    else
        rOut.set(myX.getValue(), myY.getValue());
    // The cache is updated in this const method, so repeated reads at one tick evaluate the
    // controller only once.
    myCachedValue = rOut;
    myValueTick = iTick;
}

void AnimatedPoint::setNonAnimValue(float fX, float fY)
{
    clearCaches();
    myX.setNonAnimValue(fX);
    myY.setNonAnimValue(fY);
}

void AnimatedPoint::setNonAnimValueForX(float fValue)
{
    clearCaches();
    myX.setNonAnimValue(fValue);
}

void AnimatedPoint::setNonAnimValueForY(float fValue)
{
    clearCaches();
    myY.setNonAnimValue(fValue);
}

void AnimatedPoint::setAnimation(const SVector2D& svFrom, const SVector2D& svTo, float fSeconds, ClockType eClock,
                                 int iAnimOverAction, AnimationOverCallback* pCallback, float fDelaySec)
{
    clearCaches();
    // Only X gets the over-action and the callback; Y gets action 0 and no callback.
    myX.setAnimation(svFrom.x, svTo.x, fSeconds, eClock, iAnimOverAction, pCallback, fDelaySec);
    myY.setAnimation(svFrom.y, svTo.y, fSeconds, eClock, 0, nullptr, fDelaySec);
}

void AnimatedPoint::setAnimationForX(float fStart, float fEnd, float fDurationSec, ClockType eClock,
                                     int iAnimOverAction, AnimationOverCallback* pCallback, float fDelaySec)
{
    clearCaches();
    myX.setAnimation(fStart, fEnd, fDurationSec, eClock, iAnimOverAction, pCallback, fDelaySec);
}

void AnimatedPoint::setAnimationForY(float fStart, float fEnd, float fDurationSec, ClockType eClock,
                                     int iAnimOverAction, AnimationOverCallback* pCallback, float fDelaySec)
{
    clearCaches();
    myY.setAnimation(fStart, fEnd, fDurationSec, eClock, iAnimOverAction, pCallback, fDelaySec);
}

void AnimatedPoint::setAnimationOverAction(AnimationOverCallback* pCallback, int iActionX, int iActionY)
{
    clearCaches();
    myX.setCallbacks(pCallback, nullptr);
    myY.setCallbacks(pCallback, nullptr);
    myX.setAnimOverAction(iActionX);
    myY.setAnimOverAction(iActionY);
}

void AnimatedPoint::setBezierController(const TBezierCurve<SBezierSegment>* pCurve, int64_t iStartTick,
                                        int64_t iEndTick, ClockType eClock)
{
    clearCaches();
    // X creates the controller and Y shares it as component 1, so getCommonController finds it
    // afterwards; the curve is copied only once both components hold the controller.
    BezierAnimController* pController = myX.createAndAssignBezierController(iStartTick, iEndTick, eClock, 0, true);
    myY.shareControllerFrom(myX, 1);
    pController->copyCurvesFrom(pCurve);
}

IAnimController* AnimatedPoint::getCommonController() const
{
    IAnimController* pController = myX.getController();
    // The controller counts as shared only when both components hold the very same one.
    return pController && myY.getController() == pController ? pController : nullptr;
}

void AnimatedPoint::resetController()
{
    clearCaches();
    myX.resetController();
    myY.resetController();
}

void AnimatedPoint::resetCache()
{
    clearCaches();
}

void AnimatedPoint::setCachedValue(float fX, float fY, int64_t iTick)
{
    // Only the value cache is set; the angle and shooting caches are kept.
    myCachedValue.set(fX, fY);
    myValueTick = iTick;
}

bool AnimatedPoint::getIsAnimating(bool) const
{
    // The flag is ignored.
    return myX.getIsAnimating() || myY.getIsAnimating();
}

float AnimatedPoint::getAngle(int64_t iTick) const
{
    if(myAngleTick != 0 && myAngleTick >= iTick)
        return myCachedAngle;
    // With controllers on both components X's angle is used and cached; with a controller on only
    // one the angle is 0.
    if(myX.getController())
    {
        if(!myY.getController())
            return 0.0f;
        myCachedAngle = myX.getAngle(iTick);
        myAngleTick = iTick;
        return myCachedAngle;
    }
    if(myY.getController())
        return 0.0f;
    // Without controllers the angle follows the line from the start to the end values; a direction
    // shorter than 1e-6 gives 0. This angle is not stamped with a tick, so it is worked out on
    // every call.
    SVector2D svDirection(myX.getEndValue() - myX.getStartValue(), myY.getEndValue() - myY.getStartValue());
    float fAngle = 0.0f;
    if(static_cast<double>(FastGeometry::fastLength(svDirection)) >= 1e-6)
        fAngle = IAnimController::computeFastAngle(svDirection);
    myCachedAngle = fAngle;
    return fAngle;
}

float AnimatedPoint::getShootingAngle(int64_t iTick, bool bFlag) const
{
    // The flag skips the cache and asks X's controller directly.
    if(bFlag)
        return myX.getController() ? myX.getShootingAngle(true) : 0.0f;
    if(myShootingTick >= iTick)
        return myLastShootingAngle;
    if(myX.getController() && myY.getController())
    {
        myLastShootingAngle = myX.getShootingAngle(false);
        myShootingTick = iTick;
        return myLastShootingAngle;
    }
    return 0.0f;
}

void AnimatedPoint::setLastShootingAngle(float fAngle)
{
    clearCaches();
    // The caches are cleared before the tick is stamped, so the stored angle is what reads up to
    // the current pausable tick return.
    myLastShootingAngle = fAngle;
    myShootingTick = AnimatedValue::readClock(ClockPausable);
}

float AnimatedPoint::getSpeed() const
{
    int64_t iNow = AnimatedValue::readClock(ClockPausable);
    int64_t iSpan = myX.getEndTick() - myX.getStartTick();
    // Speed is 0 while X's animation still runs or its span is empty; afterwards it is X's change
    // per tick, so 0 to 120 over 60 ticks gives 2.
    if(myX.getEndTick() > iNow || iSpan == 0)
        return 0.0f;
    return (myX.getEndValue() - myX.getStartValue()) / static_cast<float>(iSpan);
}

bool AnimatedPoint::doesContain(const AnimatedValue* pValue) const
{
    return pValue == &myX || pValue == &myY;
}

void AnimatedPoint::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    // The transform changes both components, so the cached values no longer hold.
    clearCaches();
    myX.transformBy(rMatrix, true);
    myY.transformBy(rMatrix, false);
}

} // namespace VeltoUI
