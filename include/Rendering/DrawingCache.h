#pragma once
// A window's drawing cache. Elements, controls and the drawing primitives
// do not draw during a render pass: they queue sprites, raster letters,
// rectangles, lines, gradients and texts here, and flush() draws everything
// queued in one fixed order (what comes later shows on top) and empties the
// queues, so that a frame costs few draw calls.
//
// Flush order:
//   1. the flush count grows by one;
//   2. blend mode 0 (premultiplied);
//   3. sprite batches, render stage by render stage from 0 upwards, the
//      batches of a stage in the order of their first sprite;
//   4. raster letters, in queue order;
//   5. the depth-sorted pass: deep sprites by ascending sort key, runs of
//      consecutive sprites of one batch drawn with one call, each followed
//      by the two-dimensional batch it carries (in the window's 2D view,
//      depth test and depth writes off);
//   6. rectangles (filled, or outlined when their thickness is above 0);
//   7. custom 2D objects (straight alpha);
//   8. gradient rectangles;
//   9. lines;
//  10. texts (only while text drawing is enabled): each from its cached
//      texture, or glyph by glyph while it has none (its texture is then
//      queued in the text cacher); when any was drawn from glyphs, the whole
//      flush runs again to draw the letters and sprites that queued.
// Path trails, arcs, textured lines, 3D arcs, 3D objects
// (perspective ones in the depth-sorted pass) and depth operations have
// their places in this order between those steps; they come with the
// classes that draw them.
//
// The cache reaches its window through IWindowBase (blend mode) and is given
// the window's texture manager, font manager and pool of text objects, which
// outlive it. The window tells it its size.
//
// Render thread, under the global lock. The cache owns its text cacher and
// every sprite batch it creates.
//
// Sections of DrawingCache.cpp: construction; sprite batches; sprites,
// nine-slices and tiles; shapes; text; flush; timer and textures.

#include "Rendering/BlendModeType.h"
#include "Rendering/CachedDeepSequence.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/IDrawingCache.h"
#include "Rendering/SPerspObjInstance.h"
#include "Rendering/SCachedGradRectangle.h"
#include "Rendering/SCachedLetterInfo.h"
#include "Rendering/SCachedLine.h"
#include "Rendering/SCachedRectangle.h"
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

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VeltoCore
{
struct SGradient;
}

namespace VeltoUI
{

class FontManager;
struct SVertexInfo;
class IWindowBase;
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
    void addDeepSequenceToRender(CachedDeepSequence* pSequence, bool bPerspective, float fKey, int iFirstVertex,
                                 float fDepthBias, CachedSequence* pAfter) override;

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
    // current scissor rectangle. A thickness of 0 or less fills it.
    bool addRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fThickness);
    bool addRectangle(const VeltoCore::TRect2D<float>& rRect, const Color& rColor, float fThickness);
    void addLine(float fX1, float fY1, float fX2, float fY2, const Color& rColor, float fThickness);
    // The gradient is copied.
    void addGradientRectangle(const VeltoCore::TRect2D<float>& rRect, const VeltoCore::SGradient& rGradient);
    // One raster-font letter quad (the fonts call it): the rectangle rCoords
    // of the texture (a glyph's place in an atlas page, or all of it).
    void addCachedLetter(unsigned int iTexture, const VeltoCore::SVector2D& svPosition, const VeltoCore::SVector2D& svSize,
                         const Color& rColor, const VeltoCore::SUVSet& rCoords = VeltoCore::SUVSet());

    // A caller-owned triangle list, read at the flush (it must live until
    // then). Nothing for no vertices.
    void addCustomObject2D(const SVertexInfo* pVertices, int iCount);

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
    // Draws one queued text: from its cached texture when there is one
    // (false), else glyph by glyph after queuing its texture (true), or not at
    // all this frame when it is inside a stencil and not marked to draw
    // directly (false).
    bool drawCachedText(SCachedTextObject& rTextObject);

    // While disabled, flushes leave the text queue as it is.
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

    // ---- Flush

    void flush() override;
    int getFlushCount() const { return myFlushCount; }
    void setFlushCount(int iCount) { myFlushCount = iCount; }

    // Queue sizes, for tests and statistics.
    int getQueuedLetterCount() const { return static_cast<int>(myLetters.size()); }
    int getQueuedRectangleCount() const { return static_cast<int>(myRectangles.size()); }
    int getQueuedLineCount() const { return static_cast<int>(myLines.size()); }
    int getQueuedGradientCount() const { return static_cast<int>(myGradRectangles.size()); }
    int getQueuedTextCount() const { return static_cast<int>(myTextObjects.size()); }
    const std::vector<SCachedLetterInfo>& getQueuedLetters() const { return myLetters; }
    const std::vector<SCachedTextObject*>& getQueuedTextObjects() const { return myTextObjects; }
    // True when nothing at all is queued.
    int getQueuedCustomObjectCount() const { return static_cast<int>(myCustomObjects2D.size()); }
    int getQueuedDeepSpriteCount() const { return static_cast<int>(myInstances.size()); }
    // Batches that received sprites since the last flush, over all stages.
    int getQueuedSequenceCount() const;
    int getSequenceCount() const { return static_cast<int>(myAllSequences.size()); }
    bool isEmpty() const;

private:
    struct SCustomObject2D
    {
        const SVertexInfo* myVertices = nullptr;
        int myCount = 0;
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
    void flushOnce(bool& rAgain);
    void flushSequences();
    void flushInstances();
    void flushLetters();
    // Draws a queue of flat shapes in the flat drawing state, blending in
    // eMode, one fnDraw per entry, and empties it.
    template<class TQueue, class TDraw>
    void flushFlatQueue(TQueue& rQueue, BlendModeType eMode, TDraw&& fnDraw);
    void flushCustomObjects();
    void flushRectangles();
    void flushGradients();
    void flushLines();
    bool flushTexts();

    IWindowBase* myWindow = nullptr;
    TextureManager* myTextureManager = nullptr;

    // Two-dimensional batches: by name in the trie (whose node arrays come
    // from the pool, declared first so that it outlives the trie), and all
    // of them in creation order.
    VeltoCore::AlphaTreeMap<CachedSequence*>::Pool mySequencePool{ VeltoCore::AlphaTreeMap<CachedSequence*>::DrawingCachePoolBlockSize };
    VeltoCore::AlphaTreeMap<CachedSequence*> mySequencesByName{ &mySequencePool };
    std::vector<std::unique_ptr<CachedSequence>> myAllSequences;
    // Per render stage, the batches that received sprites since the last
    // flush, in the order of their first sprite.
    std::vector<std::vector<CachedSequence*>> myStageLists;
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

    std::vector<SCachedRectangle> myRectangles;
    std::vector<SCachedGradRectangle> myGradRectangles;
    std::vector<SCachedTextObject*> myTextObjects;
    std::vector<SCachedLetterInfo> myLetters;
    std::vector<SCachedLine> myLines;
    std::vector<SCustomObject2D> myCustomObjects2D;
    // Two points, reused for every queued line.
    std::vector<VeltoCore::SVector2D> myLinePoints;

    std::unique_ptr<TextCacher> myTextCacher;
    bool myIsTextDrawingEnabled = true;
    int myFlushCount = 0;
};

} // namespace VeltoUI
