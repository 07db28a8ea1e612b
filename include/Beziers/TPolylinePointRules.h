#pragma once
// The three rules through which every polyline operation reaches a point:
// where its position is, what a new point at a position looks like, and how
// two points interpolate. The polyline's algorithms are the same for every
// point type; their differences live here alone.
//
// | type         | new point                          | interpolation at t              |
// |--------------|------------------------------------|---------------------------------|
// | SVector2D    | the position                       | position, t unclamped           |
// | SBrushPoint  | attributes 0, attribute 8 one      | every field, t clamped to [0,1] |
// | SColorPoint  | opaque black                       | position and colour, unclamped  |
// | SBezierPoint | handles (0, 0), linear, cleared id | a new point at the position     |

#include "Beziers/SBezierPoint.h"
#include "Beziers/SBrushPoint.h"
#include "Beziers/SColorPoint.h"
#include "VeltoCore/SVector2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace VeltoUI
{

template <class T>
struct TPolylinePointRules;

template <>
struct TPolylinePointRules<VeltoCore::SVector2D>
{
    static const VeltoCore::SVector2D& getPosition(const VeltoCore::SVector2D& rPoint) { return rPoint; }
    static VeltoCore::SVector2D& getPosition(VeltoCore::SVector2D& rPoint) { return rPoint; }
    static VeltoCore::SVector2D makeAt(const VeltoCore::SVector2D& svPosition) { return svPosition; }
    static VeltoCore::SVector2D interpolate(const VeltoCore::SVector2D& rA, const VeltoCore::SVector2D& rB, float fT)
    {
        return rA + (rB - rA) * fT;
    }
    // Moves the point towards the other by t (the blend rule).
    static void blendTowards(VeltoCore::SVector2D& rPoint, const VeltoCore::SVector2D& rOther, float fT)
    {
        rPoint = interpolate(rPoint, rOther, fT);
    }
};

template <>
struct TPolylinePointRules<SBrushPoint>
{
    static const VeltoCore::SVector2D& getPosition(const SBrushPoint& rPoint) { return rPoint.myPosition; }
    static VeltoCore::SVector2D& getPosition(SBrushPoint& rPoint) { return rPoint.myPosition; }
    static SBrushPoint makeAt(const VeltoCore::SVector2D& svPosition)
    {
        SBrushPoint point;
        point.myPosition = svPosition;
        return point;
    }
    static SBrushPoint interpolate(const SBrushPoint& rA, const SBrushPoint& rB, float fT)
    {
        float fClamped = std::isnan(fT) ? 0.0f : std::clamp(fT, 0.0f, 1.0f);
        auto fnMix = [fClamped](float fA, float fB) { return fA + (fB - fA) * fClamped; };
        SBrushPoint point;
        point.myAttribute1 = fnMix(rA.myAttribute1, rB.myAttribute1);
        point.myAttribute2 = fnMix(rA.myAttribute2, rB.myAttribute2);
        // Computed in float and truncated toward zero; kept inside the int range
        // (float rounding can carry INT32_MAX just past it).
        float fAttribute3 = fnMix(static_cast<float>(rA.myAttribute3), static_cast<float>(rB.myAttribute3));
        point.myAttribute3 = fAttribute3 >= 2147483648.0f ? INT32_MAX
                             : fAttribute3 <= -2147483648.0f ? INT32_MIN
                                                              : static_cast<int32_t>(fAttribute3);
        for(int i = 0; i < 4; i++)
            point.myAttribute4[i] = fnMix(rA.myAttribute4[i], rB.myAttribute4[i]);
        point.myAttribute5 = fnMix(rA.myAttribute5, rB.myAttribute5);
        point.myAttribute6 = fnMix(rA.myAttribute6, rB.myAttribute6);
        point.myAttribute7 = fnMix(rA.myAttribute7, rB.myAttribute7);
        point.myPosition = rA.myPosition + (rB.myPosition - rA.myPosition) * fClamped;
        point.myAttribute8 = fnMix(rA.myAttribute8, rB.myAttribute8);
        return point;
    }
    static void blendTowards(SBrushPoint& rPoint, const SBrushPoint& rOther, float fT)
    {
        rPoint = interpolate(rPoint, rOther, fT);
    }
};

template <>
struct TPolylinePointRules<SColorPoint>
{
    static const VeltoCore::SVector2D& getPosition(const SColorPoint& rPoint) { return rPoint.myPosition; }
    static VeltoCore::SVector2D& getPosition(SColorPoint& rPoint) { return rPoint.myPosition; }
    static SColorPoint makeAt(const VeltoCore::SVector2D& svPosition)
    {
        SColorPoint point;
        point.myPosition = svPosition;
        return point;
    }
    static SColorPoint interpolate(const SColorPoint& rA, const SColorPoint& rB, float fT)
    {
        auto fnMix = [fT](float fA, float fB) { return fA + (fB - fA) * fT; };
        SColorPoint point;
        point.myPosition = rA.myPosition + (rB.myPosition - rA.myPosition) * fT;
        point.myColor.set(fnMix(rA.myColor.r, rB.myColor.r), fnMix(rA.myColor.g, rB.myColor.g),
                          fnMix(rA.myColor.b, rB.myColor.b), fnMix(rA.myColor.a, rB.myColor.a));
        return point;
    }
    static void blendTowards(SColorPoint& rPoint, const SColorPoint& rOther, float fT)
    {
        rPoint = interpolate(rPoint, rOther, fT);
    }
};

template <>
struct TPolylinePointRules<SBezierPoint>
{
    static const VeltoCore::SVector2D& getPosition(const SBezierPoint& rPoint) { return rPoint.myPosition; }
    static VeltoCore::SVector2D& getPosition(SBezierPoint& rPoint) { return rPoint.myPosition; }
    static SBezierPoint makeAt(const VeltoCore::SVector2D& svPosition)
    {
        SBezierPoint point;
        point.myPosition = svPosition;
        return point;
    }
    static SBezierPoint interpolate(const SBezierPoint& rA, const SBezierPoint& rB, float fT)
    {
        return makeAt(rA.myPosition + (rB.myPosition - rA.myPosition) * fT);
    }
    // Only the anchor moves; handles, kind and edge id stay.
    static void blendTowards(SBezierPoint& rPoint, const SBezierPoint& rOther, float fT)
    {
        rPoint.myPosition = rPoint.myPosition + (rOther.myPosition - rPoint.myPosition) * fT;
    }
};

} // namespace VeltoUI
