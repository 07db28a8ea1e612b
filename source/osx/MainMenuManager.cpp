// The main menu mirror. Sections: the instance; the default application
// menu; mirroring and rebuilding; refreshing; shortcuts; choosing and
// opening.

#include "osx/MainMenuManager.h"

#include <cctype>
#include <functional>

#include "App/Application.h"
#include "App/KeyManager.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Platform/EventLoop.h"
#include "StandardUI/IMenuContentsProvider.h"
#include "StandardUI/SMenuEntry.h"
#include "StandardUI/UIMenuElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "osx/MacMenuReconstructor.h"

namespace VeltoUI
{

namespace
{
// Holds the global lock for a scope.
struct SMenuGlobalLock
{
    // Locks the global lock on construction and unlocks it on destruction, so every early return
    // releases it. Copying is deleted so each lock is released exactly once.
    SMenuGlobalLock() { Application::lockGlobal(); }
    ~SMenuGlobalLock() { Application::unlockGlobal(); }
    SMenuGlobalLock(const SMenuGlobalLock&) = delete;
    SMenuGlobalLock& operator=(const SMenuGlobalLock&) = delete;
};
} // namespace

// --- The instance ----------------------------------------------------------------------------

MainMenuManager* MainMenuManager::getInstance()
{
    // A function-local static: the single instance is built on the first call and shared
    // afterwards.
    static MainMenuManager theInstance;
    return &theInstance;
}

MainMenuManager::~MainMenuManager() = default;

Platform::NativeMenu* MainMenuManager::getMainMenu()
{
    // Returns null until the event loop is initialized; every caller treats null as nothing to
    // mirror into.
    return Platform::EventLoop::isInitialized() ? Platform::EventLoop::getMainMenu() : nullptr;
}

void MainMenuManager::reset()
{
    // Clears every tag record, which includes the Quit record, and drops the stored delegate and
    // recent-files provider kept for rebuilds.
    myCallbacks.clear();
    myRebuildDelegate = nullptr;
    myRebuildRecentFiles.reset();
    myMirroredMenu = nullptr;
}

UIPlane* MainMenuManager::getUIPlane() const
{
    Window* pMain = TWindowManager<Window>::getInstance()->getMainWindow();
    return pMain ? pMain->getUIPlane() : nullptr;
}

const SNativeMenuCallbackInfo* MainMenuManager::getCallbackInfo(int iTag) const
{
    // The pointer refers to the record inside myCallbacks, so it must not be used after that
    // record is erased.
    auto it = myCallbacks.find(iTag);
    return it == myCallbacks.end() ? nullptr : &it->second;
}

// --- The default application menu -----------------------------------------------------------

void MainMenuManager::createDefaultMenuItem(Platform::INativeMenuDelegate* pDelegate, const char* pcsAppTitle)
{
    // Runs only once per main menu: it does nothing before the event loop exists or when a main
    // menu is already set.
    if(!Platform::EventLoop::isInitialized() || Platform::EventLoop::getMainMenu())
        return;
    // Records of a menu that went with an earlier backend mean nothing now.
    reset();
    const std::string strTitle(pcsAppTitle ? pcsAppTitle : "");
    Platform::EventLoop::setMainMenu(std::make_unique<Platform::NativeMenu>(strTitle));
    Platform::EventLoop::setMenuActionTarget(this);
    Platform::NativeMenu* pMain = getMainMenu();
    myMirroredMenu = pMain;
    // Inserting at index 0 makes the application menu the first title of the bar, ahead of
    // anything mirrored later.
    Platform::SNativeMenuItem* pAppItem = pMain->insertItem(0, strTitle, Platform::MenuItemActionCustom, "");
    auto pAppMenu = std::make_unique<Platform::NativeMenu>(strTitle);
    pAppMenu->setAutoenablesItems(false);
    pAppMenu->setDelegate(pDelegate);
    Platform::NativeMenu* pSubmenu = pMain->setSubmenu(*pAppItem, std::move(pAppMenu));
    Platform::SNativeMenuItem* pQuit = pSubmenu->addItem("Quit " + strTitle, Platform::MenuItemActionCustom, "");
    generateAndSetShortcut("q", true, false, false, pQuit);
    pQuit->myTag = QuitTag;
    // An empty element id with an action marks a record that rebuilds keep:
    // removeCustomMenuItemsRecursive erases only records that name a menu element.
    // onNativeCustomMenuItem runs its action instead of an entry.
    myCallbacks[QuitTag] = SNativeMenuCallbackInfo{std::string(), -1, "quitApp"};
}

// --- Mirroring and rebuilding ------------------------------------------------------------------

void MainMenuManager::generateMainMenu(const char* pcsMenuElemId, Platform::INativeMenuDelegate* pDelegate, IMenuContentsProvider* pRecentFiles)
{
    // Kept for the rebuilds: rebuilt submenus refresh as the first ones do,
    // and a rebuilt recent-files list is filled again.
    myRebuildDelegate = pDelegate;
    // The provider and delegate are stored before the checks below, so a later rebuildMenu uses
    // them even when this first mirroring returned early.
    myRebuildRecentFiles.reset(pRecentFiles);
    UIPlane* pPlane = getUIPlane();
    if(!pPlane || !getMainMenu() || !pcsMenuElemId || !pcsMenuElemId[0])
        return;
    auto* pMenu = dynamic_cast<UIMenuElement*>(pPlane->getElementByIdInternal(pcsMenuElemId, true, true));
    if(!pMenu)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Main menu: '%s' names no menu element of the main window; nothing is mirrored\n",
                               pcsMenuElemId);
        return;
    }
    // The reconstructor visits each entry of the menu tree. It adds native items with fresh tags,
    // records their callbacks, and writes each tag back into its entry.
    MacMenuReconstructor reconstructor(this, pDelegate, myRebuildRecentFiles.get());
    pMenu->iterateOverMenuItems(reconstructor);
}

