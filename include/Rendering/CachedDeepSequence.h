#pragma once
// The sprite batch of one texture for sprites that carry depth. Each sprite
// has three-dimensional vertices and enters the drawing cache's depth-sorted
// pass on its own (IDrawingCache::addDeepSequenceToRender), so that sprites
// of many textures, and 3D objects, are drawn back to front across textures.
// A batch is flat or perspective, fixed at construction: a perspective batch
// lays its sprites on a ground plane seen from a tilted camera.
//
// It follows CachedSequence wherever this header does not say otherwise.
//
// Vertices: 32 bytes each: x, y, z, u, v as floats, red, green, blue, alpha
// as bytes, 8 bytes unused.
//
// Render thread only. thePerspCallCount is shared by every deep batch of
// every window.

#include "Rendering/BlendModeType.h"

#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TColor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VeltoUI
{

class CachedSequence;
class IDrawingCache;
class TextureAnimSequence;
class TextureManager;

// What one deep sprite may change besides position, opacity, rotation and
// scale. Corners are in the order top-left, top-right, bottom-left,
// bottom-right.
struct SExtraSeqDrawInfo3D
{
    // A two-dimensional batch drawn right after this sprite in the
    // depth-sorted pass, or null.
    CachedSequence* myAfterSequence = nullptr;
    VeltoCore::TColor<float, 1> myColor;
    float myWidthOverride = 0.0f;
    float myHeightOverride = 0.0f;
    float mySplitFraction = 0.0f;
    float mySkew = 0.0f;
    bool myCustomCorners = false;
    float myCornerOffsets[4][3] = {};
    float myCornerCoords[4][2] = {};
    // Perspective batches only: offsets of the sprite on the ground plane.
    float myOffsetX = 0.0f;
    float myOffsetY = 0.0f;
    float myOffsetZ = 0.0f;
    // A second turn (degrees) about a pivot given in pixels.
    float mySecondRotation = 0.0f;
    float myPivotX = 0.0f;
    float myPivotY = 0.0f;
    // Perspective: the sprite stands up instead of lying on the ground.
    bool myIsUpright = false;
};

struct SDeepSpriteVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    unsigned char myColor[4] = { 0, 0, 0, 0 };
    unsigned char myUnused[8] = {};
};
static_assert(sizeof(SDeepSpriteVertex) == 32, "deep sprite vertices are 32 bytes");

class CachedDeepSequence
{
public:
    // z of this value lets the batch choose the depth from y.
    static constexpr float ZFromY = 3.4028235e38f;

    // Also sets thePerspCallCount to 0.
    CachedDeepSequence(IDrawingCache* pOwner, bool bPerspective);
    ~CachedDeepSequence();
    CachedDeepSequence(const CachedDeepSequence&) = delete;
    CachedDeepSequence& operator=(const CachedDeepSequence&) = delete;

    // Name, render stage, unloadable flag, both alpha-test flags and texture
    // from the owner's texture manager.
    void setAnimType(const char* pcsName);
    TextureManager* getTextureManager() const;
    // Drops the cached frame (cached progress -2, texture name 0).
    void resetCache();
    // Looks the frame up by name (by index when bProgressIsFrame).
    void initCachedTexParms(float fProgress, bool bProgressIsFrame);
    void ensureCapacity(int iTriangles);

    // Queues one sprite and enters it into the owner's depth-sorted pass.
    // The sort key is z in a flat batch and -y in a perspective one (with a
    // small step per sprite so that later sprites sort behind), plus
    // fDepthBias. z = ZFromY takes the depth from y (y in a flat batch, y / 10
    // in a perspective one). A flat batch's vertices lie at z 0 unless the
    // extra record turns them (the z argument only sorts); a perspective
    // batch lays them on its ground plane, fLift above it.
    void addSprite(float fX, float fY, float fOpacity, float fRotation, float fScaleX, float fScaleY, float fProgress,
                   bool bPremultiply, bool bPassOn, const VeltoCore::SUVSet* pCoords, bool bProgressIsFrame,
                   const SExtraSeqDrawInfo3D* pExtra, float fZ, float fLift, float fDepthBias);
    void addSprite(float fX, float fY, float fOpacity, float fRotation, float fScale, float fProgress,
                   bool bPremultiply, bool bPassOn, float fZ);

    // With iFirstVertex negative, draws the whole batch (nothing when empty);
    // otherwise the six vertices of one sprite from that vertex.
    void flush(int iFirstVertex);
    // Draws the sprites whose first vertices run from iFirstVertex to
    // iLastVertex (iLastVertex - iFirstVertex + 6 vertices).
    // Both flushes set the triangle count, the depth counter and
    // thePerspCallCount to 0; the vertices stay, so later range draws of the
    // same pass still find them. Ranges outside the array draw nothing.
    void flushRangeInclusive(int iFirstVertex, int iLastVertex);
    void onTimerTick(int64_t iTick);

    // ---- State, for the drawing cache and tests

    const std::string& getName() const { return myName; }
    bool getIsPerspective() const { return myIsPerspective; }
    int getRenderStage() const { return myRenderStage; }
    int getTriangleCount() const { return myTriangleCount; }
    int getCapacity() const { return myCapacity; }
    const SDeepSpriteVertex* getVertices() const { return myVertices.get(); }
    bool getDisableAlphaTest() const { return myDisableAlphaTest; }
    bool getForceAlphaTest() const { return myForceAlphaTest; }
    bool getIsUnloadable() const { return myIsUnloadable; }
    TextureAnimSequence* getTexture() const { return myTexture; }
    unsigned int getTextureName() const { return myTextureName; }
    float getCachedProgress() const { return myCachedProgress; }

    static int thePerspCallCount;

private:
    void drawVertices(int iFirst, int iCount);
    void ensureBindingCurrent();

    std::string myName;
    int myRenderStage = 1;
    IDrawingCache* myOwner = nullptr;
    std::unique_ptr<SDeepSpriteVertex[]> myVertices;
    int myCapacity = 0;
    bool myDisableAlphaTest = false;
    bool myForceAlphaTest = false;
    int myTriangleCount = 0;
    bool myIsUnloadable = false;
    TextureAnimSequence* myTexture = nullptr;
    int myFrameWidth = 0;
    int myFrameHeight = 0;
    unsigned int myTextureName = 0;
    VeltoCore::SUVSet myFrameCoords;
    BlendModeType myBlendMode = BlendModeNormal;
    float myCachedProgress = -2.0f;
    bool myIsPerspective = false;
    int myDepthCounter = 0;
    unsigned int myBoundGeneration = 0;
    float svTempVec[4][3] = {};
};

} // namespace VeltoUI
