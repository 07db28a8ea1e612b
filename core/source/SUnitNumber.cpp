/*
 * A float paired with a unit. Conversions between units pass through inches computed in double,
 * with percentages taken against a caller-given base in pixels and pixel lengths against a DPI.
 * Parsing splits text into a leading number and an optional unit word, matched case-insensitively
 * against g_pcsUnitSuffixes, whose index becomes the UnitType. Printing uses either NumberText's
 * default text or a caller printf format, which is first checked for exactly one numeric
 * conversion and then rewritten to match the argument passed. Failed parses and conversions leave
 * the stored value and unit unchanged.
 */
#include "VeltoCore/SUnitNumber.h"

#include "NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace VeltoCore
{

namespace
{
bool unitIsValid(int iUnit)
{
    // Treats every value from UnitPixels through UnitNone as a unit.
    return iUnit >= UnitPixels && iUnit <= UnitNone;
}

float unitUsableDpi(float fDpi)
{
    // A non-finite, non-positive or FLT_MAX DPI falls back to DefaultDpi, so later divisions by
    // the DPI never see zero.
    return std::isfinite(fDpi) && fDpi > 0.0f && fDpi < FLT_MAX ? fDpi : SUnitNumber::DefaultDpi;
}

bool unitHasPercentBase(float fBase)
{
    // Negative bases are accepted; zero, FLT_MAX and non-finite bases are not, because a
    // percentage divides by the base.
    return std::isfinite(fBase) && fBase < FLT_MAX && fBase != 0.0f;
}

// Inches per one of the unit (lengths only).
double unitInchesPer(UnitType eUnit, double dDpi)
{
    switch(eUnit)
    {
    case UnitPixels: return 1.0 / dDpi;
    case UnitCentimeters: return 1.0 / 2.54;
    case UnitMillimeters: return 1.0 / 25.4;
    case UnitInches: return 1.0;
    case UnitPoints: return 1.0 / 72.0;
    // Any other unit counts as one inch per unit; unitConvert routes UnitPercent and UnitNone away
    // from here.
    default: return 1.0;
    }
}

// Converts; false when the pair cannot be converted.
bool unitConvert(float fValue, UnitType eFrom, UnitType eTo, float fPercentBase, float fDpi, float& rOut)
{
    // Converting to or from UnitNone keeps the number as it is.
    if(eFrom == eTo || eFrom == UnitNone || eTo == UnitNone)
    {
        rOut = fValue;
        return true;
    }
    double dDpi = unitUsableDpi(fDpi);
    double dInches;
    // A percentage is a share of fPercentBase pixels. Example: 50 with base 200 at 96 DPI is 100
    // px, or 100/96 inches; converting that back to pixels divides by 1/96 and gives 100.
    if(eFrom == UnitPercent)
    {
        if(!unitHasPercentBase(fPercentBase))
            return false;
        dInches = static_cast<double>(fValue) / 100.0 * fPercentBase / dDpi;
    }
    else
        dInches = static_cast<double>(fValue) * unitInchesPer(eFrom, dDpi);

    if(eTo == UnitPercent)
    {
        if(!unitHasPercentBase(fPercentBase))
            return false;
        rOut = static_cast<float>(dInches * dDpi / fPercentBase * 100.0);
    }
    else
        rOut = static_cast<float>(dInches / unitInchesPer(eTo, dDpi));
    return true;
}

bool unitWordEquals(std::string_view svWord, const char* pcsUnit)
{
    // Only the word is lowercased, so it can only match lowercase unit spellings; "PX" equals
    // "px".
    size_t iLength = std::strlen(pcsUnit);
    if(svWord.size() != iLength)
        return false;
    for(size_t i = 0; i < iLength; i++)
    {
        char c = svWord[i];
        if(c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if(c != pcsUnit[i])
            return false;
    }
    return true;
}

// Checks a printf format for exactly one numeric conversion; rConversion
// receives its letter.
bool unitCheckFormat(const char* pcsFormat, char& rConversion)
{
    int iConversions = 0;
    for(const char* p = pcsFormat; *p; p++)
    {
        if(*p != '%')
            continue;
        p++;
        if(*p == '%')
            continue;
        // Allows flags, then a width and a precision of at most two digits each. Length modifiers
        // such as 'l' and a '*' width make the check fail. Example: "%-8.2f mm" passes with 'f',
        // while "%d of %d" fails because it has two conversions.
        while(*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            p++;
        for(int iDigits = 0; *p >= '0' && *p <= '9'; p++)
            if(++iDigits > 2)
                return false;
        if(*p == '.')
        {
            p++;
            for(int iDigits = 0; *p >= '0' && *p <= '9'; p++)
                if(++iDigits > 2)
                    return false;
        }
        // A trailing lone '%' stops here on the terminator, before the loop would step past it.
        if(!*p || !std::strchr("diFfeEgG", *p))
            return false;
        rConversion = *p;
        iConversions++;
    }
    return iConversions == 1;
}
} // namespace

void SUnitNumber::set(float fValue, UnitType eUnit)
{
    myValue = fValue;
    // An out-of-range unit is stored as UnitNone.
    myUnit = unitIsValid(eUnit) ? eUnit : UnitNone;
}

float SUnitNumber::getConvertedValue(UnitType eUnit, float fPercentBase, float fDpi) const
{
    float fResult = myValue;
    // On any failure the stored number is returned as it is.
    if(!unitIsValid(eUnit) || !unitConvert(myValue, myUnit, eUnit, fPercentBase, fDpi, fResult))
        return myValue;
    return fResult;
}

bool SUnitNumber::convertTo(UnitType eUnit, float fPercentBase, float fDpi)
{
    if(!unitIsValid(eUnit))
        return false;
    float fResult = myValue;
    if(!unitConvert(myValue, myUnit, eUnit, fPercentBase, fDpi, fResult))
        return false;
    myValue = fResult;
    myUnit = eUnit;
    return true;
}

bool SUnitNumber::setFromString(const char* pcsText)
{
    if(!pcsText)
        return false;
    std::string_view svText = NumberText::trim(pcsText);
    // The number is the longest leading run that can belong to one; the
    // rest must be a unit word (or nothing).
    size_t iNumberEnd = 0;
    while(iNumberEnd < svText.size())
    {
        char c = svText[iNumberEnd];
        bool bExponentSign = (c == '+' || c == '-') && iNumberEnd > 0 &&
                             (svText[iNumberEnd - 1] == 'e' || svText[iNumberEnd - 1] == 'E');
        bool bExponent = (c == 'e' || c == 'E') && iNumberEnd > 0 && iNumberEnd + 1 < svText.size() &&
                         (std::strchr("0123456789+-", svText[iNumberEnd + 1]) != nullptr);
        // Example: "12.5e-3mm" stops at 'm', leaving 12.5e-3 as the number. In "3em" the 'e' is
        // not followed by a digit or sign, so the number is 3 and the word is "em".
        if((c >= '0' && c <= '9') || c == '.' || ((c == '+' || c == '-') && iNumberEnd == 0) || bExponentSign ||
           bExponent)
            iNumberEnd++;
        else
            break;
    }
    float fValue = 0.0f;
    if(!NumberText::parseFiniteFloat(svText.substr(0, iNumberEnd), fValue))
        return false;
    std::string_view svWord = NumberText::trim(svText.substr(iNumberEnd));
    // With no unit word, the current unit is kept.
    UnitType eUnit = myUnit;
    if(!svWord.empty())
    {
        int iFound = -1;
        // The suffix list ends at a null pointer; if several suffixes matched, the last index
        // would win.
        for(int i = 0; g_pcsUnitSuffixes[i]; i++)
            if(unitWordEquals(svWord, g_pcsUnitSuffixes[i]))
                iFound = i;
        if(iFound < 0)
            return false;
        // The suffix index is used directly as the UnitType, so the list order has to follow the
        // enum.
        eUnit = static_cast<UnitType>(iFound);
    }
    myValue = fValue;
    myUnit = eUnit;
    return true;
}

void SUnitNumber::toStringUsingFormat(const char* pcsFormat, bool bShowUnits, std::string& rOut) const
{
    char cConversion = 0;
    if(!pcsFormat || !*pcsFormat || !unitCheckFormat(pcsFormat, cConversion))
    {
        rOut = toString(bShowUnits);
        return;
    }
    // Integer conversions get the value rounded to long long, and all others get it as a double.
    bool bInteger = cConversion == 'd' || cConversion == 'i';
    // An integer conversion gets the "ll" length so that a 64-bit value can
    // be passed whatever the format said.
    std::string strFormat;
    for(const char* p = pcsFormat; *p; p++)
    {
        strFormat += *p;
        if(*p != '%')
            continue;
        if(p[1] == '%')
        {
            strFormat += *++p;
            continue;
        }
        // Copies the flags, width and precision up to the conversion letter, which the next
        // iteration appends after any "ll"; "%5d px" becomes "%5lld px".
        while(p[1] && !std::strchr("diFfeEgG", p[1]))
            strFormat += *++p;
        if(bInteger)
            strFormat += "ll";
    }
    long long llValue = 0;
    if(bInteger && std::isfinite(myValue))
    {
        double dRounded = std::round(static_cast<double>(myValue));
        // The value is clamped below the long long limit so the cast stays in range; NaN and
        // infinity skip this block and print 0.
        if(dRounded >= 9.2e18)
            llValue = 9200000000000000000LL;
        else if(dRounded <= -9.2e18)
            llValue = -9200000000000000000LL;
        else
            llValue = static_cast<long long>(dRounded);
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    auto formatInto = [&](char* pBuffer, size_t iSize) {
        return bInteger ? std::snprintf(pBuffer, iSize, strFormat.c_str(), llValue)
                        : std::snprintf(pBuffer, iSize, strFormat.c_str(), static_cast<double>(myValue));
    };
#pragma GCC diagnostic pop
    // The first call only measures. The second writes into a buffer one byte larger to hold
    // snprintf's terminator, which the resize then drops.
    int iNeeded = formatInto(nullptr, 0);
    if(iNeeded < 0)
    {
        rOut = toString(bShowUnits);
        return;
    }
    rOut.assign(static_cast<size_t>(iNeeded) + 1, '\0');
    formatInto(rOut.data(), rOut.size());
    rOut.resize(static_cast<size_t>(iNeeded));
    // The unit suffix follows the formatted text directly, with no space between them.
    if(bShowUnits && myUnit != UnitNone)
        rOut += g_pcsUnitSuffixes[myUnit];
}

std::string SUnitNumber::toString(bool bShowUnits) const
{
    std::string strOut;
    NumberText::appendFloat(strOut, myValue);
    if(bShowUnits && myUnit != UnitNone)
        strOut += g_pcsUnitSuffixes[myUnit];
    return strOut;
}

} // namespace VeltoCore
