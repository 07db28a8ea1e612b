#pragma once
// Shared pages for glyphs and cached texts, so that the letters and labels
// of a window draw from a few textures and batch into few draw calls.
//
// A page is a square RGBA texture (1024 pixels, or the largest texture size
// when that is smaller), transparent at first, filtered linearly or nearest
// as the atlas was made. Rectangles are packed on shelves: a shelf is a band
// of pages rows as high as the first rectangle it took (rounded up to 4
// pixels); later rectangles go on the lowest shelf that is tall enough and
// not more than half again as tall, into the first free span of its width.
// A page that has no room opens a new page. The last four rows of a page
// hold no rectangles; their right end is a white block whose centre the page
// lends the drawing cache (registerWhiteTexel), so that solid shapes queued
// between texts join the texts' runs. Every rectangle keeps one
// transparent pixel to its right and below it free (the page's first row
// and column stay free too), so that linear filtering at a rectangle's edge
// never reads a neighbour.
//
// Released rectangles give their span back to the shelf (joined with free
// neighbours); a shelf left empty can take a rectangle of any height up to
// its own, and a page left empty (other than the first) is deleted. Nothing
// is evicted here: the owners (fonts, the text cacher) decide what to
// release and when.
//
// Pages are OpenGL textures: made, written and deleted with the window's
// context current, under the global lock.

#include "Text/SAtlasSlot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VeltoUI
{

class TextAtlas
{
public:
    static constexpr int DefaultPageSize = 1024;

    // iPageSize 0 takes the default; the first allocation clamps it to the
    // largest texture size. Nothing touches OpenGL before that.
    explicit TextAtlas(bool bNearest, int iPageSize = 0);
    // Deletes every page.
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // A free rectangle of iWidth x iHeight pixels, cleared to transparent
    // together with its free edge; false (rSlot untouched) for an empty size
    // or one that does not fit on a page, or when no texture can be made.
    bool allocate(int iWidth, int iHeight, SAtlasSlot& rSlot);
    // The same on one page only (an index of findPage); false when that page
    // has no room.
    bool allocateIn(int iPage, int iWidth, int iHeight, SAtlasSlot& rSlot);
    // The index of the page whose texture that is, or -1.
    int findPage(unsigned int iTexture) const;
    // Gives the rectangle back; the slot becomes empty. An empty slot, or one
    // of another atlas, is ignored.
    void release(SAtlasSlot& rSlot);
    // Uploads the slot's pixels, iWidth x iHeight RGBA rows from the top.
    void upload(const SAtlasSlot& rSlot, const unsigned char* pRGBA) const;

    int getPageSize() const { return myPageSize; }
    bool isNearest() const { return myIsNearest; }
    // Pages alive now (empty pages other than the first are deleted).
    int getPageCount() const;
    // Pixels of the rectangles handed out and not released.
    int64_t getUsedPixels() const { return myUsedPixels; }
    int getSlotCount() const { return mySlotCount; }

private:
    struct SSpan
    {
        int32_t myX = 0;
        int32_t myWidth = 0;
    };
    struct SShelf
    {
        int32_t myY = 0;
        int32_t myHeight = 0;
        int32_t myUsed = 0;
        // Free spans in x order.
        std::vector<SSpan> myFree;
    };
    struct SPage
    {
        unsigned int myTexture = 0;
        int32_t myNextY = 1;
        int32_t mySlots = 0;
        std::vector<SShelf> myShelves;
    };

    bool allocateOnPage(SPage& rPage, int iPage, int iWidth, int iHeight, SAtlasSlot& rSlot);
    // Clamps the page size to the largest texture on first use; whether a
    // rectangle of that size fits on a page at all.
    bool fitsOnPage(int iWidth, int iHeight);
    bool takeFromShelf(SShelf& rShelf, int iWidth, int32_t& rX);
    unsigned int makePageTexture() const;
    void clearRect(unsigned int iTexture, int iX, int iY, int iWidth, int iHeight) const;

    bool myIsNearest = false;
    bool myIsPageSizeChecked = false;
    int myPageSize = DefaultPageSize;
    // Deleted pages leave null entries, so page indices stay valid.
    std::vector<std::unique_ptr<SPage>> myPages;
    int64_t myUsedPixels = 0;
    int mySlotCount = 0;
};

} // namespace VeltoUI
