/*
 * Runs a callback on its own thread, either paced at a refresh rate or, in stepped mode, once per
 * step() call, with step() blocking until that run completes. Settings live in the DisplayLink
 * under myMutex and are copied into a shared SState when start runs. The thread uses only that
 * state, so stop can drop the link's reference while the thread finishes. Locks are taken
 * DisplayLink first, then state, and stop releases the first before it takes the second.
 */
#include "Platform/DisplayLink.h"

#include "VeltoCore/Logger.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <system_error>

namespace Platform
{

// Everything the link thread touches. It holds its own reference, so that
// the thread may outlive the DisplayLink when told to stop from inside its
// callback.
struct DisplayLink::SState
{
    std::mutex myMutex;
    std::condition_variable myWake;     // for the link thread
    std::condition_variable myStepped;  // for callers of step()
    bool myIsStepped = false;
    bool myStopRequested = false;
    // Set after the thread end function returns, so that waiting step() calls return false and do
    // not block forever.
    bool myHasEnded = false;
    double myRefreshRate = g_dDefaultRefreshRate;
    // Each step() waits until myStepsDone reaches the value its own increment produced, so several
    // callers each wait for their own run.
    unsigned long long myStepsRequested = 0;
    unsigned long long myStepsDone = 0;
    std::thread::id myThreadId;
    Callback myCallback;
    Callback myThreadEnd;
};

namespace
{
double displayLinkSaneRate(double dFramesPerSecond)
{
    // NaN, infinity, zero, negative rates and rates above 1000 all fall back to
    // g_dDefaultRefreshRate.
    if(!std::isfinite(dFramesPerSecond) || dFramesPerSecond <= 0.0 || dFramesPerSecond > 1000.0)
        return g_dDefaultRefreshRate;
    return dFramesPerSecond;
}
} // namespace

DisplayLink::DisplayLink(bool bIsStepped) : myIsStepped(bIsStepped)
{
}

DisplayLink::~DisplayLink()
{
    stop();
}

bool DisplayLink::setCallback(Callback fnCallback)
{
    std::lock_guard<std::mutex> lock(myMutex);
    // A running thread uses its own copy of the callback, so a change now would never reach it.
    if(myState)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "DisplayLink: the callback cannot change while the link runs");
        return false;
    }
    myCallback = std::move(fnCallback);
    return true;
}

bool DisplayLink::setThreadEndFunction(Callback fnEnd)
{
    std::lock_guard<std::mutex> lock(myMutex);
    if(myState)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "DisplayLink: the thread end function cannot change while the link runs");
        return false;
    }
    myThreadEnd = std::move(fnEnd);
    return true;
}

void DisplayLink::setRefreshRate(double dFramesPerSecond)
{
    double dRate = displayLinkSaneRate(dFramesPerSecond);
    std::lock_guard<std::mutex> lock(myMutex);
    myRefreshRate = dRate;
    // The live state is updated too; the paced thread reads the rate each frame, so the new period
    // applies from the next frame.
    if(myState)
    {
        std::lock_guard<std::mutex> stateLock(myState->myMutex);
        myState->myRefreshRate = dRate;
    }
}

double DisplayLink::getRefreshRate() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myRefreshRate;
}

bool DisplayLink::start()
{
    std::lock_guard<std::mutex> lock(myMutex);
    if(myState)
        return true;
    auto pState = std::make_shared<SState>();
    pState->myIsStepped = myIsStepped;
    pState->myRefreshRate = myRefreshRate;
    pState->myCallback = myCallback;
    pState->myThreadEnd = myThreadEnd;
    try
    {
        // The thread id is known to the state before anyone can ask for it.
        std::lock_guard<std::mutex> stateLock(pState->myMutex);
        // The new thread begins by locking the state mutex, so it cannot run until this guard is
        // released after the id is stored.
        myThread = std::thread(&DisplayLink::runThread, pState);
        pState->myThreadId = myThread.get_id();
    }
    catch(const std::system_error& rError)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "DisplayLink: cannot start the link thread (%s)", rError.what());
        // On failure the link stays stopped and keeps no state.
        return false;
    }
    myState = std::move(pState);
    return true;
}

