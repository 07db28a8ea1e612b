/*
 * Keeps the process-wide event loop state: one active backend, the thread that started it as the
 * main thread, a cross-thread task queue and the open windows. processEvents runs posted tasks,
 * waits on the backend for input, dispatches queued events one by one to window handlers, and
 * closes windows whose close was put off. A window closes at once unless one of its handler calls
 * or tracking loops is on the stack; in that case it is marked and closed at the next safe point.
 * Each successful initialize bumps a generation so handles from an earlier backend can be told
 * apart.
 */
#include "Platform/EventLoop.h"

#include "Platform/HeadlessBackend.h"
#include "Platform/INativeWindowHandler.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/NativeWindow.h"
#include "Platform/SDLBackend.h"

#include "VeltoCore/Logger.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <thread>

namespace Platform
{

namespace
{
struct SEventLoopState
{
    std::unique_ptr<IBackend> myBackend;
    // These atomics let isInitialized, isMainThread, quit and getGeneration be read from any
    // thread without a lock.
    std::atomic<bool> myIsInitialized{false};
    std::atomic<std::thread::id> myMainThread{};
    std::atomic<bool> myIsQuitRequested{false};
    // Incremented on each successful initialize; Cursor compares it with the value stored at
    // creation to reject handles from an earlier backend.
    std::atomic<unsigned> myGeneration{0};
    // Lives across backends: posting never races with a backend going away,
    // only the wake function changes.
    MainThreadQueue myQueue;
    // Events taken from the backend and not yet handed out (main thread).
    std::deque<SInputEvent> myPending;
    // Open windows, oldest first (main thread).
    std::vector<std::unique_ptr<NativeWindow>> myWindows;
    // Windows asked to close while a call into their handler was running.
    std::vector<uint32_t> myDeferredCloses;
};

SEventLoopState& eventLoopState()
{
    // Never destroyed: tasks may be posted from threads that outlive main().
    static SEventLoopState* theState = new SEventLoopState();
    return *theState;
}

// Counts a window's handler calls on the stack while it lives.
class SEventLoopDepthGuard
{
public:
    // The count drops again when the guard leaves scope, even if the handler throws.
    explicit SEventLoopDepthGuard(int& rDepth) : myDepth(rDepth) { myDepth++; }
    ~SEventLoopDepthGuard() { myDepth--; }
    SEventLoopDepthGuard(const SEventLoopDepthGuard&) = delete;
    SEventLoopDepthGuard& operator=(const SEventLoopDepthGuard&) = delete;

private:
    int& myDepth;
};

std::string eventLoopLowerCase(const char* pcsText)
{
    std::string strLower(pcsText);
    for(char& rChar : strLower)
        rChar = static_cast<char>(std::tolower(static_cast<unsigned char>(rChar)));
    return strLower;
}
} // namespace

// ---------------------------------------------------------------------------
// Start and end

bool EventLoop::parseBackendName(const char* pcsName, BackendType& rType)
{
    // A null or empty name selects SDL2. An unknown name returns false and leaves rType unchanged.
    if(!pcsName || !*pcsName)
    {
        rType = BackendSDL2;
        return true;
    }
    std::string strName = eventLoopLowerCase(pcsName);
    if(strName == "sdl2" || strName == "sdl")
    {
        rType = BackendSDL2;
        return true;
    }
    if(strName == "headless")
    {
        rType = BackendHeadless;
        return true;
    }
    return false;
}

bool EventLoop::initialize(BackendType eType)
{
    SEventLoopState& rState = eventLoopState();
    if(rState.myIsInitialized.load())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "EventLoop: a backend is already active; shut it down first");
        return false;
    }
    std::unique_ptr<IBackend> pBackend;
    if(eType == BackendHeadless)
        pBackend = std::make_unique<HeadlessBackend>();
    else
        pBackend = std::make_unique<SDLBackend>();
    // The main thread is recorded before start, so main-thread checks made during the backend's
    // start already pass; it is reset if start fails.
    rState.myMainThread.store(std::this_thread::get_id());
    if(!pBackend->start())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "EventLoop: the %s backend cannot start",
                               eType == BackendHeadless ? "headless" : "SDL2");
        // finish is called even after a failed start.
        pBackend->finish();
        rState.myMainThread.store(std::thread::id());
        return false;
    }
    IBackend* pRaw = pBackend.get();
    rState.myBackend = std::move(pBackend);
    rState.myIsQuitRequested.store(false);
    rState.myGeneration++;
    // The wake function captures the raw pointer; shutdown replaces it with nullptr before
    // resetting myBackend, so the pointer never outlives the backend.
    rState.myQueue.setWakeFunction([pRaw] { pRaw->wake(); });
    // The flag is set last, so getBackend returns the backend only after its wake function is in
    // place.
    rState.myIsInitialized.store(true);
    VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "EventLoop: %s backend started",
                           eType == BackendHeadless ? "headless" : "SDL2");
    return true;
}

