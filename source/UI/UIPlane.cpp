// The plane's construction and destruction, building the top-level elements
// of its UI collection, adding elements at run time, and the registry of
// element ids (the id trie, the name counts and unique names).
//
// Sections: construction and destruction; building; adding elements;
// registry; virtual defaults.

#include "UI/UIPlane.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// The node name that starts a collection text: the name after the first
// '<', up to a blank, '/' or '>'. Empty when there is none.
std::string planeTagOfText(const char* pcsText)
{
    const char* pcsOpen = std::strchr(pcsText, '<');
    if(!pcsOpen || !std::strchr(pcsOpen, '>'))
        return std::string();
    const char* pcsStart = pcsOpen + 1;
    size_t iLength = std::strcspn(pcsStart, " \t\r\n/>");
    return std::string(pcsStart, iLength);
}
} // namespace

// --- Construction and destruction -----------------------------------------------

UIPlane::UIPlane(Window* pWindow, int iCollectionId)
    : IPlane(pWindow), myIdNodePool(VeltoCore::AlphaTreeMap<UIElement*>::PlanePoolBlockSize), myElementsById(&myIdNodePool)
{
    initFromCollection(iCollectionId);
}

UIPlane::~UIPlane()
{
    myIsBeingDestroyed = true;
    deleteDetachedElements();
    // Staged elements first, stages in ascending order; then the elements of
    // createAndAddUIElement, which are in no stage.
    for(auto& [iZIndex, pStage] : myElementStages)
    {
        if(!pStage)
            continue;
        for(UIElement* pElement : *pStage)
            delete pElement;
        pStage->clear();
    }
    for(UIElement* pElement : myUnstagedElements)
        delete pElement;
    myUnstagedElements.clear();
    myTopLevelElements.clear();
    myElementStages.clear();
    myElementsById.clear();
    myElementsToDelete.clear();
    myParentsToRelayout.clear();
}

// --- Building ---------------------------------------------------------------------------

UIAllocator* UIPlane::getAllocator() const
{
    return Application::getInstance()->getUIAllocator();
}

void UIPlane::initFromCollection(int iCollectionId)
{
    if(iCollectionId < 0)
        return;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    if(iCollectionId >= pResources->getNumCollections())
        return;
    if(!pResources->ensureCollectionLoaded(iCollectionId))
        return;
    VeltoCore::TResourceCollection<int, int>* pCollection = pResources->getCollection(iCollectionId);
    if(!pCollection)
        return;
    myCollectionId = iCollectionId;

    std::vector<UIElement*> vecCreated;
    // Each item is built from itself, not looked up by its id: items that
    // share an id (which the collection reported with their file and lines
    // when it loaded) each give their own element. Creating an element never
    // adds or reorders the collection's items.
    std::vector<Item*> vecItems;
    vecItems.reserve(static_cast<size_t>(pCollection->getNumItems()));
    for(int i = 0; i < pCollection->getNumItems(); i++)
        vecItems.push_back(pCollection->getItem(i));
    for(Item* pItem : vecItems)
    {
        // An item whose type has no constructor gives no element: the
        // collection logs it (with its name, the item and the type).
        UIElement* pElement = pCollection->createItemOfTypeFrom<UIElement, UIPlane>(pItem, this, nullptr, getAllocator());
        if(!pElement)
            continue;
        // An element finds its definition by its id, which for the second of
        // two items sharing an id would be the first one: it is told its own.
        if(pCollection->getItemById(pItem->getId()) != pItem)
            pElement->setCachedOwnDef(pItem, true);
        makeIdsUsable(pElement);
        pElement->defineLayersOnChildren(*pElement, 0);
        addToStage(pElement);
        pElement->insertIntoMap(myElementsById, &myNameCounts);
        pElement->resetSliderChildrenVisibility();
        myTopLevelElements.push_back(pElement);
        vecCreated.push_back(pElement);
    }
    onFinishedBuilding(vecCreated);
}

void UIPlane::onFinishedBuilding(std::vector<UIElement*>& vecCreated)
{
    for(UIElement* pElement : vecCreated)
        pElement->adjustToScreen();
}

