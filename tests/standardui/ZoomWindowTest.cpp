// The zoom window through a subclass of the tests: pan limits, zoom limits,
// pinching with two injected touches, dragging, the spring back from
// overscroll, and animations that do nothing.

#include "StandardUITestSupport.h"

#include "StandardUI/UISliderElement.h"
#include "StandardUI/UIZoomWindowElement.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Content of 400 x 300 in a 200 x 100 box; the limits and the padding are
// set by the tests.
class ZoomProbe : public UIZoomWindowElement
{
public:
    using UIZoomWindowElement::UIZoomWindowElement;
    // Has the signature the UI allocator takes, so ZoomEnvironment can register it under the type
    // name "zoomProbe".
    static UIElement* allocateProbe(UIPlane* pPlane) { return new ZoomProbe(pPlane); }
    // The limits are read from fields so a test can change them midway, as the test that sets
    // myMinZoom to 0 does.
    float getMinZoom() override { return myMinZoom; }
    float getMaxZoom() override { return myMaxZoom; }
    // Draws nothing: the tests check only pan, zoom and speed numbers.
    void renderZoomedContents(const VeltoCore::TRect2D<float>& /*rClip*/, float /*fOpacity*/, float /*fScale*/) override { }
    // Reported from myContent on each call, so shrinking myContent.y later also shrinks the
    // vertical scroll range.
    void getContentSize(VeltoCore::SVector2D& rOut) override { rOut = myContent; }
    bool getIsPanningLimitless() const override { return myIsLimitless; }
    void getWindowScrollPadding(VeltoCore::SVector2D& rOut) const override { rOut = myPadding; }

    // At zoom 1 in the 200 x 100 box, this gives maximum pans of 400 - 200 = 200 across and 300 -
    // 100 = 200 down.
    VeltoCore::SVector2D myContent{400.0f, 300.0f};
    float myMinZoom = 0.5f;
    float myMaxZoom = 3.0f;
    bool myIsLimitless = false;
    VeltoCore::SVector2D myPadding;
};

class ZoomEnvironment : public ::testing::Environment
{
public:
    // Registered before any test opens a layout, so an element of type "zoomProbe" is built as a
    // ZoomProbe; without it, the dynamic_cast in open gives null.
    void SetUp() override { Application::getInstance()->getUIAllocator()->registerConstructor("zoomProbe", &ZoomProbe::allocateProbe); }
};
const ::testing::Environment* const g_pZoomEnvironment = ::testing::AddGlobalTestEnvironment(new ZoomEnvironment());

class ZoomWindowTest : public ControlTest
{
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; each caller asserts on the result instead.
    ZoomProbe* open()
    {
        // Kept so press, move and release can inject pointer input through the window.
        myWindow = openLayer("richtext.xml", "zoom");
        auto* pZoom = dynamic_cast<ZoomProbe*>(element("zoom"));
        EXPECT_NE(pZoom, nullptr);
        return pZoom;
    }
    // The second touch gets id 2 so the element can tell it from the first and treat the pair as a
    // pinch.
    static std::vector<STouchInfo> twoTouches(float fX1, float fY1, float fX2, float fY2)
    {
        std::vector<STouchInfo> vecTouches = touches(fX1, fY1);
        STouchInfo second;
        second.x = fX2;
        second.y = fY2;
        second.id = 2;
        vecTouches.push_back(second);
        return vecTouches;
    }
    Window* myWindow = nullptr;
};
} // namespace

