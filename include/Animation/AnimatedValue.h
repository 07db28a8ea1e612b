#pragma once
// The animation primitive of the toolkit: a float that moves from a start
// value to an end value between two ticks of one of the application's clocks,
// linearly or eased, or that follows a controller (a 2D path, of which it
// takes x or y). At its end it repeats, reverses, ping-pongs or tells its
// AnimationOverCallback.
//
// Lazy evaluation: nothing advances a value on each tick. A read computes the
// value from the clock, caches it for that tick and runs the end step, so a
// const read may restart the animation or tell the callback. A value at rest
// (start equal to end, no controller) is answered without reading a clock.
//
// Activity count: every animation that can end (a positive duration, a
// counted controller, or one loaded from saved state) holds exactly one count
// of the ActivityManager's running animations while it runs, so that the
// frame loop keeps drawing. Whatever replaces or ends it (a new animation, a
// value set at rest, the end step, a new or dropped controller, a load,
// assignment, destruction) gives that count back exactly once. A copy of a
// running value takes a count of its own. A value whose start equals its end,
// or that runs on no clock, never moves and takes no count. The end step of
// an animation that does not repeat also marks activity, so that its last
// value, and whatever its callback changes, is drawn.
//
// Clocks: ClockType 0..3 index the application's clocks, read under its clock
// mutex; ClockNone (4) reads as tick 0. Any other index, from a caller or a
// saved value, is logged and replaced by ClockNone.
//
// Not locked: values are used under the application's global lock.

#include <cstdint>
#include <memory>
#include <string>

#include "Animation/InterpType.h"
#include "App/Application.h"
#include "VeltoCore/SMatrix2D.h"

namespace VeltoCore
{
template <class K, class KS>
class TResourceItem;
}

namespace VeltoUI
{

class AnimationOverCallback;
class BezierAnimController;
class IAnimController;

class AnimatedValue
{
public:
    // At rest at 0 on no clock, no controller, no callback, linear; marks
    // activity.
    AnimatedValue();
    // A copy through copyFrom.
    AnimatedValue(const AnimatedValue& rOther);
    AnimatedValue& operator=(const AnimatedValue& rOther);
    // Gives back a held count and deletes an owned controller.
    ~AnimatedValue();

    // ---- Reading ----
    // The value now (see the note on lazy evaluation). Two reads within one
    // tick give the same value.
    float getValue() const;
    // Moving now: not at rest, not done, and between its start and end tick
    // (a value waiting for its delay is not animating). With a controller,
    // the controller answers. The argument has no effect.
    bool getIsAnimating(bool bUnused = false) const;
    // True, with the value in rValue, when the value can no longer change
    // by itself: no controller, no count held, and either at rest (start
    // and end equal) or last read past its end with no end step left to
    // run. Only a setter changes it then; a clock set back does not (reads
    // at earlier ticks answer from the last one). Reads nothing that
    // getValue would advance: no callback runs.
    bool getSettledValue(float& rValue) const;
    // What getValue would answer now, without its side effects: no end
    // step runs (no callback, no count given back, nothing marked done or
    // restarted), and nothing is cached. A repeat that a read would start
    // now is applied to copies only. For observers that must not do the
    // work a tick is meant to do.
    float peekValue() const;
    // The end step at tick iNow, run by getValue: gives back the count at the
    // end, restarts for a repeat action (at iNow, not at the old end tick),
    // else marks the value done and tells the callback.
    void checkTime(int64_t iNow) const;

    // ---- Setting ----
    // Stops any animation and holds the value (on no clock); marks activity.
    // The done flag, the action and the callback stay.
    void setNonAnimValue(float fValue);
    // Runs from fStart to fEnd over fDurationSec seconds on the clock, after
    // fDelaySec seconds (both truncated to whole ticks). A duration of 0
    // ticks reads the start up to the start tick and the end after it. Drops
    // any controller; keeps the callback text. Marks activity.
    void setAnimation(float fStart, float fEnd, float fDurationSec, ClockType eClock, int iAnimOverAction,
                      AnimationOverCallback* pCallback, float fDelaySec);
    // Retargets smoothly: while the value moves, it runs from where it is now
    // to fEnd, over the share of fDurationSec that the remaining distance is
    // of |fEnd - fStart| (the whole duration when fStart equals fEnd). At
    // rest and already reading fEnd, the value is simply set. Otherwise as
    // setAnimation without a delay.
    void changeAnimation(float fStart, float fEnd, float fDurationSec, ClockType eClock, int iAnimOverAction,
                         AnimationOverCallback* pCallback);

