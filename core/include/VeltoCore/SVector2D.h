#pragma once
// A 2D point or vector of floats. Plain value: copied freely, no invariants.
// The fields keep their short mathematical names (x, y) because every
// geometry routine of the toolkit reads them in formulas.

#include <cmath>

namespace VeltoCore
{

struct SVector2D
{
    float x = 0.0f;
    float y = 0.0f;

    static const SVector2D Zero;

    constexpr SVector2D() = default;
    constexpr SVector2D(float fX, float fY) : x(fX), y(fY) { }

    constexpr void set(float fX, float fY)
    {
        x = fX;
        y = fY;
    }

    constexpr SVector2D operator+(const SVector2D& svOther) const { return { x + svOther.x, y + svOther.y }; }
    constexpr SVector2D operator-(const SVector2D& svOther) const { return { x - svOther.x, y - svOther.y }; }
    constexpr SVector2D operator-() const { return { -x, -y }; }
    constexpr SVector2D operator*(float fScale) const { return { x * fScale, y * fScale }; }
    // Division by zero follows IEEE rules (infinities or NaN); callers that
    // can see a zero divisor check it first.
    constexpr SVector2D operator/(float fDivisor) const { return { x / fDivisor, y / fDivisor }; }
    // Component-wise product, used for non-uniform scales.
    constexpr SVector2D operator*(const SVector2D& svOther) const { return { x * svOther.x, y * svOther.y }; }

    constexpr SVector2D& operator+=(const SVector2D& svOther)
    {
        x += svOther.x;
        y += svOther.y;
        return *this;
    }
    constexpr SVector2D& operator-=(const SVector2D& svOther)
    {
        x -= svOther.x;
        y -= svOther.y;
        return *this;
    }
    constexpr SVector2D& operator*=(float fScale)
    {
        x *= fScale;
        y *= fScale;
        return *this;
    }
    constexpr SVector2D& operator/=(float fDivisor)
    {
        x /= fDivisor;
        y /= fDivisor;
        return *this;
    }

    // Exact comparison; use isEpsilonEqual for a tolerance.
    constexpr bool operator==(const SVector2D& svOther) const { return x == svOther.x && y == svOther.y; }
    constexpr bool operator!=(const SVector2D& svOther) const { return !(*this == svOther); }

    constexpr float dot(const SVector2D& svOther) const { return x * svOther.x + y * svOther.y; }
    // z of the 3D cross product: positive when svOther lies counter-clockwise
    // of this vector in a y-up frame (clockwise on a y-down screen).
    constexpr float cross(const SVector2D& svOther) const { return x * svOther.y - y * svOther.x; }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distanceTo(const SVector2D& svOther) const { return (*this - svOther).length(); }
    constexpr float distanceSquaredTo(const SVector2D& svOther) const { return (*this - svOther).lengthSquared(); }

    // Makes this a unit vector and returns the length it had. A vector
    // shorter than 1e-6 counts as zero: it becomes (0, 0) and 0 is returned.
    float normalize()
    {
        float fLength = length();
        if(!(fLength >= 1e-6f))
        {
            x = 0.0f;
            y = 0.0f;
            return 0.0f;
        }
        x /= fLength;
        y /= fLength;
        return fLength;
    }
    SVector2D normalized() const
    {
        SVector2D svCopy = *this;
        svCopy.normalize();
        return svCopy;
    }

    // The vector turned by 90 degrees: (-y, x).
    constexpr SVector2D perpendicular() const { return { -y, x }; }
    // Turned by an angle in radians, from +x towards +y.
    SVector2D rotated(float fRadians) const
    {
        float fSin = std::sin(fRadians);
        float fCos = std::cos(fRadians);
        return { x * fCos - y * fSin, x * fSin + y * fCos };
    }
    // Linear interpolation: this at 0, svOther at 1.
    constexpr SVector2D lerp(const SVector2D& svOther, float fT) const
    {
        return { x + (svOther.x - x) * fT, y + (svOther.y - y) * fT };
    }

    constexpr bool isEpsilonEqual(const SVector2D& svOther, float fEpsilon = 1e-6f) const
    {
        float fDx = x - svOther.x;
        float fDy = y - svOther.y;
        return (fDx <= fEpsilon && -fDx <= fEpsilon) && (fDy <= fEpsilon && -fDy <= fEpsilon);
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

inline constexpr SVector2D SVector2D::Zero { 0.0f, 0.0f };

constexpr SVector2D operator*(float fScale, const SVector2D& svVector) { return svVector * fScale; }

} // namespace VeltoCore
