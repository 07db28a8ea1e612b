#pragma once
// A window's drawing cache. Elements, controls and the drawing primitives
// do not draw during a render pass: they queue sprites, nine-slices, tiles,
// rectangles, borders, lines, gradients, arcs, dashed rings, circular
// progress pies, path trails, textured paths, raster letters and texts
// here, and
// the cache draws them in the order they were queued, a whole run of
// primitives that share the OpenGL state (texture, blend mode) in one call.
//
// Everything becomes textured, coloured triangles in one vertex stream:
// sprites on their frame's texture, texts on their cached text texture,
// letters on their glyph texture, textured arcs, pies and paths on their
// frame's texture, and solid shapes (rectangles, borders, lines, gradients,
// arcs, trail strips, custom 2D objects) on a white texel, so that shapes and
// images batch together. A texture with a white texel of its own (an atlas
// page, registered with registerWhiteTexel) lends it to solid shapes queued
// next to it, so that they join its run. Outlines are four filled quads
// inside the rectangle: exact pixels in exactly the colour set.
//
// Ordering:
// - flush() is an ordering point, not a draw: what was queued before it is
//   drawn before what is queued after it, but runs of the same state go on
//   across it.
// - commit() draws everything queued and empties the stream. The window's
//   render pass commits at its end; every immediate drawing operation
//   (RenderUtils, GraphicsUtils, custom GL) commits first (commitPending), so
//   that it sees everything queued before it drawn.
// - Render stages (a texture's z-index, 0..1000) order sprites queued one
//   after another: such a stretch of sprites is drawn lower stages first,
//   submission order within a stage. Every other piece (shapes, letters,
//   texts, arcs, paths) keeps its place in submission order against the
//   sprites around it, whatever their stage: where sprites and other pieces
//   meet, and at every ordering point, a new stretch begins.
// - Deep sprites keep their depth-sorted pass; it is drawn where the first
//   deep sprite since the last commit was queued.
// - The 3D pass (3D arcs in the window's perspective, then 3D objects,
//   custom meshes, depth operations and perspective objects) is drawn where
//   the first of them since the last commit was queued.
//
// - Clips: while batching, a change of scissor rectangle or stencil is an
//   ordering point, not a commit. Each run carries the clip it was queued
//   in (SClipState) and is drawn under it; the commit leaves OpenGL with the
//   clip in force.
//
// With batching off (setBatchingEnabled(false)) the cache takes its plain
// path: every flush() draws what was queued before it, every primitive is
// drawn with a call of its own, and clipping commits before it changes the
// scissor box or the stencil. The pixels are the same; tests compare the
// two.
//
// The cache reaches its window through IWindowBase (blend mode) and is given
// the window's texture manager, font manager and pool of text objects, which
// outlive it. The window tells it its size.
//
// Render thread, under the global lock. The cache owns its text cacher and
// every sprite batch it creates.
//
// Source files by topic: DrawingCache.cpp (construction, sprite batches,
// timer and textures), DrawingCacheSprites.cpp (sprites, nine-slices,
// tiles), DrawingCacheStream.cpp (the vertex stream, shapes, letters),
// DrawingCacheText.cpp, DrawingCacheCommit.cpp (flush, commit, drawing the
// runs), DrawingCacheGrouping.cpp, DrawingCacheShapes.cpp (arcs, trails,
// textured lines), DrawingCache3D.cpp and DrawingCacheRetained.cpp.

#include "Basic/SGenData.h"
#include "Rendering/BlendModeType.h"
#include "Rendering/CachedDeepSequence.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/IDrawingCache.h"
#include "Rendering/RetainedFrame.h"
#include "Rendering/SClipState.h"
#include "Rendering/SCachedArc3D.h"
#include "Rendering/SCachedCustomObject3D.h"
#include "Rendering/SCachedObject3D.h"
#include "Rendering/SPerspObjInstance.h"
#include "Rendering/SCachedLetterInfo.h"
#include "Rendering/SCachedTextObject.h"
#include "Text/HorAlignType.h"
#include "Text/VertAlignType.h"
#include "VeltoCore/AlphaTreeMap.h"
#include "VeltoCore/MemoryCacher.h"
#include "VeltoCore/StringMapCacher.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TRect2D.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace VeltoCore
{
struct SGradient;
}