int UIPlane::readZIndex(const Item* pItem)
{
    return VeltoCore::CheckedNumber::readInt(pItem, PropertyZIndex, VeltoCore::g_limZIndex);
}

void UIPlane::ensureElementStageExists(int iZIndex)
{
    std::unique_ptr<std::vector<UIElement*>>& pStage = myElementStages[iZIndex];
    if(!pStage)
        pStage = std::make_unique<std::vector<UIElement*>>();
}

void UIPlane::addToStage(UIElement* pElement)
{
    int iZIndex = readZIndex(pElement);
    ensureElementStageExists(iZIndex);
    myElementStages[iZIndex]->push_back(pElement);
    UIHitIndex::noteGeometryChanged();
    myHasTickWork = true;
}

void UIPlane::makeIdsUsable(UIElement* pElement)
{
    std::string strId(pElement->getId());
    std::string strFixed(strId);
    if(VeltoCore::StringUtils::ensureValidForAlphaNumMap(strFixed))
    {
        std::string strPath;
        pElement->getFullPath(strPath);
        const char* pcsCollection = myCollectionId >= 0 ? VeltoCore::ResourceManager::getInstance()->getCollectionName(myCollectionId) : "";
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "UI collection '%s', element '%s': id \"%s\" holds characters outside '-'..'z' (ids are lookup keys); renamed to \"%s\"",
                               pcsCollection, strPath.c_str(), strId.c_str(), strFixed.c_str());
        if(!pElement->doesPropertyExist(PropertyOldId))
            pElement->setStringProp(PropertyOldId, strId.c_str());
        pElement->setId(strFixed.c_str());
        pElement->onIdChanged();
    }
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pChild = pElement->getChildElement(i))
            makeIdsUsable(pChild);
}

// --- Adding elements ----------------------------------------------------------------------

UIPlane::Item* UIPlane::getDefaultsForTag(const char* pcsTag)
{
    if(myCollectionId < 0 || !pcsTag)
        return nullptr;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(myCollectionId);
    VeltoCore::TResourceCollection<int, int>* pCollection = pResources->getCollection(myCollectionId);
    return pCollection ? pCollection->getDefaultFor(pcsTag) : nullptr;
}

UIElement* UIPlane::addNewElement(const char* pcsDefinitionId, UIElement* pParent, int iChildIndex, const char* pcsNewId)
{
    if(!getHasDefinition(pcsDefinitionId))
        return nullptr;
    VeltoCore::TResourceCollection<int, int>* pCollection = VeltoCore::ResourceManager::getInstance()->getCollection(myCollectionId);
    UIElement* pElement = pCollection->createItemOfType<UIElement, UIPlane>(pcsDefinitionId, this, nullptr, getAllocator());
    if(!pElement)
        return nullptr;
    finishAddingCreatedElementInternal(pElement, pParent, iChildIndex, pcsNewId);
    return pElement;
}

bool UIPlane::getHasDefinition(const char* pcsDefinitionId)
{
    if(myCollectionId < 0 || !pcsDefinitionId)
        return false;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(myCollectionId);
    VeltoCore::TResourceCollection<int, int>* pCollection = pResources->getCollection(myCollectionId);
    return pCollection && pCollection->getItemById(pcsDefinitionId);
}

UIElement* UIPlane::addNewElementFromText(const char* pcsText, UIElement* pParent)
{
    if(!pcsText)
        return nullptr;
    std::string strTag = planeTagOfText(pcsText);
    if(strTag.empty())
        return nullptr;
    std::string strCollectionText;
    if(Item* pDefaults = getDefaultsForTag(strTag.c_str()))
        pDefaults->saveToString(strCollectionText);
    strCollectionText += pcsText;

    // The element falls back on the items of this collection, which stay
    // alive after it goes as long as the element reads them.
    VeltoCore::TResourceCollection<int, int> tempCollection;
    if(!tempCollection.loadFromString(strCollectionText.c_str(), "element text") || tempCollection.getNumItems() == 0)
        return nullptr;
    std::string strId(tempCollection.getItem(0)->getId());
    UIElement* pElement = tempCollection.createItemOfType<UIElement, UIPlane>(strId.c_str(), this, nullptr, getAllocator());
    if(!pElement)
        return nullptr;
    pElement->setHasNoDefinition(true);
    finishAddingCreatedElementInternal(pElement, pParent, -1, nullptr);
    return pElement;
}

