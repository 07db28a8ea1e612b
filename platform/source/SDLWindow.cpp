/*
 * Wraps one SDL window and its OpenGL context as a NativeWindow. The base class drives it through
 * the Native hooks, which make the context current or release it, swap, set the swap interval,
 * read back the frame and destroy both SDL objects. GLCurrentContext is told, by serial, which
 * context is current on the thread each time that changes. updateSizes caches sizes in the base
 * class, and getPointScale derives the point-to-pixel ratio from them.
 */
#include "Platform/SDLWindow.h"

#include "Platform/FramebufferReader.h"
#include "Platform/GLCurrentContext.h"

#include "VeltoCore/Logger.h"

#include <SDL.h>

#include <GL/gl.h>

namespace Platform
{

SDLWindow::SDLWindow(uint32_t iId, const SNativeWindowParms& rParms, SDL_Window* pWindow, void* pContext)
    : NativeWindow(iId, rParms, false), myWindow(pWindow), myContext(pContext)
{
    // A serial is taken only when there is a context, and it names that context to
    // GLCurrentContext.
    if(myContext)
        myContextSerial = GLCurrentContext::newSerial();
    updateSizes();
    // SDL keeps the current context in per-thread storage that only SDL's
    // own threads free by themselves.
    getDisplayLink().setThreadEndFunction([] { SDL_TLSCleanup(); });
}

SDLWindow::~SDLWindow()
{
    // The display link is stopped first, so it stops using the window before it is torn down; the
    // context lock is held around destroyNative.
    getDisplayLink().stop();
    if(myContext || myWindow)
    {
        lockContext();
        destroyNative();
        getContextLock().noteReleased();
        unlockContext();
    }
}

void SDLWindow::updateSizes()
{
    if(!myWindow)
        return;
    int iWidth = 0;
    int iHeight = 0;
    int iPixelWidth = 0;
    int iPixelHeight = 0;
    SDL_GetWindowSize(myWindow, &iWidth, &iHeight);
    SDL_GL_GetDrawableSize(myWindow, &iPixelWidth, &iPixelHeight);
    if(iPixelWidth <= 0 || iPixelHeight <= 0)
    {
        // When SDL reports no drawable size, pixel size equals point size, which gives a scale of
        // 1.
        iPixelWidth = iWidth;
        iPixelHeight = iHeight;
    }
    setSizes(iWidth, iHeight, iPixelWidth, iPixelHeight);
}

void SDLWindow::getPointScale(float& rScaleX, float& rScaleY) const
{
    int iWidth = 0;
    int iHeight = 0;
    int iPixelWidth = 0;
    int iPixelHeight = 0;
    getSize(iWidth, iHeight);
    getPixelSize(iPixelWidth, iPixelHeight);
    // Example: 800 points wide with 1600 pixels gives 2.0, and a zero width gives 1.
    rScaleX = iWidth > 0 ? static_cast<float>(iPixelWidth) / static_cast<float>(iWidth) : 1.0f;
    rScaleY = iHeight > 0 ? static_cast<float>(iPixelHeight) / static_cast<float>(iHeight) : 1.0f;
}

void SDLWindow::bringToFront()
{
    if(myWindow)
        SDL_RaiseWindow(myWindow);
}

void SDLWindow::getPosition(int& rX, int& rY) const
{
    rX = 0;
    rY = 0;
    if(myWindow)
        SDL_GetWindowPosition(myWindow, &rX, &rY);
}

void SDLWindow::applyTitle()
{
    if(myWindow)
        SDL_SetWindowTitle(myWindow, getTitle().c_str());
}

void SDLWindow::applyMinimumSize()
{
    int iWidth = 0;
    int iHeight = 0;
    getMinimumSize(iWidth, iHeight);
    if(myWindow && iWidth > 0 && iHeight > 0)
        SDL_SetWindowMinimumSize(myWindow, iWidth, iHeight);
}

bool SDLWindow::makeCurrentNative()
{
    if(!myWindow || !myContext)
        return false;
    if(SDL_GL_MakeCurrent(myWindow, static_cast<SDL_GLContext>(myContext)) != 0)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLWindow %u: cannot make the GL context current: %s", getId(),
                               SDL_GetError());
        return false;
    }
    GLCurrentContext::noteCurrent(myContextSerial);
    return true;
}

void SDLWindow::releaseCurrentNative()
{
    // Releases only when this window's context is current on the calling thread, so another
    // window's context is never dropped.
    if(myWindow && myContext && SDL_GL_GetCurrentContext() == myContext)
    {
        SDL_GL_MakeCurrent(myWindow, nullptr);
        GLCurrentContext::noteCurrent(GLCurrentContext::NoContext);
    }
}

void SDLWindow::swapNative()
{
    if(myWindow)
        SDL_GL_SwapWindow(myWindow);
}

bool SDLWindow::setSwapIntervalNative(int iInterval)
{
    // SDL applies the interval to whatever context is current on the calling thread.
    return SDL_GL_SetSwapInterval(iInterval) == 0;
}

bool SDLWindow::readPixelsNative(SImageRGBA& rImage)
{
    int iPixelWidth = 0;
    int iPixelHeight = 0;
    getPixelSize(iPixelWidth, iPixelHeight);
    // Reads the default framebuffer's back buffer at the cached pixel size.
    return FramebufferReader::read(0, GL_BACK, iPixelWidth, iPixelHeight, rImage);
}

void SDLWindow::destroyNative()
{
    if(myContext)
    {
        // The context is released before deletion and its serial is reported destroyed; both
        // pointers are cleared, so a second call does nothing.
        releaseCurrentNative();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(myContext));
        GLCurrentContext::noteDestroyed(myContextSerial);
        myContextSerial = 0;
        myContext = nullptr;
    }
    if(myWindow)
    {
        SDL_DestroyWindow(myWindow);
        myWindow = nullptr;
    }
}

} // namespace Platform
