/*
 * Keeps control points with integer ids ordered by x and evaluates a natural cubic spline through
 * them. Inserted points wait in a pending list until settle merges them in, so a batch of inserts
 * costs one merge; the readers here call settle, directly or through getIndexById or ensureSpline,
 * before reading myPoints. The knots, their second derivatives and a SampleCount-entry lookup
 * table are rebuilt by recompute only when ensureSpline finds myIsSplineDirty set. The range
 * bounds both axes for clamping and sampling. Points can also be refitted into a rectangle,
 * sampled as a polyline, and saved to or loaded from a "curve1|r:min,max|p:id,x,y..." text.
 */
#include "VeltoCore/SCubicCurve.h"

#include "NumberText.h"
#include "VeltoCore/Logger.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string_view>

namespace VeltoCore
{

namespace
{
// Format name that saveToString writes first and loadFromString requires as field 0.
constexpr std::string_view g_svCurveFormatTag = "curve1";
// Cap on the number of evenly stepped samples convertToPolyline makes; wider rectangles get a
// larger step instead.
constexpr int g_iCurveMaxPolylinePoints = 65536;

// Clamps into [fMin, fMax]. The test is written as !(fValue > fMin) so that a NaN input returns
// fMin rather than passing through; lookup relies on this to map a NaN position to the first
// sample.
float curveClamp(float fValue, float fMin, float fMax)
{
    if(!(fValue > fMin))
        return fMin;
    return fValue < fMax ? fValue : fMax;
}
} // namespace

SCubicCurve::SCubicCurve() = default;

void SCubicCurve::clear()
{
    myPoints.clear();
    myIds.clear();
    myPendingPoints.clear();
    myPendingIds.clear();
    myUsedIds.clear();
    // With no ids left in use, the counter can restart at 0.
    myNextId = 0;
    markChanged();
}

// Ids normally come from a rising counter. Once it reaches INT_MAX, for example after loading a
// text whose largest id is INT_MAX, the smallest id not in myUsedIds is found by linear scan.
// Example: with ids {0,1,3} in use, the scan gives 2.
int SCubicCurve::takeNewId()
{
    if(myNextId < INT_MAX)
        return myNextId++;
    int iId = 0;
    while(myUsedIds.count(iId))
        iId++;
    return iId;
}

// Merges the pending points into the sorted arrays in one pass. It runs from const readers, so the
// point arrays change inside const calls.
void SCubicCurve::settle() const
{
    if(myPendingPoints.empty())
        return;
    // The waiting points in x order, ties in insertion order; a merge that
    // takes the sorted point first on a tie then places each as an insert
    // after its equals would have.
    std::vector<size_t> vecOrder(myPendingPoints.size());
    std::iota(vecOrder.begin(), vecOrder.end(), size_t(0));
    std::stable_sort(vecOrder.begin(), vecOrder.end(),
                     [this](size_t iA, size_t iB) { return myPendingPoints[iA].x < myPendingPoints[iB].x; });
    std::vector<SVector2D> vecPoints;
    std::vector<int> vecIds;
    vecPoints.reserve(myPoints.size() + myPendingPoints.size());
    vecIds.reserve(vecPoints.capacity());
    size_t iSorted = 0;
    for(size_t iIndex : vecOrder)
    {
        const SVector2D& svNew = myPendingPoints[iIndex];
        // A sorted point with an equal x is copied first, so the new point lands after its equals.
        // Example: sorted x {0,2,4} with pending x {3,2} gives 0, 2, new 2, 3, 4.
        while(iSorted < myPoints.size() && !(svNew.x < myPoints[iSorted].x))
        {
            vecPoints.push_back(myPoints[iSorted]);
            vecIds.push_back(myIds[iSorted]);
            iSorted++;
        }
        vecPoints.push_back(svNew);
        vecIds.push_back(myPendingIds[iIndex]);
    }
    // Sorted points beyond the last pending x follow unchanged. Ids move in the same steps as
    // points, so myIds[i] always names myPoints[i].
    vecPoints.insert(vecPoints.end(), myPoints.begin() + static_cast<std::ptrdiff_t>(iSorted), myPoints.end());
    vecIds.insert(vecIds.end(), myIds.begin() + static_cast<std::ptrdiff_t>(iSorted), myIds.end());
    myPoints = std::move(vecPoints);
    myIds = std::move(vecIds);
    myPendingPoints.clear();
    myPendingIds.clear();
}

// Settles first because recompute reads myPoints; the spline itself is rebuilt only when dirty.
void SCubicCurve::ensureSpline() const
{
    settle();
    if(!myIsSplineDirty)
        return;
    recompute();
    myIsSplineDirty = false;
}

// A stable sort by x that carries each id along with its point, so points with equal x keep their
// current relative order. It is used after edits that can break the order: unclamped moves,
// refitting and loading.
void SCubicCurve::sortPoints()
{
    settle();
    std::vector<size_t> vecOrder(myPoints.size());
    std::iota(vecOrder.begin(), vecOrder.end(), size_t(0));
    std::stable_sort(vecOrder.begin(), vecOrder.end(),
                     [this](size_t iA, size_t iB) { return myPoints[iA].x < myPoints[iB].x; });
    std::vector<SVector2D> vecPoints;
    std::vector<int> vecIds;
    vecPoints.reserve(myPoints.size());
    vecIds.reserve(myIds.size());
    for(size_t iIndex : vecOrder)
    {
        vecPoints.push_back(myPoints[iIndex]);
        vecIds.push_back(myIds[iIndex]);
    }
    myPoints = std::move(vecPoints);
    myIds = std::move(vecIds);
}

void SCubicCurve::recompute() const
{
    myKnotX.clear();
    myKnotY.clear();
    // Knot x must rise strictly, which keeps every interval width above zero for the divisions
    // below. A point whose x is not above the last knot is skipped, so of several points at one x
    // only the first in sorted order shapes the spline.
    for(const SVector2D& svPoint : myPoints)
    {
        if(!myKnotX.empty() && !(static_cast<double>(svPoint.x) > myKnotX.back()))
            continue;
        myKnotX.push_back(svPoint.x);
        myKnotY.push_back(svPoint.y);
    }
    // Natural spline: second derivatives from the tridiagonal system, zero
    // at both ends (Thomas algorithm).
    size_t iCount = myKnotX.size();
    // The zero fill keeps the second derivative at both end knots at 0. With fewer than 3 knots
    // this gives a straight segment (2 knots), a constant (1 knot) or 0 (no knots).
    mySecondDerivatives.assign(iCount, 0.0);
    if(iCount >= 3)
    {
        std::vector<double> vecDiag(iCount, 0.0), vecRhs(iCount, 0.0), vecUpper(iCount, 0.0);
        // Forward sweep over the interior rows. Row i has sub-diagonal h0, diagonal 2(h0+h1),
        // super-diagonal h1 and a right side of 6 times the slope change. Each row from 2 on
        // subtracts the previous reduced row scaled by h0/diag[i-1]; row 1's sub-diagonal
        // multiplies the fixed zero end value, so it needs no elimination.
        for(size_t i = 1; i + 1 < iCount; i++)
        {
            double dH0 = myKnotX[i] - myKnotX[i - 1];
            double dH1 = myKnotX[i + 1] - myKnotX[i];
            double dLower = dH0;
            double dDiag = 2.0 * (dH0 + dH1);
            double dRhs = 6.0 * ((myKnotY[i + 1] - myKnotY[i]) / dH1 - (myKnotY[i] - myKnotY[i - 1]) / dH0);
            if(i > 1)
            {
                double dFactor = dLower / vecDiag[i - 1];
                dDiag -= dFactor * vecUpper[i - 1];
                dRhs -= dFactor * vecRhs[i - 1];
            }
            vecDiag[i] = dDiag;
            vecUpper[i] = dH1;
            vecRhs[i] = dRhs;
        }
        // Back substitution from the last interior knot down to knot 1. The knot after the last
        // interior one is the natural end, so its value counts as 0.
        for(size_t i = iCount - 2; i >= 1; i--)
        {
            double dNext = i + 2 < iCount ? mySecondDerivatives[i + 1] : 0.0;
            mySecondDerivatives[i] = (vecRhs[i] - vecUpper[i] * dNext) / vecDiag[i];
            if(i == 1)
                break;
        }
    }

    // The lookup table is rebuilt together with the knots: SampleCount evenly spaced x values from
    // myRangeMin to myRangeMax inclusive, each y clamped into that same range. evaluateSettled is
    // used because the knots are already current.
    mySamples.resize(SampleCount);
    for(int i = 0; i < SampleCount; i++)
    {
        float fX = myRangeMin + (myRangeMax - myRangeMin) * static_cast<float>(i) / static_cast<float>(SampleCount - 1);
        mySamples[static_cast<size_t>(i)] = curveClamp(evaluateSettled(fX), myRangeMin, myRangeMax);
    }
}

// Returns the new id, or -1 when the point is not finite or the requested id (iId >= 0) is already
// taken; a negative iId asks for a fresh id. Clamping bounds both x and y by the range.
int SCubicCurve::insertPoint(const SVector2D& svPoint, bool bClamp, int iId)
{
    if(!svPoint.isFinite())
        return -1;
    if(iId >= 0 && myUsedIds.count(iId))
    {
        Logger::log(LogLevelWarning, "SCubicCurve::insertPoint: id %d is already used; point not added", iId);
        return -1;
    }
    SVector2D svNew = svPoint;
    if(bClamp)
        svNew.set(curveClamp(svNew.x, myRangeMin, myRangeMax), curveClamp(svNew.y, myRangeMin, myRangeMax));
    int iNewId = iId >= 0 ? iId : takeNewId();
    // An explicit id at or above the counter moves the counter past it, so takeNewId will not hand
    // that id out. Example: inserting id 10 while the counter is 3 makes the next fresh id 11.
    if(iNewId >= myNextId && iNewId < INT_MAX)
        myNextId = iNewId + 1;
    // Placed by settle when the points are next read.
    myPendingPoints.push_back(svNew);
    myPendingIds.push_back(iNewId);
    // The point is not placed yet, but its id counts as used at once. This refuses duplicates, and
    // getIndexById still finds the point because it settles first.
    myUsedIds.insert(iNewId);
    markChanged();
    return iNewId;
}

bool SCubicCurve::removePointById(int iId)
{
    // getIndexById settles, so the index refers to the merged arrays erased below.
    int iIndex = getIndexById(iId);
    if(iIndex < 0)
        return false;
    myPoints.erase(myPoints.begin() + iIndex);
    myIds.erase(myIds.begin() + iIndex);
    myUsedIds.erase(iId);
    markChanged();
    return true;
}

bool SCubicCurve::movePointById(int iId, const SVector2D& svPoint, bool bClamp)
{
    int iIndex = getIndexById(iId);
    if(iIndex < 0 || !svPoint.isFinite())
        return false;
    SVector2D svNew = svPoint;
    if(bClamp)
    {
        float fLow = myRangeMin, fHigh = myRangeMax;
        // With clamping, x is held between the neighbours' x values and the range, so the order
        // stays valid without re-sorting; y is clamped to the range only.
        if(iIndex > 0)
            fLow = std::max(fLow, myPoints[static_cast<size_t>(iIndex) - 1].x);
        if(iIndex + 1 < getNumPoints())
            fHigh = std::min(fHigh, myPoints[static_cast<size_t>(iIndex) + 1].x);
        // std::max keeps the interval non-empty when a neighbour lies outside the range. Example:
        // range [0,1] with a left neighbour at x 1.5 gives bounds [1.5,1.5], so x becomes 1.5.
        svNew.set(curveClamp(svNew.x, fLow, std::max(fLow, fHigh)), curveClamp(svNew.y, myRangeMin, myRangeMax));
        myPoints[static_cast<size_t>(iIndex)] = svNew;
    }
    else
    {
        // Unclamped, the point may pass its neighbours, so both arrays are re-sorted together.
        myPoints[static_cast<size_t>(iIndex)] = svNew;
        sortPoints();
    }
    markChanged();
    return true;
}

int SCubicCurve::getIndexById(int iId) const
{
    // myUsedIds rejects unknown ids without paying for a settle; a known id is then found by
    // linear search of the settled ids.
    if(!myUsedIds.count(iId))
        return -1;
    settle();
    for(size_t i = 0; i < myIds.size(); i++)
        if(myIds[i] == iId)
            return static_cast<int>(i);
    return -1;
}

SVector2D SCubicCurve::getPoint(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumPoints())
        return SVector2D::Zero;
    settle();
    return myPoints[static_cast<size_t>(iIndex)];
}

