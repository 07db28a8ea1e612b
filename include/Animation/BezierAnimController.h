#pragma once
// The framework's animation controller: a path of cubic segments, each with
// a tick span, read from a curve of the "ResourceCurves" collection or built
// from a curve in code. Segment times are relative to the controller's start
// time, so moving the controller in time (setStartTime, offsetTimeBy) moves
// the whole path.
//
// Sound handling of odd timings, everywhere below:
// - a segment whose span is 0 is passed at once (it reads its end from its
//   start tick on);
// - positions on a segment are always within [0, 1], never NaN, even on a
//   segment whose end precedes its start;
// - a path of zero length shares its ticks out equally among its segments.

#include <string>
#include <vector>

#include "Animation/IAnimController.h"
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/TBezierCurve.h"

namespace VeltoCore
{
template <class K, class KS>
class TResourceItem;
}

namespace VeltoUI
{

class SBezierSegment;

class BezierAnimController : public IAnimController
{
public:
    // Empty path, no curve name, start time 0.
    BezierAnimController();
    ~BezierAnimController() override;

    BezierAnimController(const BezierAnimController&) = delete;
    BezierAnimController& operator=(const BezierAnimController&) = delete;

    // ---- IAnimController ----
    // The point of the segment at the tick; (0, 0) without segments.
    VeltoCore::SVector2D evaluate(int64_t iTick) override;
    // Same times, curve name, path (with segment times) and length cache.
    IAnimController* clone() const override;
    // iStartTick when |fSpeed| is below 1; else the tick at which the whole
    // path has been run at fSpeed units per second.
    int64_t computeEndTime(int64_t iStartTick, float fSpeed) override;
    // False without segments; else true until the last segment is complete
    // (a tick before the path counts as animating).
    bool getIsAnimating(int64_t iTick) override;
    // The segment's unit tangent at the tick; (0, 1) without segments.
    VeltoCore::SVector2D getTangent(int64_t iTick) override;

    // ---- Building ----
    // Empties the path.
    void clear();
    // Append to the path; the new segments have times 0 until the times are
    // recomputed or set.
    void addLinear(const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svEnd);
    void addBezier(const VeltoCore::SVector2D& svStart, const VeltoCore::SVector2D& svControl1,
                   const VeltoCore::SVector2D& svControl2, const VeltoCore::SVector2D& svEnd, bool bIsLinear);
    // Replaces the path by the curve's segments (as cubics) and shares the
    // controller's span out over them by length. Null does nothing.
    void copyCurvesFrom(const TBezierCurve<SBezierSegment>* pCurve);
    // Empties rOut and fills it with the path's segments as cubics.
    void extractCurvesTo(TBezierCurve<SBezierSegment>& rOut) const;

    // ---- Reading a curve definition ----
    // Builds the path from the "ResourceCurves" item and times it from its
    // "PropertyBezTimes" (seconds per segment, in segment order). The
    // controller starts at iStartTick. Returns the duration in ticks; 0, with
    // nothing changed, when the curve cannot be read. A time list of another
    // length than the path is logged: extra entries are ignored, and
    // segments beyond the list are passed at once at the end of the listed
    // time. Negative or non-numeric times count as 0 (logged).
    int64_t setFromItem(const char* pcsCurveName, int64_t iStartTick);
    const std::string& getCurveName() const { return myCurveName; }

    // ---- Timing ----
    // The segment and the position on it (in [0, 1]) at the tick; index -1
    // without segments. Before the path: segment 0 at 0; after it: the last
    // segment at 1.
    void getSegmentIndexAndPos(int64_t iTick, int& rIndex, float& rPos) const;
    // Shares the controller's span (end - start + 1 ticks) out over the
    // segments in proportion to their lengths.
    void recomputeSegmentTimes();
    // Keeps the segments' shares of the time and stretches the whole path
    // to last fSeconds; the controller's end time follows. Segments that all
    // have no time get equal shares. Nothing without segments.
    void scaleTimeToMatchDuration(float fSeconds);
    // Moves the start and end times by the delta.
    void offsetTimeBy(int64_t iDelta);
    // The absolute end tick of the last segment (0 without segments).
    int64_t getLastCurveEndTime() const;
    // From the first segment's start to the last one's end, in ticks (0
    // without segments).
    int64_t getTimeLength() const;

    // The path's length (flattened with tolerance 4 into pieces of at most 10
    // units), cached; 0 without segments.
    float getTotalLength();

    const TBezierCurve<SAnimBezierSegment>& getPath() const { return myPath; }
    TBezierCurve<SAnimBezierSegment>& getPath() { return myPath; }

    // ---- Saved form ----
    // A child named pcsName (node name and id) holding the start time and the
    // curve name; nothing for a path built in code (no curve name).
    void saveToItem(VeltoCore::TResourceItem<int, int>& rParent, const char* pcsName) const;
    // Reads the start time and curve name back. The path itself is rebuilt
    // from the curve by the value that owns the controller. Null does nothing.
    void loadFromItem(const VeltoCore::TResourceItem<int, int>* pItem);

private:
    float myTotalLength;
    TBezierCurve<SAnimBezierSegment> myPath;
    std::string myCurveName;
    std::vector<float> myDurations;
};

} // namespace VeltoUI
