#pragma once
// A menu of the window system as a model: a title, items (tag, title,
// enabled, state, key equivalent and mask, action, represented object,
// submenu) and a delegate told before the menu opens. The backends hold the
// application's main menu as one of these (EventLoop::getMainMenu); the
// toolkit's main window draws the same data as its in-window menu bar, and
// tests open menus and choose items here as a user would.
//
// Main thread only, as the event loop.

#include "Platform/SNativeMenuItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform
{

class NativeMenu;

// Told that a menu is about to open (its items may be refreshed then).
class INativeMenuDelegate
{
public:
    virtual ~INativeMenuDelegate() = default;
    virtual void menuWillOpen(NativeMenu& rMenu) = 0;
};

// Receives the actions of chosen items (the key window's controller on a
// desktop whose menu items have no target).
class INativeMenuActionTarget
{
public:
    virtual ~INativeMenuActionTarget() = default;
    virtual void performMenuItemAction(SNativeMenuItem& rItem) = 0;
};

class NativeMenu
{
public:
    explicit NativeMenu(const std::string& strTitle);
    NativeMenu(const NativeMenu&) = delete;
    NativeMenu& operator=(const NativeMenu&) = delete;

    const std::string& getTitle() const { return myTitle; }
    void setTitle(const std::string& strTitle) { myTitle = strTitle; }
    bool getAutoenablesItems() const { return myAutoenablesItems; }
    void setAutoenablesItems(bool bValue) { myAutoenablesItems = bValue; }
    INativeMenuDelegate* getDelegate() const { return myDelegate; }
    void setDelegate(INativeMenuDelegate* pDelegate) { myDelegate = pDelegate; }

    // ---- Items -------------------------------------------------------------
    // A new item at the end (or at iIndex, clamped into the list).
    SNativeMenuItem* addItem(const std::string& strTitle, MenuItemActionType eAction, const std::string& strKeyEquivalent);
    SNativeMenuItem* insertItem(int iIndex, const std::string& strTitle, MenuItemActionType eAction, const std::string& strKeyEquivalent);
    SNativeMenuItem* addSeparator();
    // Nothing when out of range.
    void removeItemAt(int iIndex);
    int getNumItems() const { return static_cast<int>(myItems.size()); }
    // Null when out of range.
    SNativeMenuItem* getItem(int iIndex) const;
    // -1 when the item is not one of this menu's.
    int indexOfItem(const SNativeMenuItem* pItem) const;
    // The first direct item with the tag; null when none.
    SNativeMenuItem* itemWithTag(int iTag) const;
    // Makes the menu the item's submenu (replacing one it had).
    NativeMenu* setSubmenu(SNativeMenuItem& rItem, std::unique_ptr<NativeMenu> pSubmenu);
    // The item whose submenu this is; null for a menu that is no submenu.
    SNativeMenuItem* getSupermenuItem() const { return mySupermenuItem; }

    // ---- As the user -----------------------------------------------------------
    // The delegate hears that the menu opens.
    void open();
    // Opens the item's submenu (see open); false when it has none.
    bool openSubmenuOf(SNativeMenuItem& rItem);
    // Chooses the item: its action goes to the target. False (nothing done)
    // for a separator, a disabled item, an item without action or no target.
    static bool chooseItem(SNativeMenuItem& rItem, INativeMenuActionTarget* pTarget);
    // The first enabled item, depth first, whose key equivalent and mask
    // are the ones given (the key compared in lower case); null when none.
    SNativeMenuItem* findKeyEquivalent(const std::string& strKey, uint32_t iMask) const;

private:
    std::string myTitle;
    bool myAutoenablesItems = true;
    INativeMenuDelegate* myDelegate = nullptr;
    std::vector<std::unique_ptr<SNativeMenuItem>> myItems;
    SNativeMenuItem* mySupermenuItem = nullptr;
};

} // namespace Platform