void DisplayLink::stop()
{
    std::shared_ptr<SState> pState;
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(myMutex);
        // Moving state and thread out under the lock means only one concurrent stop acts; later
        // calls find no state and return.
        pState = std::move(myState);
        thread = std::move(myThread);
    }
    if(!pState)
        return;
    {
        std::lock_guard<std::mutex> stateLock(pState->myMutex);
        pState->myStopRequested = true;
    }
    pState->myWake.notify_all();
    pState->myStepped.notify_all();
    if(!thread.joinable())
        return;
    // From the callback, join would wait on the calling thread itself. The detached thread keeps
    // the state alive through its own shared_ptr until it ends.
    if(thread.get_id() == std::this_thread::get_id())
        thread.detach(); // the thread ends when its callback returns
    else
        thread.join();
}

bool DisplayLink::isRunning() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myState != nullptr;
}

bool DisplayLink::isLinkThread() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return myState && myThread.get_id() == std::this_thread::get_id();
}

bool DisplayLink::step()
{
    std::shared_ptr<SState> pState;
    {
        std::lock_guard<std::mutex> lock(myMutex);
        pState = myState;
    }
    // Free-running links and stopped links reject step() at once.
    if(!myIsStepped || !pState)
        return false;
    std::unique_lock<std::mutex> stateLock(pState->myMutex);
    // From the link thread the wait below could never end, since that thread is the one that
    // completes steps.
    if(pState->myThreadId == std::this_thread::get_id())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "DisplayLink: step() called from the link's own callback");
        return false;
    }
    if(pState->myStopRequested)
        return false;
    // Example: with 2 steps requested and 2 done, this call targets 3. The thread runs the
    // callback, sets done to 3, and the wait returns true.
    unsigned long long iTarget = ++pState->myStepsRequested;
    pState->myWake.notify_all();
    pState->myStepped.wait(stateLock, [&] { return pState->myStepsDone >= iTarget || pState->myHasEnded; });
    return pState->myStepsDone >= iTarget;
}

void DisplayLink::runThread(std::shared_ptr<SState> pState)
{
    using Clock = std::chrono::steady_clock;
    SState& rState = *pState;
    std::unique_lock<std::mutex> lock(rState.myMutex);
    Clock::time_point next = Clock::now();
    while(!rState.myStopRequested)
    {
        if(rState.myIsStepped)
        {
            rState.myWake.wait(lock, [&] { return rState.myStopRequested || rState.myStepsRequested > rState.myStepsDone; });
        }
        else
        {
            // At 60 frames per second the period is about 16.7 ms. next advances from the previous
            // target, not from now, so a slow callback does not make the pace drift.
            auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rState.myRefreshRate));
            next += period;
            Clock::time_point now = Clock::now();
            // The threshold is one full period of lag past the target; a smaller lag still lets
            // the next wait return at once so the pace catches up.
            if(next + period < now)
                next = now; // far behind (a stall): no burst of frames to catch up
            rState.myWake.wait_until(lock, next, [&] { return rState.myStopRequested; });
        }
        if(rState.myStopRequested)
            break;

        // The callback runs without the state lock, so step(), stop() and setRefreshRate can
        // proceed meanwhile, including calls made from the callback itself.
        lock.unlock();
        if(rState.myCallback)
            rState.myCallback();
        lock.lock();

        if(rState.myIsStepped)
        {
            rState.myStepsDone++;
            rState.myStepped.notify_all();
        }
    }
    lock.unlock();
    // The end function also runs unlocked, and only after the last callback has returned.
    if(rState.myThreadEnd)
        rState.myThreadEnd();
    lock.lock();
    rState.myHasEnded = true;
    rState.myStepped.notify_all();
}

} // namespace Platform
