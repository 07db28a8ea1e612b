#pragma once
// The application's main menu: a mirror of a menu element of the main
// window's plane in the platform's menu model (Platform::NativeMenu, held by
// the backend). Every mirrored item carries a tag that maps back to the menu
// element and entry it stands for, so that choosing the item runs the entry,
// opening a submenu refreshes the mirrored submenu's enable state, and
// changes of the element (entries rebuilt, enable or check state refreshed,
// shortcut texts recomputed) reach the items. The application menu at the
// front carries the application's title and the quit item (tag 399,
// "quitApp", Ctrl+Q). On Linux the main window shows the mirrored element
// itself as its in-window menu bar; the model is what key equivalents are
// matched against and what tests drive.
//
// The manager is the menus' delegate and the target of their items. Main
// thread only; choosing and opening take the global lock around the plane.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/NativeMenu.h"
#include "osx/SNativeMenuCallbackInfo.h"

namespace VeltoUI
{

class IMenuContentsProvider;
struct SMenuEntry;
class UIMenuElement;
class UIPlane;

class MainMenuManager : public Platform::INativeMenuDelegate, public Platform::INativeMenuActionTarget
{
public:
    static constexpr int QuitTag = 399;

    static MainMenuManager* getInstance();
    ~MainMenuManager() override;

    // The application menu with the quit item, when the platform has no main
    // menu yet; pDelegate is given to the new submenu.
    void createDefaultMenuItem(Platform::INativeMenuDelegate* pDelegate, const char* pcsAppTitle);
    // Mirrors the menu element with the id (nothing when it names no menu)
    // after the items already there. The manager takes the provider (null
    // allowed) and keeps it, with the delegate, for later rebuilds.
    void generateMainMenu(const char* pcsMenuElemId, Platform::INativeMenuDelegate* pDelegate, IMenuContentsProvider* pRecentFiles);
    // Replaces the element's items by new ones built from its entries.
    void rebuildMenu(UIMenuElement* pMenu);
    // Enable and check state (status) or key equivalents (shortcuts) of the
    // element's items from its entries.
    void refreshMenuStatus(UIMenuElement* pMenu);
    void refreshMenuShortcuts(UIMenuElement* pMenu);
    // The native menu that mirrors the element; null when none.
    Platform::NativeMenu* getNativeMenuFromUIMenu(UIMenuElement* pMenu);
    // The item with the tag in the menu or, depth first, its submenus.
    static Platform::SNativeMenuItem* findMenuItemByTagRecursive(int iTag, Platform::NativeMenu* pMenu);
    // Removes the menu's mirrored items (submenus first) and their records;
    // items without a mirrored element (the quit item) stay.
    void removeCustomMenuItemsRecursive(Platform::NativeMenu* pMenu);
    // The key equivalent: the text in lower case (a tab for the tab key),
    // the mask from the flags (command 0x100000, alt 0x80000, shift 0x20000).
    static void generateAndSetShortcut(const char* pcsKey, bool bCommand, bool bAlt, bool bShift, Platform::SNativeMenuItem* pItem);
    static void generateAndSetShortcut(const SMenuEntry* pEntry, Platform::SNativeMenuItem* pItem);
    // The key equivalent mask of the modifier flags.
    static uint32_t getKeyMask(bool bCommand, bool bAlt, bool bShift);

    // ---- From the menus ----------------------------------------------------
    void onNativeMenuWillOpen(Platform::NativeMenu* pMenu);
    void onNativeCustomMenuItem(Platform::SNativeMenuItem* pItem);
    void onNativeRecentFilesMenuItem(Platform::SNativeMenuItem* pItem);
    // Platform::INativeMenuDelegate and INativeMenuActionTarget.
    void menuWillOpen(Platform::NativeMenu& rMenu) override;
    void performMenuItemAction(Platform::SNativeMenuItem& rItem) override;

    // The main window's plane; null when there is none.
    UIPlane* getUIPlane() const;
    // Null when no record has the tag.
    const SNativeMenuCallbackInfo* getCallbackInfo(int iTag) const;
    int getNumCallbacks() const { return static_cast<int>(myCallbacks.size()); }
    // The main menu is gone (a new backend): records, delegate and provider
    // are dropped.
    void reset();

    // For MacMenuReconstructor.
    void addCallback(int iTag, const SNativeMenuCallbackInfo& rInfo) { myCallbacks[iTag] = rInfo; }
    // The platform's main menu; null without a backend.
    static Platform::NativeMenu* getMainMenu();

private:
    MainMenuManager() = default;
    // Each entry of the element with a tag, with its item among the direct
    // items of the element's native menu; nothing when the element is not
    // mirrored.
    void forEachMirroredItem(UIMenuElement* pMenu, const std::function<void(SMenuEntry&, Platform::SNativeMenuItem&)>& fnVisit);

    std::map<int, SNativeMenuCallbackInfo> myCallbacks;
    Platform::INativeMenuDelegate* myRebuildDelegate = nullptr;
    std::unique_ptr<IMenuContentsProvider> myRebuildRecentFiles;
    // The main menu the records belong to.
    Platform::NativeMenu* myMirroredMenu = nullptr;
};

} // namespace VeltoUI
