#include "osx/NativeWindowHost.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "App/Application.h"
#include "App/Initialize.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Platform/EventLoop.h"
#include "Platform/NativeWindow.h"
#include "Platform/SScreenInfo.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"
#include "osx/BaseGLView.h"
#include "osx/BaseWindowController.h"
#include "osx/SMacFormWrapper.h"
#include "osx/SWindowPlacement.h"

namespace VeltoUI
{

namespace
{
// The controllers of the registry in ascending id order (main thread).
std::vector<BaseWindowController*> hostAllControllers()
{
    std::vector<BaseWindowController*> vecControllers;
    for(const auto& rEntry : TWindowManager<SMacFormWrapper>::getInstance()->getObjects())
        if(rEntry.second && rEntry.second->myController)
            vecControllers.push_back(rEntry.second->myController);
    return vecControllers;
}

// Runs fnChange on the native window of pWindow, on the main thread, which
// alone may change a native window. The window is looked up under the global
// lock (the registry changes under it when a window opens or closes); from
// another thread the change is posted and finds the window again by its id,
// so a window closed meanwhile is skipped. Nothing without a native window.
void hostApplyToNativeWindow(Window* pWindow, std::function<void(Platform::NativeWindow&)> fnChange)
{
    Application::lockGlobal();
    BaseWindowController* pController = findFormByWindow(pWindow);
    Platform::NativeWindow* pNative = pController ? pController->getNativeWindow() : nullptr;
    if(pNative && Platform::EventLoop::isMainThread())
    {
        // Windows close on the main thread only: this one stays.
        Application::unlockGlobal();
        fnChange(*pNative);
        return;
    }
    const uint32_t iNativeId = pNative ? pNative->getId() : 0;
    Application::unlockGlobal();
    if(!pNative)
        return;
    Platform::EventLoop::post([iNativeId, fnChange] {
        if(Platform::NativeWindow* pStill = Platform::EventLoop::findWindow(iNativeId))
            fnChange(*pStill);
    });
}

// The contexts this thread locked through lockGlobalDisplay, newest last.
std::vector<Platform::NativeWindow*>& hostDisplayLocks()
{
    thread_local std::vector<Platform::NativeWindow*> s_vecLocks;
    return s_vecLocks;
}
} // namespace

void initializeOSSpecific()
{
}

void run()
{
    Application::openNewWindow(nullptr, -1, -1, -1, false, false, -1, -1, nullptr, -1, -1, true, nullptr, nullptr);
}

void run(const SWindowParms& rParms)
{
    Application::openNewWindow(nullptr, rParms.myInitCollectionType, rParms.myWidth, rParms.myHeight, rParms.myIsThinFrame,
                               rParms.myIsFixedSize, rParms.myMinWidth, rParms.myMinHeight, rParms.myTitle.c_str(), rParms.myCenterX,
                               rParms.myCenterY, true, rParms.myMainMenuElementId.c_str(), rParms.myInitLayerToShow.c_str());
}

Window* Application::openNewWindow(Window* pParent, int iInitCollection, int iWidth, int iHeight, bool bIsThinFrame, bool bIsFixedSize,
                                   int iMinWidth, int iMinHeight, const char* pcsTitle, int iCenterX, int iCenterY, bool bIsMainWindow,
                                   const char* pcsMainMenuElemId, const char* pcsInitLayer)
{
    const int iDensity = VeltoCore::getScreenDensityScalingFactor(getMaxScreenScalingFactor());

    Platform::NativeWindow* pParentNative = nullptr;
    if(pParent)
    {
        Application::lockGlobal();
        if(BaseWindowController* pController = findFormByWindow(pParent))
            pParentNative = pController->getNativeWindow();
        Application::unlockGlobal();
    }

    Platform::SScreenInfo screen;
    const bool bHasScreen =
        pParentNative ? Platform::EventLoop::getScreenOfWindow(*pParentNative, screen) : Platform::EventLoop::getMainScreen(screen);
    const float fFrameWidth = bHasScreen && screen.myIsValid ? static_cast<float>(screen.myUsableWidth) : 0.0f;
    const float fFrameHeight = bHasScreen && screen.myIsValid ? static_cast<float>(screen.myUsableHeight) : 0.0f;

    const SWindowPlacement placement =
        SWindowPlacement::compute(iWidth, iHeight, iMinWidth, iMinHeight, iCenterX, iCenterY, iDensity, fFrameWidth, fFrameHeight);
    Platform::NativeWindow* pNative =
        openNewWindowNative(placement.myX, placement.myY, placement.myWidth, placement.myHeight, pParentNative, iInitCollection,
                            bIsThinFrame, bIsFixedSize, placement.myMinWidth, placement.myMinHeight, pcsTitle, bIsMainWindow,
                            pcsMainMenuElemId, pcsInitLayer);
    if(!pNative)
        return nullptr;
    BaseGLView* pView = dynamic_cast<BaseGLView*>(pNative->getHandler());
    return pView ? pView->getWindow() : nullptr;
}

Platform::NativeWindow* openNewWindowNative(int iX, int iY, int iWidth, int iHeight, Platform::NativeWindow* pParent, int iCollectionId,
                                            bool /*bIsThinFrame*/, bool bIsFixedSize, int iMinWidth, int iMinHeight, const char* pcsTitle,
                                            bool bIsMainWindow, const char* pcsMainMenuElemId, const char* pcsInitLayer)
{
    Platform::SNativeWindowParms parms;
    parms.myX = iX;
    parms.myY = iY;
    parms.myWidth = iWidth;
    parms.myHeight = iHeight;
    parms.myIsFixedSize = bIsFixedSize;
    if(iMinWidth > 0 && iMinHeight > 0)
    {
        parms.myMinWidth = iMinWidth;
        parms.myMinHeight = iMinHeight;
    }
    if(pcsTitle)
        parms.myTitle = pcsTitle;
    parms.myParent = pParent;

    Platform::NativeWindow* pNative = Platform::EventLoop::createWindow(parms);
    if(!pNative)
    {
        VeltoCore::Logger::log(4, "Could not open a native window of %d x %d points\n", iWidth, iHeight);
        return nullptr;
    }
    BaseGLView* pView = new BaseGLView(pNative);
    pNative->setHandler(pView);
    BaseWindowController* pController = new BaseWindowController(pView, pNative, bIsMainWindow);
    pView->setMainController(pController);

    if(!pController->createAndInitVeltoWindow(iCollectionId, bIsMainWindow, pcsMainMenuElemId, pcsTitle, pcsInitLayer))
    {
        // The view and controller go with the window's close.
        pNative->requestClose();
        return nullptr;
    }
    pView->prepareOpenGL();
    pNative->bringToFront();
    return pNative;
}

void Application::lockGlobalDisplay()
{
    // The main window is read under the global lock, and its native window
    // lives at least as long as its registry entry (the controller leaves the
    // registry before the platform frees the window). Blocking on the context
    // while holding the global lock would reverse the lock order (a frame
    // holds its context and waits for the global lock), so the context is
    // only tried there; when a frame holds it, both are let go and the whole
    // step is tried again. Callers take this before the global lock, as
    // drawing does.
    //
    // The window locked is remembered per thread, so the unlock releases that
    // one even when the main window changed in between (a locked context is
    // not destroyed: the platform takes the lock before it frees a window).
    for(;;)
    {
        lockGlobal();
        Platform::NativeWindow* pNative = nullptr;
        SMacFormWrapper* pMain = TWindowManager<SMacFormWrapper>::getInstance()->getMainWindow();
        if(pMain && pMain->myController)
            pNative = pMain->myController->getNativeWindow();
        const bool bLocked = !pNative || pNative->tryLockContext();
        unlockGlobal();
        if(bLocked)
        {
            hostDisplayLocks().push_back(pNative);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Application::unlockGlobalDisplay()
{
    std::vector<Platform::NativeWindow*>& rLocks = hostDisplayLocks();
    if(rLocks.empty())
        return;
    Platform::NativeWindow* pNative = rLocks.back();
    rLocks.pop_back();
    if(pNative)
        pNative->unlockContext();
}

BaseWindowController* findFormByWindow(const Window* pWindow)
{
    if(!pWindow)
        return nullptr;
    for(const auto& rEntry : TWindowManager<SMacFormWrapper>::getInstance()->getObjects())
    {
        BaseWindowController* pController = rEntry.second ? rEntry.second->myController : nullptr;
        if(pController && pController->getWindow() == pWindow)
            return pController;
    }
    return nullptr;
}

void refreshSizeOnAllWindows()
{
    for(BaseWindowController* pController : hostAllControllers())
    {
        Platform::NativeWindow* pNative = pController->getNativeWindow();
        if(!pNative)
            continue;
        // The Window sets its GL view up again: its own context first.
        Platform::NativeWindow::ContextGuard guard(*pNative);
        Application::lockGlobal();
        if(Window* pWindow = pController->getWindow())
            pWindow->onWindowSizeChanged(static_cast<int>(pWindow->getWidth()), static_cast<int>(pWindow->getHeight()));
        Application::unlockGlobal();
    }
}

bool gCloseWindow(Window* pWindow)
{
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "gCloseWindow\n");
    if(!pWindow)
        return false;
    if(pWindow->getIsCloseSuppressed())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "gCloseWindow - should close is false\n");
        return false;
    }
    Application::lockGlobal();
    BaseWindowController* pController = findFormByWindow(pWindow);
    Platform::NativeWindow* pNative = pController ? pController->getNativeWindow() : nullptr;
    Application::unlockGlobal();
    if(!pController)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "gCloseWindow - controller not found\n");
        return false;
    }
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "gCloseWindow - pNativeWindow is valid = %s\n", pNative ? "YES" : "NO");
    if(pNative)
    {
        if(pNative->getParent())
        {
            // Detaching is a main-thread call; the close itself is deferred
            // anyway, so the order stays: detach, then close.
            const uint32_t iNativeId = pNative->getId();
            Platform::EventLoop::post([iNativeId] {
                if(Platform::NativeWindow* pStill = Platform::EventLoop::findWindow(iNativeId))
                    pStill->detachFromParent();
            });
        }
        pNative->requestClose();
    }
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "gCloseWindow done\n");
    pWindow->setIsCloseSuppressed(true);
    return true;
}

void gSetWindowTitle(Window* pWindow, const char* pcsTitle)
{
    std::string strTitle(pcsTitle ? pcsTitle : "");
    hostApplyToNativeWindow(pWindow, [strTitle](Platform::NativeWindow& rNative) { rNative.setTitle(strTitle.c_str()); });
}

void gBringWindowToFront(Window* pWindow)
{
    hostApplyToNativeWindow(pWindow, [](Platform::NativeWindow& rNative) { rNative.bringToFront(); });
}

void gConvertWindowCoordsToScreenCoords(Window* pWindow, float fX, float fY, float& rScreenX, float& rScreenY)
{
    rScreenX = fX;
    rScreenY = fY;
    BaseWindowController* pController = findFormByWindow(pWindow);
    Platform::NativeWindow* pNative = pController ? pController->getNativeWindow() : nullptr;
    if(!pNative)
        return;
    const float fScale = pNative->getBackingScale() > 0.0f ? pNative->getBackingScale() : 1.0f;
    pNative->convertToScreen(fX / fScale, fY / fScale, rScreenX, rScreenY);
}

} // namespace VeltoUI
