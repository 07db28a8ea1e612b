#pragma once
// A readers-writer lock that the thread holding it may take again, in either
// mode.
//
// - Exclusive (lock/unlock): one thread at a time; that thread may call lock
//   and lock_shared again, any number of times, and must balance each call.
// - Shared (lock_shared/unlock_shared): many threads at once; a thread that
//   holds it shared may take it shared again at once, even while a writer
//   waits (so nested broadcasts cannot deadlock against a waiting writer).
// - Writers are preferred: while a writer waits, threads that do not hold the
//   lock yet wait before taking it shared, so a stream of readers cannot
//   starve a writer.
// - Upgrade: a thread that holds the lock shared (and not exclusively) and
//   calls lock waits until it is the only reader left, then holds it
//   exclusively, with its shared holds kept; once its exclusive holds are
//   released it is a reader again. Only one thread can wait for an upgrade at
//   a time: two readers that both waited for the other to leave would wait
//   forever, so while one upgrade is pending a second reader's lock is
//   refused: lock returns false at once (logged at level 4), and that thread
//   keeps just its shared hold. Callers that may ask from inside a shared hold
//   must check the result.
// - Releasing a lock the thread does not hold is logged at level 4 and
//   ignored.
//
// lock/unlock/lock_shared/unlock_shared have the standard names, so
// std::unique_lock and std::shared_lock work with it (they ignore lock's
// result).

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace VeltoCore
{

class RecursiveSharedLock
{
public:
    RecursiveSharedLock() = default;
    RecursiveSharedLock(const RecursiveSharedLock&) = delete;
    RecursiveSharedLock& operator=(const RecursiveSharedLock&) = delete;

    // Waits for the lock exclusively. True when held; false only when refused
    // as a second pending upgrade (see above), without waiting.
    bool lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

    // What the calling thread holds.
    bool isHeldExclusivelyByCurrentThread() const;
    int getSharedCountOfCurrentThread() const;
    // Threads waiting to take it exclusively, a pending upgrade included.
    int getWaitingWriterCount() const;

private:
    // Index of the thread's entry in myReaders, or -1.
    int findReader(std::thread::id idThread) const;

    mutable std::mutex myStateMutex;
    std::condition_variable myChanged;
    std::thread::id myWriter;
    int myWriterCount = 0;
    // Threads holding the lock shared, with their hold counts (all above 0).
    std::vector<std::pair<std::thread::id, int>> myReaders;
    int myWaitingWriters = 0;
    bool myUpgradePending = false;
};

} // namespace VeltoCore
