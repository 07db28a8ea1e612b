// The drawing cache: queues of everything a window draws in a frame, and the
// flush that draws them in a fixed order.
//
// Sections: construction; sprite batches; sprites, nine-slices and tiles;
// shapes; text; flush; timer and textures.

#include "Rendering/DrawingCache.h"

#include "App/Application.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"
#include "Text/CachedFontInfo.h"
#include "Text/TextCacher.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/ScreenDensity.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace VeltoUI
{

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

DrawingCache::DrawingCache(IWindowBase* pWindow, TextureManager* pTextureManager, FontManager* pFontManager,
                           TextObjectPool* pTextObjectPool)
    : myWindow(pWindow), myTextureManager(pTextureManager), myFontManager(pFontManager), myTextObjectPool(pTextObjectPool),
      myLinePoints(2)
{
    myTextCacher = std::make_unique<TextCacher>(this);
    // The texture manager drops the batches' cached frames when it reloads
    // a texture; it forgets the cache again when the cache goes.
    if(myTextureManager && !myTextureManager->getDrawingCache())
        myTextureManager->setDrawingCache(this);
}

DrawingCache::~DrawingCache()
{
    // Queued text objects go back to their pool, which outlives the cache.
    if(myTextObjectPool)
        for(SCachedTextObject* pObject : myTextObjects)
            myTextObjectPool->releaseObject(pObject);
    myTextObjects.clear();
    myTextCacher.reset();
    myFlatDeepFront.clear();
    myPerspDeepFront.clear();
    myInstances.clear();
    myStageLists.clear();
    // The trie holds pointers only; the batches go with the list.
    mySequencesByName.clear();
    myAllSequences.clear();
    myFlatDeepSequences.clear();
    myPerspDeepSequences.clear();
    if(myTextureManager && myTextureManager->getDrawingCache() == this)
        myTextureManager->setDrawingCache(nullptr);
}

void DrawingCache::setWindowSize(float fWidth, float fHeight)
{
    myWindowWidth = fWidth;
    myWindowHeight = fHeight;
}

void DrawingCache::setBlendMode(BlendModeType eMode)
{
    if(myWindow)
        myWindow->setBlendMode(eMode);
}

bool DrawingCache::isEmpty() const
{
    return getQueuedSequenceCount() == 0 && myInstances.empty() && myLetters.empty() && myRectangles.empty() &&
           myCustomObjects2D.empty() && myGradRectangles.empty() && myLines.empty() && myTextObjects.empty();
}

int DrawingCache::getQueuedSequenceCount() const
{
    int iCount = 0;
    for(const std::vector<CachedSequence*>& rStage : myStageLists)
        iCount += static_cast<int>(rStage.size());
    return iCount;
}

// ---------------------------------------------------------------------------
// [SECTION] Sprite batches
// ---------------------------------------------------------------------------

const char* DrawingCache::splitFrame(const char* pcsName, int* pFrameOut)
{
    if(!pFrameOut)
        return pcsName;
    int iFrame = -1;
    int iColon = VeltoCore::StringUtils::findFrameNum(pcsName, iFrame);
    *pFrameOut = iFrame;
    if(iColon < 0)
        return pcsName;
    myScratchName.assign(pcsName, static_cast<size_t>(iColon));
    return myScratchName.c_str();
}

bool DrawingCache::isIndexableName(const char* pcsName)
{
    for(const char* p = pcsName; *p; p++)
        if(!VeltoCore::AlphaTreeMap<CachedSequence*>::isValidKeyChar(*p))
        {
            if(myRefusedNames.emplace(pcsName).second)
                VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                       "Drawing cache: image name \"%s\" has characters outside '-'..'z' and is not drawn",
                                       pcsName);
            return false;
        }
    return true;
}

CachedSequence* DrawingCache::getCachedSequence(const char* pcsName, int* pFrameOut)
{
    if(pFrameOut)
        *pFrameOut = -1;
    if(!pcsName)
        return nullptr;
    const char* pcsKey = splitFrame(pcsName, pFrameOut);
    if(*pcsKey)
    {
        CachedSequence** ppFound = mySequencesByName.find(pcsKey);
        if(ppFound)
            return *ppFound;
        if(!isIndexableName(pcsKey))
            return nullptr;
    }
    else if(!myAllSequences.empty())
    {
        // The empty name has no trie entry: its batch is found in the list.
        for(const std::unique_ptr<CachedSequence>& rSequence : myAllSequences)
            if(rSequence->getName().empty())
                return rSequence.get();
    }
    // The key may live in the scratch string, which setAnimType does not touch.
    const std::string strKey = pcsKey;
    myAllSequences.push_back(std::make_unique<CachedSequence>(this));
    CachedSequence* pSequence = myAllSequences.back().get();
    if(!strKey.empty())
        mySequencesByName.insert(strKey.c_str(), pSequence);
    pSequence->setAnimType(strKey.c_str());
    return pSequence;
}

