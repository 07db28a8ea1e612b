/*
 * A plane bound to a window; its drawing cache is the window's, or null when it has no window.
 */
#include "UI/IPlane.h"

#include "App/Window.h"

namespace VeltoUI
{

IPlane::IPlane(Window* pWindow) : myWindow(pWindow)
{
}

IPlane::~IPlane() = default;

DrawingCache* IPlane::getDrawingCache() const
{
    return myWindow ? myWindow->getDrawingCache() : nullptr;
}

} // namespace VeltoUI
