#include "ExampleWindowFactory.h"

#include "ExampleWindow.h"

#include "App/PropertyRegistry.h"

namespace VeltoExample
{

VeltoUI::Window* ExampleWindowFactory::allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow)
{
    // The toolkit's colour-picker window needs none of the example's pages,
    // frame counting or screenshots.
    if(iCollectionId == VeltoUI::ResourceColorPicker)
        return new VeltoUI::Window(iWidth, iHeight, bIsMainWindow);
    return new ExampleWindow(iWidth, iHeight, bIsMainWindow, myOptions, myState);
}

} // namespace VeltoExample
