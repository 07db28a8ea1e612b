#pragma once
// Immediate drawing and clipping. RenderUtils is a class of static
// operations with no instances:
// - clipping: a stack of scissor rectangles, each confined to the ones
//   opened before it, and a depth-buffer stencil that confines drawing to the
//   inside (or the outside) of one rectangle;
// - drawing primitives that draw at once with client arrays, one draw call
//   each: filled and outlined rectangles, gradients, subdivided colour
//   rectangles, line strips, ellipses, caller buffers, custom 2D triangles,
//   bitmaps of the texture manager.
// The drawing cache draws its shapes itself; controls call these directly.
// Every operation that draws at once first commits what the drawing cache
// has queued (DrawingCache::commitPending), so that it lands on top of it.
//
// Coordinates are window pixels, y down (the render pass flips the
// model-view matrix, GraphicsUtils::transformForGlOrtho). Every change of
// clip either commits the drawing cache first, so that what was queued
// before the change is drawn under the old clip, or, with a cache that
// keeps clips in its stream, tells the cache, which draws each run under
// the clip it was queued in.
//
// Render thread only: the clip stack, the stencil count and the scratch
// arrays are unguarded statics shared by every window. A window's render
// pass leaves the stack empty and the stencil count at 0.

#include "Rendering/BlendModeType.h"
#include "Rendering/ProgressBarStyleType.h"
#include "Rendering/SClipState.h"
#include "Text/HorAlignType.h"
#include "Text/VertAlignType.h"

#include "VeltoCore/OrientationType.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/SVector3D.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TRect2D.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace VeltoCore
{
class PerlinNoiseGenerator;
}

namespace VeltoUI
{

class CachedObject3D;
class CachedPart3D;
struct SVertex3D;

class CachedSequence;
class DrawingCache;
struct SGenData;
class IDrawingCache;
class IVertexColorGetter;
class IWindowBase;
class TextureManager;
struct SCachedTextObject;
struct SVertexInfo;

class RenderUtils
{
public:
    RenderUtils() = delete;

    using Color = VeltoCore::TColor<float, 1>;

    // ---- Scissor rectangles

    // Opens a scissor rectangle: the rectangle itself when none is open,
    // else its intersection with the rectangle in force (the origin is the
    // larger of the two origins, a negative size becomes 0). Commits the
    // cache, applies the box and pushes the clipped rectangle.
    static void beginScissorRectangle(const VeltoCore::TRect2D<float>& rRect, IDrawingCache* pCache);
    static void beginScissorRectangle(float fX, float fY, float fWidth, float fHeight, IDrawingCache* pCache);
    // Closes the rectangle opened last: commits what was drawn inside it,
    // then re-applies the rectangle below it, or switches the scissor test
    // off when none is left. Without an open rectangle it does nothing but
    // log the mismatch.
    static void endScissorRectangle(IDrawingCache* pCache);
    // Applies one rectangle to OpenGL (committing the cache first unless bSkipFlush):
    // the box in OpenGL's bottom-up coordinates with the cache's window
    // height, each value truncated toward zero; glScissor only when the box
    // changed; the scissor test on.
    static void internalBeginScissorRectangle(const VeltoCore::TRect2D<float>& rRect, IDrawingCache* pCache,
                                              bool bSkipFlush);
    // False when no rectangle is open; otherwise the one in force.
    static bool getCurrentScissorRectangle(VeltoCore::TRect2D<float>& rRectOut);
    static bool isInsideScissor();
    // Whether a rectangle may show inside the rectangle in force (true with
    // none open). Touching an edge counts as intersecting; so do NaN
    // coordinates.
    static bool doesIntersectScissorRect(const VeltoCore::TRect2D<float>& rRect);

    // ---- Depth stencil

    // Confines later drawing to the inside of the rectangle (or, inverted,
    // to its outside) through the depth buffer, until endStencil. Stencils
    // do not combine: one opened while another is open only counts, and
    // drawing stays confined by the outer one.
    static void beginStencilRectangle(IDrawingCache* pCache, float fX, float fY, float fWidth, float fHeight,
                                      bool bInverted);
    // Closes a stencil. Closing an inner (counted) stencil leaves the outer
    // one in force; closing the outermost switches the depth test off and
    // restores the depth function GL_LEQUAL. An end without a begin is
    // logged and leaves the count at 0.
    static void endStencil(IDrawingCache* pCache);
    // True while a stencil is open.
    static bool isInsideStencil();

