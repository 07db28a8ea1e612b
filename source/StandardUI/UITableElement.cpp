// The table: its provider, building and letting go of rows and cells, their
// sizes, the geometry that drawing and hit testing share, drawing with
// culling and a stencil, and the tick. Selection, pointer input, scrolling
// and drag and drop are in UITableElementInput.cpp.
//
// Sections: life; content; building; sizes; geometry; drawing and ticking.

#include "StandardUI/UITableElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "App/DragDropManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "StandardUI/UISliderElement.h"
#include "StandardUI/UITableCellElement.h"
#include "UI/UIAllocator.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ResourceValue.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// Null, empty and the "__none__" marker all count as no type, so getCellType falls back from the
// provider's answer to PropertyCellTypes.
bool tableIsNoType(const char* pcsType)
{
    return !pcsType || !pcsType[0] || std::strcmp(pcsType, "__none__") == 0;
}

// Whether the element's own value of the property is already exactly that
// text: writing it again would change nothing.
bool tableHasOwnText(const UIElement* pElement, int iPropertyId, const std::string& strText)
{
    // Only a value set on the element itself counts; a value it would inherit or evaluate does
    // not, so an inherited match is still written as the cell's own.
    const auto* pOwn = pElement->findOwnProperty(iPropertyId);
    return pOwn && pOwn->getPropertyDataType() == VeltoCore::PropertyDataString && strText == pOwn->getStringValue();
}
} // namespace

// --- Life ------------------------------------------------------------------------------------

UITableElement::UITableElement(UIPlane* pPlane) : UIElement(pPlane)
{
    // The qualified call runs the table's own reset of every field here; it is the same reset a
    // reused allocation gets.
    UITableElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UITableElement::~UITableElement()
{
    // Cells are deleted at once rather than queued on the plane, since the table that owns them is
    // going away.
    releaseCells(true);
}

UIElement* UITableElement::allocateSelf(UIPlane* pPlane)
{
    return new UITableElement(pPlane);
}

// Every field is reset so a reused allocation starts empty; the RecreateAll state makes the first
// ensureRowsUpToDate build all rows.
void UITableElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myRefreshState = TableRefreshRecreateAll;
    myTableWidth = 0;
    myHoverCellId = -1;
    myHoverMode = AcceptNone;
    myEdgeScrollSpeed = 0.0f;
    myPressPoint = VeltoCore::SVector2D(0.0f, 0.0f);
    mySelectedCell = nullptr;
    // A scroll equal to the margin puts the first row at the box's top: getInitCellPos shifts
    // cells by (margin - scroll), which is 0 here.
    myScroll = getScrollMargin();
    myIsScrolling = false;
    myScrollAtPress = static_cast<int>(myScroll);
    myScrollVelocity = 0.0f;
    myAllowScrollThisPress = true;
    myCellDefinition = nullptr;
    myCellDefinitionType.clear();
    myTrail.clear();
    myTrail.setMaxPoints(256);
    myTrail.setFadeSpeed(0.0f);
    myTrail.setTrailFreqMult(0);
    myTrail.setClock(ClockPausable);
    // Stays -1 until updateCellRelatedTableInfo reads PropertyCellSpacing.
    myCellSpacing = -1;
    myIsReleasing = false;
    myDragCell = nullptr;
    myPointerChild = nullptr;
}

void UITableElement::onDeallocated()
{
    // clearRows saves selection state before releasing, and queues the cells on the plane instead
    // of deleting them.
    clearRows();
    UIElement::onDeallocated();
}

int UITableElement::getElemType() const
{
    return UiElemTable;
}

float UITableElement::getScrollMargin()
{
    // The scroll range reaches this far past the content at each end; onTimerTick springs the
    // scroll back inside [margin, max - margin].
    return VeltoCore::upToScreen(100.0f);
}

// --- Content ---------------------------------------------------------------------------------

ITableCellInfoProvider* UITableElement::getCellInfoProvider()
{
    // The table itself is checked first, then each ancestor; the nearest one that implements the
    // interface and says it is providing wins.
    for(Item* pItem = this; pItem; pItem = pItem->getParent())
        if(auto* pProvider = dynamic_cast<ITableCellInfoProvider*>(pItem); pProvider && pProvider->getIsProvidingCellInfo())
            return pProvider;
    return nullptr;
}

int UITableElement::getNumRows()
{
    // With no provider, or a negative answer, the table has one row.
    ITableCellInfoProvider* pProvider = getCellInfoProvider();
    if(!pProvider)
        return 1;
    int iRows = pProvider->getNumRows(this);
    return iRows < 0 ? 1 : iRows;
}

int UITableElement::getNumColumnsForRow(int /*iRow*/)
{
    // Any value below 1 makes createRows use getNumColumns for the row instead.
    return -1;
}

int UITableElement::getNumColumns()
{
    // A provider count of 0 or more wins, even 0; only a negative count falls back to
    // PropertyNumColumns.
    if(ITableCellInfoProvider* pProvider = getCellInfoProvider())
    {
        int iColumns = pProvider->getNumColumns(this);
        if(iColumns >= 0)
            return iColumns;
    }
    return static_cast<int>(getNumProp(PropertyNumColumns));
}

// Only a pending full rebuild is kept: once RecreateAll is set, a later CellData request cannot
// lower it. Any other state is overwritten.
void UITableElement::markDirty(TableRefreshType eState)
{
    if(myRefreshState == TableRefreshRecreateAll)
        return;
    myRefreshState = eState;
}

