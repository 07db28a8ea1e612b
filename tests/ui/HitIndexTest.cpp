// Hit indexes against the plain scan: the element under the pointer found
// through the children's and the stages' hit indexes must be the one the
// scan over every element finds, on every page of the example and in a
// scene where children move, resize, come and go, change order, show and
// hide halfway, shake and scroll.

#include "UITestSupport.h"
#include "rendering/TextureFixture.h"

#include "Animation/MotionEffectType.h"
#include "UI/UIHitIndex.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

struct SHitPoint
{
    float myX;
    float myY;
};

// The element a pointer move and a press find at the point, as the plane
// finds them (UIPlane::onCursorGlide and findTouchTarget).
struct SHitAnswer
{
    UIElement* myGlide = nullptr;
    UIElement* myTouch = nullptr;
};

SHitAnswer hitAnswerAt(UIPlane* pPlane, float fX, float fY)
{
    SHitAnswer answer;
    if(UIElement* pTop = pPlane->getTopmostShownElementAt(fX, fY, true))
    {
        UIElement* pChild = pTop->getChildAtRecursive(fX, fY, false, true);
        answer.myGlide = pChild ? pChild : pTop;
    }
    if(UIElement* pTop = pPlane->getTopmostShownElementAt(fX, fY, false))
        answer.myTouch = pPlane->getFinalChildAtCoords(fX, fY, pTop, false, false);
    return answer;
}

std::string hitName(UIElement* pElement)
{
    if(!pElement)
        return "(nothing)";
    std::string strPath;
    pElement->getFullPath(strPath);
    return strPath;
}

// An application's element whose hit area reaches 40 pixels below its box
// (a handle drawn under it): it says so, and indexes ask it at every point.
class ReachingTile : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateSelf(UIPlane* pPlane) { return new ReachingTile(pPlane); }
    bool getIsHitInsideBox() const override { return false; }
    UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter, float fParentScale,
                                           bool bChildrenOnly, bool bNoDescent, bool bIntoCells) override
    {
        if(UIElement* pHit = UIElement::getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells))
            return pHit;
        if(!getIsVisible())
            return nullptr;
        VeltoCore::TRect2D<float> rect;
        getGlobalRectangle(rect);
        const bool bUnder = svPoint.x >= rect.x && svPoint.x <= rect.x + rect.width && svPoint.y > rect.y + rect.height &&
                            svPoint.y <= rect.y + rect.height + 40.0f;
        return bUnder ? this : nullptr;
    }
};

class HitIndexTest : public UITest
{
protected:
    void TearDown() override
    {
        UIHitIndex::setIsPlainScanForced(false);
        UIHitIndex::setMinIndexedItems(UIHitIndex::DefaultMinIndexedItems);
        UITest::TearDown();
    }

    // A grid over the window and a little beyond, random points, and the
    // corners and edge middles of every shown element's box (where rounding
    // decides).
    std::vector<SHitPoint> hitPoints(Window* pWindow, float fStep, unsigned iSeed) const
    {
        std::vector<SHitPoint> vecPoints;
        const float fWidth = static_cast<float>(pWindow->getWidth());
        const float fHeight = static_cast<float>(pWindow->getHeight());
        for(float fY = -10.0f; fY <= fHeight + 10.0f; fY += fStep)
            for(float fX = -10.0f; fX <= fWidth + 10.0f; fX += fStep)
                vecPoints.push_back({ fX, fY });
        std::mt19937 rng(iSeed);
        std::uniform_real_distribution<float> fnX(0.0f, fWidth);
        std::uniform_real_distribution<float> fnY(0.0f, fHeight);
        for(int i = 0; i < 300; i++)
            vecPoints.push_back({ fnX(rng), fnY(rng) });
        std::vector<UIElement*> vecElements;
        pWindow->getUIPlane()->getAllShownElements(vecElements);
        for(UIElement* pElement : vecElements)
        {
            if(!pElement->getIsVisibleCumulative())
                continue;
            VeltoCore::TRect2D<float> rect;
            pElement->getGlobalRectangle(rect);
            const float afX[3] = { rect.x, rect.x + rect.width * 0.5f, rect.x + rect.width };
            const float afY[3] = { rect.y, rect.y + rect.height * 0.5f, rect.y + rect.height };
            for(float fX : afX)
                for(float fY : afY)
                    vecPoints.push_back({ fX, fY });
        }
        return vecPoints;
    }

