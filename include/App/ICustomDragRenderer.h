#pragma once
// Draws a dragged element at the pointer in place of the drag-and-drop
// manager's own drawing. Registered with the manager by element id or type;
// the registrant keeps it alive and unregisters it before it goes.

#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class UIElement;

class ICustomDragRenderer
{
public:
    virtual ~ICustomDragRenderer() = default;
    virtual void render(UIElement* pDragged, VeltoCore::SVector2D svPosition) = 0;
};

} // namespace VeltoUI
