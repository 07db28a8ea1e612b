#pragma once
// The time in seconds that frame timing and animations measure intervals with.
//
// By default it is a monotonic clock (it never jumps back when the wall clock
// is set), counted from an arbitrary start. The platform layer or a test can
// install its own source, so that a headless run or a test controls exactly
// what "now" is.

namespace VeltoCore
{

class DateUtils
{
public:
    // Answers the current time in seconds for the installed source.
    using TimeSourceFunc = double (*)(void* pContext);

    // Seconds from the installed source, else from the monotonic clock.
    static double getCurrentTime();
    // Installs a source; pContext is handed to it on every call and must
    // outlive the installation. A null function restores the monotonic clock.
    // Safe to call from any thread; the source may be called from any thread.
    static void setTimeSource(TimeSourceFunc fnSource, void* pContext);
    // The monotonic clock itself, whatever source is installed.
    static double getMonotonicTime();
};

} // namespace VeltoCore