    // Every point answered with the indexes and with the plain scan; each
    // difference is reported (the first few). Gives the number of points
    // where something was hit.
    int expectSameAnswers(Window* pWindow, const std::string& strWhat, float fStep = 11.0f, unsigned iSeed = 1)
    {
        UIPlane* pPlane = pWindow->getUIPlane();
        int iHits = 0;
        int iDifferences = 0;
        const unsigned iAnsweredBefore = UIHitIndex::getAnsweredQueryCount();
        for(const SHitPoint& rPoint : hitPoints(pWindow, fStep, iSeed))
        {
            UIHitIndex::setIsPlainScanForced(true);
            SHitAnswer plain = hitAnswerAt(pPlane, rPoint.myX, rPoint.myY);
            UIHitIndex::setIsPlainScanForced(false);
            SHitAnswer indexed = hitAnswerAt(pPlane, rPoint.myX, rPoint.myY);
            if(plain.myGlide)
                iHits++;
            if((plain.myGlide != indexed.myGlide || plain.myTouch != indexed.myTouch) && iDifferences++ < 5)
                ADD_FAILURE() << strWhat << ": at (" << rPoint.myX << ", " << rPoint.myY << ") the scan finds " << hitName(plain.myGlide) << " / "
                              << hitName(plain.myTouch) << ", the index " << hitName(indexed.myGlide) << " / " << hitName(indexed.myTouch);
        }
        EXPECT_EQ(iDifferences, 0) << strWhat;
        lastAnsweredQueries = UIHitIndex::getAnsweredQueryCount() - iAnsweredBefore;
        return iHits;
    }

    // Ticks, then a frame drawn (drawing fills the caches hit tests read,
    // as in the running program).
    static void tick(Window* pWindow, int iTicks)
    {
        for(int i = 0; i < iTicks; i++)
        {
            pWindow->onTimerTickBegin();
            pWindow->onTimerTickEnd();
        }
        renderWindowFrame(pWindow);
    }

    unsigned lastAnsweredQueries = 0;
};

// --- The grid alone ---------------------------------------------------------------

struct SGridBox
{
    float myLeft;
    float myTop;
    float myRight;
    float myBottom;
};

