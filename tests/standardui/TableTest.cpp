// Tables built from a provider, selection by injected clicks (with the
// actions sent and one undo step per click), rebuilds from inside a cell's
// own click, selection kept across rebuilds by cell ids, drawing clipped to
// the box with the selection shown, and slides started inside a row.

#include "TableTestSupport.h"

#include <climits>
#include <cstring>
#include <set>

#include "App/TWindowManager.h"
#include "App/TooltipManager.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UISliderElement.h"
#include "Undo/IUndoItem.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

static const ::testing::Environment* const g_pTableEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment());

namespace
{
class TableTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        myWindow = openLayer("tables.xml", "main");
        myHost = dynamic_cast<TableHost*>(element("host"));
        myTable = dynamic_cast<TestTable*>(element("tbl"));
        ASSERT_TRUE(myHost && myTable);
    }
    void TearDown() override
    {
        KeyManager::getInstance()->onModifierKeyUp(true, true, true, true);
        ControlTest::TearDown();
    }
    // A fresh build with the host's current answers.
    void rebuild()
    {
        myTable->markDirty(TableRefreshRecreateAll);
        myTable->getCell(0, 0, true);
    }
    void clickCell(int iColumn, int iRow, MouseButtonType eButton = MouseButtonLeft)
    {
        VeltoCore::SVector2D svPoint = cellCenter(myTable, iColumn, iRow);
        click(myWindow, svPoint.x, svPoint.y, eButton);
    }
    std::vector<int> selectedRows() const
    {
        std::vector<int> vecRows;
        for(int iRow = 0; iRow < myTable->getNumExistingRows(); iRow++)
            if(myTable->getIsRowSelected(iRow))
                vecRows.push_back(iRow);
        return vecRows;
    }
    // The row and cell selection actions recorded so far.
    std::vector<std::string> tableActions() const
    {
        std::vector<std::string> vecOut;
        for(const std::string& strAction : myHost->selectionActions())
            if(strAction.rfind("uiaTable", 0) == 0)
                vecOut.push_back(strAction);
        return vecOut;
    }

    Window* myWindow = nullptr;
    TableHost* myHost = nullptr;
    TestTable* myTable = nullptr;
};

// An application's record of a row's selection change, as a handler of the
// table's actions adds it to the click's undo step.
class RowSelectionUndo : public IUndoItem
{
public:
    RowSelectionUndo(UITableElement* pTable, int iRow, bool bSelected) : myTable(pTable), myRow(iRow), myIsSelected(bSelected) {}
    bool undo(VeltoCore::IBaseObject*, UIElement*) override
    {
        myTable->setIsRowSelected(myRow, !myIsSelected, false);
        return true;
    }
    bool redo(VeltoCore::IBaseObject*, UIElement*) override
    {
        myTable->setIsRowSelected(myRow, myIsSelected, false);
        return true;
    }
    const char* getType() const override { return "tableRowSelection"; }
    void generateDescriptiveString(std::string& rOut) const override { rOut = "row selection"; }

private:
    UITableElement* myTable;
    int myRow;
    bool myIsSelected;
};
} // namespace

