/*
 * Implements the in-memory RGBA picture and the accelerated-image tile that copies a region of it
 * into its texture. ExampleImage keeps width, height and a byte vector of width x height x 4 in
 * step. fillFromImage clears the tile's pixels, copies the overlap with an ExampleImage, then
 * flags or finishes the texture.
 */
#include "ExampleImages.h"

#include <algorithm>
#include <cstring>

namespace VeltoExample
{

// Negative sizes clamp to zero; a 3 x 2 image gets 24 zeroed bytes.
ExampleImage::ExampleImage(int iWidth, int iHeight)
    : myWidth(std::max(iWidth, 0)), myHeight(std::max(iHeight, 0)), myPixels(static_cast<size_t>(myWidth) * myHeight * 4, 0)
{
}

void ExampleImage::copyFrom(const VeltoUI::IBaseImage* pOther)
{
    // Any other image type leaves this one unchanged.
    if(const auto* pImage = dynamic_cast<const ExampleImage*>(pOther))
    {
        myWidth = pImage->myWidth;
        myHeight = pImage->myHeight;
        myPixels = pImage->myPixels;
    }
}

void ExampleImage::clear()
{
    myWidth = 0;
    myHeight = 0;
    myPixels.clear();
}

void ExampleAccelImageChunk::fillFromImage(const VeltoUI::IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, bool bIsUpdate,
                                           Buffer& /*rScratch*/, bool bDeferred, int /*iPassThrough*/)
{
    Buffer& rPixels = ensurePixels();
    // Zeroing first leaves the tile transparent wherever the source does not reach.
    std::memset(rPixels.getArray(), 0, static_cast<size_t>(myWidth) * myHeight * 4);
    if(const auto* pSource = dynamic_cast<const ExampleImage*>(pImage))
    {
        // Clipped to the request, the tile and what the source has right of iX: a 100-wide source
        // at iX 90 with a 32-wide tile copies 10 columns.
        int iColumns = std::min({ iWidth, myWidth, pSource->getWidth() - iX });
        int iRows = std::min({ iHeight, myHeight, pSource->getHeight() - iY });
        for(int y = 0; y < iRows && iColumns > 0; y++)
            std::memcpy(rPixels.getArray() + static_cast<size_t>(y) * myWidth * 4, pSource->row(iY + y) + static_cast<size_t>(iX) * 4,
                        static_cast<size_t>(iColumns) * 4);
    }
    // An update is pending only when a texture already exists or creation is deferred.
    bool bUpdate = bIsUpdate && (myTexture != 0 || bDeferred);
    setIsUpdatePending(bUpdate);
    if(!bDeferred)
        finishTextureCreation(bUpdate, nullptr);
}

} // namespace VeltoExample