CachedDeepSequence* DrawingCache::getCachedDeepSequence(const char* pcsName, int* pFrameOut, bool bPerspective)
{
    if(pFrameOut)
        *pFrameOut = -1;
    if(!pcsName)
        return nullptr;
    const std::string strKey = splitFrame(pcsName, pFrameOut);
    DeepFrontCache& rFront = bPerspective ? myPerspDeepFront : myFlatDeepFront;
    DeepMap& rMap = bPerspective ? myPerspDeepSequences : myFlatDeepSequences;
    if(CachedDeepSequence* pCached = rFront.getCached(strKey.c_str()))
        return pCached;
    auto it = rMap.find(strKey);
    if(it == rMap.end())
    {
        if(!isIndexableName(strKey.c_str()))
            return nullptr;
        it = rMap.emplace(strKey, std::make_unique<CachedDeepSequence>(this, bPerspective)).first;
        it->second->setAnimType(strKey.c_str());
    }
    rFront.addToCache(it->second->getName().c_str(), it->second.get());
    return it->second.get();
}

CachedDeepSequence* DrawingCache::getDeepSequenceFromRegularSequence(CachedSequence* pSequence, bool bPerspective)
{
    return pSequence ? getCachedDeepSequence(pSequence->getName().c_str(), nullptr, bPerspective) : nullptr;
}

unsigned int DrawingCache::getImageSize(const char* pcsName, int& rWidth, int& rHeight)
{
    rWidth = 16;
    rHeight = 16;
    if(!myTextureManager || !pcsName)
        return 0;
    VeltoCore::SUVSet uvIgnored;
    BlendModeType eIgnored = BlendModeNormal;
    return myTextureManager->getTextureIndex(pcsName, 0, rWidth, rHeight, uvIgnored, eIgnored);
}

void DrawingCache::addSequenceToRender(CachedSequence* pSequence)
{
    if(!pSequence)
        return;
    size_t iStage = static_cast<size_t>(std::max(pSequence->getRenderStage(), 0));
    if(myStageLists.size() < iStage + 1)
        myStageLists.resize(iStage + 1);
    myStageLists[iStage].push_back(pSequence);
}

void DrawingCache::addDeepSequenceToRender(CachedDeepSequence* pSequence, bool bPerspective, float fKey, int iFirstVertex,
                                           float fDepthBias, CachedSequence* pAfter)
{
    if(!pSequence)
        return;
    SPerspObjInstance instance;
    instance.myAfterSequence = pAfter;
    instance.myDeepSequence = pSequence;
    instance.mySortKey = fKey + fDepthBias + (bPerspective ? VeltoCore::upToScreen(12.5f) : 0.0f);
    instance.myFirstVertex = iFirstVertex;
    instance.myKind = 0;
    // Equal keys go after the ones already there: insertion order.
    myInstances.insert(instance);
}

// ---------------------------------------------------------------------------
// [SECTION] Sprites, nine-slices and tiles
// ---------------------------------------------------------------------------

void DrawingCache::addSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScaleX,
                             float fScaleY, float fProgress, bool bPremultiply, const VeltoCore::SUVSet* pCoords,
                             bool bProgressIsFrame, const Color* pColor)
{
    if(fOpacity < 0.000001f)
        return;
    int iFrame = -1;
    CachedSequence* pSequence = getCachedSequence(pcsName, &iFrame);
    if(!pSequence)
        return;
    if(iFrame >= 0)
    {
        fProgress = static_cast<float>(iFrame);
        bProgressIsFrame = true;
    }
    SExtraSeqDrawInfo extra;
    if(pColor)
        extra.myColor = *pColor;
    pSequence->addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY, fProgress, bPremultiply, true, pCoords,
                         bProgressIsFrame, pColor ? &extra : nullptr);
}

void DrawingCache::addSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScale,
                             float fProgress, bool bPremultiply, const Color* pColor)
{
    addSprite(pcsName, fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, nullptr, false, pColor);
}

void DrawingCache::addDeepSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScaleX,
                                 float fScaleY, float fProgress, bool bPremultiply, const VeltoCore::SUVSet* pCoords,
                                 bool bProgressIsFrame, float fZ, bool bPerspective)
{
    if(fOpacity < 0.000001f)
        return;
    int iFrame = -1;
    CachedDeepSequence* pSequence = getCachedDeepSequence(pcsName, &iFrame, bPerspective);
    if(!pSequence)
        return;
    if(iFrame >= 0)
    {
        fProgress = static_cast<float>(iFrame);
        bProgressIsFrame = true;
    }
    pSequence->addSprite(fX, fY, fOpacity, fRotation, fScaleX, fScaleY, fProgress, bPremultiply, true, pCoords,
                         bProgressIsFrame, nullptr, fZ, 0.0f, 0.0f);
}

void DrawingCache::addDeepSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScale,
                                 float fProgress, bool bPremultiply, float fZ, bool bPerspective)
{
    addDeepSprite(pcsName, fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, nullptr, false, fZ,
                  bPerspective);
}

