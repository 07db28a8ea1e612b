#pragma once
// A 4-component float vector: homogeneous positions (w = 1) and directions
// (w = 0) for the render state's lights and matrices.

#include <cmath>

namespace VeltoCore
{

struct SVector4D
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr SVector4D() = default;
    constexpr SVector4D(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) { }

    constexpr void set(float fX, float fY, float fZ, float fW)
    {
        x = fX;
        y = fY;
        z = fZ;
        w = fW;
    }

    constexpr SVector4D operator+(const SVector4D& svOther) const
    {
        return { x + svOther.x, y + svOther.y, z + svOther.z, w + svOther.w };
    }
    constexpr SVector4D operator-(const SVector4D& svOther) const
    {
        return { x - svOther.x, y - svOther.y, z - svOther.z, w - svOther.w };
    }
    constexpr SVector4D operator*(float fScale) const { return { x * fScale, y * fScale, z * fScale, w * fScale }; }

    constexpr bool operator==(const SVector4D& svOther) const
    {
        return x == svOther.x && y == svOther.y && z == svOther.z && w == svOther.w;
    }
    constexpr bool operator!=(const SVector4D& svOther) const { return !(*this == svOther); }

    constexpr float dot(const SVector4D& svOther) const
    {
        return x * svOther.x + y * svOther.y + z * svOther.z + w * svOther.w;
    }
    float length() const { return std::sqrt(dot(*this)); }

    // Component access by index 0..3 (x, y, z, w); an index outside that
    // range is clamped into it, so no read leaves the record.
    constexpr float operator[](int iIndex) const
    {
        return iIndex <= 0 ? x : iIndex == 1 ? y : iIndex == 2 ? z : w;
    }
};

} // namespace VeltoCore
