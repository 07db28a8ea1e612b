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
#include "Beziers/PolygonTests.h"
#include "Beziers/STriangleVertex.h"
#include "Beziers/TPolylinePointRules.h"
#include "VeltoCore/OrientationType.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VeltoCore
{
class PerlinNoiseGenerator;
} // namespace VeltoCore

namespace VeltoUI
{

class SBezierSegment;
template <class T>
class TBezierCurve;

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

    // ---- Shape changes (defined in the source for the four point types) ----
    // New points follow the point type's rules: interpolated attributes and
    // colours; Bezier points with handles (0, 0), linear, no edge id. None of
    // these changes isHole. Arguments that would never end (a step so small
    // that millions of points would follow, a step of 0 or less where one is
    // needed) leave the points as they are and are logged.

    // Inserts points every fStep units into each segment longer than the step
    // (not at the segment's end). Nothing for a step of 0 or less.
    void subdivide(float fStep) { subdivide(*this, fStep); }
    static void subdivide(std::vector<T>& rPoints, float fStep);

    // Bends at the point fFraction of the way along: the part after it curls
    // by fAngle degrees in total, the part before by -fAngle (a point is
    // inserted there when none lies within 1e-6). Nothing when the fraction
    // lies outside [0, 1].
    void bend(float fFraction, float fAngle) { bend(*this, fFraction, fAngle); }
    static void bend(std::vector<T>& rPoints, float fFraction, float fAngle);

    // The points become (0, 0) and (length, 0), subdivided by the step when
    // it is above 0.
    void generateAtOrigin(float fLength, float fStep) { generateAtOrigin(*this, fLength, fStep); }
    static void generateAtOrigin(std::vector<T>& rPoints, float fLength, float fStep);

    // A line from (0, 0) to (length, 0) split at midpoints until pieces are at
    // most fMinStep wide, each midpoint raised by the noise at
    // (x / length, noiseY); y is the sum of the noise of the midpoints above.
    void generateNoiseLineAtOrigin(float fLength, float fMinStep, VeltoCore::PerlinNoiseGenerator& rNoise, float fNoiseY)
    {
        generateNoiseLineAtOrigin(*this, fLength, fMinStep, rNoise, fNoiseY);
    }
    static void generateNoiseLineAtOrigin(std::vector<T>& rPoints, float fLength, float fMinStep,
                                          VeltoCore::PerlinNoiseGenerator& rNoise, float fNoiseY);
    // One step of the noise line: appends the points after svFrom up to svTo.
    static void generateNoiseRecursive(std::vector<T>& rPoints, float fLength, VeltoCore::SVector2D& rFrom,
                                       VeltoCore::SVector2D& rTo, float fMinStep, VeltoCore::PerlinNoiseGenerator& rNoise,
                                       float fNoiseY);

    // The closed ring (x, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y).
    void generateRectangle(const VeltoCore::TRect2D<float>& rRect) { generateRectangle(*this, rRect); }
    static void generateRectangle(std::vector<T>& rPoints, const VeltoCore::TRect2D<float>& rRect);

    // A straight lead-in along +x that ends in one full turn of radius
    // fRadius * fSpiralPart winding inward to its centre; int(length / step
    // + 1) points (20 for a step of 0 or less). The lead-in starts one step
    // from the origin. A spiral part of 0 or less is refused; a length below
    // the step gives one point at the origin.
    void generateSpiralAtOrigin(float fRadius, float fSpiralPart, float fLength, float fStep)
    {
        generateSpiralAtOrigin(*this, fRadius, fSpiralPart, fLength, fStep);
    }
    static void generateSpiralAtOrigin(std::vector<T>& rPoints, float fRadius, float fSpiralPart, float fLength,
                                       float fStep);

    // Keeps the first fLength units of the path: the points past the cut go
    // and a new point is appended at the cut. A length beyond the total
    // extends the last segment.
    void trimFromFront(float fLength) { trimFromFront(*this, fLength); }
    static void trimFromFront(std::vector<T>& rPoints, float fLength);
    // Keeps the last fLength units (whole records are reversed and back; the
    // handles of Bezier points are not exchanged).
    void trimFromEnd(float fLength) { trimFromEnd(*this, fLength); }
    static void trimFromEnd(std::vector<T>& rPoints, float fLength);

    // Collapses runs of points within the tolerance of their successor to the
    // run's last point (the first point always stays). Nothing below three
    // points or for a tolerance of 0 or less.
    void removeCoincident(float fTolerance) { removeCoincident(*this, fTolerance); }
    static void removeCoincident(std::vector<T>& rPoints, float fTolerance);

    // Writes the points without those through which the path goes straight
    // on within fAngleTolerance degrees (a point where the path turns back is
    // kept). Bezier points are dropped only between linear anchors. Nothing
    // at all (rOut untouched) for a tolerance of 0 or less; an empty polyline
    // gives an empty rOut. rOut may be the input.
    void removeCollinear(float fAngleTolerance, std::vector<T>& rOut) const
    {
        removeCollinear(*this, fAngleTolerance, rOut);
    }
    static void removeCollinear(const std::vector<T>& rPoints, float fAngleTolerance, std::vector<T>& rOut);

    // Carries each point from the frame of curve pFrom into that of pTo: the
    // offset from its nearest point on pFrom is kept relative to the point at
    // the same segment and parameter of pTo. Without segments in either curve
    // (or a null curve) the points are copied; a point whose segment pTo
    // lacks is copied unchanged. rOut may be the input.
    void deform(const TBezierCurve<SBezierSegment>* pFrom, const TBezierCurve<SBezierSegment>* pTo,
                std::vector<T>& rOut) const
    {
        deform(*this, pFrom, pTo, rOut);
    }
    static void deform(const std::vector<T>& rPoints, const TBezierCurve<SBezierSegment>* pFrom,
                       const TBezierCurve<SBezierSegment>* pTo, std::vector<T>& rOut);

