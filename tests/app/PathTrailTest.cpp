// Path trails: sampling (automatic and fixed spacing), fading on the
// trail's clock, the generated line strip, the saved form and the trail
// path operations.

#include <gtest/gtest.h>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "Basic/PathTrail.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

#include <functional>
#include <string>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;

namespace
{
class PathTrailTest : public ::testing::Test
{
protected:
    // Puts the shared pausable clock back to tick 2 after each test, because tests move it and the
    // Application singleton outlives the fixture.
    void TearDown() override { setClock(2); }

    // The clock belongs to the Application instance, so trails left on their default clock read
    // this value, as the fade test relies on.
    static void setClock(long long iTick) { Application::getInstance()->setClockValue(ClockPausable, iTick); }

    // Returns the trail oldest first; passing true instead puts the newest point first, as
    // StrokesAndPointLists checks.
    static std::vector<SVector2D> points(const PathTrail& rTrail)
    {
        std::vector<SVector2D> vecOut;
        rTrail.getAsPointVector(vecOut, false);
        return vecOut;
    }

    // Compares within 0.05 per coordinate so that results such as 35/3 = 11.666... match the 11.67
    // written in a case. The size ASSERT returns only from this helper, so the calling loop still
    // goes on to the next case.
    static void expectPoints(const PathTrail& rTrail, const std::vector<SVector2D>& vecExpected, const std::string& strWhy)
    {
        const std::vector<SVector2D> vecActual = points(rTrail);
        ASSERT_EQ(vecActual.size(), vecExpected.size()) << strWhy;
        for(size_t i = 0; i < vecActual.size(); i++)
        {
            EXPECT_NEAR(vecActual[i].x, vecExpected[i].x, 0.05f) << strWhy << ", point " << i;
            EXPECT_NEAR(vecActual[i].y, vecExpected[i].y, 0.05f) << strWhy << ", point " << i;
        }
    }
};
} // namespace

