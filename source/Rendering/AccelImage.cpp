// Accelerated images: the tile grid, in-place updates, deferred texture
// work, drawing and sampling.
//
// Sections: tile sizes; building and updating; deleting; deferred work;
// drawing and sampling.

#include "Rendering/AccelImage.h"

#include "Rendering/GraphicsUtils.h"

#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"

#include <cmath>

namespace VeltoUI
{

// Chunks parked on the waiting list are owned here too, so both lists are freed.
AccelImage::~AccelImage()
{
    for(AccelImageChunk* pChunk : myChunks)
        delete pChunk;
    myChunks.clear();
    deleteWaitingChunks();
}

AccelImageChunk* AccelImage::getChunk(int iColumn, int iRow) const
{
    if(iColumn < 0 || iRow < 0 || iColumn >= myColumns || iRow >= myRows)
        return nullptr;
    // Chunks are stored row by row: in a 3-column grid, column 1 of row 2 is index 1 + 2 * 3 = 7.
    // The size check covers a chunk list shorter than rows times columns.
    size_t iIndex = static_cast<size_t>(iColumn + iRow * myColumns);
    return iIndex < myChunks.size() ? myChunks[iIndex] : nullptr;
}

// --- Tile sizes -------------------------------------------------------------------------------------

void AccelImage::getChunkSizesFor(int iWidth, int iHeight, int& rChunkWidth, int& rChunkHeight)
{
    // The cap is computed once and cached in theMaxChunkSize: half the reported texture limit, or
    // 2048 when no limit is reported.
    if(theMaxChunkSize <= 0)
    {
        int iMax = GraphicsUtils::getMaxTextureSize();
        if(iMax <= 0)
            iMax = 4096;
        theMaxChunkSize = iMax / 2;
        VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "Max texture size: %d\n", iMax);
    }
    rChunkWidth = theMaxChunkSize;
    rChunkHeight = theMaxChunkSize;
    // A dimension below the cap uses forcePowerOfTwo of that dimension, but only while the result
    // stays under the cap; otherwise the chunk uses the full cap.
    if(iWidth < theMaxChunkSize)
    {
        int iPower = VeltoCore::forcePowerOfTwo(iWidth);
        if(iPower < theMaxChunkSize)
            rChunkWidth = iPower;
    }
    if(iHeight < theMaxChunkSize)
    {
        int iPower = VeltoCore::forcePowerOfTwo(iHeight);
        if(iPower < theMaxChunkSize)
            rChunkHeight = iPower;
    }
    // Any non-positive result falls back to 32.
    if(rChunkWidth <= 0)
        rChunkWidth = 32;
    if(rChunkHeight <= 0)
        rChunkHeight = 32;
}

// --- Building and updating ------------------------------------------------------------------------

namespace
{

// The region of the image to show: the whole image or the source rectangle,
// truncated to whole pixels.
void regionOf(const IBaseImage* pImage, const VeltoCore::TRect2D<float>* pSource, int& rX, int& rY, int& rWidth, int& rHeight)
{
    if(pSource)
    {
        rX = static_cast<int>(pSource->x);
        rY = static_cast<int>(pSource->y);
        rWidth = static_cast<int>(pSource->width);
        rHeight = static_cast<int>(pSource->height);
        return;
    }
    rX = 0;
    rY = 0;
    rWidth = pImage->getWidth();
    rHeight = pImage->getHeight();
}

} // namespace

void AccelImage::setFromImageInternal(const IBaseImage* pImage, const VeltoCore::TRect2D<float>* pSource, bool bDeferred, int iPassThrough)
{
    // When deferred, the old chunks are moved to the waiting list instead of being deleted, and
    // ensureFinished frees them later.
    clear(!bDeferred);
    myIsDeferred = bDeferred;
    if(!pImage)
        return;
    int iX = 0;
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
    regionOf(pImage, pSource, iX, iY, iWidth, iHeight);
    getChunkSizesFor(iWidth, iHeight, myChunkWidth, myChunkHeight);
    // Counts round up, with at least one each. With 256-pixel chunks, a 300-pixel-wide region
    // needs (300 + 255) / 256 = 2 columns, and the last one reaches past the image edge.
    myColumns = std::max(1, (iWidth + myChunkWidth - 1) / myChunkWidth);
    myRows = std::max(1, (iHeight + myChunkHeight - 1) / myChunkHeight);
    myImageWidth = iWidth;
    myImageHeight = iHeight;
    myChunks.reserve(static_cast<size_t>(myColumns * myRows));
    for(int iRow = 0; iRow < myRows; iRow++)
    {
        for(int iColumn = 0; iColumn < myColumns; iColumn++)
        {
            // Each chunk covers a full chunk-sized area at its tile offset within the region. A
            // failed allocation is still stored as null, so every index keeps its grid position.
            AccelImageChunk* pChunk = allocateChunk(myChunkWidth, myChunkHeight);
            myChunks.push_back(pChunk);
            if(pChunk)
                pChunk->setFrom(pImage, iX + iColumn * myChunkWidth, iY + iRow * myChunkHeight, myChunkWidth, myChunkHeight, myScratch,
                                bDeferred, iPassThrough);
        }
    }
}