CachedSequence* DrawingCache::getRegisteredSequence(const char* pcsName, std::string& rName)
{
    if(!myTextureManager || !pcsName)
        return nullptr;
    int iFrame = -1;
    CachedSequence* pSequence = getCachedSequence(pcsName, &iFrame);
    rName = splitFrame(pcsName, &iFrame);
    if(!pSequence || !myTextureManager->getTexture(rName.c_str()))
        return nullptr;
    return pSequence;
}

void DrawingCache::addScalableButton(const char* pcsName, float fX, float fY, float fWidth, float fHeight, float fOpacity,
                                     float fCornerWidth, float fCornerHeight, const Color* pColor)
{
    std::string strName;
    CachedSequence* pSequence = getRegisteredSequence(pcsName, strName);
    if(!pSequence)
        return;
    SExtraSeqDrawInfo extra;
    const SExtraSeqDrawInfo* pExtra = nullptr;
    if(pColor)
    {
        extra.myColor = *pColor;
        pExtra = &extra;
    }
    int iRealWidth = 0;
    int iRealHeight = 0;
    myTextureManager->getTextureRealDims(strName.c_str(), iRealWidth, iRealHeight);
    const int iFileWidth = myTextureManager->getFileWidth(strName.c_str());
    const int iFileHeight = myTextureManager->getFileHeight(strName.c_str());
    if(iFileWidth < 1 || iFileHeight < 1)
        return;
    const double dW = iFileWidth;
    const double dH = iFileHeight;
    const float fW = static_cast<float>(dW);
    const float fH = static_cast<float>(dH);
    const float su = static_cast<float>((dW - iRealWidth) * 0.5 / dW);
    const float sv = static_cast<float>((dH - iRealHeight) * 0.5 / dH);
    const float ur = static_cast<float>(iRealWidth / dW);
    const float vr = static_cast<float>(iRealHeight / dH);
    const float cu = fCornerWidth / fW;
    const float cv = fCornerHeight / fH;

    auto piece = [&](float fPieceX, float fPieceY, float fLeft, float fTop, float fRight, float fBottom, float fScaleX,
                     float fScaleY) {
        VeltoCore::SUVSet uv(fLeft, fTop, fRight, fBottom, 0);
        pSequence->addSprite(fPieceX, fPieceY, fOpacity, 0.0f, fScaleX, fScaleY, 0.0f, true, true, &uv, false, pExtra);
    };

    // Corners.
    const float fLeftX = fX - fWidth / 2.0f + fCornerWidth / 2.0f;
    const float fRightX = fX + fWidth / 2.0f - fCornerWidth / 2.0f;
    const float fTopY = fY - fHeight / 2.0f + fCornerHeight / 2.0f;
    const float fBottomY = fY + fHeight / 2.0f - fCornerHeight / 2.0f;
    piece(fLeftX, fTopY, su, sv, su + cu, sv + cv, cu, cv);
    piece(fRightX, fTopY, su + ur - cu, sv, su + ur, sv + cv, cu, cv);
    piece(fLeftX, fBottomY, su, sv + vr - cv, su + cu, sv + vr, cu, cv);
    piece(fRightX, fBottomY, su + ur - cu, sv + vr - cv, su + ur, sv + vr, cu, cv);
    // Edges, stretched.
    const float fEdgeScaleX = (fWidth - 2.0f * fCornerWidth) / fW;
    const float fEdgeScaleY = (fHeight - 2.0f * fCornerHeight) / fH;
    piece(fX, fTopY, su + cu, sv, su + ur - cu, sv + cv, fEdgeScaleX, cv);
    piece(fX, fBottomY, su + cu, sv + vr - cv, su + ur - cu, sv + vr, fEdgeScaleX, cv);
    piece(fLeftX, fY, su, sv + cv, su + cu, sv + vr - cv, cu, fEdgeScaleY);
    piece(fRightX, fY, su + ur - cu, sv + cv, su + ur, sv + vr - cv, cu, fEdgeScaleY);

    // Centre, tiled at its natural size. Tiles of less than a pixel would
    // never advance: then there are no whole tiles, only the cut strips.
    const float mw = fW * (ur - 2.0f * cu);
    const float mh = fH * (vr - 2.0f * cv);
    const float fCentreU0 = su + cu;
    const float fCentreV0 = sv + cv;
    const float fCentreU1 = su + ur - cu;
    const float fCentreV1 = sv + vr - cv;
    const float fInnerLeft = static_cast<float>(static_cast<long long>(fX + fCornerWidth - fWidth / 2.0f));
    const float fInnerTop = static_cast<float>(static_cast<long long>(fY + fCornerHeight - fHeight / 2.0f));
    const float fInnerRight = fX + fWidth / 2.0f - fCornerWidth;
    const float fInnerBottom = fY + fHeight / 2.0f - fCornerHeight;

    std::vector<float> vecColumns;
    float fEndX = fInnerLeft;
    if(mw >= 1.0f)
        for(float fColumn = fInnerLeft; std::trunc(fColumn) + mw <= fInnerRight; fColumn = std::trunc(fColumn + mw))
        {
            vecColumns.push_back(std::trunc(fColumn));
            fEndX = std::trunc(fColumn + mw);
        }
    std::vector<float> vecRows;
    float fEndY = fInnerTop;
    if(mh >= 1.0f)
        for(float fRow = fInnerTop; fRow + mh <= fInnerBottom; fRow = std::trunc(fRow + mh))
        {
            vecRows.push_back(fRow);
            fEndY = std::trunc(fRow + mh);
        }
    for(float fRow : vecRows)
        for(float fColumn : vecColumns)
            piece(fColumn + mw / 2.0f, fRow + mh / 2.0f, fCentreU0, fCentreV0, fCentreU1, fCentreV1, ur - 2.0f * cu,
                  vr - 2.0f * cv);
    const float fRestWidth = fInnerRight - fEndX;
    const float fRestHeight = fInnerBottom - fEndY;
    if(fRestWidth > 0.000001f && mh > 0.0f)
        for(float fRow : vecRows)
            piece(fEndX + fRestWidth / 2.0f, fRow + mh / 2.0f, fCentreU0, fCentreV0, fCentreU0 + fRestWidth / fW, fCentreV1,
                  fRestWidth / fW, vr - 2.0f * cv);
    if(fRestHeight > 0.000001f && mw > 0.0f)
        for(float fColumn : vecColumns)
            piece(fColumn + mw / 2.0f, fEndY + fRestHeight / 2.0f, fCentreU0, fCentreV0, fCentreU1,
                  fCentreV0 + fRestHeight / fH, ur - 2.0f * cu, fRestHeight / fH);
    if(fRestWidth > 0.000001f && fRestHeight > 0.000001f)
        piece(fEndX + fRestWidth / 2.0f, fEndY + fRestHeight / 2.0f, fCentreU0, fCentreV0, fCentreU0 + fRestWidth / fW,
              fCentreV0 + fRestHeight / fH, fRestWidth / fW, fRestHeight / fH);
}

