// A path trail: sampling, fading, the generated line strip, the saved form
// and the trail-path operations.
//
// Sections: sampling; fading and lines; settings and saved form; trail
// paths.

#include "Basic/PathTrail.h"

#include "App/PropertyRegistry.h"
#include "Basic/SVertexInfo.h"
#include "Beziers/FastGeometry.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"

#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace VeltoUI
{

using VeltoCore::SVector2D;

namespace
{
// The cosine of a tolerance in degrees from the degree table, the angle
// brought into 0..360 first.
float toleranceCosine(float fDegrees)
{
    return VeltoCore::BasicMath::cosDeg(fDegrees);
}

SVector2D positionOf(const STrailPoint& rPoint)
{
    return SVector2D(rPoint.x, rPoint.y);
}

const char* idOf(const VeltoCore::TResourceItem<int, int>& rItem)
{
    const char* pcsId = rItem.getId();
    // A null or empty id prints as "(no id)", so the `%s` in the load error messages always
    // receives a readable string.
    return pcsId && *pcsId ? pcsId : "(no id)";
}
} // namespace

PathTrail::PathTrail() = default;

PathTrail::~PathTrail()
{
    myPoints.clear();
}

void PathTrail::clear()
{
    myPoints.clear();
}

// ---------------------------------------------------------------------------
// [SECTION] Sampling
// ---------------------------------------------------------------------------

void PathTrail::appendPoint(float fX, float fY, int64_t iTick, int iMarker)
{
    // Points are kept oldest first: index 0 is the oldest and `size() - 1` is the head. The
    // sampling, fading and trimming code all index from that end.
    myPoints.push_back(STrailPoint{ fX, fY, iTick, iMarker });
}

void PathTrail::moveHead(float fX, float fY, int64_t iTick, int iMarker)
{
    // Needs at least one point. The head is overwritten in place, so the number of points stays
    // the same. Both callers reach this only with two or more points.
    STrailPoint& rLast = myPoints[myPoints.size() - 1];
    rLast = STrailPoint{ fX, fY, iTick, iMarker };
}

void PathTrail::addPoint(float fX, float fY, int64_t iTick, bool bForce, int iMarker)
{
    // A disabled trail takes no samples at all, not even forced ones.
    if(!myIsEnabled)
        return;
    // NaN or infinite coordinates are dropped before they reach the length and direction
    // arithmetic of either sampling mode.
    if(!std::isfinite(fX) || !std::isfinite(fY))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "path trail: point (%g, %g) at tick %" PRId64 " is not finite and is ignored",
                               static_cast<double>(fX), static_cast<double>(fY), iTick);
        return;
    }
    // A sample frequency of zero or less selects the distance-and-angle rules. A positive one is
    // used as a fixed spacing between points, in position units.
    if(mySampleFreq <= 0)
        addAutomaticPoint(fX, fY, iTick, bForce, iMarker);
    else
        addSpacedPoint(fX, fY, iTick, bForce, iMarker);
    // The cap runs after either mode, because spaced sampling can append many points in one call.
    // For example, with a cap of 50 and 53 points, the 3 oldest are dropped.
    if(myMaxPoints > 0 && myPoints.size() > myMaxPoints)
        myPoints.dropOldest(myPoints.size() - myMaxPoints);
}

