#pragma once
// The sprite batch of one texture (one animation id): builds the sprites of
// that texture as textured, coloured triangles in a growable vertex array and
// hands each one to the drawing cache, which draws them in the order they
// were queued. The window's drawing cache makes one batch per animation name
// on first use and keeps it for the window's life.
//
// The batch caches the frame last looked up, so that consecutive sprites of
// the same frame (progress within 0.000001) do not ask the texture manager
// again; resetCache drops it (texture reloads and unloads).
//
// Vertices are window pixels, y down; 32 bytes each: x, y, u, v as floats,
// red, green, blue, alpha as bytes, 12 bytes unused.
//
// Render thread only.

#include "Basic/SVertexInfo.h"
#include "Rendering/BlendModeType.h"

#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VeltoUI
{

class IDrawingCache;
class TextureAnimSequence;
class TextureManager;

// What one sprite may change besides position, opacity, rotation and scale.
struct SExtraSeqDrawInfo
{
    // Red, green and blue tint the sprite; alpha is not used.
    VeltoCore::TColor<float, 1> myColor;
    // Above 0: the sprite's width or height in pixels instead of its scaled size.
    float myWidthOverride = 0.0f;
    float myHeightOverride = 0.0f;
    // Strictly between 0 and 1: the sprite is drawn as two horizontal bands
    // split at that fraction of its height (the top band takes the skew).
    float mySplitFraction = 0.0f;
    // The two top corners move right by skew times the sprite's width.
    float mySkew = 0.0f;
    // Corner offsets from the centre and their texture coordinates instead
    // of the unit quad and the frame, in the order top-left, top-right,
    // bottom-left, bottom-right.
    bool myCustomCorners = false;
    float myCornerOffsets[4][2] = {};
    float myCornerCoords[4][2] = {};
};

class CachedSequence
{
public:
    // An empty, unbound batch (render stage 1, no vertex array).
    explicit CachedSequence(IDrawingCache* pOwner);
    ~CachedSequence();
    CachedSequence(const CachedSequence&) = delete;
    CachedSequence& operator=(const CachedSequence&) = delete;

    // Stores the name and binds the batch to the owner's texture manager:
    // render stage, unloadable flag and texture of that name (null when the
    // name is not registered).
    void setAnimType(const char* pcsName);
    // The owner's texture manager, or null.
    TextureManager* getTextureManager() const;
    // Drops the cached frame: the next sprite looks its frame up again.
    void resetCache();
    // Looks the frame up (by index when bProgressIsFrame, else by progress)
    // and caches its texture, size, coordinates and blend mode. An unbound
    // batch gets 16 x 16 pixels and texture 0.
    void initCachedTexParms(float fProgress, bool bProgressIsFrame, TextureAnimSequence* pTexture);
    // Room for iTriangles triangles: a smaller array is replaced by one of
    // max(2 x triangle count, iTriangles) triangles, the old vertices kept.
    void ensureCapacity(int iTriangles);

    // Queues one sprite centred at (fX, fY): the frame at the progress (a
    // frame index when bProgressIsFrame; negative indexes draw frame 0),
    // turned by fRotation degrees (counter-clockwise on screen), scaled,
    // coloured white (or the extra record's tint) at the opacity, with
    // red, green and blue multiplied by the opacity when bPremultiply. pCoords
    // replaces the frame's texture coordinates. bPassOn has no effect.
    void addSprite(float fX, float fY, float fOpacity, float fRotation, float fScaleX, float fScaleY, float fProgress,
                   bool bPremultiply, bool bPassOn, const VeltoCore::SUVSet* pCoords, bool bProgressIsFrame,
                   const SExtraSeqDrawInfo* pExtra);
    // One scale for both axes, the frame by progress, nothing extra.
    void addSprite(float fX, float fY, float fOpacity, float fRotation, float fScale, float fProgress,
                   bool bPremultiply, bool bPassOn);

    // Draws the queued triangles with one call (the window takes the
    // texture's blend mode first) and empties the batch; the array stays.
    void flush();
    // Empties the batch without drawing: the drawing cache took every sprite
    // into its stream as it was queued (IDrawingCache::onSpriteQueued).
    void clearQueued();
    // Asks the owner to unload the texture when it is unloadable and has
    // been idle for more than 900 ticks. The tick is not used.
    void onTimerTick(int64_t iTick);

    // ---- State, for the drawing cache and tests

    const std::string& getName() const { return myName; }
    int getRenderStage() const { return myRenderStage; }
    int getTriangleCount() const { return myTriangleCount; }
    int getCapacity() const { return myCapacity; }
    const SVertexInfo* getVertices() const { return myVertices.get(); }
    bool getIsUnloadable() const { return myIsUnloadable; }
    TextureAnimSequence* getTexture() const { return myTexture; }
    unsigned int getTextureName() const { return myTextureName; }
    BlendModeType getBlendMode() const { return myBlendMode; }
    float getCachedProgress() const { return myCachedProgress; }
    int getFrameWidth() const { return myFrameWidth; }
    int getFrameHeight() const { return myFrameHeight; }
    // How many frame lookups the batch made (for tests and statistics).
    int getLookupCount() const { return myLookupCount; }

private:
    // Binds again when the texture manager released sequences since the
    // batch was bound, so that no released sequence is used.
    void ensureBindingCurrent();

    std::string myName;
    int myRenderStage = 1;
    IDrawingCache* myOwner = nullptr;
    std::unique_ptr<SVertexInfo[]> myVertices;
    int myCapacity = 0;
    int myTriangleCount = 0;
    bool myIsUnloadable = false;
    TextureAnimSequence* myTexture = nullptr;
    int myFrameWidth = 0;
    int myFrameHeight = 0;
    unsigned int myTextureName = 0;
    VeltoCore::SUVSet myFrameCoords;
    BlendModeType myBlendMode = BlendModeNormal;
    float myCachedProgress = -2.0f;
    float myCorners[4][2] = {};
    unsigned int myBoundGeneration = 0;
    int myLookupCount = 0;
};

} // namespace VeltoUI