void DrawingCache::addScalableButton(const char* pcsName, float fX, float fY, float fWidth, float fHeight, float fOpacity,
                                     const Color* pColor)
{
    if(!myTextureManager || !pcsName)
        return;
    int iFrame = -1;
    const std::string strName = splitFrame(pcsName, &iFrame);
    int iCornerWidth = 0;
    int iCornerHeight = 0;
    myTextureManager->getCornerSize(strName.c_str(), iCornerWidth, iCornerHeight);
    addScalableButton(pcsName, fX, fY, fWidth, fHeight, fOpacity, static_cast<float>(iCornerWidth),
                      static_cast<float>(iCornerHeight), pColor);
}

void DrawingCache::addScalableButton(const char* pcsName, const VeltoCore::TRect2D<float>& rRect, float fOpacity,
                                     const Color* pColor)
{
    addScalableButton(pcsName, rRect.x + rRect.width / 2.0f, rRect.y + rRect.height / 2.0f, rRect.width, rRect.height,
                      fOpacity, pColor);
}

void DrawingCache::fillArea(const char* pcsName, int iX, int iY, int iWidth, int iHeight, float fOpacity, float fAreaScale,
                            float fTileScale)
{
    std::string strName;
    CachedSequence* pSequence = getRegisteredSequence(pcsName, strName);
    if(!pSequence)
        return;
    const int iFileWidth = myTextureManager->getFileWidth(strName.c_str());
    const int iFileHeight = myTextureManager->getFileHeight(strName.c_str());
    int iRealWidth = 0;
    int iRealHeight = 0;
    myTextureManager->getTextureRealDims(strName.c_str(), iRealWidth, iRealHeight);
    if(iRealWidth < 1 || iRealHeight < 1)
    {
        iRealWidth = iWidth;
        iRealHeight = iHeight;
    }
    const int iMarginX = iFileWidth - iRealWidth;
    const int iMarginY = iFileHeight - iRealHeight;
    const int iAreaWidth = static_cast<int>(static_cast<float>(iWidth) * fAreaScale);
    const int iAreaHeight = static_cast<int>(static_cast<float>(iHeight) * fAreaScale);
    const int iRight = iX + iAreaWidth;
    const int iBottom = iY + iAreaHeight;
    const int iTileWidth = static_cast<int>(static_cast<float>(iRealWidth) * fTileScale);
    const int iTileHeight = static_cast<int>(static_cast<float>(iRealHeight) * fTileScale);
    const int iScaledWidth = static_cast<int>(static_cast<float>(iFileWidth) * fTileScale);
    const int iScaledHeight = static_cast<int>(static_cast<float>(iFileHeight) * fTileScale);
    // Tiles below a pixel would never advance.
    if(iFileWidth < 1 || iFileHeight < 1 || iTileWidth < 1 || iTileHeight < 1 || iScaledWidth < 1 || iScaledHeight < 1)
        return;

    std::vector<int> vecColumns;
    int iEndX = iX;
    for(int iColumn = iX; iColumn <= iRight - iTileWidth; iColumn += iTileWidth)
    {
        vecColumns.push_back(iColumn);
        iEndX = iColumn + iTileWidth;
    }
    std::vector<int> vecRows;
    int iEndY = iY;
    for(int iRow = iY; iRow <= iBottom - iTileHeight; iRow += iTileHeight)
    {
        vecRows.push_back(iRow);
        iEndY = iRow + iTileHeight;
    }
    const float fHalfTileW = static_cast<float>(iTileWidth) / 2.0f;
    const float fHalfTileH = static_cast<float>(iTileHeight) / 2.0f;
    for(int iRow : vecRows)
        for(int iColumn : vecColumns)
            pSequence->addSprite(static_cast<float>(iColumn) + fHalfTileW, static_cast<float>(iRow) + fHalfTileH, fOpacity,
                                 0.0f, fTileScale, 0.0f, true, true);

    const float fRestWidth = static_cast<float>(iEndX == iX ? iAreaWidth : iRight - iEndX);
    const float fRestHeight = static_cast<float>(iEndY == iY ? iAreaHeight : iBottom - iEndY);
    const float su = static_cast<float>(iMarginX * 0.5 / iFileWidth);
    const float sv = static_cast<float>(iMarginY * 0.5 / iFileHeight);
    const float ur = static_cast<float>(iRealWidth) / static_cast<float>(iFileWidth);
    const float vr = static_cast<float>(iRealHeight) / static_cast<float>(iFileHeight);
    const float fScaledW = static_cast<float>(iScaledWidth);
    const float fScaledH = static_cast<float>(iScaledHeight);
    float fFactorX = 1.0f;
    float fExtentU = ur;
    if(static_cast<float>(iAreaWidth) - fRestWidth < fScaledW)
    {
        fFactorX = (static_cast<float>(iAreaWidth) - fRestWidth) / fScaledW;
        fExtentU = ((static_cast<float>(iAreaWidth) - fRestWidth) / static_cast<float>(iTileWidth)) * ur;
    }
    float fFactorY = 1.0f;
    float fExtentV = vr;
    if(static_cast<float>(iAreaHeight) - fRestHeight < fScaledH)
    {
        fFactorY = (static_cast<float>(iAreaHeight) - fRestHeight) / fScaledH;
        fExtentV = ((static_cast<float>(iAreaHeight) - fRestHeight) / static_cast<float>(iTileHeight)) * vr;
    }
    if(fRestWidth > 0.0f)
        for(int iRow : vecRows)
        {
            VeltoCore::SUVSet uv(su, sv, su + ur * fRestWidth / fScaledW, sv + fExtentV, 0);
            pSequence->addSprite(static_cast<float>(iEndX) + fRestWidth / 2.0f, static_cast<float>(iRow) + fHalfTileH,
                                 fOpacity, 0.0f, fRestWidth / fScaledW * fTileScale, fFactorY * fTileScale, 0.0f, true, true,
                                 &uv, false, nullptr);
        }
    if(fRestHeight > 0.0f)
    {
        for(int iColumn : vecColumns)
        {
            VeltoCore::SUVSet uv(su, sv, su + fExtentU, sv + vr * fRestHeight / fScaledH, 0);
            pSequence->addSprite(static_cast<float>(iColumn) + fHalfTileW, static_cast<float>(iEndY) + fRestHeight / 2.0f,
                                 fOpacity, 0.0f, fFactorX * fTileScale, fRestHeight / fScaledH * fTileScale, 0.0f, true,
                                 true, &uv, false, nullptr);
        }
        if(fRestWidth > 0.0f)
        {
            VeltoCore::SUVSet uv(su, sv, su + ur * fRestWidth / fScaledW, sv + vr * fRestHeight / fScaledH, 0);
            pSequence->addSprite(static_cast<float>(iEndX) + fRestWidth / 2.0f, static_cast<float>(iEndY) + fRestHeight / 2.0f,
                                 fOpacity, 0.0f, fRestWidth / fScaledW * fTileScale, fRestHeight / fScaledH * fTileScale,
                                 0.0f, true, true, &uv, false, nullptr);
        }
    }
}

