#pragma once
// The toolkit's polyline: an ordered list of points of one point type, with a
// flag that marks it as a hole when it is a polygon ring. Built for four point
// types (SVector2D, SBrushPoint, SColorPoint, SBezierPoint); where they differ,
// the difference comes only from TPolylinePointRules.
//
// Every operation exists as a member and as a static on a plain point vector,
// so the same algorithms run on other polylines' storage. Moving operations
// change positions only, never handles or attributes. Lengths use the fast
// length of FastGeometry (see there), so thresholds compare alike in every
// caller.
//
// Angles: rotate turns positive angles clockwise in a y-up frame (that is,
// counter-clockwise on a y-down screen: (1, 0) by 90 becomes (0, -1)), and
// computeAngleAtPoint measures from +x towards -y. Both run opposite to the
// geometry's usual direction (from +x towards +y); callers rely on it.
//
// Indices out of range are clamped into the list; empty lists give neutral
// results (0, -1, the origin), never a read past the end.

#include "Basic/CombinedTransform.h"
#include "Beziers/FastGeometry.h"
#include "Beziers/TPolylinePointRules.h"
#include "VeltoCore/OrientationType.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VeltoUI
{

template <class T>
class TPolyline2D : public std::vector<T>
{
public:
    using Rules = TPolylinePointRules<T>;
    using SVector2D = VeltoCore::SVector2D;

    TPolyline2D() = default;
    virtual ~TPolyline2D() = default;
    TPolyline2D(const TPolyline2D&) = default;
    TPolyline2D(TPolyline2D&&) noexcept = default;
    TPolyline2D& operator=(const TPolyline2D&) = default;
    TPolyline2D& operator=(TPolyline2D&&) noexcept = default;

    bool getIsHole() const { return myIsHole; }
    void setIsHole(bool bIsHole) { myIsHole = bIsHole; }

    // Copies the other's points and hole flag; nothing on itself.
    void copyFrom(const TPolyline2D& rOther)
    {
        if(this == &rOther)
            return;
        static_cast<std::vector<T>&>(*this) = rOther;
        myIsHole = rOther.myIsHole;
    }

    // ---- Moving ----
    void translate(float fDx, float fDy) { translate(*this, fDx, fDy); }
    static void translate(std::vector<T>& rPoints, float fDx, float fDy)
    {
        for(T& rPoint : rPoints)
            Rules::getPosition(rPoint) += SVector2D(fDx, fDy);
    }

    // About the origin.
    void scale(float fSx, float fSy) { scale(*this, fSx, fSy); }
    static void scale(std::vector<T>& rPoints, float fSx, float fSy)
    {
        for(T& rPoint : rPoints)
        {
            SVector2D& rPosition = Rules::getPosition(rPoint);
            rPosition = SVector2D(rPosition.x * fSx, rPosition.y * fSy);
        }
    }

    // Turns points iFirst..iLast (iLast < 0: the final point) about (cx, cy)
    // by fAngle degrees, with the table sine and cosine of -fAngle; see the
    // header comment for the direction. Nothing when iLast < iFirst.
    void rotate(float fAngle, float fCx, float fCy, int iFirst, int iLast) { rotate(*this, fAngle, fCx, fCy, iFirst, iLast); }
    static void rotate(std::vector<T>& rPoints, float fAngle, float fCx, float fCy, int iFirst, int iLast)
    {
        int iCount = static_cast<int>(rPoints.size());
        if(iLast < 0 || iLast >= iCount)
            iLast = iCount - 1;
        iFirst = std::max(iFirst, 0);
        if(iLast < iFirst)
            return;
        float fSin = FastGeometry::sinDegrees(-fAngle);
        float fCos = FastGeometry::cosDegrees(-fAngle);
        for(int i = iFirst; i <= iLast; i++)
        {
            SVector2D& rPosition = Rules::getPosition(rPoints[static_cast<size_t>(i)]);
            float fX = rPosition.x - fCx;
            float fY = rPosition.y - fCy;
            rPosition = SVector2D(fX * fCos - fY * fSin + fCx, fY * fCos + fX * fSin + fCy);
        }
    }

    void transform(const VeltoCore::SMatrix2D& rMatrix) { transform(*this, rMatrix); }
    static void transform(std::vector<T>& rPoints, const VeltoCore::SMatrix2D& rMatrix)
    {
        for(T& rPoint : rPoints)
        {
            SVector2D& rPosition = Rules::getPosition(rPoint);
            rPosition = rMatrix * rPosition;
        }
    }

    // Every position p becomes matrix * (p + preOffset) + postOffset.
    void transform(const CombinedTransform& rTransform) { transform(*this, rTransform); }
    static void transform(std::vector<T>& rPoints, const CombinedTransform& rTransform)
    {
        for(T& rPoint : rPoints)
        {
            SVector2D& rPosition = Rules::getPosition(rPoint);
            rPosition = rTransform.myMatrix * (rPosition + rTransform.myPreOffset) + rTransform.myPostOffset;
        }
    }

    // ---- Measuring ----
    // Summed fast lengths of consecutive pairs; 0 for fewer than two points.
    float computeLength() const { return computeLength(*this); }
    static float computeLength(const std::vector<T>& rPoints)
    {
        float fLength = 0.0f;
        for(size_t i = 1; i < rPoints.size(); i++)
            fLength += FastGeometry::fastLength(Rules::getPosition(rPoints[i]) - Rules::getPosition(rPoints[i - 1]));
        return fLength;
    }

    // The distance of every point from the first along the path (0 for the
    // first); empty for an empty polyline.
    void computePointDistances(std::vector<float>& rOut) const { computePointDistances(*this, rOut); }
    static void computePointDistances(const std::vector<T>& rPoints, std::vector<float>& rOut)
    {
        rOut.clear();
        if(rPoints.empty())
            return;
        rOut.reserve(rPoints.size());
        rOut.push_back(0.0f);
        for(size_t i = 1; i < rPoints.size(); i++)
            rOut.push_back(rOut.back()
                           + FastGeometry::fastLength(Rules::getPosition(rPoints[i]) - Rules::getPosition(rPoints[i - 1])));
    }

    // The point at a distance along the path. True when it was stopped at an
    // end: a distance of 0 or less gives the first point, one at or beyond
    // the length the last. An empty polyline gives (0, 0) and true.
    bool getPointByDistanceFromStart(float fDistance, SVector2D& rOut) const
    {
        return getPointByDistanceFromStart(*this, fDistance, rOut);
    }
    static bool getPointByDistanceFromStart(const std::vector<T>& rPoints, float fDistance, SVector2D& rOut)
    {
        std::vector<float> vecDistances;
        computePointDistances(rPoints, vecDistances);
        int iSegment = 0;
        float fPosition = 0.0f;
        return advanceBezierCurvePos(rPoints, vecDistances, fDistance, iSegment, fPosition, rOut);
    }

    // Moves a cursor (segment index, distance from the first point) by a step
    // along the path, given the point distances. A forward cursor's segment is
    // the index of the point that starts its segment, a backward cursor's the
    // index of the point that ends it. Returns true when the cursor stopped at
    // an end. With no points the cursor goes to (0, 0) at distance 0; a segment
    // outside the list is clamped into it first.
    static bool advanceBezierCurvePos(const std::vector<T>& rPoints, const std::vector<float>& rDistances, float fStep,
                                      int& rSegment, float& rPosition, SVector2D& rOut)
    {
        int iLast = static_cast<int>(std::min(rPoints.size(), rDistances.size())) - 1;
        if(iLast < 0)
        {
            rOut = SVector2D(0.0f, 0.0f);
            rSegment = 0;
            rPosition = 0.0f;
            return true;
        }
        auto fnPosition = [&rPoints](int iIndex) -> const SVector2D& {
            return Rules::getPosition(rPoints[static_cast<size_t>(iIndex)]);
        };
        auto fnDistance = [&rDistances](int iIndex) { return rDistances[static_cast<size_t>(iIndex)]; };
        rSegment = std::clamp(rSegment, 0, iLast);

        if(fStep > 0.0f && rSegment == iLast)
        {
            rOut = fnPosition(iLast);
            rPosition = fnDistance(iLast);
            return true;
        }
        if(fStep < 0.0f && rSegment == 0)
        {
            rOut = fnPosition(0);
            rPosition = 0.0f;
            return true;
        }
        float fTarget = rPosition + fStep;
        if(fStep > 0.0f)
        {
            for(int i = rSegment;; i++)
            {
                if(i >= iLast)
                {
                    rOut = fnPosition(iLast);
                    rPosition = fnDistance(iLast);
                    rSegment = i;
                    return true;
                }
                if(fnDistance(i + 1) > fTarget)
                {
                    float fSpan = fnDistance(i + 1) - fnDistance(i);
                    float fFactor = fSpan != 0.0f ? (fTarget - fnDistance(i)) / fSpan : 0.0f;
                    rOut = fnPosition(i + 1) * fFactor + fnPosition(i) * (1.0f - fFactor);
                    rPosition = fTarget;
                    rSegment = i;
                    return false;
                }
            }
        }
        for(int i = rSegment; i >= 1; i--)
        {
            if(fTarget > fnDistance(i - 1))
            {
                float fSpan = fnDistance(i - 1) - fnDistance(i);
                float fFactor = fSpan != 0.0f ? (fTarget - fnDistance(i)) / fSpan : 0.0f;
                rOut = fnPosition(i - 1) * fFactor + fnPosition(i) * (1.0f - fFactor);
                rPosition = fTarget;
                rSegment = i;
                return false;
            }
        }
        rOut = fnPosition(0);
        rPosition = 0.0f;
        rSegment = 0;
        return true;
    }

    // The position at a distance between two neighbouring points picked by
    // the index and the direction of travel (positions only).
    static void interpolatePointAttribute(const std::vector<float>& rDistances, int iIndex, float fPosition,
                                          float fDirection, const std::vector<T>& rPoints, SVector2D& rOut)
    {
        int iCount = static_cast<int>(std::min(rPoints.size(), rDistances.size()));
        if(iCount == 0)
        {
            rOut = SVector2D(0.0f, 0.0f);
            return;
        }
        if(iCount == 1)
        {
            rOut = Rules::getPosition(rPoints[0]);
            return;
        }
        iIndex = std::clamp(iIndex, 0, iCount - 1);
        int iFrom;
        int iTo;
        if(fDirection > 0.0f)
        {
            iFrom = iIndex;
            iTo = iIndex + 1;
            if(iTo >= iCount)
            {
                iFrom = iCount - 2;
                iTo = iCount - 1;
            }
        }
        else
        {
            iFrom = std::max(iIndex, 1);
            iTo = std::max(iIndex - 1, 0);
        }
        float fFromDistance = rDistances[static_cast<size_t>(iFrom)];
        float fSpan = rDistances[static_cast<size_t>(iTo)] - fFromDistance;
        float fFactor = fSpan != 0.0f ? (fPosition - fFromDistance) / fSpan : 0.0f;
        rOut = Rules::getPosition(rPoints[static_cast<size_t>(iTo)]) * fFactor
               + Rules::getPosition(rPoints[static_cast<size_t>(iFrom)]) * (1.0f - fFactor);
    }

    // The direction of the path at a point (central difference inside, one
    // sided at the ends), written to pDirection when given, and its fast
    // angle in degrees (from +x towards -y). 0 with fewer than two points.
    float computeAngleAtPoint(int iIndex, SVector2D* pDirection) const
    {
        return computeAngleAtPoint(*this, iIndex, pDirection);
    }
    static float computeAngleAtPoint(const std::vector<T>& rPoints, int iIndex, SVector2D* pDirection)
    {
        int iCount = static_cast<int>(rPoints.size());
        if(iCount < 2)
            return 0.0f;
        iIndex = std::clamp(iIndex, 0, iCount - 1);
        int iFrom = iIndex == 0 ? 0 : iIndex - 1;
        int iTo = iIndex == 0 ? 1 : (iIndex == iCount - 1 ? iIndex : iIndex + 1);
        SVector2D svDirection = FastGeometry::fastDirection(Rules::getPosition(rPoints[static_cast<size_t>(iTo)])
                                                            - Rules::getPosition(rPoints[static_cast<size_t>(iFrom)]));
        if(pDirection)
            *pDirection = svDirection;
        return FastGeometry::fastAngleDegrees(svDirection.x, svDirection.y);
    }

    // The distance along the path of the first segment that passes within the
    // tolerance of the point (measured across the segment, the projection
    // inside it), with that segment's index and the projected point; -1 (and
    // nothing written) when no segment does.
    float findPointOn(const SVector2D& svPoint, int& rSegment, float fTolerance, SVector2D* pOnPoint) const
    {
        return findPointOn(*this, svPoint, rSegment, fTolerance, pOnPoint);
    }
    static float findPointOn(const std::vector<T>& rPoints, const SVector2D& svPoint, int& rSegment, float fTolerance,
                             SVector2D* pOnPoint)
    {
        if(rPoints.size() < 2)
            return -1.0f;
        float fSum = 0.0f;
        for(size_t i = 1; i < rPoints.size(); i++)
        {
            const SVector2D& rFrom = Rules::getPosition(rPoints[i - 1]);
            float fLength;
            SVector2D svUnit = FastGeometry::fastDirection(Rules::getPosition(rPoints[i]) - rFrom, fLength);
            SVector2D svOffset = svPoint - rFrom;
            float fAlong = svOffset.x * svUnit.x + svOffset.y * svUnit.y;
            float fAcross = std::fabs(svUnit.y * svOffset.x - svUnit.x * svOffset.y);
            if(fTolerance > fAcross && fAlong >= 0.0f && fAlong <= fLength)
            {
                rSegment = static_cast<int>(i) - 1;
                if(pOnPoint)
                    *pOnPoint = rFrom + svUnit * fAlong;
                return fSum + fAlong;
            }
            fSum += fLength;
        }
        return -1.0f;
    }

    // The box of the positions; (0, 0, 0, 0) when empty.
    void computeBBox(VeltoCore::TRect2D<float>& rOut) const { computeBBox(*this, rOut); }
    static void computeBBox(const std::vector<T>& rPoints, VeltoCore::TRect2D<float>& rOut)
    {
        rOut.set(0.0f, 0.0f, 0.0f, 0.0f);
        if(rPoints.empty())
            return;
        const SVector2D& rFirst = Rules::getPosition(rPoints[0]);
        rOut.x = rFirst.x;
        rOut.y = rFirst.y;
        for(size_t i = 1; i < rPoints.size(); i++)
        {
            const SVector2D& rPoint = Rules::getPosition(rPoints[i]);
            if(rPoint.x < rOut.x)
            {
                rOut.width += rOut.x - rPoint.x;
                rOut.x = rPoint.x;
            }
            if(rPoint.y < rOut.y)
            {
                rOut.height += rOut.y - rPoint.y;
                rOut.y = rPoint.y;
            }
            if(rPoint.x > rOut.x + rOut.width)
                rOut.width = rPoint.x - rOut.x;
            if(rPoint.y > rOut.y + rOut.height)
                rOut.height = rPoint.y - rOut.y;
        }
    }

    // The winding by the shoelace sum (last point paired with the first): a
    // sum of 0 or more gives 1, a negative one 2. Empty and single-point
    // polylines give 1.
    VeltoCore::OrientationType getPolygonOrientation() const { return getPolygonOrientation(*this); }
    static VeltoCore::OrientationType getPolygonOrientation(const std::vector<T>& rPoints)
    {
        float fSum = 0.0f;
        size_t iCount = rPoints.size();
        for(size_t i = 0; i < iCount; i++)
        {
            const SVector2D& rA = Rules::getPosition(rPoints[i]);
            const SVector2D& rB = Rules::getPosition(rPoints[(i + 1) % iCount]);
            fSum += rA.x * rB.y - rA.y * rB.x;
        }
        return fSum >= 0.0f ? VeltoCore::OrientationClockwise : VeltoCore::OrientationCounterClockwise;
    }

    // ---- Mixing ----
    // Moves each point towards the other's point of the same index by t (the
    // blend rule of the point type); nothing unless both have the same count.
    void blend(const std::vector<T>& rOther, float fT) { blend(*this, rOther, fT); }
    static void blend(std::vector<T>& rPoints, const std::vector<T>& rOther, float fT)
    {
        if(rPoints.size() != rOther.size())
            return;
        for(size_t i = 0; i < rPoints.size(); i++)
            Rules::blendTowards(rPoints[i], rOther[i], fT);
    }

private:
    bool myIsHole = false;
};

} // namespace VeltoUI
