#pragma once
// A window of the headless backend: no window system, only its geometry on
// the virtual screen and a HeadlessGLContext whose framebuffer object is the
// window's content, in pixels (points times the screen's density). Frames
// stay in the framebuffer after swapBuffers, so a test reads the last one at
// any time. Its display link is stepped by hand.

#include "Platform/HeadlessGLContext.h"
#include "Platform/NativeWindow.h"

namespace Platform
{

class HeadlessBackend;

class HeadlessWindow : public NativeWindow
{
public:
    // iLeft and iTop: the content's top-left corner in global points.
    HeadlessWindow(uint32_t iId, const SNativeWindowParms& rParms, HeadlessBackend& rBackend, int iLeft, int iTop,
                   float fDensity);
    ~HeadlessWindow() override;

    // Creates the GL context and framebuffer (main thread). False (logged)
    // without EGL or for a size the framebuffer cannot have.
    bool create();
    // Gives the content a new size in points; the framebuffer follows
    // (its contents are then undefined). Main thread.
    bool resizeContent(int iWidth, int iHeight);
    float getDensity() const { return myDensity; }

    void bringToFront() override;
    void getPosition(int& rX, int& rY) const override;

protected:
    void applyTitle() override {}
    void applyMinimumSize() override {}
    bool makeCurrentNative() override;
    void releaseCurrentNative() override;
    void swapNative() override;
    bool setSwapIntervalNative(int iInterval) override;
    bool readPixelsNative(SImageRGBA& rImage) override;
    void destroyNative() override;

private:
    int toPixels(int iPoints) const;

    HeadlessBackend& myBackend;
    HeadlessGLContext myContext;
    int myLeft;
    int myTop;
    const float myDensity;
};

} // namespace Platform
