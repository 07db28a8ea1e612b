// The tab window: the order of events and hooks on a switch and a close,
// which tab a close activates, control+Tab, adopting tabs, title shortening,
// clicks on close boxes and on tabs, a tab closed by a button inside it, and
// the drawing of the row and of a dragged tab.

#include "StandardUITestSupport.h"

#include "App/DragDropManager.h"
#include "App/KeyManager.h"
#include "Events/EventManager.h"
#include "Events/EventReceiver.h"
#include "Events/EventType.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UITabRenderer.h"
#include "StandardUI/UITabWindowElement.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Row images: normal tabs blue and 20 high, the active one yellow and 24
// high, close boxes red (highlight green), 8 x 8; the line under the row
// magenta.
const std::vector<STestImage> g_vecTabImages = {
    {"tabNormal", 12, 20, 0x0000ffff, 4},
    {"tabActive", 12, 24, 0xffff00ff, 4},
    {"tabClose", 8, 8, 0xff0000ff},
    {"tabCloseHi", 8, 8, 0x00ff00ff},
    {"tabHorLine", 4, 2, 0xff00ffff},
};

// Records the tab hooks and the tab events in the order they come.
class TabRecordingWindow : public Window, public EventReceiver
{
public:
    // Registering in the constructor and unregistering in the destructor keeps the event manager
    // from calling receiveEvent on a destroyed window.
    TabRecordingWindow(int iWidth, int iHeight, bool bIsMain) : Window(iWidth, iHeight, bIsMain)
    {
        EventManager::getInstance()->registerObject(this);
    }
    ~TabRecordingWindow() override { EventManager::getInstance()->unregisterObject(this); }
    // Each hook appends a word, a colon and the tab's id, so hooks and events share one ordered
    // log that the tests compare whole.
    void onTabClosed(UIElement* pTab) override { myLog.push_back(std::string("closed:") + pTab->getId()); }
    void onTabActivated(UIElement* pTab) override { myLog.push_back(std::string("activated:") + pTab->getId()); }
    void receiveEvent(int iEventId, VeltoCore::IBaseObject* pSource) override
    {
        // Only the three tab events are logged, so other events sent while a test runs cannot
        // shift the expected sequences.
        if(iEventId != evActiveTabChanged && iEventId != evTabDeactivating && iEventId != evTabClosing)
            return;
        // An event whose source is not a UIElement is logged with "?" in place of an id, so the
        // entry is still recorded in order.
        auto* pElement = dynamic_cast<UIElement*>(pSource);
        myLog.push_back(std::to_string(iEventId) + ":" + (pElement ? pElement->getId() : "?"));
    }
    std::vector<std::string> myLog;
};

