// Curve collections and polygon collections: the shared edge-id counter,
// copies and merges, queries, hole classification and the saved form.
#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TBezierCurveCollection.h"
#include "Beziers/TBezierPolygonCollection.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Item = VeltoCore::TResourceItem<const char*, VeltoCore::SString>;
using Curve = TBezierCurve<SBezierSegment>;
using Collection = TBezierCurveCollection<SBezierSegment>;
using Polygons = TBezierPolygonCollection<SBezierSegment>;
using Box = VeltoCore::TRect2D<float>;

namespace
{

// Adds a closed square with its corner at (fX, fY); its four segments take edge ids from the
// collection.
Curve* addSquare(Collection& rCollection, float fX, float fY, float fSize)
{
    Curve* pCurve = rCollection.addNewCurve(true);
    pCurve->makeIntoRectangle(fX, fY, fSize, fSize);
    return pCurve;
}

// Gathers the edge id of every segment of every curve; the set sorts them and drops duplicates, so
// rbegin is the largest.
std::set<int64_t> idsInUse(const Collection& rCollection)
{
    std::set<int64_t> setIds;
    for(int i = 0; i < rCollection.getNumCurves(); i++)
        for(int j = 0; j < rCollection.getCurve(i)->getNumSegments(); j++)
            setIds.insert(rCollection.getCurve(i)->getSegment(j)->getEdgeId().getId());
    return setIds;
}

// Compares two collections curve by curve and segment by segment; an ASSERT failure here returns
// only from this helper, not from the calling test.
void expectSameCurves(const Collection& rA, const Collection& rB)
{
    ASSERT_EQ(rA.getNumCurves(), rB.getNumCurves());
    for(int i = 0; i < rA.getNumCurves(); i++)
    {
        const Curve* pA = rA.getCurve(i);
        const Curve* pB = rB.getCurve(i);
        EXPECT_EQ(pA->getIsClosed(), pB->getIsClosed()) << "curve " << i;
        EXPECT_EQ(pA->getIsBackground(), pB->getIsBackground()) << "curve " << i;
        EXPECT_EQ(pA->getIsHole(), pB->getIsHole()) << "curve " << i;
        EXPECT_EQ(pA->getMaterialId(), pB->getMaterialId()) << "curve " << i;
        ASSERT_EQ(pA->getNumSegments(), pB->getNumSegments()) << "curve " << i;
        for(int j = 0; j < pA->getNumSegments(); j++)
        {
            const SBezierSegment* pSa = pA->getSegment(j);
            const SBezierSegment* pSb = pB->getSegment(j);
            EXPECT_EQ(pSa->getStart(), pSb->getStart());
            EXPECT_EQ(pSa->getControl1(), pSb->getControl1());
            EXPECT_EQ(pSa->getControl2(), pSb->getControl2());
            EXPECT_EQ(pSa->getEnd(), pSb->getEnd());
            EXPECT_EQ(pSa->getStartType(), pSb->getStartType());
            EXPECT_EQ(pSa->getEdgeId(), pSb->getEdgeId()) << "curve " << i << " segment " << j;
        }
    }
}

} // namespace