    // ---- The clip as a state
    // With a cache that takes clips (IDrawingCache::getTakesClips) opening
    // and closing scissor rectangles and stencils changes only this state
    // and tells the cache; the cache applies each run's clip when it draws
    // and the clip in force when it is done.

    // The scissor box and stencil rectangle in force.
    static const SClipState& getClipState();
    // Makes OpenGL's scissor test those of the clip, its box held to the
    // bound (a glScissor box: x, y, width, height) when one is given.
    static void applyClipScissor(const SClipState& rClip, const int* piBound);
    // Makes OpenGL's depth stencil that of the clip: the rectangle drawn into
    // the depth buffer (within the bound, when given) and the depth test set
    // to confine drawing to it; without a stencil, the depth test off. Leaves
    // the scissor test set to the bound.
    static void applyClipStencil(const SClipState& rClip, const int* piBound);
    // The number of stencils open (0 outside any).
    static int getStencilDepthCount();
    // Draws one filled rectangle at once at the depth (model-space z), in the
    // premultiplied bytes of the colour; bSetFlatState enters and leaves the
    // flat drawing state around it.
    static void fillRectangleAtDepth(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fDepth,
                                     bool bSetFlatState);
    // The same without committing the cache first: the cache's own drawing
    // of a stencil's rectangle.
    static void drawRectangleAtDepth(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fDepth,
                                     bool bSetFlatState);

    // ---- Rectangles and lines
    // A set-state flag means: blend mode 2 on the window (the previous mode
    // is restored afterwards) and the flat drawing state around the draw.
    // A flat-state flag only enters and leaves the flat state.

    // Corners (x, y), (x + w, y), (x, y + h), (x + w, y + h) in the
    // premultiplied bytes of the colour.
    static void fillRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, bool bSetFlatState);
    // The same with one colour per corner, in that corner order.
    static void fillRectangleCustomColors(float fX, float fY, float fWidth, float fHeight, const Color* pColors,
                                          bool bSetFlatState);
    // fillRectangle (flat state as bSetState) when the thickness is 0 or
    // less, else drawRectangle.
    static void renderRectangle(IWindowBase* pWindow, float fX, float fY, float fWidth, float fHeight, float fThickness,
                                const Color& rColor, bool bSetState);
    // The outline as a closed five-point line strip at the thickness.
    static void drawRectangle(IWindowBase* pWindow, float fX, float fY, float fWidth, float fHeight, const Color& rColor,
                              float fThickness, bool bSetState);
    // An open line strip through the points, in the premultiplied colour, at
    // the line width (smoothed at exactly 1). Nothing for no points.
    static void drawLines(IWindowBase* pWindow, const std::vector<VeltoCore::SVector2D>& rPoints, const Color& rColor,
                          float fWidth, bool bSetState);

    // The bands of a horizontal gradient over [x, x + width): fnBand (band
    // x, band width, left colour, right colour) for each pair of
    // neighbouring merged stops, the first and last stop extended to the
    // edges; one band of the one colour for a single stop; none without
    // stops.
    static void forEachGradientBand(float fX, float fWidth, const VeltoCore::SGradient& rGradient,
                                    const std::function<void(float, float, const Color&, const Color&)>& fnBand);
    // A horizontal gradient over the rectangle, one band per pair of
    // neighbouring merged stops (the first and last stop extended to the
    // edges). Nothing without stops; one stop fills in its colour.
    static void renderGradientRectangle(float fX, float fY, float fWidth, float fHeight,
                                        const VeltoCore::SGradient& rGradient);
    // A grid of cells over the rectangle, coloured per corner by the getter
    // (asked with each corner's position as a fraction of the rectangle),
    // with the alpha argument as every corner's alpha. Columns are
    // int(width / cell size) wide cells (rows likewise); nothing is drawn
    // when the cell size is not above 0, or larger than the rectangle in
    // either direction, or when the grid would exceed 16 million vertices
    // (logged).
    // With a cache, the cells go into its stream (solid, in the premultiplied
    // colours) instead of being drawn at once.
    static void renderSubdividedRectangle(float fX, float fY, float fWidth, float fHeight, float fAlpha,
                                          IVertexColorGetter* pColorGetter, float fCellSize, DrawingCache* pCache = nullptr);
    // The caller's triangles (positions and premultiplied colours of
    // iCount vertices).
    static void renderCustomObject2D(IWindowBase* pWindow, const SVertexInfo* pVertices, int iCount, bool bSetState);
    // An ellipse outline of 72 segments (every 5 degrees) around the centre.
    static void drawEllipse(IWindowBase* pWindow, float fCenterX, float fCenterY, float fRadiusX, float fRadiusY,
                            const Color& rColor, float fWidth, bool bSetState);

