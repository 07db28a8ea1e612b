/*
 * Moves a point along a path of Bezier segments over time. Each segment stores start and end ticks
 * relative to the controller's start time, and getSegmentIndexAndPos turns an absolute tick into a
 * segment and a position from 0 to 1 within it. Segment times come from a named curve's listed
 * seconds (setFromItem), from segment lengths spread over the controller's span
 * (recomputeSegmentTimes), or from scaling to a duration. The total length is cached in
 * myTotalLength, and each path change marks it stale. The saved form keeps only the curve name and
 * the start time.
 */
#include "Animation/BezierAnimController.h"

#include <cmath>

#include "Animation/TickTime.h"
#include "App/PropertyRegistry.h"
#include "Beziers/SBezierSegment.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/TResourceCollection.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

using VeltoCore::SVector2D;

// A length of -1 marks the total length as not yet computed.
BezierAnimController::BezierAnimController() : myTotalLength(-1.0f) { }

BezierAnimController::~BezierAnimController() = default;

// --- IAnimController ----------------------------------------------------

SVector2D BezierAnimController::evaluate(int64_t iTick)
{
    int iIndex;
    float fPos;
    getSegmentIndexAndPos(iTick, iIndex, fPos);
    SVector2D svPoint(0.0f, 0.0f);
    // With no segments the point stays (0, 0).
    if(iIndex >= 0)
        myPath.getSegment(iIndex)->evaluate(fPos, svPoint);
    return svPoint;
}

// Copies the base timing first, then the path, the curve name and the cached length.
IAnimController* BezierAnimController::clone() const
{
    BezierAnimController* pCopy = new BezierAnimController();
    pCopy->baseCopyFrom(this);
    pCopy->myPath = myPath;
    pCopy->myCurveName = myCurveName;
    pCopy->myTotalLength = myTotalLength;
    return pCopy;
}

int64_t BezierAnimController::computeEndTime(int64_t iStartTick, float fSpeed)
{
    // A speed below 1 in size, or NaN, ends at once. Example: length 300 at speed 150 ends 2 s
    // after the start.
    if(!(std::fabs(fSpeed) >= 1.0f))
        return iStartTick;
    float fSeconds = getTotalLength() / fSpeed;
    return iStartTick + secondsToTicks(static_cast<double>(fSeconds));
}

bool BezierAnimController::getIsAnimating(int64_t iTick)
{
    int iIndex;
    float fPos;
    getSegmentIndexAndPos(iTick, iIndex, fPos);
    if(iIndex < 0)
        return false;
    // Before the first segment the index is 0 with position 0, which counts as animating; only the
    // last segment at position 1 stops.
    return !(iIndex == myPath.getNumSegments() - 1 && fPos >= 1.0f);
}

SVector2D BezierAnimController::getTangent(int64_t iTick)
{
    int iIndex;
    float fPos;
    getSegmentIndexAndPos(iTick, iIndex, fPos);
    // With no segments the tangent is (0, 1).
    if(iIndex < 0)
        return SVector2D(0.0f, 1.0f);
    SVector2D svTangent;
    myPath.getSegment(iIndex)->getTangent(fPos, svTangent);
    return svTangent;
}

// --- Building -----------------------------------------------------------

void BezierAnimController::clear()
{
    myPath.clear();
    // Sets 0 rather than -1, but getTotalLength recomputes any value of 0 or less.
    myTotalLength = 0.0f;
}

void BezierAnimController::addLinear(const SVector2D& svStart, const SVector2D& svEnd)
{
    myPath.addLinear(svStart, svEnd, 0);
    myTotalLength = -1.0f;
}

void BezierAnimController::addBezier(const SVector2D& svStart, const SVector2D& svControl1,
                                     const SVector2D& svControl2, const SVector2D& svEnd, bool bIsLinear)
{
    myPath.addBezier(svStart, svControl1, svControl2, svEnd, bIsLinear, 0);
    myTotalLength = -1.0f;
}

void BezierAnimController::copyCurvesFrom(const TBezierCurve<SBezierSegment>* pCurve)
{
    if(!pCurve)
        return;
    myPath.clear();
    for(int i = 0; i < pCurve->getNumSegments(); i++)
    {
        const SBezierSegment* pSegment = pCurve->getSegment(i);
        myPath.addBezier(pSegment->getStart(), pSegment->getControl1(), pSegment->getControl2(), pSegment->getEnd(),
                         false, 0);
    }
    myTotalLength = -1.0f;
    // Segments are added as non-linear, and their times are spread by length over the controller's
    // current span.
    recomputeSegmentTimes();
}

void BezierAnimController::extractCurvesTo(TBezierCurve<SBezierSegment>& rOut) const
{
    rOut.clear();
    for(int i = 0; i < myPath.getNumSegments(); i++)
    {
        const SAnimBezierSegment* pSegment = myPath.getSegment(i);
        rOut.addBezier(pSegment->getStart(), pSegment->getControl1(), pSegment->getControl2(), pSegment->getEnd(),
                       false, 0);
    }
}

