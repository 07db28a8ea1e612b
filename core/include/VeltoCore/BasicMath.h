#pragma once
// Small numeric helpers shared by the whole toolkit: sine and cosine tables,
// the fast inverse square root, powers of two and probability lists.
//
// Sine and cosine tables
//   theSinDegLookupTable / theCosDegLookupTable: entry i holds the value at
//   i · 0.05 degrees, for 0..360 degrees (7201 entries).
//   theSinLookupTable / theCosLookupTable: entry i holds the value at
//   i · 0.0008726647 radians (0.05 degrees), for 0..2π (7201 entries).
// Read them through getDegIndex / getRadIndex (or sinDeg, cosDeg, sinRad,
// cosRad): those bring any angle into range with one fmod, read NaN and
// infinities as 0 and clamp the index to the table, so no angle can loop or
// read outside it.

#include <array>
#include <cmath>
#include <vector>

namespace VeltoCore
{

class BasicMath
{
public:
    static constexpr int LookupTableSize = 7201;
    static constexpr float DegreesStep = 0.05f;
    static constexpr float RadiansStep = 0.0008726647f;

    using LookupTable = std::array<float, LookupTableSize>;

    static const LookupTable theSinDegLookupTable;
    static const LookupTable theCosDegLookupTable;
    static const LookupTable theSinLookupTable;
    static const LookupTable theCosLookupTable;

    // Any angle in degrees brought into [0, 360); NaN and infinities give 0.
    static float wrapDegrees(float fDegrees);
    // Any angle in radians brought into [0, 2π); NaN and infinities give 0.
    static float wrapRadians(float fRadians);

    // Table index of an angle: int(wrapped angle / step), clamped to 0..7200.
    static int getDegIndex(float fDegrees);
    static int getRadIndex(float fRadians);

    static float sinDeg(float fDegrees) { return theSinDegLookupTable[static_cast<size_t>(getDegIndex(fDegrees))]; }
    static float cosDeg(float fDegrees) { return theCosDegLookupTable[static_cast<size_t>(getDegIndex(fDegrees))]; }
    static float sinRad(float fRadians) { return theSinLookupTable[static_cast<size_t>(getRadIndex(fRadians))]; }
    static float cosRad(float fRadians) { return theCosLookupTable[static_cast<size_t>(getRadIndex(fRadians))]; }

    // The fast inverse square root: the float whose bits are 0x5F375A86 minus
    // half the bits of fValue, refined by one Newton step (within about 0.2%).
    // Lengths computed as 1 / fastInverseSqrt(x² + y²) match the toolkit's
    // thresholds exactly, which an exact square root would not.
    static float fastInverseSqrt(float fValue);
    static float fastLength(float fX, float fY) { return 1.0f / fastInverseSqrt(fX * fX + fY * fY); }

    // Builds a table; used to initialise the four tables above.
    static LookupTable buildLookupTable(bool bSine, double dStepRadians);
};

inline const BasicMath::LookupTable BasicMath::theSinDegLookupTable =
    BasicMath::buildLookupTable(true, 0.05 * 3.14159265358979323846 / 180.0);
inline const BasicMath::LookupTable BasicMath::theCosDegLookupTable =
    BasicMath::buildLookupTable(false, 0.05 * 3.14159265358979323846 / 180.0);
inline const BasicMath::LookupTable BasicMath::theSinLookupTable =
    BasicMath::buildLookupTable(true, static_cast<double>(BasicMath::RadiansStep));
inline const BasicMath::LookupTable BasicMath::theCosLookupTable =
    BasicMath::buildLookupTable(false, static_cast<double>(BasicMath::RadiansStep));

// The smallest power of two not below iValue; 1 for values of 1 or less.
// Values above 2^30 give 2^30, the largest power of two an int holds.
int forcePowerOfTwo(int iValue);

// Scales the entries of a list so that they sum to 1, and answers true.
// With bRaiseToMinimum set, entries below dMinimum are first raised to it.
// A list that is empty, sums to 0, or holds a NaN or an infinity is left
// unchanged and the answer is false (the last case is logged), so a list of
// zeros never turns into NaNs.
template<class T>
bool normalizeProbList(std::vector<T>& rList, bool bRaiseToMinimum = false, double dMinimum = 0.0);

// Logs a list that normalizeProbList could not use (kept out of line).
void logUnusableProbList(size_t iCount);

template<class T>
bool normalizeProbList(std::vector<T>& rList, bool bRaiseToMinimum, double dMinimum)
{
    if(rList.empty())
        return false;
    double dSum = 0.0;
    for(const T& rValue : rList)
    {
        double dValue = static_cast<double>(rValue);
        if(bRaiseToMinimum && dValue < dMinimum)
            dValue = dMinimum;
        dSum += dValue;
    }
    if(!std::isfinite(dSum))
    {
        logUnusableProbList(rList.size());
        return false;
    }
    if(dSum == 0.0)
        return false;
    for(T& rValue : rList)
    {
        double dValue = static_cast<double>(rValue);
        if(bRaiseToMinimum && dValue < dMinimum)
            dValue = dMinimum;
        rValue = static_cast<T>(dValue / dSum);
    }
    return true;
}

} // namespace VeltoCore
