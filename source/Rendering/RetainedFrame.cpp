// The retained frame: the offscreen framebuffer a window draws into, and the
// comparison of two frames' triangles that says where they differ.
//
// Sections: framebuffer; comparison; damage rectangles.

#include "Rendering/RetainedFrame.h"

#include "VeltoCore/Logger.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VeltoUI
{

// ---------------------------------------------------------------------------
// [SECTION] Framebuffer
// ---------------------------------------------------------------------------

RetainedFrame::~RetainedFrame()
{
    release();
}

void RetainedFrame::release()
{
    if(myFramebuffer)
        glDeleteFramebuffers(1, &myFramebuffer);
    if(myColorBuffer)
        glDeleteRenderbuffers(1, &myColorBuffer);
    if(myDepthBuffer)
        glDeleteRenderbuffers(1, &myDepthBuffer);
    myFramebuffer = 0;
    myColorBuffer = 0;
    myDepthBuffer = 0;
    myWidth = 0;
    myHeight = 0;
    myHasLast = false;
}

bool RetainedFrame::begin(int iWidth, int iHeight)
{
    myIsBound = false;
    if(iWidth <= 0 || iHeight <= 0)
        return false;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &myOuterDrawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &myOuterReadBinding);
    if(!myFramebuffer || iWidth != myWidth || iHeight != myHeight)
    {
        release();
        glGenFramebuffers(1, &myFramebuffer);
        glGenRenderbuffers(1, &myColorBuffer);
        glGenRenderbuffers(1, &myDepthBuffer);
        if(!myFramebuffer || !myColorBuffer || !myDepthBuffer)
        {
            release();
            return false;
        }
        glBindRenderbuffer(GL_RENDERBUFFER, myColorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, iWidth, iHeight);
        // Depth clipping (stencil rectangles) needs depth, as the window has.
        glBindRenderbuffer(GL_RENDERBUFFER, myDepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, iWidth, iHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myColorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, myDepthBuffer);
        if(glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "Retained frame: no offscreen framebuffer of %d x %d pixels; every frame is drawn in full\n", iWidth,
                                   iHeight);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(myOuterDrawBinding));
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(myOuterReadBinding));
            release();
            return false;
        }
        myWidth = iWidth;
        myHeight = iHeight;
    }
    else
        glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
    myIsBound = true;
    return true;
}

void RetainedFrame::present()
{
    if(!myIsBound)
        return;
    myIsBound = false;
    const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
    if(bScissor)
        glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, myFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(myOuterDrawBinding));
    glBlitFramebuffer(0, 0, myWidth, myHeight, 0, 0, myWidth, myHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(myOuterReadBinding));
    if(bScissor)
        glEnable(GL_SCISSOR_TEST);
}

