/*
 * Collects tasks from any thread under one mutex and runs them on whichever thread calls
 * runPending. An optional wake function is called after each post.
 */
#include "Platform/MainThreadQueue.h"

namespace Platform
{

void MainThreadQueue::post(Task fnTask)
{
    if(!fnTask)
        return;
    std::lock_guard<std::mutex> lock(myMutex);
    myTasks.push_back(std::move(fnTask));
    // The wake function runs while the mutex is held, so it must not call back into this queue.
    if(myWake)
        myWake();
}

void MainThreadQueue::wake()
{
    std::lock_guard<std::mutex> lock(myMutex);
    if(myWake)
        myWake();
}

void MainThreadQueue::setWakeFunction(std::function<void()> fnWake)
{
    std::lock_guard<std::mutex> lock(myMutex);
    myWake = std::move(fnWake);
}

size_t MainThreadQueue::runPending()
{
    std::deque<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(myMutex);
        // Tasks are swapped out before they run, so a task may post new ones; those wait for the
        // next runPending.
        tasks.swap(myTasks);
    }
    size_t iRan = 0;
    while(!tasks.empty())
    {
        Task fnTask = std::move(tasks.front());
        tasks.pop_front();
        fnTask();
        iRan++;
    }
    return iRan;
}

bool MainThreadQueue::hasPending() const
{
    std::lock_guard<std::mutex> lock(myMutex);
    return !myTasks.empty();
}

void MainThreadQueue::clear()
{
    // The tasks are destroyed after the lock is released.
    std::deque<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(myMutex);
        tasks.swap(myTasks);
    }
}

} // namespace Platform
