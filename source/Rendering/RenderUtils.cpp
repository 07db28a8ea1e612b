// Immediate drawing and clipping (see RenderUtils.h).
//
// Sections:
//   scratch storage    the process-wide arrays every call reuses
//   scissor rectangles the clip stack
//   depth stencil      clipping to one rectangle through the depth buffer
//   rectangles, lines  filled and outlined rectangles, line strips
//   caller buffers     arrays the caller owns
//   bitmaps            frames of the texture manager
//   materials          fixed-function material state

#include "Rendering/RenderUtils.h"

#include "Basic/SVertexInfo.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IVertexColorGetter.h"
#include "Rendering/IDrawingCache.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureManager.h"
#include "RenderScratch.h"

#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>

namespace VeltoUI
{

// =============================================================================
// Scratch storage
// =============================================================================

float g_finalSpriteVertices[4][2];

namespace
{
// Vertices and colours of the rectangle being drawn at a depth.
float g_finalSpriteVertices3D[4][3];
// One RGBA byte colour for each quad corner, rewritten by each rectangle call before OpenGL is
// pointed at it.
unsigned char g_nonReusableSpriteColors[4][4];

// The five points of a rectangle outline.
std::vector<VeltoCore::SVector2D> g_rDrawRectVector;

// Line strips: two floats and four floats per point; grown, never shrunk.
std::vector<float> g_currBezierPoints;
// Grown only together with g_currBezierPoints, always to twice its size, so both arrays cover the
// same number of points.
std::vector<float> g_currBezierColors;

// Ellipses: the unit circle every 5 degrees (73 points, the last equal to the
// first), the points and their colours.
constexpr int g_iEllipsePointCount = 73;
// Refilled from the lookup tables on each drawEllipse call, then scaled and moved into
// g_currCirclePoints.
float g_preGenUnitCirclePoints[g_iEllipsePointCount][2];
float g_currCirclePoints[g_iEllipsePointCount][2];
float g_circleSpriteColors[g_iEllipsePointCount][4];

// The cells of a subdivided rectangle; grown to the count needed, never shrunk.
std::vector<SVertexInfo> g_pSubdividedRectVertices;
// The most vertices one subdivided rectangle may take (16M vertices, 512 MB).
constexpr long long g_iMaxSubdividedVertices = 16LL * 1024 * 1024;

// The merged stops of the gradient being drawn.
VeltoCore::SGradient::StopSet theGradientStops;

// The clip stack and the number of open stencils.
std::vector<VeltoCore::TRect2D<float>> theScissorRectsStack;
// Counts nested beginStencilRectangle calls; only the outermost one sets up the depth buffer.
int myStencilDepthCount = 0;
// The clip in force as a state (what the stack and the stencil say).
SClipState theClipState;

// A cache that takes clips records the clip state itself. For any other cache, queued drawing is
// committed and the GL state is set directly.
bool takesClips(IDrawingCache* pCache)
{
    return pCache && pCache->getTakesClips();
}

// Corner i of a rectangle: the unit quad scaled and moved, the half terms in
// double precision.
inline float renderRectCornerX(int i, float fX, float fWidth)
{
    // Corner 0 with fX 10 and fWidth 20 gives -10 + 10 + 10 = 10; corner 1 gives 10 + 10 + 10 =
    // 30. The quad thus spans fX to fX + fWidth.
    return static_cast<float>(static_cast<double>(g_refSpriteVertices[i][0] * fWidth + fX) +
                              static_cast<double>(fWidth) * 0.5);
}

inline float renderRectCornerY(int i, float fY, float fHeight)
{
    // Like the x corners: rows at -0.5 land on fY and rows at 0.5 on fY + fHeight, so y grows
    // downward from the top edge.
    return static_cast<float>(static_cast<double>(g_refSpriteVertices[i][1] * fHeight + fY) +
                              static_cast<double>(fHeight) * 0.5);
}

// The state a set-state flag asks for, and its undoing.
struct SRenderSetState
{
    IWindowBase* myWindow = nullptr;
    // Holds BlendModeNotSet until the constructor records the window's blend mode.
    BlendModeType myPrevious = BlendModeNotSet;
    bool myActive = false;

    // When active, it sets the text blend mode (only when there is a window) and the flat drawing
    // state. The destructor undoes them in reverse order when the scope ends.
    SRenderSetState(IWindowBase* pWindow, bool bActive) : myWindow(pWindow), myActive(bActive)
    {
        if(!myActive)
            return;
        if(myWindow)
        {
            myPrevious = myWindow->getBlendMode();
            myWindow->setBlendMode(BlendModeText);
        }
        GraphicsUtils::enableFlatDrawingState(-1.0f);
    }

    ~SRenderSetState()
    {
        if(!myActive)
            return;
        GraphicsUtils::disableFlatDrawingState(-1.0f);
        if(myWindow)
            myWindow->setBlendMode(myPrevious);
    }

