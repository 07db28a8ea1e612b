#pragma once
// One character of one font at one pixel size: its advances and, once it has
// been drawn, its glyph texture.
//
// The record owns its texture: destroying it (or assigning another record
// over it) deletes the texture. It is move-only, so that no copy can delete a
// texture that a live record still draws with; a moved-from record holds no
// texture. Deleting a texture needs the OpenGL context of the window that
// made it to be current; a record without a texture touches no OpenGL state.
//
// Glyph texture layout: RGBA, rows from the glyph's top downward, width and
// height the powers of two of (bitmap width + 2) and (bitmap rows + 2), the
// bitmap centred at (pad x, pad y); every channel of a pixel holds the
// glyph's 8-bit coverage, so the texture is premultiplied white.

#include <cstdint>

namespace VeltoUI
{

struct SFontCharInfo
{
    SFontCharInfo() = default;
    ~SFontCharInfo();
    SFontCharInfo(const SFontCharInfo&) = delete;
    SFontCharInfo& operator=(const SFontCharInfo&) = delete;
    SFontCharInfo(SFontCharInfo&& rOther) noexcept;
    SFontCharInfo& operator=(SFontCharInfo&& rOther) noexcept;

    // Creates a linear-filtered texture from iWidth x iHeight RGBA bytes,
    // stores its name (deleting a texture the record held before) and
    // returns it.
    unsigned int createAndBindTexture(int iWidth, int iHeight, const unsigned char* pRGBA);
    // Deletes the texture, if any; the name becomes 0.
    void releaseTexture();

    // Whole pixels.
    float myAdvanceX = 0.0f;
    float myAdvanceY = 0.0f;
    // The OpenGL texture name; 0 while the glyph has not been rendered.
    unsigned int myTexture = 0;
    // Where the bitmap starts inside the texture (from the left and the top).
    int32_t myPadX = 0;
    int32_t myPadY = 0;
    int32_t myTextureWidth = 0;
    int32_t myTextureHeight = 0;
    // FreeType's bitmap left and bitmap top of the rendered glyph.
    int32_t myBearingX = 0;
    int32_t myBearingY = 0;
};

} // namespace VeltoUI
