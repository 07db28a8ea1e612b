#pragma once
// The process-wide application object. It owns the four tick clocks that time
// every animation and ageing in the toolkit, the element allocator that turns
// element type names into elements, the factory of Window objects and the
// factory of the recent-files menu provider, and three flags that windows read
// every frame.
//
// Clocks (one tick is 1/60 s; all start at 2):
//   0 ClockUniversal  +1 on every main-window tick
//   1 ClockPausable   +1 on a main-window tick while no pausing layer shows
//   2 ClockUi         +1 on every main-window tick; elements tick with it
//   3 ClockHost       never advanced; only loadClocksFrom changes it
// Every read and write of a clock takes the clock mutex, a leaf lock.

#include <atomic>
#include <string>
#include <vector>

#include "VeltoCore/Mutex.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class FormatsManager;
class IMenuContentsProvider;
class IMenuContentsProviderFactory;
class IWindowFactory;
class UIAllocator;
class Window;

enum ClockType : int
{
    ClockUniversal = 0,
    ClockPausable = 1,
    ClockUi = 2,
    ClockHost = 3,
    // No clock; indexes nothing.
    ClockNone = 4,
};

class Application
{
public:
    static constexpr int NumClocks = 4;
    static constexpr long long InitialClockValue = 2;

    // Made on first use. The first call must come from one thread (the host's
    // start-up on the main thread) before any other thread uses it.
    static Application* getInstance();
    virtual ~Application();

    // --- Clocks ---------------------------------------------------------
    // True for 0..3; ClockNone and anything else index no clock. Every reader
    // of a clock index that comes from a file checks it with this.
    static bool getIsValidClock(int iClock) { return iClock >= 0 && iClock < NumClocks; }
    // The clock's current tick; 0 for an index that is not a clock.
    long long getClockValue(ClockType eClock) const;
    // False, and nothing changes, for an index that is not a clock.
    bool setClockValue(ClockType eClock, long long iValue);
    // Every clock back to 2.
    void resetAllClocks();
    // One main-window tick: clock 2, then clock 1 when asked, then clock 0.
    void onTimerTickBegin(bool bAdvanceClock1);
    // Reads saved ticks from a list property: value i ("L" followed by the
    // tick) goes to clock i, for at most four values. Missing values leave
    // their clocks alone. A value with no text, or a number out of range,
    // is logged and leaves its clock alone.
    void loadClocksFrom(const VeltoCore::TResourceItem<int, int>& rItem, int iPropertyId);

    // --- Flags (read by every window once per tick or frame) --------------
    bool getShowFrameRates() const { return myShowFrameRates.load(); }
    void setShowFrameRates(bool bValue) { myShowFrameRates.store(bValue); }
    // While set, the windows' ticks and renders do nothing. The host's flag;
    // the toolkit never sets it.
    bool getIsSuspended() const { return myIsSuspended.load(); }
    void setIsSuspended(bool bValue) { myIsSuspended.store(bValue); }
    // Set by a button while it synthesises a click without a pointer.
    bool getIsSimulatingClick() const { return myIsSimulatingClick.load(); }
    void setIsSimulatingClick(bool bValue) { myIsSimulatingClick.store(bValue); }

    // When true, every window shows its debugging display.
    static bool myIsDebuggingEnabled;

    // --- Factories ------------------------------------------------------
    // Takes ownership of the factory (null allowed) and deletes the old one.
    void setWindowFactory(IWindowFactory* pFactory);
    IWindowFactory* getWindowFactory() const { return myWindowFactory; }
    // The factory's window; null when no factory is installed.
    Window* allocateWindow(int iCollectionId, int iWidth, int iHeight, bool bIsMainWindow);

    // Takes ownership of the factory (null allowed) and deletes the old one.
    void setRecentFilesProviderFactory(IMenuContentsProviderFactory* pFactory);
    // A new provider owned by the caller; null when no factory is set.
    IMenuContentsProvider* allocateRecentFilesProvider();

    // Takes ownership of the allocator, deletes the old one and registers the
    // built-in element types in the new one, so a replacement always knows
    // them; the host registers its own types after this call. Null is refused.
    void setUIAllocator(UIAllocator* pAllocator);
    UIAllocator* getUIAllocator() const { return myUIAllocator; }
    // Registers the built-in element types in the current allocator.
    void registerTypeConstructors();

    // --- Windows --------------------------------------------------------
    // The user activated a native window: broadcast evSwitchedToWindow, release
    // every modifier key, and make the window the registry's current window.
    void onSwitchedTo(Window* pWindow);
    // Drops every loaded collection so that it loads again on next use.
    static void reloadAll();

    // --- File dialogs ---------------------------------------------------
    // The parallel extension and description lists of the open panel: the
    // formats that can be opened, or "*.*" / "All Files" without a manager.
    static void getOpenDialogFilters(FormatsManager* pManager, std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions);
    // The same for the save panel; bExcludeNative leaves out the native format.
    static void getSaveDialogFilters(FormatsManager* pManager, bool bExcludeNative, std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions);

