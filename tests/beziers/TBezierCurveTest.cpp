/*
 * Exercises a Bezier curve built from four-point segments: how an edit on one segment carries to
 * its neighbours through the curve, how splitting, deleting and converting anchors reshape it, and
 * how edge ids come from an owning collection. The helpers snapshot every segment's four points
 * and two anchor types. An edit case starts from a snapshot of the unedited curve and lists only
 * the fields it changes. The editing cases share one three-segment wave, so their expected numbers
 * are offsets from its anchors and handles. Later tests cover copies, geometric queries, polyline
 * conversion and the animation segment, which reports nothing back to its curve.
 */
#include "Beziers/TBezierCurve.h"

#include "BezierTestUtils.h"
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurveCollection.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Curve = TBezierCurve<SBezierSegment>;
using Collection = TBezierCurveCollection<SBezierSegment>;

namespace
{

// Snapshot of one segment: its anchors, handles and the two anchor types, which default to 0.
struct SSegmentState
{
    SVector2D myStart, myControl1, myControl2, myEnd;
    int myStartType = 0;
    int myEndType = 0;
};

// Reads every segment in index order, so two snapshots line up segment by segment.
std::vector<SSegmentState> describe(const Curve& rCurve)
{
    std::vector<SSegmentState> vecStates;
    for(int i = 0; i < rCurve.getNumSegments(); i++)
    {
        const SBezierSegment* pSegment = rCurve.getSegment(i);
        vecStates.push_back({ pSegment->getStart(), pSegment->getControl1(), pSegment->getControl2(),
                              pSegment->getEnd(), pSegment->getStartType(), pSegment->getEndType() });
    }
    return vecStates;
}

// Points are compared within fTolerance per coordinate and types exactly; the size is asserted
// first so the loop stays in range, and each message names the case, segment and point.
void expectSameStates(const std::vector<SSegmentState>& rActual, const std::vector<SSegmentState>& rExpected,
                      float fTolerance, const std::string& strWhat)
{
    ASSERT_EQ(rActual.size(), rExpected.size()) << strWhat;
    for(size_t i = 0; i < rActual.size(); i++)
    {
        const SSegmentState& rA = rActual[i];
        const SSegmentState& rE = rExpected[i];
        const std::pair<SVector2D, SVector2D> aPairs[4] = { { rA.myStart, rE.myStart },
                                                            { rA.myControl1, rE.myControl1 },
                                                            { rA.myControl2, rE.myControl2 },
                                                            { rA.myEnd, rE.myEnd } };
        for(int k = 0; k < 4; k++)
        {
            EXPECT_NEAR(aPairs[k].first.x, aPairs[k].second.x, fTolerance) << strWhat << ": segment " << i << " point " << k;
            EXPECT_NEAR(aPairs[k].first.y, aPairs[k].second.y, fTolerance) << strWhat << ": segment " << i << " point " << k;
        }
        EXPECT_EQ(rA.myStartType, rE.myStartType) << strWhat << ": segment " << i;
        EXPECT_EQ(rA.myEndType, rE.myEndType) << strWhat << ": segment " << i;
    }
}

// Three smooth segments: (0,0) .. (30,10) .. (60,0) .. (90,10).
void buildWave(Curve& rCurve)
{
    // Every handle lies 10 units straight out from its anchor, so at (30, 10) and (60, 0) the two
    // handles meet the anchor from opposite sides.
    rCurve.addBezier({ 0, 0 }, { 10, 0 }, { 20, 10 }, { 30, 10 }, false, 0);
    rCurve.addBezier({ 30, 10 }, { 40, 10 }, { 50, 0 }, { 60, 0 }, false, 0);
    rCurve.addBezier({ 60, 0 }, { 70, 0 }, { 80, 10 }, { 90, 10 }, false, 0);
}

} // namespace

TEST(TBezierCurve, NewCurveDefaults)
{
    Curve curve;
    EXPECT_FALSE(curve.getIsClosed());
    EXPECT_EQ(curve.getNumSegments(), 0);
    EXPECT_EQ(curve.getMaterialId(), 0);
    EXPECT_FALSE(curve.getIsBackground() || curve.getIsHole() || curve.getIsStartArrowEnabled()
                 || curve.getIsEndArrowEnabled());
    EXPECT_EQ(curve.getStartArrowLengthMult(), 1.0f);
    EXPECT_EQ(curve.getStartArrowWidthMult(), 1.0f);
    EXPECT_EQ(curve.getEndArrowLengthMult(), 1.0f);
    EXPECT_EQ(curve.getEndArrowWidthMult(), 1.0f);
    // Out-of-range indices, 0 on an empty curve and -1, give nullptr.
    EXPECT_EQ(curve.getSegment(0), nullptr);
    EXPECT_EQ(curve.getSegment(-1), nullptr);
}

