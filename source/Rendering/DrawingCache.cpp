// The drawing cache: one ordered vertex stream of everything a window draws
// in a frame, drawn in runs of one state at each commit.
//
// Sections: construction; sprite batches; sprites, nine-slices and tiles;
// the vertex stream; shapes; text; flush and commit; timer and textures.

#include "Rendering/DrawingCache.h"

#include "App/Application.h"
#include "App/Window.h"
#include "Basic/SVertexInfo.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/SpriteAtlas.h"
#include "Rendering/TPerGLContext.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"
#include "Text/CachedFontInfo.h"
#include "Text/TextCacher.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/ScreenDensity.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace VeltoUI
{

static_assert(DrawingCache::MaxRenderStage == static_cast<int>(VeltoCore::g_limZIndex.myMax),
              "render stages are the z-indexes textures may have");

namespace
{
// The cache with something queued since its last commit, for the immediate
// drawing operations (render thread only).
DrawingCache* g_pPendingCache = nullptr;

// Textures that lend a white texel to solid shapes, with its coordinates.
// Texture names are a context's own: each context has its table.
std::unordered_map<unsigned int, std::pair<float, float>>& whiteTexels()
{
    static TPerGLContext<std::unordered_map<unsigned int, std::pair<float, float>>> theTexels;
    return theTexels.get();
}

// A colour in floats as the bytes OpenGL makes of it: premultiplied by
// alpha, rounded to the nearest level.
void roundedPremultipliedBytes(const VeltoCore::TColor<float, 1>& rColor, uint8_t (&acOut)[4])
{
    acOut[0] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.r * rColor.a) * 255.0));
    acOut[1] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.g * rColor.a) * 255.0));
    acOut[2] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.b * rColor.a) * 255.0));
    acOut[3] = SVertexInfo::toColorByte(std::nearbyint(static_cast<double>(rColor.a) * 255.0));
}

// The corners of an axis-aligned quad: top-left, top-right, bottom-left,
// bottom-right.
void rectCorners(float fLeft, float fTop, float fRight, float fBottom, float (&afOut)[4][2])
{
    afOut[0][0] = fLeft;
    afOut[0][1] = fTop;
    afOut[1][0] = fRight;
    afOut[1][1] = fTop;
    afOut[2][0] = fLeft;
    afOut[2][1] = fBottom;
    afOut[3][0] = fRight;
    afOut[3][1] = fBottom;
}

constexpr float g_afSolidCoords[4][2] = { { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f } };

// The corners of a texture rectangle in the order of rectCorners.
void uvCorners(const VeltoCore::SUVSet& rCoords, float (&afOut)[4][2])
{
    rectCorners(rCoords.left, rCoords.top, rCoords.right, rCoords.bottom, afOut);
}

// Two triangles of a quad's corners.
constexpr int g_aiQuadOrder[6] = { 0, 1, 2, 1, 2, 3 };

// Sets a flag for as long as it lives.
class SFlagGuard
{
public:
    explicit SFlagGuard(bool& rFlag) : myFlag(rFlag) { myFlag = true; }
    ~SFlagGuard() { myFlag = false; }
    SFlagGuard(const SFlagGuard&) = delete;
    SFlagGuard& operator=(const SFlagGuard&) = delete;

private:
    bool& myFlag;
};
} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

DrawingCache::DrawingCache(IWindowBase* pWindow, TextureManager* pTextureManager, FontManager* pFontManager,
                           TextObjectPool* pTextObjectPool)
    : myWindow(pWindow), myTextureManager(pTextureManager), myFontManager(pFontManager), myTextObjectPool(pTextObjectPool)
{
    myTextCacher = std::make_unique<TextCacher>(this);
    mySpriteAtlas = std::make_unique<SpriteAtlas>(myTextCacher.get());
    // The texture manager drops the batches' cached frames when it reloads
    // a texture; it forgets the cache again when the cache goes.
    if(myTextureManager && !myTextureManager->getDrawingCache())
        myTextureManager->setDrawingCache(this);
}

