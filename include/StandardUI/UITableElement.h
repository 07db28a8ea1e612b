#pragma once
// The table (element type "table"): a vertical list of rows, each a row of
// UITableCellElement cells made from cell-type definitions of the UI
// collection. The content comes from an ITableCellInfoProvider: the table
// itself when it implements it, else its nearest ancestor that does.
//
// The table builds every row at once (no recycling), owns the cells, and
// draws, ticks and hit-tests them itself, culling what lies outside its box
// (drawing is clipped to it by a stencil). It keeps row or per-cell
// selection, remembers the selection across rebuilds by cell ids, forwards
// presses, moves and releases to the elements inside cells, scrolls by
// dragging (with a fling and an elastic overscroll of m = upToScreen(100) at
// either end), by the wheel and by a related slider, and lets cells be
// dragged onto drop positions inside the same table.
//
// Scroll position: m puts the first row at the table's top; the rest
// positions lie in [m, M - m] with M = getMaxScroll(); a drag may go m
// beyond either end, and the spring brings it back.
//
// Cells deleted while in use: a rebuild can run inside render or inside a
// handler reached from a cell's own release. clearRows unhooks the cells at
// once (names map, drag and drop, the table's pointers) and hands them to
// the plane, which deletes them at the end of the tick.
//
// Geometry: one rule for drawing and hit testing. Row r's rectangle starts
// at the table's first-row position plus the heights and spacings of the
// rows before it, everything scaled by the table's cumulative scale; the
// cell's rectangle is its width within that row (getScreenCellPos).
//
// Sources: UITableElement.cpp (building, sizes, geometry, drawing, ticking),
// UITableElementInput.cpp (selection, pointer, scrolling, drag and drop).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Basic/PathTrail.h"
#include "StandardUI/AcceptType.h"
#include "StandardUI/SBaseCellStateInfo.h"
#include "StandardUI/SUITableRow.h"
#include "StandardUI/TableRefreshType.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class ITableCellInfoProvider;
class UISliderElement;
class UITableCellElement;

class UITableElement : public UIElement
{
public:
    UITableElement() = default;
    explicit UITableElement(UIPlane* pPlane);
    // Deletes the cells at once (no handler of theirs can run any more).
    ~UITableElement() override;

    static UIElement* allocateSelf(UIPlane* pPlane);

    // A table builds every cell at once, so a provider that reports a
    // hostile count (2^31 - 1 rows) would exhaust memory: at most this many
    // rows, and at most this many cells in all, are built; the rest are left
    // out with one log line. Chosen so that such a count costs seconds and
    // well under a gigabyte (a row of two labelled cells takes about 6 KB):
    // a real table this large would be paged by its provider anyway.
    static constexpr int MaxRows = 100000;
    static constexpr int MaxCells = 200000;

