#include "VeltoCore/SRay2D.h"

#include <cfloat>
#include <cmath>

namespace VeltoCore
{

float SRay2D::doesIntersectLineSegment(const SVector2D& svStart, const SVector2D& svDirection, float fLength,
                                       float* pfAlong, float* pfOutLength, float fTolerance) const
{
    if(pfOutLength)
        *pfOutLength = fLength;
    if(pfAlong)
        *pfAlong = FLT_MAX;

    // Parallel: the projection of one unit direction on the other is +-1.
    double dDot = static_cast<double>(direction.x) * svDirection.x + static_cast<double>(direction.y) * svDirection.y;
    if(std::fabs(std::fabs(dDot) - 1.0) < 1e-6 || (svDirection.x == 0.0f && svDirection.y == 0.0f))
        return FLT_MAX;

    float fDenominator = direction.y * svDirection.x - svDirection.y * direction.x;
    if(fDenominator == 0.0f)
        return FLT_MAX;

    float fT = (svDirection.y * (origin.x - svStart.x) - svDirection.x * (origin.y - svStart.y)) / fDenominator;
    SVector2D svHit = origin + direction * fT - svStart;
    float fAlong = svHit.dot(svDirection);
    // NaN from non-finite input fails both comparisons and counts as a miss.
    if(fAlong <= fLength + fTolerance && fAlong > -fTolerance)
    {
        if(pfAlong)
            *pfAlong = fAlong;
        return fT;
    }
    return FLT_MAX;
}

} // namespace VeltoCore
