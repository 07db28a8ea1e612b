#pragma once
// What a native window tells its owner. The host layer's window controller
// implements it; every call comes on the main thread, from the event loop
// (or, for window changes, from inside a mouse tracking loop), with no lock
// of the platform layer held. Methods not overridden ignore the event.

#include "Platform/SKeyEvent.h"
#include "Platform/SMouseEvent.h"

namespace Platform
{

class INativeWindowHandler
{
public:
    virtual ~INativeWindowHandler() = default;

    virtual void onKeyDown(const SKeyEvent&) {}
    virtual void onKeyUp(const SKeyEvent&) {}
    // Text typed, in UTF-8, after the keyboard layout and any input method
    // (dead keys, compose): "é", "ß", "с". Comes after the key-down that
    // produced it; keys that type nothing (arrows, Ctrl+C) give none.
    virtual void onTextInput(const char* /*pcsUtf8*/) {}

    virtual void onMouseDown(const SMouseEvent&) {}
    virtual void onMouseUp(const SMouseEvent&) {}
    virtual void onMouseDrag(const SMouseEvent&) {}
    virtual void onMouseMove(const SMouseEvent&) {}
    virtual void onMouseWheel(const SMouseEvent&) {}
    virtual void onMouseEnter(const SMouseEvent&) {}
    virtual void onMouseLeave(const SMouseEvent&) {}

    // The content changed size: points and framebuffer pixels.
    virtual void onResize(int /*iWidth*/, int /*iHeight*/, int /*iPixelWidth*/, int /*iPixelHeight*/) {}
    // The window became the one that receives keys (or stopped being it).
    virtual void onFocusGained() {}
    virtual void onFocusLost() {}
    // The content was uncovered and needs drawing (useful while the display
    // link is stopped).
    virtual void onExposed() {}

    // The window is closing: the last call the handler receives. The display
    // link may still run; the handler stops it (DisplayLink::stop) before it
    // frees what the link's callback uses. After this returns the platform
    // stops the link, destroys the GL context and the native window, and the
    // NativeWindow pointer becomes invalid.
    virtual void onClose() {}
};

} // namespace Platform
