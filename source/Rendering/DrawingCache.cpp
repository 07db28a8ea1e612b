// The drawing cache: one ordered vertex stream of everything a window draws
// in a frame, drawn in runs of one state at each commit.
//
// Sections: construction; sprite batches; timer and textures. The rest by
// topic: DrawingCacheSprites.cpp (sprites, nine-slices, tiles),
// DrawingCacheStream.cpp (the vertex stream and shapes), DrawingCacheText.cpp,
// DrawingCacheCommit.cpp (flush, commit and drawing the runs),
// DrawingCacheGrouping.cpp (runs of one state brought together),
// DrawingCacheShapes.cpp (arcs, trails, textured lines),
// DrawingCache3D.cpp and DrawingCacheRetained.cpp (kept frames).

#include "Rendering/DrawingCache.h"

#include "App/Application.h"
#include "DrawingCacheParts.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/SpriteAtlas.h"
#include "Rendering/TPerGLContext.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/ScreenDensity.h"

#include <cstdlib>
#include <unordered_map>

namespace VeltoUI
{

static_assert(DrawingCache::MaxRenderStage == static_cast<int>(VeltoCore::g_limZIndex.myMax),
              "render stages are the z-indexes textures may have");

DrawingCache* g_pPendingCache = nullptr;

// Textures that lend a white texel to solid shapes, with its coordinates.
// Texture names are a context's own: each context has its table.
std::unordered_map<unsigned int, std::pair<float, float>>& drawingCacheWhiteTexels()
{
    static TPerGLContext<std::unordered_map<unsigned int, std::pair<float, float>>> theTexels;
    return theTexels.get();
}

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