void UITableElement::resetCellDefinitionCache()
{
    // Dropping the cached definition makes the next createCell look the type up again, even if the
    // name is unchanged.
    myCellDefinition = nullptr;
    myCellDefinitionType.clear();
    markDirty(TableRefreshRecreateAll);
}

void UITableElement::updateOwnData(SUpdateInfo& rInfo)
{
    // A rebuild request is not acted on here; the next ensureRowsUpToDate recreates all rows.
    if(rInfo.myRebuild)
        myRefreshState = TableRefreshRecreateAll;
}

void UITableElement::ensureRowsUpToDate()
{
    // A handler reached while the rows are built or let go finds the rows
    // as they are; the rebuild in progress finishes first.
    if(myIsRebuilding)
        return;
    // CellData keeps the cells: sizes are adjusted and offsets recomputed, then each cell's data
    // is refreshed. Every other state, RecreateAll included, saves selection, releases all cells
    // and builds them anew.
    switch(myRefreshState)
    {
    case TableRefreshUpToDate:
        return;
    case TableRefreshCellData:
        updateCellRelatedTableInfo(true, false);
        updateCellData();
        myRefreshState = TableRefreshUpToDate;
        return;
    default:
        clearRows();
        createRows();
        return;
    }
}

// The provider is asked first; a string PropertyCellTypes names a type for column 0 only (other
// columns get none), and an enum list is indexed by column, out of range giving none.
const char* UITableElement::getCellType(int iColumn, int iRow)
{
    if(ITableCellInfoProvider* pProvider = getCellInfoProvider())
    {
        const char* pcsType = pProvider->getCellType(iColumn, iRow, this);
        if(!tableIsNoType(pcsType))
            return pcsType;
    }
    if(getPropertyDataType(PropertyCellTypes) == VeltoCore::PropertyDataString)
        return iColumn == 0 ? getStringProp(PropertyCellTypes) : nullptr;
    if(iColumn < 0 || iColumn >= getEnumPropCount(PropertyCellTypes))
        return nullptr;
    return getEnumPropValue(PropertyCellTypes, iColumn);
}

// With bEnsure a pending rebuild runs first, so pointers obtained earlier may no longer be valid
// after this call.
UITableCellElement* UITableElement::getCell(int iColumn, int iRow, bool bEnsure)
{
    if(bEnsure)
        ensureRowsUpToDate();
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()) || iColumn < 0)
        return nullptr;
    const std::vector<UITableCellElement*>& vecCells = myRows[static_cast<size_t>(iRow)].myCells;
    // A row that lost a cell of a missing type holds fewer cells than
    // columns: the cell is found by its column.
    if(iColumn < static_cast<int>(vecCells.size()) && vecCells[static_cast<size_t>(iColumn)]->getCol() == iColumn)
        return vecCells[static_cast<size_t>(iColumn)];
    // Linear fallback when the slot at the column's index holds another column, e.g. column 3 sits
    // at index 2 once column 1's cell was left out.
    for(UITableCellElement* pCell : vecCells)
        if(pCell->getCol() == iColumn)
            return pCell;
    return nullptr;
}

// Counts the cells built, which can be fewer than the columns asked for.
int UITableElement::getNumExistingColumns(int iRow) const
{
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()))
        return 0;
    return static_cast<int>(myRows[static_cast<size_t>(iRow)].myCells.size());
}

const SUITableRow* UITableElement::getRowInfo(int iRow) const
{
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()))
        return nullptr;
    return &myRows[static_cast<size_t>(iRow)];
}

// Rows and cells are searched in order and the first match wins; a cell's own value is checked
// before its descendants, and those only with bRecursive.
UIElement* UITableElement::getCellWithPropValue(int iPropertyId, const char* pcsText, bool bRecursive)
{
    if(!pcsText)
        return nullptr;
    for(SUITableRow& rRow : myRows)
    {
        for(UITableCellElement* pCell : rRow.myCells)
        {
            // The existence check keeps strcmp from reading a property the cell does not have.
            if(pCell->doesPropertyExist(iPropertyId) && std::strcmp(pCell->getStringProp(iPropertyId), pcsText) == 0)
                return pCell;
            if(!bRecursive)
                continue;
            if(auto* pFound = dynamic_cast<UIElement*>(pCell->getChildByPropertyValue(iPropertyId, pcsText, true)))
                return pFound;
        }
    }
    return nullptr;
}

// Each cell gets a fresh default SUpdateInfo, so no rebuild flag passes down.
void UITableElement::updateCellData()
{
    for(SUITableRow& rRow : myRows)
        for(UITableCellElement* pCell : rRow.myCells)
        {
            SUpdateInfo info;
            pCell->updateDataRecursive(info);
        }
}

// --- Building --------------------------------------------------------------------------------