    // --- Native panels (host layer; main thread) ---------------------------
    // The open panel: files, and folders too with bAllowFolders. Extensions
    // (with or without "*." / ".", "*.*" for every file) and descriptions are
    // used when both lists have entries, else the formats manager's openable
    // formats. A chosen folder adds its files (not those of its subfolders),
    // then itself. Paths are the file system's bytes. True when any path came
    // back; rPaths is emptied first.
    static bool showOpenFileDialog(const char* pcsInitialFolder, bool bAllowMultiple, std::vector<std::string>& rPaths,
                                   std::vector<std::string>& rExtensions, std::vector<std::string>& rDescriptions,
                                   FormatsManager* pManager, bool bAllowFolders);
    // The folder panel, starting in the folder part of the given path.
    static bool showOpenFolderDialog(const char* pcsInitialPath, std::vector<std::string>& rPaths);
    // The save panel. rPath proposes the path ("Untitled" when empty) and
    // receives the chosen one. 0: cancelled or nothing chosen; 1: chosen and
    // writable; 2: the place cannot be written (rErrorText says so).
    static int showSaveFileDialog(std::string& rPath, std::string& rErrorText, std::vector<std::string>& rExtensions,
                                  std::vector<std::string>& rDescriptions, FormatsManager* pManager);
    // Asks the user for a colour for the swatch with the name (its id) in
    // the window with the source id, starting from rColor, and returns at
    // once.
    // By default the toolkit's picker window opens (UIPlane::showColorPicker
    // of the main window's plane): it edits the swatch live and hands the
    // accepted colour to the asking window's onAcceptNewColorFromPicker.
    // With the setting PropertySetUseNativeColorPicker true, the platform's
    // colour panel asks instead (zenity on SDL2, the scripted answers when
    // headless): the colour chosen later goes, on the main thread under the
    // global lock, to the swatch (changeColorFromUI) and to the window's
    // onAcceptNewColorFromPicker (nothing when that window is gone);
    // theColorUiElemName says which element asked. The panel shows no
    // alpha: the colour comes back opaque.
    // rImmediate is not written: no colour is known before the user chooses.
    static void getColorFromColorPicker(VeltoCore::TColor<float, 1>& rColor, const char* pcsElemName, long long iSourceWindowId,
                                        VeltoCore::TColor<float, 1>& rImmediate);
    // The element whose colour the native colour panel is choosing.
    static std::string theColorUiElemName;

    // --- Native windows (host layer; main thread) --------------------------
    // Opens a native window for a new Window and returns it (null when none
    // could be made). Sizes and the centre are pixels; they become points by
    // the density factor. A parent with a native window gets the new one as
    // its child. See SWindowPlacement for the place and size.
    static Window* openNewWindow(Window* pParent, int iInitCollection, int iWidth, int iHeight, bool bIsThinFrame, bool bIsFixedSize,
                                 int iMinWidth, int iMinHeight, const char* pcsTitle, int iCenterX, int iCenterY, bool bIsMainWindow,
                                 const char* pcsMainMenuElemId, const char* pcsInitLayer);

    // --- Global lock and quitting (host layer) ---------------------------
    // The process-wide recursive lock around ticks, rendering, input delivery,
    // resizing and collection loading. Taken after a window's GL context lock,
    // never before it.
    static void lockGlobal();
    static void unlockGlobal();
    // Takes the global lock when it is free (or held by this thread); never
    // waits. Threads that must give up while the lock is busy (a thumbnail
    // job that may be cancelled by the lock's holder) use it.
    static bool tryLockGlobal();
    // The GL context lock of the main window, for hosts that draw into it
    // from another thread; taken before the global lock. Nothing without a
    // main window.
    static void lockGlobalDisplay();
    static void unlockGlobalDisplay();
    // Asks the native loop to end: every window closes (display links stop
    // outside the global lock) and the loop's run returns. Safe from any
    // thread and with the global lock held; the caller's lock count stays as
    // it was. Nothing exits the process.
    static void quitApp();

private:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Writers take the mutex, so that a tick advances its clocks together;
    // a reader takes one value, which an atomic gives it without the lock
    // (every element asks several times a frame).
    mutable VeltoCore::Mutex myClockMutex;
    std::atomic<long long> myClocks[NumClocks];

    std::atomic<bool> myShowFrameRates{false};
    std::atomic<bool> myIsSuspended{false};
    std::atomic<bool> myIsSimulatingClick{false};

    IWindowFactory* myWindowFactory = nullptr;
    IMenuContentsProviderFactory* myRecentFilesProviderFactory = nullptr;
    UIAllocator* myUIAllocator = nullptr;

    static Application* theInstance;
};

} // namespace VeltoUI