    SRenderSetState(const SRenderSetState&) = delete;
    SRenderSetState& operator=(const SRenderSetState&) = delete;
};
} // namespace

// Colour channels are multiplied by alpha before conversion: r 1.0 with a 0.5 gives 127.5, and
// toColorByte turns that into a byte.
void RenderUtils::toPremultipliedBytes(const Color& rColor, unsigned char* pBytesOut)
{
    double dAlpha = rColor.a;
    pBytesOut[0] = SVertexInfo::toColorByte(static_cast<double>(rColor.r) * dAlpha * 255.0);
    pBytesOut[1] = SVertexInfo::toColorByte(static_cast<double>(rColor.g) * dAlpha * 255.0);
    pBytesOut[2] = SVertexInfo::toColorByte(static_cast<double>(rColor.b) * dAlpha * 255.0);
    pBytesOut[3] = SVertexInfo::toColorByte(dAlpha * 255.0);
}

// =============================================================================
// Scissor rectangles
// =============================================================================

void RenderUtils::beginScissorRectangle(const VeltoCore::TRect2D<float>& rRect, IDrawingCache* pCache)
{
    // Each new rectangle is intersected with the top of the stack, so nested clips can only
    // shrink. Top (0, 0, 100, 100) and new (50, 50, 100, 100) give (50, 50, 50, 50); disjoint
    // rectangles give a size of 0.
    VeltoCore::TRect2D<float> rcNew = rRect;
    if(!theScissorRectsStack.empty())
    {
        const VeltoCore::TRect2D<float>& rTop = theScissorRectsStack.back();
        rcNew.x = std::max(rTop.x, rRect.x);
        rcNew.y = std::max(rTop.y, rRect.y);
        rcNew.width = std::min(rTop.x + rTop.width, rRect.x + rRect.width) - rcNew.x;
        rcNew.height = std::min(rTop.y + rTop.height, rRect.y + rRect.height) - rcNew.y;
        if(rcNew.width < 0.0f)
            rcNew.width = 0.0f;
        if(rcNew.height < 0.0f)
            rcNew.height = 0.0f;
    }
    // The stack keeps window rectangles with y growing downward; only the GL box is flipped.
    internalBeginScissorRectangle(rcNew, pCache, false);
    theScissorRectsStack.push_back(rcNew);
}

void RenderUtils::beginScissorRectangle(float fX, float fY, float fWidth, float fHeight, IDrawingCache* pCache)
{
    VeltoCore::TRect2D<float> rcRect;
    rcRect.x = fX;
    rcRect.y = fY;
    rcRect.width = fWidth;
    rcRect.height = fHeight;
    beginScissorRectangle(rcRect, pCache);
}

// bSkipFlush is true when endScissorRectangle has already committed the queued drawing.
void RenderUtils::internalBeginScissorRectangle(const VeltoCore::TRect2D<float>& rRect, IDrawingCache* pCache,
                                                bool bSkipFlush)
{
    float fWindowHeight = 0.0f;
    if(pCache)
    {
        if(!bSkipFlush && !takesClips(pCache))
            pCache->commit();
        fWindowHeight = pCache->getWindowHeight();
    }
    else
    {
        // Without a cache there is nothing to commit; the viewport stands for
        // the window.
        GLint aiViewport[4] = { 0, 0, 0, 0 };
        glGetIntegerv(GL_VIEWPORT, aiViewport);
        fWindowHeight = static_cast<float>(aiViewport[3]);
    }
    // Element rectangles come from data: NaN or huge values must not reach
    // an undefined conversion.
    using VeltoCore::CheckedNumber;
    int iX = CheckedNumber::toInt(rRect.x, VeltoCore::g_limScreenPixels);
    // GL puts the scissor origin at the bottom-left. In a 600-high window, y 100 with height 50
    // gives 600 - 150 = 450.
    int iY = CheckedNumber::toInt(static_cast<double>(fWindowHeight) - (static_cast<double>(rRect.y) + rRect.height), VeltoCore::g_limScreenPixels);
    int iWidth = CheckedNumber::toInt(rRect.width, VeltoCore::g_limScreenPixels);
    int iHeight = CheckedNumber::toInt(rRect.height, VeltoCore::g_limScreenPixels);
    theClipState.myHasScissor = true;
    theClipState.myScissorX = iX;
    theClipState.myScissorY = iY;
    theClipState.myScissorWidth = iWidth;
    theClipState.myScissorHeight = iHeight;
    // A cache that takes clips is only told of the change, and the GL scissor is left untouched.
    if(takesClips(pCache))
    {
        pCache->onClipChanged();
        return;
    }
    OpenGLStateCleaner::setScissorBox(iX, iY, iWidth, iHeight);
    glEnable(GL_SCISSOR_TEST);
}

void RenderUtils::endScissorRectangle(IDrawingCache* pCache)
{
    // An end with no matching begin is logged and changes nothing.
    if(theScissorRectsStack.empty())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "RenderUtils::endScissorRectangle: no scissor rectangle is open; ignored\n");
        return;
    }
    theScissorRectsStack.pop_back();
    if(theScissorRectsStack.empty() && takesClips(pCache))
    {
        theClipState.myHasScissor = false;
        pCache->onClipChanged();
        return;
    }
    // Queued drawing is committed before the clip changes, so it is drawn under the clip it was
    // queued with.
    if(pCache && !takesClips(pCache))
        pCache->commit();
    if(theScissorRectsStack.empty())
    {
        theClipState.myHasScissor = false;
        glDisable(GL_SCISSOR_TEST);
    }
    else
        internalBeginScissorRectangle(theScissorRectsStack.back(), pCache, true);
}