// A filter may give extra candidates, never miss one: every box that holds
// the point (edges included) and every item always tested are among the
// candidates, in ascending order, each once; items given nothing never are.
TEST(HitIndexGridTest, CandidatesHoldEveryBoxUnderThePoint)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> fnPosition(-500.0f, 500.0f);
    std::uniform_real_distribution<float> fnSize(0.0f, 60.0f);
    // Item i: a box (most), always tested (every 17th), or nothing (every 23rd).
    const int iItems = 900;
    std::vector<SGridBox> vecBoxes(iItems);
    UIHitIndex index;
    index.beginBuild(iItems, 0.0f, 0.0f);
    for(int i = 0; i < iItems; i++)
    {
        float fX = fnPosition(rng);
        float fY = fnPosition(rng);
        // Some boxes cover most of the area (kept out of the cells), some
        // are given with their edges swapped, some have no size.
        float fWidth = i % 97 == 0 ? 900.0f : fnSize(rng);
        float fHeight = i % 89 == 0 ? 0.0f : fnSize(rng);
        vecBoxes[static_cast<size_t>(i)] = { fX, fY, fX + fWidth, fY + fHeight };
        if(i % 23 == 0)
            continue;
        if(i % 17 == 0)
            index.addAlwaysTested(i);
        else if(i % 2 == 0)
            index.addBox(i, fX + fWidth, fY + fHeight, fX, fY);
        else
            index.addBox(i, fX, fY, fX + fWidth, fY + fHeight);
    }
    index.finishBuild();
    EXPECT_TRUE(index.getIsCurrent(iItems, 0.0f, 0.0f));
    EXPECT_FALSE(index.getIsCurrent(iItems + 1, 0.0f, 0.0f));

    std::vector<SHitPoint> vecPoints;
    std::uniform_real_distribution<float> fnPoint(-600.0f, 600.0f);
    for(int i = 0; i < 3000; i++)
        vecPoints.push_back({ fnPoint(rng), fnPoint(rng) });
    for(const SGridBox& rBox : vecBoxes)
        for(float fX : { rBox.myLeft, rBox.myRight })
            for(float fY : { rBox.myTop, rBox.myBottom })
                vecPoints.push_back({ fX, fY });
    int iAnswered = 0;
    for(const SHitPoint& rPoint : vecPoints)
    {
        UIHitIndex::SCandidates candidates;
        if(!index.query(rPoint.myX, rPoint.myY, 0.0f, candidates))
            continue;
        iAnswered++;
        std::set<int> setCandidates(candidates.myItems, candidates.myItems + candidates.myCount);
        ASSERT_EQ(setCandidates.size(), static_cast<size_t>(candidates.myCount)) << "each candidate once";
        ASSERT_TRUE(std::is_sorted(candidates.myItems, candidates.myItems + candidates.myCount)) << "ascending";
        for(int i = 0; i < iItems; i++)
        {
            const SGridBox& rBox = vecBoxes[static_cast<size_t>(i)];
            bool bInside = rPoint.myX >= rBox.myLeft && rPoint.myX <= rBox.myRight && rPoint.myY >= rBox.myTop && rPoint.myY <= rBox.myBottom;
            bool bListed = setCandidates.count(i) > 0;
            if(i % 23 == 0)
            {
                EXPECT_FALSE(bListed) << "item " << i << " was given nothing";
            }
            else if(i % 17 == 0)
            {
                EXPECT_TRUE(bListed) << "item " << i << " is always tested";
            }
            else if(bInside)
            {
                EXPECT_TRUE(bListed) << "item " << i << " holds (" << rPoint.myX << ", " << rPoint.myY << ")";
            }
        }
    }
    EXPECT_GT(iAnswered, static_cast<int>(vecPoints.size()) * 9 / 10) << "sparse boxes: the grid answers nearly everywhere";

    UIHitIndex::SCandidates candidates;
    EXPECT_FALSE(index.query(std::nanf(""), 0.0f, 0.0f, candidates)) << "a point that is not a number is left to the scan";
    EXPECT_FALSE(index.query(0.0f, 0.0f, 1e30f, candidates)) << "a tolerance over the whole grid is left to the scan";
}

TEST(HitIndexGridTest, MoreCandidatesThanAQueryHoldsAreLeftToTheScan)
{
    // Boxes piled on one spot: more than a query holds under the pile.
    UIHitIndex index;
    const int iItems = UIHitIndex::MaxCandidates + 40;
    index.beginBuild(iItems, 0.0f, 0.0f);
    for(int i = 0; i < iItems; i++)
        index.addBox(i, static_cast<float>(i % 5), 0.0f, 10.0f + static_cast<float>(i % 5), 10.0f);
    index.addBox(iItems, 500.0f, 500.0f, 510.0f, 510.0f);
    index.finishBuild();
    UIHitIndex::SCandidates candidates;
    EXPECT_FALSE(index.query(7.0f, 5.0f, 0.0f, candidates));
    ASSERT_TRUE(index.query(505.0f, 505.0f, 0.0f, candidates));
    EXPECT_EQ(candidates.myCount, 1);
    EXPECT_EQ(candidates.myItems[0], iItems);
}

// --- The example's pages ---------------------------------------------------------

class HitIndexExampleTest : public HitIndexTest
{
protected:
    void SetUp() override
    {
        HitIndexTest::SetUp();
        ASSERT_TRUE(VeltoCore::ResourceManager::getInstance()->setCollectionSource(
            ResourceFonts, VELTO_FIXTURES_DIR "/../../examples/data/ResourceFonts.xml", VeltoCore::FileSourceFullPath));
    }
    void TearDown() override
    {
        HitIndexTest::TearDown();
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(ResourceFonts, "ResourceFonts.xml", VeltoCore::FileSourceAppData);
    }

