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
#include <cstdlib>
#include <cstring>

namespace VeltoUI
{

// ---------------------------------------------------------------------------
// [SECTION] Framebuffer
// ---------------------------------------------------------------------------

RetainedFrame::~RetainedFrame()
{
    // The kept vertices are held in memory from std::realloc, or taken from the caller in
    // keepFrameTaking, so they are given back with std::free.
    release();
    std::free(myLastVertices);
}

// Zeroing the size makes the next begin build new buffers. Clearing myHasLast matters because new
// storage holds none of the retained picture, so the next frame must not be compared against the
// old one.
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

// Binds the offscreen framebuffer for drawing, building it again whenever the size changes. It
// returns false for an empty size or when the buffers cannot be made; the caller then draws in
// full into whatever was bound before.
bool RetainedFrame::begin(int iWidth, int iHeight)
{
    // Cleared first, so a present after a failed begin blits nothing.
    myIsBound = false;
    if(iWidth <= 0 || iHeight <= 0)
        return false;
    // The outer bindings are read before ours is bound. present blits into the draw binding saved
    // here and restores the read binding.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &myOuterDrawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &myOuterReadBinding);
    if(!myFramebuffer || iWidth != myWidth || iHeight != myHeight)
    {
        // Frees the old buffers and drops the last frame before the new storage exists, since a
        // resized buffer holds no retained pixels.
        release();
        glGenFramebuffers(1, &myFramebuffer);
        glGenRenderbuffers(1, &myColorBuffer);
        glGenRenderbuffers(1, &myDepthBuffer);
        // A zero name from glGen means the object does not exist; the partial set is freed and
        // nothing stays bound.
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
            // The bind above put our framebuffer on both targets, so the outer ones are put back
            // before giving up.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(myOuterDrawBinding));
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(myOuterReadBinding));
            release();
            return false;
        }
        // The size is set only after the completeness check. A failure leaves it at zero, so the
        // next begin tries again.
        myWidth = iWidth;
        myHeight = iHeight;
    }
    else
        glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
    myIsBound = true;
    return true;
}

// Copies the whole colour buffer to the outer draw framebuffer, which stays bound afterwards. The
// scissor test also limits a blit, so it is turned off around the copy and restored.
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

// Clears the colour of the currently bound draw framebuffer. glClear obeys the scissor box, so
// scissoring is turned off to reach every pixel.
void RetainedFrame::clearAll()
{
    const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);
    if(bScissor)
        glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    if(bScissor)
        glEnable(GL_SCISSOR_TEST);
}

// Clears the picture and resets the statistics along with the call to forget.
void RetainedFrame::abandon()
{
    clearAll();
    forget();
    myStats = SFrameStats{};
}

// ---------------------------------------------------------------------------
// [SECTION] Comparison
// ---------------------------------------------------------------------------

namespace
{
// A triangle's state in one number: texture, blend mode, solid.
uint64_t retainedKey(const RetainedFrame::SRun& rRun)
{
    // Bits 0 to 31 hold the texture, bits 32 to 62 the blend mode and bit 63 the solid flag. For
    // example, texture 7, blend mode 2 and solid give 0x8000000200000007; getTriangleState masks
    // the fields back out.
    return static_cast<uint64_t>(rRun.myTexture) | (static_cast<uint64_t>(static_cast<uint32_t>(rRun.myBlendMode)) << 32) |
           (static_cast<uint64_t>(rRun.myIsSolid ? 1 : 0) << 63);
}

// Two vertices draw alike: position, texture coordinates and colour, bit for
// bit; the padding is not drawn.
bool retainedSameVertex(const SVertexInfo& rA, const SVertexInfo& rB)
{
    // Compares the vertex's first 16 bytes and its four colour bytes by bit pattern. So 0.0 and
    // -0.0 count as different, which can only add damage, never hide it.
    uint64_t aiA[2];
    uint64_t aiB[2];
    uint32_t iColorA = 0;
    uint32_t iColorB = 0;
    std::memcpy(aiA, &rA, sizeof(aiA));
    std::memcpy(aiB, &rB, sizeof(aiB));
    std::memcpy(&iColorA, rA.color, sizeof(iColorA));
    std::memcpy(&iColorB, rB.color, sizeof(iColorB));
    return aiA[0] == aiB[0] && aiA[1] == aiB[1] && iColorA == iColorB;
}

// The three vertices of two triangles draw alike.
bool retainedSameTriangle(const SVertexInfo* pA, const SVertexInfo* pB)
{
    return retainedSameVertex(pA[0], pB[0]) && retainedSameVertex(pA[1], pB[1]) && retainedSameVertex(pA[2], pB[2]);
}
} // namespace

