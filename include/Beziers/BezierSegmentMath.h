#pragma once
// Steps shared by the segment classes (SBezierSegment, DeformableBezier):
// growing a control-point box, the midpoint flattening of one segment and
// the lengths measured on it.

#include "Beziers/FastGeometry.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

#include <vector>

namespace VeltoUI::BezierSegmentMath
{

// A segment is cut into at most 2^MaxFlattenDepth pieces, whatever the
// tolerance or the coordinates.
inline constexpr int MaxFlattenDepth = 16;

inline float distanceSquared(const VeltoCore::SVector2D& svA, const VeltoCore::SVector2D& svB)
{
    float fDx = svA.x - svB.x;
    float fDy = svA.y - svB.y;
    return fDx * fDx + fDy * fDy;
}

// Grows a box outwards so that it holds the point.
inline void includePoint(VeltoCore::TRect2D<float>& rBox, const VeltoCore::SVector2D& svPoint)
{
    if(svPoint.x < rBox.x)
    {
        rBox.width += rBox.x - svPoint.x;
        rBox.x = svPoint.x;
    }
    if(svPoint.x > rBox.x + rBox.width)
        rBox.width = svPoint.x - rBox.x;
    if(svPoint.y < rBox.y)
    {
        rBox.height += rBox.y - svPoint.y;
        rBox.y = svPoint.y;
    }
    if(svPoint.y > rBox.y + rBox.height)
        rBox.height = svPoint.y - rBox.y;
}

// The flattening recursion over [t0, t1] of any segment with evaluate (t,
// out): a piece is split at its middle while it is longer than the maximum
// (when the squared maximum is above 0) or its middle strays from its chord's
// midpoint by more than the tolerance. Only piece ends reach the sink, as
// (point, t).
template <class S, class TSink>
void flatten(const S& rSegment, float fT0, float fT1, float fToleranceSquared, float fMaxPieceLengthSquared, int iDepth,
             TSink& rSink)
{
    VeltoCore::SVector2D svA;
    VeltoCore::SVector2D svB;
    VeltoCore::SVector2D svMid;
    float fTm = (fT0 + fT1) * 0.5f;
    rSegment.evaluate(fT0, svA);
    rSegment.evaluate(fT1, svB);
    rSegment.evaluate(fTm, svMid);

    bool bSplit;
    if(fMaxPieceLengthSquared > 0.0f && distanceSquared(svA, svB) > fMaxPieceLengthSquared)
        bSplit = true;
    else
        bSplit = distanceSquared(svMid, (svA + svB) * 0.5f) > fToleranceSquared;

    // The depth limit and the parameter test end the recursion where the
    // pieces stop shrinking: a tolerance of 0, or coordinates so large that
    // float round-off never makes the midpoint agree with the chord.
    if(bSplit && iDepth < MaxFlattenDepth && fTm > fT0 && fTm < fT1)
    {
        flatten(rSegment, fT0, fTm, fToleranceSquared, fMaxPieceLengthSquared, iDepth + 1, rSink);
        flatten(rSegment, fTm, fT1, fToleranceSquared, fMaxPieceLengthSquared, iDepth + 1, rSink);
        return;
    }
    rSink(svB, fT1);
}

// Appends the piece ends of [t0, t1] (not t0 itself) and, when asked, the
// segment's unit tangent at each.
template <class S>
void resampleRange(const S& rSegment, float fT0, float fT1, float fToleranceSquared, float fMaxPieceLengthSquared,
                   std::vector<VeltoCore::SVector2D>& rPoints, std::vector<VeltoCore::SVector2D>* pTangents, int iDepth)
{
    auto fnAppend = [&](const VeltoCore::SVector2D& svPoint, float fT) {
        rPoints.push_back(svPoint);
        if(pTangents)
        {
            VeltoCore::SVector2D svTangent;
            rSegment.getTangent(fT, svTangent);
            pTangents->push_back(svTangent);
        }
    };
    flatten(rSegment, fT0, fT1, fToleranceSquared, fMaxPieceLengthSquared, iDepth, fnAppend);
}

// Appends the whole flattened segment, its start first when asked. A maximum
// piece length of 0 or less sets no limit.
template <class S>
void resample(const S& rSegment, float fTolerance, float fMaxPieceLength, bool bIncludeStart,
              std::vector<VeltoCore::SVector2D>& rPoints, std::vector<VeltoCore::SVector2D>* pTangents)
{
    if(bIncludeStart)
    {
        VeltoCore::SVector2D svPoint;
        rSegment.evaluate(0.0f, svPoint);
        rPoints.push_back(svPoint);
        if(pTangents)
        {
            rSegment.getTangent(0.0f, svPoint);
            pTangents->push_back(svPoint);
        }
    }
    float fMaxSquared = fMaxPieceLength > 0.0f ? fMaxPieceLength * fMaxPieceLength : -1.0f;
    resampleRange(rSegment, 0.0f, 1.0f, fTolerance * fTolerance, fMaxSquared, rPoints, pTangents, 0);
}

// Summed fast lengths between consecutive points; 0 for fewer than two.
inline float polylineLength(const std::vector<VeltoCore::SVector2D>& rPoints)
{
    float fSum = 0.0f;
    for(size_t i = 1; i < rPoints.size(); i++)
        fSum += FastGeometry::fastLength(rPoints[i] - rPoints[i - 1]);
    return fSum;
}

// The length of the segment's flattening, both limits squared as given (so
// a negative maximum limits pieces like its absolute value). The pieces are
// summed as they come: the same numbers as polylineLength of the flattening.
template <class S>
float flattenedLength(const S& rSegment, float fTolerance, float fMaxPieceLength)
{
    VeltoCore::SVector2D svPrevious;
    rSegment.evaluate(0.0f, svPrevious);
    float fLength = 0.0f;
    auto fnSum = [&](const VeltoCore::SVector2D& svPoint, float) {
        fLength += FastGeometry::fastLength(svPoint - svPrevious);
        svPrevious = svPoint;
    };
    flatten(rSegment, 0.0f, 1.0f, fTolerance * fTolerance, fMaxPieceLength * fMaxPieceLength, 0, fnSum);
    return fLength;
}

} // namespace VeltoUI::BezierSegmentMath
