// The drawing cache's vertex stream: runs of one state over vertices in
// submission order, and the solid shapes and raster letters laid into it.
//
// Sections: the vertex stream; shapes.

#include "Rendering/DrawingCache.h"

#include "DrawingCacheParts.h"
#include "Rendering/RenderUtils.h"
#include "VeltoCore/SGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace VeltoUI
{

// ---------------------------------------------------------------------------
// [SECTION] The vertex stream
// ---------------------------------------------------------------------------

void DrawingCache::notePending()
{
    g_pPendingCache = this;
}

void DrawingCache::onClipChanged()
{
    // An ordering point: stages never sort a sprite across a clip change.
    mySegment++;
    myClipIndex = -1;
    myIsClipStale = true;
    // Immediate drawing commits pending caches first: this one's commit
    // applies the clip in force for it.
    if(!myIsCommitting)
        notePending();
}

void DrawingCache::ensureVertexCapacity(int iCount)
{
    if(iCount <= myVertexCapacity)
        return;
    int iCapacity = std::max(iCount, std::max(1024, myVertexCapacity * 2));
    // SVertexInfo is trivially copyable: the block moves as bytes.
    void* pGrown = std::realloc(myVertices, static_cast<size_t>(iCapacity) * sizeof(SVertexInfo));
    if(!pGrown)
        throw std::bad_alloc();
    myVertices = static_cast<SVertexInfo*>(pGrown);
    myVertexCapacity = iCapacity;
}

DrawingCache::SDrawRun& DrawingCache::pushRun(unsigned int iTexture, BlendModeType eBlendMode, int iStage)
{
    iStage = std::clamp(iStage, 0, MaxRenderStage);
    if(myFirstStage < 0)
        myFirstStage = iStage;
    else if(iStage != myFirstStage)
        myHasMixedStages = true;
    if(myRuns.empty() && !myIsCommitting)
        notePending();
    if(myClipIndex < 0)
    {
        myClips.push_back(RenderUtils::getClipState());
        myClipIndex = static_cast<int>(myClips.size()) - 1;
    }
    SDrawRun& rRun = myRuns.emplace_back();
    rRun.myClip = myClipIndex;
    rRun.myTexture = iTexture;
    rRun.myBlendMode = eBlendMode;
    rRun.myStage = iStage;
    rRun.mySegment = mySegment;
    rRun.myFirst = myVertexCount;
    rRun.myCount = 0;
    rRun.myIsSolid = iTexture == SolidTexture;
    return rRun;
}

SVertexInfo* DrawingCache::appendVertices(unsigned int iTexture, BlendModeType eBlendMode, int iStage, int iCount)
{
    return appendPiece(iTexture, eBlendMode, iStage, iCount, false);
}

SVertexInfo* DrawingCache::appendPiece(unsigned int iTexture, BlendModeType eBlendMode, int iStage, int iCount, bool bSprite)
{
    // Stages order only sprites queued one after another: where sprites
    // and other pieces meet, a new stretch begins, so that a sprite of a low
    // stage never slips under a shape queued before it (nor one of a high
    // stage over a shape queued after it).
    if(bSprite != myIsSpriteStretch)
    {
        myIsSpriteStretch = bSprite;
        mySegment++;
    }
    ensureVertexCapacity(myVertexCount + iCount);
    SDrawRun* pRun = myRuns.empty() ? nullptr : &myRuns.back();
    // The plain path gives every piece a run (and a draw) of its own.
    if(!myIsBatching || !pRun || pRun->myIsDeepPass || pRun->myTexture != iTexture || pRun->myBlendMode != eBlendMode ||
       pRun->myStage != std::clamp(iStage, 0, MaxRenderStage) || pRun->mySegment != mySegment || pRun->myClip != myClipIndex)
        pRun = &pushRun(iTexture, eBlendMode, iStage);
    SVertexInfo* pOut = myVertices + myVertexCount;
    pRun->myCount += iCount;
    myVertexCount += iCount;
    return pOut;
}

void DrawingCache::appendQuad(unsigned int iTexture, BlendModeType eBlendMode, int iStage, const float (&afCorners)[4][2],
                              const float (&afCoords)[4][2], const uint8_t (&acColor)[4])
{
    SVertexInfo* pOut = appendVertices(iTexture, eBlendMode, iStage, 6);
    for(int iCorner : g_aiQuadOrder)
    {
        pOut->x = afCorners[iCorner][0];
        pOut->y = afCorners[iCorner][1];
        pOut->u = afCoords[iCorner][0];
        pOut->v = afCoords[iCorner][1];
        std::copy(acColor, acColor + 4, pOut->color);
        pOut++;
    }
}

void DrawingCache::appendSolidRect(float fX, float fY, float fWidth, float fHeight, const uint8_t (&acColor)[4])
{
    float afCorners[4][2];
    rectCorners(fX, fY, fX + fWidth, fY + fHeight, afCorners);
    appendQuad(SolidTexture, BlendModeNormal, DefaultRenderStage, afCorners, g_afSolidCoords, acColor);
}

void DrawingCache::registerWhiteTexel(unsigned int iTexture, float fU, float fV)
{
    if(iTexture != 0 && iTexture != SolidTexture)
        drawingCacheWhiteTexels()[iTexture] = { fU, fV };
}

void DrawingCache::unregisterWhiteTexel(unsigned int iTexture)
{
    drawingCacheWhiteTexels().erase(iTexture);
}

// ---------------------------------------------------------------------------
// [SECTION] Shapes
// ---------------------------------------------------------------------------

bool DrawingCache::addRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fThickness)
{
    if(!RenderUtils::doesIntersectScissorRect(VeltoCore::TRect2D<float>(fX, fY, fWidth, fHeight)))
        return false;
    myQueuedRectangles++;
    uint8_t acColor[4];
    RenderUtils::toPremultipliedBytes(rColor, acColor);
    const float fHalfSide = std::min(std::fabs(fWidth), std::fabs(fHeight)) / 2.0f;
    if(!(fThickness > 0.0f) || fThickness >= fHalfSide)
    {
        appendSolidRect(fX, fY, fWidth, fHeight, acColor);
        return true;
    }
    // The outline inside the edges as four quads that do not overlap, so
    // that every pixel of it gets the colour once: the top and bottom rows
    // over the whole width, the sides between them.
    const float fT = fThickness;
    appendSolidRect(fX, fY, fWidth, fT, acColor);
    appendSolidRect(fX, fY + fHeight - fT, fWidth, fT, acColor);
    appendSolidRect(fX, fY + fT, fT, fHeight - 2.0f * fT, acColor);
    appendSolidRect(fX + fWidth - fT, fY + fT, fT, fHeight - 2.0f * fT, acColor);
    return true;
}

