/*
 * Formats printf-style messages and passes each one at or above a minimum level to an optional
 * sink, or else to stderr. A single process-wide state holds the sink and the level behind a
 * mutex. The level can come from the VELTOUI_LOG_LEVEL variable, which is read once on first use.
 * Capture installs a sink that records lines for inspection and restores the previous sink and
 * level when destroyed.
 */
#include "VeltoCore/Logger.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace VeltoCore
{

namespace
{
struct SLoggerState
{
    std::mutex myMutex;
    Logger::Sink mySink;
    int myMinLevel = LogLevelInfo;
};

constexpr const char* g_pcsLogLevelVariable = "VELTOUI_LOG_LEVEL";
// parseLevel indexes this by level value, so the order must match the level constants from debug
// to error.
const char* const g_apcsLogLevelNames[] = {"debug", "info", "notice", "warning", "error"};

SLoggerState& loggerState()
{
    // A function-local static is built on first use, so logging from other static initialisers
    // still finds it ready.
    static SLoggerState theState;
    return theState;
}

// The variable is read once, on the first use of the logger; not from
// loggerState's initialiser, because a bad value is reported through the
// logger itself (which then finds the flag set and does not come back here).
std::atomic<bool> theIsLevelFromEnvironmentRead{false};

void ensureLevelFromEnvironment()
{
    // exchange lets only the first caller read the variable, even across threads.
    if(!theIsLevelFromEnvironmentRead.exchange(true))
        Logger::setMinimumLevelFromEnvironment();
}

std::string formatLine(const char* pcsFormat, va_list vaArgs)
{
    if(!pcsFormat)
        return std::string();
    // The first attempt uses a copy, because vaArgs is consumed and is needed again when the text
    // is longer than the buffer. Example: a 700-character line does not fit in 512 bytes, so a
    // second pass fills a string of 700.
    va_list vaCopy;
    va_copy(vaCopy, vaArgs);
    char acBuffer[512];
    int iNeeded = std::vsnprintf(acBuffer, sizeof(acBuffer), pcsFormat, vaCopy);
    va_end(vaCopy);
    // On a format error the raw format text is returned, so the message is not lost.
    if(iNeeded < 0)
        return std::string(pcsFormat);
    if(static_cast<size_t>(iNeeded) < sizeof(acBuffer))
        return std::string(acBuffer, static_cast<size_t>(iNeeded));
    std::string strLine(static_cast<size_t>(iNeeded), '\0');
    std::vsnprintf(strLine.data(), strLine.size() + 1, pcsFormat, vaArgs);
    return strLine;
}

const char* levelName(int iLevel)
{
    switch(iLevel)
    {
    case LogLevelDebug: return "debug";
    case LogLevelInfo: return "info";
    case LogLevelNotice: return "notice";
    case LogLevelWarning: return "warning";
    default: return iLevel >= LogLevelError ? "error" : "debug";
    }
}
} // namespace

void Logger::logV(int iLevel, const char* pcsFormat, va_list vaArgs)
{
    ensureLevelFromEnvironment();
    SLoggerState& rState = loggerState();
    {
        std::lock_guard<std::mutex> lock(rState.myMutex);
        // The level is checked before formatting, so filtered messages cost no formatting.
        if(iLevel < rState.myMinLevel)
            return;
    }
    std::string strLine = formatLine(pcsFormat, vaArgs);
    // Trailing newlines are stripped because the stderr output adds its own.
    while(!strLine.empty() && strLine.back() == '\n')
        strLine.pop_back();

    // The sink is copied under the lock and called outside it, so a sink may log or call setSink
    // without deadlocking, and a slow sink does not hold up other threads.
    Sink fnSink;
    {
        std::lock_guard<std::mutex> lock(rState.myMutex);
        fnSink = rState.mySink;
    }
    if(fnSink)
        fnSink(iLevel, strLine);
    else
        std::fprintf(stderr, "[VeltoUI %s] %s\n", levelName(iLevel), strLine.c_str());
}

void Logger::log(int iLevel, const char* pcsFormat, ...)
{
    va_list vaArgs;
    va_start(vaArgs, pcsFormat);
    logV(iLevel, pcsFormat, vaArgs);
    va_end(vaArgs);
}

Logger::Sink Logger::setSink(Sink fnSink)
{
    SLoggerState& rState = loggerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    Sink fnPrevious = std::move(rState.mySink);
    rState.mySink = std::move(fnSink);
    return fnPrevious;
}

void Logger::setMinimumLevel(int iLevel)
{
    // The environment is read first, so a later first log cannot replace an explicitly set level
    // with the variable's.
    ensureLevelFromEnvironment();
    SLoggerState& rState = loggerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.myMinLevel = iLevel;
}

int Logger::getMinimumLevel()
{
    ensureLevelFromEnvironment();
    SLoggerState& rState = loggerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    return rState.myMinLevel;
}

bool Logger::parseLevel(const char* pcsText, int& rLevel)
{
    if(!pcsText)
        return false;
    // Accepts a level name in any case, or a single digit equal to the level value, and nothing
    // else.
    for(int iLevel = LogLevelDebug; iLevel <= LogLevelError; iLevel++)
        if(strcasecmp(pcsText, g_apcsLogLevelNames[iLevel]) == 0 || (pcsText[0] == '0' + iLevel && pcsText[1] == 0))
        {
            rLevel = iLevel;
            return true;
        }
    return false;
}

void Logger::setMinimumLevelFromEnvironment()
{
    const char* pcsValue = std::getenv(g_pcsLogLevelVariable);
    if(!pcsValue || !pcsValue[0])
        return;
    int iLevel = LogLevelInfo;
    if(parseLevel(pcsValue, iLevel))
    {
        SLoggerState& rState = loggerState();
        std::lock_guard<std::mutex> lock(rState.myMutex);
        rState.myMinLevel = iLevel;
        return;
    }
    // A bad value is reported and ignored; the level stays as it was.
    log(LogLevelWarning, "%s=\"%s\" names no log level (debug, info, notice, warning, error or 0 to 4); the level stays %s",
        g_pcsLogLevelVariable, pcsValue, levelName(getMinimumLevel()));
}

Logger::Capture::Capture()
{
    myPreviousMinLevel = getMinimumLevel();
    setMinimumLevel(LogLevelDebug);
    // The sink captures this, so the Capture must outlive the logging it receives. Lines are
    // stored under the Capture's own mutex.
    myPrevious = setSink([this](int iLevel, std::string_view svLine) {
        std::lock_guard<std::mutex> lock(myMutex);
        myEntries.push_back(SEntry{iLevel, std::string(svLine)});
    });
}

Logger::Capture::~Capture()
{
    // The sink is restored before the level, the reverse of the constructor's order.
    setSink(std::move(myPrevious));
    setMinimumLevel(myPreviousMinLevel);
}

std::vector<std::string> Logger::Capture::lines() const
{
    return linesAtLeast(LogLevelDebug);
}

std::vector<std::string> Logger::Capture::linesAtLeast(int iLevel) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    std::vector<std::string> vecResult;
    for(const SEntry& rEntry : myEntries)
        if(rEntry.myLevel >= iLevel)
            vecResult.push_back(rEntry.myLine);
    return vecResult;
}

bool Logger::Capture::contains(std::string_view svText) const
{
    std::lock_guard<std::mutex> lock(myMutex);
    for(const SEntry& rEntry : myEntries)
        if(rEntry.myLine.find(svText) != std::string::npos)
            return true;
    return false;
}

void Logger::Capture::clear()
{
    std::lock_guard<std::mutex> lock(myMutex);
    myEntries.clear();
}

// Always logs at info level.
void gLog(const char* pcsFormat, ...)
{
    va_list vaArgs;
    va_start(vaArgs, pcsFormat);
    Logger::logV(LogLevelInfo, pcsFormat, vaArgs);
    va_end(vaArgs);
}

} // namespace VeltoCore
