// Ticks that pass over elements with nothing to do. The same scene runs tick
// by tick twice, once with idle subtrees skipped and once with every element
// walked, and every observable state must agree at every tick; an idle
// subtree is not visited at all, work started in it brings the tick back to
// it, and a class with a tick of its own is ticked at every tick.

#include "StandardUITestSupport.h"

#include <cstdio>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "StandardUI/UIRichTextElement.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIAllocator.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// A plain element that counts what happens to it. It declares its tick the
// element's own (it only counts visits), so it may be skipped when idle.
class TickProbe : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateProbe(UIPlane* pPlane) { return new TickProbe(pPlane); }
    const std::type_info& getPlainTickClass() const override { return typeid(TickProbe); }
    void onTimerTick(int64_t iTick) override
    {
        myVisits++;
        UIElement::onTimerTick(iTick);
    }
    void onFinishShowing() override { myFinishShowing++; }
    void onFinishHiding() override
    {
        myFinishHiding++;
        UIElement::onFinishHiding();
    }
    // Told at the end of a show or hide it was given as the callback of.
    void animationOver(AnimatedValue* pValue, std::string* pCallbackData) override
    {
        myAnimationsOver++;
        UIElement::animationOver(pValue, pCallbackData);
    }
    int myVisits = 0;
    int myFinishShowing = 0;
    int myFinishHiding = 0;
    int myAnimationsOver = 0;
};

// What an application derives: its tick is its own, so it is never skipped.
class AppTicker : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateTicker(UIPlane* pPlane) { return new AppTicker(pPlane); }
    void onTimerTick(int64_t iTick) override
    {
        myVisits++;
        UIElement::onTimerTick(iTick);
    }
    int myVisits = 0;
};

class TickSkipEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Application::getInstance()->getUIAllocator()->registerConstructor("tickProbe", &TickProbe::allocateProbe);
        Application::getInstance()->getUIAllocator()->registerConstructor("appTicker", &AppTicker::allocateTicker);
    }
};
const ::testing::Environment* const g_pTickSkipEnvironment = ::testing::AddGlobalTestEnvironment(new TickSkipEnvironment());

const char* const g_pcsTickSkipIds[] = {"controls", "field", "glider", "quiet", "fader", "shaker", "leaf", "late", "pop"};

// Both runs start from the same clocks, so that anything read from a clock
// (the caret's blink among them) agrees.
void tickSkipResetClocks()
{
    Application* pApp = Application::getInstance();
    for(ClockType eClock : {ClockUniversal, ClockPausable, ClockUi})
        pApp->setClockValue(eClock, 1000);
}

class TickSkipTest : public ControlTest
{
protected:
    void TearDown() override
    {
        UIElement::setTicksEveryElement(false);
        ControlTest::TearDown();
    }

    void tick()
    {
        myWindows.back()->onTimerTickBegin();
        myWindows.back()->onTimerTickEnd();
    }

    TickProbe* probe(const char* pcsId) const { return dynamic_cast<TickProbe*>(element(pcsId)); }

    // One line of everything that can be seen of the scene now. Read
    // without advancing anything: a read of an animated value runs its end
    // step (its callback, a show's or a hide's end), which is the work a
    // tick must do; an observer that did it would hide a skipped tick.
    std::string observe()
    {
        std::string strLine;
        char acPart[256];
        for(const char* pcsId : g_pcsTickSkipIds)
        {
            UIElement* pElement = element(pcsId);
            VeltoCore::SVector2D svPos;
            float fOpacity = 0.0f;
            float fScale = 0.0f;
            pElement->peekLocalPosition(svPos, &fOpacity, &fScale);
            std::snprintf(acPart, sizeof(acPart), "%s p=%.5f hiding=%d visible=%d at=(%.3f,%.3f) o=%.4f s=%.4f", pcsId,
                          static_cast<double>(pElement->peekStateAnimProgress()), pElement->getIsHidingFlag() ? 1 : 0,
                          pElement->getIsVisibleCumulative() ? 1 : 0, static_cast<double>(svPos.x), static_cast<double>(svPos.y),
                          static_cast<double>(fOpacity), static_cast<double>(fScale));
            strLine += acPart;
            if(TickProbe* pProbe = dynamic_cast<TickProbe*>(pElement))
            {
                std::snprintf(acPart, sizeof(acPart), " shown=%d hidden=%d over=%d", pProbe->myFinishShowing, pProbe->myFinishHiding,
                              pProbe->myAnimationsOver);
                strLine += acPart;
            }
            strLine += "; ";
        }
        auto* pSlider = dynamic_cast<UISliderElement*>(element("glider"));
        std::snprintf(acPart, sizeof(acPart), "slider=%.5f caret=%.4f popShown=%d motion=%d",
                      static_cast<double>(pSlider->peekValue()),
                      static_cast<double>(dynamic_cast<UITextFieldElement*>(element("field"))->peekCursorOpacity()),
                      plane()->getIsLayerShown("pop") ? 1 : 0, element("shaker")->getMotionEffect() ? 1 : 0);
        return strLine + acPart;
    }

