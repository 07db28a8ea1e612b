/*
 * Angle helpers for table-based sine and cosine: an angle in degrees or radians is wrapped into
 * one turn and turned into a table index clamped to the table, and buildLookupTable fills the
 * tables. The file also has an approximate inverse square root, rounding up to a power of two, and
 * the warning for a probability list that cannot be normalised.
 */
#include "VeltoCore/BasicMath.h"

#include "VeltoCore/Logger.h"

#include <bit>
#include <cstdint>

namespace VeltoCore
{

// Entry i holds sin or cos of i times dStepRadians, computed in double and stored as float; with a
// step of one degree, entry 90 of the sine table is 1.
BasicMath::LookupTable BasicMath::buildLookupTable(bool bSine, double dStepRadians)
{
    LookupTable afTable {};
    for(int i = 0; i < LookupTableSize; i++)
    {
        double dAngle = static_cast<double>(i) * dStepRadians;
        afTable[static_cast<size_t>(i)] = static_cast<float>(bSine ? std::sin(dAngle) : std::cos(dAngle));
    }
    return afTable;
}

float BasicMath::wrapDegrees(float fDegrees)
{
    // fmod of NaN or an infinity is NaN, so such input is mapped to 0 first.
    if(!std::isfinite(fDegrees))
        return 0.0f;
    // fmod is exact, so one step brings any finite angle into (-360, 360).
    float fWrapped = std::fmod(fDegrees, 360.0f);
    if(fWrapped < 0.0f)
        fWrapped += 360.0f;
    // A tiny negative remainder plus 360 can round up to 360 itself.
    if(fWrapped >= 360.0f)
        fWrapped = 0.0f;
    return fWrapped;
}

float BasicMath::wrapRadians(float fRadians)
{
    if(!std::isfinite(fRadians))
        return 0.0f;
    constexpr double dTwoPi = 2.0 * 3.14159265358979323846;
    // Done in double so the remainder is taken against 2π more closely than float allows; the
    // result rounded to float can still equal 2π, and that case becomes 0.
    double dWrapped = std::fmod(static_cast<double>(fRadians), dTwoPi);
    if(dWrapped < 0.0)
        dWrapped += dTwoPi;
    float fWrapped = static_cast<float>(dWrapped);
    if(fWrapped >= static_cast<float>(dTwoPi))
        fWrapped = 0.0f;
    return fWrapped;
}

namespace
{
int basicMathClampIndex(float fIndex)
{
    // Written as !(x > 0) so NaN gives 0 as well as negatives do. Values past the last entry clamp
    // to it, so the index always lies in 0..LookupTableSize-1.
    if(!(fIndex > 0.0f))
        return 0;
    if(fIndex >= static_cast<float>(BasicMath::LookupTableSize - 1))
        return BasicMath::LookupTableSize - 1;
    return static_cast<int>(fIndex);
}
} // namespace

int BasicMath::getDegIndex(float fDegrees)
{
    return basicMathClampIndex(wrapDegrees(fDegrees) / DegreesStep);
}

int BasicMath::getRadIndex(float fRadians)
{
    return basicMathClampIndex(wrapRadians(fRadians) / RadiansStep);
}

float BasicMath::fastInverseSqrt(float fValue)
{
    std::int32_t iBits = std::bit_cast<std::int32_t>(fValue);
    // A bit-level first guess, then one Newton-Raphson step for 1/sqrt(x). The result is
    // approximate and has meaning only for positive finite input.
    float fGuess = std::bit_cast<float>(static_cast<std::int32_t>(0x5F375A86 - (iBits >> 1)));
    return fGuess * (1.5f - 0.5f * fValue * fGuess * fGuess);
}

int forcePowerOfTwo(int iValue)
{
    // Values up to 1 give 1. Values above 2^30, the largest power of two an int holds, clamp to
    // 2^30 so bit_ceil cannot overflow. For example, 100 gives 128 and 64 stays 64.
    if(iValue <= 1)
        return 1;
    if(iValue > (1 << 30))
        return 1 << 30;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned int>(iValue)));
}

void logUnusableProbList(size_t iCount)
{
    Logger::log(LogLevelWarning, "normalizeProbList: a list of %zu entries holds a NaN or an infinity; left unchanged",
                iCount);
}

} // namespace VeltoCore