TEST(CurveCollection, EdgeIdCounter)
{
    // Alone: 1, 2, and 1 again after clear.
    Collection alone;
    // getNextId raises the counter and returns it, and clear sets it back to 0.
    EXPECT_EQ(alone.getNextId(), 1);
    EXPECT_EQ(alone.getNextId(), 2);
    alone.clear();
    EXPECT_EQ(alone.getNextId(), 1);

    // With a parent at 10: the parent hands out 11, the collection keeps 12.
    Polygons polygons;
    // A polygon's collection takes its ids from the polygon collection: with the parent at 10, the
    // child's request returns 11, and the test expects the child's maximum to read 12 and the
    // parent's 11.
    Collection* pChild = polygons.addNewPolygon();
    for(int i = 0; i < 10; i++)
        polygons.getNextId();
    EXPECT_EQ(pChild->getNextId(), 11);
    EXPECT_EQ(pChild->getMaxId(), 12);
    EXPECT_EQ(polygons.getMaxId(), 11);

    // An explicit id raises the collection and reaches the parent.
    Curve* pCurve = pChild->addNewCurve(false);
    // An explicit edge id of 70 raises both maxima to 70, so the next id handed out is 71.
    pCurve->addLinear({ 0, 0 }, { 1, 0 }, 70);
    EXPECT_EQ(pChild->getMaxId(), 70);
    EXPECT_EQ(polygons.getMaxId(), 70);
    EXPECT_EQ(polygons.getNextId(), 71);

    // Two polygons draw from one counter.
    Polygons shared;
    EXPECT_EQ(shared.getNextId(), 1);
    shared.clear();
    // Edge id 0 asks for a generated id, and both polygons draw from the shared counter, giving 1
    // and 2.
    shared.addNewPolygon()->addNewCurve(false)->addLinear({ 0, 0 }, { 1, 0 }, 0);
    shared.addNewPolygon()->addNewCurve(false)->addLinear({ 0, 0 }, { 1, 0 }, 0);
    EXPECT_EQ(shared.getPolygon(0)->getCurve(0)->getSegment(0)->getEdgeId().getId(), 1);
    EXPECT_EQ(shared.getPolygon(1)->getCurve(0)->getSegment(0)->getEdgeId().getId(), 2);
    EXPECT_EQ(shared.getMaxId(), 2);
    // Setting an id directly also raises the shared maximum: 40 makes the next id 41.
    shared.getPolygon(1)->getCurve(0)->getSegment(0)->setEdgeId(40);
    EXPECT_EQ(shared.getNextId(), 41);
}

TEST(CurveCollection, CounterNeverHandsOutAnIdInUse)
{
    Collection collection;
    collection.createAndAddRing(0, 0, 20, 20, 10, 10, 0, 180, VeltoCore::OrientationClockwise);
    EXPECT_EQ(collection.getMaxId(), 6) << "the ring's inner pieces count";
    collection.createAndAddPieSlice(0, 0, 20, 20, 0, 400, true, VeltoCore::OrientationClockwise);
    std::set<int64_t> setIds = idsInUse(collection);
    int64_t iNext = collection.getNextId();
    // Whatever the shapes used, the next id must not be one already held by a segment.
    EXPECT_EQ(setIds.count(iNext), 0u) << iNext;

    // Loaded without "maxId": the counter starts above the loaded ids.
    Item item;
    collection.saveToItem(item);
    // Without the saved counter, loading has to derive it from the largest loaded id.
    item.getChild(0)->removeProperty("maxId");
    Collection loaded;
    loaded.loadFromItem(item);
    iNext = loaded.getNextId();
    EXPECT_EQ(setIds.count(iNext), 0u) << iNext;
    EXPECT_GT(iNext, *setIds.rbegin());

    // A saved counter below the loaded ids is raised too; a polygon collection
    // without "plyMaxId" likewise.
    item.getChild(0)->setAsLong("maxId", 2);
    loaded.loadFromItem(item);
    EXPECT_EQ(loaded.getMaxId(), *setIds.rbegin());
    Polygons polygons;
    polygons.addNewPolygon()->createAndAddRing(0, 0, 20, 20, 10, 10, 0, 180, VeltoCore::OrientationClockwise);
    Item polyItem;
    polygons.saveToItem(polyItem);
    polyItem.getChild(0)->removeProperty("plyMaxId");
    Polygons loadedPolygons;
    loadedPolygons.loadFromItem(polyItem);
    // The ring's ids reach 6, so without "plyMaxId" the counter is raised to 6.
    EXPECT_EQ(loadedPolygons.getMaxId(), 6);
}

