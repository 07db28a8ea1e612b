// Table scrolling and drag and drop: the fling after a drag, the spring out
// of the overscroll, the wheel, a short table, the related slider both ways
// (the table's own scroll bar storing nothing through the table), the drop
// position over each part of a cell, a cell dragged by its grip with
// injected pointer input, the labels of rows that scroll into view, and
// frames drawn from the kept frame while the rows scroll under their clip.

#include "TableTestSupport.h"
#include "support/WindowFrames.h"

#include <cmath>
#include <functional>

#include "App/DragDropManager.h"
#include "App/KeyManager.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RetainedFrame.h"
#include "StandardUI/UISliderElement.h"
#include "Text/TextCacher.h"
#include "UI/IGenericIdentifier.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pTableScrollEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment());

namespace
{
// A table's target that counts what is stored through it.
class TableTargetProbe : public IGenericIdentifier
{
public:
    IUndoItem* createUndoItemForSelfChange(UIElement*) override { return nullptr; }
    void refreshStoredValueFromUI(UIElement*, bool) override { myStores++; }
    void refreshUIFromStoredValue(UIElement*) override {}
    bool isValid() const override { return true; }
    bool getIsEnabled(UIElement*) override { return true; }
    bool getIsVisible() override { return true; }
    int myStores = 0;
};

class TableScrollTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        myWindow = openLayer("tables.xml", "main");
        myHost = dynamic_cast<TableHost*>(element("host"));
        myTable = dynamic_cast<TestTable*>(element("tbl"));
        mySlider = dynamic_cast<UISliderElement*>(element("tblSlider"));
        ASSERT_TRUE(myHost && myTable && mySlider);
        myHost->myNumRows = 50;
        rebuild();
    }
    void rebuild()
    {
        myTable->markDirty(TableRefreshRecreateAll);
        myTable->getCell(0, 0, true);
    }
    // One tick of the table's own physics.
    float tickAndMove()
    {
        const float fBefore = myTable->getScroll();
        advanceTableClocks(1);
        myTable->onTimerTick(Application::getInstance()->getClockValue(ClockUi));
        return myTable->getScroll() - fBefore;
    }

    Window* myWindow = nullptr;
    TableHost* myHost = nullptr;
    TestTable* myTable = nullptr;
    UISliderElement* mySlider = nullptr;
    const float myMargin = UITableElement::getScrollMargin();
};
} // namespace

