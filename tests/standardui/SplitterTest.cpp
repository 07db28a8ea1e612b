// The splitter: the position from its property and the children's size
// limits, snapping, the fixed child, layout records, dragging with injected
// input, cursors and the drawing of the bar and grip.

#include "StandardUITestSupport.h"

#include "StandardUI/UISplitterElement.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// The bar (red) and the grip (green, 8 wide: the handle's thickness).
const std::vector<STestImage> g_vecSplitterImages = {
    {"splitBar", 4, 20, 0xff0000ff},
    {"splitGrip", 8, 40, 0x00ff00ff},
};

// Each test opens one splitter from splitters.xml with the red bar and the green grip images
// registered, then works on it through the helpers below.
class SplitterTest : public ControlTest
{
protected:
    // Returns the splitter with the given id, or null after a non-fatal failure, so every caller
    // asserts on the result before using it; each call reassigns myWindow.
    UISplitterElement* open(const char* pcsId)
    {
        // The same id names both the layer shown and the splitter element looked up in it.
        myWindow = openLayer("splitters.xml", pcsId, g_vecSplitterImages);
        auto* pSplitter = dynamic_cast<UISplitterElement*>(element(pcsId));
        EXPECT_NE(pSplitter, nullptr) << pcsId;
        return pSplitter;
    }
    // The window of the latest open, which press, move, release and click send their input to.
    Window* myWindow = nullptr;
};
} // namespace

TEST_F(SplitterTest, PositionFollowsThePropertyAndTheChildrensLimits)
{
    struct SCase
    {
        const char* myId;
        float myPosition;
    };
    // Where the limits conflict, the position lands midway between them. For minima, a first child
    // of at least 300 needs at least 0.75 and a second of at least 200 needs at most 0.5, giving
    // 0.625. For narrowMaxima, the bounds are at most 0.25 and at least 0.75, giving 0.5.
    const SCase aCases[] = {
        {"pixels", 0.5f},        // 200 pixels of 400
        {"plain", 0.5f},         // no property
        {"fraction", 0.3f},      // a fraction stays
        {"minima", 0.625f},      // minima 300 + 200 in 400: between them
        {"wideMaxima", 0.5f},    // maxima 300 + 300 allow the middle
        {"narrowMaxima", 0.5f},  // maxima 100 + 100 cannot fill 400: the middle between them
    };
    for(const SCase& rCase : aCases)
    {
        UISplitterElement* pSplitter = open(rCase.myId);
        ASSERT_NE(pSplitter, nullptr);
        EXPECT_NEAR(pSplitter->getCurrPositionPerc(), rCase.myPosition, 1e-5f) << rCase.myId;
        // Drops this case's window so the next open starts on a window of its own.
        myWindows.clear();
    }
}

TEST_F(SplitterTest, MaximaThatExceedTheLengthLeaveTheBarDraggable)
{
    UISplitterElement* pSplitter = open("wideMaxima");
    ASSERT_NE(pSplitter, nullptr);
    // A pane size of 160 is within both maxima: 160 / 400 = 0.4.
    pSplitter->setLeftPaneSize(160.0f);
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.4f, 1e-5f);
    // A request of 380 is capped at 300, and 300 / 400 = 0.75.
    pSplitter->setLeftPaneSize(380.0f);
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.75f, 1e-5f) << "the first child's maximum of 300 holds";
    // A request of 20 would leave the second child 380, so the first is raised to 100, and 100 /
    // 400 = 0.25.
    pSplitter->setLeftPaneSize(20.0f);
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.25f, 1e-5f) << "the second child's maximum of 300 holds";
}