    // ---- Caller buffers

    // Points the arrays given (absent ones are left as they were) and draws
    // iCount vertices from iFirst: vertices (iVertexComponents floats),
    // texture coordinates (2 floats), colours (4 bytes), normals (3 floats,
    // set on every call), all with the one stride.
    static void drawBufferInternal(const float* pVertices, int iVertexComponents, const float* pTexCoords,
                                   const unsigned char* pColors, const float* pNormals, int iCount, int iFirst,
                                   unsigned int iMode, int iStride);
    // 2-component vertices, 4-float colours (always set), optional texture
    // coordinates; stride 0, from vertex 0.
    static void drawBuffer(const float* pVertices, const float* pTexCoords, const float* pColors, int iCount,
                           unsigned int iMode);
    // The given vertex components and 4-byte colours (always set); stride 0.
    static void drawBuffer(const float* pVertices, int iVertexComponents, const unsigned char* pColors, int iCount,
                           unsigned int iMode);
    // Vertex buffer objects are not used: draws nothing and changes no state.
    static void drawVBO(unsigned int iBufferId, int iArg1, int iArg2, int iArg3, int iArg4, int iArg5);

    // ---- Bitmaps
    // One frame of a texture of the manager, drawn at once with
    // GraphicsUtils::drawImage in the texture's blend mode. Nothing without a
    // manager or below an opacity of 0.000001. Sizes are the frame's size in
    // whole pixels times the scale; rotation in degrees.

    // The frame at the progress, centred at (fX, fY), on the manager's
    // window; pCoords, when given, replaces the frame's texture coordinates.
    static void drawBitmap(TextureManager* pTextures, const char* pcsName, float fX, float fY, float fOpacity,
                           float fRotation, float fScaleX, float fScaleY, float fProgress, bool bPremultiply,
                           const VeltoCore::SUVSet* pCoords);
    static void drawBitmap(TextureManager* pTextures, const char* pcsName, float fX, float fY, float fOpacity,
                           float fRotation, float fScale, float fProgress, bool bPremultiply);
    // A numbered frame, on the given window.
    static void drawBitmapFromFrame(IWindowBase* pWindow, const char* pcsName, float fX, float fY, float fOpacity,
                                    float fRotation, float fScale, int iFrame, bool bPremultiply,
                                    TextureManager* pTextures);
    // The frame at the progress with fX its left edge.
    static void drawBitmapNonUniScale(const char* pcsName, float fX, float fY, float fOpacity, float fRotation,
                                      float fScaleX, float fScaleY, float fProgress, bool bPremultiply,
                                      TextureManager* pTextures);

    // ---- Materials

    // glMaterial on both faces: the diffuse colour; ambient and specular
    // with their own red, green and blue and the diffuse alpha; shininess.
    static void setMaterial(const Color& rDiffuse, const Color& rAmbient, const Color& rSpecular, float fShininess);
    // The material of a part of a 3D object: the object's multipliers (or
    // the part's material colours), a specular power of 1e-6 or less
    // becoming 1 without specular light, the diffuse alpha times the
    // opacity. Nothing without an object.
    static void setObjectMaterial(const CachedObject3D* pObject, const CachedPart3D* pPart, float fOpacity);

