// Grids: the flat list wrapped into rows and reflowed on resize, fixed grids
// sharing their box (with the counts of the element that opened their
// popup), the horizontal table's drags, and thumbnail grids whose jobs
// finish after the cells they were for have gone.

#include <cmath>

#include "TableTestSupport.h"

#include "StandardUI/UIFixedGrid.h"
#include "VeltoCore/Logger.h"
#include "StandardUI/UIGrid.h"
#include "StandardUI/UIHorizontalTableElement.h"
#include "StandardUI/UIThumbnailGrid.h"
#include "support/TestImages.h"
#include "support/TestThumbnails.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pGridEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment());

namespace
{
// A window of the host's image types, so that thumbnails are delivered.
class GridImageWindow : public Window
{
public:
    using Window::Window;
    IBaseImage* allocateImage() override { return new TestImage(); }
    AccelImage* allocateAccelImage() override { return new TestAccelImage(); }
};

class CountedThumbnails : public TestThumbnailProvider
{
public:
    int getNumThumbnails() override { return myCount; }
    int myCount = 5;
};

class GridTest : public ControlTest
{
protected:
    Window* openGrids(const char* pcsLayer)
    {
        Window* pWindow = makeWindow<GridImageWindow>("tables.xml");
        pWindow->onWindowSizeChanged(800, 600);
        plane()->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }
    static std::vector<int> rowCounts(UITableElement* pTable)
    {
        std::vector<int> vecCounts;
        for(int iRow = 0; iRow < pTable->getNumExistingRows(); iRow++)
            vecCounts.push_back(pTable->getNumExistingColumns(iRow));
        return vecCounts;
    }
    static void rebuild(UITableElement* pTable)
    {
        pTable->markDirty(TableRefreshRecreateAll);
        pTable->getCell(0, 0, true);
    }
};
} // namespace

TEST_F(GridTest, AGridWrapsItsCellsAndReflowsThemWhenResized)
{
    struct SCase
    {
        float myBoxWidth;
        float myCellWidth;
        int myTotal;
        std::vector<int> myRows;
    };
    const SCase aCases[] = {
        {310, 100, 7, {3, 3, 1}}, {310, 100, 6, {3, 3}}, {310, 0, 3, {1, 1, 1}}, {50, 100, 2, {1, 1}}, {410, 100, 0, {}},
    };
    for(const SCase& rCase : aCases)
    {
        std::vector<int> vecRows;
        int iRows = -1;
        for(int iRow = 0; iRow < 8; iRow++)
        {
            int iCount = UIGrid::computeCellNumbers(iRow, iRows, VeltoCore::SVector2D(rCase.myBoxWidth, 100), VeltoCore::SVector2D(rCase.myCellWidth, 50),
                                                    rCase.myTotal);
            if(iRow < iRows)
                vecRows.push_back(iCount);
            else
                EXPECT_EQ(iCount, 0);
        }
        EXPECT_EQ(vecRows, rCase.myRows) << rCase.myBoxWidth << " / " << rCase.myCellWidth << " with " << rCase.myTotal;
    }

    Window* pWindow = openGrids("grids");
    auto* pHost = dynamic_cast<TableHost*>(element("gridHost"));
    auto* pGrid = dynamic_cast<UIGrid*>(element("grid"));
    ASSERT_TRUE(pHost && pGrid);
    pHost->myNumTotalCells = 7;
    rebuild(pGrid);
    EXPECT_EQ(rowCounts(pGrid), (std::vector<int>{3, 3, 1}));
    EXPECT_FALSE(pGrid->onMouseWheel(1.0f)) << "a grid takes no wheel";

    // Widened to 410: the same cells, four to a row; the row selection goes.
    std::vector<UITableCellElement*> vecBefore;
    for(int iRow = 0; iRow < pGrid->getNumExistingRows(); iRow++)
        for(int iColumn = 0; iColumn < pGrid->getNumExistingColumns(iRow); iColumn++)
            vecBefore.push_back(pGrid->getCell(iColumn, iRow, false));
    pGrid->selectRow(1, false);
    ASSERT_TRUE(pGrid->getIsRowSelected(1));
    pGrid->setNumProp(PropertyWidth, 410.0f);
    pGrid->resetEvalCache(false);
    pGrid->adjustToScreen();
    EXPECT_EQ(rowCounts(pGrid), (std::vector<int>{4, 3}));
    std::vector<UITableCellElement*> vecAfter;
    for(int iRow = 0; iRow < pGrid->getNumExistingRows(); iRow++)
        for(int iColumn = 0; iColumn < pGrid->getNumExistingColumns(iRow); iColumn++)
            vecAfter.push_back(pGrid->getCell(iColumn, iRow, false));
    EXPECT_EQ(vecAfter, vecBefore);
    EXPECT_FALSE(pGrid->getIsAnyRowSelected());
    EXPECT_EQ(pGrid->getCell(0, 1, false)->getCellIndex(), 4);

    // Without a cell width: one cell per row.
    pGrid->setNumProp(PropertyCellWidth, 0.0f);
    pHost->myNumTotalCells = 3;
    rebuild(pGrid);
    EXPECT_EQ(rowCounts(pGrid), (std::vector<int>{1, 1, 1}));
    pWindow->onTimerTickEnd();
}