void UITableElement::createRows()
{
    // Set for the whole build so that ensureRowsUpToDate, reached from a cell's handlers, returns
    // instead of rebuilding rows still in use.
    myIsRebuilding = true;
    const int iNumColumns = getNumColumns();
    const bool bPerCell = getBoolProp(PropertyPerCellSelection);
    const bool bAskCells = getAskCellsForSelection();
    onPreCreateRows();

    // Every cell gets the layer of the topmost ancestor element, not the table's own.
    UIElement* pTop = this;
    while(pTop->getParentElement())
        pTop = pTop->getParentElement();
    std::string strLayer(pTop->getStringProp(PropertyLayer));

    int iCellIndex = 0;
    const int iAskedRows = getNumRows();
    // Rows past MaxRows are not built; the warning repeats only when the asked count changes,
    // since myReportedRowRequest remembers the last one reported.
    const int iNumRows = std::min(iAskedRows, MaxRows);
    if(iAskedRows > MaxRows && iAskedRows != myReportedRowRequest)
    {
        myReportedRowRequest = iAskedRows;
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UITableElement '%s': %d rows asked for; only the first %d are built.", getId(),
                               iAskedRows, MaxRows);
    }
    myRows.reserve(static_cast<size_t>(std::max(iNumRows, 0)));
    // One cell budget is shared by all rows: with 10 left and a row asking for 25, that row gets
    // 10 and every later row 0.
    int iCellBudget = MaxCells;
    bool bCutCells = false;
    for(int iRow = 0; iRow < iNumRows; iRow++)
    {
        int iCount = getNumColumnsForRow(iRow);
        if(iCount < 1)
            iCount = iNumColumns;
        // Counted by the cells asked for, built or not: a missing cell type
        // must not let a huge column count run on.
        if(iCount > iCellBudget)
        {
            // Reported for the first row the limit cuts, once for the same row.
            if(!bCutCells && iRow != myReportedCellRequest)
            {
                myReportedCellRequest = iRow;
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "UITableElement '%s': row %d asks for %d cells with %d left of the %d a table builds; the rest are left out.",
                                       getId(), iRow, iCount, iCellBudget, MaxCells);
            }
            bCutCells = true;
            iCount = iCellBudget;
        }
        // The max keeps a negative count from raising the budget.
        iCellBudget -= std::max(iCount, 0);
        SUITableRow row;
        // Sized once for the usual row; a huge count whose type is missing
        // must not reserve for cells that never come.
        row.myCells.reserve(static_cast<size_t>(std::clamp(iCount, 0, 64)));
        bool bRowSelected = false;
        for(int iColumn = 0; iColumn < iCount; iColumn++)
        {
            UITableCellElement* pCell = createCell(iColumn, iRow);
            if(!pCell)
                continue;
            // The index counts only cells that were built, so indices stay dense when a type is
            // missing.
            pCell->setRowCol(iColumn, iRow, iCellIndex++);
            SUpdateInfo info;
            pCell->updateDataRecursive(info);
            // The cell took the table's layer when it was made; the top
            // ancestor's is written over it only when it differs (they are
            // usually the same).
            if(!tableHasOwnText(pCell, PropertyLayer, strLayer))
                pCell->setStringProp(PropertyLayer, strLayer.c_str());

            // The first cell built in the row carries row-level state; it is the column 0 cell
            // only if that one was built.
            const bool bFirst = row.myCells.empty();
            const int64_t iCellId = pCell->getUniqueCellId();
            bool bHasState = false;
            bool bSelected = false;
            // With ask-cells mode the cell reports its own selection; otherwise the state saved by
            // clearRows is found by the cell's unique id, and a negative id has none.
            if(bAskCells)
            {
                bSelected = pCell->getIsSelectedFromContents();
                bHasState = true;
            }
            else if(iCellId >= 0)
            {
                auto itSaved = mySavedCellStates.find(iCellId);
                if(itSaved != mySavedCellStates.end())
                {
                    bSelected = itSaved->second.myIsSelected;
                    bHasState = true;
                }
            }
            if(bHasState)
            {
                // In per-cell mode each selected cell becomes mySelectedCell, so the last one
                // built wins; in row mode only the first cell decides the row.
                if(bPerCell && bSelected)
                    mySelectedCell = pCell;
                else if(!bPerCell && bFirst)
                    bRowSelected = bSelected;
                // The selected row is found again by the unique id of its first cell, the one
                // clearRows saved.
                if(bFirst && mySavedSelectedRowCellId >= 0 && iCellId == mySavedSelectedRowCellId)
                    mySelectedRow = iRow;
            }
            // A new cell shows its selection element exactly when it (or, in
            // row mode, its row) is selected.
            if(bPerCell || bFirst)
                pCell->showSelectionElement(false);
            row.myCells.push_back(pCell);
        }
        // The row is stored before setIsRowSelected so that its index is valid when it is
        // selected.
        myRows.push_back(std::move(row));
        if(bRowSelected)
            setIsRowSelected(iRow, true, false);
        // The row's selection handlers may have asked for a rebuild of a table
        // that is still being built: the rows stay as they are.
        if(iRow < static_cast<int>(myRows.size()))
            for(UITableCellElement* pCell : myRows[static_cast<size_t>(iRow)].myCells)
            {
                SUpdateInfo info;
                pCell->updateDataRecursive(info);
            }
    }
    // Runs once after all rows: reselects mySelectedCell, adjusts sizes, recomputes offsets and
    // drops the saved states.
    updateCellRelatedTableInfo(true, true);
    myRefreshState = TableRefreshUpToDate;
    myIsRebuilding = false;
    // Called after the state is UpToDate and the flag cleared, so the provider sees a finished
    // table.
    onPostCreateRows();
}

