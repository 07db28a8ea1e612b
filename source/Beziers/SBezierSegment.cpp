/*
 * A cubic Bézier with plain points, a kind for each end and an optional parent curve. Editing
 * keeps linear ends' handles on the chord and reports point moves and edge-id changes to the
 * parent. The nearest-point search turns (B(t)-P)·B'(t)=0 into a degree-5 Bernstein polynomial,
 * finds its roots by subdividing the control polygon, refines each root by regula falsi and Newton
 * steps in double, and compares the candidates with both ends. Points and kinds are saved as ten
 * numeric properties followed by the edge id.
 */
#include "Beziers/SBezierSegment.h"

#include "Beziers/BezierSegmentMath.h"
#include "Beziers/FastGeometry.h"
#include "Beziers/TBezierCurve.h"
#include "VeltoCore/TResourceItem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace VeltoUI
{

using VeltoCore::SVector2D;

namespace
{

// Squared distance: it is used only for comparisons, so no square root is taken.
float bezierSegmentDistanceSquared(const SVector2D& svA, const SVector2D& svB)
{
    float fDx = svA.x - svB.x;
    float fDy = svA.y - svB.y;
    return fDx * fDx + fDy * fDy;
}

// Weights of Schneider's nearest-point quintic.
const float g_fBezierSegmentNearestWeights[3][4] = {
    { 1.0f, 0.6f, 0.3f, 0.1f },
    { 0.4f, 0.6f, 0.6f, 0.4f },
    { 0.1f, 0.3f, 0.6f, 1.0f },
};

// Recursion limit for root finding; past it an interval is taken to be a root.
constexpr int g_iBezierSegmentMaxRootDepth = 63;

// Saved keys, in the order they are written.
const char* const g_pcsBezierSegmentKeys[10] = {
    "bezcvStartX", "bezcvStartY", "bezcvEndX",  "bezcvEndY",    "bezcvCtrl1X",
    "bezcvCtrl1Y", "bezcvCtrl2X", "bezcvCtrl2Y", "bezcvStrType", "bezcvEndType",
};

// A saved kind read back: truncated toward zero; NaN and values beyond an int
// read as 0 (any such value is a corner anyway).
int bezierSegmentKindFromNumber(float fValue)
{
    if(!(fValue > -2147483648.0f && fValue < 2147483648.0f))
        return 0;
    return static_cast<int>(fValue);
}

// The value at local parameter u of the Bernstein polynomial whose
// coefficients are the y values of the control polygon (de Casteljau, double).
double bezierSegmentPolygonValue(const SVector2D* pW, int iDegree, double dU)
{
    // Six slots hold a polynomial up to degree five, the degree of the nearest-point polynomial.
    double dValues[6];
    for(int i = 0; i <= iDegree; i++)
        dValues[i] = pW[i].y;
    for(int j = 1; j <= iDegree; j++)
        for(int i = 0; i <= iDegree - j; i++)
            dValues[i] = dValues[i] * (1.0 - dU) + dValues[i + 1] * dU;
    return dValues[0];
}

// The root of the polygon's polynomial between its two ends, whose values
// differ in sign: regula falsi (Illinois variant) started from the chord's
// crossing, as a parameter of the whole segment (the x values of the polygon
// run linearly with it).
float bezierSegmentRefineBracketedRoot(const SVector2D* pW, int iDegree, float fGuess)
{
    double dX0 = pW[0].x;
    double dX1 = pW[iDegree].x;
    double dLow = 0.0;
    double dHigh = 1.0;
    double dValueLow = pW[0].y;
    double dValueHigh = pW[iDegree].y;
    // A zero at the left end is itself the root.
    if(dValueLow == 0.0)
        return pW[0].x;
    // Without a sign change, or with an x span that does not increase, there is no bracket to
    // refine, so the guess is returned unchanged.
    if(dValueHigh == 0.0 || (dValueLow < 0.0) == (dValueHigh < 0.0) || !(dX1 > dX0))
        return fGuess;
    // Maps the global guess to the local parameter, e.g. x from 0.4 to 0.6 and guess 0.45 give u
    // 0.25; a guess outside the span starts at the middle.
    double dU = (fGuess - dX0) / (dX1 - dX0);
    if(!(dU > 0.0 && dU < 1.0))
        dU = 0.5;
    int iSide = 0;
    for(int iStep = 0; iStep < 100; iStep++)
    {
        double dValue = bezierSegmentPolygonValue(pW, iDegree, dU);
        if(dValue == 0.0)
            break;
        // Illinois step: when the same end is replaced twice running, the stored value at the
        // other end is halved, which moves the next false-position point towards that end.
        if((dValue < 0.0) == (dValueLow < 0.0))
        {
            dLow = dU;
            dValueLow = dValue;
            if(iSide == -1)
                dValueHigh *= 0.5;
            iSide = -1;
        }
        else
        {
            dHigh = dU;
            dValueHigh = dValue;
            if(iSide == 1)
                dValueLow *= 0.5;
            iSide = 1;
        }
        // Stops once the bracket is narrower than 1e-12 or after 100 steps.
        if(dHigh - dLow < 1e-12)
            break;
        // False position between the two ends; a result outside the open bracket falls back to
        // bisection.
        dU = (dLow * dValueHigh - dHigh * dValueLow) / (dValueHigh - dValueLow);
        if(!(dU > dLow && dU < dHigh))
            dU = 0.5 * (dLow + dHigh);
    }
    // The x values run linearly from pW[0].x to pW[iDegree].x, so the local root maps back to the
    // segment's own t.
    return static_cast<float>(dX0 + dU * (dX1 - dX0));
}

} // namespace

// ---------------------------------------------------------------------------
// Points and editing
// ---------------------------------------------------------------------------

SBezierSegment::SBezierSegment() : myStartType(0), myEndType(0), myParent(nullptr) { }

SBezierSegment::~SBezierSegment() = default;

// An unknown type gives the origin.
void SBezierSegment::getPointByType(BezierPointType eType, SVector2D& rOut) const
{
    switch(eType)
    {
    case bptStart: rOut = myStart; break;
    case bptControl1: rOut = myControl1; break;
    case bptControl2: rOut = myControl2; break;
    case bptEnd: rOut = myEnd; break;
    default: rOut = SVector2D(0.0f, 0.0f); break;
    }
}

void SBezierSegment::setPointByType(BezierPointType eType, const SVector2D& svPoint)
{
    switch(eType)
    {
    case bptStart: myStart = svPoint; break;
    case bptControl1: myControl1 = svPoint; break;
    case bptControl2: myControl2 = svPoint; break;
    case bptEnd: myEnd = svPoint; break;
    // An unknown type changes nothing.
    default: break;
    }
}

// Marks both ends linear, then places the handles on the chord.
void SBezierSegment::makeLinear()
{
    myStartType = VeltoCore::BezierPointCurveLinear;
    myEndType = VeltoCore::BezierPointCurveLinear;
    ensureIsLinear();
}

// Each linear end's handle goes to a third of the chord, so the cubic traces the straight line at
// even speed: start (0,0) and end (3,0) put the handles at (1,0) and (2,0).
void SBezierSegment::ensureIsLinear()
{
    if(myStartType == VeltoCore::BezierPointCurveLinear)
        myControl1 = myStart * 0.6666667f + myEnd * 0.33333334f;
    if(myEndType == VeltoCore::BezierPointCurveLinear)
        myControl2 = myStart * 0.33333334f + myEnd * 0.6666667f;
}

// Moving an end drags its own handle by the same delta, so the handle keeps its offset. An unknown
// type returns before any notification.
void SBezierSegment::movePointBy(BezierPointType eType, float fDx, float fDy, bool bNotifyParent,
                                 bool bKeepOppositeHandle)
{
    SVector2D svDelta(fDx, fDy);
    switch(eType)
    {
    case bptStart:
        myStart += svDelta;
        myControl1 += svDelta;
        break;
    case bptControl1: myControl1 += svDelta; break;
    case bptControl2: myControl2 += svDelta; break;
    case bptEnd:
        myEnd += svDelta;
        myControl2 += svDelta;
        break;
    default: return;
    }
    // Re-anchoring runs before the parent is told, so the parent sees this segment's final
    // handles.
    ensureIsLinear();
    if(bNotifyParent && myParent)
        myParent->onSegmentPointChanged(this, eType, fDx, fDy, bKeepOppositeHandle);
}

void SBezierSegment::reverse()
{
    std::swap(myStart, myEnd);
    std::swap(myControl1, myControl2);
}

// All four points get the same affine map, and the curve's image under it is the curve of the
// mapped points.
void SBezierSegment::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    myStart = rMatrix * myStart;
    myEnd = rMatrix * myEnd;
    myControl1 = rMatrix * myControl1;
    myControl2 = rMatrix * myControl2;
}

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------

