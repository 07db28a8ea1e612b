#pragma once
// The OpenGL view of one native window: it receives the native window's
// events (it is the platform window's handler), runs the display link whose
// frames draw the window, reports size changes to the Window in pixels, and
// hands input and the window's closing to its controller.
//
// Threads: every handler call comes on the main thread; the display link
// calls getFrameForTime on its own thread. Lock order everywhere: the
// window's GL context lock, then the global lock.
//
// Life: made by openNewWindowNative, then prepareOpenGL once the controller
// has its Window; freed by itself at the end of onClose, after its display
// link stopped and its controller was deleted.

#include <atomic>

#include "Platform/INativeWindowHandler.h"

namespace Platform
{
class NativeWindow;
class DisplayLink;
} // namespace Platform

namespace VeltoUI
{

class BaseWindowController;
class Window;

class BaseGLView : public Platform::INativeWindowHandler
{
public:
    explicit BaseGLView(Platform::NativeWindow* pNativeWindow);
    ~BaseGLView() override;
    BaseGLView(const BaseGLView&) = delete;
    BaseGLView& operator=(const BaseGLView&) = delete;

    void setMainController(BaseWindowController* pController) { myMainController = pController; }
    BaseWindowController* getMainController() const { return myMainController; }
    Platform::NativeWindow* getNativeWindow() const { return myNativeWindow; }
    // The controller's Window; null without controller.
    Window* getWindow() const;
    // Deletes the controller's Window.
    void deallocOwnWindow();

    // Once, when the window is ready to draw: swap interval 1, the display
    // link's callback, the Window's GL view at its size, the current pixel
    // size reported, then the link started.
    void prepareOpenGL();
    // Start and stop the display link; nothing before prepareOpenGL.
    void startAnimation();
    void stopAnimation();
    // The display link's callback: one frame.
    int getFrameForTime();
    // One frame: nothing after shutdown; else with the context locked and
    // current, the controller's frame, and a buffer swap when it rendered.
    void drawView();
    // Draws a frame only while the display link is stopped.
    void drawRect();
    // Reports the pixel size to the Window with the context locked and
    // current (its GL view is set up again), under the global lock.
    void reshape();
    // Stops drawing and reshaping for good.
    void onShutdown();
    bool getHasShutdown() const { return myHasShutdown.load(); }
    bool getIsPrepared() const { return myIsPrepared; }

    // ---- Native window events (main thread) --------------------------------
    // Input goes to the controller, which hands it to the Window; a press
    // returns only after its tracking loop ends.
    void onKeyDown(const Platform::SKeyEvent& rEvent) override;
    void onKeyUp(const Platform::SKeyEvent& rEvent) override;
    void onMouseDown(const Platform::SMouseEvent& rEvent) override;
    // A release or drag outside a tracking loop (its loop ended early).
    void onMouseUp(const Platform::SMouseEvent& rEvent) override;
    void onMouseDrag(const Platform::SMouseEvent& rEvent) override;
    void onMouseMove(const Platform::SMouseEvent& rEvent) override;
    void onMouseWheel(const Platform::SMouseEvent& rEvent) override;
    void onMouseEnter(const Platform::SMouseEvent& rEvent) override;
    void onMouseLeave(const Platform::SMouseEvent& rEvent) override;
    void onResize(int iWidth, int iHeight, int iPixelWidth, int iPixelHeight) override;
    void onFocusGained() override;
    void onExposed() override;
    // The window closes: the display link stops (no lock held), the
    // controller goes (its Window deleted under the locks), the other
    // windows are told their sizes, and the view frees itself.
    void onClose() override;

private:
    Platform::DisplayLink& getDisplayLink();
    // reshape; bIsUnshared while the window is still opening (see
    // NativeWindow::lockUnsharedContext).
    void reshapeContent(bool bIsUnshared);

    Platform::NativeWindow* myNativeWindow;
    BaseWindowController* myMainController = nullptr;
    std::atomic<bool> myHasShutdown{false};
    bool myIsPrepared = false;
};

} // namespace VeltoUI