UITableCellElement* UITableElement::createCell(int iColumn, int iRow)
{
    // Without a plane no cell is made, as for a missing type.
    UIPlane* pPlane = getUIPlane();
    if(!pPlane)
        return nullptr;
    // A null type becomes empty text, which never gets a definition and is reported as no type.
    const char* pcsType = getCellType(iColumn, iRow);
    if(!pcsType)
        pcsType = "";
    // Compared in place: the same type cell after cell needs no copy of it.
    if(myCellDefinitionType != pcsType || !myCellDefinition)
    {
        myCellDefinitionType = pcsType;
        // The lookup runs only when the type differs from the last cell's or the last lookup found
        // nothing; e.g. ten cells of one type mean one lookup.
        myCellDefinition = myCellDefinitionType.empty() ? nullptr : getDefinitionBlindSearch(getPlaneCollectionId(), myCellDefinitionType.c_str());
    }
    const std::string& strType = myCellDefinitionType;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    VeltoCore::TResourceCollection<int, int>* pCollection = nullptr;
    // The plane's collection is loaded on demand; a negative collection id gives no collection and
    // therefore no cell.
    if(pPlane->getCollectionId() >= 0 && pResources->ensureCollectionLoaded(pPlane->getCollectionId()))
        pCollection = pResources->getCollection(pPlane->getCollectionId());
    UITableCellElement* pCell = nullptr;
    if(myCellDefinition && pCollection)
        pCell = pCollection->createItemOfTypeFrom<UITableCellElement, UIPlane>(myCellDefinition, pPlane, nullptr, pPlane->getAllocator());
    // Each type name, the empty one included, is reported once; myReportedCellTypes remembers
    // names already logged.
    if(!pCell)
    {
        // A missing type would give the same line for every row.
        if(std::find(myReportedCellTypes.begin(), myReportedCellTypes.end(), strType) == myReportedCellTypes.end())
        {
            myReportedCellTypes.push_back(strType);
            if(strType.empty())
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "UITableElement '%s': no cell type for column %d (PropertyCellTypes has %d entries); the row has fewer cells.",
                                       getId(), iColumn, getEnumPropCount(PropertyCellTypes));
            else
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "UITableElement '%s': the cell type '%s' names no table cell definition; its cells are left out.", getId(),
                                       strType.c_str());
        }
        return nullptr;
    }
    // The steps run in order: definition, unique name, derived hook, parent, layers, names map,
    // then show, so the hook sees a cell not yet attached or registered.
    pCell->setCachedOwnDef(myCellDefinition, true);
    pCell->setUniqueName(pPlane, true);
    onCellCreated(iColumn, iRow, pCell);
    // Kept outside the child list; setParent still tells the table of it as
    // of a child that joins (onChildAttached).
    pCell->setParent(this);
    // The table's layer value is read in place (only the cell's values are
    // written meanwhile) and its text shared by the row's elements.
    pCell->defineLayersOnChildren(*this, 1);
    // Registered by name so lookups across the plane find the cell; releaseCells removes it again.
    pPlane->insertIntoNamesMap(pCell, false);
    pCell->show(true, nullptr, 0, true);
    return pCell;
}

void UITableElement::clearRows()
{
    // Flags the release so handlers reached while states are saved or cells let go find the rows
    // as they are.
    myIsRebuilding = true;
    // Earlier saved states are discarded; only the rows present now are saved.
    clearSavedStateInfo();
    mySavedCellStates.clear();
    mySavedSelectedRowCellId = -1;
    const bool bPerCell = getBoolProp(PropertyPerCellSelection);
    const bool bAskCells = getAskCellsForSelection();
    for(size_t iRow = 0; iRow < myRows.size(); iRow++)
    {
        SUITableRow& rRow = myRows[iRow];
        for(size_t iCell = 0; iCell < rRow.myCells.size(); iCell++)
        {
            UITableCellElement* pCell = rRow.myCells[iCell];
            // The cell saves into the table first, before its id is checked, so cells without an
            // id still save.
            pCell->saveStateInto(this);
            const int64_t iCellId = pCell->getUniqueCellId();
            if(iCellId < 0)
                continue;
            // In ask-cells mode no selection is stored, since createRows asks each new cell
            // instead.
            if(!bAskCells)
            {
                SBaseCellStateInfo& rState = mySavedCellStates[iCellId];
                rState.myCellId = iCellId;
                // Per-cell mode stores whether this cell is mySelectedCell; row mode stores the
                // row's flag in every cell of the row.
                rState.myIsSelected = bPerCell ? pCell == mySelectedCell : rRow.myIsSelected;
            }
            // The selected row is remembered by the id of its first cell, matched again in
            // createRows.
            if(iCell == 0 && static_cast<int>(iRow) == mySelectedRow)
                mySavedSelectedRowCellId = iCellId;
        }
    }
    // Cells are queued on the plane rather than deleted at once.
    releaseCells(false);
    myIsRebuilding = false;
}

void UITableElement::releaseCells(bool bNow)
{
    UIPlane* pPlane = getUIPlane();
    // A plane that is being destroyed keeps no registry to leave.
    if(pPlane && pPlane->getIsBeingDestroyed())
        pPlane = nullptr;
    Window* pWindow = getParentWindow();
    DragDropManager* pDragDrop = pWindow ? pWindow->getDragDropManager() : nullptr;
    myCellGeneration++;
    std::vector<SUITableRow> vecRows;
    // The rows are moved out first, so code reached during the release sees a table with no rows.
    vecRows.swap(myRows);
    myRowOffsets.clear();
    // Each of these can point into a cell about to go, so all are cleared before any cell is
    // touched.
    mySelectedCell = nullptr;
    myPressedCell = nullptr;
    myDragCell = nullptr;
    myPointerChild = nullptr;
    myReleasedElement = nullptr;
    mySelectedRow = -1;
    myPressedRow = -1;
    // The next ensureRowsUpToDate builds every row again.
    myRefreshState = TableRefreshRecreateAll;
    size_t iNumCells = 0;
    for(const SUITableRow& rRow : vecRows)
        iNumCells += rRow.myCells.size();
    std::vector<UIElement*> vecCells;
    vecCells.reserve(iNumCells);
    for(SUITableRow& rRow : vecRows)
    {
        for(UITableCellElement* pCell : rRow.myCells)
        {
            // A drag still holding the cell is cancelled before the cell is detached.
            if(pDragDrop)
                pDragDrop->cancelDragFor(pCell);
            // Detaching tells the cell it no longer belongs to the table before it is queued or
            // deleted.
            pCell->setParent(nullptr);
            vecCells.push_back(pCell);
        }
    }
    // The id trie forgets all the cells together: one walk of the plane for
    // the ids other elements may share, not one per cell.
    if(pPlane && !bNow)
    {
        // The plane takes the cells and deletes them later, so nothing is deleted here.
        pPlane->queueDetachedForDeletion(vecCells);
        return;
    }
    if(pPlane)
        pPlane->removeFromNamesMap(vecCells.data(), vecCells.size());
    for(UIElement* pCell : vecCells)
        delete pCell;
}