// Turns the runs into one key and one clip index per triangle. Runs must follow each other with no
// gap, have counts that are multiples of three and name a clip in range; an empty run's myFirst is
// not checked. For example, runs {0, 6, clip 0} and {6, 3, clip 1} give clip indices [0, 0, 1] and
// need iVertexCount 9. Only the pointer is stored, so the vertices must stay valid until
// keepFrame.
bool RetainedFrame::setFrame(const SVertexInfo* pVertices, int iVertexCount, const std::vector<SRun>& rRuns,
                             const std::vector<SClipState>* pClips)
{
    myFrameKeys.clear();
    myFrameClipOf.clear();
    myFrameVertices = nullptr;
    // With no clip list, a single default clip state makes index 0 valid.
    myFrameClips.assign(1, SClipState{});
    if(pClips && !pClips->empty())
        myFrameClips = *pClips;
    const int iClips = static_cast<int>(myFrameClips.size());
    int iNext = 0;
    for(const SRun& rRun : rRuns)
    {
        if(rRun.myCount < 0 || rRun.myCount % 3 != 0 || (rRun.myCount > 0 && rRun.myFirst != iNext) || rRun.myClip < 0 ||
           rRun.myClip >= iClips)
        {
            // On any bad run the tables are emptied, and myFrameVertices is already null.
            myFrameKeys.clear();
            myFrameClipOf.clear();
            return false;
        }
        iNext += rRun.myCount;
        myFrameKeys.insert(myFrameKeys.end(), static_cast<size_t>(rRun.myCount / 3), retainedKey(rRun));
        myFrameClipOf.insert(myFrameClipOf.end(), static_cast<size_t>(rRun.myCount / 3), rRun.myClip);
    }
    if(iNext != iVertexCount || (iVertexCount > 0 && !pVertices))
    {
        myFrameKeys.clear();
        myFrameClipOf.clear();
        return false;
    }
    myFrameVertices = pVertices;
    return true;
}

// Reverses retainedKey for one triangle. iTriangle is not checked and must be below the triangle
// count set by setFrame.
void RetainedFrame::getTriangleState(int iTriangle, unsigned int& rTexture, BlendModeType& rBlendMode, bool& rIsSolid,
                                     int& rClip) const
{
    const uint64_t iKey = myFrameKeys[static_cast<size_t>(iTriangle)];
    rTexture = static_cast<unsigned int>(iKey & 0xFFFFFFFFu);
    rBlendMode = static_cast<BlendModeType>(static_cast<int>((iKey >> 32) & 0x7FFFFFFFu));
    rIsSolid = (iKey >> 63) != 0;
    rClip = myFrameClipOf[static_cast<size_t>(iTriangle)];
}