int SCubicCurve::getPointId(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumPoints())
        return -1;
    settle();
    return myIds[static_cast<size_t>(iIndex)];
}

bool SCubicCurve::setRange(float fMin, float fMax)
{
    // !(fMin < fMax) also refuses NaN and equal bounds. Existing points are not re-clamped; only
    // later clamps, samples and lookups use the new range.
    if(!std::isfinite(fMin) || !std::isfinite(fMax) || !(fMin < fMax))
        return false;
    myRangeMin = fMin;
    myRangeMax = fMax;
    markChanged();
    return true;
}

float SCubicCurve::evaluate(float fX) const
{
    ensureSpline();
    return evaluateSettled(fX);
}

float SCubicCurve::evaluateSettled(float fX) const
{
    // Reads the current knots without settling or rebuilding, so ensureSpline must have run;
    // recompute calls this while sampling, after the knots are built.
    size_t iCount = myKnotX.size();
    if(iCount == 0)
        return 0.0f;
    // A NaN x is treated as myRangeMin. Outside the knot span the curve stays flat at the end
    // knot's y.
    double dX = std::isnan(fX) ? static_cast<double>(myRangeMin) : static_cast<double>(fX);
    if(iCount == 1 || dX <= myKnotX.front())
        return static_cast<float>(myKnotY.front());
    if(dX >= myKnotX.back())
        return static_cast<float>(myKnotY.back());
    // upper_bound finds the first knot above dX. Because dX lies strictly inside the span, iRight
    // runs from 1 to iCount-1 and dH is positive.
    size_t iRight = static_cast<size_t>(std::upper_bound(myKnotX.begin(), myKnotX.end(), dX) - myKnotX.begin());
    size_t iLeft = iRight - 1;
    double dH = myKnotX[iRight] - myKnotX[iLeft];
    double dA = (myKnotX[iRight] - dX) / dH;
    double dB = (dX - myKnotX[iLeft]) / dH;
    // Linear blend of the two knot y values plus the second-derivative correction. Example: knots
    // (0,0) and (1,1) have zero second derivatives, so x 0.25 gives dA 0.75, dB 0.25 and y 0.25.
    double dY = dA * myKnotY[iLeft] + dB * myKnotY[iRight] +
                ((dA * dA * dA - dA) * mySecondDerivatives[iLeft] + (dB * dB * dB - dB) * mySecondDerivatives[iRight]) *
                    dH * dH / 6.0;
    return static_cast<float>(dY);
}