TEST_F(ZoomWindowTest, APanIsClampedUnlessPanningIsLimitless)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    // x 1000 is clamped to the maximum of 200, and y -50 is clamped up to 0.
    VeltoCore::SVector2D svPan(1000.0f, -50.0f);
    pZoom->setPan(svPan);
    EXPECT_FLOAT_EQ(pZoom->getPan().x, 200.0f) << "400 of content in a 200 box";
    EXPECT_FLOAT_EQ(pZoom->getPan().y, 0.0f);
    // At zoom 2 the content is 800 x 600, so the maximum pans are 800 - 200 = 600 and 600 - 100 =
    // 500.
    pZoom->setZoom(2.0f);
    VeltoCore::SVector2D svMax;
    pZoom->getMaxPan(svMax, true);
    EXPECT_FLOAT_EQ(svMax.x, 600.0f);
    EXPECT_FLOAT_EQ(svMax.y, 500.0f);

    // With limitless panning, both values are kept as given, even the negative one.
    pZoom->myIsLimitless = true;
    VeltoCore::SVector2D svFar(1000.0f, -50.0f);
    pZoom->setPan(svFar);
    EXPECT_FLOAT_EQ(pZoom->getPan().x, 1000.0f);
    EXPECT_FLOAT_EQ(pZoom->getPan().y, -50.0f);
}

TEST_F(ZoomWindowTest, ZoomLimitsHoldAndAnUnusableMinimumIsReplaced)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    // 0.1 is raised to the minimum of 0.5, and 10 is lowered to the maximum of 3.
    pZoom->setZoom(0.1f);
    EXPECT_FLOAT_EQ(pZoom->getZoom(), 0.5f);
    pZoom->setZoom(10.0f);
    EXPECT_FLOAT_EQ(pZoom->getZoom(), 3.0f);

    pZoom->animateZoomTo(3.0f);
    EXPECT_FALSE(pZoom->getIsAnimatingZoom()) << "the current zoom: nothing to animate";
    pZoom->animateZoomTo(1.0f);
    EXPECT_TRUE(pZoom->getIsAnimatingZoom());
    // After 30 UI ticks the animation has reached its target exactly.
    advanceUiClock(30);
    EXPECT_FLOAT_EQ(pZoom->getZoom(), 1.0f);

    // A minimum of 0 cannot be used; both setZoom calls below fall back to TinyZoom, and the
    // capture shows only one log line for the two of them.
    pZoom->myMinZoom = 0.0f;
    VeltoCore::Logger::Capture capture;
    pZoom->setZoom(0.0f);
    pZoom->setZoom(-1.0f);
    EXPECT_FLOAT_EQ(pZoom->getZoom(), UIZoomWindowElement::TinyZoom);
    ASSERT_EQ(capture.lines().size(), 1u) << "logged once";
    EXPECT_NE(capture.lines()[0].find("zoom"), std::string::npos);
    VeltoCore::SVector2D svContent;
    // Checks that converting a point at the tiny zoom still gives finite numbers.
    pZoom->screenToWindow(VeltoCore::SVector2D(10.0f, 10.0f), svContent);
    EXPECT_TRUE(std::isfinite(svContent.x));
}

TEST_F(ZoomWindowTest, APinchZoomsWithinTheLimitsAndCountsCloseFingersAsTenApart)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    struct SCase
    {
        float myStartApart;
        float myEndApart;
        float myZoom;
        const char* myWhy;
    };
    const SCase aCases[] = {
        {4.0f, 20.0f, 2.0f, "4 apart counts as 10: 20 / 10"},
        {20.0f, 100.0f, 3.0f, "5 times as far: the maximum"},
        {40.0f, 10.0f, 0.5f, "a quarter: the minimum"},
        {20.0f, 2.0f, 0.5f, "2 apart counts as 10: half"},
    };
    for(const SCase& rCase : aCases)
    {
        // Each case starts again from zoom 1, so the expected zoom is just the ratio of the
        // spacings, clamped. For example, 40 to 10 apart gives 0.25, which is raised to 0.5.
        pZoom->setZoom(1.0f);
        auto vecDown = twoTouches(400.0f - rCase.myStartApart / 2, 300.0f, 400.0f + rCase.myStartApart / 2, 300.0f);
        // Pressing and then moving with the starting touches means only the second move changes
        // the spacing.
        pZoom->onPressed(vecDown);
        pZoom->onMouseMove(vecDown);
        auto vecMoved = twoTouches(400.0f - rCase.myEndApart / 2, 300.0f, 400.0f + rCase.myEndApart / 2, 300.0f);
        pZoom->onMouseMove(vecMoved);
        EXPECT_FLOAT_EQ(pZoom->getZoom(), rCase.myZoom) << rCase.myWhy;
        // Releasing the touches leaves none held for the next case.
        pZoom->onReleased(vecMoved, false);
    }
}