TEST(TBezierCurve, EditingRules)
{
    using States = std::vector<SSegmentState>;
    // Each case edits a fresh wave; myExpectedChange edits a snapshot of the unedited curve, and
    // every field it leaves alone must come through the edit unchanged.
    struct SCase
    {
        const char* myName;
        bool myClosed;
        std::function<void(Curve&)> myEdit;
        std::function<void(States&)> myExpectedChange;
    };
    const SCase aCases[] = {
        { "moving an end anchor carries the next start and its handle", false,
          [](Curve& c) { c.getSegment(0)->movePointBy(bptEnd, 2, 3, true, false); },
          [](States& s) {
              // Moving (30, 10) by (2, 3) with notification shifts its handle (20, 10) and the
              // next segment's start and handle (40, 10) by the same amount.
              s[0].myEnd = { 32, 13 };
              s[0].myControl2 = { 22, 13 };
              s[1].myStart = { 32, 13 };
              s[1].myControl1 = { 42, 13 };
          } },
        { "moving the first start of an open curve moves nothing else", false,
          [](Curve& c) { c.getSegment(0)->movePointBy(bptStart, 2, 3, true, false); },
          [](States& s) {
              s[0].myStart = { 2, 3 };
              s[0].myControl1 = { 12, 3 };
          } },
        { "moving the first start of a closed curve carries the last end", true,
          [](Curve& c) { c.getSegment(0)->movePointBy(bptStart, 2, 3, true, false); },
          [](States& s) {
              s[0].myStart = { 2, 3 };
              s[0].myControl1 = { 12, 3 };
              // The last end (90, 10) is placed onto the new first start rather than shifted,
              // while its handle (80, 10) is shifted by (2, 3).
              s[2].myEnd = { 2, 3 };
              s[2].myControl2 = { 82, 13 };
          } },
        { "without notification only the segment moves", false,
          [](Curve& c) { c.getSegment(0)->movePointBy(bptEnd, 2, 3, false, false); },
          [](States& s) {
              // The next segment keeps its start (30, 10), so the two segments no longer meet.
              s[0].myEnd = { 32, 13 };
              s[0].myControl2 = { 22, 13 };
          } },
        { "a smooth handle turned by 45 degrees and lengthened turns its opposite alike", false,
          [](Curve& c) { c.getSegment(0)->movePointBy(bptControl2, 0, -10, true, false); },
          [](States& s) {
              // The handle's offset from (30, 10) goes from (-10, 0) to (-10, -10), a 45-degree
              // turn and a length of about 14.1 instead of 10; the opposite offset (10, 0) becomes
              // (10, 10) the same way.
              s[0].myControl2 = { 20, 0 };
              s[1].myControl1 = { 40, 20 };
          } },
        { "keepOppositeHandle leaves the opposite handle", false,
          [](Curve& c) { c.getSegment(0)->movePointBy(bptControl2, 0, -10, true, true); },
          [](States& s) { s[0].myControl2 = { 20, 0 }; } },
        { "a corner anchor leaves the opposite handle", false,
          [](Curve& c) {
              // The corner type is set on this segment's end only; the next segment's start type
              // stays 0 in the expectation.
              c.getSegment(0)->setEndType(VeltoCore::BezierPointCurveCorner);
              c.getSegment(0)->movePointBy(bptControl2, 0, -10, true, false);
          },
          [](States& s) {
              s[0].myEndType = VeltoCore::BezierPointCurveCorner;
              s[0].myControl2 = { 20, 0 };
          } },
        { "a handle dragged off its anchor turns the opposite by -90 degrees", false,
          [](Curve& c) {
              // On its anchor the handle has no direction; after the drag its offset is (0, -10),
              // and the opposite goes from (10, 0) to (0, -20).
              c.getSegment(0)->setControl2(30, 10);
              c.getSegment(0)->movePointBy(bptControl2, 0, -10, true, false);
          },
          [](States& s) {
              s[0].myControl2 = { 30, 0 };
              s[1].myControl1 = { 30, -10 };
          } },
        { "dragging control1 turns the previous segment's control2", false,
          [](Curve& c) { c.getSegment(1)->movePointBy(bptControl1, 0, 10, true, false); },
          [](States& s) {
              // Segment 1's handle offset (10, 0) becomes (10, 10), and segment 0's (-10, 0) turns
              // to (-10, -10).
              s[1].myControl1 = { 40, 20 };
              s[0].myControl2 = { 20, 0 };
          } },
        { "deleting an inner start anchor merges into the previous segment", false,
          [](Curve& c) { EXPECT_TRUE(c.deletePoint(c.getSegment(1), bptStart)); },
          [](States& s) {
              // Removing anchor (30, 10) leaves segment 0 running from (0, 0) to (60, 0) with its
              // own first handle and segment 1's second.
              s[0].myEnd = s[1].myEnd;
              s[0].myControl2 = s[1].myControl2;
              s.erase(s.begin() + 1);
          } },
        { "deleting an inner end anchor merges into the next segment", false,
          [](Curve& c) { EXPECT_TRUE(c.deletePoint(c.getSegment(0), bptEnd)); },
          [](States& s) {
              // Here segment 1 keeps its end side and takes segment 0's start and first handle.
              s[1].myStart = s[0].myStart;
              s[1].myControl1 = s[0].myControl1;
              s.erase(s.begin());
          } },
        { "deleting the last end of an open curve removes the last segment", false,
          [](Curve& c) { c.deletePoint(c.getSegment(2), bptEnd); }, [](States& s) { s.pop_back(); } },
        { "deleting the first start of an open curve removes the first segment", false,
          [](Curve& c) { c.deletePoint(c.getSegment(0), bptStart); }, [](States& s) { s.erase(s.begin()); } },
        { "deleting the first start of a closed curve merges into the last", true,
          [](Curve& c) { c.deletePoint(c.getSegment(0), bptStart); },
          [](States& s) {
              // On a closed curve the first start joins the last end, so the last segment
              // stretches to the first segment's end.
              s[2].myEnd = s[0].myEnd;
              s[2].myControl2 = s[0].myControl2;
              s.erase(s.begin());
          } },
        { "deleting a handle does nothing", false,
          [](Curve& c) { EXPECT_FALSE(c.deletePoint(c.getSegment(1), bptControl1)); }, [](States&) {} },
        { "converting an anchor to linear sets both sides and aligns both handles", false,
          [](Curve& c) { c.convertPoint(c.getSegment(1), bptStart, VeltoCore::BezierPointCurveLinear); },
          [](States& s) {
              // Each handle goes a third of the way toward the neighbouring anchor: from (30, 10)
              // toward (60, 0) gives (40, 20/3), toward (0, 0) gives (20, 20/3).
              s[1].myStartType = 2;
              s[0].myEndType = 2;
              s[1].myControl1 = { 40, 20.0f / 3.0f };
              s[0].myControl2 = { 20, 20.0f / 3.0f };
          } },
        { "converting to a corner moves no handle", false,
          [](Curve& c) { c.convertPoint(c.getSegment(1), bptEnd, VeltoCore::BezierPointCurveCorner); },
          [](States& s) {
              // Both sides of the shared anchor (60, 0) take the corner type.
              s[1].myEndType = 1;
              s[2].myStartType = 1;
          } },
        { "reverse turns the order and each segment", false, [](Curve& c) { c.reverse(); },
          [](States& s) {
              // Segments come in reverse order with start and end, and the two handles, swapped;
              // the types are copied across in place.
              States reversed;
              for(auto it = s.rbegin(); it != s.rend(); ++it)
                  reversed.push_back({ it->myEnd, it->myControl2, it->myControl1, it->myStart, it->myStartType,
                                       it->myEndType });
              s = reversed;
          } },
        { "an open curve is not closed by ensurePointsClosed", false, [](Curve& c) { c.ensurePointsClosed(false); },
          [](States&) {} },
        { "a closed curve with open ends gets a closing segment", true, [](Curve& c) { c.ensurePointsClosed(false); },
          [](States& s) {
              // The closing segment from (90, 10) to (0, 0) has its handles at its thirds: 90 - 30
              // = 60 and 10 - 10/3 = 20/3, then (30, 10/3).
              s.push_back({ { 90, 10 }, { 60, 20.0f / 3.0f }, { 30, 10.0f / 3.0f }, { 0, 0 }, 2, 2 });
          } },
        { "with moveEnd the last end moves onto the first start", true, [](Curve& c) { c.ensurePointsClosed(true); },
          [](States& s) { s[2].myEnd = { 0, 0 }; } },
    };
    for(const SCase& rCase : aCases)
    {
        Curve curve;
        buildWave(curve);
        // Set before the edit, since moves and deletions at the first start depend on it.
        curve.setIsClosed(rCase.myClosed);
        States expected = describe(curve);
        rCase.myEdit(curve);
        rCase.myExpectedChange(expected);
        expectSameStates(describe(curve), expected, 0.05f, rCase.myName);
    }
}

