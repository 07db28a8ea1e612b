/*
 * Keeps an ordered list of heap-allocated segments that the curve owns, for three segment kinds
 * (SBezierSegment, SAnimBezierSegment, DeformableBezier), choosing per kind at compile time which
 * points, anchor kinds, ids and saved forms apply. New segments go through makeSegment, which sets
 * the four points, attaches the segment to this curve and then assigns an edge id, taking a fresh
 * one from myParent when no positive id is given. The editing methods keep neighbouring segments
 * joined, using getPreviousIndex and getNextIndex, which wrap only on closed curves. The curve
 * converts to and from polylines and resource items, and it can fit SBezierSegment curves to point
 * lists by least squares with Newton–Raphson refinement, reusing the member buffers myU, myUPrime,
 * myA1 and myA2 as scratch space on every fitting call.
 */
#include "Beziers/TBezierCurve.h"

#include "App/PropertyRegistry.h"
#include "Beziers/CurveType.h"
#include "Beziers/DeformableBezier.h"
#include "Beziers/FastGeometry.h"
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurveCollection.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/MapStringToType.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/TResourceItem.h"

#include <algorithm>
#include <cfloat>
#include <string>
#include <type_traits>

namespace VeltoUI
{

using VeltoCore::EdgeId;
using VeltoCore::SVector2D;

namespace
{

// Squared distance, with no square root; callers compare it with squared limits, so
// ensurePointsClosed's 1.0f means a gap of one unit.
float bezierCurveDistanceSquared(const SVector2D& svA, const SVector2D& svB)
{
    float fDx = svA.x - svB.x;
    float fDy = svA.y - svB.y;
    return fDx * fDx + fDy * fDy;
}

// Selects the DeformableBezier branches in every if constexpr below; SBezierSegment and
// SAnimBezierSegment share the stored-kind code path.
template <class T>
constexpr bool g_bBezierCurveIsDeformable = std::is_same_v<T, DeformableBezier>;

// A segment's point as it stands now: deformable segments answer their
// animated points at the current tick, plain ones their stored points.
template <class T>
SVector2D bezierCurvePoint(const T* pSegment, BezierPointType eType)
{
    SVector2D svPoint;
    pSegment->getPointByType(eType, svPoint);
    return svPoint;
}

// The kind of an anchor; deformable segments have one flag for both.
template <class T>
int bezierCurveAnchorKind(const T* pSegment, BezierPointType eType)
{
    // For plain segments every type other than bptStart reads the end kind, so callers pass only
    // bptStart or bptEnd.
    if constexpr(g_bBezierCurveIsDeformable<T>)
        return pSegment->getIsLinear() ? VeltoCore::BezierPointCurveLinear : VeltoCore::BezierPointCurveSmooth;
    else
        return eType == bptStart ? pSegment->getStartType() : pSegment->getEndType();
}

// Whether a dragged handle at the anchor turns the opposite handle: at a
// smooth anchor, and always on deformable segments (they keep no kinds).
template <class T>
bool bezierCurveTurnsOppositeHandle(const T* pSegment, BezierPointType eAnchor)
{
    if constexpr(g_bBezierCurveIsDeformable<T>)
        return true;
    else
        return bezierCurveAnchorKind(pSegment, eAnchor) == VeltoCore::BezierPointCurveSmooth;
}

// Gives the target's point the source's point: whole (animation included)
// between deformable segments, as a value otherwise.
template <class T>
void bezierCurveCopyPoint(T* pTarget, BezierPointType eTargetType, const T* pSource, BezierPointType eSourceType)
{
    // For plain segments the value goes through bezierCurvePoint and setPointByType, so only the
    // current position is carried over.
    if constexpr(g_bBezierCurveIsDeformable<T>)
        *pTarget->getAnimatedPoint(eTargetType) = *pSource->getAnimatedPoint(eSourceType);
    else
        pTarget->setPointByType(eTargetType, bezierCurvePoint(pSource, eSourceType));
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and building
// ---------------------------------------------------------------------------

template <class T>
TBezierCurve<T>::TBezierCurve()
    : myIsClosed(false),
      myMaterialId(0),
      myParent(nullptr),
      myIsBackground(false),
      myIsHole(false),
      myStartArrowEnabled(false),
      myStartArrowLengthMult(1.0f),
      myStartArrowWidthMult(1.0f),
      myEndArrowEnabled(false),
      myEndArrowLengthMult(1.0f),
      myEndArrowWidthMult(1.0f)
{
}

// Deleting the curve deletes every segment it still lists.
template <class T>
TBezierCurve<T>::~TBezierCurve()
{
    clearSegments();
}

// Afterwards mySegments is empty and any segment pointer held elsewhere no longer refers to a live
// object.
template <class T>
void TBezierCurve<T>::clearSegments()
{
    // Detach the list first: a segment's destructor must never see itself
    // still listed.
    std::vector<T*> vecOld;
    vecOld.swap(mySegments);
    for(T* pSegment : vecOld)
        delete pSegment;
}

// Out-of-range indices, including the -1 that getPreviousIndex and getNextIndex return at an open
// end, give nullptr; the edit methods rely on this to detect a missing neighbour.
template <class T>
T* TBezierCurve<T>::getSegment(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumSegments())
        return nullptr;
    return mySegments[static_cast<size_t>(iIndex)];
}

// Linear search by pointer identity; null or a segment of another curve gives -1, which the edit
// methods treat as "ignore this call".
template <class T>
int TBezierCurve<T>::getSegmentIndex(const T* pSegment) const
{
    if(!pSegment)
        return -1;
    for(size_t i = 0; i < mySegments.size(); i++)
        if(mySegments[i] == pSegment)
            return static_cast<int>(i);
    return -1;
}

// Each segment type has its own back-pointer setter, picked at compile time; this only links the
// segment to the curve and does not list it.
template <class T>
void TBezierCurve<T>::attachSegment(T* pSegment)
{
    if constexpr(std::is_same_v<T, SAnimBezierSegment>)
        pSegment->setOwner(this);
    else if constexpr(g_bBezierCurveIsDeformable<T>)
        pSegment->setCurve(this);
    else
        pSegment->setParent(this);
}

// A positive iEdgeId is used as given; otherwise a fresh id comes from the parent; with neither,
// the segment keeps its default id. For example, makeIntoRectangle passes 1 to 4 and gets those
// ids with or without a parent, while addLinear(..., 0) on a parentless curve leaves the id
// untouched.
template <class T>
void TBezierCurve<T>::assignNewEdgeId(T* pSegment, int64_t iEdgeId)
{
    // Returning here guarantees that myParent is non-null whenever the next line falls back to
    // getNextId.
    if(iEdgeId <= 0 && !myParent)
        return;
    const int64_t iId = iEdgeId > 0 ? iEdgeId : myParent->getNextId();
    // Deformable segments store their ids without reporting them.
    if constexpr(g_bBezierCurveIsDeformable<T>)
        pSegment->getEdgeId().setId(iId);
    else
        pSegment->setEdgeId(iId);
}

// Builds, attaches and numbers a segment but does not list it; each caller pushes or inserts the
// result itself.
template <class T>
T* TBezierCurve<T>::makeSegment(const SVector2D& svStart, const SVector2D& svControl1, const SVector2D& svControl2,
                                const SVector2D& svEnd, bool bIsLinear, int64_t iEdgeId)
{
    T* pSegment = new T();
    pSegment->setStart(svStart);
    pSegment->setControl1(svControl1);
    pSegment->setControl2(svControl2);
    pSegment->setEnd(svEnd);
    // Deformable segments are never made linear here.
    if constexpr(!g_bBezierCurveIsDeformable<T>)
        if(bIsLinear)
            pSegment->makeLinear();
    // The parent comes first, so that the collection hears of the id.
    attachSegment(pSegment);
    assignNewEdgeId(pSegment, iEdgeId);
    return pSegment;
}

// An empty default segment, attached and appended, but given no edge id, unlike makeSegment.
template <class T>
T* TBezierCurve<T>::addSegment()
{
    T* pSegment = new T();
    attachSegment(pSegment);
    mySegments.push_back(pSegment);
    return pSegment;
}

template <class T>
T* TBezierCurve<T>::addLinear(const SVector2D& svStart, const SVector2D& svEnd, int64_t iEdgeId)
{
    // Both handles sit on their own anchors (start, start, end, end), unlike insertLinear, which
    // puts both handles at the midpoint.
    T* pSegment = makeSegment(svStart, svStart, svEnd, svEnd, true, iEdgeId);
    mySegments.push_back(pSegment);
    return pSegment;
}

template <class T>
T* TBezierCurve<T>::addBezier(const SVector2D& svStart, const SVector2D& svControl1, const SVector2D& svControl2,
                              const SVector2D& svEnd, bool bIsLinear, int64_t iEdgeId)
{
    T* pSegment = makeSegment(svStart, svControl1, svControl2, svEnd, bIsLinear, iEdgeId);
    mySegments.push_back(pSegment);
    return pSegment;
}

template <class T>
T* TBezierCurve<T>::insertBezier(int iIndex, const SVector2D& svStart, const SVector2D& svControl1,
                                 const SVector2D& svControl2, const SVector2D& svEnd, bool bIsLinear,
                                 int64_t iEdgeId)
{
    T* pSegment = makeSegment(svStart, svControl1, svControl2, svEnd, bIsLinear, iEdgeId);
    // The index is clamped after the segment has been made: with 3 segments, 7 becomes 3 (append)
    // and -2 becomes 0.
    iIndex = std::clamp(iIndex, 0, getNumSegments());
    mySegments.insert(mySegments.begin() + iIndex, pSegment);
    return pSegment;
}

template <class T>
T* TBezierCurve<T>::insertLinear(int iIndex, const SVector2D& svStart, const SVector2D& svEnd, int64_t iEdgeId)
{
    SVector2D svMiddle = (svStart + svEnd) * 0.5f;
    return insertBezier(iIndex, svStart, svMiddle, svMiddle, svEnd, true, iEdgeId);
}

// Takes ownership of pSegment; null is ignored. No id is assigned, so callers that need a fresh or
// unique id set it themselves, as append and the fitting code do.
template <class T>
void TBezierCurve<T>::addExistingSegment(T* pSegment)
{
    if(!pSegment)
        return;
    mySegments.push_back(pSegment);
    attachSegment(pSegment);
}

// ---------------------------------------------------------------------------
// Copies
// ---------------------------------------------------------------------------

template <class T>
TBezierCurve<T>& TBezierCurve<T>::operator=(const TBezierCurve& rOther)
{
    // Without this guard, clearSegments would delete the source's segments before they were
    // copied.
    if(this == &rOther)
        return *this;
    // Only segments are copied here: flags, arrows and myParent stay as they were, and the copies
    // are listed without attachSegment, unlike copyFrom.
    clearSegments();
    for(const T* pSource : rOther.mySegments)
    {
        T* pCopy = new T();
        pCopy->copyFrom(*pSource, 1.0f);
        mySegments.push_back(pCopy);
    }
    return *this;
}

template <class T>
void TBezierCurve<T>::copyFlagsFrom(const TBezierCurve& rOther)
{
    // Copies the closed, background and hole flags, the material and both arrow settings; segments
    // and myParent are left alone.
    myIsClosed = rOther.myIsClosed;
    myIsBackground = rOther.myIsBackground;
    myIsHole = rOther.myIsHole;
    myMaterialId = rOther.myMaterialId;
    myStartArrowEnabled = rOther.myStartArrowEnabled;
    myStartArrowLengthMult = rOther.myStartArrowLengthMult;
    myStartArrowWidthMult = rOther.myStartArrowWidthMult;
    myEndArrowEnabled = rOther.myEndArrowEnabled;
    myEndArrowLengthMult = rOther.myEndArrowLengthMult;
    myEndArrowWidthMult = rOther.myEndArrowWidthMult;
}

template <class T>
void TBezierCurve<T>::append(const TBezierCurve& rOther)
{
    // Index loop over the count at entry: appending a curve to itself reads
    // only the segments it had before.
    size_t iCount = rOther.mySegments.size();
    for(size_t i = 0; i < iCount; i++)
    {
        T* pCopy = rOther.mySegments[i]->cloneSelf(1.0f);
        // The copy is checked against this curve's segments, including ones appended earlier in
        // this loop, before it is listed. A clash gets a fresh id, but only when there is a
        // parent; a parentless curve keeps duplicate ids.
        if(myParent && findSegmentByEdgeId(pCopy->getEdgeId()))
            pCopy->getEdgeId().setId(myParent->getNextId());
        addExistingSegment(pCopy);
    }
}

// Returns a new curve that the caller owns, with the same flags and scaled clones of each segment
// attached to it; its myParent stays null as set by the constructor.
template <class T>
TBezierCurve<T>* TBezierCurve<T>::cloneSelf(float fScale) const
{
    TBezierCurve<T>* pCurve = new TBezierCurve<T>();
    pCurve->copyFlagsFrom(*this);
    for(const T* pSegment : mySegments)
        pCurve->addExistingSegment(pSegment->cloneSelf(fScale));
    return pCurve;
}

template <class T>
void TBezierCurve<T>::copyFrom(const TBezierCurve& rOther, float fScale)
{
    // Copies first, so that copying a curve onto itself still has a source.
    std::vector<T*> vecCopies;
    vecCopies.reserve(rOther.mySegments.size());
    for(const T* pSegment : rOther.mySegments)
        vecCopies.push_back(pSegment->cloneSelf(fScale));
    // Clearing only after every clone exists keeps rOther readable even when it is this curve.
    clearSegments();
    copyFlagsFrom(rOther);
    for(T* pCopy : vecCopies)
        addExistingSegment(pCopy);
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

template <class T>
int TBezierCurve<T>::getPreviousIndex(int iIndex) const
{
    // On a closed curve of 4 segments, previous(0) is 3; on an open one it is -1. Larger indices
    // are not checked here, but getSegment rejects them.
    if(iIndex > 0)
        return iIndex - 1;
    return myIsClosed && !mySegments.empty() ? getNumSegments() - 1 : -1;
}

template <class T>
int TBezierCurve<T>::getNextIndex(int iIndex) const
{
    // With 4 segments, next(3) is 0 when closed and -1 when open; an empty curve always gives -1,
    // since getNumSegments() - 1 is -1.
    if(iIndex < getNumSegments() - 1)
        return iIndex + 1;
    return myIsClosed && !mySegments.empty() ? 0 : -1;
}

// Rebuilds where the moved handle was before the move (svMovedHandle minus the delta), measures
// how far it turned about the anchor, and rotates the neighbour's opposite handle through the same
// angle.
template <class T>
void TBezierCurve<T>::turnOppositeHandle(const SVector2D& svAnchor, const SVector2D& svMovedHandle, float fDx,
                                         float fDy, T* pNeighbour, BezierPointType eOppositeType)
{
    SVector2D svBefore = svMovedHandle - SVector2D(fDx, fDy);
    float fOldLength;
    float fNewLength;
    SVector2D svOldDirection = FastGeometry::fastDirection(svBefore - svAnchor, fOldLength);
    SVector2D svNewDirection = FastGeometry::fastDirection(svMovedHandle - svAnchor, fNewLength);
    float fTurn = FastGeometry::fastTurnDegrees(svOldDirection, svNewDirection);
    float fSin = FastGeometry::sinDegrees(fTurn);
    float fCos = FastGeometry::cosDegrees(fTurn);

    SVector2D svOpposite;
    pNeighbour->getPointByType(eOppositeType, svOpposite);
    SVector2D svOffset = svOpposite - svAnchor;
    // Standard 2D rotation of the opposite handle's offset from the anchor by fTurn degrees.
    SVector2D svTurned(fCos * svOffset.x - fSin * svOffset.y, fSin * svOffset.x + fCos * svOffset.y);
    float fTurnedLength;
    SVector2D svDirection = FastGeometry::fastDirection(svTurned, fTurnedLength);
    // The length change is added, not scaled: if the moved handle grows from 10 to 12, an opposite
    // handle of length 5 becomes 7.
    float fLength = fTurnedLength + (fNewLength - fOldLength);
    pNeighbour->setPointByType(eOppositeType, svAnchor + svDirection * fLength);
    pNeighbour->ensureIsLinear();
}

// Call this after a point of pSegment has moved by (fDx, fDy), so that its neighbours follow. A
// moved anchor drags the matching anchor of the neighbour along with the adjacent handle, and a
// moved handle can turn the neighbour's handle across the anchor. Segments not in this curve are
// ignored.
template <class T>
void TBezierCurve<T>::onSegmentPointChanged(T* pSegment, BezierPointType eType, float fDx, float fDy,
                                            bool bKeepOppositeHandle)
{
    int iIndex = getSegmentIndex(pSegment);
    if(iIndex < 0)
        return;
    switch(eType)
    {
    case bptStart:
    {
        // The previous segment's end is the same anchor as this start; the first segment of an
        // open curve has no previous segment, so nothing else moves.
        T* pPrevious = getSegment(getPreviousIndex(iIndex));
        if(!pPrevious)
            return;
        pPrevious->setEnd(bezierCurvePoint(pSegment, bptStart));
        pPrevious->ensureIsLinear();
        // The neighbour's handle next to the joined anchor moves by the same delta, so it keeps
        // its offset from that anchor.
        pPrevious->movePointBy(bptControl2, fDx, fDy, false, false);
        break;
    }
    case bptEnd:
    {
        T* pNext = getSegment(getNextIndex(iIndex));
        if(!pNext)
            return;
        pNext->setStart(bezierCurvePoint(pSegment, bptEnd));
        pNext->ensureIsLinear();
        pNext->movePointBy(bptControl1, fDx, fDy, false, false);
        break;
    }
    case bptControl1:
    {
        // Deformable segments keep no anchor kinds: their handles always turn.
        if(bKeepOppositeHandle || !bezierCurveTurnsOppositeHandle(pSegment, bptStart))
            return;
        T* pPrevious = getSegment(getPreviousIndex(iIndex));
        if(!pPrevious)
            return;
        turnOppositeHandle(bezierCurvePoint(pSegment, bptStart), bezierCurvePoint(pSegment, bptControl1), fDx, fDy,
                           pPrevious, bptControl2);
        break;
    }
    case bptControl2:
    {
        if(bKeepOppositeHandle || !bezierCurveTurnsOppositeHandle(pSegment, bptEnd))
            return;
        T* pNext = getSegment(getNextIndex(iIndex));
        if(!pNext)
            return;
        turnOppositeHandle(bezierCurvePoint(pSegment, bptEnd), bezierCurvePoint(pSegment, bptControl2), fDx, fDy, pNext,
                           bptControl1);
        break;
    }
    default: break;
    }
}

// Splits the segment at fT with de Casteljau's construction: the left half keeps its start and
// gets sv01 and svLeftControl2, while the new right half gets svRightControl1, sv23 and the old
// end. For start (0,0), handles (0,4) and (4,4), end (4,0) at fT = 0.5, this gives sv01 (0,2),
// sv12 (2,4), sv23 (4,2), left control2 (1,3) and right control1 (3,3).
template <class T>
void TBezierCurve<T>::splitEdge(T* pSegment, float fT)
{
    int iIndex = getSegmentIndex(pSegment);
    if(iIndex < 0)
        return;
    // The negated tests clamp NaN to 0 as well as values outside 0 to 1; for example, 1.5 becomes
    // 1.
    if(!(fT >= 0.0f))
        fT = 0.0f;
    if(!(fT <= 1.0f))
        fT = 1.0f;
    float fU = 1.0f - fT;

    SVector2D svSplit;
    pSegment->evaluate(fT, svSplit);
    // All four points are copied before any setter runs, because the left half is rewritten in
    // place below.
    const SVector2D svStart = bezierCurvePoint(pSegment, bptStart);
    const SVector2D svControl1 = bezierCurvePoint(pSegment, bptControl1);
    const SVector2D svControl2 = bezierCurvePoint(pSegment, bptControl2);
    const SVector2D svEnd = bezierCurvePoint(pSegment, bptEnd);
    SVector2D sv01 = svStart * fU + svControl1 * fT;
    SVector2D sv12 = svControl1 * fU + svControl2 * fT;
    SVector2D sv23 = svControl2 * fU + svEnd * fT;
    SVector2D svRightControl1 = sv12 * fU + sv23 * fT;
    SVector2D svLeftControl2 = sv01 * fU + sv12 * fT;

    // The two split ids are derived from the original id, but they are applied only under a
    // parent; without one, the new segment keeps its default id and the original keeps its own.
    EdgeId source = pSegment->getEdgeId();
    EdgeId leftId;
    EdgeId rightId;
    source.generateSplitIds(leftId, rightId);

    T* pNew = new T();
    attachSegment(pNew);
    if(myParent)
        pNew->getEdgeId() = rightId;
    pNew->setStart(svSplit);
    pNew->setControl1(svRightControl1);
    pNew->setControl2(sv23);
    if constexpr(g_bBezierCurveIsDeformable<T>)
    {
        // The end keeps moving as it did: the second half takes it whole. The
        // split point and the handles are set at rest where they are now.
        bezierCurveCopyPoint(pNew, bptEnd, pSegment, bptEnd);
        pNew->setIsLinear(pSegment->getIsLinear());
        pNew->ensureIsLinear();
    }
    else
    {
        pNew->setEnd(svEnd);
        // The right half is made linear only when both of the original's anchors are linear;
        // otherwise both of its anchors become smooth. The left half keeps its original kinds.
        if(pSegment->getStartType() == VeltoCore::BezierPointCurveLinear
           && pSegment->getEndType() == VeltoCore::BezierPointCurveLinear)
            pNew->makeLinear();
        else
        {
            pNew->setStartType(VeltoCore::BezierPointCurveSmooth);
            pNew->setEndType(VeltoCore::BezierPointCurveSmooth);
        }
    }

    pSegment->setEnd(svSplit);
    pSegment->setControl2(svLeftControl2);
    pSegment->setControl1(sv01);
    // The right half goes directly after the original, so the path order stays start, split point,
    // end.
    mySegments.insert(mySegments.begin() + iIndex + 1, pNew);
    if(myParent)
        pSegment->getEdgeId() = leftId;
}

// Deletes an anchor by removing one segment; the neighbour takes over the removed segment's far
// anchor and its handle, so the path stays joined. Given A (p0 to p1) and B (p1 to p2), deleting
// B's start turns A into p0 to p2, with B's control2. Handle types and foreign segments give
// false.
template <class T>
bool TBezierCurve<T>::deletePoint(T* pSegment, BezierPointType eType)
{
    if(eType != bptStart && eType != bptEnd)
        return false;
    int iIndex = getSegmentIndex(pSegment);
    if(iIndex < 0)
        return false;

    if(mySegments.size() == 1)
    {
        // One segment has two anchors: removing either leaves no segment. The
        // curve stays alive (empty) for whoever holds it; destroying it from
        // inside its own member call would pull it from under the caller.
        clearSegments();
        return true;
    }
    // If there is no previous segment (the start of an open curve), the segment is simply removed
    // and the curve then begins at the next segment's start.
    if(eType == bptStart)
    {
        T* pPrevious = getSegment(getPreviousIndex(iIndex));
        if(pPrevious)
        {
            bezierCurveCopyPoint(pPrevious, bptEnd, pSegment, bptEnd);
            bezierCurveCopyPoint(pPrevious, bptControl2, pSegment, bptControl2);
        }
    }
    else
    {
        T* pNext = getSegment(getNextIndex(iIndex));
        if(pNext)
        {
            bezierCurveCopyPoint(pNext, bptStart, pSegment, bptStart);
            bezierCurveCopyPoint(pNext, bptControl1, pSegment, bptControl1);
        }
    }
    // The segment is unlisted before it is deleted; any pointer the caller kept is invalid from
    // here on.
    mySegments.erase(mySegments.begin() + iIndex);
    delete pSegment;
    return true;
}

// Sets the kind of an anchor on both segments that share it, then calls ensureIsLinear on each.
// Handle types, and segments not in this curve, change nothing.
template <class T>
void TBezierCurve<T>::convertPoint(T* pSegment, BezierPointType eType, VeltoCore::BezierPointCurveType eKind)
{
    int iIndex = getSegmentIndex(pSegment);
    if(iIndex < 0)
        return;
    if constexpr(g_bBezierCurveIsDeformable<T>)
    {
        // No kind is stored: only the linear handles are realigned.
        (void)eKind;
        if(eType != bptStart && eType != bptEnd)
            return;
        pSegment->ensureIsLinear();
        // For the end anchor the sharing neighbour is the next segment; for the start anchor it is
        // the previous one.
        if(T* pNeighbour = getSegment(eType == bptEnd ? getNextIndex(iIndex) : getPreviousIndex(iIndex)))
            pNeighbour->ensureIsLinear();
        return;
    }
    else if(eType == bptEnd)
    {
        pSegment->setEndType(eKind);
        pSegment->ensureIsLinear();
        if(T* pNext = getSegment(getNextIndex(iIndex)))
        {
            pNext->setStartType(eKind);
            pNext->ensureIsLinear();
        }
    }
    else if(eType == bptStart)
    {
        pSegment->setStartType(eKind);
        pSegment->ensureIsLinear();
        if(T* pPrevious = getSegment(getPreviousIndex(iIndex)))
        {
            pPrevious->setEndType(eKind);
            pPrevious->ensureIsLinear();
        }
    }
}

// The list order and each segment are both reversed, so the join between consecutive segments is
// kept with the direction flipped.
template <class T>
void TBezierCurve<T>::reverse()
{
    std::reverse(mySegments.begin(), mySegments.end());
    for(T* pSegment : mySegments)
        pSegment->reverse();
}

// The matrix is applied to each segment; the flags and ids stay the same.
template <class T>
void TBezierCurve<T>::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    for(T* pSegment : mySegments)
        pSegment->transformBy(rMatrix);
}

// On non-deformable closed curves with at least two segments, a gap whose squared length is over 1
// is closed, either by moving the last end onto the first start or by appending a linear segment
// (id 0, so the parent supplies one). With the first start at (0,0), a last end at (0,1.2) gives
// 1.44 and is closed, while (0,0.9) gives 0.81 and is left alone.
template <class T>
void TBezierCurve<T>::ensurePointsClosed(bool bMoveEnd)
{
    if constexpr(g_bBezierCurveIsDeformable<T>)
        return;
    if(!myIsClosed || mySegments.size() < 2)
        return;
    SVector2D svFirst = bezierCurvePoint(mySegments.front(), bptStart);
    SVector2D svLast = bezierCurvePoint(mySegments.back(), bptEnd);
    if(bezierCurveDistanceSquared(svFirst, svLast) <= 1.0f)
        return;
    if(bMoveEnd)
        mySegments.back()->setEnd(svFirst);
    else
        addLinear(svLast, svFirst, 0);
}

// Replaces all segments with four linear edges running (x,y), (x+w,y), (x+w,y+h), (x,y+h) and
// back, with fixed ids 1 to 4; myIsClosed is not changed here.
template <class T>
void TBezierCurve<T>::makeIntoRectangle(float fX, float fY, float fWidth, float fHeight)
{
    clearSegments();
    SVector2D svCorner0(fX, fY);
    SVector2D svCorner1(fX + fWidth, fY);
    SVector2D svCorner2(fX + fWidth, fY + fHeight);
    SVector2D svCorner3(fX, fY + fHeight);
    addLinear(svCorner0, svCorner1, 1);
    addLinear(svCorner1, svCorner2, 2);
    addLinear(svCorner2, svCorner3, 3);
    addLinear(svCorner3, svCorner0, 4);
}

// ---------------------------------------------------------------------------
// Edge ids
// ---------------------------------------------------------------------------

template <class T>
void TBezierCurve<T>::onChildEdgeIdChanged(const EdgeId& rOld, const EdgeId& rCurrent)
{
    // Without a parent, the change notice is dropped.
    if(myParent)
        myParent->onChildSegmentEdgeIdChanged(rOld, rCurrent);
}

template <class T>
int64_t TBezierCurve<T>::getNextId()
{
    // Without a parent there is no id source and 0 comes back.
    return myParent ? myParent->getNextId() : 0;
}

template <class T>
int64_t TBezierCurve<T>::getMaxId() const
{
    // Starts at 0, so an empty curve, or one with only non-positive ids, gives 0.
    int64_t iMax = 0;
    for(const T* pSegment : mySegments)
        iMax = std::max(iMax, pSegment->getEdgeId().getId());
    return iMax;
}

template <class T>
void TBezierCurve<T>::setEdgeSourceIds(int64_t iSourceElemId)
{
    for(T* pSegment : mySegments)
        pSegment->getEdgeId().setSourceElemId(iSourceElemId);
}

template <class T>
void TBezierCurve<T>::resetEdgeIdsWithString(const char* pcsPrefix)
{
    // A null prefix counts as empty; with prefix "p", the segments get "pc0", "pc1" and so on, by
    // list position.
    std::string strPrefix = pcsPrefix ? pcsPrefix : "";
    for(size_t i = 0; i < mySegments.size(); i++)
    {
        std::string strText = strPrefix + "c" + std::to_string(i);
        mySegments[i]->getEdgeId().setFromString(strText.c_str(), -1);
    }
}

template <class T>
T* TBezierCurve<T>::findSegmentByEdgeId(const EdgeId& rId) const
{
    // The first segment whose id compares equal wins.
    for(T* pSegment : mySegments)
        if(pSegment->getEdgeId() == rId)
            return pSegment;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

template <class T>
float TBezierCurve<T>::getLength() const
{
    // The sum of each segment's own length, passing the same two arguments for every segment.
    float fLength = 0.0f;
    for(const T* pSegment : mySegments)
        fLength += pSegment->getLength(1.0f, -1.0f);
    return fLength;
}

template <class T>
void TBezierCurve<T>::resampleCurves(float fTolerance, float fMaxPieceLength, std::vector<SVector2D>& rPoints,
                                     std::vector<SVector2D>* pTangents) const
{
    // The outputs are cleared first; the flag passed to resample is true only for the first
    // segment.
    rPoints.clear();
    if(pTangents)
        pTangents->clear();
    for(size_t i = 0; i < mySegments.size(); i++)
        mySegments[i]->resample(fTolerance, fMaxPieceLength, i == 0, rPoints, pTangents);
}

template <class T>
void TBezierCurve<T>::getBBox(VeltoCore::TRect2D<float>& rOut) const
{
    // An empty curve leaves rOut as it was; otherwise the box starts at the first segment's box
    // and grows to take in each other segment's box.
    if(mySegments.empty())
        return;
    mySegments.front()->getBBox(rOut);
    VeltoCore::TRect2D<float> segmentBox;
    for(size_t i = 1; i < mySegments.size(); i++)
    {
        mySegments[i]->getBBox(segmentBox);
        rOut.includeRect(segmentBox);
    }
}

template <class T>
T* TBezierCurve<T>::findPointClosestTo(const SVector2D& svPoint, SVector2D& rOutPoint, float* pOutT,
                                       int* pOutIndex) const
{
    // The outputs are preset to 0; on an empty curve rOutPoint is untouched and nullptr comes
    // back.
    if(pOutT)
        *pOutT = 0.0f;
    if(pOutIndex)
        *pOutIndex = 0;
    float fBest = FLT_MAX;
    T* pAnswer = nullptr;
    for(size_t i = 0; i < mySegments.size(); i++)
    {
        SVector2D svOnCurve;
        float fT = 0.0f;
        mySegments[i]->findPointClosestTo(svPoint, svOnCurve, &fT);
        float fDistance = bezierCurveDistanceSquared(svOnCurve, svPoint);
        // The strict comparison keeps the earliest segment when two are equally close.
        if(fBest > fDistance)
        {
            rOutPoint = svOnCurve;
            pAnswer = mySegments[i];
            if(pOutT)
                *pOutT = fT;
            if(pOutIndex)
                *pOutIndex = static_cast<int>(i);
            fBest = fDistance;
        }
    }
    return pAnswer;
}

template <class T>
T* TBezierCurve<T>::findVertexClosestTo(const SVector2D& svPoint, float fMaxDistance, SVector2D& rOutPoint,
                                        BezierPointType& rOutType) const
{
    // Only segments that report a vertex within fMaxDistance count; the nearest of them wins, ties
    // keep the earliest, and the outputs are untouched when none qualifies.
    float fBest = FLT_MAX;
    T* pAnswer = nullptr;
    for(T* pSegment : mySegments)
    {
        SVector2D svVertex;
        BezierPointType eType = bptStart;
        if(!pSegment->findVertexClosestTo(svPoint, fMaxDistance, svVertex, eType))
            continue;
        float fDistance = bezierCurveDistanceSquared(svVertex, svPoint);
        if(fDistance < fBest)
        {
            rOutPoint = svVertex;
            rOutType = eType;
            pAnswer = pSegment;
            fBest = fDistance;
        }
    }
    return pAnswer;
}

// ---------------------------------------------------------------------------
// Polyline conversion
// ---------------------------------------------------------------------------

template <class T>
void TBezierCurve<T>::toPolyline(TPolyline2D<SBezierPoint>& rOut) const
{
    // n segments give n+1 points. Point i is the start of segment i, with the previous segment's
    // control2 as its in-handle (zero for the first) and its own control1 as its out-handle. The
    // closed flag is not written, only the hole flag.
    rOut.clear();
    rOut.reserve(mySegments.size() + 1);
    for(size_t i = 0; i < mySegments.size(); i++)
    {
        const T* pSegment = mySegments[i];
        SBezierPoint point;
        point.myPosition = bezierCurvePoint(pSegment, bptStart);
        point.myInHandle = i > 0 ? bezierCurvePoint(mySegments[i - 1], bptControl2) : SVector2D(0.0f, 0.0f);
        point.myOutHandle = bezierCurvePoint(pSegment, bptControl1);
        point.myCurveType = bezierCurveAnchorKind(pSegment, bptStart);
        point.myEdgeId = pSegment->getEdgeId();
        rOut.push_back(std::move(point));
    }
    // The final point is the last end, with a zero out-handle; it carries the last segment's edge
    // id again.
    if(!mySegments.empty())
    {
        const T* pLast = mySegments.back();
        SBezierPoint point;
        point.myPosition = bezierCurvePoint(pLast, bptEnd);
        point.myInHandle = bezierCurvePoint(pLast, bptControl2);
        point.myOutHandle = SVector2D(0.0f, 0.0f);
        point.myCurveType = bezierCurveAnchorKind(pLast, bptEnd);
        point.myEdgeId = pLast->getEdgeId();
        rOut.push_back(std::move(point));
    }
    rOut.setIsHole(myIsHole);
}

// Each consecutive pair of points becomes one segment: linear when both points are linear,
// otherwise a cubic from the first point's out-handle and the second point's in-handle. The
// segment takes the first point's edge id, so the final point's id is unused.
template <class T>
void TBezierCurve<T>::fromPolyline(const TPolyline2D<SBezierPoint>& rIn, bool bIsClosed)
{
    // The input may be a polyline made from this very curve: it is separate
    // storage, so clearing the segments first loses nothing.
    clearSegments();
    for(size_t k = 1; k < rIn.size(); k++)
    {
        const SBezierPoint& rA = rIn[k - 1];
        const SBezierPoint& rB = rIn[k];
        T* pSegment;
        if(rA.myCurveType == VeltoCore::BezierPointCurveLinear && rB.myCurveType == VeltoCore::BezierPointCurveLinear)
            pSegment = addLinear(rA.myPosition, rB.myPosition, 0);
        else
        {
            pSegment = addBezier(rA.myPosition, rA.myOutHandle, rB.myInHandle, rB.myPosition, false, 0);
            if constexpr(!g_bBezierCurveIsDeformable<T>)
            {
                pSegment->setStartType(rA.myCurveType);
                pSegment->setEndType(rB.myCurveType);
            }
        }
        // This overwrites any id that addLinear or addBezier took from the parent.
        pSegment->getEdgeId() = rA.myEdgeId;
    }
    myIsHole = rIn.getIsHole();
    myIsClosed = bIsClosed;
    // A gap is closed by moving the last end, not by adding an edge.
    ensurePointsClosed(true);
}

// ---------------------------------------------------------------------------
// Persistence and the curve reader
// ---------------------------------------------------------------------------

template <class T>
void TBezierCurve<T>::saveToItem(VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem) const
{
    // The property names written here are the ones loadFromItem reads; each segment is written as
    // one "bezSegment" child, in list order.
    rItem.setBoolProp("bezIsClosed", myIsClosed);
    rItem.setBoolProp("bezIsBack", myIsBackground);
    rItem.setBoolProp("bezIsHole", myIsHole);
    rItem.setAsLong("bezMatId", myMaterialId);
    rItem.setBoolProp("bezStartArrowEnabled", myStartArrowEnabled);
    rItem.setNumProp("bezStartArrowLengthMult", myStartArrowLengthMult);
    rItem.setNumProp("bezStartArrowWidthMult", myStartArrowWidthMult);
    rItem.setBoolProp("bezEndArrowEnabled", myEndArrowEnabled);
    rItem.setNumProp("bezEndArrowLengthMult", myEndArrowLengthMult);
    rItem.setNumProp("bezEndArrowWidthMult", myEndArrowWidthMult);
    for(const T* pSegment : mySegments)
    {
        VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pChild = rItem.addChildAndSetId("bezSegment");
        // Deformable segments have no saved form: the child stays empty.
        if constexpr(!g_bBezierCurveIsDeformable<T>)
            pSegment->saveToItem(*pChild);
    }
}

template <class T>
void TBezierCurve<T>::loadFromItem(const VeltoCore::TResourceItem<const char*, VeltoCore::SString>& rItem)
{
    // Only the segments are cleared: if the arrow properties are absent, the arrow fields keep the
    // values the curve already had.
    clearSegments();
    myIsClosed = rItem.getBoolProp("bezIsClosed");
    myIsBackground = rItem.getBoolProp("bezIsBack");
    myIsHole = rItem.getBoolProp("bezIsHole");
    myMaterialId = rItem.getAsLong("bezMatId");
    if(rItem.doesPropertyExist("bezStartArrowEnabled"))
    {
        myStartArrowEnabled = rItem.getBoolProp("bezStartArrowEnabled");
        myStartArrowLengthMult = rItem.getNumProp("bezStartArrowLengthMult");
        myStartArrowWidthMult = rItem.getNumProp("bezStartArrowWidthMult");
        myEndArrowEnabled = rItem.getBoolProp("bezEndArrowEnabled");
        myEndArrowLengthMult = rItem.getNumProp("bezEndArrowLengthMult");
        myEndArrowWidthMult = rItem.getNumProp("bezEndArrowWidthMult");
    }
    // Every child, whatever its id, becomes a segment in order; deformable segments stay default.
    // No ids are assigned here.
    for(int i = 0; i < rItem.getNumChildren(); i++)
    {
        T* pSegment = new T();
        if constexpr(!g_bBezierCurveIsDeformable<T>)
            pSegment->loadFromItem(*rItem.getChild(i));
        addExistingSegment(pSegment);
    }
}

// Builds the curve from a definition in the ResourceCurves collection. A missing collection, a
// missing item, an unknown kind or bad key counts are logged and give false.
template <class T>
bool TBezierCurve<T>::loadFromItem(const char* pcsId)
{
    VeltoCore::ResourceManager* pManager = VeltoCore::ResourceManager::getInstance();
    pManager->ensureCollectionLoaded(ResourceCurves);
    VeltoCore::TResourceCollection<int, int>* pCollection = pManager->getCollection(ResourceCurves);
    if(!pCollection)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "curve '%s': there is no ResourceCurves collection",
                               pcsId ? pcsId : "");
        return false;
    }
    const VeltoCore::TResourceItem<int, int>* pItem = pcsId ? pCollection->getItemById(pcsId) : nullptr;
    if(!pItem)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "curve '%s': no such item in ResourceCurves",
                               pcsId ? pcsId : "");
        return false;
    }

    // Everything is checked before the curve changes, so a bad definition
    // leaves the curve as it was.
    const char* pcsKind = pItem->getStringProp(PropertyBezType);
    CurveType eKind = ctLinear1D;
    // An empty kind string means ctLinear1D.
    if(pcsKind[0] != 0)
    {
        int iKind = VeltoCore::mapStringToType<int>(pcsKind, g_pcsCurveTypes, -1);
        if(iKind < 0)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "curve '%s' in ResourceCurves: PropertyBezType '%s' is not curveLinear1D, "
                                   "curveLinear2D or curveBezier2D",
                                   pcsId, pcsKind);
            return false;
        }
        eKind = static_cast<CurveType>(iKind);
    }

    int iCount;
    const char* pcsProblem = nullptr;
    // 1D needs two or more keys; 2D kinds need equal X and Y counts, and Bezier 2D needs 1 + 3k
    // points with k of at least 1. Seven points pass ((7 - 1) % 3 == 0), while six are rejected.
    if(eKind == ctLinear1D)
    {
        iCount = pItem->getNumericEnumPropCount(PropertyBezKeys);
        if(iCount < 2)
            pcsProblem = "PropertyBezKeys needs at least two numbers";
    }
    else
    {
        iCount = pItem->getNumericEnumPropCount(PropertyBezKeysX);
        if(pItem->getNumericEnumPropCount(PropertyBezKeysY) != iCount)
            pcsProblem = "PropertyBezKeysX and PropertyBezKeysY need as many numbers each";
        else if(eKind == ctLinear2D && iCount < 2)
            pcsProblem = "PropertyBezKeysX and PropertyBezKeysY need at least two points";
        else if(eKind == ctBezier2D && (iCount < 4 || (iCount - 1) % 3 != 0))
            pcsProblem = "PropertyBezKeysX and PropertyBezKeysY need one anchor followed by whole triples "
                         "(4, 7, 10 ... points)";
    }
    if(pcsProblem)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "curve '%s' in ResourceCurves (%s): %s", pcsId, pcsKind,
                               pcsProblem);
        return false;
    }

    clearSegments();
    // Point i pairs X key i with Y key i; the counts were checked equal above.
    auto fnPoint = [pItem](int iIndex) {
        return SVector2D(pItem->getNumericEnumPropValue(PropertyBezKeysX, iIndex),
                         pItem->getNumericEnumPropValue(PropertyBezKeysY, iIndex));
    };
    switch(eKind)
    {
    case ctLinear1D:
        // 1D keys become y values at x = 0: the keys 0, 5, 10 give (0,0) to (0,5) and (0,5) to
        // (0,10).
        for(int i = 1; i < iCount; i++)
            addLinear(SVector2D(0.0f, pItem->getNumericEnumPropValue(PropertyBezKeys, i - 1)),
                      SVector2D(0.0f, pItem->getNumericEnumPropValue(PropertyBezKeys, i)), 0);
        break;
    case ctLinear2D:
        for(int i = 1; i < iCount; i++)
            addLinear(fnPoint(i - 1), fnPoint(i), 0);
        break;
    case ctBezier2D:
    {
        SVector2D svAnchor = fnPoint(0);
        // Each step takes two handles and an end, and that end becomes the next anchor. With 7
        // points, j = 1 uses points 1 to 3, j = 4 uses points 4 to 6, and j = 7 stops.
        for(int j = 1; j + 2 < iCount; j += 3)
        {
            SVector2D svEnd = fnPoint(j + 2);
            addBezier(svAnchor, fnPoint(j), fnPoint(j + 1), svEnd, false, 0);
            svAnchor = svEnd;
        }
        break;
    }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Curve fitting
// ---------------------------------------------------------------------------

namespace
{

template <class P>
const SVector2D& fitPosition(const TPolyline2D<P>& rPoints, int iIndex)
{
    // TPolylinePointRules lets the fitting code read a position from either point type in the same
    // way.
    return TPolylinePointRules<P>::getPosition(rPoints[static_cast<size_t>(iIndex)]);
}

// One range still to fit, with its end tangents.
struct SFitRange
{
    // Inclusive indices into the point list; a range of two adjacent points is fitted directly.
    int myFirst;
    int myLast;
    // myTHat1 points from the first point into the range, and myTHat2 points from the last point
    // back into it.
    SVector2D myTHat1;
    SVector2D myTHat2;
};

} // namespace

template <class T>
template <class P>
void TBezierCurve<T>::fitBezierFromPoints(TPolyline2D<P>& rPoints, float fTolerance, bool bIsClosed)
{
    // Only SBezierSegment curves can be fitted; fnAccept's cast relies on this.
    static_assert(std::is_same_v<T, SBezierSegment>, "curve fitting makes SBezierSegment curves");
    clearSegments();
    // The caller's list is changed: near-coincident points are removed before counting.
    rPoints.removeCoincident(1e-6f);
    const int iCount = static_cast<int>(rPoints.size());
    if(iCount == 2)
    {
        // Two points give one linear segment with id 1 and return early, so myIsClosed is not set
        // in this case; fewer than two leave the curve empty.
        addLinear(fitPosition(rPoints, 0), fitPosition(rPoints, 1), 1);
        return;
    }
    if(iCount < 2)
        return;
    SVector2D svTHat1 = FastGeometry::fastDirection(fitPosition(rPoints, 1) - fitPosition(rPoints, 0));
    // The end tangent points from the last point back toward the one before it, as
    // fitBezierRecursive expects.
    SVector2D svTHat2 = FastGeometry::fastDirection(fitPosition(rPoints, iCount - 2) - fitPosition(rPoints, iCount - 1));
    // The tolerance is passed as its square.
    fitBezierRecursive(rPoints, 0, iCount - 1, svTHat1, svTHat2, fTolerance * fTolerance);
    myIsClosed = bIsClosed;
    ensurePointsClosed(true);
}

template <class T>
template <class P>
void TBezierCurve<T>::fitBezierRecursive(const TPolyline2D<P>& rPoints, int iFirst, int iLast, const SVector2D& svTHat1,
                                         const SVector2D& svTHat2, float fError)
{
    // A split can land next to the start of its range every time, so the
    // ranges wait on a stack of their own rather than on the call stack. The
    // first half is taken first, which keeps the segments in path order.
    std::vector<SFitRange> vecPending;
    vecPending.push_back({ iFirst, iLast, svTHat1, svTHat2 });
    // A whole number computed in double: no integer cast to overflow.
    const float fIterationError = static_cast<float>(std::trunc(static_cast<double>(fError) * fError));
    // The accepted candidate is a local; it is cloned onto the heap and listed, and it gets a
    // fresh id only under a parent.
    auto fnAccept = [this](const SBezierSegment& rSegment) {
        T* pSegment = static_cast<T*>(rSegment.cloneSelf(1.0f));
        addExistingSegment(pSegment);
        if(myParent)
            pSegment->setEdgeId(getNextId());
    };
    while(!vecPending.empty())
    {
        SFitRange range = vecPending.back();
        vecPending.pop_back();
        const SVector2D& rStart = fitPosition(rPoints, range.myFirst);
        const SVector2D& rEnd = fitPosition(rPoints, range.myLast);
        if(range.myLast - range.myFirst == 1)
        {
            // For two points, both handles lie a third of the chord along their tangents.
            float fThird = FastGeometry::fastLength(rEnd - rStart) / 3.0f;
            SBezierSegment segment;
            segment.setStart(rStart);
            segment.setControl1(rStart + range.myTHat1 * fThird);
            segment.setControl2(rEnd + range.myTHat2 * fThird);
            segment.setEnd(rEnd);
            fnAccept(segment);
            continue;
        }
        // myU is scratch shared by every range; it is refilled for this range.
        chordLengthParameterize(rPoints, range.myFirst, range.myLast, myU);
        SBezierSegment candidate;
        generateBezier(rPoints, range.myFirst, range.myLast, myU, range.myTHat1, range.myTHat2, candidate);
        int iSplit = 0;
        float fMaxError = candidate.computeMaxError(rPoints, range.myFirst, range.myLast, myU, iSplit);
        if(fMaxError < fError)
        {
            fnAccept(candidate);
            continue;
        }
        bool bAccepted = false;
        // Refinement is tried only when the error is close enough to be worth it; otherwise the
        // range is split at once.
        if(fMaxError < fIterationError)
        {
            // There are at most four passes. Each re-solves from myU against the latest candidate,
            // writes myUPrime, and stops at the first fit under fError.
            for(int iPass = 0; iPass < 4 && !bAccepted; iPass++)
            {
                reparameterize(rPoints, range.myFirst, range.myLast, myU, candidate, myUPrime);
                generateBezier(rPoints, range.myFirst, range.myLast, myUPrime, range.myTHat1, range.myTHat2, candidate);
                fMaxError = candidate.computeMaxError(rPoints, range.myFirst, range.myLast, myUPrime, iSplit);
                if(fMaxError < fError)
                {
                    fnAccept(candidate);
                    bAccepted = true;
                }
            }
        }
        if(bAccepted)
            continue;
        // The range splits at the worst point; svCentre is the mean direction through it, used as
        // the first half's end tangent and negated as the second half's start tangent, so both
        // halves meet smoothly.
        const SVector2D& rSplit = fitPosition(rPoints, iSplit);
        SVector2D svCentre = FastGeometry::fastDirection(
            ((fitPosition(rPoints, iSplit - 1) - rSplit) + (rSplit - fitPosition(rPoints, iSplit + 1))) * 0.5f);
        // The second half is pushed first because the stack is last in, first out.
        vecPending.push_back({ iSplit, range.myLast, -svCentre, range.myTHat2 });
        vecPending.push_back({ range.myFirst, iSplit, range.myTHat1, svCentre });
    }
}

// Assigns each point its cumulative chord length, divided by the total so the values run from 0 to
// 1. For (0,0), (3,0), (3,4) the lengths 3 and 4 give 0, 3/7 and 1.
template <class T>
template <class P>
void TBezierCurve<T>::chordLengthParameterize(const TPolyline2D<P>& rPoints, int iFirst, int iLast,
                                              std::vector<float>& rU)
{
    const size_t iCount = static_cast<size_t>(iLast - iFirst + 1);
    rU.resize(iCount);
    rU[0] = 0.0f;
    for(size_t i = 1; i < iCount; i++)
        rU[i] = rU[i - 1]
                + FastGeometry::fastLength(fitPosition(rPoints, iFirst + static_cast<int>(i))
                                           - fitPosition(rPoints, iFirst + static_cast<int>(i) - 1));
    const float fTotal = rU[iCount - 1];
    for(size_t i = 1; i < iCount; i++)
        rU[i] /= fTotal;
}

// Keeps the end points fixed and the handle directions given, and solves the 2x2 least-squares
// normal equations by Cramer's rule for the handle lengths fAlphaL and fAlphaR. svRest is each
// point minus the curve with both handles sitting on their anchors.
template <class T>
template <class P>
void TBezierCurve<T>::generateBezier(const TPolyline2D<P>& rPoints, int iFirst, int iLast, const std::vector<float>& rU,
                                     const SVector2D& svTHat1, const SVector2D& svTHat2, SBezierSegment& rOut)
{
    const size_t iCount = static_cast<size_t>(iLast - iFirst + 1);
    myA1.resize(iCount);
    myA2.resize(iCount);
    const SVector2D& rFirst = fitPosition(rPoints, iFirst);
    const SVector2D& rLast = fitPosition(rPoints, iLast);
    float fC00 = 0.0f;
    float fC01 = 0.0f;
    float fC11 = 0.0f;
    float fX0 = 0.0f;
    float fX1 = 0.0f;
    for(size_t i = 0; i < iCount; i++)
    {
        const float fT = rU[i];
        const float fU = 1.0f - fT;
        const float fB0 = fU * fU * fU;
        // These are the cubic Bernstein weights; myA1 and myA2 say how far each point moves per
        // unit of handle length.
        const float fB1 = static_cast<float>(3.0 * fT * fU * fU);
        const float fB2 = static_cast<float>(3.0 * fT * fT * fU);
        const float fB3 = fT * fT * fT;
        myA1[i] = svTHat1 * fB1;
        myA2[i] = svTHat2 * fB2;
        SVector2D svRest = fitPosition(rPoints, iFirst + static_cast<int>(i))
                           - (rFirst * fB0 + rFirst * fB1 + rLast * fB2 + rLast * fB3);
        fC00 += myA1[i].dot(myA1[i]);
        fC01 += myA1[i].dot(myA2[i]);
        fC11 += myA2[i].dot(myA2[i]);
        fX0 += myA1[i].dot(svRest);
        fX1 += myA2[i].dot(svRest);
    }
    float fDet = fC00 * fC11 - fC01 * fC01;
    // A singular system is given a tiny determinant scaled from the diagonal; if that is also
    // zero, both alphas stay 0 and the fallback below is used.
    if(fDet == 0.0f)
        fDet = static_cast<float>(static_cast<double>(fC00) * fC11 * 5e-7);
    float fAlphaL = 0.0f;
    float fAlphaR = 0.0f;
    if(fDet != 0.0f)
    {
        fAlphaL = (fX0 * fC11 - fX1 * fC01) / fDet;
        fAlphaR = (fC00 * fX1 - fC01 * fX0) / fDet;
    }
    rOut.setStart(rFirst);
    rOut.setEnd(rLast);
    // NaN alphas fail the test below and take the third-of-chord handles.
    if(!(static_cast<double>(fAlphaL) >= 1e-6) || !(static_cast<double>(fAlphaR) >= 1e-6))
    {
        float fThird = FastGeometry::fastLength(rLast - rFirst) / 3.0f;
        rOut.setControl1(rFirst + svTHat1 * fThird);
        rOut.setControl2(rLast + svTHat2 * fThird);
    }
    else
    {
        rOut.setControl1(rFirst + svTHat1 * fAlphaL);
        rOut.setControl2(rLast + svTHat2 * fAlphaR);
    }
    // Fitted segments are always marked smooth at both anchors.
    rOut.setStartType(VeltoCore::BezierPointCurveSmooth);
    rOut.setEndType(VeltoCore::BezierPointCurveSmooth);
}

template <class T>
template <class P>
void TBezierCurve<T>::reparameterize(const TPolyline2D<P>& rPoints, int iFirst, int iLast, std::vector<float>& rU,
                                     SBezierSegment& rCandidate, std::vector<float>& rUPrime)
{
    // One Newton step per point, starting from its entry in rU.
    const size_t iCount = static_cast<size_t>(iLast - iFirst + 1);
    rUPrime.resize(iCount);
    for(size_t i = 0; i < iCount; i++)
        rUPrime[i] = doNewtonRaphsonRootFind(rCandidate, fitPosition(rPoints, iFirst + static_cast<int>(i)), rU[i]);
}

// One Newton–Raphson step on f(u) = (Q(u) - P)·Q'(u), whose derivative is Q'·Q' + (Q - P)·Q''.
// svQ1 and svQ2 are the control points of the first and second derivative curves. A zero
// denominator returns fU unchanged, and the result is not clamped to the range 0 to 1.
template <class T>
float TBezierCurve<T>::doNewtonRaphsonRootFind(const SBezierSegment& rCandidate, const SVector2D& svPoint, float fU) const
{
    const SVector2D svQ[4] = { rCandidate.getStart(), rCandidate.getControl1(), rCandidate.getControl2(),
                               rCandidate.getEnd() };
    SVector2D svQ1[3];
    SVector2D svQ2[2];
    for(int i = 0; i < 3; i++)
        svQ1[i] = (svQ[i + 1] - svQ[i]) * 3.0f;
    for(int i = 0; i < 2; i++)
        svQ2[i] = (svQ1[i + 1] - svQ1[i]) * 2.0f;
    SVector2D svQt;
    SVector2D svQ1t;
    SVector2D svQ2t;
    evaluteBezier(3, svQ, fU, svQt);
    evaluteBezier(2, svQ1, fU, svQ1t);
    evaluteBezier(1, svQ2, fU, svQ2t);
    const SVector2D svOffset = svQt - svPoint;
    const float fNumerator = svOffset.dot(svQ1t);
    const float fDenominator = svQ1t.dot(svQ1t) + svOffset.dot(svQ2t);
    if(fDenominator == 0.0f)
        return fU;
    return fU - fNumerator / fDenominator;
}

// Instantiates the fitting member templates for one point type, and only on SBezierSegment curves,
// since fitting is asserted to that type.
#define VELTO_CURVE_FITTING_INSTANCES(P)                                                                               \
    template void TBezierCurve<SBezierSegment>::fitBezierFromPoints<P>(TPolyline2D<P>&, float, bool);                \
    template void TBezierCurve<SBezierSegment>::fitBezierRecursive<P>(const TPolyline2D<P>&, int, int, const SVector2D&, \
                                                                      const SVector2D&, float);                     \
    template void TBezierCurve<SBezierSegment>::chordLengthParameterize<P>(const TPolyline2D<P>&, int, int,         \
                                                                           std::vector<float>&);                    \
    template void TBezierCurve<SBezierSegment>::generateBezier<P>(const TPolyline2D<P>&, int, int,                  \
                                                                  const std::vector<float>&, const SVector2D&,      \
                                                                  const SVector2D&, SBezierSegment&);               \
    template void TBezierCurve<SBezierSegment>::reparameterize<P>(const TPolyline2D<P>&, int, int, std::vector<float>&, \
                                                                  SBezierSegment&, std::vector<float>&);

// Fitting is compiled for SBrushPoint and SBezierPoint polylines only.
VELTO_CURVE_FITTING_INSTANCES(SBrushPoint)
VELTO_CURVE_FITTING_INSTANCES(SBezierPoint)

#undef VELTO_CURVE_FITTING_INSTANCES

template <class T>
void TBezierCurve<T>::onTimerTick(int64_t iTick)
{
    // Only deformable segments get the tick; the other types ignore it.
    if constexpr(g_bBezierCurveIsDeformable<T>)
        for(T* pSegment : mySegments)
            pSegment->onTimerTick(iTick);
    else
        (void)iTick;
}

// The curve members defined in this file are compiled for exactly these three segment types.
template class TBezierCurve<SBezierSegment>;
template class TBezierCurve<SAnimBezierSegment>;
template class TBezierCurve<DeformableBezier>;

} // namespace VeltoUI