TEST_F(ZoomWindowTest, ADragPansOnlyPastTheToleranceAndOverscrollSpringsBack)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    pZoom->myPadding = VeltoCore::SVector2D(20.0f, 20.0f);
    // Once the element is shown, the pan starts at the padding of 20.
    pZoom->onStartShowing();
    ASSERT_FLOAT_EQ(pZoom->getPan().x, 20.0f);

    press(myWindow, 400.0f, 300.0f);
    move(myWindow, 401.0f, 300.0f);
    move(myWindow, 403.0f, 300.0f);
    EXPECT_FLOAT_EQ(pZoom->getPan().x, 20.0f) << "3 pixels: within the tolerance of 4";
    EXPECT_FALSE(pZoom->getIsDragged());
    // 416 is 16 pixels from the press, past the tolerance; the pan drops below the padding of 20
    // to 5, which is an overscroll.
    move(myWindow, 416.0f, 300.0f);
    EXPECT_TRUE(pZoom->getIsDragged());
    EXPECT_FLOAT_EQ(pZoom->getPan().x, 5.0f) << "into the band before the padding";
    advanceUiClock(5);
    release(myWindow, 416.0f, 300.0f);
    // Releasing while overscrolled starts a positive speed that carries the pan back toward the
    // padding.
    EXPECT_GT(pZoom->getFlingSpeed(), 0.0f) << "the spring starts";

    float fBefore = pZoom->getPan().x;
    for(int i = 0; i < 40; i++)
    {
        advanceUiClock(1);
        // The element's own tick is driven directly, using the current UI clock value.
        pZoom->onTimerTick(Application::getInstance()->getClockValue(ClockUi));
    }
    EXPECT_GT(pZoom->getPan().x, fBefore);
    EXPECT_NEAR(pZoom->getPan().x, 20.0f, 0.5f) << "back at the padding";
}

TEST_F(ZoomWindowTest, AQuickReleaseFlingsAndARestedOneDoesNot)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    press(myWindow, 400.0f, 300.0f);
    move(myWindow, 399.0f, 300.0f);
    advanceUiClock(1);
    // A leftward drag gives a positive speed and a growing pan x.
    move(myWindow, 380.0f, 300.0f);
    advanceUiClock(1);
    move(myWindow, 360.0f, 300.0f);
    advanceUiClock(1);
    release(myWindow, 340.0f, 300.0f);
    // From the point two ticks old (380) to the release (340): 40 pixels in 2.
    EXPECT_NEAR(pZoom->getFlingSpeed(), 20.0f, 0.1f);
    // Remembered so the coast over one tick can be measured from it.
    float fPan = pZoom->getPan().x;
    advanceUiClock(1);
    pZoom->onTimerTick(Application::getInstance()->getClockValue(ClockUi));
    EXPECT_NEAR(pZoom->getPan().x, fPan + 18.0f, 0.1f) << "the pan coasts on at 0.9 of the speed";

    // This drag ends at 370, and the pointer stays there for two ticks before the release.
    press(myWindow, 400.0f, 300.0f);
    move(myWindow, 399.0f, 300.0f);
    advanceUiClock(1);
    move(myWindow, 370.0f, 300.0f);
    advanceUiClock(2);
    release(myWindow, 370.0f, 300.0f);
    EXPECT_EQ(pZoom->getFlingSpeed(), 0.0f) << "the pointer rested two ticks";
}