TEST(TBezierCurve, ClosedSingleSegmentFollowsItsOwnStart)
{
    Curve curve;
    curve.setIsClosed(true);
    // A closed single segment whose end equals its start: moving the start by (1, 2) carries its
    // own end and the handle (10, 10) along.
    SBezierSegment* pSegment = curve.addBezier({ 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 0 }, false, 0);
    pSegment->movePointBy(bptStart, 1, 2, true, false);
    EXPECT_EQ(pSegment->getEnd(), SVector2D(1, 2));
    EXPECT_EQ(pSegment->getControl2(), SVector2D(11, 12));
}

TEST(TBezierCurve, EnsurePointsClosedNeedsMoreThanOneUnit)
{
    // A closing segment is added only for a gap over 1 unit between the last end and the first
    // start: 1 leaves two segments, 1.01 gives three.
    for(float fGap : { 1.0f, 1.01f })
    {
        Curve curve;
        curve.setIsClosed(true);
        curve.addLinear({ 0, 0 }, { 10, 0 }, 0);
        curve.addLinear({ 10, 0 }, { fGap, 0 }, 0);
        curve.ensurePointsClosed(false);
        EXPECT_EQ(curve.getNumSegments(), fGap > 1.0f ? 3 : 2) << fGap;
    }
}

