#pragma once
// What the table and grid tests share: the "tables.xml" fixture, an element
// type "tableHost" that feeds the tables below it (rows, columns, cell
// types, heights and ids from vectors) and records the actions that reach
// it, a table type "testTable" whose rows may ask for their own column
// counts, and a cell type "testCell" that reports the id, drop answers and
// selection its host gives it.

#include "StandardUITestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "App/KeyManager.h"
#include "StandardUI/IFixedGridCellInfoProvider.h"
#include "StandardUI/IGridCellInfoProvider.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/TBaseValue.h"

namespace VeltoTest
{

class TableHost : public VeltoUI::UIElement,
                  public VeltoUI::ITableCellInfoProvider,
                  public VeltoUI::IGridCellInfoProvider,
                  public VeltoUI::IFixedGridCellInfoProvider
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocate(VeltoUI::UIPlane* pPlane) { return new TableHost(pPlane); }

    int getNumRows(VeltoUI::UIElement*) override { return myNumRows; }
    int getNumColumns(VeltoUI::UIElement*) override { return myNumColumns; }
    void updateCell(VeltoUI::UITableCellElement* pCell) override;
    bool isCellSelected(VeltoUI::UITableCellElement* pCell) override
    {
        return std::find(mySelectedRows.begin(), mySelectedRows.end(), pCell->getRow()) != mySelectedRows.end();
    }
    bool getAskSelfForCellSelection(VeltoUI::UITableElement*) const override { return myAskCells; }
    const char* getCellType(int iColumn, int iRow, VeltoUI::UITableElement*) override
    {
        auto it = myCellTypes.find(std::make_pair(iColumn, iRow));
        return it == myCellTypes.end() ? nullptr : it->second.c_str();
    }
    float getCellHeight(int iColumn, int iRow, VeltoUI::UITableCellElement*) override
    {
        auto it = myCellHeights.find(std::make_pair(iColumn, iRow));
        return it == myCellHeights.end() ? -1.0f : it->second;
    }
    int getNumTotalCells(VeltoUI::UIGrid*) override { return myNumTotalCells; }
    int getNumColumns(VeltoUI::UIFixedGrid*) override { return myFixedColumns; }
    int getNumRows(VeltoUI::UIFixedGrid*) override { return myFixedRows; }

    bool handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject* pData) override
    {
        std::string strRecord = strAction;
        if(auto* pItem = dynamic_cast<VeltoCore::TResourceItem<int, int>*>(pData))
        {
            if(pItem->doesPropertyExist(VeltoUI::PropertyColumn))
                strRecord += " c" + std::to_string(static_cast<int>(pItem->getNumProp(VeltoUI::PropertyColumn)));
            if(pItem->doesPropertyExist(VeltoUI::PropertyRow))
                strRecord += " r" + std::to_string(static_cast<int>(pItem->getNumProp(VeltoUI::PropertyRow)));
        }
        else if(auto* pRow = dynamic_cast<VeltoCore::TBaseValue<int>*>(pData))
            strRecord += " " + std::to_string(pRow->getValue());
        else if(pSource)
            strRecord += std::string(" ") + pSource->getId();
        myActions.push_back(strRecord);
        if(myOnAction)
            myOnAction(strAction, pSource);
        return false;
    }
    void updateOwnData(VeltoUI::SUpdateInfo& rInfo) override { myUpdateIndexes.push_back(rInfo.myIndex); }

    // The actions that do not repeat the row as a boxed number.
    std::vector<std::string> selectionActions() const
    {
        std::vector<std::string> vecOut;
        for(const std::string& strAction : myActions)
            if(strAction.rfind("uiaTableRowSelectionChanged", 0) != 0)
                vecOut.push_back(strAction);
        return vecOut;
    }

    int myNumRows = 5;
    int myNumColumns = -1;
    int myNumTotalCells = 1;
    int myFixedColumns = 2;
    int myFixedRows = 1;
    bool myAskCells = false;
    std::vector<int> mySelectedRows;
    std::map<std::pair<int, int>, std::string> myCellTypes;
    std::map<std::pair<int, int>, float> myCellHeights;
    // Per row: the id the row's cells report (-1 when absent: no id).
    std::vector<int64_t> myRowIds;
    // Drop answers of the cells, per row.
    std::map<int, bool> myCanContain;
    // When set, a cell's first child is its label: "Row r.c".
    bool myWritesLabels = false;
    int myFirstChildRow = -1;
    int myLastChildRow = -1;
    std::vector<std::string> myActions;
    std::vector<int> myUpdateIndexes;
    std::function<void(const std::string&, VeltoUI::UIElement*)> myOnAction;
};