void DrawingCache::fillArea(const char* pcsName, const VeltoCore::TRect2D<float>& rRect, float fOpacity, float fAreaScale,
                            float fTileScale)
{
    fillArea(pcsName, static_cast<int>(rRect.x), static_cast<int>(rRect.y), static_cast<int>(rRect.width),
             static_cast<int>(rRect.height), fOpacity, fAreaScale, fTileScale);
}

// ---------------------------------------------------------------------------
// [SECTION] Shapes
// ---------------------------------------------------------------------------

bool DrawingCache::addRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fThickness)
{
    if(!RenderUtils::doesIntersectScissorRect(VeltoCore::TRect2D<float>(fX, fY, fWidth, fHeight)))
        return false;
    myRectangles.push_back(SCachedRectangle{ fX, fY, fWidth, fHeight, rColor, fThickness });
    return true;
}

bool DrawingCache::addRectangle(const VeltoCore::TRect2D<float>& rRect, const Color& rColor, float fThickness)
{
    return addRectangle(rRect.x, rRect.y, rRect.width, rRect.height, rColor, fThickness);
}

void DrawingCache::addLine(float fX1, float fY1, float fX2, float fY2, const Color& rColor, float fThickness)
{
    myLines.push_back(SCachedLine{ fX1, fY1, fX2, fY2, rColor, fThickness });
}