bool EventLoop::initializeFromEnvironment()
{
    const char* pcsName = std::getenv(g_pcsBackendVariable);
    // Preset to SDL2 because parseBackendName leaves the type unchanged for an unknown name; that
    // is how the warning's fallback takes effect.
    BackendType eType = BackendSDL2;
    if(!parseBackendName(pcsName, eType))
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "EventLoop: %s=\"%s\" names no backend (sdl2 or headless); using sdl2",
                               g_pcsBackendVariable, pcsName);
    return initialize(eType);
}

void EventLoop::shutdown()
{
    SEventLoopState& rState = eventLoopState();
    // Does nothing before initialize or off the main thread.
    if(!rState.myIsInitialized.load() || !checkMainThread("shutdown"))
        return;
    // The windows would go while their handlers still run.
    for(const std::unique_ptr<NativeWindow>& pWindow : rState.myWindows)
        if(pWindow->myHandlerDepth > 0 || pWindow->myTrackingDepth > 0)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "EventLoop: shutdown refused inside a call to a window's handler; quit() instead");
            return;
        }
    // Oldest last, so that child windows go before their parents.
    while(!rState.myWindows.empty())
        closeWindowNow(*rState.myWindows.back());
    // Tasks still queued are dropped, not run; the wake function goes first so no later post
    // reaches a backend that is being finished.
    rState.myQueue.setWakeFunction(nullptr);
    rState.myQueue.clear();
    rState.myPending.clear();
    rState.myDeferredCloses.clear();
    // The flag drops before finish, so getBackend returns null during and after the backend's
    // teardown.
    rState.myIsInitialized.store(false);
    rState.myBackend->finish();
    rState.myBackend.reset();
    rState.myIsQuitRequested.store(false);
    rState.myMainThread.store(std::thread::id());
}

bool EventLoop::isInitialized()
{
    return eventLoopState().myIsInitialized.load();
}

BackendType EventLoop::getBackendType()
{
    IBackend* pBackend = getBackend();
    // With no backend active this reports BackendSDL2, the same as the default.
    return pBackend ? pBackend->getType() : BackendSDL2;
}

IBackend* EventLoop::getBackend()
{
    SEventLoopState& rState = eventLoopState();
    return rState.myIsInitialized.load() ? rState.myBackend.get() : nullptr;
}

HeadlessBackend* EventLoop::getHeadlessBackend()
{
    IBackend* pBackend = getBackend();
    if(!pBackend || pBackend->getType() != BackendHeadless)
        return nullptr;
    return static_cast<HeadlessBackend*>(pBackend);
}

unsigned EventLoop::getGeneration()
{
    return eventLoopState().myGeneration.load();
}

bool EventLoop::isMainThread()
{
    return eventLoopState().myMainThread.load() == std::this_thread::get_id();
}

bool EventLoop::checkMainThread(const char* pcsWhat)
{
    if(isMainThread())
        return true;
    VeltoCore::Logger::log(VeltoCore::LogLevelError, "EventLoop: %s is for the main thread only", pcsWhat);
    return false;
}

// ---------------------------------------------------------------------------
// The loop

bool EventLoop::run()
{
    if(!isInitialized() || !checkMainThread("run"))
        return false;
    // Repeats until processEvents returns false, whether after a quit or because a task shut the
    // backend down; run then still returns true.
    while(processEvents(-1.0))
    {
    }
    return true;
}

bool EventLoop::processEvents(double dMaxWaitSeconds)
{
    SEventLoopState& rState = eventLoopState();
    if(!isInitialized() || !checkMainThread("processEvents"))
        return false;

    // A task may shut the backend down; the pass ends there.
    rState.myQueue.runPending();
    if(!isInitialized())
        return false;
    closeDeferredWindows();
    // Once a quit is requested, no new events are taken and the windows are closed below instead.
    if(!rState.myIsQuitRequested.load())
    {
        bool bHasWork = rState.myQueue.hasPending() || !rState.myPending.empty();
        // With tasks or undispatched events already waiting, the backend is only polled so they
        // are not held up; otherwise the caller's limit is passed on.
        rState.myBackend->waitForEvents(bHasWork ? 0.0 : dMaxWaitSeconds, rState.myPending);
        // Tasks posted during the wait run before the new events are dispatched.
        rState.myQueue.runPending();
        if(!isInitialized())
            return false;
        dispatchPending();
        closeDeferredWindows();
    }
    if(rState.myIsQuitRequested.load())
    {
        // handleQuit closes the windows and clears the request, so a later processEvents call
        // starts a fresh loop.
        handleQuit();
        return false;
    }
    return true;
}

