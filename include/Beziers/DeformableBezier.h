#pragma once
// A cubic segment whose four points move by themselves: each is an animated
// point, so a shape made of such segments morphs point by point while the
// curve code flattens, measures and hit-tests it at the current moment.
//
// Time: every point is read at the current tick of the segment's clock (clock
// 1, the one that stops while a pausing layer shows), copied under the
// application's clock mutex; the mutex is never held while a point is
// evaluated. evaluate, getTangent and getLength read the tick afresh for each
// point; getPointByType, getBBox and the nearest-point queries read it once.
//
// Differences from SBezierSegment: one linear flag for the whole segment (no
// anchor kinds); a linear segment keeps both handles at the chord's midpoint;
// moving an anchor leaves its handle in place; copies are never scaled; there
// is no saved form (curves save one empty child per segment and load default
// segments back).

#include "Animation/AnimatedPoint.h"
#include "Beziers/BezierPointType.h"
#include "VeltoCore/EdgeId.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

#include <cstdint>
#include <vector>

namespace VeltoUI
{

class SBezierSegment;
template <class T>
class TBezierCurve;

class DeformableBezier
{
public:
    // All four points at rest at the origin, not linear, clock 1, a cleared
    // edge id, no curve.
    DeformableBezier();
    virtual ~DeformableBezier();

    // Copied with copyFrom or cloneSelf only: a plain copy would share the
    // back link to the curve.
    DeformableBezier(const DeformableBezier&) = delete;
    DeformableBezier& operator=(const DeformableBezier&) = delete;

    // ---- Points (set at rest: any animation on the point is dropped) ----
    void setStart(float fX, float fY) { myStart.setNonAnimValue(fX, fY); }
    void setEnd(float fX, float fY) { myEnd.setNonAnimValue(fX, fY); }
    void setControl1(float fX, float fY) { myControl1.setNonAnimValue(fX, fY); }
    void setControl2(float fX, float fY) { myControl2.setNonAnimValue(fX, fY); }
    void setStart(const VeltoCore::SVector2D& svPoint) { setStart(svPoint.x, svPoint.y); }
    void setEnd(const VeltoCore::SVector2D& svPoint) { setEnd(svPoint.x, svPoint.y); }
    void setControl1(const VeltoCore::SVector2D& svPoint) { setControl1(svPoint.x, svPoint.y); }
    void setControl2(const VeltoCore::SVector2D& svPoint) { setControl2(svPoint.x, svPoint.y); }
    // The anchors themselves, for animating them.
    AnimatedPoint* getStart() { return &myStart; }
    AnimatedPoint* getEnd() { return &myEnd; }
    // Any of the four points (null for a type outside 0..3).
    AnimatedPoint* getAnimatedPoint(BezierPointType eType);
    const AnimatedPoint* getAnimatedPoint(BezierPointType eType) const;

    // The point at the current tick; (0, 0) for a type outside 0..3.
    void getPointByType(BezierPointType eType, VeltoCore::SVector2D& rOut) const;
    // Sets the point at rest; nothing for a type outside 0..3.
    void setPointByType(BezierPointType eType, const VeltoCore::SVector2D& svPoint);

    // Stores the flag only; ensureIsLinear moves the handles.
    void setIsLinear(bool bValue) { myIsLinear = bValue; }
    bool getIsLinear() const { return myIsLinear; }
    int getClock() const { return myClock; }

    // ---- Editing ----
    // When linear: both handles at rest at the chord's midpoint.
    void ensureIsLinear();
    // Moves only the addressed point (an anchor's handle stays), realigns a
    // linear segment and, with bNotifyParent, lets the curve carry the shared
    // anchor or the opposite handle along.
    void movePointBy(BezierPointType eType, float fDx, float fDy, bool bNotifyParent, bool bKeepOppositeHandle);
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);
    // Exchanges start and end, control1 and control2, animations included.
    void reverse();
    void onTimerTick(int64_t) { }

    // ---- Evaluation, flattening and measures ----
    // Linear: along the chord at uniform speed. Otherwise the cubic.
    void evaluate(float fT, VeltoCore::SVector2D& rOut) const;
    // The unit tangent; (0, 0) where it vanishes.
    void getTangent(float fT, VeltoCore::SVector2D& rOut) const;
    // Appends the flattened segment (see SBezierSegment::resample); at most
    // 2^16 pieces.
    void resample(float fTolerance, float fMaxPieceLength, bool bIncludeStart, std::vector<VeltoCore::SVector2D>& rPoints,
                  std::vector<VeltoCore::SVector2D>* pTangents) const;
    void resampleSingleBezierRecursive(float fT0, float fT1, float fToleranceSquared, float fMaxPieceLengthSquared,
                                       std::vector<VeltoCore::SVector2D>& rPoints,
                                       std::vector<VeltoCore::SVector2D>* pTangents, int iDepth = 0) const;
    // The chord when linear; otherwise the flattened length, both limits
    // squared as given (a maximum of -1 limits pieces to 1 unit).
    float getLength(float fTolerance, float fMaxPieceLength) const;
    float computeDistancesOnPiecewiseLinear(std::vector<VeltoCore::SVector2D>& rPoints) const;
    // The box of the four points at one tick.
    void getBBox(VeltoCore::TRect2D<float>& rOut) const;

    // ---- Nearest point, at the current tick ----
    // As SBezierSegment::findVertexClosestTo and findPointClosestTo.
    bool findVertexClosestTo(const VeltoCore::SVector2D& svPoint, float fMaxDistance, VeltoCore::SVector2D& rOutPoint,
                             BezierPointType& rOutType) const;
    void findPointClosestTo(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOutPoint, float* pOutT) const;
    // The segment as it stands now, as a plain segment (both anchors linear
    // when this one is linear).
    void getCurrentShape(SBezierSegment& rOut) const;

    // ---- Copies, edge id and curve ----
    // A new segment given copyFrom (this, scale); no curve; owned by the caller.
    DeformableBezier* cloneSelf(float fScale) const;
    // Copies the four points whole (animations included), the flag, the clock
    // and the edge id; not the curve link. The scale is not applied.
    void copyFrom(const DeformableBezier& rOther, float fScale);

    const VeltoCore::EdgeId& getEdgeId() const { return myEdgeId; }
    VeltoCore::EdgeId& getEdgeId() { return myEdgeId; }
    TBezierCurve<DeformableBezier>* getCurve() const { return myCurve; }
    void setCurve(TBezierCurve<DeformableBezier>* pCurve) { myCurve = pCurve; }

private:
    // The current tick of the segment's clock.
    int64_t readTick() const;
    VeltoCore::SVector2D readPoint(const AnimatedPoint& rPoint) const;
    VeltoCore::SVector2D readPoint(const AnimatedPoint& rPoint, int64_t iTick) const;

    AnimatedPoint myStart;
    AnimatedPoint myEnd;
    AnimatedPoint myControl1;
    AnimatedPoint myControl2;
    bool myIsLinear;
    int myClock;
    VeltoCore::EdgeId myEdgeId;
    TBezierCurve<DeformableBezier>* myCurve;
};

} // namespace VeltoUI
