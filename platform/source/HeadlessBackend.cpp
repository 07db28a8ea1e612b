/*
 * Implements the platform backend with no real display, for driving the program from code. Input
 * arrives through the inject calls, which queue events under myMutex and wake waitForEvents, which
 * then drains the queue. Time comes from a clock installed in start and moved forward only by
 * stepDisplayLink(s). Cursors are heap objects listed in myCursors and freed by destroyCursor or
 * finish. Panels take answers queued in advance and record each request. The clipboard is kept in
 * memory.
 */
#include "Platform/HeadlessBackend.h"

#include "Platform/EventLoop.h"
#include "Platform/HeadlessWindow.h"

#include "VeltoCore/Logger.h"

#include <algorithm>
#include <chrono>

namespace Platform
{

namespace
{
// What a headless cursor handle points to.
struct SHeadlessCursor
{
    // Set only by createImageCursor; the size and hot spot fields are filled only in that case.
    bool myIsImage = false;
    SystemCursorType mySystemType = SystemCursorArrow;
    int myWidth = 0;
    int myHeight = 0;
    int myHotX = 0;
    int myHotY = 0;
};

// Fixed default screen: 1920 x 1080 at density 1 and 60 Hz, with the usable area the same size as
// the whole screen.
SScreenInfo headlessDefaultScreen()
{
    SScreenInfo screen;
    screen.myIsValid = true;
    screen.myWidth = 1920;
    screen.myHeight = 1080;
    screen.myUsableWidth = 1920;
    screen.myUsableHeight = 1080;
    screen.myDensity = 1.0f;
    screen.myRefreshRate = 60.0;
    return screen;
}
} // namespace

HeadlessBackend::HeadlessBackend() : myScreen(headlessDefaultScreen())
{
}

HeadlessBackend::~HeadlessBackend()
{
    // finish clears myCursors after deleting them, so calling it again from here deletes no cursor
    // twice.
    finish();
}

bool HeadlessBackend::start()
{
    myClock.install();
    return true;
}

void HeadlessBackend::finish()
{
    myClock.uninstall();
    for(void* pCursor : myCursors)
        delete static_cast<SHeadlessCursor*>(pCursor);
    myCursors.clear();
}

// ---------------------------------------------------------------------------
// Events

void HeadlessBackend::wake()
{
    {
        std::lock_guard<std::mutex> lock(myMutex);
        // The flag is set under the mutex before notifying, so a waiter checking its predicate
        // cannot miss the wake.
        myIsWoken = true;
    }
    myWakeCondition.notify_all();
}

void HeadlessBackend::waitForEvents(double dMaxWaitSeconds, std::deque<SInputEvent>& rEvents)
{
    std::unique_lock<std::mutex> lock(myMutex);
    auto isReady = [this] { return myIsWoken || !myInjected.empty(); };
    // A negative wait blocks until woken or an event arrives, zero does not wait and only drains,
    // and 0.5 waits at most half a second.
    if(dMaxWaitSeconds < 0.0)
        myWakeCondition.wait(lock, isReady);
    else if(dMaxWaitSeconds > 0.0)
        myWakeCondition.wait_for(lock, std::chrono::duration<double>(dMaxWaitSeconds), isReady);
    // The wake is consumed; a wake with no events returns with rEvents unchanged.
    myIsWoken = false;
    // Events are appended in injection order; rEvents is not cleared first.
    while(!myInjected.empty())
    {
        rEvents.push_back(std::move(myInjected.front()));
        myInjected.pop_front();
    }
}

bool HeadlessBackend::hasInjectedEvents() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return !myInjected.empty();
}

void HeadlessBackend::injectEvent(const SInputEvent& rEvent)
{
    // The modifier state follows key events at once, before they are queued or delivered.
    if(rEvent.myType == InputEventKeyDown || rEvent.myType == InputEventKeyUp)
        myModifierState.store(rEvent.myKey.myModifiers);
    {
        std::lock_guard<std::mutex> lock(myMutex);
        myInjected.push_back(rEvent);
    }
    // Notifying after the lock is released lets the woken waiter take the mutex straight away.
    myWakeCondition.notify_all();
}

void HeadlessBackend::injectKey(const NativeWindow& rWindow, InputEventType eType, KeyType eKey, uint32_t iCharacter,
                                uint32_t iModifiers)
{
    SInputEvent event;
    event.myType = eType;
    event.myWindowId = rWindow.getId();
    event.myKey.myKey = eKey;
    event.myKey.myCharacter = iCharacter;
    event.myKey.myModifiers = iModifiers;
    injectEvent(event);
}

void HeadlessBackend::injectText(const NativeWindow& rWindow, const char* pcsUtf8)
{
    SInputEvent event;
    event.myType = InputEventText;
    event.myWindowId = rWindow.getId();
    event.myText = pcsUtf8 ? pcsUtf8 : "";
    injectEvent(event);
}