namespace VeltoUI
{

class FontManager;
struct SVertex3D;
class PathTrail;
struct SGenData;
template <class T>
class TPolylineCollection;
struct SVertexInfo;
class IWindowBase;
class SpriteAtlas;
class TextCacher;
class TextureManager;

class DrawingCache : public IDrawingCache
{
public:
    using Color = VeltoCore::TColor<float, 1>;
    using TextObjectPool = VeltoCore::MemoryCacher<SCachedTextObject>;

    // Empty queues, a new text cacher, text drawing enabled, flush count 0.
    // Any of the pointers may be null: without a window the blend mode is
    // left alone, without a font manager no text is drawn, without a pool
    // no text is queued.
    DrawingCache(IWindowBase* pWindow, TextureManager* pTextureManager, FontManager* pFontManager,
                 TextObjectPool* pTextObjectPool);
    ~DrawingCache() override;
    DrawingCache(const DrawingCache&) = delete;
    DrawingCache& operator=(const DrawingCache&) = delete;

    // ---- Window

    IWindowBase* getWindow() const override { return myWindow; }
    float getWindowHeight() const override { return myWindowHeight; }
    float getWindowWidth() const { return myWindowWidth; }
    // The window calls it whenever its size changes.
    void setWindowSize(float fWidth, float fHeight);
    TextureManager* getTextureManager() const override { return myTextureManager; }
    FontManager* getFontManager() const { return myFontManager; }
    TextObjectPool* getTextObjectPool() const { return myTextObjectPool; }
    TextCacher* getTextCacher() const { return myTextCacher.get(); }
    // The copies of small images in the shared pages (see SpriteAtlas).
    SpriteAtlas* getSpriteAtlas() const { return mySpriteAtlas.get(); }
    // On (the default): sprites of small images draw from copies in the
    // shared pages. Off: from their images' own textures (the copies are
    // given back).
    void setSpriteAtlasEnabled(bool bEnabled);
    bool getSpriteAtlasEnabled() const { return myIsSpriteAtlasEnabled; }

    // ---- Sprite batches

    // The batch of an animation name, made on first use. With pFrameOut, a
    // frame suffix (":" and a number) is split off the name that is looked
    // up (the caller's text is not changed) and its 0-based frame goes to
    // *pFrameOut (-1 without one). A name with characters outside '-'..'z'
    // cannot be indexed: null, logged once per name.
    CachedSequence* getCachedSequence(const char* pcsName, int* pFrameOut);
    // The same for deep batches, flat or perspective.
    CachedDeepSequence* getCachedDeepSequence(const char* pcsName, int* pFrameOut, bool bPerspective);
    // The deep batch of the same name as a two-dimensional one.
    CachedDeepSequence* getDeepSequenceFromRegularSequence(CachedSequence* pSequence, bool bPerspective);
    // The texture of frame 0 of the name with its size; 16 x 16 and 0 for an
    // unregistered name.
    unsigned int getImageSize(const char* pcsName, int& rWidth, int& rHeight);

    void addSequenceToRender(CachedSequence* pSequence) override;
    void onSpriteQueued(CachedSequence* pSequence, const SVertexInfo* pVertices) override;
    void addDeepSequenceToRender(CachedDeepSequence* pSequence, bool bPerspective, float fKey, int iFirstVertex,
                                 float fDepthBias, CachedSequence* pAfter) override;
    // While batching, clips go into the stream (see the top of this header).
    bool getTakesClips() const override { return myIsBatching && !myIsCommitting; }
    void onClipChanged() override;
    // The clips of the runs queued since the last commit.
    int getQueuedClipCount() const { return static_cast<int>(myClips.size()); }

    // ---- Sprites