class TabWindowTest : public ControlTest
{
protected:
    // Builds a fresh window from tabs.xml, sizes it to 800 x 600 and shows the layer. It then
    // recomputes the tab infos so that tab geometry and titles are ready before a test reads them.
    // The log is cleared so that events raised while the layout loads never reach a test's
    // expectations. It returns null after a non-fatal failure, so callers assert on the result.
    UITabWindowElement* open(const char* pcsLayer, const char* pcsId)
    {
        myWindow = makeWindow<TabRecordingWindow>("tabs.xml");
        registerImages(myWindow, g_vecTabImages);
        myWindow->onWindowSizeChanged(800, 600);
        plane()->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
        auto* pTabs = dynamic_cast<UITabWindowElement*>(element(pcsId));
        EXPECT_NE(pTabs, nullptr) << pcsId;
        // With no tab window found there is nothing to recompute, and the caller's assertion stops
        // the test.
        if(pTabs)
            pTabs->recomputeTabInfos();
        myWindow->myLog.clear();
        return pTabs;
    }
    static std::string activeId(UITabWindowElement* pTabs)
    {
        int iActive = pTabs->getActiveTabIndex();
        // A negative active index, which a tab window has after its last tab closes, reads as
        // "none".
        return iActive < 0 ? std::string("none") : std::string(pTabs->getChildElement(iActive)->getId());
    }
    // The centre of a tab's close box in window pixels.
    static VeltoCore::SVector2D closeBoxCentre(UITabWindowElement* pTabs, int iIndex)
    {
        // No bounds check: iIndex must name an existing tab.
        const STabInfo& rTab = pTabs->getTabInfos()[static_cast<size_t>(iIndex)];
        VeltoCore::TRect2D<float> rcBox;
        pTabs->getGlobalRectangle(rcBox);
        // The box's global left plus the tab's x and the scroll gives the tab's left edge on
        // screen. The two 4-pixel steps back from its right end land 8 pixels inside it; a tab at
        // x 50 and 60 wide gives 102 past the box's left. y is half the tab's height below the
        // box's top.
        return VeltoCore::SVector2D(rcBox.x + rTab.x + pTabs->getTabScroll() + rTab.width - 4.0f - 4.0f, rcBox.y + rTab.height * 0.5f);
    }
    static VeltoCore::SVector2D tabCentre(UITabWindowElement* pTabs, int iIndex)
    {
        const STabInfo& rTab = pTabs->getTabInfos()[static_cast<size_t>(iIndex)];
        VeltoCore::TRect2D<float> rcBox;
        pTabs->getGlobalRectangle(rcBox);
        // 12 pixels in from the tab's left edge, a point on the tab but short of its right end.
        return VeltoCore::SVector2D(rcBox.x + rTab.x + pTabs->getTabScroll() + 12.0f, rcBox.y + rTab.height * 0.5f);
    }
    // A point in a tab's lower left corner, clear of its title.
    static VeltoCore::SVector2D tabCorner(UITabWindowElement* pTabs, int iIndex)
    {
        const STabInfo& rTab = pTabs->getTabInfos()[static_cast<size_t>(iIndex)];
        VeltoCore::TRect2D<float> rcBox;
        pTabs->getGlobalRectangle(rcBox);
        // 2 pixels in from the left and 2 up from the bottom, so a sampled pixel shows the tab
        // image's own colour rather than text.
        return VeltoCore::SVector2D(rcBox.x + rTab.x + pTabs->getTabScroll() + 2.0f, rcBox.y + rTab.height - 2.0f);
    }
    TabRecordingWindow* myWindow = nullptr;
};
} // namespace

TEST_F(TabWindowTest, ASwitchAndACloseTellTheirEventsAndHooksInOrder)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(activeId(pTabs), "alpha");
    pTabs->switchToTab(2);
    // A switch gives an event from the old tab, then the new tab's hook, then an event from the
    // tab window itself.
    EXPECT_EQ(myWindow->myLog, (std::vector<std::string>{"1033:alpha", "activated:gamma", "1029:tabs"}));
    myWindow->myLog.clear();
    // A close adds the closing tab's event and hook before the activation that follows.
    pTabs->closeTab(2, true);
    EXPECT_EQ(myWindow->myLog, (std::vector<std::string>{"1034:gamma", "closed:gamma", "activated:beta", "1029:tabs"}));
    EXPECT_EQ(element("gamma"), nullptr) << "the closed tab left the id trie";
    EXPECT_EQ(pTabs->getTabInfos().size(), 2u);
    // The closed tab is only queued; this frees it before the fixture tears down.
    plane()->deleteQueuedElements();
}

