#include "ExampleWindowFactory.h"

#include "ExampleWindow.h"

namespace VeltoExample
{

VeltoUI::Window* ExampleWindowFactory::allocateWindow(int /*iCollectionId*/, int iWidth, int iHeight, bool bIsMainWindow)
{
    return new ExampleWindow(iWidth, iHeight, bIsMainWindow, myOptions, myState);
}

} // namespace VeltoExample