TEST(TBezierCurve, SplitEdgeHalvesFollowTheOriginal)
{
    // Seed 5 makes the random segments the same on every run.
    std::mt19937 random(5);
    for(float fT : { 0.25f, 0.5f, 0.9f })
    {
        Curve curve;
        SBezierSegment* pSegment = curve.addSegment();
        BezierTest::makeRandomSegment(random, 200.0f, *pSegment);
        auto original = BezierTest::controlsOf(*pSegment);
        curve.splitEdge(pSegment, fT);
        ASSERT_EQ(curve.getNumSegments(), 2);
        auto left = BezierTest::controlsOf(*curve.getSegment(0));
        auto right = BezierTest::controlsOf(*curve.getSegment(1));
        // The left half at s must match the original at fT·s and the right half the original at fT
        // + (1 - fT)·s, within 1e-3.
        for(double dS : { 0.0, 0.3, 0.7, 1.0 })
        {
            auto a = BezierTest::bernstein(left, dS);
            auto b = BezierTest::bernstein(original, fT * dS);
            EXPECT_NEAR(a.x, b.x, 1e-3);
            EXPECT_NEAR(a.y, b.y, 1e-3);
            a = BezierTest::bernstein(right, dS);
            b = BezierTest::bernstein(original, fT + (1.0 - fT) * dS);
            EXPECT_NEAR(a.x, b.x, 1e-3);
            EXPECT_NEAR(a.y, b.y, 1e-3);
        }
        // The new second half belongs to the curve and its new start anchor has type 0.
        EXPECT_EQ(curve.getSegment(1)->getParent(), &curve);
        EXPECT_EQ(curve.getSegment(1)->getStartType(), 0);
    }
}

