#pragma once
// A path of cubic segments: an ordered list of owned segments that share
// their anchors (segment i's end lies on segment i + 1's start), open or
// closed, with the flags a curve collection uses to draw and classify it.
// The editing operations keep neighbouring segments consistent when a point
// moves, an edge is split, a point is deleted or an anchor changes kind.
//
// Built for three segment classes (explicitly instantiated in the source):
// - SBezierSegment: the full member; segments know the curve as their parent
//   and report moves and edge-id changes to it.
// - SAnimBezierSegment: animation paths; the curve records itself as each
//   segment's owner, so segments report nothing, and segments save and load
//   no geometry (paths are rebuilt from their definitions).
// - DeformableBezier: segments whose points are animated. Every operation
//   reads their points at the current tick of their clock; they store edge
//   ids without reporting them, keep one linear flag instead of anchor kinds
//   (a dragged handle always turns the opposite one; convertPoint only
//   realigns linear handles), are never made linear by addLinear, save as
//   empty children and load as default segments. ensurePointsClosed does
//   nothing; splitEdge and deletePoint hand moving anchors on whole.
//
// Sections of the source: construction and building; copies; editing; edge
// ids; queries; polyline conversion; persistence and the curve reader.

#include "Beziers/BezierPointType.h"
#include "Beziers/SBezierPoint.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/BezierPointCurveType.h"
#include "VeltoCore/EdgeId.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"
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

class SBezierSegment;
class SAnimBezierSegment;
class DeformableBezier;

template <class T>
class TBezierCurveCollection;

template <class T>
class TBezierCurve
{
public:
    // Open, no segments, material 0, no parent, every flag false, the four
    // arrow multipliers 1.
    TBezierCurve();
    virtual ~TBezierCurve();

    TBezierCurve(const TBezierCurve&) = delete;
    // Replaces the segments by plain copies of the other's (times included on
    // animation segments; points, animations, clock and ids on deformable
    // ones). The copies get no parent, and the curve's own
    // flags, material and arrows are not copied. Self-assignment keeps all.
    TBezierCurve& operator=(const TBezierCurve& rOther);

    // ---- Construction and building ----
    void clear() { clearSegments(); }
    // Deletes every segment; flags, material and arrows stay.
    void clearSegments();

    int getNumSegments() const { return static_cast<int>(mySegments.size()); }
    // The segment at the index, or null outside the list.
    T* getSegment(int iIndex) const;
    // The position of the segment in this curve, or -1.
    int getSegmentIndex(const T* pSegment) const;

    // New segments are appended with this curve as parent (owner). Their edge
    // id: the given one when above 0, else the collection's next id when the
    // curve is in a collection, else cleared.
    T* addSegment();
    T* addLinear(const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svEnd, int64_t iEdgeId);
    T* addBezier(const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svControl1,
                 const VeltoCore::SVector2D& svControl2, const VeltoCore::SVector2D& svEnd, bool bIsLinear,
                 int64_t iEdgeId);
    // Inserts before position iIndex (clamped into 0..count).
    T* insertBezier(int iIndex, const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svControl1,
                    const VeltoCore::SVector2D& svControl2, const VeltoCore::SVector2D& svEnd, bool bIsLinear,
                    int64_t iEdgeId);
    T* insertLinear(int iIndex, const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svEnd,
                    int64_t iEdgeId);
    // Takes ownership (null does nothing); the segment's edge id stays.
    void addExistingSegment(T* pSegment);

    // ---- Copies ----
    // Appends copies of the other's segments; in a collection, a copy whose
    // edge is already in this curve gets a fresh id. Appending a curve to
    // itself doubles it.
    void append(const TBezierCurve& rOther);
    // A new curve (owned by the caller, no collection) with this curve's flags,
    // material, arrows and scaled copies of its segments.
    TBezierCurve* cloneSelf(float fScale) const;
    // Replaces segments, flags, material and arrows by scaled copies of the
    // other's (not its collection). Safe on itself.
    void copyFrom(const TBezierCurve& rOther, float fScale);

