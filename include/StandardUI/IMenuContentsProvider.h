#pragma once
// The items of a menu. Index i counts from 0; texts stay valid until the
// provider changes.

namespace VeltoUI
{

class IMenuContentsProvider
{
public:
    virtual ~IMenuContentsProvider() = default;
    virtual int getNumItems() = 0;
    virtual const char* getItemLabel(int iIndex) = 0;
    virtual const char* getItemAction(int iIndex) = 0;
    virtual const char* getItemId(int iIndex) = 0;
    virtual const char* getItemActionValue(int iIndex) = 0;
    virtual const char* getItemActionValue2(int iIndex) = 0;
    virtual const char* getItemActionValue3(int iIndex) = 0;
    // The animation name of the item's icon.
    virtual const char* getItemIcon(int iIndex) = 0;
    // The id or layer name of the item's submenu.
    virtual const char* getItemSubmenu(int iIndex) = 0;
    virtual bool getIsItemCheckmark(int iIndex) const = 0;
};

} // namespace VeltoUI