Platform::NativeMenu* MainMenuManager::getNativeMenuFromUIMenu(UIMenuElement* pMenu)
{
    Platform::NativeMenu* pMain = getMainMenu();
    if(!pMenu || !pMain)
        return nullptr;
    // For a submenu, the parent's entry that opens it holds the tag of the native item whose
    // submenu mirrors this menu. A negative tag means the entry was never mirrored.
    if(UIMenuElement* pParent = pMenu->getParentMenuElem())
    {
        SMenuEntry* pEntry = pParent->getEntry(pParent->findSubmenuIndex(pMenu->getId()));
        if(!pEntry || pEntry->myTag < 0)
            return nullptr;
        Platform::SNativeMenuItem* pItem = findMenuItemByTagRecursive(pEntry->myTag, pMain);
        return pItem ? pItem->mySubmenu.get() : nullptr;
    }
    // A menu without a parent maps to the bar itself only if it is tagged toplevelmenu; any other
    // one has no native counterpart.
    return pMenu->hasTag("toplevelmenu") ? pMain : nullptr;
}

Platform::SNativeMenuItem* MainMenuManager::findMenuItemByTagRecursive(int iTag, Platform::NativeMenu* pMenu)
{
    if(!pMenu)
        return nullptr;
    // The search is depth first: the menu's own items are checked before descending into each
    // submenu in order.
    if(Platform::SNativeMenuItem* pItem = pMenu->itemWithTag(iTag))
        return pItem;
    for(int i = 0; i < pMenu->getNumItems(); i++)
        if(Platform::SNativeMenuItem* pFound = findMenuItemByTagRecursive(iTag, pMenu->getItem(i)->mySubmenu.get()))
            return pFound;
    return nullptr;
}

void MainMenuManager::removeCustomMenuItemsRecursive(Platform::NativeMenu* pMenu)
{
    if(!pMenu)
        return;
    // Walks backwards so that removeItemAt does not shift the items not yet visited.
    for(int i = pMenu->getNumItems() - 1; i >= 0; i--)
    {
        Platform::SNativeMenuItem* pItem = pMenu->getItem(i);
        // Recurses first, so records for nested items are erased even when the owning item itself
        // is kept, as the application menu's item is.
        if(pItem->mySubmenu)
            removeCustomMenuItemsRecursive(pItem->mySubmenu.get());
        auto it = myCallbacks.find(pItem->myTag);
        if(it != myCallbacks.end() && !it->second.myMenuElementId.empty())
        {
            myCallbacks.erase(it);
            pMenu->removeItemAt(i);
        }
        else if(pItem->myIsSeparator && pMenu->getSupermenuItem())
            // Separators carry no record; they go with the entries they
            // divided (the bar's own separators go below as well).
            pMenu->removeItemAt(i);
    }
}

