#pragma once
// The undo item for a change of an element's own value. It remembers the
// element by id (never by pointer) and the value before the change; undo
// captures the value the element has then and puts the old one back, redo
// puts the captured one back. The element is found again under the undo
// manager's owner element on every undo and redo (by id, else old id), so the
// item survives the element's re-creation.
//
// Table cells are not their table's children, and every row repeats the
// same ids: an element inside a cell is remembered by the way down to it,
// the table's id with the cell's column and row for each table on the way
// (outermost first), then its own id within the innermost cell. A rebuilt
// table is found with its new cell at the same place; a cell that no longer
// exists finds nothing, and the undo does nothing.
//
// Values are read and written through each control's own operations, by
// control kind; kinds it does not know are left alone. Buttons and checkboxes
// keep their pushed state (and push it to their target when it comes back);
// linear sliders their value and round sliders their angle in degrees (set
// back without a glide, passed on to their links and target). A colour
// picker keeps its colour together with its number of complementary
// colours; a colour swatch its colour with alpha, a gradient editor its
// gradient and a colour list its colours as text (their channel fields and
// targets follow them back).

#include <cstdint>
#include <string>
#include <vector>

#include "Undo/IUndoItem.h"
#include "VeltoCore/TResourceProperty.h"

namespace VeltoUI
{

class UndoItemUIValueChange : public IUndoItem
{
public:
    explicit UndoItemUIValueChange(UIElement* pElement);
    ~UndoItemUIValueChange() override;

    bool undo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement) override;
    bool redo(VeltoCore::IBaseObject* pOwner, UIElement* pOwnerElement) override;
    // "uiValueUndo".
    const char* getType() const override;
    // "Changing <id> from [<old>]  to [<new>]".
    void generateDescriptiveString(std::string& rOut) const override;

    // The element's value into rValue (rExtra: a second number some kinds
    // keep); nothing for kinds not known.
    static void storeValue(UIElement* pElement, VeltoCore::TResourceProperty<int, int>& rValue, int& rExtra);
    // The value into the element; nothing for kinds not known.
    static void retrieveValue(const VeltoCore::TResourceProperty<int, int>& rValue, int iExtra, UIElement* pElement);

    const std::string& getElementId() const { return myElementId; }

private:
    // One table on the way down to the element: the table's id and the cell
    // of it that holds the way on.
    struct SCellStep
    {
        std::string myTableId;
        int myColumn = -1;
        int myRow = -1;
    };

    UIElement* findElement(UIElement* pOwnerElement) const;

    std::string myElementId;
    std::vector<SCellStep> myCellPath;
    VeltoCore::TResourceProperty<int, int> myOldValue;
    int32_t myOldExtra = 0;
    VeltoCore::TResourceProperty<int, int> myNewValue;
    int32_t myNewExtra = 0;
};

} // namespace VeltoUI
