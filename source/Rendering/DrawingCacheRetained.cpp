// The drawing cache's part in retained frames: holding a frame's stream,
// handing its triangles to the RetainedFrame for comparison, and drawing
// only the damaged rectangles.

#include "Rendering/DrawingCache.h"

#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"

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
    pFrame->clearAll();
    pFrame->forget();
    pFrame->getStats() = RetainedFrame::SFrameStats{};
}

bool DrawingCache::fillRetainedTriangles()
{
    std::vector<RetainedFrame::STriangle>& rOut = myHeldFrame->getFrameTriangles();
    rOut.clear();
    // The deep and 3D passes draw from lists of their own.
    if(myHasDeepPass || myHas3DPass)
        return false;
    // In drawing order: stages sort a stretch of sprites.
    orderRunsForDrawing();
    for(const SDrawRun& rRun : myDrawRuns)
    {
        if(rRun.myIsDeepPass || rRun.myCount % 3 != 0)
            return false;
        for(int v = rRun.myFirst; v < rRun.myFirst + rRun.myCount; v += 3)
        {
            RetainedFrame::STriangle& rTriangle = rOut.emplace_back();
            rTriangle.myTexture = rRun.myTexture;
            rTriangle.myBlendMode = rRun.myBlendMode;
            rTriangle.myIsSolid = rRun.myIsSolid;
            std::copy(myVertices + v, myVertices + v + 3, rTriangle.myVertices);
        }
    }
    return true;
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
    if(!pFrame->compareWithLast(GraphicsUtils::getTextureEpoch()))
    {
        pFrame->clearAll();
        commit();
        return;
    }
    drawRetainedDamage(*pFrame);
    // The stream is drawn where it changed; the rest of the commit empties it.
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
    // The damaged triangles are drawn from a stream of their own, through
    // the usual grouping and drawing.
    SVertexInfo* pStream = myVertices;
    const int iStreamCount = myVertexCount;
    const bool bMixed = myHasMixedStages;
    myHasMixedStages = false;
    for(const RetainedFrame::SDamageRect& rRect : rDamage)
    {
        OpenGLStateCleaner::setScissorBox(rRect.myLeft, rFrame.getHeight() - rRect.myBottom, rRect.myRight - rRect.myLeft,
                                          rRect.myBottom - rRect.myTop);
        glClear(GL_COLOR_BUFFER_BIT);
        rFrame.collectTriangles(rRect, myDamageTriangles);
        myDamageVertices.resize(myDamageTriangles.size() * 3);
        myRuns.clear();
        int iAt = 0;
        for(const RetainedFrame::STriangle* pTriangle : myDamageTriangles)
        {
            std::copy(pTriangle->myVertices, pTriangle->myVertices + 3, myDamageVertices.begin() + iAt);
            SDrawRun* pLast = myRuns.empty() ? nullptr : &myRuns.back();
            if(pLast && pLast->myTexture == pTriangle->myTexture && pLast->myBlendMode == pTriangle->myBlendMode &&
               pLast->myIsSolid == pTriangle->myIsSolid)
                pLast->myCount += 3;
            else
            {
                SDrawRun& rRun = myRuns.emplace_back();
                rRun.myTexture = pTriangle->myTexture;
                rRun.myBlendMode = pTriangle->myBlendMode;
                rRun.myIsSolid = pTriangle->myIsSolid;
                rRun.myFirst = iAt;
                rRun.myCount = 3;
            }
            iAt += 3;
        }
        rFrame.getStats().myTrianglesDrawn += static_cast<int>(myDamageTriangles.size());
        if(myRuns.empty())
            continue;
        myVertices = myDamageVertices.data();
        myVertexCount = iAt;
        prepareRuns();
        drawRuns();
    }
    myVertices = pStream;
    myVertexCount = iStreamCount;
    myHasMixedStages = bMixed;
    myRuns.clear();
    if(!bScissor)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace VeltoUI
