#pragma once
// Ties one native window to its framework Window: it obtains the Window from
// the application's window factory, loads the graphics collections into the
// window's texture manager, builds the plane, runs the frame loop's ticks and
// renders for the view, and deletes the Window when the native window goes.
// Its entry in the registry of native windows (TWindowManager of
// SMacFormWrapper) lives as long as it does.
//
// Threads: made, used for window changes and deleted on the main thread;
// drawView runs on the display-link thread. The Window is touched only under
// the global lock, and GL work holds the window's context lock first.

#include <vector>

#include "Platform/SKeyEvent.h"
#include "Platform/SMouseEvent.h"
#include "osx/FrameLoopTimer.h"
#include "osx/MouseButtonType.h"
#include "osx/STouchInfo.h"

namespace Platform
{
class NativeWindow;
} // namespace Platform

namespace VeltoUI
{

class BaseGLView;
class Window;
struct SMacFormWrapper;

class BaseWindowController
{
public:
    // Registers the controller in the registry of native windows (as its
    // main entry when bIsMainWindow) and starts the view's animation (which
    // waits for prepareOpenGL).
    BaseWindowController(BaseGLView* pView, Platform::NativeWindow* pNativeWindow, bool bIsMainWindow);
    // Leaves the registry, stops the view's link, shuts the view down, stops
    // being the native window's delegate and deletes the Window.
    ~BaseWindowController();
    BaseWindowController(const BaseWindowController&) = delete;
    BaseWindowController& operator=(const BaseWindowController&) = delete;

    // Makes the Window at the view's size (points) and builds it: graphics
    // collections into its texture manager, then its plane and first layer.
    // The window's context is current and locked, then the global lock is
    // held. Null when the factory gives no window.
    Window* createAndInitVeltoWindow(int iCollectionId, bool bIsMainWindow, const char* pcsMainMenuElemId, const char* pcsWindowTitle,
                                     const char* pcsInitLayerToShow);

    Platform::NativeWindow* getNativeWindow() const { return myMacWindow; }
    Window* getWindow() const { return myWindow; }
    BaseGLView* getView() const { return myView; }
    SMacFormWrapper* getFormWrapper() const { return myFormWrapper; }
    // Deletes the Window (context lock, then global lock).
    void deleteWindow();

    // The native window became the one with the keyboard.
    void windowDidBecomeKey();

    // One display-link frame under the global lock: the idle test, the ticks,
    // then the render when one is due and something is active (see
    // FrameLoopTimer::runFrameAndDecide; the main window's frames spend the
    // activity, so a window where nothing changes renders nothing while its
    // ticks go on). True when a frame was drawn (the view then swaps).
    bool drawView();
    // The ticks of one frame; the render time or -1 (see FrameLoopTimer).
    // 0 without a window.
    double gameRunFrame(Window* pWindow);
    const FrameLoopTimer& getFrameLoopTimer() const { return myFrameTimer; }
    int getNumRenderedFrames() const { return myRenderedFrames; }

    double getLastPenPressure() const { return myLastPenPressure; }

    // ---- Input (main thread) -------------------------------------------
    // Each call translates the event (KeyTranslation.h) and hands it to the
    // Window under the global lock; nothing reaches a Window that is gone.
    // Keys: a modifier key alone arrives as code 0, a press with the
    // modifiers now held, a release with those this event let go of.
    bool keyDown(const Platform::SKeyEvent& rEvent);
    bool keyUp(const Platform::SKeyEvent& rEvent);
    bool keyDownCommon(const Platform::SKeyEvent& rEvent);
    bool keyUpCommon(const Platform::SKeyEvent& rEvent);
    // The main menu's item with the key as its key equivalent is chosen;
    // false when none has it.
    static bool performMenuKeyEquivalent(int iKey, bool bCommand, bool bAlt, bool bShift);
    // A press: the touch-down and a move to the press point, then the
    // tracking loop that takes the drags, keys, wheel turns and the release
    // itself. The loop also ends when the window is asked to close, the
    // application quits or (headless) no event is queued; a release that
    // comes later arrives through mouseUp.
    void mouseDown(const Platform::SMouseEvent& rEvent, MouseButtonType eButton);
    void mouseDownDel(const Platform::SMouseEvent& rEvent, MouseButtonType eButton);
    void mouseUp(const Platform::SMouseEvent& rEvent, MouseButtonType eButton);
    void mouseDragged(const Platform::SMouseEvent& rEvent);
    void mouseMoved(const Platform::SMouseEvent& rEvent);
    // The pointer entered the view: tooltips may show again.
    void mouseEntered();
    // The pointer left: a release far outside, tooltips off, the window's
    // leave, and a glide far outside so nothing stays hovered.
    void mouseExited();
    void scrollWheel(const Platform::SMouseEvent& rEvent);
    // The cores, in window pixels.
    void mouseDraggedCore(float fWindowX, float fWindowY);
    void mouseMovedCore(float fWindowX, float fWindowY);
    void mouseUpCore(float fWindowX, float fWindowY, MouseButtonType eButton);
    // True while a press's tracking loop runs.
    bool getIsTracking() const { return myIsTracking; }

private:
    // The main window's menu: the application menu with the quit item, the
    // mirror of the menu element, and that element shown as the window's
    // menu bar.
    void setUpMainMenu(const char* pcsMenuElemId, const char* pcsAppTitle);
    // One tick of the Window.
    static void tickWindow(Window* pWindow);

    BaseGLView* myView;
    Platform::NativeWindow* myMacWindow;
    Window* myWindow = nullptr;
    std::vector<STouchInfo> myTouches;
    SMacFormWrapper* myFormWrapper = nullptr;
    FrameLoopTimer myFrameTimer;
    double myLastPenPressure = 1.0;
    int myRenderedFrames = 0;
    bool myIsTracking = false;
};

} // namespace VeltoUI
