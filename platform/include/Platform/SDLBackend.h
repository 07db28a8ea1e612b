#pragma once
// The backend for real windows: SDL2's video subsystem (X11 or Wayland),
// zenity for the panels.
//
// Choices made at start: text input is on; closing the last window does not
// quit (the toolkit decides); SIGINT and SIGTERM, which SDL turns into
// SDL_QUIT, do quit the event loop; the screen saver is allowed. Screens
// report density 1 (SDL2 gives no scale for X11 screens); a window's
// backing scale comes from its drawable size where the system has one.

#include "Platform/IBackend.h"
#include "Platform/ZenityPanels.h"

#include <atomic>
#include <cstdint>

union SDL_Event;

namespace Platform
{

class SDLWindow;

class SDLBackend : public IBackend
{
public:
    SDLBackend() = default;
    ~SDLBackend() override;

    BackendType getType() const override { return BackendSDL2; }
    bool start() override;
    void finish() override;
    void wake() override;
    void waitForEvents(double dMaxWaitSeconds, std::deque<SInputEvent>& rEvents) override;
    uint32_t getModifierState() override;
    std::unique_ptr<NativeWindow> createWindow(const SNativeWindowParms& rParms) override;
    bool getMainScreen(SScreenInfo& rScreen) override;
    bool getScreenOfWindow(const NativeWindow& rWindow, SScreenInfo& rScreen) override;
    bool hasClipboardText() override;
    bool getClipboardText(std::string& rText) override;
    bool setClipboardText(const std::string& strText) override;
    void* createSystemCursor(SystemCursorType eType) override;
    void* createImageCursor(const SImageRGBA& rStraightImage, int iHotX, int iHotY) override;
    void destroyCursor(void* pCursor) override;
    void showCursor(void* pCursor) override;
    PanelResultType runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths) override;
    bool showColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen) override;

    // Turns one SDL event into queued events (main thread). Public so that
    // tests can feed it events of their own.
    void translateEvent(const SDL_Event& rEvent, std::deque<SInputEvent>& rEvents);

private:
    bool fillScreen(int iDisplay, SScreenInfo& rScreen);
    SDLWindow* findSDLWindow(uint32_t iWindowId);
    double getRefreshRateOf(int iDisplay);

    bool myIsStarted = false;
    uint32_t myWakeEventType = 0;
    std::atomic<bool> myIsWakePending{false};
    ZenityPanels myPanels;
};

} // namespace Platform