bool DrawingCache::addRectangle(const VeltoCore::TRect2D<float>& rRect, const Color& rColor, float fThickness)
{
    return addRectangle(rRect.x, rRect.y, rRect.width, rRect.height, rColor, fThickness);
}

void DrawingCache::addLine(float fX1, float fY1, float fX2, float fY2, const Color& rColor, float fThickness)
{
    const float fDx = fX2 - fX1;
    const float fDy = fY2 - fY1;
    const float fLength = std::sqrt(fDx * fDx + fDy * fDy);
    if(!(fLength > 0.0f))
        return;
    myQueuedLines++;
    const float fHalf = (fThickness > 0.0f ? fThickness : 1.0f) / 2.0f;
    // The normal, half the thickness long.
    const float fNx = -fDy / fLength * fHalf;
    const float fNy = fDx / fLength * fHalf;
    const float afCorners[4][2] = {
        { fX1 - fNx, fY1 - fNy }, { fX2 - fNx, fY2 - fNy }, { fX1 + fNx, fY1 + fNy }, { fX2 + fNx, fY2 + fNy }
    };
    uint8_t acColor[4];
    RenderUtils::toPremultipliedBytes(rColor, acColor);
    appendQuad(SolidTexture, BlendModeNormal, DefaultRenderStage, afCorners, g_afSolidCoords, acColor);
}

