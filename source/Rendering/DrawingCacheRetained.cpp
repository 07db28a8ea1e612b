// The drawing cache's part in retained frames: holding a frame's stream,
// handing its triangles to the RetainedFrame for comparison, and drawing
// only the damaged rectangles.

#include "Rendering/DrawingCache.h"

#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"

#include "Platform/GLCurrentContext.h"

#include <GL/gl.h>

#include <algorithm>

namespace VeltoUI
{

DrawingCache* DrawingCache::theHoldingCache = nullptr;

void DrawingCache::beginRetainedFrame(RetainedFrame* pFrame)
{
    if(myHeldFrame)
        abandonRetainedFrame();
    if(!pFrame)
        return;
    // Another window's frame still held would be drawn in this one's
    // framebuffer: it ends first, in full.
    if(theHoldingCache && theHoldingCache != this)
        theHoldingCache->abandonRetainedFrame();
    myHeldFrame = pFrame;
    theHoldingCache = this;
}

void DrawingCache::abandonRetainedFrame()
{
    RetainedFrame* pFrame = myHeldFrame;
    myHeldFrame = nullptr;
    if(theHoldingCache == this)
        theHoldingCache = nullptr;
    if(!pFrame)
        return;
    // Nothing of this frame is drawn yet: the whole frame is drawn now, and
    // what it holds is more than its stream shows.
    pFrame->abandon();
}

bool DrawingCache::fillRetainedTriangles()
{
    // The deep and 3D passes draw from lists of their own.
    if(myHasDeepPass || myHas3DPass)
        return false;
    // In drawing order: stages sort a stretch of sprites.
    orderRunsForDrawing(myRuns, myHasMixedStages);
    myRetainedRuns.clear();
    bool bInOrder = true;
    int iNext = 0;
    for(const SDrawRun& rRun : myDrawRuns)
    {
        if(rRun.myIsDeepPass || rRun.myCount % 3 != 0)
            return false;
        if(rRun.myCount == 0)
            continue;
        bInOrder = bInOrder && rRun.myFirst == iNext;
        iNext += rRun.myCount;
        RetainedFrame::SRun& rOut = myRetainedRuns.emplace_back();
        rOut.myTexture = rRun.myTexture;
        rOut.myBlendMode = rRun.myBlendMode;
        rOut.myIsSolid = rRun.myIsSolid;
        rOut.myCount = rRun.myCount;
        rOut.myClip = rRun.myClip;
    }
    // The frame is handed over as it lies in the stream; only runs that
    // stages moved are gathered into drawing order.
    const SVertexInfo* pVertices = myVertices;
    iNext = 0;
    if(!bInOrder)
    {
        myRetainedGathered.resize(static_cast<size_t>(myVertexCount));
        for(const SDrawRun& rRun : myDrawRuns)
            if(rRun.myCount > 0)
            {
                std::copy(myVertices + rRun.myFirst, myVertices + rRun.myFirst + rRun.myCount, myRetainedGathered.begin() + iNext);
                iNext += rRun.myCount;
            }
        pVertices = myRetainedGathered.data();
    }
    iNext = 0;
    for(RetainedFrame::SRun& rRun : myRetainedRuns)
    {
        rRun.myFirst = iNext;
        iNext += rRun.myCount;
    }
    return myHeldFrame->setFrame(pVertices, iNext, myRetainedRuns, &myClips);
}

void DrawingCache::commitRetainedFrame()
{
    RetainedFrame* pFrame = myHeldFrame;
    if(!pFrame)
    {
        commit();
        return;
    }
    if(myIsTextDrawingEnabled)
        releaseHeldTexts();
    if(!fillRetainedTriangles())
    {
        abandonRetainedFrame();
        commit();
        return;
    }
    myHeldFrame = nullptr;
    if(theHoldingCache == this)
        theHoldingCache = nullptr;
    // Textures changed since the last frame damage what samples them: those
    // of this context (names are a context's own) and those noted with none
    // of the platform's current.
    const uint64_t iEpoch = GraphicsUtils::getTextureEpoch();
    const bool bKnown = iEpoch == pFrame->getLastTextureEpoch() ||
                        GraphicsUtils::getTextureChangesSince(Platform::GLCurrentContext::getCurrent(), pFrame->getLastTextureEpoch(),
                                                              myTextureChanges);
    if(!pFrame->compareWithLast(iEpoch, bKnown ? &myTextureChanges : nullptr))
    {
        // The commit lends white texels in the stream: the frame is kept as
        // it was compared, before that.
        pFrame->keepFrame();
        pFrame->clearAll();
        commit();
        return;
    }
    drawRetainedDamage(*pFrame);
    // The stream is drawn where it changed; the rest of the commit empties
    // it. The frame keeps the stream itself when it lies in drawing order,
    // and the stream goes on in the last frame's buffer.
    if(pFrame->getFrameVertices() == myVertices)
        pFrame->keepFrameTaking(myVertices, myVertexCapacity);
    else
        pFrame->keepFrame();
    myRuns.clear();
    myVertexCount = 0;
    commit();
}

void DrawingCache::drawRetainedDamage(RetainedFrame& rFrame)
{
    const std::vector<RetainedFrame::SDamageRect>& rDamage = rFrame.getDamage();
    if(rDamage.empty())
        return;
    const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    // The damaged triangles are drawn from vertices and runs of their own,
    // handed to the usual grouping and drawing; the stream stays as it is.
    for(const RetainedFrame::SDamageRect& rRect : rDamage)
    {
        OpenGLStateCleaner::setScissorBox(rRect.myLeft, rFrame.getHeight() - rRect.myBottom, rRect.myRight - rRect.myLeft,
                                          rRect.myBottom - rRect.myTop);
        glClear(GL_COLOR_BUFFER_BIT);
        rFrame.collectTriangles(rRect, myDamageTriangles);
        myDamageVertices.resize(myDamageTriangles.size() * 3);
        myDamageRuns.clear();
        int iAt = 0;
        for(int iTriangle : myDamageTriangles)
        {
            const SVertexInfo* pVertices = rFrame.getTriangleVertices(iTriangle);
            std::copy(pVertices, pVertices + 3, myDamageVertices.begin() + iAt);
            unsigned int iTexture = 0;
            BlendModeType eBlendMode = BlendModeNormal;
            bool bSolid = false;
            int iClip = 0;
            rFrame.getTriangleState(iTriangle, iTexture, eBlendMode, bSolid, iClip);
            SDrawRun* pLast = myDamageRuns.empty() ? nullptr : &myDamageRuns.back();
            if(pLast && pLast->myTexture == iTexture && pLast->myBlendMode == eBlendMode && pLast->myIsSolid == bSolid &&
               pLast->myClip == iClip)
                pLast->myCount += 3;
            else
            {
                SDrawRun& rRun = myDamageRuns.emplace_back();
                rRun.myTexture = iTexture;
                rRun.myBlendMode = eBlendMode;
                rRun.myIsSolid = bSolid;
                rRun.myClip = iClip;
                rRun.myFirst = iAt;
                rRun.myCount = 3;
            }
            iAt += 3;
        }
        rFrame.noteTrianglesDrawn(static_cast<int>(myDamageTriangles.size()));
        if(myDamageRuns.empty())
            continue;
        // In drawing order already: one stage, no mixing. Each run under its
        // clip, held to the rectangle.
        const int aiBound[4] = { rRect.myLeft, rFrame.getHeight() - rRect.myBottom, rRect.myRight - rRect.myLeft,
                                 rRect.myBottom - rRect.myTop };
        drawRuns(prepareRuns(myDamageVertices.data(), iAt, myDamageRuns, false), aiBound);
    }
    if(!bScissor)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace VeltoUI
