#pragma once
// One cubic segment of a bezier curve: two anchors, two handles, the kind of
// each anchor, the edge identity and a back link to the curve that owns it.
// It evaluates, measures and flattens itself, finds the point nearest to a
// position and saves itself into a named resource item.
//
// Invariant kept by every editing operation: an anchor of linear kind (2) has
// its handle on the chord, one third of the way to the other anchor.
//
// Sections of the source: points and editing; evaluation; flattening and
// length; nearest point; copies, edge ids and persistence.

#include "Beziers/BezierPointType.h"
#include "Beziers/BezierSegmentMath.h"
#include "VeltoCore/BezierPointCurveType.h"
#include "VeltoCore/EdgeId.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/TRect2D.h"

#include <cstdint>
#include <vector>

namespace VeltoCore
{
class SString;
template <class K, class KS>
class TResourceItem;
} // namespace VeltoCore

namespace VeltoUI
{

template <class T>
class TBezierCurve;

class SBezierSegment
{
public:
    // All points at the origin, both anchors smooth, a cleared edge id, no parent.
    SBezierSegment();
    virtual ~SBezierSegment();

    // Segments are copied with copyFrom or cloneSelf, never implicitly: a plain
    // copy would share the back link to the owning curve.
    SBezierSegment(const SBezierSegment&) = delete;
    SBezierSegment& operator=(const SBezierSegment&) = delete;

    // A new segment of the same class: copyFrom (this, fScale), no parent.
    virtual SBezierSegment* cloneSelf(float fScale) const;
    // Copies the points, the kinds and the edge id (not the parent); with a
    // scale other than 1 every coordinate is then multiplied by it.
    virtual void copyFrom(const SBezierSegment& rOther, float fScale);
    // Saved form: the eight coordinates and two kinds as numbers ("bezcvStartX"
    // ... "bezcvEndType"), then the edge id's keys.
    virtual void saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const;
    // Keys found nowhere read 0. Answers what the edge id's load answers
    // (false when the item names no edge).
    virtual bool loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem);

    // ---- Points (stored as given: no realignment, no curve is told) ----
    void setStart(float fX, float fY) { myStart.set(fX, fY); }
    void setEnd(float fX, float fY) { myEnd.set(fX, fY); }
    void setControl1(float fX, float fY) { myControl1.set(fX, fY); }
    void setControl2(float fX, float fY) { myControl2.set(fX, fY); }
    void setStart(const VeltoCore::SVector2D& svPoint) { myStart = svPoint; }
    void setEnd(const VeltoCore::SVector2D& svPoint) { myEnd = svPoint; }
    void setControl1(const VeltoCore::SVector2D& svPoint) { myControl1 = svPoint; }
    void setControl2(const VeltoCore::SVector2D& svPoint) { myControl2 = svPoint; }
    const VeltoCore::SVector2D& getStart() const { return myStart; }
    const VeltoCore::SVector2D& getEnd() const { return myEnd; }
    const VeltoCore::SVector2D& getControl1() const { return myControl1; }
    const VeltoCore::SVector2D& getControl2() const { return myControl2; }

    // The addressed point; (0, 0) for a value outside 0..3.
    void getPointByType(BezierPointType eType, VeltoCore::SVector2D& rOut) const;
    // Stores the addressed point; nothing for a value outside 0..3.
    void setPointByType(BezierPointType eType, const VeltoCore::SVector2D& svPoint);

    // Anchor kinds (BezierPointCurveType values; any int is kept as read).
    int getStartType() const { return myStartType; }
    int getEndType() const { return myEndType; }
    void setStartType(int iType) { myStartType = iType; }
    void setEndType(int iType) { myEndType = iType; }