TEST(CurveCollection, MergeOrdersAndBackground)
{
    Collection source;
    addSquare(source, 0, 0, 1)->getSegment(0)->setEdgeId(11);    // A
    Curve* pBack = addSquare(source, 5, 0, 1);                    // B
    pBack->setIsBackground(true);
    pBack->getSegment(0)->setEdgeId(90);

    Collection target;
    addSquare(target, 20, 0, 1);    // C
    // With these flags, the source curves A and B, background included, come before the target's
    // own curve C and keep their edge ids.
    target.mergeFrom(source, false, true, 1.0f);
    ASSERT_EQ(target.getNumCurves(), 3);
    EXPECT_EQ(target.getCurve(0)->getSegment(0)->getStart(), SVector2D(0, 0));
    EXPECT_EQ(target.getCurve(1)->getSegment(0)->getStart(), SVector2D(5, 0));
    EXPECT_EQ(target.getCurve(2)->getSegment(0)->getStart(), SVector2D(20, 0));
    EXPECT_EQ(target.getCurve(0)->getParent(), &target);
    EXPECT_EQ(target.getCurve(0)->getSegment(0)->getEdgeId().getId(), 11) << "ids are kept";

    // Skipped background curves still raise maxId.
    Collection skipping;
    // With the first flag true the background square B is skipped, and the scale of 2 doubles A's
    // coordinates, so its first segment ends at (2, 0).
    skipping.mergeFrom(source, true, false, 2.0f);
    ASSERT_EQ(skipping.getNumCurves(), 1);
    EXPECT_EQ(skipping.getMaxId(), 90);
    EXPECT_EQ(skipping.getCurve(0)->getSegment(0)->getEnd(), SVector2D(2, 0)) << "scaled";

    // Onto itself: copyFrom keeps the contents, mergeFrom doubles them once.
    source.copyFrom(source, false, 1.0f);
    ASSERT_EQ(source.getNumCurves(), 2);
    EXPECT_EQ(source.getCurve(1)->getSegment(0)->getStart(), SVector2D(5, 0));
    // Merging into itself adds exactly one copy of the original curves, so 2 curves become 4.
    source.mergeFrom(source, false, true, 1.0f);
    ASSERT_EQ(source.getNumCurves(), 4);
    EXPECT_EQ(source.getCurve(0)->getSegment(0)->getStart(), SVector2D(0, 0));
    EXPECT_EQ(source.getCurve(1)->getSegment(0)->getStart(), SVector2D(5, 0));
    EXPECT_EQ(source.getCurve(2)->getSegment(0)->getStart(), SVector2D(0, 0));

    // cloneSelf(true) returns a new, unparented collection that the unique_ptr owns; the two
    // background copies are left out, so 2 of the 4 curves remain.
    std::unique_ptr<Collection> pClone(source.cloneSelf(true));
    EXPECT_EQ(pClone->getNumCurves(), 2);
    EXPECT_EQ(pClone->getParent(), nullptr);

    Polygons polygons;
    polygons.addNewPolygon()->mergeFrom(source, false, false, 1.0f);
    // Copying polygons onto themselves with true keeps the one polygon but drops its background
    // curves, while the counter still reflects id 90 from B.
    polygons.copyFrom(polygons, true);
    ASSERT_EQ(polygons.getNumPolygons(), 1);
    EXPECT_EQ(polygons.getPolygon(0)->getNumCurves(), 2) << "background curves dropped, the rest kept";
    EXPECT_EQ(polygons.getMaxId(), 90);
    // Merging onto itself adds one copy of its single polygon.
    polygons.mergeFrom(polygons, false, false);
    EXPECT_EQ(polygons.getNumPolygons(), 2);
}