    // One sprite centred at (x, y); nothing below an opacity of 0.000001. A
    // frame suffix in the name draws that frame. A colour tints the sprite.
    void addSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScaleX, float fScaleY,
                   float fProgress, bool bPremultiply, const VeltoCore::SUVSet* pCoords, bool bProgressIsFrame,
                   const Color* pColor);
    void addSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScale, float fProgress,
                   bool bPremultiply, const Color* pColor);
    void addDeepSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScaleX,
                       float fScaleY, float fProgress, bool bPremultiply, const VeltoCore::SUVSet* pCoords,
                       bool bProgressIsFrame, float fZ, bool bPerspective);
    void addDeepSprite(const char* pcsName, float fX, float fY, float fOpacity, float fRotation, float fScale,
                       float fProgress, bool bPremultiply, float fZ, bool bPerspective);
    // A nine-slice image of the texture, w x h centred at (x, y): corners at
    // their size, edges stretched, the centre tiled at its natural size with
    // cut tiles along the right and bottom. The corner size comes from the
    // texture definition unless given. Nothing for a name the texture
    // manager does not know; the texture needs its real content size.
    void addScalableButton(const char* pcsName, float fX, float fY, float fWidth, float fHeight, float fOpacity,
                           float fCornerWidth, float fCornerHeight, const Color* pColor);
    void addScalableButton(const char* pcsName, float fX, float fY, float fWidth, float fHeight, float fOpacity,
                           const Color* pColor);
    void addScalableButton(const char* pcsName, const VeltoCore::TRect2D<float>& rRect, float fOpacity, const Color* pColor);
    // Tiles the texture over the area whose top-left corner is (x, y): whole
    // tiles, then cut tiles along the right and bottom edges. Nothing for a
    // name the texture manager does not know or tiles below one pixel.
    void fillArea(const char* pcsName, int iX, int iY, int iWidth, int iHeight, float fOpacity, float fAreaScale,
                  float fTileScale);
    void fillArea(const char* pcsName, const VeltoCore::TRect2D<float>& rRect, float fOpacity, float fAreaScale,
                  float fTileScale);

    // ---- Shapes

    // False, and nothing queued, when the rectangle lies wholly outside the
    // current scissor rectangle. A thickness of 0 or less fills it; a
    // positive one outlines it inside its edges (a thickness of half the
    // smaller side or more fills it).
    bool addRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fThickness);
    bool addRectangle(const VeltoCore::TRect2D<float>& rRect, const Color& rColor, float fThickness);
    // A quad of the thickness (1 when it is 0 or less) centred on the
    // segment from its first point to its second.
    void addLine(float fX1, float fY1, float fX2, float fY2, const Color& rColor, float fThickness);
    // The gradient is copied.
    void addGradientRectangle(const VeltoCore::TRect2D<float>& rRect, const VeltoCore::SGradient& rGradient);
    // One raster-font letter quad (the fonts call it): the rectangle rCoords
    // of the texture (a glyph's place in an atlas page, or all of it). A
    // letter is laid down twice, as the fonts have always drawn it.
    void addCachedLetter(unsigned int iTexture, const VeltoCore::SVector2D& svPosition, const VeltoCore::SVector2D& svSize,
                         const Color& rColor, const VeltoCore::SUVSet& rCoords = VeltoCore::SUVSet());

    // A caller's triangle list (positions and colours), copied now and
    // drawn untextured with straight alpha. Nothing for no vertices.
    void addCustomObject2D(const SVertexInfo* pVertices, int iCount);
    // A texture of the caller's (a picture's tile, a thumbnail) as
    // GraphicsUtils::drawImage draws it unrotated: w x h centred at (x, y),
    // corners truncated to whole pixels, tinted by the opacity (and the
    // colour), premultiplied or not. In the stream, so that a kept frame
    // compares it like any sprite. Nothing below an opacity of 0.000001 or
    // for texture 0.
    void addImage(unsigned int iTexture, float fX, float fY, float fWidth, float fHeight, float fOpacity, bool bPremultiply,
                  const VeltoCore::SUVSet& rCoords, BlendModeType eBlendMode, const Color* pColor);

    // ---- Arcs, trails and textured lines (DrawingCacheShapes.cpp)
    // Laid into the stream when queued, like every other shape.

    // A ring segment (RenderUtils::renderArc): untextured without an
    // animation name (null or empty). Radius y defaults to the radius.
    void addArc(float fCenterX, float fCenterY, float fRadius, float fThickness, const Color& rColor, float fStart,
                float fEnd, const char* pcsAnimName, float fCapLength, bool bStretch, float fRadiusY = 0.0f);

    // ---- 3D objects
    //
    // 3D objects are drawn in a pass of their own, where the first of them
    // since the last commit was queued (like the deep sprites' pass): named
    // objects, then custom meshes in the window's lit 3D view (depth
    // cleared), then depth operations, then the perspective objects in the
    // perspective view; then the 2D view is set up again. The pass clears
    // the depth buffer, so it breaks a depth-stencil clip open around it
    // (RenderUtils::beginStencilRectangle): queue 3D objects outside such
    // clips. Without a Window (a bare IWindowBase) the views are left as
    // they are.

    // A named object at (x, -y, 0). Named objects are not drawn by the
    // framework (RenderUtils::renderObject3D draws nothing); the queue
    // keeps them in order for the pass.
    void addObject3D(const char* pcsName, float fX, float fY, float fA, float fB, float fC, int iIndex, const VeltoCore::SVector3D* pRotation,
                     const char* pcsTexture);
    // A named perspective object, also entered in the deep sprites' pass
    // under the sort key y: drawn there when no depth operation is queued,
    // else after the depth operations.
    void addPerspObject3D(const char* pcsName, float fX, float fY, float fA, float fB, float fC, int iIndex,
                          const VeltoCore::SVector3D* pRotation, const char* pcsTexture);
    // A caller's mesh drawn lit with RenderUtils::renderCustomObject3D: at
    // window pixel x and -y (the mesh's y runs up), turned by the rotation
    // (none: zero). The vertices are not copied: they must stay valid until
    // the cache commits. Nothing for no vertices.
    void addCustomObject3D(float fX, float fY, float fZ, float fOpacity, float fScale, CachedSequence* pSequence, const SVertex3D* pVertices,
                           int iCount, const Color& rDiffuse, const Color& rAmbient, const VeltoCore::SVector3D* pRotation);
    // Writes the depth of a rectangle (window pixels) and no colour.
    void addDepthBufferOp(float fX, float fY, float fWidth, float fHeight, float fDepth);
    int getQueuedObject3DCount() const { return static_cast<int>(myObjects3D.size()); }
    int getQueuedCustomObject3DCount() const { return static_cast<int>(myCustomObjects3D.size()); }
    int getQueuedPerspObject3DCount() const { return static_cast<int>(myPerspObjects3D.size()); }
    int getQueuedDepthOpCount() const { return static_cast<int>(myDepthOps.size()); }
    const std::vector<SCachedArc3D>& getQueuedArcs3D() const { return myArcs3D; }
    // A ring segment in the 3D view, drawn by the 3D pass
    // (RenderUtils::renderArc3D); with bNegateY the y given is negated first
    // (window y runs down, the 3D view's up). The name is copied. Only a
    // Window's cache draws them (the view is the window's).
    void addArc3D(float fX, float fY, float fZ, float fRadius, float fThickness, const Color& rColor, float fStart,
                  float fEnd, const char* pcsAnimName, float fCapLength, bool bStretch, bool bNegateY, bool bUntilted);

    // A path trail, generated now into the shared scratch (which fades and
    // drops its old points, and marks a faded trail deleted): a fading
    // strip of its thickness and colour for automatic sampling, or for
    // fixed spacing one sprite of the sample batch per point (turned along
    // the path; with bProgressByFade the animation runs with the fade, else
    // the trail's sample frame when it has one). The sample batch defaults
    // to the trail's own. Points are read at once, so the trail need not
    // outlive the call. Nothing for a null or disabled trail.
    void addPathTrail(PathTrail* pTrail, const VeltoCore::SVector2D& svOffset, float fOpacity, float fScale,
                      CachedSequence* pSampleSequence, bool bProgressByFade);
    // A textured polyline (RenderUtils::renderTexturedPath) with its colour
    // or none. The points are read at once, so the list need not outlive
    // the call. Nothing for a null list.
    void addTexturedLine(const std::vector<VeltoCore::SVector2D>* pPoints, const char* pcsAnimName, float fOpacity,
                         float fThickness, bool bStretch, bool bJoins, float fMitreFactor, float fRepeat, float fUOffset,
                         const Color* pColor);
    // One textured line per polyline of the collection, without colour.
    void addTexturedLineCollection(const TPolylineCollection<VeltoCore::SVector2D>& rLines, const char* pcsAnimName,
                                   float fOpacity, float fThickness, bool bStretch, bool bJoins, float fMitreFactor,
                                   float fRepeat, float fUOffset);
    // The sprites of a sampled trail from its generated strip (count
    // segments, newest first): one per point from the oldest segment to the
    // newest, at the point's fade times the opacity.
    void drawSampledTrail(const SGenData& rData, PathTrail* pTrail, CachedSequence* pSampleSequence, float fOpacity,
                          float fScale, bool bProgressByFade);
    // The scratch every trail is generated into (render thread only).
    static SGenData& getSharedTrailData() { return mySharedTrailData; }

    // ---- The vertex stream

    // The stream's stand-in texture for solid shapes: drawn with the cache's
    // white texture unless a neighbouring run's texture lends a white texel.
    static constexpr unsigned int SolidTexture = 0xFFFFFFFFu;
    // Render stages run from 0 to this (the z-index range of
    // VeltoCore::g_limZIndex); larger ones are clamped.
    static constexpr int MaxRenderStage = 1000;
    // The stage of shapes, letters and texts (the default of textures).
    static constexpr int DefaultRenderStage = 2;
    // Room for iCount vertices at the end of the stream, drawn with the
    // texture in the blend mode in that stage; the caller fills every one.
    // Valid until the next call that queues anything.
    SVertexInfo* appendVertices(unsigned int iTexture, BlendModeType eBlendMode, int iStage, int iCount);
    // One textured quad: corners top-left, top-right, bottom-left,
    // bottom-right with their texture coordinates, one colour.
    void appendQuad(unsigned int iTexture, BlendModeType eBlendMode, int iStage, const float (&afCorners)[4][2],
                    const float (&afCoords)[4][2], const uint8_t (&acColor)[4]);
    // A solid axis-aligned quad in premultiplied colour bytes.
    void appendSolidRect(float fX, float fY, float fWidth, float fHeight, const uint8_t (&acColor)[4]);

    // A texture that holds a fully white texel at (u, v) whose neighbours
    // are white as well: solid shapes next to its runs use that texel and
    // join them. Process-wide (texture names are shared); 0 is refused.
    static void registerWhiteTexel(unsigned int iTexture, float fU, float fV);
    static void unregisterWhiteTexel(unsigned int iTexture);

    // ---- Text

    // Queues a text at (x, y), aligned there as given. The alternative
    // colour ('|' switches to it) defaults to the colour. The shadow is used
    // when both its colour and offset are given and the integer part of an
    // offset component is not 0. pSizeOut is not used. Nothing without a
    // pool of text objects.
    void addText(const char* pcsText, const char* pcsFont, int iSize, float fX, float fY, const Color& rColor,
                 HorAlignType eHorAlign, VertAlignType eVertAlign, float fCharSpacing, VeltoCore::SVector2D* pSizeOut,
                 const Color* pShadowColor, const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth, float fScale,
                 bool bNearest, const Color* pAltColor, BlendModeType eBlendMode, bool bDrawDirectlyInsideStencil);
    // Unless bImmediate, queues the text (addText, nearest, blend mode 0). With
    // bImmediate it is laid out at once glyph by glyph into the letter queue
    // instead (never cached). With pSizeOut and either flag, its size is
    // measured into pSizeOut. A shadow offset of exactly (0, 0) is none.
    void addOrMeasureText(const char* pcsText, const char* pcsFont, int iSize, float fX, float fY, const Color& rColor,
                          HorAlignType eHorAlign, VertAlignType eVertAlign, float fCharSpacing,
                          VeltoCore::SVector2D* pSizeOut, const Color* pShadowColor,
                          const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth, bool bImmediate,
                          const Color* pAltColor, float fScale, bool bMeasureAsWell);
    // Lays one text into the stream where it was queued: from its cached
    // texture when there is one (false), else glyph by glyph after queuing
    // its texture (true), inside a stencil as well: a text shows in the
    // frame it is first drawn. The draw-directly flag of addText no longer
    // changes anything and is kept for its callers.
    bool drawCachedText(SCachedTextObject& rTextObject);

    // While disabled, texts queued are held back; the first commit after it
    // is enabled again draws them over everything else it draws.
    void setTextDrawingEnabled(bool bEnabled) { myIsTextDrawingEnabled = bEnabled; }
    bool getTextDrawingEnabled() const { return myIsTextDrawingEnabled; }

    // ---- Timer and textures

    // At the end of every tick: on ticks of clock 0 that are multiples of 8,
    // every batch may unload its idle texture.
    void onTimerTick();
    // Unloads the texture of that name from every batch and drops their
    // cached frames; the next sprite loads it again.
    void unloadTexture(const char* pcsName) override;
    void reloadAllTextures();
    void unloadAllUnloadableTextures();

    // ---- Flush and commit

    // An ordering point (see the top of this header); with batching off it
    // also commits. Counted.
    void flush() override;
    // Draws everything queued, in order, and empties the stream. Leaves
    // blend mode 0 (normal) on the window.
    void commit() override;
    // Commits the cache that has something queued, if any: every immediate
    // drawing operation calls it before it touches OpenGL.
    static void commitPending();
    // How often anything was drawn into a frame since the process began:
    // commits of any cache that found something queued, and immediate
    // drawing operations (every commitPending()). A window reads it around
    // a drawing hook to learn whether the hook drew.
    static long long getDrawingCount() { return theDrawingCount; }
    int getFlushCount() const { return myFlushCount; }
    void setFlushCount(int iCount) { myFlushCount = iCount; }

    // Batching on (the default) or the plain path: flush() commits and each
    // primitive is drawn with a call of its own.
    void setBatchingEnabled(bool bEnabled);
    bool getBatchingEnabled() const { return myIsBatching; }

    // Since the cache was made: draw calls it made and textures it bound
    // (the deep pass included), for tests and statistics.
    long long getDrawCallCount() const { return myDrawCallCount; }
    long long getTextureBindCount() const { return myTextureBindCount; }

    // What was queued since the last commit, for tests and statistics.
    int getQueuedLetterCount() const { return static_cast<int>(myLetters.size()); }
    int getQueuedRectangleCount() const { return myQueuedRectangles; }
    int getQueuedLineCount() const { return myQueuedLines; }
    int getQueuedGradientCount() const { return myQueuedGradients; }
    int getQueuedCustomObjectCount() const { return myQueuedCustomObjects; }
    // Texts queued since the last commit, those held while text drawing is
    // disabled included.
    int getQueuedTextCount() const { return static_cast<int>(myTextObjects.size() + myHeldTextObjects.size()); }
    const std::vector<SCachedLetterInfo>& getQueuedLetters() const { return myLetters; }
    const std::vector<SCachedTextObject*>& getQueuedTextObjects() const { return myTextObjects; }
    int getQueuedDeepSpriteCount() const { return static_cast<int>(myInstances.size()); }
    // Batches that received sprites since the last flush.
    int getQueuedSequenceCount() const { return static_cast<int>(myQueuedSequences.size()); }
    int getSequenceCount() const { return static_cast<int>(myAllSequences.size()); }
    // The vertices and runs waiting for the next commit.
    int getQueuedVertexCount() const { return myVertexCount; }
    const SVertexInfo* getQueuedVertices() const { return myVertices; }
    int getQueuedRunCount() const { return static_cast<int>(myRuns.size()); }
    // True when nothing at all is queued.
    bool isEmpty() const;

    // ---- Retained frames (see RetainedFrame)

    // Holds what is queued from now until commitRetainedFrame(), which
    // compares the frame with the last one and draws only what changed. Any
    // commit before that (clipping, immediate drawing, a window's own
    // drawing hooks, the plain path's flushes) ends the holding: the whole
    // frame is cleared and drawn as usual, and the next one is drawn in full
    // too. The frame is not owned.
    void beginRetainedFrame(RetainedFrame* pFrame);
    bool getIsHoldingFrame() const { return myHeldFrame != nullptr; }
    // Ends the frame begun by beginRetainedFrame(): draws what changed (or
    // everything, when the comparison cannot tell) and empties the stream.
    // Without a held frame it is commit().
    void commitRetainedFrame();

