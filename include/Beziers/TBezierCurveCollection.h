#pragma once
// A drawing's set of curves: an ordered list of owned curves with one edge-id
// counter. It is the unit that is copied, merged, transformed, hit-tested,
// saved and loaded, and the place where the shape builders put the curves
// they make. A collection may belong to a polygon collection, which then owns
// the counter that matters (ids stay unique across all its polygons).
//
// Edge ids. Numeric ids are unique within a curve; across curves they may
// repeat on purpose: every shape builder gives its segments fixed ids (two
// ellipses both have segments 1 to 4), and copies and merges keep the ids of
// their source, because saved drawings and editing tools refer to segments by
// id. What the counter guarantees is that getNextId never hands out an id in
// use: maxId is raised by every id given to a segment (SBezierSegment curves
// report them as they are set; the builders report theirs in every member),
// by merges and by loading (a missing or too small saved "maxId" is raised to
// the largest loaded id).
//
// Built for SBezierSegment, SAnimBezierSegment and DeformableBezier
// (explicitly instantiated in the source).
//
// Sections of the source: ownership; edge ids; copies; queries; edits over
// all curves; persistence; shape builders.

#include "Beziers/BezierPointType.h"
#include "Beziers/CornerType.h"
#include "VeltoCore/EdgeId.h"
#include "VeltoCore/IBaseObject.h"
#include "VeltoCore/OrientationType.h"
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
class TBezierCurve;
template <class T>
class TBezierPolygonCollection;

template <class T>
class TBezierCurveCollection : public VeltoCore::IBaseObject
{
public:
    using ResourceItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;

    // Empty, no parent, maxId 0.
    TBezierCurveCollection();
    ~TBezierCurveCollection() override;

    TBezierCurveCollection(const TBezierCurveCollection&) = delete;
    TBezierCurveCollection& operator=(const TBezierCurveCollection&) = delete;

    // ---- Ownership ----
    // Deletes every curve and sets maxId to 0; the parent stays.
    void clear();
    // A new empty curve owned by this collection, appended at the end.
    TBezierCurve<T>* addNewCurve(bool bIsClosed);
    // Takes ownership, at the front or the end; maxId is not changed. A curve
    // that already belongs to a collection (this one included) is refused
    // with a log line and stays where it is; null does nothing. Answers
    // whether the curve was taken.
    bool addCurve(TBezierCurve<T>* pCurve, bool bAtFront);
    // Deletes the curve when it is in the list; otherwise nothing.
    void deleteCurve(TBezierCurve<T>* pCurve);

    int getNumCurves() const { return static_cast<int>(myCurves.size()); }
    // The curve at the index, or null outside the list.
    TBezierCurve<T>* getCurve(int iIndex) const;

    void setParent(TBezierPolygonCollection<T>* pParent) { myParent = pParent; }
    TBezierPolygonCollection<T>* getParent() const { return myParent; }

    // ---- Edge ids ----
    // The highest numeric edge id known to be in use (0 when none).
    int64_t getMaxId() const { return myMaxId; }
    // A fresh numeric edge id. Alone: maxId + 1, which maxId takes (the first
    // id of a fresh collection is 1). With a parent: the parent's next id;
    // maxId becomes that id + 1 when it was not above it already.
    int64_t getNextId();
    // Told whenever a segment of one of the curves had its numeric id set:
    // maxId rises to the id, and the parent is told too.
    void onChildSegmentEdgeIdChanged(const VeltoCore::EdgeId& rOld, const VeltoCore::EdgeId& rCurrent);

    // ---- Copies (ids are kept, never renumbered) ----
    // Adds scaled copies of the other's curves, in its order, at the front or
    // the end. With bSkipBackground its background curves are left out, but
    // their ids still raise maxId (and the parent's counter). Merging a collection into itself adds one
    // copy of each curve it had.
    void mergeFrom(const TBezierCurveCollection& rOther, bool bSkipBackground, bool bAtFront, float fScale);
    // clear, then mergeFrom at the end. Copying a collection onto itself keeps
    // its curves (rescaled, background curves dropped when asked).
    void copyFrom(const TBezierCurveCollection& rOther, bool bSkipBackground, float fScale);
    // A new collection on the heap (no parent, owned by the caller) holding
    // copies of the curves.
    TBezierCurveCollection* cloneSelf(bool bSkipBackground) const;

