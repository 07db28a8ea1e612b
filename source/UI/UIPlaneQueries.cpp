// Tree-wide questions and resets of the plane, what it answers about shown
// layers and running animations, and the hit tests over the shown layers.
//
// Sections: tree queries and resets; layers; hit tests.

#include "UI/UIPlane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "UI/UIAllocator.h"
#include "VeltoCore/CheckedNumber.h"

namespace VeltoUI
{

namespace
{
// Opacity reported by computeMaxUiOpacity when at least one counted element is on a shown layer
// but every progress read is exactly 0, so the result is not zero.
constexpr float g_fPlaneShownButNoProgress = 1e-4f;

// Exact, case-sensitive comparison of the element's layer property; pElement, its layer string and
// pcsLayer must all be non-null, since strcmp is called on them directly.
bool queriesLayerIs(const UIElement* pElement, const char* pcsLayer)
{
    return std::strcmp(pElement->getStringProp(PropertyLayer), pcsLayer) == 0;
}

// Depth-first, and the tag is checked on each element on its own: descendants are visited even
// when their parent lacks the tag, so a tagged grandchild under an untagged child still changes.
// Null children are skipped.
void queriesSetVisibleWithTag(UIElement* pElement, const char* pcsTag, bool bVisible)
{
    if(pElement->hasTag(pcsTag))
        pElement->setIsVisible(bVisible);
    for(int i = 0; i < pElement->getNumChildren(); i++)
        if(UIElement* pChild = pElement->getChildElement(i))
            queriesSetVisibleWithTag(pChild, pcsTag, bVisible);
}
} // namespace

// --- Tree queries and resets --------------------------------------------------------

const std::vector<UIElement*>* UIPlane::getElementStage(int iZIndex) const
{
    // A z-index without a stage gives nullptr, not an empty vector. The pointer is to the stage
    // the plane owns and is valid only while that stage exists.
    auto itStage = myElementStages.find(iZIndex);
    return itStage == myElementStages.end() ? nullptr : itStage->second.get();
}

void UIPlane::getAllElements(std::vector<UIElement*>& rOut) const
{
    // The output is emptied first, so callers can reuse one vector. Top-level elements are walked
    // last to first, so the subtree of the last top-level element comes first in rOut.
    rOut.clear();
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it)
            (*it)->getAllElementsRecursive(rOut);
}

void UIPlane::getAllShownElements(std::vector<UIElement*>& rOut) const
{
    // Only each top-level element's own layer is checked; its descendants are gathered whatever
    // their layer property says.
    rOut.clear();
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && getIsLayerShown((*it)->getStringProp(PropertyLayer)))
            (*it)->getAllElementsRecursive(rOut);
}

void UIPlane::getSelectedElements(std::vector<UIElement*>& rOut) const
{
    rOut.clear();
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it)
            (*it)->getSelectedElementsRecursive(rOut);
}

UIElement* UIPlane::getTopLevelElementByLayerName(const char* pcsLayer) const
{
    // An empty name and "__none__" mean "no layer" and match nothing. The walk runs last to first,
    // so when several top-level elements share a layer, the last one in the vector is returned.
    if(!pcsLayer || !pcsLayer[0] || std::strcmp(pcsLayer, "__none__") == 0)
        return nullptr;
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && queriesLayerIs(*it, pcsLayer))
            return *it;
    return nullptr;
}

void UIPlane::setIsVisibleForAllWithTag(const char* pcsTag, bool bVisible)
{
    // A null tag leaves visibility unchanged; any other tag, including an empty one, reaches
    // hasTag on every element of every tree.
    if(!pcsTag)
        return;
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it)
            queriesSetVisibleWithTag(*it, pcsTag, bVisible);
}

