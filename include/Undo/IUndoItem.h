#pragma once
// One undoable change. Items are grouped into undo blocks (a block is itself
// an item) and owned by them.

#include <string>

namespace VeltoCore
{
class IBaseObject;
template <class K, class KS>
class TResourceItem;
} // namespace VeltoCore

namespace VeltoUI
{

class UIElement;

class IUndoItem
{
public:
    IUndoItem() = default;
    virtual ~IUndoItem();

    IUndoItem(const IUndoItem&) = delete;
    IUndoItem& operator=(const IUndoItem&) = delete;

    // Take the change back, or apply it again. pOwner and pOwnerElement are
    // the manager's owner and owner element (either may be null). The answer
    // is true only when something was changed: an item that cannot find what
    // it changed (for example because it needs an owner element and has
    // none) answers false.
    virtual bool undo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement) = 0;
    virtual bool redo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement) = 0;
    // The kind of change; consecutive items of one kind may share a block.
    virtual const char* getType() const = 0;
    // A text for people.
    virtual void generateDescriptiveString(std::string& rOut) const = 0;
    // Called by the manager just before it deletes the item. Does nothing by
    // default.
    virtual void onBeforeDelete(VeltoCore::IBaseObject* pOwner);
    // Adds a child "undoBlock" to rParent with the type as its id and the
    // description (when not empty) as its "PropertyText"; returns the child.
    virtual VeltoCore::TResourceItem<int, int>* saveToItem(VeltoCore::TResourceItem<int, int>& rParent) const;
};

} // namespace VeltoUI