TEST(TBezierCurve, SplitEdgeOfLinesAndIds)
{
    Collection collection;
    Curve* pCurve = collection.addNewCurve(false);
    SBezierSegment* pSegment = pCurve->addLinear({ 0, 0 }, { 4, 0 }, 0);
    pSegment->getEdgeId().setFromString("e", 3);
    pCurve->splitEdge(pSegment, 7.0f);    // clamped to 1
    // Deleting the extra end takes the curve back to one segment before the real split.
    pCurve->deletePoint(pCurve->getSegment(1), bptEnd);
    pSegment->getEdgeId().setFromString("e", 3);
    pCurve->splitEdge(pSegment, 0.5f);
    ASSERT_EQ(pCurve->getNumSegments(), 2);
    // Splitting (0, 0)-(4, 0) at 0.5 meets at (2, 0); the new anchor is linear, and the ids get L
    // and R appended with the source 3 kept.
    EXPECT_EQ(pCurve->getSegment(0)->getEnd(), SVector2D(2, 0));
    EXPECT_EQ(pCurve->getSegment(1)->getStart(), SVector2D(2, 0));
    EXPECT_EQ(pCurve->getSegment(1)->getStartType(), VeltoCore::BezierPointCurveLinear);
    EXPECT_STREQ(pCurve->getSegment(0)->getEdgeId().getText(), "eL");
    EXPECT_STREQ(pCurve->getSegment(1)->getEdgeId().getText(), "eR");
    EXPECT_EQ(pCurve->getSegment(1)->getEdgeId().getSourceElemId(), 3);

    // A half-linear segment gives a smooth second half; without a collection
    // the first half keeps its id and the second gets none.
    Curve loose;
    SBezierSegment* pMixed = loose.addBezier({ 0, 0 }, { 1, 3 }, { 3, 0 }, { 4, 0 }, false, 9);
    pMixed->setEndType(VeltoCore::BezierPointCurveLinear);
    loose.splitEdge(pMixed, 0.5f);
    EXPECT_EQ(loose.getSegment(1)->getStartType(), 0);
    EXPECT_EQ(loose.getSegment(1)->getEndType(), 0);
    EXPECT_EQ(loose.getSegment(0)->getEdgeId().getId(), 9);
    EXPECT_EQ(loose.getSegment(1)->getEdgeId(), VeltoCore::EdgeId());
}

TEST(TBezierCurve, DeletingTheOnlyAnchorPairLeavesAnEmptyLiveCurve)
{
    Collection collection;
    Curve* pCurve = collection.addNewCurve(false);
    SBezierSegment* pSegment = pCurve->addLinear({ 0, 0 }, { 1, 0 }, 0);
    // Deleting either anchor of the only segment removes it and returns true.
    EXPECT_TRUE(pCurve->deletePoint(pSegment, bptEnd));
    EXPECT_EQ(pCurve->getNumSegments(), 0);
    ASSERT_EQ(collection.getNumCurves(), 1) << "the curve is not destroyed inside its own call";
    EXPECT_EQ(collection.getCurve(0), pCurve);
    collection.deleteCurve(pCurve);
    EXPECT_EQ(collection.getNumCurves(), 0);

    Curve loose;
    loose.addLinear({ 0, 0 }, { 1, 0 }, 0);
    EXPECT_TRUE(loose.deletePoint(loose.getSegment(0), bptStart));
    EXPECT_EQ(loose.getNumSegments(), 0);
}

TEST(TBezierCurve, EdgeIdsOfNewSegments)
{
    Curve loose;
    // A curve outside any collection keeps the id it is given, 0 included.
    EXPECT_EQ(loose.addLinear({ 0, 0 }, { 1, 0 }, 0)->getEdgeId().getId(), 0);
    EXPECT_EQ(loose.addLinear({ 0, 0 }, { 1, 0 }, 5)->getEdgeId().getId(), 5);

    Collection collection;
    Curve* pCurve = collection.addNewCurve(true);
    EXPECT_TRUE(pCurve->getIsClosed());
    // In a collection an id of 0 draws the next free one, 1 here, while 7 is kept and raises the
    // counter, so the inserted segment after it gets 8.
    EXPECT_EQ(pCurve->addLinear({ 0, 0 }, { 1, 0 }, 0)->getEdgeId().getId(), 1);
    EXPECT_EQ(pCurve->addLinear({ 0, 0 }, { 1, 0 }, 7)->getEdgeId().getId(), 7);
    EXPECT_EQ(collection.getMaxId(), 7) << "an explicit id raises the counter";
    EXPECT_EQ(pCurve->insertLinear(0, { 5, 5 }, { 6, 6 }, 0)->getEdgeId().getId(), 8);
    EXPECT_EQ(pCurve->getSegment(0)->getStart(), SVector2D(5, 5));
    // Setting 20 by hand also moves the collection on: its next id becomes 21.
    pCurve->getSegment(1)->setEdgeId(20);
    EXPECT_EQ(collection.getNextId(), 21);
    EXPECT_EQ(pCurve->getMaxId(), 20);

    // Each text becomes the prefix, c and the segment index, and the numeric id is set to 0.
    pCurve->resetEdgeIdsWithString("p");
    EXPECT_STREQ(pCurve->getSegment(0)->getEdgeId().getText(), "pc0");
    EXPECT_STREQ(pCurve->getSegment(2)->getEdgeId().getText(), "pc2");
    EXPECT_EQ(pCurve->getSegment(2)->getEdgeId().getId(), 0);
    std::string strLong(1000, 'x');
    pCurve->resetEdgeIdsWithString(strLong.c_str());
    EXPECT_EQ(std::string(pCurve->getSegment(2)->getEdgeId().getText()), strLong + "c2") << "no fixed-size buffer";

    VeltoCore::EdgeId wanted;
    // After the long reset the texts are 1000 x's plus c and the index, so xc1 matches none.
    wanted.setFromString("xc1", -1);
    EXPECT_EQ(pCurve->findSegmentByEdgeId(wanted), nullptr);
    pCurve->setEdgeSourceIds(44);
    EXPECT_EQ(pCurve->getSegment(1)->getEdgeId().getSourceElemId(), 44);
}