void UIPlane::updateElement(const char* pcsId)
{
    // A null or empty id skips the lookup entirely. A found entry whose stored pointer is null is
    // also ignored. Each call passes a freshly constructed SUpdateInfo to the recursive update.
    UIElement* const* ppEntry = pcsId && pcsId[0] ? myElementsById.find(pcsId) : nullptr;
    if(!ppEntry || !*ppEntry)
        return;
    SUpdateInfo updateInfo;
    (*ppEntry)->updateDataRecursive(updateInfo);
}

void UIPlane::updateElementIfLayerShown(const char* pcsId, const char* pcsLayer)
{
    // A null or unlisted layer counts as not shown, so nothing is updated.
    if(getIsLayerShown(pcsLayer))
        updateElement(pcsId);
}

void UIPlane::reloadAll()
{
    UIAllocator* pAllocator = getAllocator();
    for(UIElement* pElement : myTopLevelElements)
    {
        if(!pElement)
            continue;
        // The definition is looked up by the current id first and, if that fails, by the old id.
        // If both fail, nothing is merged, but the caches and definitions below are still reset.
        Item* pDefinition = UIElement::getDefinitionBlindSearch(myCollectionId, pElement->getId());
        if(!pDefinition)
        {
            std::string strOldId(pElement->getStringProp(PropertyOldId));
            pDefinition = UIElement::getDefinitionBlindSearch(myCollectionId, strOldId.c_str());
        }
        if(pDefinition)
            pElement->mergeResourcesFrom(pDefinition, pAllocator);
        // The passes are kept in order: every tree is merged and reset before any id is
        // re-registered, and ids are registered before tables rebuild.
        pElement->resetAllCaches(true);
        // Every element of the tree forgets its definition, not only the top
        // one: the collections the cached items belonged to were dropped.
        pElement->resetOnReloadDebugRecursive();
    }
    // Children the merge added are found by their ids too.
    for(UIElement* pElement : myTopLevelElements)
        if(pElement && !myUnstagedElements.count(pElement))
            insertIntoNamesMap(pElement, false);
    // Tables build their cells from definitions found once: they find them
    // again and rebuild.
    for(UIElement* pElement : myTopLevelElements)
        if(pElement)
            pElement->resetUiTablesRecursive();
    // Merged trees can change opacity, animation and renderability, so every cached answer about
    // them is marked stale.
    invalidateLayerCaches();
}

void UIPlane::resetToInitState(const char* pcsSparedLayer)
{
    // Only the top-level entries of each stage are reset, each by its own resetToInitState.
    for(auto& [iZIndex, pStage] : myElementStages)
    {
        if(!pStage)
            continue;
        for(UIElement* pElement : *pStage)
        {
            // Hidden elements keep their state. A null pcsSparedLayer spares no layer, so every
            // visible element is reset.
            if(!pElement->getIsVisible())
                continue;
            if(pcsSparedLayer && queriesLayerIs(pElement, pcsSparedLayer))
                continue;
            pElement->resetToInitState();
        }
    }
    invalidateLayerCaches();
}

void UIPlane::resetAllCachesForAllElements()
{
    // Every element in every stage has its caches reset before any table is rebuilt, so no table
    // rebuilds against another element's stale cache.
    for(auto& [iZIndex, pStage] : myElementStages)
        if(pStage)
            for(UIElement* pElement : *pStage)
                pElement->resetAllCaches(true);
    for(auto& [iZIndex, pStage] : myElementStages)
        if(pStage)
            for(UIElement* pElement : *pStage)
                pElement->resetUiTablesRecursive();
}

// --- Layers -----------------------------------------------------------------------------------

int UIPlane::findShownLayer(const char* pcsLayer) const
{
    // Shown layers are compared by string content. The result is the first position in
    // myShownLayers, and that order also decides ties between layers in getTopmostShownElementAt.
    if(!pcsLayer)
        return -1;
    for(size_t i = 0; i < myShownLayers.size(); i++)
        if(myShownLayers[i] == pcsLayer)
            return static_cast<int>(i);
    return -1;
}

bool UIPlane::getIsLayerShown(const char* pcsLayer) const
{
    return findShownLayer(pcsLayer) >= 0;
}

