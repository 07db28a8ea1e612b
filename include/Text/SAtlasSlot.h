#pragma once
// A rectangle of an atlas page: where a glyph or a cached text keeps its
// pixels. A slot with texture 0 holds nothing.

#include "VeltoCore/SUVSet.h"

#include <cstdint>

namespace VeltoUI
{

struct SAtlasSlot
{
    bool isValid() const { return myTexture != 0; }
    // The texture coordinates of the rectangle in its page (top row v = top).
    VeltoCore::SUVSet getCoords(int iPageSize) const
    {
        const float fSize = static_cast<float>(iPageSize);
        return VeltoCore::SUVSet(static_cast<float>(myX) / fSize, static_cast<float>(myY) / fSize,
                                 static_cast<float>(myX + myWidth) / fSize, static_cast<float>(myY + myHeight) / fSize);
    }

    // The page's OpenGL texture name.
    unsigned int myTexture = 0;
    int32_t myPage = -1;
    int32_t myX = 0;
    int32_t myY = 0;
    int32_t myWidth = 0;
    int32_t myHeight = 0;
};

} // namespace VeltoUI
