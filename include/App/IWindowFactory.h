#pragma once
// Makes the Window object of each native window, so that a host or the Python
// module can use its own Window subclass. The application owns its factory;
// this class is also the default factory, which makes plain Windows.

namespace VeltoUI
{

class Window;

class IWindowFactory
{
public:
    virtual ~IWindowFactory() = default;
    // A new window of the given pixel size; the caller owns it. The
    // collection id is the UI collection the window will show, so that a
    // factory can choose the window class by it; here it is not used.
    virtual Window* allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow);
};

} // namespace VeltoUI