void SBezierSegment::evaluate(float fT, SVector2D& rOut) const
{
    // The straight-chord shortcut applies only when both ends are linear; a segment with one
    // linear end is evaluated as a cubic.
    if(myStartType == VeltoCore::BezierPointCurveLinear && myEndType == VeltoCore::BezierPointCurveLinear)
    {
        SVector2D svChord = myEnd - myStart;
        float fLength = FastGeometry::fastLength(svChord);
        if(static_cast<double>(fLength) < 1e-6)
            rOut = myStart;
        else
            rOut = myStart + (svChord / fLength) * (fLength * fT);
        return;
    }
    SVector2D svPoints[4] = { myStart, myControl1, myControl2, myEnd };
    evaluate(fT, svPoints, rOut);
}

// De Casteljau in place: the caller's array is overwritten. Points (0,0),(0,1),(1,1),(1,0) at t
// 0.5 give (0,0.5),(0.5,1),(1,0.5), then (0.25,0.75),(0.75,0.75), then (0.5,0.75).
void SBezierSegment::evaluate(float fT, SVector2D* pPoints, SVector2D& rOut)
{
    float fU = 1.0f - fT;
    for(int iPass = 1; iPass <= 3; iPass++)
        for(int k = 0; k <= 3 - iPass; k++)
            pPoints[k] = pPoints[k] * fU + pPoints[k + 1] * fT;
    rOut = pPoints[0];
}

