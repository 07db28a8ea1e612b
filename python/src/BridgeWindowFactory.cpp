#include "BridgeWindowFactory.h"

#include "BridgeWindow.h"
#include "PythonAPIWindow.h"

namespace PyVeltoUI
{

BridgeWindowFactory* BridgeWindowFactory::theInstance = nullptr;

BridgeWindowFactory* BridgeWindowFactory::getInstance()
{
    if(!theInstance)
        theInstance = new BridgeWindowFactory();
    return theInstance;
}

VeltoUI::Window* BridgeWindowFactory::allocateWindow(int /*iCollectionId*/, int iWidth, int iHeight, bool bIsMainWindow)
{
    BridgeWindow* pWindow = new BridgeWindow(iWidth, iHeight, bIsMainWindow);
    if(myPendingWindow)
    {
        // Registering touches Python's map of windows only; no Python object
        // changes here, so the interpreter lock is not needed.
        myPendingWindow->setId(pWindow->getWindowId());
        pWindow->setPyWindowId(pWindow->getWindowId());
    }
    myPendingWindow = nullptr;
    return pWindow;
}

} // namespace PyVeltoUI
