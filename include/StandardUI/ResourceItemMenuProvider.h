#pragma once
// Menu items read from the menu properties of one resource item (its own
// values, then its definition chain): PropertyMenuIds gives the count and
// the ids; labels, actions, action values, icons and submenus are the value
// at the same index of their list, "" when the list is absent or shorter;
// an item is a checkmark item only when its PropertyMenuIsCheckmark value is
// exactly "True".

#include "StandardUI/IMenuContentsProvider.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class ResourceItemMenuProvider : public IMenuContentsProvider
{
public:
    explicit ResourceItemMenuProvider(VeltoCore::TResourceItem<int, int>* pItem = nullptr) : myItem(pItem) { }
    void setItem(VeltoCore::TResourceItem<int, int>* pItem) { myItem = pItem; }
    VeltoCore::TResourceItem<int, int>* getItem() const { return myItem; }

    // 0 without an item.
    int getNumItems() override;
    const char* getItemLabel(int iIndex) override;
    const char* getItemAction(int iIndex) override;
    const char* getItemId(int iIndex) override;
    const char* getItemActionValue(int iIndex) override;
    const char* getItemActionValue2(int iIndex) override;
    const char* getItemActionValue3(int iIndex) override;
    const char* getItemIcon(int iIndex) override;
    const char* getItemSubmenu(int iIndex) override;
    bool getIsItemCheckmark(int iIndex) const override;

private:
    const char* valueOf(int iPropertyId, int iIndex) const;

    VeltoCore::TResourceItem<int, int>* myItem;
};

} // namespace VeltoUI
