// The sprite batch of one texture: building sprite quads and drawing them.

#include "Rendering/CachedSequence.h"

#include "Rendering/IDrawingCache.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/BasicMath.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace VeltoUI
{

namespace SpriteBatchTables
{
// The unit quad: top-left, top-right, bottom-left, bottom-right.
constexpr float g_pCacheVerts[4][2] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { -0.5f, 0.5f }, { 0.5f, 0.5f } };
} // namespace SpriteBatchTables

namespace
{
// A computed colour value as a byte, truncated toward zero; values outside
// 0..255 (an opacity above 1, a tint above 1) are clamped, not wrapped.
unsigned char spriteBatchByte(float fValue)
{
    if(!(fValue > 0.0f))
        return 0;
    if(fValue >= 255.0f)
        return 255;
    return static_cast<unsigned char>(fValue);
}
} // namespace

CachedSequence::CachedSequence(IDrawingCache* pOwner) : myOwner(pOwner) {}

CachedSequence::~CachedSequence() = default;

void CachedSequence::setAnimType(const char* pcsName)
{
    myName = pcsName ? pcsName : "";
    TextureManager* pTextures = getTextureManager();
    if(!pTextures)
        return;
    myRenderStage = pTextures->getTextureRenderStage(myName.c_str());
    myIsUnloadable = pTextures->getIsTextureUnloadable(myName.c_str());
    myTexture = pTextures->getTexture(myName.c_str());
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
        std::string strName = myName;
        setAnimType(strName.c_str());
        resetCache();
    }
}

void CachedSequence::resetCache()
{
    myTextureName = 0;
    myCachedProgress = -2.0f;
}

void CachedSequence::initCachedTexParms(float fProgress, bool bProgressIsFrame, TextureAnimSequence* pTexture)
{
    myLookupCount++;
    TextureManager* pTextures = getTextureManager();
    if(!pTextures)
    {
        myFrameWidth = 16;
        myFrameHeight = 16;
        myTextureName = 0;
        myBlendMode = BlendModeNormal;
    }
    else if(bProgressIsFrame)
        myTextureName = pTextures->getTextureIndex(myName.c_str(), static_cast<int>(fProgress), myFrameWidth,
                                                   myFrameHeight, myFrameCoords, myBlendMode, pTexture);
    else
        myTextureName = pTextures->getTextureIndexFromProgress(myName.c_str(), fProgress, myFrameWidth, myFrameHeight,
                                                               myFrameCoords, myBlendMode, pTexture);
    myCachedProgress = fProgress;
}