void AccelImage::updateFrom(const IBaseImage* pImage, const VeltoCore::TRect2D<float>* pSource, bool bDeferred, int iPassThrough)
{
    // A null image drops the content: immediately when not deferred, or, when deferred, through a
    // pending drop that ensureFinished carries out.
    if(!pImage)
    {
        if(!bDeferred)
        {
            for(AccelImageChunk* pChunk : myChunks)
                delete pChunk;
            myChunks.clear();
            resetSizes();
        }
        myIsDeferred = bDeferred;
        myIsDropPending = true;
        return;
    }
    myIsDropPending = false;
    myIsDeferred = bDeferred;
    int iX = 0;
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
    regionOf(pImage, pSource, iX, iY, iWidth, iHeight);
    // Only a nonzero region of the same size reuses the grid and refreshes each chunk in place;
    // any other size rebuilds it. The sampling mode is reset so that the next setSamplingMode call
    // applies to the refreshed textures.
    if(iWidth == myImageWidth && iHeight == myImageHeight && iWidth > 0 && iHeight > 0)
    {
        mySamplingMode = SamplingNotApplied;
        for(int iRow = 0; iRow < myRows; iRow++)
            for(int iColumn = 0; iColumn < myColumns; iColumn++)
                if(AccelImageChunk* pChunk = getChunk(iColumn, iRow))
                    pChunk->updateFrom(pImage, iX + iColumn * myChunkWidth, iY + iRow * myChunkHeight, myChunkWidth, myChunkHeight, myScratch,
                                       bDeferred, iPassThrough);
        return;
    }
    setFromImageInternal(pImage, pSource, bDeferred, iPassThrough);
}

// --- Deleting ---------------------------------------------------------------------------------------

void AccelImage::resetSizes() const
{
    // With zero sizes, drawing returns early, bounding boxes are empty and color reads stay
    // transparent.
    myRows = 0;
    myColumns = 0;
    myChunkWidth = 0;
    myChunkHeight = 0;
    myImageWidth = 0;
    myImageHeight = 0;
    mySamplingMode = SamplingNotApplied;
    myIsDeferred = false;
}

void AccelImage::deleteWaitingChunks() const
{
    for(AccelImageChunk* pChunk : myWaitingChunks)
        delete pChunk;
    myWaitingChunks.clear();
}

void AccelImage::deleteChunks()
{
    for(AccelImageChunk* pChunk : myChunks)
        delete pChunk;
    myChunks.clear();
    myIsDropPending = false;
    mySamplingMode = SamplingNotApplied;
}

void AccelImage::clear(bool bDeleteNow)
{
    if(bDeleteNow)
        deleteChunks();
    else
    {
        // Deferred clearing hands the current chunks to the waiting list instead of deleting them.
        myWaitingChunks.insert(myWaitingChunks.end(), myChunks.begin(), myChunks.end());
        myChunks.clear();
    }
    resetSizes();
}

// --- Deferred work ----------------------------------------------------------------------------------

void AccelImage::ensureFinished() const
{
    // Drawing and setSamplingMode call this first; it does nothing unless deferred work is
    // outstanding.
    if(!myIsDeferred)
        return;
    // A pending drop deletes both lists and resets the sizes instead of finishing any textures.
    if(myIsDropPending)
    {
        for(AccelImageChunk* pChunk : myChunks)
            delete pChunk;
        myChunks.clear();
        deleteWaitingChunks();
        myIsDropPending = false;
        resetSizes();
        return;
    }
    deleteWaitingChunks();
    myIsDeferred = false;
    for(AccelImageChunk* pChunk : myChunks)
        if(pChunk)
            pChunk->finishTextureCreation(pChunk->getIsUpdatePending(), nullptr);
    // If the last chunk has no update pending, the sampling mode is reset so that it is applied
    // again.
    if(!myChunks.empty() && myChunks.back() && !myChunks.back()->getIsUpdatePending())
        mySamplingMode = SamplingNotApplied;
}

