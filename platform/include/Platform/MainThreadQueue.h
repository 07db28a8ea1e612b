#pragma once
// Tasks posted from any thread for the main thread's event loop, run in the
// order they were posted. Posting wakes the loop through a function the
// backend installs.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform
{

class MainThreadQueue
{
public:
    using Task = std::function<void()>;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. Empty tasks are ignored.
    void post(Task fnTask);
    // Calls the wake function (any thread), so that a loop waiting for
    // events looks at its state again.
    void wake();
    // What wake() and post() call; an empty function for none. It runs with
    // the queue's lock held and must not post.
    void setWakeFunction(std::function<void()> fnWake);

    // Runs the tasks that were queued when the call began, in order, with
    // the queue unlocked, so that tasks may post more (those run on the
    // next call). Returns how many ran.
    size_t runPending();
    bool hasPending() const;
    // Drops every queued task without running it.
    void clear();

private:
    mutable std::mutex myMutex;
    std::deque<Task> myTasks;
    std::function<void()> myWake;
};

} // namespace Platform
