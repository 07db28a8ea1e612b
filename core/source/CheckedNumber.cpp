/*
 * Keeps numbers read from data inside given limits and logs each refusal once. limit clamps to
 * myMin..myMax and turns NaN into the fallback. The check functions do the same and, when the
 * input was outside the range or not finite, build a line naming the place, the quantity, the
 * value, the range and the value used, then pass it to logRefusal. logRefusal remembers the lines
 * already written, so a bad value read every frame is logged once until forgetReported clears
 * them.
 */
#include "VeltoCore/CheckedNumber.h"

#include "VeltoCore/Logger.h"

#include "NumberText.h"

#include <cmath>
#include <mutex>
#include <unordered_set>

namespace VeltoCore
{

namespace
{
// Enough for every distinct mistake of a large collection; past it, a value
// read at every frame must not grow memory.
constexpr size_t g_iMaxReported = 4096;

// Shared by every check call: the lines logged so far, and whether the "too many" notice has been
// written.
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

void logRefusal(const std::string& strLine)
{
    SReported& rReported = reported();
    {
        std::lock_guard<std::mutex> lock(rReported.myMutex);
        // A line already logged is dropped silently. Once the set is full, the notice is written
        // once and later new lines are dropped.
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
    // The log call is made after the lock is released.
    Logger::log(LogLevelWarning, "%s", strLine.c_str());
}
} // namespace

bool CheckedNumber::isInside(double dValue, const SNumberLimits& rLimits)
{
    return std::isfinite(dValue) && dValue >= rLimits.myMin && dValue <= rLimits.myMax;
}

double CheckedNumber::limit(double dValue, const SNumberLimits& rLimits)
{
    // NaN compares false with everything, so it is caught first. Infinities clamp to the nearer
    // limit: -inf gives myMin.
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
    // The original value is tested, so infinities are logged even though limit clamps them. With a
    // null place and limits 0..100, the value 150 logs "(data): value = 150 is outside 0..100; 100
    // used".
    if(!isInside(dValue, rLimits))
    {
        std::string strLine(pcsWhere ? pcsWhere : "(data)");
        strLine.append(": ").append(pcsWhat ? pcsWhat : "value").append(" = ").append(formatNumber(dValue));
        strLine.append(" is outside ").append(formatNumber(rLimits.myMin)).append("..").append(formatNumber(rLimits.myMax));
        strLine.append("; ").append(formatNumber(dUsed)).append(" used");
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

std::string CheckedNumber::formatNumber(double dValue)
{
    if(std::isnan(dValue))
        return "nan";
    if(std::isinf(dValue))
        return dValue < 0 ? "-inf" : "inf";
    std::string strOut;
    // Whole numbers in full (z-indexes, frames, key codes read best so).
    if(std::fabs(dValue) < 1.0e15 && dValue == std::trunc(dValue))
    {
        NumberText::appendInt64(strOut, static_cast<long long>(dValue));
        return strOut;
    }
    // Values from data are floats: their own shortest form names them as written.
    float fValue = static_cast<float>(dValue);
    // Otherwise to_chars gives the shortest round-trip form of the double, which fits in 32 bytes.
    if(std::isfinite(fValue) && static_cast<double>(fValue) == dValue)
        NumberText::appendFloat(strOut, fValue);
    else
    {
        char acBuffer[32];
        std::to_chars_result rResult = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), dValue);
        strOut.assign(acBuffer, rResult.ptr);
    }
    return strOut;
}

void CheckedNumber::forgetReported()
{
    SReported& rReported = reported();
    std::lock_guard<std::mutex> lock(rReported.myMutex);
    // Clears both the lines and the notice flag, so each refusal is logged once more.
    rReported.myLines.clear();
    rReported.myIsFullReported = false;
}

std::string CheckedNumber::describeItemParts(const char* pcsId, const char* pcsNode, const char* pcsCollection)
{
    // Id "a", node "n" and collection "c" give "item 'a' (n) in c"; a null or empty collection
    // drops the " in" part.
    std::string strOut("item '");
    strOut.append(pcsId ? pcsId : "").append("' (").append(pcsNode ? pcsNode : "").append(")");
    if(pcsCollection && pcsCollection[0])
        strOut.append(" in ").append(pcsCollection);
    return strOut;
}

} // namespace VeltoCore