bool EventLoop::hasPendingEvents()
{
    if(!isInitialized() || !checkMainThread("hasPendingEvents"))
        return false;
    if(!eventLoopState().myPending.empty())
        return true;
    // Under the headless backend, injected events not yet taken also count as pending.
    const HeadlessBackend* pHeadless = getHeadlessBackend();
    return pHeadless && pHeadless->hasInjectedEvents();
}

void EventLoop::post(std::function<void()> fnTask)
{
    eventLoopState().myQueue.post(std::move(fnTask));
}

// Callable from any thread: it sets the flag and wakes the queue so the main thread can notice the
// request.
void EventLoop::quit()
{
    SEventLoopState& rState = eventLoopState();
    rState.myIsQuitRequested.store(true);
    rState.myQueue.wake();
}

bool EventLoop::isQuitRequested()
{
    return eventLoopState().myIsQuitRequested.load();
}

uint32_t EventLoop::getModifierState()
{
    IBackend* pBackend = getBackend();
    // Returns 0 without a backend or off the main thread.
    return pBackend && checkMainThread("getModifierState") ? pBackend->getModifierState() : 0;
}

void EventLoop::handleQuit()
{
    SEventLoopState& rState = eventLoopState();
    // Ids are copied first because closing changes myWindows, and they are taken newest first, as
    // in shutdown. A window that is still busy in a handler is only marked and deferred by
    // closeWindow.
    std::vector<uint32_t> vecIds;
    for(auto it = rState.myWindows.rbegin(); it != rState.myWindows.rend(); ++it)
        vecIds.push_back((*it)->getId());
    for(uint32_t iId : vecIds)
        closeWindow(iId);
    // Cleared last: a quit asked for by a closing window is the same quit.
    rState.myIsQuitRequested.store(false);
}

void EventLoop::dispatchPending()
{
    SEventLoopState& rState = eventLoopState();
    // One at a time from the front: a handler may run a tracking loop that
    // takes events out of the queue meanwhile.
    while(!rState.myPending.empty() && !rState.myIsQuitRequested.load())
    {
        SInputEvent event = std::move(rState.myPending.front());
        rState.myPending.pop_front();
        dispatchEvent(event);
    }
}

void EventLoop::dispatchEvent(const SInputEvent& rEvent)
{
    NativeWindow* pWindow = findWindow(rEvent.myWindowId);
    // Events for windows already closed are dropped.
    if(!pWindow)
        return;
    if(rEvent.myType == InputEventCloseRequest)
    {
        // A close request goes to the window's requestClose, not to the handler.
        pWindow->requestClose();
        return;
    }
    INativeWindowHandler* pHandler = pWindow->getHandler();
    if(!pHandler)
        return;
    // While this guard lives, closeWindow on this window only marks it, so the handler never
    // returns into a destroyed window.
    SEventLoopDepthGuard depth(pWindow->myHandlerDepth);
    const SMouseEvent& rMouse = rEvent.myMouse;
    switch(rEvent.myType)
    {
    case InputEventKeyDown:
        pHandler->onKeyDown(rEvent.myKey);
        break;
    case InputEventKeyUp:
        pHandler->onKeyUp(rEvent.myKey);
        break;
    case InputEventText:
        pHandler->onTextInput(rEvent.myText.c_str());
        break;
    case InputEventMouseDown:
        pHandler->onMouseDown(rMouse);
        break;
    case InputEventMouseUp:
        pHandler->onMouseUp(rMouse);
        break;
    case InputEventMouseDrag:
        pHandler->onMouseDrag(rMouse);
        break;
    case InputEventMouseMove:
        pHandler->onMouseMove(rMouse);
        break;
    case InputEventMouseWheel:
        pHandler->onMouseWheel(rMouse);
        break;
    case InputEventMouseEnter:
        pHandler->onMouseEnter(rMouse);
        break;
    case InputEventMouseLeave:
        pHandler->onMouseLeave(rMouse);
        break;
    case InputEventResize:
        pHandler->onResize(rEvent.myWidth, rEvent.myHeight, rEvent.myPixelWidth, rEvent.myPixelHeight);
        break;
    case InputEventFocusGained:
        pHandler->onFocusGained();
        break;
    case InputEventFocusLost:
        pHandler->onFocusLost();
        break;
    case InputEventExposed:
        pHandler->onExposed();
        break;
    case InputEventNone:
    case InputEventCloseRequest:
        break;
    }
}