// Left empty for derived classes; clearRows and updateCellRelatedTableInfo both call it.
void UITableElement::clearSavedStateInfo()
{
}

// Called for each cell before it gets its parent or joins the names map.
void UITableElement::onCellCreated(int /*iColumn*/, int /*iRow*/, UITableCellElement* /*pCell*/)
{
}

// Called at the start of createRows, before rows or counts are read.
void UITableElement::onPreCreateRows()
{
}

void UITableElement::onPostCreateRows()
{
    // The provider hears that the rows are built, after the table's state is UpToDate.
    if(ITableCellInfoProvider* pProvider = getCellInfoProvider())
        pProvider->onPostCreateRows(this);
}

// Called after each cell is drawn, with the cell's on-screen center.
void UITableElement::onCellRendered(UITableCellElement* /*pCell*/, const VeltoCore::SVector2D& /*svPosition*/)
{
}

bool UITableElement::getAskCellsForSelection()
{
    ITableCellInfoProvider* pProvider = getCellInfoProvider();
    return pProvider && pProvider->getAskSelfForCellSelection(this);
}

// --- Sizes -------------------------------------------------------------------------------------

void UITableElement::updateCellRelatedTableInfo(bool bAdjust, bool bReselect)
{
    // Spacing is read again here, so a changed PropertyCellSpacing takes effect only after this
    // runs.
    myCellSpacing = static_cast<int>(getNumProp(PropertyCellSpacing));
    myTableWidth = 0;
    if(bReselect && mySelectedCell)
    {
        // setIsSelected may run handlers that clear mySelectedCell, so it is checked again before
        // use.
        mySelectedCell->setIsSelected(true, false);
        if(mySelectedCell)
        {
            SUpdateInfo info;
            mySelectedCell->updateDataRecursive(info);
        }
    }
    // Both sizes and offsets are recomputed, whether or not the cells are adjusted.
    if(bAdjust)
        adjustToScreen();
    recomputeStoredTableDims();
    updateRelatedSlider();
    // The saved states have been applied by now, so they are dropped.
    clearSavedStateInfo();
    mySavedCellStates.clear();
}

void UITableElement::adjustToScreen()
{
    UIElement::adjustToScreen();
    adjustCellsSize(-1, -1);
}

void UITableElement::adjustCellsSize(int iWidth, int iHeight)
{
    for(SUITableRow& rRow : myRows)
        for(UITableCellElement* pCell : rRow.myCells)
        {
            // Sizes are forced only when both are positive; with -1, -1 each cell just adjusts
            // itself.
            if(iWidth > 0 && iHeight > 0)
            {
                pCell->setNumProp(PropertyWidth, static_cast<float>(iWidth));
                pCell->setNumProp(PropertyHeight, static_cast<float>(iHeight));
                pCell->resetEvalCache(true);
            }
            pCell->adjustToScreen();
        }
    recomputeStoredTableDims();
}

void UITableElement::recomputeStoredTableDims()
{
    const int iSpacing = getCellSpacing();
    myTableWidth = 0;
    if(!myRows.empty())
    {
        // Width comes from the first row only: the sum of cell widths plus one spacing between
        // each pair, e.g. widths 100 and 50 with spacing 4 give 100 + 4 + 50 + 4 - 4 = 154.
        for(UITableCellElement* pCell : myRows[0].myCells)
            myTableWidth = static_cast<int>(static_cast<float>(myTableWidth) + pCell->getNumProp(PropertyWidth) + static_cast<float>(iSpacing));
        if(!myRows[0].myCells.empty())
            myTableWidth -= iSpacing;
    }
    ITableCellInfoProvider* pProvider = getCellInfoProvider();
    // Holds one entry more than the rows: each row's top, then the total height including the
    // spacing after the last row.
    myRowOffsets.assign(myRows.size() + 1, 0);
    int iOffset = 0;
    for(size_t iRow = 0; iRow < myRows.size(); iRow++)
    {
        SUITableRow& rRow = myRows[iRow];
        float fRowHeight = 0.0f;
        for(UITableCellElement* pCell : rRow.myCells)
        {
            // A provider height of 0 or more wins; otherwise the cell's own height; if both are
            // negative, the cell's PropertyHeight is kept.
            float fHeight = pProvider ? pProvider->getCellHeight(pCell->getCol(), static_cast<int>(iRow), pCell) : -1.0f;
            if(fHeight < 0.0f)
                fHeight = pCell->getCellHeight();
            if(fHeight >= 0.0f)
            {
                // The height is truncated, and written to the cell only when it differs or the
                // cell has no own value, so unchanged heights do not reset the evaluation cache.
                fHeight = static_cast<float>(static_cast<int>(fHeight));
                if(pCell->getNumProp(PropertyHeight) != fHeight || !pCell->doesOwnPropertyExist(PropertyHeight))
                {
                    pCell->setNumProp(PropertyHeight, fHeight);
                    pCell->resetEvalCache(true);
                }
            }
            else
                fHeight = pCell->getNumProp(PropertyHeight);
            // A row is as tall as its tallest cell; e.g. heights 40 and 30 with spacing 5 give
            // offsets 0, 45 and a total of 80.
            fRowHeight = std::max(fRowHeight, fHeight);
        }
        rRow.myHeight = static_cast<int>(fRowHeight);
        myRowOffsets[iRow] = iOffset;
        iOffset += rRow.myHeight + iSpacing;
    }
    myRowOffsets[myRows.size()] = iOffset;
}

