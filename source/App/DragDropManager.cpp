// A window's drag and drop: following the pointer, the hover and drop
// reactions of the plane, the element under the pointer and the host's
// handler, and drawing the dragged element at the pointer.

#include "App/DragDropManager.h"

#include "App/ICustomDragRenderer.h"
#include "App/IDragDropHandler.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/CachedSequence.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"

namespace VeltoUI
{

namespace
{
// Removes every entry that maps to the renderer, whatever its key. Taking the iterator that erase
// returns keeps the walk valid.
void dragDropEraseRenderer(std::map<std::string, ICustomDragRenderer*>& rMap, ICustomDragRenderer* pRenderer)
{
    for(auto it = rMap.begin(); it != rMap.end();)
    {
        if(it->second == pRenderer)
            it = rMap.erase(it);
        else
            ++it;
    }
}
} // namespace

DragDropManager::DragDropManager(Window* pWindow) : myWindow(pWindow)
{
}

DragDropManager::~DragDropManager() = default;

void DragDropManager::setDragHandler(IDragDropHandler* pHandler)
{
    // The handler becomes held by this manager; reset releases the previous one.
    myDragHandler.reset(pHandler);
}

void DragDropManager::beginDrag(UIElement* pElement)
{
    // Does nothing while disabled or for a null element.
    if(!myIsEnabled || !pElement)
        return;
    // A drag that replaces a running one gives the first element back first.
    if(myDraggedElement && myDraggedElement != pElement)
        restoreDragged();
    myDraggedElement = pElement;
    pElement->onDragDropSelfBegin();
    UIElement* pTop = pElement;
    // The root ancestor is told about the drag as well, unless the dragged element is itself the
    // root.
    while(pTop->getParentElement())
        pTop = pTop->getParentElement();
    if(pTop != pElement)
        pTop->onDragDropChildBegin(pElement);
    myDragImageFrame = 0;
    // The frame index starts at 0 and is passed so the element can pick the frame of its drag
    // image.
    myDragImageSequence = pElement->getOverrideDragRenderSeq(myDragImageFrame);
    // The manager remembers whether the element had its own opacity, so that onDragEnd can restore
    // that value or remove the property instead of leaving an explicit one.
    myHadOwnOpacity = pElement->doesOwnPropertyExist(PropertyOpacity);
    mySavedOpacity = myHadOwnOpacity ? pElement->getNumProp(PropertyOpacity) : 1.0f;
    pElement->setNumProp(PropertyOpacity, DraggedOpacity);
    pElement->resetEvalCache(true);
    // (-1, -1) means no pointer position yet; render draws nothing until the first move sets a
    // real one.
    myCursorPos = VeltoCore::SVector2D(-1.0f, -1.0f);
}

UIElement* DragDropManager::findTargetAt(float fX, float fY)
{
    UIPlane* pPlane = myWindow ? myWindow->getUIPlane() : nullptr;
    if(!pPlane)
        return nullptr;
    UIElement* pTop = pPlane->getTopmostShownElementAt(fX, fY, false);
    // The hit test first finds the topmost shown element at the point, then its deepest child
    // there.
    return pTop ? pPlane->getFinalChildAtCoords(fX, fY, pTop, false, false) : nullptr;
}

void DragDropManager::onTouchMove(std::vector<STouchInfo>& vecTouches)
{
    if(!myDraggedElement || vecTouches.empty())
        return;
    myCursorPos = VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y);
    UIElement* pTarget = findTargetAt(myCursorPos.x, myCursorPos.y);
    UIPlane* pPlane = myWindow->getUIPlane();
    // The plane gets the hover first. If it does not take it, the element under the pointer gets
    // it, unless that element is the dragged one. In every other unhandled case the host handler's
    // onDragMove runs.
    bool bHandled = pPlane && pPlane->onDragDropHover(myDraggedElement, myCursorPos, pTarget);
    if(pTarget && !bHandled && pTarget != myDraggedElement)
        pTarget->onDragDropHover(myDraggedElement, myCursorPos);
    else if(!bHandled && myDragHandler)
        myDragHandler->onDragMove(myWindow, vecTouches, myDraggedElement);
}

