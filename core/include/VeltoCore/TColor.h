#pragma once
// An RGBA colour. T is the component type and N the value of a full channel:
// TColor<float, 1> holds floats in 0..1 (the form the toolkit uses
// everywhere), TColor<unsigned char, 255> holds bytes.
//
// Text forms: "#RRGGBB" and "#RRGGBBAA" (hex digits in either case on input,
// upper case on output; the '#' is optional on input). Components outside
// 0..N are kept as they are, and clamped only where a byte must be formed.
//
// Hue, saturation and brightness: all three in 0..1 (hue in [0, 1), one turn
// of the colour wheel); a picker that shows degrees multiplies by 360.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace VeltoCore
{

template<class T, int N>
struct TColor
{
    T r = T(0);
    T g = T(0);
    T b = T(0);
    T a = T(N);

    static const TColor Red;
    static const TColor Green;
    static const TColor Blue;
    static const TColor White;
    static const TColor Black;
    static const TColor Yellow;
    static const TColor Cyan;
    static const TColor Magenta;
    static const TColor Gray;
    static const TColor Transparent;

    constexpr TColor() = default;
    constexpr TColor(T tR, T tG, T tB, T tA = T(N)) : r(tR), g(tG), b(tB), a(tA) { }

    constexpr void set(T tR, T tG, T tB, T tA)
    {
        r = tR;
        g = tG;
        b = tB;
        a = tA;
    }

    // Exact comparison of all four channels.
    constexpr bool operator==(const TColor& rOther) const
    {
        return r == rOther.r && g == rOther.g && b == rOther.b && a == rOther.a;
    }
    constexpr bool operator!=(const TColor& rOther) const { return !(*this == rOther); }
    // The three colour channels only.
    constexpr bool isSameRGB(const TColor& rOther) const { return r == rOther.r && g == rOther.g && b == rOther.b; }

    // Channel as a fraction of full (0..1 for in-range values).
    constexpr float getNormalized(T tChannel) const { return static_cast<float>(tChannel) / static_cast<float>(N); }

    // This colour at 0, the other at 1, all four channels.
    TColor lerp(const TColor& rOther, float fT) const
    {
        return TColor(lerpChannel(r, rOther.r, fT), lerpChannel(g, rOther.g, fT), lerpChannel(b, rOther.b, fT),
                      lerpChannel(a, rOther.a, fT));
    }

    void multiplyByOpacity(float fOpacity) { a = fromFloat(static_cast<float>(a) * fOpacity); }

    // Every channel clamped into 0..N (NaN becomes 0).
    void clamp()
    {
        r = clampChannel(r);
        g = clampChannel(g);
        b = clampChannel(b);
        a = clampChannel(a);
    }

    // A channel as a byte 0..255, rounded to nearest; NaN reads as 0.
    static std::uint8_t toByte(T tChannel)
    {
        float fValue = static_cast<float>(tChannel) / static_cast<float>(N);
        if(!(fValue > 0.0f))
            return 0;
        if(fValue >= 1.0f)
            return 255;
        return static_cast<std::uint8_t>(std::lround(fValue * 255.0f));
    }
    static T fromByte(unsigned int uiByte)
    {
        return fromFloat(static_cast<float>(uiByte) / 255.0f * static_cast<float>(N));
    }

    // "#RRGGBB", or "#RRGGBBAA" when bWithAlpha is set.
    std::string toHexString(bool bWithAlpha = false) const
    {
        static constexpr char g_acColorHexDigits[] = "0123456789ABCDEF";
        std::uint8_t auBytes[4] = { toByte(r), toByte(g), toByte(b), toByte(a) };
        std::string strOut = "#";
        int iCount = bWithAlpha ? 4 : 3;
        for(int i = 0; i < iCount; i++)
        {
            strOut += g_acColorHexDigits[auBytes[i] >> 4];
            strOut += g_acColorHexDigits[auBytes[i] & 0x0F];
        }
        return strOut;
    }

    // Parses "#RRGGBB" (alpha becomes full) or "#RRGGBBAA"; the '#' may be
    // left out, surrounding spaces are ignored. Anything else is refused:
    // the answer is false and the colour is unchanged. The caller, which
    // knows where the text came from, reports the failure.
    bool setFromHexString(std::string_view svText)
    {
        while(!svText.empty() && (svText.front() == ' ' || svText.front() == '\t'))
            svText.remove_prefix(1);
        while(!svText.empty() && (svText.back() == ' ' || svText.back() == '\t'))
            svText.remove_suffix(1);
        if(!svText.empty() && svText.front() == '#')
            svText.remove_prefix(1);
        if(svText.size() != 6 && svText.size() != 8)
            return false;
        unsigned int auBytes[4] = { 0, 0, 0, 255 };
        for(size_t i = 0; i < svText.size(); i += 2)
        {
            int iHigh = hexDigitValue(svText[i]);
            int iLow = hexDigitValue(svText[i + 1]);
            if(iHigh < 0 || iLow < 0)
                return false;
            auBytes[i / 2] = static_cast<unsigned int>(iHigh * 16 + iLow);
        }
        r = fromByte(auBytes[0]);
        g = fromByte(auBytes[1]);
        b = fromByte(auBytes[2]);
        a = fromByte(auBytes[3]);
        return true;
    }

    // Hue, saturation and brightness, each 0..1 (hue in [0, 1): a turn of
    // the colour wheel is 1, red 0, green 1/3, blue 2/3). A grey has hue 0
    // and saturation 0; black also has brightness 0. Channels outside 0..N
    // are clamped first.
    void toHSB(float& rHue, float& rSaturation, float& rBrightness) const
    {
        float fR = clampUnit(static_cast<float>(r) / static_cast<float>(N));
        float fG = clampUnit(static_cast<float>(g) / static_cast<float>(N));
        float fB = clampUnit(static_cast<float>(b) / static_cast<float>(N));
        float fMax = std::fmax(fR, std::fmax(fG, fB));
        float fMin = std::fmin(fR, std::fmin(fG, fB));
        float fDelta = fMax - fMin;
        rBrightness = fMax;
        rSaturation = fMax > 0.0f ? fDelta / fMax : 0.0f;
        if(fDelta <= 0.0f)
        {
            rHue = 0.0f;
            return;
        }
        float fHue;
        if(fMax == fR)
            fHue = (fG - fB) / fDelta;
        else if(fMax == fG)
            fHue = 2.0f + (fB - fR) / fDelta;
        else
            fHue = 4.0f + (fR - fG) / fDelta;
        // fHue counts sixths of a turn, from -1 to 5.
        fHue /= 6.0f;
        if(fHue < 0.0f)
            fHue += 1.0f;
        if(fHue >= 1.0f)
            fHue = 0.0f;
        rHue = fHue;
    }

    // Sets red, green and blue from hue (turns, any value: it is wrapped
    // into [0, 1), so 1 is red again; NaN and infinities read as 0),
    // saturation and brightness (clamped to 0..1). Alpha is left alone.
    void setFromHSB(float fHue, float fSaturation, float fBrightness)
    {
        float fS = clampUnit(fSaturation);
        float fV = clampUnit(fBrightness);
        float fH = std::isfinite(fHue) ? fHue - std::floor(fHue) : 0.0f;
        if(fH >= 1.0f)
            fH = 0.0f;
        float fSector = fH * 6.0f;
        int iSector = static_cast<int>(fSector);
        if(iSector > 5)
            iSector = 5;
        float fFraction = fSector - static_cast<float>(iSector);
        float fP = fV * (1.0f - fS);
        float fQ = fV * (1.0f - fS * fFraction);
        float fT = fV * (1.0f - fS * (1.0f - fFraction));
        float fR = fV, fG = fV, fB = fV;
        switch(iSector)
        {
        case 0: fR = fV; fG = fT; fB = fP; break;
        case 1: fR = fQ; fG = fV; fB = fP; break;
        case 2: fR = fP; fG = fV; fB = fT; break;
        case 3: fR = fP; fG = fQ; fB = fV; break;
        case 4: fR = fT; fG = fP; fB = fV; break;
        default: fR = fV; fG = fP; fB = fQ; break;
        }
        r = fromFloat(fR * static_cast<float>(N));
        g = fromFloat(fG * static_cast<float>(N));
        b = fromFloat(fB * static_cast<float>(N));
    }
    static TColor fromHSB(float fHue, float fSaturation, float fBrightness, T tAlpha = T(N))
    {
        TColor colResult(T(0), T(0), T(0), tAlpha);
        colResult.setFromHSB(fHue, fSaturation, fBrightness);
        return colResult;
    }

private:
    static float clampUnit(float fValue)
    {
        if(!(fValue > 0.0f))
            return 0.0f;
        return fValue < 1.0f ? fValue : 1.0f;
    }
    static T clampChannel(T tValue)
    {
        if(!(tValue > T(0)))
            return T(0);
        return tValue < T(N) ? tValue : T(N);
    }
    // Converts a float channel value (already scaled to 0..N) to T; integer
    // channels round to nearest and clamp, float channels keep the value.
    static T fromFloat(float fValue)
    {
        if constexpr(std::is_floating_point_v<T>)
            return static_cast<T>(fValue);
        else
        {
            if(!(fValue > 0.0f))
                return T(0);
            if(fValue >= static_cast<float>(N))
                return T(N);
            return static_cast<T>(std::lround(fValue));
        }
    }
    static T lerpChannel(T tFrom, T tTo, float fT)
    {
        return fromFloat(static_cast<float>(tFrom) + (static_cast<float>(tTo) - static_cast<float>(tFrom)) * fT);
    }
    static int hexDigitValue(char cDigit)
    {
        if(cDigit >= '0' && cDigit <= '9')
            return cDigit - '0';
        if(cDigit >= 'a' && cDigit <= 'f')
            return cDigit - 'a' + 10;
        if(cDigit >= 'A' && cDigit <= 'F')
            return cDigit - 'A' + 10;
        return -1;
    }
};

template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Red { T(N), T(0), T(0), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Green { T(0), T(N), T(0), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Blue { T(0), T(0), T(N), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::White { T(N), T(N), T(N), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Black { T(0), T(0), T(0), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Yellow { T(N), T(N), T(0), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Cyan { T(0), T(N), T(N), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Magenta { T(N), T(0), T(N), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Gray { T(N) / T(2), T(N) / T(2), T(N) / T(2), T(N) };
template<class T, int N> inline constexpr TColor<T, N> TColor<T, N>::Transparent { T(0), T(0), T(0), T(0) };

} // namespace VeltoCore