int UITableElement::getTotalRowHeight() const
{
    // Zero before any offsets exist.
    return myRowOffsets.empty() ? 0 : myRowOffsets.back();
}

int UITableElement::getMaxScrollInScrollAxisDirection(const VeltoCore::SVector2D& svBoxSize, int iSpacing)
{
    // The trailing spacing is removed and both margins added: a total of 80, spacing 5, margin 100
    // and box height 50 give 75 + 200 - 50 = 225.
    return static_cast<int>(static_cast<float>(getTotalRowHeight() - iSpacing) + 2.0f * getScrollMargin() - svBoxSize.y);
}

// --- Geometry ----------------------------------------------------------------------------------

void UITableElement::getInitCellPos(const VeltoCore::SVector2D& svTablePosition, const VeltoCore::SVector2D& svOffset, float fScale, float /*fWidth*/,
                                    float fHeight, VeltoCore::SVector2D& rOut)
{
    // Cells are centered horizontally on the table by myTableWidth; vertically they start at the
    // box's top, shifted by (margin - scroll) scaled.
    rOut.x = svOffset.x + svTablePosition.x - fScale * static_cast<float>(myTableWidth) * 0.5f;
    rOut.y = svOffset.y + svTablePosition.y - fHeight * 0.5f + (getScrollMargin() - myScroll) * fScale;
}

void UITableElement::getCellFrame(VeltoCore::SVector2D& rStart, float& rScale)
{
    // Drawing computes the same origin itself; hit testing and ticking use this one.
    VeltoCore::SVector2D svPosition;
    rScale = 1.0f;
    getGlobalPosition(svPosition, nullptr, &rScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    getInitCellPos(svPosition, VeltoCore::SVector2D(0.0f, 0.0f), rScale, svBox.x * rScale, svBox.y * rScale, rStart);
}

bool UITableElement::getScreenCellPos(int iColumn, int iRow, VeltoCore::TRect2D<float>& rOut)
{
    // Offsets built for a different row count are rejected, so a table mid-rebuild reports no
    // position.
    if(iRow < 0 || iRow >= static_cast<int>(myRows.size()) || myRowOffsets.size() != myRows.size() + 1)
        return false;
    const SUITableRow& rRow = myRows[static_cast<size_t>(iRow)];
    VeltoCore::SVector2D svStart;
    float fScale = 1.0f;
    getCellFrame(svStart, fScale);
    const float fSpacing = static_cast<float>(getCellSpacing());
    float fX = svStart.x;
    for(UITableCellElement* pCell : rRow.myCells)
    {
        VeltoCore::SVector2D svSize;
        pCell->getBoxSize(svSize);
        // Widths of the cells before it are summed, so a missing column is not found and yields
        // false.
        if(pCell->getCol() == iColumn)
        {
            rOut = VeltoCore::TRect2D<float>(fX, svStart.y + static_cast<float>(myRowOffsets[static_cast<size_t>(iRow)]) * fScale, svSize.x * fScale,
                                             static_cast<float>(rRow.myHeight) * fScale);
            return true;
        }
        fX += (svSize.x + fSpacing) * fScale;
    }
    return false;
}

int UITableElement::findRowAt(float fY, const VeltoCore::SVector2D& svStart, float fScale) const
{
    // The same consistency check as getScreenCellPos; an empty table hits no row.
    if(myRows.empty() || myRowOffsets.size() != myRows.size() + 1)
        return -1;
    // The first row whose bottom is at or below y; it holds y when its top
    // is at or above it.
    auto itRow = std::partition_point(myRows.begin(), myRows.end(), [&](const SUITableRow& rRow) {
        size_t iRow = static_cast<size_t>(&rRow - myRows.data());
        return svStart.y + static_cast<float>(myRowOffsets[iRow] + rRow.myHeight) * fScale < fY;
    });
    if(itRow == myRows.end())
        return -1;
    int iRow = static_cast<int>(itRow - myRows.begin());
    // A y in the spacing below a row finds the next row, whose top lies below y, so the gap hits
    // nothing.
    if(svStart.y + static_cast<float>(myRowOffsets[static_cast<size_t>(iRow)]) * fScale > fY)
        return -1;
    return iRow;
}

bool UITableElement::getRowsInView(float fTop, float fBottom, const VeltoCore::SVector2D& svStart, float fScale, int& rFirst, int& rLast) const
{
    if(myRows.empty() || myRowOffsets.size() != myRows.size() + 1)
        return false;
    // The first row whose bottom reaches fTop and the first whose top lies past fBottom; the rows
    // between are in view.
    auto itFirst = std::partition_point(myRows.begin(), myRows.end(), [&](const SUITableRow& rRow) {
        size_t iRow = static_cast<size_t>(&rRow - myRows.data());
        return svStart.y + static_cast<float>(myRowOffsets[iRow] + rRow.myHeight) * fScale < fTop;
    });
    auto itEnd = std::partition_point(myRows.begin(), myRows.end(), [&](const SUITableRow& rRow) {
        size_t iRow = static_cast<size_t>(&rRow - myRows.data());
        return svStart.y + static_cast<float>(myRowOffsets[iRow]) * fScale <= fBottom;
    });
    rFirst = static_cast<int>(itFirst - myRows.begin());
    rLast = static_cast<int>(itEnd - myRows.begin()) - 1;
    // False when no row overlaps the span, e.g. when everything is scrolled above it.
    return rFirst <= rLast;
}

UITableCellElement* UITableElement::getCell(float fX, float fY)
{
    VeltoCore::SVector2D svStart;
    float fScale = 1.0f;
    getCellFrame(svStart, fScale);
    int iRow = findRowAt(fY, svStart, fScale);
    if(iRow < 0)
        return nullptr;
    const float fSpacing = static_cast<float>(getCellSpacing());
    float fLeft = svStart.x;
    for(UITableCellElement* pCell : myRows[static_cast<size_t>(iRow)].myCells)
    {
        VeltoCore::SVector2D svSize;
        pCell->getBoxSize(svSize);
        // Both edges are inclusive; the spacing between cells hits no cell.
        if(fX >= fLeft && fX <= fLeft + svSize.x * fScale)
            return pCell;
        fLeft += (svSize.x + fSpacing) * fScale;
    }
    return nullptr;
}

UIElement* UITableElement::getFinalCellElementAt(float fX, float fY, bool bIntoCells)
{
    UITableCellElement* pCell = getCell(fX, fY);
    // Empty space inside the table returns the table itself.
    if(!pCell)
        return this;
    // The hit point is passed as is with a zero center and unit scale, since it is already in
    // screen coordinates.
    return pCell->getChildAtRecursiveInternal(VeltoCore::SVector2D(fX, fY), VeltoCore::SVector2D(0.0f, 0.0f), 1.0f, false, false, bIntoCells);
}

UIElement* UITableElement::getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells)
{
    // A table is the target of the pointer like any element; the cells are
    // entered only on request (bIntoCells), so that a top-level table still
    // receives its own presses.
    return UIElement::getChildAtRecursive(fX, fY, bChildrenOnly, bIntoCells);
}

