// One font: its FreeType face, metrics at any size, glyph rendering into
// textures and the queuing and drawing of letters.
//
// Sections: face and metrics; advances; glyph textures; letters.

#include "Text/CachedFontInfo.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RenderUtils.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace VeltoUI
{

namespace
{

// Pixel sizes FreeType accepts for FT_Set_Pixel_Sizes.
constexpr int g_iFontLargestPixelSize = 0xFFFF;

// int(v * 10.0) / 10 in integer arithmetic (truncation toward zero), for any
// float: values an int cannot hold are clamped first.
int fontTruncatePosition(float fValue)
{
    // Worked in double so the multiply by ten cannot overflow first. For example, 12.37 gives
    // 123.7, which casts to 123 and divides to 12, while -0.35 gives -3.5, then -3, then 0.
    double dTenths = static_cast<double>(fValue) * 10.0;
    // A NaN compares unequal to itself, so a NaN position lands at 0.
    if(!(dTenths == dTenths))
        return 0;
    // Tenths beyond int range are clamped before the cast, so the cast only ever sees values an
    // int holds.
    if(dTenths >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max() / 10;
    if(dTenths <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min() / 10;
    return static_cast<int>(dTenths) / 10;
}

// Clamps like fontTruncatePosition but without the tenths step. NaN gives 0, out-of-range values
// saturate at the int limits, and the rest truncate toward zero, so -3.9 gives -3.
int fontTruncateToInt(double dValue)
{
    if(!(dValue == dValue))
        return 0;
    if(dValue >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if(dValue <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(dValue);
}

// Texture coordinates of the letter's rectangle in triangle-strip order, and
// the letter's vertices and colours: client arrays read by the draw calls.
float g_afFontLetterTexcoords[8];
// Two floats per corner, x then y, in the same corner order as the texcoords.
float g_afFontLetterVertices[8];
// Four RGBA floats per corner, filled by renderCharTexture with alpha-premultiplied colour.
float g_afFontLetterColors[16];

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Face and metrics
// ---------------------------------------------------------------------------

CachedFontInfo::CachedFontInfo(float fDefaultSize, float fKerning, float fExtraLineSpacing)
    : myDefaultSize(fDefaultSize), myKerning(fKerning), myExtraLineSpacing(fExtraLineSpacing)
{
}

CachedFontInfo::~CachedFontInfo()
{
    // Glyph textures first, then the face they were rendered from.
    myGlyphCache.clear();
    // The face is null when openFace never succeeded, and then there is nothing to release.
    if(myFace)
        FT_Done_Face(myFace);
}

// Opens face index 0 of the file at most once per object. A second call, or a null library or
// path, returns false and leaves any open face in place. On success the path is kept for log
// messages, and line height and descent are stored as fractions of the em, so later metrics only
// multiply by a pixel size.
bool CachedFontInfo::openFace(FT_LibraryRec_* pLibrary, const char* pcsPath)
{
    if(myFace || !pLibrary || !pcsPath)
        return false;
    FT_Face pFace = nullptr;
    if(FT_New_Face(pLibrary, pcsPath, 0, &pFace) != 0 || !pFace)
        return false;
    if(pFace->units_per_EM == 0)
    {
        // A bitmap-only face: its metrics cannot be scaled to every size.
        FT_Done_Face(pFace);
        return false;
    }
    myFace = pFace;
    myPath = pcsPath;
    float fUnits = static_cast<float>(pFace->units_per_EM);
    // For example, height 2384 over units_per_EM 2048 gives about 1.164, so size 20 has a line
    // height of about 23.28.
    myLineHeightRatio = static_cast<float>(pFace->height) / fUnits;
    // fabs keeps the descent ratio positive whatever the sign of the face's descender.
    myDescentRatio = std::fabs(static_cast<float>(pFace->descender) / fUnits);
    return true;
}

// Resolves a requested size in three steps: a positive size is used as is, otherwise the default
// truncated to int, otherwise upToScreen(22). For example, iSize 0 with default 14.7 gives 14, and
// with default 0 it gives upToScreen(22) truncated.
int CachedFontInfo::getEffectiveSize(int iSize) const
{
    if(iSize > 0)
        return iSize;
    int iDefault = fontTruncateToInt(static_cast<double>(myDefaultSize));
    if(iDefault > 0)
        return iDefault;
    return fontTruncateToInt(static_cast<double>(VeltoCore::upToScreen(22.0f)));
}

// Writes back only for non-positive sizes, so a caller can resolve a size in place before using it
// as a cache key.
void CachedFontInfo::ensureValidFontSize(int& rSize) const
{
    if(rSize <= 0)
        rSize = getEffectiveSize(rSize);
}

float CachedFontInfo::getLineHeight(int iSize) const
{
    // Multiplies the stored height-to-em ratio by the resolved pixel size.
    return static_cast<float>(getEffectiveSize(iSize)) * myLineHeightRatio;
}

float CachedFontInfo::getExtraLineSpacing(int iSize) const
{
    // myExtraLineSpacing is a percentage of the size, worked in double: 25 at size 20 gives 20 *
    // 0.25 = 5 pixels.
    return static_cast<float>(getEffectiveSize(iSize) * (static_cast<double>(myExtraLineSpacing) / 100.0));
}

float CachedFontInfo::getKerning(int iSize) const
{
    // Kerning is also a percentage of the size: -5 at size 20 gives -1 pixel added after each
    // letter.
    return static_cast<float>(getEffectiveSize(iSize) * (static_cast<double>(myKerning) / 100.0));
}

// ---------------------------------------------------------------------------
// [SECTION] Advances
// ---------------------------------------------------------------------------

SFontCharInfo* CachedFontInfo::getCharInfo(int iSize, uint32_t iChar) const
{
    // Looks up two levels, size first and then character. A miss at either level yields null and
    // inserts nothing.
    SizeMap::SEntry* pSize = myGlyphCache.find(iSize);
    if(!pSize)
        return nullptr;
    CharMap::SEntry* pChar = pSize->getValue().find(iChar);
    return pChar ? &pChar->getValue() : nullptr;
}

// Creates the size's map on first use, then inserts the character's entry. Returns null if either
// insert yields no entry.
SFontCharInfo* CachedFontInfo::setCharInfo(int iSize, uint32_t iChar, SFontCharInfo&& rInfo) const
{
    SizeMap::SEntry* pSize = myGlyphCache.find(iSize);
    if(!pSize)
        pSize = myGlyphCache.insert(iSize, CharMap());
    if(!pSize)
        return nullptr;
    CharMap::SEntry* pChar = pSize->getValue().insert(iChar, std::move(rInfo));
    return pChar ? &pChar->getValue() : nullptr;
}

// Returns the cached record or inserts a default one, so advances and textures for one size and
// character share a single record.
SFontCharInfo* CachedFontInfo::ensureCharInfoExists(int iSize, uint32_t iChar) const
{
    SFontCharInfo* pInfo = getCharInfo(iSize, iChar);
    if(pInfo)
        return pInfo;
    return setCharInfo(iSize, iChar, SFontCharInfo());
}

// Gives the advance of one character at the resolved size, loaded on demand. The output is zeroed
// first, so a missing entry reports 0 by 0.
void CachedFontInfo::getCharDims(uint32_t iChar, int iSize, VeltoCore::SVector2D& rOut) const
{
    rOut.set(0.0f, 0.0f);
    int iEffective = getEffectiveSize(iSize);
    SFontCharInfo* pInfo = ensureCharInfoExists(iEffective, iChar);
    if(!pInfo)
        return;
    // Both advances at zero is read as not yet loaded, so a glyph whose real advance is zero is
    // loaded again on each call. Sizes above 0xFFFF are not passed to FreeType.
    if(pInfo->myAdvanceX == 0.0f && pInfo->myAdvanceY == 0.0f && myFace && iEffective <= g_iFontLargestPixelSize)
    {
        // The glyph slot is read only after a successful load: a failed load
        // leaves the previous glyph there, whose advance is not this one's.
        if(FT_Set_Pixel_Sizes(myFace, 0, static_cast<FT_UInt>(iEffective)) == 0 && FT_Load_Char(myFace, iChar, 0) == 0)
        {
            // Advances are 26.6 fixed point, and shifting right by 6 drops the fraction: 832 gives
            // 13, and 850 (13.28 pixels) also gives 13.
            pInfo->myAdvanceX = static_cast<float>(myFace->glyph->advance.x >> 6);
            pInfo->myAdvanceY = static_cast<float>(myFace->glyph->advance.y >> 6);
        }
    }
    rOut.set(pInfo->myAdvanceX, pInfo->myAdvanceY);
}

// ---------------------------------------------------------------------------
// [SECTION] Glyph textures
// ---------------------------------------------------------------------------

bool CachedFontInfo::copyGlyphCoverage(const FT_Bitmap_& rBitmap, unsigned char* pRGBA, int iTextureWidth, int iPadX, int iPadY)
{
    // Expands a FreeType bitmap into the RGBA buffer at the pad offsets, copying one coverage
    // value into all four channels. The caller sizes and clears the buffer. Returns false for an
    // unlisted pixel mode or for a null buffer with a non-empty bitmap, and true for an empty
    // bitmap without writing anything.
    const int iWidth = static_cast<int>(rBitmap.width);
    const int iRows = static_cast<int>(rBitmap.rows);
    const int iPitch = rBitmap.pitch;
    // Pixel modes are checked before any byte is read, so the per-pixel switch below only meets
    // these five.
    switch(rBitmap.pixel_mode)
    {
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_MONO:
    case FT_PIXEL_MODE_GRAY2:
    case FT_PIXEL_MODE_GRAY4:
    case FT_PIXEL_MODE_BGRA:
        break;
    default:
        return false;
    }
    if(iWidth <= 0 || iRows <= 0)
        return true;
    if(!rBitmap.buffer)
        return false;
    // The pitch goes down one row whatever its sign; with an upward flow the
    // top row is the last one in memory.
    const unsigned char* pTop = rBitmap.buffer;
    if(iPitch < 0)
        pTop = rBitmap.buffer - static_cast<ptrdiff_t>(iRows - 1) * iPitch;
    // Sets the grey scale for GRAY mode. num_grays 256 gives 255 and the byte is copied as is.
    // num_grays 16 gives 15, so level 7 scales to 7 * 255 / 15 = 119. A num_grays of 0 or 1 falls
    // back to 255.
    const int iGreyMax = rBitmap.num_grays > 1 ? rBitmap.num_grays - 1 : 255;
    for(int j = 0; j < iRows; j++)
    {
        const unsigned char* pRow = pTop + static_cast<ptrdiff_t>(j) * iPitch;
        for(int i = 0; i < iWidth; i++)
        {
            unsigned int v = 0;
            switch(rBitmap.pixel_mode)
            {
            case FT_PIXEL_MODE_GRAY:
                v = iGreyMax == 255 ? pRow[i] : (static_cast<unsigned int>(pRow[i]) * 255u) / static_cast<unsigned int>(iGreyMax);
                // Bytes above the stated maximum would scale past 255, so they are capped.
                if(v > 255)
                    v = 255;
                break;
            case FT_PIXEL_MODE_MONO:
                // One bit per pixel, most significant bit first: pixel 10 reads byte 1 with mask
                // 0x80 >> 2 = 0x20.
                v = (pRow[i >> 3] & (0x80u >> (i & 7))) ? 255u : 0u;
                break;
            case FT_PIXEL_MODE_GRAY2:
                // Two bits per pixel, leftmost pixel in the high bits. Levels 0 to 3 times 85 span
                // 0 to 255, so level 2 gives 170.
                v = ((pRow[i >> 2] >> (6 - 2 * (i & 3))) & 3u) * 85u;
                break;
            case FT_PIXEL_MODE_GRAY4:
                // Four bits per pixel, high nibble first. Levels 0 to 15 times 17 span 0 to 255,
                // so level 9 gives 153.
                v = ((pRow[i >> 1] >> (4 - 4 * (i & 1))) & 15u) * 17u;
                break;
            case FT_PIXEL_MODE_BGRA:
                // A colour glyph keeps only its alpha, the fourth byte of each BGRA pixel.
                v = pRow[i * 4 + 3];
                break;
            default:
                break;
            }
            // Bitmap pixel (i, j) lands at column iPadX + i and row iPadY + j of a texture
            // iTextureWidth pixels wide, four bytes per pixel. The offset is computed in size_t.
            unsigned char* pPixel = pRGBA + (static_cast<size_t>(iPadX + i) + static_cast<size_t>(iPadY + j) * static_cast<size_t>(iTextureWidth)) * 4;
            pPixel[0] = pPixel[1] = pPixel[2] = pPixel[3] = static_cast<unsigned char>(v);
        }
    }
    return true;
}

// Renders one character into a texture for rInfo. It checks the size against FreeType's limit and
// the largest texture, rasterizes with FT_LOAD_RENDER, and copies coverage into a padded buffer.
// It then records padding and bearings and places the result in the shared atlas or, failing that,
// in a texture of its own. Returns whether rInfo ends with a texture.
bool CachedFontInfo::renderGlyph(SFontCharInfo& rInfo, uint32_t iChar, int iSize) const
{
    if(!myFace)
        return false;
    int iMaxTexture = GraphicsUtils::getMaxTextureSize();
    // A non-positive largest-texture answer is treated as 2048.
    if(iMaxTexture <= 0)
        iMaxTexture = 2048;
    if(iSize > g_iFontLargestPixelSize || iSize > iMaxTexture)
    {
        // insert(...).second is true only the first time a size is refused, so each refused size
        // is logged once per font.
        if(myRefusedSizes.insert(iSize).second)
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Font %s: glyphs at size %d are not drawn (larger than the largest texture, %d pixels)",
                                   myPath.c_str(), iSize, iMaxTexture);
        return false;
    }
    if(FT_Set_Pixel_Sizes(myFace, 0, static_cast<FT_UInt>(iSize)) != 0)
        return false;
    if(FT_Load_Char(myFace, iChar, FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot pSlot = myFace->glyph;
    const FT_Bitmap& rBitmap = pSlot->bitmap;
    const int iBitmapWidth = static_cast<int>(rBitmap.width);
    const int iBitmapRows = static_cast<int>(rBitmap.rows);
    // Two pixels are kept for the border added below, so with 2048 a bitmap may be at most 2046 on
    // a side.
    if(iBitmapWidth > iMaxTexture - 2 || iBitmapRows > iMaxTexture - 2)
    {
        if(myRefusedSizes.insert(iSize).second)
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Font %s: glyphs at size %d are not drawn (larger than the largest texture, %d pixels)",
                                   myPath.c_str(), iSize, iMaxTexture);
        return false;
    }
    // The two extra pixels leave room for a clear border around the bitmap before forcePowerOfTwo
    // sets the side.
    const int iTextureWidth = VeltoCore::forcePowerOfTwo(iBitmapWidth + 2);
    const int iTextureHeight = VeltoCore::forcePowerOfTwo(iBitmapRows + 2);
    const size_t iBytes = static_cast<size_t>(iTextureWidth) * static_cast<size_t>(iTextureHeight) * 4;
    // The scratch buffer is reused for every glyph of this font. It grows only when a larger
    // texture is needed, and otherwise only its first iBytes are zeroed, so no earlier coverage
    // remains in this texture.
    if(myGlyphBuffer.size() < iBytes)
        myGlyphBuffer.assign(iBytes, 0);
    else
        std::memset(myGlyphBuffer.data(), 0, iBytes);
    // Centres the bitmap: a 16-wide texture around a 13-wide bitmap gives a pad of (16 - 13) >> 1
    // = 1.
    const int iPadX = (iTextureWidth - iBitmapWidth) >> 1;
    const int iPadY = (iTextureHeight - iBitmapRows) >> 1;
    if(!copyGlyphCoverage(rBitmap, myGlyphBuffer.data(), iTextureWidth, iPadX, iPadY))
    {
        // Never read a bitmap whose layout is not understood: the character
        // is not drawn (and not retried at this size).
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Font %s: character U+%04X at size %d has an unsupported pixel mode %d",
                               myPath.c_str(), static_cast<unsigned int>(iChar), iSize, static_cast<int>(rBitmap.pixel_mode));
        return false;
    }
    rInfo.myTextureWidth = iTextureWidth;
    rInfo.myTextureHeight = iTextureHeight;
    rInfo.myPadX = iPadX;
    rInfo.myPadY = iPadY;
    // The bearings are the bitmap's left offset from the pen and its top above the baseline.
    // renderCharacterAt uses them to place the texture.
    rInfo.myBearingX = pSlot->bitmap_left;
    rInfo.myBearingY = pSlot->bitmap_top;
    // A glyph larger than an atlas page keeps a texture of its own.
    if(!rInfo.placeInAtlas(myAtlas, iTextureWidth, iTextureHeight, myGlyphBuffer.data()))
        rInfo.createAndBindTexture(iTextureWidth, iTextureHeight, myGlyphBuffer.data());
    // Success is judged by myTexture alone, whichever path set it.
    return rInfo.myTexture != 0;
}

int CachedFontInfo::getGlyphTextureCount() const
{
    // Counts the entries of every size that hold a texture; entries filled only with advances are
    // left out.
    int iCount = 0;
    for(const SizeMap::SEntry& rSize : myGlyphCache)
        for(const CharMap::SEntry& rChar : rSize.getValue())
            if(rChar.getValue().myTexture != 0)
                iCount++;
    return iCount;
}

int64_t CachedFontInfo::getGlyphTextureBytes() const
{
    // Sums width times height times four for each textured entry, in 64 bits.
    int64_t iBytes = 0;
    for(const SizeMap::SEntry& rSize : myGlyphCache)
        for(const CharMap::SEntry& rChar : rSize.getValue())
            if(rChar.getValue().myTexture != 0)
                iBytes += static_cast<int64_t>(rChar.getValue().myTextureWidth) * rChar.getValue().myTextureHeight * 4;
    return iBytes;
}

// ---------------------------------------------------------------------------
// [SECTION] Letters
// ---------------------------------------------------------------------------

void CachedFontInfo::renderCharacterAt(DrawingCache* pCache, uint32_t iChar, float fX, float fY,
                                       const VeltoCore::TColor<float, 1>& rColor, int iSize, float fScale) const
{
    // Tab (9) and carriage return (13) are drawn as a space (32).
    if(iChar == 9 || iChar == 13)
        iChar = 32;
    const int iEffective = getEffectiveSize(iSize);
    SFontCharInfo* pInfo = ensureCharInfoExists(iEffective, iChar);
    if(!pInfo)
        return;
    // Renders the glyph when the entry has no texture yet; if that fails, nothing is queued for
    // this letter.
    if(pInfo->myTexture == 0 && !renderGlyph(*pInfo, iChar, iEffective))
        return;

    // Pen positions are truncated to whole pixels, so a pen at 12.37 places the letter at 12.
    const int iX0 = fontTruncatePosition(fX);
    const int iY0 = fontTruncatePosition(fY);
    const float fSize = static_cast<float>(iEffective);
    // The ascent is line height minus descent, scaled. At size 20 with ratios 1.164 and 0.24 it is
    // 23.28 - 4.8 = 18.48, truncated to 18 at scale 1.
    const int iAscent = fontTruncateToInt((myLineHeightRatio * fSize - fSize * myDescentRatio) * fScale);
    // The texture includes its padding, so the pad is subtracted to put the bitmap at the bearing
    // offset. The bearing is scaled but the pad is not.
    const float fLeft = static_cast<float>(pInfo->myBearingX) * fScale + static_cast<float>(iX0) - static_cast<float>(pInfo->myPadX);
    // fY is the top of the line: adding the ascent reaches the baseline, and subtracting the
    // scaled bearing reaches the bitmap's top.
    const float fTop = static_cast<float>(iAscent) +
                       ((static_cast<float>(iY0) - static_cast<float>(pInfo->myBearingY) * fScale) - static_cast<float>(pInfo->myPadY));
    const VeltoCore::SVector2D svSize(static_cast<float>(pInfo->myTextureWidth) * fScale,
                                      static_cast<float>(pInfo->myTextureHeight) * fScale);
    // Without a cache the placement is still worked out, but nothing is queued.
    if(pCache)
        pCache->addCachedLetter(pInfo->myTexture, VeltoCore::SVector2D(fLeft, fTop), svSize, rColor, pInfo->myCoords);
}

// Draws one letter at once. It fills the file-level texcoord, vertex and colour arrays for a
// four-corner triangle strip and draws them. Colour is premultiplied by alpha, so (1, 0.5, 0, 0.5)
// becomes (0.5, 0.25, 0, 0.5).
void CachedFontInfo::renderCharTexture(unsigned int iTexture, const VeltoCore::SVector2D& svPosition,
                                       const VeltoCore::SVector2D& svSize, const VeltoCore::TColor<float, 1>& rColor,
                                       const VeltoCore::SUVSet& rCoords)
{
    // Corners go top-left, top-right, bottom-left, bottom-right, which a triangle strip turns into
    // two triangles covering the rectangle.
    const float afCoords[8] = { rCoords.left, rCoords.top, rCoords.right, rCoords.top,
                                rCoords.left, rCoords.bottom, rCoords.right, rCoords.bottom };
    std::memcpy(g_afFontLetterTexcoords, afCoords, sizeof(afCoords));
    const float fLeft = svPosition.x;
    const float fTop = svPosition.y;
    const float fRight = svPosition.x + svSize.x;
    const float fBottom = svPosition.y + svSize.y;
    const float afVertices[8] = { fLeft, fTop, fRight, fTop, fLeft, fBottom, fRight, fBottom };
    std::memcpy(g_afFontLetterVertices, afVertices, sizeof(afVertices));
    for(int i = 0; i < 4; i++)
    {
        g_afFontLetterColors[i * 4 + 0] = rColor.r * rColor.a;
        g_afFontLetterColors[i * 4 + 1] = rColor.g * rColor.a;
        g_afFontLetterColors[i * 4 + 2] = rColor.b * rColor.a;
        g_afFontLetterColors[i * 4 + 3] = rColor.a;
    }
    // The letter's texture is bound before the draw that samples it.
    GraphicsUtils::setDiffuseTexture(iTexture);
    RenderUtils::drawBuffer(g_afFontLetterVertices, g_afFontLetterTexcoords, g_afFontLetterColors, 4, GL_TRIANGLE_STRIP);
    // The letter is drawn a second time with the same arrays.
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, 0, g_afFontLetterVertices);
    OpenGLStateCleaner::setColorPointer(4, GL_FLOAT, 0, g_afFontLetterColors);
    OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, 0, g_afFontLetterTexcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

} // namespace VeltoUI
