#pragma once
// The pieces of sprite building that the flat sprite batch (CachedSequence)
// and the deep one (CachedDeepSequence) have in common: the frame lookup,
// the draw set-up, vertex array growth, size overrides, the split into two
// bands, colours, texture coordinates and the turning of quad corners.
// Corner arrays are four corners (top-left, top-right, bottom-left,
// bottom-right) of two or three coordinates.

#include "Basic/SVertexInfo.h"
#include "Rendering/BlendModeType.h"
#include "Rendering/IDrawingCache.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/BasicMath.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TColor.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

namespace VeltoUI
{
namespace SpriteQuad
{

// Two triangles: top-left, top-right, bottom-left, then top-right,
// bottom-left, bottom-right.
inline constexpr int g_aiCornerOrder[6] = { 0, 1, 2, 1, 2, 3 };

// Marks the batch's texture used (loading it first) before a sprite is queued.
inline void touchTexture(TextureAnimSequence* pTexture)
{
    if(!pTexture)
        return;
    pTexture->ensureLoaded();
    pTexture->markUsed();
}

// Whether the cached frame cannot serve a sprite at fProgress: nothing is
// cached, or the progress moved by more than 0.000001.
inline bool isFrameStale(unsigned int iTextureName, float fProgress, float fCachedProgress)
{
    return iTextureName == 0 ||
           std::fabs(static_cast<double>(fProgress) - static_cast<double>(fCachedProgress)) > 0.000001;
}

// Looks the frame of the named texture up (by index when bProgressIsFrame,
// else by progress) and returns its texture. Without a texture manager the
// frame is 16 x 16 pixels, texture 0, normal blending.
inline unsigned int lookUpFrame(TextureManager* pTextures, const std::string& strName, float fProgress,
                                bool bProgressIsFrame, TextureAnimSequence* pTexture, int& rWidth, int& rHeight,
                                VeltoCore::SUVSet& rCoords, BlendModeType& rBlendMode)
{
    if(!pTextures)
    {
        rWidth = 16;
        rHeight = 16;
        rBlendMode = BlendModeNormal;
        return 0;
    }
    if(bProgressIsFrame)
        return pTextures->getTextureIndex(strName.c_str(), VeltoCore::CheckedNumber::toInt(fProgress, VeltoCore::g_limFrameNumber), rWidth, rHeight, rCoords,
                                          rBlendMode, pTexture);
    return pTextures->getTextureIndexFromProgress(strName.c_str(), fProgress, rWidth, rHeight, rCoords, rBlendMode,
                                                  pTexture);
}

// Before a batch draws: the owner's window takes the frame's blend mode
// (when it has another) and the frame's texture is bound.
inline void prepareDraw(IDrawingCache* pOwner, BlendModeType eBlendMode, unsigned int iTextureName)
{
    IWindowBase* pWindow = pOwner ? pOwner->getWindow() : nullptr;
    if(pWindow && pWindow->getBlendMode() != eBlendMode)
        pWindow->setBlendMode(eBlendMode);
    glBindTexture(GL_TEXTURE_2D, iTextureName);
}

// Room for iTriangles triangles: a smaller array is replaced by one of
// max(2 x iTriangleCount, iTriangles) triangles, the old vertices kept.
template<typename TVertex>
void ensureVertexCapacity(std::unique_ptr<TVertex[]>& rVertices, int& rCapacity, int iTriangleCount, int iTriangles)
{
    if(rCapacity >= iTriangles * 3)
        return;
    int iNewCapacity = std::max(2 * iTriangleCount, iTriangles) * 3;
    std::unique_ptr<TVertex[]> pNew(new TVertex[static_cast<size_t>(iNewCapacity)]);
    if(rVertices)
        std::copy(rVertices.get(), rVertices.get() + rCapacity, pNew.get());
    rVertices = std::move(pNew);
    rCapacity = iNewCapacity;
}

// The frame size scaled, then replaced by the extra record's overrides.
template<typename TExtra>
void sizeSprite(int iFrameWidth, int iFrameHeight, float fScaleX, float fScaleY, const TExtra* pExtra, float& rWidth,
                float& rHeight)
{
    rWidth = static_cast<float>(iFrameWidth);
    rHeight = static_cast<float>(iFrameHeight);
    if(fScaleX != 1.0f || fScaleY != 1.0f)
    {
        rWidth *= fScaleX;
        rHeight *= fScaleY;
    }
    if(!pExtra)
        return;
    if(pExtra->myWidthOverride > 0.0f)
        rWidth = pExtra->myWidthOverride;
    if(pExtra->myHeightOverride > 0.0f)
        rHeight = pExtra->myHeightOverride;
}

// The two bands of a sprite split at fSplit of its height: the first (top)
// band keeps the skew, the second drops it; a height override is shared in
// proportion. The second band's coordinates start where the first's end
// (bSecondFromTop) or are measured up from the bottom edge.
template<typename TExtra>
void splitBands(const VeltoCore::SUVSet& rCoords, const TExtra& rExtra, float fSplit, bool bSecondFromTop,
                VeltoCore::SUVSet& rFirstCoords, TExtra& rFirstExtra, VeltoCore::SUVSet& rSecondCoords,
                TExtra& rSecondExtra)
{
    float fCoordHeight = rCoords.bottom - rCoords.top;
    rFirstCoords = rCoords;
    rFirstCoords.bottom = rCoords.top + fCoordHeight * fSplit;
    rSecondCoords = rCoords;
    rSecondCoords.top =
        bSecondFromTop ? rCoords.top + fCoordHeight * fSplit : rCoords.bottom - fCoordHeight * (1.0f - fSplit);
    rFirstExtra = rExtra;
    rFirstExtra.mySplitFraction = 1.0f;
    rSecondExtra = rExtra;
    rSecondExtra.mySplitFraction = 0.0f;
    rSecondExtra.mySkew = 0.0f;
    if(rExtra.myHeightOverride > 0.0f)
    {
        rFirstExtra.myHeightOverride = rExtra.myHeightOverride * fSplit;
        rSecondExtra.myHeightOverride = rExtra.myHeightOverride * (1.0f - fSplit);
    }
}

// Red, green, blue and alpha of a sprite: white, or the tint, with the
// opacity as alpha and multiplied into the colour when bPremultiply (an
// opacity or tint above 1 clamps, SVertexInfo::toColorByte).
inline void fillColor(unsigned char (&acColor)[4], float fOpacity, bool bPremultiply,
                      const VeltoCore::TColor<float, 1>* pTint)
{
    acColor[3] = SVertexInfo::toColorByte(fOpacity * 255.0f);
    if(!pTint)
    {
        unsigned char cGrey = bPremultiply ? acColor[3] : 255;
        acColor[0] = acColor[1] = acColor[2] = cGrey;
        return;
    }
    float fM = bPremultiply ? 255.0f * fOpacity : 255.0f;
    acColor[0] = SVertexInfo::toColorByte(pTint->r * fM);
    acColor[1] = SVertexInfo::toColorByte(pTint->g * fM);
    acColor[2] = SVertexInfo::toColorByte(pTint->b * fM);
}

// The texture coordinates of the four corners: the custom ones when given,
// else the frame's, upside down when bFlipped.
inline void fillCoords(const VeltoCore::SUVSet& rCoords, bool bFlipped, const float (*pCustom)[2],
                       float (&afUV)[4][2])
{
    for(int i = 0; i < 4; i++)
    {
        if(pCustom)
        {
            afUV[i][0] = pCustom[i][0];
            afUV[i][1] = pCustom[i][1];
            continue;
        }
        bool bTop = (i < 2) != bFlipped;
        afUV[i][0] = (i % 2 == 0) ? rCoords.left : rCoords.right;
        afUV[i][1] = bTop ? rCoords.top : rCoords.bottom;
    }
}

// Moves the two corners iFirst and iSecond right by fShift.
template<size_t N>
void shiftCorners(float (&aCorners)[4][N], int iFirst, int iSecond, float fShift)
{
    aCorners[iFirst][0] += fShift;
    aCorners[iSecond][0] += fShift;
}

// Turns the corners by fDegrees in the plane of two axes about a pivot
// (a' = a cos - b sin, b' = a sin + b cos, relative to the pivot).
template<size_t N>
void turnCorners(float (&aCorners)[4][N], int iAxisA, int iAxisB, float fDegrees, float fPivotA = 0.0f,
                 float fPivotB = 0.0f)
{
    float fSin = VeltoCore::BasicMath::sinDeg(fDegrees);
    float fCos = VeltoCore::BasicMath::cosDeg(fDegrees);
    for(auto& rCorner : aCorners)
    {
        float fA = rCorner[iAxisA] - fPivotA;
        float fB = rCorner[iAxisB] - fPivotB;
        rCorner[iAxisA] = fA * fCos - fB * fSin + fPivotA;
        rCorner[iAxisB] = fA * fSin + fB * fCos + fPivotB;
    }
}

// Moves every corner by (fX, fY).
template<size_t N>
void moveCorners(float (&aCorners)[4][N], float fX, float fY)
{
    for(auto& rCorner : aCorners)
    {
        rCorner[0] += fX;
        rCorner[1] += fY;
    }
}

} // namespace SpriteQuad
} // namespace VeltoUI