void SBezierSegment::getTangent(float fT, SVector2D& rOut) const
{
    if(myStartType == VeltoCore::BezierPointCurveLinear && myEndType == VeltoCore::BezierPointCurveLinear)
    {
        rOut = FastGeometry::fastDirection(myEnd - myStart);
        return;
    }
    // Derivative of the cubic through its Bernstein weights, computed in double. At t 0 the
    // weights are -3,3,0,0, so the direction is that of control1 minus start.
    double dT = fT;
    double dU = 1.0 - dT;
    double dW0 = -3.0 * dU * dU;
    double dW1 = 3.0 * dU * dU - 6.0 * dT * dU;
    double dW2 = 6.0 * dT * dU - 3.0 * dT * dT;
    double dW3 = 3.0 * dT * dT;
    SVector2D svDerivative(
        static_cast<float>(dW0 * myStart.x + dW1 * myControl1.x + dW2 * myControl2.x + dW3 * myEnd.x),
        static_cast<float>(dW0 * myStart.y + dW1 * myControl1.y + dW2 * myControl2.y + dW3 * myEnd.y));
    rOut = FastGeometry::fastDirection(svDerivative);
}

// The box covers all four points; the curve lies inside their convex hull, so the box encloses it
// but can be larger than its real extent.
void SBezierSegment::getBBox(VeltoCore::TRect2D<float>& rOut) const
{
    rOut.x = myStart.x;
    rOut.y = myStart.y;
    rOut.width = 0.0f;
    rOut.height = 0.0f;
    BezierSegmentMath::includePoint(rOut, myEnd);
    BezierSegmentMath::includePoint(rOut, myControl1);
    BezierSegmentMath::includePoint(rOut, myControl2);
}

