// Layers: a layer is the name top-level elements carry in PropertyLayer. The
// plane shows and hides layers (with exclusive groups and tags), answers what
// is shown or animating, decides which top-level elements may draw while an
// obscuring layer covers others, and draws its z-stages in ascending order,
// each followed by the elements that postponed their drawing during it.
//
// A layer counts as shown while its name is on the shown list; its elements
// may still be fading in or out.
//
// Sections: showing and hiding; questions; renderable flags; drawing; layout;
// the flying item.

#include "UI/UIPlane.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/UIDropdown.h"
#include "StandardUI/UIMenuElement.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/TResourceCollection.h"

namespace VeltoUI
{

namespace
{
constexpr int g_iLayersItemAnimAction = 1024;

bool layersIsLayerName(const char* pcsName)
{
    return pcsName && pcsName[0] && std::strcmp(pcsName, "__none__") != 0;
}

bool layersLayerIs(const UIElement* pElement, const char* pcsLayer)
{
    return std::strcmp(pElement->getStringProp(PropertyLayer), pcsLayer) == 0;
}

bool layersIsShownOrShowing(UIElement* pElement)
{
    return pElement->getIsFullyShown() || pElement->getIsBeingShown();
}

// Hides, depth first, every element of the subtree with the tag that is not
// spared; collects the shown layers of the hidden ones.
void layersHideWithTagRecursive(UIPlane* pPlane, UIElement* pElement, const char* pcsTag, std::vector<UIElement*>* pSpared, bool bMenus,
                                AnimationOverCallback* pCallback, int iAction, bool bImmediate, std::set<std::string>& rLayers)
{
    bool bSpared = pSpared && std::find(pSpared->begin(), pSpared->end(), pElement) != pSpared->end();
    if(pElement->hasTag(pcsTag) && !bSpared)
    {
        // A menu closed this way stops its chain opening submenus on glide.
        if(bMenus)
            if(auto* pMenu = dynamic_cast<UIMenuElement*>(pElement))
                pMenu->getTopLevelMenuParent()->setGlideOpensSubmenus(false);
        pElement->hide(bImmediate, pCallback, iAction, 0.0f);
        const char* pcsLayer = pElement->getStringProp(PropertyLayer);
        if(layersIsLayerName(pcsLayer) && pPlane->getIsLayerShown(pcsLayer))
            rLayers.insert(pcsLayer);
    }
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pChild = pElement->getChildElement(i))
            layersHideWithTagRecursive(pPlane, pChild, pcsTag, pSpared, bMenus, pCallback, iAction, bImmediate, rLayers);
}
} // namespace

// --- Showing and hiding ---------------------------------------------------------------------

void UIPlane::showUI(const char* pcsLayer, bool bImmediate, const char* pcsDataSource, VeltoCore::TResourceItem<const char*, VeltoCore::SString>* pParms,
                     int iParmProperty)
{
    if(!pcsLayer || !pcsLayer[0])
        return;
    // The name may point into an element or the list that changes below.
    std::string strLayer(pcsLayer);
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "Show layer = %s data source = %s \n", strLayer.c_str(), pcsDataSource ? pcsDataSource : "");
    invalidateLayerCaches();
    if(!getIsLayerShown(strLayer.c_str()))
        myShownLayers.push_back(strLayer);

    std::set<std::string> setGroups;
    // Copied: a shown element's data refresh may add top-level elements.
    std::vector<UIElement*> vecTop(myTopLevelElements);
    int iOnLayer = 0;
    for(auto it = vecTop.rbegin(); it != vecTop.rend(); ++it)
    {
        UIElement* pElement = *it;
        if(!pElement || !layersLayerIs(pElement, strLayer.c_str()))
            continue;
        iOnLayer++;
        if(pElement->doesPropertyExist(PropertyExclusiveGroup))
            setGroups.insert(pElement->getStringProp(PropertyExclusiveGroup));
        if(pElement->hasTag("toplevelmenu"))
            continue;
        pElement->setGenericDataSource(pcsDataSource);
        // The parameter-receiving descendants edit the item's values while
        // the layer shows (their bindings end when it hides).
        if(pParms)
            pElement->copyParmValuesFrom(pParms, iParmProperty);
        pElement->show(bImmediate, nullptr, 0, true);
    }
    if(!setGroups.empty())
    {
        std::set<std::string> setToHide;
        for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        {
            UIElement* pElement = *it;
            if(!pElement || layersLayerIs(pElement, strLayer.c_str()) || !pElement->doesPropertyExist(PropertyExclusiveGroup))
                continue;
            if(setGroups.count(pElement->getStringProp(PropertyExclusiveGroup)))
                setToHide.insert(pElement->getStringProp(PropertyLayer));
        }
        for(const std::string& strOther : setToHide)
            hideUI(strOther.c_str(), false, 0.0f);
    }
    // A misspelt layer name would otherwise show an empty window and say
    // nothing; the name stays on the shown list all the same. A plane
    // without a collection is filled from code, if at all: nothing to say.
    if(iOnLayer == 0 && myCollectionId >= 0)
        logUnknownLayer(strLayer);
    myLastShownLayer = strLayer;
    if(myWindow)
        myWindow->onUILayerShown(strLayer.c_str());
}