TEST_F(TableTest, RowsAndCellsComeFromTheProvider)
{
    // Fewer than no rows is one row.
    myHost->myNumRows = -5;
    rebuild();
    ASSERT_EQ(myTable->getNumExistingRows(), 1);
    EXPECT_EQ(myTable->getNumExistingColumns(0), 2);
    EXPECT_EQ(myTable->getStoredTableWidth(), 160);

    // Row 0 asks for 3 columns (the third type from the provider), row 1 for
    // the table's 2; "__none__" falls back on PropertyCellTypes; a height of
    // 30.7 becomes 30 for the cell and its row. Row 2 names a type without a
    // definition and row 3 a column past PropertyCellTypes: no cell, one log
    // line each, and none more on the next rebuild.
    myHost->myNumRows = 5;
    myTable->myColumnsForRow = {{0, 3}, {1, -1}, {3, 3}};
    myHost->myCellTypes = {{{2, 0}, "rowCell"}, {{0, 1}, "__none__"}, {{0, 2}, "noSuchType"}, {{0, 4}, "noSuchType"}, {{1, 4}, "noSuchType"}};
    myHost->myCellHeights = {{{1, 1}, 30.7f}};
    {
        VeltoCore::Logger::Capture capture;
        rebuild();
        rebuild();
        std::vector<std::string> vecLines = capture.linesAtLeast(VeltoCore::LogLevelWarning);
        ASSERT_EQ(vecLines.size(), 2u);
        EXPECT_NE(vecLines[0].find("noSuchType"), std::string::npos) << vecLines[0];
        EXPECT_NE(vecLines[0].find("tbl"), std::string::npos) << vecLines[0];
        EXPECT_NE(vecLines[1].find("column 2"), std::string::npos) << vecLines[1];
    }
    ASSERT_EQ(myTable->getNumExistingRows(), 5);
    EXPECT_EQ(myTable->getNumExistingColumns(0), 3);
    EXPECT_EQ(myTable->getNumExistingColumns(1), 2);
    EXPECT_EQ(myTable->getNumExistingColumns(2), 1);
    EXPECT_EQ(myTable->getNumExistingColumns(3), 2);
    EXPECT_EQ(myTable->getCell(0, 2, false), nullptr);
    ASSERT_NE(myTable->getCell(1, 2, false), nullptr) << "the cell after the missing one is found by its column";
    EXPECT_EQ(myTable->getCell(1, 2, false)->getCol(), 1);
    ASSERT_NE(myTable->getCell(0, 1, false)->getCachedOwnDefinition(), nullptr);
    EXPECT_STREQ(myTable->getCell(0, 1, false)->getCachedOwnDefinition()->getId(), "rowCell");
    EXPECT_FLOAT_EQ(myTable->getCell(1, 1, false)->getNumProp(PropertyHeight), 30.0f);
    EXPECT_EQ(myTable->getRowInfo(1)->myHeight, 30);
    EXPECT_EQ(myTable->getRowInfo(0)->myHeight, 20);
    EXPECT_EQ(myTable->getTotalRowHeight(), 20 + 30 + 20 + 20 + 0);
    // A row left without cells can still be selected; it shows nothing.
    EXPECT_EQ(myTable->getNumExistingColumns(4), 0);
    myTable->selectRow(4, false);
    EXPECT_TRUE(myTable->getIsRowSelected(4));
    // Places that do not exist leave the rectangle and the scroll alone.
    VeltoCore::TRect2D<float> rcUntouched(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FALSE(myTable->getScreenCellPos(2, 1, rcUntouched));
    EXPECT_FALSE(myTable->getScreenCellPos(0, 9, rcUntouched));
    EXPECT_EQ(rcUntouched.x, 1.0f);
    const float fScroll = myTable->getScroll();
    myTable->ensureRowVisible(9);
    EXPECT_EQ(myTable->getScroll(), fScroll);
    EXPECT_EQ(myTable->getCell(0, 0, false)->getCellIndex(), 0);
    EXPECT_EQ(myTable->getCell(0, 1, false)->getCellIndex(), 3);

    // A pending rebuild is not weakened by a later data refresh.
    myTable->markDirty(TableRefreshRecreateAll);
    myTable->markDirty(TableRefreshCellData);
    EXPECT_EQ(myTable->getRefreshState(), TableRefreshRecreateAll);

    // Without a provider: one row of PropertyNumColumns cells.
    plane()->showUI("bare", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pBare = dynamic_cast<UITableElement*>(element("bareTable"));
    ASSERT_NE(pBare, nullptr);
    ASSERT_NE(pBare->getCell(2, 0, true), nullptr);
    EXPECT_EQ(pBare->getNumExistingRows(), 1);
    EXPECT_EQ(pBare->getNumExistingColumns(0), 3);
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, ClicksSelectRowsAndCellsAsTheModesSay)
{
    struct SCase
    {
        const char* myName;
        const char* myProperties; // 'm' multiple, 'c' per cell, 'n' selection not allowed
        std::vector<int> myBefore;  // rows clicked first (plain clicks)
        int myColumn;
        int myRow;                  // -1: the empty area left of the cells
        const char* myHow;          // "" plain, "cmd", "shift", "right", "drag", "button"
        std::vector<int> mySelected;
        std::vector<std::string> myActions;
    };
    const std::vector<std::string> vecAllOff = {"uiaTableRowDeselected r0", "uiaTableRowDeselected r1", "uiaTableRowDeselected r2",
                                                "uiaTableRowDeselected r3", "uiaTableRowDeselected r4", "uiaTableRowDeselected r5"};
    auto allOffThen = [&](std::vector<std::string> vecMore) {
        std::vector<std::string> vecOut = vecAllOff;
        vecOut.insert(vecOut.end(), vecMore.begin(), vecMore.end());
        return vecOut;
    };
    const SCase aCases[] = {
        {"plain", "", {}, 0, 2, "", {2}, {"uiaTableRowSelected r2"}},
        {"plain replaces", "", {1}, 0, 3, "", {3}, {"uiaTableRowDeselected r1", "uiaTableRowSelected r3"}},
        {"same row again", "m", {1}, 0, 1, "", {1}, allOffThen({"uiaTableRowSelected r1"})},
        {"command toggles off", "m", {1}, 0, 1, "cmd", {}, {"uiaTableRowDeselected r1"}},
        {"command adds", "m", {1}, 0, 3, "cmd", {1, 3}, {"uiaTableRowSelected r3"}},
        {"shift range", "m", {2}, 0, 5, "shift", {2, 3, 4, 5},
         allOffThen({"uiaTableRowSelected r2", "uiaTableRowSelected r3", "uiaTableRowSelected r4", "uiaTableRowSelected r5"})},
        {"right button", "n", {}, 0, 4, "right", {4}, allOffThen({"uiaTableRowSelected r4"})},
        {"empty area", "", {1}, 0, -1, "", {}, vecAllOff},
        {"button in a cell", "", {1}, 1, 3, "button", {1}, {}},
        {"after a scrolling drag", "", {1}, 0, 3, "drag", {1}, {}},
        {"per cell", "c", {2}, 0, 3, "", {}, {"uiaTableCellDeselected c0 r2", "uiaTableCellSelected c0 r3"}},
        {"not allowed", "n", {1}, 0, 3, "", {}, {"uiaTableRowDeselected r1"}},
    };
    myHost->myNumRows = 6;
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        const std::string strProps(rCase.myProperties);
        myTable->setBoolProp(PropertyAllowMultipleSelection, strProps.find('m') != std::string::npos);
        myTable->setBoolProp(PropertyPerCellSelection, strProps.find('c') != std::string::npos);
        myTable->setBoolProp(PropertyAllowSelection, strProps.find('n') == std::string::npos);
        rebuild();
        myTable->setScroll(UITableElement::getScrollMargin(), false);
        for(int iRow : rCase.myBefore)
        {
            clickCell(0, iRow);
            if(strProps.find('n') != std::string::npos)
                myTable->selectRow(iRow, false);
        }
        myHost->myActions.clear();

        const std::string strHow(rCase.myHow);
        VeltoCore::SVector2D svPoint = rCase.myRow >= 0 ? cellCenter(myTable, rCase.myColumn, rCase.myRow) : VeltoCore::SVector2D(310.0f, 300.0f);
        if(strHow == "cmd" || strHow == "shift")
        {
            HeldModifiers held(strHow == "cmd", strHow == "shift");
            click(myWindow, svPoint.x, svPoint.y);
        }
        else if(strHow == "right")
            click(myWindow, svPoint.x, svPoint.y, MouseButtonRight);
        else if(strHow == "drag")
        {
            press(myWindow, svPoint.x, svPoint.y);
            advanceTableClocks(1);
            move(myWindow, svPoint.x, svPoint.y - 15.0f);
            advanceTableClocks(1);
            move(myWindow, svPoint.x, svPoint.y - 30.0f);
            release(myWindow, svPoint.x, svPoint.y - 30.0f);
            EXPECT_FLOAT_EQ(myTable->getScroll(), UITableElement::getScrollMargin() + 30.0f) << "the rows moved with the pointer";
        }
        else
            click(myWindow, svPoint.x, svPoint.y);

        EXPECT_EQ(selectedRows(), rCase.mySelected);
        EXPECT_EQ(tableActions(), rCase.myActions);
        if(strHow == "button")
        {
            ASSERT_FALSE(myHost->myActions.empty());
            EXPECT_EQ(myHost->myActions.back().rfind("cellButtonAction", 0), 0u) << "the button inside the cell got the click";
        }
        if(strProps.find('c') != std::string::npos)
        {
            ASSERT_NE(myTable->getSelectedCell(), nullptr);
            EXPECT_EQ(myTable->getSelectedCell()->getRow(), 3);
            EXPECT_TRUE(myTable->getSelectedCell()->getIsSelected());
            EXPECT_FALSE(myTable->getCell(0, 2, false)->getIsSelected());
        }
    }
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, EachClickIsOneUndoStepThatRestoresTheSelection)
{
    // Undo items without a window go to the current window's manager.
    TWindowManager<Window>::getInstance()->setCurrentWindow(myWindow);
    myWindow->createAndPushOverrideUndoManager(myHost);
    UndoManager* pUndo = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pUndo, nullptr);
    myHost->myOnAction = [this](const std::string& strAction, UIElement*) {
        if(strAction != "uiaTableRowSelected" && strAction != "uiaTableRowDeselected")
            return;
        const std::string& strLast = myHost->myActions.back();
        int iRow = std::stoi(strLast.substr(strLast.rfind('r') + 1));
        UndoManager::addUndoItemToCurrentBlock("row selection", new RowSelectionUndo(myTable, iRow, strAction == "uiaTableRowSelected"), nullptr);
    };
    rebuild();
    clickCell(0, 2);
    clickCell(0, 4);
    EXPECT_EQ(selectedRows(), std::vector<int>{4});
    ASSERT_TRUE(pUndo->undo());
    EXPECT_EQ(selectedRows(), std::vector<int>{2}) << "the second click is undone as a whole";
    ASSERT_TRUE(pUndo->undo());
    EXPECT_EQ(selectedRows(), std::vector<int>{});
    ASSERT_TRUE(pUndo->redo());
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    myHost->myOnAction = nullptr;
    myWindow->destroyAndPopOverrideUndoManager(myHost);
}