// --- Reading a curve definition -------------------------------------------

int64_t BezierAnimController::setFromItem(const char* pcsCurveName, int64_t iStartTick)
{
    // If the load fails, 0 is returned and the name and start time are left unchanged.
    if(!myPath.loadFromItem(pcsCurveName))
        return 0;
    myCurveName = pcsCurveName;
    setStartTime(iStartTick);
    myTotalLength = -1.0f;

    VeltoCore::ResourceManager* pManager = VeltoCore::ResourceManager::getInstance();
    pManager->ensureCollectionLoaded(ResourceCurves);
    VeltoCore::TResourceCollection<int, int>* pCollection = pManager->getCollection(ResourceCurves);
    const VeltoCore::TResourceItem<int, int>* pItem = pCollection ? pCollection->getItemById(pcsCurveName) : nullptr;

    int iNumSegments = myPath.getNumSegments();
    int iNumTimes = pItem ? pItem->getNumericEnumPropCount(PropertyBezTimes) : 0;
    if(iNumTimes != iNumSegments)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "curve '%s' in ResourceCurves: PropertyBezTimes lists %d times for %d segments; %s",
                               pcsCurveName, iNumTimes, iNumSegments,
                               iNumTimes > iNumSegments ? "the extra times are ignored"
                                                        : "the segments without a time are passed at once");

    // Segments beyond the list get a zero span at the end of the listed time,
    // so that the times never run backwards along the path.
    double dSumSeconds = 0.0;
    int64_t iTick = 0;
    for(int i = 0; i < iNumSegments; i++)
    {
        SAnimBezierSegment* pSegment = myPath.getSegment(i);
        pSegment->setStartTime(iTick);
        if(i < iNumTimes)
        {
            float fSeconds = pItem->getNumericEnumPropValue(PropertyBezTimes, i);
            // Negative, NaN and infinite entries all become 0.
            if(!(fSeconds >= 0.0f) || !std::isfinite(fSeconds))
            {
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "curve '%s' in ResourceCurves: PropertyBezTimes entry %d is not a time of 0 "
                                       "seconds or more; 0 is used",
                                       pcsCurveName, i);
                fSeconds = 0.0f;
            }
            dSumSeconds += static_cast<double>(fSeconds);
            // Each entry is converted to ticks separately, so the returned total, converted once
            // from the sum, can differ from the last segment's end tick.
            iTick += secondsToTicks(static_cast<double>(fSeconds));
        }
        pSegment->setEndTime(iTick);
    }
    return secondsToTicks(dSumSeconds);
}

// --- Timing -------------------------------------------------------------

void BezierAnimController::getSegmentIndexAndPos(int64_t iTick, int& rIndex, float& rPos) const
{
    // An index of -1 means no segments; otherwise the position lies from 0 to 1.
    rIndex = -1;
    rPos = 0.0f;
    int iNumSegments = myPath.getNumSegments();
    if(iNumSegments == 0)
        return;
    int64_t iBase = getStartTime();

    int iFound = -1;
    // Finds the first segment that starts after iTick.
    for(int i = 0; i < iNumSegments; i++)
    {
        if(myPath.getSegment(i)->getStartTime() + iBase > iTick)
        {
            iFound = i;
            break;
        }
    }
    // A tick before the first segment starts gives segment 0 at position 0.
    if(iFound == 0)
    {
        rIndex = 0;
        return;
    }
    if(iFound > 0 && myPath.getSegment(iFound)->getEndTime() + iBase < iTick)
    {
        // Only a segment whose end precedes its start gets here.
        rIndex = iFound - 1;
        rPos = 1.0f;
        return;
    }

    // Example: segments 0-60 and 60-120 at base 1000, tick 1090: none starts later, so segment 1
    // is used, position (1090-1060)/60 = 0.5.
    rIndex = iFound < 0 ? iNumSegments - 1 : iFound - 1;
    const SAnimBezierSegment* pSegment = myPath.getSegment(rIndex);
    int64_t iStart = pSegment->getStartTime() + iBase;
    int64_t iEnd = pSegment->getEndTime() + iBase;
    if(iEnd == iStart)
    {
        // A segment without a span is passed the moment it starts.
        rPos = 1.0f;
        return;
    }
    float fPos = static_cast<float>(iTick - iStart) / static_cast<float>(iEnd - iStart);
    // Clamps to the range 0 to 1; NaN becomes 0.
    if(!(fPos >= 0.0f))
        fPos = 0.0f;
    else if(fPos > 1.0f)
        fPos = 1.0f;
    rPos = fPos;
}

