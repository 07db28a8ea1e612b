#pragma once
// The parameters that, with the text itself, identify a cached text texture,
// and the record the text cacher keeps for each texture it made.
//
// Two records are equal (isEqualTo) when their wrap width, font size, font,
// character spacing, second spacing, nearest flag and alternative colour are
// all equal: two texts that differ only in the colour '|' switches to are
// different textures. Last use, texture, sizes and margin do not count.
//
// Records are pooled (VeltoCore::MemoryCacher): each time the pool hands one
// out it is reset to a fresh record, its pool index kept.

#include "Text/SAtlasSlot.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <string>

namespace VeltoCore
{
class IBaseObject;
}

namespace VeltoUI
{

struct STextParams
{
    bool isEqualTo(const STextParams& rOther) const;
    // Back to a fresh record (the pool index stays).
    void reset();

    // Pool interface.
    void onAllocated(VeltoCore::IBaseObject* pOwner);
    void setPoolIndex(int64_t iIndex) { myPoolIndex = iIndex; }
    int64_t getPoolIndex() const { return myPoolIndex; }

    // Nearest filtering of the texture when set, linear otherwise.
    bool myIsNearest = true;
    std::string myFont;
    // Pixels; 0 for no wrapping.
    int32_t myWrapWidth = 0;
    // Pixels; 0 for the font's default size.
    int32_t myFontSize = 0;
    // The extra advance per character.
    float myCharSpacing = 0.0f;
    // Compared like the others; nothing in the framework sets it.
    float mySecondSpacing = 0.0f;
    // Clock 0 at the texture's last lookup.
    int64_t myLastUsed = 0;
    unsigned int myTexture = 0;
    // The colour '|' switches to while the text is drawn.
    VeltoCore::TColor<float, 1> myAltColor{ 0.0f, 0.0f, 0.0f, 1.0f };
    // The measured text and the texture holding it, pixels.
    VeltoCore::SVector2D myTextSize;
    VeltoCore::SVector2D myTextureSize;
    // Empty pixels around the text in its texture, on every side, so that
    // glyphs reaching past the pen or the line (negative bearings, overhangs)
    // are not cut off.
    int32_t myMargin = 0;
    // The texture's rectangle in its atlas page (myTexture is the page), and
    // its texture coordinates there.
    SAtlasSlot mySlot;
    VeltoCore::SUVSet myCoords;
    int64_t myPoolIndex = -1;
};

} // namespace VeltoUI