// Serves a handler's tracking loop: returns the next input event queued for rWindow, while
// handling its other events in place and running posted tasks. Returns false on a quit, a close
// request, a shutdown, or, under headless, when a poll brings nothing new.
bool EventLoop::waitForTrackingEvent(NativeWindow& rWindow, SInputEvent& rEvent)
{
    SEventLoopState& rState = eventLoopState();
    if(!isInitialized() || !checkMainThread("waitForTrackingEvent"))
        return false;
    const uint32_t iId = rWindow.getId();
    // Raising the tracking depth defers any close of this window until the loop returns.
    SEventLoopDepthGuard depth(rWindow.myTrackingDepth);
    const bool bIsHeadless = rState.myBackend->getType() == BackendHeadless;
    while(true)
    {
        if(rState.myIsQuitRequested.load() || rWindow.isCloseRequested())
            return false;

        // Only the oldest event for this window is taken; events of other windows stay queued, in
        // order, for the outer loop.
        auto it = std::find_if(rState.myPending.begin(), rState.myPending.end(),
                               [iId](const SInputEvent& rQueued) { return rQueued.myWindowId == iId; });
        if(it != rState.myPending.end())
        {
            SInputEvent event = std::move(*it);
            rState.myPending.erase(it);
            if(isInputEvent(event.myType))
            {
                rEvent = std::move(event);
                return true;
            }
            // Window changes and close requests are handled as usual; the
            // close itself waits until the press handler has returned.
            dispatchEvent(event);
            continue;
        }

        if(rState.myQueue.runPending() > 0)
        {
            if(!isInitialized())
                return false;
            continue;
        }
        size_t iQueued = rState.myPending.size();
        // A real backend waits 0.25 s, so the quit and close flags are rechecked regularly.
        // Headless only polls and stops when a poll adds no event and no task, so the loop cannot
        // spin forever.
        rState.myBackend->waitForEvents(bIsHeadless ? 0.0 : 0.25, rState.myPending);
        if(bIsHeadless && rState.myPending.size() == iQueued && !rState.myQueue.hasPending())
            return false;
    }
}

// ---------------------------------------------------------------------------
// Windows

NativeWindow* EventLoop::createWindow(const SNativeWindowParms& rParms)
{
    SEventLoopState& rState = eventLoopState();
    if(!isInitialized() || !checkMainThread("createWindow"))
        return nullptr;
    // myWindows owns the window; the returned pointer stays valid until the window is closed.
    std::unique_ptr<NativeWindow> pWindow = rState.myBackend->createWindow(rParms);
    if(!pWindow)
        return nullptr;
    NativeWindow* pRaw = pWindow.get();
    rState.myWindows.push_back(std::move(pWindow));
    return pRaw;
}

NativeWindow* EventLoop::findWindow(uint32_t iId)
{
    SEventLoopState& rState = eventLoopState();
    for(const std::unique_ptr<NativeWindow>& pWindow : rState.myWindows)
        if(pWindow->getId() == iId)
            return pWindow.get();
    return nullptr;
}

std::vector<NativeWindow*> EventLoop::getWindows()
{
    std::vector<NativeWindow*> vecWindows;
    for(const std::unique_ptr<NativeWindow>& pWindow : eventLoopState().myWindows)
        vecWindows.push_back(pWindow.get());
    return vecWindows;
}

bool EventLoop::getMainScreen(SScreenInfo& rScreen)
{
    // The output is reset first, so on failure it holds default values.
    rScreen = SScreenInfo();
    IBackend* pBackend = getBackend();
    return pBackend && checkMainThread("getMainScreen") && pBackend->getMainScreen(rScreen);
}

bool EventLoop::getScreenOfWindow(const NativeWindow& rWindow, SScreenInfo& rScreen)
{
    rScreen = SScreenInfo();
    IBackend* pBackend = getBackend();
    return pBackend && checkMainThread("getScreenOfWindow") && pBackend->getScreenOfWindow(rWindow, rScreen);
}

