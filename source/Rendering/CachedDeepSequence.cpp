// The deep sprite batch: sprites with depth, flat or on a tilted ground plane,
// drawn one by one (or in runs) by the drawing cache's depth-sorted pass.

#include "Rendering/CachedDeepSequence.h"

#include "SpriteQuad.h"

#include "Rendering/IDrawingCache.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/BasicMath.h"
#include "VeltoCore/ScreenDensity.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace VeltoUI
{

namespace DeepSpriteBatchTables
{
// The upright unit quad of flat batches.
constexpr float g_pCacheVerts[4][3] = {
    { -0.5f, -0.5f, 0.0f }, { 0.5f, -0.5f, 0.0f }, { -0.5f, 0.5f, 0.0f }, { 0.5f, 0.5f, 0.0f }
};
// The ground quad of perspective batches (x across, z along the ground).
constexpr float g_pPerspCacheVerts[4][3] = {
    { -0.5f, 0.0f, -0.5f }, { 0.5f, 0.0f, -0.5f }, { -0.5f, 0.0f, 0.5f }, { 0.5f, 0.0f, 0.5f }
};
} // namespace DeepSpriteBatchTables

// Shared by every deep batch. It counts perspective, non-upright sprites queued since the last
// flush, and is reset by each constructor and each flush.
int CachedDeepSequence::thePerspCallCount = 0;

CachedDeepSequence::CachedDeepSequence(IDrawingCache* pOwner, bool bPerspective)
    : myOwner(pOwner), myIsPerspective(bPerspective)
{
    // Constructing any batch restarts the count for all batches.
    thePerspCallCount = 0;
}

CachedDeepSequence::~CachedDeepSequence() = default;

void CachedDeepSequence::setAnimType(const char* pcsName)
{
    // A null name becomes the empty name. Without a texture manager, only the name is stored and
    // the cached properties keep their previous values.
    myName = pcsName ? pcsName : "";
    TextureManager* pTextures = getTextureManager();
    if(!pTextures)
        return;
    myRenderStage = pTextures->getTextureRenderStage(myName.c_str());
    myIsUnloadable = pTextures->getIsTextureUnloadable(myName.c_str());
    myDisableAlphaTest = pTextures->getDisableAlphaTest(myName.c_str());
    myForceAlphaTest = pTextures->getForceAlphaTest(myName.c_str());
    myTexture = pTextures->getTexture(myName.c_str());
    // The registration generation is stored so that ensureBindingCurrent can tell when textures
    // were registered again.
    myBoundGeneration = pTextures->getRegistrationGeneration();
}

TextureManager* CachedDeepSequence::getTextureManager() const
{
    return myOwner ? myOwner->getTextureManager() : nullptr;
}

void CachedDeepSequence::ensureBindingCurrent()
{
    TextureManager* pTextures = getTextureManager();
    if(pTextures && pTextures->getRegistrationGeneration() != myBoundGeneration)
    {
        // setAnimType assigns myName from the pointer it is given, so it gets a copy; passing
        // myName.c_str() would hand it the string being overwritten.
        std::string strName = myName;
        setAnimType(strName.c_str());
        // After rebinding, the old frame lookup is dropped so the next sprite looks its frame up
        // again.
        resetCache();
    }
}

void CachedDeepSequence::resetCache()
{
    myTextureName = 0;
    // Texture 0 with a progress of -2 marks the cached frame as gone; a frame progress is clamped
    // to at least 0, so it never equals -2.
    myCachedProgress = -2.0f;
}

void CachedDeepSequence::initCachedTexParms(float fProgress, bool bProgressIsFrame)
{
    // Fills the frame size, UV set and blend mode from the texture manager. Unlike the flat batch,
    // this one passes no texture object.
    myTextureName = SpriteQuad::lookUpFrame(getTextureManager(), myName, fProgress, bProgressIsFrame, nullptr,
                                            myFrameWidth, myFrameHeight, myFrameCoords, myBlendMode);
    myCachedProgress = fProgress;
}

void CachedDeepSequence::ensureCapacity(int iTriangles)
{
    SpriteQuad::ensureVertexCapacity(myVertices, myCapacity, myTriangleCount, iTriangles);
}

void CachedDeepSequence::addSprite(float fX, float fY, float fOpacity, float fRotation, float fScale, float fProgress,
                                   bool bPremultiply, bool bPassOn, float fZ)
{
    // Uses one scale for both axes, no UV override or extra info, and a lift and depth bias of 0.
    addSprite(fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, bPassOn, nullptr, false, nullptr,
              fZ, 0.0f, 0.0f);
}

void CachedDeepSequence::addSprite(float fX, float fY, float fOpacity, float fRotation, float fScaleX, float fScaleY,
                                   float fProgress, bool bPremultiply, bool bPassOn, const VeltoCore::SUVSet* pCoords,
                                   bool bProgressIsFrame, const SExtraSeqDrawInfo3D* pExtra, float fZ, float fLift,
                                   float fDepthBias)
{
    ensureBindingCurrent();
    SpriteQuad::touchTexture(myTexture);
    float fP = fProgress;
    // A negative frame index is clamped to frame 0.
    if(bProgressIsFrame && fP < 0.0f)
        fP = 0.0f;
    // Room for two more triangles (six vertices) is reserved before any split recursion, which
    // reserves again for each band.
    ensureCapacity(myTriangleCount + 2);
    if(SpriteQuad::isFrameStale(myTextureName, fP, myCachedProgress))
        initCachedTexParms(fP, bProgressIsFrame);
    const VeltoCore::SUVSet& rCoords = pCoords ? *pCoords : myFrameCoords;
    float fW = 0.0f;
    float fH = 0.0f;
    SpriteQuad::sizeSprite(myFrameWidth, myFrameHeight, fScaleX, fScaleY, pExtra, fW, fH);

    float fWorkY = myIsPerspective ? -fY : fY;
    // ZFromY asks for the depth to be derived from y. In perspective, -fY / -10 is fY / 10, so y =
    // 50 gives z = 5.
    if(fZ == ZFromY)
        fZ = myIsPerspective ? -fY / -10.0f : fY;
    float fDepthOffset = 0.0f;
    // Perspective sprites at the same spot are kept apart. Upright ones get a depth offset from
    // this batch's counter (0, 0.005, 0.01 and so on). Others shift y by the shared counter, so
    // the third such sprite since a flush moves by 0.01.
    if(myIsPerspective)
    {
        if(pExtra && pExtra->myIsUpright)
            fDepthOffset = 0.005f * static_cast<float>(myDepthCounter++);
        else
            fWorkY -= 0.005f * static_cast<float>(thePerspCallCount++);
    }

    // A split fraction strictly between 0 and 1 queues two bands through recursion. A split sprite
    // with custom corners queues nothing.
    if(pExtra && pExtra->mySplitFraction > 0.0f && pExtra->mySplitFraction < 1.0f)
    {
        if(pExtra->myCustomCorners)
            return;
        float fSplit = pExtra->mySplitFraction;
        VeltoCore::SUVSet uvFirst;
        VeltoCore::SUVSet uvSecond;
        SExtraSeqDrawInfo3D extraFirst;
        SExtraSeqDrawInfo3D extraSecond;
        SpriteQuad::splitBands(rCoords, *pExtra, fSplit, myIsPerspective, uvFirst, extraFirst, uvSecond, extraSecond);
        if(myIsPerspective)
        {
            // With fH = 100 and a split of 0.4, the first band is 40 tall and lifted by 60, which
            // sets it on top of the second band, 60 tall at the original lift.
            addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY * fSplit, fP, bPremultiply, bPassOn, &uvFirst,
                      bProgressIsFrame, &extraFirst, fZ, fLift + fH - fH * fSplit, fDepthBias);
            addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY * (1.0f - fSplit), fP, bPremultiply, bPassOn,
                      &uvSecond, bProgressIsFrame, &extraSecond, fZ, fLift, fDepthBias);
        }
        else
        {
            // With fH = 100 and a split of 0.4, the first band (40 tall) is centred at fY - 30 and
            // covers -50 to -10, and the second (60 tall) is centred at fY + 20 and covers -10 to
            // 50.
            addSprite(fX, fY - (fH - fH * fSplit) / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * fSplit, fP,
                      bPremultiply, bPassOn, &uvFirst, bProgressIsFrame, &extraFirst, fZ, fLift, fDepthBias);
            addSprite(fX, fY + fH * fSplit / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * (1.0f - fSplit), fP,
                      bPremultiply, bPassOn, &uvSecond, bProgressIsFrame, &extraSecond, fZ, fLift, fDepthBias);
        }
        return;
    }

    unsigned char acColor[4];
    SpriteQuad::fillColor(acColor, fOpacity, bPremultiply, pExtra ? &pExtra->myColor : nullptr);

    // In perspective, -fWorkY is fY plus any counter shift; flat batches sort by fZ. The owner
    // learns the quad's first vertex index, myTriangleCount * 3, before the vertices are written
    // there.
    float fKey = myIsPerspective ? -fWorkY : fZ;
    if(myOwner)
        myOwner->addDeepSequenceToRender(this, myIsPerspective, fKey, myTriangleCount * 3, fDepthBias,
                                         pExtra ? pExtra->myAfterSequence : nullptr);

    bool bCustom = pExtra && pExtra->myCustomCorners;
    float fSkew = pExtra ? pExtra->mySkew : 0.0f;
    float fSecond = pExtra ? pExtra->mySecondRotation : 0.0f;
    // The second turn's pivot, in the units the corners have before they move.
    float fPivotA = fSecond != 0.0f && fW != 0.0f ? pExtra->myPivotX / fW : 0.0f;
    float fPivotB = fSecond != 0.0f && fH != 0.0f ? pExtra->myPivotY / fH : 0.0f;
    if(bCustom || !myIsPerspective)
    {
        for(int i = 0; i < 4; i++)
        {
            // Custom corner offsets are copied as given, with x, y and z, and are not scaled by fW
            // or fH.
            if(bCustom)
                std::copy(pExtra->myCornerOffsets[i], pExtra->myCornerOffsets[i] + 3, svTempVec[i]);
            else
            {
                svTempVec[i][0] = DeepSpriteBatchTables::g_pCacheVerts[i][0] * fW;
                svTempVec[i][1] = DeepSpriteBatchTables::g_pCacheVerts[i][1] * fH;
                svTempVec[i][2] = 0.0f;
            }
        }
        // The skew shifts only corners 0 and 1 (the top edge), by fSkew * fW.
        if(fSkew != 0.0f)
            SpriteQuad::shiftCorners(svTempVec, 0, 1, fSkew * fW);
        if(fRotation != 0.0f)
            SpriteQuad::turnCorners(svTempVec, 0, 1, -fRotation);
        // Custom corners take no second turn.
        if(fSecond != 0.0f && !bCustom)
            SpriteQuad::turnCorners(svTempVec, 0, 2, -fSecond, fPivotA, fPivotB);
        // For a flat batch, fWorkY equals fY.
        SpriteQuad::moveCorners(svTempVec, fX, fWorkY);
    }
    else
    {
        // The perspective quad lies on the ground: width along x, height along z, and y = 0.
        for(int i = 0; i < 4; i++)
        {
            svTempVec[i][0] = DeepSpriteBatchTables::g_pPerspCacheVerts[i][0] * fW;
            svTempVec[i][1] = DeepSpriteBatchTables::g_pPerspCacheVerts[i][1];
            svTempVec[i][2] = DeepSpriteBatchTables::g_pPerspCacheVerts[i][2] * fH;
        }
        // Here the skew moves corners 2 and 3, the edge at positive z.
        if(fSkew != 0.0f)
            SpriteQuad::shiftCorners(svTempVec, 2, 3, fSkew * fW);
        if(fRotation != 0.0f)
            SpriteQuad::turnCorners(svTempVec, 0, 2, fRotation);
        float fOffsetX = pExtra ? pExtra->myOffsetX : 0.0f;
        float fOffsetY = pExtra ? pExtra->myOffsetY : 0.0f;
        float fOffsetZ = pExtra ? pExtra->myOffsetZ : 0.0f;
        for(auto& rCorner : svTempVec)
        {
            rCorner[0] += fOffsetX;
            // y is set, not added. z moves by the lift plus half the height, so with fH = 100 and
            // no lift or offset, z goes from -50..50 to 0..100.
            rCorner[1] = fOffsetY;
            rCorner[2] += fLift + fH / 2.0f + fOffsetZ;
        }
        if(fSecond != 0.0f)
            SpriteQuad::turnCorners(svTempVec, 0, 1, -fSecond, fPivotA, fPivotB);
        bool bUpright = pExtra && pExtra->myIsUpright;
        // Each corner turns about the x axis by this tilt. At 270 degrees cos is 0 and sin is -1,
        // so the new y is the old z and the new z is -y, which stands the ground quad upright.
        float fTilt = bUpright ? 270.0f : 335.0f;
        float fSinT = VeltoCore::BasicMath::sinDeg(fTilt);
        float fCosT = VeltoCore::BasicMath::cosDeg(fTilt);
        float fLiftY = VeltoCore::upToScreen(12.5f);
        float fBackZ = VeltoCore::upToScreen(21.0f);
        for(auto& rCorner : svTempVec)
        {
            float fCy = rCorner[1];
            float fCz = rCorner[2];
            rCorner[1] = fCy * fCosT - fCz * fSinT;
            rCorner[2] = fCz * fCosT + fCy * fSinT;
            // Upright sprites are raised by half their height.
            if(bUpright)
                rCorner[1] -= fH / 2.0f;
            // The fixed lift and back offsets are in screen units from upToScreen. The corner then
            // moves to fWorkY and takes the upright depth offset.
            rCorner[1] = rCorner[1] - fLiftY + fWorkY;
            rCorner[2] = rCorner[2] - fBackZ + fDepthOffset;
            rCorner[0] += fX;
        }
    }

    // A perspective batch flips the frame vertically: the ground plane's far
    // edge shows the image's bottom.
    float afUV[4][2];
    SpriteQuad::fillCoords(rCoords, myIsPerspective, bCustom ? pExtra->myCornerCoords : nullptr, afUV);
    // The quad fills the six slots from myTriangleCount * 3, the index already given to the owner.
    SDeepSpriteVertex* pVertex = myVertices.get() + static_cast<ptrdiff_t>(myTriangleCount) * 3;
    for(int iCorner : SpriteQuad::g_aiCornerOrder)
    {
        pVertex->x = svTempVec[iCorner][0];
        pVertex->y = svTempVec[iCorner][1];
        pVertex->z = svTempVec[iCorner][2];
        pVertex->u = afUV[iCorner][0];
        pVertex->v = afUV[iCorner][1];
        std::copy(acColor, acColor + 4, pVertex->myColor);
        pVertex++;
    }
    myTriangleCount += 2;
}

