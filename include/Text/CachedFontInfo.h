#pragma once
// One font of a window's font manager: an open FreeType face with the
// metrics the text code needs at any pixel size, and the glyph textures it
// has rendered so far.
//
// Sizes are int pixel sizes; 0 or less means the font's default size (its
// "PropertyDefaultSize" truncated to an integer when above 0, else
// upToScreen(22) truncated). Characters are Unicode code points (the text
// code decodes UTF-8, see Utf8Text), handed to FreeType through the face's
// Unicode character map; a code point the face lacks draws and measures as
// the face's missing-glyph box. Each code point is one glyph placed left to
// right: no shaping, no pair kerning.
//
// Each character is rendered by FreeType once per size into its glyph
// texture layout (see SFontCharInfo), kept in a rectangle of the window's
// glyph atlas, and drawn from then on as a quad queued in the drawing cache's
// letter queue. Glyph records live as long
// as the font; nothing evicts them. Every operation but construction and
// destruction leaves the font itself unchanged and works on a const font.
//
// A CachedFontInfo always has a face: the font manager only keeps fonts
// whose face opened (see FontManager). Glyph textures are made and deleted
// with the window's OpenGL context current.

#include "Text/SFontCharInfo.h"
#include "VeltoCore/HashMap.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct FT_Bitmap_;

namespace VeltoUI
{

class DrawingCache;
class TextAtlas;

class CachedFontInfo
{
public:
    using CharMap = VeltoCore::HashMap<uint32_t, uint32_t, SFontCharInfo, 64>;
    using SizeMap = VeltoCore::HashMap<int, int, CharMap, 64>;

    // Metrics as the font's item gives them: the default size in pixels, the
    // kerning and the extra line spacing as percentages of the size.
    CachedFontInfo(float fDefaultSize, float fKerning, float fExtraLineSpacing);
    // Closes the face and deletes every glyph texture.
    ~CachedFontInfo();
    CachedFontInfo(const CachedFontInfo&) = delete;
    CachedFontInfo& operator=(const CachedFontInfo&) = delete;

    // Opens face 0 of the file and reads its line height and descent ratios.
    // False (and no face) when FreeType cannot open the file or the face has
    // no scalable outlines (no units per EM to scale the metrics by); the
    // caller logs it.
    bool openFace(FT_LibraryRec_* pLibrary, const char* pcsPath);
    bool hasFace() const { return myFace != nullptr; }

    float getLineHeight(int iSize) const;
    float getExtraLineSpacing(int iSize) const;
    // A uniform extra advance that text layout adds after every character.
    float getKerning(int iSize) const;
    // Replaces a size of 0 or less by the effective size.
    void ensureValidFontSize(int& rSize) const;
    int getEffectiveSize(int iSize) const;

    // rOut = the advance of the character at the effective size, in whole
    // pixels (x horizontal, y vertical). A character whose glyph cannot be
    // loaded advances (0, 0).
    void getCharDims(uint32_t iChar, int iSize, VeltoCore::SVector2D& rOut) const;

    // Queues one character: (fX, fY) is the pen position at the top of the
    // text line; fScale multiplies the glyph's size and bearings. Tab and
    // carriage return are drawn as a space. A glyph that cannot be rendered
    // (FreeType fails, or its texture would exceed the largest texture size)
    // queues nothing; a failed render is tried again on the next call.
    void renderCharacterAt(DrawingCache* pCache, uint32_t iChar, float fX, float fY,
                           const VeltoCore::TColor<float, 1>& rColor, int iSize, float fScale) const;

    // Draws one queued letter at once: the texture over the quad whose
    // top-left corner is svPosition, in the premultiplied colour, twice in
    // succession (so a glyph's coverage c shows as 1 - (1 - c)^2).
    static void renderCharTexture(unsigned int iTexture, const VeltoCore::SVector2D& svPosition,
                                  const VeltoCore::SVector2D& svSize, const VeltoCore::TColor<float, 1>& rColor,
                                  const VeltoCore::SUVSet& rCoords = VeltoCore::SUVSet());

    // The record of a code point at a size, or null.
    SFontCharInfo* getCharInfo(int iSize, uint32_t iChar) const;
    // Stores the record (replacing one that was there, whose texture is then
    // deleted) and returns the stored record. Pointers to records stay valid
    // until another record of the same size is added.
    SFontCharInfo* setCharInfo(int iSize, uint32_t iChar, SFontCharInfo&& rInfo) const;
    SFontCharInfo* ensureCharInfoExists(int iSize, uint32_t iChar) const;

    // Copies a FreeType glyph bitmap into an RGBA texture image whose pixels
    // all hold the coverage in every channel, at (iPadX, iPadY) inside a
    // texture iTextureWidth pixels wide (the caller made it large enough).
    // 8-bit grey is copied; 1-, 2- and 4-bit grey are expanded to 0..255;
    // colour (BGRA) glyphs give their alpha as coverage. Any other pixel mode
    // is refused: false, nothing written.
    static bool copyGlyphCoverage(const FT_Bitmap_& rBitmap, unsigned char* pRGBA, int iTextureWidth, int iPadX, int iPadY);

    // Where glyphs are rendered to: the font manager's atlas (pages shared by
    // every font of the window). Without one, each glyph gets a texture of
    // its own.
    void setAtlas(TextAtlas* pAtlas) { myAtlas = pAtlas; }

    // Glyph textures made so far and the bytes they hold (width * height * 4
    // each), for statistics.
    int getGlyphTextureCount() const;
    int64_t getGlyphTextureBytes() const;

private:
    bool renderGlyph(SFontCharInfo& rInfo, uint32_t iChar, int iSize) const;

    float myDefaultSize = 0.0f;
    float myLineHeightRatio = 0.0f;
    float myKerning = 0.0f;
    float myExtraLineSpacing = 0.0f;
    float myDescentRatio = 0.0f;
    FT_FaceRec_* myFace = nullptr;
    // Reused for every glyph this font renders; only grows.
    mutable std::vector<unsigned char> myGlyphBuffer;
    mutable SizeMap myGlyphCache;
    // Sizes whose glyphs were refused for their texture size, logged once.
    mutable std::set<int> myRefusedSizes;
    std::string myPath;
    TextAtlas* myAtlas = nullptr;
};

} // namespace VeltoUI
