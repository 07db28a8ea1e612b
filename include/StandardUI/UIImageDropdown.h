#pragma once
// A dropdown whose button shows a thumbnail of the selected item (element
// type "imageDropdown"). Its selection is an id, not an index; its list is
// any element (a thumbnail grid, for instance) whose items send
// "uiaChangeThumbnailSelection" from inside a table cell.

#include <string>

#include "StandardUI/UIDropdown.h"

namespace VeltoUI
{

class UIImageDropdown : public UIDropdown
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIImageDropdown)
    UIImageDropdown() = default;
    explicit UIImageDropdown(UIPlane* pPlane);

    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIDropdown::onAllocated;
    void onDeallocated() override;
    int getElemType() const override;
    // "uiaChangeThumbnailSelection" selects the cell's item and closes the
    // list (through the toggle); the action still goes on up the chain.
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;

    const char* getSelectedId() override;
    const char* getSelectedLabel() override;
    // The id becomes the selection ("" for null, "" or "__none__"); the
    // button shows the provider's thumbnail of it. No action is sent.
    void selectItem(const char* pcsId, bool bFireActions) override;
    bool getIsImageDropDown() override;

    void scrollToItem(const char* pcsId);

protected:
    std::string mySelectedId;
};

} // namespace VeltoUI