    static int exampleCollection()
    {
        static int theId = VeltoCore::ResourceManager::getInstance()->addCollection(
            VELTO_FIXTURES_DIR "/../../examples/data/ResourceUIElements.xml", false, VeltoCore::CollectionRoleUI, nullptr);
        return theId;
    }
};

TEST_F(HitIndexExampleTest, EveryLayerOfTheExampleAnswersAsThePlainScan)
{
    // Every parent with children indexed, not only the large ones: each
    // page then goes through the index everywhere.
    UIHitIndex::setMinIndexedItems(1);
    auto pOwned = std::make_unique<Window>(800, 600, true);
    Window* pWindow = pOwned.get();
    myWindows.push_back(std::move(pOwned));
    pWindow->finishPrelimInit(exampleCollection(), nullptr);
    pWindow->onWindowSizeChanged(800, 600);
    UIPlane* pPlane = pWindow->getUIPlane();

    std::vector<UIElement*> vecAll;
    pPlane->getAllElements(vecAll);
    std::set<std::string> setLayers;
    for(UIElement* pElement : vecAll)
        if(!pElement->getParent())
            setLayers.insert(pElement->getStringProp(PropertyLayer));
    ASSERT_GE(setLayers.size(), 12u) << "the example's layers";
    pPlane->showUI("backdrop", true, nullptr, nullptr, VeltoCore::PropertyNone);
    pPlane->showUI("menubar", true, nullptr, nullptr, VeltoCore::PropertyNone);
    tick(pWindow, 2);

    int iLayersHit = 0;
    for(const std::string& strLayer : setLayers)
    {
        if(strLayer == "backdrop" || strLayer == "menubar")
            continue;
        pPlane->showUI(strLayer.c_str(), false, nullptr, nullptr, VeltoCore::PropertyNone);
        // Halfway through the show (children sliding in), then settled.
        tick(pWindow, 3);
        expectSameAnswers(pWindow, strLayer + " showing", 37.0f, 7);
        tick(pWindow, 40);
        int iBefore = expectSameAnswers(pWindow, strLayer + " shown", 17.0f, 11);
        EXPECT_GT(lastAnsweredQueries, 0u) << strLayer << ": the index answered nothing";
        if(iBefore > 0)
            iLayersHit++;
        pPlane->hideUI(strLayer.c_str(), false, 0.0f);
        tick(pWindow, 2);
        expectSameAnswers(pWindow, strLayer + " hiding", 37.0f, 13);
        tick(pWindow, 40);
    }
    EXPECT_GE(iLayersHit, 10) << "the backdrop alone covers the window: every layer hits something";
}

// --- A scene that changes -----------------------------------------------------------

