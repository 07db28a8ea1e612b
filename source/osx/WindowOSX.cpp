// The Window operations that reach its native window, through the host's
// registry of controllers.

#include "App/Window.h"
#include "osx/MacCursorManager.h"
#include "osx/NativeWindowHost.h"

namespace VeltoUI
{

void Window::close()
{
    gCloseWindow(this);
}

void Window::setTitle(const char* pcsTitle)
{
    // A null title is passed on as an empty string, so the host gets "" instead of a null pointer.
    gSetWindowTitle(this, pcsTitle ? pcsTitle : "");
}

void Window::bringWindowToFront()
{
    gBringWindowToFront(this);
}

void Window::convertWindowCoordsToScreenCoords(const VeltoCore::SVector2D& svWindowPoint, VeltoCore::SVector2D& svScreenPoint)
{
    // The outputs start as the window point before the host call fills them in.
    float fScreenX = svWindowPoint.x;
    float fScreenY = svWindowPoint.y;
    gConvertWindowCoordsToScreenCoords(this, svWindowPoint.x, svWindowPoint.y, fScreenX, fScreenY);
    svScreenPoint = VeltoCore::SVector2D(fScreenX, fScreenY);
}

ICursorManager* Window::allocateCursorManager()
{
    return new MacCursorManager();
}

// This frees what allocateCursorManager created with new, so the two must stay paired.
void Window::deallocateCursorManager(ICursorManager* pManager)
{
    delete pManager;
}

} // namespace VeltoUI
