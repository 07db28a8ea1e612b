/*
 * Tiles of TestAccelImage are TestAccelImageChunk objects, made by allocateChunk at the size
 * asked. Each tile's fillFromImage copies its region of a TestImage into the tile's own pixel
 * buffer. A deferred fill only marks an update as pending. Any other fill finishes the texture at
 * once and bumps the create or update counter, which tests can read back.
 */
#pragma once
// Host image classes for tests and benchmarks: an RGBA image in memory, and
// accelerated-image tiles that copy a region of it (rows from the top,
// transparent outside the image). Free of GoogleTest.

#include "Rendering/AccelImage.h"
#include "Rendering/AccelImageChunk.h"
#include "Rendering/IBaseImage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace VeltoTest
{

// Width x height RGBA bytes, rows from the top.
class TestImage : public VeltoUI::IBaseImage
{
public:
    TestImage() = default;
    TestImage(int iWidth, int iHeight, uint32_t iRGBA = 0) { resize(iWidth, iHeight, iRGBA); }

    // Old contents are dropped; every pixel of the new size starts as iRGBA.
    void resize(int iWidth, int iHeight, uint32_t iRGBA)
    {
        myWidth = iWidth;
        myHeight = iHeight;
        myPixels.assign(static_cast<size_t>(iWidth) * iHeight * 4, 0);
        for(int y = 0; y < iHeight; y++)
            for(int x = 0; x < iWidth; x++)
                setPixel(x, y, iRGBA);
    }
    // 0xRRGGBBAA.
    void setPixel(int iX, int iY, uint32_t iRGBA)
    {
        // Callers must keep 0 <= iX < width and 0 <= iY < height.
        unsigned char* p = &myPixels[(static_cast<size_t>(iY) * myWidth + iX) * 4];
        // Bytes are stored R, G, B, A: 0xff0000ff becomes 255, 0, 0, 255.
        p[0] = static_cast<unsigned char>(iRGBA >> 24);
        p[1] = static_cast<unsigned char>(iRGBA >> 16);
        p[2] = static_cast<unsigned char>(iRGBA >> 8);
        p[3] = static_cast<unsigned char>(iRGBA);
    }
    const unsigned char* pixelAt(int iX, int iY) const { return &myPixels[(static_cast<size_t>(iY) * myWidth + iX) * 4]; }

    bool getIsValid() const override { return myWidth > 0 && myHeight > 0; }
    void copyFrom(const VeltoUI::IBaseImage* pOther) override
    {
        // A source that is not a TestImage leaves this image as it was.
        const auto* pImage = dynamic_cast<const TestImage*>(pOther);
        if(!pImage)
            return;
        myWidth = pImage->myWidth;
        myHeight = pImage->myHeight;
        myPixels = pImage->myPixels;
    }
    void clear() override
    {
        myWidth = 0;
        myHeight = 0;
        myPixels.clear();
    }
    int getWidth() const override { return myWidth; }
    int getHeight() const override { return myHeight; }

private:
    int myWidth = 0;
    int myHeight = 0;
    std::vector<unsigned char> myPixels;
};

// Copies the region row by row; pixels outside the image are transparent.
// Counts the textures it creates and updates (process-wide).
class TestAccelImageChunk : public VeltoUI::AccelImageChunk
{
public:
    using AccelImageChunk::AccelImageChunk;

    static inline std::atomic<int> theTexturesCreated{0};
    static inline std::atomic<int> theTexturesUpdated{0};

    void fillFromImage(const VeltoUI::IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, bool bIsUpdate, Buffer& /*rScratch*/,
                       bool bDeferred, int /*iPassThrough*/) override
    {
        const auto* pSource = dynamic_cast<const TestImage*>(pImage);
        Buffer& rPixels = ensurePixels();
        unsigned char* pOut = rPixels.getArray();
        // The whole tile is zeroed first, so anything outside the source stays transparent.
        std::memset(pOut, 0, static_cast<size_t>(myWidth) * myHeight * 4);
        if(pSource)
        {
            // Rows are the least of those asked, the tile's height and the source rows left below
            // iY. With a source 20 high, iY 16 and 8 asked of an 8-high tile, that is 4.
            int iRows = std::min({ iHeight, myHeight, pSource->getHeight() - iY });
            // Columns are clipped the same way; zero or fewer columns copy nothing, though iRows
            // may still be positive.
            int iColumns = std::min({ iWidth, myWidth, pSource->getWidth() - iX });
            for(int y = 0; y < iRows; y++)
                if(iColumns > 0)
                    std::memcpy(pOut + static_cast<size_t>(y) * myWidth * 4, pSource->pixelAt(iX, iY + y), static_cast<size_t>(iColumns) * 4);
        }
        // An update needs both a request and either an existing texture or a deferred fill; any
        // other fill counts as a creation.
        bool bUpdate = bIsUpdate && (myTexture != 0 || bDeferred);
        setIsUpdatePending(bUpdate);
        // A deferred fill touches no counter and does not call finishTextureCreation.
        if(bDeferred)
            return;
        if(bUpdate && myTexture)
            theTexturesUpdated++;
        else
            theTexturesCreated++;
        finishTextureCreation(bUpdate, nullptr);
    }
};

class TestAccelImage : public VeltoUI::AccelImage
{
public:
    VeltoUI::AccelImageChunk* allocateChunk(int iWidth, int iHeight) override { return new TestAccelImageChunk(iWidth, iHeight); }
};

} // namespace VeltoTest