// Gives the pixel box a clip can leave visible, with rows counted from the top. long long keeps x
// plus width from overflowing int.
RetainedFrame::SDamageRect RetainedFrame::computeClipBox(const SClipState& rClip) const
{
    long long iLeft = 0;
    long long iTop = 0;
    long long iRight = myWidth;
    long long iBottom = myHeight;
    if(rClip.myHasScissor)
    {
        // glScissor's box counts rows from the bottom.
        iLeft = std::max<long long>(iLeft, rClip.myScissorX);
        // For example, with myHeight 600 and a scissor at y 100 with height 50, top is 450 and
        // bottom is 500.
        iRight = std::min<long long>(iRight, static_cast<long long>(rClip.myScissorX) + std::max(0, rClip.myScissorWidth));
        iTop = std::max<long long>(iTop, static_cast<long long>(myHeight) - rClip.myScissorY - std::max(0, rClip.myScissorHeight));
        iBottom = std::min<long long>(iBottom, static_cast<long long>(myHeight) - rClip.myScissorY);
    }
    const float afStencil[4] = { rClip.myStencilX, rClip.myStencilY, rClip.myStencilX + rClip.myStencilWidth,
                                 rClip.myStencilY + rClip.myStencilHeight };
    const bool bFinite = std::isfinite(afStencil[0]) && std::isfinite(afStencil[1]) && std::isfinite(afStencil[2]) && std::isfinite(afStencil[3]);
    // An inverted stencil hides its inside, not its outside, so it does not shrink the box; a
    // stencil with a non-finite edge is ignored.
    if(rClip.myHasStencil && !rClip.myIsStencilInverted && bFinite)
    {
        // The stencil's rectangle is drawn as triangles: a pixel of margin,
        // as for any triangle.
        auto toPixel = [](double dValue) { return static_cast<long long>(std::clamp(dValue, -1.0e9, 1.0e9)); };
        iLeft = std::max(iLeft, toPixel(std::floor(std::min(afStencil[0], afStencil[2]))) - 1);
        iRight = std::min(iRight, toPixel(std::ceil(std::max(afStencil[0], afStencil[2]))) + 1);
        iTop = std::max(iTop, toPixel(std::floor(std::min(afStencil[1], afStencil[3]))) - 1);
        iBottom = std::min(iBottom, toPixel(std::ceil(std::max(afStencil[1], afStencil[3]))) + 1);
    }
    // An empty box means the clip hides everything, so no pixel of it can change.
    if(iLeft >= iRight || iTop >= iBottom)
        return SDamageRect{};
    return SDamageRect{ static_cast<int>(iLeft), static_cast<int>(iTop), static_cast<int>(iRight), static_cast<int>(iBottom) };
}

// The triangle's box cut to its clip box; a clip that hides nothing leaves the box as it is.
RetainedFrame::SDamageRect RetainedFrame::computeClippedBox(const SVertexInfo* pVertices, const SClipState& rClip) const
{
    SDamageRect box = computeBox(pVertices);
    if(rClip.isNone())
        return box;
    const SDamageRect clip = computeClipBox(rClip);
    box.myLeft = std::max(box.myLeft, clip.myLeft);
    box.myTop = std::max(box.myTop, clip.myTop);
    box.myRight = std::min(box.myRight, clip.myRight);
    box.myBottom = std::min(box.myBottom, clip.myBottom);
    if(box.myLeft >= box.myRight || box.myTop >= box.myBottom)
        return SDamageRect{};
    return box;
}

// Gives the pixel box, with margin, that holds a triangle, clamped to the frame.
RetainedFrame::SDamageRect RetainedFrame::computeBox(const SVertexInfo* pVertices) const
{
    float fLeft = pVertices[0].x;
    float fRight = fLeft;
    float fTop = pVertices[0].y;
    float fBottom = fTop;
    bool bFinite = true;
    for(int i = 0; i < 3; i++)
    {
        const SVertexInfo& rVertex = pVertices[i];
        bFinite = bFinite && std::isfinite(rVertex.x) && std::isfinite(rVertex.y);
        fLeft = std::min(fLeft, rVertex.x);
        fRight = std::max(fRight, rVertex.x);
        fTop = std::min(fTop, rVertex.y);
        fBottom = std::max(fBottom, rVertex.y);
    }
    // Where such a triangle lands is the driver's business: anywhere.
    if(!bFinite)
        return SDamageRect{ 0, 0, myWidth, myHeight };
    // A pixel of margin: the box holds every pixel centre the triangle
    // covers whatever the rounding of the projection.
    auto toPixel = [](float fValue, int iLimit) {
        // Values are clamped to the range -1 to limit+1 before the int cast, so huge floats cannot
        // overflow. The max and min with the frame below then remove the extra.
        return static_cast<int>(std::clamp(static_cast<double>(fValue), -1.0, static_cast<double>(iLimit) + 1.0));
    };
    SDamageRect box;
    // For example, x from 10.2 to 20.7 in an 800-wide frame gives left 10 - 1 = 9 and right 21 + 1
    // = 22.
    box.myLeft = std::max(0, toPixel(std::floor(fLeft), myWidth) - 1);
    box.myTop = std::max(0, toPixel(std::floor(fTop), myHeight) - 1);
    box.myRight = std::min(myWidth, toPixel(std::ceil(fRight), myWidth) + 1);
    box.myBottom = std::min(myHeight, toPixel(std::ceil(fBottom), myHeight) + 1);
    return box;
}

