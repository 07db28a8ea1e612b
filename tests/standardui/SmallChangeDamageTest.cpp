// Small changes in a busy window redraw only themselves: a caret blinking
// in a focused single-line or multi-line field, a table row's hover coming,
// moving to the next row or going, and a tab's close box highlighting and
// fading back. Every frame of each is drawn from the kept frame, damages
// little of the window and nothing outside the control that changed, and
// equals the full redraw of the same state.

#include "TableTestSupport.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/RetainedFrame.h"
#include "StandardUI/UITabWindowElement.h"
#include "StandardUI/UITextFieldElement.h"
#include "Text/TextCacher.h"
#include "support/FrameComparison.h"

#include <algorithm>
#include <cctype>
#include <functional>

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pSmallChangeEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment());

namespace
{

constexpr long long g_iWindowPixels = 800LL * 600LL;
// The most of the window such a frame may damage: one twentieth.
constexpr long long g_iMostDamage = g_iWindowPixels / 20;

// Tab images as the tab window tests draw them; a row's hover is a pale
// veil the size of the row's button.
const std::vector<STestImage> g_vecPageImages = {
    {"tabNormal", 12, 20, 0x0000ffff, 4}, {"tabActive", 12, 24, 0xffff00ff, 4}, {"tabClose", 8, 8, 0xff0000ff},
    {"tabCloseHi", 8, 8, 0x00ff00ff},     {"tabHorLine", 4, 2, 0xff00ffff},     {"rowHover", 270, 22, 0xffffff60},
};

class SmallChangeDamageTest : public ControlTest
{
public:
    // A fresh page (the last one closed), settled with the pointer over
    // its bare background.
    void openPage()
    {
        if(!myWindows.empty())
            myWindows.pop_back();
        myWindow = makeWindow<Window>("smalldamage.xml");
        registerImages(myWindow, g_vecPageImages);
        myWindow->onWindowSizeChanged(800, 600);
        plane()->showUI("damage", true, nullptr, nullptr, VeltoCore::PropertyNone);
        auto* pHost = dynamic_cast<TableHost*>(element("rowHost"));
        ASSERT_TRUE(pHost && table() && tabs());
        pHost->myNumRows = 20;
        table()->markDirty(TableRefreshRecreateAll);
        table()->getCell(0, 0, true);
        tabs()->recomputeTabInfos();
        glideAway();
        settle();
    }

    UITabWindowElement* tabs() const { return dynamic_cast<UITabWindowElement*>(element("pageTabs")); }
    UITableElement* table() const { return dynamic_cast<UITableElement*>(element("rowTbl")); }

    // The centre of a tab's close box in window pixels.
    VeltoCore::SVector2D closeBoxCentre(int iIndex) const
    {
        const STabInfo& rTab = tabs()->getTabInfos()[static_cast<size_t>(iIndex)];
        VeltoCore::TRect2D<float> rcBox;
        tabs()->getGlobalRectangle(rcBox);
        return VeltoCore::SVector2D(rcBox.x + rTab.x + tabs()->getTabScroll() + rTab.width - 8.0f, rcBox.y + rTab.height * 0.5f);
    }
    void glideTo(const VeltoCore::SVector2D& svAt) { glide(myWindow, svAt.x, svAt.y); }
    void glideAway() { glide(myWindow, 780.0f, 280.0f); }
    // The tab window highlights a close box on a glide over it, not on the
    // pointer's entry: the pointer comes in over the row, right of the tabs.
    void glideOntoCloseBox()
    {
        glideOverTabRow();
        glideTo(closeBoxCentre(1));
    }
    void glideOverTabRow() { glide(myWindow, 650.0f, 310.0f); }
    void focusAtEnd(const char* pcsId)
    {
        auto* pField = dynamic_cast<UITextFieldElement*>(element(pcsId));
        ASSERT_NE(pField, nullptr) << pcsId;
        myWindow->setFocusElement(pField, false);
        std::string strText;
        pField->getTextAsString(strText, nullptr);
        pField->setCursorPos(static_cast<int>(strText.size()));
    }

    void tick()
    {
        myWindow->onTimerTickBegin();
        myWindow->onTimerTickEnd();
    }
    // One frame as the host draws it, read back; a text met for the first
    // time is drawn from glyphs and cached for the next frame, so the state
    // looked at is the one where nothing waits for caching.
    Platform::SImageRGBA frameOf(bool bPartial)
    {
        myWindow->setIsPartialRedrawEnabled(bPartial);
        OpenGLStateCleaner::invalidate();
        myWindow->renderFrame();
        for(int iAgain = 0; iAgain < 3 && myWindow->getDrawingCache()->getTextCacher()->getQueuedCount() > 0; iAgain++)
            myWindow->renderFrame();
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(readFrame(imgFrame));
        return imgFrame;
    }
    // Shows, fades and label caching over.
    void settle()
    {
        for(int i = 0; i < 30; i++)
        {
            tick();
            frameOf(true);
        }
    }

