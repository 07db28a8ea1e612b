#pragma once
// The core framework's logger. Every subsystem reports failures through it
// (level 4 for a file or resource that cannot be used) and carries on with its
// documented fallback; nothing throws.
//
// Lines go to standard error by default. A sink can replace that (tests use
// Logger::Capture to read what was logged).
//
// The minimum level starts at info, or at what the environment variable
// VELTOUI_LOG_LEVEL says (a level name, "debug" to "error", or its number);
// setMinimumLevel changes it afterwards.

#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoCore
{

enum LogLevelType : int
{
    LogLevelDebug = 0,
    LogLevelInfo = 1,
    LogLevelNotice = 2,
    LogLevelWarning = 3,
    LogLevelError = 4,
};

class Logger
{
public:
    using Sink = std::function<void(int iLevel, std::string_view svLine)>;

    // printf-style; the line is formatted in full (no truncation) before it
    // reaches the sink. Lines below the minimum level are dropped.
    static void log(int iLevel, const char* pcsFormat, ...) __attribute__((format(printf, 2, 3)));
    static void logV(int iLevel, const char* pcsFormat, va_list vaArgs);

    // Replaces the output of every line; an empty sink restores standard error.
    // Returns the sink that was installed before.
    static Sink setSink(Sink fnSink);
    static void setMinimumLevel(int iLevel);
    static int getMinimumLevel();
    // Sets the minimum level from VELTOUI_LOG_LEVEL again (done once when the
    // logger starts). An unset or empty variable leaves the level unchanged;
    // a value that names no level is logged as a warning and ignored.
    static void setMinimumLevelFromEnvironment();
    // A level from its name (case ignored) or its number 0 to 4; false, with
    // rLevel untouched, for anything else.
    static bool parseLevel(const char* pcsText, int& rLevel);

    // Collects the lines logged while it lives (from any thread) instead of
    // printing them. Nested captures restore the previous sink when they end.
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<std::string> lines() const;
        // Lines of at least this level.
        std::vector<std::string> linesAtLeast(int iLevel) const;
        // True when some captured line contains the text.
        bool contains(std::string_view svText) const;
        void clear();

    private:
        struct SEntry
        {
            int myLevel;
            std::string myLine;
        };
        mutable std::mutex myMutex;
        std::vector<SEntry> myEntries;
        Sink myPrevious;
        int myPreviousMinLevel;
    };
};

// Informational line (level 1).
void gLog(const char* pcsFormat, ...) __attribute__((format(printf, 1, 2)));

} // namespace VeltoCore