void CachedDeepSequence::drawVertices(int iFirst, int iCount)
{
    // The range is checked against the allocated capacity, not the queued count, and the sum is
    // taken in 64 bits so a large iCount cannot overflow.
    if(iFirst < 0 || iCount < 1 || static_cast<long long>(iFirst) + iCount > myCapacity)
        return;
    SpriteQuad::prepareDraw(myOwner, myBlendMode, myTextureName);
    const unsigned char* pBase = reinterpret_cast<const unsigned char*>(myVertices.get());
    constexpr int iStride = sizeof(SDeepSpriteVertex);
    // One interleaved array feeds the position, UV and colour pointers through the vertex stride.
    OpenGLStateCleaner::setVertexPointer(3, GL_FLOAT, iStride, pBase + offsetof(SDeepSpriteVertex, x));
    OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, iStride, pBase + offsetof(SDeepSpriteVertex, u));
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, iStride, pBase + offsetof(SDeepSpriteVertex, myColor));
    glDrawArrays(GL_TRIANGLES, iFirst, iCount);
}

void CachedDeepSequence::flush(int iFirstVertex)
{
    // A negative index draws everything queued; otherwise only the one quad (six vertices)
    // starting at iFirstVertex is drawn. Either way, all counts reset, including the shared
    // perspective counter.
    if(iFirstVertex < 0)
    {
        if(myTriangleCount >= 1)
            drawVertices(0, myTriangleCount * 3);
    }
    else
        drawVertices(iFirstVertex, 6);
    myTriangleCount = 0;
    myDepthCounter = 0;
    thePerspCallCount = 0;
}

void CachedDeepSequence::flushRangeInclusive(int iFirstVertex, int iLastVertex)
{
    // iLastVertex is the first vertex of the last quad, so adding 6 includes that quad; for
    // example, 12 to 24 draws 18 vertices, the quads at 12, 18 and 24.
    drawVertices(iFirstVertex, iLastVertex - iFirstVertex + 6);
    myTriangleCount = 0;
    myDepthCounter = 0;
    thePerspCallCount = 0;
}

void CachedDeepSequence::onTimerTick(int64_t /*iTick*/)
{
    // The owner unloads by name and drops this batch's cached frame along with it.
    if(myTexture && myIsUnloadable && myTexture->shouldUnload() && myOwner)
        myOwner->unloadTexture(myName.c_str());
}

} // namespace VeltoUI