TEST_F(PathTrailTest, SamplingKeepsTheTrailSparse)
{
    // Each case drives a fresh trail through addPoint calls and lists the points expected
    // afterwards, oldest first.
    struct SCase
    {
        const char* myWhy;
        std::function<void(PathTrail&)> myDrive;
        std::vector<SVector2D> myExpected;
    };
    const SCase aCases[] = {
        { "a tick not divisible by 3 is ignored unless forced",
          [](PathTrail& t) {
              // Tick 7 is not a multiple of 3 and is not forced, so this point is dropped. Tick 9
              // is taken, and tick 10 gets in only because the fourth argument forces it.
              t.addPoint(0, 0, 7, false, 0);
              t.addPoint(1, 1, 9, false, 0);
              t.addPoint(2, 2, 10, true, 0);
          },
          { { 1, 1 }, { 2, 2 } } },
        { "a collinear third point moves the head; a right angle appends",
          [](PathTrail& t) {
              t.addPoint(0, 0, 3, false, 0);
              t.addPoint(20, 0, 6, false, 0);
              // This keeps the direction of the last segment, so the head at (20,0) moves to
              // (40,0) and no point is added; the turn to (40,20) then appends.
              t.addPoint(40, 0, 9, false, 0);
              t.addPoint(40, 20, 12, false, 0);
          },
          { { 0, 0 }, { 40, 0 }, { 40, 20 } } },
        { "a head closer than 5 to the point before it moves, whatever the direction",
          [](PathTrail& t) {
              t.addPoint(0, 0, 3, false, 0);
              t.addPoint(3, 0, 6, false, 0);
              // The head (3,0) is only 3 from (0,0), under 5, so (3,50) replaces it even though
              // this is a right angle.
              t.addPoint(3, 50, 9, false, 0);
          },
          { { 0, 0 }, { 3, 50 } } },
        { "a back-and-forth stroke keeps its turning point",
          [](PathTrail& t) {
              t.addPoint(0, 0, 3, false, 0);
              t.addPoint(20, 0, 6, false, 0);
              t.addPoint(40, 0, 9, false, 0);
              // Going back along the same line reverses direction, so (40,0) stays as a turning
              // point and the head does not simply move to (20,0).
              t.addPoint(20, 0, 12, false, 0);
          },
          { { 0, 0 }, { 40, 0 }, { 20, 0 } } },
        { "fixed spacing 10: a jump of 35 inserts two evenly spaced points",
          [](PathTrail& t) {
              // With a fixed spacing the unforced ticks 1 and 2 are both taken. The gap of 35
              // becomes three equal steps of 35/3: 35/10 = 3.5 gives three steps, so two points
              // are inserted.
              t.setSampleFreq(10);
              t.addPoint(0, 0, 1, false, 0);
              t.addPoint(35, 0, 2, false, 0);
          },
          { { 0, 0 }, { 11.67f, 0 }, { 23.33f, 0 }, { 35, 0 } } },
        { "maxPoints 4 keeps the newest four of six",
          [](PathTrail& t) {
              // Six forced points at x = 0, 100, ..., 500; the oldest two go and the last four
              // stay.
              t.setMaxPoints(4);
              for(int i = 0; i < 6; i++)
                  t.addPoint(static_cast<float>(i * 100), 0, 3 * i, true, 0);
          },
          { { 200, 0 }, { 300, 0 }, { 400, 0 }, { 500, 0 } } },
        { "maxPoints bounds a long fixed-spacing jump to the points it keeps",
          [](PathTrail& t) {
              t.setSampleFreq(1);
              // A jump of 1e9 at spacing 1 with maxPoints 3: the expected list holds only the
              // newest three positions, written as whole steps of length/segments back from the
              // end.
              t.setMaxPoints(3);
              t.addPoint(0, 0, 1, false, 0);
              t.addPoint(1e9f, 0, 2, false, 0);
          },
          { { 1e9f - 2.0f * 1e9f / 1e9f, 0 }, { 1e9f - 1e9f / 1e9f, 0 }, { 1e9f, 0 } } },
    };
    // Each case gets a new trail, so no case sees points left by another.
    for(const SCase& rCase : aCases)
    {
        PathTrail trail;
        rCase.myDrive(trail);
        expectPoints(trail, rCase.myExpected, rCase.myWhy);
    }

    // A position that is not finite is ignored, with a log line; a jump
    // without a limit is spaced more widely, also logged.
    VeltoCore::Logger::Capture capture;
    PathTrail trail;
    // A NaN x adds nothing even though the tick is forced.
    trail.addPoint(std::nanf(""), 0, 3, true, 0);
    EXPECT_EQ(trail.getNumPoints(), 0);
    EXPECT_TRUE(capture.contains("not finite"));
    trail.setSampleFreq(1);
    trail.addPoint(0, 0, 1, false, 0);
    // A jump of 1e7 at spacing 1 with no maxPoints set is expected to give the two given points
    // plus exactly MaxInsertedPoints between them.
    trail.addPoint(1e7f, 0, 2, false, 0);
    EXPECT_EQ(trail.getNumPoints(), PathTrail::MaxInsertedPoints + 2);
    EXPECT_TRUE(capture.contains("more widely spaced"));
}