bool RenderUtils::getCurrentScissorRectangle(VeltoCore::TRect2D<float>& rRectOut)
{
    if(theScissorRectsStack.empty())
        return false;
    rRectOut = theScissorRectsStack.back();
    return true;
}

bool RenderUtils::isInsideScissor()
{
    // True for any open rectangle, including one clipped down to a size of 0.
    return !theScissorRectsStack.empty();
}

// Gives false only when rRect lies wholly to one side of the top rectangle; touching edges count
// as intersecting. With top (0, 0, 100, 100), a rectangle at x 100 intersects, but one at x 101
// does not.
bool RenderUtils::doesIntersectScissorRect(const VeltoCore::TRect2D<float>& rRect)
{
    if(theScissorRectsStack.empty())
        return true;
    const VeltoCore::TRect2D<float>& rTop = theScissorRectsStack.back();
    if(rRect.x > rTop.x && rRect.x > rTop.x + rTop.width)
        return false;
    if(rRect.y > rTop.y && rRect.y > rTop.y + rTop.height)
        return false;
    if(rTop.x > rRect.x + rRect.width && rTop.x + rTop.width > rRect.x + rRect.width)
        return false;
    if(rTop.y > rRect.y + rRect.height && rTop.y + rTop.height > rRect.y + rRect.height)
        return false;
    return true;
}

// =============================================================================
// Depth stencil
// =============================================================================

void RenderUtils::beginStencilRectangle(IDrawingCache* pCache, float fX, float fY, float fWidth, float fHeight,
                                        bool bInverted)
{
    // Only the outermost begin sets up the clip. Inner begins are counted, and their rectangles
    // are ignored.
    int iPrevious = myStencilDepthCount++;
    if(iPrevious > 0)
        return;
    theClipState.myHasStencil = true;
    theClipState.myIsStencilInverted = bInverted;
    theClipState.myStencilX = fX;
    theClipState.myStencilY = fY;
    theClipState.myStencilWidth = fWidth;
    theClipState.myStencilHeight = fHeight;
    if(takesClips(pCache))
    {
        pCache->onClipChanged();
        return;
    }
    if(pCache)
        pCache->commit();
    // The buffer is cleared, the rectangle is written with GL_ALWAYS, and depth writes are then
    // turned off. The buffer keeps that pattern, and the final depth test decides each pixel
    // against it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    // OpenGL clamps the clear depth into 0..1, so -1 clears to 0 like the
    // inverted case; what differs is the depth the rectangle is drawn at.
    glClearDepth(bInverted ? 0.0 : -1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // fillRectangleAtDepth commits pending drawing first and sets the flat state for this one
    // quad.
    fillRectangleAtDepth(fX, fY, fWidth, fHeight, Color(1.0f, 1.0f, 1.0f, 0.0f), bInverted ? -1.0f : 0.0f, true);
    glDepthMask(GL_FALSE);
    glDepthFunc(bInverted ? GL_GREATER : GL_EQUAL);
}

void RenderUtils::endStencil(IDrawingCache* pCache)
{
    if(myStencilDepthCount > 1)
    {
        // An inner stencil had no effect of its own: the outer one stays in
        // force, and what was queued inside is still confined by it.
        myStencilDepthCount--;
        return;
    }
    // An unmatched end is logged but still resets the count to 0 and clears the stencil state.
    if(myStencilDepthCount < 1)
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "RenderUtils::endStencil: no stencil is open\n");
    myStencilDepthCount = 0;
    theClipState.myHasStencil = false;
    if(takesClips(pCache))
    {
        pCache->onClipChanged();
        return;
    }
    if(pCache)
        pCache->commit();
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The depth buffer is cleared so later drawing does not test against the stencil's pattern.
    glClear(GL_DEPTH_BUFFER_BIT);
}

bool RenderUtils::isInsideStencil()
{
    return myStencilDepthCount > 0;
}

int RenderUtils::getStencilDepthCount()
{
    return myStencilDepthCount;
}

const SClipState& RenderUtils::getClipState()
{
    return theClipState;
}