void BezierAnimController::recomputeSegmentTimes()
{
    int iNumSegments = myPath.getNumSegments();
    if(iNumSegments == 0)
        return;
    // The span counts both ends: start 100 and end 159 give 60 ticks.
    int64_t iSpan = getEndTime() - getStartTime() + 1;
    if(iSpan < 0)
        iSpan = 0;
    float fPathLength = myPath.getLength();
    // Fast lengths read about 5e-20 for nothing at all: below 1e-6 counts as no
    // length, as everywhere in the geometry code.
    bool bByLength = static_cast<double>(fPathLength) >= 1e-6 && std::isfinite(fPathLength);
    float fRatio = bByLength ? static_cast<float>(iSpan) / fPathLength : 0.0f;

    int64_t iTick = 0;
    for(int i = 0; i < iNumSegments; i++)
    {
        SAnimBezierSegment* pSegment = myPath.getSegment(i);
        pSegment->setStartTime(iTick);
        if(bByLength)
            iTick += truncateTicks(static_cast<double>(fRatio) * pSegment->getLength(1.0f, -1.0f));
        else
            // A path without length: equal shares, the remainder spread so
            // that the last segment ends exactly at the span.
            iTick = iSpan * (i + 1) / iNumSegments;
        pSegment->setEndTime(iTick);
    }
}

void BezierAnimController::scaleTimeToMatchDuration(float fSeconds)
{
    int iNumSegments = myPath.getNumSegments();
    if(iNumSegments == 0)
        return;
    myDurations.clear();
    for(int i = 0; i < iNumSegments; i++)
    {
        const SAnimBezierSegment* pSegment = myPath.getSegment(i);
        float fDuration = static_cast<float>(pSegment->getEndTime() - pSegment->getStartTime()) / 60.0f;
        myDurations.push_back(fDuration > 0.0f ? fDuration : 0.0f);
    }
    // If normalizeProbList returns false, each segment gets an equal share of 1/n.
    if(!VeltoCore::normalizeProbList(myDurations, false, 0.0))
        for(float& rShare : myDurations)
            rShare = 1.0f / static_cast<float>(iNumSegments);

    // Retiming starts from the first segment's existing start, not from 0.
    int64_t iTick = myPath.getSegment(0)->getStartTime();
    for(int i = 0; i < iNumSegments; i++)
    {
        SAnimBezierSegment* pSegment = myPath.getSegment(i);
        pSegment->setStartTime(iTick);
        iTick += secondsToTicks(static_cast<double>(myDurations[static_cast<size_t>(i)]) * fSeconds);
        pSegment->setEndTime(iTick);
    }
    // The controller's own end is set to its start plus the full duration.
    setEndTime(getStartTime() + secondsToTicks(static_cast<double>(fSeconds)));
}

void BezierAnimController::offsetTimeBy(int64_t iDelta)
{
    // Segment times are relative to the controller's start, so the whole path shifts with it.
    setTimes(getStartTime() + iDelta, getEndTime() + iDelta);
}

int64_t BezierAnimController::getLastCurveEndTime() const
{
    int iNumSegments = myPath.getNumSegments();
    if(iNumSegments == 0)
        return 0;
    // Returns an absolute tick: the last segment's relative end plus the controller's start.
    return myPath.getSegment(iNumSegments - 1)->getEndTime() + getStartTime();
}

int64_t BezierAnimController::getTimeLength() const
{
    int iNumSegments = myPath.getNumSegments();
    if(iNumSegments == 0)
        return 0;
    // Returns a relative span: the first segment's start to the last segment's end.
    return myPath.getSegment(iNumSegments - 1)->getEndTime() - myPath.getSegment(0)->getStartTime();
}

float BezierAnimController::getTotalLength()
{
    // Any cached value of 0 or less is computed again.
    if(myTotalLength > 0.0f)
        return myTotalLength;
    float fLength = 0.0f;
    for(int i = 0; i < myPath.getNumSegments(); i++)
        fLength += myPath.getSegment(i)->getLength(4.0f, 10.0f);
    myTotalLength = fLength;
    return fLength;
}

// --- Saved form ---------------------------------------------------------

void BezierAnimController::saveToItem(VeltoCore::TResourceItem<int, int>& rParent, const char* pcsName) const
{
    // A path built from segments has no curve name, and nothing is saved for it.
    if(myCurveName.empty())
        return;
    VeltoCore::TResourceItem<int, int>* pChild = rParent.addChildAndSetId(pcsName);
    pChild->setAsLong(PropertySvBZContStartTime, getStartTime());
    pChild->setStringProp(PropertySvBZContCurveName, myCurveName.c_str());
}

// Only the name and the start time are set. AnimatedValue::loadFromItem loads the curve through
// setCurveControllerInternal before calling this.
void BezierAnimController::loadFromItem(const VeltoCore::TResourceItem<int, int>* pItem)
{
    if(!pItem)
        return;
    myTotalLength = -1.0f;
    myCurveName = pItem->getStringProp(PropertySvBZContCurveName);
    setStartTime(pItem->getAsLong(PropertySvBZContStartTime));
}

} // namespace VeltoUI