TEST_F(TableScrollTest, TheSpringTheWheelAndTheFlingMoveTheRows)
{
    // 50 rows of 20 in a box of 140: M = 1000 + 2m - 140.
    const float fMax = static_cast<float>(myTable->getMaxScroll());
    EXPECT_FLOAT_EQ(fMax, 860.0f + 2.0f * myMargin);
    EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin) << "the first row at the top";

    // Pulled 40 past the end, the first tick brings back 40 / 2.75.
    myTable->setScroll(fMax - myMargin + 40.0f, false);
    EXPECT_NEAR(tickAndMove(), -40.0f / 2.75f, 1e-3f);
    for(int i = 0; i < 60; i++)
        tickAndMove();
    EXPECT_NEAR(myTable->getScroll(), fMax - myMargin, 0.01f) << "at rest at the last row";

    // The wheel moves 21 per unit and stops at the margins.
    myTable->setScroll(myMargin + 50.0f, true);
    VeltoCore::SVector2D svInside(400.0f, 300.0f);
    myWindow->onMouseWheel(svInside, 1.0f);
    EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin + 29.0f);
    for(int i = 0; i < 5; i++)
    {
        myWindow->onMouseWheel(svInside, 1.0f);
        EXPECT_GE(myTable->getScroll(), myMargin);
    }
    EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin);
    myWindow->onMouseWheel(svInside, -1.0f);
    EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin + 21.0f);
    myTable->setScroll(myMargin, true);

    // A drag up by 20 pixels a tick, released while moving: the rows follow
    // the pointer, then keep going, 5% slower on every tick.
    VeltoCore::SVector2D svStart = cellCenter(myTable, 0, 3);
    press(myWindow, svStart.x, svStart.y);
    for(int i = 1; i <= 3; i++)
    {
        advanceTableClocks(1);
        move(myWindow, svStart.x, svStart.y - 20.0f * static_cast<float>(i));
    }
    release(myWindow, svStart.x, svStart.y - 60.0f);
    EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin + 60.0f);
    EXPECT_FLOAT_EQ(myTable->getScrollVelocity(), 20.0f) << "40 pixels over the last two ticks";
    const float fFirst = tickAndMove();
    const float fSecond = tickAndMove();
    EXPECT_NEAR(fFirst, 19.0f, 1e-3f);
    EXPECT_NEAR(fSecond / fFirst, 0.95f, 1e-4f);
    EXPECT_TRUE(myTable->getSelectedRow() < 0) << "a scrolling release selects nothing";

    // A pointer that rested two ticks before the release does not fling.
    for(int i = 0; i < 400; i++)
        tickAndMove();
    const float fRest = myTable->getScroll();
    press(myWindow, svStart.x, svStart.y);
    advanceTableClocks(1);
    move(myWindow, svStart.x, svStart.y - 30.0f);
    advanceTableClocks(2);
    release(myWindow, svStart.x, svStart.y - 30.0f);
    EXPECT_NEAR(myTable->getScroll(), fRest + 30.0f, 1.0f) << "from the scroll position at the press, truncated";
    EXPECT_FLOAT_EQ(myTable->getScrollVelocity(), 0.0f);
    myWindow->onTimerTickEnd();
}

TEST_F(TableScrollTest, TheRelatedSliderAndTheTableMoveEachOther)
{
    ASSERT_EQ(myTable->getRelatedTableSlider(), mySlider) << "the slider inside the table, without a link";
    const int iRange = myTable->getMaxScroll() - static_cast<int>(2.0f * myMargin);
    EXPECT_TRUE(mySlider->getIsEnabled());
    myTable->setScroll(myMargin + static_cast<float>(iRange) / 2.0f, false);
    EXPECT_FLOAT_EQ(mySlider->getValue(), 0.5f);

    // A click on the slider's track glides the knob there; every tick of the
    // glide scrolls the table to the slider's value.
    click(myWindow, 492.0f, 345.0f);
    ASSERT_TRUE(mySlider->getIsSliderBeingAnimated());
    for(int i = 0; i < 100 && mySlider->getIsSliderBeingAnimated(); i++)
    {
        advanceTableClocks(1);
        plane()->onTimerTickBegin(Application::getInstance()->getClockValue(ClockUi));
    }
    EXPECT_GT(std::fabs(mySlider->getValue() - 0.5f), 0.1f) << "the knob moved";
    EXPECT_NEAR(myTable->getScroll(), myMargin + static_cast<float>(iRange) * mySlider->getValue(), 0.5f);

    // A table shorter than its box: M = 2m, the slider is off at 0.
    myHost->myNumRows = 2;
    rebuild();
    EXPECT_EQ(myTable->getMaxScroll(), static_cast<int>(2.0f * myMargin));
    EXPECT_FALSE(mySlider->getIsEnabled());
    EXPECT_FLOAT_EQ(mySlider->getValue(), 0.0f);
    myTable->setScroll(myMargin + 50.0f, true);
    EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin) << "the only rest position";
    myWindow->onTimerTickEnd();
}

