// The sprite batch of one texture: building sprite quads and drawing them.

#include "Rendering/CachedSequence.h"

#include "SpriteQuad.h"

#include "Rendering/IDrawingCache.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace VeltoUI
{

namespace SpriteBatchTables
{
// The unit quad: top-left, top-right, bottom-left, bottom-right.
constexpr float g_pCacheVerts[4][2] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { -0.5f, 0.5f }, { 0.5f, 0.5f } };
} // namespace SpriteBatchTables

CachedSequence::CachedSequence(IDrawingCache* pOwner) : myOwner(pOwner) {}

CachedSequence::~CachedSequence() = default;

void CachedSequence::setAnimType(const char* pcsName)
{
    // A null name becomes the empty name. Without a texture manager, only the name is stored.
    myName = pcsName ? pcsName : "";
    TextureManager* pTextures = getTextureManager();
    if(!pTextures)
        return;
    myRenderStage = pTextures->getTextureRenderStage(myName.c_str());
    myIsUnloadable = pTextures->getIsTextureUnloadable(myName.c_str());
    myTexture = pTextures->getTexture(myName.c_str());
    // This lets ensureBindingCurrent notice when textures are registered again.
    myBoundGeneration = pTextures->getRegistrationGeneration();
}

TextureManager* CachedSequence::getTextureManager() const
{
    return myOwner ? myOwner->getTextureManager() : nullptr;
}

void CachedSequence::ensureBindingCurrent()
{
    TextureManager* pTextures = getTextureManager();
    if(pTextures && pTextures->getRegistrationGeneration() != myBoundGeneration)
    {
        // setAnimType assigns myName from its argument, so a copy is passed rather than
        // myName.c_str().
        std::string strName = myName;
        setAnimType(strName.c_str());
        resetCache();
    }
}

void CachedSequence::resetCache()
{
    myTextureName = 0;
    // Texture 0 with progress -2 marks no frame as cached; clamped frame progress is never below
    // 0.
    myCachedProgress = -2.0f;
}

void CachedSequence::initCachedTexParms(float fProgress, bool bProgressIsFrame, TextureAnimSequence* pTexture)
{
    // Counts the frame lookups made by this batch.
    myLookupCount++;
    // Unlike the deep batch, this passes the bound texture object to the lookup.
    myTextureName = SpriteQuad::lookUpFrame(getTextureManager(), myName, fProgress, bProgressIsFrame, pTexture,
                                            myFrameWidth, myFrameHeight, myFrameCoords, myBlendMode);
    myCachedProgress = fProgress;
}

void CachedSequence::ensureCapacity(int iTriangles)
{
    SpriteQuad::ensureVertexCapacity(myVertices, myCapacity, myTriangleCount, iTriangles);
}

void CachedSequence::addSprite(float fX, float fY, float fOpacity, float fRotation, float fScale, float fProgress,
                               bool bPremultiply, bool bPassOn)
{
    addSprite(fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, bPassOn, nullptr, false, nullptr);
}

