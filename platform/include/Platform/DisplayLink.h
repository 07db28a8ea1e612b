#pragma once
// A display link: a thread of its own that calls a callback once per screen
// refresh, as CoreVideo's display link does for a window. The frame loop
// runs in the callback: ticks and rendering happen on this thread.
//
// Pacing: timed links wake at the refresh rate given (60 Hz when it is
// unknown); a frame that falls behind by more than one period is not made up
// for, the next one is simply a period after the late one. Stepped links
// (the headless backend's) wait instead for step(), which runs one callback
// on the link thread and returns when it has finished.
//
// Stopping waits for a callback in progress to finish. The caller must
// therefore not hold any lock the callback may take (the GL context lock,
// the toolkit's global lock) while it calls stop() or destroys the link.
// Called from inside the callback, stop() cannot wait for itself: it only
// makes this callback the last one.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Platform
{

inline constexpr double g_dDefaultRefreshRate = 60.0;

class DisplayLink
{
public:
    using Callback = std::function<void()>;

    explicit DisplayLink(bool bIsStepped = false);
    // Stops the link (see stop()).
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // The function called on the link thread. Taken by start(): changing it
    // while the link runs is refused (false, logged).
    bool setCallback(Callback fnCallback);

    // Runs on the link thread just before it ends (per-thread cleanup of
    // the window system's libraries). Taken by start() like the callback.
    bool setThreadEndFunction(Callback fnEnd);

    // Frames per second for timed links. Values that are not a finite
    // positive number, or above 1000, mean "unknown" and give 60. Takes
    // effect from the next frame.
    void setRefreshRate(double dFramesPerSecond);
    double getRefreshRate() const;

    bool isStepped() const { return myIsStepped; }

    // Starts the thread; does nothing when the link already runs. False
    // (logged) when no thread can be started.
    bool start();
    // Ends the thread after the callback in progress, if any, and waits for
    // that unless called on the link thread itself. Does nothing when the
    // link is stopped.
    void stop();
    bool isRunning() const;
    // Whether the calling thread is this link's thread.
    bool isLinkThread() const;

    // Stepped links: runs the callback once on the link thread and waits for
    // it to return. False without a callback run when the link is timed,
    // not running, stopped meanwhile, or when called on the link thread.
    bool step();

private:
    struct SState;
    static void runThread(std::shared_ptr<SState> pState);

    const bool myIsStepped;
    // Guards the fields below; never held while waiting for the thread.
    mutable std::mutex myMutex;
    Callback myCallback;
    Callback myThreadEnd;
    double myRefreshRate = g_dDefaultRefreshRate;
    // The running thread's state, shared with it so that a thread told to
    // stop from its own callback can finish after this object is gone.
    std::shared_ptr<SState> myState;
    std::thread myThread;
};

} // namespace Platform