    // ---- 3D meshes (RenderUtils3D.cpp)

    // A lit, textured triangle list at once (after what the drawing cache
    // has queued): translated to (x, -y, z) in the current model-view (so a
    // mesh shown at window pixel y is given -y), turned by the rotation's x,
    // y and z degrees in that order, scaled (normals renormalised), with the
    // diffuse colour at the opacity and the ambient colour as its material,
    // in blend mode 2, textured with frame 0 of the batch's texture (none
    // without a batch). The caller sets up the 3D view and its lighting.
    static void renderCustomObject3D(IWindowBase* pWindow, CachedSequence* pSequence, float fX, float fY, float fZ, float fOpacity,
                                     float fScale, const SVertex3D* pVertices, int iCount, const VeltoCore::SVector3D& svRotation,
                                     const Color& rDiffuse, const Color& rAmbient);
    // Named 3D objects are not drawn by the framework: this does nothing and
    // changes no state. Applications draw 3D parts through
    // CachedPart3D::copyInto and renderCustomObject3D (or the drawing
    // cache's addCustomObject3D).
    static void renderObject3D(IWindowBase* pWindow, const char* pcsName, float fX, float fY, float fZ, float fA, float fB, float fC,
                               int iIndex, const VeltoCore::SVector3D& svRotation, const char* pcsTexture, bool bFlag);

    // ---- Colour helpers

    // The premultiplied bytes of a colour: int(c * a * 255) for red, green
    // and blue and int(a * 255), truncated toward zero, in double precision.
    static void toPremultipliedBytes(const Color& rColor, unsigned char* pBytesOut);

    // ---- Arcs, dashed rings and progress indicators
    // (source/Rendering/RenderUtilsArcs.cpp)
    // These lay their triangles into the cache's vertex stream, in order
    // with everything else queued, so that they batch with it (one call per
    // run of one texture and blend mode). Angles are degrees; with y down
    // they turn clockwise on screen. Arcs are cut from a table of 37 points
    // every 10 degrees: segment k joins points k and k + 1, and an arc from
    // start to end covers segments int(start / 10) up to, not including,
    // int(end / 10), so both snap to whole tens. Start and end are clamped
    // into 0..360 first.

    // Vertices the arc scratch holds (36 segments of 6, with room to spare).
    static constexpr int ArcScratchVertices = 288;
    // The arc's triangles into the arc scratch from iFirst on; answers the
    // index after the last vertex written (iFirst when nothing is). Nothing
    // for a radius x of 0 or less; radius y defaults to radius x when not
    // above 0. A thickness beyond a radius clamps that inner radius to 0 and
    // pulls the inner v towards the top in proportion. With a batch the
    // colour is premultiplied and the vertices carry texture coordinates
    // from rCoords (stretched over the ring when bStretch, else each segment
    // spans them); without, straight colour bytes. A cap length above 0
    // lengthens the outer edge at both ends (not on a full ring). Segments
    // that do not fit the scratch are left out.
    static int generateArcPolys(float fCenterX, float fCenterY, float fRadiusX, float fRadiusY, float fThickness,
                                const Color& rColor, float fStart, float fEnd, CachedSequence* pSequence, int iUnused,
                                const VeltoCore::SUVSet& rCoords, float fCapLength, bool bStretch, int iFirst);
    // The scratch generateArcPolys writes.
    static const SVertexInfo* getArcScratch();
    // The same ring as 3D vertices at depth fZ, normal (0, 0, 1) and the
    // same texture coordinates, in the 3D scratch from index iFirst (no
    // colour: the material gives it). Works through the flat scratch, which
    // it overwrites from iFirst. Answers the index after the last vertex.
    static int generateArc3DPolys(float fCenterX, float fCenterY, float fZ, float fRadiusX, float fRadiusY, float fThickness,
                                  const Color& rColor, float fStart, float fEnd, CachedSequence* pSequence, int iUnused,
                                  const VeltoCore::SUVSet& rCoords, float fCapLength, bool bStretch, int iFirst);
    // The scratch generateArc3DPolys writes.
    static const SVertex3D* getArc3DScratch();
    // One arc (a ring segment) into the stream: untextured (premultiplied,
    // joining the runs of other solid shapes) without an animation name, else on the frame of the name (a frame
    // suffix ":n" picks the frame) in the texture's blend mode. Radius y
    // defaults to the radius when not above 0. Nothing without a cache or
    // for a radius of 0 or less.
    static void renderArc(DrawingCache* pCache, float fCenterX, float fCenterY, float fRadius, float fThickness,
                          const Color& rColor, float fStart, float fEnd, const char* pcsAnimName, float fCapLength,
                          bool bStretch, float fRadiusY = 0.0f);
    // Dashes of fDash degrees every fDash + fGap degrees from 0, the last
    // ending at 360 at most, in one run. Nothing when fDash + fGap is not
    // above 0. Dashes beyond the scratch's room are left out (a negative
    // gap overlaps them).
    static void renderDashedEllipse(DrawingCache* pCache, float fCenterX, float fCenterY, float fRadiusX, float fRadiusY,
                                    float fThickness, const Color& rColor, float fDash, float fGap,
                                    const char* pcsAnimName);
    static void renderDashedCircle(DrawingCache* pCache, float fCenterX, float fCenterY, float fRadius, float fThickness,
                                   const Color& rColor, float fDash, float fGap, const char* pcsAnimName);