TEST(CurveCollection, AddingAnOwnedObjectIsRefused)
{
    Collection first;
    Collection second;
    Curve* pCurve = addSquare(first, 0, 0, 1);
    VeltoCore::Logger::Capture capture;
    // A curve owned by one collection is refused by another, and also by its own collection when
    // added again; neither count changes.
    EXPECT_FALSE(second.addCurve(pCurve, false));
    EXPECT_FALSE(first.addCurve(pCurve, true));
    EXPECT_EQ(second.getNumCurves(), 0);
    EXPECT_EQ(first.getNumCurves(), 1);
    EXPECT_TRUE(capture.contains("already belongs to a collection"));

    Polygons polygons;
    Polygons other;
    Collection* pPolygon = polygons.addNewPolygon();
    EXPECT_FALSE(other.addPolygon(pPolygon, false));
    EXPECT_EQ(other.getNumPolygons(), 0);
    EXPECT_TRUE(capture.contains("already belongs to a polygon collection"));
    // A new collection with no parent is accepted and gets other as its parent.
    EXPECT_TRUE(other.addPolygon(new Collection(), true));
    EXPECT_EQ(other.getPolygon(0)->getParent(), &other);
}

TEST(CurveCollection, BoxesAndNearestPoints)
{
    Collection collection;
    Box box(1, 1, 1, 1);
    SVector2D svOut(-7, -7);
    BezierPointType eType = bptControl1;
    // An empty collection returns false and sets the box to zero, and the closest-point searches
    // return null without touching svOut.
    EXPECT_FALSE(collection.getBBox(box, false));
    EXPECT_EQ(box, Box(0, 0, 0, 0));
    EXPECT_EQ(collection.findPointClosestTo({ 0, 0 }, 0, svOut, nullptr), nullptr);
    EXPECT_EQ(collection.findVertexClosestTo({ 0, 0 }, 0, svOut, eType), nullptr);
    EXPECT_EQ(svOut, SVector2D(-7, -7));

    addSquare(collection, 0, 0, 10)->setIsBackground(true);
    addSquare(collection, 20, 5, 4);
    EXPECT_TRUE(collection.getBBox(box, true));
    // With true the background square is left out, so the box is the small square alone; with
    // false it spans both squares: x from 0 to 24, y from 0 to 10.
    EXPECT_EQ(box, Box(20, 5, 4, 4));
    EXPECT_TRUE(collection.getBBox(box, false));
    EXPECT_EQ(box, Box(0, 0, 24, 10));

    // Limits: a point 3 units from every curve.
    float fT = -1;
    // (17, 7) is 3 units left of the small square's left side: a limit of 2 finds nothing, a limit
    // of 0 sets no limit at all, and 3.01 just admits it.
    EXPECT_EQ(collection.findPointClosestTo({ 17, 7 }, 2, svOut, &fT), nullptr);
    SBezierSegment* pFound = collection.findPointClosestTo({ 17, 7 }, 0, svOut, &fT);
    ASSERT_NE(pFound, nullptr);
    // Segment 3 of the small square is its left side, which the point meets at (20, 7).
    EXPECT_EQ(pFound, collection.getCurve(1)->getSegment(3));
    EXPECT_NEAR(svOut.x, 20, 1e-3);
    EXPECT_NEAR(svOut.y, 7, 1e-3);
    EXPECT_NE(collection.findPointClosestTo({ 17, 7 }, 3.01f, svOut, &fT), nullptr);

    // (25, 10) is about 1.41 from the corner (24, 9), within the limit of 2, and that corner is
    // reported through segment 1.
    EXPECT_EQ(collection.findVertexClosestTo({ 25, 10 }, 2, svOut, eType), collection.getCurve(1)->getSegment(1));
    EXPECT_EQ(svOut, SVector2D(24, 9));
    // The first square's edge ids run from 1 to 4, so id 3 is its third segment.
    EXPECT_EQ(collection.findSegmentByEdgeId(VeltoCore::EdgeId(3)), collection.getCurve(0)->getSegment(2));

    // translateBy moves every curve, background included, so the box shifts by (1, 2).
    collection.translateBy({ 1, 2 });
    EXPECT_TRUE(collection.getBBox(box, false));
    EXPECT_EQ(box, Box(1, 2, 24, 10));

    // Polygons: the nearest at any distance; the first polygon's box alone.
    Polygons polygons;
    EXPECT_EQ(polygons.findPointClosestTo({ 0, 0 }, svOut, nullptr), nullptr);
    addSquare(*polygons.addNewPolygon(), 0, 0, 1)->setIsBackground(true);
    // With true the only square is background, so the box comes back as all zeros.
    EXPECT_TRUE(polygons.getBBox(box, true));
    EXPECT_EQ(box, Box(0, 0, 0, 0));
    addSquare(*polygons.addNewPolygon(), 100, 0, 1);
    // Polygon searches take no distance limit, so (500, 0) still finds the square at x = 100, on
    // its first segment.
    EXPECT_EQ(polygons.findPointClosestTo({ 500, 0 }, svOut, &fT), polygons.getPolygon(1)->getCurve(0)->getSegment(0));
    // (101, 1.5) is 0.5 from the far corner (101, 1), which is reported through segment 1, as in
    // the collection case above.
    EXPECT_EQ(polygons.findVertexClosestTo({ 101, 1.5f }, 1, svOut, eType),
              polygons.getPolygon(1)->getCurve(0)->getSegment(1));
}