TEST_F(TabWindowTest, ClosingATabActivatesThePreviousActiveIndexLessOne)
{
    struct SCase
    {
        int myActive;
        int myClosed;
        const char* myNowActive;
        const char* myWhy;
    };
    // The new active index is the old active index less one, kept at 0 or above. The index is
    // taken after the removal, so {2, 0} lands on gamma, now at index 1. In {1, 2}, alpha becomes
    // active even though the active beta survives.
    const SCase aCases[] = {
        {2, 2, "beta", "the active last of three: the one before it"},
        {0, 1, "alpha", "the first is active: index 0 stays active"},
        {1, 2, "alpha", "right of the active one: the activation moves one to the left"},
        {2, 0, "gamma", "left of the active one: index 1, now the same tab"},
    };
    for(const SCase& rCase : aCases)
    {
        UITabWindowElement* pTabs = open("tabs", "tabs");
        ASSERT_NE(pTabs, nullptr);
        pTabs->switchToTab(rCase.myActive);
        pTabs->closeTab(rCase.myClosed, true);
        EXPECT_EQ(activeId(pTabs), rCase.myNowActive) << rCase.myWhy;
        pTabs->closeTab(5, true);
        EXPECT_EQ(pTabs->getNumChildren(), 2) << "an index past the last child does nothing";
        plane()->deleteQueuedElements();
        // Cleared so that the next case's open builds its own window.
        myWindows.clear();
    }
}

TEST_F(TabWindowTest, ClosingTheOnlyTabQueuesTheWindowUnlessItIsTheMainImageParent)
{
    UITabWindowElement* pMain = open("mainTabs", "mainImageParentWindow");
    ASSERT_NE(pMain, nullptr);
    pMain->closeTab(0, true);
    // With no tab left there is no activated hook, but the tab window still sends its own event.
    EXPECT_EQ(myWindow->myLog, (std::vector<std::string>{"1034:onlyMain", "closed:onlyMain", "1029:mainImageParentWindow"}));
    EXPECT_EQ(pMain->getActiveTabIndex(), -1);
    // Closing its last tab leaves the main image parent in place.
    EXPECT_FALSE(plane()->getIsQueuedForDeletion(pMain));

    auto* pOther = dynamic_cast<UITabWindowElement*>(element("other"));
    // "other" starts with two tabs: the first close leaves one, and only closing that last tab
    // queues the window itself.
    pOther->closeTab(0, true);
    EXPECT_FALSE(plane()->getIsQueuedForDeletion(pOther));
    pOther->closeTab(0, true);
    EXPECT_TRUE(plane()->getIsQueuedForDeletion(pOther));
    plane()->deleteQueuedElements();
    // Once the queue is flushed the closed window has left the id trie, while the main image
    // parent stays.
    EXPECT_EQ(element("other"), nullptr);
    EXPECT_NE(element("mainImageParentWindow"), nullptr);
}

TEST_F(TabWindowTest, ControlTabCyclesOnlyWithThePointerOverTheWindow)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    glide(myWindow, 100.0f, 100.0f);
    // The pointer at (100, 100) is outside the tab window, so the key is not taken and the active
    // tab stays.
    EXPECT_FALSE(pTabs->onKeyUp(SpecialKeyTab, true, false, false, false));
    EXPECT_EQ(activeId(pTabs), "alpha");

    glide(myWindow, 400.0f, 300.0f);
    EXPECT_FALSE(pTabs->onKeyUp(SpecialKeyTab, false, false, false, false)) << "Tab alone";
    // The first and the last flags both work as control here, and the third, shown at 182,
    // reverses the direction.
    EXPECT_TRUE(pTabs->onKeyUp(SpecialKeyTab, true, false, false, false));
    EXPECT_EQ(activeId(pTabs), "beta");
    EXPECT_TRUE(pTabs->onKeyUp(SpecialKeyTab, false, false, false, true)) << "the control flag counts too";
    EXPECT_EQ(activeId(pTabs), "gamma");
    EXPECT_TRUE(pTabs->onKeyUp(SpecialKeyTab, true, false, false, false));
    EXPECT_EQ(activeId(pTabs), "alpha") << "wraps after the last";
    EXPECT_TRUE(pTabs->onKeyUp(SpecialKeyTab, true, false, true, false));
    EXPECT_EQ(activeId(pTabs), "gamma") << "shift on the first goes to the last";
}