TEST_F(TableScrollTest, TheTablesOwnScrollBarScrollsTheRowsAndStoresNothingThroughTheTable)
{
    // The slider inside the table names no link; the plane finds the table
    // it scrolls by walking up from the slider.
    ASSERT_EQ(mySlider->getLinkedToElement(), nullptr);
    auto* pTarget = new TableTargetProbe();
    myTable->setTargetIdentifier(pTarget);
    const int iRange = myTable->getMaxScroll() - static_cast<int>(2.0f * myMargin);
    for(float fY : {360.0f, 240.0f})
    {
        SCOPED_TRACE(fY);
        const float fBefore = myTable->getScroll();
        click(myWindow, 492.0f, fY);
        for(int i = 0; i < 100 && mySlider->getIsSliderBeingAnimated(); i++)
        {
            advanceTableClocks(1);
            plane()->onTimerTickBegin(Application::getInstance()->getClockValue(ClockUi));
        }
        ASSERT_FALSE(mySlider->getIsSliderBeingAnimated());
        EXPECT_GT(std::fabs(myTable->getScroll() - fBefore), 100.0f) << "the rows moved";
        EXPECT_NEAR(myTable->getScroll(), myMargin + static_cast<float>(iRange) * mySlider->getValue(), 0.5f);
    }
    EXPECT_EQ(pTarget->myStores, 0) << "the scroll bar's value is not the table's value";
    myTable->changeValueTo(0.5f, mySlider, false, false);
    EXPECT_EQ(pTarget->myStores, 0) << "not even when the slider passes it on as the source";
    myTable->changeValueTo(0.5f, nullptr, false, false);
    EXPECT_EQ(pTarget->myStores, 1) << "a value from elsewhere is stored";
    myWindow->onTimerTickEnd();
}

TEST_F(TableScrollTest, DropPositionsFollowThePartOfTheCellUnderThePointer)
{
    myHost->myNumRows = 4;
    myHost->myRowIds = {10, 11, 12, 13};
    struct SCase
    {
        int myRow;
        float myFraction; // of the row's height, from its top
        bool myContain;
        bool myFirst;
        bool myLast;
        AcceptType myMode;
    };
    const SCase aCases[] = {
        {1, 0.1f, true, true, false, AcceptBefore},   {1, 0.1f, true, false, false, AcceptInto},
        {1, 0.9f, true, false, true, AcceptAfter},    {1, 0.5f, true, true, true, AcceptInto},
        {3, 0.9f, true, false, true, AcceptAfterLastRow}, {3, 0.7f, true, false, false, AcceptInto},
        {1, 0.3f, false, true, true, AcceptBefore},   {1, 0.7f, false, false, false, AcceptAfter},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.myRow) + " at " + std::to_string(rCase.myFraction));
        myHost->myCanContain = {{rCase.myRow, rCase.myContain}};
        myHost->myFirstChildRow = rCase.myFirst ? rCase.myRow : -1;
        myHost->myLastChildRow = rCase.myLast ? rCase.myRow : -1;
        rebuild();
        UITableCellElement* pDragged = myTable->getCell(0, 0, false);
        VeltoCore::TRect2D<float> rcCell;
        ASSERT_TRUE(myTable->getScreenCellPos(0, rCase.myRow, rcCell));
        VeltoCore::SVector2D svPoint(rcCell.x + 10.0f, rcCell.y + rcCell.height * rCase.myFraction);
        myTable->onDragDropHover(pDragged, svPoint);
        EXPECT_EQ(myTable->getHoverMode(), rCase.myMode);
        EXPECT_EQ(myTable->getHoverCellId(), (10 + rCase.myRow) * 10);
    }

    // Over no cell: no drop position; a cell dropped there is refused.
    UITableCellElement* pDragged = myTable->getCell(0, 0, false);
    VeltoCore::SVector2D svOutside(310.0f, 300.0f);
    myTable->onDragDropHover(pDragged, svOutside);
    EXPECT_EQ(myTable->getHoverMode(), AcceptNone);
    EXPECT_EQ(myTable->getHoverCellId(), -1);
    EXPECT_FALSE(myTable->receiveDragDrop(pDragged, svOutside));

    // A drop the table takes schedules a rebuild; the hover state goes.
    myHost->myCanContain = {{3, true}};
    myHost->myFirstChildRow = -1;
    myHost->myLastChildRow = -1;
    rebuild();
    pDragged = myTable->getCell(0, 0, false);
    VeltoCore::SVector2D svInto = cellCenter(myTable, 0, 3);
    myTable->onDragDropHover(pDragged, svInto);
    myTable->myAcceptsDrops = true;
    EXPECT_TRUE(myTable->receiveDragDrop(pDragged, svInto));
    ASSERT_EQ(myTable->myDrops.size(), 1u);
    EXPECT_EQ(myTable->myDrops[0].myRow, 3);
    EXPECT_EQ(myTable->myDrops[0].myMode, AcceptInto);
    EXPECT_EQ(myTable->getRefreshState(), TableRefreshRecreateAll);
    EXPECT_EQ(myTable->getHoverMode(), AcceptNone);

    // While something is dragged, the pointer near the top edge scrolls up.
    rebuild();
    myTable->setScroll(myMargin + 40.0f, false);
    myWindow->getDragDropManager()->beginDrag(myTable->getCell(0, 1, false));
    auto vecTouches = touches(400.0f, 233.0f);
    myTable->onMouseMove(vecTouches);
    EXPECT_NEAR(myTable->getEdgeScrollSpeed(), -0.9f, 1e-4f);
    const float fBefore = myTable->getScroll();
    myTable->onTimerTick(Application::getInstance()->getClockValue(ClockUi));
    EXPECT_LT(myTable->getScroll(), fBefore);
    myWindow->getDragDropManager()->cancelDragFor(myTable->getCell(0, 1, false));
    myWindow->onTimerTickEnd();
}

