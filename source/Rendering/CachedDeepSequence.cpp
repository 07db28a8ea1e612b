// The deep sprite batch: sprites with depth, flat or on a tilted ground plane,
// drawn one by one (or in runs) by the drawing cache's depth-sorted pass.

#include "Rendering/CachedDeepSequence.h"

#include "Rendering/IDrawingCache.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/BasicMath.h"
#include "VeltoCore/ScreenDensity.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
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

namespace
{
unsigned char deepSpriteByte(float fValue)
{
    if(!(fValue > 0.0f))
        return 0;
    if(fValue >= 255.0f)
        return 255;
    return static_cast<unsigned char>(fValue);
}
} // namespace

int CachedDeepSequence::thePerspCallCount = 0;

CachedDeepSequence::CachedDeepSequence(IDrawingCache* pOwner, bool bPerspective)
    : myOwner(pOwner), myIsPerspective(bPerspective)
{
    thePerspCallCount = 0;
}

CachedDeepSequence::~CachedDeepSequence() = default;

void CachedDeepSequence::setAnimType(const char* pcsName)
{
    myName = pcsName ? pcsName : "";
    TextureManager* pTextures = getTextureManager();
    if(!pTextures)
        return;
    myRenderStage = pTextures->getTextureRenderStage(myName.c_str());
    myIsUnloadable = pTextures->getIsTextureUnloadable(myName.c_str());
    myDisableAlphaTest = pTextures->getDisableAlphaTest(myName.c_str());
    myForceAlphaTest = pTextures->getForceAlphaTest(myName.c_str());
    myTexture = pTextures->getTexture(myName.c_str());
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
        std::string strName = myName;
        setAnimType(strName.c_str());
        resetCache();
    }
}

void CachedDeepSequence::resetCache()
{
    myTextureName = 0;
    myCachedProgress = -2.0f;
}

void CachedDeepSequence::initCachedTexParms(float fProgress, bool bProgressIsFrame)
{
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
                                                   myFrameHeight, myFrameCoords, myBlendMode);
    else
        myTextureName = pTextures->getTextureIndexFromProgress(myName.c_str(), fProgress, myFrameWidth, myFrameHeight,
                                                               myFrameCoords, myBlendMode);
    myCachedProgress = fProgress;
}

void CachedDeepSequence::ensureCapacity(int iTriangles)
{
    if(myCapacity >= iTriangles * 3)
        return;
    int iNewCapacity = std::max(2 * myTriangleCount, iTriangles) * 3;
    std::unique_ptr<SDeepSpriteVertex[]> pNew(new SDeepSpriteVertex[static_cast<size_t>(iNewCapacity)]);
    if(myVertices)
        std::copy(myVertices.get(), myVertices.get() + myCapacity, pNew.get());
    myVertices = std::move(pNew);
    myCapacity = iNewCapacity;
}

void CachedDeepSequence::addSprite(float fX, float fY, float fOpacity, float fRotation, float fScale, float fProgress,
                                   bool bPremultiply, bool bPassOn, float fZ)
{
    addSprite(fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, bPassOn, nullptr, false, nullptr,
              fZ, 0.0f, 0.0f);
}

