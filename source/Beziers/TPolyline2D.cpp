/*
 * Works on plain point vectors of any point type whose position TPolylinePointRules can read,
 * build and interpolate, reshaping, generating, cleaning, testing and sampling polylines. Spaced
 * points along one path or a chain of paths come from SPolylineSpacedWalk, which both entry points
 * fill from their arguments and run once. The static bFlip and theFlipIsSet, one pair per point
 * type, carry the last flip setting from one chain walk to the next, so those calls affect each
 * other's angle smoothing. Arguments that would loop for ever or add more than a million points
 * are logged and, in most operations, leave the points as they were.
 */
#include "Beziers/TPolyline2D.h"

#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "VeltoCore/GeometryUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PerlinNoiseGenerator.h"
#include "VeltoCore/ScreenDensity.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace VeltoUI
{

using VeltoCore::SVector2D;

namespace
{

// More new points than this from one generator call is taken for a mistaken
// argument (a step far too small for the length) rather than a request.
constexpr double g_dPolylineMaxNewPoints = 1e6;

// Length of the segment from point iFrom to iFrom + 1; the caller keeps iFrom + 1 in range.
template <class T>
float polylineSegmentLength(const std::vector<T>& rPoints, size_t iFrom)
{
    using Rules = TPolylinePointRules<T>;
    return FastGeometry::fastLength(Rules::getPosition(rPoints[iFrom + 1]) - Rules::getPosition(rPoints[iFrom]));
}

// Unit direction of the same segment, with its length returned through rLength.
template <class T>
SVector2D polylineSegmentDirection(const std::vector<T>& rPoints, size_t iFrom, float& rLength)
{
    using Rules = TPolylinePointRules<T>;
    return FastGeometry::fastDirection(Rules::getPosition(rPoints[iFrom + 1]) - Rules::getPosition(rPoints[iFrom]),
                                       rLength);
}

// Midpoint displacement along x: while the span is wider than fMinStep it is halved, the middle is
// raised by noise sampled at x / fLength, and both halves recurse; a narrow span appends only rTo,
// so the caller must push the start. Example: from 0 to 8 with fMinStep 3 appends points at x 2,
// 4, 6 and 8.
template <class T>
void polylineNoiseStep(std::vector<T>& rPoints, float fLength, const SVector2D& rFrom, const SVector2D& rTo,
                       float fMinStep, VeltoCore::PerlinNoiseGenerator& rNoise, float fNoiseY)
{
    if(fMinStep < std::fabs(rTo.x - rFrom.x))
    {
        SVector2D svMiddle((rFrom.x + rTo.x) * 0.5f, 0.0f);
        // The middle starts from the average of its ends, which already carry noise, so
        // displacements stack as the recursion deepens.
        svMiddle.y = (rFrom.y + rTo.y) * 0.5f + rNoise.generate2DNoise(svMiddle.x / fLength, fNoiseY);
        polylineNoiseStep(rPoints, fLength, rFrom, svMiddle, fMinStep, rNoise, fNoiseY);
        polylineNoiseStep(rPoints, fLength, svMiddle, rTo, fMinStep, rNoise, fNoiseY);
        return;
    }
    rPoints.push_back(TPolylinePointRules<T>::makeAt(rTo));
}

// Angles in degrees brought into [0, 360).
float polylineWrapDegrees(float fDegrees)
{
    // Each pass removes or adds one turn, so 725 gives 5 and -30 gives 330.
    while(fDegrees >= 360.0f)
        fDegrees -= 360.0f;
    while(fDegrees < 0.0f)
        fDegrees += 360.0f;
    return fDegrees;
}

// The walk shared by the single-path and chain forms of the spaced points:
// the paths behave as one path made of their segments in order. Paths of
// fewer than two points contribute nothing.
template <class T>
struct SPolylineSpacedWalk
{
    const std::vector<const std::vector<T>*>& myPaths;
    bool myFlip;
    const std::vector<float>& mySpacings;
    // Angles kept by the caller across calls, indexed like the tangents; updateAngle smooths into
    // it and appends past its end.
    std::vector<float>* myAngles;
    // Multiplier for steps taken along vertical directions, blended in by the direction's angle.
    float myVerticalFactor;
    // Ends the walk after one pass through the spacings plus a finishing point.
    bool myStopAfterSpacings;
    std::vector<T>& myOut;
    // When set, receives one unit direction per placed point; its size after each push gives the
    // index into myAngles.
    std::vector<SVector2D>* myTangents;
    // With a finishing step past the last path, still places a point at that path's end.
    bool myEndAtPathEnd;
    // Moves to the next spacing only when a point lands on a different segment from the previous
    // one.
    bool myAdvancePerSegment;
    // The chain form smooths an angle only when the flip setting of the last
    // angle update is the current one.
    bool myUsesFlipMemory;

    double run(float fStart);
    void updateAngle(float& rAngle);
};

template <class T>
void SPolylineSpacedWalk<T>::updateAngle(float& rAngle)
{
    // The point just placed; its tangent was pushed before this call.
    size_t iIndex = myTangents->size() - 1;
    bool bMaySmooth = true;
    if(myUsesFlipMemory)
    {
        // The first use ever takes the current flip, so the first comparison always matches.
        if(!TPolyline2D<T>::theFlipIsSet)
        {
            TPolyline2D<T>::bFlip = myFlip;
            TPolyline2D<T>::theFlipIsSet = true;
        }
        bMaySmooth = TPolyline2D<T>::bFlip == myFlip;
        // Recorded for the next chain walk over this point type.
        TPolyline2D<T>::bFlip = myFlip;
    }
    if(iIndex < myAngles->size())
    {
        float& rStored = (*myAngles)[iIndex];
        // Angles within 90 degrees are blended, 0.45 new to 0.55 stored: stored 10 and new 30 give
        // 19. Larger jumps, or a changed flip, replace the stored angle.
        if(bMaySmooth && std::fabs(rStored - rAngle) < 90.0f)
            rStored = static_cast<float>(0.45 * rAngle + 0.55 * rStored);
        else
            rStored = rAngle;
        rAngle = rStored;
    }
    else
        myAngles->push_back(rAngle);
}

template <class T>
double SPolylineSpacedWalk<T>::run(float fStart)
{
    using Rules = TPolylinePointRules<T>;
    // Finds the last path with a segment; the walk never moves past it, and with none no point is
    // placed and fStart is returned.
    size_t iLastPath = myPaths.size();
    for(size_t i = myPaths.size(); i-- > 0;)
        if(myPaths[i]->size() >= 2)
        {
            iLastPath = i;
            break;
        }
    if(iLastPath == myPaths.size())
        return fStart;

    // A factor of 0 or less makes steep steps 0 or negative, and one near 0
    // makes them so short that the end is out of reach.
    if(!(myVerticalFactor > 0.0f))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "spaced points: the vertical factor %g is not above 0; 1 is used",
                               static_cast<double>(myVerticalFactor));
        myVerticalFactor = 1.0f;
    }
    // Directions are needed only for tangents or to scale steps by their angle.
    const bool bUsesDirection = myTangents != nullptr || !(myVerticalFactor == 1.0f);
    const int iSpacingCount = static_cast<int>(mySpacings.size());
    // A step that never reaches the end would place points for ever.
    bool bFirstPointOnly = iSpacingCount == 0;
    // Stopping after the spacings bounds the walk to one pass, so a non-positive spacing only
    // matters when it would repeat for ever.
    if(!myStopAfterSpacings)
        for(float fSpacing : mySpacings)
            if(!(fSpacing > 0.0f))
                bFirstPointOnly = true;
    if(bFirstPointOnly)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "spaced points: %s; only the first point is placed",
                               iSpacingCount == 0 ? "no spacings given" : "a spacing is 0 or less");

    float fDistance = fStart;
    float fBefore = 0.0f;
    int iSpacing = 0;
    float fLastSpacing = 0.0f;
    bool bFinishing = false;
    // SIZE_MAX matches no segment, so the first point always advances the spacing.
    size_t iPreviousSegment = SIZE_MAX;
    float fDirectionFactor = 1.0f;
    size_t iPath = 0;
    while(myPaths[iPath]->size() < 2)
        iPath++;
    size_t iSegment = 0;
    for(;;)
    {
        // Find the segment, moving on to later paths past a path's end.
        const std::vector<T>* pPath = myPaths[iPath];
        for(;;)
        {
            // fBefore and iSegment carry over between points, so each search resumes at the
            // previous point's segment rather than at the path start.
            while(iSegment + 1 < pPath->size())
            {
                float fLength = polylineSegmentLength(*pPath, iSegment);
                if(fBefore + fLength >= fDistance)
                    break;
                fBefore += fLength;
                iSegment++;
            }
            // Past the end of the last path the loop leaves iSegment + 1 equal to that path's
            // size, which selects the branch below that ends the walk.
            if(iSegment + 1 < pPath->size() || iPath == iLastPath)
                break;
            do
                iPath++;
            while(myPaths[iPath]->size() < 2);
            pPath = myPaths[iPath];
            iSegment = 0;
        }

        if(iSegment + 1 < pPath->size())
        {
            float fLength = polylineSegmentLength(*pPath, iSegment);
            // A zero-length segment has no direction to extrapolate along.
            float fFactor = fLength > 0.0f ? (fDistance - fBefore) / fLength : 0.0f;
            // The factor is the distance past the segment start over its length; the search stops
            // at the first segment whose end reaches fDistance, so it is at most 1 here.
            myOut.push_back(Rules::interpolate((*pPath)[iSegment], (*pPath)[iSegment + 1], fFactor));
        }
        else
        {
            // Beyond the last path the walk ends, unless this is the finishing step of a
            // stop-after-spacings walk with myEndAtPathEnd, which places one point at the path's
            // end.
            if(!(myEndAtPathEnd && bFinishing))
                break;
            iSegment = pPath->size() - 2;
            myOut.push_back(Rules::interpolate((*pPath)[iSegment], (*pPath)[iSegment + 1], 1.0f));
        }

        if(bUsesDirection)
        {
            float fUnused;
            // Tangent of the straight segment the point lies on.
            SVector2D svDirection = polylineSegmentDirection(*pPath, iSegment, fUnused);
            if(myTangents)
                myTangents->push_back(svDirection);
            float fAngle = FastGeometry::fastAngleDegrees(svDirection.x, svDirection.y);
            // Flipping turns the angle half round, so 90 becomes 270.
            if(myFlip)
                fAngle = polylineWrapDegrees(fAngle + 180.0f);
            // Smoothing needs tangents as well, since updateAngle takes its index from the tangent
            // count.
            if(myAngles && myTangents)
                updateAngle(fAngle);
            if(!(myVerticalFactor == 1.0f))
                fDirectionFactor = std::fabs(FastGeometry::cosDegrees(fAngle));
        }
        // Leaving here also keeps the modulo below from dividing by zero when no spacings were
        // given.
        if(bFinishing || bFirstPointOnly)
            break;

        fLastSpacing = mySpacings[static_cast<size_t>(iSpacing)];
        // Blend of the plain and vertical steps by |cos|: spacing 10 with factor 2 gives 10
        // horizontally, 20 vertically and 15 at 60 degrees.
        if(!(myVerticalFactor == 1.0f))
            fLastSpacing = static_cast<float>(static_cast<double>(fDirectionFactor) * fLastSpacing
                                              + (1.0 - fDirectionFactor) * (static_cast<double>(fLastSpacing) * myVerticalFactor));
        // With advance-per-segment, further points on the same segment reuse the spacing index.
        if(!(myAdvancePerSegment && iSegment == iPreviousSegment))
            iSpacing++;
        if(iSpacing == iSpacingCount && myStopAfterSpacings)
            bFinishing = true;
        // Spacings repeat: with three of them, the fourth step uses the first again.
        iSpacing %= iSpacingCount;
        float fNext = fDistance + fLastSpacing;
        // A step below the float resolution of the distance leaves it where it
        // is, and a tiny one would fill memory before the end.
        if(!myStopAfterSpacings && (!(fNext > fDistance) || myOut.size() >= g_dPolylineMaxNewPoints))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "spaced points: the step %g at distance %g does not get on; stopped after %zu points",
                                   static_cast<double>(fLastSpacing), static_cast<double>(fDistance), myOut.size());
            break;
        }
        fDistance = fNext;
        iPreviousSegment = iSegment;
    }
    // Where the next point would go, plus half the last spacing; with no step taken this is
    // fStart.
    return static_cast<double>(fDistance) + 0.5 * fLastSpacing;
}

} // namespace

