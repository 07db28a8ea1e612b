/*
 * Holds a process-wide screen density factor in atomics, defaulting to 1 until set, and uses it to
 * scale values given in "up" units to screen pixels. g_bScreenDensityWasSet tells
 * getScreenDensityScalingFactor whether to use the stored factor or the caller's.
 */
#include "VeltoCore/ScreenDensity.h"

#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

#include <atomic>
#include <cmath>
#include <string>

namespace VeltoCore
{

namespace
{
std::atomic<float> g_fScreenDensityFactor { 1.0f };
std::atomic<bool> g_bScreenDensityWasSet { false };
} // namespace

bool setScreenDensityFactor(float fFactor)
{
    // NaN fails "> 0", so it is rejected along with infinities, zero and negatives; the old factor
    // stays.
    if(!std::isfinite(fFactor) || !(fFactor > 0.0f))
    {
        Logger::log(LogLevelError, "setScreenDensityFactor: %g is not a usable density factor (expected a finite "
                    "number above 0); keeping %g", static_cast<double>(fFactor),
                    static_cast<double>(g_fScreenDensityFactor.load()));
        return false;
    }
    g_fScreenDensityFactor.store(fFactor);
    g_bScreenDensityWasSet.store(true);
    return true;
}

void resetScreenDensityFactor()
{
    g_fScreenDensityFactor.store(1.0f);
    g_bScreenDensityWasSet.store(false);
}

float getScreenDensityFactor()
{
    return g_fScreenDensityFactor.load();
}

int getScreenDensityScalingFactor(int iScreenFactor)
{
    if(!g_bScreenDensityWasSet.load())
        return iScreenFactor > 0 ? iScreenFactor : 1;
    float fFactor = g_fScreenDensityFactor.load();
    // Capping before lround keeps the result within int range. Example: 1.5 rounds to 2, while 0.4
    // rounds to 0 and is raised to 1.
    if(fFactor >= 1e6f)
        return 1000000;
    long lRounded = std::lround(fFactor);
    return lRounded < 1 ? 1 : static_cast<int>(lRounded);
}

float upToScreen(float fValue)
{
    return fValue * g_fScreenDensityFactor.load();
}

float convertUPNumberToScreenPixels(const char* pcsText)
{
    if(!StringUtils::isAnUPNumber(pcsText))
        return 0.0f;
    std::string strNumber(pcsText);
    // The "up" suffix is optional, so "12up" and "12" both give 24 at factor 2. Text that
    // isAnUPNumber rejects gives 0.
    if(strNumber.size() >= 2 && strNumber.compare(strNumber.size() - 2, 2, "up") == 0)
        strNumber.resize(strNumber.size() - 2);
    return upToScreen(StringUtils::convertStringToNumber(strNumber.c_str()));
}

} // namespace VeltoCore