TEST_F(SplitterTest, SnappingToTheFarEndAndBackRestoresThePosition)
{
    UISplitterElement* pSplitter = open("fraction");
    ASSERT_NE(pSplitter, nullptr);
    ASSERT_NEAR(pSplitter->getCurrPositionPerc(), 0.3f, 1e-6f);
    pSplitter->snapTowardFarEnd();
    EXPECT_EQ(pSplitter->getSnapState(), ssFar);
    // The far snap stops 1.5 pixels short of the end of the 400-pixel splitter.
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 1.0f - 1.5f / 400.0f, 1e-6f);
    EXPECT_FALSE(element("fractionRight")->getIsVisible());
    EXPECT_TRUE(element("fractionLeft")->getIsVisible());
    pSplitter->snapTowardFarEnd();
    EXPECT_EQ(pSplitter->getSnapState(), ssFar) << "no step beyond the far end";
    pSplitter->snapTowardNearEnd();
    EXPECT_EQ(pSplitter->getSnapState(), ssNormal);
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.3f, 1e-6f);
    EXPECT_TRUE(element("fractionRight")->getIsVisible());
    // 0.3 of 400 is 120, less half of the 8-pixel handle.
    EXPECT_NEAR(rectOf("fractionLeft").width, 120.0f - 4.0f, 1e-3f);
}

TEST_F(SplitterTest, DisabledResizingDoesNotDragButTheSnapButtonsWork)
{
    UISplitterElement* pSplitter = open("locked");
    ASSERT_NE(pSplitter, nullptr);
    // The handle is x 396..404; the toward-far button lies 35 + 4.5 above its
    // centre (y 300), the toward-near one 35 - 4.5 below it.
    press(myWindow, 400.0f, 250.0f);
    // The press at y 250 is on the handle but above the far button's top at 256, so it would start
    // a drag if resizing were allowed.
    EXPECT_FALSE(pSplitter->getIsDragging());
    move(myWindow, 300.0f, 250.0f);
    release(myWindow, 300.0f, 250.0f);
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.5f, 1e-6f);
    EXPECT_EQ(pSplitter->getOwnCursorType(), CursorArrow);

    VeltoCore::TRect2D<float> rcFar;
    pSplitter->getToFarButtonRectInScreenCoords(rcFar);
    // 300 - 35 - 4.5 - 4.5 = 256: the button's centre sits 39.5 above the handle's centre, and its
    // top is half its 9-pixel height higher.
    EXPECT_NEAR(rcFar.y, 300.0f - 35.0f - 4.5f - 4.5f, 1e-4f);
    EXPECT_NEAR(rcFar.height, 9.0f, 1e-6f);
    // Clicks 4 pixels into the button, at y 260.
    click(myWindow, 400.0f, rcFar.y + 4.0f);
    EXPECT_EQ(pSplitter->getSnapState(), ssFar);
    VeltoCore::TRect2D<float> rcNear;
    pSplitter->getToNearButtonRectInScreenCoords(rcNear);
    click(myWindow, rcNear.x + 4.0f, rcNear.y + 4.0f);
    EXPECT_EQ(pSplitter->getSnapState(), ssNormal);
}

TEST_F(SplitterTest, TheFixedChildKeepsItsWidthWhenTheSplitterIsResized)
{
    UISplitterElement* pSplitter = open("fixedRight");
    ASSERT_NE(pSplitter, nullptr);
    // The right child's starting width of 96 is the reference that resizing must keep.
    float fRightWidth = rectOf("fixedRightRight").width;
    ASSERT_NEAR(fRightWidth, 96.0f, 1e-3f);
    pSplitter->setNumProp(PropertyWidth, 600.0f);
    pSplitter->resetEvalCache(false);
    pSplitter->autoLayoutChildrenRecursive();
    EXPECT_NEAR(rectOf("fixedRightRight").width, fRightWidth, 1e-3f);
    // The left child takes what remains: 600 - 96 - 8 for the handle = 496.
    EXPECT_NEAR(rectOf("fixedRightLeft").width, 600.0f - fRightWidth - 8.0f, 1e-3f);
    // While the user drags, the fixed child does not hold the bar.
    pSplitter->setLeftPaneSize(300.0f);
    // 300 of the new 600-pixel length gives 0.5, which the fixed child does not override.
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.5f, 1e-5f);
}

TEST_F(SplitterTest, ASingleChildGetsTheFirstRectangle)
{
    UISplitterElement* pSplitter = open("single");
    ASSERT_NE(pSplitter, nullptr);
    VeltoCore::TRect2D<float> rcOnly = rectOf("onlyChild");
    EXPECT_NEAR(rcOnly.x, 0.0f, 1e-4f);
    // The only child is 4 pixels short of the 100-pixel splitter, half the handle's thickness.
    EXPECT_NEAR(rcOnly.width, 100.0f - 4.0f, 1e-3f);
    EXPECT_NEAR(rcOnly.height, 200.0f, 1e-3f);
}

