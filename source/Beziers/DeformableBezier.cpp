/*
 * A cubic segment whose four points are AnimatedPoint values, read at the current tick of the
 * application clock chosen by myClock. When myIsLinear is set, evaluation, tangent and length use
 * only the chord and ignore the handles, and edits re-centre both handles on the chord's midpoint.
 * Edits write non-animated values and report the delta to the owning curve in myCurve. Flattening,
 * length and bounding work go to BezierSegmentMath, and hit tests go to a temporary SBezierSegment
 * snapshot built by getCurrentShape, so one routine serves both segment kinds.
 */
#include "Beziers/DeformableBezier.h"

#include "App/Application.h"
#include "Beziers/BezierSegmentMath.h"
#include "Beziers/FastGeometry.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"

#include <utility>

namespace VeltoUI
{

using VeltoCore::SVector2D;

// Starts curved, on the pausable clock and with no owning curve, so edits notify nobody until a
// curve is set.
DeformableBezier::DeformableBezier() : myIsLinear(false), myClock(ClockPausable), myCurve(nullptr) { }

DeformableBezier::~DeformableBezier()
{
    myEdgeId.clear();
}

// ---------------------------------------------------------------------------
// Points
// ---------------------------------------------------------------------------

int64_t DeformableBezier::readTick() const
{
    // Each call asks the application again, so two calls can return different ticks; callers that
    // need several points at one instant read the tick once.
    return Application::getInstance()->getClockValue(static_cast<ClockType>(myClock));
}

// Samples the animated point at the given tick rather than at the current one.
SVector2D DeformableBezier::readPoint(const AnimatedPoint& rPoint, int64_t iTick) const
{
    SVector2D svValue;
    rPoint.getValue(iTick, svValue);
    return svValue;
}

SVector2D DeformableBezier::readPoint(const AnimatedPoint& rPoint) const
{
    return readPoint(rPoint, readTick());
}

// Reuses the const lookup so the switch exists once; the cast only removes the const that
// std::as_const added.
AnimatedPoint* DeformableBezier::getAnimatedPoint(BezierPointType eType)
{
    return const_cast<AnimatedPoint*>(std::as_const(*this).getAnimatedPoint(eType));
}

// An unknown type yields null, which getPointByType turns into the origin and setPointByType and
// movePointBy ignore.
const AnimatedPoint* DeformableBezier::getAnimatedPoint(BezierPointType eType) const
{
    switch(eType)
    {
    case bptStart: return &myStart;
    case bptControl1: return &myControl1;
    case bptControl2: return &myControl2;
    case bptEnd: return &myEnd;
    default: return nullptr;
    }
}

void DeformableBezier::getPointByType(BezierPointType eType, SVector2D& rOut) const
{
    const AnimatedPoint* pPoint = getAnimatedPoint(eType);
    rOut = pPoint ? readPoint(*pPoint) : SVector2D(0.0f, 0.0f);
}

// Writes the non-animated value only; unlike movePointBy it neither re-centres linear handles nor
// notifies the curve.
void DeformableBezier::setPointByType(BezierPointType eType, const SVector2D& svPoint)
{
    if(AnimatedPoint* pPoint = getAnimatedPoint(eType))
        pPoint->setNonAnimValue(svPoint.x, svPoint.y);
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

void DeformableBezier::ensureIsLinear()
{
    // Only linear segments are touched: both handles move to the chord's midpoint, e.g. start
    // (0,0) and end (4,2) put both at (2,1).
    if(!myIsLinear)
        return;
    const int64_t iTick = readTick();
    SVector2D svMiddle = (readPoint(myStart, iTick) + readPoint(myEnd, iTick)) * 0.5f;
    myControl1.setNonAnimValue(svMiddle.x, svMiddle.y);
    myControl2.setNonAnimValue(svMiddle.x, svMiddle.y);
}

// Only the named point moves; an end does not drag its handle here, unlike
// SBezierSegment::movePointBy.
void DeformableBezier::movePointBy(BezierPointType eType, float fDx, float fDy, bool bNotifyParent,
                                   bool bKeepOppositeHandle)
{
    AnimatedPoint* pPoint = getAnimatedPoint(eType);
    if(!pPoint)
        return;
    SVector2D svMoved = readPoint(*pPoint) + SVector2D(fDx, fDy);
    pPoint->setNonAnimValue(svMoved.x, svMoved.y);
    // Re-centring runs before the notification, so the curve sees this segment's handles already
    // in place.
    ensureIsLinear();
    if(bNotifyParent && myCurve)
        myCurve->onSegmentPointChanged(this, eType, fDx, fDy, bKeepOppositeHandle);
}

// Each animated point applies the matrix itself; linear handles are not re-centred afterwards.
void DeformableBezier::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    myStart.transformBy(rMatrix);
    myControl1.transformBy(rMatrix);
    myControl2.transformBy(rMatrix);
    myEnd.transformBy(rMatrix);
}

// Swapping whole animated points reverses the direction, so t now runs from the old end to the old
// start.
void DeformableBezier::reverse()
{
    std::swap(myStart, myEnd);
    std::swap(myControl1, myControl2);
}

// ---------------------------------------------------------------------------
// Evaluation, flattening and measures
// ---------------------------------------------------------------------------

void DeformableBezier::evaluate(float fT, SVector2D& rOut) const
{
    // Linear segments ignore the handles and place the point at fraction fT of the chord: start
    // (1,1), end (4,5) and fT 0.5 give (2.5,3). A chord shorter than 1e-6 returns the start for
    // every fT.
    if(myIsLinear)
    {
        SVector2D svStart = readPoint(myStart);
        SVector2D svChord = readPoint(myEnd) - svStart;
        float fLength = FastGeometry::fastLength(svChord);
        if(static_cast<double>(fLength) < 1e-6)
            rOut = svStart;
        else
            rOut = svStart + (svChord / fLength) * (fLength * fT);
        return;
    }
    // A local array is needed because the static SBezierSegment::evaluate overwrites the points it
    // is given.
    SVector2D svPoints[4] = { readPoint(myStart), readPoint(myControl1), readPoint(myControl2), readPoint(myEnd) };
    SBezierSegment::evaluate(fT, svPoints, rOut);
}

void DeformableBezier::getTangent(float fT, SVector2D& rOut) const
{
    // A linear segment has the chord's direction as its tangent at every fT.
    if(myIsLinear)
    {
        SVector2D svStart = readPoint(myStart);
        rOut = FastGeometry::fastDirection(readPoint(myEnd) - svStart);
        return;
    }
    SBezierSegment shape;
    shape.setStart(readPoint(myStart));
    shape.setControl1(readPoint(myControl1));
    shape.setControl2(readPoint(myControl2));
    shape.setEnd(readPoint(myEnd));
    shape.getTangent(fT, rOut);
}

// Flattening and its recursive step go through the same BezierSegmentMath calls that
// SBezierSegment uses, passing this segment.
void DeformableBezier::resample(float fTolerance, float fMaxPieceLength, bool bIncludeStart,
                                std::vector<SVector2D>& rPoints, std::vector<SVector2D>* pTangents) const
{
    BezierSegmentMath::resample(*this, fTolerance, fMaxPieceLength, bIncludeStart, rPoints, pTangents);
}

void DeformableBezier::resampleSingleBezierRecursive(float fT0, float fT1, float fToleranceSquared,
                                                     float fMaxPieceLengthSquared, std::vector<SVector2D>& rPoints,
                                                     std::vector<SVector2D>* pTangents, int iDepth) const
{
    BezierSegmentMath::resampleRange(*this, fT0, fT1, fToleranceSquared, fMaxPieceLengthSquared, rPoints, pTangents,
                                     iDepth);
}

float DeformableBezier::getLength(float fTolerance, float fMaxPieceLength) const
{
    // Linear length is the chord length; a curved segment is flattened with the given tolerance
    // and maximum piece length.
    if(myIsLinear)
    {
        SVector2D svStart = readPoint(myStart);
        return FastGeometry::fastLength(readPoint(myEnd) - svStart);
    }
    return BezierSegmentMath::flattenedLength(*this, fTolerance, fMaxPieceLength);
}

float DeformableBezier::computeDistancesOnPiecewiseLinear(std::vector<SVector2D>& rPoints) const
{
    return BezierSegmentMath::polylineLength(rPoints);
}

void DeformableBezier::getBBox(VeltoCore::TRect2D<float>& rOut) const
{
    // One tick serves all four points so the box matches a single instant; it covers the control
    // points, not only the curve.
    const int64_t iTick = readTick();
    SVector2D svStart = readPoint(myStart, iTick);
    rOut = VeltoCore::TRect2D<float>(svStart.x, svStart.y, 0.0f, 0.0f);
    BezierSegmentMath::includePoint(rOut, readPoint(myEnd, iTick));
    BezierSegmentMath::includePoint(rOut, readPoint(myControl1, iTick));
    BezierSegmentMath::includePoint(rOut, readPoint(myControl2, iTick));
}

// ---------------------------------------------------------------------------
// Nearest point
// ---------------------------------------------------------------------------

void DeformableBezier::getCurrentShape(SBezierSegment& rOut) const
{
    const int64_t iTick = readTick();
    rOut.setStart(readPoint(myStart, iTick));
    rOut.setControl1(readPoint(myControl1, iTick));
    rOut.setControl2(readPoint(myControl2, iTick));
    rOut.setEnd(readPoint(myEnd, iTick));
    // Both end kinds follow myIsLinear, so the snapshot is treated as a straight chord exactly
    // when this segment is linear.
    const int iKind = myIsLinear ? VeltoCore::BezierPointCurveLinear : VeltoCore::BezierPointCurveSmooth;
    rOut.setStartType(iKind);
    rOut.setEndType(iKind);
}

// Hit tests run on a fresh snapshot, so they see the points at the current tick.
bool DeformableBezier::findVertexClosestTo(const SVector2D& svPoint, float fMaxDistance, SVector2D& rOutPoint,
                                           BezierPointType& rOutType) const
{
    SBezierSegment shape;
    getCurrentShape(shape);
    return shape.findVertexClosestTo(svPoint, fMaxDistance, rOutPoint, rOutType);
}

void DeformableBezier::findPointClosestTo(const SVector2D& svPoint, SVector2D& rOutPoint, float* pOutT) const
{
    SBezierSegment shape;
    getCurrentShape(shape);
    shape.findPointClosestTo(svPoint, rOutPoint, pOutT);
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

DeformableBezier* DeformableBezier::cloneSelf(float fScale) const
{
    // The caller owns the returned copy; copyFrom does not copy myCurve, so the clone starts with
    // no owning curve.
    DeformableBezier* pCopy = new DeformableBezier();
    pCopy->copyFrom(*this, fScale);
    return pCopy;
}

void DeformableBezier::copyFrom(const DeformableBezier& rOther, float)
{
    // A copy onto itself does nothing.
    if(this == &rOther)
        return;
    myStart = rOther.myStart;
    myEnd = rOther.myEnd;
    myControl1 = rOther.myControl1;
    myControl2 = rOther.myControl2;
    myIsLinear = rOther.myIsLinear;
    myClock = rOther.myClock;
    myEdgeId = rOther.myEdgeId;
}

} // namespace VeltoUI
