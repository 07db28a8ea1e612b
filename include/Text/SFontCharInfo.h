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
// A glyph lives in a page of its font manager's atlas (TextAtlas): the record
// owns its rectangle there and gives it back when it goes; myTexture is then
// the page and myCoords the rectangle's texture coordinates. A glyph too
// large for a page has a texture of its own (coordinates 0..1), as does a
// glyph rendered without an atlas.
//
// Glyph texture layout: RGBA, rows from the glyph's top downward, width and
// height the powers of two of (bitmap width + 2) and (bitmap rows + 2), the
// bitmap centred at (pad x, pad y); every channel of a pixel holds the
// glyph's 8-bit coverage, so the texture is premultiplied white.

#include "Text/SAtlasSlot.h"
#include "VeltoCore/SUVSet.h"

#include <cstdint>

namespace VeltoUI
{

class TextAtlas;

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
    // Takes an iWidth x iHeight rectangle of the atlas, uploads the RGBA bytes
    // into it and stores the page and coordinates (giving back what the
    // record held before). False, and nothing held, when the atlas has no
    // room for it (a glyph larger than a page).
    bool placeInAtlas(TextAtlas* pAtlas, int iWidth, int iHeight, const unsigned char* pRGBA);
    // Gives the atlas rectangle back or deletes the own texture, if any; the
    // name becomes 0.
    void releaseTexture();

    // Whole pixels.
    float myAdvanceX = 0.0f;
    float myAdvanceY = 0.0f;
    // The OpenGL texture name (an atlas page, or the glyph's own texture); 0
    // while the glyph has not been rendered.
    unsigned int myTexture = 0;
    // Where the bitmap starts inside the texture (from the left and the top).
    int32_t myPadX = 0;
    int32_t myPadY = 0;
    int32_t myTextureWidth = 0;
    int32_t myTextureHeight = 0;
    // FreeType's bitmap left and bitmap top of the rendered glyph.
    int32_t myBearingX = 0;
    int32_t myBearingY = 0;
    // Where the glyph's texture layout lies in myTexture.
    VeltoCore::SUVSet myCoords;
    // The atlas rectangle, when the glyph lives in an atlas.
    TextAtlas* myAtlas = nullptr;
    SAtlasSlot mySlot;
};

} // namespace VeltoUI