// --- Drawing and sampling ---------------------------------------------------------------------------

template<class TChunkDrawer> void AccelImage::forEachPlacedChunk(float fX, float fY, float fScaleX, float fScaleY, TChunkDrawer&& rDraw) const
{
    if(myImageWidth == 0 || myImageHeight == 0)
        return;
    ensureFinished();
    // ensureFinished may have dropped everything, leaving no rows.
    if(myRows == 0)
        return;
    // Tiles are laid out from the top-left corner of an image centered on (fX, fY), and the
    // callback receives each tile's center. With a 300-wide image, 256-wide chunks and scale 1,
    // the left edge is -150, so column 0 is centered at fX - 22 and column 1 at fX + 234.
    double dTileWidth = static_cast<double>(myChunkWidth) * fScaleX;
    double dTileHeight = static_cast<double>(myChunkHeight) * fScaleY;
    double dLeft = -static_cast<double>(myImageWidth) * fScaleX / 2.0;
    double dTop = -static_cast<double>(myImageHeight) * fScaleY / 2.0;
    for(int iRow = 0; iRow < myRows; iRow++)
    {
        for(int iColumn = 0; iColumn < myColumns; iColumn++)
        {
            AccelImageChunk* pChunk = getChunk(iColumn, iRow);
            if(!pChunk)
                continue;
            float fCenterX = fX + static_cast<float>(dLeft + iColumn * dTileWidth + dTileWidth / 2.0);
            float fCenterY = fY + static_cast<float>(dTop + iRow * dTileHeight + dTileHeight / 2.0);
            rDraw(pChunk, fCenterX, fCenterY);
        }
    }
}

void AccelImage::render(IWindowBase* pWindow, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const
{
    forEachPlacedChunk(fX, fY, fScaleX, fScaleY, [&](AccelImageChunk* pChunk, float fCenterX, float fCenterY) {
        pChunk->render(pWindow, fCenterX, fCenterY, fScaleX, fScaleY, fOpacity);
    });
}

void AccelImage::render(DrawingCache* pCache, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const
{
    forEachPlacedChunk(fX, fY, fScaleX, fScaleY, [&](AccelImageChunk* pChunk, float fCenterX, float fCenterY) {
        pChunk->render(pCache, fCenterX, fCenterY, fScaleX, fScaleY, fOpacity);
    });
}

void AccelImage::setSamplingMode(TextureSamplingType eMode)
{
    ensureFinished();
    // A request for the current mode makes no texture calls.
    if(static_cast<int>(eMode) == mySamplingMode)
        return;
    mySamplingMode = static_cast<int>(eMode);
    for(AccelImageChunk* pChunk : myChunks)
        if(pChunk && pChunk->getTexture())
            GraphicsUtils::setTextureSamplingMode(pChunk->getTexture(), eMode);
}

void AccelImage::getColorAt(int iX, int iY, VeltoCore::TColor<float, 1>& rOut) const
{
    rOut = VeltoCore::TColor<float, 1>(0.0f, 0.0f, 0.0f, 0.0f);
    // Pixels of a tile's padding lie outside the image: they read nothing.
    if(iX < 0 || iY < 0 || iX >= myImageWidth || iY >= myImageHeight || myChunkWidth <= 0 || myChunkHeight <= 0)
        return;
    // Integer division picks the tile and the remainder picks the pixel inside it: with 256-pixel
    // chunks, pixel (300, 10) is pixel (44, 10) of tile (1, 0).
    const AccelImageChunk* pChunk = getChunk(iX / myChunkWidth, iY / myChunkHeight);
    if(pChunk)
        pChunk->getColorAt(iX % myChunkWidth, iY % myChunkHeight, rOut);
}

void AccelImage::getBBox(float fX, float fY, float fScaleX, float fScaleY, VeltoCore::TRect2D<float>& rOut) const
{
    float fWidth = static_cast<float>(myImageWidth) * fScaleX;
    float fHeight = static_cast<float>(myImageHeight) * fScaleY;
    // The box is centered on (fX, fY) and spans the image size only, not tile padding.
    rOut = VeltoCore::TRect2D<float>(fX - fWidth / 2.0f, fY - fHeight / 2.0f, fWidth, fHeight);
}

} // namespace VeltoUI