TEST_F(TabWindowTest, AdoptingRefusesBadSourcesAndMovesATab)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    auto* pOther = dynamic_cast<UITabWindowElement*>(element("other"));
    ASSERT_NE(pOther, nullptr);
    // The refusals are null, the window itself, a negative index, and an index equal to the
    // source's child count of two; none of them changes either child count.
    EXPECT_FALSE(pTabs->adoptTab(nullptr, 0));
    EXPECT_FALSE(pTabs->adoptTab(pTabs, 0));
    EXPECT_FALSE(pTabs->adoptTab(pOther, -1));
    EXPECT_FALSE(pTabs->adoptTab(pOther, 2));
    EXPECT_EQ(pTabs->getNumChildren(), 3);
    EXPECT_EQ(pOther->getNumChildren(), 2);

    // A tab that is adopted goes to the end, becomes active, and gets its tab info and title at
    // once.
    ASSERT_TRUE(pTabs->adoptTab(pOther, 1));
    EXPECT_EQ(pTabs->getNumChildren(), 4);
    EXPECT_EQ(activeId(pTabs), "otherTwo");
    EXPECT_EQ(pOther->getNumChildren(), 1);
    EXPECT_EQ(pTabs->getTabInfos().size(), 4u);
    EXPECT_EQ(pTabs->getTabInfos()[3].title, "Other two");
}

TEST_F(TabWindowTest, LongTitlesAreShortenedBeforeTheyAreMeasured)
{
    UITabWindowElement* pTabs = open("longTitles", "longTabs");
    ASSERT_NE(pTabs, nullptr);
    const std::vector<STabInfo>& vecTabs = pTabs->getTabInfos();
    ASSERT_EQ(vecTabs.size(), 2u);
    // A title longer than 39 code points is cut to its first 39 and given "..."; a title of
    // exactly 39 is kept as it is.
    EXPECT_EQ(vecTabs[0].title, "A title that runs on well past thirty-n...");
    EXPECT_EQ(vecTabs[1].title, "A title that runs on well past thirty-n") << "39 code points stay";
    VeltoCore::SVector2D svText;
    // The width must come from the shortened title, so it is measured here with the same font and
    // size the row uses.
    RenderUtils::measureText(myWindow->getDrawingCache(), vecTabs[0].title.c_str(), "ftMain", 13, 0.0f, svText);
    // Text, two corners, the close box and the 2-pixel gap.
    EXPECT_NEAR(vecTabs[0].width, svText.x + 8.0f + 8.0f + 2.0f, 1e-3f);
    // Each tab begins exactly where the one before it ends, with no spacing between them.
    EXPECT_NEAR(vecTabs[1].x, vecTabs[0].x + vecTabs[0].width, 1e-3f) << "tabs touch at density 1";
}

TEST_F(TabWindowTest, ClicksCloseOnCloseBoxesAndActivateElsewhere)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    const STabInfo& rBeta = pTabs->getTabInfos()[1];
    EXPECT_TRUE(rBeta.noClose);
    VeltoCore::SVector2D svText;
    RenderUtils::measureText(myWindow->getDrawingCache(), "Beta", "ftMain", 13, 0.0f, svText);
    // Without a close box the width is the text plus 8 plus the 2-pixel gap.
    EXPECT_NEAR(rBeta.width, svText.x + 8.0f + 2.0f, 1e-3f) << "no close box: 2 pixels instead";

    VeltoCore::SVector2D svClose = closeBoxCentre(pTabs, 2);
    // Over the close box, the close tip is used instead of the tab's own tip.
    EXPECT_TRUE(pTabs->getDoHaveToolTip(svClose));
    std::string strTip;
    pTabs->getToolTip(svClose, strTip);
    EXPECT_EQ(strTip, "Close this tab");
    VeltoCore::SVector2D svBeta = tabCentre(pTabs, 1);
    strTip.clear();
    pTabs->getToolTip(svBeta, strTip);
    EXPECT_EQ(strTip, "Beta tip") << "over a tab, the tab's own";

    // Beta's right end, where a close box would be, only activates it.
    VeltoCore::SVector2D svBetaEnd = closeBoxCentre(pTabs, 1);
    // Beta has noClose, so a click where its close box would be only activates it.
    click(myWindow, svBetaEnd.x, svBetaEnd.y);
    EXPECT_EQ(activeId(pTabs), "beta");
    EXPECT_EQ(pTabs->getNumChildren(), 3);

    myWindow->myLog.clear();
    // Beta, at index 1, is active when gamma closes, so index 0 (alpha) becomes active even though
    // beta remains.
    click(myWindow, svClose.x, svClose.y);
    EXPECT_EQ(pTabs->getNumChildren(), 2);
    EXPECT_EQ(myWindow->myLog.front(), "1034:gamma");
    EXPECT_EQ(activeId(pTabs), "alpha") << "active beta (1) less one";
    plane()->deleteQueuedElements();
}

