/*
 * Turns a controller's tangent at a tick into an angle in degrees or a unit direction, and copies
 * start and end times from another controller. The shooting angle here is always 0. Both the angle
 * and the direction go through FastGeometry.
 */
#include "Animation/IAnimController.h"

#include "Beziers/FastGeometry.h"

namespace VeltoUI
{

float IAnimController::getAngle(int64_t iTick)
{
    return computeFastAngle(getTangent(iTick));
}

float IAnimController::getShootingAngle(int64_t, bool)
{
    return 0.0f;
}

void IAnimController::baseCopyFrom(const IAnimController* pOther)
{
    if(!pOther)
        return;
    myStartTime = pOther->myStartTime;
    myEndTime = pOther->myEndTime;
}

void IAnimController::getDirection(int64_t iTick, VeltoCore::SVector2D& rOut)
{
    rOut = FastGeometry::fastDirection(getTangent(iTick));
}

float IAnimController::computeFastAngle(const VeltoCore::SVector2D& svDirection)
{
    float fLength = 0.0f;
    VeltoCore::SVector2D svUnit = FastGeometry::fastDirection(svDirection, fLength);
    // A vanishing direction reads as (0, 0), which the arc tangent turns into
    // a quarter turn.
    return FastGeometry::fastAngleDegrees(svUnit.x, svUnit.y);
}

} // namespace VeltoUI