bool DragDropManager::onTouchUp(std::vector<STouchInfo>& vecTouches)
{
    if(!myDraggedElement || vecTouches.empty())
        return false;
    VeltoCore::SVector2D svRelease(vecTouches[0].x, vecTouches[0].y);
    UIElement* pDragged = myDraggedElement;
    UIElement* pTarget = findTargetAt(svRelease.x, svRelease.y);
    UIPlane* pPlane = myWindow->getUIPlane();
    // The plane's drop regions are hit at the release point, like the
    // target: the last move may lie in another region, or there may have
    // been none.
    myCursorPos = svRelease;
    bool bHandled = pPlane && pPlane->receiveDragDrop(pDragged, &myCursorPos, pTarget);
    if(bHandled)
        pDragged->onDragDropFinished(pTarget);
    // Drops are offered in order to the plane, then to the target element (never the dragged
    // element itself), then to the host handler. If the handler declines, the dragged element is
    // told the drop was cancelled.
    bool bTaken = bHandled;
    if(!bHandled && pTarget && pTarget != pDragged && pTarget->receiveDragDrop(pDragged, svRelease))
    {
        pDragged->onDragDropFinished(pTarget);
        bTaken = true;
    }
    if(!bTaken)
    {
        if(!(myDragHandler && myDragHandler->onDragDrop(myWindow, vecTouches, pDragged, pTarget)))
            pDragged->onDragDropCancelled(pTarget);
    }
    // The reactions above may have ended the drag already (cancelDragFor).
    if(myDraggedElement == pDragged)
        restoreDragged();
    // Returns true whenever a drag was in progress, whether or not anything took the drop.
    return true;
}

void DragDropManager::restoreDragged()
{
    if(!myDraggedElement)
        return;
    onDragEnd(myDraggedElement);
    myDraggedElement = nullptr;
    myDragImageSequence = nullptr;
}

void DragDropManager::cancelDragFor(UIElement* pElement)
{
    if(pElement && pElement == myDraggedElement)
        restoreDragged();
}

void DragDropManager::onDragEnd(UIElement* pElement)
{
    if(!pElement)
        return;
    if(myHadOwnOpacity)
        pElement->setNumProp(PropertyOpacity, mySavedOpacity);
    else
        pElement->removeProperty(PropertyOpacity);
    pElement->resetEvalCache(true);
}

void DragDropManager::render()
{
    // Any negative coordinate skips drawing, which covers the (-1, -1) no-position marker.
    if(!myDraggedElement || myCursorPos.x < 0.0f || myCursorPos.y < 0.0f)
        return;
    ICustomDragRenderer* pRenderer = nullptr;
    // A renderer registered under the element's id wins over one registered for its element type
    // name. The type index is range-checked before the name table is indexed.
    auto itName = myRenderersByName.find(myDraggedElement->getId());
    if(itName != myRenderersByName.end())
        pRenderer = itName->second;
    else
    {
        int iType = myDraggedElement->getElemType();
        if(iType >= 0 && iType < UiElemLastType)
        {
            auto itType = myRenderersByType.find(g_pcsUiElemTypes[iType]);
            if(itType != myRenderersByType.end())
                pRenderer = itType->second;
        }
    }
    if(pRenderer)
    {
        pRenderer->render(myDraggedElement, myCursorPos);
        return;
    }
    VeltoCore::SVector2D svLocal;
    float fOpacity = 1.0f;
    myDraggedElement->getLocalPosition(svLocal, &fOpacity, nullptr);
    if(myDragImageSequence)
    {
        // A negative frame index is passed with the frame flag off. The sprite is drawn at the
        // pointer with half the opacity that getLocalPosition reported.
        bool bIsFrame = myDragImageFrame >= 0;
        myDragImageSequence->addSprite(myCursorPos.x, myCursorPos.y, fOpacity * 0.5f, 0.0f, 1.0f, 1.0f, static_cast<float>(myDragImageFrame), true, false,
                                       nullptr, bIsFrame, nullptr);
        return;
    }
    // The offset moves the element's own position onto the pointer. For example, an element at
    // (100, 50) with the pointer at (130, 70) gets the offset (30, 20).
    VeltoCore::SVector2D svOffset(myCursorPos.x - svLocal.x, myCursorPos.y - svLocal.y);
    myDraggedElement->render(svOffset, 1.2f, 1.0f);
}

void DragDropManager::registerRendererByTypename(const char* pcsName, ICustomDragRenderer* pRenderer)
{
    // A null name is ignored, and registering again under the same name replaces the earlier
    // renderer.
    if(pcsName)
        myRenderersByName[pcsName] = pRenderer;
}

void DragDropManager::registerRendererByElemType(const char* pcsTypeName, ICustomDragRenderer* pRenderer)
{
    if(pcsTypeName)
        myRenderersByType[pcsTypeName] = pRenderer;
}

void DragDropManager::unregisterRenderer(ICustomDragRenderer* pRenderer)
{
    dragDropEraseRenderer(myRenderersByName, pRenderer);
    dragDropEraseRenderer(myRenderersByType, pRenderer);
}

} // namespace VeltoUI
