/*
 * Owns a list of polygons, each a TBezierCurveCollection whose parent is set to this collection,
 * and hands out edge ids from one counter they all share. Polygons enter through addNewPolygon,
 * addPolygon, mergeFrom or loadFromItem and are deleted by clear, which the destructor and
 * copyFrom both run. Geometry queries and transforms go to each polygon in list order and their
 * answers are combined. myMaxId holds the largest id known: getNextId counts up from it, merges
 * and child id changes raise it, and loading restores it.
 */
#include "Beziers/TBezierPolygonCollection.h"

#include "Beziers/DeformableBezier.h"
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TNearestPick.h"
#include "Beziers/TBezierCurveCollection.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

#include <algorithm>
#include <cfloat>

namespace VeltoUI
{

using VeltoCore::EdgeId;
using VeltoCore::SVector2D;

template <class T>
TBezierPolygonCollection<T>::TBezierPolygonCollection() : myMaxId(0)
{
}

template <class T>
TBezierPolygonCollection<T>::~TBezierPolygonCollection()
{
    clear();
}

template <class T>
void TBezierPolygonCollection<T>::clear()
{
    std::vector<TBezierCurveCollection<T>*> vecOld;
    // The list is emptied before any polygon is deleted, so myPolygons is already empty while the
    // deletions run.
    vecOld.swap(myPolygons);
    for(TBezierCurveCollection<T>* pPolygon : vecOld)
        delete pPolygon;
    // After a clear, ids handed out start again at 1.
    myMaxId = 0;
}

template <class T>
TBezierCurveCollection<T>* TBezierPolygonCollection<T>::addNewPolygon()
{
    // The new polygon is owned by this collection and deleted by clear.
    TBezierCurveCollection<T>* pPolygon = new TBezierCurveCollection<T>();
    pPolygon->setParent(this);
    myPolygons.push_back(pPolygon);
    return pPolygon;
}

template <class T>
bool TBezierPolygonCollection<T>::addPolygon(TBezierCurveCollection<T>* pPolygon, bool bAtFront)
{
    if(!pPolygon)
        return false;
    // A refused polygon stays with its caller; on false the caller still owns it and must delete
    // it.
    if(pPolygon->getParent())
    {
        // Two owners would delete it twice.
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "polygon collection: refused to add a polygon of %d curves that already belongs to a "
                               "polygon collection",
                               pPolygon->getNumCurves());
        return false;
    }
    pPolygon->setParent(this);
    // Adding at the front shifts every index by one, so indexes taken earlier from getPolygon no
    // longer name the same polygons.
    if(bAtFront)
        myPolygons.insert(myPolygons.begin(), pPolygon);
    else
        myPolygons.push_back(pPolygon);
    return true;
}

template <class T>
TBezierCurveCollection<T>* TBezierPolygonCollection<T>::getPolygon(int iIndex) const
{
    // Indexes out of range, negative ones included, give nullptr.
    if(iIndex < 0 || iIndex >= getNumPolygons())
        return nullptr;
    return myPolygons[static_cast<size_t>(iIndex)];
}

template <class T>
void TBezierPolygonCollection<T>::copyFrom(const TBezierPolygonCollection& rOther, bool bSkipBackground)
{
    if(&rOther == this)
    {
        // Copy through a snapshot: clearing first would lose the source.
        TBezierPolygonCollection snapshot;
        // bSkipBackground filters once, on the way into the snapshot; the copy back passes false
        // so nothing more is dropped.
        snapshot.mergeFrom(*this, bSkipBackground, false);
        clear();
        mergeFrom(snapshot, false, false);
        return;
    }
    clear();
    mergeFrom(rOther, bSkipBackground, false);
}

template <class T>
void TBezierPolygonCollection<T>::mergeFrom(const TBezierPolygonCollection& rOther, bool bSkipBackground, bool bAtFront)
{
    // Every copy is made before the first is added, so that merging into
    // itself reads only the polygons it had. Visited backwards when adding at
    // the front, which keeps the source order ahead.
    const int iCount = rOther.getNumPolygons();
    std::vector<TBezierCurveCollection<T>*> vecCopies;
    int64_t iMaxId = 0;
    // Example: with this holding [X] and rOther holding [A, B], merging at the front inserts B
    // first, giving [B, X], then A, giving [A, B, X].
    for(int k = 0; k < iCount; k++)
    {
        const TBezierCurveCollection<T>* pSource = rOther.myPolygons[static_cast<size_t>(bAtFront ? iCount - 1 - k : k)];
        vecCopies.push_back(pSource->cloneSelf(bSkipBackground));
        iMaxId = std::max(iMaxId, pSource->getMaxId());
    }
    for(TBezierCurveCollection<T>* pCopy : vecCopies)
        addPolygon(pCopy, bAtFront);
    // The counter only rises, so ids already handed out here are not given out again after the
    // merge.
    if(iMaxId > myMaxId)
        myMaxId = iMaxId;
}

