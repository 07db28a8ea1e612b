#pragma once
// The host's part in a drag: told of moves and offered the drop that neither
// the plane nor an element took. The drag-and-drop manager owns it.

#include <vector>

#include "osx/STouchInfo.h"

namespace VeltoUI
{

class UIElement;
class Window;

class IDragDropHandler
{
public:
    virtual ~IDragDropHandler() = default;
    virtual void onDragMove(Window* pWindow, std::vector<STouchInfo>& vecTouches, UIElement* pDragged) = 0;
    // True when it took the drop.
    virtual bool onDragDrop(Window* pWindow, std::vector<STouchInfo>& vecTouches, UIElement* pDragged, UIElement* pTarget) = 0;
};

} // namespace VeltoUI