DrawingCache::~DrawingCache()
{
    if(g_pPendingCache == this)
        g_pPendingCache = nullptr;
    if(theHoldingCache == this)
        theHoldingCache = nullptr;
    // Queued text objects go back to their pool, which outlives the cache.
    if(myTextObjectPool)
    {
        for(SCachedTextObject* pObject : myTextObjects)
            myTextObjectPool->releaseObject(pObject);
        for(SCachedTextObject* pObject : myHeldTextObjects)
            myTextObjectPool->releaseObject(pObject);
    }
    myTextObjects.clear();
    myHeldTextObjects.clear();
    mySpriteAtlas.reset();
    myTextCacher.reset();
    if(myWhiteTexture != 0)
        GraphicsUtils::deleteTexture(myWhiteTexture);
    std::free(myVertices);
    myFlatDeepFront.clear();
    myPerspDeepFront.clear();
    myInstances.clear();
    myQueuedSequences.clear();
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
    return myRuns.empty() && myInstances.empty() && myHeldTextObjects.empty() && myTextObjects.empty() &&
           myQueuedSequences.empty();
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
    if(pSequence)
        myQueuedSequences.push_back(pSequence);
}

void DrawingCache::onSpriteQueued(CachedSequence* pSequence, const SVertexInfo* pVertices)
{
    if(!pSequence || !pVertices)
        return;
    SVertexInfo aQuad[6];
    std::copy(pVertices, pVertices + 6, aQuad);
    unsigned int iTexture = pSequence->getTextureName();
    if(myIsSpriteAtlasEnabled)
        if(const unsigned int iPage = mySpriteAtlas->place(*pSequence, getPreviousTexture(), myIsQueuingPieces, !myRuns.empty(), aQuad))
            iTexture = iPage;
    SVertexInfo* pOut = appendPiece(iTexture, pSequence->getBlendMode(), pSequence->getRenderStage(), 6, true);
    std::copy(aQuad, aQuad + 6, pOut);
}

unsigned int DrawingCache::getPreviousTexture() const
{
    // A few runs back at most: beyond them the choice no longer pays.
    constexpr size_t iLookBack = 8;
    for(size_t i = myRuns.size(); i > 0 && i + iLookBack > myRuns.size(); i--)
    {
        const SDrawRun& rRun = myRuns[i - 1];
        if(!rRun.myIsDeepPass && rRun.myTexture != SolidTexture)
            return rRun.myTexture;
    }
    return 0;
}

void DrawingCache::setSpriteAtlasEnabled(bool bEnabled)
{
    if(!bEnabled)
        mySpriteAtlas->dropAll(!myRuns.empty());
    myIsSpriteAtlasEnabled = bEnabled;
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
    // The whole depth-sorted pass is drawn where its first sprite was queued.
    if(!myHasDeepPass)
    {
        pushRun(0, BlendModeNormal, DefaultRenderStage).myIsDeepPass = true;
        myHasDeepPass = true;
    }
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
    const SFlagGuard guardPieces(myIsQueuingPieces);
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
    const SFlagGuard guardPieces(myIsQueuingPieces);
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
    // Scales come from elements (data): checked before they become integers.
    using VeltoCore::CheckedNumber;
    using VeltoCore::g_limScreenPixels;
    const int iAreaWidth = CheckedNumber::toInt(static_cast<double>(iWidth) * fAreaScale, g_limScreenPixels);
    const int iAreaHeight = CheckedNumber::toInt(static_cast<double>(iHeight) * fAreaScale, g_limScreenPixels);
    const int iRight = iX + iAreaWidth;
    const int iBottom = iY + iAreaHeight;
    const int iTileWidth = CheckedNumber::toInt(static_cast<double>(iRealWidth) * fTileScale, g_limScreenPixels);
    const int iTileHeight = CheckedNumber::toInt(static_cast<double>(iRealHeight) * fTileScale, g_limScreenPixels);
    const int iScaledWidth = CheckedNumber::toInt(static_cast<double>(iFileWidth) * fTileScale, g_limScreenPixels);
    const int iScaledHeight = CheckedNumber::toInt(static_cast<double>(iFileHeight) * fTileScale, g_limScreenPixels);
    // Tiles below a pixel would never advance.
    if(iFileWidth < 1 || iFileHeight < 1 || iTileWidth < 1 || iTileHeight < 1 || iScaledWidth < 1 || iScaledHeight < 1)
        return;
    // A size from data may be huge (up to 1e7 pixels a side once checked):
    // more tiles than a few screens hold would take for ever, so such an area
    // is not drawn (logged once).
    const double dTiles = (std::max(0.0, static_cast<double>(iAreaWidth)) / iTileWidth + 1.0) *
                          (std::max(0.0, static_cast<double>(iAreaHeight)) / iTileHeight + 1.0);
    if(!VeltoCore::CheckedNumber::isInside(dTiles, VeltoCore::g_limFillTiles))
    {
        VeltoCore::CheckedNumber::check(dTiles, VeltoCore::g_limFillTiles, pcsName, "tiles of a filled area (not drawn)");
        return;
    }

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
    using VeltoCore::CheckedNumber;
    using VeltoCore::g_limScreenPixels;
    fillArea(pcsName, CheckedNumber::toInt(rRect.x, g_limScreenPixels), CheckedNumber::toInt(rRect.y, g_limScreenPixels),
             CheckedNumber::toInt(rRect.width, g_limScreenPixels), CheckedNumber::toInt(rRect.height, g_limScreenPixels), fOpacity, fAreaScale,
             fTileScale);
}