void PathTrail::addAutomaticPoint(float fX, float fY, int64_t iTick, bool bForce, int iMarker)
{
    // With a multiplier of 3, only ticks 3, 6, 9 and so on sample. Tick 4 is ignored unless
    // forced.
    if(myTrailFreqMult > 0 && iTick % myTrailFreqMult != 0 && !bForce)
        return;
    const int iCount = myPoints.size();
    // Fewer than two points leave no previous segment to judge by, so the point is appended. A
    // forced sample always appends.
    if(iCount < 2 || bForce)
    {
        appendPoint(fX, fY, iTick, iMarker);
        return;
    }
    // Negative settings select defaults: 60 and 5 units passed through `upToScreen`, and a 5
    // degree turn.
    const float fMaxDist = myMaxDistance >= 0.0f ? myMaxDistance : VeltoCore::upToScreen(60.0f);
    const float fMinDist = myMinDistance >= 0.0f ? myMinDistance : VeltoCore::upToScreen(5.0f);
    const float fCosTol = toleranceCosine(myAngleTolerance >= 0.0f ? myAngleTolerance : 5.0f);
    const SVector2D svLast = positionOf(myPoints[iCount - 1]);
    const SVector2D svPrev = positionOf(myPoints[iCount - 2]);
    // The choice rests on the length of the newest segment (previous point to head), not on the
    // distance to the new sample. A long segment is closed by appending, and a short one lets the
    // head slide.
    const float fSpan = FastGeometry::fastLength(svLast - svPrev);
    if(fSpan > fMaxDist)
        appendPoint(fX, fY, iTick, iMarker);
    else if(fSpan < fMinDist)
        moveHead(fX, fY, iTick, iMarker);
    else
    {
        // The dot product of the two directions is compared with the cosine of the tolerance. With
        // 5 degrees the cosine is about 0.9962, so a 10 degree turn (cosine about 0.985) appends a
        // new point.
        const SVector2D svNext = FastGeometry::fastDirection(SVector2D(fX, fY) - svLast);
        const SVector2D svBefore = FastGeometry::fastDirection(svLast - svPrev);
        // Only a continuation in the same direction slides the head; a
        // reversal keeps its turning point (fling speeds are read from it).
        if(svNext.x * svBefore.x + svNext.y * svBefore.y >= fCosTol)
            moveHead(fX, fY, iTick, iMarker);
        else
            appendPoint(fX, fY, iTick, iMarker);
    }
}

