#pragma once
// What one main-menu item stands for: a mirrored menu entry, a recent file,
// or an action run directly (the quit item).

#include <string>

namespace VeltoUI
{

struct SNativeMenuCallbackInfo
{
    // The mirrored UIMenuElement's id; for recent files the entry's submenu
    // name; empty for the quit item.
    std::string myMenuElementId;
    // The mirrored entry's index; for recent files the provider's index; -1
    // for the quit item.
    int myEntryIndex = -1;
    // Run directly when the item is chosen ("quitApp"); empty for entries.
    std::string myAction;
};

} // namespace VeltoUI