void CachedDeepSequence::addSprite(float fX, float fY, float fOpacity, float fRotation, float fScaleX, float fScaleY,
                                   float fProgress, bool bPremultiply, bool bPassOn, const VeltoCore::SUVSet* pCoords,
                                   bool bProgressIsFrame, const SExtraSeqDrawInfo3D* pExtra, float fZ, float fLift,
                                   float fDepthBias)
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
        initCachedTexParms(fP, bProgressIsFrame);
    const VeltoCore::SUVSet& rCoords = pCoords ? *pCoords : myFrameCoords;
    float fW = static_cast<float>(myFrameWidth);
    float fH = static_cast<float>(myFrameHeight);
    if(fScaleX != 1.0f || fScaleY != 1.0f)
    {
        fW *= fScaleX;
        fH *= fScaleY;
    }

    float fWorkY = myIsPerspective ? -fY : fY;
    if(fZ == ZFromY)
        fZ = myIsPerspective ? -fY / -10.0f : fY;
    float fDepthOffset = 0.0f;
    if(myIsPerspective)
    {
        if(pExtra && pExtra->myIsUpright)
            fDepthOffset = 0.005f * static_cast<float>(myDepthCounter++);
        else
            fWorkY -= 0.005f * static_cast<float>(thePerspCallCount++);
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
            VeltoCore::SUVSet uvFirst = rCoords;
            uvFirst.bottom = rCoords.top + fCoordHeight * fSplit;
            VeltoCore::SUVSet uvSecond = rCoords;
            SExtraSeqDrawInfo3D extraFirst = *pExtra;
            extraFirst.mySplitFraction = 1.0f;
            SExtraSeqDrawInfo3D extraSecond = *pExtra;
            extraSecond.mySplitFraction = 0.0f;
            extraSecond.mySkew = 0.0f;
            // A height override is the whole sprite's: each band takes its share.
            if(pExtra->myHeightOverride > 0.0f)
            {
                extraFirst.myHeightOverride = pExtra->myHeightOverride * fSplit;
                extraSecond.myHeightOverride = pExtra->myHeightOverride * (1.0f - fSplit);
            }
            if(myIsPerspective)
            {
                uvSecond.top = rCoords.top + fCoordHeight * fSplit;
                addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY * fSplit, fP, bPremultiply, bPassOn, &uvFirst,
                          bProgressIsFrame, &extraFirst, fZ, fLift + fH - fH * fSplit, fDepthBias);
                addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY * (1.0f - fSplit), fP, bPremultiply, bPassOn,
                          &uvSecond, bProgressIsFrame, &extraSecond, fZ, fLift, fDepthBias);
            }
            else
            {
                uvSecond.top = rCoords.bottom - fCoordHeight * (1.0f - fSplit);
                addSprite(fX, fY - (fH - fH * fSplit) / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * fSplit, fP,
                          bPremultiply, bPassOn, &uvFirst, bProgressIsFrame, &extraFirst, fZ, fLift, fDepthBias);
                addSprite(fX, fY + fH * fSplit / 2.0f, fOpacity, fRotation, fScaleX, fScaleY * (1.0f - fSplit), fP,
                          bPremultiply, bPassOn, &uvSecond, bProgressIsFrame, &extraSecond, fZ, fLift, fDepthBias);
            }
            return;
        }
    }

    unsigned char acColor[4];
    acColor[3] = deepSpriteByte(fOpacity * 255.0f);
    if(!pExtra)
    {
        unsigned char cGrey = bPremultiply ? acColor[3] : 255;
        acColor[0] = acColor[1] = acColor[2] = cGrey;
    }
    else
    {
        float fM = bPremultiply ? 255.0f * fOpacity : 255.0f;
        acColor[0] = deepSpriteByte(pExtra->myColor.r * fM);
        acColor[1] = deepSpriteByte(pExtra->myColor.g * fM);
        acColor[2] = deepSpriteByte(pExtra->myColor.b * fM);
    }

    float fKey = myIsPerspective ? -fWorkY : fZ;
    if(myOwner)
        myOwner->addDeepSequenceToRender(this, myIsPerspective, fKey, myTriangleCount * 3, fDepthBias,
                                         pExtra ? pExtra->myAfterSequence : nullptr);

    bool bCustom = pExtra && pExtra->myCustomCorners;
    float fSkew = pExtra ? pExtra->mySkew : 0.0f;
    float fSecond = pExtra ? pExtra->mySecondRotation : 0.0f;
    if(bCustom)
    {
        for(int i = 0; i < 4; i++)
            std::copy(pExtra->myCornerOffsets[i], pExtra->myCornerOffsets[i] + 3, svTempVec[i]);
        if(fSkew != 0.0f)
        {
            svTempVec[0][0] += fSkew * fW;
            svTempVec[1][0] += fSkew * fW;
        }
        if(fRotation != 0.0f)
        {
            float fSin = VeltoCore::BasicMath::sinDeg(-fRotation);
            float fCos = VeltoCore::BasicMath::cosDeg(-fRotation);
            for(auto& rCorner : svTempVec)
            {
                float fCx = rCorner[0];
                float fCy = rCorner[1];
                rCorner[0] = fCx * fCos - fCy * fSin;
                rCorner[1] = fCx * fSin + fCy * fCos;
            }
        }
        for(auto& rCorner : svTempVec)
        {
            rCorner[0] += fX;
            rCorner[1] += fWorkY;
        }
    }
    else if(!myIsPerspective)
    {
        for(int i = 0; i < 4; i++)
        {
            svTempVec[i][0] = DeepSpriteBatchTables::g_pCacheVerts[i][0] * fW;
            svTempVec[i][1] = DeepSpriteBatchTables::g_pCacheVerts[i][1] * fH;
            svTempVec[i][2] = 0.0f;
        }
        if(fSkew != 0.0f)
        {
            svTempVec[0][0] += fSkew * fW;
            svTempVec[1][0] += fSkew * fW;
        }
        if(fRotation != 0.0f)
        {
            float fSin = VeltoCore::BasicMath::sinDeg(-fRotation);
            float fCos = VeltoCore::BasicMath::cosDeg(-fRotation);
            for(auto& rCorner : svTempVec)
            {
                float fCx = rCorner[0];
                float fCy = rCorner[1];
                rCorner[0] = fCx * fCos - fCy * fSin;
                rCorner[1] = fCx * fSin + fCy * fCos;
            }
        }
        if(fSecond != 0.0f)
        {
            float fSin = VeltoCore::BasicMath::sinDeg(-fSecond);
            float fCos = VeltoCore::BasicMath::cosDeg(-fSecond);
            float fPivotX = fW != 0.0f ? pExtra->myPivotX / fW : 0.0f;
            float fPivotZ = fH != 0.0f ? pExtra->myPivotY / fH : 0.0f;
            for(auto& rCorner : svTempVec)
            {
                float fDx = rCorner[0] - fPivotX;
                float fDz = rCorner[2] - fPivotZ;
                rCorner[0] = fDx * fCos - fDz * fSin + fPivotX;
                rCorner[2] = fDz * fCos + fDx * fSin + fPivotZ;
            }
        }
        for(auto& rCorner : svTempVec)
        {
            rCorner[0] += fX;
            rCorner[1] += fWorkY;
        }
    }
    else
    {
        for(int i = 0; i < 4; i++)
        {
            svTempVec[i][0] = DeepSpriteBatchTables::g_pPerspCacheVerts[i][0] * fW;
            svTempVec[i][1] = DeepSpriteBatchTables::g_pPerspCacheVerts[i][1];
            svTempVec[i][2] = DeepSpriteBatchTables::g_pPerspCacheVerts[i][2] * fH;
        }
        if(fSkew != 0.0f)
        {
            svTempVec[2][0] += fSkew * fW;
            svTempVec[3][0] += fSkew * fW;
        }
        if(fRotation != 0.0f)
        {
            float fSin = VeltoCore::BasicMath::sinDeg(fRotation);
            float fCos = VeltoCore::BasicMath::cosDeg(fRotation);
            for(auto& rCorner : svTempVec)
            {
                float fCx = rCorner[0];
                float fCz = rCorner[2];
                rCorner[0] = fCx * fCos - fCz * fSin;
                rCorner[2] = fCz * fCos + fCx * fSin;
            }
        }
        float fOffsetX = pExtra ? pExtra->myOffsetX : 0.0f;
        float fOffsetY = pExtra ? pExtra->myOffsetY : 0.0f;
        float fOffsetZ = pExtra ? pExtra->myOffsetZ : 0.0f;
        for(auto& rCorner : svTempVec)
        {
            rCorner[0] += fOffsetX;
            rCorner[1] = fOffsetY;
            rCorner[2] += fLift + fH / 2.0f + fOffsetZ;
        }
        if(fSecond != 0.0f)
        {
            float fSin = VeltoCore::BasicMath::sinDeg(-fSecond);
            float fCos = VeltoCore::BasicMath::cosDeg(-fSecond);
            float fPivotX = fW != 0.0f ? pExtra->myPivotX / fW : 0.0f;
            float fPivotY = fH != 0.0f ? pExtra->myPivotY / fH : 0.0f;
            for(auto& rCorner : svTempVec)
            {
                float fDx = rCorner[0] - fPivotX;
                float fDy = rCorner[1] - fPivotY;
                rCorner[0] = fDx * fCos - fDy * fSin + fPivotX;
                rCorner[1] = fDx * fSin + fDy * fCos + fPivotY;
            }
        }
        bool bUpright = pExtra && pExtra->myIsUpright;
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
            if(bUpright)
                rCorner[1] -= fH / 2.0f;
            rCorner[1] = rCorner[1] - fLiftY + fWorkY;
            rCorner[2] = rCorner[2] - fBackZ + fDepthOffset;
            rCorner[0] += fX;
        }
    }

    static constexpr int s_aiDeepCornerOrder[6] = { 0, 1, 2, 1, 2, 3 };
    float afUV[4][2];
    if(myIsPerspective)
    {
        // Flipped vertically: the ground plane's far edge shows the image's bottom.
        float afFlipped[4][2] = { { rCoords.left, rCoords.bottom },
                                  { rCoords.right, rCoords.bottom },
                                  { rCoords.left, rCoords.top },
                                  { rCoords.right, rCoords.top } };
        std::copy(&afFlipped[0][0], &afFlipped[0][0] + 8, &afUV[0][0]);
    }
    else
    {
        float afStraight[4][2] = { { rCoords.left, rCoords.top },
                                   { rCoords.right, rCoords.top },
                                   { rCoords.left, rCoords.bottom },
                                   { rCoords.right, rCoords.bottom } };
        std::copy(&afStraight[0][0], &afStraight[0][0] + 8, &afUV[0][0]);
    }
    SDeepSpriteVertex* pVertex = myVertices.get() + static_cast<ptrdiff_t>(myTriangleCount) * 3;
    for(int iCorner : s_aiDeepCornerOrder)
    {
        pVertex->x = svTempVec[iCorner][0];
        pVertex->y = svTempVec[iCorner][1];
        pVertex->z = svTempVec[iCorner][2];
        pVertex->u = bCustom ? pExtra->myCornerCoords[iCorner][0] : afUV[iCorner][0];
        pVertex->v = bCustom ? pExtra->myCornerCoords[iCorner][1] : afUV[iCorner][1];
        std::copy(acColor, acColor + 4, pVertex->myColor);
        pVertex++;
    }
    myTriangleCount += 2;
}