void CachedSequence::addSprite(float fX, float fY, float fOpacity, float fRotation, float fScaleX, float fScaleY,
                               float fProgress, bool bPremultiply, bool bPassOn, const VeltoCore::SUVSet* pCoords,
                               bool bProgressIsFrame, const SExtraSeqDrawInfo* pExtra)
{
    ensureBindingCurrent();
    SpriteQuad::touchTexture(myTexture);
    float fP = fProgress;
    if(bProgressIsFrame && fP < 0.0f)
        fP = 0.0f;
    // Six more vertices are reserved before any split; each band's recursion reserves again.
    ensureCapacity(myTriangleCount + 2);
    if(SpriteQuad::isFrameStale(myTextureName, fP, myCachedProgress))
        initCachedTexParms(fP, bProgressIsFrame, myTexture);
    const VeltoCore::SUVSet& rCoords = pCoords ? *pCoords : myFrameCoords;

    float fW = 0.0f;
    float fH = 0.0f;
    SpriteQuad::sizeSprite(myFrameWidth, myFrameHeight, fScaleX, fScaleY, pExtra, fW, fH);
    // With fH = 100 and a split of 0.4, the top band (40 tall) is centred at fY - 30 and the
    // bottom band (60 tall) at fY + 20, so they meet at fY - 10. Split sprites with custom corners
    // queue nothing.
    if(pExtra && pExtra->mySplitFraction > 0.0f && pExtra->mySplitFraction < 1.0f)
    {
        if(pExtra->myCustomCorners)
            return;
        float fSplit = pExtra->mySplitFraction;
        VeltoCore::SUVSet uvTop;
        VeltoCore::SUVSet uvBottom;
        SExtraSeqDrawInfo extraTop;
        SExtraSeqDrawInfo extraBottom;
        SpriteQuad::splitBands(rCoords, *pExtra, fSplit, false, uvTop, extraTop, uvBottom, extraBottom);
        addSprite(fX, fY - (fH - fH * fSplit) / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * fSplit, fP,
                  bPremultiply, bPassOn, &uvTop, bProgressIsFrame, &extraTop);
        addSprite(fX, fY + fH * fSplit / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * (1.0f - fSplit), fP,
                  bPremultiply, bPassOn, &uvBottom, bProgressIsFrame, &extraBottom);
        return;
    }

    unsigned char acColor[4];
    SpriteQuad::fillColor(acColor, fOpacity, bPremultiply, pExtra ? &pExtra->myColor : nullptr);

    // The batch joins the owner's queue only with its first sprite since the last flush or
    // clearQueued, so it is listed once per round.
    if(myTriangleCount == 0 && myOwner)
        myOwner->addSequenceToRender(this);

    bool bCustom = pExtra && pExtra->myCustomCorners;
    for(int i = 0; i < 4; i++)
    {
        if(bCustom)
        {
            // Custom corners are taken as given, without scaling by fW or fH.
            myCorners[i][0] = pExtra->myCornerOffsets[i][0];
            myCorners[i][1] = pExtra->myCornerOffsets[i][1];
        }
        else
        {
            myCorners[i][0] = SpriteBatchTables::g_pCacheVerts[i][0] * fW;
            myCorners[i][1] = SpriteBatchTables::g_pCacheVerts[i][1] * fH;
        }
    }
    // The skew moves only corners 0 and 1, the top edge, by mySkew * fW.
    if(pExtra && pExtra->mySkew != 0.0f)
        SpriteQuad::shiftCorners(myCorners, 0, 1, pExtra->mySkew * fW);
    // The angle is wrapped into range with one fmod by the table reader, so
    // no angle can loop.
    if(fRotation != 0.0f)
        SpriteQuad::turnCorners(myCorners, 0, 1, -fRotation);
    SpriteQuad::moveCorners(myCorners, fX, fY);

    float afUV[4][2];
    SpriteQuad::fillCoords(rCoords, false, bCustom ? pExtra->myCornerCoords : nullptr, afUV);
    // The start of this quad is kept so that the owner can be handed its six vertices once they
    // are written.
    SVertexInfo* pFirst = myVertices.get() + static_cast<ptrdiff_t>(myTriangleCount) * 3;
    SVertexInfo* pVertex = pFirst;
    for(int iCorner : SpriteQuad::g_aiCornerOrder)
    {
        pVertex->x = myCorners[iCorner][0];
        pVertex->y = myCorners[iCorner][1];
        pVertex->u = afUV[iCorner][0];
        pVertex->v = afUV[iCorner][1];
        std::copy(acColor, acColor + 4, pVertex->color);
        pVertex++;
    }
    myTriangleCount += 2;
    // DrawingCache copies these six vertices into its own stream, possibly remapped onto an atlas
    // page, so the pointer need not outlive the call.
    if(myOwner)
        myOwner->onSpriteQueued(this, pFirst);
}

void CachedSequence::flush()
{
    // An empty batch binds no state and draws nothing.
    if(myTriangleCount < 1)
        return;
    SpriteQuad::prepareDraw(myOwner, myBlendMode, myTextureName);
    const unsigned char* pBase = reinterpret_cast<const unsigned char*>(myVertices.get());
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, sizeof(SVertexInfo), pBase + offsetof(SVertexInfo, x));
    OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, sizeof(SVertexInfo), pBase + offsetof(SVertexInfo, u));
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SVertexInfo),
                                        pBase + offsetof(SVertexInfo, color));
    // All queued quads go out in one draw call, two triangles per sprite.
    glDrawArrays(GL_TRIANGLES, 0, myTriangleCount * 3);
    myTriangleCount = 0;
}

void CachedSequence::clearQueued()
{
    // Drops the queued quads without drawing them; the next addSprite registers the batch with the
    // owner again.
    myTriangleCount = 0;
}

void CachedSequence::onTimerTick(int64_t /*iTick*/)
{
    // Only unloadable textures that report shouldUnload are handed to the owner, which unloads
    // them by name.
    if(myTexture && myIsUnloadable && myTexture->shouldUnload() && myOwner)
        myOwner->unloadTexture(myName.c_str());
}

} // namespace VeltoUI