UIElement* UIPlane::addNewElementFromTemplate(Item* pTemplate, UIElement* pParent)
{
    if(!pTemplate)
        return nullptr;
    VeltoCore::TResourceCollection<int, int> tempCollection;
    std::string strId(pTemplate->getId());
    Item* pCopy = tempCollection.addItem(strId.c_str(), pTemplate->getNodeName());
    pCopy->copyResourcesFrom(pTemplate, true, nullptr, false);
    UIElement* pElement = tempCollection.createItemOfType<UIElement, UIPlane>(strId.c_str(), this, nullptr, getAllocator());
    if(!pElement)
        return nullptr;
    finishAddingCreatedElementInternal(pElement, pParent, -1, nullptr);
    return pElement;
}

UIElement* UIPlane::createAndAddUIElement(const char* pcsDefinitionId)
{
    if(myCollectionId < 0 || !pcsDefinitionId)
        return nullptr;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(myCollectionId);
    VeltoCore::TResourceCollection<int, int>* pCollection = pResources->getCollection(myCollectionId);
    if(!pCollection)
        return nullptr;
    UIElement* pElement = pCollection->createItemOfType<UIElement, UIPlane>(pcsDefinitionId, this, nullptr, nullptr);
    if(pElement)
    {
        myTopLevelElements.push_back(pElement);
        myUnstagedElements.insert(pElement);
    }
    return pElement;
}

void UIPlane::finishAddingCreatedElementInternal(UIElement* pElement, UIElement* pParent, int iChildIndex, const char* pcsNewId)
{
    if(!pElement)
        return;
    if(pcsNewId)
    {
        if(!pElement->doesPropertyExist(PropertyOldId))
            pElement->setStringProp(PropertyOldId, std::string(pElement->getId()).c_str());
        pElement->setId(pcsNewId);
        pElement->onIdChanged();
    }
    makeIdsUsable(pElement);
    pElement->setUniqueName(this, true);
    if(pParent)
    {
        pParent->parentExistingNode(pElement, iChildIndex);
        pElement->resetInitialStateAnim();
        pElement->defineLayersOnChildren(*pParent, 1);
    }
    else
    {
        pElement->resetInitialStateAnim();
        addToStage(pElement);
        pElement->resetSliderChildrenVisibility();
        myTopLevelElements.push_back(pElement);
    }
    insertIntoNamesMap(pElement, false);
    pElement->updateTitleBarVars();
    if(pParent)
    {
        pParent->invalidateSizingInfos();
        pParent->autoLayoutChildren();
    }
    pElement->adjustToScreen();
    invalidateLayerCaches();
}

// --- Registry -------------------------------------------------------------------------

void UIPlane::insertIntoNamesMap(UIElement* pElement, bool bCountNames)
{
    if(pElement)
        pElement->insertIntoMap(myElementsById, bCountNames ? &myNameCounts : nullptr);
}

void UIPlane::removeFromNamesMap(UIElement* pElement)
{
    if(pElement)
        removeFromNamesMap(&pElement, 1);
}

