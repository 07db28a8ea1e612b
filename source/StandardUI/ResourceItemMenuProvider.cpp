/*
 * Serves the entries of a menu from the enumerated properties of one item: each attribute of entry
 * i (label, action, its values, icon, submenu, checkmark) is element i of its own property list.
 * The ids list alone sets how many entries there are. Each other list is read against its own
 * bounds, so a short list yields "" for the entries it does not cover. Without an item the menu
 * has no entries.
 */
#include "StandardUI/ResourceItemMenuProvider.h"

#include <cstring>

#include "App/PropertyRegistry.h"

namespace VeltoUI
{

const char* ResourceItemMenuProvider::valueOf(int iPropertyId, int iIndex) const
{
    // A list shorter than the ids has no value for the later items: "" as
    // for an absent list, never a read past its end.
    if(!myItem || iIndex < 0 || iIndex >= myItem->getEnumPropCount(iPropertyId))
        return "";
    const char* pcsValue = myItem->getEnumPropValue(iPropertyId, iIndex);
    // A list element that holds no string also reads as "".
    return pcsValue ? pcsValue : "";
}

int ResourceItemMenuProvider::getNumItems()
{
    return myItem ? myItem->getEnumPropCount(PropertyMenuIds) : 0;
}

const char* ResourceItemMenuProvider::getItemLabel(int iIndex)
{
    return valueOf(PropertyMenuLabels, iIndex);
}

const char* ResourceItemMenuProvider::getItemAction(int iIndex)
{
    return valueOf(PropertyMenuActions, iIndex);
}

const char* ResourceItemMenuProvider::getItemId(int iIndex)
{
    return valueOf(PropertyMenuIds, iIndex);
}

const char* ResourceItemMenuProvider::getItemActionValue(int iIndex)
{
    return valueOf(PropertyMenuActionValues, iIndex);
}

const char* ResourceItemMenuProvider::getItemActionValue2(int iIndex)
{
    return valueOf(PropertyMenuActionValues2, iIndex);
}

const char* ResourceItemMenuProvider::getItemActionValue3(int iIndex)
{
    return valueOf(PropertyMenuActionValues3, iIndex);
}

const char* ResourceItemMenuProvider::getItemIcon(int iIndex)
{
    return valueOf(PropertyMenuIcons, iIndex);
}

const char* ResourceItemMenuProvider::getItemSubmenu(int iIndex)
{
    return valueOf(PropertyMenuSubitems, iIndex);
}

bool ResourceItemMenuProvider::getIsItemCheckmark(int iIndex) const
{
    // Only the exact, case-sensitive text "True" marks a checkmark entry; "true", "1" or an empty
    // value do not.
    return std::strcmp(valueOf(PropertyMenuIsCheckmark, iIndex), "True") == 0;
}

} // namespace VeltoUI