void HeadlessBackend::injectMouse(const NativeWindow& rWindow, InputEventType eType, float fX, float fY,
                                  PointerButtonType eButton, uint32_t iModifiers)
{
    SInputEvent event;
    event.myType = eType;
    event.myWindowId = rWindow.getId();
    event.myMouse.myX = fX;
    event.myMouse.myY = fY;
    event.myMouse.myButton = eButton;
    event.myMouse.myModifiers = iModifiers;
    // Down and up events count as single clicks; other mouse types keep the default count.
    if(eType == InputEventMouseDown || eType == InputEventMouseUp)
        event.myMouse.myClickCount = 1;
    injectEvent(event);
}

void HeadlessBackend::injectWheel(const NativeWindow& rWindow, float fX, float fY, float fDeltaY, bool bIsPrecise)
{
    SInputEvent event;
    event.myType = InputEventMouseWheel;
    event.myWindowId = rWindow.getId();
    event.myMouse.myX = fX;
    event.myMouse.myY = fY;
    event.myMouse.myWheelDeltaY = fDeltaY;
    event.myMouse.myIsPreciseWheel = bIsPrecise;
    injectEvent(event);
}

void HeadlessBackend::injectCloseRequest(const NativeWindow& rWindow)
{
    SInputEvent event;
    event.myType = InputEventCloseRequest;
    event.myWindowId = rWindow.getId();
    injectEvent(event);
}

bool HeadlessBackend::resizeWindow(NativeWindow& rWindow, int iWidth, int iHeight)
{
    // Only the main thread may resize, and only while the window has no close request.
    if(!EventLoop::isMainThread() || rWindow.isCloseRequested())
        return false;
    // The window is taken to be a HeadlessWindow; a failed content resize sends no event.
    if(!static_cast<HeadlessWindow&>(rWindow).resizeContent(iWidth, iHeight))
        return false;
    SInputEvent event;
    event.myType = InputEventResize;
    event.myWindowId = rWindow.getId();
    // The event carries the size read back from the window after the resize.
    rWindow.getSize(event.myWidth, event.myHeight);
    rWindow.getPixelSize(event.myPixelWidth, event.myPixelHeight);
    injectEvent(event);
    return true;
}

void HeadlessBackend::setFrontWindow(uint32_t iWindowId)
{
    // Choosing the current front window again sends nothing. Otherwise, with window 2 in front,
    // choosing 5 sends FocusLost for 2 and then FocusGained for 5; with no front window (0) only
    // FocusGained is sent.
    if(iWindowId == myFrontWindowId)
        return;
    SInputEvent event;
    if(myFrontWindowId != 0)
    {
        event.myType = InputEventFocusLost;
        event.myWindowId = myFrontWindowId;
        injectEvent(event);
    }
    myFrontWindowId = iWindowId;
    event.myType = InputEventFocusGained;
    event.myWindowId = iWindowId;
    injectEvent(event);
}

// ---------------------------------------------------------------------------
// Windows, screen and time

std::unique_ptr<NativeWindow> HeadlessBackend::createWindow(const SNativeWindowParms& rParms)
{
    SNativeWindowParms parms = rParms;
    // Sides below 1 are raised to 1, so a 0 x 600 request opens a 1 x 600 window.
    parms.myWidth = std::max(parms.myWidth, 1);
    parms.myHeight = std::max(parms.myHeight, 1);
    // An invalid screen or a density that is not positive falls back to density 1.
    float fDensity = myScreen.myIsValid && myScreen.myDensity > 0.0f ? myScreen.myDensity : 1.0f;
    // Window positions are offset by the usable area's origin; the id is used up even if create
    // fails.
    auto pWindow = std::make_unique<HeadlessWindow>(myNextWindowId++, parms, *this, myScreen.myUsableX + parms.myX,
                                                    myScreen.myUsableY + parms.myY, fDensity);
    if(!pWindow->create())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "HeadlessBackend: cannot open a %d x %d window (no GL context)",
                               parms.myWidth, parms.myHeight);
        return nullptr;
    }
    pWindow->getDisplayLink().setRefreshRate(myScreen.myRefreshRate);
    // Each new window becomes the front one and receives FocusGained.
    setFrontWindow(pWindow->getId());
    return pWindow;
}

bool HeadlessBackend::getMainScreen(SScreenInfo& rScreen)
{
    // An invalid screen is reported as a default-constructed SScreenInfo.
    rScreen = myScreen.myIsValid ? myScreen : SScreenInfo();
    return rScreen.myIsValid;
}

bool HeadlessBackend::getScreenOfWindow(const NativeWindow&, SScreenInfo& rScreen)
{
    return getMainScreen(rScreen);
}

void HeadlessBackend::setScreen(const SScreenInfo& rScreen)
{
    myScreen = rScreen;
    // A density that is not positive is stored as 1, so windows never get a zero or negative
    // scale.
    if(myScreen.myDensity <= 0.0f)
        myScreen.myDensity = 1.0f;
}