// ---------------------------------------------------------------------------
// Flattening and length
// ---------------------------------------------------------------------------

float SBezierSegment::getLength(float fTolerance, float fMaxPieceLength) const
{
    // A segment with both ends linear is measured by its chord; any other is flattened.
    if(myStartType == VeltoCore::BezierPointCurveLinear && myEndType == VeltoCore::BezierPointCurveLinear)
        return FastGeometry::fastLength(myEnd - myStart);
    return BezierSegmentMath::flattenedLength(*this, fTolerance, fMaxPieceLength);
}

void SBezierSegment::resample(float fTolerance, float fMaxPieceLength, bool bIncludeStart,
                              std::vector<SVector2D>& rPoints, std::vector<SVector2D>* pTangents) const
{
    BezierSegmentMath::resample(*this, fTolerance, fMaxPieceLength, bIncludeStart, rPoints, pTangents);
}

void SBezierSegment::resampleSingleBezierRecursive(float fT0, float fT1, float fToleranceSquared,
                                                   float fMaxPieceLengthSquared, std::vector<SVector2D>& rPoints,
                                                   std::vector<SVector2D>* pTangents, int iDepth) const
{
    BezierSegmentMath::resampleRange(*this, fT0, fT1, fToleranceSquared, fMaxPieceLengthSquared, rPoints, pTangents,
                                     iDepth);
}

float SBezierSegment::computeDistancesOnPiecewiseLinear(std::vector<SVector2D>& rPoints) const
{
    return BezierSegmentMath::polylineLength(rPoints);
}

// ---------------------------------------------------------------------------
// Nearest point
// ---------------------------------------------------------------------------

bool SBezierSegment::findVertexClosestTo(const SVector2D& svPoint, float fMaxDistance, SVector2D& rOutPoint,
                                         BezierPointType& rOutType) const
{
    float fToStart = bezierSegmentDistanceSquared(svPoint, myStart);
    float fToEnd = bezierSegmentDistanceSquared(svPoint, myEnd);
    float fBest;
    if(fToStart > fToEnd)
    {
        rOutPoint = myEnd;
        rOutType = bptEnd;
        fBest = fToEnd;
    }
    else
    {
        rOutPoint = myStart;
        rOutType = bptStart;
        fBest = fToStart;
    }
    // A limit of zero or less, or FLT_MAX, means no limit; otherwise squared values are compared,
    // so a limit of 3 accepts a best squared distance of 8.
    return fMaxDistance <= 0.0f || fMaxDistance == FLT_MAX || fMaxDistance * fMaxDistance >= fBest;
}

void SBezierSegment::findPointClosestTo(const SVector2D& svPoint, SVector2D& rOutPoint, float* pOutT) const
{
    // The parameter is computed once and reused for the point, so both outputs agree.
    float fT = findPositionClosestTo(svPoint);
    if(pOutT)
        *pOutT = fT;
    evaluate(fT, rOutPoint);
}

float SBezierSegment::findPositionClosestTo(const SVector2D& svPoint) const
{
    SVector2D svW[6];
    float fRoots[5];
    // The quintic's roots in [0,1] are the parameters where the offset from svPoint is
    // perpendicular to the curve; at most five exist.
    convertToBezierForm(svPoint, svW);
    int iRoots = findRootsInternal(svW, 5, fRoots, 0, 5);

    float fBestT = 0.0f;
    // The start is the first candidate; the end replaces the best only when strictly closer, so a
    // tie between ends keeps t 0.
    float fBest = bezierSegmentDistanceSquared(svPoint, myStart);
    for(int i = 0; i < iRoots; i++)
    {
        float fT = fRoots[i];
        SVector2D svOnCurve;
        evaluate(fT, svOnCurve);
        float fDistance = bezierSegmentDistanceSquared(svOnCurve, svPoint);

        // The quintic is built and split in float: on large coordinates its
        // roots can sit visibly off the true nearest point. A polished root
        // replaces the raw one only when it is at least as close.
        float fPolished = static_cast<float>(polishRoot(svPoint, fT));
        SVector2D svPolished;
        evaluate(fPolished, svPolished);
        float fPolishedDistance = bezierSegmentDistanceSquared(svPolished, svPoint);
        if(fPolishedDistance <= fDistance)
        {
            fT = fPolished;
            fDistance = fPolishedDistance;
        }

        if(fDistance < fBest)
        {
            fBest = fDistance;
            fBestT = fT;
        }
    }
    if(bezierSegmentDistanceSquared(svPoint, myEnd) < fBest)
        fBestT = 1.0f;
    return fBestT;
}

