#pragma once
// A mouse cursor: one of the system's, or an image with a hot spot. Made and
// shown on the main thread; the cursor is the application's, whatever
// window the pointer is over (as NSCursor's set). A cursor object owns its
// native cursor until it is destroyed; the one shown stays shown only while
// its object lives.

#include "Platform/SImageRGBA.h"
#include "Platform/SystemCursorType.h"

namespace Platform
{

class Cursor
{
public:
    Cursor() = default;
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // A system cursor. False (logged) without a backend or when the system
    // has none of that kind.
    bool createSystem(SystemCursorType eType);
    // An image cursor from RGBA8 pixels, premultiplied (as ImageDecoder
    // gives them) or straight. The hot spot is in image pixels and is moved
    // inside the image when it lies outside. False (logged) for an empty or
    // inconsistent image or without a backend.
    bool createImage(const SImageRGBA& rImage, int iHotX, int iHotY, bool bIsPremultiplied);
    // Frees the native cursor; the object can be made again.
    void destroy();
    bool isValid() const;

    // Shows it (main thread only: logged and ignored elsewhere).
    void show();
    // Whether it is the cursor shown now.
    bool isShown() const;

    bool isImage() const { return myIsImage; }
    SystemCursorType getSystemType() const { return mySystemType; }
    int getHotSpotX() const { return myHotX; }
    int getHotSpotY() const { return myHotY; }

    // Straight alpha from premultiplied: each colour channel becomes
    // round(c * 255 / a), at most 255; fully transparent pixels become 0.
    static void unpremultiply(SImageRGBA& rImage);

private:
    void* myNative = nullptr;
    unsigned myGeneration = 0;
    bool myIsImage = false;
    SystemCursorType mySystemType = SystemCursorArrow;
    int myHotX = 0;
    int myHotY = 0;
};

} // namespace Platform
