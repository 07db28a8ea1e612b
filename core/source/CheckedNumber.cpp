#include "VeltoCore/CheckedNumber.h"

#include "VeltoCore/Logger.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace VeltoCore
{

namespace
{
// Enough for every distinct mistake of a large collection; past it, a value
// read at every frame must not grow memory.
constexpr size_t g_iMaxReported = 4096;

struct SReported
{
    std::mutex myMutex;
    std::unordered_set<std::string> myLines;
    bool myIsFullReported = false;
};

SReported& reported()
{
    static SReported theReported;
    return theReported;
}

// %g is enough to name the value: it shows nan, inf and the magnitude.
void logRefusal(const std::string& strLine)
{
    SReported& rReported = reported();
    {
        std::lock_guard<std::mutex> lock(rReported.myMutex);
        if(rReported.myLines.count(strLine))
            return;
        if(rReported.myLines.size() >= g_iMaxReported)
        {
            if(rReported.myIsFullReported)
                return;
            rReported.myIsFullReported = true;
            Logger::log(LogLevelWarning, "more than %zu numbers from data were out of range; the rest are not logged", g_iMaxReported);
            return;
        }
        rReported.myLines.insert(strLine);
    }
    Logger::log(LogLevelWarning, "%s", strLine.c_str());
}
} // namespace

bool CheckedNumber::isInside(double dValue, const SNumberLimits& rLimits)
{
    return std::isfinite(dValue) && dValue >= rLimits.myMin && dValue <= rLimits.myMax;
}

double CheckedNumber::limit(double dValue, const SNumberLimits& rLimits)
{
    if(std::isnan(dValue))
        return rLimits.myFallback;
    if(dValue < rLimits.myMin)
        return rLimits.myMin;
    if(dValue > rLimits.myMax)
        return rLimits.myMax;
    return dValue;
}

int CheckedNumber::toInt(double dValue, const SNumberLimits& rLimits)
{
    // The ranges lie well inside int, so the conversion is defined.
    return static_cast<int>(limit(dValue, rLimits));
}

float CheckedNumber::toFloat(double dValue, const SNumberLimits& rLimits)
{
    return static_cast<float>(limit(dValue, rLimits));
}

double CheckedNumber::check(double dValue, const SNumberLimits& rLimits, const char* pcsWhere, const char* pcsWhat)
{
    double dUsed = limit(dValue, rLimits);
    if(!isInside(dValue, rLimits))
    {
        char acLine[160];
        std::snprintf(acLine, sizeof(acLine), " = %g is outside %g..%g; %g used", dValue, rLimits.myMin, rLimits.myMax, dUsed);
        std::string strLine(pcsWhere ? pcsWhere : "(data)");
        strLine.append(": ").append(pcsWhat ? pcsWhat : "value").append(acLine);
        logRefusal(strLine);
    }
    return dUsed;
}

int CheckedNumber::checkInt(double dValue, const SNumberLimits& rLimits, const char* pcsWhere, const char* pcsWhat)
{
    return static_cast<int>(check(dValue, rLimits, pcsWhere, pcsWhat));
}

float CheckedNumber::checkFloat(double dValue, const SNumberLimits& rLimits, const char* pcsWhere, const char* pcsWhat)
{
    return static_cast<float>(check(dValue, rLimits, pcsWhere, pcsWhat));
}

void CheckedNumber::forgetReported()
{
    SReported& rReported = reported();
    std::lock_guard<std::mutex> lock(rReported.myMutex);
    rReported.myLines.clear();
    rReported.myIsFullReported = false;
}

std::string CheckedNumber::describeItemParts(const char* pcsId, const char* pcsNode, const char* pcsCollection)
{
    std::string strOut("item '");
    strOut.append(pcsId ? pcsId : "").append("' (").append(pcsNode ? pcsNode : "").append(")");
    if(pcsCollection && pcsCollection[0])
        strOut.append(" in ").append(pcsCollection);
    return strOut;
}

} // namespace VeltoCore
