#pragma once
// A CPU-side image drawn as a grid of textures, so that pictures larger than
// the largest texture the driver allows can be drawn, rescaled and sampled.
// The image may be replaced or updated in place; with deferred work a thread
// without the OpenGL context fills the tiles' buffers and the render thread
// creates, updates or deletes the textures later (ensureFinished, which
// render and setSamplingMode call first).
//
// Abstract: the host supplies the tiles (allocateChunk) and their pixel
// copies. Tiles are at most half the driver's largest texture edge, else the
// power of two of the image edge, so small images take one texture.
//
// No lock of its own: its owner serialises every call (an element guards its
// image with a mutex). Calls that reach OpenGL need the context current.

#include "Rendering/AccelImageChunk.h"
#include "Rendering/IBaseImage.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/TextureSamplingType.h"

#include "VeltoCore/TColor.h"
#include "VeltoCore/TLossyDynamicArray.h"
#include "VeltoCore/TRect2D.h"

#include <vector>

namespace VeltoUI
{

class DrawingCache;

class AccelImage
{
public:
    // No mode applied to the current textures yet.
    static constexpr int SamplingNotApplied = 2;

    // The largest tile edge: half the driver's largest texture edge, computed
    // by the first getChunkSizesFor (0 until then; tests may set it).
    static inline int theMaxChunkSize = 0;

    AccelImage() = default;
    // Deletes every tile, those waiting for the render thread included.
    virtual ~AccelImage();
    AccelImage(const AccelImage&) = delete;
    AccelImage& operator=(const AccelImage&) = delete;

    // A new tile of the host's type.
    virtual AccelImageChunk* allocateChunk(int iWidth, int iHeight) = 0;

    // Sets, replaces, updates or drops the picture. Without an image the
    // tiles are dropped (at the next ensureFinished when deferred). An image
    // (or source rectangle) of the current size refills the tiles in place;
    // another size rebuilds the grid.
    void updateFrom(const IBaseImage* pImage, const VeltoCore::TRect2D<float>* pSource, bool bDeferred, int iPassThrough);
    // Rebuilds the grid for the image (or its source rectangle, truncated to
    // whole pixels). A deferred rebuild keeps the old tiles until the render
    // thread deletes them.
    void setFromImageInternal(const IBaseImage* pImage, const VeltoCore::TRect2D<float>* pSource, bool bDeferred, int iPassThrough);
    // Empties the grid: tiles deleted now, or moved to the waiting list for
    // the render thread. Sizes 0, sampling not applied, not deferred.
    void clear(bool bDeleteNow);
    // Deletes every grid tile now.
    void deleteChunks();
    // The tile size for an image (see the top of this header); an edge of 0
    // or less becomes 32.
    static void getChunkSizesFor(int iWidth, int iHeight, int& rChunkWidth, int& rChunkHeight);
    // Deferred work: a pending drop, deleting waiting tiles, creating or
    // updating textures. Render thread.
    void ensureFinished() const;
    // Draws the image centred at (x, y) at the scales, tile by tile at once
    // (after what the drawing cache has queued). Nothing for an empty image.
    void render(IWindowBase* pWindow, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const;
    // The same, queued in the drawing cache's stream (DrawingCache::addImage)
    // instead of drawn at once.
    void render(DrawingCache* pCache, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const;
    // Applies nearest or linear sampling to every tile when it differs from
    // the mode applied last (or the textures are new).
    void setSamplingMode(TextureSamplingType eMode);
    // The image pixel as 0..1 floats; (0, 0, 0, 0) outside the image, in a
    // tile's padding or from a tile without a buffer.
    void getColorAt(int iX, int iY, VeltoCore::TColor<float, 1>& rOut) const;
    // The rectangle the image covers when drawn centred at (x, y).
    void getBBox(float fX, float fY, float fScaleX, float fScaleY, VeltoCore::TRect2D<float>& rOut) const;

    int getRows() const { return myRows; }
    int getColumns() const { return myColumns; }
    int getChunkWidth() const { return myChunkWidth; }
    int getChunkHeight() const { return myChunkHeight; }
    int getImageWidth() const { return myImageWidth; }
    int getImageHeight() const { return myImageHeight; }
    int getSamplingMode() const { return mySamplingMode; }
    bool getIsDeferred() const { return myIsDeferred; }
    bool getIsDropPending() const { return myIsDropPending; }
    int getNumWaitingChunks() const { return static_cast<int>(myWaitingChunks.size()); }
    // Null outside the grid.
    AccelImageChunk* getChunk(int iColumn, int iRow) const;

private:
    void deleteWaitingChunks() const;
    // Sizes and counts 0, sampling not applied, not deferred.
    void resetSizes() const;
    // Calls rDraw(chunk, centre x, centre y) for each chunk of the image
    // drawn centred at (fX, fY); nothing for an empty image.
    template<class TChunkDrawer> void forEachPlacedChunk(float fX, float fY, float fScaleX, float fScaleY, TChunkDrawer&& rDraw) const;

    // Render-time work (ensureFinished) changes these from const calls.
    mutable std::vector<AccelImageChunk*> myChunks;
    mutable std::vector<AccelImageChunk*> myWaitingChunks;
    mutable int myRows = 0;
    mutable int myColumns = 0;
    mutable int myChunkWidth = 0;
    mutable int myChunkHeight = 0;
    mutable int myImageWidth = 0;
    mutable int myImageHeight = 0;
    mutable int mySamplingMode = SamplingNotApplied;
    VeltoCore::TLossyDynamicArray<unsigned char> myScratch;
    mutable bool myIsDeferred = false;
    mutable bool myIsDropPending = false;
};

} // namespace VeltoUI
