#include "osx/BaseGLView.h"

#include "App/Application.h"
#include "App/Window.h"
#include "Platform/NativeWindow.h"
#include "osx/BaseWindowController.h"
#include "osx/MouseButtonType.h"
#include "osx/NativeWindowHost.h"

namespace VeltoUI
{

BaseGLView::BaseGLView(Platform::NativeWindow* pNativeWindow) : myNativeWindow(pNativeWindow) { }

BaseGLView::~BaseGLView()
{
    // The link's callback points at this view: it must not outlive it.
    if(myNativeWindow)
        getDisplayLink().stop();
    myHasShutdown.store(true);
    onShutdown();
}

Platform::DisplayLink& BaseGLView::getDisplayLink()
{
    return myNativeWindow->getDisplayLink();
}

Window* BaseGLView::getWindow() const
{
    return myMainController ? myMainController->getWindow() : nullptr;
}

void BaseGLView::deallocOwnWindow()
{
    if(myMainController)
        myMainController->deleteWindow();
}

void BaseGLView::prepareOpenGL()
{
    if(myIsPrepared || myHasShutdown.load() || !myNativeWindow)
        return;
    myIsPrepared = true;
    // Until the display link starts, no other thread holds the context.
    {
        Platform::NativeWindow::ContextGuard guard(*myNativeWindow, true);
        if(guard.isCurrent())
            myNativeWindow->setSwapInterval(1);
    }
    getDisplayLink().setCallback([this] { getFrameForTime(); });
    // The first size report sets up the Window's GL view at its pixel size.
    reshapeContent(true);
    getDisplayLink().start();
}

void BaseGLView::startAnimation()
{
    if(myIsPrepared && !getDisplayLink().isRunning())
        getDisplayLink().start();
}

void BaseGLView::stopAnimation()
{
    if(myIsPrepared && getDisplayLink().isRunning())
        getDisplayLink().stop();
}

int BaseGLView::getFrameForTime()
{
    drawView();
    return 0;
}

void BaseGLView::drawView()
{
    if(myHasShutdown.load())
        return;
    Platform::NativeWindow::ContextGuard guard(*myNativeWindow);
    if(!guard.isCurrent() || !myMainController)
        return;
    if(myMainController->drawView())
        myNativeWindow->swapBuffers();
}

void BaseGLView::drawRect()
{
    if(myIsPrepared && !getDisplayLink().isRunning())
        drawView();
}

void BaseGLView::reshape()
{
    reshapeContent(false);
}

void BaseGLView::reshapeContent(bool bIsUnshared)
{
    if(myHasShutdown.load())
        return;
    int iPixelWidth = 0;
    int iPixelHeight = 0;
    myNativeWindow->getPixelSize(iPixelWidth, iPixelHeight);
    Platform::NativeWindow::ContextGuard guard(*myNativeWindow, bIsUnshared);
    // The Window sets its GL view up again: only with its context current.
    if(!guard.isCurrent())
        return;
    Application::lockGlobal();
    if(Window* pWindow = getWindow())
        pWindow->onWindowSizeChanged(iPixelWidth, iPixelHeight);
    Application::unlockGlobal();
}

void BaseGLView::onShutdown()
{
    myHasShutdown.store(true);
}

void BaseGLView::onResize(int /*iWidth*/, int /*iHeight*/, int /*iPixelWidth*/, int /*iPixelHeight*/)
{
    reshape();
}

void BaseGLView::onKeyDown(const Platform::SKeyEvent& rEvent)
{
    if(myMainController)
        myMainController->keyDown(rEvent);
}

void BaseGLView::onKeyUp(const Platform::SKeyEvent& rEvent)
{
    if(myMainController)
        myMainController->keyUp(rEvent);
}

void BaseGLView::onMouseDown(const Platform::SMouseEvent& rEvent)
{
    // Only the left and right buttons press elements.
    if(!myMainController)
        return;
    if(rEvent.myButton == Platform::PointerButtonLeft)
        myMainController->mouseDown(rEvent, MouseButtonLeft);
    else if(rEvent.myButton == Platform::PointerButtonRight)
        myMainController->mouseDown(rEvent, MouseButtonRight);
}

void BaseGLView::onMouseUp(const Platform::SMouseEvent& rEvent)
{
    if(!myMainController)
        return;
    if(rEvent.myButton == Platform::PointerButtonLeft)
        myMainController->mouseUp(rEvent, MouseButtonLeft);
    else if(rEvent.myButton == Platform::PointerButtonRight)
        myMainController->mouseUp(rEvent, MouseButtonRight);
}

void BaseGLView::onMouseDrag(const Platform::SMouseEvent& rEvent)
{
    if(myMainController)
        myMainController->mouseDragged(rEvent);
}

void BaseGLView::onMouseMove(const Platform::SMouseEvent& rEvent)
{
    if(myMainController)
        myMainController->mouseMoved(rEvent);
}

void BaseGLView::onMouseWheel(const Platform::SMouseEvent& rEvent)
{
    if(myMainController)
        myMainController->scrollWheel(rEvent);
}

void BaseGLView::onMouseEnter(const Platform::SMouseEvent& /*rEvent*/)
{
    if(myMainController)
        myMainController->mouseEntered();
}

void BaseGLView::onMouseLeave(const Platform::SMouseEvent& /*rEvent*/)
{
    if(myMainController)
        myMainController->mouseExited();
}

void BaseGLView::onFocusGained()
{
    if(myMainController)
        myMainController->windowDidBecomeKey();
}

void BaseGLView::onExposed()
{
    drawRect();
}

void BaseGLView::onClose()
{
    // No lock is held here, so waiting for a frame in progress is safe.
    stopAnimation();
    BaseWindowController* pController = myMainController;
    myMainController = nullptr;
    delete pController;
    myNativeWindow->setHandler(nullptr);
    myHasShutdown.store(true);
    refreshSizeOnAllWindows();
    // The platform frees the native window after this call; nothing
    // refers to this view any more.
    delete this;
}

} // namespace VeltoUI