void CachedSequence::ensureCapacity(int iTriangles)
{
    if(myCapacity >= iTriangles * 3)
        return;
    int iNewCapacity = std::max(2 * myTriangleCount, iTriangles) * 3;
    std::unique_ptr<SVertexInfo[]> pNew(new SVertexInfo[static_cast<size_t>(iNewCapacity)]);
    if(myVertices)
        std::copy(myVertices.get(), myVertices.get() + myCapacity, pNew.get());
    myVertices = std::move(pNew);
    myCapacity = iNewCapacity;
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
    if(myTexture)
    {
        myTexture->ensureLoaded();
        myTexture->markUsed();
    }
    float fP = fProgress;
    if(bProgressIsFrame && fP < 0.0f)
        fP = 0.0f;
    ensureCapacity(myTriangleCount + 2);
    if(myTextureName == 0 ||
       std::fabs(static_cast<double>(fP) - static_cast<double>(myCachedProgress)) > 0.000001)
        initCachedTexParms(fP, bProgressIsFrame, myTexture);
    const VeltoCore::SUVSet& rCoords = pCoords ? *pCoords : myFrameCoords;

    float fW = static_cast<float>(myFrameWidth);
    float fH = static_cast<float>(myFrameHeight);
    if(fScaleX != 1.0f || fScaleY != 1.0f)
    {
        fW *= fScaleX;
        fH *= fScaleY;
    }

    if(pExtra)
    {
        if(pExtra->myWidthOverride > 0.0f)
            fW = pExtra->myWidthOverride;
        if(pExtra->myHeightOverride > 0.0f)
            fH = pExtra->myHeightOverride;
        float fSplit = pExtra->mySplitFraction;
        if(fSplit > 0.0f && fSplit < 1.0f)
        {
            if(pExtra->myCustomCorners)
                return;
            float fCoordHeight = rCoords.bottom - rCoords.top;
            VeltoCore::SUVSet uvTop = rCoords;
            uvTop.bottom = rCoords.top + fCoordHeight * fSplit;
            SExtraSeqDrawInfo extraTop = *pExtra;
            extraTop.mySplitFraction = 1.0f;
            VeltoCore::SUVSet uvBottom = rCoords;
            uvBottom.top = rCoords.bottom - fCoordHeight * (1.0f - fSplit);
            SExtraSeqDrawInfo extraBottom = *pExtra;
            extraBottom.mySplitFraction = 0.0f;
            extraBottom.mySkew = 0.0f;
            // A height override is the whole sprite's height: each band
            // takes its share of it.
            if(pExtra->myHeightOverride > 0.0f)
            {
                extraTop.myHeightOverride = pExtra->myHeightOverride * fSplit;
                extraBottom.myHeightOverride = pExtra->myHeightOverride * (1.0f - fSplit);
            }
            addSprite(fX, fY - (fH - fH * fSplit) / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * fSplit, fP,
                      bPremultiply, bPassOn, &uvTop, bProgressIsFrame, &extraTop);
            addSprite(fX, fY + fH * fSplit / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * (1.0f - fSplit), fP,
                      bPremultiply, bPassOn, &uvBottom, bProgressIsFrame, &extraBottom);
            return;
        }
    }

    unsigned char acColor[4];
    acColor[3] = spriteBatchByte(fOpacity * 255.0f);
    if(!pExtra)
    {
        unsigned char cGrey = bPremultiply ? acColor[3] : 255;
        acColor[0] = acColor[1] = acColor[2] = cGrey;
    }
    else
    {
        float fM = bPremultiply ? 255.0f * fOpacity : 255.0f;
        acColor[0] = spriteBatchByte(pExtra->myColor.r * fM);
        acColor[1] = spriteBatchByte(pExtra->myColor.g * fM);
        acColor[2] = spriteBatchByte(pExtra->myColor.b * fM);
    }

    if(myTriangleCount == 0 && myOwner)
        myOwner->addSequenceToRender(this);

    bool bCustom = pExtra && pExtra->myCustomCorners;
    for(int i = 0; i < 4; i++)
    {
        if(bCustom)
        {
            myCorners[i][0] = pExtra->myCornerOffsets[i][0];
            myCorners[i][1] = pExtra->myCornerOffsets[i][1];
        }
        else
        {
            myCorners[i][0] = SpriteBatchTables::g_pCacheVerts[i][0] * fW;
            myCorners[i][1] = SpriteBatchTables::g_pCacheVerts[i][1] * fH;
        }
    }
    if(pExtra && pExtra->mySkew != 0.0f)
    {
        myCorners[0][0] += pExtra->mySkew * fW;
        myCorners[1][0] += pExtra->mySkew * fW;
    }
    if(fRotation != 0.0f)
    {
        // The angle is wrapped into range with one fmod by the table reader,
        // so no angle can loop.
        float fSin = VeltoCore::BasicMath::sinDeg(-fRotation);
        float fCos = VeltoCore::BasicMath::cosDeg(-fRotation);
        for(auto& rCorner : myCorners)
        {
            float fCx = rCorner[0];
            float fCy = rCorner[1];
            rCorner[0] = fCx * fCos - fCy * fSin;
            rCorner[1] = fCx * fSin + fCy * fCos;
        }
    }
    for(auto& rCorner : myCorners)
    {
        rCorner[0] += fX;
        rCorner[1] += fY;
    }

    // Two triangles: top-left, top-right, bottom-left, then top-right,
    // bottom-left, bottom-right.
    static constexpr int s_aiCornerOrder[6] = { 0, 1, 2, 1, 2, 3 };
    float afUV[4][2] = { { rCoords.left, rCoords.top },
                         { rCoords.right, rCoords.top },
                         { rCoords.left, rCoords.bottom },
                         { rCoords.right, rCoords.bottom } };
    SVertexInfo* pVertex = myVertices.get() + static_cast<ptrdiff_t>(myTriangleCount) * 3;
    for(int iCorner : s_aiCornerOrder)
    {
        pVertex->x = myCorners[iCorner][0];
        pVertex->y = myCorners[iCorner][1];
        if(bCustom)
        {
            pVertex->u = pExtra->myCornerCoords[iCorner][0];
            pVertex->v = pExtra->myCornerCoords[iCorner][1];
        }
        else
        {
            pVertex->u = afUV[iCorner][0];
            pVertex->v = afUV[iCorner][1];
        }
        std::copy(acColor, acColor + 4, pVertex->color);
        pVertex++;
    }
    myTriangleCount += 2;
}

void CachedSequence::flush()
{
    if(myTriangleCount < 1)
        return;
    IWindowBase* pWindow = myOwner ? myOwner->getWindow() : nullptr;
    if(pWindow && pWindow->getBlendMode() != myBlendMode)
        pWindow->setBlendMode(myBlendMode);
    glBindTexture(GL_TEXTURE_2D, myTextureName);
    const unsigned char* pBase = reinterpret_cast<const unsigned char*>(myVertices.get());
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, sizeof(SVertexInfo), pBase + offsetof(SVertexInfo, x));
    OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, sizeof(SVertexInfo), pBase + offsetof(SVertexInfo, u));
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SVertexInfo),
                                        pBase + offsetof(SVertexInfo, color));
    glDrawArrays(GL_TRIANGLES, 0, myTriangleCount * 3);
    myTriangleCount = 0;
}

void CachedSequence::onTimerTick(int64_t /*iTick*/)
{
    if(myTexture && myIsUnloadable && myTexture->shouldUnload() && myOwner)
        myOwner->unloadTexture(myName.c_str());
}

} // namespace VeltoUI
