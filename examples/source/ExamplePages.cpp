/*
 * Reads the example's pages from the loaded UI collection and shows one of them. getPageLayers
 * collects each distinct layer whose items belong to the page group, listPages joins those layers
 * for messages, and showPage shows a layer and presses its radio button in the page row.
 */
#include "ExamplePages.h"

#include <algorithm>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoExample
{

std::vector<std::string> ExamplePages::getPageLayers()
{
    std::vector<std::string> vecPages;
    VeltoCore::TResourceCollection<int, int>* pCollection = VeltoCore::ResourceManager::getInstance()->getCollection(VeltoUI::ResourceUIElements);
    if(!pCollection)
        return vecPages;
    // A page has several items in the group, so a layer is added only the first time it is seen;
    // items with an empty layer are skipped.
    for(int i = 0; i < pCollection->getNumItems(); i++)
    {
        const VeltoCore::TResourceItem<int, int>* pItem = pCollection->getItem(i);
        if(!pItem || std::strcmp(pItem->getStringProp(VeltoUI::PropertyExclusiveGroup), PageGroup) != 0)
            continue;
        std::string strLayer(pItem->getStringProp(VeltoUI::PropertyLayer));
        if(!strLayer.empty() && std::find(vecPages.begin(), vecPages.end(), strLayer) == vecPages.end())
            vecPages.push_back(strLayer);
    }
    // The collection keeps its items in id order, not in the file's: the
    // first page leads whatever its elements are called.
    auto itFirst = std::find(vecPages.begin(), vecPages.end(), FirstPage);
    if(itFirst != vecPages.end())
        std::rotate(vecPages.begin(), itFirst, itFirst + 1);
    return vecPages;
}

std::string ExamplePages::listPages(const std::vector<std::string>& vecPages)
{
    std::string strList;
    for(const std::string& strPage : vecPages)
        strList += (strList.empty() ? "" : ", ") + strPage;
    return strList;
}

void ExamplePages::showPage(VeltoUI::UIPlane& rPlane, const std::string& strPage)
{
    rPlane.showUI(strPage.c_str(), false, nullptr, nullptr, 0);
    VeltoUI::UIElement* pRow = rPlane.getElementByIdInternal(PageRowId, true, false);
    // The loop condition also covers a missing page row, which then falls through to the warning
    // while the page stays shown.
    for(int i = 0; pRow && i < pRow->getNumChildren(); i++)
    {
        VeltoUI::UIElement* pChild = pRow->getChildElement(i);
        if(!pChild || pChild->getElemType() != VeltoUI::UiElemButton || strPage != pChild->getStringProp(VeltoUI::PropertyActionValue))
            continue;
        // Pushes this one at once and releases the rest of the group.
        static_cast<VeltoUI::UIButtonElement*>(pChild)->handleRadioGroup();
        return;
    }
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Example: page '%s' has no button in %s\n", strPage.c_str(), PageRowId);
}

} // namespace VeltoExample