// One flag pair per point type, read and written by updateAngle in chain walks.
template <class T>
bool TPolyline2D<T>::bFlip = false;
template <class T>
bool TPolyline2D<T>::theFlipIsSet = false;

// ---------------------------------------------------------------------------
// Subdivision and bending
// ---------------------------------------------------------------------------

template <class T>
void TPolyline2D<T>::subdivide(std::vector<T>& rPoints, float fStep)
{
    // A NaN step also fails the negated test, so it returns here with the points unchanged.
    if(!(fStep > 0.0f) || rPoints.size() < 2)
        return;
    double dNewPoints = 0.0;
    // Counting first lets a tiny step be refused before any memory is taken.
    for(size_t i = 0; i + 1 < rPoints.size(); i++)
    {
        float fLength;
        polylineSegmentDirection(rPoints, i, fLength);
        if(fLength > fStep + 1e-6f)
            dNewPoints += static_cast<double>(fLength) / fStep;
    }
    if(!(dNewPoints <= g_dPolylineMaxNewPoints))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "subdivide: the step %g would add about %.0f points; the polyline is left as it is",
                               static_cast<double>(fStep), dNewPoints);
        return;
    }
    std::vector<T> vecOut;
    vecOut.reserve(rPoints.size() + static_cast<size_t>(dNewPoints) + 1);
    for(size_t i = 0; i + 1 < rPoints.size(); i++)
    {
        vecOut.push_back(rPoints[i]);
        float fLength;
        polylineSegmentDirection(rPoints, i, fLength);
        // Segments no longer than the step are kept as they are. Example: length 10 with step 3
        // adds points at 3, 6 and 9; at length 9 only 3 and 6, as the margin keeps a point off the
        // segment end.
        if(static_cast<double>(fLength) <= static_cast<double>(fStep) + 1e-6)
            continue;
        // Below the cap the running distance always grows in float.
        for(float fAt = fStep; static_cast<double>(fAt) < static_cast<double>(fLength) - 1e-6; fAt += fStep)
            vecOut.push_back(Rules::interpolate(rPoints[i], rPoints[i + 1], fAt / fLength));
    }
    // The loop appends only each segment's start, so the last input point closes the output.
    vecOut.push_back(rPoints.back());
    rPoints.swap(vecOut);
}