TEST_F(TableScrollTest, ACellDraggedByItsGripDropsBelowARowOrAsACopyButNotOnItself)
{
    myHost->myNumRows = 6;
    for(int iRow = 0; iRow < 6; iRow++)
        myHost->myCellTypes[{0, iRow}] = "dragCell";
    myTable->myAcceptsDrops = true;
    DragDropManager* pDragDrop = myWindow->getDragDropManager();
    struct SCase
    {
        const char* myWhat;
        int myFromRow;
        bool myAlt;
        bool myIsOffered;
    };
    const SCase aCases[] = {
        {"a move", 0, false, true},
        {"a copy with Alt held", 0, true, true},
        {"onto the dragged cell itself", 3, false, false},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myWhat);
        rebuild();
        myTable->myDrops.clear();
        VeltoCore::TRect2D<float> rcFrom;
        VeltoCore::TRect2D<float> rcOnto;
        ASSERT_TRUE(myTable->getScreenCellPos(0, rCase.myFromRow, rcFrom));
        ASSERT_TRUE(myTable->getScreenCellPos(0, 3, rcOnto));
        UITableCellElement* pDragged = myTable->getCell(0, rCase.myFromRow, false);
        if(rCase.myAlt)
            KeyManager::getInstance()->onModifierKeyDown(false, true, false, false);

        // Pressed on the grip; 15 pixels are not yet a drag, 21 are.
        const VeltoCore::SVector2D svGrip(rcFrom.x + 8.0f, rcFrom.y + rcFrom.height * 0.5f);
        press(myWindow, svGrip.x, svGrip.y);
        move(myWindow, svGrip.x, svGrip.y + 15.0f);
        EXPECT_FALSE(pDragDrop->isDragging());
        move(myWindow, svGrip.x, svGrip.y + 21.0f);
        EXPECT_EQ(pDragDrop->getDraggedElement(), pDragged);

        // Over the lower quarter of row 3, a cell that takes no children.
        const VeltoCore::SVector2D svDrop(rcOnto.x + 50.0f, rcOnto.y + rcOnto.height * 0.875f);
        move(myWindow, svDrop.x, svDrop.y);
        EXPECT_EQ(myTable->getHoverMode(), AcceptAfter) << "below row 3";
        EXPECT_FLOAT_EQ(myTable->getScroll(), myMargin) << "a press on the grip does not scroll";
        release(myWindow, svDrop.x, svDrop.y);
        KeyManager::getInstance()->onModifierKeyUp(true, true, true, true);

        EXPECT_FALSE(pDragDrop->isDragging());
        EXPECT_EQ(myTable->getHoverMode(), AcceptNone);
        if(rCase.myIsOffered)
        {
            ASSERT_EQ(myTable->myDrops.size(), 1u);
            EXPECT_EQ(myTable->myDrops[0].myRow, 3);
            EXPECT_EQ(myTable->myDrops[0].myMode, AcceptAfter);
            EXPECT_EQ(myTable->myDrops[0].myIsCopy, rCase.myAlt);
            EXPECT_EQ(myTable->getRefreshState(), TableRefreshRecreateAll);
        }
        else
        {
            EXPECT_TRUE(myTable->myDrops.empty()) << "the table is not asked";
            EXPECT_NE(myTable->getRefreshState(), TableRefreshRecreateAll) << "nothing to rebuild";
        }
    }
    myWindow->onTimerTickEnd();
}