TEST_F(GridTest, AFixedGridSharesItsBoxEvenly)
{
    Window* pWindow = openGrids("fixedGrids");
    auto* pGrid = dynamic_cast<UIFixedGrid*>(element("fixedGrid"));
    ASSERT_NE(pGrid, nullptr);
    pGrid->getCell(0, 0, true);
    EXPECT_EQ(rowCounts(pGrid), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(pGrid->getCellWidth(), 100);
    EXPECT_EQ(pGrid->getCellHeight(), 100);
    UITableCellElement* pCell = pGrid->getCell(3, 2, false);
    ASSERT_NE(pCell, nullptr);
    EXPECT_FLOAT_EQ(pCell->getNumProp(PropertyWidth), 100.0f);
    EXPECT_FLOAT_EQ(pCell->getNumProp(PropertyHeight), 100.0f);
    EXPECT_EQ(pGrid->getCellIndex(pCell), 11);
    const float fScroll = pGrid->getScroll();
    pGrid->setScroll(fScroll + 50.0f, false);
    EXPECT_FLOAT_EQ(pGrid->getScroll(), fScroll) << "a fixed grid does not scroll";
    // The cell at a point of the grid's box is what a hit finds there: the
    // grid (401 x 300 at the window centre) starts at (199.5, 150).
    VeltoCore::SVector2D svCenter = cellCenter(pGrid, 1, 1);
    EXPECT_NEAR(svCenter.x, 350.0f, 0.01f) << "the 400 wide cells centred in the box";
    EXPECT_NEAR(svCenter.y, 300.0f, 0.01f);
    EXPECT_EQ(plane()->getFinalChildAtCoords(svCenter.x + 45.0f, svCenter.y - 45.0f, pGrid, false, false), pGrid->getCell(1, 1, false));

    // In a popup opened by a provider: its counts.
    auto* pSource = dynamic_cast<TableHost*>(element("fgSource"));
    auto* pPopupGrid = dynamic_cast<UIFixedGrid*>(element("popupGrid"));
    ASSERT_TRUE(pSource && pPopupGrid);
    pSource->myFixedColumns = 2;
    pSource->myFixedRows = 1;
    rebuild(pPopupGrid);
    EXPECT_EQ(rowCounts(pPopupGrid), (std::vector<int>{2}));
    EXPECT_EQ(pPopupGrid->getCellWidth(), 100);
    // Without a provider and a row count: no cells.
    pGrid->setNumProp(PropertyNumCellsY, 0.0f);
    rebuild(pGrid);
    EXPECT_EQ(pGrid->getNumExistingRows(), 0);
    // Counts that are no count are read in range and logged, never turned
    // into an integer as they are.
    const struct
    {
        float myValue;
        int myCount;
    } aHostile[] = { { std::nanf(""), 0 }, { -5.0f, 0 }, { 1e30f, 1000000 }, { 2147483648.0f, 1000000 } };
    for(const auto& rCase : aHostile)
    {
        VeltoCore::Logger::Capture capture;
        pGrid->setNumProp(PropertyNumCellsX, rCase.myValue);
        EXPECT_EQ(pGrid->getNumColumnsForRow(0), rCase.myCount) << rCase.myValue;
        EXPECT_TRUE(capture.contains("PropertyNumCellsX")) << rCase.myValue;
    }
    pWindow->onTimerTickEnd();
}

TEST_F(GridTest, AHorizontalTableScrollsAlongX)
{
    Window* pWindow = openGrids("horizontal");
    auto* pTable = dynamic_cast<UIHorizontalTableElement*>(element("hTable"));
    ASSERT_NE(pTable, nullptr);
    pTable->getCell(0, 0, true);
    const float fMargin = UITableElement::getScrollMargin();
    // 10 cells of 100 in a box of 200: M = 1000 + 2m - 200.
    EXPECT_EQ(pTable->getMaxScroll(), static_cast<int>(800.0f + 2.0f * fMargin));
    VeltoCore::TRect2D<float> rcFirst;
    ASSERT_TRUE(pTable->getScreenCellPos(0, 0, rcFirst));
    EXPECT_FLOAT_EQ(rcFirst.x, 300.0f) << "the first cell at the box's left edge";
    EXPECT_FLOAT_EQ(rcFirst.y, 275.0f) << "centred vertically";

    // Mostly vertical: no scroll; mostly horizontal: the cells follow.
    press(pWindow, 350.0f, 300.0f);
    advanceTableClocks(1);
    move(pWindow, 355.0f, 260.0f);
    release(pWindow, 355.0f, 260.0f);
    EXPECT_FLOAT_EQ(pTable->getScroll(), fMargin);
    press(pWindow, 450.0f, 300.0f);
    advanceTableClocks(1);
    move(pWindow, 380.0f, 310.0f);
    release(pWindow, 380.0f, 310.0f);
    EXPECT_FLOAT_EQ(pTable->getScroll(), fMargin + 70.0f);

    pTable->ensureColumnVisible(6);
    EXPECT_FLOAT_EQ(pTable->getScroll(), fMargin + 600.0f - 100.0f);
    pTable->ensureColumnVisible(42);
    EXPECT_FLOAT_EQ(pTable->getScroll(), fMargin + 500.0f) << "a column out of range changes nothing";
    pWindow->onTimerTickEnd();
}

TEST_F(GridTest, ThumbnailsReachTheirCellsAndNeverCellsThatWent)
{
    Window* pWindow = openGrids("thumbs");
    auto* pGrid = dynamic_cast<UIThumbnailGrid*>(element("thumbGrid"));
    ASSERT_NE(pGrid, nullptr);
    pGrid->getCell(0, 0, true);
    EXPECT_EQ(pGrid->getNumExistingRows(), 0) << "no provider, no cells";

    auto* pProvider = new CountedThumbnails();
    pProvider->myColor = 0x00ff00ff;
    Application::lockGlobal();
    pGrid->setProvider(pProvider, true);
    rebuild(pGrid);
    Application::unlockGlobal();
    EXPECT_EQ(rowCounts(pGrid), (std::vector<int>{3, 2}));
    ASSERT_TRUE(pProvider->waitUntilIdle());
    Application::lockGlobal();
    std::vector<int> vecRendered = pProvider->renderedJobs();
    std::sort(vecRendered.begin(), vecRendered.end());
    EXPECT_EQ(vecRendered, (std::vector<int>{0, 1, 2, 3, 4}));
    for(int iIndex = 0; iIndex < 5; iIndex++)
    {
        UIElement* pReceptor = pGrid->getCell(iIndex % 3, iIndex / 3, false)->findChildWithTag("thumbnail_receptor", true);
        EXPECT_TRUE(pReceptor->getHasPendingThumbnail()) << iIndex;
    }
    // Rebuilt while the jobs wait: the old cells go, their jobs finish
    // later and deliver nothing (checked under the sanitizers). The first
    // rebuild's jobs are cancelled by the second: one runs (held back by
    // the provider), the others are gone, and only the second's wait.
    pProvider->myRelease = false;
    rebuild(pGrid);
    EXPECT_EQ(pProvider->getNumRunning(), 1);
    EXPECT_EQ(pProvider->getNumPending(), 4);
    const size_t iRenderedBefore = pProvider->renderedJobs().size();
    rebuild(pGrid);
    // The held job ends once cancelled and the worker may take up one of the
    // new jobs at once: four or five wait, never one of the cancelled build.
    const int iPending = pProvider->getNumPending();
    EXPECT_LE(iPending, 5) << "no job of the cancelled build waits";
    EXPECT_GE(iPending, 4) << "the new build's jobs wait";
    pWindow->onTimerTickEnd();
    EXPECT_FALSE(pGrid->getCell(0, 0, false)->findChildWithTag("thumbnail_receptor", true)->getHasPendingThumbnail());
    Application::unlockGlobal();
    pProvider->myRelease = true;
    ASSERT_TRUE(pProvider->waitUntilIdle());
    Application::lockGlobal();
    int iDelivered = 0;
    for(int iIndex = 0; iIndex < 5; iIndex++)
        if(pGrid->getCell(iIndex % 3, iIndex / 3, false)->findChildWithTag("thumbnail_receptor", true)->getHasPendingThumbnail())
            iDelivered++;
    EXPECT_EQ(iDelivered, 5) << "the cells of the last build got theirs";
    EXPECT_LE(pProvider->renderedJobs().size() - iRenderedBefore, 6u) << "the new build's five, and at most the old one that ran";
    pGrid->clearProvider();
    Application::unlockGlobal();
    pWindow->onTimerTickEnd();
}
