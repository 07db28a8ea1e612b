#pragma once
// A clock that only moves when told to: the headless backend installs it as
// the toolkit's time source (VeltoCore::DateUtils), so that a test decides
// exactly how much time passes between two frames. Reading and moving it
// are safe from any thread.

#include <atomic>

namespace Platform
{

class ManualClock
{
public:
    explicit ManualClock(double dStartSeconds = 100.0) : mySeconds(dStartSeconds) {}

    double getTime() const { return mySeconds.load(); }
    void setTime(double dSeconds) { mySeconds.store(dSeconds); }
    // Moves the clock by dSeconds (which may be 0 or negative, to test
    // clocks that stand still or go back); returns the new time.
    double advance(double dSeconds);

    // Makes this clock VeltoCore::DateUtils' time source, or restores the
    // monotonic clock when it is the installed one.
    void install();
    void uninstall();

private:
    static double readSource(void* pContext);

    std::atomic<double> mySeconds;
    bool myIsInstalled = false;
};

} // namespace Platform
