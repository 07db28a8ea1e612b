/*
 * Gives undo items a default delete hook that does nothing, and a save that writes an undoBlock
 * child named by the item's type, with its descriptive text when that text is not empty.
 */
#include "Undo/IUndoItem.h"

#include "App/PropertyRegistry.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

IUndoItem::~IUndoItem() = default;

void IUndoItem::onBeforeDelete(VeltoCore::IBaseObject*) { }

VeltoCore::TResourceItem<int, int>* IUndoItem::saveToItem(VeltoCore::TResourceItem<int, int>& rParent) const
{
    VeltoCore::TResourceItem<int, int>* pChild = rParent.addChild("undoBlock");
    const char* pcsType = getType();
    pChild->setId(pcsType ? pcsType : "");
    std::string strText;
    generateDescriptiveString(strText);
    if(!strText.empty())
        pChild->setStringProp(PropertyText, strText.c_str());
    return pChild;
}

} // namespace VeltoUI