float SCubicCurve::evaluateClamped(float fX) const
{
    return curveClamp(evaluate(fX), myRangeMin, myRangeMax);
}

float SCubicCurve::lookup(float fX) const
{
    ensureSpline();
    // Approximates evaluateClamped by linear interpolation in the sample table. x is mapped into
    // table index space and clamped, so an x outside the range returns an end sample. Example: if
    // SampleCount were 5 with range [0,1], x 0.3 gives fT 1.2, which is sample 1 moved 0.2 of the
    // way to sample 2.
    float fT = (fX - myRangeMin) / (myRangeMax - myRangeMin) * static_cast<float>(SampleCount - 1);
    fT = curveClamp(fT, 0.0f, static_cast<float>(SampleCount - 1));
    int iIndex = static_cast<int>(fT);
    // The last index has no right neighbour to interpolate toward.
    if(iIndex >= SampleCount - 1)
        return mySamples.back();
    float fFraction = fT - static_cast<float>(iIndex);
    float fLeft = mySamples[static_cast<size_t>(iIndex)];
    return fLeft + (mySamples[static_cast<size_t>(iIndex) + 1] - fLeft) * fFraction;
}

void SCubicCurve::refitToRectangle(SCubicCurve& rCurve, const TRect2D<float>& rRect, bool bUseRange,
                                   SVector2D& rScaleOut, SBBox2D& rBoxOut)
{
    // Maps the curve's points into rRect and returns the scale and source box used. The box is the
    // range square when bUseRange is set, otherwise the bounding box of the points, and y is
    // flipped so the box top lands on rRect.y. Example: box [0,1]x[0,1] and rect (10,20,100,50)
    // send (0.5,0.25) to (60,57.5). The range itself is not changed.
    rBoxOut.reset();
    rCurve.settle();
    if(bUseRange)
    {
        rBoxOut.addPoint(SVector2D(rCurve.myRangeMin, rCurve.myRangeMin));
        rBoxOut.addPoint(SVector2D(rCurve.myRangeMax, rCurve.myRangeMax));
    }
    else
        for(const SVector2D& svPoint : rCurve.myPoints)
            rBoxOut.addPoint(svPoint);
    rScaleOut = SVector2D(1.0f, 1.0f);
    // The box can only be empty with no points and bUseRange false; then the scale stays 1 and
    // nothing moves.
    if(rBoxOut.isEmpty())
        return;
    float fBoxWidth = rBoxOut.max.x - rBoxOut.min.x;
    float fBoxHeight = rBoxOut.max.y - rBoxOut.min.y;
    // A zero-width or zero-height box keeps a scale of 1 on that axis instead of dividing by zero.
    if(fBoxWidth > 0.0f)
        rScaleOut.x = rRect.width / fBoxWidth;
    if(fBoxHeight > 0.0f)
        rScaleOut.y = rRect.height / fBoxHeight;
    for(SVector2D& svPoint : rCurve.myPoints)
        svPoint.set(rRect.x + (svPoint.x - rBoxOut.min.x) * rScaleOut.x,
                    rRect.y + (rBoxOut.max.y - svPoint.y) * rScaleOut.y);
    // A negative rect width reverses the x order, which the re-sort repairs.
    rCurve.sortPoints();
    rCurve.markChanged();
}

