/*
 * Checks a printf format before it is used. classify accepts at most one conversion among s, d, i,
 * u, f, F, e, E, g and G, allowing flags and up to three digits each of width and precision, and
 * reports whether that format takes text, a number or no argument. formatText and formatNumber
 * print only through a format of the matching kind. Each measures the output first and then prints
 * into a buffer of exactly that size.
 */
#include "UI/TextFormatGuard.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace VeltoUI
{

TextFormatGuard::ArgKindType TextFormatGuard::classify(const char* pcsFormat, char* pConversion)
{
    if(pConversion)
        *pConversion = '\0';
    if(!pcsFormat)
        return ArgKindRefused;
    char cConversion = '\0';
    for(const char* pc = pcsFormat; *pc; pc++)
    {
        if(*pc != '%')
            continue;
        pc++;
        if(*pc == '%')
            continue;
        // A second conversion refuses the whole format. The %% escapes are skipped above and do
        // not count as conversions.
        if(cConversion)
            return ArgKindRefused;
        while(*pc && std::strchr("-+ #0", *pc))
            pc++;
        // Three digits pass and a fourth refuses the format, as in %1000d, so the width can be at
        // most 999.
        for(int i = 0; *pc >= '0' && *pc <= '9'; i++, pc++)
            if(i == 3)
                return ArgKindRefused;
        if(*pc == '.')
        {
            pc++;
            for(int i = 0; *pc >= '0' && *pc <= '9'; i++, pc++)
                if(i == 3)
                    return ArgKindRefused;
        }
        // Length modifiers such as l or h end up here and are refused. So does a lone % at the
        // very end of the string.
        if(!*pc || !std::strchr("sdiufFeEgG", *pc))
            return ArgKindRefused;
        cConversion = *pc;
    }
    if(pConversion)
        *pConversion = cConversion;
    if(!cConversion)
        return ArgKindNone;
    return cConversion == 's' ? ArgKindText : ArgKindNumber;
}

bool TextFormatGuard::formatText(const char* pcsFormat, const char* pcsText, std::string& rOut)
{
    if(classify(pcsFormat) != ArgKindText)
        return false;
    if(!pcsText)
        pcsText = "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int iLength = std::snprintf(nullptr, 0, pcsFormat, pcsText);
    if(iLength < 0)
        return false;
    std::vector<char> vecBuffer(static_cast<size_t>(iLength) + 1);
    std::snprintf(vecBuffer.data(), vecBuffer.size(), pcsFormat, pcsText);
#pragma GCC diagnostic pop
    rOut.assign(vecBuffer.data(), static_cast<size_t>(iLength));
    return true;
}

bool TextFormatGuard::formatNumber(const char* pcsFormat, double dValue, std::string& rOut)
{
    char cConversion = '\0';
    ArgKindType eKind = classify(pcsFormat, &cConversion);
    if(eKind != ArgKindNumber && eKind != ArgKindNone)
        return false;
    const bool bInteger = cConversion == 'd' || cConversion == 'i' || cConversion == 'u';
    // Integer conversions get an int: the value is truncated toward zero and then clamped, so 3.9
    // prints as 3 and 1e12 as INT_MAX, while NaN and infinities print as 0.
    int iValue = 0;
    if(bInteger && std::isfinite(dValue))
        iValue = static_cast<int>(std::clamp(std::trunc(dValue), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    const auto fnPrint = [&](char* pcsBuffer, size_t iSize) {
        // A format with no conversion is still passed an argument, and printf ignores it.
        if(eKind == ArgKindNone)
            return std::snprintf(pcsBuffer, iSize, pcsFormat, 0);
        // %u is passed the clamped int converted to unsigned int, the type that conversion reads.
        if(cConversion == 'u')
            return std::snprintf(pcsBuffer, iSize, pcsFormat, static_cast<unsigned int>(iValue));
        if(bInteger)
            return std::snprintf(pcsBuffer, iSize, pcsFormat, iValue);
        return std::snprintf(pcsBuffer, iSize, pcsFormat, dValue);
    };
#pragma GCC diagnostic pop
    // The first call, with a null buffer, only measures. The second call writes iLength characters
    // plus the terminator.
    int iLength = fnPrint(nullptr, 0);
    if(iLength < 0)
        return false;
    std::vector<char> vecBuffer(static_cast<size_t>(iLength) + 1);
    fnPrint(vecBuffer.data(), vecBuffer.size());
    rOut.assign(vecBuffer.data(), static_cast<size_t>(iLength));
    return true;
}

} // namespace VeltoUI
