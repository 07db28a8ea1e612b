#pragma once
// A plain (not re-entrant) mutual-exclusion lock, for leaf locks held around
// a few instructions: the application's clocks, the running-animation count,
// a thumbnail job queue. A thread must not lock it again while holding it;
// where re-entry is needed, use RecursiveSharedLock.
//
// It meets the standard BasicLockable requirements, so std::lock_guard and
// std::unique_lock work with it as well as Mutex::Guard.

#include <mutex>

namespace VeltoCore
{

class Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();
    // Takes the lock when it is free; never waits.
    bool tryLock();

    // Holds the lock for its own lifetime.
    class Guard
    {
    public:
        explicit Guard(Mutex& rMutex) : myMutex(rMutex) { myMutex.lock(); }
        ~Guard() { myMutex.unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Mutex& myMutex;
    };

private:
    std::mutex myMutex;
};

} // namespace VeltoCore
