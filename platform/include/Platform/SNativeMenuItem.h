#pragma once
// One item of a native menu model (NativeMenu): what a menu item of the
// window system holds that the toolkit sets and tests read.

#include <cstdint>
#include <memory>
#include <string>

namespace Platform
{

class NativeMenu;

// What choosing the item asks of the menu action target.
enum MenuItemActionType : int
{
    MenuItemActionNone = 0,
    // A mirrored entry or the quit item.
    MenuItemActionCustom = 1,
    // A file of the recent-files submenu.
    MenuItemActionRecentFile = 2,
};

// Key equivalent modifier bits.
enum MenuKeyMaskType : uint32_t
{
    MenuKeyMaskShift = 0x20000,
    MenuKeyMaskAlt = 0x80000,
    MenuKeyMaskCommand = 0x100000,
};

struct SNativeMenuItem
{
    int myTag = 0;
    std::string myTitle;
    bool myIsSeparator = false;
    bool myIsEnabled = true;
    // 0 off, 1 on (a check mark).
    int myState = 0;
    // Lower-case text; empty for none.
    std::string myKeyEquivalent;
    uint32_t myKeyEquivalentMask = 0;
    MenuItemActionType myAction = MenuItemActionNone;
    std::string myRepresentedObject;
    std::unique_ptr<NativeMenu> mySubmenu;
    // The menu that holds the item.
    NativeMenu* myMenu = nullptr;
};

} // namespace Platform