void PathTrail::addSpacedPoint(float fX, float fY, int64_t iTick, bool bForce, int iMarker)
{
    // Here `mySampleFreq` is positive and acts as the distance between inserted points.
    const float fSpacing = static_cast<float>(mySampleFreq);
    const int iCount = myPoints.size();
    // The first sample of an empty trail is always kept.
    if(iCount == 0)
    {
        appendPoint(fX, fY, iTick, iMarker);
        return;
    }
    const SVector2D svLast = positionOf(myPoints[iCount - 1]);
    if(iCount >= 2)
    {
        const SVector2D svSpan = svLast - positionOf(myPoints[iCount - 2]);
        // A forced sample, or a newest segment no longer than 1 unit (squared length at most 1),
        // appends the point with no spacing applied.
        if(bForce || svSpan.x * svSpan.x + svSpan.y * svSpan.y <= 1.0f)
        {
            appendPoint(fX, fY, iTick, iMarker);
            return;
        }
    }
    const SVector2D svNew(fX, fY);
    const SVector2D svDelta = svNew - svLast;
    float fLength = FastGeometry::fastLength(svDelta);
    // The negated comparison also turns a NaN length into 0, as well as lengths under 1e-6.
    if(!(static_cast<double>(fLength) >= 1e-6))
        fLength = 0.0f;
    // This counts the whole spacings in the jump. For example, spacing 10 and length 35 give 3
    // steps: points are inserted at t = 1/3 and 2/3 (about 11.7 and 23.3 units along), then the
    // sample itself. The actual gap is therefore length / steps, not exactly the spacing.
    const double dSteps = std::trunc(static_cast<double>(fLength) / fSpacing);
    if(dSteps >= 2.0)
    {
        // Evenly spaced points last + d * k / n for k = 1 .. n - 1; only the
        // newest maxPoints can survive the limit, and without a limit a very
        // long jump is spaced more widely.
        int64_t iSteps = static_cast<int64_t>(std::min(dSteps, 1e9));
        int64_t iFirst = 1;
        if(myMaxPoints > 0)
            iFirst = std::max<int64_t>(1, iSteps - myMaxPoints);
        else if(iSteps - 1 > MaxInsertedPoints)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "path trail: a jump of %g pixels at spacing %d would insert %" PRId64
                                   " points; %d are inserted, more widely spaced",
                                   static_cast<double>(fLength), mySampleFreq, iSteps - 1, MaxInsertedPoints);
            // This spreads k = 1 .. `MaxInsertedPoints` over the whole jump, so the inserted
            // points are further apart than the spacing.
            iSteps = MaxInsertedPoints + 1;
        }
        for(int64_t k = iFirst; k < iSteps; k++)
        {
            // The fraction k / n is formed in double so it stays accurate for large step counts
            // before it is narrowed to float.
            const float fT = static_cast<float>(static_cast<double>(k) / static_cast<double>(iSteps));
            appendPoint(svLast.x + svDelta.x * fT, svLast.y + svDelta.y * fT, iTick, iMarker);
        }
        appendPoint(fX, fY, iTick, iMarker);
    }
    else if(dSteps >= 1.0 || iCount == 1)
        appendPoint(fX, fY, iTick, iMarker);
    else
    {
        // A short move slides the head. If the new position is also at least one spacing from the
        // point before the head, a second point at the same position is appended. The newest
        // segment then has zero length, and the next sample appends without spacing.
        const float fFromPrev = FastGeometry::fastLength(svNew - positionOf(myPoints[iCount - 2]));
        const bool bFar = static_cast<double>(fFromPrev) >= 1e-6 && fFromPrev >= fSpacing;
        moveHead(fX, fY, iTick, iMarker);
        if(bFar)
            appendPoint(fX, fY, iTick, iMarker);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Fading and lines
// ---------------------------------------------------------------------------

int64_t PathTrail::now() const
{
    // Ticks come from the application clock chosen by `myClock`, the same clock whose values were
    // stored with each point.
    return Application::getInstance()->getClockValue(myClock);
}

float PathTrail::fadeOf(const STrailPoint& rPoint, int64_t iNow) const
{
    // Fade falls linearly by `myFadeSpeed` / 60 per tick and may go below 0 or above 1; callers
    // clamp or compare. With speed 6, a point 5 ticks old has 0.5 and one 10 ticks old has 0.
    return 1.0f - myFadeSpeed / 60.0f * static_cast<float>(iNow - rPoint.tick);
}

void PathTrail::clearTransparentPoints()
{
    const int64_t iNow = now();
    // This uses the same tick gating as sampling, so pruning happens only on sampling ticks.
    if(myTrailFreqMult > 0 && iNow % myTrailFreqMult != 0)
        return;
    const int iCount = myPoints.size();
    // The scan goes oldest first to the first point with alpha of at least 0.02. If no point
    // qualifies, nothing is dropped. When the first visible point is at index 5, the 4 oldest go
    // and the old index 4 stays. Pruning needs at least two points to drop.
    for(int i = 0; i < iCount; i++)
    {
        const float fAlpha = 1.0f - static_cast<float>(iNow - myPoints[i].tick) * myFadeSpeed / 60.0f;
        if(fAlpha >= 0.02f)
        {
            // One fully faded point stays before the first visible one.
            if(i >= 3)
                myPoints.dropOldest(i - 1);
            return;
        }
    }
}

void PathTrail::generateLines(const SVector2D& svOrigin, SGenData& rOut, float fOpacity, float)
{
    // Pruning first keeps long-faded history out of the strip and out of the buffer size.
    clearTransparentPoints();
    const int iCount = myPoints.size();
    rOut.count = 0;
    if(iCount < 2)
        return;
    // `count` holds segments: n points give n - 1 segments over n vertices, hence the capacity of
    // `iCount`.
    rOut.count = iCount - 1;
    rOut.ensureCapacity(iCount);
    const int64_t iNow = now();
    auto toByte = [](float fValue) { return SVertexInfo::toColorByte(static_cast<double>(fValue) * 255.0); };
    const uint8_t iRed = toByte(myColor.r);
    const uint8_t iGreen = toByte(myColor.g);
    const uint8_t iBlue = toByte(myColor.b);
    // A constant opacity of zero or more replaces the per-point fade. It is used as the alpha
    // directly, without the `fOpacity` factor.
    const bool bConst = myConstOpacity >= 0.0f;
    for(int v = 0; v < iCount; v++)
    {
        // Vertices are written newest first, so vertex 0 is the head and later vertices reach back
        // in time.
        const STrailPoint& rPoint = myPoints[iCount - 1 - v];
        const float fFade = bConst ? myConstOpacity : std::clamp(fadeOf(rPoint, iNow), 0.0f, 1.0f);
        const float fAlpha = bConst ? fFade : fFade * fOpacity;
        STrailVertex& rVertex = rOut.vertices[v];
        // Positions are made relative to `svOrigin`.
        rVertex.x = rPoint.x - svOrigin.x;
        rVertex.y = rPoint.y - svOrigin.y;
        rVertex.color[0] = iRed;
        rVertex.color[1] = iGreen;
        rVertex.color[2] = iBlue;
        rVertex.color[3] = toByte(fAlpha * myColor.a);
        // A faded vertex ends the strip. With 5 points and vertex 3 faded, `count` becomes 3 and
        // vertices 0 to 3 remain. A faded head instead marks the trail deleted and the loop goes
        // on.
        if(fFade < 0.01f)
        {
            if(v == 0)
                myIsDeleted = true;
            else
            {
                rOut.count = v;
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Settings and saved form
// ---------------------------------------------------------------------------

void PathTrail::getPoint(int i, SVector2D& rOut) const
{
    // `i` must lie in 0 .. `size() - 1`; the index is not checked here.
    const STrailPoint& rPoint = myPoints[i];
    rOut = SVector2D(rPoint.x, rPoint.y);
}

void PathTrail::setOffset(int iX, int iY)
{
    myOffset = SVector2D(static_cast<float>(iX), static_cast<float>(iY));
}

void PathTrail::setSampleAnim(DrawingCache* pCache, const char* pcsAnimName)
{
    // The frame is reset to -1 before the lookup, which receives its address. With no cache, the
    // sequence is null and the frame stays -1.
    mySampleFrame = -1;
    mySampleSequence = pCache ? pCache->getCachedSequence(pcsAnimName, &mySampleFrame) : nullptr;
}

void PathTrail::saveToItem(VeltoCore::TResourceItem<int, int>& rParent, const char* pcsName) const
{
    // Everything goes into one child whose name and id are both `pcsName`. Integer settings pass
    // through float, which holds integers exactly only up to 2^24.
    VeltoCore::TResourceItem<int, int>* pChild = rParent.addChild(pcsName);
    pChild->setId(pcsName);
    pChild->setNumProp(PropertySvPTClockType, static_cast<float>(myClock));
    pChild->setNumProp(PropertySvPTSampleFreq, static_cast<float>(mySampleFreq));
    pChild->setNumProp(PropertySvPTFadeSpeed, myFadeSpeed);
    pChild->setNumProp(PropertySvPTConstOpacity, myConstOpacity);
    pChild->setBoolProp(PropertySvPTIsDeleted, myIsDeleted);
    pChild->setNumProp(PropertySvPTThickness, myThickness);
    pChild->setNumProp(PropertySvPTExtendMult, myExtendMultiplier);
    pChild->setNumProp(PropertySvPTSampleAtlasFrame, static_cast<float>(mySampleFrame));
    // The animation name is written only when a sequence is set, so loading such an item leaves
    // the sequence null.
    if(mySampleSequence)
        pChild->setStringProp(PropertySvPTAnimName, mySampleSequence->getName().c_str());
    pChild->setAsColor(PropertySvPTColor, myColor);
    pChild->setNumProp(PropertySvPTOffsetX, myOffset.x);
    pChild->setNumProp(PropertySvPTOffsetY, myOffset.y);
    pChild->setNumProp(PropertySvPTFreqMult, static_cast<float>(myTrailFreqMult));
    pChild->setNumProp(PropertySvPTMaxPoints, static_cast<float>(myMaxPoints));
    pChild->setNumProp(PropertySvPTMinPointDist, myMinDistance);
    pChild->setNumProp(PropertySvPTMaxPointDist, myMaxDistance);
    pChild->setNumProp(PropertySvPTAngleTol, myAngleTolerance);
    pChild->setBoolProp(PropertySvPTIsEnabled, myIsEnabled);
    pChild->setNumProp(PropertySvPTAddRot, myAdditionalRotation);
    char acTime[32];
    // Each point is spread over four parallel lists at the same index. The tick is stored as text,
    // "L" followed by the decimal value (tick 1234 becomes "L1234"), which keeps the 64-bit value
    // exact where a float would not.
    for(int i = 0; i < myPoints.size(); i++)
    {
        const STrailPoint& rPoint = myPoints[i];
        pChild->addToNumericEnumProp(PropertySvPTPosX, rPoint.x);
        pChild->addToNumericEnumProp(PropertySvPTPosY, rPoint.y);
        pChild->addToNumericEnumProp(PropertySvPTMarker, static_cast<float>(rPoint.marker));
        std::snprintf(acTime, sizeof(acTime), "%c%lld", 'L', static_cast<long long>(rPoint.tick));
        pChild->addToEnumProp(PropertySvPTTime, acTime);
    }
}

void PathTrail::loadFromItem(const VeltoCore::TResourceItem<int, int>* pItem, DrawingCache* pCache)
{
    // The trail is reset first, so a missing item leaves it empty with no sequence. Settings
    // absent from the item keep their current values.
    myPoints.clear();
    mySampleSequence = nullptr;
    if(!pItem)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "path trail: no saved item to load from");
        return;
    }
    const VeltoCore::TResourceItem<int, int>& rItem = *pItem;
    auto has = [&](int iProperty) { return rItem.doesOwnPropertyExist(iProperty); };
    // Integer fields are truncated; values beyond the int range saturate.
    auto readInt = [&](int iProperty) {
        // This truncates toward zero, turns NaN into 0 and saturates. For example, 3.9 reads as 3,
        // -2.5 as -2 and 1e12 as 2147483647.
        const double dValue = std::trunc(rItem.getDoubleProp(iProperty));
        if(!(dValue == dValue))
            return 0;
        return static_cast<int>(std::clamp(dValue, -2147483648.0, 2147483647.0));
    };
    if(has(PropertySvPTClockType))
    {
        const int iClock = readInt(PropertySvPTClockType);
        // A clock value that the application rejects is logged and replaced by `ClockPausable`.
        if(Application::getIsValidClock(iClock))
            myClock = static_cast<ClockType>(iClock);
        else
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "path trail '%s': PropertySvPTClockType %d is not a clock (0 to 3); clock 1 is used",
                                   idOf(rItem), iClock);
            myClock = ClockPausable;
        }
    }
    if(has(PropertySvPTSampleFreq))
        mySampleFreq = readInt(PropertySvPTSampleFreq);
    if(has(PropertySvPTFadeSpeed))
        myFadeSpeed = rItem.getNumProp(PropertySvPTFadeSpeed);
    if(has(PropertySvPTConstOpacity))
        myConstOpacity = rItem.getNumProp(PropertySvPTConstOpacity);
    if(has(PropertySvPTIsDeleted))
        myIsDeleted = rItem.getBoolProp(PropertySvPTIsDeleted);
    if(has(PropertySvPTThickness))
        myThickness = rItem.getNumProp(PropertySvPTThickness);
    if(has(PropertySvPTExtendMult))
        myExtendMultiplier = rItem.getNumProp(PropertySvPTExtendMult);
    if(has(PropertySvPTSampleAtlasFrame))
        mySampleFrame = readInt(PropertySvPTSampleAtlasFrame);
    if(has(PropertySvPTColor))
        rItem.getAsColor(PropertySvPTColor, myColor);
    if(has(PropertySvPTOffsetX))
        myOffset.x = rItem.getNumProp(PropertySvPTOffsetX);
    if(has(PropertySvPTOffsetY))
        myOffset.y = rItem.getNumProp(PropertySvPTOffsetY);
    if(has(PropertySvPTFreqMult))
        myTrailFreqMult = readInt(PropertySvPTFreqMult);
    if(has(PropertySvPTMaxPoints))
        myMaxPoints = readInt(PropertySvPTMaxPoints);
    if(has(PropertySvPTMinPointDist))
        myMinDistance = rItem.getNumProp(PropertySvPTMinPointDist);
    if(has(PropertySvPTMaxPointDist))
        myMaxDistance = rItem.getNumProp(PropertySvPTMaxPointDist);
    if(has(PropertySvPTAngleTol))
        myAngleTolerance = rItem.getNumProp(PropertySvPTAngleTol);
    if(has(PropertySvPTIsEnabled))
        myIsEnabled = rItem.getBoolProp(PropertySvPTIsEnabled);
    if(has(PropertySvPTAddRot))
        myAdditionalRotation = rItem.getNumProp(PropertySvPTAddRot);
    // The sequence is looked up only when both the name and a cache are present.
    if(has(PropertySvPTAnimName) && pCache)
        mySampleSequence = pCache->getCachedSequence(rItem.getStringProp(PropertySvPTAnimName), &mySampleFrame);
    // Without X positions no points are loaded, and the trail stays empty from the reset above.
    if(!has(PropertySvPTPosX))
        return;
    const int iCountX = rItem.getNumericEnumPropCount(PropertySvPTPosX);
    const int iCountY = rItem.getNumericEnumPropCount(PropertySvPTPosY);
    const int iCountMarker = rItem.getNumericEnumPropCount(PropertySvPTMarker);
    const int iCountTime = rItem.getEnumPropCount(PropertySvPTTime);
    // Only the count shared by all four lists loads. For example, with 10 X, 10 Y, 8 markers and
    // 10 times, 8 points load.
    const int iCount = std::min({ iCountX, iCountY, iCountMarker, iCountTime });
    if(iCount < iCountX)
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "path trail '%s': PropertySvPTPosX holds %d points but PosY %d, Marker %d and Time %d; "
                               "the first %d load",
                               idOf(rItem), iCountX, iCountY, iCountMarker, iCountTime, iCount);
    for(int i = 0; i < iCount; i++)
    {
        const float fMarker = rItem.getNumericEnumPropValue(PropertySvPTMarker, i);
        // Markers follow the same truncate, NaN-to-0 and saturate rule as `readInt`.
        const int iMarker = fMarker == fMarker ? static_cast<int>(std::clamp(std::trunc(static_cast<double>(fMarker)),
                                                                             -2147483648.0, 2147483647.0))
                                               : 0;
        // "L" and the tick.
        const char* pcsTime = rItem.getEnumPropValue(PropertySvPTTime, i);
        int64_t iTick = 0;
        bool bTimeOk = false;
        // The entry must be a letter followed by a base-10 integer that `strtoll` consumes
        // completely without overflow. A leading space is refused because `strtoll` would skip it.
        // "L42" gives 42 and "L-3" gives -3, while "L", "L 42" and "L42x" fall back to tick 0. The
        // point is still loaded in every case.
        if(pcsTime && std::isalpha(static_cast<unsigned char>(pcsTime[0])) && pcsTime[1])
        {
            char* pcsEnd = nullptr;
            errno = 0;
            const long long iValue = std::strtoll(pcsTime + 1, &pcsEnd, 10);
            if(errno == 0 && pcsEnd && *pcsEnd == '\0' && !std::isspace(static_cast<unsigned char>(pcsTime[1])))
            {
                iTick = iValue;
                bTimeOk = true;
            }
        }
        if(!bTimeOk)
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "path trail '%s': PropertySvPTTime entry %d \"%s\" is not a letter and an integer; tick 0 is used",
                                   idOf(rItem), i, pcsTime ? pcsTime : "");
        // `appendPoint` bypasses `addPoint`, so loaded points skip the enabled check, the sampling
        // rules and the point cap.
        appendPoint(rItem.getNumericEnumPropValue(PropertySvPTPosX, i), rItem.getNumericEnumPropValue(PropertySvPTPosY, i),
                    iTick, iMarker);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Trail paths
// ---------------------------------------------------------------------------

void PathTrail::getAsPointVector(std::vector<SVector2D>& rOut, bool bNewestFirst) const
{
    rOut.clear();
    const int iCount = myPoints.size();
    rOut.reserve(static_cast<size_t>(iCount));
    for(int i = 0; i < iCount; i++)
        rOut.push_back(positionOf(myPoints[bNewestFirst ? iCount - 1 - i : i]));
}

void PathTrail::getAsLines(std::vector<TPolyline2D<SVector2D>>& rOut, bool bNewestFirst) const
{
    rOut.clear();
    // At least one polyline is always returned, empty when the trail has no points.
    rOut.emplace_back();
    const int iCount = myPoints.size();
    for(int i = 0; i < iCount; i++)
    {
        const STrailPoint& rPoint = myPoints[bNewestFirst ? iCount - 1 - i : i];
        rOut.back().push_back(positionOf(rPoint));
        // A point with a nonzero marker ends the current polyline and also starts the next one.
        // For points A, B (marked) and C, the result is [A, B] and [B, C]. A marked final point
        // leaves a one-point polyline at the end.
        if(rPoint.marker != 0)
        {
            rOut.emplace_back();
            rOut.back().push_back(positionOf(rPoint));
        }
    }
}

void PathTrail::simplifyPath(std::vector<SVector2D>& rPoints, float fAngleDeg, float fMinDist)
{
    if(rPoints.size() < 3)
        return;
    if(fMinDist > 0.0f)
    {
        const float fMinSq = fMinDist * fMinDist;
        // The scan runs backwards so that erasing index k never shifts the pairs still to be
        // checked. Each point is compared with its current successor, and the last point is always
        // kept. For x = 0, 1, 5 with a minimum of 2, the point 0 is erased, leaving 1, 5.
        for(int k = static_cast<int>(rPoints.size()) - 2; k >= 0; k--)
        {
            const SVector2D svGap = rPoints[static_cast<size_t>(k)] - rPoints[static_cast<size_t>(k) + 1];
            if(svGap.x * svGap.x + svGap.y * svGap.y <= fMinSq)
                rPoints.erase(rPoints.begin() + k);
        }
    }
    if(fAngleDeg > 0.0f && rPoints.size() >= 2)
    {
        const float fCosTol = toleranceCosine(fAngleDeg);
        const int iCount = static_cast<int>(rPoints.size());
        std::vector<SVector2D> vecKept;
        // Triples are taken from the list as it stood before this pass, not from the points
        // already kept. `vecKept` collects points from last to first, so after the swap `rPoints`
        // runs in the reverse of its input order. With exactly two points the result is [last,
        // first].
        vecKept.push_back(rPoints.back());
        // The middle of each triple, newest first; the first point closes
        // the list once.
        for(int i = iCount; i >= 3; i--)
        {
            const SVector2D& rFront = rPoints[static_cast<size_t>(i - 1)];
            const SVector2D& rMiddle = rPoints[static_cast<size_t>(i - 2)];
            const SVector2D& rBack = rPoints[static_cast<size_t>(i - 3)];
            const SVector2D svA = FastGeometry::fastDirection(rFront - rMiddle);
            const SVector2D svB = FastGeometry::fastDirection(rFront - rBack);
            // A middle point is kept when the angle between front-to-middle and front-to-back
            // exceeds the tolerance. `fabs` makes a middle point that doubles back along that line
            // count as straight as well.
            if(std::fabs(svA.x * svB.x + svA.y * svB.y) < fCosTol)
                vecKept.push_back(rMiddle);
        }
        vecKept.push_back(rPoints.front());
        rPoints.swap(vecKept);
    }
    // This catches a single point left by the distance pass when the angle pass did not run.
    if(rPoints.size() < 2)
        rPoints.clear();
}

int PathTrail::findCut(float fLength, bool bSkipJumps, float& rAcc) const
{
    rAcc = 0.0f;
    // The walk goes from the head backwards, adding segment lengths. It returns the newer index j
    // of the segment that would push the total past `fLength`, with `rAcc` holding the length
    // before that segment. For segments 3, 4 and 5 and a length of 8, it returns with `rAcc` = 7.
    // A return of 0 means the whole trail fits.
    for(int j = myPoints.size() - 1; j >= 1; j--)
    {
        // A segment whose older point carries a marker is a jump: it is neither measured nor cut.
        if(bSkipJumps && myPoints[j - 1].marker != 0)
            continue;
        const float fSegment = FastGeometry::fastLength(positionOf(myPoints[j - 1]) - positionOf(myPoints[j]));
        if(rAcc + fSegment > fLength)
            return j;
        rAcc += fSegment;
    }
    return 0;
}

void PathTrail::cutAt(int j, float fLength, float fAcc)
{
    STrailPoint& rOlder = myPoints[j - 1];
    const STrailPoint& rNewer = myPoints[j];
    // The older point is moved along the segment to exactly `fLength - fAcc` from the newer one (1
    // unit in the 3, 4, 5 example), keeping its tick and marker. Every point older than it is then
    // dropped.
    const SVector2D svDir = FastGeometry::fastDirection(positionOf(rOlder) - positionOf(rNewer));
    rOlder.x = rNewer.x + svDir.x * (fLength - fAcc);
    rOlder.y = rNewer.y + svDir.y * (fLength - fAcc);
    myPoints.dropOldest(j - 1);
}

void PathTrail::trimFromEnd(float fLength)
{
    if(myPoints.size() < 2)
        return;
    float fAcc = 0.0f;
    const int j = findCut(fLength, false, fAcc);
    if(j > 0)
        cutAt(j, fLength, fAcc);
}

void PathTrail::trimFromEndUseMarkers(float fLength)
{
    if(myPoints.size() < 2)
        return;
    float fAcc = 0.0f;
    const int j = findCut(fLength, true, fAcc);
    // Markers are shifted one point toward the head, while point 0 keeps its own. This happens
    // even when nothing is cut.
    for(int i = myPoints.size() - 1; i >= 1; i--)
        myPoints[i].marker = myPoints[i - 1].marker;
    if(j > 0)
    {
        // After the shift, the cut point takes the marker that now sits on point j.
        myPoints[j - 1].marker = myPoints[j].marker;
        cutAt(j, fLength, fAcc);
    }
}

void PathTrail::reverse()
{
    const int iCount = myPoints.size();
    if(iCount < 2)
        return;
    // Ticks and markers move with their points, so the head becomes index 0.
    for(int i = 0; i < iCount / 2; i++)
        std::swap(myPoints[i], myPoints[iCount - 1 - i]);
}

void PathTrail::reassembleAsSinglePath(std::vector<SVector2D>& rPoints, std::vector<SVector2D>& rOffsets,
                                       std::vector<SVector2D>& rJumps, std::vector<SVector2D>& rDirections,
                                       bool bReversed) const
{
    rPoints.clear();
    rOffsets.clear();
    rJumps.clear();
    rDirections.clear();
    const int iCount = myPoints.size();
    if(iCount < 2)
        return;
    // Each point is moved back by the sum of all earlier jumps, so the strokes join into one line.
    // For (0,0), (10,0) marked, (50,0), (60,0), the offset after the jump is (40,0) and the points
    // become (0,0), (10,0), (10,0), (20,0).
    SVector2D svOffset(0.0f, 0.0f);
    rOffsets.push_back(svOffset);
    // `rDirections` starts with the direction of the first segment. Each jump then adds two
    // entries: the direction arriving at the jump start ((1,0) if the jump starts at point 0) and
    // a zero vector.
    rDirections.push_back(FastGeometry::fastDirection(positionOf(myPoints[1]) - positionOf(myPoints[0])));
    for(int g = 0; g < iCount; g++)
    {
        const SVector2D svPoint = positionOf(myPoints[g]);
        rPoints.push_back(svPoint - svOffset);
        // A marker on the last point has no following point and is ignored.
        if(myPoints[g].marker == 0 || g == iCount - 1)
            continue;
        const SVector2D svNext = positionOf(myPoints[g + 1]);
        // Every jump so far is taken out, so each stroke starts where the
        // previous one ended.
        svOffset += svNext - svPoint;
        rOffsets.push_back(svOffset);
        // Jumps are recorded as start and end pairs in the original coordinates, and `rOffsets`
        // gains one entry per new stroke.
        rJumps.push_back(svPoint);
        rJumps.push_back(svNext);
        rDirections.push_back(g == 0 ? SVector2D(1.0f, 0.0f)
                                     : FastGeometry::fastDirection(svPoint - positionOf(myPoints[g - 1])));
        rDirections.push_back(SVector2D(0.0f, 0.0f));
    }
    if(bReversed)
    {
        // Each list is reversed on its own, so jump pairs become end then start.
        std::reverse(rPoints.begin(), rPoints.end());
        std::reverse(rOffsets.begin(), rOffsets.end());
        std::reverse(rJumps.begin(), rJumps.end());
        std::reverse(rDirections.begin(), rDirections.end());
    }
}

} // namespace VeltoUI
