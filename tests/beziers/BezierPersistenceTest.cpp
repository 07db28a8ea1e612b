/*
 * Checks how Bezier segments and curves are saved to resource items and loaded back, and how a
 * curve is read from a named definition in the ResourceCurves collection. The segment test
 * inspects individual keys of the saved item. The curve tests round-trip flags, arrow settings,
 * the 64-bit material id and the segments, and also load hand-built items that lack keys or give
 * their children other names. The CurveReader fixture points ResourceCurves at the fixture file
 * once per suite; each case then loads a definition by id and compares end points, point types and
 * controls.
 */
#include "App/PropertyRegistry.h"
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TBezierCurveCollection.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/TResourceItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Item = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;
using Curve = TBezierCurve<SBezierSegment>;

namespace
{

// Compares two curves segment by segment on all four points, both point types and the edge id;
// curve flags and arrows are left to the callers.
bool sameSegments(const Curve& rA, const Curve& rB)
{
    if(rA.getNumSegments() != rB.getNumSegments())
        return false;
    for(int i = 0; i < rA.getNumSegments(); i++)
    {
        const SBezierSegment* pA = rA.getSegment(i);
        const SBezierSegment* pB = rB.getSegment(i);
        if(pA->getStart() != pB->getStart() || pA->getControl1() != pB->getControl1()
           || pA->getControl2() != pB->getControl2() || pA->getEnd() != pB->getEnd()
           || pA->getStartType() != pB->getStartType() || pA->getEndType() != pB->getEndType()
           || pA->getEdgeId() != pB->getEdgeId())
            return false;
    }
    return true;
}

} // namespace

TEST(BezierPersistence, SegmentSavedForm)
{
    SBezierSegment segment;
    segment.setStart(1.5f, -2);
    segment.setControl1(3, 4);
    segment.setControl2(5, 6);
    segment.setEnd(7, 8);
    segment.setStartType(VeltoCore::BezierPointCurveLinear);
    segment.setEndType(VeltoCore::BezierPointCurveCorner);
    segment.getEdgeId().setFromString("rim", 4);

    Item item;
    segment.saveToItem(item);
    // Keys hold numbers as floats, point types included: BezierPointCurveLinear is stored as 2.
    EXPECT_EQ(item.getNumProp("bezcvCtrl1Y"), 4.0f);
    EXPECT_EQ(item.getNumProp("bezcvStrType"), 2.0f);
    EXPECT_STREQ(item.getStringProp("svEdgeId"), "rim");

    SBezierSegment loaded;
    EXPECT_TRUE(loaded.loadFromItem(item));
    EXPECT_EQ(loaded.getStart(), SVector2D(1.5f, -2));
    EXPECT_EQ(loaded.getControl2(), SVector2D(5, 6));
    EXPECT_EQ(loaded.getEnd(), SVector2D(7, 8));
    EXPECT_EQ(loaded.getStartType(), VeltoCore::BezierPointCurveLinear);
    EXPECT_EQ(loaded.getEndType(), VeltoCore::BezierPointCurveCorner);
    EXPECT_EQ(loaded.getEdgeId(), segment.getEdgeId());

    // An empty item gives a smooth segment at the origin with no edge.
    Item empty;
    // For an empty item, loadFromItem returns false and resets the segment: end at the origin,
    // type 0, and an empty edge id.
    EXPECT_FALSE(loaded.loadFromItem(empty));
    EXPECT_EQ(loaded.getEnd(), SVector2D(0, 0));
    EXPECT_EQ(loaded.getStartType(), 0);
    EXPECT_EQ(loaded.getEdgeId(), VeltoCore::EdgeId());

    Item broken;
    // A NaN type and a type far outside the enum range both read back as type 0.
    broken.setNumProp("bezcvStrType", NAN);
    broken.setNumProp("bezcvEndType", 1e20f);
    loaded.loadFromItem(broken);
    EXPECT_EQ(loaded.getStartType(), 0);
    EXPECT_EQ(loaded.getEndType(), 0);
}

