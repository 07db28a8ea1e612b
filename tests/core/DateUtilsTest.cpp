/*
 * Checks the clock seam in DateUtils. setTimeSource installs a function and a context pointer, and
 * getCurrentTime calls that function on every read from any thread until a null function removes
 * it. The call counter proves each read reaches the source once and that getMonotonicTime never
 * goes through it.
 */
#include "VeltoCore/DateUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace VeltoCore;

namespace
{
struct SDateUtilsTestClock
{
    // Atomics, because the source is also read from the thread started below.
    std::atomic<double> myNow{0.0};
    std::atomic<int> myCalls{0};
};

double dateUtilsTestSource(void* pContext)
{
    SDateUtilsTestClock* pClock = static_cast<SDateUtilsTestClock*>(pContext);
    pClock->myCalls++;
    return pClock->myNow.load();
}
} // namespace

TEST(DateUtils, SeamSuppliesTheClockUntilRemoved)
{
    double dBefore = DateUtils::getCurrentTime();
    EXPECT_GE(DateUtils::getCurrentTime(), dBefore) << "the default clock never goes back";

    SDateUtilsTestClock clock;
    clock.myNow = 1000.25;
    DateUtils::setTimeSource(&dateUtilsTestSource, &clock);
    EXPECT_EQ(DateUtils::getCurrentTime(), 1000.25);
    clock.myNow = 1000.25 + 1.0 / 60.0;
    double dFromThread = 0.0;
    // A read on a second thread must see the installed source too, so the seam is process-wide,
    // not per thread.
    std::thread([&dFromThread] { dFromThread = DateUtils::getCurrentTime(); }).join();
    EXPECT_EQ(dFromThread, 1000.25 + 1.0 / 60.0);
    EXPECT_EQ(clock.myCalls.load(), 2);
    EXPECT_NE(DateUtils::getMonotonicTime(), 1000.25);

    DateUtils::setTimeSource(nullptr, &clock);
    double dAfter = DateUtils::getCurrentTime();
    EXPECT_EQ(clock.myCalls.load(), 2) << "the removed source is not called";
    EXPECT_GE(dAfter, dBefore);
}
