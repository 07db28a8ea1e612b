#pragma once
// Something that maps a clock tick to a 2D point: the path an animated value
// follows instead of interpolating between two numbers. A controller runs
// from its start time to its end time (ticks of the clock of the value that
// follows it; both 0 until set).
//
// Angles are in degrees in [0, 360), measured from +x towards -y (screen y
// points down, so (0, -1), straight up on screen, is 90 and (0, 1) is 270).
// They come from the fast length and the fast arc tangent of FastGeometry.

#include <cstdint>

#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class IAnimController
{
public:
    IAnimController() = default;
    virtual ~IAnimController() = default;

    // The angle of the tangent at the tick (90 where the tangent vanishes).
    virtual float getAngle(int64_t iTick);
    // A host controller's own angle; the framework's controllers answer 0.
    virtual float getShootingAngle(int64_t iTick, bool bFlag);
    // The point at the tick.
    virtual VeltoCore::SVector2D evaluate(int64_t iTick) = 0;
    // A new copy owned by the caller.
    virtual IAnimController* clone() const = 0;
    // The tick at which a run from iStartTick at fSpeed units per second ends.
    virtual int64_t computeEndTime(int64_t iStartTick, float fSpeed) = 0;
    // Drops whatever the controller caches between ticks.
    virtual void resetCache() { }
    // Whether the path still moves at the tick.
    virtual bool getIsAnimating(int64_t iTick) = 0;
    // The tangent at the tick.
    virtual VeltoCore::SVector2D getTangent(int64_t iTick) = 0;

    int64_t getStartTime() const { return myStartTime; }
    int64_t getEndTime() const { return myEndTime; }
    void setStartTime(int64_t iTick) { myStartTime = iTick; }
    void setEndTime(int64_t iTick) { myEndTime = iTick; }
    void setTimes(int64_t iStartTick, int64_t iEndTick)
    {
        myStartTime = iStartTick;
        myEndTime = iEndTick;
    }
    // Copies both times; null does nothing.
    void baseCopyFrom(const IAnimController* pOther);
    // The unit tangent at the tick; (0, 0) where it is shorter than 1e-6.
    void getDirection(int64_t iTick, VeltoCore::SVector2D& rOut);

    // The fast angle of a direction (see above); 90 for a vector shorter
    // than 1e-6.
    static float computeFastAngle(const VeltoCore::SVector2D& svDirection);

protected:
    IAnimController(const IAnimController&) = default;
    IAnimController& operator=(const IAnimController&) = default;

private:
    int64_t myStartTime = 0;
    int64_t myEndTime = 0;
};

} // namespace VeltoUI
