// Tiles of accelerated images: their buffer, texture and drawing.

#include "Rendering/AccelImageChunk.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"

#include <GL/gl.h>

namespace VeltoUI
{

// Creates the pixel buffer on first use and grows it to four bytes per pixel of the tile; for
// example, a 64 by 32 tile needs 8192 bytes. The returned reference stays valid only until clear()
// resets myPixels.
AccelImageChunk::Buffer& AccelImageChunk::ensurePixels()
{
    if(!myPixels)
        myPixels = std::make_unique<Buffer>();
    myPixels->ensureSize(myWidth * myHeight * 4);
    return *myPixels;
}

void AccelImageChunk::clear(bool /*bUnused*/)
{
    if(myTexture)
        GraphicsUtils::deleteTexture(myTexture);
    // The name is zeroed so that a later update does not write into a deleted texture and instead
    // creates a new one.
    myTexture = 0;
    myPixels.reset();
    myIsUpdatePending = false;
}

void AccelImageChunk::setFrom(const IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, Buffer& rScratch, bool bDeferred,
                              int iPassThrough)
{
    // The tile is cleared first and false is passed on, so the fill starts from no texture or
    // buffer and ends by creating a texture.
    clear(false);
    fillFromImage(pImage, iX, iY, iWidth, iHeight, false, rScratch, bDeferred, iPassThrough);
}

void AccelImageChunk::updateFrom(const IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, Buffer& rScratch, bool bDeferred,
                                 int iPassThrough)
{
    // Passing true keeps the existing texture, so finishTextureCreation overwrites its pixels in
    // place when a texture exists.
    fillFromImage(pImage, iX, iY, iWidth, iHeight, true, rScratch, bDeferred, iPassThrough);
}

void AccelImageChunk::finishTextureCreation(bool bIsUpdate, const unsigned char* pPixels)
{
    if(!pPixels)
    {
        // A tile without a buffer has nothing to upload.
        if(!myPixels || myPixels->getSize() < myWidth * myHeight * 4)
            return;
        pPixels = myPixels->getArray();
    }
    // The texture is bound first because glTexSubImage2D writes into the bound texture; the whole
    // tile is replaced at its current size. An update with no texture yet falls through and
    // creates one.
    if(bIsUpdate && myTexture)
    {
        GraphicsUtils::setDiffuseTexture(myTexture);
        GraphicsUtils::noteTextureChanged(myTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, myWidth, myHeight, GL_RGBA, GL_UNSIGNED_BYTE, pPixels);
        return;
    }
    // A fresh fill deletes the old texture before its name is replaced.
    if(!bIsUpdate && myTexture)
        GraphicsUtils::deleteTexture(myTexture);
    myTexture = GraphicsUtils::createTextureFrom(myWidth, myHeight, pPixels, false);
}

void AccelImageChunk::render(IWindowBase* pWindow, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const
{
    // The whole texture (UV 0 to 1) is drawn at the scaled size; for example, a tile 256 wide at
    // scale 0.5 is drawn 128 wide.
    GraphicsUtils::drawImage(pWindow, myTexture, fX, fY, static_cast<float>(myWidth) * fScaleX, static_cast<float>(myHeight) * fScaleY, fOpacity,
                             0.0f, true, VeltoCore::SUVSet(0.0f, 0.0f, 1.0f, 1.0f), BlendModeNormal, nullptr);
}

void AccelImageChunk::render(DrawingCache* pCache, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const
{
    if(pCache)
        pCache->addImage(myTexture, fX, fY, static_cast<float>(myWidth) * fScaleX, static_cast<float>(myHeight) * fScaleY, fOpacity, true,
                         VeltoCore::SUVSet(0.0f, 0.0f, 1.0f, 1.0f), BlendModeNormal, nullptr);
}

void AccelImageChunk::getColorAt(int iX, int iY, VeltoCore::TColor<float, 1>& rOut) const
{
    rOut = VeltoCore::TColor<float, 1>(0.0f, 0.0f, 0.0f, 0.0f);
    // Out-of-range points and tiles without a buffer give transparent black; only the CPU-side
    // buffer is read, never the texture.
    if(iX < 0 || iY < 0 || iX >= myWidth || iY >= myHeight || !myPixels)
        return;
    // For example, pixel (2, 1) in a tile 4 wide starts at byte 4 * (2 + 4) = 24.
    int iOffset = 4 * (iX + iY * myWidth);
    if(iOffset + 3 >= myPixels->getSize())
        return;
    const unsigned char* p = myPixels->getArray() + iOffset;
    rOut = VeltoCore::TColor<float, 1>(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

} // namespace VeltoUI