TEST_F(TableTest, ACheckboxInACellIsUndoneInItsOwnRowEvenAfterARebuild)
{
    // Every row's checkbox has the same id; cells are not the table's
    // children, so only the way through the table tells them apart.
    TWindowManager<Window>::getInstance()->setCurrentWindow(myWindow);
    myWindow->createAndPushOverrideUndoManager(myHost);
    UndoManager* pUndo = myWindow->getLastOverrideUndoManager();
    ASSERT_NE(pUndo, nullptr);
    for(int iRow = 0; iRow < myHost->myNumRows; iRow++)
        myHost->myCellTypes[std::make_pair(1, iRow)] = "checkCell";
    rebuild();
    auto checkIn = [&](int iRow) {
        UITableCellElement* pCell = myTable->getCell(1, iRow, true);
        return pCell ? dynamic_cast<UIButtonElement*>(pCell->getChildById("cellCheck", true, true)) : nullptr;
    };
    ASSERT_NE(checkIn(2), nullptr);
    clickCell(1, 2);
    // Later than a quick succession of changes, which would make one step.
    advanceTableClocks(600);
    clickCell(1, 3);
    ASSERT_TRUE(checkIn(2)->getIsPushed());
    ASSERT_TRUE(checkIn(3)->getIsPushed());

    ASSERT_TRUE(pUndo->undo());
    EXPECT_FALSE(checkIn(3)->getIsPushed()) << "the row clicked last";
    EXPECT_TRUE(checkIn(2)->getIsPushed()) << "not another row's checkbox of the same id";

    // New cells, all unchecked: redo finds the new checkbox of row 3.
    rebuild();
    ASSERT_FALSE(checkIn(2)->getIsPushed());
    ASSERT_TRUE(pUndo->redo());
    EXPECT_TRUE(checkIn(3)->getIsPushed());
    EXPECT_FALSE(checkIn(2)->getIsPushed());
    myWindow->destroyAndPopOverrideUndoManager(myHost);
    myHost->myCellTypes.clear();
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, HandlersMayRebuildTheTableFromACellsOwnClick)
{
    // A button's action and a selection action each rebuild the table while
    // the release that caused them is still running (checked under ASan).
    rebuild();
    int iRebuilds = 0;
    myHost->myOnAction = [&](const std::string& strAction, UIElement*) {
        if(strAction == "cellButtonAction" || (strAction == "uiaTableRowSelected" && iRebuilds < 2))
        {
            iRebuilds++;
            myTable->markDirty(TableRefreshRecreateAll);
            myTable->getCell(0, 0, true);
        }
    };
    UITableCellElement* pOldCell = myTable->getCell(1, 2, false);
    clickCell(1, 2);
    EXPECT_EQ(iRebuilds, 1);
    EXPECT_NE(myTable->getCell(1, 2, false), pOldCell) << "new cells";
    EXPECT_EQ(pOldCell->getParent(), nullptr) << "the old cell was let go and waits for the end of the tick";
    clickCell(0, 3);
    EXPECT_EQ(iRebuilds, 2);
    // A selection handler that selects another row (once).
    bool bMoved = false;
    myHost->myOnAction = [&](const std::string& strAction, UIElement*) {
        if(strAction == "uiaTableRowSelected" && !bMoved)
        {
            bMoved = true;
            myTable->selectRow(0, false);
        }
    };
    myTable->selectRow(4, true);
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    myWindow->onTimerTickEnd();
    myHost->myOnAction = nullptr;
    // The table works on after the old cells went.
    myHost->myActions.clear();
    clickCell(0, 1);
    EXPECT_EQ(tableActions().back(), "uiaTableRowSelected r1");
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, ARebuildKeepsTheSelectedRowByItsCellId)
{
    myHost->myRowIds = {100, 101, 102, 103, 104};
    rebuild();
    clickCell(0, 2);
    ASSERT_EQ(selectedRows(), std::vector<int>{2});
    // The row with id 102 moves to index 1.
    myHost->myRowIds = {104, 102, 100, 101, 103};
    rebuild();
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(myTable->getSelectedRow(), 1);
    EXPECT_TRUE(myTable->getCell(1, 1, false)->getIsSelected()) << "every cell of the row reports it";
    // Rows without ids forget it.
    myHost->myRowIds.clear();
    rebuild();
    EXPECT_EQ(selectedRows(), std::vector<int>{});
    EXPECT_EQ(myTable->getSelectedRow(), -1);
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, CellsGetUniqueRegisteredNamesAndTheirLayers)
{
    // Every element of every cell, with its subtree, in row order.
    auto cellElements = [this]() {
        std::vector<UIElement*> vecAll;
        for(int iRow = 0; iRow < myTable->getNumExistingRows(); iRow++)
            for(int iColumn = 0; iColumn < myTable->getNumExistingColumns(iRow); iColumn++)
                myTable->getCell(iColumn, iRow, false)->getAllElementsRecursive(vecAll);
        return vecAll;
    };
    // The table's own layer differs from its top ancestor's: a cell ends up
    // with the top's, the elements inside it keep the table's.
    myTable->setStringProp(PropertyLayer, "tableLayer");
    std::set<std::string> setOldNames;
    for(int iBuild = 0; iBuild < 2; iBuild++)
    {
        rebuild();
        std::vector<UIElement*> vecAll = cellElements();
        ASSERT_EQ(vecAll.size(), 20u) << "five rows of two cells, each with one child";
        std::set<std::string> setNames;
        for(UIElement* pElement : vecAll)
        {
            const std::string strId = pElement->getId();
            EXPECT_TRUE(setNames.insert(strId).second) << strId << " is unique";
            EXPECT_EQ(plane()->getElementByIdInternal(strId.c_str(), true, false), pElement) << strId << " is registered";
            // A renamed element keeps its definition's id as its old id and
            // gets a number after it, one never given before.
            const bool bRenamed = pElement->doesPropertyExist(PropertyOldId);
            EXPECT_TRUE(!bRenamed || setOldNames.count(strId) == 0) << strId << " was a name of the cells let go";
            const char* pcsBase = bRenamed ? pElement->getStringProp(PropertyOldId) : strId.c_str();
            ASSERT_EQ(strId.rfind(pcsBase, 0), 0u) << strId;
            EXPECT_EQ(strId.find_first_not_of("0123456789", std::strlen(pcsBase)), std::string::npos) << strId;
            const bool bIsCell = dynamic_cast<UITableCellElement*>(pElement) != nullptr;
            EXPECT_STREQ(pElement->getStringProp(PropertyLayer), bIsCell ? "main" : "tableLayer") << strId;
            EXPECT_TRUE(pElement->doesOwnPropertyExist(PropertyLayer)) << strId;
        }
        setOldNames = setNames;
    }

    // An element elsewhere in the plane that shares a cell's name is found
    // by it again once the cells are let go.
    UIElement* pSlider = element("tblSlider");
    ASSERT_NE(pSlider, nullptr);
    const std::string strShared = myTable->getCell(1, 3, false)->getId();
    pSlider->setId(strShared.c_str());
    ASSERT_NE(plane()->getElementByIdInternal(strShared.c_str(), true, false), pSlider) << "the cell holds the name";
    rebuild();
    EXPECT_EQ(plane()->getElementByIdInternal(strShared.c_str(), true, false), pSlider);
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, RenamedCellElementsShareTheirDefinitionsIdAndTheTablesLayer)
{
    myTable->setStringProp(PropertyLayer, "tableLayer");
    myHost->myWritesLabels = true;
    for(int iBuild = 0; iBuild < 2; iBuild++)
    {
        rebuild();
        std::vector<UIElement*> vecAll;
        for(int iRow = 0; iRow < myTable->getNumExistingRows(); iRow++)
            for(int iColumn = 0; iColumn < myTable->getNumExistingColumns(iRow); iColumn++)
                myTable->getCell(iColumn, iRow, false)->getAllElementsRecursive(vecAll);
        ASSERT_EQ(vecAll.size(), 20u);
        int iRenamed = 0;
        for(UIElement* pElement : vecAll)
        {
            const std::string strId = pElement->getId();
            // Each element falls back on the definition item it was copied
            // from; its old id is that item's id text itself, not a copy.
            const auto* pDefinition = pElement->getFallbackItem();
            ASSERT_NE(pDefinition, nullptr) << strId;
            if(pElement->doesOwnPropertyExist(PropertyOldId))
            {
                iRenamed++;
                EXPECT_STREQ(pElement->getStringProp(PropertyOldId), pDefinition->getId()) << strId;
                EXPECT_EQ(pElement->getStringProp(PropertyOldId), pDefinition->getId()) << strId << " shares the definition's id";
                EXPECT_NE(strId, pDefinition->getId());
            }
            // The elements inside a cell share the table's layer text.
            if(dynamic_cast<UITableCellElement*>(pElement) == nullptr)
            {
                EXPECT_EQ(pElement->getStringProp(PropertyLayer), myTable->getStringProp(PropertyLayer)) << strId;
            }
        }
        EXPECT_GE(iRenamed, 18) << "every cell and child but the first of each definition at most";
    }
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, RowsOutsideTheBoxAreNotDrawnAndTheSelectionIs)
{
    myHost->myNumRows = 9;
    rebuild();
    clickCell(0, 1);
    // Half a row down: rows start at y 220 + 20 r, and row 7 straddles the
    // bottom edge at y 370. A selection element covers x 325 to 415 and 3
    // pixels less than its row at the top and the bottom.
    myTable->setScroll(UITableElement::getScrollMargin() + 10.0f, false);
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 322, 250, 0x00ff00ff)) << "row 1's cell, beside its selection element";
    EXPECT_TRUE(pixelNear(imgFrame, 370, 250, 0x0000ffff)) << "the selected row shows its selection element";
    EXPECT_TRUE(pixelNear(imgFrame, 370, 270, 0x00ff00ff)) << "row 2 is not selected";
    EXPECT_TRUE(pixelNear(imgFrame, 322, 365, 0x00ff00ff)) << "row 7 inside the box";
    EXPECT_FALSE(pixelNear(imgFrame, 322, 375, 0x00ff00ff)) << "row 7 below the box is clipped";
    EXPECT_FALSE(pixelNear(imgFrame, 322, 390, 0x00ff00ff)) << "row 8 is not drawn";
    EXPECT_FALSE(pixelNear(imgFrame, 322, 225, 0x00ff00ff)) << "row 0 above the box is clipped";
    EXPECT_TRUE(pixelNear(imgFrame, 322, 235, 0x00ff00ff)) << "row 0 inside the box";
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, ASlideButtonInsideARowPassesThatRow)
{
    plane()->hideUI("main", true, 0.0f);
    plane()->showUI("slides", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pSlideHost = dynamic_cast<TableHost*>(element("slideHost"));
    auto* pDetail = dynamic_cast<TableHost*>(element("detailPage"));
    auto* pTable = dynamic_cast<UITableElement*>(element("slideTbl"));
    ASSERT_TRUE(pSlideHost && pDetail && pTable);
    pSlideHost->myNumRows = 4;
    pTable->getCell(0, 0, true);
    VeltoCore::SVector2D svButton = cellCenter(pTable, 0, 3);
    pDetail->myUpdateIndexes.clear();
    click(myWindow, svButton.x, svButton.y);
    ASSERT_FALSE(pDetail->myUpdateIndexes.empty()) << "the detail page slid in";
    EXPECT_EQ(pDetail->myUpdateIndexes.front(), 3);
    myWindow->onTimerTickEnd();
}

TEST_F(TableTest, OverATableTheCellUnderThePointerGivesTheTooltip)
{
    plane()->hideUI("main", true, 0.0f);
    plane()->showUI("tips", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pTable = dynamic_cast<UITableElement*>(element("tipTable"));
    ASSERT_NE(pTable, nullptr);
    pTable->getCell(0, 0, true);
    TooltipManager* pTips = myWindow->getTooltipManager();
    long long iTick = Application::getInstance()->getClockValue(ClockUi);
    struct SCase
    {
        VeltoCore::SVector2D myPoint;
        const char* myText; // null: no tooltip
        const char* myWhere;
    };
    const SCase aCases[] = {
        {cellCenter(pTable, 0, 2), "Cell tip", "a cell with its own tooltip"},
        {cellCenter(pTable, 1, 2), nullptr, "a cell whose tooltip is \"__none__\""},
        {VeltoCore::SVector2D(400.0f, 350.0f), nullptr, "below the last row"},
        {VeltoCore::SVector2D(310.0f, 270.0f), nullptr, "beside the cells"},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myWhere);
        glide(myWindow, 0.0f, 0.0f);
        pTips->onTimerTick(++iTick);
        ASSERT_FALSE(pTips->getIsShowingTooltip());
        glide(myWindow, rCase.myPoint.x, rCase.myPoint.y);
        for(int i = 0; i < 60; i++)
            pTips->onTimerTick(++iTick);
        EXPECT_EQ(pTips->getIsShowingTooltip(), rCase.myText != nullptr);
        if(rCase.myText)
        {
            EXPECT_EQ(pTips->getText(), rCase.myText);
        }
    }
    myWindow->onTimerTickEnd();
}

// A provider that reports 2^31 - 1 rows (or columns) would have the table
// build cells until memory ran out: the table builds MaxRows rows and asks
// for MaxCells cells at most, logging each limit once for the same request.
TEST_F(TableTest, HostileCountsAreCutAtTheLimits)
{
    struct SCase
    {
        const char* myName;
        int myRows;
        int myColumns;
        int myExpectedRows;
        const char* myExpectedLog;
    };
    // Cells of a missing type are asked for but never built: the loop over
    // the asked count is what the cell limit bounds.
    const SCase cases[] = {
        {"rows", INT_MAX, 0, UITableElement::MaxRows, "2147483647 rows asked for; only the first 100000 are built"},
        {"columns", 2, INT_MAX, 2, "row 0 asks for 2147483647 cells with 200000 left of the 200000 a table builds"},
    };
    for(const SCase& rCase : cases)
    {
        SCOPED_TRACE(rCase.myName);
        myHost->myNumRows = rCase.myRows;
        myHost->myNumColumns = rCase.myColumns;
        myHost->myCellTypes.clear();
        if(rCase.myColumns > 0)
            for(int iRow = 0; iRow < rCase.myRows; iRow++)
                myHost->myCellTypes[{0, iRow}] = "noSuchType";
        myTable->myColumnsForRow.clear();
        VeltoCore::Logger::Capture capture;
        rebuild();
        rebuild();
        EXPECT_EQ(myTable->getNumExistingRows(), rCase.myExpectedRows);
        std::vector<std::string> vecLimitLines;
        for(const std::string& strLine : capture.linesAtLeast(VeltoCore::LogLevelWarning))
            if(strLine.find("asked for") != std::string::npos || strLine.find("asks for") != std::string::npos)
                vecLimitLines.push_back(strLine);
        ASSERT_EQ(vecLimitLines.size(), 1u) << "one line for the same request, however often the table rebuilds";
        EXPECT_NE(vecLimitLines[0].find(rCase.myExpectedLog), std::string::npos) << vecLimitLines[0];
        EXPECT_NE(vecLimitLines[0].find("'tbl'"), std::string::npos) << vecLimitLines[0];
    }
    // Back to a sane count: the table is whole again.
    myHost->myNumRows = 3;
    myHost->myNumColumns = -1;
    myHost->myCellTypes.clear();
    rebuild();
    ASSERT_EQ(myTable->getNumExistingRows(), 3);
    EXPECT_EQ(myTable->getNumExistingColumns(2), 2);
    myWindow->onTimerTickEnd();
}