void UIPlane::invalidateLayerCaches()
{
    // Nothing is recomputed here: each getter rebuilds its value on its next call.
    myIsAnimatingAnythingValid = false;
    myMaxPausingOpacityValid = false;
    myMaxNonPausingOpacityValid = false;
    myIsRenderableDirty = true;
}

// Elements on layers that are not shown still contribute their progress, so a layer that is fading
// out keeps the maximum above zero. Example: progress 0.3 on an unshown element and 0 on a shown
// one gives 0.3. Two shown elements at 0 give the small constant instead.
float UIPlane::computeMaxUiOpacity(bool bInGame, bool& rValid)
{
    float fValue = 0.0f;
    int iShownCount = 0;
    bool bAnyAnimating = false;
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
    {
        UIElement* pElement = *it;
        if(!pElement || pElement->getBoolProp(PropertyUioInGame) != bInGame || pElement->getIsFullyHidden())
            continue;
        if(pElement->getIsAnimating())
            bAnyAnimating = true;
        if(getIsLayerShown(pElement->getStringProp(PropertyLayer)))
            iShownCount++;
        fValue = std::max(fValue, pElement->getStateAnimProgress());
    }
    // A shown layer pauses from its first tick, while its progress is 0.
    if(iShownCount > 0 && fValue == 0.0f)
        fValue = g_fPlaneShownButNoProgress;
    // While any counted element animates, the result is marked not valid, so the getters recompute
    // it on every call until the animations stop.
    rValid = !bAnyAnimating;
    return fValue;
}

float UIPlane::getMaxPausingUiOpacity()
{
    // "Pausing" here means the elements whose in-game property is false.
    if(!myMaxPausingOpacityValid)
        myMaxPausingOpacity = computeMaxUiOpacity(false, myMaxPausingOpacityValid);
    return myMaxPausingOpacity;
}

float UIPlane::getMaxNonPausingUiOpacity()
{
    if(!myMaxNonPausingOpacityValid)
        myMaxNonPausingOpacity = computeMaxUiOpacity(true, myMaxNonPausingOpacityValid);
    return myMaxNonPausingOpacity;
}

bool UIPlane::getIsAnimatingAnything()
{
    if(myIsAnimatingAnythingValid)
        return myIsAnimatingAnything;
    // A non-empty list of shown layers counts as animating by itself. In that case the loop does
    // not run, and the answer is never cached.
    bool bAnimating = !myShownLayers.empty();
    for(size_t i = 0; i < myTopLevelElements.size() && !bAnimating; i++)
        bAnimating = myTopLevelElements[i] && myTopLevelElements[i]->getIsAnimating();
    myIsAnimatingAnything = bAnimating;
    // Only the quiet answer is kept: a running animation ends by itself.
    myIsAnimatingAnythingValid = !bAnimating;
    return bAnimating;
}

// --- Hit tests ----------------------------------------------------------------------------------

int UIPlane::getEffectiveZIndex(UIElement* pElement)
{
    // The maximum z-index over the element and all its ancestors. Because iMax starts at 0,
    // negative values act as 0. Example: own z-index 2 under a parent with 5 gives 5.
    int iMax = 0;
    for(UIElement* pUp = pElement; pUp; pUp = pUp->getParentElement())
        iMax = std::max(iMax, readZIndex(pUp));
    return iMax;
}

UIElement* UIPlane::getTopmostShownElementAt(float fX, float fY, bool bGlide)
{
    UIElement* pBest = nullptr;
    int iBestZ = 0;
    // Layers are walked from last shown to first. A candidate replaces the best only with a
    // strictly higher effective z-index, so on a tie the layer later in myShownLayers wins. The
    // !pBest test lets the first hit count even at z-index 0.
    for(auto it = myShownLayers.rbegin(); it != myShownLayers.rend(); ++it)
    {
        UIElement* pCandidate = getElementInLayerAt(fX, fY, it->c_str(), bGlide);
        if(!pCandidate)
            continue;
        int iZ = getEffectiveZIndex(pCandidate);
        if(!pBest || iZ > iBestZ)
        {
            pBest = pCandidate;
            iBestZ = iZ;
        }
    }
    return pBest;
}

