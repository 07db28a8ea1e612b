// Docking: splitting an element into a new splitter, docking a tab dropped
// on a drop region, and fusing away a splitter that lost a side.
//
// A split checks its template before it touches the tree, so a split that
// cannot be made leaves the element where it was.

#include "UI/UIPlane.h"

#include <cstring>

#include "App/PropertyRegistry.h"
#include "StandardUI/UISplitterElement.h"
#include "StandardUI/UITabWindowElement.h"
#include "UI/UILayoutManager.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
constexpr const char* g_pcsDockVertSplitterTemplate = "__vertSplitterTemplate__";
constexpr const char* g_pcsDockHorSplitterTemplate = "__horSplitterTemplate__";
constexpr const char* g_pcsDockHolderTemplate = "__tabWindowHolderTemplate__";
constexpr const char* g_pcsDockToolSplitterId = "toolSplitter";
constexpr const char* g_pcsDockMainImageParentId = "mainImageParentWindow";

// Per drop side (left, right, top, bottom): the split direction, the index
// the split element takes and the index of the new holder.
struct SDockSplit
{
    DirectionType direction;
    int baseIndex;
    int holderIndex;
};
constexpr SDockSplit g_dockSplits[] = {
    {DirectionSideBySide, 1, 0},
    {DirectionSideBySide, 0, 1},
    {DirectionStacked, 1, 0},
    {DirectionStacked, 0, 1},
};
} // namespace

UISplitterElement* UIPlane::splitElement(UIElement* pElement, DirectionType eDirection, int iIndex)
{
    UIElement* pParent = pElement ? pElement->getParentElement() : nullptr;
    if(!pParent)
        return nullptr;
    const char* pcsTemplate = eDirection == DirectionSideBySide ? g_pcsDockVertSplitterTemplate : g_pcsDockHorSplitterTemplate;
    if(!getHasDefinition(pcsTemplate))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIPlane::splitElement: the collection has no '%s'; '%s' stays as it is.", pcsTemplate,
                               pElement->getId());
        return nullptr;
    }
    int iPosition = pParent->getChildIndex(pElement);
    pParent->deleteChild(pElement, false);
    UIElement* pNew = addNewElement(pcsTemplate, pParent, iPosition, nullptr);
    auto* pSplitter = dynamic_cast<UISplitterElement*>(pNew);
    if(!pSplitter)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIPlane::splitElement: '%s' is not a splitter; '%s' stays as it is.", pcsTemplate,
                               pElement->getId());
        deleteElement(pNew);
        pParent->parentExistingElement(pElement, iPosition);
        return nullptr;
    }
    pSplitter->parentExistingNode(pElement, iIndex);
    pParent->invalidateSizingInfos();
    pParent->adjustToScreen();
    return pSplitter;
}

UISplitterElement* UIPlane::getDockingRoot()
{
    UIElement* pMain = getElementByIdInternal("mainWnd", true, false);
    if(!pMain)
        return nullptr;
    for(int i = 0; i < pMain->getNumChildren(); i++)
        if(auto* pSplitter = dynamic_cast<UISplitterElement*>(pMain->getChildElement(i)))
            return pSplitter;
    return nullptr;
}

void UIPlane::fuseElement(UISplitterElement* pSplitter)
{
    UIElement* pParent = pSplitter ? pSplitter->getParentElement() : nullptr;
    if(!pParent || pSplitter->getNumChildren() >= 2)
        return;
    // Fused away, the root would take the tool area with it: nothing could
    // be docked beside the image any more and a saved layout would be empty.
    if(pSplitter == getDockingRoot())
        return;
    UIElement* pRemaining = pSplitter->getChildElement(0);
    if(pRemaining)
        pSplitter->deleteChild(pRemaining, false);
    int iPosition = pParent->getChildIndex(pSplitter);
    deleteElement(pSplitter);
    if(pRemaining)
        pParent->parentExistingElement(pRemaining, iPosition);
}

bool UIPlane::receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D* pPosition, UIElement* pTarget)
{
    auto* pDraggedTabs = dynamic_cast<UITabWindowElement*>(pDragged);
    if(!pDraggedTabs || !pTarget || !pPosition)
        return false;
    SUIDragRegion* pRegion = myDragRegions.getRegionAt(*pPosition);
    if(!pRegion)
        return false;
    SideType eSide = pRegion->side;
    bool bIsEdge = pRegion->isEdge;
    auto* pTargetTabs = dynamic_cast<UITabWindowElement*>(pTarget);
    if(!pTargetTabs)
        pTargetTabs = pTarget->getParentOfType<UITabWindowElement>();
    if(!pTargetTabs && !bIsEdge)
        return false;
    UIElement* pBase = pTargetTabs;
    if(bIsEdge)
    {
        UIElement* pToolSplitter = getElementByIdInternal(g_pcsDockToolSplitterId, true, false);
        pBase = pToolSplitter ? pToolSplitter->getChildElement(1) : nullptr;
        if(!pBase)
            return false;
    }

    bool bResult = false;
    UISplitterElement* pSplitter = nullptr;
    int iDraggedTab = pDraggedTabs->myDraggedTabIndex;
    if(eSide >= SideLeft && eSide <= SideBottom)
    {
        const SDockSplit& rSplit = g_dockSplits[eSide];
        // The holder is checked first: a drop that cannot place the tab
        // leaves the tree as it was.
        if(!getHasDefinition(g_pcsDockHolderTemplate))
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIPlane::receiveDragDrop: the collection has no '%s'; the tab stays.",
                                   g_pcsDockHolderTemplate);
        else
            pSplitter = pBase->split(rSplit.direction, rSplit.baseIndex);
        if(pSplitter)
        {
            auto* pHolder = dynamic_cast<UITabWindowElement*>(addNewElement(g_pcsDockHolderTemplate, pSplitter, rSplit.holderIndex, nullptr));
            bResult = pHolder && pHolder->adoptTab(pDraggedTabs, iDraggedTab);
        }
    }
    else if(eSide == SideCenter && pTargetTabs)
        bResult = pTargetTabs->adoptTab(pDraggedTabs, iDraggedTab);

    // The tab window's own close queues an emptied window already; a window
    // that is the main image's parent, or under the tool splitter or the
    // docking root, stays.
    auto* pDraggedParent = dynamic_cast<UISplitterElement*>(pDraggedTabs->getParentElement());
    if(pDraggedTabs->getNumChildren() == 0 && std::strcmp(pDraggedTabs->getId(), g_pcsDockMainImageParentId) != 0 && pDraggedParent &&
       std::strcmp(pDraggedParent->getId(), g_pcsDockToolSplitterId) != 0 && pDraggedParent != getDockingRoot())
        queueForDeletion(pDraggedTabs);
    if(pSplitter)
        pSplitter->adjustToScreen();
    UILayoutManager::getInstance()->setLayoutChanged(true);
    return bResult;
}

} // namespace VeltoUI