TEST(TBezierCurve, MakeIntoRectangle)
{
    Curve curve;
    buildWave(curve);
    // The three wave segments give way to four lines round the corners (0, 0), (10, 0), (10, 5)
    // and (0, 5).
    curve.makeIntoRectangle(0, 0, 10, 5);
    ASSERT_EQ(curve.getNumSegments(), 4);
    const SVector2D aCorners[5] = { { 0, 0 }, { 10, 0 }, { 10, 5 }, { 0, 5 }, { 0, 0 } };
    for(int i = 0; i < 4; i++)
    {
        EXPECT_EQ(curve.getSegment(i)->getStart(), aCorners[i]);
        EXPECT_EQ(curve.getSegment(i)->getEnd(), aCorners[i + 1]);
        // Ids run 1 to 4 even on a curve with no collection.
        EXPECT_EQ(curve.getSegment(i)->getEdgeId().getId(), i + 1);
        EXPECT_EQ(curve.getSegment(i)->getStartType(), VeltoCore::BezierPointCurveLinear);
    }
    // The last end meets the first start, yet the closed flag stays off.
    EXPECT_FALSE(curve.getIsClosed());
}

TEST(TBezierCurve, CopiesAndSelfCopies)
{
    Collection collection;
    Curve* pCurve = collection.addNewCurve(true);
    buildWave(*pCurve);
    pCurve->setIsHole(true);
    // A material id past 32 bits checks that the copies keep its full width.
    pCurve->setMaterialId(int64_t(1) << 40);
    pCurve->setEndArrowParms(2, 3);

    // Assignment copies segments only; the copies have no parent.
    Curve assigned;
    assigned = *pCurve;
    EXPECT_EQ(assigned.getNumSegments(), 3);
    EXPECT_FALSE(assigned.getIsHole());
    EXPECT_EQ(assigned.getSegment(0)->getParent(), nullptr);
    Curve& rSame = assigned;
    // Assigning through a reference to itself goes through the same operator; the segments
    // survive.
    assigned = rSame;
    EXPECT_EQ(assigned.getNumSegments(), 3) << "self-assignment keeps the segments";

    // cloneSelf and copyFrom copy flags and scaled segments, not the collection.
    Curve* pClone = pCurve->cloneSelf(2.0f);
    EXPECT_EQ(pClone->getParent(), nullptr);
    EXPECT_TRUE(pClone->getIsHole() && pClone->getIsClosed());
    EXPECT_EQ(pClone->getMaterialId(), int64_t(1) << 40);
    EXPECT_EQ(pClone->getEndArrowWidthMult(), 3.0f);
    // Scale 2 takes the last end (90, 10) to (180, 20); the segment's parent is the clone.
    EXPECT_EQ(pClone->getSegment(2)->getEnd(), SVector2D(180, 20));
    EXPECT_EQ(pClone->getSegment(2)->getParent(), pClone);
    // Copying the clone onto itself at 0.5 brings the end back to (90, 10).
    pClone->copyFrom(*pClone, 0.5f);
    EXPECT_EQ(pClone->getNumSegments(), 3) << "copying onto itself keeps the segments";
    EXPECT_EQ(pClone->getSegment(2)->getEnd(), SVector2D(90, 10));
    // cloneSelf returns a new curve that the caller deletes.
    delete pClone;

    // Appending a curve in a collection to itself doubles it with fresh ids.
    int64_t iMaxBefore = collection.getMaxId();
    pCurve->append(*pCurve);
    ASSERT_EQ(pCurve->getNumSegments(), 6);
    for(int i = 3; i < 6; i++)
    {
        EXPECT_EQ(pCurve->getSegment(i)->getEnd(), pCurve->getSegment(i - 3)->getEnd());
        EXPECT_GT(pCurve->getSegment(i)->getEdgeId().getId(), iMaxBefore);
        EXPECT_EQ(pCurve->getSegment(i)->getParent(), pCurve);
    }
}

