/*
 * The default factory builds a plain Window of the given size and ignores the collection id.
 */
#include "App/IWindowFactory.h"

#include "App/Window.h"

namespace VeltoUI
{

Window* IWindowFactory::allocateWindow(int /*iCollectionId*/, int iWidth, int iHeight, bool bIsMainWindow)
{
    return new Window(iWidth, iHeight, bIsMainWindow);
}

} // namespace VeltoUI