TEST_F(PathTrailTest, PointsFadeOnTheTrailsClock)
{
    PathTrail trail;
    // Ages at this clock are 300 for the first point, 150 for the middle three and 0 for the last.
    setClock(300);
    trail.addPoint(0, 0, 0, true, 0);
    trail.addPoint(10, 0, 150, true, 0);
    trail.addPoint(20, 0, 150, true, 0);
    trail.addPoint(30, 0, 150, true, 0);
    trail.addPoint(40, 0, 300, true, 0);
    SGenData data;
    // Positions are made relative to (10,0), so the newest point (40,0) gives x = 30. data.count
    // counts segments: in the constant case below, two points give 1, so the five points here give
    // 4.
    trail.generateLines(SVector2D(10, 0), data, 1.0f);
    // The newest first, positions relative to the origin; 150 ticks old is
    // half faded, and the walk stops at the point that has faded.
    ASSERT_EQ(data.count, 4);
    EXPECT_EQ(data.vertices[0].x, 30.0f);
    EXPECT_EQ(data.vertices[0].color[3], 255);
    // Alpha is 255 scaled by how much is left; at age 150, half way, 255 * 0.5 = 127.5 is stored
    // as 127.
    EXPECT_EQ(data.vertices[1].color[3], 127);
    // A trail with no colour set has its first colour channel full.
    EXPECT_EQ(data.vertices[0].color[0], 255);
    EXPECT_FALSE(trail.getIsDeleted());

    // 295 ticks old counts as faded: the points before the first visible
    // one go, but one faded point stays before it.
    setClock(297);
    // Four points at tick 2, which are 295 old at clock 297, and one point at 297 itself.
    PathTrail faded;
    for(int i = 0; i < 4; i++)
        faded.addPoint(static_cast<float>(i), 0, 2, true, 0);
    faded.addPoint(10, 0, 297, true, 0);
    // 297 is a multiple of 3, so the cleanup runs: three faded points go and one stays before the
    // visible point, which leaves 2.
    faded.clearTransparentPoints();
    EXPECT_EQ(faded.getNumPoints(), 2);
    setClock(298);
    faded.clearTransparentPoints();
    EXPECT_EQ(faded.getNumPoints(), 2) << "nothing happens on a tick not divisible by 3";

    // Once the newest point is 298 ticks old the trail is deleted.
    PathTrail old;
    // Both points are stamped with tick 2. At clock 300 they are 298 old, and the generateLines
    // call is what marks the trail deleted.
    setClock(2);
    old.addPoint(0, 0, 2, true, 0);
    old.addPoint(10, 0, 2, true, 0);
    setClock(300);
    old.generateLines(SVector2D(), data, 1.0f);
    EXPECT_TRUE(old.getIsDeleted());

    // A constant opacity draws every point at it and never deletes.
    PathTrail constant;
    // Fading is replaced: at age 2998 both ends are still drawn at 0.5 * 255 = 127.
    constant.setConstOpacity(0.5f);
    setClock(2);
    constant.addPoint(0, 0, 2, true, 0);
    constant.addPoint(10, 0, 2, true, 0);
    setClock(3000);
    constant.generateLines(SVector2D(), data, 1.0f);
    ASSERT_EQ(data.count, 1);
    EXPECT_EQ(data.vertices[0].color[3], 127);
    EXPECT_EQ(data.vertices[1].color[3], 127);
    EXPECT_FALSE(constant.getIsDeleted());
}