void DrawingCache::addGradientRectangle(const VeltoCore::TRect2D<float>& rRect, const VeltoCore::SGradient& rGradient)
{
    myGradRectangles.push_back(SCachedGradRectangle{ rRect.x, rRect.y, rRect.width, rRect.height, rGradient });
}

void DrawingCache::addCustomObject2D(const SVertexInfo* pVertices, int iCount)
{
    if(!pVertices || iCount < 1)
        return;
    myCustomObjects2D.push_back(SCustomObject2D{ pVertices, iCount });
}

void DrawingCache::addCachedLetter(unsigned int iTexture, const VeltoCore::SVector2D& svPosition,
                                   const VeltoCore::SVector2D& svSize, const Color& rColor, const VeltoCore::SUVSet& rCoords)
{
    myLetters.push_back(SCachedLetterInfo{ iTexture, svPosition, svSize, rColor, rCoords });
}

// ---------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------

void DrawingCache::addText(const char* pcsText, const char* pcsFont, int iSize, float fX, float fY, const Color& rColor,
                           HorAlignType eHorAlign, VertAlignType eVertAlign, float fCharSpacing, VeltoCore::SVector2D*,
                           const Color* pShadowColor, const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth,
                           float fScale, bool bNearest, const Color* pAltColor, BlendModeType eBlendMode,
                           bool bDrawDirectlyInsideStencil)
{
    if(!myTextObjectPool)
        return;
    SCachedTextObject* pObject = myTextObjectPool->getNewObject();
    pObject->myX = fX;
    pObject->myY = fY;
    pObject->myColor = rColor;
    pObject->myParams.myAltColor = pAltColor ? *pAltColor : rColor;
    pObject->myBlendMode = eBlendMode;
    pObject->myText.assign(pcsText ? pcsText : "");
    pObject->myHorAlign = eHorAlign;
    pObject->myVertAlign = eVertAlign;
    pObject->myScale = fScale;
    pObject->myParams.myIsNearest = bNearest;
    pObject->myParams.myFont.assign(pcsFont ? pcsFont : "");
    pObject->myParams.myFontSize = iSize;
    pObject->myParams.myWrapWidth = (fWrapWidth == fWrapWidth && fWrapWidth > -2147483520.0f && fWrapWidth < 2147483520.0f)
                                        ? static_cast<int32_t>(fWrapWidth)
                                        : 0;
    pObject->myParams.myCharSpacing = fCharSpacing;
    pObject->myIsInsideStencil = RenderUtils::isInsideStencil();
    pObject->myDrawDirectlyInsideStencil = bDrawDirectlyInsideStencil;
    // Offsets below one pixel in both directions draw no shadow.
    if(pShadowColor && pShadowOffset &&
       (static_cast<long long>(pShadowOffset->x) != 0 || static_cast<long long>(pShadowOffset->y) != 0))
    {
        pObject->myShadowColor = *pShadowColor;
        pObject->myShadowOffset = *pShadowOffset;
        pObject->myHasShadow = true;
    }
    myTextObjects.push_back(pObject);
}

void DrawingCache::addOrMeasureText(const char* pcsText, const char* pcsFont, int iSize, float fX, float fY,
                                    const Color& rColor, HorAlignType eHorAlign, VertAlignType eVertAlign,
                                    float fCharSpacing, VeltoCore::SVector2D* pSizeOut, const Color* pShadowColor,
                                    const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth, bool bImmediate,
                                    const Color* pAltColor, float fScale, bool bMeasureAsWell)
{
    if(pShadowOffset && pShadowOffset->x == 0.0f && pShadowOffset->y == 0.0f)
        pShadowOffset = nullptr;
    if(!bImmediate)
        addText(pcsText, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fCharSpacing, pSizeOut, pShadowColor,
                pShadowOffset, fWrapWidth, fScale, true, pAltColor, BlendModeNormal, false);
    if(!bImmediate && !bMeasureAsWell)
        return;
    // Layout may write line breaks into the text: it works on a copy.
    std::string strText = pcsText ? pcsText : "";
    if(bImmediate)
    {
        std::string strDrawn = strText;
        RenderUtils::drawOrMeasureText(this, strDrawn, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fCharSpacing,
                                       nullptr, pShadowColor, pShadowOffset, fWrapWidth, pAltColor, fScale);
    }
    if(pSizeOut)
        RenderUtils::drawOrMeasureText(this, strText, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fCharSpacing,
                                       pSizeOut, pShadowColor, pShadowOffset, fWrapWidth, pAltColor, fScale);
}

