#pragma once
// One row of a table: its cells in column order (owned by the table), its
// height (the tallest cell, 0 until the table measured it) and its
// row-selection flag.

#include <vector>

namespace VeltoUI
{

class UITableCellElement;

struct SUITableRow
{
    int myHeight = 0;
    bool myIsSelected = false;
    std::vector<UITableCellElement*> myCells;
};

} // namespace VeltoUI