TEST(CurveCollection, EditsOverAllCurves)
{
    Collection collection;
    addSquare(collection, 0, 0, 5);
    collection.addNewCurve(false);    // no segments: a zero box, not its neighbour's
    Curve* pKept = collection.addNewCurve(false);
    pKept->addLinear({ 0, 0 }, { 5, 5.01f }, 0);
    addSquare(collection, 0, 0, 2);
    // Only the line's box, 5 by 5.01, is kept; the squares of side 5 and 2 are removed, and so is
    // the empty curve.
    collection.deleteCurvesWithBBoxSmallerThan(5);
    ASSERT_EQ(collection.getNumCurves(), 1);
    EXPECT_EQ(collection.getCurve(0), pKept);

    addSquare(collection, 0, 0, 5);
    collection.getCurve(0)->addLinear({ 5, 5.01f }, { 0, 0 }, 0);
    // Each edge text becomes the prefix, the curve index, "c" and the segment index, as the table
    // shows.
    collection.resetEdgeIdsWithString("s");
    const char* pcsExpected[2][2] = { { "s0c0", "s0c1" }, { "s1c0", "s1c1" } };
    for(int i = 0; i < 2; i++)
        for(int j = 0; j < 2; j++)
            EXPECT_STREQ(collection.getCurve(i)->getSegment(j)->getEdgeId().getText(), pcsExpected[i][j]);
    const std::string strLong(300, 'p');
    // A 300-character prefix must come through whole, with the suffix for curve 1, segment 3
    // appended.
    collection.resetEdgeIdsWithString(strLong.c_str());
    EXPECT_EQ(std::string(collection.getCurve(1)->getSegment(3)->getEdgeId().getText()), strLong + "1c3")
        << "no fixed-size buffer";

    // applyMaterialId sets the id on every curve.
    collection.applyMaterialId(77);
    EXPECT_EQ(collection.getCurve(0)->getMaterialId(), 77);
    EXPECT_EQ(collection.getCurve(1)->getMaterialId(), 77);
}

TEST(CurveCollection, ClassifyHoles)
{
    struct SCase
    {
        const char* myName;
        std::vector<Box> mySquares;
        std::vector<bool> myHoles;
    };
    // Every square starts marked as a hole, and classifyHoles sets the flag by nesting depth:
    // depth 1 is a hole, while depths 0 and 2 are not.
    const SCase cases[] = {
        { "outline with one hole", { Box(0, 0, 100, 100), Box(25, 25, 50, 50) }, { false, true } },
        { "three nested", { Box(0, 0, 100, 100), Box(10, 10, 80, 80), Box(30, 30, 40, 40) }, { false, true, false } },
        { "side by side at one height", { Box(0, 0, 10, 10), Box(20, 0, 10, 10) }, { false, false } },
    };
    for(const SCase& rCase : cases)
    {
        Collection collection;
        for(const Box& rSquare : rCase.mySquares)
        {
            Curve* pCurve = collection.addNewCurve(true);
            pCurve->makeIntoRectangle(rSquare.x, rSquare.y, rSquare.width, rSquare.height);
            pCurve->setIsHole(true);
        }
        collection.classifyHoles();
        for(size_t i = 0; i < rCase.myHoles.size(); i++)
            EXPECT_EQ(collection.getCurve(static_cast<int>(i))->getIsHole(), rCase.myHoles[i])
                << rCase.myName << ", curve " << i;
    }
}

