#pragma once
// An axis-aligned rectangle: the top-left corner (x, y) and its size. With
// window coordinates (y down) x, y is the top-left corner; nothing here
// depends on the direction of the y axis.
//
// The width and height are expected to be 0 or more; operations that build a
// rectangle from two corners keep them so.

#include "VeltoCore/SVector2D.h"

#include <algorithm>

namespace VeltoCore
{

template<class T>
struct TRect2D
{
    T x = T(0);
    T y = T(0);
    T width = T(0);
    T height = T(0);

    constexpr TRect2D() = default;
    constexpr TRect2D(T tX, T tY, T tWidth, T tHeight) : x(tX), y(tY), width(tWidth), height(tHeight) { }

    // The rectangle spanned by two opposite corners, in any order.
    static constexpr TRect2D fromCorners(T tX1, T tY1, T tX2, T tY2)
    {
        T tLeft = std::min(tX1, tX2);
        T tTop = std::min(tY1, tY2);
        return TRect2D(tLeft, tTop, std::max(tX1, tX2) - tLeft, std::max(tY1, tY2) - tTop);
    }

    constexpr void set(T tX, T tY, T tWidth, T tHeight)
    {
        x = tX;
        y = tY;
        width = tWidth;
        height = tHeight;
    }

    constexpr T getRight() const { return x + width; }
    constexpr T getBottom() const { return y + height; }
    constexpr SVector2D getCenter() const
    {
        return SVector2D(static_cast<float>(x) + static_cast<float>(width) * 0.5f,
                         static_cast<float>(y) + static_cast<float>(height) * 0.5f);
    }
    constexpr SVector2D getSize() const { return SVector2D(static_cast<float>(width), static_cast<float>(height)); }
    // True when the rectangle covers no area (a width or height of 0 or less).
    constexpr bool isEmpty() const { return !(width > T(0) && height > T(0)); }

    constexpr bool operator==(const TRect2D& rOther) const
    {
        return x == rOther.x && y == rOther.y && width == rOther.width && height == rOther.height;
    }
    constexpr bool operator!=(const TRect2D& rOther) const { return !(*this == rOther); }

    // Edges included: a point on the border is inside.
    constexpr bool contains(T tX, T tY) const { return tX >= x && tX <= x + width && tY >= y && tY <= y + height; }
    constexpr bool contains(const SVector2D& svPoint) const
    {
        return static_cast<float>(svPoint.x) >= static_cast<float>(x) &&
               static_cast<float>(svPoint.x) <= static_cast<float>(x + width) &&
               static_cast<float>(svPoint.y) >= static_cast<float>(y) &&
               static_cast<float>(svPoint.y) <= static_cast<float>(y + height);
    }
    // True when the other rectangle lies wholly inside this one (edges included).
    constexpr bool containsRect(const TRect2D& rOther) const
    {
        return rOther.x >= x && rOther.y >= y && rOther.x + rOther.width <= x + width &&
               rOther.y + rOther.height <= y + height;
    }
    // True when the two rectangles share some area; rectangles that only
    // touch along an edge or at a corner do not intersect.
    constexpr bool intersects(const TRect2D& rOther) const
    {
        return rOther.x < x + width && x < rOther.x + rOther.width && rOther.y < y + height &&
               y < rOther.y + rOther.height;
    }
    // Writes the common part of both rectangles to rOut and returns true when
    // they share some area; otherwise rOut becomes the empty rectangle
    // (0, 0, 0, 0) and the answer is false.
    constexpr bool getIntersection(const TRect2D& rOther, TRect2D& rOut) const
    {
        if(!intersects(rOther))
        {
            rOut = TRect2D();
            return false;
        }
        T tLeft = std::max(x, rOther.x);
        T tTop = std::max(y, rOther.y);
        T tRight = std::min(x + width, rOther.x + rOther.width);
        T tBottom = std::min(y + height, rOther.y + rOther.height);
        rOut = TRect2D(tLeft, tTop, tRight - tLeft, tBottom - tTop);
        return true;
    }
    // This rectangle becomes its intersection with the other (see
    // getIntersection).
    constexpr bool intersect(const TRect2D& rOther)
    {
        TRect2D rResult;
        bool bShared = getIntersection(rOther, rResult);
        *this = rResult;
        return bShared;
    }

    // Grows this rectangle so that it covers the other. A rectangle whose
    // width and height are both exactly 0 counts as "nothing yet" and becomes
    // a copy of the other; otherwise each corner of the other is included in
    // turn, so a rectangle with only one zero side (a line) still counts.
    constexpr void includeRect(const TRect2D& rOther)
    {
        if(width == T(0) && height == T(0))
        {
            *this = rOther;
            return;
        }
        includePoint(rOther.x, rOther.y);
        includePoint(rOther.x + rOther.width, rOther.y);
        includePoint(rOther.x, rOther.y + rOther.height);
        includePoint(rOther.x + rOther.width, rOther.y + rOther.height);
    }
    // Grows this rectangle (never shrinks it) to cover the point.
    constexpr void includePoint(T tX, T tY)
    {
        if(tX < x)
        {
            width += x - tX;
            x = tX;
        }
        if(tY < y)
        {
            height += y - tY;
            y = tY;
        }
        if(tX > x + width)
            width = tX - x;
        if(tY > y + height)
            height = tY - y;
    }

    constexpr void offset(T tDx, T tDy)
    {
        x += tDx;
        y += tDy;
    }
    // Grows (or, for a negative amount, shrinks) every side by the amount.
    constexpr void inflate(T tAmount)
    {
        x -= tAmount;
        y -= tAmount;
        width += tAmount + tAmount;
        height += tAmount + tAmount;
    }
};

} // namespace VeltoCore
