/*
 * Keeps an owned list of heap-allocated Bezier curves over a segment type T, and works on them as
 * one group. Curves added here get this collection as parent and are deleted by it. A counter,
 * myMaxId, tracks the largest edge id seen; it is either local or fed from a parent collection,
 * and child curves, copies and loads push it upward. On top of this sit whole-collection queries
 * and edits, save and load under a "curveColl" node, and shape builders. Each builder adds a curve
 * with fixed segment ids and then reports those ids to the counter.
 */
#include "Beziers/TBezierCurveCollection.h"

#include "Beziers/DeformableBezier.h"
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TNearestPick.h"
#include "Beziers/TBezierPolygonCollection.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>

namespace VeltoUI
{

using VeltoCore::BasicMath;
using VeltoCore::EdgeId;
using VeltoCore::SVector2D;

namespace
{

// The handle length of a quarter ellipse, as a fraction of its radius.
constexpr float g_fCurveCollectionEllipseKappa = 0.551784f;

// Reads one point of a segment (start, end or a handle) into a fresh vector and returns it, so
// builders can use segment endpoints inline.
template <class T>
SVector2D curveCollectionPoint(const T* pSegment, BezierPointType eType)
{
    SVector2D svPoint;
    pSegment->getPointByType(eType, svPoint);
    return svPoint;
}

} // namespace

// ---------------------------------------------------------------------------
// Ownership
// ---------------------------------------------------------------------------

template <class T>
TBezierCurveCollection<T>::TBezierCurveCollection() : myParent(nullptr), myMaxId(0)
{
}

template <class T>
TBezierCurveCollection<T>::~TBezierCurveCollection()
{
    // Deletes every owned curve through clear().
    clear();
}

template <class T>
void TBezierCurveCollection<T>::clear()
{
    // The list is swapped out before any delete, so the collection already reads as empty while
    // the curves are destroyed.
    std::vector<TBezierCurve<T>*> vecOld;
    vecOld.swap(myCurves);
    for(TBezierCurve<T>* pCurve : vecOld)
        delete pCurve;
    // With no parent, the next id handed out after a clear is 1 again; copyFrom and loadFromItem
    // then raise the counter from this zero.
    myMaxId = 0;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::addNewCurve(bool bIsClosed)
{
    // The new curve is owned here, tagged with this collection as parent and appended last; the
    // caller must not delete it.
    TBezierCurve<T>* pCurve = new TBezierCurve<T>();
    pCurve->setParent(this);
    pCurve->setIsClosed(bIsClosed);
    myCurves.push_back(pCurve);
    return pCurve;
}

template <class T>
bool TBezierCurveCollection<T>::addCurve(TBezierCurve<T>* pCurve, bool bAtFront)
{
    if(!pCurve)
        return false;
    if(pCurve->getParent())
    {
        // Two owners would delete it twice.
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "curve collection: refused to add a curve of %d segments that already belongs to a "
                               "collection",
                               pCurve->getNumSegments());
        return false;
    }
    // From here on the collection owns the curve and frees it in clear() or deleteCurve().
    pCurve->setParent(this);
    if(bAtFront)
        myCurves.insert(myCurves.begin(), pCurve);
    else
        myCurves.push_back(pCurve);
    return true;
}

template <class T>
void TBezierCurveCollection<T>::deleteCurve(TBezierCurve<T>* pCurve)
{
    // A pointer not in the list is ignored and not deleted, so a curve owned elsewhere stays with
    // its owner.
    auto iter = std::find(myCurves.begin(), myCurves.end(), pCurve);
    if(iter == myCurves.end())
        return;
    myCurves.erase(iter);
    delete pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::getCurve(int iIndex) const
{
    // Out-of-range indices, negative ones included, give nullptr rather than touching the vector.
    if(iIndex < 0 || iIndex >= getNumCurves())
        return nullptr;
    return myCurves[static_cast<size_t>(iIndex)];
}

// ---------------------------------------------------------------------------
// Edge ids
// ---------------------------------------------------------------------------

template <class T>
int64_t TBezierCurveCollection<T>::getNextId()
{
    // With no parent the counter is pre-incremented, e.g. myMaxId 4 returns 5 and leaves 5; a
    // fresh collection's first id is 1.
    if(!myParent)
    {
        myMaxId++;
        return myMaxId;
    }
    // With a parent, the parent allocates and the local counter only follows it, e.g. parent gives
    // 7 while myMaxId is 3, so myMaxId becomes 8.
    int64_t iId = myParent->getNextId();
    // One above the id handed out: too high by one, never too low.
    if(iId >= myMaxId)
        myMaxId = iId + 1;
    return iId;
}

template <class T>
void TBezierCurveCollection<T>::onChildSegmentEdgeIdChanged(const EdgeId& rOld, const EdgeId& rCurrent)
{
    // Only raises the local counter, never lowers it; both ids are then forwarded unchanged up the
    // parent chain.
    if(rCurrent.getId() > myMaxId)
        myMaxId = rCurrent.getId();
    if(myParent)
        myParent->onChildSegmentEdgeIdChanged(rOld, rCurrent);
}

template <class T>
void TBezierCurveCollection<T>::raiseMaxId(int64_t iId)
{
    // Lower values are ignored, so a call can never make the counter hand out an id already in
    // use.
    if(iId > myMaxId)
        myMaxId = iId;
    // The shared counter must hear of copied and loaded ids as well.
    if(myParent)
        myParent->onChildSegmentEdgeIdChanged(VeltoCore::EdgeId(), VeltoCore::EdgeId(iId));
}

template <class T>
void TBezierCurveCollection<T>::reportIdsOf(const TBezierCurve<T>* pCurve)
{
    // Each id is sent as both old and current, which raises this counter to the curve's largest id
    // and forwards every id to the parent.
    for(int i = 0; i < pCurve->getNumSegments(); i++)
    {
        const EdgeId& rId = pCurve->getSegment(i)->getEdgeId();
        onChildSegmentEdgeIdChanged(rId, rId);
    }
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

template <class T>
std::vector<TBezierCurve<T>*> TBezierCurveCollection<T>::makeCopies(const TBezierCurveCollection& rOther,
                                                                    bool bSkipBackground, bool bReverse, float fScale,
                                                                    int64_t& rMaxId) const
{
    // Clones are gathered first and added later, so rOther may be this same collection without the
    // loop seeing its own new curves.
    std::vector<TBezierCurve<T>*> vecCopies;
    rMaxId = 0;
    const int iCount = rOther.getNumCurves();
    for(int k = 0; k < iCount; k++)
    {
        // With bReverse the source is read last to first, e.g. three curves give indices 2, 1, 0.
        const TBezierCurve<T>* pSource = rOther.myCurves[static_cast<size_t>(bReverse ? iCount - 1 - k : k)];
        if(!(bSkipBackground && pSource->getIsBackground()))
            vecCopies.push_back(pSource->cloneSelf(fScale));
        // A skipped curve's ids still count: its copy may come back later.
        rMaxId = std::max(rMaxId, pSource->getMaxId());
    }
    return vecCopies;
}

template <class T>
void TBezierCurveCollection<T>::addCopies(const std::vector<TBezierCurve<T>*>& rCopies, bool bAtFront, int64_t iMaxId)
{
    // addCurve takes ownership of each clone; with bAtFront each insert lands ahead of the
    // previous one.
    for(TBezierCurve<T>* pCopy : rCopies)
        addCurve(pCopy, bAtFront);
    // Raised after the curves are in, from the source's largest id, which includes curves skipped
    // as background.
    raiseMaxId(iMaxId);
}

template <class T>
void TBezierCurveCollection<T>::mergeFrom(const TBezierCurveCollection& rOther, bool bSkipBackground, bool bAtFront,
                                          float fScale)
{
    // Visited backwards when inserting at the front, so that the source order
    // ends up ahead of the existing curves.
    int64_t iMaxId = 0;
    // Example: source A, B, C merged at the front of X are visited C, B, A and inserted one by
    // one, giving C X, then B C X, then A B C X.
    std::vector<TBezierCurve<T>*> vecCopies = makeCopies(rOther, bSkipBackground, bAtFront, fScale, iMaxId);
    addCopies(vecCopies, bAtFront, iMaxId);
}

template <class T>
void TBezierCurveCollection<T>::copyFrom(const TBezierCurveCollection& rOther, bool bSkipBackground, float fScale)
{
    int64_t iMaxId = 0;
    // Copies are taken before clear() so that copying from this same collection still reads the
    // old curves.
    std::vector<TBezierCurve<T>*> vecCopies = makeCopies(rOther, bSkipBackground, false, fScale, iMaxId);
    // Clearing resets the counter to 0, so afterwards it holds the source's largest id even if the
    // old value was higher.
    clear();
    addCopies(vecCopies, false, iMaxId);
}

template <class T>
TBezierCurveCollection<T>* TBezierCurveCollection<T>::cloneSelf(bool bSkipBackground) const
{
    // The clone has no parent, so it counts ids on its own; the caller owns it. A scale of 1 keeps
    // the geometry unchanged.
    TBezierCurveCollection* pCopy = new TBezierCurveCollection();
    pCopy->mergeFrom(*this, bSkipBackground, false, 1.0f);
    return pCopy;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

template <class T>
bool TBezierCurveCollection<T>::getBBox(VeltoCore::TRect2D<float>& rOut, bool bSkipBackground) const
{
    // An empty collection leaves this zero rectangle and returns false.
    rOut = VeltoCore::TRect2D<float>(0.0f, 0.0f, 0.0f, 0.0f);
    if(myCurves.empty())
        return false;
    for(size_t i = 0; i < myCurves.size(); i++)
    {
        const TBezierCurve<T>* pCurve = myCurves[i];
        if(bSkipBackground && pCurve->getIsBackground())
            continue;
        if(i == 0)
        {
            pCurve->getBBox(rOut);
            continue;
        }
        VeltoCore::TRect2D<float> box(0.0f, 0.0f, 0.0f, 0.0f);
        pCurve->getBBox(box);
        rOut.includeRect(box);
    }
    return true;
}

template <class T>
T* TBezierCurveCollection<T>::findSegmentByEdgeId(const EdgeId& rId) const
{
    // Curves are searched in list order and the first match wins.
    for(const TBezierCurve<T>* pCurve : myCurves)
        if(T* pSegment = pCurve->findSegmentByEdgeId(rId))
            return pSegment;
    return nullptr;
}

template <class T>
T* TBezierCurveCollection<T>::findPointClosestTo(const SVector2D& svPoint, float fMaxDistance, SVector2D& rOutPoint,
                                                 float* pOutT) const
{
    // A limit of zero or less becomes FLT_MAX, i.e. no limit; a positive limit is passed squared,
    // e.g. 3 becomes 9.
    TNearestPick<T> pick(fMaxDistance > 0.0f ? fMaxDistance * fMaxDistance : FLT_MAX);
    for(const TBezierCurve<T>* pCurve : myCurves)
    {
        SVector2D svOnCurve;
        float fT = 0.0f;
        // The outputs change only when the pick accepts a nearer candidate, so with no hit
        // rOutPoint keeps its old value; pOutT may be null.
        if(pick.offer(pCurve->findPointClosestTo(svPoint, svOnCurve, &fT, nullptr), svOnCurve, svPoint))
        {
            rOutPoint = svOnCurve;
            if(pOutT)
                *pOutT = fT;
        }
    }
    return pick.getAnswer();
}

template <class T>
T* TBezierCurveCollection<T>::findVertexClosestTo(const SVector2D& svPoint, float fMaxDistance, SVector2D& rOutPoint,
                                                  BezierPointType& rOutType) const
{
    // No limit on the pick itself: each curve's own search already applies fMaxDistance.
    TNearestPick<T> pick;
    for(const TBezierCurve<T>* pCurve : myCurves)
    {
        SVector2D svVertex;
        BezierPointType eType = bptStart;
        // rOutPoint and rOutType are written only for an accepted candidate and stay unchanged if
        // no curve has a vertex in range.
        if(pick.offer(pCurve->findVertexClosestTo(svPoint, fMaxDistance, svVertex, eType), svVertex, svPoint))
        {
            rOutPoint = svVertex;
            rOutType = eType;
        }
    }
    return pick.getAnswer();
}

template <class T>
bool TBezierCurveCollection<T>::canLoadFrom(const ResourceItem& rItem)
{
    // Only checks that the node exists; the curves themselves are not read.
    return rItem.getChildById("curveColl", false, true) != nullptr;
}

// ---------------------------------------------------------------------------
// Edits over all curves
// ---------------------------------------------------------------------------

template <class T>
void TBezierCurveCollection<T>::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    // The same matrix is applied to each curve in place; the counter and ids are untouched.
    for(TBezierCurve<T>* pCurve : myCurves)
        pCurve->transformBy(rMatrix);
}

template <class T>
void TBezierCurveCollection<T>::translateBy(const SVector2D& svOffset)
{
    transformBy(VeltoCore::SMatrix2D::translation(svOffset));
}

template <class T>
void TBezierCurveCollection<T>::deleteCurvesWithBBoxSmallerThan(float fSize)
{
    // Runs backwards so erasing index i does not shift curves not yet visited.
    for(int i = getNumCurves() - 1; i >= 0; i--)
    {
        TBezierCurve<T>* pCurve = myCurves[static_cast<size_t>(i)];
        // A fresh zero box for each curve: one without segments leaves it
        // untouched and must not inherit the previous curve's box.
        VeltoCore::TRect2D<float> box(0.0f, 0.0f, 0.0f, 0.0f);
        pCurve->getBBox(box);
        // A curve goes only if both sides are at most fSize, e.g. with fSize 2 a 2 by 1 box is
        // removed and a 3 by 1 box is kept.
        if(fSize >= box.width && fSize >= box.height)
        {
            myCurves.erase(myCurves.begin() + i);
            delete pCurve;
        }
    }
}

template <class T>
void TBezierCurveCollection<T>::resetEdgeIdsWithString(const char* pcsPrefix)
{
    // A null prefix acts as an empty one.
    const std::string strPrefix = pcsPrefix ? pcsPrefix : "";
    // Each curve gets the prefix plus its index, e.g. "p" gives "p0", "p1"; the temporary string
    // lives until the call returns.
    for(int i = getNumCurves() - 1; i >= 0; i--)
        myCurves[static_cast<size_t>(i)]->resetEdgeIdsWithString((strPrefix + std::to_string(i)).c_str());
}

template <class T>
void TBezierCurveCollection<T>::applyMaterialId(int64_t iMaterialId)
{
    // Every curve gets the same material id, overwriting any it had.
    for(TBezierCurve<T>* pCurve : myCurves)
        pCurve->setMaterialId(iMaterialId);
}

template <class T>
void TBezierCurveCollection<T>::classifyHoles()
{
    // Each curve is flattened once; containment is then tested pair by pair.
    std::vector<std::vector<SVector2D>> vecOutlines(myCurves.size());
    // Each outline is flattened once here, so the pair loop below does no curve math.
    for(size_t i = 0; i < myCurves.size(); i++)
        myCurves[i]->resampleCurves(1.0f, -1.0f, vecOutlines[i], nullptr);
    // A curve inside an odd number of others is a hole, e.g. inside one outer curve it is a hole,
    // inside two it is filled again.
    for(size_t i = 0; i < myCurves.size(); i++)
    {
        int iContainers = 0;
        for(size_t j = 0; j < myCurves.size(); j++)
            if(j != i && TPolyline2D<SVector2D>::doesContain(vecOutlines[j], vecOutlines[i], false))
                iContainers++;
        myCurves[i]->setIsHole(iContainers % 2 == 1);
    }
}

// ---------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------

template <class T>
void TBezierCurveCollection<T>::saveToItem(ResourceItem& rItem) const
{
    // One "curve" child per curve in list order, then the counter, so a load can restore ids
    // without reusing any.
    ResourceItem* pNode = rItem.addChildAndSetId("curveColl");
    for(const TBezierCurve<T>* pCurve : myCurves)
        pCurve->saveToItem(*pNode->addChildAndSetId("curve"));
    pNode->setAsLong("maxId", myMaxId);
}

template <class T>
void TBezierCurveCollection<T>::loadFromItem(const ResourceItem& rItem)
{
    // Cleared first, so a missing node leaves an empty collection with counter 0.
    clear();
    const ResourceItem* pNode = rItem.getChildById("curveColl", false, true);
    if(!pNode)
        return;
    int64_t iLargestLoaded = 0;
    // Every child of the node is read as a curve, in saved order.
    for(int i = 0; i < pNode->getNumChildren(); i++)
    {
        TBezierCurve<T>* pCurve = addNewCurve(false);
        pCurve->loadFromItem(*pNode->getChild(i));
        iLargestLoaded = std::max(iLargestLoaded, pCurve->getMaxId());
    }
    // A saved counter that is missing or behind the loaded ids would hand
    // out ids already in use.
    myMaxId = 0;
    // Example: saved maxId 10 with a largest loaded id of 14 gives a counter of 14.
    raiseMaxId(std::max(pNode->getAsLong("maxId"), iLargestLoaded));
}

// ---------------------------------------------------------------------------
// Shape builders
// ---------------------------------------------------------------------------

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddEllipse(float fCentreX, float fCentreY, float fRadiusX,
                                                                float fRadiusY)
{
    // Handle lengths per axis, e.g. radius 10 gives 5.51784.
    const float fKx = fRadiusX * g_fCurveCollectionEllipseKappa;
    const float fKy = fRadiusY * g_fCurveCollectionEllipseKappa;
    const float cx = fCentreX;
    const float cy = fCentreY;
    const float rx = fRadiusX;
    const float ry = fRadiusY;
    // Four cubic quarters start at the top point (cx, cy - ry) and run through the right, bottom
    // and left points back to the top, with ids 1 to 4.
    TBezierCurve<T>* pCurve = addNewCurve(true);
    pCurve->addBezier(SVector2D(cx, cy - ry), SVector2D(cx + fKx, cy - ry), SVector2D(cx + rx, cy - fKy),
                      SVector2D(cx + rx, cy), false, 1);
    pCurve->addBezier(SVector2D(cx + rx, cy), SVector2D(cx + rx, cy + fKy), SVector2D(cx + fKx, cy + ry),
                      SVector2D(cx, cy + ry), false, 2);
    pCurve->addBezier(SVector2D(cx, cy + ry), SVector2D(cx - fKx, cy + ry), SVector2D(cx - rx, cy + fKy),
                      SVector2D(cx - rx, cy), false, 3);
    pCurve->addBezier(SVector2D(cx - rx, cy), SVector2D(cx - rx, cy - fKy), SVector2D(cx - fKx, cy - ry),
                      SVector2D(cx, cy - ry), false, 4);
    reportIdsOf(pCurve);
    return pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddRectangle(float fX, float fY, float fWidth, float fHeight,
                                                                  float fCornerRadius, CornerType eCorners)
{
    // Square corners force a zero radius; the radius is then limited to half the width and height,
    // e.g. 10 by 4 with radius 5 gives r = 2.
    float r = eCorners == CornerSquare ? 0.0f : fCornerRadius;
    if(static_cast<double>(r) > static_cast<double>(fWidth * 0.5f))
        r = fWidth * 0.5f;
    if(static_cast<double>(r) > static_cast<double>(fHeight * 0.5f))
        r = fHeight * 0.5f;

    TBezierCurve<T>* pCurve = addNewCurve(true);
    // Radii below 1 are treated as square corners as well.
    if(!(r >= 1.0f))
    {
        // Also a NaN radius: square corners.
        pCurve->makeIntoRectangle(fX, fY, fWidth, fHeight);
        reportIdsOf(pCurve);
        return pCurve;
    }

    const float fRight = fX + fWidth;
    const float fBottom = fY + fHeight;
    auto fnMid = [](float a, float b) { return static_cast<float>(0.5 * a + 0.5 * b); };
    // Straight sides of length 1e-6 or less are dropped, e.g. width 4 with r = 2 leaves no top or
    // bottom side and the corners meet.
    auto fnEdge = [pCurve](const SVector2D& svFrom, const SVector2D& svTo, double dLength, int64_t iId) {
        if(dLength > 1e-6)
            pCurve->addLinear(svFrom, svTo, iId);
    };
    // Chamfered corners are a straight cut; rounded ones are a cubic whose handles sit halfway
    // between each end and the sharp corner.
    auto fnCorner = [&](const SVector2D& svFrom, const SVector2D& svCorner, const SVector2D& svTo, int64_t iId) {
        if(eCorners == CornerChamfered)
            pCurve->addLinear(svFrom, svTo, iId);
        else
            pCurve->addBezier(svFrom, SVector2D(fnMid(svFrom.x, svCorner.x), fnMid(svFrom.y, svCorner.y)),
                              SVector2D(fnMid(svCorner.x, svTo.x), fnMid(svCorner.y, svTo.y)), svTo, false, iId);
    };
    const double dHorizontal = static_cast<double>(fRight - r) - static_cast<double>(fX + r);
    const double dVertical = static_cast<double>(fBottom - r) - static_cast<double>(fY + r);
    // Sides take ids 1 to 4 and corners 5 to 8, running top, right corner, right, bottom, left, so
    // each piece starts where the last ended.
    fnEdge(SVector2D(fX + r, fY), SVector2D(fRight - r, fY), dHorizontal, 1);
    fnCorner(SVector2D(fRight - r, fY), SVector2D(fRight, fY), SVector2D(fRight, fY + r), 5);
    fnEdge(SVector2D(fRight, fY + r), SVector2D(fRight, fBottom - r), dVertical, 2);
    fnCorner(SVector2D(fRight, fBottom - r), SVector2D(fRight, fBottom), SVector2D(fRight - r, fBottom), 6);
    fnEdge(SVector2D(fRight - r, fBottom), SVector2D(fX + r, fBottom), dHorizontal, 3);
    fnCorner(SVector2D(fX + r, fBottom), SVector2D(fX, fBottom), SVector2D(fX, fBottom - r), 7);
    fnEdge(SVector2D(fX, fBottom - r), SVector2D(fX, fY + r), dVertical, 4);
    fnCorner(SVector2D(fX, fY + r), SVector2D(fX, fY), SVector2D(fX + r, fY), 8);
    reportIdsOf(pCurve);
    return pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddPolygon(float fCentreX, float fCentreY, float fRadiusX,
                                                                float fRadiusY, int iCount)
{
    // Fewer than three sides becomes three.
    const int n = iCount > 2 ? iCount : 3;
    const float fStep = 360.0f / static_cast<float>(n);
    TBezierCurve<T>* pCurve = addNewCurve(true);
    auto fnVertex = [&](int i) {
        // Vertex 0 is at angle 0, i.e. (cx + rx, cy); i % n makes vertex n the same point as
        // vertex 0, so the outline closes exactly.
        float fAngle = static_cast<float>(i % n) * fStep;
        return SVector2D(BasicMath::cosDeg(fAngle) * fRadiusX + fCentreX,
                         BasicMath::sinDeg(fAngle) * fRadiusY + fCentreY);
    };
    SVector2D svPrevious = fnVertex(0);
    for(int i = 1; i <= n; i++)
    {
        SVector2D svVertex = fnVertex(i);
        // Ids run from 2 to n + 1, e.g. a square uses 2 to 5.
        pCurve->addLinear(svPrevious, svVertex, static_cast<int64_t>(i) + 1);
        svPrevious = svVertex;
    }
    reportIdsOf(pCurve);
    return pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddStar(float fCentreX, float fCentreY, float fRadiusX,
                                                             float fRadiusY, int iCount, float fInnerRatio)
{
    const int n = iCount > 2 ? iCount : 3;
    // m points alternate outer (even index) and inner (odd index, scaled by fInnerRatio), e.g.
    // five tips give ten points 36 degrees apart.
    const int64_t m = 2 * static_cast<int64_t>(n);
    const float fStep = 360.0f / static_cast<float>(m);
    TBezierCurve<T>* pCurve = addNewCurve(true);
    auto fnVertex = [&](int64_t i) {
        float k = i % 2 == 1 ? fInnerRatio : 1.0f;
        // The -90 offset puts the first outer tip at angle -90 degrees.
        float fAngle = static_cast<float>(i % m) * fStep - 90.0f;
        return SVector2D(BasicMath::cosDeg(fAngle) * fRadiusX * k + fCentreX,
                         BasicMath::sinDeg(fAngle) * fRadiusY * k + fCentreY);
    };
    SVector2D svPrevious = fnVertex(0);
    for(int64_t i = 1; i <= m; i++)
    {
        SVector2D svVertex = fnVertex(i);
        // Ids run from 2 to m + 1, e.g. 2 to 11 for five tips.
        pCurve->addLinear(svPrevious, svVertex, i + 1);
        svPrevious = svVertex;
    }
    reportIdsOf(pCurve);
    return pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddLine(float fX1, float fY1, float fX2, float fY2)
{
    TBezierCurve<T>* pCurve = addNewCurve(false);
    pCurve->addLinear(SVector2D(fX1, fY1), SVector2D(fX2, fY2), 1);
    reportIdsOf(pCurve);
    return pCurve;
}

template <class T>
void TBezierCurveCollection<T>::computeArcBezierApproximation(float fCentreX, float fCentreY, float fRadiusX,
                                                              float fRadiusY, float fStartAngle, float fSweep,
                                                              VeltoCore::OrientationType eOrientation,
                                                              SVector2D& rStart, SVector2D& rControl1,
                                                              SVector2D& rControl2, SVector2D& rEnd)
{
    // Counterclockwise flips the sign of the y terms, mirroring the arc about the horizontal line
    // through the centre.
    const float fSign = eOrientation == VeltoCore::OrientationCounterClockwise ? -1.0f : 1.0f;
    const float fA = fStartAngle;
    const float fB = fStartAngle + fSweep;
    const float fExtent = fB - fA;
    const float fTan =
        static_cast<float>(std::tan(static_cast<double>(fExtent) * 0.5 / 180.0 * std::numbers::pi));
    const float fQ = 3.0f * fTan * fTan + 4.0f;
    // The inverse of the fast inverse root approximates sqrt(fQ).
    const float fRootQ = 1.0f / BasicMath::fastInverseSqrt(fQ);
    // Handle factor along the tangent; for 90 degrees tan is 1, fQ = 7, the root is about 2.6458,
    // and alpha is about 0.5486.
    const float fAlpha = static_cast<float>(static_cast<double>(BasicMath::sinDeg(fExtent))
                                            * (static_cast<double>(fRootQ) - 1.0) / 3.0);
    auto fnPoint = [&](float fAngle) {
        return SVector2D(fCentreX + fRadiusX * BasicMath::cosDeg(fAngle),
                         fCentreY + fSign * fRadiusY * BasicMath::sinDeg(fAngle));
    };
    auto fnDerivative = [&](float fAngle) {
        return SVector2D(-fRadiusX * BasicMath::sinDeg(fAngle), fSign * fRadiusY * BasicMath::cosDeg(fAngle));
    };
    rStart = fnPoint(fA);
    rEnd = fnPoint(fB);
    // Handles lie along the ellipse tangent: forward from the start, backward from the end.
    rControl1 = rStart + fnDerivative(fA) * fAlpha;
    rControl2 = rEnd - fnDerivative(fB) * fAlpha;
}

template <class T>
int TBezierCurveCollection<T>::setToArc(TBezierCurve<T>* pCurve, float fCentreX, float fCentreY, float fRadiusX,
                                        float fRadiusY, float fStartAngle, float fSweep,
                                        VeltoCore::OrientationType eOrientation, int iFirstId)
{
    int iId = iFirstId;
    // Non-finite, zero or negative sweeps add nothing and return iFirstId unchanged.
    if(!pCurve || !std::isfinite(fSweep) || !(fSweep > 0.0f))
        return iId;
    if(fSweep > theMaxArcSweep)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "arc: a sweep of %g degrees is cut to %g", fSweep,
                               theMaxArcSweep);
        fSweep = theMaxArcSweep;
    }
    auto fnAddPiece = [&](float fFrom, float fExtent) {
        SVector2D svStart;
        SVector2D svControl1;
        SVector2D svControl2;
        SVector2D svEnd;
        computeArcBezierApproximation(fCentreX, fCentreY, fRadiusX, fRadiusY, fFrom, fExtent, eOrientation, svStart,
                                      svControl1, svControl2, svEnd);
        pCurve->addBezier(svStart, svControl1, svControl2, svEnd, false, iId);
        iId++;
    };

    // Into [0, 360); NaN and infinities start at 0.
    const float fA0 = BasicMath::wrapDegrees(fStartAngle);
    const float fEnd = fA0 + fSweep;
    // Next multiple of 90 above the start; pieces are cut there so none spans more than 90
    // degrees.
    const float fNext = static_cast<float>(std::trunc(static_cast<double>(fA0) / 90.0) * 90.0 + 90.0);
    float fCurrent = fA0;
    // Example: start 30, sweep 200 gives a piece 30 to 90, then one full quarter 90 to 180, then a
    // rest 180 to 230, i.e. three pieces.
    if(fNext - fA0 < 90.0f)
    {
        const float fE = std::min(fNext, fEnd);
        if(fE - fA0 > 0.0f)
            fnAddPiece(fA0, fE - fA0);
        fCurrent = fE;
    }
    // A start already on a multiple of 90 skips the branch above and goes straight to whole
    // quarters.
    const int iQuarters = static_cast<int>((fEnd - fCurrent) / 90.0f);
    for(int k = 0; k < iQuarters; k++)
    {
        fnAddPiece(fCurrent, 90.0f);
        fCurrent += 90.0f;
    }
    const float fRest = fEnd - fCurrent;
    if(fRest > 0.0f)
        fnAddPiece(fCurrent, fRest);
    // The next unused id, e.g. first id 2 with three pieces gives 5.
    return iId;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddPieSlice(float fCentreX, float fCentreY, float fRadiusX,
                                                                 float fRadiusY, float fStartAngle, float fSweep,
                                                                 bool bCloseToCentre,
                                                                 VeltoCore::OrientationType eOrientation)
{
    // An open slice is just the arc; a closed one also gets two straight sides to the centre.
    TBezierCurve<T>* pCurve = addNewCurve(bCloseToCentre);
    // The arc takes ids from 2 upward, leaving 1 for the first side.
    const int iNextFree =
        setToArc(pCurve, fCentreX, fCentreY, fRadiusX, fRadiusY, fStartAngle, fSweep, eOrientation, 2);
    if(bCloseToCentre && pCurve->getNumSegments() > 0)
    {
        const SVector2D svCentre(fCentreX, fCentreY);
        // The arc end is read before the insert at index 0 shifts the segment indices.
        const SVector2D svArcEnd = curveCollectionPoint(pCurve->getSegment(pCurve->getNumSegments() - 1), bptEnd);
        // The side from the centre to the arc start goes in front, so the curve runs centre, arc,
        // centre.
        pCurve->insertLinear(0, svCentre, curveCollectionPoint(pCurve->getSegment(0), bptStart), 1);
        // Id 6 unless the arc already took it (five or more pieces).
        pCurve->addLinear(svArcEnd, svCentre, iNextFree > 6 ? iNextFree : 6);
    }
    reportIdsOf(pCurve);
    return pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::createAndAddRing(float fCentreX, float fCentreY, float fOuterRadiusX,
                                                             float fOuterRadiusY, float fInnerRadiusX,
                                                             float fInnerRadiusY, float fStartAngle, float fSweep,
                                                             VeltoCore::OrientationType eOrientation)
{
    TBezierCurve<T>* pOuter = addNewCurve(true);
    // The outer arc uses ids from 3; 1 and 2 are kept for the two connecting lines.
    setToArc(pOuter, fCentreX, fCentreY, fOuterRadiusX, fOuterRadiusY, fStartAngle, fSweep, eOrientation, 3);
    const int n = pOuter->getNumSegments();
    // A sweep that gives no pieces leaves an empty closed curve in the collection.
    if(n == 0)
        return pOuter;

    // The inner arc is built in a local collection, outside this one's list; that collection and
    // its curve are deleted when the method returns.
    TBezierCurveCollection<T> scratch;
    TBezierCurve<T>* pInner = scratch.addNewCurve(false);
    // Inner ids continue after the outer ones, e.g. four outer pieces (ids 3 to 6) start the inner
    // arc at 7.
    setToArc(pInner, fCentreX, fCentreY, fInnerRadiusX, fInnerRadiusY, fStartAngle, fSweep, eOrientation, n + 3);
    // Reversed so the inner arc runs from the sweep end back to the start, continuing from where
    // the outer arc stops.
    pInner->reverse();
    const SVector2D svOuterFirst = curveCollectionPoint(pOuter->getSegment(0), bptStart);
    const SVector2D svOuterLast = curveCollectionPoint(pOuter->getSegment(n - 1), bptEnd);
    const SVector2D svInnerFirst = curveCollectionPoint(pInner->getSegment(0), bptStart);
    const SVector2D svInnerLast = curveCollectionPoint(pInner->getSegment(pInner->getNumSegments() - 1), bptEnd);
    // The first line joins the outer end to the inner start; the second closes from the inner end
    // back to the outer start.
    pOuter->addLinear(svOuterLast, svInnerFirst, 1);
    pOuter->append(*pInner);
    pOuter->addLinear(svInnerLast, svOuterFirst, 2);
    // The appended inner pieces keep their ids without telling anyone.
    reportIdsOf(pOuter);
    return pOuter;
}

// Explicit instantiations make these definitions usable with the three segment types from other
// files.
template class TBezierCurveCollection<SBezierSegment>;
template class TBezierCurveCollection<SAnimBezierSegment>;
template class TBezierCurveCollection<DeformableBezier>;

} // namespace VeltoUI
