/*
 * A dropdown whose selection is an item id shown as a thumbnail on an image button. Selecting
 * stores the id and marks it in the list child "__dropdownTemplate__" through selectItemSubclass.
 * When "defImageButton" is visible, the thumbnail is rendered through a provider picked by the
 * list's data source. A thumbnail click inside a table cell selects that cell's target data
 * source, updates the target element, and closes the list through the toggle action.
 */
#include "StandardUI/UIImageDropdown.h"

#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "Rendering/IThumbnailProvider.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

UIImageDropdown::UIImageDropdown(UIPlane* pPlane) : UIDropdown(pPlane)
{
    // A new dropdown starts with no selection.
    UIImageDropdown::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIElement* UIImageDropdown::allocateSelf(UIPlane* pPlane)
{
    return new UIImageDropdown(pPlane);
}

void UIImageDropdown::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIDropdown::onAllocated(pOwner);
    mySelectedId.clear();
}

void UIImageDropdown::onDeallocated()
{
    IPlaneObject::onDeallocated();
}

int UIImageDropdown::getElemType() const
{
    return UiElemImageDropdown;
}

const char* UIImageDropdown::getSelectedId()
{
    return mySelectedId.c_str();
}

const char* UIImageDropdown::getSelectedLabel()
{
    // The label is the id itself.
    return mySelectedId.c_str();
}

bool UIImageDropdown::getIsImageDropDown()
{
    return true;
}

void UIImageDropdown::selectItem(const char* pcsId, bool /*bFireActions*/)
{
    // Null, empty and "__none__" ids all clear the selection.
    if(!pcsId || !pcsId[0] || std::strcmp(pcsId, "__none__") == 0)
        mySelectedId.clear();
    else
        mySelectedId = pcsId;
    UIElement* pList = getChildById("__dropdownTemplate__", true, true);
    selectItemSubclass(pList, mySelectedId.c_str(), false);
    // The button shows the selected item's thumbnail, rendered at once at
    // the button's size by a provider the subclass makes for this call.
    UIElement* pButton = getChildById("defImageButton", true, true);
    if(!pButton || !pButton->getIsVisible())
        return;
    // With no list, an empty data source is passed to getThumbnailProvider.
    std::string strDataSource(pList ? pList->getStringProp(PropertyDataSource) : "");
    IThumbnailProvider* pProvider = getThumbnailProvider(strDataSource.c_str());
    if(!pProvider)
        return;
    VeltoCore::SVector2D svSize;
    pButton->getBoxSize(svSize);
    pButton->setAccelImage(pProvider->renderThumbnailNow(mySelectedId.c_str(), &svSize));
    // The provider is released right after its one render.
    pProvider->deleteSelf();
}

void UIImageDropdown::scrollToItem(const char* pcsId)
{
    selectItemSubclass(getChildById("__dropdownTemplate__", true, true), pcsId, true);
}

bool UIImageDropdown::handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData)
{
    if(strAction == "uiaChangeThumbnailSelection")
    {
        UIElement* pCell = nullptr;
        // Walks up from the clicked element to its nearest table cell.
        for(UIElement* pElement = pSource; pElement; pElement = pElement->getParentElement())
            if(pElement->getElemType() == UiElemTableCell)
            {
                pCell = pElement;
                break;
            }
        if(!pCell)
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIImageDropdown '%s': \"uiaChangeThumbnailSelection\" from outside a table cell is ignored\n",
                                   getId());
        else
        {
            std::string strId(pCell->getStringProp(PropertyTargetDataSource));
            selectItem(strId.c_str(), false);
            // The target element is updated before the list closes.
            handleTargetElementUpdate(false, true);
            // The list closes through the toggle; the dropdown's own action
            // string is left as it is.
            std::string strToggle("uiaToggleDropdown");
            UIDropdown::handleAction(strToggle, pSource, pData);
        }
    }
    // The original action always reaches the base, including after the thumbnail selection was
    // handled here.
    return UIDropdown::handleAction(strAction, pSource, pData);
}

} // namespace VeltoUI