bool HeadlessBackend::stepDisplayLink(NativeWindow& rWindow, double dAdvanceSeconds)
{
    // The clock moves even when the window's link produces no frame.
    myClock.advance(dAdvanceSeconds);
    if(!rWindow.getDisplayLink().step())
        return false;
    mySteppedFrames++;
    return true;
}

int HeadlessBackend::stepDisplayLinks(double dAdvanceSeconds)
{
    // The window list belongs to the main thread: stepped from elsewhere, a
    // window closing meanwhile would be stepped after it was freed.
    if(!EventLoop::isMainThread())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "HeadlessBackend::stepDisplayLinks called off the main thread; nothing was stepped "
                               "(use stepDisplayLink with a window the caller keeps open)");
        return 0;
    }
    // The clock moves once for the whole pass, so all windows step at the same time.
    myClock.advance(dAdvanceSeconds);
    int iFrames = 0;
    for(NativeWindow* pWindow : EventLoop::getWindows())
        if(pWindow->getDisplayLink().step())
            iFrames++;
    mySteppedFrames += static_cast<unsigned long long>(iFrames);
    return iFrames;
}

// ---------------------------------------------------------------------------
// Clipboard

bool HeadlessBackend::hasClipboardText()
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myHasClipboardText;
}

bool HeadlessBackend::getClipboardText(std::string& rText)
{
    std::lock_guard<std::mutex> lock(myMutex);
    rText = myClipboard;
    return myHasClipboardText;
}

bool HeadlessBackend::setClipboardText(const std::string& strText)
{
    std::lock_guard<std::mutex> lock(myMutex);
    // An empty text leaves nothing to paste, as on the SDL backend: the
    // clipboard then reports no text.
    myClipboard = strText;
    myHasClipboardText = !strText.empty();
    return true;
}

// ---------------------------------------------------------------------------
// Cursors

void* HeadlessBackend::createSystemCursor(SystemCursorType eType)
{
    auto* pCursor = new SHeadlessCursor();
    pCursor->mySystemType = eType;
    myCursors.push_back(pCursor);
    return pCursor;
}

void* HeadlessBackend::createImageCursor(const SImageRGBA& rStraightImage, int iHotX, int iHotY)
{
    auto* pCursor = new SHeadlessCursor();
    pCursor->myIsImage = true;
    pCursor->myWidth = rStraightImage.myWidth;
    pCursor->myHeight = rStraightImage.myHeight;
    pCursor->myHotX = iHotX;
    pCursor->myHotY = iHotY;
    myCursors.push_back(pCursor);
    return pCursor;
}

void HeadlessBackend::destroyCursor(void* pCursor)
{
    // The handle is removed from the list before it is deleted, so finish cannot delete it a
    // second time.
    std::erase(myCursors, pCursor);
    delete static_cast<SHeadlessCursor*>(pCursor);
}

void HeadlessBackend::showCursor(void*)
{
    // Cursor itself remembers which one is shown.
}

// ---------------------------------------------------------------------------
// Panels

void HeadlessBackend::queuePanelAnswer(const SPanelAnswer& rAnswer)
{
    std::lock_guard<std::mutex> lock(myMutex);
    myPanelAnswers.push_back(rAnswer);
}

std::vector<SPanelRequest> HeadlessBackend::getPanelRequests() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myPanelRequests;
}

bool HeadlessBackend::takePanelAnswer(const SPanelRequest& rRequest, SPanelAnswer& rAnswer)
{
    std::lock_guard<std::mutex> lock(myMutex);
    // Each request is recorded, answered or not, for getPanelRequests; answers are used in the
    // order they were queued.
    myPanelRequests.push_back(rRequest);
    if(myPanelAnswers.empty())
        return false;
    rAnswer = std::move(myPanelAnswers.front());
    myPanelAnswers.pop_front();
    return true;
}

PanelResultType HeadlessBackend::runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths)
{
    rPaths.clear();
    SPanelAnswer answer;
    if(!takePanelAnswer(rRequest, answer))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelNotice, "HeadlessBackend: no answer queued for a panel; it is cancelled");
        return PanelResultCancelled;
    }
    // Paths are handed over only for a chosen result; other results leave rPaths empty.
    if(answer.myResult == PanelResultChosen)
        rPaths = std::move(answer.myPaths);
    return answer.myResult;
}

bool HeadlessBackend::showColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen)
{
    SPanelAnswer answer;
    if(!takePanelAnswer(rRequest, answer))
        return true; // the panel stays open: no colour comes
    if(answer.myResult == PanelResultFailed)
        return false;
    if(answer.myResult == PanelResultChosen && fnChosen)
    {
        SColorRGBA color = answer.myColor;
        // The callback is posted to the event loop with a copy of the colour, so it runs later on
        // the loop, not inside this call.
        EventLoop::post([fnChosen, color] { fnChosen(color); });
    }
    return true;
}

} // namespace Platform