    // The scene from a fresh window: shows, delayed shows (one that hides
    // itself, one alone in an idle subtree),
    // a motion effect, a slider glide, a caret, hides and shows of a child
    // and of the whole layer. One line per tick.
    std::vector<std::string> runScene(bool bEvery)
    {
        UIElement::setTicksEveryElement(bEvery);
        tickSkipResetClocks();
        Window* pWindow = makeWindow("tickskip.xml");
        std::vector<std::string> vecLines;
        for(int iTick = 0; iTick < 170; iTick++)
        {
            switch(iTick)
            {
            case 0: plane()->showUI("main", false, nullptr, nullptr, 4096); break;
            case 5: plane()->showUI("pop", false, nullptr, nullptr, 4096); break;
            case 12: element("shaker")->applyEffect(metGlow, 0.5f); break;
            case 15: dynamic_cast<UISliderElement*>(element("glider"))->setValueSafe(0.9f, true, nullptr, false); break;
            case 20: pWindow->setFocusElement(element("field"), false); break;
            case 45: element("fader")->hide(false, nullptr, 0, 0.0f); break;
            // A show that waits out its delay in a subtree with nothing else
            // to do, and tells its end to the element itself.
            case 55: element("late")->hide(true, nullptr, 0, 0.0f); break;
            case 60: element("late")->show(false, probe("late"), 0, false); break;
            case 70: element("fader")->show(false, nullptr, 0, false); break;
            case 100: plane()->hideUI("main", false, 0.0f); break;
            case 140: plane()->showUI("main", false, nullptr, nullptr, 4096); break;
            default: break;
            }
            tick();
            vecLines.push_back(observe());
        }
        UIElement::setTicksEveryElement(false);
        return vecLines;
    }
};
} // namespace

TEST_F(TickSkipTest, SkippingIdleElementsChangesNothingThatCanBeSeen)
{
    std::vector<std::string> vecSkipping = runScene(false);
    int iSkippingVisits = probe("leaf")->myVisits;
    std::vector<std::string> vecWalking = runScene(true);
    int iWalkingVisits = probe("leaf")->myVisits;
    ASSERT_EQ(vecSkipping.size(), vecWalking.size());
    for(size_t i = 0; i < vecSkipping.size(); i++)
        ASSERT_EQ(vecSkipping[i], vecWalking[i]) << "tick " << i;
    // The scene did what it was meant to: a glide, ends that were told, a
    // layer that hid itself.
    EXPECT_NE(vecWalking[14], vecWalking[40]);
    EXPECT_NE(vecWalking.back().find("slider=0.90000"), std::string::npos);
    EXPECT_GE(probe("fader")->myFinishShowing, 3);
    EXPECT_EQ(probe("quiet")->myFinishHiding, 1) << "the layer's hide ended";
    EXPECT_EQ(probe("pop")->myFinishHiding, 1) << "the time to live hid the layer";
    EXPECT_NE(vecWalking[75].find("late p=0.00000"), std::string::npos) << "waiting out its delay";
    EXPECT_NE(vecWalking[95].find("late p=1.00000"), std::string::npos);
    EXPECT_EQ(probe("late")->myFinishShowing, 3) << "twice with the layer, once at the end of the delayed show";
    EXPECT_EQ(probe("late")->myAnimationsOver, 1) << "the delayed show told its callback";
    // The same states, from fewer visits.
    EXPECT_EQ(iWalkingVisits, 160) << "every tick but the ten while the layer is fully hidden";
    EXPECT_LT(iSkippingVisits, iWalkingVisits / 2);
}