void SCubicCurve::convertToPolyline(const SCubicCurve& rCurve, const TRect2D<float>& rRect, int iStep,
                                    std::vector<SVector2D>& rOut)
{
    // Evaluates the curve at x from rRect.x across rRect.width every iStep units, clamping each y
    // into the rectangle's vertical span. Rectangle x values are passed to evaluate unchanged.
    rOut.clear();
    if(rCurve.getNumPoints() == 0 || !std::isfinite(rRect.x) || !std::isfinite(rRect.y) ||
       !std::isfinite(rRect.width) || !std::isfinite(rRect.height))
        return;
    // Taking min and max accepts a negative height.
    float fTop = std::min(rRect.y, rRect.y + rRect.height);
    float fBottom = std::max(rRect.y, rRect.y + rRect.height);
    auto addAt = [&](double dX) {
        float fX = static_cast<float>(dX);
        rOut.emplace_back(fX, curveClamp(rCurve.evaluate(fX), fTop, fBottom));
    };
    // A non-positive width yields one sample at rRect.x; steps below 1 are raised to 1.
    double dWidth = rRect.width > 0.0f ? static_cast<double>(rRect.width) : 0.0;
    double dStep = iStep < 1 ? 1.0 : static_cast<double>(iStep);
    // For wide rectangles the step grows so that the sample count stays near
    // g_iCurveMaxPolylinePoints.
    if(dWidth / dStep > g_iCurveMaxPolylinePoints - 1)
        dStep = dWidth / (g_iCurveMaxPolylinePoints - 1);
    int iCount = static_cast<int>(dWidth / dStep);
    rOut.reserve(static_cast<size_t>(iCount) + 2);
    for(int i = 0; i <= iCount; i++)
        addAt(rRect.x + static_cast<double>(i) * dStep);
    // Adds the right edge when the steps do not land on it. Example: width 10 and step 3 give x
    // offsets 0, 3, 6 and 9, then 10.
    if(static_cast<double>(iCount) * dStep < dWidth)
        addAt(rRect.x + dWidth);
}

