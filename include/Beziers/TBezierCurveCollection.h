#pragma once
// A drawing's set of curves: an ordered list of owned curves with one edge-id
// counter that every curve and segment in it draws from, so that numeric edge
// ids stay unique within the collection.
//
// This holds the ownership and the id counter; the copies, queries, shape
// builders and the saved form of whole collections build on it.

#include "VeltoCore/EdgeId.h"
#include "VeltoCore/IBaseObject.h"

#include <cstdint>
#include <vector>

namespace VeltoUI
{

class SBezierSegment;
class SAnimBezierSegment;

template <class T>
class TBezierCurve;

template <class T>
class TBezierCurveCollection : public VeltoCore::IBaseObject
{
public:
    // Empty, maxId 0.
    TBezierCurveCollection();
    ~TBezierCurveCollection() override;

    TBezierCurveCollection(const TBezierCurveCollection&) = delete;
    TBezierCurveCollection& operator=(const TBezierCurveCollection&) = delete;

    // Deletes every curve and sets maxId to 0.
    void clear();
    // A new empty curve owned by this collection, appended at the end.
    TBezierCurve<T>* addNewCurve(bool bIsClosed);
    // Takes ownership (null does nothing); maxId is not changed.
    void addCurve(TBezierCurve<T>* pCurve, bool bAtFront);
    // Deletes the curve when it is in the list; otherwise nothing.
    void deleteCurve(TBezierCurve<T>* pCurve);

    int getNumCurves() const { return static_cast<int>(myCurves.size()); }
    // The curve at the index, or null outside the list.
    TBezierCurve<T>* getCurve(int iIndex) const;

    // The highest numeric edge id known to be in use (0 when none).
    int64_t getMaxId() const { return myMaxId; }
    // A fresh numeric edge id: one more than maxId, which takes it (the first
    // id of a fresh collection is 1).
    int64_t getNextId();
    // Told whenever a segment of one of the curves had its numeric id set: the
    // counter never falls below an id in use.
    void onChildSegmentEdgeIdChanged(const VeltoCore::EdgeId& rOld, const VeltoCore::EdgeId& rCurrent);

private:
    std::vector<TBezierCurve<T>*> myCurves;
    int64_t myMaxId;
};

extern template class TBezierCurveCollection<SBezierSegment>;
extern template class TBezierCurveCollection<SAnimBezierSegment>;

} // namespace VeltoUI