TEST_F(TickSkipTest, AnIdleSubtreeIsNotVisitedUntilWorkStartsInIt)
{
    tickSkipResetClocks();
    makeWindow("tickskip.xml");
    plane()->showUI("main", false, nullptr, nullptr, 4096);
    for(int i = 0; i < 60; i++)
        tick();
    TickProbe* pQuiet = probe("quiet");
    TickProbe* pFader = probe("fader");
    TickProbe* pLeaf = probe("leaf");
    EXPECT_FALSE(pQuiet->getNeedsTick());
    EXPECT_TRUE(element("controls")->getNeedsTick()) << "a text field and a slider tick on their own";

    struct SCase
    {
        const char* myName;
        bool myIsEvery;
        int myQuietVisits;
    };
    const SCase cases[] = {{"skipping", false, 0}, {"walking", true, 10}};
    for(const SCase& rCase : cases)
    {
        UIElement::setTicksEveryElement(rCase.myIsEvery);
        int iQuietBefore = pQuiet->myVisits;
        int iLeafBefore = pLeaf->myVisits;
        for(int i = 0; i < 10; i++)
            tick();
        EXPECT_EQ(pQuiet->myVisits - iQuietBefore, rCase.myQuietVisits) << rCase.myName;
        EXPECT_EQ(pLeaf->myVisits - iLeafBefore, rCase.myQuietVisits) << rCase.myName;
    }
    UIElement::setTicksEveryElement(false);

    // A hide deep in the idle subtree: its parent chain is ticked again until
    // the hide is over and told, the sibling subtree stays idle.
    int iLeafBefore = pLeaf->myVisits;
    int iFaderBefore = pFader->myVisits;
    pFader->hide(false, nullptr, 0, 0.0f);
    EXPECT_TRUE(pQuiet->getNeedsTick());
    for(int i = 0; i < 40; i++)
        tick();
    EXPECT_GT(pFader->myVisits - iFaderBefore, 20);
    EXPECT_EQ(pLeaf->myVisits, iLeafBefore);
    EXPECT_FALSE(pQuiet->getNeedsTick());
    int iFaderAfter = pFader->myVisits;
    int iShownBefore = pFader->myFinishShowing;
    pFader->show(false, nullptr, 0, false);
    for(int i = 0; i < 40; i++)
        tick();
    EXPECT_EQ(pFader->myFinishShowing, iShownBefore + 1) << "the show's end reached the element";
    EXPECT_GT(pFader->myVisits, iFaderAfter);
    EXPECT_FALSE(pQuiet->getNeedsTick());
}

TEST_F(TickSkipTest, AClassWithItsOwnTickIsTickedEveryTickAndSoAreNewChildren)
{
    tickSkipResetClocks();
    makeWindow("tickskip.xml");
    plane()->showUI("main", false, nullptr, nullptr, 4096);
    for(int i = 0; i < 60; i++)
        tick();
    ASSERT_FALSE(probe("quiet")->getNeedsTick());

    // A child of an idle element, made now, of a class an application
    // derives: the tick reaches it through its idle parent, every tick.
    UIElement* pShaker = element("shaker");
    UIElement* pChild = plane()->addNewElementFromText("<static id=\"appChild\" PropertyElemType=\"appTicker\"/>", pShaker);
    auto* pTicker = dynamic_cast<AppTicker*>(pChild);
    ASSERT_NE(pTicker, nullptr);
    EXPECT_TRUE(probe("quiet")->getNeedsTick());
    int iBefore = pTicker->myVisits;
    for(int i = 0; i < 10; i++)
        tick();
    EXPECT_EQ(pTicker->myVisits - iBefore, 10);
    EXPECT_TRUE(probe("quiet")->getNeedsTick());
}

