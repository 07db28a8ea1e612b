#pragma once
// A window's drag and drop. An element starts being dragged (it decides when,
// from its own pointer handling); the manager dims it, follows the pointer,
// lets the plane and the element under the pointer react while hovering,
// hands the element to a receiver on release (the plane, the element under
// the pointer, else the host's handler), restores it, and draws it at the
// pointer on every frame, or has a registered renderer draw it.
//
// The dragged element's opacity comes back on every way out of a drag; a
// drag that begins while another runs restores the first element before it
// takes the second. Renderers are not owned: unregisterRenderer removes every
// entry of a renderer, so one that unregisters is never called afterwards.
//
// Threads: touch events (main thread) and render (frame-loop thread), both
// under the global lock; no lock of its own.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VeltoCore/SVector2D.h"
#include "osx/STouchInfo.h"

namespace VeltoUI
{

class CachedSequence;
class ICustomDragRenderer;
class IDragDropHandler;
class UIElement;
class Window;

class DragDropManager
{
public:
    explicit DragDropManager(Window* pWindow);
    // Deletes the handler; renderers are not deleted.
    virtual ~DragDropManager();
    DragDropManager(const DragDropManager&) = delete;
    DragDropManager& operator=(const DragDropManager&) = delete;

    bool isDragging() const { return myDraggedElement != nullptr; }
    UIElement* getDraggedElement() const { return myDraggedElement; }
    // Nothing while disabled.
    void beginDrag(UIElement* pElement);
    // The pointer moved during a drag: hover reactions.
    void onTouchMove(std::vector<STouchInfo>& vecTouches);
    // The release: the drop goes to a receiver or is cancelled. True whenever
    // a drag was running.
    bool onTouchUp(std::vector<STouchInfo>& vecTouches);
    // Ends the drag of that element (restoring it); nothing for another.
    void cancelDragFor(UIElement* pElement);
    // Gives the element the saved opacity back; the drag goes on.
    void onDragEnd(UIElement* pElement);
    void render();

    // By element id (PropertyId) and by element type name; a later
    // registration under the same key replaces the earlier one.
    void registerRendererByTypename(const char* pcsName, ICustomDragRenderer* pRenderer);
    void registerRendererByElemType(const char* pcsTypeName, ICustomDragRenderer* pRenderer);
    void unregisterRenderer(ICustomDragRenderer* pRenderer);

    void setIsEnabled(bool bEnabled) { myIsEnabled = bEnabled; }
    bool getIsEnabled() const { return myIsEnabled; }
    // The manager owns the handler (null for none).
    void setDragHandler(IDragDropHandler* pHandler);
    IDragDropHandler* getDragHandler() const { return myDragHandler.get(); }
    const VeltoCore::SVector2D& getCursorPosition() const { return myCursorPos; }

    // The opacity a dragged element is dimmed to.
    static constexpr float DraggedOpacity = 0.5f;

private:
    // The deepest element under the point; null when none.
    UIElement* findTargetAt(float fX, float fY);
    void restoreDragged();

    UIElement* myDraggedElement = nullptr;
    int myDragImageFrame = 0;
    CachedSequence* myDragImageSequence = nullptr;
    VeltoCore::SVector2D myCursorPos{-1.0f, -1.0f};
    // The dragged element's own PropertyOpacity before the drag (whether it
    // had one): restoring writes exactly that back, so a disabled or fading
    // element does not keep its blended opacity.
    float mySavedOpacity = 1.0f;
    bool myHadOwnOpacity = false;
    std::map<std::string, ICustomDragRenderer*> myRenderersByName;
    std::map<std::string, ICustomDragRenderer*> myRenderersByType;
    bool myIsEnabled = true;
    Window* myWindow;
    std::unique_ptr<IDragDropHandler> myDragHandler;
};

} // namespace VeltoUI
