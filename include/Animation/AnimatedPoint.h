#pragma once
// A 2D point made of two animated values, x and y, that either animate on
// their own or follow one shared path controller (x takes the path's x, y its
// y). The shared controller is owned by the components together: it lives as
// long as either component follows it, so neither can be left reading a
// controller that the other dropped. A copied point gets its own copy of the
// path, shared by its own two components.
//
// The point caches its value, its angle and its shooting angle per tick; every
// setter clears those caches and the components' caches.

#include <cstdint>

#include "Animation/AnimatedValue.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class AnimationOverCallback;
class IAnimController;
class SBezierSegment;
template <class T>
class TBezierCurve;

class AnimatedPoint
{
public:
    // Both components at rest at 0, no controller, empty caches.
    AnimatedPoint();
    AnimatedPoint(const AnimatedPoint& rOther);
    AnimatedPoint& operator=(const AnimatedPoint& rOther);
    ~AnimatedPoint();

    AnimatedValue& x() { return myX; }
    AnimatedValue& y() { return myY; }
    const AnimatedValue& x() const { return myX; }
    const AnimatedValue& y() const { return myY; }

    // The point at the tick (above 0): from the shared controller when there
    // is one, else each component at its own clock. Cached for the tick.
    void getValue(int64_t iTick, VeltoCore::SVector2D& rOut) const;

    void setNonAnimValue(float fX, float fY);
    void setNonAnimValueForX(float fValue);
    void setNonAnimValueForY(float fValue);
    // Both components over the same time; only x gets the action and the
    // callback (y ends quietly), so the callback is told once.
    void setAnimation(const VeltoCore::SVector2D& svFrom, const VeltoCore::SVector2D& svTo, float fSeconds,
                      ClockType eClock, int iAnimOverAction, AnimationOverCallback* pCallback, float fDelaySec);
    void setAnimationForX(float fStart, float fEnd, float fDurationSec, ClockType eClock, int iAnimOverAction,
                          AnimationOverCallback* pCallback, float fDelaySec);
    void setAnimationForY(float fStart, float fEnd, float fDurationSec, ClockType eClock, int iAnimOverAction,
                          AnimationOverCallback* pCallback, float fDelaySec);
    // Both components get the callback (without callback text) and their
    // actions; controllers stay.
    void setAnimationOverAction(AnimationOverCallback* pCallback, int iActionX, int iActionY);
    // Both components follow a new path copied from the curve, run from
    // iStartTick to iEndTick on the clock (the span shared out over the
    // segments by length) and counted as one running animation. A null curve
    // gives an empty path.
    void setBezierController(const TBezierCurve<SBezierSegment>* pCurve, int64_t iStartTick, int64_t iEndTick,
                             ClockType eClock);
    // The controller both components follow, or null.
    IAnimController* getCommonController() const;
    // Both components drop their controllers.
    void resetController();
    void resetCache();
    void setCachedValue(float fX, float fY, int64_t iTick);

    // Either component is animating.
    bool getIsAnimating(bool bUnused = false) const;
    // With a shared controller, its angle at the tick; with a controller on
    // only one component, 0; without controllers, the angle of the direction
    // from the start point to the end point (0 when they coincide).
    float getAngle(int64_t iTick) const;
    // With bFlag, x's controller's shooting angle (0 without). Otherwise the
    // last angle stored for this tick, else the shared controller's, stored
    // for the tick; 0 without controllers on both components.
    float getShootingAngle(int64_t iTick, bool bFlag) const;
    // Stores the angle for the current tick of clock 1.
    void setLastShootingAngle(float fAngle);
    // The change of x per tick of its last animation, once it has ended (by
    // clock 1); 0 while it runs or when it took no time.
    float getSpeed() const;
    // Whether the value is one of the two components.
    bool doesContain(const AnimatedValue* pValue) const;
    // Start and end of x and y through the matrix (controllers unchanged).
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);

private:
    void clearCaches();
    void copyFrom(const AnimatedPoint& rOther);

    AnimatedValue myX;
    AnimatedValue myY;
    // 0 means no cache.
    mutable int64_t myValueTick;
    mutable int64_t myAngleTick;
    mutable VeltoCore::SVector2D myCachedValue;
    mutable float myCachedAngle;
    mutable float myLastShootingAngle;
    mutable int64_t myShootingTick;
};

} // namespace VeltoUI