void SCubicCurve::saveToString(std::string& rOut) const
{
    // Settling first means the points are written in x order, each with its id, after the format
    // name and range.
    settle();
    rOut.assign(g_svCurveFormatTag);
    rOut += "|r:";
    NumberText::appendFloat(rOut, myRangeMin);
    rOut += ',';
    NumberText::appendFloat(rOut, myRangeMax);
    for(size_t i = 0; i < myPoints.size(); i++)
    {
        rOut += "|p:";
        NumberText::appendInt64(rOut, myIds[i]);
        rOut += ',';
        NumberText::appendFloat(rOut, myPoints[i].x);
        rOut += ',';
        NumberText::appendFloat(rOut, myPoints[i].y);
    }
}

bool SCubicCurve::loadFromString(const char* pcsText)
{
    // The whole text is parsed into locals before the curve is replaced, so any refusal leaves the
    // curve unchanged. Null or blank text returns false without logging; every other refusal logs
    // the failing field.
    if(!pcsText)
        return false;
    std::string_view svText = NumberText::trim(pcsText);
    if(svText.empty())
        return false;
    std::vector<std::string_view> vecFields = NumberText::split(svText, '|');
    // Logs the whole text, the failing field and what was expected, then yields false for the
    // caller to return.
    auto refuse = [&](size_t iField, const char* pcsExpected) {
        std::string strField = iField < vecFields.size() ? NumberText::excerpt(vecFields[iField]) : std::string();
        Logger::log(LogLevelError,
                    "curve text \"%s\": field %zu (\"%s\") is malformed, expected %s; the curve is left unchanged",
                    NumberText::excerpt(svText).c_str(), iField, strField.c_str(), pcsExpected);
        return false;
    };
    if(vecFields[0] != g_svCurveFormatTag)
        return refuse(0, "the format name \"curve1\"");
    if(vecFields.size() < 2 || vecFields[1].substr(0, 2) != "r:")
        return refuse(1, "the range \"r:<min>,<max>\"");
    std::vector<std::string_view> vecRange = NumberText::split(vecFields[1].substr(2), ',');
    float fMin = 0.0f, fMax = 0.0f;
    if(vecRange.size() != 2 || !NumberText::parseFiniteFloat(vecRange[0], fMin) ||
       !NumberText::parseFiniteFloat(vecRange[1], fMax) || !(fMin < fMax))
        return refuse(1, "two finite numbers, the first below the second");

    std::vector<SVector2D> vecPoints;
    std::vector<int> vecIds;
    std::unordered_set<int> setIds;
    // vecFields has at least two entries here, so the subtraction cannot wrap.
    vecPoints.reserve(vecFields.size() - 2);
    vecIds.reserve(vecFields.size() - 2);
    setIds.reserve(vecFields.size() - 2);
    for(size_t iField = 2; iField < vecFields.size(); iField++)
    {
        std::string_view svField = vecFields[iField];
        if(svField.substr(0, 2) != "p:")
            return refuse(iField, "a point \"p:<id>,<x>,<y>\"");
        std::vector<std::string_view> vecParts = NumberText::split(svField.substr(2), ',');
        long long llId = -1;
        SVector2D svPoint;
        // Ids must be non-negative and fit an int, like insertPoint's ids. Loaded points are not
        // clamped to the range.
        if(vecParts.size() != 3 || !NumberText::parseInt64(vecParts[0], llId) || llId < 0 || llId > INT_MAX)
            return refuse(iField, "a point id from 0 to 2147483647, then x and y");
        if(!NumberText::parseFiniteFloat(vecParts[1], svPoint.x) || !NumberText::parseFiniteFloat(vecParts[2], svPoint.y))
            return refuse(iField, "finite numbers for x and y");
        // Duplicate ids are refused because myUsedIds and id lookup assume that each id names one
        // point.
        if(!setIds.insert(static_cast<int>(llId)).second)
            return refuse(iField, "an id not used by an earlier point");
        vecPoints.push_back(svPoint);
        vecIds.push_back(static_cast<int>(llId));
    }

    myPoints = std::move(vecPoints);
    myIds = std::move(vecIds);
    // Pending points are dropped before sortPoints (which settles), so stale inserts are not
    // merged into the loaded curve.
    myPendingPoints.clear();
    myPendingIds.clear();
    myUsedIds = std::move(setIds);
    myRangeMin = fMin;
    myRangeMax = fMax;
    int iMaxId = -1;
    for(int iId : myIds)
        iMaxId = std::max(iMaxId, iId);
    // The counter resumes after the largest loaded id, or at 0 when there are no points. A largest
    // id of INT_MAX leaves the counter at INT_MAX, so takeNewId falls back to scanning.
    myNextId = iMaxId < INT_MAX ? iMaxId + 1 : INT_MAX;
    // The text may list points in any order; the stable sort keeps text order among points with
    // equal x.
    sortPoints();
    markChanged();
    return true;
}

} // namespace VeltoCore
