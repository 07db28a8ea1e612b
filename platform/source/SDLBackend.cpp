/*
 * Runs SDL's video subsystem for the platform layer. start brings SDL up while steering it away
 * from an unreachable Wayland and from drivers that show nothing. waitForEvents blocks for SDL
 * events and passes each through translateEvent, which appends SInputEvent records to the caller's
 * queue. createWindow opens a hidden OpenGL window, wraps it in an SDLWindow and then shows it.
 * Window ids in SDL events are resolved through EventLoop::findWindow, and every queued position
 * is scaled from points to drawable pixels. A private SDL user event registered at start lets wake
 * end a blocking wait, and myIsWakePending keeps at most one of them queued.
 */
#include "Platform/SDLBackend.h"

#include "Platform/EventLoop.h"
#include "Platform/GLCurrentContext.h"
#include "Platform/SDLKeyMap.h"
#include "Platform/SDLWindow.h"

#include "VeltoCore/Logger.h"

#include <SDL.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Platform
{

namespace
{
// Indexed by SystemCursorType, so the entries must stay in that enumeration's order;
// createSystemCursor looks them up by the enum value with no search.
const SDL_SystemCursor g_aSdlSystemCursors[SystemCursorCount] = {
    SDL_SYSTEM_CURSOR_ARROW,     // SystemCursorArrow
    SDL_SYSTEM_CURSOR_SIZEWE,    // SystemCursorResizeLeftRight
    SDL_SYSTEM_CURSOR_SIZENS,    // SystemCursorResizeUpDown
    SDL_SYSTEM_CURSOR_CROSSHAIR, // SystemCursorCrosshair
    SDL_SYSTEM_CURSOR_IBEAM,     // SystemCursorIBeam
    SDL_SYSTEM_CURSOR_HAND,      // SystemCursorPointingHand
    SDL_SYSTEM_CURSOR_WAIT,      // SystemCursorWait
    SDL_SYSTEM_CURSOR_NO,        // SystemCursorNotAllowed
    SDL_SYSTEM_CURSOR_SIZEALL,   // SystemCursorMove
};

// Appended to the errors start logs when SDL cannot reach a usable display.
const char* const g_pcsNoDisplayAdvice =
    "to run without a display set VELTOUI_PLATFORM=headless, or run the program under xvfb-run";

// SDL's video drivers that open no visible window.
bool isInvisibleVideoDriver(const char* pcsDriver)
{
    // Compared without regard to case, so "Dummy" or "OFFSCREEN" also count.
    return SDL_strcasecmp(pcsDriver, "offscreen") == 0 || SDL_strcasecmp(pcsDriver, "dummy") == 0;
}

// Whether Wayland's client library can know where a compositor's socket
// would be. When it cannot, it prints "error: XDG_RUNTIME_DIR is invalid or
// not set in the environment." on standard error and fails, and SDL tries
// Wayland whenever X11 fails: every run without a display printed the line.
bool isWaylandReachable()
{
    const char* pcsSocket = SDL_getenv("WAYLAND_SOCKET");
    const char* pcsDisplay = SDL_getenv("WAYLAND_DISPLAY");
    const char* pcsRuntime = SDL_getenv("XDG_RUNTIME_DIR");
    // A non-empty WAYLAND_SOCKET counts as reachable, as does an absolute WAYLAND_DISPLAY or
    // XDG_RUNTIME_DIR; a relative WAYLAND_DISPLAY alone does not, because the client library
    // resolves it under XDG_RUNTIME_DIR.
    return (pcsSocket && pcsSocket[0]) || (pcsDisplay && pcsDisplay[0] == '/') || (pcsRuntime && pcsRuntime[0] == '/');
}

// SDL's video drivers in its own order of trial, Wayland left out, for the
// video driver hint; empty when that would leave none.
std::string videoDriversWithoutWayland()
{
    std::string strDrivers;
    // Example: with drivers x11, wayland, offscreen and dummy the result is "x11,offscreen,dummy";
    // null names are skipped too.
    for(int i = 0; i < SDL_GetNumVideoDrivers(); i++)
    {
        const char* pcsDriver = SDL_GetVideoDriver(i);
        if(!pcsDriver || SDL_strcasecmp(pcsDriver, "wayland") == 0)
            continue;
        if(!strDrivers.empty())
            strDrivers += ',';
        strDrivers += pcsDriver;
    }
    return strDrivers;
}

// Every SDL button number past the first three maps to PointerButtonOther.
PointerButtonType sdlPointerButton(uint8_t iButton)
{
    switch(iButton)
    {
    case SDL_BUTTON_LEFT:
        return PointerButtonLeft;
    case SDL_BUTTON_RIGHT:
        return PointerButtonRight;
    case SDL_BUTTON_MIDDLE:
        return PointerButtonMiddle;
    default:
        return PointerButtonOther;
    }
}

// The lowest button held in an SDL button state (left before right).
PointerButtonType sdlHeldButton(uint32_t iState)
{
    if(iState & SDL_BUTTON_LMASK)
        return PointerButtonLeft;
    if(iState & SDL_BUTTON_RMASK)
        return PointerButtonRight;
    if(iState & SDL_BUTTON_MMASK)
        return PointerButtonMiddle;
    // Example: a state with middle and an extra button held gives PointerButtonMiddle, only extra
    // buttons give PointerButtonOther, and zero gives PointerButtonNone, which translateEvent
    // reads as plain motion.
    return iState ? PointerButtonOther : PointerButtonNone;
}
} // namespace

// finish calls SDL_Quit only while myIsStarted is set, so a backend that was never started, or was
// already finished, does not quit SDL again.
SDLBackend::~SDLBackend()
{
    finish();
}

bool SDLBackend::start()
{
    // Hints are read when the subsystem starts.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // With the quit hint at "0", SDL posts no SDL_QUIT when the last window closes, so closing a
    // window yields only a close request. The screensaver may still start, and X11 compositors are
    // not asked to be bypassed.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A driver the user chose (SDL_VIDEODRIVER) is left to SDL; otherwise
    // Wayland is not tried when it cannot connect, so that it prints nothing.
    const char* pcsChosenDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Example: with SDL_VIDEODRIVER unset and no Wayland variables, Wayland is skipped; with
    // SDL_VIDEODRIVER=wayland nothing is changed and SDL tries it as asked.
    const bool bIsWaylandSkipped = !(pcsChosenDriver && pcsChosenDriver[0]) && !isWaylandReachable();
    if(bIsWaylandSkipped)
    {
        const std::string strDrivers = videoDriversWithoutWayland();
        // An empty list would leave no driver at all, so the hint is then left alone and SDL
        // chooses as usual.
        if(!strDrivers.empty())
            SDL_SetHint(SDL_HINT_VIDEODRIVER, strDrivers.c_str());
    }
    const int iInitResult = SDL_Init(SDL_INIT_VIDEO);
    // Read by SDL_Init only: the next start decides again.
    if(bIsWaylandSkipped)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if(iInitResult != 0)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: cannot start SDL's video subsystem (%s); %s", SDL_GetError(),
                               g_pcsNoDisplayAdvice);
        return false;
    }
    // Set before the display check, so that the finish call there also quits SDL.
    myIsStarted = true;
    // Without a display SDL falls back on drivers that show nothing: the
    // program would run with windows no one can see or close. Only a driver
    // asked for by name (SDL_VIDEODRIVER) is taken as meant.
    const char* pcsDriver = SDL_GetCurrentVideoDriver();
    const char* pcsAsked = SDL_getenv("SDL_VIDEODRIVER");
    // The environment variable itself is read here rather than the hint, so the Wayland-free list
    // set above never counts as a driver asked for. Example: SDL_VIDEODRIVER=dummy passes, but
    // landing on "offscreen" with the variable unset makes start return false.
    if(pcsDriver && isInvisibleVideoDriver(pcsDriver) && !(pcsAsked && pcsAsked[0]))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: no display (SDL found only its '%s' video driver); %s", pcsDriver,
                               g_pcsNoDisplayAdvice);
        finish();
        return false;
    }
    // This event type is the one wake pushes and translateEvent swallows; SDL returns (Uint32)-1
    // when its range of user events is used up.
    myWakeEventType = SDL_RegisterEvents(1);
    if(myWakeEventType == static_cast<uint32_t>(-1))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: no SDL user event left for waking the loop");
        return false;
    }
    // Without text input on, SDL sends no SDL_TEXTINPUT events, and both InputEventText and the
    // typed character on key-downs depend on them.
    SDL_StartTextInput();
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "SDLBackend: video driver %s", SDL_GetCurrentVideoDriver());
    return true;
}