void MainMenuManager::rebuildMenu(UIMenuElement* pMenu)
{
    // Only a menu that is mirrored is rebuilt: any other one (a dropdown's
    // list, a context menu) would otherwise be added to the bar.
    if(myCallbacks.empty() || !pMenu)
        return;
    Platform::NativeMenu* pNative = getNativeMenuFromUIMenu(pMenu);
    if(!pNative)
        return;
    removeCustomMenuItemsRecursive(pNative);
    // Separators on the bar have no supermenu item, so they survive removeCustomMenuItemsRecursive
    // and are cleared here before the bar is mirrored again.
    if(pNative == getMainMenu())
        for(int i = pNative->getNumItems() - 1; i >= 0; i--)
            if(pNative->getItem(i)->myIsSeparator)
                pNative->removeItemAt(i);
    // Uses the delegate and provider stored by generateMainMenu, so rebuilt items behave like the
    // first ones.
    MacMenuReconstructor reconstructor(this, myRebuildDelegate, myRebuildRecentFiles.get());
    pMenu->iterateOverMenuItems(reconstructor);
}

// --- Refreshing ----------------------------------------------------------------------------------

void MainMenuManager::forEachMirroredItem(UIMenuElement* pMenu, const std::function<void(SMenuEntry&, Platform::SNativeMenuItem&)>& fnVisit)
{
    if(myCallbacks.empty() || !pMenu)
        return;
    Platform::NativeMenu* pNative = getNativeMenuFromUIMenu(pMenu);
    if(!pNative)
        return;
    // Walks the UI entries rather than the native items; entries with a negative tag were never
    // mirrored and are skipped.
    for(int i = 0; i < pMenu->getNumEntries(); i++)
    {
        SMenuEntry* pEntry = pMenu->getEntry(i);
        if(pEntry->myTag < 0)
            continue;
        if(Platform::SNativeMenuItem* pItem = pNative->itemWithTag(pEntry->myTag))
            fnVisit(*pEntry, *pItem);
    }
}

void MainMenuManager::refreshMenuStatus(UIMenuElement* pMenu)
{
    forEachMirroredItem(pMenu, [](SMenuEntry& rEntry, Platform::SNativeMenuItem& rItem) {
        rItem.myIsEnabled = rEntry.myIsEnabled;
        // The state is 1 only for a checkmark entry that is checked. A checked entry that is not a
        // checkmark item shows 0.
        rItem.myState = (rEntry.myIsCheckmarkItem && rEntry.myIsChecked) ? 1 : 0;
    });
}

void MainMenuManager::refreshMenuShortcuts(UIMenuElement* pMenu)
{
    forEachMirroredItem(pMenu, [](SMenuEntry& rEntry, Platform::SNativeMenuItem& rItem) { generateAndSetShortcut(&rEntry, &rItem); });
}

// --- Shortcuts -------------------------------------------------------------------------------------

void MainMenuManager::generateAndSetShortcut(const char* pcsKey, bool bCommand, bool bAlt, bool bShift, Platform::SNativeMenuItem* pItem)
{
    if(!pItem)
        return;
    // The key is lowercased before matching, so "Q" becomes "q" and "TAB" becomes "tab", which is
    // then turned into "\t".
    std::string strKey(pcsKey ? pcsKey : "");
    for(char& c : strKey)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The tab key is written as its index (5) by some callers and by its
    // name by the key manager.
    if(!strKey.empty() && (strKey[0] == '\x05' || strKey == "tab"))
        strKey = "\t";
    // An empty key clears any earlier key equivalent while the mask is still set.
    pItem->myKeyEquivalent = strKey;
    pItem->myKeyEquivalentMask = getKeyMask(bCommand, bAlt, bShift);
}

uint32_t MainMenuManager::getKeyMask(bool bCommand, bool bAlt, bool bShift)
{
    // Each flag adds its own bit; for example, Command and Shift together give MenuKeyMaskCommand
    // | MenuKeyMaskShift.
    uint32_t iMask = 0;
    if(bCommand)
        iMask |= Platform::MenuKeyMaskCommand;
    if(bAlt)
        iMask |= Platform::MenuKeyMaskAlt;
    if(bShift)
        iMask |= Platform::MenuKeyMaskShift;
    return iMask;
}

