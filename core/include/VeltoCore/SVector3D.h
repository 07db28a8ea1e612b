#pragma once
// A 3D point or vector of floats: positions, normals and texture
// coordinates (u, v, 0) of 3D meshes, directions and spins of moving
// objects. Plain value: copied freely, no invariants.

#include <cmath>

namespace VeltoCore
{

struct SVector3D
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr SVector3D() = default;
    constexpr SVector3D(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) { }

    constexpr void set(float fX, float fY, float fZ)
    {
        x = fX;
        y = fY;
        z = fZ;
    }

    constexpr SVector3D operator+(const SVector3D& svOther) const { return { x + svOther.x, y + svOther.y, z + svOther.z }; }
    constexpr SVector3D operator-(const SVector3D& svOther) const { return { x - svOther.x, y - svOther.y, z - svOther.z }; }
    constexpr SVector3D operator-() const { return { -x, -y, -z }; }
    constexpr SVector3D operator*(float fScale) const { return { x * fScale, y * fScale, z * fScale }; }
    // Division by zero follows IEEE rules; callers that can see a zero
    // divisor check it first.
    constexpr SVector3D operator/(float fDivisor) const { return { x / fDivisor, y / fDivisor, z / fDivisor }; }

    constexpr SVector3D& operator+=(const SVector3D& svOther)
    {
        x += svOther.x;
        y += svOther.y;
        z += svOther.z;
        return *this;
    }
    constexpr SVector3D& operator-=(const SVector3D& svOther)
    {
        x -= svOther.x;
        y -= svOther.y;
        z -= svOther.z;
        return *this;
    }
    constexpr SVector3D& operator*=(float fScale)
    {
        x *= fScale;
        y *= fScale;
        z *= fScale;
        return *this;
    }

    constexpr bool operator==(const SVector3D& svOther) const { return x == svOther.x && y == svOther.y && z == svOther.z; }
    constexpr bool operator!=(const SVector3D& svOther) const { return !(*this == svOther); }

    constexpr float dot(const SVector3D& svOther) const { return x * svOther.x + y * svOther.y + z * svOther.z; }
    constexpr SVector3D cross(const SVector3D& svOther) const
    {
        return { y * svOther.z - z * svOther.y, z * svOther.x - x * svOther.z, x * svOther.y - y * svOther.x };
    }
    float length() const { return std::sqrt(dot(*this)); }
    // Scales to length 1; a vector shorter than 1e-12 stays as it is.
    void normalize()
    {
        float fLength = length();
        if(fLength > 1e-12f)
            *this *= 1.0f / fLength;
    }
};

} // namespace VeltoCore
