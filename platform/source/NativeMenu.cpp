/*
 * Keeps an ordered list of owned menu items, each pointing back to its menu. Submenus are owned by
 * their item and link back to it. Opening a menu notifies its delegate. Choosing an item hands it
 * to a target only when the item can act. Key lookup searches depth first through submenus.
 */
#include "Platform/NativeMenu.h"

#include <algorithm>
#include <cctype>

namespace Platform
{

NativeMenu::NativeMenu(const std::string& strTitle) : myTitle(strTitle)
{
}

SNativeMenuItem* NativeMenu::addItem(const std::string& strTitle, MenuItemActionType eAction, const std::string& strKeyEquivalent)
{
    return insertItem(getNumItems(), strTitle, eAction, strKeyEquivalent);
}

SNativeMenuItem* NativeMenu::insertItem(int iIndex, const std::string& strTitle, MenuItemActionType eAction, const std::string& strKeyEquivalent)
{
    auto pItem = std::make_unique<SNativeMenuItem>();
    pItem->myTitle = strTitle;
    pItem->myAction = eAction;
    pItem->myKeyEquivalent = strKeyEquivalent;
    pItem->myMenu = this;
    // Out-of-range indexes are clamped. With 4 items, -3 inserts at the front and 10 appends.
    iIndex = std::clamp(iIndex, 0, getNumItems());
    // The raw pointer is taken before the move and stays valid until the item is erased.
    SNativeMenuItem* pRaw = pItem.get();
    myItems.insert(myItems.begin() + iIndex, std::move(pItem));
    return pRaw;
}

SNativeMenuItem* NativeMenu::addSeparator()
{
    SNativeMenuItem* pItem = addItem("", MenuItemActionNone, "");
    pItem->myIsSeparator = true;
    return pItem;
}

void NativeMenu::removeItemAt(int iIndex)
{
    if(iIndex < 0 || iIndex >= getNumItems())
        return;
    // Erasing destroys the item and any submenu it owns, so pointers to them dangle. Out-of-range
    // indexes do nothing.
    myItems.erase(myItems.begin() + iIndex);
}

SNativeMenuItem* NativeMenu::getItem(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumItems())
        return nullptr;
    return myItems[static_cast<size_t>(iIndex)].get();
}

int NativeMenu::indexOfItem(const SNativeMenuItem* pItem) const
{
    for(size_t i = 0; i < myItems.size(); i++)
        if(myItems[i].get() == pItem)
            return static_cast<int>(i);
    return -1;
}

SNativeMenuItem* NativeMenu::itemWithTag(int iTag) const
{
    // Returns the first item with the tag; later items with the same tag are never found.
    for(const auto& pItem : myItems)
        if(pItem->myTag == iTag)
            return pItem.get();
    return nullptr;
}

NativeMenu* NativeMenu::setSubmenu(SNativeMenuItem& rItem, std::unique_ptr<NativeMenu> pSubmenu)
{
    // Replacing drops the old submenu, and passing null clears it.
    rItem.mySubmenu = std::move(pSubmenu);
    if(rItem.mySubmenu)
        rItem.mySubmenu->mySupermenuItem = &rItem;
    return rItem.mySubmenu.get();
}

void NativeMenu::open()
{
    if(myDelegate)
        myDelegate->menuWillOpen(*this);
}

bool NativeMenu::openSubmenuOf(SNativeMenuItem& rItem)
{
    if(!rItem.mySubmenu)
        return false;
    rItem.mySubmenu->open();
    return true;
}

bool NativeMenu::chooseItem(SNativeMenuItem& rItem, INativeMenuActionTarget* pTarget)
{
    // Returns false without calling the target when the item cannot act.
    if(rItem.myIsSeparator || !rItem.myIsEnabled || rItem.myAction == MenuItemActionNone || !pTarget)
        return false;
    pTarget->performMenuItemAction(rItem);
    return true;
}

SNativeMenuItem* NativeMenu::findKeyEquivalent(const std::string& strKey, uint32_t iMask) const
{
    // The key is lowered once, and recursive calls get it already lowered. As a result, only
    // equivalents stored in lower case can match.
    std::string strLower(strKey);
    for(char& c : strLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for(const auto& pItem : myItems)
    {
        // A match inside an item's submenu wins over the item itself.
        if(pItem->mySubmenu)
            if(SNativeMenuItem* pFound = pItem->mySubmenu->findKeyEquivalent(strLower, iMask))
                return pFound;
        if(!pItem->myIsSeparator && pItem->myIsEnabled && !pItem->myKeyEquivalent.empty() && pItem->myKeyEquivalent == strLower &&
           pItem->myKeyEquivalentMask == iMask)
            return pItem.get();
    }
    return nullptr;
}

} // namespace Platform