// Labels of rows that scroll into view: each shows in the very frame it
// first comes into view (drawn from its glyphs, inside the table's clip,
// while its texture is made for the frames after), and the frame stays a
// few draw calls. (Outside the anonymous namespace: its tests are not.)
class TableLabelFrameTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        myWindow = openLayer("tables.xml", "labels");
        myHost = dynamic_cast<TableHost*>(element("labelHost"));
        myTable = dynamic_cast<UITableElement*>(element("labelTbl"));
        ASSERT_TRUE(myHost && myTable);
        myHost->myNumRows = 1000;
        myHost->myWritesLabels = true;
        myTable->markDirty(TableRefreshRecreateAll);
        myCacher = myWindow->getDrawingCache()->getTextCacher();
        // One wheel step in, so that each further step brings a new row into
        // view (steps are 21 pixels, rows 25); until the labels in view are
        // cached.
        myTable->getCell(0, 0, true);
        myTable->onMouseWheel(-1.0f);
        for(int i = 0; i < 3; i++)
            frame();
    }

    // A tick and the host's frame: the text cache made ready, queued texts
    // made, then the render pass. The draw calls of both passes are noted.
    Platform::SImageRGBA frame()
    {
        myWindow->onTimerTickBegin();
        myWindow->onTimerTickEnd();
        DrawingCache* pCache = myWindow->getDrawingCache();
        const long long iCallsBefore = pCache->getDrawCallCount();
        myCacher->setIsEnabled(true);
        myWindow->renderToTexture();
        Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
        myFrameCalls = pCache->getDrawCallCount() - iCallsBefore;
        return imgFrame;
    }

    // Every label of a row wholly inside the table's box (the cells' backs
    // are dark, the labels white): the count of those with no bright pixel
    // in their cell, and the count of labels looked at.
    int countMissingLabels(const Platform::SImageRGBA& rFrame, int& rLooked)
    {
        rLooked = 0;
        int iMissing = 0;
        for(int iRow = 0; iRow < myTable->getNumExistingRows(); iRow++)
            for(int iColumn = 0; iColumn < 3; iColumn++)
            {
                VeltoCore::TRect2D<float> rcCell;
                if(!myTable->getScreenCellPos(iColumn, iRow, rcCell) || rcCell.y < 200.0f || rcCell.y + rcCell.height > 400.0f)
                    continue;
                rLooked++;
                int iBright = 0;
                for(int y = static_cast<int>(rcCell.y) + 2; y < static_cast<int>(rcCell.y + rcCell.height) - 2; y++)
                    for(int x = static_cast<int>(rcCell.x) + 2; x < static_cast<int>(rcCell.x + rcCell.width) - 2; x++)
                        if((rFrame.getPixel(x, y) >> 24) > 150)
                            iBright++;
                if(iBright < 10)
                {
                    iMissing++;
                    ADD_FAILURE() << "no label pixels in row " << iRow << ", column " << iColumn;
                }
            }
        return iMissing;
    }

    Window* myWindow = nullptr;
    TableHost* myHost = nullptr;
    UITableElement* myTable = nullptr;
    TextCacher* myCacher = nullptr;
    long long myFrameCalls = 0;
};