UIElement* UIPlane::testStageElementAt(UIElement* pElement, float fX, float fY, const char* pcsLayer, bool bGlide)
{
    // A hit needs all of the following: the element is visible, its progress is at least
    // MinShowProgress, it is on the requested layer, and the point lies inside its local box.
    if(!pElement->getIsVisible() || pElement->getStateAnimProgress() < UIElement::MinShowProgress || !queriesLayerIs(pElement, pcsLayer))
        return nullptr;
    if(!pElement->isInsideLocal(fX, fY, false))
        return nullptr;
    if(!pElement->getIsPassthrough())
        return pElement;
    // A passthrough element is hit only through its children.
    return pElement->getChildAtRecursive(fX, fY, true, bGlide);
}

bool UIPlane::getStageHitCandidates(int iZIndex, const std::vector<UIElement*>& rStage, float fX, float fY, UIHitIndex::SCandidates& rOut)
{
    const int iCount = static_cast<int>(rStage.size());
    // Returning false tells getElementInLayerAt to test every element of the stage in order. That
    // happens when plain scanning is forced or when the stage has fewer elements than the index
    // minimum.
    if(UIHitIndex::getIsPlainScanForced() || iCount < UIHitIndex::getMinIndexedItems())
        return false;
    // One index per z-index, created on first use and kept afterwards. It is rebuilt only when the
    // stage's element count or the window size differs from those it was built with.
    std::unique_ptr<UIHitIndex>& pIndex = myStageHitIndexes[iZIndex];
    if(!pIndex)
        pIndex = std::make_unique<UIHitIndex>();
    // Top-level boxes are placed from the window's centre: its size is part
    // of what the index was built from.
    const float fWidth = myWindow ? static_cast<float>(myWindow->getWidth()) : -1.0f;
    // With no window, both sizes are -1 and the centre gets no window offset.
    const float fHeight = myWindow ? static_cast<float>(myWindow->getHeight()) : -1.0f;
    if(!pIndex->getIsCurrent(iCount, fWidth, fHeight))
    {
        pIndex->beginBuild(iCount, fWidth, fHeight);
        for(int i = 0; i < iCount; i++)
        {
            UIElement* pElement = rStage[static_cast<size_t>(i)];
            // Invisible: passed over by the scan (visibility changes are
            // heard of).
            if(!pElement || !pElement->getIsVisible())
                continue;
            VeltoCore::SVector2D svLocal;
            float fScale = 1.0f;
            VeltoCore::SVector2D svSize;
            // The box isInsideLocal tests (no box offset) around the centre
            // getGlobalPosition gives an element without a parent. One that
            // has a parent, or places itself (table cells), is tested always.
            bool bPlain = !pElement->getParentElement() && pElement->getIsHitInsideBox() &&
                          pElement->getParentWindow() == myWindow;
            if(!bPlain || !pElement->getSettledPlacement(svLocal, fScale, svSize, nullptr))
            {
                pIndex->addAlwaysTested(i);
                continue;
            }
            // Example: window 800x600, local position (10,-20), size 100x50, scale 2. The centre
            // is (410,280) and the half extents are (100,50), giving the box (310,230)-(510,330).
            float fCenterX = svLocal.x + (myWindow ? fWidth * 0.5f : 0.0f);
            float fCenterY = svLocal.y + (myWindow ? fHeight * 0.5f : 0.0f);
            float fHalfWidth = svSize.x * fScale * 0.5f;
            float fHalfHeight = svSize.y * fScale * 0.5f;
            pIndex->addBox(i, fCenterX - fHalfWidth, fCenterY - fHalfHeight, fCenterX + fHalfWidth, fCenterY + fHalfHeight);
        }
        pIndex->finishBuild();
    }
    // The tolerance grows with the magnitude of the coordinates, computed as |x|+|y|.
    return pIndex->query(fX, fY, UIHitIndex::toleranceAt(std::fabs(fX) + std::fabs(fY)), rOut);
}

