#pragma once
// An editable list of colours (element type "colorList"). The list is shown
// by the colour list's child table "defColorListTable", whose data source it
// is: one row per colour. The table's cell type must hold four children:
// - "defEnabled", a button (a checkbox, so that a click toggles it) showing
//   whether the colour is enabled; its action should be
//   "uiaColorListToggleEnableStatus";
// - "defText", a label that shows "Color #<n>" (counted from 1);
// - "defColor", a colour swatch showing the colour; a colour the user picks
//   for it (the colour picker, the desktop's panel) replaces the entry's;
// - "defRemoveButton", a button whose action should be
//   "uiaColorListDeleteColor".
// Each row's buttons and swatch carry the row index in PropertyActionValue,
// which is how the actions find their entry. A missing child is skipped
// (reported once per colour list).
//
// The stored value is the list's text (SColorList): a target of the list
// gets it after every change, and the list shows its target's text when it
// is refreshed. Changes are undone with the whole list before them, when
// the window keeps an undo history or the target supplies one: a toggle
// joins the step its checkbox began, colours streaming in from an open
// picker join into one step, and each removal is a step of its own.
//
// An index that is not an entry of the list (a stale row, a wrong
// PropertyActionValue in a file) changes nothing and is logged.

#include "Basic/SColorList.h"
#include "StandardUI/IColorChangedCallback.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class UITableElement;

class UIColorList : public UIElement, public ITableCellInfoProvider, public IColorChangedCallback
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIColorList)
    UIColorList() = default;
    explicit UIColorList(UIPlane* pPlane);
    ~UIColorList() override;

    // The constructor the allocator registers for "colorList".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // A row's swatch took a colour from the user: the entry follows, the
    // rows refresh and the target gets the list.
    void onColorChanged(const Color& rColor, UIColorSwatch* pSwatch) override;
    // The number of colours.
    int getNumRows(UIElement* pTable) override;
    // Fills the row's four children from its entry; a row that is no longer
    // an entry (the list shrank before the table rebuilt) is left alone.
    void updateCell(UITableCellElement* pCell) override;
    // The entry's selected flag; false for a row that is no entry.
    bool isCellSelected(UITableCellElement* pCell) override;

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    int getElemType() const override;
    // "uiaColorListToggleEnableStatus" and "uiaColorListDeleteColor" (taken
    // even when their index is not valid, which changes nothing); other
    // actions are not taken.
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;
    // Shows the target's stored list.
    void updateOwnData(SUpdateInfo& rInfo) override;
    // A list bound to a resource item's property makes its own undo step.
    IUndoItem* provideUndoItemForTargetIdentifier() override;

    // Schedules a full rebuild of "defColorListTable" and answers it; null
    // (logged once) when the colour list has no such table.
    UITableElement* recreateColorUI();
    // Takes the entries and the text of the list (nothing to copy from
    // itself), then rebuilds the rows. The target is not told.
    void setColorList(const SColorList& rList);
    const SColorList& getColorList() const { return myColorList; }

private:
    // The entry index an action's source or a row's swatch carries in its
    // PropertyActionValue; -1 (logged with the action's name) when it names
    // no entry.
    int entryIndexFrom(UIElement* pSource, const char* pcsWhat);
    // After a change: the rows rebuilt (or only refreshed) and the target
    // given the list.
    void onListChanged(bool bRebuildRows);
    void reportMissingPart(const char* pcsWhat);

    SColorList myColorList;
    // Set once a missing table or cell child has been reported, so that a
    // faulty cell definition is logged once, not on every rebuild.
    bool myHasReportedMissingPart = false;
};

} // namespace VeltoUI
