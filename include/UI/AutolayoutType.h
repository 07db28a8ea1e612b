#pragma once
// How an element places its children (PropertyLayout).

namespace VeltoUI
{

enum AutolayoutType : int
{
    AutolayoutNone = 0,
    AutolayoutRow = 1,
    AutolayoutColumn = 2,
};

// The words of PropertyLayout in enum order, ended by a null entry; any
// other word means AutolayoutNone.
inline constexpr const char* g_pcsAutolayoutTypes[] = { "__none__", "row", "column", nullptr };

} // namespace VeltoUI