void DrawingCache::addGradientRectangle(const VeltoCore::TRect2D<float>& rRect, const VeltoCore::SGradient& rGradient)
{
    myQueuedGradients++;
    RenderUtils::forEachGradientBand(
        rRect.x, rRect.width, rGradient, [&](float fBandX, float fBandWidth, const Color& rLeft, const Color& rRight) {
            SVertexInfo* pOut = appendVertices(SolidTexture, BlendModeNormal, DefaultRenderStage, 6);
            float afCorners[4][2];
            rectCorners(fBandX, rRect.y, fBandX + fBandWidth, rRect.y + rRect.height, afCorners);
            for(int iCorner : g_aiQuadOrder)
            {
                pOut->x = afCorners[iCorner][0];
                pOut->y = afCorners[iCorner][1];
                pOut->u = 0.5f;
                pOut->v = 0.5f;
                RenderUtils::toPremultipliedBytes(iCorner % 2 == 0 ? rLeft : rRight, pOut->color);
                pOut++;
            }
        });
}

void DrawingCache::addCustomObject2D(const SVertexInfo* pVertices, int iCount)
{
    if(!pVertices || iCount < 1)
        return;
    myQueuedCustomObjects++;
    SVertexInfo* pOut = appendVertices(SolidTexture, BlendModeText, DefaultRenderStage, iCount);
    for(int i = 0; i < iCount; i++)
    {
        pOut[i] = pVertices[i];
        pOut[i].u = 0.5f;
        pOut[i].v = 0.5f;
    }
}

void DrawingCache::addImage(unsigned int iTexture, float fX, float fY, float fWidth, float fHeight, float fOpacity, bool bPremultiply,
                            const VeltoCore::SUVSet& rCoords, BlendModeType eBlendMode, const Color* pColor)
{
    if(fOpacity < 0.000001f || iTexture == 0)
        return;
    float afCorners[4][2];
    rectCorners(std::trunc(fX - 0.5f * fWidth), std::trunc(fY - 0.5f * fHeight), std::trunc(fX + 0.5f * fWidth),
                std::trunc(fY + 0.5f * fHeight), afCorners);
    float afCoords[4][2];
    uvCorners(rCoords, afCoords);
    const float fK = bPremultiply ? fOpacity : 1.0f;
    const float afColor[4] = { (pColor ? pColor->r : 1.0f) * fK, (pColor ? pColor->g : 1.0f) * fK, (pColor ? pColor->b : 1.0f) * fK, fOpacity };
    uint8_t acColor[4];
    for(int c = 0; c < 4; c++)
        acColor[c] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(afColor[c]) * 255.0));
    appendQuad(iTexture, eBlendMode, DefaultRenderStage, afCorners, afCoords, acColor);
}

void DrawingCache::addCachedLetter(unsigned int iTexture, const VeltoCore::SVector2D& svPosition,
                                   const VeltoCore::SVector2D& svSize, const Color& rColor, const VeltoCore::SUVSet& rCoords)
{
    myLetters.push_back(SCachedLetterInfo{ iTexture, svPosition, svSize, rColor, rCoords });
    float afCorners[4][2];
    rectCorners(svPosition.x, svPosition.y, svPosition.x + svSize.x, svPosition.y + svSize.y, afCorners);
    float afCoords[4][2];
    uvCorners(rCoords, afCoords);
    uint8_t acColor[4];
    roundedPremultipliedBytes(rColor, acColor);
    // Twice over itself, which thickens the anti-aliased edges the way
    // letters have always looked.
    appendQuad(iTexture, BlendModeNormal, DefaultRenderStage, afCorners, afCoords, acColor);
    appendQuad(iTexture, BlendModeNormal, DefaultRenderStage, afCorners, afCoords, acColor);
}

} // namespace VeltoUI
