#include "osx/BaseWindowController.h"

#include <GL/gl.h>

#include "App/Application.h"
#include "App/TWindowManager.h"
#include "App/Window.h"
#include "Platform/NativeWindow.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/DateUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/BaseGLView.h"
#include "osx/SMacFormWrapper.h"

namespace VeltoUI
{

BaseWindowController::BaseWindowController(BaseGLView* pView, Platform::NativeWindow* pNativeWindow, bool bIsMainWindow)
    : myView(pView), myMacWindow(pNativeWindow)
{
    myFormWrapper = new SMacFormWrapper();
    myFormWrapper->myController = this;
    Application::lockGlobal();
    TWindowManager<SMacFormWrapper>::getInstance()->onWindowCreated(myFormWrapper, bIsMainWindow);
    Application::unlockGlobal();
    if(myView)
        myView->startAnimation();
}

BaseWindowController::~BaseWindowController()
{
    Application::lockGlobal();
    TWindowManager<SMacFormWrapper>::getInstance()->onWindowDestroyed(myFormWrapper, true);
    myFormWrapper = nullptr;
    Application::unlockGlobal();
    if(myView)
    {
        // Stopped outside every lock: a frame in progress may need them.
        myView->stopAnimation();
        myView->onShutdown();
        if(myView->getMainController() == this)
            myView->setMainController(nullptr);
    }
    deleteWindow();
}

Window* BaseWindowController::createAndInitVeltoWindow(int iCollectionId, bool bIsMainWindow, const char* /*pcsMainMenuElemId*/,
                                                       const char* /*pcsWindowTitle*/, const char* pcsInitLayerToShow)
{
    int iWidth = 0;
    int iHeight = 0;
    if(myMacWindow)
        myMacWindow->getSize(iWidth, iHeight);

    // Building the window creates textures and fonts: its context is current
    // (context lock first), then the global lock.
    Platform::NativeWindow::ContextGuard guard(*myMacWindow);
    if(!guard.isCurrent())
        VeltoCore::Logger::log(3, "Window controller: no GL context for the new window; its textures load later\n");
    Application::lockGlobal();
    myWindow = Application::getInstance()->allocateWindow(iCollectionId, iWidth, iHeight, bIsMainWindow);
    if(!myWindow)
    {
        Application::unlockGlobal();
        VeltoCore::Logger::log(4, "Window controller: the window factory made no window (collection %d)\n", iCollectionId);
        return nullptr;
    }

    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    for(int iId : pResources->getCollectionsForRole(VeltoCore::CollectionRoleGraphics))
    {
        pResources->ensureCollectionLoaded(iId);
        myWindow->getTextureManager()->initFromCollection(pResources->getCollection(iId), pResources->getCollectionFolder(iId), nullptr);
    }
    myWindow->finishPrelimInit(iCollectionId, pcsInitLayerToShow);
    Application::unlockGlobal();
    return myWindow;
}

void BaseWindowController::deleteWindow()
{
    if(!myWindow)
        return;
    // The Window frees GL objects: its context is current, locked before the
    // global lock. The display link has stopped, so no frame uses it.
    Platform::NativeWindow::ContextGuard guard(*myMacWindow);
    Application::lockGlobal();
    Window* pWindow = myWindow;
    myWindow = nullptr;
    delete pWindow;
    Application::unlockGlobal();
}

void BaseWindowController::windowDidBecomeKey()
{
    VeltoCore::gLog("Window became key\n");
}

bool BaseWindowController::drawView()
{
    Application::lockGlobal();
    const bool bIsIdle = FrameLoopTimer::getIsFrameIdle();
    const double dRenderTime = gameRunFrame(myWindow);
    bool bDidRender = false;
    if(myWindow && !bIsIdle && dRenderTime > 0.0)
    {
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        myWindow->getDrawingCache()->getTextCacher()->setIsEnabled(true);
        myWindow->renderToTexture();
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicsUtils::transformForGlOrtho(static_cast<int>(myWindow->getWidth()), static_cast<int>(myWindow->getHeight()));
        myWindow->setBlendMode(BlendModeNormal);
        myWindow->render();
        ++myRenderedFrames;
        bDidRender = true;
    }
    Application::unlockGlobal();
    return bDidRender;
}

double BaseWindowController::gameRunFrame(Window* pWindow)
{
    if(!pWindow)
        return 0.0;
    return myFrameTimer.runFrame(VeltoCore::DateUtils::getCurrentTime(), [pWindow] {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
    });
}

} // namespace VeltoUI
