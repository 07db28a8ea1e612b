/*
 * Exercises RecursiveSharedLock, a reader-writer lock that a thread may re-enter in either mode.
 * The tests cover reentry, a waiting writer that holds back new readers but not a current reader's
 * reentry, and upgrades from shared to exclusive, including the refusal when two readers would
 * wait on each other. They also check exclusion under load and stray releases. States on other
 * threads are observed through getWaitingWriterCount and polled with a bounded wait.
 */
#include "VeltoCore/Logger.h"
#include "VeltoCore/RecursiveSharedLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace VeltoCore;

namespace
{
// Waits until another thread reached the state asked for (a safety bound
// turns a hang into a failure; nothing here measures speed).
bool sharedLockTestWaitFor(const std::function<bool()>& fnCondition)
{
    // The 20 s deadline turns a hang into a false return, which the caller's ASSERT reports.
    auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while(!fnCondition())
    {
        if(std::chrono::steady_clock::now() > tEnd)
            return false;
        // Yielding instead of sleeping lets the other thread run without adding a fixed delay.
        std::this_thread::yield();
    }
    return true;
}

bool sharedLockTestOtherThreadCanLockShared(RecursiveSharedLock& rLock)
{
    bool bGot = false;
    // The join blocks until the other thread has taken and released a shared hold.
    std::thread([&] {
        rLock.lock_shared();
        bGot = true;
        rLock.unlock_shared();
    }).join();
    return bGot;
}
} // namespace

TEST(RecursiveSharedLock, HolderReentersInBothModes)
{
    RecursiveSharedLock lock;
    EXPECT_TRUE(lock.lock());
    EXPECT_TRUE(lock.lock());
    // Shared holds taken while holding exclusively are counted separately and survive the
    // exclusive release.
    lock.lock_shared();
    lock.lock_shared();
    EXPECT_TRUE(lock.isHeldExclusivelyByCurrentThread());
    EXPECT_EQ(lock.getSharedCountOfCurrentThread(), 2);
    lock.unlock();
    lock.unlock();
    // Still a reader: others may read alongside.
    EXPECT_FALSE(lock.isHeldExclusivelyByCurrentThread());
    EXPECT_EQ(lock.getSharedCountOfCurrentThread(), 2);
    EXPECT_TRUE(sharedLockTestOtherThreadCanLockShared(lock));
    lock.unlock_shared();
    lock.unlock_shared();

    // With every hold released, a writer on another thread gets the lock.
    bool bWriterGot = false;
    std::thread([&] {
        bWriterGot = lock.lock();
        lock.unlock();
    }).join();
    EXPECT_TRUE(bWriterGot);
}

TEST(RecursiveSharedLock, WaitingWriterExcludesNewReadersButNotReentry)
{
    RecursiveSharedLock lock;
    std::atomic<int> iSequence{0};
    std::atomic<int> iWriterTurn{-1};
    std::atomic<int> iReaderTurn{-1};

    lock.lock_shared();
    std::thread writer([&] {
        lock.lock();
        iWriterTurn = iSequence++;
        lock.unlock();
    });
    // This waits until the writer is queued, so the reader started next arrives behind it.
    ASSERT_TRUE(sharedLockTestWaitFor([&] { return lock.getWaitingWriterCount() == 1; }));
    std::thread reader([&] {
        lock.lock_shared();
        iReaderTurn = iSequence++;
        lock.unlock_shared();
    });
    // The holder takes it again at once although a writer waits.
    lock.lock_shared();
    EXPECT_EQ(lock.getSharedCountOfCurrentThread(), 2);
    lock.unlock_shared();
    EXPECT_EQ(iWriterTurn.load(), -1);
    EXPECT_EQ(iReaderTurn.load(), -1) << "a new reader must wait behind the waiting writer";
    // Releasing the last shared hold lets the writer in first, and turns 0 and 1 taken from
    // iSequence record that order.
    lock.unlock_shared();
    writer.join();
    reader.join();
    EXPECT_EQ(iWriterTurn.load(), 0);
    EXPECT_EQ(iReaderTurn.load(), 1);
}

