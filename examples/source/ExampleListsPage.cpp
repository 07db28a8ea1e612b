/*
 * Feeds the Lists page's table and grid and turns their actions into status text. The allocator
 * builds the element through allocateSelf once registerType has run. The table asks getNumRows and
 * the grid getNumTotalCells, then updateCell fills each cell, telling grid cells from table rows
 * by the parent table's type. handleAction passes row labels to setStatus, which writes into the
 * plane's status element.
 */
#include "ExampleListsPage.h"

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "StandardUI/UIGrid.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "UI/UIAllocator.h"
#include "UI/UIPlane.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoExample
{

VeltoUI::UIElement* ExampleListHost::allocateSelf(VeltoUI::UIPlane* pPlane)
{
    return new ExampleListHost(pPlane);
}

void ExampleListHost::registerType()
{
    VeltoUI::Application::getInstance()->getUIAllocator()->registerConstructor(TypeName, &ExampleListHost::allocateSelf);
}

std::string ExampleListHost::rowLabel(int iRow)
{
    // Rows are zero-based: row 0 shows "Row 1".
    return "Row " + std::to_string(iRow + 1);
}

int ExampleListHost::getNumRows(VeltoUI::UIElement* /*pTable*/)
{
    return NumRows;
}

int ExampleListHost::getNumTotalCells(VeltoUI::UIGrid* /*pGrid*/)
{
    return NumSwatches;
}

void ExampleListHost::updateCell(VeltoUI::UITableCellElement* pCell)
{
    VeltoUI::UITableElement* pTable = pCell->getParentTable();
    // A cell with no parent table is left as it is.
    if(!pTable)
        return;
    // Grid cells get a swatch colour; cells of any other table get a row label.
    if(dynamic_cast<VeltoUI::UIGrid*>(pTable))
    {
        // Around the colour wheel, one swatch per 15 degrees.
        VeltoUI::UIElement* pSwatch = pCell->getChildById("listsSwatchColor", true, true);
        if(!pSwatch)
            return;
        // The hue is index / 24: cell 6 gives hue 0.25, at fixed saturation 0.7 and brightness
        // 0.9.
        const Color color = Color::fromHSB(static_cast<float>(pCell->getCellIndex()) / static_cast<float>(NumSwatches), 0.7f, 0.9f, 1.0f);
        pSwatch->setAsColor(VeltoUI::PropertyBackColor, color);
        // Resets the swatch's cached values after its colour changes.
        pSwatch->resetUiElemCachedVars(false);
        return;
    }
    if(VeltoUI::UIElement* pLabel = pCell->getChildById("listsRowLabel", true, true))
        pLabel->setText(rowLabel(pCell->getRow()).c_str());
}

bool ExampleListHost::handleAction(std::string& strAction, VeltoUI::UIElement* pSource, VeltoCore::IBaseObject* pData)
{
    if(strAction == "exampleListOpen" && pSource)
    {
        if(auto* pCell = pSource->getParentOfType<VeltoUI::UITableCellElement>())
            setStatus("Opened " + rowLabel(pCell->getRow()));
    }
    else if(strAction == "uiaTableRowSelected")
    {
        // The selected row arrives as the numeric PropertyRow of the data object; data of any
        // other type is ignored.
        if(auto* pInfo = dynamic_cast<VeltoCore::TResourceItem<int, int>*>(pData))
            setStatus("Selected " + rowLabel(static_cast<int>(pInfo->getNumProp(VeltoUI::PropertyRow))));
    }
    return false;
}

void ExampleListHost::setStatus(const std::string& strText)
{
    VeltoUI::UIPlane* pPlane = getUIPlane();
    // Without a plane or a status element the text is dropped.
    if(VeltoUI::UIElement* pStatus = pPlane ? pPlane->getElementByIdInternal(StatusId, true, false) : nullptr)
        pStatus->setText(strText.c_str());
}

} // namespace VeltoExample
