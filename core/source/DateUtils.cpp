/*
 * Gives the current time in seconds from a source that can be replaced: the function set with
 * setTimeSource, called with its context, or else the steady clock.
 */
#include "VeltoCore/DateUtils.h"

#include <chrono>
#include <mutex>

namespace VeltoCore
{

namespace
{
struct SDateUtilsSource
{
    std::mutex myMutex;
    DateUtils::TimeSourceFunc myFunction = nullptr;
    void* myContext = nullptr;
};

SDateUtilsSource& dateUtilsSource()
{
    static SDateUtilsSource theSource;
    return theSource;
}
} // namespace

double DateUtils::getCurrentTime()
{
    SDateUtilsSource& rSource = dateUtilsSource();
    // Function and context are copied together under the lock, so a concurrent setTimeSource
    // cannot pair one source's function with another's context.
    TimeSourceFunc fnSource;
    void* pContext;
    {
        std::lock_guard<std::mutex> lock(rSource.myMutex);
        fnSource = rSource.myFunction;
        pContext = rSource.myContext;
    }
    // Called outside the lock, so that a source may itself ask for the time.
    return fnSource ? fnSource(pContext) : getMonotonicTime();
}

void DateUtils::setTimeSource(TimeSourceFunc fnSource, void* pContext)
{
    SDateUtilsSource& rSource = dateUtilsSource();
    std::lock_guard<std::mutex> lock(rSource.myMutex);
    rSource.myFunction = fnSource;
    // A null function also clears the context and brings back the steady clock.
    rSource.myContext = fnSource ? pContext : nullptr;
}

double DateUtils::getMonotonicTime()
{
    // Seconds since the steady clock's epoch, which the standard leaves unspecified, so only
    // differences between calls have meaning.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace VeltoCore
