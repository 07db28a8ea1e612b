#pragma once
// What a backend does for the platform layer: the window system's events,
// windows, screens, clipboard, cursors and panels. EventLoop owns the one
// active backend; the host layer reaches its services through EventLoop,
// Clipboard, Cursor and Panels, never through this interface.
//
// Every method runs on the main thread except wake().

#include "Platform/NativeMenu.h"
#include "Platform/SImageRGBA.h"
#include "Platform/SInputEvent.h"
#include "Platform/SNativeWindowParms.h"
#include "Platform/SPanelRequest.h"
#include "Platform/SScreenInfo.h"
#include "Platform/SystemCursorType.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

class NativeWindow;

enum BackendType : int
{
    BackendSDL2 = 0,
    BackendHeadless = 1,
};

class IBackend
{
public:
    virtual ~IBackend() = default;

    virtual BackendType getType() const = 0;
    // Connects to the window system. False (logged) when it cannot.
    virtual bool start() = 0;
    // Ends what the backend started (open panels, the window system); the
    // event loop has closed every window before.
    virtual void finish() = 0;

    // ---- Events ----------------------------------------------------------
    // Any thread: makes a waitForEvents in progress (or the next one) return.
    virtual void wake() = 0;
    // Appends the window system's pending events to rEvents, first waiting
    // up to dMaxWaitSeconds (negative: as long as it takes) until there is
    // one or wake() is called.
    virtual void waitForEvents(double dMaxWaitSeconds, std::deque<SInputEvent>& rEvents) = 0;
    // The modifier keys held now (ModifierType bits), outside any event.
    virtual uint32_t getModifierState() = 0;

    // ---- Windows and screens ---------------------------------------------
    // A new window with its GL context (not current anywhere) and a stopped
    // display link; null (logged) on failure.
    virtual std::unique_ptr<NativeWindow> createWindow(const SNativeWindowParms& rParms) = 0;
    // False with rScreen invalid when there is no screen.
    virtual bool getMainScreen(SScreenInfo& rScreen) = 0;
    virtual bool getScreenOfWindow(const NativeWindow& rWindow, SScreenInfo& rScreen) = 0;

    // ---- Clipboard (plain text, UTF-8 bytes unchanged) -------------------
    virtual bool hasClipboardText() = 0;
    virtual bool getClipboardText(std::string& rText) = 0;
    virtual bool setClipboardText(const std::string& strText) = 0;

    // ---- Cursors ---------------------------------------------------------
    // Native cursor handles; null on failure. Image cursors take straight
    // (not premultiplied) RGBA8 and a hot spot inside the image.
    virtual void* createSystemCursor(SystemCursorType eType) = 0;
    virtual void* createImageCursor(const SImageRGBA& rStraightImage, int iHotX, int iHotY) = 0;
    virtual void destroyCursor(void* pCursor) = 0;
    virtual void showCursor(void* pCursor) = 0;

    // ---- Panels ----------------------------------------------------------
    // Modal open, folder and save panels; rPaths gets the chosen paths.
    virtual PanelResultType runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths) = 0;
    // Shows the colour panel and returns at once; fnChosen runs later on the
    // main thread (posted to the event loop) with the colour the user chose,
    // and never when the user cancels. A new request replaces an open one.
    virtual bool showColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen) = 0;

    // ---- Main menu -------------------------------------------------------
    // The application's main menu as a model (null until one is set) and
    // the target of its items' actions. Neither backend draws it: the
    // toolkit's main window shows the same menu data itself.
    NativeMenu* getMainMenu() const { return myMainMenu.get(); }
    void setMainMenu(std::unique_ptr<NativeMenu> pMenu) { myMainMenu = std::move(pMenu); }
    INativeMenuActionTarget* getMenuActionTarget() const { return myMenuActionTarget; }
    void setMenuActionTarget(INativeMenuActionTarget* pTarget) { myMenuActionTarget = pTarget; }

private:
    std::unique_ptr<NativeMenu> myMainMenu;
    INativeMenuActionTarget* myMenuActionTarget = nullptr;
};

} // namespace Platform