void UIPlane::logUnknownLayer(const std::string& strLayer) const
{
    std::set<std::string> setLayers;
    for(const UIElement* pElement : myTopLevelElements)
        if(pElement && pElement->getStringProp(PropertyLayer)[0])
            setLayers.insert(pElement->getStringProp(PropertyLayer));
    std::string strKnown;
    for(const std::string& strName : setLayers)
        strKnown += (strKnown.empty() ? "" : ", ") + strName;
    const std::string strNearest =
        VeltoCore::StringUtils::findNearestName(strLayer, setLayers, [](const std::string& strName) -> std::string_view { return strName; });
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    VeltoCore::TResourceCollection<int, int>* pCollection = myCollectionId >= 0 ? pResources->getCollection(myCollectionId) : nullptr;
    std::string strSource = pCollection && !pCollection->getSourcePath().empty() ? pCollection->getSourcePath()
                                                                                 : "the window's UI collection";
    VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "%s: no top-level element has PropertyLayer=\"%s\"%s%s; showing it shows nothing (layers: %s)",
                           strSource.c_str(), strLayer.c_str(), strNearest.empty() ? "" : " (did you mean \"",
                           strNearest.empty() ? "" : (strNearest + "\"?)").c_str(), strKnown.empty() ? "none" : strKnown.c_str());
}

void UIPlane::hideUI(const char* pcsLayer, bool bImmediate, float fExtraDelay)
{
    if(!pcsLayer || !pcsLayer[0])
        return;
    std::string strLayer(pcsLayer);
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "Hide layer = %s \n", strLayer.c_str());
    int iIndex = findShownLayer(strLayer.c_str());
    if(iIndex < 0)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "Layer %s not shown, not hiding.\n", strLayer.c_str());
        return;
    }
    myMaxPausingOpacityValid = false;
    myMaxNonPausingOpacityValid = false;
    myIsRenderableDirty = true;
    // Copied: hiding notifies elements, which may add top-level elements.
    std::vector<UIElement*> vecTop(myTopLevelElements);
    for(auto it = vecTop.rbegin(); it != vecTop.rend(); ++it)
        if(*it && layersLayerIs(*it, strLayer.c_str()))
        {
            // The parameter item of the show may go once its layer hides.
            (*it)->releaseParmReceptors();
            (*it)->hide(bImmediate, nullptr, 0, fExtraDelay);
        }
    // A hide that ends a time to live may have hidden the layer already.
    iIndex = findShownLayer(strLayer.c_str());
    if(iIndex >= 0)
        myShownLayers.erase(myShownLayers.begin() + iIndex);
    myLastShownLayer = myShownLayers.empty() ? std::string() : myShownLayers.back();
}

void UIPlane::hideAll(const char* pcsSparedLayer)
{
    myIsRenderableDirty = true;
    std::vector<std::string> vecShown(myShownLayers);
    for(auto it = vecShown.rbegin(); it != vecShown.rend(); ++it)
        if(!pcsSparedLayer || *it != pcsSparedLayer)
            hideUI(it->c_str(), false, 0.0f);
    myLastShownLayer.clear();
}

void UIPlane::hideAllImmediate()
{
    myIsRenderableDirty = true;
    std::vector<std::string> vecShown(myShownLayers);
    for(auto it = vecShown.rbegin(); it != vecShown.rend(); ++it)
        hideUI(it->c_str(), true, 0.0f);
    myLastShownLayer.clear();
}