    // A ring segment standing in the window's 3D view, drawn at once: the
    // ring around (0, 0) at depth 0, moved to (x, y, z) and turned by 65
    // degrees about x to face the eye unless bUntilted (then it lies in the
    // view's tilted ground plane), with the colour (premultiplied) as its
    // ambient and diffuse material, in the texture's blend mode or the
    // normal one. The drawing cache's 3D pass calls it with the view set up
    // (Window::setup3DGlView's perspective, lighting on); call it only
    // there. Nothing without a cache or for a radius of 0 or less.
    static void renderArc3D(DrawingCache* pCache, float fX, float fY, float fZ, float fRadius, float fThickness,
                            const Color& rColor, float fStart, float fEnd, const char* pcsAnimName, float fCapLength,
                            bool bStretch, bool bUntilted);

    // Vertices the circular progress scratch holds (722 slices).
    static constexpr int ProgressScratchVertices = 2166;
    // A pie of n = int(sweep / 360 * 720 * progress) half-degree slices (at
    // most 720; nothing below 1) from fStart, centred at (cx, cy), textured
    // over its bounding square with frame 0 of the animation, or untextured
    // without one. Winding: OrientationCounterClockwise reversed,
    // OrientationClockwise forward, otherwise reversed below progress 0.5.
    // Vertex alpha is colour alpha x opacity; with bPremultiply red, green
    // and blue are scaled by it too (and drawn in the premultiplied mode when
    // untextured; straight alpha otherwise). Answers the vertices laid down.
    static int renderCircularProgress(DrawingCache* pCache, float fProgress, const char* pcsAnimName, float fCenterX,
                                      float fCenterY, float fRadius, float fOpacity, float fStart, float fSweep,
                                      bool bPremultiply, VeltoCore::OrientationType eOrientation, const Color* pColor);
    // A progress bar of sprites and nine-slices queued into the cache: the
    // background (a nine-slice of pSize when given and the texture has
    // corners, else one sprite) and the fill anchored at the style's side
    // (a nine-slice when the fill has corners, else a sprite cropped to the
    // fraction). pSize is the bar as drawn, in window pixels: fScale scales
    // the images, never the size. With bBidirectional the progress runs from -1 to 1 around
    // the centre and only a nine-slice fill is drawn. Answers the fill's real
    // length along the bar (width for styles 0 and 1, height for 2 and 3),
    // or the background's when the fill name is empty; an unknown fill
    // (real length 0) draws no fill.
    static int renderProgressBar(DrawingCache* pCache, const char* pcsBackground, const char* pcsFill, float fProgress,
                                 const VeltoCore::SVector2D& svCenter, float fOpacity, float fScale,
                                 ProgressBarStyleType eStyle, const VeltoCore::SVector2D* pSize, bool bBidirectional);