TEST_F(SplitterTest, LayoutRecordsRoundTripAndMissingFieldsReadZero)
{
    UISplitterElement* pSplitter = open("fraction");
    ASSERT_NE(pSplitter, nullptr);
    // Snapping first means the record holds a non-normal snap state together with the saved normal
    // position of 0.3.
    pSplitter->snapTowardNearEnd();
    VeltoCore::TResourceItem<int, int> record("elem");
    pSplitter->saveCoreInfoInto(&record);
    EXPECT_TRUE(record.getBoolProp(PropertyIsVertical));

    UISplitterElement* pOther = dynamic_cast<UISplitterElement*>(element("fraction"));
    pOther->loadCoreInfoFrom(&record);
    EXPECT_EQ(pOther->getSnapState(), ssNear);
    EXPECT_NEAR(pOther->getSavedNormalPosition(), 0.3f, 1e-6f);
    EXPECT_EQ(pOther->getFixedChildIndex(), -1);

    VeltoCore::TResourceItem<int, int> empty("elem");
    VeltoCore::Logger::Capture capture;
    // An empty record leaves the snap state at ssNear, reads zero for every other field, and logs
    // one line that names the snap-state property and the element's id.
    pOther->loadCoreInfoFrom(&empty);
    EXPECT_EQ(pOther->getSnapState(), ssNear);
    EXPECT_EQ(pOther->getSavedNormalPosition(), 0.0f);
    EXPECT_EQ(pOther->getFixedChildIndex(), 0);
    EXPECT_EQ(pOther->getCurrPositionPerc(), 0.0f);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("PropertySvSplitterSnapState"), std::string::npos);
    EXPECT_NE(capture.lines()[0].find("fraction"), std::string::npos);
}

// Every splitter field gets the same hostile text. Per the table, nan maps to ssNormal and -1,
// 1e30 and 2^31 map to the far end and index 1, and -inf maps to the near end; the position is
// clamped to 0..1.
TEST_F(SplitterTest, HostileRecordNumbersAndFixedChildIndexesStayInRange)
{
    // nan, infinities and 2^31 became ints unchecked (undefined behaviour).
    struct SCase
    {
        // The hostile text as written into the record.
        const char* myValue;
        // How the log renders the value, so 1e30 appears as 1e+30.
        const char* myLogged;
        SplitterSnapType mySnap;
        int myFixedChild;
        float myPosition;
        float mySavedPosition;
    };
    const SCase aCases[] = {
        { "nan", "nan", ssNormal, -1, 0.5f, -1.0f },
        { "1e30", "1e+30", ssFar, 1, 1.0f, 1.0f },
        { "-inf", "-inf", ssNear, -1, 0.0f, -1.0f },
        { "2147483648", "2147483648", ssFar, 1, 1.0f, 1.0f },
    };
    ASSERT_NE(open("fraction"), nullptr);
    for(const SCase& rCase : aCases)
    {
        std::string strValue = std::string("\"") + rCase.myValue + "\"";
        VeltoCore::TResourceCollection<int, int> records;
        ASSERT_TRUE(records.loadFromString("<resources><elem id=\"record\" PropertySvSplitterPercPos=" + strValue +
                                           " PropertySvSplitterSnapState=" + strValue + " PropertySvSplitterSavedNormalPos=" + strValue +
                                           " PropertySvSplitterFixedChildIndex=" + strValue + "/></resources>"));
        // Clears what CheckedNumber has already reported, because each case expects its own log
        // line.
        VeltoCore::CheckedNumber::forgetReported();
        VeltoCore::Logger::Capture capture;
        auto* pSplitter = dynamic_cast<UISplitterElement*>(element("fraction"));
        pSplitter->loadCoreInfoFrom(records.getItem(0));
        EXPECT_EQ(pSplitter->getSnapState(), rCase.mySnap) << rCase.myValue;
        EXPECT_EQ(pSplitter->getFixedChildIndex(), rCase.myFixedChild) << rCase.myValue;
        EXPECT_EQ(pSplitter->getCurrPositionPerc(), rCase.myPosition) << rCase.myValue;
        EXPECT_EQ(pSplitter->getSavedNormalPosition(), rCase.mySavedPosition) << rCase.myValue;
        // The log line names the record's id and its element type.
        EXPECT_TRUE(capture.contains("item 'record' (elem)")) << rCase.myValue;
        EXPECT_TRUE(capture.contains(std::string("PropertySvSplitterSnapState = ") + rCase.myLogged)) << rCase.myValue;

        // The same value as the definition's fixed child.
        UIElement* pMade = plane()->addNewElementFromText(("<splitter id=\"hostile\" PropertySplitterFixedChildIndex=" + strValue + "/>").c_str(),
                                                          nullptr);
        // A splitter built from a definition holding the same value must give the same fixed child
        // index as loading a record does.
        ASSERT_NE(dynamic_cast<UISplitterElement*>(pMade), nullptr) << rCase.myValue;
        EXPECT_EQ(static_cast<UISplitterElement*>(pMade)->getFixedChildIndex(), rCase.myFixedChild) << rCase.myValue;
        // Deleted so the next case can create "hostile" again.
        plane()->deleteElement(pMade);
    }
}