TEST_F(TabWindowTest, AButtonInsideATabClosesItFromItsOwnRelease)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    UIElement* pButton = element("closeInside");
    ASSERT_NE(pButton, nullptr);
    // The button's generic data source names the tab it closes.
    pButton->setGenericDataSource("alpha");
    // The button sits at the centre of alpha's area: y 170..450.
    click(myWindow, 400.0f, 310.0f);
    EXPECT_EQ(pTabs->getNumChildren(), 2);
    EXPECT_EQ(myWindow->myLog.front(), "1034:alpha");
    // The button leaves the id trie together with its tab, even while its own release is still
    // being handled.
    EXPECT_EQ(element("closeInside"), nullptr);
    // The end of the tick deletes the tab and the button.
    plane()->deleteQueuedElements();
    // Alpha was index 0, so the rule keeps index 0, which is now beta.
    EXPECT_EQ(activeId(pTabs), "beta");
}

TEST_F(TabWindowTest, TheRowDrawsTheActiveTabTallerWithoutALeftLineForTheFirst)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    // The clock is advanced once before each render.
    advanceUiClock(1);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    VeltoCore::SVector2D svAlpha = tabCorner(pTabs, 0);
    VeltoCore::SVector2D svGamma = tabCorner(pTabs, 2);
    EXPECT_TRUE(pixelNear(imgFrame, static_cast<int>(svAlpha.x), static_cast<int>(svAlpha.y), 0xffff00ff)) << "the active tab";
    EXPECT_TRUE(pixelNear(imgFrame, static_cast<int>(svGamma.x), static_cast<int>(svGamma.y), 0x0000ffff)) << "an inactive tab";
    // With the first tab active there is no row to its left, so no left segment is made.
    EXPECT_TRUE(pTabs->getLeftLinePoints().empty());
    ASSERT_EQ(pTabs->getRightLinePoints().size(), 2u);
    // The right segment runs from the active tab's right edge to x 600.
    EXPECT_NEAR(pTabs->getRightLinePoints()[1].x, 600.0f, 1e-3f);
    // 170.5 puts a one-pixel line on the centre of pixel row 170, which the pixel checks that
    // follow confirm.
    EXPECT_NEAR(pTabs->getRightLinePoints()[1].y, 170.5f, 1e-3f) << "one pixel thick, on the row under the tabs";
    float fActiveRight = pTabs->getRightLinePoints()[0].x;
    EXPECT_TRUE(pixelNear(imgFrame, static_cast<int>(fActiveRight) + 20, 170, 0xff00ffff)) << "the right segment";
    EXPECT_FALSE(pixelNear(imgFrame, static_cast<int>(fActiveRight) + 20, 171, 0xff00ffff)) << "one row only";
    // x 202 is 2 pixels past the box's left edge at 200, under the first tab.
    EXPECT_FALSE(pixelNear(imgFrame, 202, 170, 0xff00ffff)) << "no line under the first, active tab";

    pTabs->switchToTab(1);
    advanceUiClock(1);
    imgFrame = renderWindowFrame(myWindow);
    ASSERT_EQ(pTabs->getLeftLinePoints().size(), 2u);
    // Once beta is active the left segment ends at beta's x offset by the box's left at 200.
    EXPECT_NEAR(pTabs->getLeftLinePoints()[1].x, pTabs->getTabInfos()[1].x + 200.0f, 1e-3f) << "to the active tab's left edge";
    EXPECT_TRUE(pixelNear(imgFrame, 202, 170, 0xff00ffff)) << "the left segment under the first tab";

    // The geometry of one tab: the active one grows upward by 4.
    STabRenderCommonInfo info;
    // Computed with a zero offset, so the rectangle renderTab returns is in the tab window's own
    // coordinates.
    pTabs->computeTabRenderCommonInfo(1.0f, VeltoCore::SVector2D(0.0f, 0.0f), 1.0f, info);
    int iActive = -1;
    VeltoCore::TRect2D<float> rcActive;
    STabInfo tab = pTabs->getTabInfos()[1];
    // renderTab is given a copy of beta's info, and it sets iActive and rcActive because tab 1 is
    // the active one.
    UITabRenderer::renderTab(pTabs, &tab, 1, info, iActive, rcActive, VeltoCore::SVector2D(0.0f, 0.0f));
    EXPECT_EQ(iActive, 1);
    // The row's top is at 150; the active tab starts 4 higher and is 24 high instead of 20.
    EXPECT_NEAR(rcActive.y, 150.0f - 4.0f, 1e-3f);
    EXPECT_NEAR(rcActive.height, 24.0f, 1e-3f);
}