void RetainedFrame::clearAll()
{
    const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
    if(bScissor)
        glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    if(bScissor)
        glEnable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------------------
// [SECTION] Comparison
// ---------------------------------------------------------------------------

void RetainedFrame::computeBox(STriangle& rTriangle) const
{
    float fLeft = rTriangle.myVertices[0].x;
    float fRight = fLeft;
    float fTop = rTriangle.myVertices[0].y;
    float fBottom = fTop;
    bool bFinite = true;
    for(const SVertexInfo& rVertex : rTriangle.myVertices)
    {
        bFinite = bFinite && std::isfinite(rVertex.x) && std::isfinite(rVertex.y);
        fLeft = std::min(fLeft, rVertex.x);
        fRight = std::max(fRight, rVertex.x);
        fTop = std::min(fTop, rVertex.y);
        fBottom = std::max(fBottom, rVertex.y);
    }
    SDamageRect& rBox = rTriangle.myBox;
    if(!bFinite)
    {
        // Where such a triangle lands is the driver's business: anywhere.
        rBox = SDamageRect{ 0, 0, myWidth, myHeight };
        return;
    }
    // A pixel of margin: the box holds every pixel centre the triangle
    // covers whatever the rounding of the projection.
    auto toPixel = [](float fValue, int iLimit) {
        return static_cast<int>(std::clamp(static_cast<double>(fValue), -1.0, static_cast<double>(iLimit) + 1.0));
    };
    rBox.myLeft = std::max(0, toPixel(std::floor(fLeft), myWidth) - 1);
    rBox.myTop = std::max(0, toPixel(std::floor(fTop), myHeight) - 1);
    rBox.myRight = std::min(myWidth, toPixel(std::ceil(fRight), myWidth) + 1);
    rBox.myBottom = std::min(myHeight, toPixel(std::ceil(fBottom), myHeight) + 1);
}

bool RetainedFrame::isSame(const STriangle& rA, const STriangle& rB)
{
    if(rA.myTexture != rB.myTexture || rA.myBlendMode != rB.myBlendMode || rA.myIsSolid != rB.myIsSolid)
        return false;
    // Position, texture coordinates and colour; the padding is not drawn.
    constexpr size_t iDrawn = offsetof(SVertexInfo, color) + sizeof(SVertexInfo::color);
    for(int i = 0; i < 3; i++)
        if(std::memcmp(&rA.myVertices[i], &rB.myVertices[i], iDrawn) != 0)
            return false;
    return true;
}

bool RetainedFrame::isResync(size_t iLast, size_t iFrame) const
{
    // A few triangles in a row must agree: one alike triangle (two equal
    // glyphs at one place) is no proof that the frames agree again.
    constexpr size_t iRun = 4;
    for(size_t k = 0; k < iRun; k++)
    {
        if(iLast + k >= myLast.size() || iFrame + k >= myFrame.size())
            return iLast + k >= myLast.size() && iFrame + k >= myFrame.size();
        if(!isSame(myLast[iLast + k], myFrame[iFrame + k]))
            return false;
    }
    return true;
}

bool RetainedFrame::compareWithLast(uint64_t iTextureEpoch)
{
    myDamage.clear();
    for(STriangle& rTriangle : myFrame)
        computeBox(rTriangle);
    const bool bCanCompare = myHasLast && iTextureEpoch == myLastTextureEpoch;
    const long long iLimit = static_cast<long long>(FullRedrawShare * static_cast<double>(myWidth) * myHeight);
    long long iDamaged = 0;
    bool bPartial = bCanCompare;
    auto damage = [&](const STriangle& rTriangle) {
        addDamageRect(rTriangle.myBox);
        iDamaged += rTriangle.myBox.getArea();
    };
    // The two frames side by side in drawing order: where they part, the
    // nearest place where they agree again (fewest triangles skipped on
    // both sides) ends what changed.
    size_t i = 0;
    size_t j = 0;
    const size_t iLastCount = myLast.size();
    const size_t iFrameCount = myFrame.size();
    while(bPartial && i < iLastCount && j < iFrameCount)
    {
        if(isSame(myLast[i], myFrame[j]))
        {
            i++;
            j++;
            continue;
        }
        bool bFound = false;
        for(size_t d = 1; d <= static_cast<size_t>(ResyncWindow) && !bFound; d++)
            for(size_t a = 0; a <= d; a++)
                if(i + a <= iLastCount && j + d - a <= iFrameCount && isResync(i + a, j + d - a))
                {
                    for(size_t k = i; k < i + a; k++)
                        damage(myLast[k]);
                    for(size_t k = j; k < j + d - a; k++)
                        damage(myFrame[k]);
                    i += a;
                    j += d - a;
                    bFound = true;
                    break;
                }
        if(!bFound)
            break;
        // Many small changes add up; the sum of boxes overstates overlap
        // but only ever asks for a full redraw sooner.
        if(iDamaged > iLimit * 4)
            bPartial = false;
    }
    for(size_t k = i; bPartial && k < iLastCount; k++)
        damage(myLast[k]);
    for(size_t k = j; bPartial && k < iFrameCount; k++)
        damage(myFrame[k]);
    if(bPartial)
    {
        mergeDamage();
        long long iArea = 0;
        for(const SDamageRect& rRect : myDamage)
            iArea += rRect.getArea();
        bPartial = iArea <= iLimit;
    }
    if(!bPartial)
        myDamage.clear();
    myStats.myWasPartial = bPartial;
    myStats.myDamageRects = static_cast<int>(myDamage.size());
    myStats.myDamagedPixels = 0;
    for(const SDamageRect& rRect : myDamage)
        myStats.myDamagedPixels += rRect.getArea();
    myStats.myTrianglesInFrame = static_cast<int>(iFrameCount);
    myStats.myTrianglesDrawn = bPartial ? 0 : static_cast<int>(iFrameCount);
    myLast.swap(myFrame);
    myFrame.clear();
    myHasLast = true;
    myLastTextureEpoch = iTextureEpoch;
    return bPartial;
}

void RetainedFrame::collectTriangles(const SDamageRect& rRect, std::vector<const STriangle*>& rOut) const
{
    // After compareWithLast this frame's triangles are the kept ones.
    rOut.clear();
    for(const STriangle& rTriangle : myLast)
    {
        const SDamageRect& rBox = rTriangle.myBox;
        if(rBox.myLeft < rRect.myRight && rRect.myLeft < rBox.myRight && rBox.myTop < rRect.myBottom && rRect.myTop < rBox.myBottom)
            rOut.push_back(&rTriangle);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Damage rectangles
// ---------------------------------------------------------------------------

namespace
{
RetainedFrame::SDamageRect retainedUnion(const RetainedFrame::SDamageRect& rA, const RetainedFrame::SDamageRect& rB)
{
    return { std::min(rA.myLeft, rB.myLeft), std::min(rA.myTop, rB.myTop), std::max(rA.myRight, rB.myRight),
             std::max(rA.myBottom, rB.myBottom) };
}

bool retainedOverlap(const RetainedFrame::SDamageRect& rA, const RetainedFrame::SDamageRect& rB)
{
    return rA.myLeft < rB.myRight && rB.myLeft < rA.myRight && rA.myTop < rB.myBottom && rB.myTop < rA.myBottom;
}
} // namespace

void RetainedFrame::addDamageRect(SDamageRect rect)
{
    if(rect.myLeft >= rect.myRight || rect.myTop >= rect.myBottom)
        return;
    // Into a rectangle it overlaps when one is at hand (most damage is a few
    // triangles of one element), else a new one; too many are merged.
    for(SDamageRect& rHeld : myDamage)
        if(retainedOverlap(rHeld, rect))
        {
            rHeld = retainedUnion(rHeld, rect);
            return;
        }
    myDamage.push_back(rect);
    if(static_cast<int>(myDamage.size()) > MaxDamageRects * 4)
        mergeDamage();
}

void RetainedFrame::mergeDamage()
{
    // Until no two overlap (each rectangle is cleared and drawn once, so
    // an overlap would be drawn twice) and there are few: merge the pair
    // whose union adds the least area.
    for(;;)
    {
        bool bMerged = false;
        for(size_t a = 0; a < myDamage.size() && !bMerged; a++)
            for(size_t b = a + 1; b < myDamage.size(); b++)
                if(retainedOverlap(myDamage[a], myDamage[b]))
                {
                    myDamage[a] = retainedUnion(myDamage[a], myDamage[b]);
                    myDamage.erase(myDamage.begin() + static_cast<std::ptrdiff_t>(b));
                    bMerged = true;
                    break;
                }
        if(bMerged)
            continue;
        if(static_cast<int>(myDamage.size()) <= MaxDamageRects)
            return;
        size_t iBestA = 0;
        size_t iBestB = 1;
        long long iBestCost = -1;
        for(size_t a = 0; a < myDamage.size(); a++)
            for(size_t b = a + 1; b < myDamage.size(); b++)
            {
                const long long iCost = retainedUnion(myDamage[a], myDamage[b]).getArea() - myDamage[a].getArea() - myDamage[b].getArea();
                if(iBestCost < 0 || iCost < iBestCost)
                {
                    iBestCost = iCost;
                    iBestA = a;
                    iBestB = b;
                }
            }
        myDamage[iBestA] = retainedUnion(myDamage[iBestA], myDamage[iBestB]);
        myDamage.erase(myDamage.begin() + static_cast<std::ptrdiff_t>(iBestB));
    }
}

} // namespace VeltoUI