TEST(TBezierCurve, QueriesOverSegments)
{
    Curve curve;
    VeltoCore::TRect2D<float> box(1, 2, 3, 4);
    curve.getBBox(box);
    EXPECT_EQ(box, VeltoCore::TRect2D<float>(1, 2, 3, 4)) << "no segments: untouched";
    SVector2D svOut(-5, -5);
    float fT = 9;
    int iIndex = 9;
    // An empty search returns nullptr, leaves svOut as it was and resets fT and the index to 0.
    EXPECT_EQ(curve.findPointClosestTo({ 0, 0 }, svOut, &fT, &iIndex), nullptr);
    EXPECT_EQ(svOut, SVector2D(-5, -5));
    EXPECT_EQ(fT, 0.0f);
    EXPECT_EQ(iIndex, 0);
    EXPECT_EQ(curve.getLength(), 0.0f);

    // Two lines meeting at (10, 0); the point (10, 5) is equally near both.
    curve.addLinear({ 0, 0 }, { 10, 0 }, 0);
    curve.addLinear({ 10, 0 }, { 20, 0 }, 0);
    EXPECT_NEAR(curve.getLength(), 20.0f, 20.0f * 0.0018f);
    // (10, 5) is 5 from the end of the first line and from the start of the second; the tie goes
    // to the first, at t = 1.
    SBezierSegment* pFound = curve.findPointClosestTo({ 10, 5 }, svOut, &fT, &iIndex);
    EXPECT_EQ(pFound, curve.getSegment(0));
    EXPECT_EQ(iIndex, 0);
    EXPECT_NEAR(fT, 1.0f, 1e-5);
    pFound = curve.findPointClosestTo({ 17, -2 }, svOut, &fT, &iIndex);
    EXPECT_EQ(iIndex, 1);
    EXPECT_NEAR(svOut.x, 17.0f, 0.01f);

    BezierPointType eType = bptControl1;
    EXPECT_EQ(curve.findVertexClosestTo({ 10, 1 }, 2.0f, svOut, eType), curve.getSegment(0))
        << "a shared anchor is found through the earlier segment";
    EXPECT_EQ(eType, bptEnd);
    // (5, 9) lies 9 above the line, well outside radius 2 of any point on it.
    EXPECT_EQ(curve.findVertexClosestTo({ 5, 9 }, 2.0f, svOut, eType), nullptr);

    std::vector<SVector2D> vecPoints { { 1, 1 } };
    std::vector<SVector2D> vecTangents;
    // 9 points means 8 pieces of 2.5 units over the 20, each within the limit of 4.
    curve.resampleCurves(0.1f, 4.0f, vecPoints, &vecTangents);
    ASSERT_EQ(vecPoints.size(), vecTangents.size());
    EXPECT_EQ(vecPoints.front(), SVector2D(0, 0)) << "the lists are emptied first";
    EXPECT_EQ(vecPoints.size(), 9u) << "pieces of at most 4 units, the shared anchor once";

    // The handles' y of -8 and 9 reach past the curve itself, and the box's last values, 35 and 17
    // = 9 - (-8), cover them, so the box follows the handles too.
    curve.addBezier({ 20, 0 }, { 25, -8 }, { 30, 9 }, { 35, 0 }, false, 0);
    curve.getBBox(box);
    EXPECT_EQ(box, VeltoCore::TRect2D<float>(0, -8, 35, 17));
}

