#pragma once
// Whole-text textures: a text drawn every frame costs one quad per character;
// the text cacher renders it once into a texture that the drawing cache then
// draws as one image.
//
// When the drawing cache meets a text without a texture, it queues the text
// here and draws it glyph by glyph for this frame, inside a clip as well. At the start of the next
// rendered frame the window's render-to-texture pass sweeps out textures
// unused for more than 240 ticks of clock 0 (on ticks that are multiples of
// 60) and creates the queued ones. The queued texts are drawn in white side
// by side into an offscreen framebuffer object of the cacher's own (so long
// texts are complete whatever the window's size, and the window's picture is
// untouched), as many at a time as it holds (at least 1024 x 256 pixels), in
// one commit of the drawing cache; each is then copied into a rectangle of
// an atlas page whose first row holds the text's top, with a margin of empty
// pixels around the text (a quarter of the font size plus one) so that
// glyphs reaching past the pen are complete. Texts
// drawn with nearest filtering (the labels of elements) share nearest pages
// of the cacher's own; texts with linear filtering share the linear pages of
// the font manager's glyph atlas. Sweeping a record gives its rectangle back
// for later texts.
//
// Textures are found again by the text (before wrapping) and STextParams
// (isEqualTo). A text that does not fit on an atlas page (1024 pixels, or
// the largest texture size when smaller) or is empty is not cached: its
// record keeps texture 0, so it is drawn from glyphs and not queued again
// until its record is swept.
//
// Runs under the global lock with the window's OpenGL context current.

#include "Rendering/IOffscreenCacher.h"
#include "Rendering/SCachedTextObject.h"
#include "Text/TextAtlas.h"
#include "Text/STextParams.h"
#include "VeltoCore/MemoryCacher.h"
#include "VeltoCore/SVector2D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VeltoUI
{

class DrawingCache;

class TextCacher : public IOffscreenCacher
{
public:
    // Owned by the drawing cache, which it draws the texts with.
    explicit TextCacher(DrawingCache* pCache);
    // cleanAll(), then the framebuffer object goes.
    ~TextCacher() override;

    // The texture (atlas page) of the text with equal parameters, stamping
    // its last use with clock 0 and giving its text size, the size of its
    // rectangle, the margin around the text inside it and the rectangle's
    // texture coordinates in the page; 0 when there is none (outputs
    // untouched), or when the text is known to be too large to cache. With
    // bCreate, a missing texture is rendered at once.
    unsigned int getTextureFor(const std::string& rText, const STextParams& rParams, VeltoCore::SVector2D& rTextSize,
                               VeltoCore::SVector2D& rTextureSize, bool bCreate, int* pMargin = nullptr,
                               VeltoCore::SUVSet* pCoords = nullptr);

    // The texts of a frame are looked up in much the order of the frame
    // before: each lookup (getTextureFor) first tries the record the last
    // sequence found at the same point, or at the next one when a text went,
    // and the tree only when neither is the text. Starts a new sequence; the
    // window calls it at the start of every frame. The records found are the
    // same either way.
    void startLookupSequence();

    // Queues the text for the next createQueued. Nothing while caching is not
    // enabled; unless bAlways, texts shorter than 4 code points and numbers of
    // 4 to 7 characters are not cached. Texts already known (a texture, or a
    // refusal) are not queued again. Marks activity so that a frame is drawn.
    void queueForCreation(const char* pcsText, const STextParams& rParams, bool bAlways);

    // Renders every queued text with the drawing cache's text drawing
    // disabled, then empties the queues.
    void createQueued() override;

    // Renders one texture and records it under the text as given. The text
    // buffer receives the line breaks of wrapping. Null when a record with
    // equal parameters exists already, or when the text is not cached (too
    // large or empty: a refusal record is kept instead).
    STextParams* addTextureFor(std::string& rText, const STextParams& rParams);

    // cleanUnused() on ticks of clock 0 that are multiples of 60.
    void checkForCleaning();
    // Drops every record unused for more than 240 ticks of clock 0.
    void cleanUnused();
    // Deletes every cached texture and forgets every record.
    void cleanAll();

    // Statistics.
    int getTextureCount() const;
    int64_t getTextureBytes() const;
    int getQueuedCount() const { return static_cast<int>(myQueuedTexts.size()); }
    int getRecordCount() const { return static_cast<int>(myTextures.size()); }
    // The pages texts are kept in: nearest or linear filtering.
    TextAtlas& getAtlas(bool bNearest) const { return bNearest ? *myNearestAtlas : *myLinearAtlas; }

private:
    // The record of the text with these parameters, or null; ppKey, when
    // given, receives the tree's own copy of the text.
    STextParams* findRecord(const std::string& rText, const STextParams& rParams, const std::string** ppKey = nullptr) const;
    // findRecord through the last lookup sequence, recording this one.
    STextParams* findRecordInSequence(const std::string& rText, const STextParams& rParams);
    // Forgets both sequences: records went.
    void forgetLookupSequences();
    // A text measured and given its rectangle, waiting to be drawn, and its
    // place in the offscreen target.
    struct SPendingText
    {
        STextParams* myRecord = nullptr;
        std::string* myText = nullptr;
        int myWidth = 0;
        int myHeight = 0;
        int myX = 0;
        int myY = 0;
    };
    // Measures the text (writing wrapping's line breaks into it), records it
    // and gives it a rectangle of its atlas page; null when a record exists
    // already or when the text is not cached (a refusal record is kept).
    STextParams* prepareRecord(std::string& rText, const STextParams& rParams, int& rWidth, int& rHeight);
    // Draws the pending texts and copies each into its rectangle.
    void renderPending();
    void renderBatch(size_t iFirst, size_t iEnd, int iWidth, int iHeight);
    bool ensureFramebuffer(int iWidth, int iHeight);
    void releaseFramebuffer();
    void dropRecord(STextParams* pRecord);

    DrawingCache* myDrawingCache = nullptr;
    // Before the records' container, so that they outlive it; the linear one
    // is the font manager's glyph atlas when there is a font manager.
    std::shared_ptr<TextAtlas> myLinearAtlas;
    std::unique_ptr<TextAtlas> myNearestAtlas;
    std::multimap<std::string, STextParams*> myTextures;
    // A record found and the text it is kept under (a key of the tree).
    struct SLookup
    {
        const std::string* myText = nullptr;
        STextParams* myRecord = nullptr;
    };
    // The last frame's lookups, this frame's so far (at most
    // MaxLookupSequence), and the place in the last where this one is.
    static constexpr size_t MaxLookupSequence = 1 << 16;
    std::vector<SLookup> myLastLookups;
    std::vector<SLookup> myLookups;
    size_t myLookupCursor = 0;
    std::vector<STextParams> myQueuedParams;
    std::vector<std::string> myQueuedTexts;
    VeltoCore::MemoryCacher<STextParams> myRecordPool{ 64 };
    std::vector<SPendingText> myPending;
    SCachedTextObject myBatchObject;
    // The offscreen target, grown to the largest text rendered so far.
    unsigned int myFramebuffer = 0;
    unsigned int myColorBuffer = 0;
    int myFramebufferWidth = 0;
    int myFramebufferHeight = 0;
};

} // namespace VeltoUI
