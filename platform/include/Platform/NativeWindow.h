#pragma once
// One native window with an OpenGL view: what the host layer knows of an
// NSWindow, its content view and that view's context, whatever the backend.
//
// Windows are made by EventLoop::createWindow and owned by the event loop
// until they close: after the handler's onClose returns, the loop stops the
// display link, destroys the context and the native window, and deletes this
// object.
//
// Threads: everything runs on the main thread except where a comment says
// otherwise. The size getters, requestClose, the context lock, makeCurrent,
// swapBuffers, readPixels and the display link are safe from any thread.
//
// Drawing, from any thread:
//     window.lockContext();                // first: before the toolkit's global lock
//     if(window.makeContextCurrent()) { ... draw ...; window.swapBuffers(); }
//     window.unlockContext();              // the last unlock releases the context
// or NativeWindow::ContextGuard for the same in one object.

#include "Platform/DisplayLink.h"
#include "Platform/GLContextLock.h"
#include "Platform/SImageRGBA.h"
#include "Platform/SNativeWindowParms.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Platform
{

class INativeWindowHandler;
struct SInputEvent;

class NativeWindow
{
public:
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    // Unique among the windows of this run; events carry it.
    uint32_t getId() const { return myId; }

    // Receives this window's events; null drops them.
    void setHandler(INativeWindowHandler* pHandler) { myHandler = pHandler; }
    INativeWindowHandler* getHandler() const { return myHandler; }

    // ---- Appearance and placement ----------------------------------------
    // UTF-8; a null title is ignored.
    void setTitle(const char* pcsTitle);
    const std::string& getTitle() const { return myTitle; }
    // Applied only when both are positive (points).
    void setMinimumSize(int iWidth, int iHeight);
    void getMinimumSize(int& rWidth, int& rHeight) const;
    bool isFixedSize() const { return myIsFixedSize; }
    // Raises the window above the others and gives it the keyboard.
    virtual void bringToFront() = 0;
    // The window this one was opened for, null for none; detachFromParent
    // makes it a top-level window.
    NativeWindow* getParent() const { return myParent; }
    void detachFromParent();

    // ---- Size and coordinates (any thread) -------------------------------
    // Content size in points and in framebuffer pixels.
    void getSize(int& rWidth, int& rHeight) const;
    void getPixelSize(int& rWidth, int& rHeight) const;
    // Pixels per point of the content (1, or 2 on a high-density screen).
    float getBackingScale() const;
    // Top-left corner of the content in global screen points (main thread).
    virtual void getPosition(int& rX, int& rY) const = 0;
    // A point of the content in points (from its top-left, y down) to global
    // screen points (main thread).
    void convertToScreen(float fX, float fY, float& rScreenX, float& rScreenY) const;

    // ---- Closing ---------------------------------------------------------
    // Closes the window on a later pass of the event loop (never inside this
    // call), from any thread. Later calls do nothing.
    void requestClose();
    bool isCloseRequested() const { return myIsCloseRequested.load(); }

    // ---- GL context (any thread) -----------------------------------------
    void lockContext() { myContextLock.lock(); }
    void unlockContext() { myContextLock.unlock(); }
    // lockContext when no other thread holds the lock; false at once when
    // one does.
    bool tryLockContext() { return myContextLock.tryLock(); }
    // lockContext for a window that no other thread can reach yet (being
    // opened: its display link has not started). Its lock is free, so it is
    // tried rather than waited for: a window may then open from code that
    // holds the toolkit's global lock (an action run by an input handler)
    // without ordering a context lock after the global lock.
    void lockUnsharedContext()
    {
        if(!myContextLock.tryLock())
            myContextLock.lock();
    }
    // Makes the context current on the calling thread, which must hold the
    // context lock (false and logged otherwise, or when the context is gone).
    bool makeContextCurrent();
    // Shows the frame drawn (lock held, context current).
    void swapBuffers();
    // Swap interval of the context: 1 waits for the vertical retrace, 0 does
    // not (lock held, context current). False when the system refuses.
    bool setSwapInterval(int iInterval);
    // Reads the frame being drawn (the back buffer) as RGBA8, top row first;
    // call it after drawing and before swapBuffers. Takes the lock and makes
    // the context current itself. Headless windows keep their last frame,
    // so there it can be read at any time.
    bool readPixels(SImageRGBA& rImage);
    // Frames shown with swapBuffers so far.
    unsigned long long getSwapCount() const { return mySwapCount.load(); }

    // Holds the context lock and the context current for its lifetime.
    class ContextGuard
    {
    public:
        explicit ContextGuard(NativeWindow& rWindow, bool bIsUnshared = false) : myWindow(rWindow)
        {
            if(bIsUnshared)
                myWindow.lockUnsharedContext();
            else
                myWindow.lockContext();
            myIsCurrent = myWindow.makeContextCurrent();
        }
        ~ContextGuard() { myWindow.unlockContext(); }
        ContextGuard(const ContextGuard&) = delete;
        ContextGuard& operator=(const ContextGuard&) = delete;
        bool isCurrent() const { return myIsCurrent; }

    private:
        NativeWindow& myWindow;
        bool myIsCurrent = false;
    };

    // ---- Frames and input ------------------------------------------------
    // The window's display link, paced at its screen's refresh rate (stepped
    // by hand on the headless backend). Created stopped, without callback.
    DisplayLink& getDisplayLink() { return myDisplayLink; }

    // For the tracking loop that follows a mouse press: the next input event
    // of this window (keys, text, pointer; never window changes, which go to
    // the handler meanwhile), waiting for it. While waiting, posted tasks run
    // and window changes are handled. False when the tracking must end: the
    // window is asked to close (the close happens once the press handler has
    // returned), the application quits, or, on the headless backend, no
    // event of this window is queued (a press without a release ends there
    // instead of waiting forever).
    bool waitForTrackingEvent(SInputEvent& rEvent);

protected:
    NativeWindow(uint32_t iId, const SNativeWindowParms& rParms, bool bIsSteppedLink);

    // Backend parts. The native calls run with the context lock held where
    // GL is concerned.
    virtual void applyTitle() = 0;
    virtual void applyMinimumSize() = 0;
    virtual bool makeCurrentNative() = 0;
    virtual void releaseCurrentNative() = 0;
    virtual void swapNative() = 0;
    virtual bool setSwapIntervalNative(int iInterval) = 0;
    virtual bool readPixelsNative(SImageRGBA& rImage) = 0;
    // Destroys the context and the native window (main thread, link
    // stopped, context lock held by the caller).
    virtual void destroyNative() = 0;

    // Records the sizes the getters report (main thread; safe to read
    // anywhere).
    void setSizes(int iWidth, int iHeight, int iPixelWidth, int iPixelHeight);
    GLContextLock& getContextLock() { return myContextLock; }

private:
    friend class EventLoop;

    const uint32_t myId;
    INativeWindowHandler* myHandler = nullptr;
    std::string myTitle;
    int myMinWidth = 0;
    int myMinHeight = 0;
    const bool myIsFixedSize;
    NativeWindow* myParent = nullptr;

    // The four sizes change together.
    mutable std::mutex mySizeMutex;
    int myWidth = 0;
    int myHeight = 0;
    int myPixelWidth = 0;
    int myPixelHeight = 0;

    std::atomic<bool> myIsCloseRequested{false};
    std::atomic<unsigned long long> mySwapCount{0};
    bool myIsDestroyed = false;
    // How many calls into the handler, and tracking loops, are on the main
    // thread's stack for this window: it is never closed under them.
    int myHandlerDepth = 0;
    int myTrackingDepth = 0;

    GLContextLock myContextLock;
    DisplayLink myDisplayLink;
};

} // namespace Platform