void UIPlane::hideAllWithTag(const char* pcsTag, std::vector<UIElement*>* pSpared, bool bMenus, AnimationOverCallback* pCallback, int iAction,
                             bool bImmediate)
{
    if(!pcsTag || !pcsTag[0])
        return;
    std::string strTag(pcsTag);
    std::set<std::string> setLayers;
    // Copied: hiding may run callbacks that change the top-level list.
    std::vector<UIElement*> vecTop(myTopLevelElements);
    for(auto it = vecTop.rbegin(); it != vecTop.rend(); ++it)
        if(*it)
            layersHideWithTagRecursive(this, *it, strTag.c_str(), pSpared, bMenus, pCallback, iAction, bImmediate, setLayers);
    for(const std::string& strLayer : setLayers)
    {
        if(getAreAnyElementsInLayerShown(strLayer.c_str()))
            continue;
        myShownLayers.erase(std::remove(myShownLayers.begin(), myShownLayers.end(), strLayer), myShownLayers.end());
    }
    myLastShownLayer = myShownLayers.empty() ? std::string() : myShownLayers.back();
    myMaxPausingOpacityValid = false;
    myMaxNonPausingOpacityValid = false;
    myIsRenderableDirty = true;
}

void UIPlane::hideAllWithTagExcept(const char* pcsTag, const char* pcsSparedId, bool bMenus, AnimationOverCallback* pCallback, int iAction,
                                   bool bImmediate)
{
    std::vector<UIElement*> vecSpared;
    if(UIElement* pSpared = getElementByIdInternal(pcsSparedId, true, false))
        vecSpared.push_back(pSpared);
    hideAllWithTag(pcsTag, &vecSpared, bMenus, pCallback, iAction, bImmediate);
}

void UIPlane::hideLayersWithTag(const char* pcsTag)
{
    if(!pcsTag || !pcsTag[0])
        return;
    std::set<std::string> setLayers;
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && (*it)->hasTag(pcsTag) && (*it)->doesPropertyExist(PropertyLayer))
            setLayers.insert((*it)->getStringProp(PropertyLayer));
    for(const std::string& strLayer : setLayers)
        if(getIsLayerShown(strLayer.c_str()))
            hideUI(strLayer.c_str(), false, 0.0f);
}

// --- Questions -----------------------------------------------------------------------------------

float UIPlane::getLayerProgress(const char* pcsLayer)
{
    float fProgress = 0.0f;
    if(!pcsLayer)
        return fProgress;
    for(UIElement* pElement : myTopLevelElements)
        if(pElement && layersLayerIs(pElement, pcsLayer))
            fProgress = std::max(fProgress, std::clamp(pElement->getStateAnimProgress(), 0.0f, 1.0f));
    return fProgress;
}

bool UIPlane::getIsShowingAnything()
{
    for(UIElement* pElement : myTopLevelElements)
        if(pElement && layersIsShownOrShowing(pElement))
            return true;
    return false;
}

bool UIPlane::getIsHidingAnything()
{
    for(UIElement* pElement : myTopLevelElements)
        if(pElement && pElement->getIsBeingHidden())
            return true;
    return false;
}

bool UIPlane::getAreAnyElementsInLayerShown(const char* pcsLayer)
{
    if(!pcsLayer)
        return false;
    for(UIElement* pElement : myTopLevelElements)
        if(pElement && layersLayerIs(pElement, pcsLayer) && layersIsShownOrShowing(pElement))
            return true;
    return false;
}

bool UIPlane::getAreAnyShownWithTag(const char* pcsTag)
{
    if(!pcsTag)
        return false;
    for(UIElement* pElement : myTopLevelElements)
        if(pElement && layersIsShownOrShowing(pElement) && pElement->hasTag(pcsTag))
            return true;
    return false;
}

// --- Renderable flags -------------------------------------------------------------------------------

void UIPlane::recomputeRenderableFlag()
{
    if(!myIsRenderableDirty)
        return;
    for(UIElement* pElement : myTopLevelElements)
        if(pElement)
            pElement->setIsRenderable(true);
    bool bSettled = true;
    bool bStop = false;
    for(int iLayer = static_cast<int>(myShownLayers.size()) - 1; iLayer >= 0 && !bStop; iLayer--)
    {
        for(UIElement* pObscuring : myTopLevelElements)
        {
            if(!pObscuring || !pObscuring->getBoolProp(PropertyUioObscuresAllBelow) || !layersLayerIs(pObscuring, myShownLayers[iLayer].c_str()))
                continue;
            if(pObscuring->getIsFullyShown())
            {
                for(int iBelow = iLayer - 1; iBelow >= 0; iBelow--)
                    for(UIElement* pElement : myTopLevelElements)
                        if(pElement && layersLayerIs(pElement, myShownLayers[iBelow].c_str()))
                            pElement->setIsRenderable(false);
                bStop = true;
                break;
            }
            if(!pObscuring->getIsFullyHidden())
                bSettled = false;
        }
    }
    if(bSettled)
        myIsRenderableDirty = false;
}