TEST_F(PathTrailTest, SavedAndLoadedTrailIsTheSame)
{
    PathTrail trail;
    // Each setter gets its own value, so a field lost in saving or loading would show in one of
    // the checks below.
    trail.setClock(ClockUi);
    trail.setSampleFreq(12);
    trail.setFadeSpeed(0.4f);
    trail.setThickness(3.0f);
    trail.setColor(1.0f, 0.5f, 0.25f, 0.75f);
    trail.setOffset(4, -6);
    trail.setMaxPoints(9);
    trail.setAdditionalRotation(30.0f);
    trail.addPoint(1, 2, 5, true, 0);
    // Marker 3 on this point gives the marker check below a non-zero value to keep.
    trail.addPoint(30, 2, 8, true, 3);
    // A tick of 9,000,000,000 does not fit a 32-bit int, so this checks that point times keep
    // their full width through the saved form.
    trail.addPoint(30, 40, 9000000000LL, true, 0);
    VeltoCore::TResourceItem<int, int> parent;
    // saveToItem adds one child under the given parent, with the second argument as its id.
    trail.saveToItem(parent, "trail");
    ASSERT_EQ(parent.getNumChildren(), 1);
    EXPECT_STREQ(parent.getChild(0)->getId(), "trail");

    PathTrail loaded;
    // Loads straight from that child; the second argument is null here.
    loaded.loadFromItem(parent.getChild(0), nullptr);
    EXPECT_EQ(loaded.getClock(), ClockUi);
    EXPECT_EQ(loaded.getSampleFreq(), 12);
    EXPECT_FLOAT_EQ(loaded.getFadeSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(loaded.getThickness(), 3.0f);
    EXPECT_EQ(loaded.getMaxPoints(), 9);
    EXPECT_FLOAT_EQ(loaded.getAdditionalRotation(), 30.0f);
    PathTrail::Color color;
    loaded.getColor(color);
    EXPECT_EQ(color, PathTrail::Color(1.0f, 0.5f, 0.25f, 0.75f));
    SVector2D svOffset;
    loaded.getOffset(svOffset);
    EXPECT_EQ(svOffset, SVector2D(4, -6));
    // The counts are compared with the source trail and not with a fixed number, so whatever
    // sampling at spacing 12 produced is taken as it stands.
    ASSERT_EQ(loaded.getNumPoints(), trail.getNumPoints());
    for(int i = 0; i < trail.getNumPoints(); i++)
    {
        SVector2D svA;
        SVector2D svB;
        trail.getPoint(i, svA);
        loaded.getPoint(i, svB);
        EXPECT_EQ(svA, svB);
        EXPECT_EQ(loaded.getPointTime(i), trail.getPointTime(i));
        EXPECT_EQ(loaded.getPointMarker(i), trail.getPointMarker(i));
    }
}

TEST_F(PathTrailTest, FaultyListsLoadWhatTheyCanWithALogLine)
{
    // PosX has three values and PosY two, while markers and times have three each, so the lists
    // differ in length.
    VeltoCore::TResourceItem<int, int> item;
    item.setId("short");
    for(float f : { 1.0f, 2.0f, 3.0f })
        item.addToNumericEnumProp(PropertySvPTPosX, f);
    for(float f : { 10.0f, 20.0f })
        item.addToNumericEnumProp(PropertySvPTPosY, f);
    for(float f : { 0.0f, 0.0f, 0.0f })
        item.addToNumericEnumProp(PropertySvPTMarker, f);
    // Each time is written as a letter followed by an integer; "7x" breaks that form.
    for(const char* pcs : { "L5", "7x", "L9" })
        item.addToEnumProp(PropertySvPTTime, pcs);
    // 9 is not a clock type, so the load falls back to ClockPausable and logs it.
    item.setNumProp(PropertySvPTClockType, 9.0f);
    VeltoCore::Logger::Capture capture;
    PathTrail trail;
    trail.loadFromItem(&item, nullptr);
    ASSERT_EQ(trail.getNumPoints(), 2) << "PosY holds two points: the common part loads";
    EXPECT_EQ(trail.getPointTime(0), 5);
    EXPECT_EQ(trail.getPointTime(1), 0) << "\"7x\" is not a letter and an integer";
    EXPECT_EQ(trail.getClock(), ClockPausable);
    EXPECT_TRUE(capture.contains("'short'"));
    EXPECT_TRUE(capture.contains("the first 2 load"));
    EXPECT_TRUE(capture.contains("\"7x\""));
    EXPECT_TRUE(capture.contains("not a clock"));
}

TEST_F(PathTrailTest, StrokesAndPointLists)
{
    PathTrail trail;
    // Marker 1 on the third point, (20,0), splits the five points into two strokes, and both
    // strokes hold (20,0).
    for(int i = 0; i < 5; i++)
        trail.addPoint(static_cast<float>(i * 10), 0, 3, true, i == 2 ? 1 : 0);
    std::vector<TPolyline2D<SVector2D>> vecLines;
    // getAsLines gives one polyline per stroke: x from 0 to 20 and from 20 to 40, three points
    // each.
    trail.getAsLines(vecLines, false);
    ASSERT_EQ(vecLines.size(), 2u);
    EXPECT_EQ(vecLines[0].size(), 3u);
    EXPECT_EQ(vecLines[0].back(), SVector2D(20, 0));
    EXPECT_EQ(vecLines[1].size(), 3u);
    EXPECT_EQ(vecLines[1].front(), SVector2D(20, 0));
    std::vector<SVector2D> vecNewest;
    trail.getAsPointVector(vecNewest, true);
    EXPECT_EQ(vecNewest.front(), SVector2D(40, 0));

    PathTrail empty;
    // The two lines already in vecLines are replaced: an empty trail yields a single empty
    // polyline.
    empty.getAsLines(vecLines, false);
    ASSERT_EQ(vecLines.size(), 1u);
    EXPECT_TRUE(vecLines[0].empty());

    // Reverse swaps everything.
    PathTrail pair;
    // Time and marker differ between the two points, so the checks after reverse can tell that
    // position, time and marker all move together.
    pair.addPoint(1, 1, 10, true, 4);
    pair.addPoint(2, 2, 20, true, 0);
    pair.reverse();
    SVector2D svFirst;
    pair.getPoint(0, svFirst);
    EXPECT_EQ(svFirst, SVector2D(2, 2));
    EXPECT_EQ(pair.getPointTime(0), 20);
    EXPECT_EQ(pair.getPointMarker(1), 4);
}

TEST_F(PathTrailTest, SimplifyDropsClosePointsAndStraightRuns)
{
    std::vector<SVector2D> vecClose = { { 0, 0 }, { 0.5f, 0 }, { 5, 0 } };
    // (0,0) lies 0.5 from (0.5,0); of the two, the expected list keeps only (0.5,0).
    PathTrail::simplifyPath(vecClose, 0.0f, 1.0f);
    EXPECT_EQ(vecClose, (std::vector<SVector2D>{ { 0.5f, 0 }, { 5, 0 } }));

    // The straight middle goes, the corner stays; the result runs backwards
    // and holds the first point once.
    std::vector<SVector2D> vecTurn = { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 20, 10 } };
    PathTrail::simplifyPath(vecTurn, 5.0f, 0.0f);
    EXPECT_EQ(vecTurn, (std::vector<SVector2D>{ { 20, 10 }, { 20, 0 }, { 0, 0 } }));

    std::vector<SVector2D> vecShort = { { 0, 0 }, { 1, 0 } };
    PathTrail::simplifyPath(vecShort, 5.0f, 10.0f);
    EXPECT_EQ(vecShort.size(), 2u) << "lists below three points stay";
}