// Intersects the clip's scissor with piBound (x, y, width, height in GL coordinates). Scissor (10,
// 10, 100, 100) and bound (0, 0, 50, 200) give the box (10, 10, 40, 100). The sums are taken in
// long long so they cannot overflow int.
void RenderUtils::applyClipScissor(const SClipState& rClip, const int* piBound)
{
    if(!rClip.myHasScissor && !piBound)
    {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // With no scissor in the clip, the bound alone becomes the box.
    long long iLeft = rClip.myHasScissor ? rClip.myScissorX : piBound[0];
    long long iBottom = rClip.myHasScissor ? rClip.myScissorY : piBound[1];
    long long iRight = iLeft + (rClip.myHasScissor ? rClip.myScissorWidth : piBound[2]);
    long long iTop = iBottom + (rClip.myHasScissor ? rClip.myScissorHeight : piBound[3]);
    if(piBound)
    {
        iLeft = std::max<long long>(iLeft, piBound[0]);
        iBottom = std::max<long long>(iBottom, piBound[1]);
        iRight = std::min<long long>(iRight, static_cast<long long>(piBound[0]) + piBound[2]);
        iTop = std::min<long long>(iTop, static_cast<long long>(piBound[1]) + piBound[3]);
    }
    // A box that holds nothing (or a negative size from data) draws nothing.
    OpenGLStateCleaner::setScissorBox(static_cast<int>(iLeft), static_cast<int>(iBottom), static_cast<int>(std::max(0LL, iRight - iLeft)),
                                      static_cast<int>(std::max(0LL, iTop - iBottom)));
    glEnable(GL_SCISSOR_TEST);
}

void RenderUtils::applyClipStencil(const SClipState& rClip, const int* piBound)
{
    // The depth buffer is written where the bound allows: what is drawn
    // under this stencil is drawn within the bound as well.
    applyClipScissor(SClipState{}, piBound);
    // applyClipScissor disables the GL scissor only when there is no bound either.
    if(!rClip.myHasStencil)
    {
        glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glClearDepth(rClip.myIsStencilInverted ? 0.0 : -1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Depth only, whatever blend mode is set.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // drawRectangleAtDepth is used rather than fillRectangleAtDepth, so no pending drawing is
    // committed here.
    drawRectangleAtDepth(rClip.myStencilX, rClip.myStencilY, rClip.myStencilWidth, rClip.myStencilHeight, Color(1.0f, 1.0f, 1.0f, 0.0f),
                         rClip.myIsStencilInverted ? -1.0f : 0.0f, true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDepthFunc(rClip.myIsStencilInverted ? GL_GREATER : GL_EQUAL);
}

void RenderUtils::fillRectangleAtDepth(float fX, float fY, float fWidth, float fHeight, const Color& rColor,
                                       float fDepth, bool bSetFlatState)
{
    // Queued drawing must land before this immediate draw changes GL pointers and state.
    DrawingCache::commitPending();
    drawRectangleAtDepth(fX, fY, fWidth, fHeight, rColor, fDepth, bSetFlatState);
}

void RenderUtils::drawRectangleAtDepth(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fDepth,
                                       bool bSetFlatState)
{
    if(bSetFlatState)
        GraphicsUtils::enableFlatDrawingState(-1.0f);
    unsigned char acColor[4];
    toPremultipliedBytes(rColor, acColor);
    // The corners follow g_refSpriteVertices, which is triangle-strip order, so four vertices make
    // the quad.
    for(int i = 0; i < 4; i++)
    {
        g_finalSpriteVertices3D[i][0] = renderRectCornerX(i, fX, fWidth);
        g_finalSpriteVertices3D[i][1] = renderRectCornerY(i, fY, fHeight);
        g_finalSpriteVertices3D[i][2] = fDepth;
        std::copy(acColor, acColor + 4, g_nonReusableSpriteColors[i]);
    }
    // The scratch arrays keep one address, so the cleaner skips the pointer call when the last
    // pointer set was this same array.
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, 0, g_nonReusableSpriteColors);
    OpenGLStateCleaner::setVertexPointer(3, GL_FLOAT, 0, g_finalSpriteVertices3D);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if(bSetFlatState)
        GraphicsUtils::disableFlatDrawingState(-1.0f);
}

// =============================================================================
// Rectangles and lines
// =============================================================================

void RenderUtils::fillRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, bool bSetFlatState)
{
    // The same colour at all four corners gives a flat fill.
    Color acColors[4] = { rColor, rColor, rColor, rColor };
    fillRectangleCustomColors(fX, fY, fWidth, fHeight, acColors, bSetFlatState);
}

void RenderUtils::fillRectangleCustomColors(float fX, float fY, float fWidth, float fHeight, const Color* pColors,
                                            bool bSetFlatState)
{
    DrawingCache::commitPending();
    // Null colours still commit the queued drawing, then draw nothing.
    if(!pColors)
        return;
    if(bSetFlatState)
        GraphicsUtils::enableFlatDrawingState(-1.0f);
    for(int i = 0; i < 4; i++)
    {
        g_finalSpriteVertices[i][0] = renderRectCornerX(i, fX, fWidth);
        g_finalSpriteVertices[i][1] = renderRectCornerY(i, fY, fHeight);
        // Colours follow corner order: top-left, top-right, bottom-left, bottom-right.
        toPremultipliedBytes(pColors[i], g_nonReusableSpriteColors[i]);
    }
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, 0, g_finalSpriteVertices);
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, 0, g_nonReusableSpriteColors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if(bSetFlatState)
        GraphicsUtils::disableFlatDrawingState(-1.0f);
}

void RenderUtils::renderRectangle(IWindowBase* pWindow, float fX, float fY, float fWidth, float fHeight,
                                  float fThickness, const Color& rColor, bool bSetState)
{
    // A thickness of 0 or less fills the rectangle; anything thicker draws the outline.
    if(fThickness <= 0.0f)
        fillRectangle(fX, fY, fWidth, fHeight, rColor, bSetState);
    else
        drawRectangle(pWindow, fX, fY, fWidth, fHeight, rColor, fThickness, bSetState);
}

void RenderUtils::drawRectangle(IWindowBase* pWindow, float fX, float fY, float fWidth, float fHeight,
                                const Color& rColor, float fThickness, bool bSetState)
{
    SRenderSetState setState(pWindow, bSetState);
    // Five points, the last repeating the first, so the line strip closes the outline.
    g_rDrawRectVector.resize(5);
    g_rDrawRectVector[0].set(fX, fY);
    g_rDrawRectVector[1].set(fX + fWidth, fY);
    g_rDrawRectVector[2].set(fX + fWidth, fY + fHeight);
    g_rDrawRectVector[3].set(fX, fY + fHeight);
    g_rDrawRectVector[4].set(fX, fY);
    // bSetState is false here because setState above already covers the call.
    drawLines(pWindow, g_rDrawRectVector, rColor, fThickness, false);
}

void RenderUtils::drawLines(IWindowBase* pWindow, const std::vector<VeltoCore::SVector2D>& rPoints,
                            const Color& rColor, float fWidth, bool bSetState)
{
    DrawingCache::commitPending();
    if(rPoints.empty())
        return;
    SRenderSetState setState(pWindow, bSetState);
    // OpenGL refuses widths of 0 or less; the width in force stays then.
    if(fWidth > 0.0f)
        OpenGLStateCleaner::setLineWidth(fWidth);
    // Smoothing only at exactly 1; drawEllipse accepts widths within 1e-6 of it.
    bool bSmooth = fWidth == 1.0f;
    if(bSmooth)
        glEnable(GL_LINE_SMOOTH);
    size_t iCount = rPoints.size();
    // 5 points need 10 position floats and 20 colour floats. The buffers only grow, so earlier
    // capacity is reused.
    if(g_currBezierPoints.size() < iCount * 2)
    {
        g_currBezierPoints.resize(iCount * 2);
        g_currBezierColors.resize(iCount * 4);
    }
    // The colour is premultiplied in float and repeated at every point.
    float afColor[4] = { rColor.r * rColor.a, rColor.g * rColor.a, rColor.b * rColor.a, rColor.a };
    for(size_t i = 0; i < iCount; i++)
    {
        g_currBezierPoints[i * 2] = rPoints[i].x;
        g_currBezierPoints[i * 2 + 1] = rPoints[i].y;
        std::copy(afColor, afColor + 4, g_currBezierColors.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, 0, g_currBezierPoints.data());
    OpenGLStateCleaner::setColorPointer(4, GL_FLOAT, 0, g_currBezierColors.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(iCount));
    if(bSmooth)
        glDisable(GL_LINE_SMOOTH);
}

// Stops are extended to positions 0 and 1 with copies of the end colours, then each adjacent pair
// becomes a band. Stops at 0.25 (red) and 0.75 (blue) over a width of 200 give bands 50 wide red
// to red, 100 wide red to blue, and 50 wide blue to blue.
void RenderUtils::forEachGradientBand(float fX, float fWidth, const VeltoCore::SGradient& rGradient,
                                      const std::function<void(float, float, const Color&, const Color&)>& fnBand)
{
    rGradient.getSingleStopsArray(theGradientStops);
    if(theGradientStops.empty())
        return;
    if(theGradientStops.size() == 1)
    {
        fnBand(fX, fWidth, theGradientStops.begin()->myColor, theGradientStops.begin()->myColor);
        return;
    }
    VeltoCore::SGradientStop stFirst = *theGradientStops.begin();
    VeltoCore::SGradientStop stLast = *theGradientStops.rbegin();
    if(stFirst.myPosition > 0.0f)
    {
        stFirst.myPosition = 0.0f;
        stFirst.myOrderKey = 0;
        theGradientStops.insert(stFirst);
    }
    if(stLast.myPosition < 1.0f)
    {
        stLast.myPosition = 1.0f;
        stLast.myOrderKey = 10000;
        theGradientStops.insert(stLast);
    }
    float fBandX = fX;
    auto itLeft = theGradientStops.begin();
    for(auto itRight = std::next(itLeft); itRight != theGradientStops.end(); itLeft = itRight++)
    {
        float fBandWidth = (itRight->myPosition - itLeft->myPosition) * fWidth;
        fnBand(fBandX, fBandWidth, itLeft->myColor, itRight->myColor);
        fBandX += fBandWidth;
    }
}

void RenderUtils::renderGradientRectangle(float fX, float fY, float fWidth, float fHeight,
                                          const VeltoCore::SGradient& rGradient)
{
    forEachGradientBand(fX, fWidth, rGradient, [&](float fBandX, float fBandWidth, const Color& rLeft, const Color& rRight) {
        // The left colour goes to corners 0 and 2 and the right to 1 and 3, so colour varies only
        // across the band.
        const Color acCorners[4] = { rLeft, rRight, rLeft, rRight };
        fillRectangleCustomColors(fBandX, fY, fBandWidth, fHeight, acCorners, true);
    });
}

void RenderUtils::renderSubdividedRectangle(float fX, float fY, float fWidth, float fHeight, float fAlpha,
                                            IVertexColorGetter* pColorGetter, float fCellSize, DrawingCache* pCache)
{
    // With a cache, the vertices go into it, so nothing pending is committed here.
    if(!pCache)
        DrawingCache::commitPending();
    // A cell size of 0 or less (or NaN) would divide by zero, and one larger
    // than the rectangle leaves no whole cell: nothing to draw either way.
    if(!pColorGetter || !(fCellSize > 0.0f) || !(fWidth > 0.0f) || !(fHeight > 0.0f))
        return;
    // Only whole cells count: a width of 100 with cells of 30 gives 3 columns, which are then
    // stretched to 33.3 each.
    double dColumns = std::floor(static_cast<double>(fWidth) / static_cast<double>(fCellSize));
    double dRows = std::floor(static_cast<double>(fHeight) / static_cast<double>(fCellSize));
    // Written so that NaN sizes return too.
    if(!(dColumns >= 1.0) || !(dRows >= 1.0))
        return;
    // Each cell takes 6 vertices. 2000 by 2000 cells would need 24M vertices, more than the 16M
    // limit, so they are refused.
    if(dColumns * dRows * 6.0 > static_cast<double>(g_iMaxSubdividedVertices))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "RenderUtils::renderSubdividedRectangle: %g x %g cells of %g pixels are too many; "
                               "nothing drawn\n",
                               dColumns, dRows, static_cast<double>(fCellSize));
        return;
    }
    int iColumns = static_cast<int>(dColumns);
    int iRows = static_cast<int>(dRows);
    float fCellWidth = fWidth / static_cast<float>(iColumns);
    float fCellHeight = fHeight / static_cast<float>(iRows);
    if(fCellWidth <= 1e-6f || fCellHeight <= 1e-6f)
        return;
    size_t iCount = static_cast<size_t>(iColumns) * static_cast<size_t>(iRows) * 6;
    if(g_pSubdividedRectVertices.size() < iCount)
        g_pSubdividedRectVertices.resize(iCount);

    SVertexInfo* pVertex = g_pSubdividedRectVertices.data();
    SVertexInfo aCorners[4];
    for(int j = 0; j < iRows; j++)
    {
        for(int i = 0; i < iColumns; i++)
        {
            // Corner offsets from the rectangle's origin, clockwise from top-left.
            const float afCorners[4][2] = {
                { static_cast<float>(i) * fCellWidth, static_cast<float>(j) * fCellHeight },
                { static_cast<float>(i + 1) * fCellWidth, static_cast<float>(j) * fCellHeight },
                { static_cast<float>(i + 1) * fCellWidth, static_cast<float>(j + 1) * fCellHeight },
                { static_cast<float>(i) * fCellWidth, static_cast<float>(j + 1) * fCellHeight },
            };
            for(int k = 0; k < 4; k++)
            {
                Color colCorner;
                // The getter receives the corner as a fraction of the rectangle, 0 to 1 on each
                // axis.
                pColorGetter->getVertexColor(afCorners[k][0] / fWidth, afCorners[k][1] / fHeight, colCorner);
                aCorners[k].x = fX + afCorners[k][0];
                aCorners[k].y = fY + afCorners[k][1];
                // fAlpha replaces whatever alpha the getter returned.
                aCorners[k].setPremultipliedColor(colCorner.r, colCorner.g, colCorner.b, fAlpha);
            }
            // Two triangles per cell, 0-1-3 and 1-2-3, share the diagonal from top-right to
            // bottom-left.
            for(int k : { 0, 1, 3, 1, 2, 3 })
                *pVertex++ = aCorners[k];
        }
    }
    if(pCache)
    {
        // Each vertex goes to the solid texture with u and v at 0.5, so it samples one texel of
        // it.
        SVertexInfo* pOut = pCache->appendVertices(DrawingCache::SolidTexture, BlendModeNormal, DrawingCache::DefaultRenderStage,
                                                   static_cast<int>(iCount));
        for(size_t v = 0; v < iCount; v++)
        {
            pOut[v] = g_pSubdividedRectVertices[v];
            pOut[v].u = 0.5f;
            pOut[v].v = 0.5f;
        }
        return;
    }
    GraphicsUtils::enableFlatDrawingState(-1.0f);
    const SVertexInfo* pFirst = g_pSubdividedRectVertices.data();
    // The vertices are interleaved, so positions and colours share the stride sizeof(SVertexInfo).
    drawBufferInternal(&pFirst->x, 2, nullptr, pFirst->color, nullptr, static_cast<int>(iCount), 0, GL_TRIANGLES,
                       sizeof(SVertexInfo));
    GraphicsUtils::disableFlatDrawingState(-1.0f);
}

