// How an element finds the definition item it was made from. A top-level
// element's definition is the collection item with its id. A nested element's
// definition is found inside the definition of its anchor: the nearest element
// (itself included) with PropertyParentElementId, or an ancestor table cell,
// or else the top-level ancestor. Anchors whose ids got a number appended to
// make them unique still find their template under the id without the
// digits. Elements whose id changed find theirs by PropertyOldId.
//
// The result is cached in the element until resetOnReloadDebug; a null result
// is searched for again on the next call.

#include "UI/UIElement.h"

#include <cstdlib>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
VeltoCore::TResourceCollection<int, int>* definitionsLoadedCollection(int iCollectionId)
{
    if(iCollectionId < 0)
        return nullptr;
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    pResources->ensureCollectionLoaded(iCollectionId);
    return pResources->getCollection(iCollectionId);
}

bool definitionsEndsInDigit(const char* pcsText)
{
    size_t iLength = std::strlen(pcsText);
    return iLength > 0 && pcsText[iLength - 1] >= '0' && pcsText[iLength - 1] <= '9';
}
} // namespace

VeltoCore::TResourceItem<int, int>* findUiItemInCollections(int iPlaneCollection, const char* pcsId, int iPreferredCollection)
{
    if(!pcsId)
        return nullptr;
    if(iPreferredCollection >= 0)
        if(VeltoCore::TResourceCollection<int, int>* pPreferred = definitionsLoadedCollection(iPreferredCollection))
            if(VeltoCore::TResourceItem<int, int>* pItem = pPreferred->getItemById(pcsId))
                return pItem;
    VeltoCore::TResourceCollection<int, int>* pCollection = definitionsLoadedCollection(iPlaneCollection);
    return pCollection ? pCollection->getItemById(pcsId) : nullptr;
}

UIElement::Item* UIElement::getDefinitionBlindSearch(int iCollectionId, const char* pcsId)
{
    VeltoCore::TResourceCollection<int, int>* pCollection = definitionsLoadedCollection(iCollectionId);
    if(!pCollection || !pcsId || !pcsId[0])
        return nullptr;
    if(Item* pItem = pCollection->findItemWithPropValue(PropertyId, pcsId, true))
        return pItem;
    return pCollection->findItemWithPropValue(PropertyOldId, pcsId, true);
}

UIElement::Item* UIElement::getOwnDefinition()
{
    if(myCachedOwnDefinition)
        return myCachedOwnDefinition;
    if(!getUIPlane())
        return nullptr;
    // The ids are copied: the lookups read properties as text again.
    std::string strId(getId());
    Item* pDefinition = getOwnDefinitionInternal(strId.c_str());
    std::string strOldId(getStringProp(PropertyOldId));
    if(!pDefinition && !strOldId.empty())
    {
        pDefinition = getOwnDefinitionInternal(strOldId.c_str());
        if(!pDefinition)
            pDefinition = getDefinitionBlindSearch(getPlaneCollectionId(), strOldId.c_str());
    }
    myCachedOwnDefinition = pDefinition;
    return pDefinition;
}

UIElement::Item* UIElement::getOwnDefinitionInternal(const char* pcsId)
{
    int iPlaneCollection = getPlaneCollectionId();
    if(!getParent())
        return findUiItemInCollections(iPlaneCollection, pcsId, -1);

    // The anchor: this element when it names a definition itself, else the
    // first ancestor that is a table cell or names one, else the top.
    UIElement* pAnchor = nullptr;
    if(doesPropertyExist(PropertyParentElementId))
        pAnchor = this;
    else
    {
        UIElement* pTop = nullptr;
        for(UIElement* pUp = getParentElement(); pUp; pUp = pUp->getParentElement())
        {
            pTop = pUp;
            if(pUp->getElemType() == UiElemTableCell || pUp->doesPropertyExist(PropertyParentElementId))
            {
                pAnchor = pUp;
                break;
            }
        }
        if(!pAnchor)
            pAnchor = pTop;
    }
    if(!pAnchor)
        return findUiItemInCollections(iPlaneCollection, pcsId, -1);

    std::string strName;
    int iCollection = -1;
    if(pAnchor->doesPropertyExist(PropertyParentElementId))
    {
        strName = pAnchor->getStringProp(PropertyParentElementId);
        iCollection = VeltoCore::CheckedNumber::readInt(pAnchor, PropertyParentElementCollection, VeltoCore::g_limSmallIndex);
    }
    else
        strName = pAnchor->getId();

    Item* pAnchorDefinition = findUiItemInCollections(iPlaneCollection, strName.c_str(), iCollection);
    if(!pAnchorDefinition && definitionsEndsInDigit(strName.c_str()))
    {
        VeltoCore::StringUtils::stripTrailingDigits(strName);
        pAnchorDefinition = findUiItemInCollections(iPlaneCollection, strName.c_str(), iCollection);
    }
    if(!pAnchorDefinition)
        return nullptr;
    if(std::strcmp(pAnchorDefinition->getId(), pcsId) == 0)
        return pAnchorDefinition;
    if(Item* pNested = pAnchorDefinition->getChildById(pcsId, true, true))
        return pNested;
    return findUiItemInCollections(iPlaneCollection, pcsId, -1);
}

UIElement::Item* UIElement::getParentDefinition()
{
    UIElement* pParent = getParentElement();
    return pParent ? pParent->getOwnDefinition() : nullptr;
}

void UIElement::setCachedOwnDef(Item* pItem, bool bRecursive)
{
    myCachedOwnDefinition = pItem;
    if(!pItem || !bRecursive)
        return;
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        Item* pChildDefinition = pItem->getChildById(pChild->getId(), false, true);
        const char* pcsOldId = pChild->getStringProp(PropertyOldId);
        if(!pChildDefinition && pcsOldId[0])
            pChildDefinition = pItem->getChildById(pcsOldId, false, true);
        pChild->setCachedOwnDef(pChildDefinition, true);
    }
}

void UIElement::resetOnReloadDebug()
{
    myCachedOwnDefinition = nullptr;
}

void UIElement::resetOnReloadDebugRecursive()
{
    resetOnReloadDebug();
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->resetOnReloadDebugRecursive();
}

} // namespace VeltoUI