TEST_F(PathTrailTest, TrimsFromTheNewestEnd)
{
    struct SCase
    {
        float myLength;
        std::vector<SVector2D> myExpected;
    };
    // Three points at x = 0, 10, 20 give a trail 20 long. Each length is measured back from
    // (20,0), and a new oldest point goes where the length runs out.
    const SCase aCases[] = {
        { 5.0f, { { 15, 0 }, { 20, 0 } } },
        { 15.0f, { { 5, 0 }, { 10, 0 }, { 20, 0 } } },
        // Lengths are fast lengths, a hair above the exact ones: a cut at
        // exactly a point falls on the newer segment, its end.
        { 10.0f, { { 10, 0 }, { 20, 0 } } },
        { 10.05f, { { 9.95f, 0 }, { 10, 0 }, { 20, 0 } } },
        { 25.0f, { { 0, 0 }, { 10, 0 }, { 20, 0 } } },
    };
    for(const SCase& rCase : aCases)
    {
        PathTrail trail;
        for(int i = 0; i < 3; i++)
            trail.addPoint(static_cast<float>(i * 10), 0, 3, true, 0);
        // A length of 5 cuts inside the newest segment, giving (15,0). A length of 15 reaches 5
        // into the older segment, giving (5,0). A length of 25 exceeds the whole 20 and cuts
        // nothing.
        trail.trimFromEnd(rCase.myLength);
        expectPoints(trail, rCase.myExpected, "trimFromEnd " + std::to_string(rCase.myLength));
    }

    // With markers: the jump between strokes does not count, and every call
    // moves each marker one point newer.
    PathTrail strokes;
    strokes.addPoint(0, 0, 3, true, 0);
    strokes.addPoint(10, 0, 3, true, 7);
    strokes.addPoint(100, 0, 3, true, 0);
    strokes.addPoint(110, 0, 3, true, 0);
    // Length 15 takes 10 from the second stroke (100 to 110), skips the jump of 90, and takes 5
    // from the first stroke, so (0,0) becomes (5,0).
    strokes.trimFromEndUseMarkers(15.0f);
    expectPoints(strokes, { { 5, 0 }, { 10, 0 }, { 100, 0 }, { 110, 0 } }, "the jump is not counted");
    EXPECT_EQ(strokes.getPointMarker(1), 0);
    EXPECT_EQ(strokes.getPointMarker(2), 7) << "the marker moved one point newer";
    // 1000 is longer than the whole trail, yet the marker still moves one point newer.
    strokes.trimFromEndUseMarkers(1000.0f);
    EXPECT_EQ(strokes.getPointMarker(2), 0);
    EXPECT_EQ(strokes.getPointMarker(3), 7) << "a second call moves it again";
}