UIElement* UITableElement::getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter,
                                                       float fParentScale, bool bChildrenOnly, bool bNoDescent, bool bIntoCells)
{
    UIElement* pHit = UIElement::getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, bIntoCells);
    // Cells sit outside the child list, so the base search stops at the table; they are entered
    // here only when bIntoCells asks for it.
    if(pHit == this && bIntoCells)
    {
        if(UITableCellElement* pCell = getCell(svPoint.x, svPoint.y))
            if(UIElement* pInCell = pCell->getChildAtRecursiveInternal(svPoint, svParentCenter, fParentScale, bChildrenOnly, bNoDescent, true))
                return pInCell;
    }
    return pHit;
}

void UITableElement::setPushedForRadioGroupRecursive(const char* pcsGroup, UIButtonElement* pExcept, bool bImmediate)
{
    // Cells are outside the child list and are reached only by this loop.
    setPushedForRadioGroup(pcsGroup, pExcept, bImmediate);
    for(SUITableRow& rRow : myRows)
        for(UITableCellElement* pCell : rRow.myCells)
            pCell->setPushedForRadioGroupRecursive(pcsGroup, pExcept, bImmediate);
}

// --- Drawing and ticking ---------------------------------------------------------------------------

void UITableElement::render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    // A top-level table whose show animation has barely started is not drawn.
    if(!getParent() && getStateAnimProgress() <= MinShowProgress)
        return;
    const char* pcsLayer = getStringProp(PropertyLayer);
    // A table with no layer, or the "__none__" marker, draws nothing, its background and children
    // included.
    if(!pcsLayer[0] || std::strcmp(pcsLayer, "__none__") == 0)
        return;
    preRender(svOrigin, fOpacity, fScale);
    // Rows are rebuilt if needed before anything is drawn, so drawing uses current geometry.
    ensureRowsUpToDate();
    getFullTopAnimName(myScratchText);
    const VeltoCore::SVector2D& svAnimOffset = getAnimOffset();
    // Only the table's own image takes the animation offset; text, children and cells are drawn
    // without it.
    renderInternal(myScratchText, VeltoCore::SVector2D(svOrigin.x + svAnimOffset.x, svOrigin.y + svAnimOffset.y), fOpacity, fScale);
    renderTextInternal(svOrigin, fOpacity, fScale, getIsTextSelected());
    renderChildren(svOrigin, fOpacity, fScale);

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    // Only the local opacity is used, and only for postRender.
    getLocalPosition(svLocal, &fLocalOpacity, nullptr);
    if(!myRows.empty())
    {
        VeltoCore::SVector2D svPosition;
        float fTableOpacity = 1.0f;
        float fTableScale = 1.0f;
        getGlobalPosition(svPosition, &fTableOpacity, &fTableScale);
        VeltoCore::SVector2D svBox;
        getBoxSize(svBox);
        const VeltoCore::TRect2D<float> rcTable(svPosition.x - svBox.x * fTableScale * 0.5f, svPosition.y - svBox.y * fTableScale * 0.5f,
                                                svBox.x * fTableScale, svBox.y * fTableScale);
        DrawingCache* pCache = getDrawingCache();
        // A stencil is begun only when none is active and ended only in that case.
        const bool bOwnStencil = pCache && !RenderUtils::isInsideStencil();
        if(bOwnStencil)
            RenderUtils::beginStencilRectangle(pCache, rcTable.x, rcTable.y, rcTable.width, rcTable.height, false);

        VeltoCore::SVector2D svStart;
        getInitCellPos(svPosition, VeltoCore::SVector2D(0.0f, 0.0f), fTableScale, rcTable.width, rcTable.height, svStart);
        const float fSpacing = static_cast<float>(getCellSpacing());
        int iFirst = 0;
        int iLast = -1;
        // Rows are culled vertically by getRowsInView and cells horizontally by the test below.
        if(getRowsInView(rcTable.y, rcTable.getBottom(), svStart, fTableScale, iFirst, iLast))
        {
            // The row count is checked again each time, as drawing a cell may run code that
            // changes the rows.
            for(int iRow = iFirst; iRow <= iLast && iRow < static_cast<int>(myRows.size()); iRow++)
            {
                const SUITableRow& rRow = myRows[static_cast<size_t>(iRow)];
                const float fTop = svStart.y + static_cast<float>(myRowOffsets[static_cast<size_t>(iRow)]) * fTableScale;
                const float fHeight = static_cast<float>(rRow.myHeight) * fTableScale;
                float fLeft = svStart.x;
                for(UITableCellElement* pCell : rRow.myCells)
                {
                    VeltoCore::SVector2D svSize;
                    pCell->getBoxSize(svSize);
                    const float fWidth = svSize.x * fTableScale;
                    if(fLeft <= rcTable.getRight() && fLeft + fWidth >= rcTable.x && pCell->getIsVisible())
                    {
                        VeltoCore::SVector2D svCenter(fLeft + fWidth * 0.5f, fTop + fHeight * 0.5f);
                        pCell->render(svCenter, fTableOpacity, fTableScale);
                        onCellRendered(pCell, svCenter);
                        // The drag-and-drop hover look is drawn over the cell whose unique id
                        // matches, unless no hover mode is set.
                        if(myHoverMode != AcceptNone && pCell->getUniqueCellId() == myHoverCellId)
                        {
                            VeltoCore::TRect2D<float> rcCell(fLeft, fTop, fWidth, fHeight);
                            pCell->renderDragDropHoverState(rcCell, fTableOpacity, myHoverMode);
                        }
                    }
                    fLeft += (svSize.x + fSpacing) * fTableScale;
                }
            }
        }
        if(bOwnStencil)
            RenderUtils::endStencil(pCache);
    }
    postRender(svOrigin, fOpacity * fLocalOpacity, fScale);
}