// Newton iteration on g(t) = (B(t)-P)·B'(t), whose slope is |B'|^2 + (B-P)·B''. Steps are clamped
// to [0,1], at most eight are taken, and the loop stops when a step falls below 1e-12.
double SBezierSegment::polishRoot(const SVector2D& svPoint, double dT) const
{
    // Power form of the cubic in double: B(t) = a t^3 + b t^2 + c t + d.
    double dP[4][2] = {
        { myStart.x, myStart.y },
        { myControl1.x, myControl1.y },
        { myControl2.x, myControl2.y },
        { myEnd.x, myEnd.y },
    };
    double dA[2], dB[2], dC[2], dD[2];
    for(int k = 0; k < 2; k++)
    {
        dA[k] = -dP[0][k] + 3.0 * dP[1][k] - 3.0 * dP[2][k] + dP[3][k];
        dB[k] = 3.0 * dP[0][k] - 6.0 * dP[1][k] + 3.0 * dP[2][k];
        dC[k] = -3.0 * dP[0][k] + 3.0 * dP[1][k];
        dD[k] = dP[0][k] - (k == 0 ? svPoint.x : svPoint.y);
    }
    for(int iStep = 0; iStep < 8; iStep++)
    {
        double dG = 0.0;
        double dSlope = 0.0;
        for(int k = 0; k < 2; k++)
        {
            double dOffset = ((dA[k] * dT + dB[k]) * dT + dC[k]) * dT + dD[k];
            double dFirst = (3.0 * dA[k] * dT + 2.0 * dB[k]) * dT + dC[k];
            double dSecond = 6.0 * dA[k] * dT + 2.0 * dB[k];
            dG += dOffset * dFirst;
            dSlope += dFirst * dFirst + dOffset * dSecond;
        }
        // Only a minimum of the distance is worth moving towards.
        if(!(dSlope > 0.0))
            break;
        double dNext = std::clamp(dT - dG / dSlope, 0.0, 1.0);
        if(!std::isfinite(dNext))
            break;
        double dMove = dNext - dT;
        dT = dNext;
        if(std::fabs(dMove) < 1e-12)
            break;
    }
    return dT;
}

// Builds the degree-5 Bernstein form of (B(t)-P)·B'(t). svC are the cubic's points relative to P,
// svD the derivative's control points, and fCD their dot products. The weights equal
// C(2,j)·C(3,i)/C(5,i+j), which turn the product of a degree-2 and a degree-3 Bernstein basis into
// degree 5.
void SBezierSegment::convertToBezierForm(const SVector2D& svPoint, SVector2D* pW) const
{
    const SVector2D svV[4] = { myStart, myControl1, myControl2, myEnd };
    SVector2D svC[4];
    SVector2D svD[3];
    float fCD[3][4];
    for(int i = 0; i < 4; i++)
        svC[i] = svV[i] - svPoint;
    for(int i = 0; i < 3; i++)
        svD[i] = (svV[i + 1] - svV[i]) * 3.0f;
    for(int iRow = 0; iRow < 3; iRow++)
        for(int iCol = 0; iCol < 4; iCol++)
            fCD[iRow][iCol] = svD[iRow].x * svC[iCol].x + svD[iRow].y * svC[iCol].y;
    // The x values are spaced i/5, so the control polygon is a graph over t and subdivision keeps
    // x equal to the global parameter.
    for(int i = 0; i <= 5; i++)
        pW[i] = SVector2D(static_cast<float>(i) / 5.0f, 0.0f);
    for(int k = 0; k <= 5; k++)
    {
        // Each coefficient k gathers the pairs with i + j = k, where i runs over the cubic (0..3)
        // and j over the derivative (0..2).
        int iFirst = std::max(0, k - 2);
        int iLast = std::min(k, 3);
        for(int i = iFirst; i <= iLast; i++)
        {
            int j = k - i;
            pW[k].y += fCD[j][i] * g_fBezierSegmentNearestWeights[j][i];
        }
    }
}