    // ---- Controllers ----
    // Follows a controller the value does not own (the old one is dropped).
    // The caller keeps it alive while the value follows it.
    void setController(IAnimController* pController, int iComponent);
    // A new owned path controller with the given times on the clock; with
    // bCountAsAnimation it holds a running-animation count until it ends.
    // The read cache is kept.
    BezierAnimController* createAndAssignBezierController(int64_t iStartTick, int64_t iEndTick, ClockType eClock,
                                                          int iComponent, bool bCountAsAnimation);
    // Follows the y of a "ResourceCurves" curve from now plus the delay, timed
    // by the curve's "PropertyBezTimes"; counted as running until the curve's
    // time has passed. Start and end then read -2 and -1.
    void setCurveController(const char* pcsCurveName, ClockType eClock, float fDelaySec);
    void setCurveControllerInternal(const char* pcsCurveName, int64_t iStartTick, ClockType eClock,
                                    bool bCountAsAnimation);
    // Follows an owned clone of the controller on the value's current clock,
    // counted as running. Null drops the controller.
    void copyAndAssignControllerFrom(const IAnimController* pController, int iComponent);
    // Follows the same controller as rOther, on rOther's clock, without a
    // count: an owned controller becomes shared, so it lives as long as any
    // value that follows it (this is how the two components of an
    // AnimatedPoint share one path).
    void shareControllerFrom(const AnimatedValue& rOther, int iComponent);
    // Drops the controller (an owned one is deleted when nothing else shares
    // it), giving back the count it held.
    void resetController();
    IAnimController* getController() const { return myController; }
    // True when the value owns (or shares the ownership of) its controller.
    bool getOwnsController() const { return myOwnedController != nullptr; }
    // 0: the controller's x; anything else: its y.
    int getControllerComponent() const { return myControllerComponent; }
    // Forgets the cached value (and the controller's cache).
    void resetCache();

    // ---- Angles ----
    // end - start without a controller; else the controller's angle at the
    // tick (the clock's tick when iTick <= 0).
    float getAngle(int64_t iTick) const;
    // 0 without a controller; else the controller's at the clock's tick.
    float getShootingAngle(bool bFlag) const;

    // Start and end as x (bIsX) or y coordinates through the matrix. A
    // controller is not transformed.
    void transformBy(const VeltoCore::SMatrix2D& rMatrix, bool bIsX);

    // ---- Callback and fields ----
    void setCallbacks(AnimationOverCallback* pCallback, const char* pcsCallbackData);
    // Copies the text; null drops it.
    void setCallbackData(const char* pcsText);
    AnimationOverCallback* getCallback() const { return myCallback; }
    // Null when there is no callback text.
    const std::string* getCallbackData() const { return myCallbackData.get(); }
    void setAnimOverAction(int iAction) { myAnimOverAction = iAction; }
    int getAnimOverAction() const { return myAnimOverAction; }
    float getStartValue() const { return myStart; }
    float getEndValue() const { return myEnd; }
    int64_t getStartTick() const { return myStartTick; }
    int64_t getEndTick() const { return myEndTick; }
    ClockType getClock() const { return myClock; }
    bool getIsDone() const { return myDone; }
    // True while the value holds a running-animation count.
    bool getHoldsAnimationCount() const { return !myEndReported; }
    void setStartInterpType(InterpType eType) { myStartInterp = eType; }
    void setEndInterpType(InterpType eType) { myEndInterp = eType; }
    InterpType getStartInterpType() const { return myStartInterp; }
    InterpType getEndInterpType() const { return myEndInterp; }
    // Gives back a held count now.
    void ensureAnimOverReportedToActivityManager() const;

    // ---- Saved form ----
    // A child of rParent named pcsName (node name and id) with the clock,
    // values, 64-bit ticks, interpolations, action and a path controller read
    // from a curve (as "svBezController"). The done flag, callback and cache
    // are not saved.
    void saveToItem(VeltoCore::TResourceItem<int, int>& rParent, const char* pcsName) const;
    // Reads what saveToItem wrote. A loaded animation that can still end holds
    // a count until it ends, is set again or is destroyed. A clock index
    // outside 0..4 is logged and read as ClockNone. False, with a log line and
    // nothing changed, for a null item.
    bool loadFromItem(const VeltoCore::TResourceItem<int, int>* pItem);

    void setDebugName(const char*) { }
    const char* getDebugName() const { return nullptr; }

    // Takes over the other's state. An owned controller is cloned, a borrowed
    // one is borrowed too. A running source gives the copy a count of its own.
    void copyFrom(const AnimatedValue& rOther);

    // The tick of the clock; 0 for ClockNone (or any index that is no clock).
    static int64_t readClock(ClockType eClock);

private:
    // The clock, or ClockNone (logged with the context) when it is no clock.
    static ClockType validateClock(int iClock, const char* pcsContext);
    // Drops the controller; a count that the controller drove is given back.
    void dropController();
    void takeAnimationCount() const;
    // The value at tick iNow of a run from fStart at iStartTick to fEnd at
    // iEndTick with the value's easing (a controller is not asked).
    float interpolate(int64_t iNow, float fStart, float fEnd, int64_t iStartTick, int64_t iEndTick) const;

    IAnimController* myController;
    // Set when the value owns its controller (alone, or shared with the other
    // component of a point); myController then points into it.
    std::shared_ptr<IAnimController> myOwnedController;
    int myControllerComponent;
    // Reads advance the animation (repeats swap the values and move the
    // ticks), so the animation state is mutable.
    mutable float myStart;
    mutable float myEnd;
    mutable int64_t myStartTick;
    mutable int64_t myEndTick;
    AnimationOverCallback* myCallback;
    mutable int myAnimOverAction;
    mutable float myCachedValue;
    // The tick for which myCachedValue holds; 0 means no cache.
    mutable int64_t myCacheTick;
    InterpType myStartInterp;
    InterpType myEndInterp;
    ClockType myClock;
    // (The flags come after the clock, where they fill what would be
    // padding.)
    mutable bool myDone;
    // False while the value holds one running-animation count.
    mutable bool myEndReported;
    std::unique_ptr<std::string> myCallbackData;
};

} // namespace VeltoUI
