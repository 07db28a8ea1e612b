#pragma once
// The program's side of the Lists page (layer "lists" of the example's UI
// collection): an element type, "exampleListHost", that feeds the page's
// table and grid. The table shows 200 rows, each with a label and an Open
// button; selecting a row or pressing its button writes what happened into
// the page's status line. The grid shows 24 swatches around the colour
// wheel.

#include <string>

#include "StandardUI/IGridCellInfoProvider.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "UI/UIElement.h"

namespace VeltoExample
{

class ExampleListHost : public VeltoUI::UIElement, public VeltoUI::ITableCellInfoProvider, public VeltoUI::IGridCellInfoProvider
{
public:
    static constexpr const char* TypeName = "exampleListHost";
    static constexpr const char* Layer = "lists";
    static constexpr const char* TableId = "listsTable";
    static constexpr const char* GridId = "listsGrid";
    static constexpr const char* StatusId = "listsStatus";
    static constexpr int NumRows = 200;
    static constexpr int NumSwatches = 24;

    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocateSelf(VeltoUI::UIPlane* pPlane);
    // Registers the type with the application's element allocator (before
    // the window is built).
    static void registerType();

    int getNumRows(VeltoUI::UIElement* pTable) override;
    void updateCell(VeltoUI::UITableCellElement* pCell) override;
    int getNumTotalCells(VeltoUI::UIGrid* pGrid) override;
    // "exampleListOpen" from a row's button and the table's row selection
    // are written into the status line; nothing is consumed.
    bool handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject* pData) override;

    // The text a row shows: "Row 1" to "Row 200".
    static std::string rowLabel(int iRow);

private:
    void setStatus(const std::string& strText);
};

} // namespace VeltoExample