template <class T>
void TPolyline2D<T>::bend(std::vector<T>& rPoints, float fFraction, float fAngle)
{
    if(rPoints.size() < 2)
        return;
    float fTotal = 0.0f;
    for(size_t i = 0; i + 1 < rPoints.size(); i++)
    {
        float fLength;
        polylineSegmentDirection(rPoints, i, fLength);
        fTotal += fLength;
    }
    // fFraction of the total length places the bend: 0 at the start, 1 at the end; outside [0, 1]
    // no segment matches and the points are left as they are.
    float fTarget = fTotal * fFraction;
    float fBefore = 0.0f;
    int iBendPoint = -1;
    for(size_t i = 1; i < rPoints.size(); i++)
    {
        float fLength;
        SVector2D svUnit = polylineSegmentDirection(rPoints, i - 1, fLength);
        if(fBefore <= fTarget && fTarget <= fBefore + fLength)
        {
            float fRemaining = fTarget - fBefore;
            // A target within 1e-6 of a vertex uses that vertex rather than inserting a
            // near-duplicate.
            if(fRemaining <= 1e-6f)
                iBendPoint = static_cast<int>(i) - 1;
            else if(fRemaining >= fLength - 1e-6f)
                iBendPoint = static_cast<int>(i);
            else
            {
                T point = Rules::makeAt(Rules::getPosition(rPoints[i - 1]) + svUnit * fRemaining);
                rPoints.insert(rPoints.begin() + static_cast<std::ptrdiff_t>(i), point);
                iBendPoint = static_cast<int>(i);
            }
            break;
        }
        fBefore += fLength;
    }
    if(iBendPoint < 0)
        return;
    // The count after an inserted point, so that the tail turns about every
    // point behind the bend.
    const int iCount = static_cast<int>(rPoints.size());
    if(iBendPoint + 1 < iCount)
    {
        // The angle is split evenly over rotations centred on successive points. Example: five
        // points bent at index 2 give a tail step of fAngle / 2 about points 2 and 3 and a head
        // step of -fAngle / 2 about points 2 and 1, so each side turns by fAngle in all, in
        // opposite senses.
        float fStep = fAngle / static_cast<float>(iCount - 1 - iBendPoint);
        for(int j = iBendPoint; j <= iCount - 2; j++)
        {
            SVector2D svCentre = Rules::getPosition(rPoints[static_cast<size_t>(j)]);
            rotate(rPoints, fStep, svCentre.x, svCentre.y, j + 1, -1);
        }
    }
    if(iBendPoint >= 1)
    {
        float fStep = -fAngle / static_cast<float>(iBendPoint);
        for(int j = iBendPoint; j >= 1; j--)
        {
            SVector2D svCentre = Rules::getPosition(rPoints[static_cast<size_t>(j)]);
            rotate(rPoints, fStep, svCentre.x, svCentre.y, 0, j - 1);
        }
    }
}

