#pragma once
// A one-dimensional curve y(x) through points, used as a transfer curve
// (input 0..1 to output 0..1). The points carry integer ids, stay sorted by
// x, and are joined by a natural cubic spline (straight between two points);
// before the first and after the last point the curve is flat. Points that
// share an x with an earlier point are kept but take no part in the spline.
//
// The range (0..1 by default) bounds both axes: clamped insertions and moves
// stay inside it, evaluateClamped and the samples are clamped to it. The
// samples are the clamped curve at SampleCount evenly spaced inputs across
// the range, kept up to date with the points.
//
// Inserting is cheap however long the curve: a new point waits in a side
// list, and the points are merged and the spline solved again only when
// something reads them (a batch of inserts then costs one merge and one
// solve). So a const read may finish that work: a curve shared between
// threads needs its owner's lock for reads too (the curve editor holds one).
//
// Text form (saveToString / loadFromString), one line:
//   curve1|r:<min>,<max>|p:<id>,<x>,<y>|...
// Numbers are in their shortest exact form, so a save and a load give the
// same curve bit for bit.

#include "VeltoCore/SBBox2D.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace VeltoCore
{

struct SCubicCurve
{
    static constexpr int SampleCount = 256;

    SCubicCurve();

    bool operator==(const SCubicCurve& rOther) const
    {
        settle();
        rOther.settle();
        return myPoints == rOther.myPoints && myIds == rOther.myIds && myRangeMin == rOther.myRangeMin &&
               myRangeMax == rOther.myRangeMax;
    }
    bool operator!=(const SCubicCurve& rOther) const { return !(*this == rOther); }

    // Removes every point; ids start again from 0. The range stays.
    void clear();

    // Adds a point and returns its id: iId when it is 0 or more (and free),
    // else a new one. With bClamp the point is first clamped into the range.
    // A point that is not finite, or an id in use, is refused: -1.
    int insertPoint(const SVector2D& svPoint, bool bClamp, int iId = -1);
    bool removePointById(int iId);
    // Moves a point. With bClamp it stays inside the range and between its
    // neighbours' x, so the order of the points does not change; without,
    // the points are sorted again. False for an unknown id or a point that
    // is not finite.
    bool movePointById(int iId, const SVector2D& svPoint, bool bClamp);

    // Index of the point with the id, -1 when none.
    int getIndexById(int iId) const;
    int getNumPoints() const { return static_cast<int>(myPoints.size() + myPendingPoints.size()); }
    // (0, 0) and -1 for an index out of range.
    SVector2D getPoint(int iIndex) const;
    int getPointId(int iIndex) const;
    const std::vector<SVector2D>& getPoints() const
    {
        settle();
        return myPoints;
    }

    // The range of both axes; a range that is not finite or not increasing
    // is refused (false, unchanged).
    bool setRange(float fMin, float fMax);
    float getRangeMin() const { return myRangeMin; }
    float getRangeMax() const { return myRangeMax; }

    // The curve at x (0 without points; NaN reads as the range minimum).
    float evaluate(float fX) const;
    float evaluateClamped(float fX) const;
    // The samples, linearly interpolated; x is taken relative to the range.
    float lookup(float fX) const;
    const std::vector<float>& getSamples() const
    {
        ensureSpline();
        return mySamples;
    }

    // Maps the curve's points into a rectangle (y flipped, as screens run
    // down). The source box is the range square when bUseRange is set, else
    // the points' bounding box; rBoxOut receives it and rScaleOut the scale
    // from curve units to rectangle units (1 along an axis of zero extent).
    // The points become rect.x + (x - box.min.x) · scale.x and
    // rect.y + (box.max.y - y) · scale.y.
    static void refitToRectangle(SCubicCurve& rCurve, const TRect2D<float>& rRect, bool bUseRange,
                                 SVector2D& rScaleOut, SBBox2D& rBoxOut);
    // Samples a curve whose points are already in rectangle units (see
    // refitToRectangle) across the rectangle's width every iStep units
    // (at least 1; at most 65,536 points are made), the last point exactly
    // at the right edge, y clamped into the rectangle. rOut is emptied
    // first; it stays empty without points or for a rectangle that is not
    // finite.
    static void convertToPolyline(const SCubicCurve& rCurve, const TRect2D<float>& rRect, int iStep,
                                  std::vector<SVector2D>& rOut);

    void saveToString(std::string& rOut) const;
    // Replaces the curve with the one in the text and answers true. A null
    // or empty text answers false and changes nothing. Malformed text
    // (unknown format, bad field, duplicate id, a number that is not finite,
    // a range that does not increase) is logged with the field at fault,
    // answers false and changes nothing.
    bool loadFromString(const char* pcsText);

private:
    void sortPoints();
    // Merges the waiting points into the sorted ones.
    void settle() const;
    // Solves the spline and takes the samples again when the points or the
    // range changed since the last time.
    void ensureSpline() const;
    void recompute() const;
    void markChanged() { myIsSplineDirty = true; }
    int takeNewId();
    float evaluateSettled(float fX) const;

    // Sorted by x; a point inserted after another of the same x comes after
    // it. Inserted points wait unsorted, in insertion order, in the pending
    // lists until settle merges them.
    mutable std::vector<SVector2D> myPoints;
    mutable std::vector<int> myIds;
    mutable std::vector<SVector2D> myPendingPoints;
    mutable std::vector<int> myPendingIds;
    // Every id in use (sorted and waiting points), for checks without a scan.
    std::unordered_set<int> myUsedIds;
    float myRangeMin = 0.0f;
    float myRangeMax = 1.0f;
    int myNextId = 0;
    // Spline knots (strictly increasing x) and their second derivatives,
    // and the samples; stale while myIsSplineDirty.
    mutable bool myIsSplineDirty = true;
    mutable std::vector<double> myKnotX;
    mutable std::vector<double> myKnotY;
    mutable std::vector<double> mySecondDerivatives;
    mutable std::vector<float> mySamples;
};

} // namespace VeltoCore
