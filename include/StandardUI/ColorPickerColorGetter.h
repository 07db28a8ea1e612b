#pragma once
// The colours of a colour palette's field or strip: each of the two axes
// shows one channel (0 hue, 1 saturation, 2 brightness, 3 red, 4 green,
// 5 blue, 6 none) running across (u, left to right) or down (v, top to
// bottom), and the channels not shown keep the base colour's values. A
// vertical red, green, blue, saturation or brightness axis has its full
// value at the top; a vertical hue runs from 0 at the top to 1 at the
// bottom.

#include "Rendering/IVertexColorGetter.h"
#include "VeltoCore/TColor.h"

namespace VeltoUI
{

class ColorPickerColorGetter : public IVertexColorGetter
{
public:
    enum ChannelType : int
    {
        ChannelHue = 0,
        ChannelSaturation,
        ChannelBrightness,
        ChannelRed,
        ChannelGreen,
        ChannelBlue,
        ChannelNone,
    };

    ColorPickerColorGetter() = default;

    void getVertexColor(float fU, float fV, VeltoCore::TColor<float, 1>& rColorOut) override;
    ~ColorPickerColorGetter() override = default;

    // Where the base colour sits on the two axes (the inverse of
    // getVertexColor); 0 on an axis that shows no channel.
    void getInterpsFromBaseColor(float& rU, float& rV) const;
    // The colour and its hue, saturation and brightness (each 0..1).
    void setBaseColor(const VeltoCore::TColor<float, 1>& rColor);
    void setChannels(int iHorizontal, int iVertical)
    {
        myHorizontalChannel = iHorizontal;
        myVerticalChannel = iVertical;
    }
    int getHorizontalChannel() const { return myHorizontalChannel; }
    int getVerticalChannel() const { return myVerticalChannel; }

private:
    bool getIsRgbOnly() const { return myHorizontalChannel >= ChannelRed && myVerticalChannel >= ChannelRed; }

    int myHorizontalChannel = ChannelNone;
    int myVerticalChannel = ChannelNone;
    float myHue = 1.0f;
    float mySaturation = 1.0f;
    float myBrightness = 1.0f;
    VeltoCore::TColor<float, 1> myBaseColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Red, green and blue outside 0..1 become the fractional part of their
// absolute value (1.25 and -0.25 give 0.25, 2 gives 0; not finite gives 0);
// alpha is clamped to 0..1.
void gFoldColorChannels(VeltoCore::TColor<float, 1>& rColor);

} // namespace VeltoUI
