/*
 * Checks that Mutex::Guard serialises increments from four threads, so the count comes out exactly
 * 4 × 20000, and that tryLock on another thread fails while the mutex is held and succeeds once it
 * is released.
 */
#include "VeltoCore/Mutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace VeltoCore;

TEST(Mutex, GuardSerialisesThreadsAndTryLockNeverWaits)
{
    Mutex mutex;
    long long iCounter = 0;
    std::vector<std::thread> vecThreads;
    for(int t = 0; t < 4; t++)
        vecThreads.emplace_back([&] {
            for(int i = 0; i < 20000; i++)
            {
                Mutex::Guard guard(mutex);
                iCounter++;
            }
        });
    for(std::thread& rThread : vecThreads)
        rThread.join();
    EXPECT_EQ(iCounter, 80000);

    mutex.lock();
    bool bOtherGot = true;
    // The join comes before the check, so bOtherGot is read only after the other thread wrote it.
    std::thread([&] { bOtherGot = mutex.tryLock(); }).join();
    EXPECT_FALSE(bOtherGot);
    mutex.unlock();
    std::thread([&] {
        bOtherGot = mutex.tryLock();
        if(bOtherGot)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(bOtherGot);
}