void RenderUtils::renderCustomObject2D(IWindowBase* pWindow, const SVertexInfo* pVertices, int iCount, bool bSetState)
{
    DrawingCache::commitPending();
    // Queued drawing is committed even when nothing is drawn here.
    if(!pVertices || iCount < 1)
        return;
    SRenderSetState setState(pWindow, bSetState);
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, sizeof(SVertexInfo), &pVertices->x);
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SVertexInfo), pVertices->color);
    glDrawArrays(GL_TRIANGLES, 0, iCount);
}

void RenderUtils::drawEllipse(IWindowBase* pWindow, float fCenterX, float fCenterY, float fRadiusX, float fRadiusY,
                              const Color& rColor, float fWidth, bool bSetState)
{
    DrawingCache::commitPending();
    SRenderSetState setState(pWindow, bSetState);
    // Widths within 1e-6 of 1 draw smoothed at exactly 1.
    bool bSmooth = std::fabs(fWidth - 1.0f) <= 1e-6f;
    if(bSmooth)
    {
        OpenGLStateCleaner::setLineWidth(1.0f);
        glEnable(GL_LINE_SMOOTH);
    }
    else if(fWidth > 0.0f)
        OpenGLStateCleaner::setLineWidth(fWidth);
    float afColor[4] = { rColor.r * rColor.a, rColor.g * rColor.a, rColor.b * rColor.a, rColor.a };
    for(int k = 0; k < g_iEllipsePointCount; k++)
    {
        // k * 5 degrees is entry k * 100 of the 0.05-degree tables.
        size_t iIndex = static_cast<size_t>(k) * 100;
        g_preGenUnitCirclePoints[k][0] = VeltoCore::BasicMath::theCosDegLookupTable[iIndex];
        g_preGenUnitCirclePoints[k][1] = VeltoCore::BasicMath::theSinDegLookupTable[iIndex];
        // Each radius scales its own axis, so unequal radii give an ellipse.
        g_currCirclePoints[k][0] = g_preGenUnitCirclePoints[k][0] * fRadiusX + fCenterX;
        g_currCirclePoints[k][1] = g_preGenUnitCirclePoints[k][1] * fRadiusY + fCenterY;
        std::copy(afColor, afColor + 4, g_circleSpriteColors[k]);
    }
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, 0, g_currCirclePoints);
    OpenGLStateCleaner::setColorPointer(4, GL_FLOAT, 0, g_circleSpriteColors);
    glDrawArrays(GL_LINE_STRIP, 0, g_iEllipsePointCount);
    if(bSmooth)
        glDisable(GL_LINE_SMOOTH);
}