// One triangle of the last frame against one of this frame. Clips are compared by their state, not
// their index, so renumbered clips still match.
bool RetainedFrame::isSame(size_t iLast, size_t iFrame) const
{
    if(myLastKeys[iLast] != myFrameKeys[iFrame])
        return false;
    if(!(myLastClips[static_cast<size_t>(myLastClipOf[iLast])] == myFrameClips[static_cast<size_t>(myFrameClipOf[iFrame])]))
        return false;
    return retainedSameTriangle(myLastVertices + 3 * iLast, myFrameVertices + 3 * iFrame);
}

// Returns how many triangles in a row agree, starting at iLast in the last frame and iFrame in
// this one. The subtraction is unsigned, so each start must not pass its frame's size.
size_t RetainedFrame::countSame(size_t iLast, size_t iFrame) const
{
    // Most of two frames agree: the state and the vertices of each
    // triangle, with no call in between.
    const size_t iLimit = std::min(myLastKeys.size() - iLast, myFrameKeys.size() - iFrame);
    const uint64_t* pKeysA = myLastKeys.data() + iLast;
    const uint64_t* pKeysB = myFrameKeys.data() + iFrame;
    const SVertexInfo* pA = myLastVertices + 3 * iLast;
    const SVertexInfo* pB = myFrameVertices + 3 * iFrame;
    const int* pClipsA = myLastClipOf.data() + iLast;
    const int* pClipsB = myFrameClipOf.data() + iFrame;
    size_t k = 0;
    while(k < iLimit)
    {
        if(pKeysA[k] != pKeysB[k])
            return k;
        // A clip that moved or changed is a change of every triangle under
        // it, though the triangles stay the same.
        // Compared where either side's clip changes; between, the answer stays.
        if(k == 0 || pClipsA[k] != pClipsA[k - 1] || pClipsB[k] != pClipsB[k - 1])
            if(!(myLastClips[static_cast<size_t>(pClipsA[k])] == myFrameClips[static_cast<size_t>(pClipsB[k])]))
                return k;
        if(!retainedSameTriangle(pA + 3 * k, pB + 3 * k))
            return k;
        k++;
    }
    return k;
}

// Checks whether the two frames line up again from this pair of positions.
bool RetainedFrame::isResync(size_t iLast, size_t iFrame) const
{
    // A few triangles in a row must agree: one alike triangle (two equal
    // glyphs at one place) is no proof that the frames agree again.
    constexpr size_t iRun = 4;
    for(size_t k = 0; k < iRun; k++)
    {
        if(iLast + k >= myLastKeys.size() || iFrame + k >= myFrameKeys.size())
            return iLast + k >= myLastKeys.size() && iFrame + k >= myFrameKeys.size();
        if(!isSame(iLast + k, iFrame + k))
            return false;
    }
    return true;
}

// bLast picks the last frame's triangles, whose old pixels must be cleared, or this frame's, which
// must be drawn. Each clipped box is added and its area is summed into rDamaged.
void RetainedFrame::damageTriangles(bool bLast, size_t iFirst, size_t iEnd, long long& rDamaged)
{
    const SVertexInfo* pVertices = bLast ? myLastVertices : myFrameVertices;
    const std::vector<int>& rClipOf = bLast ? myLastClipOf : myFrameClipOf;
    const std::vector<SClipState>& rClips = bLast ? myLastClips : myFrameClips;
    for(size_t k = iFirst; k < iEnd; k++)
    {
        // What a clip hides changes no pixel.
        const SDamageRect box = computeClippedBox(pVertices + 3 * k, rClips[static_cast<size_t>(rClipOf[k])]);
        addDamageRect(box);
        rDamaged += box.getArea();
    }
}