    // ---- Textured paths, textured lines, lightning and trail strips
    // (source/Rendering/RenderUtilsPaths.cpp)
    // Lengths here are fast lengths (the reciprocal of the fast inverse
    // square root); a vector shorter than 1e-6 has length 0 and direction
    // (0, 0).

    // A polyline as a strip of textured quads, one per segment, laid into
    // the cache's stream on the frame of the animation (a frame suffix ":n"
    // picks the frame; without one the u range is cropped to the texture's
    // real content width). Colour bytes: the colour's red, green and blue
    // times the opacity (white without a colour), alpha the opacity. Without
    // stretch each segment starts at u = left + u offset and spans
    // U / repeat per texture width of length; with stretch the range runs
    // once along the whole path (repeat times). With joins, inner points get
    // mitre joints that fall back to a bevel triangle where the mitre would
    // pass mitre factor x thickness; with stretch and joins both sides are
    // mapped by their own lengths. Nothing below two points, without a
    // cache, for an unknown texture (real width 0), a repeat of 0 or a path
    // of coincident points with stretch; a joint where the path turns back
    // exactly ends its segment with plain corners. Answers the vertices laid
    // down.
    static int renderTexturedPath(DrawingCache* pCache, const std::vector<VeltoCore::SVector2D>& rPoints, float fThickness,
                                  const char* pcsAnimName, float fOpacity, bool bStretch, bool bJoins, float fMitreFactor,
                                  const Color* pColor, float fRepeat, float fUOffset, const VeltoCore::SVector2D& svOffset);
    // A straight line covered with sprites of the batch: one stretched
    // sprite (its height the scale times the thickness factor), or with
    // bTile tiles of the texture's real width x scale and a last piece
    // cropped to what remains. Nothing for a texture of real width 0; at
    // most MaxLineTiles tiles (more are logged and not drawn).
    static constexpr int MaxLineTiles = 100000;
    static void renderTexturedLine(CachedSequence* pSequence, const VeltoCore::SVector2D& svFrom,
                                   const VeltoCore::SVector2D& svTo, float fOpacity, float fScale, float fProgress,
                                   bool bTile, bool bProgressIsFrame, float fThicknessFactor);
    // An animated lightning bolt from one point to another: a noisy main
    // stroke, two noisy branches and a shadow sprite ("largePickupShadow")
    // at the start, each stroke a stretched textured path. A phase below
    // 1e-6 starts a new flash (new branch places, angles, lengths and noise
    // seed, from the C library's random()); later phases of the flash keep
    // its shape while the noise grows with the phase. The intensity (the
    // opacity) rises over the first quarter and falls over the last.
    static void renderSimpleLightning(DrawingCache* pCache, const VeltoCore::SVector2D& svFrom,
                                      const VeltoCore::SVector2D& svTo, const char* pcsAnimName, float fThickness,
                                      float fBranchThickness, float fPhase);
    // 4 x phase below 0.25, 1 - 4 x (phase - 0.75) above 0.75, else 1.
    static float getLightningIntensity(float fPhase);
    // The lightning's state, kept from one call to the next so that a flash
    // keeps its shape. The seed runs from 1 to 100000 and wraps.
    static VeltoCore::PerlinNoiseGenerator* theLightningNoiseGen;
    static int32_t theLightningPointOffset1;
    static int32_t theLightningPointOffset2;
    static int32_t theLightningSeed;
    static float theLightningAngle1;
    static float theLightningAngle2;
    static float theLightningArmLength1;
    static float theLightningArmLength2;

    // A trail's strip (newest point first, straight colour bytes) as quads
    // of the width along each segment, coloured from end to end, laid into
    // the cache's stream. Nothing below one segment. The set-state flag has
    // no effect (the stream sets the state of each run).
    static void drawLines(DrawingCache* pCache, const SGenData& rData, float fWidth, bool bSetState);

    // ---- Raster text (source/Text/RenderUtilsText.cpp)
    // Text is UTF-8, laid out code point by code point (one glyph each, left
    // to right; a byte that is not valid UTF-8 draws and measures as U+FFFD)
    // with the raster fonts of the cache's font manager: line breaks at '\n'
    // and '^', word wrap at spaces, and with an alternative colour '|'
    // switches red, green and blue between the colour and it (drawn as a
    // space). (x, y) is the left, centre or right end (top, centre or bottom)
    // of the text's box as aligned. A font id that is not an item of the
    // fonts collection, or a cache without fonts, draws nothing and measures
    // (0, 0). Where a window is the natural argument, these take the window's
    // drawing cache.