void UITableElement::onTimerTick(int64_t iTick)
{
    UIElement::onTimerTick(iTick);
    const float fMargin = getScrollMargin();
    // Fling velocity loses 5% each tick, e.g. 20 becomes 19, then 18.05.
    myScrollVelocity *= 0.95f;
    if(myIsPressed)
    {
        // While pressed the scroll follows the velocity but the slider is not moved; the previous
        // suppression is restored afterwards.
        const bool bSaved = mySuppressSliderUpdate;
        mySuppressSliderUpdate = true;
        setScroll(myScroll + myScrollVelocity, false);
        mySuppressSliderUpdate = bSaved;
    }
    else
    {
        const float fMax = static_cast<float>(getMaxScroll());
        float fSpring = 0.0f;
        // Outside [margin, max - margin] the scroll is pulled back by a part of the overshoot each
        // tick: margin 100 and scroll 45 give a spring of 55 / 2.75 = 20.
        if(myScroll < fMargin)
            fSpring = (fMargin - myScroll) / 2.75f;
        else if(myScroll > fMax - fMargin)
            fSpring = (fMax - fMargin - myScroll) / 2.75f;
        UISliderElement* pSlider = getRelatedTableSlider();
        // While the related slider animates, this scroll does not move the slider back.
        const bool bGuard = pSlider && pSlider->getIsSliderBeingAnimated();
        const bool bSaved = mySuppressSliderUpdate;
        if(bGuard)
            mySuppressSliderUpdate = true;
        setScroll(fSpring + myScroll + myScrollVelocity, false);
        mySuppressSliderUpdate = bSaved;
    }
    if(std::abs(myEdgeScrollSpeed) > 1e-6f)
        setScroll(myScroll + myEdgeScrollSpeed * VeltoCore::upToScreen(300.0f) / 60.0f, true);

    // Only the rows in view are ticked: a cell out of view has nothing to
    // animate that its next tick in view would not catch up with.
    if(myRows.empty())
        return;
    VeltoCore::SVector2D svStart;
    float fScale = 1.0f;
    getCellFrame(svStart, fScale);
    VeltoCore::TRect2D<float> rcTable;
    getGlobalRectangle(rcTable);
    int iFirst = 0;
    int iLast = -1;
    if(!getRowsInView(rcTable.y, rcTable.getBottom(), svStart, fScale, iFirst, iLast))
        return;
    // A cell's tick may rebuild the table: the rows are read again each time.
    for(int iRow = iFirst; iRow <= iLast; iRow++)
        for(size_t iCell = 0; iRow < static_cast<int>(myRows.size()) && iCell < myRows[static_cast<size_t>(iRow)].myCells.size(); iCell++)
            myRows[static_cast<size_t>(iRow)].myCells[iCell]->onTimerTick(iTick);
}

} // namespace VeltoUI
