#pragma once
// Texture coordinates of one frame: the left, top, right and bottom edges in
// 0..1 of the texture (values past 1 are legal: they address rows past the
// image), and a flag byte the texture code keeps with them.

#include <cstdint>

namespace VeltoCore
{

struct SUVSet
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    std::uint8_t flags = 0;

    constexpr SUVSet() = default;
    constexpr SUVSet(float fLeft, float fTop, float fRight, float fBottom, std::uint8_t uFlags = 0)
        : left(fLeft), top(fTop), right(fRight), bottom(fBottom), flags(uFlags)
    {
    }

    constexpr void set(float fLeft, float fTop, float fRight, float fBottom)
    {
        left = fLeft;
        top = fTop;
        right = fRight;
        bottom = fBottom;
    }

    constexpr bool operator==(const SUVSet& rOther) const
    {
        return left == rOther.left && top == rOther.top && right == rOther.right && bottom == rOther.bottom &&
               flags == rOther.flags;
    }
    constexpr bool operator!=(const SUVSet& rOther) const { return !(*this == rOther); }
};

} // namespace VeltoCore