    // ---- Element operations --------------------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void onDeallocated() override;
    // The element's tick, the scroll physics, then the cells of the rows in
    // view.
    void onTimerTick(int64_t iTick) override;
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    // The cell under the point's own answer; null without a cell.
    UIElement* getChildAtRecursive(float fX, float fY, bool bChildrenOnly, bool bIntoCells) override;
    UIElement* getChildAtRecursiveInternal(const VeltoCore::SVector2D& svPoint, const VeltoCore::SVector2D& svParentCenter, float fParentScale,
                                           bool bChildrenOnly, bool bNoDescent, bool bIntoCells) override;
    // The table's own radio buttons, then every cell's subtree.
    void setPushedForRadioGroupRecursive(const char* pcsGroup, UIButtonElement* pExcept, bool bImmediate) override;
    // The element's layout, then the cells' sizes.
    void adjustToScreen() override;
    bool receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D& svPosition) override;
    void onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D& svPosition) override;
    // Scrolls by upToScreen(21) per unit, never into the overscroll.
    bool onMouseWheel(float fDelta) override;
    // Back to the first row.
    void onStartShowing() override;
    // The default record (rebuild flag set) schedules a rebuild.
    void updateOwnData(SUpdateInfo& rInfo) override;
    // The related slider's value is not stored into the table's target.
    bool getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked) override;

    // ---- Table operations, in slot order ----------------------------------------
    // The provider's count, 1 when it answers below 0 or without a provider.
    virtual int getNumRows();
    // -1: getNumColumns.
    virtual int getNumColumnsForRow(int iRow);
    // Rebuilds or refreshes as the pending refresh asks.
    virtual void ensureRowsUpToDate();
    virtual void onCellCreated(int iColumn, int iRow, UITableCellElement* pCell);
    virtual void onPreCreateRows();
    // The provider's onPostCreateRows.
    virtual void onPostCreateRows();
    virtual void onCellRendered(UITableCellElement* pCell, const VeltoCore::SVector2D& svPosition);
    // Stores the scroll position, clamped to [m, M - m] with bClampToMargins
    // and to [0, M] otherwise, and moves the related slider.
    virtual void setScroll(float fPosition, bool bClampToMargins);
    // Shows or hides the row's selection element, then sends
    // "uiaTableRowSelectionChanged" and "uiaTableRowSelected" (or
    // "uiaTableRowDeselected") up from the table.
    virtual void onRowSelected(int iRow, bool bSelected, bool bFromUI);
    virtual void onRowSelectedSubclass(int iRow, bool bSelected, bool bFromUI);
    virtual bool canSelectRow(int iRow);
    virtual void onCellSelected(UITableCellElement* pCell);
    virtual void onCellDeselected(UITableCellElement* pCell);
    // The provider's type when it names one (not empty, not "__none__"),
    // else the PropertyCellTypes entry at the column; null when the list has
    // no such entry.
    virtual const char* getCellType(int iColumn, int iRow);
    virtual void clearSavedStateInfo();
    // Takes every cell out (saving the selection by cell ids first); the
    // cells are deleted at the end of the tick.
    virtual void clearRows();
    virtual void deselectAllRows(bool bFromUI);
    // Performs a drop of pDragged at the position on pTargetCell; false here.
    virtual bool onTableReceiveDragDrop(UIElement* pTargetCell, UIElement* pDragged, VeltoCore::SVector2D& svPoint, AcceptType eMode, bool bCopy);
    virtual bool getAskCellsForSelection();
    virtual bool getAllowScrolling();
    virtual bool getAllowScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float fY);
    virtual float computeScrollFromPoint(const VeltoCore::SVector2D& svPress, float fX, float fY);
    virtual float computeScrollSpeedFromTrail(const VeltoCore::SVector2D& svTrailPoint, float fX, float fY, int64_t iNow, int64_t iPointTime);
    // The top-left of the first cell: horizontally centred on the stored
    // width, the first row at the top at scroll position m. fWidth and
    // fHeight are the table's box at fScale.
    virtual void getInitCellPos(const VeltoCore::SVector2D& svTablePosition, const VeltoCore::SVector2D& svOffset, float fScale, float fWidth,
                                float fHeight, VeltoCore::SVector2D& rOut);
    virtual int getMaxScrollInScrollAxisDirection(const VeltoCore::SVector2D& svBoxSize, int iSpacing);

    // ---- Content ------------------------------------------------------------------------
    // The table or its nearest ancestor that implements the interface.
    ITableCellInfoProvider* getCellInfoProvider();
    // The provider's count when 0 or more, else PropertyNumColumns.
    int getNumColumns();
    // A pending full rebuild (0) stays; otherwise the state becomes eState.
    void markDirty(TableRefreshType eState);
    TableRefreshType getRefreshState() const { return myRefreshState; }
    // Forgets the cached cell definition and marks the table for a rebuild
    // (after the collection was reloaded).
    void resetCellDefinitionCache();
    // With bEnsure the rows are brought up to date first. Null out of range.
    UITableCellElement* getCell(int iColumn, int iRow, bool bEnsure);
    // The first cell whose rectangle holds the point (edges included).
    UITableCellElement* getCell(float fX, float fY);
    int getNumExistingRows() const { return static_cast<int>(myRows.size()); }
    // 0 out of range.
    int getNumExistingColumns(int iRow) const;
    // The first cell, row by row, whose property equals the text; with
    // bRecursive also a matching element inside a cell. Null when none.
    UIElement* getCellWithPropValue(int iPropertyId, const char* pcsText, bool bRecursive);
    // The rectangle (left, top, width, height) of the cell in window pixels.
    // False, rOut untouched, when the row or the column does not exist.
    bool getScreenCellPos(int iColumn, int iRow, VeltoCore::TRect2D<float>& rOut);
    // The deepest element of the cell under the point; the table itself
    // when no cell is there.
    UIElement* getFinalCellElementAt(float fX, float fY, bool bIntoCells);
    // Sum over rows of (height + spacing).
    int getTotalRowHeight() const;
    int getCellSpacing() const { return myCellSpacing < 0 ? 0 : myCellSpacing; }
    int getStoredTableWidth() const { return myTableWidth; }
    // updateDataRecursive with a default record on every cell.
    void updateCellData();
    // With both above 0 every cell gets that size; every cell is laid out;
    // then the sizes are measured again.
    void adjustCellsSize(int iWidth, int iHeight);
    void createRows();
    // A new cell of the type for the column and row, or null (logged once per
    // type) when the type names no cell definition.
    UITableCellElement* createCell(int iColumn, int iRow);
    void updateCellRelatedTableInfo(bool bAdjust, bool bReselect);
    void recomputeStoredTableDims();
    const SUITableRow* getRowInfo(int iRow) const;

    // ---- Selection (UITableElementInput.cpp) ------------------------------------------
    // Ignored out of range or when unchanged.
    void setIsRowSelected(int iRow, bool bSelected, bool bFromUI);
    void selectRow(int iRow, bool bFromUI);
    void selectCell(int iColumn, int iRow, bool bFromUI);
    void deselectAllCells(bool bFromUI);
    int getSelectedRow() const { return mySelectedRow; }
    bool getIsRowSelected(int iRow) const;
    int getLastSelectedRow() const;
    bool getIsAnyRowSelected() const;
    bool getAreMultipleRowsSelected() const;
    UITableCellElement* getSelectedCell() const { return mySelectedCell; }

    // ---- Scrolling --------------------------------------------------------------------
    float getScroll() const { return myScroll; }
    float getScrollVelocity() const { return myScrollVelocity; }
    // M: never below 2m.
    int getMaxScroll();
    void ensureRowVisible(int iRow);
    // The first slider among the table's descendants; else the first slider
    // child of the parent whose PropertyLinkTo leads here; else null.
    UISliderElement* getRelatedTableSlider();
    void updateRelatedSlider();
    void scrollOnSlider(UISliderElement* pSlider);
    bool getDoTouchesLookLikeScrolling() const { return myIsScrolling; }
    // The overscroll margin m.
    static float getScrollMargin();

    // ---- Drag and drop ------------------------------------------------------------------
    void clearDragDropState();
    AcceptType getHoverMode() const { return myHoverMode; }
    int64_t getHoverCellId() const { return myHoverCellId; }
    float getEdgeScrollSpeed() const { return myEdgeScrollSpeed; }

