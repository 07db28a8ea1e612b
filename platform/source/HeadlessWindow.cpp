/*
 * Gives a window that draws into an offscreen GL context held in myContext, with a position fixed
 * at construction and a pixel size equal to its point size times a density. create and
 * resizeContent convert points to pixels, make the context current, and size it. Only when that
 * works do they record both sizes through setSizes. The Native hooks are what the base window
 * calls once the context lock is held. Swapping only flushes, and bringing the window to the front
 * just tells the backend its id.
 */
#include "Platform/HeadlessWindow.h"

#include "Platform/HeadlessBackend.h"
#include "Platform/ImageDecoder.h"

#include "VeltoCore/Logger.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Platform
{

HeadlessWindow::HeadlessWindow(uint32_t iId, const SNativeWindowParms& rParms, HeadlessBackend& rBackend, int iLeft,
                               int iTop, float fDensity)
    : NativeWindow(iId, rParms, true), myBackend(rBackend), myLeft(iLeft), myTop(iTop), myDensity(fDensity)
{
}

HeadlessWindow::~HeadlessWindow()
{
    // Stopped while myContext is still alive; the base destructor's stop runs only after the
    // members are gone.
    getDisplayLink().stop();
}

int HeadlessWindow::toPixels(int iPoints) const
{
    // Rounds to the nearest pixel and clamps it to the range 1 to g_iMaxImageDimension. For
    // example, 100 points at density 1.5 gives 150, and 1 point at 0.25 rounds to 0 and becomes 1.
    long lPixels = std::lround(static_cast<double>(iPoints) * myDensity);
    return static_cast<int>(std::clamp<long>(lPixels, 1, g_iMaxImageDimension));
}

bool HeadlessWindow::create()
{
    int iWidth = 0;
    int iHeight = 0;
    getSize(iWidth, iHeight);
    int iPixelWidth = toPixels(iWidth);
    int iPixelHeight = toPixels(iHeight);
    GLContextLock& rLock = getContextLock();
    lockUnsharedContext();
    bool bCreated = myContext.create(iPixelWidth, iPixelHeight);
    if(bCreated)
        rLock.noteMadeCurrent(); // create leaves it current; the unlock releases it
    // Unlocked whether or not creation worked; the noteMadeCurrent above decides whether the
    // unlock also releases the context.
    rLock.unlock();
    if(!bCreated)
        return false;
    setSizes(iWidth, iHeight, iPixelWidth, iPixelHeight);
    return true;
}

bool HeadlessWindow::resizeContent(int iWidth, int iHeight)
{
    // Sides below 1 are raised to 1 before conversion, so the context is never asked for an empty
    // surface.
    iWidth = std::max(iWidth, 1);
    iHeight = std::max(iHeight, 1);
    int iPixelWidth = toPixels(iWidth);
    int iPixelHeight = toPixels(iHeight);
    ContextGuard guard(*this);
    // On failure the recorded sizes are left as they were.
    if(!guard.isCurrent() || !myContext.resize(iPixelWidth, iPixelHeight))
        return false;
    setSizes(iWidth, iHeight, iPixelWidth, iPixelHeight);
    return true;
}

void HeadlessWindow::bringToFront()
{
    myBackend.setFrontWindow(getId());
}

void HeadlessWindow::getPosition(int& rX, int& rY) const
{
    rX = myLeft;
    rY = myTop;
}

bool HeadlessWindow::makeCurrentNative()
{
    return myContext.makeCurrent();
}

void HeadlessWindow::releaseCurrentNative()
{
    myContext.releaseCurrent();
}

void HeadlessWindow::swapNative()
{
    // The frame stays in the framebuffer object; finishing it is all there
    // is to show.
    glFlush();
}

// The interval is ignored and success is reported, since there is no display to pace.
bool HeadlessWindow::setSwapIntervalNative(int)
{
    return true;
}

bool HeadlessWindow::readPixelsNative(SImageRGBA& rImage)
{
    return myContext.readPixels(rImage);
}

void HeadlessWindow::destroyNative()
{
    myContext.destroy();
}

} // namespace Platform
