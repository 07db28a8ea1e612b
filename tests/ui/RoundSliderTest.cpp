// The round slider: angles from the pointer, values from code and data,
// a drag as one undo step, and where the pie and its marker are drawn.

#include "InputTestSupport.h"

#include <cmath>
#include <limits>

#include "Rendering/TextureManager.h"
#include "StandardUI/UIRoundSliderElement.h"
#include "StandardUI/UISliderElement.h"
#include "Undo/UndoManager.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
constexpr uint32_t g_iDialPie = 0xff0000ff;
constexpr uint32_t g_iMarker = 0x0000ffff;

// Gives a dial on an 800 by 600 ActionWindow. Its images are registered, and it is drawn once, so
// its centre is known before any test runs.
class RoundSliderTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The images are written before the window exists, then registered with no definition.
        myImages.writeImage("pieImg.png", 100, 100, g_iDialPie);
        myImages.writeImage("markerImg.png", 10, 10, g_iMarker);
        myWindow = makeWindow<ActionWindow>("values.xml");
        for(const char* pcsName : {"pieImg", "markerImg"})
            myWindow->getTextureManager()->initAnimation(pcsName, pcsName, false, BlendModeNormal, false, nullptr, myImages.path().c_str());
        myWindow->onWindowSizeChanged(800, 600);
        plane()->showUI("dials", true, nullptr, nullptr, VeltoCore::PropertyNone);
        myDial = dynamic_cast<UIRoundSliderElement*>(element("dial"));
        ASSERT_NE(myDial, nullptr);
        // The centre is where the dial was last drawn.
        renderWindowFrame(myWindow);
    }

    TextureFolder myImages;
    ActionWindow* myWindow = nullptr;
    UIRoundSliderElement* myDial = nullptr;
};

TEST_F(RoundSliderTest, PointingAtADirectionGivesItsShareOfATurn)
{
    struct SCase
    {
        float myX, myY;
        float myProgress;
        const char* myWhat;
    };
    // The centre is (400, 300), with angles counter-clockwise on screen. Right gives 0, up gives
    // 0.25, and up-right at 45 degrees gives 0.125. The centre itself and NaN both give 0.
    const SCase acCases[] = {
        {450, 300, 0.0f, "right"},        {400, 250, 0.25f, "up"},      {350, 300, 0.5f, "left"},
        {400, 350, 0.75f, "down"},        {450, 250, 0.125f, "up right"}, {400, 300, 0.0f, "the centre itself"},
        {std::numeric_limits<float>::quiet_NaN(), 300, 0.0f, "not a number"},
    };
    for(const SCase& rCase : acCases)
        EXPECT_NEAR(myDial->getNewProgressFromGlobalPoint(VeltoCore::SVector2D(rCase.myX, rCase.myY)), rCase.myProgress, 1e-5f) << rCase.myWhat;

    auto* pFollower = dynamic_cast<UISliderElement*>(element("dialFollower"));
    struct SValue
    {
        float myDegrees;
        float myProgress;
        float myPassedOn;
    };
    // Worked: 90 degrees gives 0.25 and passes 90 on. -90 gives 0.75 and passes 270. -720 gives 0.
    // 450 gives 1, yet 450 is passed on. Infinity gives 0.
    const SValue acValues[] = {
        {90.0f, 0.25f, 90.0f},      {-90.0f, 0.75f, 270.0f},  {-720.0f, 0.0f, 0.0f},
        {450.0f, 1.0f, 450.0f},     {std::numeric_limits<float>::infinity(), 0.0f, 0.0f},
    };
    for(const SValue& rValue : acValues)
    {
        SCOPED_TRACE(rValue.myDegrees);
        // The follower is set to 500 before each case, so a value that was not passed on would
        // show.
        pFollower->setValue(500.0f);
        myDial->setValue(rValue.myDegrees);
        EXPECT_NEAR(myDial->getProgress(), rValue.myProgress, 1e-5f);
        EXPECT_NEAR(pFollower->getValue(), rValue.myPassedOn, 1e-2f) << "what the link receives";
    }
}

TEST_F(RoundSliderTest, ADragIsOneUndoStep)
{
    auto* pFollower = dynamic_cast<UISliderElement*>(element("dialFollower"));
    myDial->setTargetUiElem(pFollower);
    pFollower->setValue(30.0f);
    // An undo manager is pushed for dialBox; it is popped at the end of the test.
    myWindow->createAndPushOverrideUndoManager(element("dialBox"));
    UndoManager* pManager = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pManager, nullptr);

    // (440, 300) lies inside the dial, so the dial takes the capture.
    auto vecTouches = touchAt(440, 300);
    myWindow->onTouchDown(vecTouches, MouseButtonLeft);
    EXPECT_EQ(plane()->getCaptureElement(), myDial);
    vecTouches = touchAt(400, 250);
    myWindow->onTouchMove(vecTouches);
    // Straight up is a quarter turn, which the follower receives as 90.
    EXPECT_NEAR(pFollower->getValue(), 90.0f, 1e-3f);
    // Far outside the dial, still captured: the direction counts.
    vecTouches = touchAt(100, 300);
    myWindow->onTouchMove(vecTouches);
    vecTouches = touchAt(100, 300);
    myWindow->onTouchUp(vecTouches);
    // (100, 300) lies to the left, which is half a turn, so the follower gets 180.
    EXPECT_NEAR(myDial->getProgress(), 0.5f, 1e-5f);
    EXPECT_NEAR(pFollower->getValue(), 180.0f, 1e-3f);
    EXPECT_EQ(plane()->getCaptureElement(), nullptr);
    // The move from 30 to 180 was recorded as a single block.
    EXPECT_EQ(pManager->getNumBlocks(), 1);

    // Undo returns the follower to 30, its value before the drag.
    plane()->performUiAction("undo", nullptr, nullptr, nullptr);
    EXPECT_NEAR(pFollower->getValue(), 30.0f, 1e-3f);
    plane()->performUiAction("redo", nullptr, nullptr, nullptr);
    EXPECT_NEAR(pFollower->getValue(), 180.0f, 1e-3f);
    myWindow->destroyAndPopOverrideUndoManager(element("dialBox"));
}

TEST_F(RoundSliderTest, ThePieAndItsMarkerEndWhereThePointerIs)
{
    // Pointing straight up: a quarter turn from the right, counter-clockwise
    // on the screen, the marker on the rim at the top ((100 - 10) / 2 = 45
    // above the centre).
    myDial->setValue(90.0f);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    // The pie covers the upper-right quarter.
    EXPECT_TRUE(pixelNear(imgFrame, 430, 270, g_iDialPie)) << "the upper right quarter";
    EXPECT_TRUE(pixelNear(imgFrame, 370, 270, 0x00000000)) << "not the upper left";
    EXPECT_TRUE(pixelNear(imgFrame, 430, 330, 0x00000000)) << "not the lower right";
    // y 255 is 45 above the centre, where the marker sits on the rim.
    EXPECT_TRUE(pixelNear(imgFrame, 400, 255, g_iMarker)) << "the marker at the top";
    EXPECT_FALSE(pixelNear(imgFrame, 400, 345, g_iMarker)) << "not at the bottom";
}

} // namespace