    // ---- Queries ----
    // The union of the curves' boxes (control-point boxes). False, with
    // (0, 0, 0, 0), without curves; true with at least one curve, even when
    // every curve was skipped as background (the box then stays zero).
    bool getBBox(VeltoCore::TRect2D<float>& rOut, bool bSkipBackground) const;
    // The first segment with the id, in curve order, or null.
    T* findSegmentByEdgeId(const VeltoCore::EdgeId& rId) const;
    // The segment holding the nearest point, strictly closer than
    // fMaxDistance (any distance when it is 0 or less), or null. Ties keep
    // the earlier curve. Outputs are written only when a segment is found.
    T* findPointClosestTo(const VeltoCore::SVector2D& svPoint, float fMaxDistance, VeltoCore::SVector2D& rOutPoint,
                          float* pOutT) const;
    // The segment with the nearest anchor within fMaxDistance (the limit as
    // the curves apply it), or null.
    T* findVertexClosestTo(const VeltoCore::SVector2D& svPoint, float fMaxDistance, VeltoCore::SVector2D& rOutPoint,
                           BezierPointType& rOutType) const;
    // Whether the item has a child whose id, or old id, is "curveColl".
    static bool canLoadFrom(const ResourceItem& rItem);

    // ---- Edits over all curves ----
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);
    void translateBy(const VeltoCore::SVector2D& svOffset);
    // Deletes every curve whose box is no wider and no higher than fSize. A
    // curve without segments counts as a zero box, so it goes for any size of
    // 0 or more.
    void deleteCurvesWithBBoxSmallerThan(float fSize);
    // Segment j of curve i gets the text id <prefix><i>c<j> (numeric ids 0).
    void resetEdgeIdsWithString(const char* pcsPrefix);
    void applyMaterialId(int64_t iMaterialId);
    // Sets every curve's isHole: a curve is a hole when an odd number of the
    // other curves contain it (all its flattened points inside, outlines not
    // crossing). An outline with holes in it is not a hole; an island inside
    // a hole is not one either.
    void classifyHoles();

    // ---- Persistence ----
    // Writes a "curveColl" child under the item: one "curve" child per curve,
    // in order, and the 64-bit "maxId".
    void saveToItem(ResourceItem& rItem) const;
    // Replaces the curves by those of the item's "curveColl" child (found by
    // id or old id; none leaves the collection empty with maxId 0). maxId is
    // the saved "maxId", raised to the largest loaded id when it is missing
    // or smaller.
    void loadFromItem(const ResourceItem& rItem);

    // ---- Shape builders ----
    // Each appends one new curve with fixed point orders and edge ids, and
    // returns it (owned by the collection). Coordinates are y-down; angles
    // are degrees growing from +x towards +y (clockwise on screen); NaN and
    // infinite angles read as 0.
    //
    // Closed ellipse of four cubics (ids 1 to 4) starting at its top point.
    TBezierCurve<T>* createAndAddEllipse(float fCentreX, float fCentreY, float fRadiusX, float fRadiusY);
    // Closed rectangle from (x, y). Square corners (or a radius below 1):
    // four lines, ids 1 to 4. Otherwise the radius is cut to half of each
    // side; edges (ids 1 to 4, left out when of zero length) alternate with
    // corners (ids 5 to 8): lines for chamfered corners, cubics otherwise.
    TBezierCurve<T>* createAndAddRectangle(float fX, float fY, float fWidth, float fHeight, float fCornerRadius,
                                           CornerType eCorners);
    // Closed regular polygon of max(count, 3) lines, ids 2 to n + 1, the
    // first vertex at angle 0.
    TBezierCurve<T>* createAndAddPolygon(float fCentreX, float fCentreY, float fRadiusX, float fRadiusY, int iCount);
    // Closed star of 2 max(count, 3) lines, ids 2 to 2n + 1, the first outer
    // point at the top; inner points at innerRatio times the radii.
    TBezierCurve<T>* createAndAddStar(float fCentreX, float fCentreY, float fRadiusX, float fRadiusY, int iCount,
                                      float fInnerRatio);
    // An arc with ids from 2; with bCloseToCentre a closed curve with a line
    // from the centre (id 1) before it and a line back to the centre after it
    // (id 6, or the first id after the arc's when the arc already uses 6). A
    // sweep that gives no arc piece gives an empty curve.
    TBezierCurve<T>* createAndAddPieSlice(float fCentreX, float fCentreY, float fRadiusX, float fRadiusY,
                                          float fStartAngle, float fSweep, bool bCloseToCentre,
                                          VeltoCore::OrientationType eOrientation);
    // Closed ring sector: the outer arc (ids from 3), line 1 across the end
    // angle, the inner arc backwards, line 2 across the start angle. A sweep
    // that gives no arc piece gives an empty curve.
    TBezierCurve<T>* createAndAddRing(float fCentreX, float fCentreY, float fOuterRadiusX, float fOuterRadiusY,
                                      float fInnerRadiusX, float fInnerRadiusY, float fStartAngle, float fSweep,
                                      VeltoCore::OrientationType eOrientation);
    // Open curve of one line, id 1.
    TBezierCurve<T>* createAndAddLine(float fX1, float fY1, float fX2, float fY2);
    // Appends the arc's cubics to the curve (of any collection), cut at every
    // multiple of 90 degrees, with ids from iFirstId; answers the first id
    // not used. A sweep of 0 or less adds nothing; sweeps are cut to ten
    // turns (logged).
    int setToArc(TBezierCurve<T>* pCurve, float fCentreX, float fCentreY, float fRadiusX, float fRadiusY,
                 float fStartAngle, float fSweep, VeltoCore::OrientationType eOrientation, int iFirstId);
    // The cubic approximating an elliptical arc of at most 90 degrees
    // (Maisonobe's handle length). Orientation 2 mirrors it about the
    // horizontal axis through the centre.
    static void computeArcBezierApproximation(float fCentreX, float fCentreY, float fRadiusX, float fRadiusY,
                                              float fStartAngle, float fSweep,
                                              VeltoCore::OrientationType eOrientation, VeltoCore::SVector2D& rStart,
                                              VeltoCore::SVector2D& rControl1, VeltoCore::SVector2D& rControl2,
                                              VeltoCore::SVector2D& rEnd);

    // Sweeps beyond this many degrees either way are cut to it.
    static constexpr float theMaxArcSweep = 3600.0f;

private:
    // Copies of the other's curves to add, and the largest id among the
    // visited curves; taken before anything changes, so a collection can be
    // its own source.
    std::vector<TBezierCurve<T>*> makeCopies(const TBezierCurveCollection& rOther, bool bSkipBackground,
                                             bool bReverse, float fScale, int64_t& rMaxId) const;
    void addCopies(const std::vector<TBezierCurve<T>*>& rCopies, bool bAtFront, int64_t iMaxId);
    // Raises maxId to the id, and the parent's counter with it.
    void raiseMaxId(int64_t iId);
    // Raises maxId (and the parent's) to every id of the curve.
    void reportIdsOf(const TBezierCurve<T>* pCurve);

    std::vector<TBezierCurve<T>*> myCurves;
    TBezierPolygonCollection<T>* myParent;
    int64_t myMaxId;
};

extern template class TBezierCurveCollection<SBezierSegment>;
extern template class TBezierCurveCollection<SAnimBezierSegment>;
extern template class TBezierCurveCollection<DeformableBezier>;

} // namespace VeltoUI