// A child that joins an idle element through any of the ways a tree changes
// starts with work of its own: its new parent chain must know, or a later
// start of work below it (a shake of its child) stops at it and is never
// ticked. Each way, with idle subtrees skipped and with every element
// walked: the shake runs its course and ends, and the idle parent is
// ticked for it. A rich text's embedded elements and a table's cells are
// not in its child list: they are given their parent alone, and their
// holder, a class with a tick of its own, ticks them itself. Work below
// them must reach the tick as well.
TEST_F(TickSkipTest, WorkBelowAChildThatJoinedAnIdleElementIsTicked)
{
    using Item = VeltoCore::TResourceItem<int, int>;
    // A child "merged" with a child "grand" and below it "great", as a
    // definition holds them.
    auto fillSource = [](Item& rParent) {
        Item* pChild = rParent.addChild("static");
        pChild->setId("merged");
        pChild->setStringProp(PropertyElemType, "tickProbe");
        pChild->setNumProp(PropertyWidth, 20.0f);
        pChild->setNumProp(PropertyHeight, 20.0f);
        Item* pGrand = pChild->addChild("static");
        pGrand->setId("grand");
        pGrand->setStringProp(PropertyElemType, "tickProbe");
        pGrand->setNumProp(PropertyWidth, 10.0f);
        pGrand->setNumProp(PropertyHeight, 10.0f);
        Item* pGreat = pGrand->addChild("static");
        pGreat->setId("great");
        pGreat->setStringProp(PropertyElemType, "tickProbe");
        pGreat->setNumProp(PropertyWidth, 5.0f);
        pGreat->setNumProp(PropertyHeight, 5.0f);
    };
    struct SCase
    {
        const char* myName;
        // The element whose work is started afterwards.
        const char* myWorker;
        std::function<void(UIElement* pQuiet, Item& rSource)> myAttach;
        // Finds the worker where the plane's names do not reach (null: by
        // its id).
        std::function<UIElement*()> myFindWorker = nullptr;
    };
    // The child of the element a rich text "merged" embeds, and of the
    // first cell of a table "merged".
    auto findEmbeddedChild = [this]() -> UIElement* {
        auto* pRich = dynamic_cast<UIRichTextElement*>(element("merged"));
        UIElement* pEmbedded = pRich ? pRich->getObjectById("embeddedProbe") : nullptr;
        return pEmbedded ? pEmbedded->getChildElement(0) : nullptr;
    };
    auto findCellChild = [this]() -> UIElement* {
        auto* pTable = dynamic_cast<UITableElement*>(element("merged"));
        UITableCellElement* pCell = pTable ? pTable->getCell(0, 0, false) : nullptr;
        return pCell ? pCell->getChildElement(0) : nullptr;
    };
    const SCase cases[] = {
        { "merged in", "grand",
          [this](UIElement* pQuiet, Item& rSource) { pQuiet->mergeResourcesFrom(&rSource, plane()->getAllocator()); } },
        { "merged into an idle child with the same id", "great",
          [this](UIElement* pQuiet, Item& rSource) {
              // The source's child takes the id of an existing child: its
              // own child is what joins, below that idle child. The work
              // starts one level below the joined child, where a mark that
              // walks up stops at the joined child.
              rSource.getChild(0)->setId("shaker");
              pQuiet->mergeResourcesFrom(&rSource, plane()->getAllocator());
              rSource.getChild(0)->setId("merged");
          } },
        { "reloaded from a definition that gained the child", "grand",
          [this](UIElement* pQuiet, Item& rSource) {
              Item* pDefinition = pQuiet->getOwnDefinition();
              ASSERT_NE(pDefinition, nullptr);
              Item* pJoined = rSource.getChild(0);
              pDefinition->parentExistingNode(pJoined, -1);
              plane()->reloadAll();
              // The definition is shared with later windows: as it was.
              pDefinition->deleteChild(pJoined, true);
          } },
        { "copied in", "grand",
          [this](UIElement* pQuiet, Item& rSource) {
              rSource.setId("quiet");
              rSource.setStringProp(PropertyLayer, "main");
              rSource.setStringProp(PropertyElemType, "tickProbe");
              pQuiet->copyResourcesFrom(&rSource, true, plane()->getAllocator(), false);
          } },
        { "adopted from another parent at an index", "grand",
          [this](UIElement* pQuiet, Item&) {
              UIElement* pNew = plane()->addNewElementFromText(
                  "<static id=\"merged\" PropertyElemType=\"tickProbe\" PropertyWidth=\"20\" PropertyHeight=\"20\">"
                  "<static id=\"grand\" PropertyElemType=\"tickProbe\" PropertyWidth=\"10\" PropertyHeight=\"10\"/></static>",
                  element("controls"));
              ASSERT_NE(pNew, nullptr);
              pQuiet->parentExistingNode(pNew, 1);
          } },
        { "moved within its parent", "leaf",
          [this](UIElement* pQuiet, Item&) { pQuiet->parentExistingNode(element("shaker"), 0); } },
        { "embedded in a rich text", "embeddedChild",
          [this](UIElement* pQuiet, Item&) {
              auto* pRich = dynamic_cast<UIRichTextElement*>(plane()->addNewElementFromText(
                  "<richText id=\"merged\" PropertyElemType=\"richText\" PropertyWidth=\"100\" PropertyHeight=\"60\"/>", pQuiet));
              ASSERT_NE(pRich, nullptr);
              pRich->setText("line^{embeddedProbe}");
              ASSERT_NE(pRich->getObjectById("embeddedProbe"), nullptr);
          },
          findEmbeddedChild },
        { "a table's cell", "cellChild",
          [this](UIElement* pQuiet, Item&) {
              auto* pTable = dynamic_cast<UITableElement*>(plane()->addNewElementFromText(
                  "<table id=\"merged\" PropertyElemType=\"table\" PropertyWidth=\"100\" PropertyHeight=\"60\" PropertyNumColumns=\"1\" "
                  "PropertyCellTypes=\"['probeCell']\"/>",
                  pQuiet));
              ASSERT_NE(pTable, nullptr);
              ASSERT_NE(pTable->getCell(0, 0, true), nullptr);
          },
          findCellChild },
    };
    for(const SCase& rCase : cases)
    {
        for(bool bEvery : { false, true })
        {
            const std::string strWhat = std::string(rCase.myName) + (bEvery ? ", every element walked" : ", idle subtrees skipped");
            UIElement::setTicksEveryElement(false);
            tickSkipResetClocks();
            makeWindow("tickskip.xml");
            plane()->showUI("main", false, nullptr, nullptr, 4096);
            for(int i = 0; i < 60; i++)
                tick();
            TickProbe* pQuiet = probe("quiet");
            ASSERT_FALSE(pQuiet->getNeedsTick()) << strWhat;

            Item source("static");
            fillSource(source);
            rCase.myAttach(pQuiet, source);
            if(HasFatalFailure())
                return;
            plane()->insertIntoNamesMap(pQuiet, false);
            // Whatever the attach left to do is done before the shake.
            for(int i = 0; i < 5; i++)
                tick();
            UIElement* pWorker = rCase.myFindWorker ? rCase.myFindWorker() : element(rCase.myWorker);
            ASSERT_NE(pWorker, nullptr) << strWhat;
            // A cell's elements are given unique names: the id and a number.
            ASSERT_EQ(std::string(pWorker->getId()).rfind(rCase.myWorker, 0), 0u) << strWhat << ": " << pWorker->getId();

            UIElement::setTicksEveryElement(bEvery);
            const int iBefore = pQuiet->myVisits;
            pWorker->applyEffect(metShake, 0.5f);
            for(int i = 0; i < 200; i++)
                tick();
            EXPECT_EQ(pWorker->getMotionEffect(), nullptr) << strWhat << ": the shake never ended";
            if(bEvery)
                EXPECT_EQ(pQuiet->myVisits - iBefore, 200) << strWhat;
            else
                EXPECT_GT(pQuiet->myVisits - iBefore, 0) << strWhat;
        }
    }
}
