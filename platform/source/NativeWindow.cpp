/*
 * Base for platform windows that keeps the shared state: title, sizes in points and pixels,
 * minimum size, parent and close request. It wraps the backend's Native hooks with checks on the
 * context lock and the destroyed flag. Sizes live under mySizeMutex, so other threads can read
 * them while backends update them through setSizes. GL work needs the caller to hold the context
 * lock, and releasing that lock calls releaseCurrentNative.
 */
#include "Platform/NativeWindow.h"

#include "Platform/EventLoop.h"

#include "VeltoCore/Logger.h"

#include <algorithm>


namespace Platform
{

NativeWindow::NativeWindow(uint32_t iId, const SNativeWindowParms& rParms, bool bIsSteppedLink)
    : myId(iId), myTitle(rParms.myTitle), myMinWidth(rParms.myMinWidth), myMinHeight(rParms.myMinHeight),
      myIsFixedSize(rParms.myIsFixedSize), myParent(rParms.myParent), myDisplayLink(bIsSteppedLink)
{
    // Points until the backend knows the pixels.
    myWidth = std::max(rParms.myWidth, 1);
    myHeight = std::max(rParms.myHeight, 1);
    myPixelWidth = myWidth;
    myPixelHeight = myHeight;
    // The minimum size is kept as both sides or neither: 200 x 0 becomes 0 x 0.
    if(myMinWidth <= 0 || myMinHeight <= 0)
    {
        myMinWidth = 0;
        myMinHeight = 0;
    }
    // The lambda captures this, so the lock must not outlive the window.
    myContextLock.setReleaseFunction([this] { releaseCurrentNative(); });
}

NativeWindow::~NativeWindow()
{
    // Backends stop the link in their own destructors, before their context
    // goes; this is the last resort.
    myDisplayLink.stop();
}

void NativeWindow::setTitle(const char* pcsTitle)
{
    if(!pcsTitle)
        return;
    myTitle = pcsTitle;
    applyTitle();
}

void NativeWindow::setMinimumSize(int iWidth, int iHeight)
{
    // Non-positive sizes are ignored, so a minimum once set cannot be cleared here.
    if(iWidth <= 0 || iHeight <= 0)
        return;
    myMinWidth = iWidth;
    myMinHeight = iHeight;
    applyMinimumSize();
}

void NativeWindow::getMinimumSize(int& rWidth, int& rHeight) const
{
    rWidth = myMinWidth;
    rHeight = myMinHeight;
}

void NativeWindow::detachFromParent()
{
    myParent = nullptr;
}

void NativeWindow::getSize(int& rWidth, int& rHeight) const
{
    std::lock_guard<std::mutex> lock(mySizeMutex);
    rWidth = myWidth;
    rHeight = myHeight;
}

void NativeWindow::getPixelSize(int& rWidth, int& rHeight) const
{
    std::lock_guard<std::mutex> lock(mySizeMutex);
    rWidth = myPixelWidth;
    rHeight = myPixelHeight;
}

float NativeWindow::getBackingScale() const
{
    std::lock_guard<std::mutex> lock(mySizeMutex);
    // For example, 800 points at 1600 pixels gives 2.0.
    if(myWidth <= 0 || myPixelWidth <= 0)
        return 1.0f;
    return static_cast<float>(myPixelWidth) / static_cast<float>(myWidth);
}

// All four are set under one lock, so readers never pair points from one resize with pixels from
// another.
void NativeWindow::setSizes(int iWidth, int iHeight, int iPixelWidth, int iPixelHeight)
{
    std::lock_guard<std::mutex> lock(mySizeMutex);
    myWidth = iWidth;
    myHeight = iHeight;
    myPixelWidth = iPixelWidth;
    myPixelHeight = iPixelHeight;
}

void NativeWindow::convertToScreen(float fX, float fY, float& rScreenX, float& rScreenY) const
{
    int iLeft = 0;
    int iTop = 0;
    getPosition(iLeft, iTop);
    // Window position plus local offset, with no scaling.
    rScreenX = static_cast<float>(iLeft) + fX;
    rScreenY = static_cast<float>(iTop) + fY;
}

void NativeWindow::requestClose()
{
    // Only the first request posts a close; later ones return here.
    if(myIsCloseRequested.exchange(true))
        return;
    uint32_t iId = myId;
    // Captures the id rather than this.
    EventLoop::post([iId] { EventLoop::closeWindow(iId); });
}

bool NativeWindow::makeContextCurrent()
{
    if(!myContextLock.isHeldByThisThread())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "NativeWindow %u: makeContextCurrent without holding the context lock", myId);
        return false;
    }
    if(myIsDestroyed || !makeCurrentNative())
        return false;
    // Recorded so that unlocking also releases the context.
    myContextLock.noteMadeCurrent();
    return true;
}

void NativeWindow::swapBuffers()
{
    if(!myContextLock.isHeldByThisThread() || myIsDestroyed)
        return;
    swapNative();
    // Counted only when a swap was actually issued.
    mySwapCount++;
}

bool NativeWindow::setSwapInterval(int iInterval)
{
    if(!myContextLock.isHeldByThisThread() || myIsDestroyed)
        return false;
    return setSwapIntervalNative(iInterval);
}

bool NativeWindow::readPixels(SImageRGBA& rImage)
{
    // Cleared first, so a failure leaves the image empty.
    rImage.clear();
    ContextGuard guard(*this);
    if(!guard.isCurrent())
        return false;
    return readPixelsNative(rImage);
}

bool NativeWindow::waitForTrackingEvent(SInputEvent& rEvent)
{
    return EventLoop::waitForTrackingEvent(*this, rEvent);
}

} // namespace Platform