// ---------------------------------------------------------------------------
// [SECTION] The vertex stream
// ---------------------------------------------------------------------------

void DrawingCache::notePending()
{
    g_pPendingCache = this;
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
    SDrawRun& rRun = myRuns.emplace_back();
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
       pRun->myStage != std::clamp(iStage, 0, MaxRenderStage) || pRun->mySegment != mySegment)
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
        whiteTexels()[iTexture] = { fU, fV };
}

void DrawingCache::unregisterWhiteTexel(unsigned int iTexture)
{
    whiteTexels().erase(iTexture);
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
    // Offsets below one pixel in both directions draw no shadow, and neither
    // do offsets that are not finite (NaN or infinity from data).
    if(pShadowColor && pShadowOffset && std::isfinite(pShadowOffset->x) && std::isfinite(pShadowOffset->y) &&
       (std::fabs(pShadowOffset->x) >= 1.0f || std::fabs(pShadowOffset->y) >= 1.0f))
    {
        pObject->myShadowColor = *pShadowColor;
        pObject->myShadowOffset = *pShadowOffset;
        pObject->myHasShadow = true;
    }
    if(!myIsTextDrawingEnabled)
    {
        myHeldTextObjects.push_back(pObject);
        if(!myIsCommitting)
            notePending();
        return;
    }
    // Laid into the stream now, in its place among the rest.
    drawCachedText(*pObject);
    myTextObjects.push_back(pObject);
}