TEST_F(TabWindowTest, ADraggedTabIsDrawnUnderThePointer)
{
    UITabWindowElement* pTabs = open("tabs", "tabs");
    ASSERT_NE(pTabs, nullptr);
    VeltoCore::SVector2D svAlpha = tabCentre(pTabs, 0);
    press(myWindow, svAlpha.x, svAlpha.y);
    // The first 10-pixel move past the press starts the drag; the second carries it below the tab
    // window.
    move(myWindow, svAlpha.x + 10.0f, svAlpha.y);
    move(myWindow, 300.0f, 520.0f);
    DragDropManager* pDrags = myWindow->getDragDropManager();
    ASSERT_TRUE(pDrags->isDragging());
    // The drag manager drags the tab window itself, and the tab window records which of its tabs
    // is being dragged.
    EXPECT_EQ(pDrags->getDraggedElement(), pTabs);
    EXPECT_EQ(pTabs->myDraggedTabIndex, 0);
    advanceUiClock(1);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    // The active tab, 24 high, centred 2 above its normal centre.
    float fLeft = 300.0f - pTabs->getTabInfos()[0].width * 0.5f;
    EXPECT_TRUE(pixelNear(imgFrame, static_cast<int>(fLeft + 2.0f), 520, 0xffff00ff));
    EXPECT_TRUE(pixelNear(imgFrame, static_cast<int>(fLeft + 2.0f), 520 - 12, 0xffff00ff)) << "taller than a normal tab";
    // Centred at 518 and 24 high, the dragged tab spans rows 506 to 530: row 508 is on it and row
    // 504 is clear of it.
    EXPECT_TRUE(pixelNear(imgFrame, static_cast<int>(fLeft + 2.0f), 520 - 16, 0x00000000));
    EXPECT_TRUE(plane()->getDragRegions().getRegions().empty()) << "no tab window under the pointer";

    // Over the tab window its drop regions are computed and it is tinted.
    move(myWindow, 300.0f, 400.0f);
    advanceUiClock(1);
    imgFrame = renderWindowFrame(myWindow);
    // Moving over the tab window recomputes its drop regions exactly once.
    EXPECT_EQ(plane()->getDragRegions().getNumRecomputations(), 1);
    EXPECT_FALSE(plane()->getDragRegions().getRegions().empty());
    EXPECT_FALSE(pixelNear(imgFrame, 300, 200, 0x00000000)) << "the highlight over the tab window";
    release(myWindow, 300.0f, 520.0f);
    EXPECT_FALSE(pDrags->isDragging());
    // The release ends the drag and resets the dragged index to -1.
    EXPECT_EQ(pTabs->myDraggedTabIndex, -1);
}