protected:
    // The table's position, scale and the first cell's top-left.
    void getCellFrame(VeltoCore::SVector2D& rStart, float& rScale);
    // The index of the row whose rectangle holds y at the frame (edges
    // included, the earlier row first); -1 when none.
    int findRowAt(float fY, const VeltoCore::SVector2D& svStart, float fScale) const;
    // The released element and the cell under the point for the pointer
    // handlers.
    UIElement* findElementInCell(UITableCellElement* pCell, float fX, float fY);
    void animateScrollIfNeeded(float fX, float fY);
    // The selection change of a release on the cell (null: no cell); opens
    // the click's undo block, which the release closes.
    void applyReleaseSelection(UITableCellElement* pCell);
    // Lets the cells go: unhooked now, deleted by the plane at the end of
    // the tick (bNow: deleted here).
    void releaseCells(bool bNow);
    // The first and last row whose vertical extent meets [fTop, fBottom] at
    // the frame; false when none does.
    bool getRowsInView(float fTop, float fBottom, const VeltoCore::SVector2D& svStart, float fScale, int& rFirst, int& rLast) const;

    std::vector<SUITableRow> myRows;
    // The top of each row relative to the first (height + spacing of the rows
    // before it), one more entry than rows: the total.
    std::vector<int> myRowOffsets;
    int64_t mySavedSelectedRowCellId = -1;
    int myTableWidth = 0;
    TableRefreshType myRefreshState = TableRefreshRecreateAll;
    std::string myScratchText;
    bool myIsScrolling = false;
    VeltoCore::SVector2D myPressPoint;
    int64_t mySampleTick = 0;
    VeltoCore::SVector2D mySamplePoint;
    VeltoCore::SVector2D myLastPoint;
    UITableCellElement* myPressedCell = nullptr;
    UITableCellElement* mySelectedCell = nullptr;
    int mySelectedRow = -1;
    int myPressedRow = -1;
    UIElement* myPointerChild = nullptr;
    UITableCellElement* myDragCell = nullptr;
    int myCellSpacing = -1;
    int myScrollAtPress = 0;
    float myScroll = 0.0f;
    float myScrollVelocity = 0.0f;
    PathTrail myTrail;
    bool mySuppressSliderUpdate = false;
    bool myAllowScrollThisPress = true;
    std::map<int64_t, SBaseCellStateInfo> mySavedCellStates;
    int64_t myHoverCellId = -1;
    AcceptType myHoverMode = AcceptNone;
    float myEdgeScrollSpeed = 0.0f;
    bool myIsReleasing = false;
    UIElement* myReleasedElement = nullptr;
    Item* myCellDefinition = nullptr;
    std::string myCellDefinitionType;
    // Set while the cells are being built or let go: a selection handler
    // that asks for the rows then gets the ones there are.
    bool myIsRebuilding = false;
    // The cell types already reported as missing (one log line each).
    std::vector<std::string> myReportedCellTypes;
    // The row count last reported as beyond MaxRows, and the row at which
    // the cells last ran past MaxCells: a rebuild that meets the same limit
    // at the same place logs nothing again.
    int myReportedRowRequest = -1;
    int myReportedCellRequest = -1;
    // Counts the times the cells were let go: a handler that compares it
    // before and after a call knows whether the cells it holds are still the
    // table's.
    int myCellGeneration = 0;
    // The undo block of the click being released; -1 none.
    int64_t myUndoBlockId = -1;
};

} // namespace VeltoUI