int SBezierSegment::findRootsInternal(SVector2D* pW, int iDegree, float* pRoots, int iDepth, int iMaxRoots) const
{
    iDegree = std::clamp(iDegree, 1, 5);
    iMaxRoots = std::min(iMaxRoots, 5);
    if(iMaxRoots <= 0)
        return 0;

    // The control polygon crosses zero at least as often as the polynomial does, so a polygon with
    // no crossing has no root in this interval.
    int iCrossings = computeCrossingCount(pW, iDegree);
    if(iCrossings == 0)
        return 0;
    if(iDepth > g_iBezierSegmentMaxRootDepth)
    {
        // The interval no longer shrinks in float: take its middle, whatever
        // the crossing count, instead of splitting for ever.
        pRoots[0] = (pW[0].x + pW[iDegree].x) * 0.5f;
        return 1;
    }
    if(iCrossings == 1 && isControlPolygonFlatEnough(pW, iDegree))
    {
        // The flatness test squares the distances and so accepts polygons
        // that are far from flat, where the chord's crossing can lie a long
        // way from the root. One crossing means the end values differ in
        // sign, so the root is bracketed: refine it from the chord's guess.
        pRoots[0] = bezierSegmentRefineBracketedRoot(pW, iDegree, computeXIntercept(pW, iDegree));
        return 1;
    }

    SVector2D svLeft[6];
    SVector2D svRight[6];
    SVector2D svMiddle;
    // Splitting at the middle gives two control polygons whose x values still run over the global
    // t.
    evaluateBezierInternal(pW, iDegree, 0.5f, svLeft, svRight, svMiddle);
    int iLeftCount = findRootsInternal(svLeft, iDegree, pRoots, iDepth + 1, iMaxRoots);
    // The right half writes after the left half's roots and gets only the remaining capacity.
    int iRightCount = findRootsInternal(svRight, iDegree, pRoots + iLeftCount, iDepth + 1, iMaxRoots - iLeftCount);
    return iLeftCount + iRightCount;
}

int SBezierSegment::computeCrossingCount(SVector2D* pW, int iDegree) const
{
    int iCount = 0;
    // A zero value counts as positive, so only strict negatives start a crossing.
    int iSign = pW[0].y < 0.0f ? -1 : 1;
    for(int i = 1; i <= iDegree; i++)
    {
        int iNextSign = pW[i].y < 0.0f ? -1 : 1;
        if(iNextSign != iSign)
            iCount++;
        iSign = iNextSign;
    }
    return iCount;
}

bool SBezierSegment::isControlPolygonFlatEnough(SVector2D* pW, int iDegree) const
{
    // The chord through the two ends is written as fA·x + fB·y + fK = 0.
    float fA = pW[0].y - pW[iDegree].y;
    float fB = pW[iDegree].x - pW[0].x;
    float fK = pW[0].x * pW[iDegree].y - pW[iDegree].x * pW[0].y;
    float fNorm = fA * fA + fB * fB;
    float fAbove = 0.0f;
    float fBelow = 0.0f;
    for(int i = 1; i < iDegree; i++)
    {
        // Signed distances of the inner points from the chord are squared over the norm; the
        // largest on each side shifts the chord.
        float fS = fA * pW[i].x + fB * pW[i].y + fK;
        float fDistance = 0.0f;
        if(fS > 0.0f)
            fDistance = fS * fS / fNorm;
        else if(fS < 0.0f)
            fDistance = -(fS * fS / fNorm);
        fAbove = std::max(fAbove, fDistance);
        fBelow = std::min(fBelow, fDistance);
    }
    // Half the spread between where the two shifted chords cross y = 0 bounds the error of the
    // chord's crossing; below 1e-6 counts as flat.
    float fIntercept1 = (fK + fAbove) / -fA;
    float fIntercept2 = (fK + fBelow) / -fA;
    double dError = 0.5 * std::fabs(static_cast<double>(fIntercept1) - static_cast<double>(fIntercept2));
    return dError < 1e-6;
}