    // Draws (pMeasureOut null: glyphs queued in the cache's letter queue) or
    // only measures the text. Word wrap writes its line breaks into rText
    // (over the spaces it breaks at; no other byte changes).
    static void drawOrMeasureText(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize, float fX,
                                  float fY, const Color& rColor, HorAlignType eHorAlign, VertAlignType eVertAlign,
                                  float fExtraAdvance, VeltoCore::SVector2D* pMeasureOut, const Color* pShadowColor,
                                  const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth, const Color* pAltColor,
                                  float fScale);
    // Every layout value from the text object; its parameters' alternative
    // colour is the alternative colour.
    static void drawText(DrawingCache* pCache, std::string& rText, SCachedTextObject& rObject);
    static void measureText(DrawingCache* pCache, std::string& rText, SCachedTextObject& rObject,
                            VeltoCore::SVector2D& rOut);
    // The size of a text drawn at the font and size, wrapped at the width;
    // (0, 0) without a cache. The width is the widest line's sum of advances
    // (whole pixels each) plus the kerning after every code point, so it is
    // whole only when the kerning is; the height is the line count times the
    // line height plus the extra spacing between lines, which is not whole
    // (DejaVu Sans at 13 pixels: one line is 15.13 high). Callers that need
    // pixels round up themselves. '|' measures as a space. The text is not
    // changed.
    static void measureText(DrawingCache* pCache, const char* pcsText, const char* pcsFont, int iSize, float fWrapWidth,
                            VeltoCore::SVector2D& rOut);
    // Where an unwrapped measurement stopped, so that it can go on: a text
    // measured in pieces, one run after another, has the size measureText
    // gives the whole (no wrap). A new run is the empty text.
    struct STextMeasureRun
    {
        float myPenX = 0.0f;
        float myWidest = 0.0f;
        int myLineCount = 0;
    };
    // Adds the bytes (whole code points) to the run and writes the size of
    // all of it; (0, 0) and the run untouched without a cache or font.
    static void measureTextRun(DrawingCache* pCache, std::string_view svText, const char* pcsFont, int iSize, STextMeasureRun& rRun,
                               VeltoCore::SVector2D& rOut);
    // A fast estimate in which every code point is as wide as 'a' (the font
    // by getFontInfo, so an unknown id uses the first font); rounded to whole
    // pixels.
    static void measureTextRough(DrawingCache* pCache, const char* pcsText, const char* pcsFont, int iSize,
                                 float fWrapWidth, VeltoCore::SVector2D& rOut);
    static void measureTextHelper(const char* pcsText, float fWrapWidth, bool bCaretBreaks, float fCharAdvance,
                                  float fLineHeight, float fKerning, float fExtraLineSpacing, VeltoCore::SVector2D& rOut);
    // Shortening cuts between code points only, never inside a UTF-8
    // sequence, and the marker (suffix or prefix) goes next to whole code
    // points. The marker never stands alone: when not even one code point of
    // the text fits beside it, the text becomes empty. Widths compare with
    // the maximum as measured (roughly or exactly).
    //
    // Shortens the text from its end until its rough width fits, with the
    // suffix; trailing spaces before the suffix are dropped.
    static void shortenString(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize, float fMaxWidth,
                              const char* pcsSuffix);
    // The same, measuring exactly when bExact, comparing width x fScale.
    static void shortenStringFromTheEnd(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize,
                                        float fMaxWidth, const char* pcsSuffix, bool bExact, float fScale);
    // Keeps the longest tail that fits after the prefix: the text becomes
    // prefix + tail. Answers the number of leading bytes removed (0 when it
    // fits as it is; the whole length when it becomes empty).
    static int shortenStringFromTheFront(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize,
                                         float fMaxWidth, const char* pcsPrefix, bool bExact);
};


} // namespace VeltoUI
