#pragma once
// A PathTrail records where a pointer or a moving object has been: a ring
// of timed points that fade with age. It is drawn through the drawing cache
// as a fading line strip (automatic sampling) or as a row of sprites sampled
// along the path (fixed spacing), and controls read it back as a short
// motion history (fling speeds) or as geometry: strokes, shorter paths, one
// reassembled path.
//
// Sampling keeps the trail sparse: the newest point is a live head that
// follows the pointer and is committed only when the path has moved far
// enough or turned. A head that turns back on itself is committed (the
// turning point of a back-and-forth stroke stays), so only a continuation in
// the same direction moves the head.
//
// Fading: a point's alpha is 1 - fadeSpeed / 60 * (now - tick) on the
// trail's clock, or constOpacity for every point when that is 0 or above.
//
// Markers: a non-zero marker on a point ends one stroke and starts the next
// at that point (getAsLines, reassembleAsSinglePath). trimFromEndUseMarkers
// moves every marker one point newer on each call (see there).
//
// Not thread-safe: points are added on the main thread and drawn on the
// frame-loop thread, both under the application's global lock.

#include "App/Application.h"
#include "Basic/SGenData.h"
#include "Basic/STrailPoint.h"
#include "Beziers/TPolyline2D.h"

#include "VeltoCore/RingBuffer.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TResourceItem.h"

#include <vector>

namespace VeltoUI
{

class CachedSequence;
class DrawingCache;

class PathTrail
{
public:
    using Color = VeltoCore::TColor<float, 1>;

    // Points inserted by one fixed-spacing call when no maxPoints is set; a
    // longer jump is spaced more widely (logged).
    static constexpr int MaxInsertedPoints = 4096;

    PathTrail();
    ~PathTrail();
    PathTrail(const PathTrail&) = default;
    PathTrail& operator=(const PathTrail&) = default;

    // Empties the ring, keeping its storage.
    void clear();

    // Offers a point (see the sampling rule at the top). A disabled trail
    // ignores it; so does a position that is not finite (logged). With
    // automatic sampling a tick not divisible by trailFreqMult is ignored
    // unless forced. With fixed spacing a long jump inserts evenly spaced
    // points first (at most maxPoints, or MaxInsertedPoints without a
    // limit). Then the oldest points beyond maxPoints (when above 0) drop.
    void addPoint(float fX, float fY, int64_t iTick, bool bForce, int iMarker);

    // Drops points that have faded, keeping one fully faded point before the
    // first visible one. Nothing on ticks not divisible by trailFreqMult.
    void clearTransparentPoints();

    // The line strip, newest point first, positions relative to the origin,
    // straight colour bytes with the fade in alpha (times fOpacity, unless
    // constOpacity is set). rOut.count = segments (0 below two points). The
    // walk stops at the first older point whose fade is below 0.01; when the
    // newest point's fade is below 0.01 the trail is marked deleted. The
    // fade tests use the age alone (fOpacity only dims the drawing). The
    // last argument is not used.
    void generateLines(const VeltoCore::SVector2D& svOrigin, SGenData& rOut, float fOpacity, float fUnused = 0.0f);

    // ---- Accessors. Indexes are oldest first; one outside 0..count - 1
    // reads (or writes) the ring's storage slot 0.
    int getNumPoints() const { return myPoints.size(); }
    void getPoint(int i, VeltoCore::SVector2D& rOut) const;
    int64_t getPointTime(int i) const { return myPoints[i].tick; }
    int getPointMarker(int i) const { return myPoints[i].marker; }
    void setPointMaker(int i, int iMarker) { myPoints[i].marker = iMarker; }
    bool getIsDeleted() const { return myIsDeleted; }
    void setIsDeleted(bool bDeleted) { myIsDeleted = bDeleted; }
    ClockType getClock() const { return myClock; }
    void setClock(ClockType eClock) { myClock = eClock; }
    void setMaxPoints(int iMax) { myMaxPoints = iMax; }
    int getMaxPoints() const { return myMaxPoints; }
    void setFadeSpeed(float fSpeed) { myFadeSpeed = fSpeed; }
    float getFadeSpeed() const { return myFadeSpeed; }
    void setTrailFreqMult(int iMult) { myTrailFreqMult = iMult; }
    int getTrailFreqMult() const { return myTrailFreqMult; }
    void setSampleFreq(int iFreq) { mySampleFreq = iFreq; }
    int getSampleFreq() const { return mySampleFreq; }
    void setThickness(float fThickness) { myThickness = fThickness; }
    float getThickness() const { return myThickness; }
    void setExtendMultiplier(float fMult) { myExtendMultiplier = fMult; }
    float getExtendMultiplier() const { return myExtendMultiplier; }
    void setConstOpacity(float fOpacity) { myConstOpacity = fOpacity; }
    float getConstOpacity() const { return myConstOpacity; }
    void setColor(float fR, float fG, float fB, float fA) { myColor = Color(fR, fG, fB, fA); }
    void getColor(Color& rOut) const { rOut = myColor; }
    void setOffset(int iX, int iY);
    void getOffset(VeltoCore::SVector2D& rOut) const { rOut = myOffset; }
    void setAdditionalRotation(float fDegrees) { myAdditionalRotation = fDegrees; }
    float getAdditionalRotation() const { return myAdditionalRotation; }
    void setMinDistance(float fDistance) { myMinDistance = fDistance; }
    void setMaxDistance(float fDistance) { myMaxDistance = fDistance; }
    void setAngleTolerance(float fDegrees) { myAngleTolerance = fDegrees; }
    void setIsEnabled(bool bEnabled) { myIsEnabled = bEnabled; }
    bool getIsEnabled() const { return myIsEnabled; }
    // The sample sprite's batch and atlas frame (negative for none).
    CachedSequence* getSampleSequence() const { return mySampleSequence; }
    int getSampleFrame() const { return mySampleFrame; }

