/*
 * A reader-writer lock that a thread may take again while it holds it, exclusively or shared. A
 * thread that holds it shared may also ask for it exclusively. One mutex guards all state: the
 * writer's thread and depth, a list of (thread, depth) reader pairs, the count of waiting writers
 * and a single pending-upgrade flag. Every change that could let a waiter in wakes all waiters on
 * one condition variable. Waiting writers and a pending upgrade hold back new readers, but not a
 * thread that already reads, so a nested shared lock never waits.
 */
#include "VeltoCore/RecursiveSharedLock.h"

#include "VeltoCore/Logger.h"

namespace VeltoCore
{

// Linear search over the reader pairs, giving the index or -1; callers hold myStateMutex.
int RecursiveSharedLock::findReader(std::thread::id idThread) const
{
    for(size_t i = 0; i < myReaders.size(); i++)
        if(myReaders[i].first == idThread)
            return static_cast<int>(i);
    return -1;
}

bool RecursiveSharedLock::lock()
{
    std::thread::id idSelf = std::this_thread::get_id();
    std::unique_lock<std::mutex> lockState(myStateMutex);
    // A nested exclusive lock only deepens the count and never waits.
    if(myWriterCount > 0 && myWriter == idSelf)
    {
        myWriterCount++;
        return true;
    }

    if(findReader(idSelf) >= 0)
    {
        // Two readers upgrading at once would each wait for the other to leave, so only the first
        // may wait.
        if(myUpgradePending)
        {
            lockState.unlock();
            Logger::log(LogLevelError, "RecursiveSharedLock: exclusive lock refused to a thread holding it shared "
                                       "while another reader waits for the same upgrade (it would never end)");
            return false;
        }
        // Waits for the other readers to leave. A writer cannot hold the lock
        // meanwhile (this thread is a reader), and waiting writers let the
        // upgrade go first: they could not proceed before this reader leaves.
        myUpgradePending = true;
        // This thread's own entry stays in myReaders, so the wait ends when it is the sole reader.
        myChanged.wait(lockState, [this] { return myReaders.size() == 1; });
        myUpgradePending = false;
    }
    else
    {
        myWaitingWriters++;
        // A pending upgrade goes first, because its reader entry already keeps the readers list
        // from being empty.
        myChanged.wait(lockState,
                       [this] { return myWriterCount == 0 && myReaders.empty() && !myUpgradePending; });
        myWaitingWriters--;
    }
    // An upgraded thread keeps its reader entry, so after its final unlock it still holds the lock
    // shared.
    myWriter = idSelf;
    myWriterCount = 1;
    return true;
}

void RecursiveSharedLock::unlock()
{
    std::thread::id idSelf = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lockState(myStateMutex);
        if(myWriterCount > 0 && myWriter == idSelf)
        {
            // Only the outermost unlock clears the owner and wakes waiters.
            if(--myWriterCount == 0)
            {
                myWriter = std::thread::id();
                myChanged.notify_all();
            }
            return;
        }
    }
    // Logged after the guard's scope ends, so the logger never runs under myStateMutex.
    Logger::log(LogLevelError, "RecursiveSharedLock: unlock by a thread that does not hold the lock exclusively; "
                               "ignored");
}

void RecursiveSharedLock::lock_shared()
{
    std::thread::id idSelf = std::this_thread::get_id();
    std::unique_lock<std::mutex> lockState(myStateMutex);
    int iReader = findReader(idSelf);
    if(iReader >= 0)
    {
        myReaders[static_cast<size_t>(iReader)].second++;
        return;
    }
    // The exclusive holder takes a shared hold at once; waiting here would deadlock on itself.
    if(!(myWriterCount > 0 && myWriter == idSelf))
        myChanged.wait(lockState,
                       [this] { return myWriterCount == 0 && myWaitingWriters == 0 && !myUpgradePending; });
    myReaders.emplace_back(idSelf, 1);
}

void RecursiveSharedLock::unlock_shared()
{
    std::thread::id idSelf = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lockState(myStateMutex);
        int iReader = findReader(idSelf);
        if(iReader >= 0)
        {
            size_t iIndex = static_cast<size_t>(iReader);
            if(--myReaders[iIndex].second == 0)
            {
                // Swap-with-last removal, so readers keep no order.
                myReaders[iIndex] = myReaders.back();
                myReaders.pop_back();
                // A writer or an upgrade may now go ahead.
                if(myReaders.size() <= 1)
                    myChanged.notify_all();
            }
            return;
        }
    }
    Logger::log(LogLevelError, "RecursiveSharedLock: unlock_shared by a thread that does not hold the lock shared; "
                               "ignored");
}

bool RecursiveSharedLock::isHeldExclusivelyByCurrentThread() const
{
    std::lock_guard<std::mutex> lockState(myStateMutex);
    return myWriterCount > 0 && myWriter == std::this_thread::get_id();
}

int RecursiveSharedLock::getSharedCountOfCurrentThread() const
{
    std::lock_guard<std::mutex> lockState(myStateMutex);
    int iReader = findReader(std::this_thread::get_id());
    return iReader >= 0 ? myReaders[static_cast<size_t>(iReader)].second : 0;
}

int RecursiveSharedLock::getWaitingWriterCount() const
{
    std::lock_guard<std::mutex> lockState(myStateMutex);
    // A pending upgrade counts as one waiting writer.
    return myWaitingWriters + (myUpgradePending ? 1 : 0);
}

} // namespace VeltoCore
