#include "VeltoCore/Logger.h"

#include <cstdio>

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

SLoggerState& loggerState()
{
    static SLoggerState theState;
    return theState;
}

std::string formatLine(const char* pcsFormat, va_list vaArgs)
{
    if(!pcsFormat)
        return std::string();
    va_list vaCopy;
    va_copy(vaCopy, vaArgs);
    char acBuffer[512];
    int iNeeded = std::vsnprintf(acBuffer, sizeof(acBuffer), pcsFormat, vaCopy);
    va_end(vaCopy);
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
    SLoggerState& rState = loggerState();
    {
        std::lock_guard<std::mutex> lock(rState.myMutex);
        if(iLevel < rState.myMinLevel)
            return;
    }
    std::string strLine = formatLine(pcsFormat, vaArgs);
    while(!strLine.empty() && strLine.back() == '\n')
        strLine.pop_back();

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
    SLoggerState& rState = loggerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    rState.myMinLevel = iLevel;
}

int Logger::getMinimumLevel()
{
    SLoggerState& rState = loggerState();
    std::lock_guard<std::mutex> lock(rState.myMutex);
    return rState.myMinLevel;
}

Logger::Capture::Capture()
{
    myPreviousMinLevel = getMinimumLevel();
    setMinimumLevel(LogLevelDebug);
    myPrevious = setSink([this](int iLevel, std::string_view svLine) {
        std::lock_guard<std::mutex> lock(myMutex);
        myEntries.push_back(SEntry{iLevel, std::string(svLine)});
    });
}

Logger::Capture::~Capture()
{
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

void gLog(const char* pcsFormat, ...)
{
    va_list vaArgs;
    va_start(vaArgs, pcsFormat);
    Logger::logV(LogLevelInfo, pcsFormat, vaArgs);
    va_end(vaArgs);
}

} // namespace VeltoCore