class TestCell : public VeltoUI::UITableCellElement
{
public:
    using VeltoUI::UITableCellElement::UITableCellElement;
    static VeltoUI::UIElement* allocate(VeltoUI::UIPlane* pPlane) { return new TestCell(pPlane); }
    int64_t getUniqueCellId() override { return myCellId; }
    bool getCanContain(VeltoUI::UIElement*) override { return myCanContain; }
    bool getIsFirstChild() override { return myIsFirst; }
    bool getIsLastChild() override { return myIsLast; }

    int64_t myCellId = -1;
    bool myCanContain = false;
    bool myIsFirst = false;
    bool myIsLast = false;
};

inline void TableHost::updateCell(VeltoUI::UITableCellElement* pCell)
{
    auto* pTestCell = dynamic_cast<TestCell*>(pCell);
    if(!pTestCell)
        return;
    const int iRow = pCell->getRow();
    pTestCell->myCellId = iRow >= 0 && iRow < static_cast<int>(myRowIds.size()) ? myRowIds[static_cast<size_t>(iRow)] * 10 + pCell->getCol() : -1;
    auto it = myCanContain.find(iRow);
    pTestCell->myCanContain = it != myCanContain.end() && it->second;
    pTestCell->myIsFirst = iRow == myFirstChildRow;
    pTestCell->myIsLast = iRow == myLastChildRow;
    if(VeltoUI::UIElement* pLabel = myWritesLabels ? pCell->getChildElement(0) : nullptr)
        pLabel->setText(("Row " + std::to_string(iRow) + "." + std::to_string(pCell->getCol())).c_str());
}

// Rows may ask for their own column counts (-1: the table's).
class TestTable : public VeltoUI::UITableElement
{
public:
    using VeltoUI::UITableElement::UITableElement;
    static VeltoUI::UIElement* allocate(VeltoUI::UIPlane* pPlane) { return new TestTable(pPlane); }
    int getNumColumnsForRow(int iRow) override
    {
        auto it = myColumnsForRow.find(iRow);
        return it == myColumnsForRow.end() ? -1 : it->second;
    }
    bool onTableReceiveDragDrop(VeltoUI::UIElement* pTargetCell, VeltoUI::UIElement*, VeltoCore::SVector2D&, VeltoUI::AcceptType eMode,
                                bool bCopy) override
    {
        auto* pCell = dynamic_cast<VeltoUI::UITableCellElement*>(pTargetCell);
        myDrops.push_back({pCell ? pCell->getRow() : -1, eMode, bCopy});
        return myAcceptsDrops;
    }
    struct SDrop
    {
        int myRow;
        VeltoUI::AcceptType myMode;
        bool myIsCopy;
    };
    std::map<int, int> myColumnsForRow;
    bool myAcceptsDrops = false;
    std::vector<SDrop> myDrops;
};

class TableEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        VeltoUI::UIAllocator* pAllocator = VeltoUI::Application::getInstance()->getUIAllocator();
        pAllocator->registerConstructor("tableHost", &TableHost::allocate);
        pAllocator->registerConstructor("testCell", &TestCell::allocate);
        pAllocator->registerConstructor("testTable", &TestTable::allocate);
    }
};

// Moves the UI clock and the pausable clock (tables time their flings on
// it) on by whole ticks.
inline void advanceTableClocks(long long iTicks)
{
    VeltoUI::Application* pApp = VeltoUI::Application::getInstance();
    for(VeltoUI::ClockType eClock : {VeltoUI::ClockUniversal, VeltoUI::ClockPausable, VeltoUI::ClockUi})
        pApp->setClockValue(eClock, pApp->getClockValue(eClock) + iTicks);
}

// The centre of a cell's rectangle in window pixels.
inline VeltoCore::SVector2D cellCenter(VeltoUI::UITableElement* pTable, int iColumn, int iRow)
{
    VeltoCore::TRect2D<float> rcCell(-1000.0f, -1000.0f, 0.0f, 0.0f);
    pTable->getScreenCellPos(iColumn, iRow, rcCell);
    return VeltoCore::SVector2D(rcCell.x + rcCell.width * 0.5f, rcCell.y + rcCell.height * 0.5f);
}

// Holds modifier keys down while it lives.
class HeldModifiers
{
public:
    HeldModifiers(bool bCommand, bool bShift) { VeltoUI::KeyManager::getInstance()->onModifierKeyDown(bCommand, false, bShift, false); }
    ~HeldModifiers() { VeltoUI::KeyManager::getInstance()->onModifierKeyUp(true, true, true, true); }
};

} // namespace VeltoTest