private:
    // A stretch of the stream drawn in one state, or the place of the deep
    // pass.
    struct SDrawRun
    {
        unsigned int myTexture = 0;
        BlendModeType myBlendMode = BlendModeNormal;
        int myStage = DefaultRenderStage;
        // The ordering point it was queued after (flush() counts them).
        int mySegment = 0;
        int myFirst = 0;
        int myCount = 0;
        bool myIsDeepPass = false;
        // A pass run (myIsDeepPass) that draws the 3D objects.
        bool myIs3DPass = false;
        // Queued as a solid shape: drawn on any texture's white texel.
        bool myIsSolid = false;
        // A solid run given another texture by grouping: its vertices take
        // that texture's white texel once the grouping is settled.
        bool myIsMoved = false;
        // At commit: the place of its group in the drawing order.
        int myPlace = 0;
        // The clip it is drawn under: an index into myClips.
        int myClip = 0;
    };
    // The box a run's vertices cover (empty while left > right).
    struct SRunBox
    {
        float myLeft = std::numeric_limits<float>::max();
        float myTop = std::numeric_limits<float>::max();
        float myRight = std::numeric_limits<float>::lowest();
        float myBottom = std::numeric_limits<float>::lowest();
    };

    struct SInstanceOrder
    {
        bool operator()(const SPerspObjInstance& rA, const SPerspObjInstance& rB) const { return rA.mySortKey < rB.mySortKey; }
    };
    struct SDeepSequenceKey
    {
        static const char* get(const CachedDeepSequence& rSequence) noexcept { return rSequence.getName().c_str(); }
    };
    using DeepFrontCache = VeltoCore::StringMapCacher<CachedDeepSequence, SDeepSequenceKey>;
    using DeepMap = std::map<std::string, std::unique_ptr<CachedDeepSequence>, std::less<>>;

    // The name without its frame suffix (into myScratchName) when pFrameOut
    // is given; else the name itself.
    const char* splitFrame(const char* pcsName, int* pFrameOut);
    // The batch of a name (frame suffix allowed) whose texture is registered,
    // with the name without its suffix in rName; null otherwise.
    CachedSequence* getRegisteredSequence(const char* pcsName, std::string& rName);
    bool isIndexableName(const char* pcsName);
    void resetAllBatches();
    void setBlendMode(BlendModeType eMode);
    // Marks this cache as the one with something to commit.
    void notePending();
    void ensureVertexCapacity(int iCount);
    // appendVertices for a sprite (bSprite) or any other piece.
    SVertexInfo* appendPiece(unsigned int iTexture, BlendModeType eBlendMode, int iStage, int iCount, bool bSprite);
    // The texture of the last textured run queued (solid shapes skipped), or
    // 0: the page a sprite of a small image prefers.
    unsigned int getPreviousTexture() const;
    // A new, empty run at the end of the stream.
    SDrawRun& pushRun(unsigned int iTexture, BlendModeType eBlendMode, int iStage);
    // Empties the sprite batches' own copies of what they queued.
    void clearQueuedSequences();
    // Texts held while text drawing was disabled, now queued.
    void releaseHeldTexts();
    // The runs over the vertices given (the stream, or the damage of a kept
    // frame) made ready to draw: ordered by ordering point and stage (when
    // stages are mixed), white texels lent to solid runs (which writes their
    // vertices), grouped, and their vertices gathered in draw order when the
    // runs are not in stream order. Returns the vertices drawRuns draws
    // from (the ones given, or the gathered copy).
    const SVertexInfo* prepareRuns(SVertexInfo* pVertices, int iVertexCount, const std::vector<SDrawRun>& rRuns, bool bMixedStages);
    // myDrawRuns = the runs in drawing order: by ordering point, then stage
    // (a stable sort, so submission order holds within a stage).
    void orderRunsForDrawing(const std::vector<SDrawRun>& rRuns, bool bMixedStages);
    void lendWhiteTexels(SVertexInfo* pVertices);
    // Moves runs next to earlier runs of the same state when nothing drawn
    // between them shares a pixel with them: the pixels stay the same, the
    // calls get fewer. Runs are placed whole, then quad by quad when whole
    // runs leave more than PieceGroupingThreshold groups.
    void groupDisjointRuns(SVertexInfo* pVertices);
    // Gives each run its group place and sorts the runs by it; returns the
    // number of groups.
    int placeRuns(std::vector<SDrawRun>& rRuns, const SVertexInfo* pVertices);
    // Solid runs that grouping gave another texture take its white texel.
    void takeWhiteTexels(SVertexInfo* pVertices);
    static constexpr int PieceGroupingThreshold = 4;
    // Draws myDrawRuns from the vertices prepareRuns returned, each under
    // its clip, held to the bound (a glScissor box) when one is given.
    void drawRuns(const SVertexInfo* pBase, const int* piBound);
    void flushInstances();
    // The pass run of the 3D objects, pushed with the first of them.
    void note3DPass();
    void flush3DObjects();
    // The 3D pass's first step: the queued 3D arcs in the window's
    // perspective with the centred light; back in the 2D view afterwards.
    void flush3DArcs();
    // The window's 2D view again after a 3D view.
    void backTo2D();
    void ensureWhiteTexture();

    IWindowBase* myWindow = nullptr;
    TextureManager* myTextureManager = nullptr;

    // Two-dimensional batches: by name in the trie (whose node arrays come
    // from the pool, declared first so that it outlives the trie), and all
    // of them in creation order.
    VeltoCore::AlphaTreeMap<CachedSequence*>::Pool mySequencePool{ VeltoCore::AlphaTreeMap<CachedSequence*>::DrawingCachePoolBlockSize };
    VeltoCore::AlphaTreeMap<CachedSequence*> mySequencesByName{ &mySequencePool };
    std::vector<std::unique_ptr<CachedSequence>> myAllSequences;
    // The batches that received sprites since the last flush; they keep a
    // copy of them until then.
    std::vector<CachedSequence*> myQueuedSequences;
    DeepMap myFlatDeepSequences;
    DeepFrontCache myFlatDeepFront;
    DeepMap myPerspDeepSequences;
    DeepFrontCache myPerspDeepFront;
    std::multiset<SPerspObjInstance, SInstanceOrder> myInstances;
    std::string myScratchName;
    // Names refused for the trie, logged once each.
    std::set<std::string, std::less<>> myRefusedNames;

    FontManager* myFontManager = nullptr;
    TextObjectPool* myTextObjectPool = nullptr;
    float myWindowWidth = 0.0f;
    float myWindowHeight = 0.0f;

    // The stream: vertices in submission order (malloc'd, grown by
    // doubling, kept between frames) and the runs over them.
    SVertexInfo* myVertices = nullptr;
    int myVertexCount = 0;
    int myVertexCapacity = 0;
    std::vector<SDrawRun> myRuns;
    // The clips of the runs since the last commit, and the one new runs
    // take (-1: the clip in force changed; the next run records it).
    std::vector<SClipState> myClips;
    int myClipIndex = -1;
    // OpenGL's clip is not the one in force since a clip was recorded or a
    // run drawn under its own: the commit applies the one in force.
    bool myIsClipStale = false;
    // Counts ordering points and the places where sprites and other pieces
    // meet: stages sort runs within one segment only.
    int mySegment = 0;
    bool myIsSpriteStretch = false;
    int myFirstStage = -1;
    bool myHasMixedStages = false;
    bool myHasDeepPass = false;
    bool myHas3DPass = false;
    // 3D queues since the last commit, and the rectangles of depth
    // operations (their thickness is the depth).
    std::vector<SCachedArc3D> myArcs3D;
    std::vector<SCachedObject3D> myObjects3D;
    std::vector<SCachedCustomObject3D> myCustomObjects3D;
    std::vector<SCachedObject3D> myPerspObjects3D;
    struct SDepthOp
    {
        float myX, myY, myWidth, myHeight, myDepth;
    };
    std::vector<SDepthOp> myDepthOps;
    // At commit: the runs in draw order and, when they are not in stream
    // order, their vertices gathered in that order.
    std::vector<SDrawRun> myDrawRuns;
    std::vector<SVertexInfo> myGathered;
    // Scratch of groupDisjointRuns.
    std::vector<SRunBox> myRunBoxes;
    // The states whose groups solid shapes may join (white texture or a
    // texture with a white texel).
    std::vector<uint64_t> mySolidStates;
    std::vector<int> myGroupGrid;
    std::vector<SDrawRun> myPieces;
    // The places of the groups of each state (texture, blend mode).
    std::unordered_map<uint64_t, std::vector<int>> myGroups;
    unsigned int myWhiteTexture = 0;
    bool myIsBatching = true;
    bool myIsCommitting = false;
    // The retained frame being held, and what drawing its damage needs.
    RetainedFrame* myHeldFrame = nullptr;
    // The damaged triangles of one rectangle and their runs, drawn through
    // prepareRuns and drawRuns beside the stream, which they leave alone.
    std::vector<int> myDamageTriangles;
    std::vector<SVertexInfo> myDamageVertices;
    std::vector<SDrawRun> myDamageRuns;
    // The frame's runs as handed to it, and its vertices when stages put
    // them out of stream order.
    std::vector<RetainedFrame::SRun> myRetainedRuns;
    std::vector<SVertexInfo> myRetainedGathered;
    std::vector<GraphicsUtils::STextureChange> myTextureChanges;
    static DrawingCache* theHoldingCache;
    static long long theDrawingCount;
    void abandonRetainedFrame();
    bool fillRetainedTriangles();
    void drawRetainedDamage(RetainedFrame& rFrame);
    long long myDrawCallCount = 0;
    long long myTextureBindCount = 0;

    // Texts queued since the last commit (already in the stream), and those
    // held back while text drawing is disabled.
    std::vector<SCachedTextObject*> myTextObjects;
    std::vector<SCachedTextObject*> myHeldTextObjects;
    // Letters queued since the last commit, for inspection.
    std::vector<SCachedLetterInfo> myLetters;
    int myQueuedRectangles = 0;
    int myQueuedLines = 0;
    int myQueuedGradients = 0;
    int myQueuedCustomObjects = 0;

    static SGenData mySharedTrailData;

    std::unique_ptr<TextCacher> myTextCacher;
    // After the text cacher, whose pages it uses: it goes first.
    std::unique_ptr<SpriteAtlas> mySpriteAtlas;
    bool myIsSpriteAtlasEnabled = true;
    // While a nine-slice or a tiled area queues its pieces: they keep their
    // image's filter in the shared pages.
    bool myIsQueuingPieces = false;
    bool myIsTextDrawingEnabled = true;
    int myFlushCount = 0;
};

} // namespace VeltoUI
