#pragma once
// Curve collections grouped into polygons (an outline with its holes, for
// example), with the one edge-id counter that all of them share, so that
// segment ids stay unique across the whole drawing. Copied, transformed,
// hit-tested, saved and loaded as a unit.
//
// Built for SBezierSegment, SAnimBezierSegment and DeformableBezier
// (explicitly instantiated in the source); the three behave alike.

#include "Beziers/BezierPointType.h"
#include "VeltoCore/EdgeId.h"
#include "VeltoCore/IBaseObject.h"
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
class TBezierPolygonCollection : public VeltoCore::IBaseObject
{
public:
    using ResourceItem = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;

    // No polygons, maxId 0.
    TBezierPolygonCollection();
    ~TBezierPolygonCollection() override;

    TBezierPolygonCollection(const TBezierPolygonCollection&) = delete;
    TBezierPolygonCollection& operator=(const TBezierPolygonCollection&) = delete;

    // Deletes every polygon (and its curves); maxId 0.
    void clear();
    // A new empty polygon whose parent is this object, appended.
    TBezierCurveCollection<T>* addNewPolygon();
    // Takes ownership, at the front or the end; maxId is not changed. A
    // polygon that already has a parent (this object included) is refused
    // with a log line; null does nothing. Answers whether it was taken.
    bool addPolygon(TBezierCurveCollection<T>* pPolygon, bool bAtFront);

    int getNumPolygons() const { return static_cast<int>(myPolygons.size()); }
    // The polygon at the index, or null outside the list.
    TBezierCurveCollection<T>* getPolygon(int iIndex) const;

    // clear, then mergeFrom at the end. Copying onto itself keeps the polygons.
    void copyFrom(const TBezierPolygonCollection& rOther, bool bSkipBackground);
    // Adds copies of the other's polygons (ids kept), in its order, at the
    // front or the end; maxId rises to the largest source polygon's maxId.
    // Merging into itself adds one copy of each polygon it had.
    void mergeFrom(const TBezierPolygonCollection& rOther, bool bSkipBackground, bool bAtFront);

    // The union of the polygons' boxes. False with (0, 0, 0, 0) without
    // polygons; true with at least one polygon.
    bool getBBox(VeltoCore::TRect2D<float>& rOut, bool bSkipBackground) const;
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);
    void translateBy(const VeltoCore::SVector2D& svOffset);
    T* findSegmentByEdgeId(const VeltoCore::EdgeId& rId) const;
    // The segment holding the nearest point at any distance (earlier polygon
    // on ties), or null with the outputs untouched.
    T* findPointClosestTo(const VeltoCore::SVector2D& svPoint, VeltoCore::SVector2D& rOutPoint, float* pOutT) const;
    T* findVertexClosestTo(const VeltoCore::SVector2D& svPoint, float fMaxDistance, VeltoCore::SVector2D& rOutPoint,
                           BezierPointType& rOutType) const;

    // The shared counter: maxId + 1, which maxId takes.
    int64_t getNextId();
    int64_t getMaxId() const { return myMaxId; }
    // Forwarded by the polygons: maxId rises to the id.
    void onChildSegmentEdgeIdChanged(const VeltoCore::EdgeId& rOld, const VeltoCore::EdgeId& rCurrent);

    // Writes a "polyColl" child (with the 64-bit "plyMaxId") holding one
    // "curvePoly" child per polygon, each with its "curveColl".
    void saveToItem(ResourceItem& rItem) const;
    // Replaces the polygons by those of the item's "polyColl" child (by id or
    // old id; none loads empty). maxId is the saved "plyMaxId", raised to the
    // largest polygon maxId when it is missing or smaller.
    void loadFromItem(const ResourceItem& rItem);

private:
    std::vector<TBezierCurveCollection<T>*> myPolygons;
    int64_t myMaxId;
};

extern template class TBezierPolygonCollection<SBezierSegment>;
extern template class TBezierPolygonCollection<SAnimBezierSegment>;
extern template class TBezierPolygonCollection<DeformableBezier>;

} // namespace VeltoUI