// =============================================================================
// Caller buffers
// =============================================================================

void RenderUtils::drawBufferInternal(const float* pVertices, int iVertexComponents, const float* pTexCoords,
                                     const unsigned char* pColors, const float* pNormals, int iCount, int iFirst,
                                     unsigned int iMode, int iStride)
{
    DrawingCache::commitPending();
    // A null array leaves the pointer in force from earlier calls.
    if(pVertices)
        OpenGLStateCleaner::setVertexPointer(iVertexComponents, GL_FLOAT, iStride, pVertices);
    if(pNormals)
        glNormalPointer(GL_FLOAT, iStride, pNormals);
    if(pColors)
        OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, iStride, pColors);
    if(pTexCoords)
        OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, iStride, pTexCoords);
    // The pointers are set even when nothing is drawn.
    if(iCount < 1)
        return;
    glDrawArrays(static_cast<GLenum>(iMode), iFirst, iCount);
}

void RenderUtils::drawBuffer(const float* pVertices, const float* pTexCoords, const float* pColors, int iCount,
                             unsigned int iMode)
{
    DrawingCache::commitPending();
    // Vertices and colours are set even when null; texture coordinates only when given.
    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, 0, pVertices);
    OpenGLStateCleaner::setColorPointer(4, GL_FLOAT, 0, pColors);
    if(pTexCoords)
        OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, 0, pTexCoords);
    if(iCount < 1)
        return;
    glDrawArrays(static_cast<GLenum>(iMode), 0, iCount);
}

