/*
 * Answers 2D questions about segments, triangles and points given as float SVector2D, working in
 * double through small helpers for cross products, lengths and point-to-segment distance. Any
 * non-finite input gives the negative answer, FLT_MAX or false, and a tolerance that is negative
 * or not finite becomes 0. segmentSegmentIntersection returns the position along the first segment
 * (0..1) and can also write the point. It leaves collinear overlaps to doSegmentsOverlap, which
 * shares its collinearity and common-stretch helpers.
 */
#include "VeltoCore/GeometryUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace VeltoCore
{

namespace
{
struct SGeomPointD
{
    double x;
    double y;
};

SGeomPointD geomToDouble(const SVector2D& svPoint)
{
    return { static_cast<double>(svPoint.x), static_cast<double>(svPoint.y) };
}

double geomCross(const SGeomPointD& rA, const SGeomPointD& rB)
{
    return rA.x * rB.y - rA.y * rB.x;
}

SGeomPointD geomSub(const SGeomPointD& rA, const SGeomPointD& rB)
{
    return { rA.x - rB.x, rA.y - rB.y };
}

double geomLength(const SGeomPointD& rA)
{
    return std::sqrt(rA.x * rA.x + rA.y * rA.y);
}

bool geomIsFinite(const SVector2D& svPoint)
{
    return std::isfinite(svPoint.x) && std::isfinite(svPoint.y);
}

// Distance from p to the segment a-b; the position of the closest point
// along the segment (0..1) goes to rT.
double geomPointSegmentDistance(const SGeomPointD& rP, const SGeomPointD& rA, const SGeomPointD& rB, double& rT)
{
    SGeomPointD rAB = geomSub(rB, rA);
    // Uses the squared length, so no square root is needed for t. Example: a (0,0), b (4,0), p
    // (1,3) give t = 4/16 = 0.25, the closest point (1,0) and a distance of 3.
    double dLenSq = rAB.x * rAB.x + rAB.y * rAB.y;
    rT = 0.0;
    // For a segment of zero length t stays 0, so the distance is measured to a.
    if(dLenSq > 0.0)
        rT = std::clamp(((rP.x - rA.x) * rAB.x + (rP.y - rA.y) * rAB.y) / dLenSq, 0.0, 1.0);
    SGeomPointD rClosest { rA.x + rAB.x * rT, rA.y + rAB.y * rT };
    return geomLength(geomSub(rP, rClosest));
}

// Distance from p to the infinite line through a along the unit vector u.
double geomLineDistance(const SGeomPointD& rP, const SGeomPointD& rA, const SGeomPointD& rUnit)
{
    // A cross product with a unit vector gives the perpendicular distance with a sign, which fabs
    // drops.
    return std::fabs(geomCross(geomSub(rP, rA), rUnit));
}

// Both segments on one line, within the tolerance: each end of either lies
// within the tolerance of the other's line. Both must have a length.
bool geomAreCollinear(const SGeomPointD& rA1, const SGeomPointD& rA2, const SGeomPointD& rB1, const SGeomPointD& rB2,
                      double dLenA, double dLenB, double dTolerance)
{
    SGeomPointD rUnitA { (rA2.x - rA1.x) / dLenA, (rA2.y - rA1.y) / dLenA };
    SGeomPointD rUnitB { (rB2.x - rB1.x) / dLenB, (rB2.y - rB1.y) / dLenB };
    // The same four conditions hold with A and B swapped, so the result does not depend on which
    // segment comes first.
    return geomLineDistance(rB1, rA1, rUnitA) <= dTolerance && geomLineDistance(rB2, rA1, rUnitA) <= dTolerance &&
           geomLineDistance(rA1, rB1, rUnitB) <= dTolerance && geomLineDistance(rA2, rB1, rUnitB) <= dTolerance;
}

// For collinear segments: the common stretch of their projections on a,
// measured along a from a1 (rStart..rEnd; rEnd < rStart when apart).
void geomCommonStretch(const SGeomPointD& rA1, const SGeomPointD& rA2, const SGeomPointD& rB1,
                       const SGeomPointD& rB2, double dLenA, double& rStart, double& rEnd)
{
    SGeomPointD rUnitA { (rA2.x - rA1.x) / dLenA, (rA2.y - rA1.y) / dLenA };
    double dS1 = (rB1.x - rA1.x) * rUnitA.x + (rB1.y - rA1.y) * rUnitA.y;
    double dS2 = (rB2.x - rA1.x) * rUnitA.x + (rB2.y - rA1.y) * rUnitA.y;
    // Example: for a from (0,0) to (4,0), b from (2,0) to (6,0) gives 2..4, b from (4,0) to (6,0)
    // gives 4..4, and b from (5,0) to (6,0) gives 5..4.
    rStart = std::max(0.0, std::min(dS1, dS2));
    rEnd = std::min(dLenA, std::max(dS1, dS2));
}

// Lengths below this are points.
constexpr double g_dGeomZeroLength = 1e-12;
} // namespace

float GeometryUtils::segmentSegmentIntersection(const SVector2D& svA1, const SVector2D& svA2, const SVector2D& svB1,
                                                const SVector2D& svB2, SVector2D* pOut, float fTolerance)
{
    if(!geomIsFinite(svA1) || !geomIsFinite(svA2) || !geomIsFinite(svB1) || !geomIsFinite(svB2))
        return FLT_MAX;
    double dTolerance = std::isfinite(fTolerance) && fTolerance > 0.0f ? static_cast<double>(fTolerance) : 0.0;
    SGeomPointD rA1 = geomToDouble(svA1), rA2 = geomToDouble(svA2);
    SGeomPointD rB1 = geomToDouble(svB1), rB2 = geomToDouble(svB2);
    SGeomPointD rDirA = geomSub(rA2, rA1), rDirB = geomSub(rB2, rB1);
    double dLenA = geomLength(rDirA), dLenB = geomLength(rDirB);

    // The tolerance can push t slightly outside 0..1, so it is clamped before the point on a is
    // computed.
    auto report = [&](double dT) {
        dT = std::clamp(dT, 0.0, 1.0);
        if(pOut)
            *pOut = SVector2D(static_cast<float>(rA1.x + rDirA.x * dT), static_cast<float>(rA1.y + rDirA.y * dT));
        return static_cast<float>(dT);
    };

    // A point-like a meets b if it lies within the tolerance of b; t is 0 and the point is a1.
    if(dLenA < g_dGeomZeroLength)
    {
        double dT;
        if(geomPointSegmentDistance(rA1, rB1, rB2, dT) > dTolerance)
            return FLT_MAX;
        return report(0.0);
    }
    // For a point-like b, t is where on a the closest point lies, but the point written out is b1
    // itself.
    if(dLenB < g_dGeomZeroLength)
    {
        double dT;
        if(geomPointSegmentDistance(rB1, rA1, rA2, dT) > dTolerance)
            return FLT_MAX;
        if(pOut)
            *pOut = svB1;
        return static_cast<float>(dT);
    }

    if(geomAreCollinear(rA1, rA2, rB1, rB2, dLenA, dLenB, dTolerance))
    {
        double dStart, dEnd;
        geomCommonStretch(rA1, rA2, rB1, rB2, dLenA, dStart, dEnd);
        double dShared = dEnd - dStart;
        // Only a shared stretch of about zero length is a single meeting point. Example: a
        // (0,0)-(4,0) and b (4,0)-(6,0) share 4..4, which gives t = 4/4 = 1 at (4,0).
        if(dShared > dTolerance || dShared < -dTolerance)
            return FLT_MAX; // an overlap (doSegmentsOverlap) or apart
        return report((dStart + dEnd) * 0.5 / dLenA);
    }

    double dDenominator = geomCross(rDirA, rDirB);
    // The cross product equals lenA*lenB times the sine of the angle, so this limit applies to the
    // angle whatever the lengths.
    if(std::fabs(dDenominator) <= 1e-12 * dLenA * dLenB)
        return FLT_MAX; // parallel and apart
    SGeomPointD rOffset = geomSub(rB1, rA1);
    // Solves a1 + t*dirA = b1 + u*dirB with cross products. Example: a (0,0)-(2,0) and b
    // (1,-1)-(1,1) give a denominator of 4, t = 2/4 = 0.5 and u = 2/4 = 0.5, meeting at (1,0).
    double dT = geomCross(rOffset, rDirB) / dDenominator;
    double dU = geomCross(rOffset, rDirA) / dDenominator;
    // The tolerance is a length, turned into parameter units for each segment. Example: a
    // tolerance of 0.1 on an a of length 2 lets t run from -0.05 to 1.05.
    double dSlackA = dTolerance / dLenA, dSlackB = dTolerance / dLenB;
    if(dT < -dSlackA || dT > 1.0 + dSlackA || dU < -dSlackB || dU > 1.0 + dSlackB)
        return FLT_MAX;
    return report(dT);
}

bool GeometryUtils::doSegmentsOverlap(const SVector2D& svA1, const SVector2D& svA2, const SVector2D& svB1,
                                      const SVector2D& svB2, float fTolerance)
{
    if(!geomIsFinite(svA1) || !geomIsFinite(svA2) || !geomIsFinite(svB1) || !geomIsFinite(svB2))
        return false;
    double dTolerance = std::isfinite(fTolerance) && fTolerance > 0.0f ? static_cast<double>(fTolerance) : 0.0;
    SGeomPointD rA1 = geomToDouble(svA1), rA2 = geomToDouble(svA2);
    SGeomPointD rB1 = geomToDouble(svB1), rB2 = geomToDouble(svB2);
    double dLenA = geomLength(geomSub(rA2, rA1)), dLenB = geomLength(geomSub(rB2, rB1));
    if(dLenA < g_dGeomZeroLength || dLenB < g_dGeomZeroLength)
        return false;
    if(!geomAreCollinear(rA1, rA2, rB1, rB2, dLenA, dLenB, dTolerance))
        return false;
    double dStart, dEnd;
    geomCommonStretch(rA1, rA2, rB1, rB2, dLenA, dStart, dEnd);
    // An overlap needs a shared stretch longer than the tolerance; ends that just touch are
    // reported by segmentSegmentIntersection instead.
    return dEnd - dStart > dTolerance;
}

bool GeometryUtils::isPointInTriangle(const SVector2D& svA, const SVector2D& svB, const SVector2D& svC,
                                      const SVector2D& svP)
{
    if(!geomIsFinite(svA) || !geomIsFinite(svB) || !geomIsFinite(svC) || !geomIsFinite(svP))
        return false;
    SGeomPointD rA = geomToDouble(svA), rB = geomToDouble(svB), rC = geomToDouble(svC), rP = geomToDouble(svP);
    double dAB = geomCross(geomSub(rB, rA), geomSub(rP, rA));
    double dBC = geomCross(geomSub(rC, rB), geomSub(rP, rB));
    double dCA = geomCross(geomSub(rA, rC), geomSub(rP, rC));
    // Each sign tells which side of an edge p lies on. Mixed signs put p outside whatever the
    // winding, and a zero puts p on that edge's line.
    bool bHasNegative = dAB < 0.0 || dBC < 0.0 || dCA < 0.0;
    bool bHasPositive = dAB > 0.0 || dBC > 0.0 || dCA > 0.0;
    if(bHasNegative && bHasPositive)
        return false;
    // Signs that agree, perhaps with some zeros, mean inside or on the border, for either winding.
    if(bHasNegative || bHasPositive)
        return true;
    // All three are 0: the triangle is flat and p lies on its line; inside
    // when it lies on one of the edges.
    double dT;
    // The comparison with zero is exact, with no tolerance.
    return geomPointSegmentDistance(rP, rA, rB, dT) == 0.0 || geomPointSegmentDistance(rP, rB, rC, dT) == 0.0 ||
           geomPointSegmentDistance(rP, rC, rA, dT) == 0.0;
}

float GeometryUtils::getDistanceToSegment(const SVector2D& svPoint, const SVector2D& svA, const SVector2D& svB)
{
    double dT;
    return static_cast<float>(geomPointSegmentDistance(geomToDouble(svPoint), geomToDouble(svA), geomToDouble(svB), dT));
}

} // namespace VeltoCore

