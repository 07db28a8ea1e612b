// Showing and hiding elements and layers on a driven clock: delays and the
// remaining fraction of a transition, hiding on clock 2, times to live,
// notifications and the element's own undo manager, exclusive groups,
// obscuring layers, clock 1 standing still behind a pausing layer, and
// slides.

#include "UITestSupport.h"

#include <algorithm>

#include "App/PropertyRegistry.h"
#include "UI/UIAllocator.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using VeltoTest::UITest;

namespace
{
// Counts its notifications and shows on clock 1.
class ShowProbe : public UIElement
{
public:
    using UIElement::UIElement;
    // Factory registered under "showProbe" by the test environment below, so elements of that type
    // in the XML are built as ShowProbe and the tests can dynamic_cast them back to read the
    // counters.
    static UIElement* allocateProbe(UIPlane* pPlane) { return new ShowProbe(pPlane); }
    // Puts the probe on ClockPausable. The first test checks that a show animates on this clock,
    // while a hide switches to ClockUi.
    ClockType getClockType() const override { return ClockPausable; }
    void onStartShowing() override
    {
        myStartShowing++;
        UIElement::onStartShowing();
    }
    void onFinishShowing() override { myFinishShowing++; }
    void onStartHiding() override
    {
        myStartHiding++;
        UIElement::onStartHiding();
    }
    void onFinishHiding() override
    {
        myFinishHiding++;
        UIElement::onFinishHiding();
    }
    // The tests read these counters directly to check how often each notification fired. An
    // interrupted or immediate hide must leave myFinishHiding unchanged.
    int myStartShowing = 0;
    int myFinishShowing = 0;
    int myStartHiding = 0;
    int myFinishHiding = 0;
};

class ShowProbeEnvironment : public ::testing::Environment
{
public:
    // Runs before any test, so every window made from showhide.xml can already build "showProbe"
    // elements.
    void SetUp() override { Application::getInstance()->getUIAllocator()->registerConstructor("showProbe", &ShowProbe::allocateProbe); }
};
// Registered during static initialisation, before the tests run. Google Test takes ownership of
// the environment object.
const ::testing::Environment* const g_pShowProbeEnvironment = ::testing::AddGlobalTestEnvironment(new ShowProbeEnvironment());

long long clockNow(ClockType eClock = ClockUi)
{
    // Defaults to ClockUi, the clock that keeps running while ClockPausable is held by a pausing
    // layer.
    return Application::getInstance()->getClockValue(eClock);
}

// Sets clocks 1 and 2 to the tick and ticks the plane with it.
void tickAt(UIPlane* pPlane, long long iTick)
{
    // Both clocks are set to the same tick, so elements on either clock and the plane's tick agree
    // on the time. Without this, the probe on ClockPausable would lag behind.
    Application::getInstance()->setClockValue(ClockUi, iTick);
    Application::getInstance()->setClockValue(ClockPausable, iTick);
    pPlane->onTimerTickBegin(iTick);
}

// Runs the window's ticks until the clock passes the tick.
void tickUntil(UIPlane* pPlane, long long iTick)
{
    // Steps one tick at a time from just past the UI clock, so no tick is skipped. For example,
    // now 100 and target 140 run ticks 101 to 140, which is 40 ticks. A target at or before now
    // runs none.
    for(long long i = clockNow() + 1; i <= iTick; i++)
        tickAt(pPlane, i);
}
} // namespace