void SDLBackend::finish()
{
    // The colour panel is closed on every call, whether or not SDL was started.
    myPanels.closeColorPanel();
    if(myIsStarted)
    {
        SDL_Quit();
        myIsStarted = false;
    }
}

// ---------------------------------------------------------------------------
// Events

void SDLBackend::wake()
{
    // exchange sets the flag and returns its old value, so only the first wake after the last
    // delivered wake event pushes one; later calls return until translateEvent clears the flag. A
    // zero event type is treated as none registered.
    if(!myIsStarted || myWakeEventType == 0 || myIsWakePending.exchange(true))
        return;
    SDL_Event event;
    SDL_zero(event);
    event.type = myWakeEventType;
    // A failed push clears the flag again, so that a later wake can try once more.
    if(SDL_PushEvent(&event) != 1)
        myIsWakePending.store(false);
}

void SDLBackend::waitForEvents(double dMaxWaitSeconds, std::deque<SInputEvent>& rEvents)
{
    // A negative wait blocks without limit. Others are capped at 1e6 seconds, so the milliseconds
    // fit in an int, and then rounded up. Example: 0.0005 s gives 1 ms rather than 0, so a tiny
    // wait still blocks; 2.5 s gives 2500.
    int iTimeoutMs = dMaxWaitSeconds < 0.0 ? -1 : static_cast<int>(std::ceil(std::min(dMaxWaitSeconds, 1.0e6) * 1000.0));
    // An open colour panel is polled a few times a second.
    if(myPanels.isColorPanelOpen() && (iTimeoutMs < 0 || iTimeoutMs > 100))
        iTimeoutMs = 100;
    SDL_Event event;
    int iGot = 0;
    if(iTimeoutMs == 0)
        iGot = SDL_PollEvent(&event);
    else if(iTimeoutMs < 0)
        iGot = SDL_WaitEvent(&event);
    else
        iGot = SDL_WaitEventTimeout(&event, iTimeoutMs);
    // After the first event, every event already queued is drained without waiting, so one call
    // can return many events or none.
    if(iGot)
    {
        translateEvent(event, rEvents);
        while(SDL_PollEvent(&event))
            translateEvent(event, rEvents);
    }
    // Polled on each return, whether an event arrived or the wait ran out, so with the 100 ms cap
    // a chosen colour is seen within about a tenth of a second.
    myPanels.pollColorPanel();
}