    Window* myWindow = nullptr;
};

struct SSmallChange
{
    const char* myWhat;
    // Brings the page to the state before the change (then settled).
    std::function<void(SmallChangeDamageTest&)> myBefore;
    // The change itself, followed by its frames.
    std::function<void(SmallChangeDamageTest&)> myChange;
    // The element every damaged rectangle lies in.
    const char* myWithin;
};

} // namespace

// Each case on a page of its own; every frame after the change is compared
// with a full redraw of the same state.
TEST_F(SmallChangeDamageTest, ACaretBlinkARowHoverOrATabHoverDamagesOnlyItsControlAndDrawsWhatAFullRedrawDraws)
{
    const SSmallChange aCases[] = {
        {"a caret blinking in a single-line field", [](SmallChangeDamageTest& r) { r.focusAtEnd("line"); }, [](SmallChangeDamageTest&) {}, "line"},
        {"a caret blinking in a multi-line field", [](SmallChangeDamageTest& r) { r.focusAtEnd("memo"); }, [](SmallChangeDamageTest&) {}, "memo"},
        {"a row's hover coming", [](SmallChangeDamageTest&) {},
         [](SmallChangeDamageTest& r) { r.glideTo(cellCenter(r.table(), 0, 2)); }, "rowTbl"},
        {"a row's hover moving to the next row", [](SmallChangeDamageTest& r) { r.glideTo(cellCenter(r.table(), 0, 2)); },
         [](SmallChangeDamageTest& r) { r.glideTo(cellCenter(r.table(), 0, 3)); }, "rowTbl"},
        {"a row's hover going", [](SmallChangeDamageTest& r) { r.glideTo(cellCenter(r.table(), 0, 2)); },
         [](SmallChangeDamageTest& r) { r.glideAway(); }, "rowTbl"},
        {"a tab's close box highlighting", [](SmallChangeDamageTest& r) { r.glideOverTabRow(); },
         [](SmallChangeDamageTest& r) { r.glideTo(r.closeBoxCentre(1)); }, "pageTabs"},
        {"a tab's close box fading back", [](SmallChangeDamageTest& r) { r.glideOntoCloseBox(); },
         [](SmallChangeDamageTest& r) { r.glideOverTabRow(); }, "pageTabs"},
    };
    for(const SSmallChange& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myWhat);
        // A page for each case, so that none inherits another's state.
        openPage();
        ASSERT_FALSE(HasFatalFailure());
        rCase.myBefore(*this);
        settle();
        Platform::SImageRGBA imgBefore = frameOf(true);
        VeltoCore::TRect2D<float> rcWithin;
        element(rCase.myWithin)->getGlobalRectangle(rcWithin);
        rCase.myChange(*this);
        long long iMostDamaged = 0;
        int iChangedFrames = 0;
        for(int iFrame = 0; iFrame < 20; iFrame++)
        {
            tick();
            const Platform::SImageRGBA imgPartial = frameOf(true);
            const RetainedFrame::SFrameStats stats = myWindow->getRetainedFrame()->getLastStats();
            const std::vector<RetainedFrame::SDamageRect> vecDamage = myWindow->getRetainedFrame()->getDamage();
            EXPECT_TRUE(stats.myWasPartial) << "frame " << iFrame;
            EXPECT_LE(stats.myDamagedPixels, g_iMostDamage) << "frame " << iFrame;
            for(const RetainedFrame::SDamageRect& rRect : vecDamage)
            {
                // A pixel's worth of rounding around the control.
                EXPECT_GE(rRect.myLeft, static_cast<int>(rcWithin.x) - 2) << "frame " << iFrame;
                EXPECT_GE(rRect.myTop, static_cast<int>(rcWithin.y) - 2) << "frame " << iFrame;
                EXPECT_LE(rRect.myRight, static_cast<int>(rcWithin.x + rcWithin.width) + 2) << "frame " << iFrame;
                EXPECT_LE(rRect.myBottom, static_cast<int>(rcWithin.y + rcWithin.height) + 2) << "frame " << iFrame;
            }
            iMostDamaged = std::max(iMostDamaged, stats.myDamagedPixels);
            iChangedFrames += countDifferingPixels(imgPartial, imgBefore) != 0 ? 1 : 0;
            imgBefore = imgPartial;
            ASSERT_EQ(countDifferingPixels(imgPartial, frameOf(false)), 0) << "frame " << iFrame;
        }
        // The change was seen, else the bounds above prove nothing.
        EXPECT_GT(iChangedFrames, 2);
        EXPECT_GT(iMostDamaged, 0);
        // The figure, in the test report: the most pixels one frame damaged.
        std::string strKey = std::string("mostDamagedPixels_") + rCase.myWhat;
        for(char& rChar : strKey)
            if(!std::isalnum(static_cast<unsigned char>(rChar)))
                rChar = '_';
        RecordProperty(strKey, std::to_string(iMostDamaged));
    }
}
