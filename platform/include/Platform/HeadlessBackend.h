#pragma once
// The backend for tests and machines without a display: windows render
// through headless EGL contexts into framebuffer objects, on a virtual
// screen whose size and density the test sets. Nothing happens by itself:
//   - time is a ManualClock, installed as the toolkit's time source while
//     the backend is active;
//   - display links are stepped by hand (stepDisplayLink), each step one
//     callback on the link's own thread;
//   - input is injected (injectEvent and the helpers) from any thread and
//     delivered by the event loop like real events;
//   - panels give the answers queued with queuePanelAnswer, in order, and
//     record what they were asked;
//   - the clipboard is a string; cursors are only remembered.

#include "Platform/IBackend.h"
#include "Platform/ManualClock.h"
#include "Platform/SPanelAnswer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Platform
{

class HeadlessBackend : public IBackend
{
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // ---- IBackend --------------------------------------------------------
    BackendType getType() const override { return BackendHeadless; }
    bool start() override;
    void finish() override;
    void wake() override;
    void waitForEvents(double dMaxWaitSeconds, std::deque<SInputEvent>& rEvents) override;
    // The modifiers of the last key event injected, or as set.
    uint32_t getModifierState() override { return myModifierState.load(); }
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

    // ---- Screen and time -------------------------------------------------
    // The virtual screen (default 1920 x 1080, all usable, density 1, 60 Hz).
    // Windows opened afterwards use its density; a screen that is not valid
    // makes "no screen" for tests of that case.
    void setScreen(const SScreenInfo& rScreen);
    ManualClock& getClock() { return myClock; }
    // Moves the clock by dAdvanceSeconds, then runs one frame of the
    // window's display link on the link thread and waits for it. False when
    // the link is not running.
    bool stepDisplayLink(NativeWindow& rWindow, double dAdvanceSeconds = 0.0);
    // Moves the clock once, then steps every running link once; returns how
    // many frames ran. Main thread only (0 and a log line elsewhere): the
    // list of windows may change under any other thread.
    int stepDisplayLinks(double dAdvanceSeconds = 0.0);
    // Frames run by the two calls above so far (any thread): whoever waits
    // for "a frame after this" compares two readings.
    unsigned long long getSteppedFrameCount() const { return mySteppedFrames.load(); }

    // ---- Input (any thread) ----------------------------------------------
    // Whether injected events wait for the event loop to take them.
    bool hasInjectedEvents() const;
    // Key events also make their modifiers the current modifier state.
    void injectEvent(const SInputEvent& rEvent);
    void setModifierState(uint32_t iModifiers) { myModifierState.store(iModifiers); }
    void injectKey(const NativeWindow& rWindow, InputEventType eType, KeyType eKey, uint32_t iCharacter = 0,
                   uint32_t iModifiers = ModifierNone);
    void injectText(const NativeWindow& rWindow, const char* pcsUtf8);
    // Pointer events at window pixels (fX, fY), y from the top.
    void injectMouse(const NativeWindow& rWindow, InputEventType eType, float fX, float fY,
                     PointerButtonType eButton = PointerButtonNone, uint32_t iModifiers = ModifierNone);
    void injectWheel(const NativeWindow& rWindow, float fX, float fY, float fDeltaY, bool bIsPrecise = false);
    // As if the user clicked the window's close button.
    void injectCloseRequest(const NativeWindow& rWindow);
    // Resizes the window's content (points) and queues the resize event, as
    // a user dragging its border would. Main thread.
    bool resizeWindow(NativeWindow& rWindow, int iWidth, int iHeight);

    // ---- Panels and focus -------------------------------------------------
    void queuePanelAnswer(const SPanelAnswer& rAnswer);
    // Every panel request so far, oldest first.
    std::vector<SPanelRequest> getPanelRequests() const;
    // The window brought to the front last (0 for none).
    uint32_t getFrontWindowId() const { return myFrontWindowId; }
    // Records the front window and queues the focus changes (main thread).
    void setFrontWindow(uint32_t iWindowId);

private:
    bool takePanelAnswer(const SPanelRequest& rRequest, SPanelAnswer& rAnswer);

    ManualClock myClock;
    std::atomic<uint32_t> myModifierState{ModifierNone};
    std::atomic<unsigned long long> mySteppedFrames{0};
    uint32_t myNextWindowId = 1;
    SScreenInfo myScreen;
    uint32_t myFrontWindowId = 0;
    // Cursors made and not yet destroyed: freed with the backend, as a
    // window system frees its cursors when the program disconnects.
    std::vector<void*> myCursors;

    mutable std::mutex myMutex; // the fields below
    std::condition_variable myWakeCondition;
    bool myIsWoken = false;
    std::deque<SInputEvent> myInjected;
    std::string myClipboard;
    bool myHasClipboardText = false;
    std::deque<SPanelAnswer> myPanelAnswers;
    std::vector<SPanelRequest> myPanelRequests;
};

} // namespace Platform
