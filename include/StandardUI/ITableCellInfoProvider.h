#pragma once
// The data source of a table: how many rows and columns, which cell type
// goes where, and the data each cell shows. A class that supplies a table's
// content adds this interface as a further base; a table uses itself when it
// implements it, else its nearest ancestor that does.
//
// An element that implements the interface for some of its kinds only (the
// Python bridge element, whose script class may or may not be a provider)
// answers false from getIsProvidingCellInfo when it does not supply content:
// the search then goes on past it to the next ancestor.

namespace VeltoUI
{

class UIElement;
class UITableCellElement;
class UITableElement;

class ITableCellInfoProvider
{
public:
    virtual ~ITableCellInfoProvider() = default;

    // False: this element is passed over when a table looks for its provider.
    virtual bool getIsProvidingCellInfo() const { return true; }

    // The number of rows; a table treats an answer below 0 as 1.
    virtual int getNumRows(UIElement* pTable) = 0;
    // -1: the table's PropertyNumColumns.
    virtual int getNumColumns(UIElement* /*pTable*/) { return -1; }
    // Fills the cell with its data (texts, images, values of its children).
    virtual void updateCell(UITableCellElement* pCell) = 0;
    virtual bool isCellSelected(UITableCellElement* /*pCell*/) { return false; }
    // True: the table asks isCellSelected while building instead of keeping
    // the selection itself across rebuilds.
    virtual bool getAskSelfForCellSelection(UITableElement* /*pTable*/) const { return true; }
    virtual void onPostCreateRows(UITableElement* /*pTable*/) { }
    // Null, empty or "__none__": the table's PropertyCellTypes.
    virtual const char* getCellType(int /*iColumn*/, int /*iRow*/, UITableElement* /*pTable*/) { return nullptr; }
    // Below 0: the cell's own height.
    virtual float getCellHeight(int /*iColumn*/, int /*iRow*/, UITableCellElement* /*pCell*/) { return -1.0f; }
};

} // namespace VeltoUI