bool DrawingCache::drawCachedText(SCachedTextObject& rObject)
{
    if(rObject.myText.empty())
        return false;
    VeltoCore::SVector2D svTextSize;
    VeltoCore::SVector2D svTextureSize;
    int iMargin = 0;
    VeltoCore::SUVSet uvText;
    unsigned int iTexture =
        myTextCacher->getTextureFor(rObject.myText, rObject.myParams, svTextSize, svTextureSize, false, &iMargin, &uvText);
    if(rObject.myScale != 1.0f)
    {
        svTextSize *= rObject.myScale;
        svTextureSize *= rObject.myScale;
    }
    if(iTexture == 0)
    {
        myTextCacher->queueForCreation(rObject.myText.c_str(), rObject.myParams, rObject.myIsInsideStencil);
        if(rObject.myIsInsideStencil && !rObject.myDrawDirectlyInsideStencil)
            return false;
        RenderUtils::drawText(this, rObject.myText, rObject);
        return true;
    }

    // The texture holds the text as glyph layout draws it from the pen
    // (0, nudge), moved by the margin. Its quad goes where glyph layout would put that pen for
    // this object, truncated as glyph layout truncates it, so that a text
    // drawn from its texture covers the pixels it covered when drawn from
    // glyphs on the frame before.
    double dDx = 0.0;
    if(rObject.myHorAlign == HorAlignCenter)
        dDx = -static_cast<double>(svTextSize.x) / 2.0;
    else if(rObject.myHorAlign == HorAlignRight)
        dDx = -static_cast<double>(svTextSize.x);
    double dDy = 0.0;
    if(rObject.myVertAlign == VertAlignCenter)
        dDy = -static_cast<double>(svTextSize.y) / 2.0;
    else if(rObject.myVertAlign == VertAlignBottom)
        dDy = -static_cast<double>(svTextSize.y);
    const double dNudge = VeltoCore::upToScreen(0.5f);
    const double dMargin = static_cast<double>(iMargin) * static_cast<double>(rObject.myScale);
    const double dLeft = std::trunc(static_cast<double>(rObject.myX) + dDx) - dMargin;
    const double dTop = std::trunc(static_cast<double>(rObject.myY) + dNudge + dDy) - std::trunc(dNudge) - dMargin;
    const float fX = static_cast<float>(dLeft + static_cast<double>(svTextureSize.x) / 2.0);
    const float fY = static_cast<float>(dTop + static_cast<double>(svTextureSize.y) / 2.0);
    if(rObject.myHasShadow)
        GraphicsUtils::drawImage(myWindow, iTexture, fX + rObject.myShadowOffset.x, fY + rObject.myShadowOffset.y,
                                 svTextureSize.x, svTextureSize.y, rObject.myShadowColor.a, 0.0f, true, uvText,
                                 rObject.myBlendMode, &rObject.myShadowColor);
    GraphicsUtils::drawImage(myWindow, iTexture, fX, fY, svTextureSize.x, svTextureSize.y, rObject.myColor.a, 0.0f, true,
                             uvText, rObject.myBlendMode, &rObject.myColor);
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Flush
// ---------------------------------------------------------------------------

void DrawingCache::flush()
{
    bool bAgain = true;
    while(bAgain)
    {
        bAgain = false;
        flushOnce(bAgain);
    }
}

void DrawingCache::flushOnce(bool& rAgain)
{
    myFlushCount++;
    setBlendMode(BlendModeNormal);
    flushSequences();
    flushLetters();
    flushInstances();
    flushRectangles();
    flushCustomObjects();
    flushGradients();
    flushLines();
    rAgain = flushTexts();
}

void DrawingCache::flushSequences()
{
    for(std::vector<CachedSequence*>& rStage : myStageLists)
    {
        for(CachedSequence* pSequence : rStage)
            pSequence->flush();
        rStage.clear();
    }
}

void DrawingCache::flushInstances()
{
    if(myInstances.empty())
        return;
    // The window's 3D view without a projection of its own: the pass draws in
    // the 2D view with the depth test and depth writes off and the alpha
    // test's cut-off at 0.4 for batches that force it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    GraphicsUtils::setAlphaTestCutoffFunc(GL_GREATER, 0.4f);
    for(auto it = myInstances.begin(); it != myInstances.end();)
    {
        const SPerspObjInstance& rFirst = *it;
        CachedDeepSequence* pDeep = rFirst.myDeepSequence;
        // The run: following sprites of the same batch whose vertices come
        // right after the previous one's.
        auto itLast = it;
        auto itNext = std::next(it);
        while(itNext != myInstances.end() && itNext->myKind == 0 && itNext->myDeepSequence == pDeep &&
              itNext->myFirstVertex == itLast->myFirstVertex + 6)
        {
            itLast = itNext;
            ++itNext;
        }
        if(pDeep->getForceAlphaTest())
            GraphicsUtils::enableAlphaTest();
        if(itLast == it)
            pDeep->flush(rFirst.myFirstVertex);
        else
            pDeep->flushRangeInclusive(rFirst.myFirstVertex, itLast->myFirstVertex);
        if(pDeep->getForceAlphaTest())
            GraphicsUtils::disableAlphaTest();
        CachedSequence* pAfter = itLast->myAfterSequence;
        if(pAfter && pAfter->getTriangleCount() > 0)
        {
            GraphicsUtils::disableAlphaTest();
            pAfter->flush();
        }
        it = itNext;
    }
    myInstances.clear();
    GraphicsUtils::disableAlphaTest();
    setBlendMode(BlendModeNormal);
}

void DrawingCache::flushLetters()
{
    for(const SCachedLetterInfo& rLetter : myLetters)
        CachedFontInfo::renderCharTexture(rLetter.myTexture, rLetter.myPosition, rLetter.mySize, rLetter.myColor, rLetter.myCoords);
    myLetters.clear();
}

template<class TQueue, class TDraw>
void DrawingCache::flushFlatQueue(TQueue& rQueue, BlendModeType eMode, TDraw&& fnDraw)
{
    if(rQueue.empty())
        return;
    GraphicsUtils::enableFlatDrawingState(-1.0f);
    setBlendMode(eMode);
    for(const auto& rEntry : rQueue)
        fnDraw(rEntry);
    rQueue.clear();
    GraphicsUtils::disableFlatDrawingState(-1.0f);
}

void DrawingCache::flushRectangles()
{
    flushFlatQueue(myRectangles, BlendModeNormal, [this](const SCachedRectangle& rRect) {
        if(rRect.myThickness > 0.0f)
            RenderUtils::drawRectangle(myWindow, rRect.myX, rRect.myY, rRect.myWidth, rRect.myHeight, rRect.myColor,
                                       rRect.myThickness, false);
        else
            RenderUtils::fillRectangle(rRect.myX, rRect.myY, rRect.myWidth, rRect.myHeight, rRect.myColor, false);
    });
}

void DrawingCache::flushCustomObjects()
{
    flushFlatQueue(myCustomObjects2D, BlendModeText, [this](const SCustomObject2D& rObject) {
        RenderUtils::renderCustomObject2D(myWindow, rObject.myVertices, rObject.myCount, false);
    });
}

void DrawingCache::flushGradients()
{
    flushFlatQueue(myGradRectangles, BlendModeNormal, [](const SCachedGradRectangle& rRect) {
        RenderUtils::renderGradientRectangle(rRect.myX, rRect.myY, rRect.myWidth, rRect.myHeight, rRect.myGradient);
    });
}

void DrawingCache::flushLines()
{
    flushFlatQueue(myLines, BlendModeNormal, [this](const SCachedLine& rLine) {
        myLinePoints[0].set(rLine.myX1, rLine.myY1);
        myLinePoints[1].set(rLine.myX2, rLine.myY2);
        RenderUtils::drawLines(myWindow, myLinePoints, rLine.myColor, rLine.myThickness, false);
    });
}

bool DrawingCache::flushTexts()
{
    if(!myIsTextDrawingEnabled || myTextObjects.empty())
        return false;
    bool bDrewGlyphs = false;
    // Drawing a text from glyphs queues letters, never texts, so the queue
    // does not change while it is walked.
    for(SCachedTextObject* pObject : myTextObjects)
        if(drawCachedText(*pObject))
            bDrewGlyphs = true;
    if(myTextObjectPool)
        for(SCachedTextObject* pObject : myTextObjects)
            myTextObjectPool->releaseObject(pObject);
    myTextObjects.clear();
    return bDrewGlyphs;
}

// ---------------------------------------------------------------------------
// [SECTION] Timer and textures
// ---------------------------------------------------------------------------

void DrawingCache::onTimerTick()
{
    const int64_t iClock = Application::getInstance()->getClockValue(ClockUniversal);
    if(iClock % 8 != 0)
        return;
    // A batch may ask to unload its texture, which touches only cached
    // frames: no batch is added or removed while the lists are walked.
    for(const std::unique_ptr<CachedSequence>& rSequence : myAllSequences)
        rSequence->onTimerTick(iClock);
    for(auto& rEntry : myFlatDeepSequences)
        rEntry.second->onTimerTick(iClock);
    for(auto& rEntry : myPerspDeepSequences)
        rEntry.second->onTimerTick(iClock);
}

void DrawingCache::unloadTexture(const char* pcsName)
{
    if(!pcsName)
        return;
    if(CachedSequence** ppSequence = mySequencesByName.find(pcsName))
    {
        if((*ppSequence)->getTexture())
            (*ppSequence)->getTexture()->unloadTexture();
        (*ppSequence)->resetCache();
    }
    for(DeepMap* pMap : { &myPerspDeepSequences, &myFlatDeepSequences })
    {
        auto it = pMap->find(std::string_view(pcsName));
        if(it == pMap->end())
            continue;
        if(it->second->getTexture())
            it->second->getTexture()->unloadTexture();
        it->second->resetCache();
    }
}

void DrawingCache::resetAllBatches()
{
    for(const std::unique_ptr<CachedSequence>& rSequence : myAllSequences)
        rSequence->resetCache();
    for(auto& rEntry : myFlatDeepSequences)
        rEntry.second->resetCache();
    for(auto& rEntry : myPerspDeepSequences)
        rEntry.second->resetCache();
}

void DrawingCache::reloadAllTextures()
{
    if(myTextureManager)
        myTextureManager->reloadAll();
    resetAllBatches();
}

void DrawingCache::unloadAllUnloadableTextures()
{
    if(myTextureManager)
        myTextureManager->unloadAll();
    resetAllBatches();
}

} // namespace VeltoUI