TEST_F(PathTrailTest, ThreeStrokesReassembleIntoOneContinuousPath)
{
    PathTrail trail;
    // Strokes (0,0)-(10,0), (100,0)-(100,10), (200,50)-(210,50).
    trail.addPoint(0, 0, 3, true, 0);
    // Marker 1 ends a stroke at its point, and the next stroke starts at the following point, so
    // the step from (10,0) to (100,0) is a jump.
    trail.addPoint(10, 0, 3, true, 1);
    trail.addPoint(100, 0, 3, true, 0);
    trail.addPoint(100, 10, 3, true, 1);
    trail.addPoint(200, 50, 3, true, 0);
    trail.addPoint(210, 50, 3, true, 0);
    std::vector<SVector2D> vecPoints;
    std::vector<SVector2D> vecOffsets;
    std::vector<SVector2D> vecJumps;
    std::vector<SVector2D> vecDirections;
    // Each stroke is shifted so its first point lands on the previous stroke's last point: the
    // second stroke by (100,0)-(10,0) = (90,0), the third by (200,50)-(10,10) = (190,40). The
    // jumps hold the original end and start of each gap.
    trail.reassembleAsSinglePath(vecPoints, vecOffsets, vecJumps, vecDirections, false);
    const std::vector<SVector2D> vecExpected = { { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 10 }, { 10, 10 }, { 20, 10 } };
    EXPECT_EQ(vecPoints, vecExpected);
    EXPECT_EQ(vecOffsets, (std::vector<SVector2D>{ { 0, 0 }, { 90, 0 }, { 190, 40 } }));
    EXPECT_EQ(vecJumps, (std::vector<SVector2D>{ { 10, 0 }, { 100, 0 }, { 100, 10 }, { 200, 50 } }));
    ASSERT_EQ(vecDirections.size(), 5u);
    // The checks fix the number of directions at five and require the fourth to point along +y.
    EXPECT_NEAR(vecDirections[3].y, 1.0f, 0.01f);

    // With true the same path comes newest first, so it starts at its end, (20,10).
    trail.reassembleAsSinglePath(vecPoints, vecOffsets, vecJumps, vecDirections, true);
    EXPECT_EQ(vecPoints.front(), SVector2D(20, 10));
}
