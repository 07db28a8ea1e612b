#pragma once
// The cheap approximations that every length, direction and angle of the
// geometry code goes through, so that thresholds compare alike everywhere.
//
// - Lengths use the fast inverse square root with one Newton step: never
//   shorter than the exact length, at most 0.18% longer. A zero vector reads
//   about 5e-20, not 0 (callers that divide by a length rely on that).
// - A direction of a vector shorter than 1e-6 is (0, 0) with length 0.
// - Angles of directions use a rational arc-tangent approximation, within
//   about 4.07 degrees of the exact angle, measured from +x towards -y:
//   (1, 0) gives 0, (0, -1) gives 90, (-1, 0) gives 180, (0, 1) gives 270.
// - Sines and cosines of degrees are read from the core's degree tables.

#include "VeltoCore/BasicMath.h"
#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class FastGeometry
{
public:
    static float fastLength(float fDx, float fDy) { return VeltoCore::BasicMath::fastLength(fDx, fDy); }

    static float fastLength(const VeltoCore::SVector2D& svVector) { return fastLength(svVector.x, svVector.y); }

    // The unit direction of the vector and, in rLength, its fast length; both
    // are zero when the length is below 1e-6.
    static VeltoCore::SVector2D fastDirection(const VeltoCore::SVector2D& svVector, float& rLength)
    {
        rLength = fastLength(svVector);
        if(!(static_cast<double>(rLength) >= 1e-6))
        {
            rLength = 0.0f;
            return VeltoCore::SVector2D(0.0f, 0.0f);
        }
        return VeltoCore::SVector2D(svVector.x / rLength, svVector.y / rLength);
    }

    static VeltoCore::SVector2D fastDirection(const VeltoCore::SVector2D& svVector)
    {
        float fLength;
        return fastDirection(svVector, fLength);
    }

    // The angle of the direction (dx, dy) in degrees, in [0, 360), growing
    // from +x towards -y (see above).
    static float fastAngleDegrees(float fDx, float fDy);

    // The approximate signed angle in degrees that turns direction a onto
    // direction b, positive from +x towards +y. Both are expected to be unit
    // vectors or zero; a zero vector reads as a quarter turn.
    static float fastTurnDegrees(const VeltoCore::SVector2D& svFrom, const VeltoCore::SVector2D& svTo);

    // Table sine and cosine of an angle in degrees (any finite angle; NaN and
    // infinities read as 0 degrees).
    static float sinDegrees(float fDegrees);
    static float cosDegrees(float fDegrees);
};

} // namespace VeltoUI
