/*
 * Wraps a native mouse cursor made by the active backend, either a system shape or an RGBA image
 * with a hot spot. Each cursor records the backend generation that made it. Once EventLoop starts
 * a new backend, the old handle is never passed to the new one, and isValid and isShown report
 * false. A file-scope pair remembers the handle and generation that were last shown.
 */
#include "Platform/Cursor.h"

#include "Platform/EventLoop.h"

#include "VeltoCore/Logger.h"

#include <algorithm>

namespace Platform
{

namespace
{
// The backend that made a cursor, when it is still the active one; cursors
// of an earlier backend are gone with it.
IBackend* cursorBackendFor(unsigned iGeneration)
{
    IBackend* pBackend = EventLoop::getBackend();
    if(!pBackend || EventLoop::getGeneration() != iGeneration)
        return nullptr;
    return pBackend;
}

// The shown cursor: its handle and the backend generation that made it.
void* g_pCursorShown = nullptr;
// Both values are compared because a handle from a newer backend could equal an old one.
unsigned g_iCursorShownGeneration = 0;
} // namespace

Cursor::~Cursor()
{
    destroy();
}

void Cursor::destroy()
{
    if(!myNative)
        return;
    // A handle from an earlier backend, or one left when no backend is active, is only forgotten
    // here and is never passed to the backend.
    if(IBackend* pBackend = cursorBackendFor(myGeneration))
        pBackend->destroyCursor(myNative);
    // Clearing the shown record keeps isShown of a later cursor from matching a freed handle.
    if(g_pCursorShown == myNative && g_iCursorShownGeneration == myGeneration)
        g_pCursorShown = nullptr;
    myNative = nullptr;
    myIsImage = false;
    myHotX = 0;
    myHotY = 0;
}

bool Cursor::isValid() const
{
    return myNative && cursorBackendFor(myGeneration);
}

bool Cursor::createSystem(SystemCursorType eType)
{
    destroy();
    IBackend* pBackend = EventLoop::getBackend();
    // An eType outside 0 to SystemCursorCount - 1 is refused before it reaches the backend.
    if(!pBackend || eType < 0 || eType >= SystemCursorCount)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Cursor: cannot make system cursor %d%s", static_cast<int>(eType),
                               pBackend ? "" : " (no platform backend)");
        return false;
    }
    myNative = pBackend->createSystemCursor(eType);
    if(!myNative)
        return false;
    myGeneration = EventLoop::getGeneration();
    mySystemType = eType;
    return true;
}

bool Cursor::createImage(const SImageRGBA& rImage, int iHotX, int iHotY, bool bIsPremultiplied)
{
    destroy();
    IBackend* pBackend = EventLoop::getBackend();
    // The product is taken in size_t so large dimensions cannot overflow int; a 2 x 3 image needs
    // exactly 24 bytes.
    if(!pBackend || rImage.isEmpty() ||
       rImage.myPixels.size() != static_cast<size_t>(rImage.myWidth) * static_cast<size_t>(rImage.myHeight) * 4)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Cursor: cannot make an image cursor from a %d x %d image%s",
                               rImage.myWidth, rImage.myHeight, pBackend ? "" : " (no platform backend)");
        return false;
    }
    // A hot spot outside the image is clamped and logged: for a 16 x 16 image, (20, -3) becomes
    // (15, 0).
    int iX = std::clamp(iHotX, 0, rImage.myWidth - 1);
    int iY = std::clamp(iHotY, 0, rImage.myHeight - 1);
    if(iX != iHotX || iY != iHotY)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "Cursor: hot spot (%d, %d) lies outside the %d x %d image; using (%d, %d)",
                               iHotX, iHotY, rImage.myWidth, rImage.myHeight, iX, iY);
    // The backend always receives straight alpha; a premultiplied image is converted on a copy,
    // and the caller's image stays untouched.
    if(bIsPremultiplied)
    {
        SImageRGBA straight = rImage;
        unpremultiply(straight);
        myNative = pBackend->createImageCursor(straight, iX, iY);
    }
    else
        myNative = pBackend->createImageCursor(rImage, iX, iY);
    if(!myNative)
        return false;
    myGeneration = EventLoop::getGeneration();
    myIsImage = true;
    myHotX = iX;
    myHotY = iY;
    return true;
}

void Cursor::show()
{
    if(!EventLoop::isMainThread())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Cursor: show() is for the main thread only");
        return;
    }
    IBackend* pBackend = cursorBackendFor(myGeneration);
    if(!myNative || !pBackend)
        return;
    pBackend->showCursor(myNative);
    g_pCursorShown = myNative;
    g_iCursorShownGeneration = myGeneration;
}

bool Cursor::isShown() const
{
    return myNative && g_pCursorShown == myNative && g_iCursorShownGeneration == myGeneration &&
           cursorBackendFor(myGeneration);
}

void Cursor::unpremultiply(SImageRGBA& rImage)
{
    unsigned char* pPixel = rImage.myPixels.data();
    unsigned char* pEnd = pPixel + rImage.myPixels.size();
    for(; pPixel + 4 <= pEnd; pPixel += 4)
    {
        unsigned int iAlpha = pPixel[3];
        if(iAlpha == 255)
            continue;
        for(int iChannel = 0; iChannel < 3; iChannel++)
        {
            // Rounded division back to straight colour. Alpha 128 with channel 64 gives (16320 +
            // 64) / 128 = 128. A channel above its alpha, such as 120 at alpha 100, gives 306 and
            // is capped at 255. Fully transparent pixels become black.
            unsigned int iValue = iAlpha == 0 ? 0 : (pPixel[iChannel] * 255u + iAlpha / 2) / iAlpha;
            pPixel[iChannel] = static_cast<unsigned char>(std::min(iValue, 255u));
        }
    }
}

} // namespace Platform