void RenderUtils::drawBuffer(const float* pVertices, int iVertexComponents, const unsigned char* pColors, int iCount,
                             unsigned int iMode)
{
    DrawingCache::commitPending();
    OpenGLStateCleaner::setVertexPointer(iVertexComponents, GL_FLOAT, 0, pVertices);
    OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, 0, pColors);
    if(iCount < 1)
        return;
    glDrawArrays(static_cast<GLenum>(iMode), 0, iCount);
}

void RenderUtils::drawVBO(unsigned int /*iBufferId*/, int /*iArg1*/, int /*iArg2*/, int /*iArg3*/, int /*iArg4*/,
                          int /*iArg5*/)
{
}

// =============================================================================
// Bitmaps
// =============================================================================

namespace
{
// The frame of a named bitmap as the texture manager answers it: by progress,
// or by frame number when bIsFrame.
struct SRenderBitmapFrame
{
    unsigned int myTexture = 0;
    int myWidth = 0;
    int myHeight = 0;
    // The whole texture, 0 to 1 on both axes, until the texture manager answers.
    VeltoCore::SUVSet myCoords{ 0.0f, 0.0f, 1.0f, 1.0f, 0 };
    BlendModeType myBlendMode = BlendModeNormal;
};

// With bIsFrame the frame number picks the frame and fProgress is ignored; otherwise progress
// picks it and iFrame is ignored.
SRenderBitmapFrame renderBitmapFrame(TextureManager* pTextures, const char* pcsName, float fProgress, bool bIsFrame,
                                     int iFrame)
{
    SRenderBitmapFrame bmpFrame;
    if(bIsFrame)
        bmpFrame.myTexture = pTextures->getTextureIndex(pcsName, iFrame, bmpFrame.myWidth, bmpFrame.myHeight,
                                                      bmpFrame.myCoords, bmpFrame.myBlendMode);
    else
        bmpFrame.myTexture = pTextures->getTextureIndexFromProgress(pcsName, fProgress, bmpFrame.myWidth,
                                                                  bmpFrame.myHeight, bmpFrame.myCoords, bmpFrame.myBlendMode);
    return bmpFrame;
}
} // namespace

