// Small images in the shared atlas pages: placing sprites, making copies
// with their repeating border, and giving the space back.

#include "Rendering/SpriteAtlas.h"

#include "Basic/SVertexInfo.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"
#include "Text/TextAtlas.h"
#include "Text/TextCacher.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VeltoUI
{

namespace
{
// How far a position or a texel edge may lie from a whole number and still
// count as on it: float rounding of coordinates such as 1/3 of a 48-pixel
// strip, far below what moves a sample.
constexpr float g_fExactSlack = 0.001f;

bool isWhole(float fValue)
{
    return std::fabs(fValue - std::round(fValue)) <= g_fExactSlack;
}
} // namespace

SpriteAtlas::SpriteAtlas(TextCacher* pTexts) : myTexts(pTexts) {}

SpriteAtlas::~SpriteAtlas()
{
    dropAll(false);
    releaseHeld();
}

int SpriteAtlas::getCopyCount() const
{
    size_t iCount = myHeld.size();
    for(const auto& rEntry : myImages)
        iCount += rEntry.second.myCopies.size();
    return static_cast<int>(iCount);
}

bool SpriteAtlas::isDrawnExactly(const SVertexInfo* pQuad, int iWidth, int iHeight)
{
    const SVertexInfo& rTL = pQuad[0];
    const SVertexInfo& rTR = pQuad[1];
    const SVertexInfo& rBL = pQuad[2];
    const SVertexInfo& rBR = pQuad[5];
    // Axis aligned, and the texture axes along the screen's.
    if(rTL.y != rTR.y || rBL.y != rBR.y || rTL.x != rBL.x || rTR.x != rBR.x || rTL.u != rBL.u || rTR.u != rBR.u ||
       rTL.v != rTR.v || rBL.v != rBR.v)
        return false;
    const float fW = static_cast<float>(iWidth);
    const float fH = static_cast<float>(iHeight);
    // On whole pixels and texel edges, a texel to a pixel (mirrored or not).
    const float fPixelsX = std::fabs(rTR.x - rTL.x);
    const float fPixelsY = std::fabs(rBL.y - rTL.y);
    return fPixelsX >= 1.0f && fPixelsY >= 1.0f && isWhole(rTL.x) && isWhole(rTL.y) && isWhole(rBR.x) && isWhole(rBR.y) &&
           isWhole(rTL.u * fW) && isWhole(rTL.v * fH) && std::fabs(std::fabs(rTR.u - rTL.u) * fW - fPixelsX) <= g_fExactSlack &&
           std::fabs(std::fabs(rBL.v - rTL.v) * fH - fPixelsY) <= g_fExactSlack;
}

bool SpriteAtlas::isCurrent(const SImage& rImage, const CachedSequence& rSequence)
{
    const TextureManager* pTextures = rSequence.getTextureManager();
    if(!pTextures || pTextures->getRegistrationGeneration() != rImage.myGeneration)
        return false;
    const TextureAnimSequence* pSource = rSequence.getTexture();
    return pSource && pSource == rImage.mySource && pSource->isLoaded() && pSource->getLoadSerial() == rImage.mySerial;
}

void SpriteAtlas::giveBack(SImage& rImage, bool bHold)
{
    for(SCopy& rCopy : rImage.myCopies)
    {
        if(bHold)
            myHeld.push_back(rCopy);
        else
            rCopy.myAtlas->release(rCopy.mySlot);
    }
    rImage.myCopies.clear();
}

void SpriteAtlas::drop(const CachedSequence* pSequence, bool bHold)
{
    auto it = myImages.find(pSequence);
    if(it == myImages.end())
        return;
    giveBack(it->second, bHold);
    myImages.erase(it);
}

void SpriteAtlas::dropAll(bool bHold)
{
    for(auto& rEntry : myImages)
        giveBack(rEntry.second, bHold);
    myImages.clear();
}

void SpriteAtlas::dropStale(bool bHold)
{
    for(auto it = myImages.begin(); it != myImages.end();)
    {
        if(isCurrent(it->second, *it->first))
        {
            ++it;
            continue;
        }
        giveBack(it->second, bHold);
        it = myImages.erase(it);
    }
}

void SpriteAtlas::releaseHeld()
{
    for(SCopy& rCopy : myHeld)
        rCopy.myAtlas->release(rCopy.mySlot);
    myHeld.clear();
}

SpriteAtlas::SCopy* SpriteAtlas::makeCopy(SImage& rImage, TextAtlas& rAtlas, int iPage, unsigned int iTexture, int iWidth,
                                          int iHeight)
{
    const int iBorderedWidth = iWidth + 2;
    const int iBorderedHeight = iHeight + 2;
    SAtlasSlot slot;
    if(!(iPage >= 0 ? rAtlas.allocateIn(iPage, iBorderedWidth, iBorderedHeight, slot)
                    : rAtlas.allocate(iBorderedWidth, iBorderedHeight, slot)))
        return nullptr;
    // The texture's own bytes: premultiplied as loaded.
    const size_t iRow = static_cast<size_t>(iWidth) * 4;
    myPixels.assign(iRow * static_cast<size_t>(iHeight), 0);
    GraphicsUtils::setDiffuseTexture(iTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, myPixels.data());
    // The border repeats the opposite edge, as wrapping reads it; the
    // corners come from the opposite corners.
    const size_t iBorderedRow = static_cast<size_t>(iBorderedWidth) * 4;
    myBordered.assign(iBorderedRow * static_cast<size_t>(iBorderedHeight), 0);
    for(int y = 0; y < iBorderedHeight; y++)
    {
        const int iSourceY = (y - 1 + iHeight) % iHeight;
        const unsigned char* pSource = myPixels.data() + static_cast<size_t>(iSourceY) * iRow;
        unsigned char* pOut = myBordered.data() + static_cast<size_t>(y) * iBorderedRow;
        std::memcpy(pOut + 4, pSource, iRow);
        std::memcpy(pOut, pSource + iRow - 4, 4);
        std::memcpy(pOut + iRow + 4, pSource, 4);
    }
    rAtlas.upload(slot, myBordered.data());
    rImage.myCopies.push_back(SCopy{ &rAtlas, slot });
    return &rImage.myCopies.back();
}

unsigned int SpriteAtlas::place(const CachedSequence& rSequence, unsigned int iPreviousTexture, bool bOwnFilter, bool bHold,
                                SVertexInfo* pQuad)
{
    if(!myTexts || !pQuad)
        return 0;
    const TextureAnimSequence* pImage = rSequence.getTexture();
    const unsigned int iTexture = rSequence.getTextureName();
    if(!pImage || iTexture == 0 || !pImage->isLoaded() || pImage->getTextureCount() != 1 ||
       pImage->getTextureNames().empty() || pImage->getTextureNames()[0] != iTexture)
        return 0;
    const int iWidth = pImage->getFileWidth();
    const int iHeight = pImage->getFileHeight();
    if(iWidth < 1 || iHeight < 1 || iWidth > MaxImageSide || iHeight > MaxImageSide)
        return 0;
    for(int i = 0; i < 6; i++)
        if(!(pQuad[i].u >= 0.0f && pQuad[i].u <= 1.0f && pQuad[i].v >= 0.0f && pQuad[i].v <= 1.0f))
            return 0;

    SImage& rImage = myImages[&rSequence];
    if(!isCurrent(rImage, rSequence))
    {
        giveBack(rImage, bHold);
        rImage.mySource = pImage;
        rImage.mySerial = pImage->getLoadSerial();
        rImage.myGeneration = rSequence.getTextureManager() ? rSequence.getTextureManager()->getRegistrationGeneration() : 0;
    }
    // A sprite drawn exactly samples the same with either filter: it goes
    // to the pages of the piece before it, or, after no page, to the
    // nearest pages, where the labels of elements are.
    bool bNearest = pImage->getResampleNearest();
    if(!bOwnFilter && isDrawnExactly(pQuad, iWidth, iHeight))
        bNearest = myTexts->getAtlas(false).findPage(iPreviousTexture) < 0;
    TextAtlas& rAtlas = myTexts->getAtlas(bNearest);
    const int iPage = rAtlas.findPage(iPreviousTexture);
    // The copy on the page of the piece before, else any copy on a page of
    // this filter.
    SCopy* pCopy = nullptr;
    SCopy* pOther = nullptr;
    int iCopies = 0;
    for(SCopy& rCopy : rImage.myCopies)
    {
        if(rCopy.myAtlas != &rAtlas)
            continue;
        iCopies++;
        if(iPage >= 0 && rCopy.mySlot.myPage == iPage)
            pCopy = &rCopy;
        else if(!pOther)
            pOther = &rCopy;
    }
    if(!pCopy && iPage >= 0 && iCopies < MaxCopies)
        pCopy = makeCopy(rImage, rAtlas, iPage, iTexture, iWidth, iHeight);
    if(!pCopy)
        pCopy = pOther ? pOther : makeCopy(rImage, rAtlas, -1, iTexture, iWidth, iHeight);
    if(!pCopy)
        return 0;

    // The image's texel (0, 0) lies a pixel in from the slot's corner.
    const float fPage = static_cast<float>(rAtlas.getPageSize());
    const float fLeft = static_cast<float>(pCopy->mySlot.myX + 1);
    const float fTop = static_cast<float>(pCopy->mySlot.myY + 1);
    const float fW = static_cast<float>(iWidth);
    const float fH = static_cast<float>(iHeight);
    for(int i = 0; i < 6; i++)
    {
        pQuad[i].u = (fLeft + pQuad[i].u * fW) / fPage;
        pQuad[i].v = (fTop + pQuad[i].v * fH) / fPage;
    }
    return pCopy->mySlot.myTexture;
}

} // namespace VeltoUI