    // ---- Editing (segments not in this curve and unknown types do nothing) ----
    // Told by a segment that moved its point: carries the shared anchor and
    // the neighbour's handle along, or turns the opposite handle of a smooth
    // anchor by the dragged handle's turn.
    void onSegmentPointChanged(T* pSegment, BezierPointType eType, float fDx, float fDy, bool bKeepOppositeHandle);
    // Splits the segment at t (clamped into [0, 1]); the second half is
    // inserted after it. In a collection both halves get split edge ids.
    void splitEdge(T* pSegment, float fT);
    // Removes an anchor (types 0 and 3) by merging the two segments that share
    // it. Deleting an anchor of the only segment removes that segment and
    // leaves the curve empty; the curve itself is never destroyed here (its
    // holder or collection removes empty curves). Returns true when a
    // segment was removed.
    bool deletePoint(T* pSegment, BezierPointType eType);
    // Sets the kind of an anchor on both segments that share it.
    void convertPoint(T* pSegment, BezierPointType eType, VeltoCore::BezierPointCurveType eKind);
    void reverse();
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);
    // On a closed curve of two or more segments whose ends are more than one
    // unit apart: moves the last end onto the first start, or appends a
    // closing linear segment.
    void ensurePointsClosed(bool bMoveEnd);
    // Four linear segments with edge ids 1 to 4; isClosed is not changed.
    void makeIntoRectangle(float fX, float fY, float fWidth, float fHeight);
    // Passed on to deformable segments; nothing for the others.
    void onTimerTick(int64_t iTick);

    // ---- Edge ids ----
    void onChildEdgeIdChanged(const VeltoCore::EdgeId& rOld, const VeltoCore::EdgeId& rCurrent);
    // The collection's next id, or 0 outside a collection.
    int64_t getNextId();
    // The largest numeric edge id of the segments (0 when none).
    int64_t getMaxId() const;
    void setEdgeSourceIds(int64_t iSourceElemId);
    // Segment i gets the text <prefix>c<i>; numeric ids become 0, source ids
    // stay; nothing is reported.
    void resetEdgeIdsWithString(const char* pcsPrefix);
    T* findSegmentByEdgeId(const VeltoCore::EdgeId& rId) const;

    // ---- Flags ----
    void setIsClosed(bool bValue) { myIsClosed = bValue; }
    bool getIsClosed() const { return myIsClosed; }
    void setMaterialId(int64_t iId) { myMaterialId = iId; }
    int64_t getMaterialId() const { return myMaterialId; }
    void setParent(TBezierCurveCollection<T>* pParent) { myParent = pParent; }
    TBezierCurveCollection<T>* getParent() const { return myParent; }
    void setIsBackground(bool bValue) { myIsBackground = bValue; }
    bool getIsBackground() const { return myIsBackground; }
    void setIsHole(bool bValue) { myIsHole = bValue; }
    bool getIsHole() const { return myIsHole; }
    void setIsStartArrowEnabled(bool bValue) { myStartArrowEnabled = bValue; }
    bool getIsStartArrowEnabled() const { return myStartArrowEnabled; }
    void setIsEndArrowEnabled(bool bValue) { myEndArrowEnabled = bValue; }
    bool getIsEndArrowEnabled() const { return myEndArrowEnabled; }
    void setStartArrowParms(float fLengthMult, float fWidthMult)
    {
        myStartArrowLengthMult = fLengthMult;
        myStartArrowWidthMult = fWidthMult;
    }
    void setEndArrowParms(float fLengthMult, float fWidthMult)
    {
        myEndArrowLengthMult = fLengthMult;
        myEndArrowWidthMult = fWidthMult;
    }
    float getStartArrowLengthMult() const { return myStartArrowLengthMult; }
    float getStartArrowWidthMult() const { return myStartArrowWidthMult; }
    float getEndArrowLengthMult() const { return myEndArrowLengthMult; }
    float getEndArrowWidthMult() const { return myEndArrowWidthMult; }

    // ---- Queries ----
    // Sum of the segments' lengths, flattened with tolerance 1 into pieces of
    // at most 1 unit; 0 for no segments.
    float getLength() const;
    // The whole curve flattened (both lists emptied first); neighbouring
    // segments share one point. A maximum of 0 or less sets no limit.
    void resampleCurves(float fTolerance, float fMaxPieceLength, std::vector<VeltoCore::SVector2D>& rPoints,
                        std::vector<VeltoCore::SVector2D>* pTangents) const;
    // The union of the segments' control-point boxes; untouched without segments.
    void getBBox(VeltoCore::TRect2D<float>& rOut) const;
    // The segment holding the nearest point (the earlier on ties), or null
    // without segments (rOutPoint then unwritten; pOutT and pOutIndex read 0).
    T* findPointClosestTo(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOutPoint, float* pOutT,
                          int* pOutIndex) const;
    // The segment whose anchor is nearest within the limit (see
    // SBezierSegment::findVertexClosestTo), or null.
    T* findVertexClosestTo(const VeltoCore::SVector2D& svPoint, float fMaxDistance, VeltoCore::SVector2D& rOutPoint,
                           BezierPointType& rOutType) const;

    // ---- Polyline conversion ----
    // One point per anchor: n + 1 points for n segments.
    void toPolyline(TPolyline2D<SBezierPoint>& rOut) const;
    // Segments between consecutive points; a closed curve's end is moved onto
    // its start when they are more than one unit apart.
    void fromPolyline(const TPolyline2D<SBezierPoint>& rIn, bool bIsClosed);

    // ---- Curve fitting (SBezierSegment curves; P is SBrushPoint or SBezierPoint) ----
    // Replaces the segments by a piecewise cubic fit of the positions, every
    // point within fTolerance of the result: smooth segments (both anchor
    // kinds 0) meeting with opposite handles, first to last; in a collection
    // each takes the collection's next edge id. The polyline loses its
    // near-duplicate points first (removeCoincident 1e-6), so the caller's
    // list changes. Two points give one linear segment with edge id 1 (and
    // leave isClosed alone); fewer, an empty curve. Otherwise isClosed becomes
    // bIsClosed and a closed fit's last end is moved onto its first start.
    // The scratch lists below are reused: one fit at a time per curve.
    template <class P>
    void fitBezierFromPoints(TPolyline2D<P>& rPoints, float fTolerance, bool bIsClosed);
    // Fits points first..last: tHat1 is the unit tangent leaving the first
    // point, tHat2 the one leaving the last point backwards, fError a squared
    // distance. Splits at the worst point until each piece fits; works from a
    // stack of its own, so long strokes cannot exhaust the call stack.
    template <class P>
    void fitBezierRecursive(const TPolyline2D<P>& rPoints, int iFirst, int iLast, const VeltoCore::SVector2D& svTHat1,
                            const VeltoCore::SVector2D& svTHat2, float fError);
    // Chord-length parameters of points first..last, from 0 to 1.
    template <class P>
    void chordLengthParameterize(const TPolyline2D<P>& rPoints, int iFirst, int iLast, std::vector<float>& rU);
    // The least-squares cubic through the end points with its handles along
    // the given tangents (a third of the chord when the fit gives a handle
    // that is not positive).
    template <class P>
    void generateBezier(const TPolyline2D<P>& rPoints, int iFirst, int iLast, const std::vector<float>& rU,
                        const VeltoCore::SVector2D& svTHat1, const VeltoCore::SVector2D& svTHat2, SBezierSegment& rOut);
    // One Newton step per point towards its nearest parameter on the candidate.
    template <class P>
    void reparameterize(const TPolyline2D<P>& rPoints, int iFirst, int iLast, std::vector<float>& rU,
                        SBezierSegment& rCandidate, std::vector<float>& rUPrime);
    // One Newton step from u towards the parameter of the point nearest to p;
    // u itself when the step is not defined (zero denominator).
    float doNewtonRaphsonRootFind(const SBezierSegment& rCandidate, const VeltoCore::SVector2D& svPoint, float fU) const;

    // ---- Persistence and the curve reader ----
    // Writes the flags, material and arrows ("bezIsClosed" ... "bezEndArrow-
    // WidthMult"), then one "bezSegment" child per segment.
    void saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const;
    // Replaces the segments by those of the item's children (whatever their
    // names) and reads the flags and material; absent keys read false or 0.
    // The arrow settings are read only when the item has "bezStartArrowEnabled",
    // otherwise they stay as they were.
    void loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem);
    // Builds the curve from the "ResourceCurves" item with the id (see
    // CurveType). False, with a log line and the curve unchanged, when there
    // is no such item, its kind is not one of the names, or its lists are too
    // short or do not match (fewer than two points, X and Y lists of different
    // lengths, a Bezier list that is not one anchor plus whole triples). A
    // definition without a kind reads as "curveLinear1D". The curve's flags are
    // not touched; segments get edge ids as any added segment does.
    bool loadFromItem(const char* pcsId);

