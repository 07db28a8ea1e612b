#pragma once
// Shared helpers of the polyline tests: points of every type with recognisable
// extra fields, so tests can tell whether an operation kept, copied or made
// them.

#include "Beziers/TPolyline2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace PolylineTest
{

using namespace VeltoUI;
using VeltoCore::SVector2D;

// Gives every non-position field of a point a recognisable value, so tests
// can check that moving operations leave them alone.
inline void decorate(SVector2D&, int) { }
inline void decorate(SBrushPoint& rPoint, int iSeed)
{
    rPoint.myAttribute1 = 1.0f + iSeed;
    rPoint.myAttribute3 = 3 + iSeed;
    rPoint.myAttribute4[2] = 4.0f + iSeed;
    rPoint.myAttribute8 = 8.0f + iSeed;
}
inline void decorate(SColorPoint& rPoint, int iSeed) { rPoint.myColor.set(0.1f * iSeed, 0.2f, 0.3f, 0.4f); }
inline void decorate(SBezierPoint& rPoint, int iSeed)
{
    rPoint.myInHandle = SVector2D(100.0f + iSeed, 1);
    rPoint.myOutHandle = SVector2D(200.0f + iSeed, 2);
    rPoint.myCurveType = 0;
    rPoint.myEdgeId.setFromString("e", iSeed);
}

inline bool sameExtras(const SVector2D&, const SVector2D&) { return true; }
inline bool sameExtras(const SBrushPoint& rA, const SBrushPoint& rB)
{
    return rA.myAttribute1 == rB.myAttribute1 && rA.myAttribute3 == rB.myAttribute3
           && rA.myAttribute4[2] == rB.myAttribute4[2] && rA.myAttribute8 == rB.myAttribute8;
}
inline bool sameExtras(const SColorPoint& rA, const SColorPoint& rB) { return rA.myColor == rB.myColor; }
inline bool sameExtras(const SBezierPoint& rA, const SBezierPoint& rB)
{
    return rA.myInHandle == rB.myInHandle && rA.myOutHandle == rB.myOutHandle && rA.myCurveType == rB.myCurveType
           && rA.myEdgeId == rB.myEdgeId && rA.myEdgeId.getSourceElemId() == rB.myEdgeId.getSourceElemId();
}

template <class T>
TPolyline2D<T> makePolyline(const std::vector<SVector2D>& points)
{
    TPolyline2D<T> polyline;
    int iSeed = 0;
    for(const SVector2D& rPoint : points)
    {
        T point = TPolylinePointRules<T>::makeAt(rPoint);
        decorate(point, iSeed++);
        polyline.push_back(point);
    }
    return polyline;
}

template <class T>
SVector2D positionOf(const T& rPoint)
{
    return TPolylinePointRules<T>::getPosition(rPoint);
}

inline void expectNear(const SVector2D& svActual, float fX, float fY, float fTolerance)
{
    EXPECT_NEAR(svActual.x, fX, fTolerance);
    EXPECT_NEAR(svActual.y, fY, fTolerance);
}


using PolylinePointTypes = ::testing::Types<SVector2D, SBrushPoint, SColorPoint, SBezierPoint>;

} // namespace PolylineTest
