#pragma once
// The application's event loop and the entry to the active backend: what the
// host layer uses in place of NSApplication (run, terminate:,
// performSelectorOnMainThread:) and of the window system.
//
// One backend is active between initialize and shutdown, both called on the
// thread that is the main thread from then on. The main thread runs the loop
// (run, or processEvents passes), creates and closes windows and receives
// their events. post(), quit() and NativeWindow::requestClose() are safe
// from any thread; everything else is for the main thread only (logged and
// refused elsewhere).
//
// Quitting: quit() makes the loop, at its next pass, close every window as
// if each had been asked to close (its handler's onClose runs, its display
// link stops) and then return from run() (processEvents answers false).
// Nothing ends the process.

#include "Platform/IBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

class HeadlessBackend;
class NativeWindow;

// The environment variable that chooses the backend: "sdl2" (the default)
// or "headless".
inline constexpr const char* g_pcsBackendVariable = "VELTOUI_PLATFORM";

class EventLoop
{
public:
    // ---- Start and end ---------------------------------------------------
    // The backend named by pcsName: "sdl2" or "sdl" (any case), "headless";
    // null or empty names the default, SDL2. False for any other name.
    static bool parseBackendName(const char* pcsName, BackendType& rType);
    // Starts the backend. False (logged) when one is already active or the
    // backend cannot start (no display for SDL2, for instance).
    static bool initialize(BackendType eType);
    // initialize with the backend that VELTOUI_PLATFORM names; an unknown
    // name is logged and gives SDL2.
    static bool initializeFromEnvironment();
    // Closes every window, drops posted tasks that have not run and ends the
    // backend. Does nothing when none is active; refused (logged) from inside
    // a window handler's call, which would lose its window under it.
    static void shutdown();
    static bool isInitialized();
    static BackendType getBackendType();
    // The active backend; null when none.
    static IBackend* getBackend();
    // The headless backend's test controls; null unless it is active.
    static HeadlessBackend* getHeadlessBackend();
    // Counts initialisations, so that handles made by an earlier backend
    // (cursors) are recognised as stale.
    static unsigned getGeneration();
    static bool isMainThread();

    // ---- The loop --------------------------------------------------------
    // Runs passes until quit() is handled; returns true then. False at once
    // when called off the main thread or without a backend.
    static bool run();
    // One pass: runs posted tasks, waits up to dMaxWaitSeconds (negative: no
    // limit) for events when there is nothing to do, hands events to the
    // windows' handlers and closes the windows asked to close. False once a
    // quit has been handled in this pass (or without a backend).
    static bool processEvents(double dMaxWaitSeconds = 0.0);
    // Main thread: whether input waits to be handed to the windows, taken
    // from the backend already or, headless, injected and not taken yet.
    static bool hasPendingEvents();
    // Any thread: fnTask runs on the main thread in a later pass, after the
    // tasks posted before it. Tasks still queued at shutdown never run.
    static void post(std::function<void()> fnTask);
    // Any thread: ends the loop at its next pass (see above).
    static void quit();
    static bool isQuitRequested();
    // The modifier keys held now (ModifierType bits; Caps Lock and Num Lock
    // when they are on); 0 without a backend. Main thread.
    static uint32_t getModifierState();

    // ---- Windows and screens ---------------------------------------------
    // Opens a window (shown, not yet handled: set its handler and display
    // link callback next). Null (logged) on failure.
    static NativeWindow* createWindow(const SNativeWindowParms& rParms);
    // The open window with that id; null when none.
    static NativeWindow* findWindow(uint32_t iId);
    // The open windows, oldest first.
    static std::vector<NativeWindow*> getWindows();
    // The main screen, or the screen the window is on; false with rScreen
    // invalid (empty) when there is no screen.
    static bool getMainScreen(SScreenInfo& rScreen);
    static bool getScreenOfWindow(const NativeWindow& rWindow, SScreenInfo& rScreen);

    // ---- Main menu (main thread) -------------------------------------------
    // The backend's main menu; null without a backend or before one is set.
    static NativeMenu* getMainMenu();
    // Installs the main menu (replacing the old one); nothing without a
    // backend.
    static void setMainMenu(std::unique_ptr<NativeMenu> pMenu);
    static void setMenuActionTarget(INativeMenuActionTarget* pTarget);
    static INativeMenuActionTarget* getMenuActionTarget();
    // Chooses the item as a user would (its action goes to the target).
    static bool chooseMenuItem(SNativeMenuItem& rItem);
    // Chooses the enabled main-menu item whose key equivalent is the key
    // with the mask (MenuKeyMaskType bits); false when none matches.
    static bool performKeyEquivalent(const std::string& strKey, uint32_t iMask);

private:
    friend class NativeWindow;

    static bool checkMainThread(const char* pcsWhat);
    static bool waitForTrackingEvent(NativeWindow& rWindow, SInputEvent& rEvent);
    // Closes now, or once no handler call of the window is on the stack.
    static void closeWindow(uint32_t iId);
    static void closeWindowNow(NativeWindow& rWindow);
    static void closeDeferredWindows();
    static void dispatchPending();
    static void dispatchEvent(const SInputEvent& rEvent);
    static void handleQuit();
};

} // namespace Platform