TEST_F(ZoomWindowTest, AVerticalSliderFollowsThePanAndHidesWithNothingToScroll)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    auto* pBar = dynamic_cast<UISliderElement*>(element("zoomBar"));
    ASSERT_NE(pBar, nullptr);
    VeltoCore::SVector2D svPan(0.0f, 50.0f);
    pZoom->setPan(svPan);
    // 300 of content in a 100 box overflows by 200, and 50 / 200 = 0.25.
    EXPECT_FLOAT_EQ(pBar->getValue(), 0.25f) << "50 of the 200 the content overflows";
    EXPECT_TRUE(pBar->getIsVisible());

    // The slider moved by the user reaches the zoom window through the plane.
    pBar->setValue(0.75f);
    // setValue alone does not reach the zoom window; the plane forwards the change, and 0.75 x 200
    // = 150.
    plane()->onSliderValueChanged(pBar);
    EXPECT_FLOAT_EQ(pZoom->getPan().y, 150.0f);
    EXPECT_FLOAT_EQ(pBar->getValue(), 0.75f);

    // With 80 of content in a 100 box nothing overflows, so the slider hides and falls back to 0.
    pZoom->myContent.y = 80.0f;
    VeltoCore::SVector2D svTop(0.0f, 0.0f);
    pZoom->setPan(svTop);
    EXPECT_FALSE(pBar->getIsVisible()) << "80 of content in a box of 100";
    EXPECT_FLOAT_EQ(pBar->getValue(), 0.0f);
}

TEST_F(ZoomWindowTest, ConversionsInvertEachOtherAndAnAnimatedPanArrivesThroughThePlanesTicks)
{
    ZoomProbe* pZoom = open();
    ASSERT_NE(pZoom, nullptr);
    pZoom->myPadding = VeltoCore::SVector2D(10.0f, 10.0f);
    pZoom->setZoom(2.0f);
    VeltoCore::SVector2D svPan(70.0f, 40.0f);
    pZoom->setPan(svPan);
    VeltoCore::SVector2D svScreen;
    pZoom->windowToScreen(VeltoCore::SVector2D(50.0f, 30.0f), svScreen, 1.0f);
    // The screen point is content x zoom - pan + padding: 100 - 70 + 10 = 40 across and 60 - 40 +
    // 10 = 30 down.
    EXPECT_FLOAT_EQ(svScreen.x, 50.0f * 2.0f - 70.0f + 10.0f);
    EXPECT_FLOAT_EQ(svScreen.y, 30.0f * 2.0f - 40.0f + 10.0f);
    VeltoCore::SVector2D svBack;
    pZoom->screenToWindow(svScreen, svBack);
    EXPECT_FLOAT_EQ(svBack.x, 50.0f);
    EXPECT_FLOAT_EQ(svBack.y, 30.0f);

    // The pan that centres content point (100, 50) at zoom 2 in the 200 x
    // 100 box: (100 x 2 - 100, 50 x 2 - 50), plus the padding.
    VeltoCore::SVector2D svAnchor(100.0f, 50.0f);
    VeltoCore::SVector2D svCentred;
    pZoom->computeNewPan(2.0f, &svAnchor, 0.0f, 0.0f, false, svCentred);
    EXPECT_FLOAT_EQ(svCentred.x, 110.0f);
    EXPECT_FLOAT_EQ(svCentred.y, 60.0f);

    // 0.1 s on the UI clock; the plane's ticks carry the pan there.
    pZoom->panTo(svCentred, true, 0);
    // An animated pan does not move until the ticks run.
    EXPECT_FLOAT_EQ(pZoom->getPan().x, 70.0f) << "not yet";
    for(int i = 0; i < 10; i++)
    {
        advanceUiClock(1);
        // These are the plane's ticks, not the element's own onTimerTick; ten of them bring the
        // pan exactly to the target.
        plane()->onTimerTickBegin(Application::getInstance()->getClockValue(ClockUi));
    }
    EXPECT_FLOAT_EQ(pZoom->getPan().x, 110.0f);
    EXPECT_FLOAT_EQ(pZoom->getPan().y, 60.0f);
}
