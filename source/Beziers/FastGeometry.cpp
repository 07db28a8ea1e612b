/*
 * Fast angle estimates in degrees, one for a single direction and one for the turn between two
 * directions, plus sine and cosine in degrees that defer to VeltoCore::BasicMath.
 */
#include "Beziers/FastGeometry.h"

#include "VeltoCore/BasicMath.h"

#include <cmath>
#include <numbers>

namespace VeltoUI
{

// Interpolates linearly within each 45-degree octant from the ratio of x and |y|, exact on
// multiples of 45: (1,0) gives 0, (0,-1) 90, (-1,0) 180, (0,1) 270, while (2,-1) gives 30 against
// a true 26.57. The 1e-10 keeps the ratio defined when y is zero.
float FastGeometry::fastAngleDegrees(float fDx, float fDy)
{
    const float fQuarter = std::numbers::pi_v<float> / 4.0f;
    float fAbsDy = std::fabs(fDy) + 1e-10f;
    float fAngle;
    if(fDx >= 0.0f)
    {
        float fRatio = (fDx - fAbsDy) / (fDx + fAbsDy);
        fAngle = fQuarter - fQuarter * fRatio;
    }
    else
    {
        float fRatio = (fDx + fAbsDy) / (fAbsDy - fDx);
        fAngle = 3.0f * fQuarter - fQuarter * fRatio;
    }
    if(fDy > 0.0f)
        fAngle = -fAngle;
    float fDegrees = static_cast<float>(static_cast<double>(fAngle) / std::numbers::pi * 180.0);
    if(fDegrees < 0.0f)
        fDegrees += 360.0f;
    return fDegrees;
}

// Same octant approximation applied to the dot product and to this cross product, returning a
// signed turn: (1,0) to (0,1) gives 90, the reverse gives -90.
float FastGeometry::fastTurnDegrees(const VeltoCore::SVector2D& svFrom, const VeltoCore::SVector2D& svTo)
{
    float fCross = svFrom.y * svTo.x - svTo.y * svFrom.x;
    float fDot = svFrom.x * svTo.x + svFrom.y * svTo.y;
    float fMargin = std::fabs(fCross) + 1e-10f;
    float fRatio;
    float fBase;
    if(fDot >= 0.0f)
    {
        fRatio = (fDot - fMargin) / (fDot + fMargin);
        fBase = 0.785398f;
    }
    else
    {
        fRatio = (fDot + fMargin) / (fMargin - fDot);
        fBase = 2.35619f;
    }
    float fAngle = fBase - 0.785398f * fRatio;
    if(fCross < 0.0f)
        fAngle = -fAngle;
    float fUnsigned = static_cast<float>(static_cast<double>(fAngle) / std::numbers::pi * 180.0);
    return -fUnsigned;
}

float FastGeometry::sinDegrees(float fDegrees)
{
    return VeltoCore::BasicMath::sinDeg(fDegrees);
}

float FastGeometry::cosDegrees(float fDegrees)
{
    return VeltoCore::BasicMath::cosDeg(fDegrees);
}

} // namespace VeltoUI