// A frame holding 80 overlapping tiles in a grid (each with a label inside;
// every fifth slides in from below when shown) and, in the same layer, 40
// top-level cards: the frame's children and the
// stage of the cards are indexed at the default size.
class HitIndexSceneTest : public HitIndexTest
{
protected:
    int sceneCollection()
    {
        const std::string strPath = myFolder.path() + "/hitscene.xml";
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <static id=\"frame\" PropertyLayer=\"main\" PropertyZIndex=\"1\" PropertyY=\"-60\" PropertyWidth=\"760\" PropertyHeight=\"420\">\n";
        for(int i = 0; i < 80; i++)
            file << "    <static id=\"tile" << i << "\" PropertyX=\"" << -340 + 70 * (i % 10) + (i % 3) * 7 << "\" PropertyY=\""
                 << -180 + 50 * (i / 10) + (i % 2) * 9 << "\" PropertyWidth=\"" << 64 + (i % 4) * 6 << "\" PropertyHeight=\"46\""
                 << " PropertyTransitionTime=\"0.5\"" << (i % 5 == 0 ? " PropertyOffPosY=\"260\"" : "") << ">\n      <static id=\"label" << i
                 << "\" PropertyY=\"8\" PropertyWidth=\"40\" PropertyHeight=\"14\"/>\n    </static>\n";
        file << "  </static>\n";
        for(int i = 0; i < 40; i++)
            file << "  <static id=\"card" << i << "\" PropertyLayer=\"main\" PropertyX=\"" << -370 + 19 * i << "\" PropertyY=\""
                 << 200 + (i % 5) * 17 << "\" PropertyWidth=\"36\" PropertyHeight=\"30\"/>\n";
        file << "  <static id=\"proto\" PropertyLayer=\"protos\" PropertyWidth=\"90\" PropertyHeight=\"70\"/>\n";
        file << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    Window* sceneWindow()
    {
        auto pOwned = std::make_unique<Window>(800, 600, true);
        Window* pWindow = pOwned.get();
        myWindows.push_back(std::move(pOwned));
        pWindow->finishPrelimInit(sceneCollection(), nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        pWindow->getUIPlane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
        tick(pWindow, 3);
        return pWindow;
    }

    // A property written as application code writes one.
    static void setNum(UIElement* pElement, int iProperty, float fValue)
    {
        pElement->setNumProp(iProperty, fValue);
        pElement->onPropertyChanged(iProperty);
    }

    TextureFolder myFolder;
};

} // namespace

TEST_F(HitIndexSceneTest, AnswersFollowEveryChangeOfTheChildren)
{
    Window* pWindow = sceneWindow();
    UIPlane* pPlane = pWindow->getUIPlane();
    UIElement* pFrame = element("frame");
    ASSERT_NE(pFrame, nullptr);
    auto tile = [&](int i) { return element(("tile" + std::to_string(i)).c_str()); };

    EXPECT_GT(expectSameAnswers(pWindow, "settled"), 1000);
    EXPECT_GT(lastAnsweredQueries, 0u) << "the indexes answered nothing";

    // Near the top of the child order, moved over other tiles.
    setNum(tile(78), PropertyX, -250.0f);
    setNum(tile(78), PropertyY, -120.0f);
    expectSameAnswers(pWindow, "a tile moved");
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a tile moved, a frame later");

    // Layout writes a position and resets only the position cache.
    tile(46)->setNumProp(PropertyY, tile(46)->getNumProp(PropertyY) - 31.0f);
    tile(46)->resetPosCache(false);
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a tile placed by layout");

    setNum(tile(12), PropertyWidth, 150.0f);
    expectSameAnswers(pWindow, "a tile widened");
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a tile widened, a frame later");

    pFrame->parentExistingNode(tile(79), 0);
    pFrame->parentExistingNode(tile(0), -1);
    expectSameAnswers(pWindow, "the first and the last tile swapped places in the order");

    ASSERT_NE(pPlane->addNewElement("proto", pFrame, 30, "added"), nullptr);
    expectSameAnswers(pWindow, "a tile added");
    tick(pWindow, 2);
    expectSameAnswers(pWindow, "a tile added, two frames later");

    pPlane->deleteElement(tile(33));
    expectSameAnswers(pWindow, "a tile deleted");
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a tile deleted, a frame later");

    // Taken out without being deleted, then given to another parent.
    UIElement* pMoved = tile(50);
    pFrame->deleteChild(pMoved, false);
    expectSameAnswers(pWindow, "a tile taken out");
    tile(51)->parentExistingNode(pMoved, -1);
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a tile taken out and given to another tile");

    // Hidden and shown again halfway through its transitions.
    tile(20)->hide(false, nullptr, 0, 0.0f);
    tick(pWindow, 2);
    expectSameAnswers(pWindow, "a tile hiding");
    tick(pWindow, 40);
    expectSameAnswers(pWindow, "a tile hidden");
    tile(20)->show(false, nullptr, 0, false);
    tick(pWindow, 3);
    expectSameAnswers(pWindow, "a tile showing");
    tile(20)->hide(false, nullptr, 0, 0.0f);
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a tile hiding while it was showing");
    tile(20)->show(true, nullptr, 0, false);
    expectSameAnswers(pWindow, "a tile shown at once");

    tile(25)->applyEffect(metShake, 0.3f);
    for(int i = 0; i < 6; i++)
    {
        tick(pWindow, 1);
        expectSameAnswers(pWindow, "a tile shaking, frame " + std::to_string(i), 17.0f, 20 + static_cast<unsigned>(i));
    }
    tick(pWindow, 40);
    expectSameAnswers(pWindow, "a tile that shook");

    pFrame->setExtraScrollOffset(17.0f, -23.0f, false);
    expectSameAnswers(pWindow, "the frame scrolled");
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "the frame scrolled, a frame later");

