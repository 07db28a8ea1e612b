#pragma once
// One tile of an accelerated image: an RGBA pixel buffer (width x height x 4
// bytes, rows from the top) and its OpenGL texture. The host subclass copies
// a region of its image into the buffer (fillFromImage) and, unless the work
// is deferred to the render thread, creates or updates the texture at once
// through finishTextureCreation.
//
// Serialised by the owning AccelImage's owner; texture work runs with the
// OpenGL context current.

#include "Rendering/IBaseImage.h"
#include "Rendering/IWindowBase.h"

#include "VeltoCore/TColor.h"
#include "VeltoCore/TLossyDynamicArray.h"

#include <memory>

namespace VeltoUI
{

class DrawingCache;

class AccelImageChunk
{
public:
    using Buffer = VeltoCore::TLossyDynamicArray<unsigned char>;

    AccelImageChunk(int iWidth, int iHeight) : myWidth(iWidth), myHeight(iHeight) {}
    virtual ~AccelImageChunk() { clear(false); }
    AccelImageChunk(const AccelImageChunk&) = delete;
    AccelImageChunk& operator=(const AccelImageChunk&) = delete;

    // Copies the region (x, y, width, height) of the image into the pixel
    // buffer (ensurePixels gives one of the tile's size) and sets update
    // pending as it sees fit; unless deferred, creates or updates the texture
    // at once (finishTextureCreation). The scratch buffer is the accelerated
    // image's, shared by its tiles; iPassThrough is the caller's.
    virtual void fillFromImage(const IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, bool bIsUpdate, Buffer& rScratch,
                               bool bDeferred, int iPassThrough) = 0;

    // clear, then fillFromImage as a creation.
    void setFrom(const IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, Buffer& rScratch, bool bDeferred, int iPassThrough);
    // fillFromImage as an update, keeping the texture.
    void updateFrom(const IBaseImage* pImage, int iX, int iY, int iWidth, int iHeight, Buffer& rScratch, bool bDeferred, int iPassThrough);
    // An update uploads into the existing texture; otherwise the texture is
    // made anew. Null pixels mean the tile's own buffer (nothing without one).
    void finishTextureCreation(bool bIsUpdate, const unsigned char* pPixels);
    // Draws the tile centred at (x, y), its size times the scales, at once.
    void render(IWindowBase* pWindow, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const;
    void render(DrawingCache* pCache, float fX, float fY, float fScaleX, float fScaleY, float fOpacity) const;
    // The pixel (x, y) of the tile as 0..1 floats; (0, 0, 0, 0) outside the
    // tile or without a buffer.
    void getColorAt(int iX, int iY, VeltoCore::TColor<float, 1>& rOut) const;
    // Deletes the texture, frees the buffer, no update pending. The argument
    // has no effect.
    void clear(bool bUnused);

    unsigned int getTexture() const { return myTexture; }
    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }
    bool getIsUpdatePending() const { return myIsUpdatePending; }
    void setIsUpdatePending(bool bPending) { myIsUpdatePending = bPending; }
    Buffer* getPixels() const { return myPixels.get(); }
    // The tile's buffer, made (width x height x 4 bytes) when missing.
    Buffer& ensurePixels();

protected:
    unsigned int myTexture = 0;
    int myWidth = 0;
    int myHeight = 0;
    std::unique_ptr<Buffer> myPixels;
    bool myIsUpdatePending = false;
};

} // namespace VeltoUI