    // ---- Intersection and containment (positions only) ----
    // The first crossing of a segment of a with a segment of b (or the middle
    // of an overlap), within upToScreen (1); with bSkipSharedEnds, pairs that
    // share an end exactly are not compared, so a polyline can be tested
    // against itself.
    static bool doIntersect(const std::vector<T>& rA, const std::vector<T>& rB, bool bSkipSharedEnds,
                            VeltoCore::SVector2D& rPoint);
    bool doesIntersect(const std::vector<T>& rOther, VeltoCore::SVector2D& rPoint) const
    {
        return doIntersect(*this, rOther, false, rPoint);
    }
    // Ray-crossing parity (see countRayPolygonIntersections); with
    // bCheckVertices a point within 1e-3 of a vertex is inside.
    static bool doesContain(const std::vector<T>& rPolygon, const VeltoCore::SVector2D& svPoint, bool bCheckVertices);
    // Every point of the inner polygon inside, and no edges crossing.
    static bool doesContain(const std::vector<T>& rPolygon, const std::vector<T>& rInner, bool bCheckVertices);

    // ---- Triangulation ----
    // See triangulatePolygon: a new array of corners (delete[]) or null.
    STriangleVertex* triangulateAsPolygon(int& rVertexCount) const { return triangulateAsPolygon(*this, rVertexCount); }
    static STriangleVertex* triangulateAsPolygon(const std::vector<T>& rPolygon, int& rVertexCount)
    {
        return triangulatePolygon(rPolygon, rVertexCount);
    }

    // ---- Spaced points ----
    // Places points along the path at distances from fStart given by the
    // spacings, used in turn and repeated. The placed points interpolate the
    // path's points (attributes and colours too). Returns the distance reached
    // plus half the spacing last added.
    // - bFlipAngles: angles of the reversed direction.
    // - pAngles: the caller's angles of the previous call, one per point,
    //   smoothed against the new ones (written only when pTangents is given).
    // - fVerticalFactor: spacing multiplier along vertical stretches.
    // - bStopAfterSpacings: each spacing once (k spacings, k + 1 points);
    //   with bEndAtPathEnd a last distance past the end places the last point.
    // - bAdvancePerSegment: the next spacing only when a point lands on a new
    //   segment.
    // A spacing of 0 or less without bStopAfterSpacings would never reach the
    // end: only the first point is placed (logged).
    static float computeSpacedPointsOnPath(const std::vector<T>& rPath, bool bFlipAngles, float fStart,
                                           const std::vector<float>& rSpacings, std::vector<float>* pAngles,
                                           float fVerticalFactor, bool bStopAfterSpacings, std::vector<T>& rOut,
                                           std::vector<VeltoCore::SVector2D>* pTangents, bool bEndAtPathEnd,
                                           bool bAdvancePerSegment);
    float computeSpacedPointsOnPath(float fStart, float fSpacing, std::vector<T>& rOut) const
    {
        return computeSpacedPointsOnPath(*this, fStart, fSpacing, rOut);
    }
    static float computeSpacedPointsOnPath(const std::vector<T>& rPath, float fStart, float fSpacing,
                                           std::vector<T>& rOut)
    {
        std::vector<float> vecSpacings(1, fSpacing);
        return computeSpacedPointsOnPath(rPath, false, fStart, vecSpacings, nullptr, 1.0f, false, rOut, nullptr,
                                         false, false);
    }
    float computeSpacedPointsOnPath(float fStart, const std::vector<float>& rSpacings, std::vector<T>& rOut,
                                    std::vector<VeltoCore::SVector2D>* pTangents, bool bAdvancePerSegment) const
    {
        return computeSpacedPointsOnPath(*this, fStart, rSpacings, rOut, pTangents, bAdvancePerSegment);
    }
    static float computeSpacedPointsOnPath(const std::vector<T>& rPath, float fStart,
                                           const std::vector<float>& rSpacings, std::vector<T>& rOut,
                                           std::vector<VeltoCore::SVector2D>* pTangents, bool bAdvancePerSegment)
    {
        return computeSpacedPointsOnPath(rPath, false, fStart, rSpacings, nullptr, 1.0f, false, rOut, pTangents,
                                         false, bAdvancePerSegment);
    }
    // The same along a chain of paths that behave as one path made of their
    // segments (the gap between paths adds no length). The angle of a point is
    // smoothed only when bFlip (process-wide, one per point type) equals the
    // flip of the last angle update.
    static float computeSpacedPointsOnMultiplePaths(const std::vector<TPolyline2D<T>>& rPaths, bool bFlipAngles,
                                                    float fStart, const std::vector<float>& rSpacings,
                                                    std::vector<float>* pAngles, float fVerticalFactor,
                                                    bool bStopAfterSpacings, std::vector<T>& rOut,
                                                    std::vector<VeltoCore::SVector2D>* pTangents, bool bEndAtPathEnd);

    // The flip setting of the last angle update of the chain form; unset
    // until the first.
    static bool bFlip;
    static bool theFlipIsSet;

private:
    bool myIsHole = false;
};

// The operations defined in the source exist for these four point types.
extern template class TPolyline2D<VeltoCore::SVector2D>;
extern template class TPolyline2D<SBrushPoint>;
extern template class TPolyline2D<SColorPoint>;
extern template class TPolyline2D<SBezierPoint>;

} // namespace VeltoUI