void UIPlane::removeFromNamesMap(UIElement* const* ppElements, size_t iCount)
{
    std::vector<UIElement*> vecSubtree;
    for(size_t i = 0; i < iCount; i++)
        if(ppElements[i])
            ppElements[i]->getAllElementsRecursive(vecSubtree);
    // The removed ids point into the going elements' own id texts, which
    // nothing below writes.
    std::vector<std::string_view> vecRemovedIds;
    for(UIElement* pGoing : vecSubtree)
    {
        const char* pcsId = pGoing->getId();
        if(pcsId[0] && myElementsById.removeIfValue(pcsId, pGoing))
            vecRemovedIds.emplace_back(pcsId);
    }
    if(vecRemovedIds.empty() || myTopLevelElements.empty())
        return;
    // Another element that shares a removed id is found by it again: the one
    // that comes last in registration order (top-level elements in order,
    // each subtree in pre-order), as if the trie had been built again. The
    // plane is walked once for the whole list (a table lets go of all its
    // cells at once). Only an element whose id the trie no longer holds can
    // be one (every removed id left the trie above); usually there is none.
    std::vector<UIElement*> vecCandidates;
    std::vector<UIElement*> vecPending;
    for(UIElement* pTop : myTopLevelElements)
        if(pTop && !myUnstagedElements.count(pTop))
            vecPending.push_back(pTop);
    // Pre-order with an explicit stack: children are pushed last to first.
    std::reverse(vecPending.begin(), vecPending.end());
    while(!vecPending.empty())
    {
        UIElement* pOther = vecPending.back();
        vecPending.pop_back();
        const char* pcsId = pOther->getId();
        if(pcsId[0] && !myElementsById.find(pcsId))
            vecCandidates.push_back(pOther);
        for(int i = pOther->getNumChildren() - 1; i >= 0; i--)
            if(UIElement* pChild = pOther->getChildElement(i))
                vecPending.push_back(pChild);
    }
    if(vecCandidates.empty())
        return;
    // The going subtrees themselves stay out.
    std::unordered_set<const UIElement*> setGoingRoots(ppElements, ppElements + iCount);
    std::unordered_set<std::string_view> setRemovedIds(vecRemovedIds.begin(), vecRemovedIds.end());
    for(UIElement* pOther : vecCandidates)
    {
        bool bGoing = false;
        for(const UIElement* pUp = pOther; pUp && !bGoing; pUp = pUp->getParentElement())
            bGoing = setGoingRoots.count(pUp) > 0;
        if(const char* pcsId = pOther->getId(); !bGoing && setRemovedIds.count(pcsId))
            myElementsById.insert(pcsId, pOther);
    }
}

void UIPlane::generateUniqueName(UIElement* pElement, std::string& strOut)
{
    strOut = pElement ? pElement->getId() : "";
    if(strOut.empty())
        strOut = "__generic__";
    int iCount = 1;
    if(strOut.size() <= UIElement::MaxCountedNameLength)
    {
        auto it = myNameCounts.find(strOut);
        if(it != myNameCounts.end())
            iCount = ++it->second;
        else
            myNameCounts.emplace(strOut, 1);
    }
    // Written in place: a unique name is made for every table cell.
    char acsCount[16];
    auto [pcsEnd, eError] = std::to_chars(acsCount, acsCount + sizeof(acsCount), iCount);
    strOut.append(acsCount, eError == std::errc() ? pcsEnd : acsCount);
}

int UIPlane::getNameCount(const char* pcsId) const
{
    if(!pcsId)
        return 0;
    auto it = myNameCounts.find(pcsId);
    return it != myNameCounts.end() ? it->second : 0;
}

UIElement* UIPlane::getElementByIdInternal(const char* pcsId, bool /*bUnused*/, bool bSlowSearch) const
{
    if(!pcsId || !pcsId[0])
        return nullptr;
    UIElement* const* ppEntry = myElementsById.find(pcsId);
    if(ppEntry && *ppEntry)
        return *ppEntry;
    return bSlowSearch ? getElementByIdInternalSLOW(pcsId, true, true) : nullptr;
}

UIElement* UIPlane::getElementByIdInternalSLOW(const char* pcsId, bool bRecursive, bool bOldIds) const
{
    if(!pcsId)
        return nullptr;
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
    {
        UIElement* pElement = *it;
        if(!pElement)
            continue;
        if(std::strcmp(pElement->getId(), pcsId) == 0)
            return pElement;
        if(bOldIds && pElement->doesPropertyExist(PropertyOldId) && std::strcmp(pElement->getStringProp(PropertyOldId), pcsId) == 0)
            return pElement;
        if(bRecursive)
            if(UIElement* pFound = pElement->getChildById(pcsId, true, bOldIds))
                return pFound;
    }
    return nullptr;
}

// --- Virtual defaults -----------------------------------------------------------------------

void UIPlane::onTimerTickEnd(long long /*iTick*/)
{
}

int UIPlane::getPlaneType() const
{
    return 1;
}

bool UIPlane::onDragDropHover(UIElement* /*pDragged*/, VeltoCore::SVector2D& /*svPosition*/, UIElement* /*pTarget*/)
{
    return false;
}

FormatsManager* UIPlane::getFormatsManager()
{
    return nullptr;
}

} // namespace VeltoUI