TEST(CurveCollection, SaveAndLoad)
{
    Collection collection;
    collection.createAndAddEllipse(0, 0, 10, 5)->setMaterialId(3);
    Curve* pBack = collection.createAndAddRectangle(0, 0, 40, 20, 5, CornerRounded);
    pBack->setIsBackground(true);
    pBack->setIsHole(true);
    collection.createAndAddLine(1, 2, 3, 4)->getSegment(0)->getEdgeId().setFromString("tag", 9);
    // Advancing the counter once more means the loaded maximum can match only if the counter
    // itself is saved.
    collection.getNextId();

    Item item;
    collection.saveToItem(item);
    ASSERT_EQ(item.getNumChildren(), 1);
    EXPECT_STREQ(item.getChild(0)->getId(), "curveColl");
    // The second curve is the rounded rectangle, which saves as eight segments.
    EXPECT_EQ(item.getChild(0)->getChild(1)->getNumChildren(), 8) << "one bezSegment per segment";
    // canLoadFrom looks for the "curveColl" child.
    EXPECT_TRUE(Collection::canLoadFrom(item));

    Collection loaded;
    loaded.loadFromItem(item);
    expectSameCurves(collection, loaded);
    EXPECT_EQ(loaded.getMaxId(), collection.getMaxId());
    EXPECT_EQ(loaded.getCurve(0)->getParent(), &loaded);

    // The collection under an old id only.
    Item renamed;
    collection.saveToItem(renamed);
    // The child is found through oldId "curveColl" even though its id is different.
    renamed.getChild(0)->setStringProp("id", "other");
    renamed.getChild(0)->setStringProp("oldId", "curveColl");
    EXPECT_TRUE(Collection::canLoadFrom(renamed));
    loaded.loadFromItem(renamed);
    EXPECT_EQ(loaded.getNumCurves(), 3);

    // An item without the child loads empty.
    Item empty;
    EXPECT_FALSE(Collection::canLoadFrom(empty));
    // Loading an item without the child clears both the curves and the counter.
    loaded.loadFromItem(empty);
    EXPECT_EQ(loaded.getNumCurves(), 0);
    EXPECT_EQ(loaded.getMaxId(), 0);

    // Polygon collections: the same polygons, curves, ids and counter.
    Polygons polygons;
    polygons.addNewPolygon()->mergeFrom(collection, false, false, 1.0f);
    // The star polygon draws its ids from the same counter as the merged curves.
    polygons.addNewPolygon()->createAndAddStar(0, 0, 10, 10, 5, 0.5f);
    polygons.getNextId();
    Item polyItem;
    polygons.saveToItem(polyItem);
    Polygons loadedPolygons;
    loadedPolygons.loadFromItem(polyItem);
    ASSERT_EQ(loadedPolygons.getNumPolygons(), 2);
    expectSameCurves(*polygons.getPolygon(0), *loadedPolygons.getPolygon(0));
    expectSameCurves(*polygons.getPolygon(1), *loadedPolygons.getPolygon(1));
    EXPECT_EQ(loadedPolygons.getMaxId(), polygons.getMaxId());
    EXPECT_EQ(loadedPolygons.getPolygon(1)->getParent(), &loadedPolygons);
    loadedPolygons.loadFromItem(empty);
    EXPECT_EQ(loadedPolygons.getNumPolygons(), 0);
}