private:
    void attachSegment(T* pSegment);
    void assignNewEdgeId(T* pSegment, int64_t iEdgeId);
    T* makeSegment(const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svControl1,
                   const VeltoCore::SVector2D& svControl2, const VeltoCore::SVector2D& svEnd, bool bIsLinear,
                   int64_t iEdgeId);
    void copyFlagsFrom(const TBezierCurve& rOther);
    int getPreviousIndex(int iIndex) const;
    int getNextIndex(int iIndex) const;
    // Turns the neighbour's handle about the anchor by the turn that the moved
    // handle made.
    void turnOppositeHandle(const VeltoCore::SVector2D& svAnchor, const VeltoCore::SVector2D& svMovedHandle, float fDx,
                            float fDy, T* pNeighbour, BezierPointType eOppositeType);

    bool myIsClosed;
    std::vector<T*> mySegments;
    int64_t myMaterialId;
    TBezierCurveCollection<T>* myParent;
    bool myIsBackground;
    bool myIsHole;
    bool myStartArrowEnabled;
    float myStartArrowLengthMult;
    float myStartArrowWidthMult;
    bool myEndArrowEnabled;
    float myEndArrowLengthMult;
    float myEndArrowWidthMult;
    // Scratch lists of curve fitting, kept between fits.
    std::vector<VeltoCore::SVector2D> myA1;
    std::vector<VeltoCore::SVector2D> myA2;
    std::vector<float> myUPrime;
    std::vector<float> myU;
};

extern template class TBezierCurve<SBezierSegment>;
extern template class TBezierCurve<SAnimBezierSegment>;
extern template class TBezierCurve<DeformableBezier>;

} // namespace VeltoUI