    setNum(pFrame, PropertyScale, 0.8f);
    setNum(pFrame, PropertyX, 30.0f);
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "the frame moved and scaled");

    tile(60)->setIsVisible(false);
    expectSameAnswers(pWindow, "a tile made invisible");
    // Indexed again while the tile is invisible (another tile moved).
    setNum(tile(70), PropertyY, 150.0f);
    expectSameAnswers(pWindow, "another tile moved while one is invisible");
    tile(60)->setIsVisible(true);
    expectSameAnswers(pWindow, "a tile made visible again");
}

// Pass-through written by application code, with no cache reset after it:
// the next hit test answers as for an element loaded with that value (its
// children, else whatever is behind it), through the indexes and through
// the plain scan alike.
TEST_F(HitIndexSceneTest, PassThroughWrittenAtRunTimeCountsAtTheNextHitTest)
{
    Window* pWindow = sceneWindow();
    UIPlane* pPlane = pWindow->getUIPlane();
    UIElement* pTile = element("tile34");
    ASSERT_NE(pTile, nullptr);
    // Inside the tile, beside its label.
    VeltoCore::TRect2D<float> rect;
    pTile->getGlobalRectangle(rect);
    const float fX = rect.x + 3.0f;
    const float fY = rect.y + 3.0f;
    ASSERT_EQ(hitAnswerAt(pPlane, fX, fY).myGlide, pTile);
    // Its label is not at the point: passing the pointer on, the tile
    // answers as if it were not there (a neighbour it overlaps, or the
    // frame).
    pTile->setIsVisible(false);
    UIElement* pBehind = hitAnswerAt(pPlane, fX, fY).myGlide;
    pTile->setIsVisible(true);
    ASSERT_NE(pBehind, pTile);

    using Item = VeltoCore::TResourceItem<int, int>;
    using FnWrite = std::function<void(UIElement*, bool)>;
    // What the tile falls back on, and an item between it and the tile.
    Item* pDefinition = pTile->getOwnDefinition();
    ASSERT_NE(pDefinition, nullptr);
    ASSERT_EQ(pTile->getFallbackItem(), pDefinition);
    Item link("static");
    ASSERT_TRUE(link.setFallbackItem(pDefinition));
    // Many values at once: a copy of the tile's own values with the one
    // changed, copied or merged over them.
    auto copiedOver = [](UIElement* p, bool b) {
        Item copy("static");
        copy.copyResourcesFrom(p, false, nullptr, false);
        copy.setBoolProp(PropertyIsPassthrough, b);
        p->copyResourcesFrom(&copy, false, nullptr, false);
    };
    auto mergedIn = [](UIElement* p, bool b) {
        Item source("static");
        source.setBoolProp(PropertyIsPassthrough, b);
        p->mergeResourcesFrom(&source, nullptr);
    };
    struct SCase
    {
        const char* myName;
        FnWrite mySet;
        FnWrite myClear;
    };
    const SCase cases[] = {
        { "a bool", [](UIElement* p, bool b) { p->setBoolProp(PropertyIsPassthrough, b); },
          [](UIElement* p, bool b) { p->setBoolProp(PropertyIsPassthrough, b); } },
        { "a number", [](UIElement* p, bool b) { p->setNumProp(PropertyIsPassthrough, b ? 1.0f : 0.0f); },
          [](UIElement* p, bool b) { p->setNumProp(PropertyIsPassthrough, b ? 1.0f : 0.0f); } },
        { "text in the resource format", [](UIElement* p, bool b) { p->setFromString(PropertyIsPassthrough, b ? "true" : "false"); },
          [](UIElement* p, bool b) { p->setFromString(PropertyIsPassthrough, b ? "true" : "false"); } },
        { "a value copied in",
          [](UIElement* p, bool b) {
              VeltoCore::ResourceValue value;
              value.setBool(b);
              p->setProperty(PropertyIsPassthrough, value);
          },
          [](UIElement* p, bool b) {
              VeltoCore::ResourceValue value;
              value.setBool(b);
              p->setProperty(PropertyIsPassthrough, value);
          } },
        { "the name mapped, then removed",
          [](UIElement* p, bool b) { p->setBoolProp(VeltoCore::PropertyMapper::getInstance().mapProperty("PropertyIsPassthrough"), b); },
          [](UIElement* p, bool) { p->removeProperty(PropertyIsPassthrough); } },
        { "through a property pointer, then every change dropped",
          [](UIElement* p, bool b) {
              p->ensureOwnProperty(PropertyIsPassthrough)->setBool(b);
              p->notePropertyWritten(PropertyIsPassthrough);
          },
          [](UIElement* p, bool) { p->clearModifiedProps(); } },
        { "copied over its own values", copiedOver, copiedOver },
        { "merged in", mergedIn, mergedIn },
        { "written on the definition it falls back on, then removed there",
          [pDefinition](UIElement* p, bool b) {
              p->removeProperty(PropertyIsPassthrough);
              pDefinition->setBoolProp(PropertyIsPassthrough, b);
          },
          [pDefinition](UIElement*, bool) { pDefinition->removeProperty(PropertyIsPassthrough); } },
        { "held by a new fallback item, then the old one back",
          [&link](UIElement* p, bool b) {
              p->removeProperty(PropertyIsPassthrough);
              link.setBoolProp(PropertyIsPassthrough, b);
              p->setFallbackItem(&link);
          },
          [pDefinition](UIElement* p, bool) { p->setFallbackItem(pDefinition); } },
    };
    for(const SCase& rCase : cases)
    {
        rCase.mySet(pTile, true);
        EXPECT_TRUE(pTile->getIsPassthrough()) << rCase.myName;
        EXPECT_EQ(hitAnswerAt(pPlane, fX, fY).myGlide, pBehind) << rCase.myName << ": the tile passes the pointer on";
        expectSameAnswers(pWindow, std::string("pass-through set as ") + rCase.myName);
        rCase.myClear(pTile, false);
        EXPECT_FALSE(pTile->getIsPassthrough()) << rCase.myName;
        EXPECT_EQ(hitAnswerAt(pPlane, fX, fY).myGlide, pTile) << rCase.myName << ": hit again";
        expectSameAnswers(pWindow, std::string("pass-through cleared as ") + rCase.myName);
    }

    // A top-level element: the press goes on to whatever is behind it.
    // The last card: drawn over its neighbours.
    UIElement* pCard = element("card39");
    pCard->getGlobalRectangle(rect);
    const float fCardX = rect.x + rect.width * 0.5f;
    const float fCardY = rect.y + rect.height * 0.5f;
    ASSERT_EQ(hitAnswerAt(pPlane, fCardX, fCardY).myTouch, pCard);
    pCard->setBoolProp(PropertyIsPassthrough, true);
    EXPECT_NE(hitAnswerAt(pPlane, fCardX, fCardY).myTouch, pCard);
    expectSameAnswers(pWindow, "a top-level element passing the pointer on");
    pCard->setBoolProp(PropertyIsPassthrough, false);
    EXPECT_EQ(hitAnswerAt(pPlane, fCardX, fCardY).myTouch, pCard);
}