TEST(BezierPersistence, CurveRoundTrip)
{
    VeltoUI::TBezierCurveCollection<SBezierSegment> collection;
    Curve* pCurve = collection.addNewCurve(true);
    pCurve->addBezier({ 0, 0 }, { 1, 2 }, { 3, 2 }, { 4, 0 }, false, 0);
    pCurve->addLinear({ 4, 0 }, { 0, 0 }, 9);
    pCurve->getSegment(0)->getEdgeId().setFromString("arc", 3);
    pCurve->setIsBackground(true);
    // (1 << 40) + 3 needs more than 32 bits, so the round trip shows the id is not narrowed.
    pCurve->setMaterialId((int64_t(1) << 40) + 3);
    pCurve->setIsEndArrowEnabled(true);
    pCurve->setEndArrowParms(2.5f, 0.5f);

    Item item;
    pCurve->saveToItem(item);
    // The item has one child per segment, and the second child is named "bezSegment".
    ASSERT_EQ(item.getNumChildren(), 2);
    EXPECT_STREQ(item.getChild(1)->getId(), "bezSegment");

    Curve loaded;
    loaded.loadFromItem(item);
    EXPECT_TRUE(loaded.getIsClosed());
    EXPECT_TRUE(loaded.getIsBackground());
    EXPECT_FALSE(loaded.getIsHole());
    EXPECT_EQ(loaded.getMaterialId(), (int64_t(1) << 40) + 3) << "material ids keep 64 bits";
    EXPECT_TRUE(loaded.getIsEndArrowEnabled());
    EXPECT_EQ(loaded.getEndArrowLengthMult(), 2.5f);
    EXPECT_EQ(loaded.getEndArrowWidthMult(), 0.5f);
    // The start arrow was never set, so its length multiplier reads back as 1.
    EXPECT_EQ(loaded.getStartArrowLengthMult(), 1.0f);
    EXPECT_TRUE(sameSegments(loaded, *pCurve));
    // Loaded segments point back at the loaded curve as their parent.
    EXPECT_EQ(loaded.getSegment(1)->getParent(), &loaded);

    // Loading again replaces the segments rather than adding to them.
    loaded.loadFromItem(item);
    EXPECT_EQ(loaded.getNumSegments(), 2);
}

TEST(BezierPersistence, LoadingOlderAndForeignItems)
{
    // Without arrow keys the arrows keep their settings; children are read
    // whatever their names.
    Item item;
    item.setBoolProp("bezIsClosed", true);
    SBezierSegment segment;
    segment.setEnd(5, 5);
    segment.saveToItem(*item.addChildAndSetId("segment"));
    segment.saveToItem(*item.addChildAndSetId("other"));

    Curve curve;
    curve.setStartArrowParms(3, 4);
    curve.setIsStartArrowEnabled(true);
    curve.loadFromItem(item);
    EXPECT_TRUE(curve.getIsClosed());
    EXPECT_TRUE(curve.getIsStartArrowEnabled());
    EXPECT_EQ(curve.getStartArrowLengthMult(), 3.0f);
    EXPECT_EQ(curve.getNumSegments(), 2);
    EXPECT_EQ(curve.getSegment(1)->getEnd(), SVector2D(5, 5));

    Item bare;
    // A bare item clears the segments and the closed flag.
    curve.loadFromItem(bare);
    EXPECT_EQ(curve.getNumSegments(), 0);
    EXPECT_FALSE(curve.getIsClosed());
}

TEST(BezierPersistence, AnimationCurvesSaveOnlyTheirShape)
{
    TBezierCurve<SAnimBezierSegment> curve;
    curve.setIsHole(true);
    curve.addLinear({ 1, 1 }, { 9, 9 }, 0);
    curve.addLinear({ 9, 9 }, { 3, 3 }, 0);
    Item item;
    curve.saveToItem(item);
    ASSERT_EQ(item.getNumChildren(), 2);
    // An animation segment saves nothing of its own, so its child holds just its id; after
    // loading, its points come back at the origin.
    EXPECT_EQ(item.getChild(0)->getNumOwnProperties(), 1) << "only the child's id";

    TBezierCurve<SAnimBezierSegment> loaded;
    loaded.loadFromItem(item);
    // The hole flag belongs to the curve, so it still round-trips.
    EXPECT_TRUE(loaded.getIsHole());
    ASSERT_EQ(loaded.getNumSegments(), 2);
    EXPECT_EQ(loaded.getSegment(1)->getEnd(), SVector2D(0, 0));
    // Animation segments report their curve through getOwner rather than getParent.
    EXPECT_EQ(loaded.getSegment(1)->getOwner(), &loaded);
}

class CurveReader : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so every case below reads from the same source.
    static void SetUpTestSuite()
    {
        VeltoCore::ResourceManager* pManager = VeltoCore::ResourceManager::getInstance();
        ASSERT_TRUE(pManager->setCollectionSource(ResourceCurves, VELTO_FIXTURES_DIR "/ResourceCurves.xml",
                                                  VeltoCore::FileSourceFullPath));
    }
};