// Where the chord from the first to the last point crosses y = 0: (0.2,-1) to (0.4,1) gives 0.3.
float SBezierSegment::computeXIntercept(SVector2D* pW, int iDegree) const
{
    float fDx = pW[iDegree].x - pW[0].x;
    float fDy = pW[iDegree].y - pW[0].y;
    return (fDx * pW[0].y - fDy * pW[0].x) / -fDy;
}

// De Casteljau table: the first entry of each row forms the left piece over [0,fT], and the last
// entries, read from the bottom row up, form the right piece over [fT,1].
void SBezierSegment::evaluateBezierInternal(SVector2D* pW, int iDegree, float fT, SVector2D* pLeft, SVector2D* pRight,
                                            SVector2D& rOut) const
{
    iDegree = std::clamp(iDegree, 0, 5);
    SVector2D svTable[6][6];
    for(int i = 0; i <= iDegree; i++)
        svTable[0][i] = pW[i];
    float fU = 1.0f - fT;
    for(int j = 1; j <= iDegree; j++)
        for(int i = 0; i <= iDegree - j; i++)
            svTable[j][i] = svTable[j - 1][i] * fU + svTable[j - 1][i + 1] * fT;
    for(int j = 0; j <= iDegree; j++)
    {
        if(pLeft)
            pLeft[j] = svTable[j][0];
        if(pRight)
            pRight[j] = svTable[iDegree - j][j];
    }
    rOut = svTable[iDegree][0];
}

// ---------------------------------------------------------------------------
// Copies, edge ids and persistence
// ---------------------------------------------------------------------------

SBezierSegment* SBezierSegment::cloneSelf(float fScale) const
{
    // The caller owns the returned copy; the parent pointer is not copied.
    SBezierSegment* pCopy = new SBezierSegment();
    pCopy->copyFrom(*this, fScale);
    return pCopy;
}

void SBezierSegment::copyFrom(const SBezierSegment& rOther, float fScale)
{
    if(this != &rOther)
    {
        myStart = rOther.myStart;
        myEnd = rOther.myEnd;
        myControl1 = rOther.myControl1;
        myControl2 = rOther.myControl2;
        myStartType = rOther.myStartType;
        myEndType = rOther.myEndType;
        myEdgeId = rOther.myEdgeId;
    }
    // Scaling is about the origin and applies even to a copy onto itself: 2 turns (1,3) into
    // (2,6). Kinds and the edge id are not scaled.
    if(fScale != 1.0f)
    {
        myStart *= fScale;
        myEnd *= fScale;
        myControl1 *= fScale;
        myControl2 *= fScale;
    }
}

void SBezierSegment::saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const
{
    // Kinds are stored as floats, in the same order as the keys.
    const float fValues[10] = {
        myStart.x,    myStart.y,    myEnd.x,      myEnd.y,
        myControl1.x, myControl1.y, myControl2.x, myControl2.y,
        static_cast<float>(myStartType), static_cast<float>(myEndType),
    };
    for(int i = 0; i < 10; i++)
        rItem.setNumProp(g_pcsBezierSegmentKeys[i], fValues[i]);
    // The edge id writes its own properties after the ten numbers.
    myEdgeId.saveToItem(rItem);
}

