#pragma once
// Small images copied into the shared atlas pages of the text cacher, so
// that sprites of different images draw from the same textures as the
// labels, glyphs and solid shapes around them and batch with them.
//
// What goes into a page: a sprite (a quad a sprite batch built) of an image
// with one texture (a single picture, or a grid of frames in one file) of at
// most MaxImageSide pixels a side, whose texture coordinates all lie within
// the image. Everything else draws from the image's own texture: larger
// images, animations of one file per frame, coordinates outside the image,
// deep sprites, and every user of a frame texture that is not a sprite
// (textured paths and arcs, 3D meshes, GraphicsUtils::drawImage).
//
// A copy is the image with a border of one pixel that repeats the opposite
// edge, as OpenGL's default wrapping (GL_REPEAT) reads it from the image's
// own texture: sampled with the same filter at coordinates within the
// image, a copy gives the pixels the own texture gives (to float rounding of
// the coordinates, which can move a scaled sprite's pixel by one level).
// The bytes are the texture's, read back: premultiplied as loaded.
//
// Which pages: the pages of the image's filter, nearest (those of the
// labels of elements) or linear (those of the glyphs). A sprite drawn
// exactly (an unturned quad on whole pixels, a texel to a pixel) samples
// the centres of its texels only, where nearest and linear filtering agree:
// it goes to the linear pages when the textured piece queued before it is
// in one, else to the nearest pages (a hover image under a label goes next
// to the labels). The pieces of a nine-slice or a tiled area keep their
// image's filter, so that the exact ones share a page with the stretched
// ones. Among the pages of its filter a sprite takes the page of the
// textured piece queued before it, where it already has a copy or one fits
// there (at most MaxCopies copies of an image per filter), else any copy of
// it, else a new one wherever there is room.
//
// A copy lives as long as the image stays loaded as it was: an unload, a
// reload (a new load serial), a texture registration that may have replaced
// the image, or the drawing cache asking (its unload timer, reloading or
// unloading all textures) gives the space back. Space given back while
// sprites that draw from it are still queued is held until the drawing
// cache has committed them (releaseHeld).
//
// Owned by the drawing cache; render thread, with its OpenGL context current.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Text/SAtlasSlot.h"

namespace VeltoUI
{

class CachedSequence;
class TextAtlas;
class TextCacher;
class TextureAnimSequence;
struct SVertexInfo;

class SpriteAtlas
{
public:
    // Images larger than this on either side keep drawing from their own
    // texture: a page (1024 pixels) holds at least a dozen of the largest.
    static constexpr int MaxImageSide = 256;
    // Copies of one image in the pages of one filter.
    static constexpr int MaxCopies = 4;

    // The pages are the text cacher's (nearest) and its linear atlas.
    explicit SpriteAtlas(TextCacher* pTexts);
    // Gives every copy back.
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The page texture to draw one sprite of the batch from, its six
    // vertices' texture coordinates rewritten into the page; 0 (vertices
    // untouched) when the sprite keeps its image's own texture.
    // iPreviousTexture is the texture of the textured piece queued before
    // it; with bOwnFilter the sprite takes the pages of its image's filter
    // even when drawn exactly (the pieces of a nine-slice or a tiled area,
    // which are to share a page); bHold: sprites are queued that may draw
    // from space given back now.
    unsigned int place(const CachedSequence& rSequence, unsigned int iPreviousTexture, bool bOwnFilter, bool bHold,
                       SVertexInfo* pQuad);

    // Gives the batch's copies back (held while bHold).
    void drop(const CachedSequence* pSequence, bool bHold);
    void dropAll(bool bHold);
    // Gives back the copies of images unloaded or loaded again since.
    void dropStale(bool bHold);
    // Gives back the space held for queued sprites.
    void releaseHeld();

    // Copies in pages now (held ones included).
    int getCopyCount() const;

    // Whether the quad (six vertices of a sprite, corners top-left,
    // top-right, bottom-left, then bottom-right last) is drawn exactly: axis
    // aligned on whole pixels, a texel of the iWidth x iHeight image to a
    // pixel, its edges on texel edges.
    static bool isDrawnExactly(const SVertexInfo* pQuad, int iWidth, int iHeight);

private:
    struct SCopy
    {
        TextAtlas* myAtlas = nullptr;
        SAtlasSlot mySlot;
    };
    // The copies of the image a batch draws, and what they were made from.
    struct SImage
    {
        const TextureAnimSequence* mySource = nullptr;
        uint64_t mySerial = 0;
        unsigned int myGeneration = 0;
        std::vector<SCopy> myCopies;
    };

    // Whether the copies still show the batch's image (its texture pointer
    // is not read unless the texture manager still vouches for it).
    static bool isCurrent(const SImage& rImage, const CachedSequence& rSequence);
    void giveBack(SImage& rImage, bool bHold);
    // A new copy of the image on the page (any page for -1); null when there
    // is no room or the pixels cannot be read.
    SCopy* makeCopy(SImage& rImage, TextAtlas& rAtlas, int iPage, unsigned int iTexture, int iWidth, int iHeight);

    TextCacher* myTexts = nullptr;
    std::unordered_map<const CachedSequence*, SImage> myImages;
    std::vector<SCopy> myHeld;
    // Scratch: the image read back, then with its border.
    std::vector<unsigned char> myPixels;
    std::vector<unsigned char> myBordered;
};

} // namespace VeltoUI
