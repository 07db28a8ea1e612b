#pragma once
// A window's frame kept between frames, so that a frame redraws only what
// changed since the one before. The frame is drawn into an offscreen
// framebuffer (colour and depth-stencil) and copied to the window's own
// framebuffer when it is done: after a swap the window's back buffer holds
// nothing dependable, the offscreen copy does.
//
// What changed is found by comparing the drawing cache's triangles of this
// frame with those of the last, in drawing order: the screen rectangles of
// the triangles that appear, disappear or differ (position, texture
// coordinates, colour, texture, blend mode, clip) are the damage, each held
// to the clip it is drawn under. Inside each
// damaged rectangle the frame is cleared and every triangle that reaches
// into it is drawn again, in order, clipped to it; outside, the pixels are
// those of the last frame, which a full redraw would draw the same way.
// A texture whose pixels changed damages the triangles that sample the
// changed texels. Anything the comparison cannot see (drawing outside the
// cache, 3D passes, a change of a texture not named, a new size) makes the
// frame a full redraw.

#include "Basic/SVertexInfo.h"
#include "Rendering/BlendModeType.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/SClipState.h"
#include "Rendering/TextureChangeIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VeltoUI
{

class RetainedFrame
{
public:
    // A damaged rectangle in window pixels, top-left origin, [left, right).
    struct SDamageRect
    {
        int myLeft = 0;
        int myTop = 0;
        int myRight = 0;
        int myBottom = 0;
        long long getArea() const { return static_cast<long long>(myRight - myLeft) * (myBottom - myTop); }
    };

    // A stretch of a frame's vertices drawn in one state, three vertices a
    // triangle.
    struct SRun
    {
        unsigned int myTexture = 0;
        BlendModeType myBlendMode = BlendModeNormal;
        bool myIsSolid = false;
        int myFirst = 0;
        int myCount = 0;
        // The clip it is drawn under: an index into the frame's clips.
        int myClip = 0;
    };

    // What the last frame did, for tests, benchmarks and the overlay.
    struct SFrameStats
    {
        bool myWasPartial = false;
        int myDamageRects = 0;
        long long myDamagedPixels = 0;
        int myTrianglesDrawn = 0;
        int myTrianglesInFrame = 0;
        // The steps the search for triangles that sample changed texels
        // took (TextureChangeIndex::getWork): places the changes took in
        // the index, changes tested against a triangle, cells and textures
        // looked into.
        long long myTextureChangeWork = 0;
        // The triangles damaged because they sample changed texels.
        int myTrianglesSamplingChanges = 0;
    };

    // More rectangles than this are merged into fewer, larger ones.
    static constexpr int MaxDamageRects = 8;
    // A frame whose damage covers more than this share of the window is
    // drawn in full: clipping and sorting would cost more than they save.
    static constexpr double FullRedrawShare = 0.5;
    // How far the comparison looks ahead for the two frames to agree again
    // after they part; beyond it the rest counts as changed.
    static constexpr int ResyncWindow = 512;

    RetainedFrame() = default;
    ~RetainedFrame();
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    // Makes the offscreen framebuffer the size of the window and draws into
    // it from now on. Returns false when no offscreen framebuffer can be
    // made; the caller then draws straight into the window as before.
    bool begin(int iWidth, int iHeight);
    // Copies the frame into the framebuffer that was bound at begin() and
    // binds that framebuffer again.
    void present();

    // Clears the whole frame (the scissor test is off for it), for a full
    // redraw.
    void clearAll();
    // The next frame is drawn in full (a resize, a changed texture, drawing
    // the comparison does not see).
    void forget() { myHasLast = false; }
    // This frame is drawn in full after all, before it was compared (drawing
    // the comparison does not see came first): the whole frame is cleared,
    // the next one is drawn in full too, and the statistics say so.
    void abandon();

    // This frame, in drawing order: its vertices (three a triangle, all of
    // them covered by the runs, which follow one another) and its runs. The
    // vertices are not copied; they must stay as they are until keepFrame.
    // False, and nothing set, when a run's count is not whole triangles, the
    // runs leave gaps or a run's clip is not one of the clips given (without
    // clips, every run's clip is 0: none).
    bool setFrame(const SVertexInfo* pVertices, int iVertexCount, const std::vector<SRun>& rRuns,
                  const std::vector<SClipState>* pClips = nullptr);
    // Compares this frame with the last. Returns true when the frame may be
    // drawn partially: then the rectangles are getDamage() (empty when
    // nothing changed). False asks for a full redraw. The texture epoch
    // (GraphicsUtils) is now iTextureEpoch; with pChanges, the changes since
    // the last frame's epoch, which damage what samples them; without, any
    // other epoch than the last frame's is a full redraw.
    bool compareWithLast(uint64_t iTextureEpoch, const std::vector<GraphicsUtils::STextureChange>* pChanges = nullptr);
    // The texture epoch the last frame was compared at.
    uint64_t getLastTextureEpoch() const { return myLastTextureEpoch; }
    const std::vector<SDamageRect>& getDamage() const { return myDamage; }

    // The triangles of this frame that reach into the rectangle, by index.
    void collectTriangles(const SDamageRect& rRect, std::vector<int>& rOut) const;
    const SVertexInfo* getTriangleVertices(int iTriangle) const { return myFrameVertices + 3 * static_cast<size_t>(iTriangle); }
    // The state a triangle of this frame is drawn in, its clip an index into
    // the clips given to setFrame.
    void getTriangleState(int iTriangle, unsigned int& rTexture, BlendModeType& rBlendMode, bool& rIsSolid, int& rClip) const;
    int getFrameTriangleCount() const { return static_cast<int>(myFrameKeys.size()); }
    const SVertexInfo* getFrameVertices() const { return myFrameVertices; }

    // This frame becomes the last one, which the next frame is compared
    // with: its vertices are copied.
    void keepFrame();
    // The same, taking the caller's buffer of rCapacity vertices (from
    // malloc or realloc), which must be the one setFrame was given, instead
    // of copying it; the caller gets the last frame's buffer (null, or from
    // malloc or realloc, of any capacity) in return and owns it. Copies as
    // keepFrame does when the buffer is another.
    void keepFrameTaking(SVertexInfo*& rpBuffer, int& rCapacity);

    const SFrameStats& getLastStats() const { return myStats; }
    // A frame drawn in full straight into the window, without this frame:
    // the statistics say nothing was held. What is kept stays a pair.
    void noteFrameDrawnElsewhere() { myStats = SFrameStats{}; }
    // The drawer of the damage counts the triangles it drew again.
    void noteTrianglesDrawn(int iCount) { myStats.myTrianglesDrawn += iCount; }
    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }

private:
    void release();
    // The pixels a triangle may touch, a pixel wider on each side than its
    // corners, held to the window; all of it when a corner is not finite.
    SDamageRect computeBox(const SVertexInfo* pVertices) const;
    // The pixels a clip lets through (all of the frame for none).
    SDamageRect computeClipBox(const SClipState& rClip) const;
    // A triangle's box held to its clip's; empty when the clip hides it.
    SDamageRect computeClippedBox(const SVertexInfo* pVertices, const SClipState& rClip) const;
    bool isSame(size_t iLast, size_t iFrame) const;
    bool isResync(size_t iLast, size_t iFrame) const;
    // How many triangles from iLast in the last frame and iFrame in this one
    // on are the same, pair by pair, up to the first that differ or the end
    // of either frame.
    size_t countSame(size_t iLast, size_t iFrame) const;
    void damageTriangles(bool bLast, size_t iFirst, size_t iEnd, long long& rDamaged);
    void addDamageRect(SDamageRect rect);
    // Damages this frame's triangles that sample what changed; false when a
    // change cannot be placed (a texture not named).
    bool damageTextureChanges(const std::vector<GraphicsUtils::STextureChange>& rChanges, long long& rDamaged);
    void mergeDamage();

    unsigned int myFramebuffer = 0;
    unsigned int myColorBuffer = 0;
    unsigned int myDepthBuffer = 0;
    int myWidth = 0;
    int myHeight = 0;
    int myOuterDrawBinding = 0;
    int myOuterReadBinding = 0;
    bool myIsBound = false;

    bool myHasLast = false;
    uint64_t myLastTextureEpoch = 0;
    // Each triangle's state packed in one number (texture, blend mode,
    // solid), so that two triangles' states compare at once.
    std::vector<uint64_t> myFrameKeys;
    std::vector<uint64_t> myLastKeys;
    // Each triangle's clip (an index into its frame's clips), and the clips.
    std::vector<int> myFrameClipOf;
    std::vector<int> myLastClipOf;
    std::vector<SClipState> myFrameClips;
    std::vector<SClipState> myLastClips;
    // This frame's vertices (the caller's) and the last frame's (owned,
    // malloc'd so that a caller's buffer can take their place).
    const SVertexInfo* myFrameVertices = nullptr;
    SVertexInfo* myLastVertices = nullptr;
    int myLastCapacity = 0;
    std::vector<SDamageRect> myDamage;
    SFrameStats myStats;
    // Scratch: the changes since the last frame, by texture and texel.
    TextureChangeIndex myChangeIndex;
};

} // namespace VeltoUI