TEST_F(UITest, ShowAndHideTakeTheirDelaysAndWhatIsLeftOfTheTransition)
{
    makeWindow("showhide.xml");
    UIElement* pTimed = element("timed");
    long long iNow = clockNow();
    pTimed->show(false, nullptr, 0, false);
    const AnimatedValue& rAnim = pTimed->getStateAnim();
    // With 60 ticks per second, the element's 0.5 s show delay becomes 30 ticks after the current
    // tick.
    EXPECT_EQ(rAnim.getStartTick() - iNow, 30) << "a delay of 0.5 s";
    EXPECT_EQ(rAnim.getEndTick() - rAnim.getStartTick(), 60) << "a full transition of 1 s";
    EXPECT_TRUE(pTimed->getIsAnimating()) << "waiting out the delay counts as animating";
    EXPECT_TRUE(pTimed->getIsBeingShown());

    struct SCase
    {
        const char* myId;
        bool myShow;
        float myFrom;
        long long myDelay;
        long long myLength;
    };
    // Each case starts at myFrom and expects only the remaining share of the 60-tick transition.
    // Showing from 0.25 leaves 0.75 × 60 = 45 ticks; hiding from 0.25 leaves 0.25 × 60 = 15. For
    // "hideNow", hiding has no delay, while showing from 0.75 still waits 30 ticks and runs 15.
    const SCase acCases[] = {
        { "timed", true, 0.25f, 30, 45 },   // the three quarters left
        { "timed", false, 0.25f, 30, 15 },  // hiding waits as long as showing
        { "hideNow", false, 0.25f, 0, 15 }, // PropertyTimeOffsetWhenHiding 0
        { "hideNow", true, 0.75f, 30, 15 },
    };
    for(const SCase& rCase : acCases)
    {
        UIElement* pElement = element(rCase.myId);
        // Places the progress at the case's starting point without animating, so the following
        // show or hide measures its length from there.
        pElement->getStateAnim().setNonAnimValue(rCase.myFrom);
        iNow = clockNow();
        if(rCase.myShow)
            pElement->show(false, nullptr, 0, false);
        else
            pElement->hide(false, nullptr, 0, 0.0f);
        const AnimatedValue& rValue = pElement->getStateAnim();
        EXPECT_EQ(rValue.getStartTick() - iNow, rCase.myDelay) << rCase.myId << (rCase.myShow ? " showing" : " hiding");
        EXPECT_EQ(rValue.getEndTick() - rValue.getStartTick(), rCase.myLength) << rCase.myId << (rCase.myShow ? " showing" : " hiding");
    }

    // An element on its own clock shows on it and hides on clock 2.
    UIElement* pProbe = element("probe");
    pProbe->show(false, nullptr, 0, false);
    EXPECT_EQ(pProbe->getStateAnim().getClock(), ClockPausable);
    // The extra 0.25 s given to hide becomes 15 ticks; the expected start of exactly 15 ticks
    // ahead counts it on top of the element's own hiding delay.
    pProbe->hide(false, nullptr, 0, 0.25f);
    // The hide has moved the animation onto ClockUi, which keeps running when ClockPausable stands
    // still.
    EXPECT_EQ(pProbe->getStateAnim().getClock(), ClockUi);
    EXPECT_EQ(pProbe->getStateAnim().getStartTick() - clockNow(), 15) << "the extra delay adds to the hiding delay";

    // Idle at the end already: nothing happens, not even a new time to live.
    UIElement* pTtl = element("ttl");
    // An immediate show lands the element at the end at once. The five ticks that follow make sure
    // it is idle before the second show.
    pTtl->show(true, nullptr, 0, false);
    long long iEnd = pTtl->getStateAnim().getEndTick();
    tickAt(plane(), clockNow() + 5);
    pTtl->show(false, nullptr, 0, false);
    // An unchanged end tick means the second show scheduled nothing, so no fresh time to live was
    // started either.
    EXPECT_EQ(pTtl->getStateAnim().getEndTick(), iEnd);
    pTtl->hide(true, nullptr, 0, 0.0f);
    iEnd = pTtl->getStateAnim().getEndTick();
    pTtl->hide(false, nullptr, 0, 0.0f);
    EXPECT_EQ(pTtl->getStateAnim().getEndTick(), iEnd);
    // A hide of an element that is already fully hidden does not set the hiding flag again.
    EXPECT_FALSE(pTtl->getIsHidingFlag());
}