// ---------------------------------------------------------------------------
// Generators
// ---------------------------------------------------------------------------

template <class T>
void TPolyline2D<T>::generateAtOrigin(std::vector<T>& rPoints, float fLength, float fStep)
{
    // A straight line from (0, 0) to (fLength, 0), subdivided when fStep is positive.
    rPoints.clear();
    rPoints.push_back(Rules::makeAt(SVector2D(0.0f, 0.0f)));
    rPoints.push_back(Rules::makeAt(SVector2D(fLength, 0.0f)));
    if(fStep > 0.0f)
        subdivide(rPoints, fStep);
}

template <class T>
void TPolyline2D<T>::generateNoiseLineAtOrigin(std::vector<T>& rPoints, float fLength, float fMinStep,
                                               VeltoCore::PerlinNoiseGenerator& rNoise, float fNoiseY)
{
    SVector2D svFrom(0.0f, 0.0f);
    SVector2D svTo(fLength, 0.0f);
    // Refuses a zero, negative or NaN step and any line needing more than the cap; rPoints then
    // keeps its old content.
    if(!(fMinStep > 0.0f) || !(std::fabs(fLength) / fMinStep <= g_dPolylineMaxNewPoints))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "noise line: length %g with minimum step %g cannot be generated; the polyline is left "
                               "as it is",
                               static_cast<double>(fLength), static_cast<double>(fMinStep));
        return;
    }
    rPoints.clear();
    // The start is pushed here because polylineNoiseStep appends only span ends.
    rPoints.push_back(Rules::makeAt(svFrom));
    polylineNoiseStep(rPoints, fLength, svFrom, svTo, fMinStep, rNoise, fNoiseY);
}