// --- Drawing ----------------------------------------------------------------------------------------------

void UIPlane::render()
{
    DrawingCache* pCache = getDrawingCache();
    if(!myWindow || !pCache)
        return;
    VeltoCore::SVector2D svOrigin(myWindow->getWidth() * 0.5f, myWindow->getHeight() * 0.5f);
    recomputeRenderableFlag();
    pCache->flush();
    for(auto& [iZIndex, pStage] : myElementStages)
    {
        if(!pStage)
            continue;
        myRenderingPostponedElems = 0;
        bool bDrew = false;
        // By index: drawing never adds elements, but a callback run by a
        // read of an animation may.
        for(size_t i = 0; i < pStage->size(); i++)
        {
            UIElement* pElement = (*pStage)[i];
            bool bWanted = pElement->getIsAnimating() || getIsLayerShown(pElement->getStringProp(PropertyLayer));
            if(!bWanted || !pElement->allowRendering())
                continue;
            pElement->render(svOrigin, 1.0f, 1.0f);
            bDrew = true;
        }
        if(bDrew)
            pCache->flush();
        myRenderingPostponedElems = 1;
        if(!myPostponedElems.empty())
        {
            renderPostponedElems();
            myPostponedElems.clear();
        }
        myRenderingPostponedElems = 0;
    }
}

void UIPlane::addPostponedElement(UIElement* pElement, const VeltoCore::SVector2D& svPosition, float fOpacity, float fScale)
{
    SPostponedElemInfo info;
    info.myPosition = svPosition;
    info.myOpacity = fOpacity;
    info.myScale = fScale;
    info.myElement = pElement;
    myPostponedElems.push_back(info);
}

void UIPlane::renderPostponedElems()
{
    // By index: an element drawn here queues nothing more (the pass is on).
    for(size_t i = 0; i < myPostponedElems.size(); i++)
    {
        SPostponedElemInfo info = myPostponedElems[i];
        if(info.myElement)
            info.myElement->render(info.myPosition, info.myOpacity, info.myScale);
    }
}

// --- Layout ---------------------------------------------------------------------------------------------

void UIPlane::onWindowSizeChanged(int /*iWidth*/, int /*iHeight*/)
{
    for(auto& [iZIndex, pStage] : myElementStages)
    {
        if(!pStage)
            continue;
        std::vector<UIElement*> vecStage(*pStage);
        for(UIElement* pElement : vecStage)
            pElement->adjustToScreen();
    }
}

// --- The flying item -------------------------------------------------------------------------------------

void UIPlane::startItemAnim(VeltoCore::SVector2D& svStart, const char* pcsImage, const char* pcsTargetId)
{
    UIElement* pTarget = getElementByIdInternal(pcsTargetId, true, false);
    UIElement* pItem = getElementByIdInternal("_itemBought", true, false);
    if(!pTarget || !pItem)
        return;
    VeltoCore::SVector2D svTarget;
    pTarget->getGlobalPosition(svTarget, nullptr, nullptr);
    if(pcsImage)
        pItem->setTopAnim(pcsImage);
    pItem->setNumProp(PropertyOffPosX, svStart.x);
    pItem->setNumProp(PropertyOffPosY, svStart.y);
    pItem->setNumProp(PropertyOffOpacity, 1.0f);
    pItem->setNumProp(PropertyX, svTarget.x);
    pItem->setNumProp(PropertyY, svTarget.y);
    pItem->setNumProp(PropertyOpacity, 0.15f);
    pItem->resetEvalCache(true);
    pItem->setIsEnabled(true);
    pItem->show(false, this, g_iLayersItemAnimAction, true);
}

void UIPlane::animationOver(AnimatedValue* pValue, std::string* pCallbackData)
{
    if(pValue && pValue->getAnimOverAction() == g_iLayersItemAnimAction)
    {
        if(UIElement* pItem = getElementByIdInternal("_itemBought", true, false))
            pItem->hide(true, nullptr, 0, 0.0f);
        return;
    }
    // A dropdown names its list's animation after itself: the list finished
    // hiding, so the dropdown goes back to its closed state.
    if(pCallbackData && !pCallbackData->empty())
        if(auto* pDropdown = dynamic_cast<UIDropdown*>(getElementByIdInternal(pCallbackData->c_str(), true, false)))
            pDropdown->onDropdownHidden();
}

} // namespace VeltoUI
