#pragma once
// A value target that is one property of a resource item: keyed by property
// id on an int-keyed item, or by name on a string-keyed one. The item is not
// owned and must outlive the binding (a layer's parameter item does).
//
// Writing: the property is looked up along the item's fallback chain, but a
// value found only on a fallback (definition) item is written to the named
// item itself, as its own property: the definition is shared by every item
// that inherits it, and a control edits one item.

#include <cstring>
#include <type_traits>

#include "UI/IParmBasedIdentifier.h"
#include "UI/UIElement.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/SString.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

template<class TItem, class TProperty, class TKey, class TStoredKey>
class TResourceItemIdentifier : public IParmBasedIdentifier<TProperty>
{
public:
    TResourceItemIdentifier(TItem* pItem, TKey key) : myItem(pItem), myKey(key) { }

    // The control, or one of its ancestors, may supply the item; null
    // otherwise.
    IUndoItem* createUndoItemForSelfChange(UIElement* pControl) override
    {
        return pControl ? pControl->provideUndoItemForTargetIdentifierRecursive() : nullptr;
    }
    const char* getUndoStringForSelfChange() override { return "change resource item"; }
    void refreshStoredValueFromUI(UIElement* pControl, bool bFlag) override
    {
        if(!isValid() || !myItem->findProperty(key()))
            return;
        this->refreshParmFromUI(pControl, myItem->ensureOwnProperty(key()), bFlag);
        // Written through the pointer: the item hears of it as of a setter.
        myItem->notePropertyWritten(key());
    }
    void refreshUIFromStoredValue(UIElement* pControl) override
    {
        if(isValid())
            this->refreshUIFromParm(pControl, myItem->findProperty(key()));
    }
    bool isValid() const override
    {
        if(!myItem)
            return false;
        if constexpr(std::is_same_v<TKey, int>)
            return myKey != VeltoCore::PropertyNone;
        else
            return std::strcmp(myKey.c_str(), "__none__") != 0;
    }
    bool getIsEnabled(UIElement* /*pControl*/) override { return true; }
    bool getIsVisible() override { return true; }

    const TStoredKey& getParmName() const { return myKey; }
    TItem* getItem() const { return myItem; }

private:
    auto key() const
    {
        if constexpr(std::is_same_v<TKey, int>)
            return myKey;
        else
            return myKey.c_str();
    }

    TItem* myItem;
    TStoredKey myKey;
};

using IntItemIdentifier = TResourceItemIdentifier<VeltoCore::TResourceItem<int, int>, VeltoCore::TResourceProperty<int, int>, int, int>;
using NamedItemIdentifier = TResourceItemIdentifier<VeltoCore::TResourceItem<const char*, VeltoCore::SString>,
                                                    VeltoCore::TResourceProperty<const char*, VeltoCore::SString>, VeltoCore::SString,
                                                    VeltoCore::SString>;

} // namespace VeltoUI