bool SBezierSegment::loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem)
{
    float fValues[10];
    for(int i = 0; i < 10; i++)
        fValues[i] = rItem.getNumProp(g_pcsBezierSegmentKeys[i]);
    // Points and kinds are set before the edge id loads, so they are replaced even when the result
    // is false.
    myStart.set(fValues[0], fValues[1]);
    myEnd.set(fValues[2], fValues[3]);
    myControl1.set(fValues[4], fValues[5]);
    myControl2.set(fValues[6], fValues[7]);
    myStartType = bezierSegmentKindFromNumber(fValues[8]);
    myEndType = bezierSegmentKindFromNumber(fValues[9]);
    return myEdgeId.loadFromItem(rItem);
}

void SBezierSegment::setEdgeId(int64_t iId)
{
    // The old id is kept so the parent receives both the old and the new one.
    VeltoCore::EdgeId oldId = myEdgeId;
    myEdgeId.setId(iId);
    if(myParent)
        myParent->onChildEdgeIdChanged(oldId, myEdgeId);
}

// ---------------------------------------------------------------------------
// Fitting support
// ---------------------------------------------------------------------------

template <class P>
float SBezierSegment::computeMaxError(const std::vector<P>& rPoints, int iFirst, int iLast, std::vector<float>& rU,
                                      int& rSplitPoint) const
{
    using Rules = TPolylinePointRules<P>;
    auto fnPosition = [&rPoints](int iIndex) -> const SVector2D& {
        return Rules::getPosition(rPoints[static_cast<size_t>(iIndex)]);
    };
    // Starts from the middle index and reports a squared distance, so callers compare it with a
    // squared tolerance.
    rSplitPoint = iFirst + (iLast - iFirst + 1) / 2;
    float fMaxDistance = 0.0f;
    if(iLast > iFirst)
    {
        // The midpoint of the first two points is compared with the curve at the mean of their
        // parameters; a NaN distance is skipped.
        SVector2D svMiddle = (fnPosition(iFirst) + fnPosition(iFirst + 1)) * 0.5f;
        SVector2D svOnCurve;
        evaluate((rU[0] + rU[1]) * 0.5f, svOnCurve);
        float fDistance = svOnCurve.distanceSquaredTo(svMiddle);
        if(!std::isnan(fDistance))
        {
            fMaxDistance = fDistance;
            rSplitPoint = iFirst + 1;
        }
    }
    for(int i = iFirst + 1; i <= iLast - 1; i++)
    {
        SVector2D svOnCurve;
        evaluate(rU[static_cast<size_t>(i - iFirst)], svOnCurve);
        float fDistance = svOnCurve.distanceSquaredTo(fnPosition(i));
        // With >=, a later point at equal error takes the split.
        if(fDistance >= fMaxDistance)
        {
            fMaxDistance = fDistance;
            rSplitPoint = i;
        }
    }
    return fMaxDistance;
}

// Explicit instantiations for the two point types used in fitting.
template float SBezierSegment::computeMaxError<SBrushPoint>(const std::vector<SBrushPoint>&, int, int,
                                                            std::vector<float>&, int&) const;
template float SBezierSegment::computeMaxError<SBezierPoint>(const std::vector<SBezierPoint>&, int, int,
                                                             std::vector<float>&, int&) const;

// Accepts degree 0 to 3 and gives the origin otherwise; the points go into a local copy, so unlike
// the static evaluate the caller's array is left intact.
void evaluteBezier(int iDegree, const SVector2D* pPoints, float fT, SVector2D& rOut)
{
    if(iDegree < 0 || iDegree > 3)
    {
        rOut = SVector2D(0.0f, 0.0f);
        return;
    }
    SVector2D svWork[4];
    for(int i = 0; i <= iDegree; i++)
        svWork[i] = pPoints[i];
    for(int i = 1; i <= iDegree; i++)
        for(int j = 0; j <= iDegree - i; j++)
            svWork[j] = svWork[j] * (1.0f - fT) + svWork[j + 1] * fT;
    rOut = svWork[0];
}

} // namespace VeltoUI
