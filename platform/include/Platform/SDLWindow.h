#pragma once
// A window of the SDL2 backend: an SDL window with a compatibility-profile
// OpenGL context (double buffered, 24-bit depth, 8-bit stencil, no
// multisampling). Its id is SDL's window id. The context is made current on
// whichever thread holds the context lock (GLX lets any thread do so when
// it is current on no other), so the display link thread draws and swaps.

#include "Platform/NativeWindow.h"

struct SDL_Window;

namespace Platform
{

class SDLWindow : public NativeWindow
{
public:
    // Takes ownership of the SDL window and its GL context (not current).
    SDLWindow(uint32_t iId, const SNativeWindowParms& rParms, SDL_Window* pWindow, void* pContext);
    ~SDLWindow() override;

    SDL_Window* getSDLWindow() const { return myWindow; }
    // Reads the content's size from SDL (points and drawable pixels) into
    // the size getters (main thread).
    void updateSizes();
    // Pixels per point horizontally and vertically, for pointer positions.
    void getPointScale(float& rScaleX, float& rScaleY) const;

    void bringToFront() override;
    void getPosition(int& rX, int& rY) const override;

protected:
    void applyTitle() override;
    void applyMinimumSize() override;
    bool makeCurrentNative() override;
    void releaseCurrentNative() override;
    void swapNative() override;
    bool setSwapIntervalNative(int iInterval) override;
    bool readPixelsNative(SImageRGBA& rImage) override;
    void destroyNative() override;

private:
    SDL_Window* myWindow;
    void* myContext;
    // The context among all the process made (GLCurrentContext).
    uint64_t myContextSerial = 0;
};

} // namespace Platform