TEST_F(UITest, TheLaterOfAShowAndAHideInOneTickWinsWithoutATransition)
{
    makeWindow("showhide.xml");
    // No transition time: the change completes at the next tick, and until
    // then the progress still reads where it started.
    UIElement* pElement = element("plainC");
    struct SCase
    {
        bool myFirstShow;
        float myExpected;
    };
    const SCase aCases[] = {
        {true, 0.0f},  // hidden, shown and hidden again: hidden
        {false, 1.0f}, // shown, hidden and shown again: shown
    };
    for(const SCase& rCase : aCases)
    {
        // Starts each case in the state opposite to the first request, so the first request would
        // change it and the second undoes it.
        pElement->getStateAnim().setNonAnimValue(rCase.myFirstShow ? 0.0f : 1.0f);
        tickAt(plane(), clockNow() + 1);
        if(rCase.myFirstShow)
        {
            pElement->show(false, nullptr, 0, false);
            pElement->hide(false, nullptr, 0, 0.0f);
        }
        else
        {
            pElement->hide(false, nullptr, 0, 0.0f);
            pElement->show(false, nullptr, 0, false);
        }
        // Without transition time, the outcome appears after one tick and matches the later
        // request.
        tickAt(plane(), clockNow() + 1);
        EXPECT_EQ(pElement->getStateAnimProgress(), rCase.myExpected) << (rCase.myFirstShow ? "show, hide" : "hide, show");
        // Ten more ticks check that no trace of the earlier request completes afterwards.
        tickAt(plane(), clockNow() + 10);
        EXPECT_EQ(pElement->getStateAnimProgress(), rCase.myExpected) << (rCase.myFirstShow ? "show, hide" : "hide, show");
    }
}

