#pragma once
// The framework's string measurer: widths from raster text measuring, line
// heights from the window's fonts (reached through its drawing cache). It
// holds no data, so one instance serves every measured string.

#include "Text/IStringMeasurer.h"

namespace VeltoUI
{

class OpenGLStringMeasurer : public IStringMeasurer
{
public:
    // RenderUtils::measureText at the size truncated to an integer, without
    // wrapping. The material and both parameters are not used.
    void measureString(DrawingCache* pCache, const char* pcsText, const char* pcsFont, float fSize, Material* pMaterial,
                       float fFirstParam, float fSecondParam, VeltoCore::SVector2D& rOut) override;
    // True: raster layout advances the pen by each code point's advance
    // plus the font's kerning, so widths add up.
    bool getIsAdditive() const override { return true; }
    // The font's line height plus its extra line spacing plus the second
    // parameter; without any font upToScreen(20) plus the second parameter.
    float getLineHeight(DrawingCache* pCache, const char* pcsFont, float fSize, Material* pMaterial, float fFirstParam,
                        float fSecondParam) override;
};

} // namespace VeltoUI
