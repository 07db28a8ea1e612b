/*
 * Holds a float that is either at rest (equal start and end, no controller), moving from start to
 * end between two ticks of an application clock, or following one component of a controller such
 * as a Bezier path. Reads go through getValue, which caches the result per tick and calls
 * checkTime to apply the end action: reverse, ping-pong, loop, or finish and call the callback.
 * While a value runs it holds one count with ActivityManager, taken by takeAnimationCount and
 * given back by ensureAnimOverReportedToActivityManager. myEndReported records whether a count is
 * held, and every setter gives back the old count before it may take a new one. saveToItem writes
 * the range, ticks, clock and curve to a resource item, and loadFromItem rebuilds them.
 */
#include "Animation/AnimatedValue.h"

#include <climits>
#include <cmath>
#include <utility>

#include "Animation/AnimOverActionType.h"
#include "Animation/AnimationOverCallback.h"
#include "Animation/BezierAnimController.h"
#include "Animation/TickTime.h"
#include "App/ActivityManager.h"
#include "App/PropertyRegistry.h"
#include "Beziers/SBezierSegment.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

// Sections: construction and copies; reading; setting; controllers; angles
// and transforms; callback and count; saved form.

namespace VeltoUI
{

namespace
{

// Passed to both beginAnimation and endAnimation so that each count taken is given back under the
// same name.
const char* const g_pcsAnimatedValueCountName = "AnimatedValue";
// Node name of the controller child in the saved form; loadFromItem picks children by this exact
// name.
const char* const g_pcsAnimatedValueControllerNode = "svBezController";

// A saved or given number as an int: truncated, NaN as 0, clamped to the
// int range.
int animatedValueToInt(double dValue)
{
    // NaN is checked first because it would pass both range tests below. Examples: 3.9 gives 3,
    // -3.9 gives -3, 1e20 gives INT_MAX.
    if(std::isnan(dValue))
        return 0;
    dValue = std::trunc(dValue);
    if(dValue > static_cast<double>(INT_MAX))
        return INT_MAX;
    if(dValue < static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(dValue);
}

void animatedValueMarkActivity()
{
    ActivityManager::getInstance()->markActivity();
}

} // namespace

// --- Construction and copies ---------------------------------------------

AnimatedValue::AnimatedValue()
    : myController(nullptr), myControllerComponent(0), myStart(0.0f), myEnd(0.0f), myStartTick(0), myEndTick(1),
      myCallback(nullptr), myAnimOverAction(0), myCachedValue(0.0f), myCacheTick(0), myStartInterp(itLinear),
      myEndInterp(itLinear), myClock(ClockNone), myDone(false), myEndReported(true)
{
    // myEndReported starts true, so no count is given back here; the cache is cleared after the
    // call.
    setNonAnimValue(0.0f);
    myCachedValue = 0.0f;
    myCacheTick = 0;
}

// The members start at their rest defaults so that copyFrom finds no count to give back and no
// controller to drop.
AnimatedValue::AnimatedValue(const AnimatedValue& rOther)
    : myController(nullptr), myControllerComponent(0), myStart(0.0f), myEnd(0.0f), myStartTick(0), myEndTick(1),
      myCallback(nullptr), myAnimOverAction(0), myCachedValue(0.0f), myCacheTick(0), myStartInterp(itLinear),
      myEndInterp(itLinear), myClock(ClockNone), myDone(false), myEndReported(true)
{
    copyFrom(rOther);
}

AnimatedValue& AnimatedValue::operator=(const AnimatedValue& rOther)
{
    copyFrom(rOther);
    return *this;
}

// Gives back any count still held, so that ActivityManager does not keep counting a value that no
// longer exists.
AnimatedValue::~AnimatedValue()
{
    ensureAnimOverReportedToActivityManager();
    myController = nullptr;
    myOwnedController.reset();
}

void AnimatedValue::copyFrom(const AnimatedValue& rOther)
{
    if(&rOther == this)
        return;
    // The count this value held belongs to the animation being replaced.
    ensureAnimOverReportedToActivityManager();
    dropController();
    // An owned controller is cloned so that the copy follows its own path state. A borrowed one,
    // set through setController, stays shared by pointer.
    if(rOther.myController)
    {
        if(rOther.myOwnedController)
        {
            myOwnedController.reset(rOther.myController->clone());
            myController = myOwnedController.get();
        }
        else
            myController = rOther.myController;
    }
    myControllerComponent = rOther.myControllerComponent;
    myClock = rOther.myClock;
    myStart = rOther.myStart;
    myEnd = rOther.myEnd;
    myStartTick = rOther.myStartTick;
    myEndTick = rOther.myEndTick;
    myAnimOverAction = rOther.myAnimOverAction;
    myCachedValue = rOther.myCachedValue;
    myCacheTick = rOther.myCacheTick;
    myDone = rOther.myDone;
    myStartInterp = rOther.myStartInterp;
    myEndInterp = rOther.myEndInterp;
    myCallback = rOther.myCallback;
    // The text is copied into a string of this value's own, not shared with the source.
    setCallbackData(rOther.myCallbackData ? rOther.myCallbackData->c_str() : nullptr);
    // The source keeps its own count and gives it back when it ends; the copy
    // ends on its own, so it needs a count of its own.
    if(!rOther.myEndReported)
        takeAnimationCount();
}

// --- Reading ------------------------------------------------------------

int64_t AnimatedValue::readClock(ClockType eClock)
{
    // An invalid clock, ClockNone included, always reads 0, so a value on no clock sees tick 0 at
    // every read.
    if(!Application::getIsValidClock(eClock))
        return 0;
    return Application::getInstance()->getClockValue(eClock);
}

float AnimatedValue::getValue() const
{
    if(!myController && myStart == myEnd)
    {
        // A value at rest holds no count (only a transform that collapses a
        // running range gets here with one).
        ensureAnimOverReportedToActivityManager();
        myCachedValue = myStart;
        return myStart;
    }
    int64_t iNow = readClock(myClock);
    // myCacheTick 0 means that nothing is cached, and setters zero it to force a fresh read. A
    // read at the cached tick or earlier returns the cached value.
    if(myCacheTick != 0 && myCacheTick >= iNow)
        return myCachedValue;
    // The end step runs only while an end action is still pending or a count is held.
    if((myAnimOverAction != 0 && !myDone) || !myEndReported)
        checkTime(iNow);
    myCacheTick = iNow;

    float fValue;
    if(myController)
    {
        VeltoCore::SVector2D svPoint = myController->evaluate(iNow);
        // Component 0 reads x; any other component reads y.
        fValue = myControllerComponent == 0 ? svPoint.x : svPoint.y;
    }
    else
        fValue = interpolate(iNow, myStart, myEnd, myStartTick, myEndTick);
    myCachedValue = fValue;
    return fValue;
}

// Gives the value getValue would return without changing any state: no cache write, no count given
// back, no callback. A restart is worked out on local copies.
float AnimatedValue::peekValue() const
{
    if(!myController && myStart == myEnd)
        return myStart;
    int64_t iNow = readClock(myClock);
    if(myCacheTick != 0 && myCacheTick >= iNow)
        return myCachedValue;
    if(myController)
    {
        VeltoCore::SVector2D svPoint = myController->evaluate(iNow);
        return myControllerComponent == 0 ? svPoint.x : svPoint.y;
    }
    float fStart = myStart;
    float fEnd = myEnd;
    int64_t iStartTick = myStartTick;
    int64_t iEndTick = myEndTick;
    // The restart checkTime would make at this read.
    if(((myAnimOverAction != 0 && !myDone) || !myEndReported) && iEndTick <= iNow && iEndTick >= 2)
    {
        if(myAnimOverAction & (aoaReverseOnce | aoaPingPong))
        {
            // Example: start 100, end 160, now 170 gives start 170 and end 230, which keeps the
            // 60-tick duration.
            iEndTick = iEndTick + iNow - iStartTick;
            iStartTick = iNow;
            std::swap(fStart, fEnd);
        }
        else if(myAnimOverAction & aoaLoop)
        {
            iEndTick = iEndTick + iNow - iStartTick;
            iStartTick = iNow;
        }
    }
    return interpolate(iNow, fStart, fEnd, iStartTick, iEndTick);
}

// Clamps to the start value before iStartTick and to the end value from iEndTick on, so fT below
// stays strictly between 0 and 1.
float AnimatedValue::interpolate(int64_t iNow, float fStart, float fEnd, int64_t iStartTick, int64_t iEndTick) const
{
    if(iNow <= iStartTick)
        return fStart;
    if(iNow >= iEndTick)
        return fEnd;
    // Example: ticks 100 to 160 read at 130 give fT 0.5; linear from 0 to 10 gives 5.
    float fT = static_cast<float>(iNow - iStartTick) / static_cast<float>(iEndTick - iStartTick);
    if(myStartInterp == itLinear && myEndInterp == itLinear)
        return fT * (fEnd - fStart) + fStart;
    // The x of a cubic from (start, 0) to (end, 1). Eased at both ends when
    // the start is eased; with only the end eased, the inner control values
    // sit 0.9 value units inside the ends.
    float fControl1 = fStart;
    float fControl2 = fEnd;
    if(myStartInterp == itLinear)
    {
        fControl1 = static_cast<float>(static_cast<double>(fStart) + 0.9);
        fControl2 = static_cast<float>(static_cast<double>(fEnd) - 0.9);
    }
    VeltoCore::SVector2D svPoints[4] = { { fStart, 0.0f }, { fControl1, 0.9f }, { fControl2, 0.1f }, { fEnd, 1.0f } };
    VeltoCore::SVector2D svOut;
    SBezierSegment::evaluate(fT, svPoints, svOut);
    return svOut.x;
}

// The bool argument is not used. A delayed animation (now before its start tick) counts as not
// animating.
bool AnimatedValue::getIsAnimating(bool) const
{
    int64_t iNow = readClock(myClock);
    if(myController)
        return myController->getIsAnimating(iNow);
    return myStart != myEnd && !myDone && iNow >= myStartTick && iNow < myEndTick;
}

// Returns true only when every later read is known to give rValue without running an end step.
bool AnimatedValue::getSettledValue(float& rValue) const
{
    if(myController || !myEndReported)
        return false;
    if(myStart == myEnd)
    {
        rValue = myStart;
        return true;
    }
    // A read would still run the end step (its action, its callback).
    if(myAnimOverAction != 0 && !myDone)
        return false;
    // Last read past the end: every later tick reads the end value, and an
    // earlier one (a clock set back) the cached read, the end value too.
    if(myCacheTick < myEndTick || myCacheTick <= myStartTick)
        return false;
    rValue = myEnd;
    return true;
}

// The end tick comes from the controller when one is set, otherwise from this value.
void AnimatedValue::checkTime(int64_t iNow) const
{
    int64_t iEnd = myController ? myController->getEndTime() : myEndTick;
    // The count is given back once the end is reached and none of the g_iAnimOverRepeatMask bits
    // are set. A repeating animation keeps its count.
    if(!myEndReported && iEnd <= iNow && iEnd >= 2 && (myAnimOverAction & g_iAnimOverRepeatMask) == 0)
        ensureAnimOverReportedToActivityManager();
    // Values at rest end at tick 1 and never reach their end here.
    if(iEnd > iNow || iEnd < 2)
        return;
    if(myAnimOverAction & (aoaReverseOnce | aoaPingPong))
    {
        // Both ticks shift by the same amount, so the duration is kept. Clearing aoaReverseOnce
        // makes the next end take the finish branch unless another bit applies.
        myEndTick = myEndTick + iNow - myStartTick;
        myStartTick = iNow;
        std::swap(myStart, myEnd);
        myAnimOverAction &= ~aoaReverseOnce;
    }
    else if(myAnimOverAction & aoaLoop)
    {
        myEndTick = myEndTick + iNow - myStartTick;
        myStartTick = iNow;
    }
    else
    {
        // myDone stops the end action from running again at later reads.
        myDone = true;
        // The value now rests at its end, and what the callback does with it
        // must be drawn too: the frame loop may already count this animation
        // out and go idle.
        animatedValueMarkActivity();
        // The callback receives the value itself and may give it a new
        // animation; a read is const only in that it does not change what
        // the caller asked for.
        if(myCallback)
            myCallback->animationOver(const_cast<AnimatedValue*>(this), myCallbackData.get());
    }
}

// --- Setting ------------------------------------------------------------

ClockType AnimatedValue::validateClock(int iClock, const char* pcsContext)
{
    // A valid clock or ClockNone passes through; any other number is logged and replaced by
    // ClockNone.
    if(Application::getIsValidClock(iClock) || iClock == ClockNone)
        return static_cast<ClockType>(iClock);
    VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: clock %d is not a clock (0 to 3, or 4 for none); no clock is used",
                           pcsContext, iClock);
    return ClockNone;
}

// Ticks 0 to 1 mark a value at rest: checkTime skips any end tick below 2.
void AnimatedValue::setNonAnimValue(float fValue)
{
    ensureAnimOverReportedToActivityManager();
    myStartTick = 0;
    myEndTick = 1;
    myStart = fValue;
    myEnd = fValue;
    myClock = ClockNone;
    myCacheTick = 0;
    dropController();
    animatedValueMarkActivity();
}

void AnimatedValue::setAnimation(float fStart, float fEnd, float fDurationSec, ClockType eClock, int iAnimOverAction,
                                 AnimationOverCallback* pCallback, float fDelaySec)
{
    // Gives back the count of the animation being replaced before this one may take its own.
    ensureAnimOverReportedToActivityManager();
    eClock = validateClock(eClock, "animated value");
    int64_t iNow = readClock(eClock);
    myCacheTick = 0;
    dropController();
    // The start is delayed by fDelaySec on the chosen clock, and the end is start plus the
    // duration.
    myStartTick = iNow + secondsToTicks(static_cast<double>(fDelaySec));
    int64_t iDuration = secondsToTicks(static_cast<double>(fDurationSec));
    myEndTick = myStartTick + iDuration;
    myClock = eClock;
    myAnimOverAction = iAnimOverAction;
    myCallback = pCallback;
    myStart = fStart;
    myEnd = fEnd;
    myDone = false;
    // A count is taken only when a read can reach the end and give it back. Zero duration, equal
    // ends or no clock take none.
    if(iDuration > 0 && fStart != fEnd && Application::getIsValidClock(eClock))
        takeAnimationCount();
    animatedValueMarkActivity();
}

void AnimatedValue::changeAnimation(float fStart, float fEnd, float fDurationSec, ClockType eClock,
                                    int iAnimOverAction, AnimationOverCallback* pCallback)
{
    // Retargets from the current value so that the motion does not jump.
    if(getIsAnimating())
    {
        float fCurrent = getValue();
        // The remaining distance takes the same share of the duration. A new
        // range of zero width gives no share to take: the whole duration.
        double dShare = 1.0;
        double dRange = static_cast<double>(fEnd) - static_cast<double>(fStart);
        if(dRange != 0.0)
            dShare = std::fabs((static_cast<double>(fEnd) - static_cast<double>(fCurrent)) / dRange);
        if(!std::isfinite(dShare))
            dShare = 1.0;
        setAnimation(fCurrent, fEnd, static_cast<float>(static_cast<double>(fDurationSec) * dShare), eClock,
                     iAnimOverAction, pCallback, 0.0f);
    }
    else if(myCachedValue == fEnd)
        setNonAnimValue(fEnd);
    else
        setAnimation(fStart, fEnd, fDurationSec, eClock, iAnimOverAction, pCallback, 0.0f);
}

// --- Controllers --------------------------------------------------------

void AnimatedValue::dropController()
{
    // A count is given back here only when a controller is set; a plain animation's count is left
    // for the calling setter to handle.
    if(myController && !myEndReported)
        ensureAnimOverReportedToActivityManager();
    myController = nullptr;
    myOwnedController.reset();
}

// The controller is borrowed, not owned, and no count is taken for it.
void AnimatedValue::setController(IAnimController* pController, int iComponent)
{
    myCacheTick = 0;
    dropController();
    myController = pController;
    myControllerComponent = iComponent;
}

BezierAnimController* AnimatedValue::createAndAssignBezierController(int64_t iStartTick, int64_t iEndTick,
                                                                     ClockType eClock, int iComponent,
                                                                     bool bCountAsAnimation)
{
    // The clock is set before the old controller is dropped, and a count taken below uses this
    // clock.
    myClock = validateClock(eClock, "animated value controller");
    BezierAnimController* pController = new BezierAnimController();
    pController->setTimes(iStartTick, iEndTick);
    dropController();
    // With bCountAsAnimation, a count still held from a plain animation goes back first, so
    // takeAnimationCount can take a fresh one.
    if(bCountAsAnimation)
        ensureAnimOverReportedToActivityManager();
    myOwnedController.reset(pController);
    myController = pController;
    myControllerComponent = iComponent;
    if(bCountAsAnimation && Application::getIsValidClock(myClock))
        takeAnimationCount();
    animatedValueMarkActivity();
    return pController;
}

void AnimatedValue::setCurveController(const char* pcsCurveName, ClockType eClock, float fDelaySec)
{
    eClock = validateClock(eClock, "animated value curve");
    setCurveControllerInternal(pcsCurveName, readClock(eClock) + secondsToTicks(static_cast<double>(fDelaySec)),
                               eClock, true);
}

void AnimatedValue::setCurveControllerInternal(const char* pcsCurveName, int64_t iStartTick, ClockType eClock,
                                               bool bCountAsAnimation)
{
    // Times 0 to 1 hold until the curve's duration is known. Component 1 makes reads follow the
    // curve's y.
    BezierAnimController* pController = createAndAssignBezierController(0, 1, eClock, 0, bCountAsAnimation);
    myControllerComponent = 1;
    // setFromItem returns 0 when the curve cannot be loaded, which leaves a zero-length span at
    // iStartTick.
    int64_t iDuration = pController->setFromItem(pcsCurveName, iStartTick);
    pController->setTimes(iStartTick, iStartTick + iDuration);
    // Start and end differ so that the at-rest shortcut never applies while
    // the curve drives the value.
    myStart = -2.0f;
    myEnd = -1.0f;
    myDone = false;
    myCacheTick = 0;
}

// A null controller leaves the value with no controller and takes no count.
void AnimatedValue::copyAndAssignControllerFrom(const IAnimController* pController, int iComponent)
{
    dropController();
    if(!pController)
        return;
    ensureAnimOverReportedToActivityManager();
    myOwnedController.reset(pController->clone());
    myController = myOwnedController.get();
    myControllerComponent = iComponent;
    // The count uses the clock the value already has; this method does not change myClock.
    if(Application::getIsValidClock(myClock))
        takeAnimationCount();
    animatedValueMarkActivity();
}

// A value sharing with itself only switches which component it reads.
void AnimatedValue::shareControllerFrom(const AnimatedValue& rOther, int iComponent)
{
    if(&rOther == this)
    {
        myControllerComponent = iComponent;
        return;
    }
    myCacheTick = 0;
    dropController();
    // Both values now hold the same controller object, so each one sees whatever state the other's
    // reads leave in it. No count is taken.
    myOwnedController = rOther.myOwnedController;
    myController = rOther.myController;
    myControllerComponent = iComponent;
    myClock = rOther.myClock;
}

void AnimatedValue::resetController()
{
    dropController();
}

void AnimatedValue::resetCache()
{
    if(myController)
        myController->resetCache();
    myCacheTick = 0;
}

// --- Angles and transforms ------------------------------------------------

float AnimatedValue::getAngle(int64_t iTick) const
{
    // Without a controller the tick is unused and the angle is end minus start. A tick of 0 or
    // less means the current clock tick.
    if(!myController)
        return myEnd - myStart;
    return myController->getAngle(iTick > 0 ? iTick : readClock(myClock));
}

float AnimatedValue::getShootingAngle(bool bFlag) const
{
    if(!myController)
        return 0.0f;
    return myController->getShootingAngle(readClock(myClock), bFlag);
}

// Maps start and end through the matrix on one axis, with the other coordinate set to 0. A
// controller's path is not transformed. Clearing the cache makes the next read use the new range.
void AnimatedValue::transformBy(const VeltoCore::SMatrix2D& rMatrix, bool bIsX)
{
    if(bIsX)
    {
        myStart = rMatrix.transformPoint(VeltoCore::SVector2D(myStart, 0.0f)).x;
        myEnd = rMatrix.transformPoint(VeltoCore::SVector2D(myEnd, 0.0f)).x;
    }
    else
    {
        myStart = rMatrix.transformPoint(VeltoCore::SVector2D(0.0f, myStart)).y;
        myEnd = rMatrix.transformPoint(VeltoCore::SVector2D(0.0f, myEnd)).y;
    }
    myCacheTick = 0;
}

// --- Callback and count ---------------------------------------------------

void AnimatedValue::setCallbacks(AnimationOverCallback* pCallback, const char* pcsCallbackData)
{
    myCallback = pCallback;
    setCallbackData(pcsCallbackData);
}

// A null text removes the data; otherwise an existing string is reused.
void AnimatedValue::setCallbackData(const char* pcsText)
{
    if(!pcsText)
    {
        myCallbackData.reset();
        return;
    }
    if(myCallbackData)
        myCallbackData->assign(pcsText);
    else
        myCallbackData = std::make_unique<std::string>(pcsText);
}

// A const member because reads end animations. myEndReported true means no count is held, which
// keeps begin and end paired.
void AnimatedValue::ensureAnimOverReportedToActivityManager() const
{
    if(myEndReported)
        return;
    ActivityManager::getInstance()->endAnimation(g_pcsAnimatedValueCountName);
    myEndReported = true;
}

void AnimatedValue::takeAnimationCount() const
{
    if(!myEndReported)
        return;
    ActivityManager::getInstance()->beginAnimation(g_pcsAnimatedValueCountName);
    myEndReported = false;
}

// --- Saved form -----------------------------------------------------------

void AnimatedValue::saveToItem(VeltoCore::TResourceItem<int, int>& rParent, const char* pcsName) const
{
    // A controller child is written only for a BezierAnimController. Callback, count and done
    // state are not saved.
    VeltoCore::TResourceItem<int, int>* pChild = rParent.addChildAndSetId(pcsName);
    if(const BezierAnimController* pPath = dynamic_cast<const BezierAnimController*>(myController))
        pPath->saveToItem(*pChild, g_pcsAnimatedValueControllerNode);
    pChild->setNumProp(PropertySvAVClockType, static_cast<float>(myClock));
    pChild->setNumProp(PropertySvAVStartValue, myStart);
    pChild->setNumProp(PropertySvAVEndValue, myEnd);
    pChild->setAsLong(PropertySvAVStartTime, myStartTick);
    pChild->setAsLong(PropertySvAVEndTime, myEndTick);
    pChild->setNumProp(PropertySvAVStartInterp, static_cast<float>(myStartInterp));
    pChild->setNumProp(PropertySvAVEndInterp, static_cast<float>(myEndInterp));
    pChild->setNumProp(PropertySvAVAnimOverAction, static_cast<float>(myAnimOverAction));
}

bool AnimatedValue::loadFromItem(const VeltoCore::TResourceItem<int, int>* pItem)
{
    if(!pItem)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "animated value: no saved item to load from");
        return false;
    }
    const char* pcsId = pItem->getId();
    double dClock = std::trunc(pItem->getDoubleProp(PropertySvAVClockType));
    ClockType eClock = ClockNone;
    // NaN fails both comparisons and falls back to ClockNone.
    if(dClock >= 0.0 && dClock <= static_cast<double>(ClockNone))
        eClock = static_cast<ClockType>(static_cast<int>(dClock));
    else
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "animated value '%s': PropertySvAVClockType %g is not a clock (0 to 3, or 4 for "
                               "none); the value is loaded on no clock",
                               pcsId, dClock);

    // What the value held before belongs to the animation being replaced.
    ensureAnimOverReportedToActivityManager();
    dropController();
    myClock = eClock;
    // Each matching child rebuilds the curve, so with several the last one wins. No count is taken
    // inside the loop.
    for(int i = 0; i < pItem->getNumChildren(); i++)
    {
        const VeltoCore::TResourceItem<int, int>* pChild = pItem->getChild(i);
        if(std::string(pChild->getNodeName()) != g_pcsAnimatedValueControllerNode)
            continue;
        setCurveControllerInternal(pChild->getStringProp(PropertySvBZContCurveName),
                                   pChild->getAsLong(PropertySvBZContStartTime), eClock, false);
        // myController is the BezierAnimController that setCurveControllerInternal has just
        // created.
        static_cast<BezierAnimController*>(myController)->loadFromItem(pChild);
    }

    // Overwrites the -2 and -1 placeholders set by setCurveControllerInternal.
    myStart = pItem->getNumProp(PropertySvAVStartValue);
    myEnd = pItem->getNumProp(PropertySvAVEndValue);
    myAnimOverAction = animatedValueToInt(pItem->getDoubleProp(PropertySvAVAnimOverAction));
    myStartTick = pItem->getAsLong(PropertySvAVStartTime);
    myEndTick = pItem->getAsLong(PropertySvAVEndTime);
    myStartInterp = static_cast<InterpType>(animatedValueToInt(pItem->getDoubleProp(PropertySvAVStartInterp)));
    myEndInterp = static_cast<InterpType>(animatedValueToInt(pItem->getDoubleProp(PropertySvAVEndInterp)));
    myDone = false;
    myCacheTick = 0;

    // Counted while it runs: only an animation that a read can end takes a
    // count, so that the count always comes back.
    int64_t iEnd = myController ? myController->getEndTime() : myEndTick;
    bool bMoves = myController ? true : (myStart != myEnd && myEndTick > myStartTick);
    // The end bound of 2 matches checkTime, so the count is only taken when a later read can give
    // it back.
    if(bMoves && iEnd >= 2 && Application::getIsValidClock(myClock))
        takeAnimationCount();
    animatedValueMarkActivity();
    return true;
}

} // namespace VeltoUI
