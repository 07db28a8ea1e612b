#include "osx/MacMenuReconstructor.h"

#include <cstring>

#include "Platform/NativeMenu.h"
#include "StandardUI/IMenuContentsProvider.h"
#include "StandardUI/SMenuEntry.h"
#include "StandardUI/UIMenuElement.h"
#include "osx/MainMenuManager.h"

namespace VeltoUI
{

int MacMenuReconstructor::theMenuTagCounter = MacMenuReconstructor::FirstTag;

void MacMenuReconstructor::visit(SMenuEntry* pEntry, UIMenuElement* pMenu, int iIndex)
{
    Platform::NativeMenu* pMain = MainMenuManager::getMainMenu();
    if(!pEntry || !pMenu || !pMain)
        return;
    const std::string strMenuId(pMenu->getId());
    // The recent-files lists are filled from their provider, never mirrored.
    if(strMenuId == "recentOpenedFiles" || strMenuId == "recentSavedFiles")
        return;

    Platform::NativeMenu* pTarget = pMain;
    if(!pMenu->hasTag("toplevelmenu"))
    {
        if(UIMenuElement* pParent = pMenu->getParentMenuElem())
        {
            const int iParentEntry = pParent->findSubmenuIndex(strMenuId.c_str());
            if(SMenuEntry* pParentEntry = pParent->getEntry(iParentEntry))
            {
                Platform::SNativeMenuItem* pOwner = MainMenuManager::findMenuItemByTagRecursive(pParentEntry->myTag, pMain);
                pTarget = pOwner ? pOwner->mySubmenu.get() : nullptr;
                // The parent's item has no submenu (or is gone): nowhere to put
                // the entry.
                if(!pTarget)
                    return;
            }
        }
    }

    if(pEntry->getIsSeparator())
    {
        pTarget->addSeparator();
        return;
    }
    Platform::SNativeMenuItem* pItem = pTarget->addItem(pEntry->myLabel, Platform::MenuItemActionCustom, "");
    const int iTag = theMenuTagCounter++;
    pItem->myTag = iTag;
    myManager->addCallback(iTag, SNativeMenuCallbackInfo{strMenuId, iIndex, std::string()});
    pMenu->setEntryTag(iIndex, iTag);
    MainMenuManager::generateAndSetShortcut(pEntry, pItem);

    // Every item of the bar itself is a menu title, with a submenu even when
    // the entry names none.
    if(pEntry->mySubmenu.empty() && pTarget != pMain)
        return;
    auto pSubmenu = std::make_unique<Platform::NativeMenu>(pEntry->myLabel);
    pSubmenu->setAutoenablesItems(false);
    pSubmenu->setDelegate(myDelegate);
    Platform::NativeMenu* pNewMenu = pTarget->setSubmenu(*pItem, std::move(pSubmenu));
    if(pEntry->mySubmenu != "recentFilesSubmenu" || !myRecentFilesProvider)
        return;
    // The entry keeps its own item's tag, so that status refreshes still
    // find its item.
    const int iCount = myRecentFilesProvider->getNumItems();
    for(int j = 0; j < iCount; j++)
    {
        const char* pcsLabel = myRecentFilesProvider->getItemLabel(j);
        Platform::SNativeMenuItem* pFile = pNewMenu->addItem(pcsLabel ? pcsLabel : "", Platform::MenuItemActionRecentFile, "");
        const char* pcsPath = myRecentFilesProvider->getItemActionValue(j);
        pFile->myRepresentedObject = pcsPath ? pcsPath : "";
        pFile->myTag = theMenuTagCounter++;
        myManager->addCallback(pFile->myTag, SNativeMenuCallbackInfo{"recentFilesSubmenu", j, std::string()});
    }
}

} // namespace VeltoUI