void RenderUtils::drawBitmap(TextureManager* pTextures, const char* pcsName, float fX, float fY, float fOpacity,
                             float fRotation, float fScaleX, float fScaleY, float fProgress, bool bPremultiply,
                             const VeltoCore::SUVSet* pCoords)
{
    // Null textures or an opacity below 1e-6 draw nothing.
    if(!pTextures || fOpacity < 0.000001f)
        return;
    SRenderBitmapFrame bmpFrame = renderBitmapFrame(pTextures, pcsName, fProgress, false, 0);
    // Caller coordinates replace those the texture manager gave.
    if(pCoords)
        bmpFrame.myCoords = *pCoords;
    GraphicsUtils::drawImage(pTextures->getWindow(), bmpFrame.myTexture, fX, fY,
                             static_cast<float>(bmpFrame.myWidth) * fScaleX, static_cast<float>(bmpFrame.myHeight) * fScaleY,
                             fOpacity, fRotation, bPremultiply, bmpFrame.myCoords, bmpFrame.myBlendMode, nullptr);
}

void RenderUtils::drawBitmap(TextureManager* pTextures, const char* pcsName, float fX, float fY, float fOpacity,
                             float fRotation, float fScale, float fProgress, bool bPremultiply)
{
    drawBitmap(pTextures, pcsName, fX, fY, fOpacity, fRotation, fScale, fScale, fProgress, bPremultiply, nullptr);
}

void RenderUtils::drawBitmapFromFrame(IWindowBase* pWindow, const char* pcsName, float fX, float fY, float fOpacity,
                                      float fRotation, float fScale, int iFrame, bool bPremultiply,
                                      TextureManager* pTextures)
{
    if(!pTextures || fOpacity < 0.000001f)
        return;
    SRenderBitmapFrame bmpFrame = renderBitmapFrame(pTextures, pcsName, 0.0f, true, iFrame);
    float fWidth = static_cast<float>(bmpFrame.myWidth);
    float fHeight = static_cast<float>(bmpFrame.myHeight);
    // The frame's own size is used unless fScale differs from 1.
    if(fScale != 1.0f)
    {
        fWidth *= fScale;
        fHeight *= fScale;
    }
    GraphicsUtils::drawImage(pWindow, bmpFrame.myTexture, fX, fY, fWidth, fHeight, fOpacity, fRotation, bPremultiply,
                             bmpFrame.myCoords, bmpFrame.myBlendMode, nullptr);
}

void RenderUtils::drawBitmapNonUniScale(const char* pcsName, float fX, float fY, float fOpacity, float fRotation,
                                        float fScaleX, float fScaleY, float fProgress, bool bPremultiply,
                                        TextureManager* pTextures)
{
    if(!pTextures || fOpacity < 0.000001f)
        return;
    SRenderBitmapFrame bmpFrame = renderBitmapFrame(pTextures, pcsName, fProgress, false, 0);
    float fWidth = static_cast<float>(bmpFrame.myWidth) * fScaleX;
    // fX is moved right by half the scaled width, and fY is passed as it is: a frame 40 wide at
    // scale 2 is 80 wide, and its x becomes fX + 40.
    GraphicsUtils::drawImage(pTextures->getWindow(), bmpFrame.myTexture, fX + fWidth * 0.5f, fY, fWidth,
                             static_cast<float>(bmpFrame.myHeight) * fScaleY, fOpacity, fRotation, bPremultiply,
                             bmpFrame.myCoords, bmpFrame.myBlendMode, nullptr);
}

// =============================================================================
// Materials
// =============================================================================

void RenderUtils::setMaterial(const Color& rDiffuse, const Color& rAmbient, const Color& rSpecular, float fShininess)
{
    float afDiffuse[4] = { rDiffuse.r, rDiffuse.g, rDiffuse.b, rDiffuse.a };
    // Ambient and specular take the diffuse alpha, and their own alpha is ignored.
    float afAmbient[4] = { rAmbient.r, rAmbient.g, rAmbient.b, rDiffuse.a };
    float afSpecular[4] = { rSpecular.r, rSpecular.g, rSpecular.b, rDiffuse.a };
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, afSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, fShininess);
}

} // namespace VeltoUI
