/*
 * Turns a point of a color picker's area into a color and back. getVertexColor sets the two
 * channels placed on the axes from U and V and takes the others from the base color in RGB mode,
 * or from the stored hue, saturation and brightness otherwise; getInterpsFromBaseColor reverses
 * that mapping. setBaseColor keeps the RGB and HSB forms in step. V grows downward, so every
 * vertical channel but hue uses 1 - V.
 */
#include "StandardUI/ColorPickerColorGetter.h"

#include <algorithm>
#include <cmath>

namespace VeltoUI
{

namespace
{
// |v| less its whole part for a channel outside 0..1 (1.25 and -0.25 give
// 0.25, 2 gives 0); a channel inside stays.
float getterFoldChannel(float fValue)
{
    if(fValue >= 0.0f && fValue <= 1.0f)
        return fValue;
    // Infinities and NaN give 0 here, before floor could turn them into infinity or NaN again.
    if(!std::isfinite(fValue))
        return 0.0f;
    float fAbs = std::fabs(fValue);
    return fAbs - std::floor(fAbs);
}
} // namespace

void gFoldColorChannels(VeltoCore::TColor<float, 1>& rColor)
{
    rColor.r = getterFoldChannel(rColor.r);
    rColor.g = getterFoldChannel(rColor.g);
    rColor.b = getterFoldChannel(rColor.b);
    // Alpha is clamped rather than folded, so 1.25 gives 1 and NaN gives 0.
    rColor.a = std::isnan(rColor.a) ? 0.0f : std::clamp(rColor.a, 0.0f, 1.0f);
}

void ColorPickerColorGetter::getVertexColor(float fU, float fV, VeltoCore::TColor<float, 1>& rColorOut)
{
    if(getIsRgbOnly())
    {
        rColorOut = myBaseColor;
        // In RGB mode the horizontal axis sets only red or blue; any other channel keeps the base
        // color's value.
        if(myHorizontalChannel == ChannelRed)
            rColorOut.r = fU;
        else if(myHorizontalChannel == ChannelBlue)
            rColorOut.b = fU;
        if(myVerticalChannel == ChannelRed)
            rColorOut.r = 1.0f - fV;
        else if(myVerticalChannel == ChannelGreen)
            rColorOut.g = 1.0f - fV;
        else if(myVerticalChannel == ChannelBlue)
            rColorOut.b = 1.0f - fV;
        return;
    }
    float fHue = myHue;
    float fSaturation = mySaturation;
    float fBrightness = myBrightness;
    if(myHorizontalChannel == ChannelHue)
        fHue = fU;
    else if(myHorizontalChannel == ChannelSaturation)
        fSaturation = fU;
    if(myVerticalChannel == ChannelHue)
        fHue = fV;
    else if(myVerticalChannel == ChannelSaturation)
        fSaturation = 1.0f - fV;
    else if(myVerticalChannel == ChannelBrightness)
        fBrightness = 1.0f - fV;
    // Only one wrap is made, so a hue of exactly 1 at the right edge gives the same color as U of
    // 0.
    if(fHue >= 1.0f)
        fHue -= 1.0f;
    rColorOut = VeltoCore::TColor<float, 1>::fromHSB(fHue, fSaturation, fBrightness);
}

void ColorPickerColorGetter::getInterpsFromBaseColor(float& rU, float& rV) const
{
    if(getIsRgbOnly())
    {
        rU = myHorizontalChannel == ChannelRed ? myBaseColor.r : (myHorizontalChannel == ChannelBlue ? myBaseColor.b : 0.0f);
        if(myVerticalChannel == ChannelRed)
            rV = 1.0f - myBaseColor.r;
        else if(myVerticalChannel == ChannelGreen)
            rV = 1.0f - myBaseColor.g;
        else if(myVerticalChannel == ChannelBlue)
            rV = 1.0f - myBaseColor.b;
        else
            rV = 0.0f;
        return;
    }
    rU = myHorizontalChannel == ChannelHue ? myHue : (myHorizontalChannel == ChannelSaturation ? mySaturation : 0.0f);
    if(myVerticalChannel == ChannelHue)
        rV = myHue;
    else if(myVerticalChannel == ChannelBrightness)
        rV = 1.0f - myBrightness;
    else if(myVerticalChannel == ChannelSaturation)
        rV = 1.0f - mySaturation;
    else
        rV = 0.0f;
}

void ColorPickerColorGetter::setBaseColor(const VeltoCore::TColor<float, 1>& rColor)
{
    myBaseColor = rColor;
    // The HSB form is derived here, so both modes start from the same color.
    rColor.toHSB(myHue, mySaturation, myBrightness);
}

} // namespace VeltoUI