void EventLoop::closeWindow(uint32_t iId)
{
    SEventLoopState& rState = eventLoopState();
    NativeWindow* pWindow = findWindow(iId);
    if(!pWindow)
        return;
    // A busy window is marked and queued once; asking again for the same id adds no duplicate.
    if(pWindow->myHandlerDepth > 0 || pWindow->myTrackingDepth > 0)
    {
        pWindow->myIsCloseRequested.store(true);
        if(std::find(rState.myDeferredCloses.begin(), rState.myDeferredCloses.end(), iId) == rState.myDeferredCloses.end())
            rState.myDeferredCloses.push_back(iId);
        return;
    }
    closeWindowNow(*pWindow);
}

void EventLoop::closeDeferredWindows()
{
    SEventLoopState& rState = eventLoopState();
    if(rState.myDeferredCloses.empty())
        return;
    std::vector<uint32_t> vecIds;
    // The list is swapped out first because closeWindow may add the same id again while it runs.
    vecIds.swap(rState.myDeferredCloses);
    for(uint32_t iId : vecIds)
        closeWindow(iId); // defers again when still busy
}

void EventLoop::closeWindowNow(NativeWindow& rWindow)
{
    SEventLoopState& rState = eventLoopState();
    const uint32_t iId = rWindow.getId();
    rWindow.myIsCloseRequested.store(true);
    // Children lose their parent pointer before the parent goes, so none is left pointing at a
    // freed window.
    for(const std::unique_ptr<NativeWindow>& pOther : rState.myWindows)
        if(pOther->getParent() == &rWindow)
            pOther->detachFromParent();

    INativeWindowHandler* pHandler = rWindow.getHandler();
    // The handler is removed before onClose, so events dispatched during or after it no longer
    // reach it. onClose runs with the depth raised, so a nested closeWindow of this window only
    // defers.
    rWindow.setHandler(nullptr);
    if(pHandler)
    {
        SEventLoopDepthGuard depth(rWindow.myHandlerDepth);
        pHandler->onClose();
    }
    // The handler may have closed other windows, or this one, meanwhile.
    if(findWindow(iId) != &rWindow)
        return;

    // The display link stops before the native window is destroyed, so its callback cannot run
    // against a window being torn down; destruction happens with the window's context locked.
    rWindow.getDisplayLink().stop();
    rWindow.lockContext();
    rWindow.destroyNative();
    rWindow.myIsDestroyed = true;
    rWindow.getContextLock().noteReleased();
    rWindow.unlockContext();

    // Queued events and deferred closes for this id are removed, including a deferral made during
    // onClose, before the window is freed.
    std::erase_if(rState.myPending, [iId](const SInputEvent& rEvent) { return rEvent.myWindowId == iId; });
    std::erase(rState.myDeferredCloses, iId);
    auto it = std::find_if(rState.myWindows.begin(), rState.myWindows.end(),
                           [&rWindow](const std::unique_ptr<NativeWindow>& pWindow) { return pWindow.get() == &rWindow; });
    if(it != rState.myWindows.end())
        rState.myWindows.erase(it);
}

// --- Main menu ----------------------------------------------------------------

NativeMenu* EventLoop::getMainMenu()
{
    IBackend* pBackend = getBackend();
    // The menu calls forward to the backend; without an active backend they do nothing or return
    // null.
    return pBackend ? pBackend->getMainMenu() : nullptr;
}

void EventLoop::setMainMenu(std::unique_ptr<NativeMenu> pMenu)
{
    if(IBackend* pBackend = getBackend())
        pBackend->setMainMenu(std::move(pMenu));
}

void EventLoop::setMenuActionTarget(INativeMenuActionTarget* pTarget)
{
    if(IBackend* pBackend = getBackend())
        pBackend->setMenuActionTarget(pTarget);
}

INativeMenuActionTarget* EventLoop::getMenuActionTarget()
{
    IBackend* pBackend = getBackend();
    return pBackend ? pBackend->getMenuActionTarget() : nullptr;
}

bool EventLoop::chooseMenuItem(SNativeMenuItem& rItem)
{
    return NativeMenu::chooseItem(rItem, getMenuActionTarget());
}

bool EventLoop::performKeyEquivalent(const std::string& strKey, uint32_t iMask)
{
    NativeMenu* pMenu = getMainMenu();
    // No main menu or an empty key means no match.
    if(!pMenu || strKey.empty())
        return false;
    SNativeMenuItem* pItem = pMenu->findKeyEquivalent(strKey, iMask);
    return pItem && chooseMenuItem(*pItem);
}

} // namespace Platform