// The count of dropdown parts lets hit tests skip looking for open
// dropdowns; an element made a dropdown part at run time counts at once.
TEST_F(HitIndexSceneTest, ADropdownPartWrittenAtRunTimeIsCounted)
{
    sceneWindow();
    UIElement* pTile = element("tile5");
    const int iBefore = UIElement::getNumDropdownParts();
    pTile->setBoolProp(PropertyIsDropdownPart, true);
    EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore + 1);
    pTile->removeProperty(PropertyIsDropdownPart);
    EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore);
    // Merged in with other values.
    VeltoCore::TResourceItem<int, int> source("static");
    source.setBoolProp(PropertyIsDropdownPart, true);
    pTile->mergeResourcesFrom(&source, nullptr);
    EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore + 1);
    pTile->removeProperty(PropertyIsDropdownPart);
    EXPECT_EQ(UIElement::getNumDropdownParts(), iBefore);
}

TEST_F(HitIndexSceneTest, AnswersFollowEveryChangeOfTheTopLevelElements)
{
    Window* pWindow = sceneWindow();
    UIPlane* pPlane = pWindow->getUIPlane();
    auto card = [&](int i) { return element(("card" + std::to_string(i)).c_str()); };

    expectSameAnswers(pWindow, "settled");
    EXPECT_GT(lastAnsweredQueries, 0u);

    // To the top edge of the window, above the frame.
    setNum(card(7), PropertyX, 300.0f);
    setNum(card(7), PropertyY, -285.0f);
    expectSameAnswers(pWindow, "a card moved");

    pPlane->deleteElement(card(9));
    expectSameAnswers(pWindow, "a card deleted");
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a card deleted, a frame later");

    card(11)->hide(false, nullptr, 0, 0.0f);
    tick(pWindow, 2);
    expectSameAnswers(pWindow, "a card hiding");

    card(13)->applyEffect(metShake, 0.2f);
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "a card shaking");

    pWindow->onWindowSizeChanged(900, 640);
    expectSameAnswers(pWindow, "the window resized");
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "the window resized, a frame later");

    // A layer shown over the cards: the topmost element comes from it.
    UIElement* pProto = pPlane->createAndAddUIElement("proto");
    ASSERT_NE(pProto, nullptr);
    pPlane->showUI("protos", true, nullptr, nullptr, VeltoCore::PropertyNone);
    tick(pWindow, 1);
    expectSameAnswers(pWindow, "another layer shown");
}

