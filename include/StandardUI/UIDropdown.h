#pragma once
// The dropdown control (element type "dropdown"): shows the selected item of
// a list and opens the list when its button sends "uiaToggleDropdown". The
// items are the dropdown's own lists PropertyMenuIds, PropertyMenuLabels and
// PropertyMenuIsCheckmark, whose value 0 is the placeholder "__none__"; the
// real items are values 1 onwards. The parts are descendants found by id:
// "__dropdownTemplate__" (the list, a UIDropdownMenu; required), "defButton"
// (required), "__dropdownTemplateScrollbar__" (required), "defTextPart",
// "__defDDText__", "defImageButton", "defImageButtonBack". A dropdown that
// lacks a required part opens nothing, with one log line naming the part.
//
// Choosing an entry of the open list is one undo step; the dropdown sends
// "uiaDropdownItemSelectedBeforeTextUpdate" and then
// "uiaDropdownItemSelected" up its parent chain from its own action string.
//
// The list is placed against the dropdown's left edge: Near puts the list's
// left edge there, Center its centre and Far its right edge (measured from
// the left edge in every case, as the image dropdown does not).

#include <string>
#include <vector>

#include "StandardUI/ResourceItemMenuProvider.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class IThumbnailProvider;

class UIDropdown : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIDropdown)
    UIDropdown() = default;
    explicit UIDropdown(UIPlane* pPlane);
    ~UIDropdown() override;

    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Element operations --------------------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Shows the selection, keeps the collapsed height, names the list's
    // animation after the dropdown.
    void postInit() override;
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    int getElemType() const override;
    // Closes an open list first.
    void adjustToScreen() override;
    // "uiaToggleDropdown" opens or closes the list; anything else is left to
    // others (false).
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;
    void onIdChanged() override;
    // Shows the stored value of the target.
    void updateOwnData(SUpdateInfo& rInfo) override;

    // ---- Dropdown operations, in slot order -----------------------------------
    // The id (label) of the selected item; "" when out of range.
    virtual const char* getSelectedId();
    virtual const char* getSelectedLabel();
    // Selects the listed id (an unknown id or the placeholder changes
    // nothing); with bFireActions the two selection actions go up the
    // parent chain around the text update.
    virtual void selectItem(const char* pcsId, bool bFireActions);
    // The selected label into "defTextPart".
    virtual void updateSelectionText();
    virtual bool getIsImageDropDown();
    virtual void selectItemSubclass(UIElement* pList, const char* pcsId, bool bScrollOnly);
    // Null here; a subclass returns a new provider, deleted after use.
    virtual IThumbnailProvider* getThumbnailProvider(const char* pcsDataSource);

    // ---- Items ---------------------------------------------------------------------
    // The number of values of PropertyMenuIds, placeholder included.
    int getNumChoices() const;
    // Leaves only the placeholder.
    void clearContents();
    void addItem(const char* pcsId, const char* pcsLabel, bool bIsCheckmark);
    // The items of the ids with the labels at the same index; an id without
    // a label gets an empty one.
    void setFromVectors(const std::vector<std::string>& vecIds, const std::vector<std::string>& vecLabels);
    // One item per child of the item: id and label are the child's values
    // under the keys, trimmed. Only the placeholder for a null item.
    void initFromItemChildren(VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pItem, const char* pcsLabelKey, const char* pcsIdKey);
    // The id of the first item whose label contains the text anywhere; ""
    // when none does.
    const char* findIdByLabel(const char* pcsText);
    // Steps the selection by the delta, wrapping; only when enabled.
    void adjustSelection(int iDelta);
    // Gives the list's show animation this dropdown's id as callback data.
    void resetCallbackName();
    // The closed state again: height, box offset, button, text, scrollbar.
    void onDropdownHidden();
    // True while the list is being shown or fully shown.
    bool getIsListOpen() const;

    int getSelectedIndex() const { return mySelectedIndex; }
    void setSelectedIndex(int iIndex) { mySelectedIndex = iIndex; }
    float getCollapsedHeight() const { return myCollapsedHeight; }
    bool getIsUpdating() const { return myIsUpdating; }

    // The exception list of the submenu closing in the toggle.
    static std::vector<UIElement*> theUiVElems;

protected:
    // The part with the id; null (and one log line naming it) for a required
    // part that is missing.
    UIElement* findPart(const char* pcsId, bool bRequired) const;
    void sendSelectionAction(const char* pcsAction);
    // Opens the list (the toggle's steps for a closed list).
    void openList(UIElement* pList, UIElement* pSource);

    int mySelectedIndex = 0;
    float myCollapsedHeight = 0.0f;
    ResourceItemMenuProvider myOwnProvider;
    bool myIsUpdating = false;
};

} // namespace VeltoUI