    // The sample sprite: the cache's batch of the name; a frame suffix
    // (":" and a number) becomes the sample frame (-1 without one).
    void setSampleAnim(DrawingCache* pCache, const char* pcsAnimName);

    // Adds a child (node name and id pcsName) holding the settings and the
    // points (PropertySvPT...).
    void saveToItem(VeltoCore::TResourceItem<int, int>& rParent, const char* pcsName) const;
    // Empties the ring, forgets the sample batch, then reads every property
    // the item holds itself. The point lists load as far as all four reach
    // (shorter lists are logged); a clock outside 0..3 becomes 1 and a time
    // entry that is not a letter and an integer gives tick 0, both logged
    // with the item's id. Without a cache the sample name is not bound.
    void loadFromItem(const VeltoCore::TResourceItem<int, int>* pItem, DrawingCache* pCache);

    // ---- Trail paths

    // Every point's position, oldest first (newest first when asked).
    void getAsPointVector(std::vector<VeltoCore::SVector2D>& rOut, bool bNewestFirst) const;
    // The strokes: one polyline per run between marked points; a marked
    // point ends one polyline and starts the next. An empty trail gives one
    // empty polyline.
    void getAsLines(std::vector<TPolyline2D<VeltoCore::SVector2D>>& rOut, bool bNewestFirst) const;
    // Drops close points (minDist > 0) and points where the path runs on
    // within angleDeg (angleDeg > 0). The result runs from the last point to
    // the first (reversed), holding the first point once; fewer than two
    // points become empty. Lists of fewer than three points stay as they are.
    static void simplifyPath(std::vector<VeltoCore::SVector2D>& rPoints, float fAngleDeg, float fMinDist);
    // Keeps the newest fLength of path along the trail; the oldest kept
    // point moves onto the cut. Nothing when the trail is not longer.
    void trimFromEnd(float fLength);
    // The same, not counting the jumps between strokes (a segment whose
    // older point is marked). Every call first moves each marker one point
    // newer (the oldest point keeps its own), whether or not it cuts, so two
    // calls move them two points.
    void trimFromEndUseMarkers(float fLength);
    // Newest first becomes oldest first (ticks and markers travel along).
    void reverse();
    // One continuous path: each stroke after a jump is moved back by the
    // jumps so far, so that it starts where the previous one ended. offsets
    // gets the accumulated offset of each stroke, jumps the two ends of each
    // jump, directions the path's direction before each jump and (0, 0).
    // With bReversed every list is reversed. All empty below two points.
    void reassembleAsSinglePath(std::vector<VeltoCore::SVector2D>& rPoints, std::vector<VeltoCore::SVector2D>& rOffsets,
                                std::vector<VeltoCore::SVector2D>& rJumps,
                                std::vector<VeltoCore::SVector2D>& rDirections, bool bReversed) const;

private:
    void appendPoint(float fX, float fY, int64_t iTick, int iMarker);
    void moveHead(float fX, float fY, int64_t iTick, int iMarker);
    void addAutomaticPoint(float fX, float fY, int64_t iTick, bool bForce, int iMarker);
    void addSpacedPoint(float fX, float fY, int64_t iTick, bool bForce, int iMarker);
    int64_t now() const;
    // 1 - fadeSpeed / 60 * age.
    float fadeOf(const STrailPoint& rPoint, int64_t iNow) const;
    // The walk of both trims: the segment index j whose older point takes
    // the cut (0 when none), with the length before it in rAcc.
    int findCut(float fLength, bool bSkipJumps, float& rAcc) const;
    void cutAt(int j, float fLength, float fAcc);

    ClockType myClock = ClockPausable;
    int mySampleFreq = -1;
    VeltoCore::RingBuffer<STrailPoint> myPoints{ 32 };
    float myFadeSpeed = 0.2f;
    float myConstOpacity = -1.0f;
    bool myIsDeleted = false;
    float myThickness = 1.0f;
    float myExtendMultiplier = 0.0f;
    int mySampleFrame = -1;
    CachedSequence* mySampleSequence = nullptr;
    Color myColor{ 1.0f, 1.0f, 1.0f, 1.0f };
    VeltoCore::SVector2D myOffset{ 0.0f, 0.0f };
    int myTrailFreqMult = 3;
    int myMaxPoints = 0;
    float myMinDistance = -1.0f;
    float myMaxDistance = -1.0f;
    float myAngleTolerance = -1.0f;
    bool myIsEnabled = true;
    float myAdditionalRotation = 0.0f;
};

} // namespace VeltoUI