// Damages this frame's triangles whose texture-coordinate box reaches a changed area of their
// texture. It returns false, asking for a full redraw, when the index cannot be built.
bool RetainedFrame::damageTextureChanges(const std::vector<GraphicsUtils::STextureChange>& rChanges, long long& rDamaged)
{
    if(rChanges.empty())
        return true;
    // Grouped by texture and placed by the texels they reach: a triangle
    // costs a look or two however many changes there are, and a change
    // that no triangle samples costs nothing per triangle.
    const bool bBuilt = myChangeIndex.build(rChanges);
    myStats.myTextureChangeWork += myChangeIndex.getWork();
    if(!bBuilt)
        return false;
    const size_t iCount = myFrameKeys.size();
    const long long iWorkBefore = myChangeIndex.getWork();
    for(size_t t = 0; t < iCount; t++)
    {
        const int iTexture = myChangeIndex.findTexture(static_cast<unsigned int>(myFrameKeys[t] & 0xFFFFFFFFu));
        if(iTexture < 0)
            continue;
        // The texture coordinates the triangle reaches.
        const SVertexInfo* pV = myFrameVertices + 3 * t;
        const float fLeft = std::min({ pV[0].u, pV[1].u, pV[2].u });
        const float fRight = std::max({ pV[0].u, pV[1].u, pV[2].u });
        const float fTop = std::min({ pV[0].v, pV[1].v, pV[2].v });
        const float fBottom = std::max({ pV[0].v, pV[1].v, pV[2].v });
        if(myChangeIndex.reaches(iTexture, fLeft, fTop, fRight, fBottom))
        {
            damageTriangles(false, t, t + 1, rDamaged);
            myStats.myTrianglesSamplingChanges++;
        }
    }
    myStats.myTextureChangeWork += myChangeIndex.getWork() - iWorkBefore;
    return true;
}