void MainMenuManager::generateAndSetShortcut(const SMenuEntry* pEntry, Platform::SNativeMenuItem* pItem)
{
    if(!pEntry || !pItem)
        return;
    std::string strLetter;
    bool bCommand = false;
    bool bAlt = false;
    bool bShift = false;
    // The key manager looks up the shortcut by the entry's action and action value. When nothing
    // is bound, the letter stays empty and the item's shortcut is cleared.
    KeyManager::getInstance()->getShortcutLetterByAction(pEntry->myAction.c_str(), pEntry->myActionValue.c_str(), strLetter, bCommand, bAlt,
                                                         bShift);
    generateAndSetShortcut(strLetter.c_str(), bCommand, bAlt, bShift, pItem);
}

// --- Choosing and opening ------------------------------------------------------------------------

void MainMenuManager::menuWillOpen(Platform::NativeMenu& rMenu)
{
    onNativeMenuWillOpen(&rMenu);
}

void MainMenuManager::performMenuItemAction(Platform::SNativeMenuItem& rItem)
{
    if(rItem.myAction == Platform::MenuItemActionRecentFile)
        onNativeRecentFilesMenuItem(&rItem);
    else
        onNativeCustomMenuItem(&rItem);
}

void MainMenuManager::onNativeCustomMenuItem(Platform::SNativeMenuItem* pItem)
{
    if(!pItem)
        return;
    // The lock is held for the whole dispatch, including the UI action or entry it runs.
    SMenuGlobalLock lock;
    auto it = myCallbacks.find(pItem->myTag);
    if(it == myCallbacks.end())
        return;
    // A copy: running the entry may rebuild the menus and their records.
    const SNativeMenuCallbackInfo info = it->second;
    UIPlane* pPlane = getUIPlane();
    if(!info.myAction.empty())
    {
        // With no main window plane, only the quitApp action still works, through Application
        // directly; other actions are dropped.
        if(pPlane)
            pPlane->performUiAction(info.myAction.c_str(), nullptr, nullptr, nullptr);
        else if(info.myAction == "quitApp")
            Application::quitApp();
        return;
    }
    if(!pPlane)
        return;
    // The entry is found again by element id and index at click time, so the record stays usable
    // after entries change.
    auto* pMenu = dynamic_cast<UIMenuElement*>(pPlane->getElementByIdInternal(info.myMenuElementId.c_str(), true, true));
    if(!pMenu)
        return;
    if(SMenuEntry* pEntry = pMenu->getEntry(info.myEntryIndex))
    {
        // executEntry gets a local copy, so it never runs against the menu's own entry storage.
        const SMenuEntry entry = *pEntry;
        pMenu->executEntry(&entry);
    }
}

void MainMenuManager::onNativeRecentFilesMenuItem(Platform::SNativeMenuItem* pItem)
{
    if(!pItem)
        return;
    // The path is copied before locking, and the UI action receives it as its value.
    const std::string strPath(pItem->myRepresentedObject);
    SMenuGlobalLock lock;
    if(UIPlane* pPlane = getUIPlane())
        pPlane->performUiAction("uiaOpenRecentFile", strPath.c_str(), nullptr, nullptr);
}

void MainMenuManager::onNativeMenuWillOpen(Platform::NativeMenu* pMenu)
{
    // Only menus opened from an item are handled; the bar has no supermenu item.
    if(!pMenu || !pMenu->getSupermenuItem())
        return;
    Platform::SNativeMenuItem* pOwner = pMenu->getSupermenuItem();
    bool bChoose = false;
    {
        // The lock is scoped so it is released before onNativeCustomMenuItem, which takes it again
        // itself.
        SMenuGlobalLock lock;
        const SNativeMenuCallbackInfo* pInfo = getCallbackInfo(pOwner->myTag);
        UIPlane* pPlane = getUIPlane();
        if(!pInfo || !pPlane)
            return;
        auto* pElement = dynamic_cast<UIMenuElement*>(pPlane->getElementByIdInternal(pInfo->myMenuElementId.c_str(), true, true));
        SMenuEntry* pEntry = pElement ? pElement->getEntry(pInfo->myEntryIndex) : nullptr;
        if(!pEntry)
            return;
        // An entry without a submenu name is chosen on opening. Otherwise the submenu's element
        // refreshes its enabled states just before the menu shows.
        if(pEntry->mySubmenu.empty())
            bChoose = true;
        else if(auto* pSub = dynamic_cast<UIMenuElement*>(pPlane->getElementByIdInternal(pEntry->mySubmenu.c_str(), true, true)))
            pSub->refreshMenuItemEnabledStatus(true);
    }
    // A menu title without a submenu of its own runs its entry on opening.
    if(bChoose)
        onNativeCustomMenuItem(pOwner);
}

} // namespace VeltoUI