    // ---- Editing ----
    // Both anchors linear, handles put on the chord.
    void makeLinear();
    // Puts the handle of each linear anchor on the chord (one third from it).
    void ensureIsLinear();
    // Moves a point by (dx, dy); an anchor carries its own handle. Then the
    // linear handles are realigned and, with bNotifyParent, the owning curve
    // moves the shared anchor and the neighbour's handle along.
    void movePointBy(BezierPointType eType, float fDx, float fDy, bool bNotifyParent, bool bKeepOppositeHandle);
    // Exchanges start and end, control1 and control2; the kinds stay in place.
    void reverse();
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);

    // ---- Evaluation ----
    // The point at parameter t (not clamped). A segment with both anchors
    // linear runs along its chord at uniform speed.
    void evaluate(float fT, VeltoCore::SVector2D& rOut) const;
    // The cubic of the four given points at t. The array is working storage:
    // it is overwritten with intermediate points, the result in its first entry.
    static void evaluate(float fT, VeltoCore::SVector2D* pPoints, VeltoCore::SVector2D& rOut);
    // The largest squared distance between the points first..last and this
    // segment at their parameters u (u[0] belongs to point first), and in
    // rSplitPoint the point where it occurs (the later one on ties). The
    // midpoint of the first two points, against the segment halfway between
    // their parameters, counts for point first + 1. Used by curve fitting on
    // brush and Bezier points.
    template <class P>
    float computeMaxError(const std::vector<P>& rPoints, int iFirst, int iLast, std::vector<float>& rU,
                          int& rSplitPoint) const;

    // The unit tangent at t; (0, 0) where the derivative vanishes.
    void getTangent(float fT, VeltoCore::SVector2D& rOut) const;
    // The box of the four control points (not the tight box of the curve).
    void getBBox(VeltoCore::TRect2D<float>& rOut) const;

    // ---- Flattening and length ----
    // The length of the flattening (fast lengths); the chord's for a linear
    // segment. Both limits are squared as given, so a negative maximum limits
    // pieces like its absolute value.
    float getLength(float fTolerance, float fMaxPieceLength) const;
    // Appends the flattened segment to rPoints (and one unit tangent per point
    // to pTangents when given). A maximum piece length of 0 or less sets no
    // limit. Neither list is cleared. A segment is cut into at most
    // 2^theMaxFlattenDepth pieces, whatever the tolerance or coordinates.
    void resample(float fTolerance, float fMaxPieceLength, bool bIncludeStart, std::vector<VeltoCore::SVector2D>& rPoints,
                  std::vector<VeltoCore::SVector2D>* pTangents) const;
    // The recursive step: appends the piece ends of [t0, t1] (not t0 itself).
    void resampleSingleBezierRecursive(float fT0, float fT1, float fToleranceSquared, float fMaxPieceLengthSquared,
                                       std::vector<VeltoCore::SVector2D>& rPoints,
                                       std::vector<VeltoCore::SVector2D>* pTangents, int iDepth = 0) const;
    // Summed fast lengths between consecutive points; 0 for fewer than two.
    float computeDistancesOnPiecewiseLinear(std::vector<VeltoCore::SVector2D>& rPoints) const;

    static constexpr int theMaxFlattenDepth = BezierSegmentMath::MaxFlattenDepth;

    // ---- Nearest point ----
    // The nearer anchor (the start on a tie) is always written; the answer is
    // true when fMaxDistance is 0 or less, FLT_MAX, or reaches that anchor.
    bool findVertexClosestTo(const VeltoCore::SVector2D& svPoint, float fMaxDistance, VeltoCore::SVector2D& rOutPoint,
                             BezierPointType& rOutType) const;
    // The point of the segment nearest to svPoint, and its parameter.
    void findPointClosestTo(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOutPoint, float* pOutT) const;
    // The parameter in [0, 1] of the point nearest to svPoint. Points on the
    // curve are found within a few thousandths of a unit.
    float findPositionClosestTo(const VeltoCore::SVector2D& svPoint) const;

    // Steps of the nearest-point search on the quintic whose roots are the
    // parameters where the distance to the point is stationary.
    void convertToBezierForm(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D* pW) const;
    // Writes at most iMaxRoots (at most 5) roots; returns how many.
    int findRootsInternal(VeltoCore::SVector2D* pW, int iDegree, float* pRoots, int iDepth, int iMaxRoots = 5) const;
    int computeCrossingCount(VeltoCore::SVector2D* pW, int iDegree) const;
    bool isControlPolygonFlatEnough(VeltoCore::SVector2D* pW, int iDegree) const;
    float computeXIntercept(VeltoCore::SVector2D* pW, int iDegree) const;
    void evaluateBezierInternal(VeltoCore::SVector2D* pW, int iDegree, float fT, VeltoCore::SVector2D* pLeft,
                                VeltoCore::SVector2D* pRight, VeltoCore::SVector2D& rOut) const;

    // ---- Edge id and parent ----
    const VeltoCore::EdgeId& getEdgeId() const { return myEdgeId; }
    VeltoCore::EdgeId& getEdgeId() { return myEdgeId; }
    // Sets the numeric id (a text stays) and tells the parent curve.
    void setEdgeId(int64_t iId);

    TBezierCurve<SBezierSegment>* getParent() const { return myParent; }
    void setParent(TBezierCurve<SBezierSegment>* pParent) { myParent = pParent; }

private:
    // Moves the parameter of a found root onto the true stationary point of the
    // distance (Newton steps in double), so that float round-off in the
    // quintic does not cost accuracy on large coordinates.
    double polishRoot(const VeltoCore::SVector2D& svPoint, double dT) const;

protected:
    VeltoCore::SVector2D myStart;
    VeltoCore::SVector2D myEnd;
    VeltoCore::SVector2D myControl1;
    VeltoCore::SVector2D myControl2;
    int myStartType;
    int myEndType;
    VeltoCore::EdgeId myEdgeId;
    TBezierCurve<SBezierSegment>* myParent;
};

// The point at t of a Bezier of degree 0 to 3 with the given degree + 1
// control points (de Casteljau); degree 0 gives the first point. A degree
// outside 0..3 gives (0, 0).
void evaluteBezier(int iDegree, const VeltoCore::SVector2D* pPoints, float fT, VeltoCore::SVector2D& rOut);

} // namespace VeltoUI
