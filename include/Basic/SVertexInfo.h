#pragma once
// One vertex of a sprite or shape batch as it is handed to OpenGL: 32 bytes,
// the position (x, y) at bytes 0 and 4, the texture coordinates (u, v) at 8
// and 12, the colour as premultiplied bytes (red, green, blue, alpha) at 16
// to 19; the rest is padding.

#include <cstdint>

namespace VeltoUI
{

struct SBrushPoint;
struct SColorPoint;

struct SVertexInfo
{
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    uint8_t color[4] = {0, 0, 0, 0};
    uint8_t padding[12] = {};

    // Stores a colour premultiplied by its alpha: each colour byte is
    // trunc(channel * alpha * 255) (the product of the two in single
    // precision, the scaling in double), the alpha byte trunc(alpha * 255).
    // Values outside 0..1 are clamped to the byte range; NaN gives 0.
    void setPremultipliedColor(float fRed, float fGreen, float fBlue, float fAlpha);

    // Polyline points to vertices: a brush point gives only its position; a
    // colour point its position and its colour, premultiplied as above. The
    // texture coordinates are never touched.
    void copyFrom(const SBrushPoint& rPoint);
    void copyFrom(const SColorPoint& rPoint);

    // A colour value already scaled to 0..255 as a byte: truncated toward
    // zero, clamped to the byte range rather than wrapped, NaN 0. Every
    // vertex colour the drawing code makes goes through this.
    static uint8_t toColorByte(double dScaled)
    {
        if(!(dScaled > 0.0))
            return 0;
        if(dScaled >= 255.0)
            return 255;
        return static_cast<uint8_t>(dScaled);
    }
};

static_assert(sizeof(SVertexInfo) == 32, "the vertex layout handed to OpenGL is 32 bytes");

} // namespace VeltoUI