template <class T>
void TPolyline2D<T>::generateNoiseRecursive(std::vector<T>& rPoints, float fLength, SVector2D& rFrom, SVector2D& rTo,
                                            float fMinStep, VeltoCore::PerlinNoiseGenerator& rNoise, float fNoiseY)
{
    // Appends to rPoints without clearing it or adding rFrom, so it continues a line already
    // started.
    if(!(fMinStep > 0.0f) || !(std::fabs(rTo.x - rFrom.x) / fMinStep <= g_dPolylineMaxNewPoints))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "noise line: a step from x %g to %g with minimum step %g cannot be generated",
                               static_cast<double>(rFrom.x), static_cast<double>(rTo.x), static_cast<double>(fMinStep));
        return;
    }
    polylineNoiseStep(rPoints, fLength, rFrom, rTo, fMinStep, rNoise, fNoiseY);
}

template <class T>
void TPolyline2D<T>::generateRectangle(std::vector<T>& rPoints, const VeltoCore::TRect2D<float>& rRect)
{
    rPoints.clear();
    // A closed ring of five points, starting at (x, y), going to x + width, the far corner and y +
    // height, and back to the first point.
    rPoints.push_back(Rules::makeAt(SVector2D(rRect.x, rRect.y)));
    rPoints.push_back(Rules::makeAt(SVector2D(rRect.x + rRect.width, rRect.y)));
    rPoints.push_back(Rules::makeAt(SVector2D(rRect.x + rRect.width, rRect.y + rRect.height)));
    rPoints.push_back(Rules::makeAt(SVector2D(rRect.x, rRect.y + rRect.height)));
    rPoints.push_back(Rules::makeAt(SVector2D(rRect.x, rRect.y)));
}

template <class T>
void TPolyline2D<T>::generateSpiralAtOrigin(std::vector<T>& rPoints, float fRadius, float fSpiralPart, float fLength,
                                            float fStep)
{
    // Point count is fLength / fStep + 1, so 10 / 1 gives 11 points; a non-positive step uses 20.
    double dCount = fStep > 0.0f ? static_cast<double>(fLength) / fStep + 1.0 : 20.0;
    if(!(fSpiralPart > 0.0f) || !(dCount <= g_dPolylineMaxNewPoints))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "spiral: spiral part %g, length %g and step %g cannot be generated; the polyline is "
                               "left as it is",
                               static_cast<double>(fSpiralPart), static_cast<double>(fLength), static_cast<double>(fStep));
        return;
    }
    rPoints.clear();
    // A negative count, from a negative length, gives an empty polyline.
    int iCount = dCount > 0.0 ? static_cast<int>(dCount) : 0;
    if(iCount <= 0)
        return;
    if(iCount == 1)
    {
        rPoints.push_back(Rules::makeAt(SVector2D(0.0f, 0.0f)));
        return;
    }
    const int iLast = iCount - 1;
    const float fDx = fLength / static_cast<float>(iLast);
    const float fTurnRadius = fRadius * fSpiralPart;
    float fX = 0.0f;
    float fY = 0.0f;
    float fU = 0.0f;
    float fV = 0.0f;
    rPoints.reserve(static_cast<size_t>(iCount));
    for(int i = 0; i < iCount; i++)
    {
        float fT = static_cast<float>(i) / static_cast<float>(iLast);
        // The first (1 - fSpiralPart) of the parameter runs straight along x; the rest winds one
        // turn.
        if(static_cast<double>(fT) < 1.0 - static_cast<double>(fSpiralPart))
        {
            fX += fDx;
            fY = 0.0f;
            fU = fX;
            fV = fY;
        }
        else
        {
            // fW runs 0 to 1 over the spiral part, the angle from -90 to 270 and the radius from
            // fTurnRadius to 0. At fW 0 the cosine term is 0 and the sine term cancels
            // -fTurnRadius, so the spiral starts at (fU, fV), the end of the straight part.
            float fW = static_cast<float>((static_cast<double>(fSpiralPart) - (1.0 - fT)) / fSpiralPart);
            float fAngle = fW * 360.0f - 90.0f;
            float fTurn = (1.0f - fW) * fTurnRadius;
            fX = fU + fTurn * FastGeometry::cosDegrees(fAngle);
            fY = fV - fTurn * FastGeometry::sinDegrees(fAngle) - fTurnRadius;
        }
        rPoints.push_back(Rules::makeAt(SVector2D(fX, fY)));
    }
}

