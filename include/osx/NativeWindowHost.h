#pragma once
// Opening native windows for framework windows and the host's entry points.
// Main thread only, except where a comment says otherwise.

#include "osx/SWindowParms.h"

namespace Platform
{
class NativeWindow;
} // namespace Platform

namespace VeltoUI
{

class BaseWindowController;
class Window;

// The host layer's part of VeltoUI::initialize, run first. Nothing needs
// starting here: the host program starts the platform layer itself
// (Platform::EventLoop::initialize or initializeFromEnvironment).
void initializeOSSpecific();

// Opens the main window at the default size, centred, with an empty plane,
// no first layer and no mirrored menu, and brings it to the front.
void run();
// Opens the main window from the parameters and brings it to the front.
void run(const SWindowParms& rParms);

// Builds the native window with its view and controller at the placement
// (top-left of the content in points from the top-left of the usable area),
// makes and builds the Window, attaches it to its parent and brings it to the
// front. Null (logged) when no native window can be made; a window the
// factory refuses closes again.
Platform::NativeWindow* openNewWindowNative(int iX, int iY, int iWidth, int iHeight, Platform::NativeWindow* pParent, int iCollectionId,
                                            bool bIsThinFrame, bool bIsFixedSize, int iMinWidth, int iMinHeight, const char* pcsTitle,
                                            bool bIsMainWindow, const char* pcsMainMenuElemId, const char* pcsInitLayer);

// The controller showing a Window; null when none does. Any thread, under
// the global lock.
BaseWindowController* findFormByWindow(const Window* pWindow);

// Tells every open Window its current size again (each with its context
// locked and current, then under the global lock).
void refreshSizeOnAllWindows();

// Asks the native window of a Window to close on a later pass of the main
// loop (any thread, under the global lock). A second request, or a Window
// without a native window, only logs. True when a close was requested.
bool gCloseWindow(Window* pWindow);
// The title of the Window's native window (UTF-8); nothing without one.
void gSetWindowTitle(Window* pWindow, const char* pcsTitle);
// Raises the Window's native window; nothing without one. Main thread.
void gBringWindowToFront(Window* pWindow);
// A point of the Window (pixels from its top-left) in global screen points;
// the input unchanged without a native window. Main thread.
void gConvertWindowCoordsToScreenCoords(Window* pWindow, float fX, float fY, float& rScreenX, float& rScreenY);

} // namespace VeltoUI
