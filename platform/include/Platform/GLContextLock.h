#pragma once
// The lock of one window's GL context, and the bookkeeping that lets the
// context move between threads.
//
// The lock is recursive: the thread holding it may take it again. Whoever
// draws or touches GL state takes it first (before any lock of the toolkit)
// and makes the context current while holding it. Window systems other
// than Cocoa (EGL, GLX) let a context be current on one thread only, so the
// last unlock on a thread that made the context current releases it there;
// the next thread to take the lock makes it current again.

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform
{

class GLContextLock
{
public:
    GLContextLock() = default;
    GLContextLock(const GLContextLock&) = delete;
    GLContextLock& operator=(const GLContextLock&) = delete;

    // What the last unlock calls to release the context from its thread
    // (set once, before the lock is used by more than one thread).
    void setReleaseFunction(std::function<void()> fnRelease) { myRelease = std::move(fnRelease); }

    // lock and unlock meet BasicLockable (std::lock_guard works). An unlock
    // by a thread that does not hold the lock is logged and ignored.
    void lock();
    void unlock();
    // Takes the lock when no other thread holds it; false at once otherwise
    // (for a caller that holds a lock the drawing thread waits for, and so
    // must never block here).
    bool tryLock();
    // Whether the calling thread holds the lock.
    bool isHeldByThisThread() const;
    // Records that the holding thread made the context current, so that its
    // last unlock releases it. Only the holder calls this.
    void noteMadeCurrent() { myIsMadeCurrent = true; }
    // Records that the context is no longer current (destroyed or released).
    void noteReleased() { myIsMadeCurrent = false; }

private:
    std::recursive_mutex myMutex;
    std::atomic<std::thread::id> myOwner{};
    int myDepth = 0;
    bool myIsMadeCurrent = false;
    std::function<void()> myRelease;
};

} // namespace Platform