// ---------------------------------------------------------------------------
// Trimming and clean-up
// ---------------------------------------------------------------------------

template <class T>
void TPolyline2D<T>::trimFromFront(std::vector<T>& rPoints, float fLength)
{
    // Keeps the first fLength of the path: points up to the segment containing that distance stay
    // and a new point ends the path there. Example: points at x 0, 4 and 10 with fLength 6 become
    // 0, 4 and 6.
    if(rPoints.empty())
        return;
    if(!std::isfinite(fLength))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "trim: the length %g is not a finite number; nothing is cut",
                               static_cast<double>(fLength));
        return;
    }
    // When fLength reaches the total, iCut stays at the last point and the new point lies along
    // the last segment's direction by the excess; with a single point svUnit stays zero and the
    // point is doubled.
    size_t iCut = rPoints.size() - 1;
    float fBefore = 0.0f;
    SVector2D svUnit(0.0f, 0.0f);
    for(size_t i = 0; i + 1 < rPoints.size(); i++)
    {
        float fSegment;
        svUnit = polylineSegmentDirection(rPoints, i, fSegment);
        if(fBefore + fSegment > fLength)
        {
            iCut = i;
            break;
        }
        fBefore += fSegment;
    }
    T point = Rules::makeAt(Rules::getPosition(rPoints[iCut]) + svUnit * (fLength - fBefore));
    rPoints.resize(iCut + 1);
    rPoints.push_back(point);
}

template <class T>
void TPolyline2D<T>::trimFromEnd(std::vector<T>& rPoints, float fLength)
{
    // Reversing makes the front trim keep the last fLength instead; the order is restored
    // afterwards.
    std::reverse(rPoints.begin(), rPoints.end());
    trimFromFront(rPoints, fLength);
    std::reverse(rPoints.begin(), rPoints.end());
}

template <class T>
void TPolyline2D<T>::removeCoincident(std::vector<T>& rPoints, float fTolerance)
{
    if(!(fTolerance > 0.0f) || rPoints.size() < 3)
        return;
    // Distances are compared squared, in double, against the squared tolerance.
    const double dLimit = static_cast<double>(fTolerance) * fTolerance;
    auto fnCoincide = [dLimit](const T& rA, const T& rB) {
        const SVector2D& rPa = Rules::getPosition(rA);
        const SVector2D& rPb = Rules::getPosition(rB);
        double dDx = static_cast<double>(rPa.x) - rPb.x;
        double dDy = static_cast<double>(rPa.y) - rPb.y;
        return dDx * dDx + dDy * dDy <= dLimit;
    };
    // Walked from the end: each point is compared with the kept point after
    // it, and a run collapses onto its last point, except that the first
    // point stays and takes the place of its follower instead.
    std::vector<T> vecKept;
    vecKept.reserve(rPoints.size());
    vecKept.push_back(rPoints.back());
    // Example: x positions 0, 0.1, 5, 5.05 and 10 with tolerance 0.5 give 0, 5.05 and 10.
    for(size_t k = rPoints.size() - 2; k >= 1; k--)
        if(!fnCoincide(rPoints[k], vecKept.back()))
            vecKept.push_back(rPoints[k]);
    if(fnCoincide(rPoints[0], vecKept.back()))
        vecKept.pop_back();
    vecKept.push_back(rPoints[0]);
    std::reverse(vecKept.begin(), vecKept.end());
    rPoints.swap(vecKept);
}