// Fills myDamage with the rectangles that differ from the last frame and returns true, or returns
// false with no rectangles when the whole frame must be drawn.
bool RetainedFrame::compareWithLast(uint64_t iTextureEpoch, const std::vector<GraphicsUtils::STextureChange>* pChanges)
{
    myDamage.clear();
    myStats.myTextureChangeWork = 0;
    myStats.myTrianglesSamplingChanges = 0;
    // A comparison needs a last frame, and also either no texture change since then or the list of
    // changes.
    const bool bCanCompare = myHasLast && (iTextureEpoch == myLastTextureEpoch || pChanges);
    // For example, with an 800 x 600 frame and a share of 0.5, iLimit is 240000 pixels.
    const long long iLimit = static_cast<long long>(FullRedrawShare * static_cast<double>(myWidth) * myHeight);
    long long iDamaged = 0;
    bool bPartial = bCanCompare;
    // The two frames side by side in drawing order: where they part, the
    // nearest place where they agree again (fewest triangles skipped on
    // both sides) ends what changed.
    size_t i = 0;
    size_t j = 0;
    const size_t iLastCount = myLastKeys.size();
    const size_t iFrameCount = myFrameKeys.size();
    while(bPartial && i < iLastCount && j < iFrameCount)
    {
        const size_t iSame = countSame(i, j);
        i += iSame;
        j += iSame;
        if(i >= iLastCount || j >= iFrameCount)
            break;
        bool bFound = false;
        // d is the total number of triangles skipped across both frames; a of them are skipped in
        // the last frame and d - a in this one. For example, one triangle inserted into this frame
        // is found at d 1, a 0, and only that triangle is damaged. The <= bounds let a resync fall
        // on the end of both frames.
        for(size_t d = 1; d <= static_cast<size_t>(ResyncWindow) && !bFound; d++)
            for(size_t a = 0; a <= d; a++)
                if(i + a <= iLastCount && j + d - a <= iFrameCount && isResync(i + a, j + d - a))
                {
                    damageTriangles(true, i, i + a, iDamaged);
                    damageTriangles(false, j, j + d - a, iDamaged);
                    i += a;
                    j += d - a;
                    bFound = true;
                    break;
                }
        // With no resync within the window, the loop stops with bPartial still set. The remaining
        // tails of both frames are then damaged whole below.
        if(!bFound)
            break;
        // Many small changes add up; the sum of boxes overstates overlap
        // but only ever asks for a full redraw sooner.
        if(iDamaged > iLimit * 4)
            bPartial = false;
    }
    if(bPartial)
    {
        // Whatever follows the last agreement on either side is damage, such as triangles added at
        // the end or dropped from it.
        damageTriangles(true, i, iLastCount, iDamaged);
        damageTriangles(false, j, iFrameCount, iDamaged);
        // Changed texture contents can alter triangles whose vertices and state are unchanged.
        if(iTextureEpoch != myLastTextureEpoch && pChanges)
            bPartial = damageTextureChanges(*pChanges, iDamaged);
    }
    if(bPartial)
    {
        mergeDamage();
        long long iArea = 0;
        for(const SDamageRect& rRect : myDamage)
            iArea += rRect.getArea();
        // The merged rectangles no longer overlap, so this area is the true count of pixels to
        // redraw.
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
    // The epoch is stored even after a full redraw, so the next frame compares against this one's
    // textures.
    myLastTextureEpoch = iTextureEpoch;
    return bPartial;
}

// Lists, in drawing order, this frame's triangles whose clipped box meets rRect, so that rectangle
// can be drawn again.
void RetainedFrame::collectTriangles(const SDamageRect& rRect, std::vector<int>& rOut) const
{
    rOut.clear();
    // Triangles well clear of the rectangle (two pixels, more than the box's
    // margin and rounding) are passed over on their corners alone; the rest
    // are tested on their boxes, which takes every triangle with a corner
    // that is not finite.
    const float fLeft = static_cast<float>(rRect.myLeft) - 2.0f;
    const float fTop = static_cast<float>(rRect.myTop) - 2.0f;
    const float fRight = static_cast<float>(rRect.myRight) + 2.0f;
    const float fBottom = static_cast<float>(rRect.myBottom) + 2.0f;
    const size_t iCount = myFrameKeys.size();
    for(size_t t = 0; t < iCount; t++)
    {
        const SVertexInfo* pV = myFrameVertices + 3 * t;
        // A NaN corner fails every comparison here, so it never takes this shortcut and is always
        // tested on its box.
        if((pV[0].x <= fLeft && pV[1].x <= fLeft && pV[2].x <= fLeft) || (pV[0].x >= fRight && pV[1].x >= fRight && pV[2].x >= fRight) ||
           (pV[0].y <= fTop && pV[1].y <= fTop && pV[2].y <= fTop) || (pV[0].y >= fBottom && pV[1].y >= fBottom && pV[2].y >= fBottom))
        {
            // Infinite corners land anywhere: only finite ones pass over.
            if(std::isfinite(pV[0].x) && std::isfinite(pV[1].x) && std::isfinite(pV[2].x) && std::isfinite(pV[0].y) &&
               std::isfinite(pV[1].y) && std::isfinite(pV[2].y))
                continue;
        }
        const SDamageRect box = computeClippedBox(pV, myFrameClips[static_cast<size_t>(myFrameClipOf[t])]);
        if(box.myLeft < rRect.myRight && rRect.myLeft < box.myRight && box.myTop < rRect.myBottom && rRect.myTop < box.myBottom)
            rOut.push_back(static_cast<int>(t));
    }
}

// Copies this frame's vertices into owned memory, since the pointer from setFrame belongs to the
// caller. The key and clip vectors are swapped so their storage is reused next frame.
void RetainedFrame::keepFrame()
{
    const size_t iVertices = 3 * myFrameKeys.size();
    if(iVertices > static_cast<size_t>(myLastCapacity))
    {
        // Grown by doubling, as the drawing cache's stream is.
        const size_t iCapacity = std::max(iVertices, std::max<size_t>(1024, 2 * static_cast<size_t>(myLastCapacity)));
        void* pGrown = std::realloc(myLastVertices, iCapacity * sizeof(SVertexInfo));
        if(!pGrown)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "Retained frame: no memory to keep %zu vertices; the next frame is drawn in full\n",
                                   iVertices);
            // Without the kept vertices there is nothing to compare, so the last frame is dropped
            // and the next compare draws in full.
            myLastKeys.clear();
            myFrameKeys.clear();
            myLastClipOf.clear();
            myFrameClipOf.clear();
            myFrameVertices = nullptr;
            myHasLast = false;
            return;
        }
        myLastVertices = static_cast<SVertexInfo*>(pGrown);
        myLastCapacity = static_cast<int>(iCapacity);
    }
    if(iVertices > 0)
        std::memcpy(static_cast<void*>(myLastVertices), myFrameVertices, iVertices * sizeof(SVertexInfo));
    myLastKeys.swap(myFrameKeys);
    myFrameKeys.clear();
    myLastClipOf.swap(myFrameClipOf);
    myFrameClipOf.clear();
    myLastClips.swap(myFrameClips);
    myFrameVertices = nullptr;
    myHasLast = true;
}