UIElement* UIPlane::getElementInLayerAt(float fX, float fY, const char* pcsLayer, bool bGlide)
{
    if(!pcsLayer)
        return nullptr;
    // Stages are tried from the highest key down, and the first hit returned wins. A lower stage
    // is reached only when no element of a higher stage was hit.
    for(auto itStage = myElementStages.rbegin(); itStage != myElementStages.rend(); ++itStage)
    {
        const auto& pStage = itStage->second;
        if(!pStage)
            continue;
        // A stage of many elements: only those whose box may hold the point
        // are tested, in the stage's order, as the scan below tests them.
        UIHitIndex::SCandidates candidates;
        if(getStageHitCandidates(itStage->first, *pStage, fX, fY, candidates))
        {
            for(int k = 0; k < candidates.myCount; k++)
            {
                size_t iItem = static_cast<size_t>(candidates.myItems[k]);
                // A candidate index beyond the stage's current size ends the walk over this
                // stage's candidates.
                if(iItem >= pStage->size())
                    break;
                if(UIElement* pHit = testStageElementAt((*pStage)[iItem], fX, fY, pcsLayer, bGlide))
                    return pHit;
            }
            // When the index answered, the plain scan of this stage is skipped, even if no
            // candidate was hit.
            continue;
        }
        for(UIElement* pElement : *pStage)
            if(UIElement* pHit = testStageElementAt(pElement, fX, fY, pcsLayer, bGlide))
                return pHit;
    }
    return nullptr;
}

UIElement* UIPlane::getFinalChildAtCoords(float fX, float fY, UIElement* pElement, bool bChildrenOnly, bool bIntoCells)
{
    if(!pElement)
        return nullptr;
    // The element itself is returned when no child is hit at the point; a null element gives
    // nullptr.
    UIElement* pHit = pElement->getChildAtRecursive(fX, fY, bChildrenOnly, bIntoCells);
    return pHit ? pHit : pElement;
}

UIElement* UIPlane::testShownDropdownsRecursive(const VeltoCore::SVector2D& svPoint, bool bChildrenOnly, bool bIntoCells)
{
    // Nothing anywhere can be a shown dropdown part: no need to walk every
    // element on every pointer move.
    if(UIElement::getNumDropdownParts() == 0 && !theIsDropdownWalkForced)
        return nullptr;
    // Same stage order and filters as the hit scan, but without a layer test: a dropdown on any
    // layer can take the point.
    for(auto itStage = myElementStages.rbegin(); itStage != myElementStages.rend(); ++itStage)
    {
        const auto& pStage = itStage->second;
        if(!pStage)
            continue;
        for(UIElement* pElement : *pStage)
        {
            if(!pElement->getIsVisible() || pElement->getStateAnimProgress() < UIElement::MinShowProgress)
                continue;
            if(UIElement* pHit = pElement->testShownDropdownsRecursive(svPoint, bChildrenOnly, bIntoCells))
                return pHit;
        }
    }
    return nullptr;
}

UIElement* UIPlane::getElementWithDefaultActionChild() const
{
    // The last top-level element in the vector that is enabled, fully shown and names a default
    // accept child is returned.
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && (*it)->getIsEnabled() && (*it)->getIsFullyShown() && !(*it)->getDefaultAcceptChildId().empty())
            return *it;
    return nullptr;
}

UIElement* UIPlane::getElementWithDefaultCancelChild() const
{
    // Same search as above but for a default cancel child, so the two may return different
    // elements.
    for(auto it = myTopLevelElements.rbegin(); it != myTopLevelElements.rend(); ++it)
        if(*it && (*it)->getIsEnabled() && (*it)->getIsFullyShown() && !(*it)->getDefaultCancelChildId().empty())
            return *it;
    return nullptr;
}

} // namespace VeltoUI
