#pragma once
// The window factory the module installs: it makes BridgeWindows, and binds
// the first one made after create_window to the script's Python window.
// Every other window (a separate colour-picker window, say) is a bridge
// window without a Python object, whose hooks do nothing.

#include "App/IWindowFactory.h"

namespace PythonAPI
{
class Window;
} // namespace PythonAPI

namespace PyVeltoUI
{

class BridgeWindowFactory : public VeltoUI::IWindowFactory
{
public:
    // Made on first use; the application owns it once installed.
    static BridgeWindowFactory* getInstance();
    static bool hasInstance() { return theInstance != nullptr; }

    VeltoUI::Window* allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow) override;
    // The Python window the next window binds to (null: none).
    void setPendingWindow(PythonAPI::Window* pWindow) { myPendingWindow = pWindow; }

private:
    BridgeWindowFactory() = default;

    PythonAPI::Window* myPendingWindow = nullptr;
    static BridgeWindowFactory* theInstance;
};

} // namespace PyVeltoUI