TEST_F(UITest, AShowThatInterruptsAHideEndsTheHiding)
{
    makeWindow("showhide.xml");
    auto* pProbe = dynamic_cast<ShowProbe*>(element("probe"));
    ASSERT_NE(pProbe, nullptr);
    UIElement* pFollower = element("follower");
    plane()->showUI("probe", false, nullptr, nullptr, VeltoCore::PropertyNone);
    // Forty ticks give the show enough time to end before the hide starts.
    tickUntil(plane(), clockNow() + 40);
    plane()->hideUI("probe", false, 0.0f);
    tickUntil(plane(), clockNow() + 10);
    ASSERT_TRUE(pProbe->getIsHidingFlag());
    ASSERT_TRUE(pFollower->getIsHidingFlag());

    // The show arrives ten ticks into the hide, while both the probe and its follower still carry
    // the hiding flag.
    plane()->showUI("probe", false, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_FALSE(pProbe->getIsHidingFlag());
    EXPECT_FALSE(pFollower->getIsHidingFlag()) << "the child shown with its parent comes back too";
    tickUntil(plane(), clockNow() + 40);
    EXPECT_FLOAT_EQ(pProbe->getStateAnimProgress(), 1.0f);
    // The hide never ended on its own, so onFinishHiding must not have been counted when the show
    // took over.
    EXPECT_EQ(pProbe->myFinishHiding, 0);

    // An immediate hide reports no end of hiding; the interrupted hide must
    // not be reported in its place.
    plane()->hideUI("probe", true, 0.0f);
    tickUntil(plane(), clockNow() + 5);
    EXPECT_EQ(pProbe->myFinishHiding, 0);
}

TEST_F(UITest, TheBlendedPositionFollowsAShowOrHideInTheSameTick)
{
    makeWindow("showhide.xml");
    UIElement* pBlend = element("blend");
    // Reads the local x position and the blended opacity together, as one tick's draw would see
    // them.
    auto localOf = [&](float& rOpacity) {
        VeltoCore::SVector2D svPos;
        pBlend->getLocalPosition(svPos, &rOpacity, nullptr);
        return svPos.x;
    };
    // Starts at -1 so that a call failing to write the opacity cannot pass the checks for 0 or 1.
    float fOpacity = -1.0f;
    tickAt(plane(), clockNow() + 1);
    EXPECT_FLOAT_EQ(localOf(fOpacity), 200.0f) << "hidden: at the off-out position";
    EXPECT_FLOAT_EQ(fOpacity, 0.0f);

    // Read, then changed within the tick: the next read sees the change.
    pBlend->show(true, nullptr, 0, false);
    EXPECT_FLOAT_EQ(localOf(fOpacity), 100.0f) << "an immediate show";
    EXPECT_FLOAT_EQ(fOpacity, 1.0f);

    pBlend->hide(false, nullptr, 0, 0.0f);
    tickUntil(plane(), clockNow() + 30);
    // After 30 of the 60 hiding ticks, progress is 0.5, so x lies halfway between the normal 100
    // and the off-out 200, which is 150.
    EXPECT_FLOAT_EQ(localOf(fOpacity), 150.0f) << "halfway out, towards the off-out position";
    pBlend->show(false, nullptr, 0, false);
    // The show in the same tick keeps the opacity at 0.5 but blends the position from the off
    // position instead of the off-out one.
    EXPECT_FLOAT_EQ(localOf(fOpacity), 50.0f) << "coming back from the off position";
    EXPECT_FLOAT_EQ(fOpacity, 0.5f);
    pBlend->hide(true, nullptr, 0, 0.0f);
    EXPECT_FLOAT_EQ(localOf(fOpacity), 200.0f) << "an immediate hide";
    EXPECT_FLOAT_EQ(fOpacity, 0.0f);
}

TEST_F(UITest, RawPositionsAnswerTheOffStatesOrTheNormalOneWithout)
{
    makeWindow("showhide.xml");
    // An element whose definition has no off states of its own.
    UIElement* pBlend = element("timed");
    struct SRaw
    {
        VeltoCore::SVector2D myOff, myNormal, myOffOut;
        float myOffScale = 0.0f, myNormalScale = 0.0f, myOffOutScale = 0.0f;
    };
    auto rawOf = [&]() {
        SRaw raw;
        pBlend->getRawPositions(raw.myOff, raw.myNormal, raw.myOffOut, raw.myOffScale, raw.myNormalScale, raw.myOffOutScale);
        return raw;
    };
    pBlend->setNumProp(PropertyX, 10.0f);
    pBlend->setNumProp(PropertyY, 20.0f);
    pBlend->setNumProp(PropertyScale, 2.0f);
    pBlend->setNumProp(PropertyOffPosX, 30.0f);
    pBlend->setNumProp(PropertyOffScale, 0.5f);
    pBlend->setNumProp(PropertyOffOutPosX, 40.0f);
    pBlend->setNumProp(PropertyOffOutPosY, 50.0f);
    // Positions are cached, so the cache must be reset after the properties change; otherwise the
    // reads below would return the old values.
    pBlend->resetPosCache(false);
    SRaw raw = rawOf();
    EXPECT_FLOAT_EQ(raw.myNormal.x, 10.0f);
    EXPECT_FLOAT_EQ(raw.myNormalScale, 2.0f);
    EXPECT_FLOAT_EQ(raw.myOff.x, 30.0f);
    EXPECT_FLOAT_EQ(raw.myOff.y, 20.0f) << "an off position without y keeps the normal y";
    EXPECT_FLOAT_EQ(raw.myOffScale, 0.5f);
    EXPECT_FLOAT_EQ(raw.myOffOut.x, 40.0f);
    EXPECT_FLOAT_EQ(raw.myOffOut.y, 50.0f);
    EXPECT_FLOAT_EQ(raw.myOffOutScale, 0.5f) << "the off-out scale defaults to the off scale";

    // Without off properties both off states are the normal position at
    // scale 1, whatever the normal scale, and stay so after a reset.
    for(int iProperty : {PropertyOffPosX, PropertyOffPosY, PropertyOffScale, PropertyOffOutPosX, PropertyOffOutPosY, PropertyOffOutScale})
        pBlend->removeProperty(iProperty);
    // Reads twice, each after a reset, so the fallback values hold on a cache rebuilt a second
    // time, not only on the first build.
    for(int iRead = 0; iRead < 2; iRead++)
    {
        pBlend->resetPosCache(false);
        raw = rawOf();
        EXPECT_FLOAT_EQ(raw.myOff.x, 10.0f);
        EXPECT_FLOAT_EQ(raw.myOff.y, 20.0f);
        EXPECT_FLOAT_EQ(raw.myOffOut.x, 10.0f);
        EXPECT_FLOAT_EQ(raw.myOffOut.y, 20.0f);
        EXPECT_FLOAT_EQ(raw.myOffScale, 1.0f);
        EXPECT_FLOAT_EQ(raw.myOffOutScale, 1.0f);
        EXPECT_FLOAT_EQ(raw.myNormalScale, 2.0f);
    }
}

TEST_F(UITest, ATimeToLiveHidesTheLayerAfterTheTransitionAndTheTime)
{
    makeWindow("showhide.xml");
    long long iStart = clockNow();
    plane()->showUI("ttl", false, nullptr, nullptr, VeltoCore::PropertyNone);
    // The 1 s transition (60 ticks) plus 3 s to live (180 ticks) make 240 ticks, so at tick 239
    // the layer must still be shown.
    tickUntil(plane(), iStart + 239);
    EXPECT_TRUE(plane()->getIsLayerShown("ttl")) << "3 s to live after a 1 s transition";
    tickAt(plane(), iStart + 240);
    EXPECT_FALSE(plane()->getIsLayerShown("ttl"));
    EXPECT_TRUE(element("ttl")->getIsBeingHidden());
}

TEST_F(UITest, NotificationsAndTheOwnUndoManagerFollowShowingAndHiding)
{
    Window* pWindow = makeWindow("showhide.xml");
    auto* pProbe = dynamic_cast<ShowProbe*>(element("probe"));
    ASSERT_NE(pProbe, nullptr);
    UIElement* pFollower = element("follower");
    UIElement* pStill = element("still");
    // True only when a last override undo manager exists and its owner is the given element, which
    // identifies whose manager is on top.
    auto ownManagerOf = [&](UIElement* pElement) {
        UndoManager* pLast = pWindow->getLastOverrideUndoManager();
        return pLast && pLast->getOwnerElement() == pElement;
    };

    // Shows "other" first, so its manager lies beneath the probe's and can show which manager a
    // later hide removes.
    plane()->showUI("other", true, nullptr, nullptr, VeltoCore::PropertyNone);
    ASSERT_TRUE(ownManagerOf(element("other")));
    long long iStart = clockNow();
    plane()->showUI("probe", false, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_EQ(pProbe->myStartShowing, 1);
    EXPECT_TRUE(ownManagerOf(pProbe));
    // A show during the show starts nothing new and pushes no second manager.
    pProbe->show(false, nullptr, 0, true);
    EXPECT_EQ(pProbe->myStartShowing, 2);
    // Up to tick 29 the probe has not finished showing, while the follower, whose show takes a
    // quarter second (15 ticks), is already fully shown.
    tickUntil(plane(), iStart + 29);
    EXPECT_EQ(pProbe->myFinishShowing, 0);
    EXPECT_FLOAT_EQ(pFollower->getStateAnimProgress(), 1.0f) << "a child shown with its parent, in a quarter of a second";
    // The probe's show completes between ticks 30 and 32 after the start, when onFinishShowing is
    // counted once.
    tickUntil(plane(), iStart + 32);
    EXPECT_EQ(pProbe->myFinishShowing, 1);

    iStart = clockNow();
    plane()->hideUI("probe", false, 0.0f);
    EXPECT_EQ(pProbe->myStartHiding, 1);
    EXPECT_TRUE(ownManagerOf(element("other"))) << "the probe's own manager went, once, and only it";
    EXPECT_TRUE(pProbe->getIsHidingFlag());
    // The layer has already left the shown list, yet the plane still reports hiding until the fade
    // ends.
    EXPECT_TRUE(plane()->getIsHidingAnything()) << "off the list but still fading out";
    EXPECT_FALSE(plane()->getIsLayerShown("probe"));
    tickUntil(plane(), iStart + 40);
    EXPECT_EQ(pProbe->myFinishHiding, 1);
    EXPECT_FALSE(pProbe->getIsHidingFlag());
    EXPECT_FLOAT_EQ(pFollower->getStateAnimProgress(), 0.0f) << "hidden with its parent";
    EXPECT_FLOAT_EQ(pStill->getStateAnimProgress(), 1.0f) << "a child without PropertyAnimateChild keeps its progress";

    // Immediately: no notifications from the hide, but the manager still goes.
    plane()->showUI("probe", true, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_TRUE(ownManagerOf(pProbe));
    // An immediate hide leaves myStartHiding at 1 but still pops the probe's manager, leaving
    // "other" on top.
    plane()->hideUI("probe", true, 0.0f);
    EXPECT_EQ(pProbe->myStartHiding, 1);
    EXPECT_TRUE(ownManagerOf(element("other")));
    plane()->hideUI("other", false, 0.0f);
    // Hiding the last layer that owns a manager leaves no override manager at all.
    EXPECT_EQ(pWindow->getLastOverrideUndoManager(), nullptr);
}

TEST_F(UITest, LayersKeepTheirOrderAndHideTheirExclusiveGroups)
{
    makeWindow("showhide.xml");
    UIPlane* pPlane = plane();
    auto show = [&](const char* pcsLayer) { pPlane->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone); };
    show("C");
    show("timed");
    // Showing "C" again neither duplicates it nor moves it behind "timed", but it does become the
    // last shown layer name.
    show("C");
    EXPECT_EQ(pPlane->getShownLayers(), (std::vector<std::string>{"C", "timed"}));
    EXPECT_STREQ(pPlane->getLastShownLayerName(), "C");

    {
        // The capture collects log lines only within this block. Showing B tries to hide A, which
        // shares its exclusive group, and A, not being shown, is logged and skipped.
        VeltoCore::Logger::Capture capture;
        show("B");
        EXPECT_TRUE(capture.contains("Hide layer = A "));
        EXPECT_TRUE(capture.contains("Layer A not shown, not hiding."));
    }
    show("A");
    EXPECT_FALSE(pPlane->getIsLayerShown("B")) << "A and B share the exclusive group";
    // The shows here are immediate, so B may already be fully hidden rather than on its way out.
    // Either counts.
    EXPECT_TRUE(element("groupB")->getIsBeingHidden() || element("groupB")->getIsFullyHidden());
    show("M");
    EXPECT_FALSE(pPlane->getIsLayerShown("A")) << "a top-level menu's group still hides";
    EXPECT_FLOAT_EQ(element("menuBar")->getStateAnimProgress(), 0.0f) << "but the menu itself stays hidden";
    EXPECT_FLOAT_EQ(pPlane->getLayerProgress("nothing"), 0.0f);
    EXPECT_FLOAT_EQ(pPlane->getLayerProgress("C"), 1.0f);

    // Hides every layer except C and clears the last shown name to an empty string.
    pPlane->hideAll("C");
    EXPECT_EQ(pPlane->getShownLayers(), (std::vector<std::string>{"C"}));
    EXPECT_STREQ(pPlane->getLastShownLayerName(), "");
    // By tag: every tagged element but the spared one hides; a layer leaves
    // the list once none of its elements shows.
    show("SA");
    show("SB");
    show("H");
    // The tag spares "subB", so SA leaves the list; H stays because its top-level element carries
    // no tag and still shows.
    pPlane->hideAllWithTagExcept("submenu", "subB", false, nullptr, 0, true);
    EXPECT_FALSE(pPlane->getIsLayerShown("SA"));
    EXPECT_TRUE(pPlane->getIsLayerShown("SB")) << "spared";
    EXPECT_TRUE(pPlane->getIsLayerShown("H")) << "its top-level element still shows";
    EXPECT_FLOAT_EQ(element("nested")->getStateAnimProgress(), 0.0f) << "children are visited too";
    EXPECT_TRUE(pPlane->getAreAnyShownWithTag("submenu"));
    pPlane->hideLayersWithTag("submenu");
    EXPECT_FALSE(pPlane->getIsLayerShown("SB"));
    EXPECT_TRUE(pPlane->getIsLayerShown("H"));
    show("timed");
    show("game");
    pPlane->hideAllImmediate();
    EXPECT_TRUE(pPlane->getShownLayers().empty());
    EXPECT_FALSE(pPlane->getIsShowingAnything());
}

TEST_F(UITest, ObscuringAndPausingLayers)
{
    Window* pWindow = makeWindow("showhide.xml");
    UIPlane* pPlane = plane();
    pPlane->showUI("game", false, nullptr, nullptr, VeltoCore::PropertyNone);
    long long iPaused = clockNow(ClockPausable);
    // Window ticks advance the clocks themselves, unlike tickAt, so this measures how each layer
    // lets the clocks run.
    pWindow->onTimerTickBegin();
    EXPECT_EQ(clockNow(ClockPausable), iPaused + 1) << "an in-game layer lets clock 1 run";

    pPlane->showUI("under", false, nullptr, nullptr, VeltoCore::PropertyNone);
    iPaused = clockNow(ClockPausable);
    long long iUi = clockNow();
    // Two window ticks advance ClockUi by 2, while ClockPausable stays put from the first of them.
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickBegin();
    EXPECT_EQ(clockNow(ClockPausable), iPaused) << "a pausing layer stops clock 1 from its first tick";
    EXPECT_EQ(clockNow(), iUi + 2);

    pPlane->showUI("cover", false, nullptr, nullptr, VeltoCore::PropertyNone);
    pWindow->onTimerTickBegin();
    EXPECT_TRUE(element("under")->getIsRenderable()) << "drawn while the cover comes in";
    // These 31 ticks, plus the one above, give the cover 32 ticks in total, enough to be fully
    // shown. Only then does it hide what lies beneath.
    for(int i = 0; i < 31; i++)
        pWindow->onTimerTickBegin();
    EXPECT_FALSE(element("under")->getIsRenderable()) << "covered once the cover is fully shown";
    EXPECT_FALSE(element("under")->allowRendering());
    EXPECT_TRUE(element("cover")->getIsRenderable());
    EXPECT_TRUE(element("game")->getIsRenderable() == false) << "every layer shown before the cover";

    // Once the cover is hidden immediately, a single tick makes the layer beneath drawable again.
    pPlane->hideUI("cover", true, 0.0f);
    pWindow->onTimerTickBegin();
    EXPECT_TRUE(element("under")->getIsRenderable());
    pPlane->hideAllImmediate();
    iPaused = clockNow(ClockPausable);
    // With no layer shown, nothing pauses ClockPausable, so it runs again by one tick per window
    // tick.
    pWindow->onTimerTickBegin();
    EXPECT_EQ(clockNow(ClockPausable), iPaused + 1);
}

TEST_F(UITest, SlidesMoveBetweenPagesAndStopAtTheEnds)
{
    makeWindow("showhide.xml");
    plane()->showUI("slides", true, nullptr, nullptr, VeltoCore::PropertyNone);
    UIElement* pSlider = element("slider");
    UIElement* apPages[] = { element("p0"), element("p1"), element("p2") };
    EXPECT_TRUE(apPages[0]->getIsVisible());
    EXPECT_FALSE(apPages[1]->getIsVisible());

    // slide returns the new page index. Page 0 starts leaving and page 1 starts entering, with off
    // positions set for a move to the left.
    EXPECT_EQ(pSlider->slide(1, -1, false), 1);
    EXPECT_TRUE(pSlider->isChildLeaving(apPages[0]));
    EXPECT_TRUE(pSlider->isChildEntering(apPages[1]));
    EXPECT_FLOAT_EQ(apPages[1]->getNumProp(PropertyOffPosX), 100.0f) << "comes in from the right";
    EXPECT_FLOAT_EQ(apPages[0]->getNumProp(PropertyOffOutPosX), -100.0f) << "leaves to the left";
    // A slide during a slide: the page still leaving is done with, the page
    // now leaving is the current one.
    EXPECT_EQ(pSlider->slide(1, -1, false), 2);
    EXPECT_FALSE(apPages[0]->getIsVisible());
    EXPECT_FLOAT_EQ(apPages[0]->getStateAnimProgress(), 0.0f);
    EXPECT_TRUE(pSlider->isChildLeaving(apPages[1]));
    EXPECT_TRUE(pSlider->isChildEntering(apPages[2]));
    // Forty ticks let page 1's hide finish, after which it is no longer visible or reported as
    // leaving.
    tickUntil(plane(), clockNow() + 40);
    EXPECT_FALSE(apPages[1]->getIsVisible()) << "the leaving page is invisible once its hide ends";
    EXPECT_FALSE(pSlider->isChildLeaving(apPages[1]));
    EXPECT_TRUE(apPages[2]->getIsVisible());
    EXPECT_EQ(pSlider->slide(1, -1, false), 2) << "a finite slider stops at its last page";
    EXPECT_EQ(pSlider->getSliderPosition(), 2);

    UIElement* pWrapper = element("wrapper");
    EXPECT_EQ(pWrapper->slide(-1, -1, true), 2) << "an infinite slider wraps";
    EXPECT_EQ(pWrapper->getSliderPosition(), 1) << "the position wraps modulo 2";
    EXPECT_EQ(pWrapper->slide(1, -1, true), 0);
    // A slider with no pages returns 0 and stays put.
    EXPECT_EQ(element("emptyWrapper")->slide(1, -1, false), 0) << "no pages: nowhere to go, no division by zero";

    // Showing the layer again starts at the first page.
    plane()->hideUI("slides", true, 0.0f);
    plane()->showUI("slides", true, nullptr, nullptr, VeltoCore::PropertyNone);
    EXPECT_EQ(pSlider->getCurrentSlideIndex(), 0);
    EXPECT_TRUE(apPages[0]->getIsVisible());
    EXPECT_FALSE(apPages[2]->getIsVisible());
}