uint32_t SDLBackend::getModifierState()
{
    return SDLKeyMap::translateModifiers(static_cast<uint16_t>(SDL_GetModState()));
}

SDLWindow* SDLBackend::findSDLWindow(uint32_t iWindowId)
{
    // Every window EventLoop holds is taken to be an SDLWindow; callers treat a null result as a
    // window no longer open and drop the event.
    return static_cast<SDLWindow*>(EventLoop::findWindow(iWindowId));
}

void SDLBackend::translateEvent(const SDL_Event& rEvent, std::deque<SInputEvent>& rEvents)
{
    // The wake event only ends the wait. Clearing the flag here lets the next wake push again, and
    // nothing is queued for it.
    if(rEvent.type == myWakeEventType)
    {
        myIsWakePending.store(false);
        return;
    }
    SInputEvent event;
    switch(rEvent.type)
    {
    case SDL_QUIT:
        // SDL_QUIT goes straight to the loop and is never queued as an input event.
        EventLoop::quit();
        return;

    case SDL_WINDOWEVENT:
    {
        SDLWindow* pWindow = findSDLWindow(rEvent.window.windowID);
        if(!pWindow)
            return;
        event.myWindowId = pWindow->getId();
        switch(rEvent.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Sizes are refreshed before they are read, so the event carries the new point and
            // pixel sizes, and later point scales use them too.
            pWindow->updateSizes();
            event.myType = InputEventResize;
            pWindow->getSize(event.myWidth, event.myHeight);
            pWindow->getPixelSize(event.myPixelWidth, event.myPixelHeight);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            event.myType = InputEventCloseRequest;
            break;
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        {
            event.myType = rEvent.window.event == SDL_WINDOWEVENT_ENTER ? InputEventMouseEnter : InputEventMouseLeave;
            int iX = 0;
            int iY = 0;
            // Enter and leave events carry no position, so the current mouse position is read and
            // scaled like that of any other mouse event.
            SDL_GetMouseState(&iX, &iY);
            float fScaleX = 1.0f;
            float fScaleY = 1.0f;
            pWindow->getPointScale(fScaleX, fScaleY);
            event.myMouse.myX = static_cast<float>(iX) * fScaleX;
            event.myMouse.myY = static_cast<float>(iY) * fScaleY;
            event.myMouse.myModifiers = SDLKeyMap::translateModifiers(static_cast<uint16_t>(SDL_GetModState()));
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.myType = InputEventFocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.myType = InputEventFocusLost;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            event.myType = InputEventExposed;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // data1 holds the new display index; only the window's display link is updated, and no
            // input event is queued.
            pWindow->getDisplayLink().setRefreshRate(getRefreshRateOf(rEvent.window.data1));
            return;
        default:
            // Other window events, such as moves and minimizing, produce no input event.
            return;
        }
        break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.myType = rEvent.type == SDL_KEYDOWN ? InputEventKeyDown : InputEventKeyUp;
        event.myWindowId = rEvent.key.windowID;
        SDLKeyMap::translate(rEvent.key.keysym.sym, rEvent.key.keysym.scancode, rEvent.key.keysym.mod, event.myKey);
        event.myKey.myIsRepeat = rEvent.key.repeat != 0;
        if(rEvent.type == SDL_KEYDOWN && event.myKey.myKey == KeyCharacter)
        {
            // SDL reports what a key types as a separate text event queued
            // right behind the key-down; the key event carries it too, so
            // that Shift+1 can be told from 1.
            SDL_Event next;
            // Peeking leaves the text event in the queue, so it is still translated on its own as
            // InputEventText. It must be the very next event and belong to the same window; text
            // of more than one code point gives a typed character of 0.
            if(SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT &&
               next.text.windowID == rEvent.key.windowID)
                event.myKey.myTypedCharacter = SDLKeyMap::decodeSingleCodePoint(next.text.text);
        }
        break;

    case SDL_TEXTINPUT:
        event.myType = InputEventText;
        event.myWindowId = rEvent.text.windowID;
        event.myText = rEvent.text.text;
        break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    {
        // Every mouse event type carries its window id in the same place.
        SDLWindow* pWindow = findSDLWindow(rEvent.type == SDL_MOUSEMOTION ? rEvent.motion.windowID
                                           : rEvent.type == SDL_MOUSEWHEEL ? rEvent.wheel.windowID
                                                                           : rEvent.button.windowID);
        if(!pWindow)
            return;
        event.myWindowId = pWindow->getId();
        float fScaleX = 1.0f;
        float fScaleY = 1.0f;
        // The scale converts SDL's window points to drawable pixels. Example: an 800x600 window
        // with a 1600x1200 drawable gives 2, and a click at (10, 20) is queued at (20, 40).
        pWindow->getPointScale(fScaleX, fScaleY);
        SMouseEvent& rMouse = event.myMouse;
        rMouse.myModifiers = SDLKeyMap::translateModifiers(static_cast<uint16_t>(SDL_GetModState()));
        if(rEvent.type == SDL_MOUSEMOTION)
        {
            rMouse.myButton = sdlHeldButton(rEvent.motion.state);
            // Motion with any button held is reported as a drag, carrying the lowest button that
            // is held.
            event.myType = rMouse.myButton == PointerButtonNone ? InputEventMouseMove : InputEventMouseDrag;
            rMouse.myX = static_cast<float>(rEvent.motion.x) * fScaleX;
            rMouse.myY = static_cast<float>(rEvent.motion.y) * fScaleY;
        }
        else if(rEvent.type == SDL_MOUSEWHEEL)
        {
            event.myType = InputEventMouseWheel;
            // A flipped (natural) wheel is turned back, so deltas always carry the unflipped sign;
            // preciseX and preciseY keep fractional trackpad steps.
            float fSign = rEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            rMouse.myWheelDeltaX = fSign * rEvent.wheel.preciseX;
            rMouse.myWheelDeltaY = fSign * rEvent.wheel.preciseY;
            rMouse.myX = static_cast<float>(rEvent.wheel.mouseX) * fScaleX;
            rMouse.myY = static_cast<float>(rEvent.wheel.mouseY) * fScaleY;
        }
        else
        {
            event.myType = rEvent.type == SDL_MOUSEBUTTONDOWN ? InputEventMouseDown : InputEventMouseUp;
            rMouse.myButton = sdlPointerButton(rEvent.button.button);
            // clicks is SDL's count of quick successive clicks: 1 for a single click, 2 for a
            // double.
            rMouse.myClickCount = rEvent.button.clicks;
            rMouse.myX = static_cast<float>(rEvent.button.x) * fScaleX;
            rMouse.myY = static_cast<float>(rEvent.button.y) * fScaleY;
        }
        break;
    }

    default:
        return;
    }
    // Events left without a type or a window are dropped, for example key events SDL sends with
    // window id 0.
    if(event.myType != InputEventNone && event.myWindowId != 0)
        rEvents.push_back(std::move(event));
}

// ---------------------------------------------------------------------------
// Windows and screens

double SDLBackend::getRefreshRateOf(int iDisplay)
{
    SDL_DisplayMode mode;
    // Falls back to g_dDefaultRefreshRate when the mode cannot be read or SDL reports 0 Hz, which
    // means the rate is unknown.
    if(SDL_GetCurrentDisplayMode(iDisplay, &mode) != 0 || mode.refresh_rate <= 0)
        return g_dDefaultRefreshRate;
    return mode.refresh_rate;
}

bool SDLBackend::fillScreen(int iDisplay, SScreenInfo& rScreen)
{
    // Reset first, so a failed call leaves no values behind from an earlier screen.
    rScreen = SScreenInfo();
    SDL_Rect bounds;
    SDL_Rect usable;
    if(iDisplay < 0 || iDisplay >= SDL_GetNumVideoDisplays() || SDL_GetDisplayBounds(iDisplay, &bounds) != 0)
        return false;
    // When a driver cannot report a usable area, the whole bounds stand in for it.
    if(SDL_GetDisplayUsableBounds(iDisplay, &usable) != 0)
        usable = bounds;
    rScreen.myIsValid = true;
    rScreen.myX = bounds.x;
    rScreen.myY = bounds.y;
    rScreen.myWidth = bounds.w;
    rScreen.myHeight = bounds.h;
    rScreen.myUsableX = usable.x;
    rScreen.myUsableY = usable.y;
    rScreen.myUsableWidth = usable.w;
    rScreen.myUsableHeight = usable.h;
    // Density is always 1 here; pixel scaling is handled per window through the drawable size.
    rScreen.myDensity = 1.0f;
    SDL_DisplayMode mode;
    // When no rate is known, myRefreshRate keeps its SScreenInfo default.
    if(SDL_GetCurrentDisplayMode(iDisplay, &mode) == 0 && mode.refresh_rate > 0)
        rScreen.myRefreshRate = mode.refresh_rate;
    return true;
}

bool SDLBackend::getMainScreen(SScreenInfo& rScreen)
{
    // SDL's display 0 serves as the main screen.
    return fillScreen(0, rScreen);
}

bool SDLBackend::getScreenOfWindow(const NativeWindow& rWindow, SScreenInfo& rScreen)
{
    SDL_Window* pWindow = static_cast<const SDLWindow&>(rWindow).getSDLWindow();
    int iDisplay = pWindow ? SDL_GetWindowDisplayIndex(pWindow) : -1;
    // A window without an SDL window, or one on an unknown display, falls back to display 0.
    return fillScreen(iDisplay < 0 ? 0 : iDisplay, rScreen);
}

std::unique_ptr<NativeWindow> SDLBackend::createWindow(const SNativeWindowParms& rParms)
{
    SScreenInfo screen;
    // A child window is placed on its parent's screen, and rParms' position is an offset from that
    // screen's usable top-left. Example: a usable area at (0, 32) with myX 100 and myY 50 gives
    // (100, 82).
    bool bHasScreen = rParms.myParent ? getScreenOfWindow(*rParms.myParent, screen) : getMainScreen(screen);
    int iLeft = (bHasScreen ? screen.myUsableX : 0) + rParms.myX;
    int iTop = (bHasScreen ? screen.myUsableY : 0) + rParms.myY;
    // Sizes below 1 are raised to 1, and this clamped size is also the one the SDLWindow is given.
    int iWidth = std::max(rParms.myWidth, 1);
    int iHeight = std::max(rParms.myHeight, 1);

    // GL attributes persist in SDL between calls, so they are reset before each window and one
    // window's settings cannot carry into the next. Sharing is off, so each context keeps its own
    // GL objects.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);

    // The window is created hidden, so its minimum size is set before it first appears; with high
    // DPI allowed, the drawable can be larger than the window in points.
    uint32_t iFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if(!rParms.myIsFixedSize)
        iFlags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* pWindow = SDL_CreateWindow(rParms.myTitle.c_str(), iLeft, iTop, iWidth, iHeight, iFlags);
    if(!pWindow)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: cannot open a %d x %d window: %s", iWidth, iHeight,
                               SDL_GetError());
        return nullptr;
    }
    SDL_GLContext pContext = SDL_GL_CreateContext(pWindow);
    if(!pContext)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "SDLBackend: no compatibility-profile OpenGL context with a depth buffer: %s", SDL_GetError());
        SDL_DestroyWindow(pWindow);
        return nullptr;
    }
    // glGetString needs a current context, and SDL_GL_CreateContext has just made the new one
    // current.
    const char* pcsVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* pcsRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "SDLBackend: window %u, OpenGL %s on %s", SDL_GetWindowID(pWindow),
                           pcsVersion ? pcsVersion : "?", pcsRenderer ? pcsRenderer : "?");
    // Created current on this thread; the context lock makes it current
    // wherever it is needed.
    SDL_GL_MakeCurrent(pWindow, nullptr);
    // Tells GLCurrentContext that this thread now has no context, to match the release on the line
    // above.
    GLCurrentContext::noteCurrent(GLCurrentContext::NoContext);

    // The parameters are copied, so the SDLWindow records the clamped size and not the requested
    // one.
    SNativeWindowParms parms = rParms;
    parms.myWidth = iWidth;
    parms.myHeight = iHeight;
    auto pNative = std::make_unique<SDLWindow>(SDL_GetWindowID(pWindow), parms, pWindow, pContext);
    int iMinWidth = 0;
    int iMinHeight = 0;
    // Only a minimum with both sides positive is passed to SDL.
    pNative->getMinimumSize(iMinWidth, iMinHeight);
    if(iMinWidth > 0 && iMinHeight > 0)
        SDL_SetWindowMinimumSize(pWindow, iMinWidth, iMinHeight);
    SDL_ShowWindow(pWindow);
    // Sizes are read again after showing, since the shown window may differ from the size
    // requested.
    pNative->updateSizes();
    int iDisplay = SDL_GetWindowDisplayIndex(pWindow);
    pNative->getDisplayLink().setRefreshRate(getRefreshRateOf(iDisplay < 0 ? 0 : iDisplay));
    return pNative;
}