TEST_F(HitIndexSceneTest, AChildWhoseHitReachesOutsideItsBoxIsAskedEverywhere)
{
    Application::getInstance()->getUIAllocator()->registerConstructor("reachingTile", &ReachingTile::allocateSelf);
    const std::string strPath = myFolder.path() + "/reaching.xml";
    {
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <_defaults for=\"reaching\" PropertyElemType=\"reachingTile\"/>\n"
             << "  <static id=\"frame\" PropertyLayer=\"main\" PropertyWidth=\"760\" PropertyHeight=\"500\">\n"
             << "    <reaching id=\"reacher\" PropertyX=\"-300\" PropertyY=\"100\" PropertyWidth=\"60\" PropertyHeight=\"30\"/>\n";
        for(int i = 0; i < 40; i++)
            file << "    <static id=\"tile" << i << "\" PropertyX=\"" << -360 + 18 * i << "\" PropertyY=\"-150\" PropertyWidth=\"16\" PropertyHeight=\"40\"/>\n";
        file << "  </static>\n</resources>\n";
    }
    auto pOwned = std::make_unique<Window>(800, 600, true);
    Window* pWindow = pOwned.get();
    myWindows.push_back(std::move(pOwned));
    pWindow->finishPrelimInit(
        VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr), nullptr);
    pWindow->onWindowSizeChanged(800, 600);
    pWindow->getUIPlane()->showUI("main", true, nullptr, nullptr, VeltoCore::PropertyNone);
    tick(pWindow, 3);
    UIElement* pReacher = element("reacher");
    ASSERT_NE(dynamic_cast<ReachingTile*>(pReacher), nullptr);

    // 20 pixels under its box: only its reach is there.
    VeltoCore::TRect2D<float> rect;
    pReacher->getGlobalRectangle(rect);
    const float fX = rect.x + rect.width * 0.5f;
    const float fY = rect.y + rect.height + 20.0f;
    UIHitIndex::setIsPlainScanForced(true);
    EXPECT_EQ(hitAnswerAt(pWindow->getUIPlane(), fX, fY).myGlide, pReacher);
    UIHitIndex::setIsPlainScanForced(false);
    EXPECT_EQ(hitAnswerAt(pWindow->getUIPlane(), fX, fY).myGlide, pReacher);
    expectSameAnswers(pWindow, "a child that reaches outside its box");
    EXPECT_GT(lastAnsweredQueries, 0u) << "the frame's index answered nothing";
}
