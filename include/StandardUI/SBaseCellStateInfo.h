#pragma once
// The selection state of one cell (or of its row) kept across a rebuild,
// keyed by the cell's unique id.

#include <cstdint>

namespace VeltoUI
{

struct SBaseCellStateInfo
{
    int64_t myCellId = -1;
    bool myIsSelected = false;
};

} // namespace VeltoUI