TEST(TBezierCurve, PolylineRoundTrip)
{
    Curve curve;
    buildWave(curve);
    // A corner anchor at (60, 0), an id with text on the first segment and a number on the last,
    // and the hole flag, so each shows up in the polyline.
    curve.getSegment(1)->setEndType(VeltoCore::BezierPointCurveCorner);
    curve.getSegment(2)->setStartType(VeltoCore::BezierPointCurveCorner);
    curve.getSegment(0)->getEdgeId().setFromString("first", 2);
    curve.getSegment(2)->setEdgeId(6);
    curve.setIsHole(true);

    TPolyline2D<SBezierPoint> polyline;
    curve.toPolyline(polyline);
    // Three segments give four points, one per anchor, each carrying the handles on both its
    // sides.
    ASSERT_EQ(polyline.size(), 4u);
    // Point 1's in-handle is segment 0's second handle (20, 10); the first in-handle and last
    // out-handle have no segment and come out as (0, 0).
    EXPECT_EQ(polyline[0].myInHandle, SVector2D(0, 0));
    EXPECT_EQ(polyline[1].myInHandle, SVector2D(20, 10));
    EXPECT_EQ(polyline[3].myOutHandle, SVector2D(0, 0));
    EXPECT_EQ(polyline[2].myCurveType, VeltoCore::BezierPointCurveCorner);
    EXPECT_STREQ(polyline[0].myEdgeId.getText(), "first");
    EXPECT_TRUE(polyline.getIsHole());

    Curve rebuilt;
    rebuilt.fromPolyline(polyline, false);
    // Tolerance 0: the round trip must give back every point exactly.
    expectSameStates(describe(rebuilt), describe(curve), 0.0f, "round trip");
    EXPECT_STREQ(rebuilt.getSegment(0)->getEdgeId().getText(), "first");
    EXPECT_EQ(rebuilt.getSegment(2)->getEdgeId().getId(), 6);
    EXPECT_TRUE(rebuilt.getIsHole());

    // Linear points give linear segments; a closed curve gets its ends joined.
    TPolyline2D<SBezierPoint> corners;
    for(SVector2D sv : { SVector2D(0, 0), SVector2D(9, 0), SVector2D(9, 9), SVector2D(0, 3) })
        corners.push_back(TPolylinePointRules<SBezierPoint>::makeAt(sv));
    rebuilt.fromPolyline(corners, true);
    // Four points make three segments, and control1 at x = 3 lies a third of the way along (0,
    // 0)-(9, 0).
    ASSERT_EQ(rebuilt.getNumSegments(), 3);
    EXPECT_NEAR(rebuilt.getSegment(0)->getControl1().x, 3.0f, 1e-5);
    EXPECT_EQ(rebuilt.getSegment(2)->getEnd(), SVector2D(0, 0)) << "the end moved onto the start";

    Curve empty;
    // polyline still holds four points from before, so its emptiness shows the call clears it.
    empty.toPolyline(polyline);
    EXPECT_TRUE(polyline.empty());
}

TEST(TBezierCurve, AnimationMemberOwnsWithoutReporting)
{
    using AnimCurve = TBezierCurve<SAnimBezierSegment>;
    TBezierCurveCollection<SAnimBezierSegment> collection;
    // Animation segments record the curve as owner but have no parent.
    AnimCurve* pCurve = collection.addNewCurve(false);
    SAnimBezierSegment* pFirst = pCurve->addLinear({ 0, 0 }, { 10, 0 }, 0);
    EXPECT_EQ(pFirst->getEdgeId().getId(), 1) << "new ids still come from the collection";
    EXPECT_EQ(pFirst->getOwner(), pCurve);
    EXPECT_EQ(pFirst->getParent(), nullptr);
    pFirst->setEdgeId(50);
    EXPECT_EQ(collection.getMaxId(), 1) << "later id changes are not reported";

    SAnimBezierSegment* pSecond = pCurve->addLinear({ 10, 0 }, { 20, 0 }, 0);
    pFirst->movePointBy(bptEnd, 0, 5, true, false);
    EXPECT_EQ(pSecond->getStart(), SVector2D(10, 0)) << "moves are not reported either";

    // Times set here show which copies carry them.
    pFirst->setStartTime(3);
    pFirst->setEndTime(30);
    AnimCurve assigned;
    // Assignment copies the times but not the owner; a clone owns its copies.
    assigned = *pCurve;
    EXPECT_EQ(assigned.getSegment(0)->getEndTime(), 30);
    EXPECT_EQ(assigned.getSegment(0)->getOwner(), nullptr);

    AnimCurve* pClone = pCurve->cloneSelf(1.0f);
    EXPECT_EQ(pClone->getSegment(0)->getStartTime(), 3);
    EXPECT_EQ(pClone->getSegment(0)->getOwner(), pClone);
    delete pClone;

    // Splitting the first segment gives three; the new half is owned by the curve and starts with
    // end time 0.
    pCurve->splitEdge(pFirst, 0.5f);
    ASSERT_EQ(pCurve->getNumSegments(), 3);
    EXPECT_EQ(pCurve->getSegment(1)->getOwner(), pCurve);
    EXPECT_EQ(pCurve->getSegment(1)->getEndTime(), 0);
    EXPECT_EQ(pCurve->getSegment(0)->getEndTime(), 30) << "the old half keeps its times";
}