void DrawingCache::releaseHeldTexts()
{
    if(myHeldTextObjects.empty())
        return;
    // Drawing a text queues letters and quads, never texts.
    for(SCachedTextObject* pObject : myHeldTextObjects)
    {
        drawCachedText(*pObject);
        myTextObjects.push_back(pObject);
    }
    myHeldTextObjects.clear();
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
        // Drawn from its glyphs in this frame, inside a clip as well: the
        // glyphs go into the stream like any quad, so the clip confines them
        // and they batch with the rest (a text left out until its texture
        // exists would be missing for a frame, as every new row of a
        // scrolled table would be).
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
    // The text's rectangle of its atlas page.
    float afTextCoords[4][2];
    uvCorners(uvText, afTextCoords);
    // A quad as one image draws it: corners truncated to whole pixels.
    auto queueImage = [&](float fCentreX, float fCentreY, const Color& rColor) {
        if(rColor.a < 0.000001f)
            return;
        const float fHalfW = svTextureSize.x * 0.5f;
        const float fHalfH = svTextureSize.y * 0.5f;
        float afCorners[4][2];
        rectCorners(std::trunc(fCentreX - fHalfW), std::trunc(fCentreY - fHalfH), std::trunc(fCentreX + fHalfW),
                    std::trunc(fCentreY + fHalfH), afCorners);
        uint8_t acColor[4];
        roundedPremultipliedBytes(rColor, acColor);
        appendQuad(iTexture, rObject.myBlendMode, DefaultRenderStage, afCorners, afTextCoords, acColor);
    };
    if(rObject.myHasShadow)
        queueImage(fX + rObject.myShadowOffset.x, fY + rObject.myShadowOffset.y, rObject.myShadowColor);
    queueImage(fX, fY, rObject.myColor);
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Flush and commit
// ---------------------------------------------------------------------------

void DrawingCache::flush()
{
    myFlushCount++;
    mySegment++;
    clearQueuedSequences();
    if(!myIsBatching)
        commit();
}

void DrawingCache::setBatchingEnabled(bool bEnabled)
{
    if(bEnabled == myIsBatching)
        return;
    commit();
    myIsBatching = bEnabled;
}

void DrawingCache::commitPending()
{
    // Drawing that does not pass through the stream follows: a held frame
    // could not account for it.
    if(theHoldingCache)
        theHoldingCache->abandonRetainedFrame();
    if(g_pPendingCache)
        g_pPendingCache->commit();
}

void DrawingCache::clearQueuedSequences()
{
    for(CachedSequence* pSequence : myQueuedSequences)
        pSequence->clearQueued();
    myQueuedSequences.clear();
}

void DrawingCache::commit()
{
    if(myIsCommitting)
        return;
    if(myHeldFrame)
        abandonRetainedFrame();
    myIsCommitting = true;
    if(g_pPendingCache == this)
        g_pPendingCache = nullptr;
    if(myIsTextDrawingEnabled)
        releaseHeldTexts();
    clearQueuedSequences();
    if(!myRuns.empty())
    {
        prepareRuns();
        drawRuns();
    }
    myRuns.clear();
    myVertexCount = 0;
    mySegment = 0;
    myIsSpriteStretch = false;
    myFirstStage = -1;
    myHasMixedStages = false;
    myHasDeepPass = false;
    myHas3DPass = false;
    myInstances.clear();
    myArcs3D.clear();
    myObjects3D.clear();
    myCustomObjects3D.clear();
    myPerspObjects3D.clear();
    myDepthOps.clear();
    myLetters.clear();
    myQueuedRectangles = 0;
    myQueuedLines = 0;
    myQueuedGradients = 0;
    myQueuedCustomObjects = 0;
    if(myTextObjectPool)
        for(SCachedTextObject* pObject : myTextObjects)
            myTextObjectPool->releaseObject(pObject);
    myTextObjects.clear();
    // Space given back while sprites drew from it is free now.
    mySpriteAtlas->releaseHeld();
    setBlendMode(BlendModeNormal);
    // Held texts still wait for text drawing.
    if(!myHeldTextObjects.empty())
        notePending();
    myIsCommitting = false;
}

void DrawingCache::orderRunsForDrawing()
{
    myDrawRuns = myRuns;
    // Stages order what lies between two ordering points; the sort is
    // stable, so submission order holds within a stage.
    if(myHasMixedStages)
        std::stable_sort(myDrawRuns.begin(), myDrawRuns.end(), [](const SDrawRun& rA, const SDrawRun& rB) {
            return rA.mySegment != rB.mySegment ? rA.mySegment < rB.mySegment : rA.myStage < rB.myStage;
        });
}

void DrawingCache::prepareRuns()
{
    orderRunsForDrawing();
    if(myIsBatching && !whiteTexels().empty())
        lendWhiteTexels();
    if(myIsBatching && myDrawRuns.size() > 2)
        groupDisjointRuns();
    // Draw from the stream itself while the runs follow it; otherwise gather
    // their vertices in draw order, so that neighbouring runs of one state
    // still make one call.
    bool bInOrder = true;
    int iNext = 0;
    for(const SDrawRun& rRun : myDrawRuns)
    {
        if(rRun.myCount > 0 && rRun.myFirst != iNext)
        {
            bInOrder = false;
            break;
        }
        iNext = rRun.myFirst + rRun.myCount;
    }
    if(bInOrder)
    {
        myGathered.clear();
        return;
    }
    myGathered.resize(static_cast<size_t>(myVertexCount));
    int iAt = 0;
    for(SDrawRun& rRun : myDrawRuns)
    {
        std::copy(myVertices + rRun.myFirst, myVertices + rRun.myFirst + rRun.myCount, myGathered.begin() + iAt);
        rRun.myFirst = iAt;
        iAt += rRun.myCount;
    }
}

void DrawingCache::groupDisjointRuns()
{
    // Whole runs first: cheap, and enough where runs of one state are
    // interrupted by others drawn elsewhere. A long run spans much of the
    // window, though, so that anything drawn after it seems to overlap it;
    // when that leaves many calls, its quads are placed one by one.
    myPieces = myDrawRuns;
    if(placeRuns(myPieces) <= PieceGroupingThreshold)
    {
        myDrawRuns.swap(myPieces);
        takeWhiteTexels();
        return;
    }
    myPieces.clear();
    for(const SDrawRun& rRun : myDrawRuns)
    {
        // Quads (or triangles) of a run, each a piece of the run's state.
        const int iStep = rRun.myIsDeepPass || rRun.myCount <= 6 ? 0 : rRun.myCount % 6 == 0 ? 6 : rRun.myCount % 3 == 0 ? 3 : 0;
        if(iStep == 0)
        {
            myPieces.push_back(rRun);
            continue;
        }
        for(int iAt = 0; iAt < rRun.myCount; iAt += iStep)
        {
            SDrawRun& rPiece = myPieces.emplace_back(rRun);
            rPiece.myFirst = rRun.myFirst + iAt;
            rPiece.myCount = iStep;
        }
    }
    placeRuns(myPieces);
    myDrawRuns.swap(myPieces);
    takeWhiteTexels();
}

void DrawingCache::takeWhiteTexels()
{
    const auto& rTexels = whiteTexels();
    for(SDrawRun& rRun : myDrawRuns)
    {
        if(!rRun.myIsMoved)
            continue;
        rRun.myIsMoved = false;
        float fU = 0.5f;
        float fV = 0.5f;
        if(rRun.myTexture != SolidTexture)
        {
            auto it = rTexels.find(rRun.myTexture);
            if(it == rTexels.end())
                continue;
            fU = it->second.first;
            fV = it->second.second;
        }
        for(int v = rRun.myFirst; v < rRun.myFirst + rRun.myCount; v++)
        {
            myVertices[v].u = fU;
            myVertices[v].v = fV;
        }
    }
}

int DrawingCache::placeRuns(std::vector<SDrawRun>& rRuns)
{
    // Runs that share no pixel may be drawn in either order. Each run goes
    // into the earliest group of its state (texture, blend mode) that lies
    // at or after every group already holding something the run overlaps;
    // without one it opens a group of its own at the end. A grid over the
    // area keeps, per cell, the latest group place that touches it, so the
    // bound is the largest place among the run's cells. A run marks every
    // cell from the one holding its box's left (top) edge to the one
    // holding its right (bottom) edge: a triangle lights only pixels whose
    // centre it covers, and those all lie in these cells, so that runs
    // meeting at an edge count as overlapping while runs a pixel apart do
    // not (cells start at whole pixels). Deep passes are fences: nothing
    // moves across them. Returns the number of groups; the runs end up
    // sorted by group, in submission order within one.
    const size_t iRuns = rRuns.size();
    myRunBoxes.resize(iRuns);
    float fMinX = 0.0f;
    float fMinY = 0.0f;
    float fMaxX = 0.0f;
    float fMaxY = 0.0f;
    bool bAny = false;
    double dArea = 0.0;
    for(size_t i = 0; i < iRuns; i++)
    {
        const SDrawRun& rRun = rRuns[i];
        SRunBox& rBox = myRunBoxes[i];
        rBox = SRunBox{};
        for(int v = rRun.myFirst; v < rRun.myFirst + rRun.myCount; v++)
        {
            // NaN positions draw nothing, wherever they are ordered; infinite
            // or huge ones are held to a range that still spans the window,
            // so that the grid's cells stay finite.
            if(!(myVertices[v].x == myVertices[v].x) || !(myVertices[v].y == myVertices[v].y))
                continue;
            const float fX = std::clamp(myVertices[v].x, -1.0e6f, 1.0e6f);
            const float fY = std::clamp(myVertices[v].y, -1.0e6f, 1.0e6f);
            rBox.myLeft = std::min(rBox.myLeft, fX);
            rBox.myTop = std::min(rBox.myTop, fY);
            rBox.myRight = std::max(rBox.myRight, fX);
            rBox.myBottom = std::max(rBox.myBottom, fY);
        }
        if(rBox.myLeft > rBox.myRight)
            continue;
        dArea += (static_cast<double>(rBox.myRight) - rBox.myLeft + 1.0) * (static_cast<double>(rBox.myBottom) - rBox.myTop + 1.0);
        fMinX = bAny ? std::min(fMinX, rBox.myLeft) : rBox.myLeft;
        fMinY = bAny ? std::min(fMinY, rBox.myTop) : rBox.myTop;
        fMaxX = bAny ? std::max(fMaxX, rBox.myRight) : rBox.myRight;
        fMaxY = bAny ? std::max(fMaxY, rBox.myBottom) : rBox.myBottom;
        bAny = true;
    }
    if(!bAny)
        return static_cast<int>(iRuns);
    // Cells of a pixel or more, at most 1024 in each direction: fine enough
    // to tell apart buttons a pixel or two apart. Where the runs cover much
    // area (many large, overlapping runs) the cells grow, so that the runs
    // touch about a million cells in all.
    constexpr int iMaxCells = 1024;
    fMinX = std::floor(fMinX);
    fMinY = std::floor(fMinY);
    const float fByArea = static_cast<float>(std::sqrt(dArea / 1048576.0));
    const float fCellW = std::max({ 1.0f, fByArea, (fMaxX - fMinX + 1.0f) / static_cast<float>(iMaxCells) });
    const float fCellH = std::max({ 1.0f, fByArea, (fMaxY - fMinY + 1.0f) / static_cast<float>(iMaxCells) });
    const int iColumns = std::min(iMaxCells, static_cast<int>((fMaxX - fMinX + 1.0f) / fCellW) + 1);
    const int iRows = std::min(iMaxCells, static_cast<int>((fMaxY - fMinY + 1.0f) / fCellH) + 1);
    myGroupGrid.assign(static_cast<size_t>(iColumns) * static_cast<size_t>(iRows), -1);
    auto cellOf = [](float fValue, float fOrigin, float fCell, int iCount) {
        const float fIndex = (fValue - fOrigin) / fCell;
        return fIndex <= 0.0f ? 0 : std::min(iCount - 1, static_cast<int>(fIndex));
    };

    // The places of each state's groups, in increasing order.
    std::unordered_map<uint64_t, std::vector<int>>& rGroups = myGroups;
    // Entries stay between frames (their vectors keep their room) unless
    // textures come and go in such numbers that they pile up.
    if(rGroups.size() > 256)
        rGroups.clear();
    for(auto& rEntry : rGroups)
        rEntry.second.clear();
    mySolidStates.clear();
    const auto& rTexels = whiteTexels();
    auto stateOf = [](unsigned int iTexture, BlendModeType eBlendMode) {
        return (static_cast<uint64_t>(iTexture) << 8) | static_cast<uint64_t>(eBlendMode & 0xff);
    };
    auto canHoldSolids = [&](unsigned int iTexture) { return iTexture == SolidTexture || rTexels.count(iTexture) > 0; };
    // A solid run may join the earliest fitting group of any state that has
    // a white texel (its vertices take that texel later).
    auto moveSolid = [](SDrawRun& rRun, uint64_t iState) {
        rRun.myTexture = static_cast<unsigned int>(iState >> 8);
        rRun.myIsMoved = true;
    };
    int iNextPlace = 0;
    int iFence = 0;
    int iLastPlace = -1;
    bool bMoved = false;
    for(size_t i = 0; i < iRuns; i++)
    {
        SDrawRun& rRun = rRuns[i];
        if(rRun.myIsDeepPass)
        {
            // Everything before the pass stays before it.
            rRun.myPlace = iNextPlace++;
            iFence = iNextPlace;
            iLastPlace = rRun.myPlace;
            for(auto& rEntry : rGroups)
                rEntry.second.clear();
            mySolidStates.clear();
            continue;
        }
        const SRunBox& rBox = myRunBoxes[i];
        int iC0 = 0;
        int iC1 = -1;
        int iR0 = 0;
        int iR1 = -1;
        int iLatest = iFence - 1;
        if(rBox.myLeft <= rBox.myRight)
        {
            iC0 = cellOf(rBox.myLeft, fMinX, fCellW, iColumns);
            iC1 = cellOf(rBox.myRight, fMinX, fCellW, iColumns);
            iR0 = cellOf(rBox.myTop, fMinY, fCellH, iRows);
            iR1 = cellOf(rBox.myBottom, fMinY, fCellH, iRows);
            for(int r = iR0; r <= iR1; r++)
                for(int c = iC0; c <= iC1; c++)
                    iLatest = std::max(iLatest, myGroupGrid[static_cast<size_t>(r * iColumns + c)]);
        }
        // The earliest group of the run's state at or after that place (of
        // any state with a white texel for a solid run).
        const uint64_t iState = stateOf(rRun.myTexture, rRun.myBlendMode);
        int iFound = -1;
        uint64_t iFoundState = iState;
        auto earliest = [&](uint64_t iCandidate) {
            auto itGroups = rGroups.find(iCandidate);
            if(itGroups == rGroups.end())
                return;
            auto itPlace = std::lower_bound(itGroups->second.begin(), itGroups->second.end(), iLatest);
            if(itPlace != itGroups->second.end() && (iFound < 0 || *itPlace < iFound))
            {
                iFound = *itPlace;
                iFoundState = iCandidate;
            }
        };
        earliest(iState);
        if(rRun.myIsSolid)
            for(uint64_t iCandidate : mySolidStates)
                if((iCandidate & 0xff) == (iState & 0xff))
                    earliest(iCandidate);
        if(iFound >= 0)
        {
            rRun.myPlace = iFound;
            if(iFoundState != iState)
                moveSolid(rRun, iFoundState);
        }
        else
        {
            rRun.myPlace = iNextPlace++;
            std::vector<int>& rPlaces = rGroups[iState];
            if(rPlaces.empty() && canHoldSolids(rRun.myTexture))
                mySolidStates.push_back(iState);
            rPlaces.push_back(rRun.myPlace);
        }
        bMoved = bMoved || rRun.myPlace < iLastPlace;
        iLastPlace = std::max(iLastPlace, rRun.myPlace);
        for(int r = iR0; r <= iR1; r++)
            for(int c = iC0; c <= iC1; c++)
            {
                int& rCell = myGroupGrid[static_cast<size_t>(r * iColumns + c)];
                rCell = std::max(rCell, rRun.myPlace);
            }
    }
    if(bMoved)
        std::stable_sort(rRuns.begin(), rRuns.end(), [](const SDrawRun& rA, const SDrawRun& rB) { return rA.myPlace < rB.myPlace; });
    return iNextPlace;
}

void DrawingCache::lendWhiteTexels()
{
    const auto& rTexels = whiteTexels();
    auto lender = [&](const SDrawRun& rRun, const SDrawRun& rSolid) -> const std::pair<float, float>* {
        if(rRun.myIsDeepPass || rRun.myBlendMode != rSolid.myBlendMode)
            return nullptr;
        auto it = rTexels.find(rRun.myTexture);
        return it == rTexels.end() ? nullptr : &it->second;
    };
    for(size_t i = 0; i < myDrawRuns.size(); i++)
    {
        SDrawRun& rSolid = myDrawRuns[i];
        if(rSolid.myTexture != SolidTexture || rSolid.myIsDeepPass)
            continue;
        // The run before (which may have borrowed already), else the first
        // textured run after the solid ones that follow.
        const SDrawRun* pLender = nullptr;
        const std::pair<float, float>* pTexel = nullptr;
        if(i > 0 && (pTexel = lender(myDrawRuns[i - 1], rSolid)))
            pLender = &myDrawRuns[i - 1];
        for(size_t k = i + 1; !pLender && k < myDrawRuns.size(); k++)
        {
            if(myDrawRuns[k].myTexture == SolidTexture && !myDrawRuns[k].myIsDeepPass)
                continue;
            if((pTexel = lender(myDrawRuns[k], rSolid)))
                pLender = &myDrawRuns[k];
            break;
        }
        if(!pLender)
            continue;
        rSolid.myTexture = pLender->myTexture;
        // The stream's vertices: gathering (if any) copies them later.
        for(int v = rSolid.myFirst; v < rSolid.myFirst + rSolid.myCount; v++)
        {
            myVertices[v].u = pTexel->first;
            myVertices[v].v = pTexel->second;
        }
    }
}

void DrawingCache::ensureWhiteTexture()
{
    if(myWhiteTexture != 0)
        return;
    const unsigned char acWhite[4] = { 255, 255, 255, 255 };
    myWhiteTexture = GraphicsUtils::createTextureFrom(1, 1, acWhite, true);
}

void DrawingCache::drawRuns()
{
    ensureWhiteTexture();
    const SVertexInfo* pBase = myGathered.empty() ? myVertices : myGathered.data();
    // The arrays point at each call's first vertex and the call draws from 0:
    // with client arrays the driver copies what lies before the first
    // vertex as well.
    auto pointArrays = [&](int iFirst) {
        const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(pBase + iFirst);
        OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, sizeof(SVertexInfo), pBytes + offsetof(SVertexInfo, x));
        OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, sizeof(SVertexInfo), pBytes + offsetof(SVertexInfo, u));
        OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SVertexInfo), pBytes + offsetof(SVertexInfo, color));
    };
    // The texture bound is not known when the commit starts.
    bool bKnowBound = false;
    unsigned int iBound = 0;
    const size_t iRuns = myDrawRuns.size();
    for(size_t i = 0; i < iRuns;)
    {
        const SDrawRun& rRun = myDrawRuns[i];
        if(rRun.myIsDeepPass)
        {
            if(rRun.myIs3DPass)
                flush3DObjects();
            else
                flushInstances();
            bKnowBound = false;
            i++;
            continue;
        }
        int iCount = rRun.myCount;
        size_t j = i + 1;
        if(myIsBatching)
            while(j < iRuns && !myDrawRuns[j].myIsDeepPass && myDrawRuns[j].myTexture == rRun.myTexture &&
                  myDrawRuns[j].myBlendMode == rRun.myBlendMode && myDrawRuns[j].myFirst == rRun.myFirst + iCount)
                iCount += myDrawRuns[j++].myCount;
        if(iCount > 0)
        {
            if(myWindow && myWindow->getBlendMode() != rRun.myBlendMode)
                myWindow->setBlendMode(rRun.myBlendMode);
            const unsigned int iTexture = rRun.myTexture == SolidTexture ? myWhiteTexture : rRun.myTexture;
            if(!bKnowBound || iBound != iTexture)
            {
                glBindTexture(GL_TEXTURE_2D, iTexture);
                myTextureBindCount++;
                iBound = iTexture;
                bKnowBound = true;
            }
            pointArrays(rRun.myFirst);
            glDrawArrays(GL_TRIANGLES, 0, iCount);
            myDrawCallCount++;
        }
        i = j;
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
        if(rFirst.myKind == 1)
        {
            // With depth operations queued, the 3D pass draws it after them.
            if(myDepthOps.empty())
            {
                Window::allowLighting(true);
                glDepthMask(GL_TRUE);
                glEnable(GL_DEPTH_TEST);
                RenderUtils::renderObject3D(myWindow, rFirst.myObjectName.c_str(), rFirst.myPosition.x, rFirst.myPosition.y,
                                            rFirst.myPosition.z, rFirst.myValues[0], rFirst.myValues[1], rFirst.myValues[2], rFirst.myIndex,
                                            rFirst.myRotation, rFirst.myTextureName.c_str(), false);
                glDisable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                Window::disableLighting();
            }
            ++it;
            continue;
        }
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
    // Copies of the images unloaded now (or loaded again) give their space
    // back.
    mySpriteAtlas->dropStale(!myRuns.empty());
}

void DrawingCache::unloadTexture(const char* pcsName)
{
    if(!pcsName)
        return;
    if(CachedSequence** ppSequence = mySequencesByName.find(pcsName))
    {
        mySpriteAtlas->drop(*ppSequence, !myRuns.empty());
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
    mySpriteAtlas->dropAll(!myRuns.empty());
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