template <class T>
void TPolyline2D<T>::removeCollinear(const std::vector<T>& rPoints, float fAngleTolerance, std::vector<T>& rOut)
{
    // A non-positive or NaN tolerance returns without writing rOut, which keeps its old content.
    if(!(fAngleTolerance > 0.0f))
        return;
    std::vector<T> vecKept;
    if(rPoints.empty())
    {
        rOut.swap(vecKept);
        return;
    }
    // The tolerance as a cosine: 10 degrees gives about 0.985, and a candidate counts as straight
    // when the direction b to a lies within that angle of p to a.
    const float fCosTolerance = static_cast<float>(std::cos(static_cast<double>(fAngleTolerance) * std::numbers::pi / 180.0));
    vecKept.reserve(rPoints.size());
    vecKept.push_back(rPoints.back());
    // Candidates are the inner points, last to first, each tested against its
    // neighbours in the input.
    for(size_t k = rPoints.size(); k >= 3; k--)
    {
        const T& rAfter = rPoints[k - 1];
        const T& rCandidate = rPoints[k - 2];
        const T& rBefore = rPoints[k - 3];
        const SVector2D& rA = Rules::getPosition(rAfter);
        const SVector2D& rB = Rules::getPosition(rCandidate);
        const SVector2D& rP = Rules::getPosition(rBefore);
        SVector2D svToAfter = FastGeometry::fastDirection(rA - rB);
        SVector2D svAcross = FastGeometry::fastDirection(rA - rP);
        SVector2D svToCandidate = FastGeometry::fastDirection(rB - rP);
        // Straight on: the run from p through b to a keeps one direction. A
        // point where the path turns back is a corner, however sharp.
        bool bStraight = svToAfter.dot(svAcross) >= fCosTolerance && svToCandidate.dot(svToAfter) >= 0.0f;
        // For Bezier points only linear points are removed, so curved joins survive.
        if constexpr(std::is_same_v<T, SBezierPoint>)
            bStraight = bStraight && rAfter.myCurveType == VeltoCore::BezierPointCurveLinear
                        && rCandidate.myCurveType == VeltoCore::BezierPointCurveLinear
                        && rBefore.myCurveType == VeltoCore::BezierPointCurveLinear;
        if(!bStraight)
            vecKept.push_back(rCandidate);
    }
    // The end points are always kept; a one-point input yields just that point.
    if(rPoints.size() >= 2)
        vecKept.push_back(rPoints.front());
    std::reverse(vecKept.begin(), vecKept.end());
    rOut.swap(vecKept);
}

template <class T>
void TPolyline2D<T>::deform(const std::vector<T>& rPoints, const TBezierCurve<SBezierSegment>* pFrom,
                            const TBezierCurve<SBezierSegment>* pTo, std::vector<T>& rOut)
{
    // Without two non-empty curves the points are copied unchanged; the check skips copying onto
    // itself.
    if(!pFrom || !pTo || pFrom->getNumSegments() == 0 || pTo->getNumSegments() == 0)
    {
        if(&rOut != &rPoints)
            rOut = rPoints;
        return;
    }
    std::vector<T> vecOut;
    // Built apart from the input so rOut may be rPoints.
    vecOut.reserve(rPoints.size());
    for(const T& rPoint : rPoints)
    {
        vecOut.push_back(rPoint);
        SVector2D& rPosition = Rules::getPosition(vecOut.back());
        SVector2D svOnFrom;
        float fT = 0.0f;
        int iSegment = 0;
        // Each point keeps its offset from pFrom: it moves by the difference between pTo's segment
        // of the same index at the same t and the closest point on pFrom. Points whose lookup
        // fails, or whose index has no segment in pTo, stay put.
        if(!pFrom->findPointClosestTo(rPosition, svOnFrom, &fT, &iSegment))
            continue;
        const SBezierSegment* pTarget = pTo->getSegment(iSegment);
        if(!pTarget)
            continue;
        SVector2D svOnTo;
        pTarget->evaluate(fT, svOnTo);
        rPosition = rPosition - svOnFrom + svOnTo;
    }
    rOut.swap(vecOut);
}

// ---------------------------------------------------------------------------
// Intersection and containment
// ---------------------------------------------------------------------------

template <class T>
bool TPolyline2D<T>::doIntersect(const std::vector<T>& rA, const std::vector<T>& rB, bool bSkipSharedEnds,
                                 SVector2D& rPoint)
{
    // The same tolerance serves both the crossing and the overlap test.
    const float fTolerance = VeltoCore::upToScreen(1.0f);
    for(size_t i = 0; i + 1 < rA.size(); i++)
    {
        const SVector2D& rA1 = Rules::getPosition(rA[i]);
        const SVector2D& rA2 = Rules::getPosition(rA[i + 1]);
        for(size_t j = 0; j + 1 < rB.size(); j++)
        {
            const SVector2D& rB1 = Rules::getPosition(rB[j]);
            const SVector2D& rB2 = Rules::getPosition(rB[j + 1]);
            // Ends are compared exactly, which lets doesContain accept an inner polygon touching
            // the outer one at a shared vertex.
            if(bSkipSharedEnds && (rA1 == rB1 || rA1 == rB2 || rA2 == rB1 || rA2 == rB2))
                continue;
            // FLT_MAX means no crossing; otherwise the call has written the crossing to rPoint.
            if(VeltoCore::GeometryUtils::segmentSegmentIntersection(rA1, rA2, rB1, rB2, &rPoint, fTolerance) != FLT_MAX)
                return true;
            if(VeltoCore::GeometryUtils::doSegmentsOverlap(rA1, rA2, rB1, rB2, fTolerance))
            {
                // For overlapping segments the point reported is the average of their two
                // midpoints.
                rPoint = ((rA1 + rA2) * 0.5f + (rB1 + rB2) * 0.5f) * 0.5f;
                return true;
            }
        }
    }
    return false;
}