template <class T>
bool TBezierPolygonCollection<T>::getBBox(VeltoCore::TRect2D<float>& rOut, bool bSkipBackground) const
{
    // An empty collection reports false with an all-zero rectangle.
    rOut = VeltoCore::TRect2D<float>(0.0f, 0.0f, 0.0f, 0.0f);
    if(myPolygons.empty())
        return false;
    // The first polygon's box seeds the result rather than the zero rectangle, which would pull
    // the origin into the union.
    myPolygons.front()->getBBox(rOut, bSkipBackground);
    for(size_t i = 1; i < myPolygons.size(); i++)
    {
        VeltoCore::TRect2D<float> box;
        myPolygons[i]->getBBox(box, bSkipBackground);
        rOut.includeRect(box);
    }
    return true;
}

template <class T>
void TBezierPolygonCollection<T>::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    for(TBezierCurveCollection<T>* pPolygon : myPolygons)
        pPolygon->transformBy(rMatrix);
}

template <class T>
void TBezierPolygonCollection<T>::translateBy(const SVector2D& svOffset)
{
    for(TBezierCurveCollection<T>* pPolygon : myPolygons)
        pPolygon->translateBy(svOffset);
}

template <class T>
T* TBezierPolygonCollection<T>::findSegmentByEdgeId(const EdgeId& rId) const
{
    for(const TBezierCurveCollection<T>* pPolygon : myPolygons)
        if(T* pSegment = pPolygon->findSegmentByEdgeId(rId))
            return pSegment;
    return nullptr;
}

template <class T>
T* TBezierPolygonCollection<T>::findPointClosestTo(const SVector2D& svPoint, SVector2D& rOutPoint, float* pOutT) const
{
    // Each polygon's nearest point is offered to one pick; rOutPoint and pOutT are written only
    // when offer returns true, so they end up holding the values of the polygon that won, and stay
    // untouched if none did.
    TNearestPick<T> pick(FLT_MAX);
    for(const TBezierCurveCollection<T>* pPolygon : myPolygons)
    {
        SVector2D svOnCurve;
        float fT = 0.0f;
        if(pick.offer(pPolygon->findPointClosestTo(svPoint, -1.0f, svOnCurve, &fT), svOnCurve, svPoint))
        {
            rOutPoint = svOnCurve;
            if(pOutT)
                *pOutT = fT;
        }
    }
    return pick.getAnswer();
}

template <class T>
T* TBezierPolygonCollection<T>::findVertexClosestTo(const SVector2D& svPoint, float fMaxDistance,
                                                    SVector2D& rOutPoint, BezierPointType& rOutType) const
{
    // Works like findPointClosestTo but for vertices within fMaxDistance; rOutType always comes
    // from the same polygon as rOutPoint.
    TNearestPick<T> pick;
    for(const TBezierCurveCollection<T>* pPolygon : myPolygons)
    {
        SVector2D svVertex;
        BezierPointType eType = bptStart;
        if(pick.offer(pPolygon->findVertexClosestTo(svPoint, fMaxDistance, svVertex, eType), svVertex, svPoint))
        {
            rOutPoint = svVertex;
            rOutType = eType;
        }
    }
    return pick.getAnswer();
}

template <class T>
int64_t TBezierPolygonCollection<T>::getNextId()
{
    // Pre-increment: with myMaxId at 5 the call returns 6 and leaves 6 stored.
    myMaxId++;
    return myMaxId;
}

template <class T>
void TBezierPolygonCollection<T>::onChildSegmentEdgeIdChanged(const EdgeId&, const EdgeId& rCurrent)
{
    // Ids set on segments outside the counter still raise it, so getNextId cannot later return one
    // of them.
    if(rCurrent.getId() > myMaxId)
        myMaxId = rCurrent.getId();
}

template <class T>
void TBezierPolygonCollection<T>::saveToItem(ResourceItem& rItem) const
{
    // Layout: one polyColl child holding a curvePoly child for each polygon in list order, then
    // the counter as plyMaxId.
    ResourceItem* pNode = rItem.addChildAndSetId("polyColl");
    for(const TBezierCurveCollection<T>* pPolygon : myPolygons)
        pPolygon->saveToItem(*pNode->addChildAndSetId("curvePoly"));
    pNode->setAsLong("plyMaxId", myMaxId);
}

template <class T>
void TBezierPolygonCollection<T>::loadFromItem(const ResourceItem& rItem)
{
    clear();
    // Without the node the collection stays empty with the counter at 0, as clear left it.
    const ResourceItem* pNode = rItem.getChildById("polyColl", false, true);
    if(!pNode)
        return;
    int64_t iLargestLoaded = 0;
    // Every child of the node is read as a polygon, whatever its id.
    for(int i = 0; i < pNode->getNumChildren(); i++)
    {
        TBezierCurveCollection<T>* pPolygon = addNewPolygon();
        pPolygon->loadFromItem(*pNode->getChild(i));
        iLargestLoaded = std::max(iLargestLoaded, pPolygon->getMaxId());
    }
    // A missing or stale counter must not hand out loaded ids again.
    myMaxId = std::max(pNode->getAsLong("plyMaxId"), iLargestLoaded);
}

// Explicit instantiations for the three segment types.
template class TBezierPolygonCollection<SBezierSegment>;
template class TBezierPolygonCollection<SAnimBezierSegment>;
template class TBezierPolygonCollection<DeformableBezier>;

} // namespace VeltoUI
