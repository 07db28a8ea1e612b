// Deleting elements: at once (deleteElement), or at the end of the tick for
// the elements queued during it (queueForDeletion, deleteQueuedElements), and
// forgetting every reference to an element that is being destroyed
// (onUiElementDeleted, called through the window by every element's
// destructor).
//
// An element and one of its ancestors may both be queued (a control deletes
// its children delayed, and its own parent deletes it delayed in the same
// tick). The queue is therefore taken out of the plane before anything is
// deleted, the elements whose ancestor is also queued are dropped from it
// (they go with the ancestor), and each remaining element is deleted exactly
// once. A splitter that a deletion leaves with one child is fused away (its
// child takes its place).

#include "UI/UIPlane.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "App/PropertyRegistry.h"
#include "StandardUI/UISplitterElement.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
bool deletionHasQueuedAncestor(UIElement* pElement, const std::set<UIElement*>& setQueued)
{
    for(UIElement* pUp = pElement->getParentElement(); pUp; pUp = pUp->getParentElement())
        if(setQueued.count(pUp))
            return true;
    return false;
}
} // namespace

void UIPlane::deleteElement(UIElement* pElement)
{
    if(!pElement)
        return;
    removeFromNamesMap(pElement);
    deleteElementInternal(pElement);
    invalidateLayerCaches();
}

void UIPlane::deleteElementInternal(UIElement* pElement)
{
    for(int i = pElement->getNumChildren() - 1; i >= 0; i--)
        if(UIElement* pChild = pElement->getChildElement(i))
            deleteElementInternal(pChild);

    auto itTop = std::find(myTopLevelElements.begin(), myTopLevelElements.end(), pElement);
    if(itTop != myTopLevelElements.end())
        myTopLevelElements.erase(itTop);
    myUnstagedElements.erase(pElement);
    for(auto& [iZIndex, pStage] : myElementStages)
    {
        if(!pStage)
            continue;
        auto itStaged = std::find(pStage->begin(), pStage->end(), pElement);
        if(itStaged != pStage->end())
        {
            pStage->erase(itStaged);
            UIHitIndex::noteGeometryChanged();
            break;
        }
    }

    // The target goes while the element is still in the tree: an identifier
    // may name an element of it.
    pElement->clearTargetUpdateIdentifier();
    UIElement* pParent = pElement->getParentElement();
    if(pParent)
    {
        pParent->invalidateSizingInfos();
        pParent->deleteChild(pElement, true);
    }
    else
        delete pElement;
}

void UIPlane::queueForDeletion(UIElement* pElement)
{
    if(!pElement)
        return;
    if(!pElement->getParentElement())
    {
        // Top-level elements leave through deleteElement: the relayout of the
        // parents left behind has nothing to work on for them.
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIPlane::queueForDeletion: '%s' is a top-level element; use deleteElement.", pElement->getId());
        return;
    }
    myElementsToDelete.insert(pElement);
}

void UIPlane::queueDetachedForDeletion(UIElement* pElement)
{
    if(pElement)
        queueDetachedForDeletion(std::vector<UIElement*>{ pElement });
}

void UIPlane::queueDetachedForDeletion(const std::vector<UIElement*>& vecElements)
{
    std::vector<UIElement*> vecDetached;
    vecDetached.reserve(vecElements.size());
    for(UIElement* pElement : vecElements)
    {
        if(!pElement)
            continue;
        if(pElement->getParent())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UIPlane::queueDetachedForDeletion: '%s' still has a parent; use queueForDeletion.",
                                   pElement->getId());
            continue;
        }
        vecDetached.push_back(pElement);
    }
    removeFromNamesMap(vecDetached.data(), vecDetached.size());
    // Repeats are dropped when the queue is emptied: a search here would
    // make letting go of a table's n cells cost n squared.
    myDetachedToDelete.insert(myDetachedToDelete.end(), vecDetached.begin(), vecDetached.end());
}

void UIPlane::deleteDetachedElements()
{
    // Taken out first: a destructor may queue more, which wait for the next
    // tick.
    std::vector<UIElement*> vecGoing;
    vecGoing.swap(myDetachedToDelete);
    if(vecGoing.empty())
        return;
    std::unordered_set<UIElement*> setDeleted;
    setDeleted.reserve(vecGoing.size());
    for(UIElement* pGoing : vecGoing)
        if(setDeleted.insert(pGoing).second)
            delete pGoing;
}

void UIPlane::deleteQueuedElements()
{
    deleteDetachedElements();
    if(myElementsToDelete.empty())
        return;
    myParentsToRelayout.clear();
    // Taken out first: deleting an element destroys its subtree, and each
    // destroyed element leaves the queue through onUiElementDeleted.
    std::set<UIElement*> setQueued;
    setQueued.swap(myElementsToDelete);
    std::vector<UIElement*> vecToDelete;
    for(UIElement* pQueued : setQueued)
        if(!deletionHasQueuedAncestor(pQueued, setQueued))
            vecToDelete.push_back(pQueued);

    for(UIElement* pQueued : vecToDelete)
    {
        UIElement* pParent = pQueued->getParentElement();
        if(pParent && !setQueued.count(pParent) && !deletionHasQueuedAncestor(pParent, setQueued))
            myParentsToRelayout.insert(pParent);
    }
    for(UIElement* pQueued : vecToDelete)
    {
        // A tab window emptied by docking leaves its splitter with one side:
        // the splitter gives way to the other.
        auto* pSplitter = dynamic_cast<UISplitterElement*>(pQueued->getParentElement());
        deleteElement(pQueued);
        fuseElement(pSplitter);
    }
    // The set stays filled until the next deletion pass so that it can be
    // read; each of its parents is laid out again now.
    std::vector<UIElement*> vecRelayout(myParentsToRelayout.begin(), myParentsToRelayout.end());
    for(UIElement* pParent : vecRelayout)
        if(myParentsToRelayout.count(pParent))
            pParent->adjustToScreen();
}

void UIPlane::onUiElementDeleted(UIElement* pElement)
{
    if(myIsBeingDestroyed || !pElement)
        return;
    if(myTouchElement == pElement)
        myTouchElement = nullptr;
    if(myGlideElement == pElement)
        myGlideElement = nullptr;
    if(myCaptureElement == pElement)
        myCaptureElement = nullptr;
    myElementsToDelete.erase(pElement);
    if(myParentsToRelayout.erase(pElement))
    {
        // The element is destroyed before the resource item below it lets its
        // own parent go: the parent is still reachable.
        if(UIElement* pParent = pElement->getParentElement())
            myParentsToRelayout.insert(pParent);
    }
    // The id trie never keeps a destroyed element, however it went.
    const char* pcsId = pElement->getId();
    UIElement** ppEntry = pcsId[0] ? myElementsById.find(pcsId) : nullptr;
    if(ppEntry && *ppEntry == pElement)
        myElementsById.remove(pcsId);
    // A top-level element destroyed by someone else leaves its places too.
    if(pElement->getParent())
        return;
    auto itTop = std::find(myTopLevelElements.begin(), myTopLevelElements.end(), pElement);
    if(itTop != myTopLevelElements.end())
        myTopLevelElements.erase(itTop);
    myUnstagedElements.erase(pElement);
    for(auto& [iZIndex, pStage] : myElementStages)
        if(pStage)
            pStage->erase(std::remove(pStage->begin(), pStage->end(), pElement), pStage->end());
    UIHitIndex::noteGeometryChanged();
}

} // namespace VeltoUI
