#pragma once
// What a measured string asks of the outside world: the size of a piece of
// text and the height of one line in a font. The framework's measurer draws
// on the window's raster fonts (OpenGLStringMeasurer); tests and other
// renderers supply their own.

#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class DrawingCache;
class Material;

class IStringMeasurer
{
public:
    virtual ~IStringMeasurer() = default;

    // rOut = the width and height that pcsText takes in the font at the size
    // (0 for the font's default size). The material and both parameters are
    // passed through from the measured string; a measurer may ignore them.
    virtual void measureString(DrawingCache* pCache, const char* pcsText, const char* pcsFont, float fSize, Material* pMaterial,
                               float fFirstParam, float fSecondParam, VeltoCore::SVector2D& rOut) = 0;

    // True when the width of a text without line breaks is the sum of the
    // widths of its code points measured one by one, so that a measured
    // string can measure each code point once instead of every prefix of a
    // line (which costs the square of the line's length). False here.
    virtual bool getIsAdditive() const { return false; }

    // The distance between the tops of two consecutive lines.
    virtual float getLineHeight(DrawingCache* pCache, const char* pcsFont, float fSize, Material* pMaterial, float fFirstParam,
                                float fSecondParam) = 0;
};

} // namespace VeltoUI