// ---------------------------------------------------------------------------
// Clipboard

bool SDLBackend::hasClipboardText()
{
    return SDL_HasClipboardText() == SDL_TRUE;
}

bool SDLBackend::getClipboardText(std::string& rText)
{
    rText.clear();
    // SDL allocates the returned string, so it is copied and then released with SDL_free.
    char* pcsText = SDL_GetClipboardText();
    if(!pcsText)
        return false;
    rText = pcsText;
    SDL_free(pcsText);
    // Empty clipboard text also returns false, with rText left empty.
    return !rText.empty();
}

bool SDLBackend::setClipboardText(const std::string& strText)
{
    if(SDL_SetClipboardText(strText.c_str()) != 0)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: cannot set the clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Cursors

void* SDLBackend::createSystemCursor(SystemCursorType eType)
{
    // eType indexes g_aSdlSystemCursors directly, so it must be below SystemCursorCount.
    SDL_Cursor* pCursor = SDL_CreateSystemCursor(g_aSdlSystemCursors[eType]);
    if(!pCursor)
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: no system cursor %d: %s", static_cast<int>(eType),
                               SDL_GetError());
    return pCursor;
}

void* SDLBackend::createImageCursor(const SImageRGBA& rStraightImage, int iHotX, int iHotY)
{
    // SDL copies the pixels into the cursor; the surface only borrows them.
    SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(rStraightImage.myPixels.data()), rStraightImage.myWidth, rStraightImage.myHeight, 32,
        rStraightImage.myWidth * 4, SDL_PIXELFORMAT_RGBA32);
    // Rows are tightly packed at width times 4 bytes in RGBA byte order. Without a surface there
    // is no cursor, and the logged error is SDL's message from the surface call.
    SDL_Cursor* pCursor = pSurface ? SDL_CreateColorCursor(pSurface, iHotX, iHotY) : nullptr;
    if(!pCursor)
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "SDLBackend: cannot make a %d x %d image cursor: %s",
                               rStraightImage.myWidth, rStraightImage.myHeight, SDL_GetError());
    // The surface is freed in every case; the returned cursor belongs to the caller until it is
    // passed to destroyCursor.
    if(pSurface)
        SDL_FreeSurface(pSurface);
    return pCursor;
}

void SDLBackend::destroyCursor(void* pCursor)
{
    if(pCursor)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(pCursor));
}

void SDLBackend::showCursor(void* pCursor)
{
    SDL_SetCursor(static_cast<SDL_Cursor*>(pCursor));
}

// ---------------------------------------------------------------------------
// Panels

PanelResultType SDLBackend::runFilePanel(const SPanelRequest& rRequest, std::vector<std::string>& rPaths)
{
    // File panels go straight to ZenityPanels; only the colour panel keeps state in myPanels.
    return ZenityPanels::runFilePanel(rRequest, rPaths);
}

bool SDLBackend::showColorPanel(const SPanelRequest& rRequest, std::function<void(const SColorRGBA&)> fnChosen)
{
    // Starts the panel and returns at once. While it is open, waitForEvents waits at most 100 ms
    // at a time and polls it.
    return myPanels.startColorPanel(rRequest, std::move(fnChosen));
}

} // namespace Platform
