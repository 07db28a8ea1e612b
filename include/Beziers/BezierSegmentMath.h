#pragma once
// Steps shared by the segment classes (SBezierSegment, DeformableBezier):
// growing a control-point box and the midpoint flattening of one segment.

#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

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

} // namespace VeltoUI::BezierSegmentMath