TEST_F(CurveReader, EveryKind)
{
    struct SCase
    {
        const char* myId;
        std::vector<std::vector<SVector2D>> mySegments;    // start, control1, control2, end
        bool myLinear;
    };
    // The expected segments for each definition id. For linear kinds only the start and end are
    // compared, and the control entries are left empty; noKind is expected to read as linear.
    const SCase aCases[] = {
        { "ramp1D", { { { 0, 0 }, {}, {}, { 0, 0.5f } }, { { 0, 0.5f }, {}, {}, { 0, 1 } } }, true },
        { "zigzag2D", { { { 0, 0 }, {}, {}, { 1, 1 } }, { { 1, 1 }, {}, {}, { 2, 0 } } }, true },
        { "easeInOut", { { { 0, 0 }, { 0.4f, 0 }, { 0.6f, 1 }, { 1, 1 } } }, false },
        { "twoCubics",
          { { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 } }, { { 3, 0 }, { 4, -1 }, { 5, -1 }, { 6, 0 } } },
          false },
        { "noKind", { { { 0, 2 }, {}, {}, { 0, 3 } } }, true },
    };
    for(const SCase& rCase : aCases)
    {
        Curve curve;
        curve.setIsClosed(true);
        // Loading by string id reads the named definition and replaces the segments, while flags
        // such as closed keep what was set before.
        ASSERT_TRUE(curve.loadFromItem(rCase.myId)) << rCase.myId;
        EXPECT_TRUE(curve.getIsClosed()) << "flags untouched";
        ASSERT_EQ(curve.getNumSegments(), static_cast<int>(rCase.mySegments.size())) << rCase.myId;
        for(int i = 0; i < curve.getNumSegments(); i++)
        {
            const SBezierSegment* pSegment = curve.getSegment(i);
            const std::vector<SVector2D>& rExpected = rCase.mySegments[static_cast<size_t>(i)];
            EXPECT_EQ(pSegment->getStart(), rExpected[0]) << rCase.myId << " " << i;
            EXPECT_EQ(pSegment->getEnd(), rExpected[3]) << rCase.myId << " " << i;
            // Segments from linear definitions have the start type BezierPointCurveLinear;
            // segments from cubic definitions do not.
            EXPECT_EQ(pSegment->getStartType() == VeltoCore::BezierPointCurveLinear, rCase.myLinear) << rCase.myId;
            if(!rCase.myLinear)
            {
                EXPECT_EQ(pSegment->getControl1(), rExpected[1]) << rCase.myId << " " << i;
                EXPECT_EQ(pSegment->getControl2(), rExpected[2]) << rCase.myId << " " << i;
            }
        }
    }
}

TEST_F(CurveReader, RefusesBadDefinitionsAndKeepsTheCurve)
{
    // Ids of malformed definitions plus one absent id. For each one the load must fail, name the
    // id in the log and keep the curve's existing segment.
    const char* const aIds[] = { "unknownKind", "shortLinear1D", "shortLinear2D", "unevenLinear2D",
                                 "partialTriple", "shortBezier2D", "noSuchCurve" };
    for(const char* pcsId : aIds)
    {
        Curve curve;
        curve.addLinear({ 7, 7 }, { 8, 8 }, 0);
        VeltoCore::Logger::Capture capture;
        EXPECT_FALSE(curve.loadFromItem(pcsId)) << pcsId;
        EXPECT_EQ(curve.getNumSegments(), 1) << pcsId;
        EXPECT_EQ(curve.getSegment(0)->getEnd(), SVector2D(8, 8)) << pcsId;
        EXPECT_TRUE(capture.contains(pcsId)) << pcsId << " is named in the log";
    }
    Curve curve;
    VeltoCore::Logger::Capture capture;
    // A null id also fails, and it still logs something.
    EXPECT_FALSE(curve.loadFromItem(nullptr));
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(CurveReader, SegmentsTakeIdsFromTheCollection)
{
    VeltoUI::TBezierCurveCollection<SBezierSegment> collection;
    Curve* pCurve = collection.addNewCurve(false);
    // Segments read from a definition take edge ids from their collection's counter; the
    // collection is fresh, so the ids are 1 and then 2.
    ASSERT_TRUE(pCurve->loadFromItem("twoCubics"));
    EXPECT_EQ(pCurve->getSegment(0)->getEdgeId().getId(), 1);
    EXPECT_EQ(pCurve->getSegment(1)->getEdgeId().getId(), 2);
}