template <class T>
bool TPolyline2D<T>::doesContain(const std::vector<T>& rPolygon, const SVector2D& svPoint, bool bCheckVertices)
{
    // A vertex within 0.001 of the point counts as inside, before the ray test.
    if(bCheckVertices)
        for(const T& rVertex : rPolygon)
            if(Rules::getPosition(rVertex).distanceSquaredTo(svPoint) < 1e-6f)
                return true;
    // A ray towards negative x crossing the outline an odd number of times means inside.
    return (countRayPolygonIntersections(svPoint, SVector2D(-1.0f, 0.0f), rPolygon) & 1) != 0;
}

template <class T>
bool TPolyline2D<T>::doesContain(const std::vector<T>& rPolygon, const std::vector<T>& rInner, bool bCheckVertices)
{
    // Contained means every point inside and no segments crossing, shared ends apart.
    for(const T& rPoint : rInner)
        if(!doesContain(rPolygon, Rules::getPosition(rPoint), bCheckVertices))
            return false;
    SVector2D svCrossing;
    return !doIntersect(rPolygon, rInner, true, svCrossing);
}

// ---------------------------------------------------------------------------
// Spaced points
// ---------------------------------------------------------------------------

template <class T>
float TPolyline2D<T>::computeSpacedPointsOnPath(const std::vector<T>& rPath, bool bFlipAngles, float fStart,
                                                const std::vector<float>& rSpacings, std::vector<float>* pAngles,
                                                float fVerticalFactor, bool bStopAfterSpacings, std::vector<T>& rOut,
                                                std::vector<SVector2D>* pTangents, bool bEndAtPathEnd,
                                                bool bAdvancePerSegment)
{
    rOut.clear();
    if(pTangents)
        pTangents->clear();
    // A single point is placed as it is with tangent (1, 0) and 0 is returned whatever fStart is;
    // an empty path places nothing and the walk returns fStart.
    if(rPath.size() == 1)
    {
        rOut.push_back(rPath[0]);
        if(pTangents)
            pTangents->push_back(SVector2D(1.0f, 0.0f));
        return 0.0f;
    }
    std::vector<const std::vector<T>*> vecPaths(1, &rPath);
    // A chain of one path, without flip memory.
    SPolylineSpacedWalk<T> walk { vecPaths,      bFlipAngles, rSpacings,     pAngles,            fVerticalFactor,
                                  bStopAfterSpacings, rOut,   pTangents,     bEndAtPathEnd,      bAdvancePerSegment,
                                  false };
    return static_cast<float>(walk.run(fStart));
}

template <class T>
float TPolyline2D<T>::computeSpacedPointsOnMultiplePaths(const std::vector<TPolyline2D<T>>& rPaths, bool bFlipAngles,
                                                         float fStart, const std::vector<float>& rSpacings,
                                                         std::vector<float>* pAngles, float fVerticalFactor,
                                                         bool bStopAfterSpacings, std::vector<T>& rOut,
                                                         std::vector<SVector2D>* pTangents, bool bEndAtPathEnd)
{
    rOut.clear();
    if(pTangents)
        pTangents->clear();
    std::vector<const std::vector<T>*> vecPaths;
    vecPaths.reserve(rPaths.size());
    // Each TPolyline2D is passed as its std::vector base.
    for(const TPolyline2D<T>& rPath : rPaths)
        vecPaths.push_back(&rPath);
    // Chains never advance per segment and always use the flip memory.
    SPolylineSpacedWalk<T> walk { vecPaths,      bFlipAngles, rSpacings,     pAngles,            fVerticalFactor,
                                  bStopAfterSpacings, rOut,   pTangents,     bEndAtPathEnd,      false,
                                  true };
    return static_cast<float>(walk.run(fStart));
}

// Explicit instantiations for the four point types.
template class TPolyline2D<SVector2D>;
template class TPolyline2D<SBrushPoint>;
template class TPolyline2D<SColorPoint>;
template class TPolyline2D<SBezierPoint>;

} // namespace VeltoUI
