// The drawing cache's ordering points and commits: the runs put in drawing
// order, white texels lent to solid shapes, and the runs drawn, the deep
// sprites' pass among them.
//
// Sections: flush and commit; drawing the runs.

#include "Rendering/DrawingCache.h"

#include "App/Window.h"
#include "DrawingCacheParts.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/SpriteAtlas.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace VeltoUI
{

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

long long DrawingCache::theDrawingCount = 0;

void DrawingCache::commitPending()
{
    theDrawingCount++;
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
    if(!myRuns.empty() || myHasDeepPass || myHas3DPass)
        theDrawingCount++;
    clearQueuedSequences();
    if(!myRuns.empty())
        drawRuns(prepareRuns(myVertices, myVertexCount, myRuns, myHasMixedStages), nullptr);
    // What follows (immediate drawing, the next commit) is drawn under the
    // clip in force.
    if(myIsClipStale && myIsBatching)
    {
        const SClipState& rInForce = RenderUtils::getClipState();
        RenderUtils::applyClipStencil(rInForce, nullptr);
        RenderUtils::applyClipScissor(rInForce, nullptr);
    }
    myIsClipStale = false;
    myClips.clear();
    myClipIndex = -1;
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

void DrawingCache::orderRunsForDrawing(const std::vector<SDrawRun>& rRuns, bool bMixedStages)
{
    myDrawRuns = rRuns;
    // Stages order what lies between two ordering points; the sort is
    // stable, so submission order holds within a stage.
    if(bMixedStages)
        std::stable_sort(myDrawRuns.begin(), myDrawRuns.end(), [](const SDrawRun& rA, const SDrawRun& rB) {
            return rA.mySegment != rB.mySegment ? rA.mySegment < rB.mySegment : rA.myStage < rB.myStage;
        });
}

const SVertexInfo* DrawingCache::prepareRuns(SVertexInfo* pVertices, int iVertexCount, const std::vector<SDrawRun>& rRuns,
                                             bool bMixedStages)
{
    orderRunsForDrawing(rRuns, bMixedStages);
    if(myIsBatching && !drawingCacheWhiteTexels().empty())
        lendWhiteTexels(pVertices);
    if(myIsBatching && myDrawRuns.size() > 2)
        groupDisjointRuns(pVertices);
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
        return pVertices;
    myGathered.resize(static_cast<size_t>(iVertexCount));
    int iAt = 0;
    for(SDrawRun& rRun : myDrawRuns)
    {
        std::copy(pVertices + rRun.myFirst, pVertices + rRun.myFirst + rRun.myCount, myGathered.begin() + iAt);
        rRun.myFirst = iAt;
        iAt += rRun.myCount;
    }
    return myGathered.data();
}


// ---------------------------------------------------------------------------
// [SECTION] Drawing the runs
// ---------------------------------------------------------------------------

void DrawingCache::lendWhiteTexels(SVertexInfo* pVertices)
{
    const auto& rTexels = drawingCacheWhiteTexels();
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
            pVertices[v].u = pTexel->first;
            pVertices[v].v = pTexel->second;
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

void DrawingCache::drawRuns(const SVertexInfo* pBase, const int* piBound)
{
    // Each run under its own clip when clips were recorded or a bound is
    // given; else OpenGL's clip is the one every run was queued in.
    const bool bClips = myIsBatching && (myIsClipStale || piBound);
    const SClipState* pApplied = nullptr;
    bool bKnowStencil = false;
    auto applyClip = [&](const SDrawRun& rRun) {
        const SClipState& rClip = myClips[static_cast<size_t>(rRun.myClip)];
        if(!bKnowStencil || !pApplied->hasSameStencil(rClip))
        {
            RenderUtils::applyClipStencil(rClip, piBound);
            bKnowStencil = true;
            pApplied = nullptr;
        }
        if(!pApplied || !pApplied->hasSameScissor(rClip))
            RenderUtils::applyClipScissor(rClip, piBound);
        pApplied = &rClip;
        myIsClipStale = true;
    };
    auto sameClip = [&](const SDrawRun& rA, const SDrawRun& rB) {
        return !bClips || rA.myClip == rB.myClip || myClips[static_cast<size_t>(rA.myClip)] == myClips[static_cast<size_t>(rB.myClip)];
    };
    ensureWhiteTexture();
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
        if(bClips)
            applyClip(rRun);
        if(rRun.myIsDeepPass)
        {
            // The passes set the depth test their own way.
            bKnowStencil = false;
            pApplied = nullptr;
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
                  myDrawRuns[j].myBlendMode == rRun.myBlendMode && myDrawRuns[j].myFirst == rRun.myFirst + iCount &&
                  sameClip(myDrawRuns[j], rRun))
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

} // namespace VeltoUI