TEST_F(SplitterTest, ADragMovesBothChildrenAndTheCursorShowsTheAxis)
{
    UISplitterElement* pSplitter = open("plain");
    ASSERT_NE(pSplitter, nullptr);
    EXPECT_EQ(pSplitter->getOwnCursorType(), CursorHorSizing);
    // The press is on the handle's centre, 400 of the 800-pixel window.
    press(myWindow, 400.0f, 300.0f);
    ASSERT_TRUE(pSplitter->getIsDragging());
    move(myWindow, 450.0f, 300.0f);
    // The 10-pixel vertical move is ignored along the horizontal axis; the horizontal move of 100
    // over 400 shifts the position from 0.5 to 0.75.
    move(myWindow, 500.0f, 310.0f);
    release(myWindow, 500.0f, 310.0f);
    EXPECT_FALSE(pSplitter->getIsDragging());
    EXPECT_NEAR(pSplitter->getCurrPositionPerc(), 0.75f, 1e-5f);
    // 300 less half the 8-pixel handle; the right child starts at 304 and keeps 400 - 304 = 96.
    EXPECT_NEAR(rectOf("plainLeft").width, 300.0f - 4.0f, 1e-3f);
    EXPECT_NEAR(rectOf("plainRight").x, 304.0f, 1e-3f);
    EXPECT_NEAR(rectOf("plainRight").width, 96.0f, 1e-3f);

    UISplitterElement* pStacked = open("stacked");
    ASSERT_NE(pStacked, nullptr);
    EXPECT_EQ(pStacked->getOwnCursorType(), CursorVertSizing);
    press(myWindow, 300.0f, 300.0f);
    // Moving up 50 takes 0.5 to 0.25, so the stacked splitter is 200 pixels long.
    move(myWindow, 300.0f, 250.0f);
    release(myWindow, 300.0f, 250.0f);
    EXPECT_NEAR(pStacked->getCurrPositionPerc(), 0.25f, 1e-5f);
    // 0.25 of 200 is 50, less half of the 40-pixel grip.
    EXPECT_NEAR(rectOf("top").height, 50.0f - 20.0f, 1e-3f) << "the grip's height is the bar's thickness";
}

TEST_F(SplitterTest, TheBarIsDrawnAlongTheSplitterWithTheGripAtItsCentre)
{
    UISplitterElement* pSplitter = open("plain");
    ASSERT_NE(pSplitter, nullptr);
    // Positions blend once per tick: the frame comes a tick after the layout.
    advanceUiClock(1);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 400, 300, 0x00ff00ff)) << "the grip";
    // y 205 and 395 lie near the top and bottom of the splitter, so the red bar spans nearly its
    // whole length rather than only the grip.
    EXPECT_TRUE(pixelNear(imgFrame, 400, 205, 0xff0000ff)) << "the bar stretched to the top";
    EXPECT_TRUE(pixelNear(imgFrame, 400, 395, 0xff0000ff)) << "and to the bottom";
    // 10 pixels left of the bar's centre lies outside its 4-pixel width and must stay transparent.
    EXPECT_TRUE(pixelNear(imgFrame, 390, 205, 0x00000000)) << "nothing beside the bar";
}