void CachedDeepSequence::drawVertices(int iFirst, int iCount)
{
    if(iFirst < 0 || iCount < 1 || static_cast<long long>(iFirst) + iCount > myCapacity)
        return;
    IWindowBase* pWindow = myOwner ? myOwner->getWindow() : nullptr;
    if(pWindow && pWindow->getBlendMode() != myBlendMode)
        pWindow->setBlendMode(myBlendMode);
    glBindTexture(GL_TEXTURE_2D, myTextureName);
    const unsigned char* pBase = reinterpret_cast<const unsigned char*>(myVertices.get());
    constexpr int iStride = sizeof(SDeepSpriteVertex);
    OpenGLStateCleaner::setVertexPointer(3, GL_FLOAT, iStride, pBase + offsetof(SDeepSpriteVertex, x));
    OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, iStride, pBase + offsetof(SDeepSpriteVertex, u));
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, iStride, pBase + offsetof(SDeepSpriteVertex, myColor));
    glDrawArrays(GL_TRIANGLES, iFirst, iCount);
}

void CachedDeepSequence::flush(int iFirstVertex)
{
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
    drawVertices(iFirstVertex, iLastVertex - iFirstVertex + 6);
    myTriangleCount = 0;
    myDepthCounter = 0;
    thePerspCallCount = 0;
}

void CachedDeepSequence::onTimerTick(int64_t /*iTick*/)
{
    if(myTexture && myIsUnloadable && myTexture->shouldUnload() && myOwner)
        myOwner->unloadTexture(myName.c_str());
}

} // namespace VeltoUI