// Avoids the copy by swapping buffers. The caller's vertex buffer becomes the kept one, and the
// caller gets back the previous kept buffer and its capacity, which is null and 0 at first. The
// destructor frees the kept buffer with std::free, so the caller's buffer must come from malloc or
// realloc.
void RetainedFrame::keepFrameTaking(SVertexInfo*& rpBuffer, int& rCapacity)
{
    // The buffer must be the very one passed to setFrame and large enough for its vertices, or the
    // frame is copied instead.
    if(rpBuffer != myFrameVertices || static_cast<size_t>(rCapacity) < 3 * myFrameKeys.size())
    {
        keepFrame();
        return;
    }
    std::swap(rpBuffer, myLastVertices);
    std::swap(rCapacity, myLastCapacity);
    myLastKeys.swap(myFrameKeys);
    myFrameKeys.clear();
    myLastClipOf.swap(myFrameClipOf);
    myFrameClipOf.clear();
    myLastClips.swap(myFrameClips);
    myFrameVertices = nullptr;
    myHasLast = true;
}

// ---------------------------------------------------------------------------
// [SECTION] Damage rectangles
// ---------------------------------------------------------------------------

namespace
{
// The smallest rectangle that holds both.
RetainedFrame::SDamageRect retainedUnion(const RetainedFrame::SDamageRect& rA, const RetainedFrame::SDamageRect& rB)
{
    return { std::min(rA.myLeft, rB.myLeft), std::min(rA.myTop, rB.myTop), std::max(rA.myRight, rB.myRight),
             std::max(rA.myBottom, rB.myBottom) };
}

// Edges are exclusive, so rectangles that only touch do not overlap.
bool retainedOverlap(const RetainedFrame::SDamageRect& rA, const RetainedFrame::SDamageRect& rB)
{
    return rA.myLeft < rB.myRight && rB.myLeft < rA.myRight && rA.myTop < rB.myBottom && rB.myTop < rA.myBottom;
}
} // namespace

// Rectangles with no area are dropped. The union may come to overlap other held rectangles;
// mergeDamage settles that.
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
    // Merging at four times the cap keeps the list, and the linear search above, short.
    if(static_cast<int>(myDamage.size()) > MaxDamageRects * 4)
        mergeDamage();
}

// First merges any two rectangles that overlap, until none do. Then, while more than
// MaxDamageRects remain, it merges the pair whose union adds the least area. Because no two
// overlap by then, every cost is at least zero, so -1 can mark that no pair has been seen yet. For
// example, (0,0,10,10) and (10,0,20,10) cost 200 - 100 - 100 = 0 and are merged first.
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