TEST_F(TableLabelFrameTest, RowsScrolledIntoViewShowTheirLabelsInTheSameFrame)
{
    struct SStep
    {
        const char* myWhat;
        std::function<void(UITableElement*)> myScroll;
    };
    const float fMargin = UITableElement::getScrollMargin();
    const SStep aSteps[] = {
        { "a wheel step", [](UITableElement* pTable) { pTable->onMouseWheel(-1.0f); } },
        { "another wheel step", [](UITableElement* pTable) { pTable->onMouseWheel(-1.0f); } },
        { "a jump", [fMargin](UITableElement* pTable) { pTable->setScroll(fMargin + 500.0f * 25.0f + 7.0f, true); } },
        { "a jump back near the top", [fMargin](UITableElement* pTable) { pTable->setScroll(fMargin + 40.0f * 25.0f, true); } },
    };
    for(const SStep& rStep : aSteps)
    {
        SCOPED_TRACE(rStep.myWhat);
        rStep.myScroll(myTable);
        Platform::SImageRGBA imgFrame = frame();
        // New labels were met this frame: their textures are still to make.
        EXPECT_GT(myCacher->getQueuedCount(), 0);
        int iLooked = 0;
        EXPECT_EQ(countMissingLabels(imgFrame, iLooked), 0);
        EXPECT_GE(iLooked, 3 * 7) << "the box holds at least seven whole rows";
        EXPECT_LE(myFrameCalls, 8);
        // The next frame makes their textures and draws them from those,
        // caching them all in a few calls as well.
        imgFrame = frame();
        EXPECT_EQ(myCacher->getQueuedCount(), 0);
        EXPECT_EQ(countMissingLabels(imgFrame, iLooked), 0);
        EXPECT_LE(myFrameCalls, 8);
    }
}

TEST_F(TableScrollTest, KeptFramesOfATableScrolledByWheelAndScrollBarEqualFullRedraws)
{
    // A frame as the host draws it, kept between frames or drawn in full.
    auto frameOf = [this](bool bPartial) { return frameOfWindow(myWindow, bPartial); };
    auto countDifferences = countDifferingPixels;
    // Labels cached before anything counts.
    for(int i = 0; i < 4; i++)
        frameOf(true);
    VeltoCore::SVector2D svInside(400.0f, 300.0f);
    const std::function<void()> afnSteps[] = {
        [&] { myWindow->onMouseWheel(svInside, -1.0f); },
        [&] { myWindow->onMouseWheel(svInside, -1.0f); },
        [&] { myWindow->onMouseWheel(svInside, 1.0f); },
        [&] { click(myWindow, 492.0f, 360.0f); },
        [&] {},
        [&] { click(myWindow, 492.0f, 240.0f); },
    };
    int iPartial = 0;
    int iDamaged = 0;
    int iFrames = 0;
    for(const std::function<void()>& fnStep : afnSteps)
    {
        fnStep();
        // The scroll and its spring over several ticks, each frame checked.
        for(int iTick = 0; iTick < 6; iTick++)
        {
            advanceTableClocks(1);
            myWindow->onTimerTickBegin();
            myWindow->onTimerTickEnd();
            const Platform::SImageRGBA imgKept = frameOnceTextsCached(myWindow, [&] { return frameOf(true); });
            const RetainedFrame::SFrameStats stats = myWindow->getRetainedFrame()->getLastStats();
            iPartial += stats.myWasPartial ? 1 : 0;
            iDamaged += stats.myWasPartial && stats.myDamageRects > 0 ? 1 : 0;
            iFrames++;
            ASSERT_EQ(countDifferences(imgKept, frameOf(false)), 0) << "frame " << iFrames;
        }
    }
    // The table clips its rows: the frames are drawn from the kept frame all
    // the same, the rows that moved redrawn.
    EXPECT_GT(iPartial, iFrames / 2);
    EXPECT_GT(iDamaged, 3);
}