TEST(RecursiveSharedLock, SharedHolderAskingExclusiveUpgradesOrIsRefused)
{
    RecursiveSharedLock lock;
    Logger::Capture capture;

    // Alone: the upgrade is immediate, and the shared hold is kept.
    lock.lock_shared();
    // With no other reader, the upgrade succeeds at once, and after unlock the shared count is
    // still 1.
    EXPECT_TRUE(lock.lock());
    EXPECT_TRUE(lock.isHeldExclusivelyByCurrentThread());
    lock.unlock();
    EXPECT_EQ(lock.getSharedCountOfCurrentThread(), 1);

    // A plain writer already waiting does not block the upgrade (it could
    // not go before this reader leaves anyway).
    std::atomic<bool> bWriterGot{false};
    std::thread writer([&] {
        lock.lock();
        bWriterGot = true;
        lock.unlock();
    });
    ASSERT_TRUE(sharedLockTestWaitFor([&] { return lock.getWaitingWriterCount() == 1; }));
    EXPECT_TRUE(lock.lock());
    EXPECT_FALSE(bWriterGot.load());
    lock.unlock();
    // The queued writer gets in only after both the exclusive and the shared hold are gone.
    lock.unlock_shared();
    writer.join();
    EXPECT_TRUE(bWriterGot.load());

    // Two readers: the first to ask waits for the other to leave; the other's
    // request would close the circle and is refused at once.
    lock.lock_shared();
    std::atomic<bool> bUpgraded{false};
    std::atomic<int> iSharedDuringUpgrade{0};
    // The upgrader holds shared and then waits to upgrade, counting as the one waiting writer,
    // until the main thread leaves.
    std::thread upgrader([&] {
        lock.lock_shared();
        EXPECT_TRUE(lock.lock());
        bUpgraded = true;
        iSharedDuringUpgrade = lock.getSharedCountOfCurrentThread();
        lock.unlock();
        lock.unlock_shared();
    });
    ASSERT_TRUE(sharedLockTestWaitFor([&] { return lock.getWaitingWriterCount() == 1; }));
    // Two readers each waiting for the other to leave would deadlock, so this request returns
    // false at once and logs one error line.
    EXPECT_FALSE(lock.lock());
    EXPECT_FALSE(lock.isHeldExclusivelyByCurrentThread());
    EXPECT_FALSE(bUpgraded.load());
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
    lock.unlock_shared();
    upgrader.join();
    EXPECT_TRUE(bUpgraded.load());
    // While exclusive, the upgraded thread still sees its own shared count of 1.
    EXPECT_EQ(iSharedDuringUpgrade.load(), 1);
    EXPECT_EQ(lock.getWaitingWriterCount(), 0);
}

TEST(RecursiveSharedLock, ManyThreadsKeepReadersAndWritersApart)
{
    RecursiveSharedLock lock;
    std::atomic<int> iReadersInside{0};
    std::atomic<int> iWritersInside{0};
    std::atomic<int> iViolations{0};
    std::atomic<int> iMaxReadersTogether{0};
    long long iProtectedCounter = 0;
    std::vector<std::thread> vecThreads;
    const int iIterations = 2000;
    for(int t = 0; t < 4; t++)
        vecThreads.emplace_back([&, t] {
            for(int i = 0; i < iIterations; i++)
            {
                // One iteration in four per thread writes, which makes 500 writes per thread and
                // 2000 in all. Writers also re-enter and take shared inside.
                if((i + t) % 4 == 0)
                {
                    lock.lock();
                    lock.lock();
                    lock.lock_shared();
                    // fetch_add returning nonzero means another writer is inside, and any reader
                    // inside also counts as a violation.
                    if(iWritersInside.fetch_add(1) != 0 || iReadersInside.load() != 0)
                        iViolations++;
                    iProtectedCounter++;
                    iWritersInside--;
                    lock.unlock_shared();
                    lock.unlock();
                    lock.unlock();
                }
                else
                {
                    lock.lock_shared();
                    lock.lock_shared();
                    int iNow = ++iReadersInside;
                    int iMax = iMaxReadersTogether.load();
                    // This raises iMaxReadersTogether to iNow unless a larger value is already
                    // stored. compare_exchange_weak reloads iMax on failure.
                    while(iNow > iMax && !iMaxReadersTogether.compare_exchange_weak(iMax, iNow))
                    {
                    }
                    if(iWritersInside.load() != 0)
                        iViolations++;
                    // Yielding inside the read section gives other readers a chance to overlap.
                    std::this_thread::yield();
                    iReadersInside--;
                    lock.unlock_shared();
                    lock.unlock_shared();
                }
            }
        });
    for(std::thread& rThread : vecThreads)
        rThread.join();
    EXPECT_EQ(iViolations.load(), 0);
    EXPECT_EQ(iProtectedCounter, 4LL * iIterations / 4);
    EXPECT_GE(iMaxReadersTogether.load(), 1);
}

TEST(RecursiveSharedLock, ReleasingWhatIsNotHeldIsLoggedAndIgnored)
{
    RecursiveSharedLock lock;
    Logger::Capture capture;
    // Neither mode is held, so both releases only log, giving two error lines.
    lock.unlock();
    lock.unlock_shared();
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 2u);

    // Another thread's hold is untouched by this thread's stray release.
    std::atomic<bool> bHeld{false};
    std::atomic<bool> bRelease{false};
    std::thread holder([&] {
        lock.lock_shared();
        bHeld = true;
        sharedLockTestWaitFor([&] { return bRelease.load(); });
        lock.unlock_shared();
    });
    ASSERT_TRUE(sharedLockTestWaitFor([&] { return bHeld.load(); }));
    // This thread holds nothing while another thread reads, so the release is refused and the
    // holder's count is left alone.
    lock.unlock_shared();
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 3u);
    std::atomic<bool> bWriterGot{false};
    std::thread writer([&] {
        lock.lock();
        bWriterGot = true;
        lock.unlock();
    });
    ASSERT_TRUE(sharedLockTestWaitFor([&] { return lock.getWaitingWriterCount() == 1; }));
    EXPECT_FALSE(bWriterGot.load()) << "the holder's shared hold still excludes the writer";
    bRelease = true;
    holder.join();
    writer.join();
    EXPECT_TRUE(bWriterGot.load());
}
