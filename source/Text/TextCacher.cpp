// The text cacher: lookup, queuing, offscreen rendering of whole texts into
// textures, and sweeping.
//
// Sections: lookup and queuing; creation; offscreen target; sweeping.

#include "Text/TextCacher.h"

#include "App/ActivityManager.h"
#include "App/Application.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/SCachedTextObject.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "Text/Utf8Text.h"
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VeltoUI
{

namespace
{

// Records unused for more than this many ticks of clock 0 are swept.
constexpr int64_t g_iTextCacherIdleTicks = 240;
// Sweeps run on ticks that are multiples of this.
constexpr int64_t g_iTextCacherSweepPeriod = 60;
// The size of the offscreen target texts are drawn into together (at most
// 1 MB of pixels, less when fewer texts are waiting): about fifty labels of
// a table at a time. A text larger than that has a target of its size.
constexpr int g_iTextCacherBatchWidth = 1024;
constexpr int g_iTextCacherBatchHeight = 256;

// Whole pixels that hold a size, for any float.
int textCacherCeil(float fValue)
{
    if(!(fValue > 0.0f))
        return 0;
    if(fValue >= 1073741824.0f)
        return 1073741824;
    return static_cast<int>(std::ceil(fValue));
}

int64_t textCacherClock0()
{
    Application* pApplication = Application::getInstance();
    return pApplication ? pApplication->getClockValue(ClockUniversal) : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Lookup and queuing
// ---------------------------------------------------------------------------

TextCacher::TextCacher(DrawingCache* pCache)
    : IOffscreenCacher(pCache ? pCache->getWindow() : nullptr), myDrawingCache(pCache),
      myNearestAtlas(std::make_unique<TextAtlas>(true))
{
    FontManager* pFonts = pCache ? pCache->getFontManager() : nullptr;
    myLinearAtlas = pFonts ? pFonts->getGlyphAtlas() : std::make_shared<TextAtlas>(false);
}

TextCacher::~TextCacher()
{
    cleanAll();
    releaseFramebuffer();
}

STextParams* TextCacher::findRecord(const std::string& rText, const STextParams& rParams, const std::string** ppKey) const
{
    auto range = myTextures.equal_range(rText);
    for(auto it = range.first; it != range.second; ++it)
        if(it->second->isEqualTo(rParams))
        {
            if(ppKey)
                *ppKey = &it->first;
            return it->second;
        }
    return nullptr;
}

STextParams* TextCacher::findRecordInSequence(const std::string& rText, const STextParams& rParams)
{
    STextParams* pRecord = nullptr;
    const std::string* pText = nullptr;
    const size_t iEnd = std::min(myLookupCursor + 2, myLastLookups.size());
    for(size_t k = myLookupCursor; k < iEnd; k++)
    {
        const SLookup& rLookup = myLastLookups[k];
        if(*rLookup.myText == rText && rLookup.myRecord->isEqualTo(rParams))
        {
            pRecord = rLookup.myRecord;
            pText = rLookup.myText;
            myLookupCursor = k + 1;
            break;
        }
    }
    // A text the last sequence did not have here (a new one, or one moved):
    // the cursor stays for the texts after it.
    if(!pRecord)
        pRecord = findRecord(rText, rParams, &pText);
    if(pRecord && myLookups.size() < MaxLookupSequence)
        myLookups.push_back({ pText, pRecord });
    return pRecord;
}

void TextCacher::startLookupSequence()
{
    myLastLookups.swap(myLookups);
    myLookups.clear();
    myLookupCursor = 0;
}

void TextCacher::forgetLookupSequences()
{
    myLastLookups.clear();
    myLookups.clear();
    myLookupCursor = 0;
}

unsigned int TextCacher::getTextureFor(const std::string& rText, const STextParams& rParams, VeltoCore::SVector2D& rTextSize,
                                       VeltoCore::SVector2D& rTextureSize, bool bCreate, int* pMargin,
                                       VeltoCore::SUVSet* pCoords)
{
    STextParams* pRecord = findRecordInSequence(rText, rParams);
    if(!pRecord)
    {
        if(!bCreate)
            return 0;
        myScratch2 = rText;
        pRecord = addTextureFor(myScratch2, rParams);
        if(!pRecord)
            return 0;
    }
    pRecord->myLastUsed = textCacherClock0();
    if(pRecord->myTexture == 0)
        return 0;
    rTextSize = pRecord->myTextSize;
    rTextureSize = pRecord->myTextureSize;
    if(pMargin)
        *pMargin = pRecord->myMargin;
    if(pCoords)
        *pCoords = pRecord->myCoords;
    return pRecord->myTexture;
}

void TextCacher::queueForCreation(const char* pcsText, const STextParams& rParams, bool bAlways)
{
    if(!myIsEnabled || !pcsText)
        return;
    if(!bAlways)
    {
        // Characters are code points: "été" is three, not five.
        size_t iLength = Utf8Text::countCodePoints(pcsText);
        if(iLength < 4)
            return;
        if(iLength < 8 && VeltoCore::StringUtils::isANumberIgnoreSpaces(pcsText, true, true))
            return;
    }
    // A text that is known already (here: one refused as too large) is not
    // queued again, so it does not ask for a frame every frame.
    myScratch1 = pcsText;
    if(findRecord(myScratch1, rParams))
        return;
    myQueuedTexts.emplace_back(pcsText);
    myQueuedParams.push_back(rParams);
    ActivityManager::getInstance()->markActivity();
}

// ---------------------------------------------------------------------------
// [SECTION] Creation
// ---------------------------------------------------------------------------

void TextCacher::createQueued()
{
    if(!myDrawingCache)
        return;
    myDrawingCache->setTextDrawingEnabled(false);
    myDrawingCache->commit();
    // Every text is measured and given its rectangle first; then they are
    // drawn side by side into the offscreen target, as many at a time as it
    // holds, so that a frame that brings many new texts into view caches
    // them in a draw call or two instead of one each.
    myPending.clear();
    for(size_t i = 0; i < myQueuedTexts.size(); i++)
    {
        SPendingText pending;
        pending.myRecord = prepareRecord(myQueuedTexts[i], myQueuedParams[i], pending.myWidth, pending.myHeight);
        if(pending.myRecord)
        {
            pending.myText = &myQueuedTexts[i];
            myPending.push_back(pending);
        }
    }
    renderPending();
    myPending.clear();
    myQueuedTexts.clear();
    myQueuedParams.clear();
    myDrawingCache->setTextDrawingEnabled(true);
}

STextParams* TextCacher::addTextureFor(std::string& rText, const STextParams& rParams)
{
    if(!myDrawingCache)
        return nullptr;
    SPendingText pending;
    pending.myRecord = prepareRecord(rText, rParams, pending.myWidth, pending.myHeight);
    if(!pending.myRecord)
        return nullptr;
    pending.myText = &rText;
    // Kept apart from a createQueued that may be running around this call.
    std::vector<SPendingText> vecOuter;
    vecOuter.swap(myPending);
    myPending.push_back(pending);
    renderPending();
    myPending.swap(vecOuter);
    return pending.myRecord->myTexture != 0 ? pending.myRecord : nullptr;
}

STextParams* TextCacher::prepareRecord(std::string& rText, const STextParams& rParams, int& rWidth, int& rHeight)
{
    if(!myDrawingCache)
        return nullptr;
    myScratch1 = rText;
    if(findRecord(myScratch1, rParams))
        return nullptr;

    STextParams* pRecord = myRecordPool.getNewObject();
    int64_t iPoolIndex = pRecord->getPoolIndex();
    *pRecord = rParams;
    pRecord->setPoolIndex(iPoolIndex);
    pRecord->myTexture = 0;

    SCachedTextObject textObject;
    textObject.myParams = rParams;
    textObject.myX = 0.0f;
    textObject.myY = 0.0f;
    textObject.myHorAlign = HorAlignLeft;
    textObject.myVertAlign = VertAlignTop;
    // Wrapping writes its line breaks into the text.
    RenderUtils::measureText(myDrawingCache, rText, textObject, pRecord->myTextSize);

    int iEffectiveSize = rParams.myFontSize;
    FontManager* pFonts = myDrawingCache->getFontManager();
    const CachedFontInfo* pFont = pFonts ? pFonts->getFontInfo(rParams.myFont.c_str()) : nullptr;
    if(pFont)
        iEffectiveSize = pFont->getEffectiveSize(rParams.myFontSize);
    pRecord->myMargin = std::clamp(iEffectiveSize, 0, 4096) / 4 + 1;
    const float fMargins = 2.0f * static_cast<float>(pRecord->myMargin);
    // The rectangle holds the text and its margins, no more: the quad drawn
    // from it maps its pixels exactly as a whole texture of that size would.
    rWidth = textCacherCeil(pRecord->myTextSize.x + fMargins);
    rHeight = textCacherCeil(pRecord->myTextSize.y + fMargins);
    pRecord->myTextureSize.set(static_cast<float>(rWidth), static_cast<float>(rHeight));

    // Recorded at once (under the text as it was before wrapping), so that
    // the same text queued twice is made once.
    myTextures.emplace(myScratch1, pRecord);
    TextAtlas& rAtlas = getAtlas(rParams.myIsNearest);
    const bool bDrawable = pRecord->myTextSize.x >= 1.0f && pRecord->myTextSize.y >= 1.0f;
    if(!bDrawable || !rAtlas.allocate(rWidth, rHeight, pRecord->mySlot))
    {
        // Kept without a texture: drawn from glyphs, not queued again.
        if(bDrawable)
            VeltoCore::Logger::log(VeltoCore::LogLevelNotice,
                                   "Text cache: a text of %g x %g pixels is not cached (larger than an atlas page of %d); drawn from glyphs",
                                   static_cast<double>(pRecord->myTextSize.x), static_cast<double>(pRecord->myTextSize.y),
                                   rAtlas.getPageSize());
        rAtlas.release(pRecord->mySlot);
        return nullptr;
    }
    return pRecord;
}

// ---------------------------------------------------------------------------
// [SECTION] Offscreen target
// ---------------------------------------------------------------------------

bool TextCacher::ensureFramebuffer(int iWidth, int iHeight)
{
    if(myFramebuffer && iWidth <= myFramebufferWidth && iHeight <= myFramebufferHeight)
        return true;
    int iNewWidth = std::max(iWidth, myFramebufferWidth);
    int iNewHeight = std::max(iHeight, myFramebufferHeight);
    releaseFramebuffer();
    glGenFramebuffers(1, &myFramebuffer);
    glGenRenderbuffers(1, &myColorBuffer);
    if(!myFramebuffer || !myColorBuffer)
    {
        releaseFramebuffer();
        return false;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, myColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, iNewWidth, iNewHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myColorBuffer);
    if(glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "Text cache: no offscreen framebuffer of %d x %d pixels; texts are drawn from glyphs",
                               iNewWidth, iNewHeight);
        releaseFramebuffer();
        return false;
    }
    myFramebufferWidth = iNewWidth;
    myFramebufferHeight = iNewHeight;
    return true;
}

void TextCacher::releaseFramebuffer()
{
    if(myFramebuffer)
        glDeleteFramebuffers(1, &myFramebuffer);
    if(myColorBuffer)
        glDeleteRenderbuffers(1, &myColorBuffer);
    myFramebuffer = 0;
    myColorBuffer = 0;
    myFramebufferWidth = 0;
    myFramebufferHeight = 0;
}

void TextCacher::renderPending()
{
    if(myPending.empty())
        return;
    GLint iDrawBinding = 0;
    GLint iReadBinding = 0;
    GLint aiViewport[4] = { 0, 0, 0, 0 };
    GLfloat afClearColor[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &iDrawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &iReadBinding);
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, afClearColor);
    const GLboolean bScissor = glIsEnabled(GL_SCISSOR_TEST);

    // The target is as wide as the widest text and at least a batch's width;
    // texts go on shelves left to right, a gap of their margin apart so that
    // a glyph reaching past its text's margin does not spill into the next.
    int iTargetWidth = g_iTextCacherBatchWidth;
    int iTargetHeight = g_iTextCacherBatchHeight;
    for(const SPendingText& rPending : myPending)
    {
        iTargetWidth = std::max(iTargetWidth, rPending.myWidth);
        iTargetHeight = std::max(iTargetHeight, rPending.myHeight);
    }
    size_t iNext = 0;
    while(iNext < myPending.size())
    {
        const size_t iFirst = iNext;
        int iX = 0;
        int iY = 0;
        int iShelfHeight = 0;
        for(; iNext < myPending.size(); iNext++)
        {
            SPendingText& rPending = myPending[iNext];
            if(iX > 0 && iX + rPending.myWidth > iTargetWidth)
            {
                iX = 0;
                iY += iShelfHeight;
                iShelfHeight = 0;
            }
            if(iY > 0 && iY + rPending.myHeight > iTargetHeight)
                break;
            rPending.myX = iX;
            rPending.myY = iY;
            const int iGap = rPending.myRecord->myMargin;
            iX += rPending.myWidth + iGap;
            iShelfHeight = std::max(iShelfHeight, rPending.myHeight + iGap);
        }
        // The target need not be taller than what this batch fills.
        renderBatch(iFirst, iNext, iTargetWidth, std::min(iTargetHeight, iY + iShelfHeight));
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(iDrawBinding));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(iReadBinding));
    glViewport(aiViewport[0], aiViewport[1], aiViewport[2], aiViewport[3]);
    glClearColor(afClearColor[0], afClearColor[1], afClearColor[2], afClearColor[3]);
    if(bScissor)
        glEnable(GL_SCISSOR_TEST);
}

void TextCacher::renderBatch(size_t iFirst, size_t iEnd, int iWidth, int iHeight)
{
    if(!ensureFramebuffer(iWidth, iHeight))
    {
        // Kept without a texture: drawn from glyphs, not queued again.
        for(size_t i = iFirst; i < iEnd; i++)
        {
            STextParams& rRecord = *myPending[i].myRecord;
            getAtlas(rRecord.myIsNearest).release(rRecord.mySlot);
            rRecord.myTexture = 0;
        }
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, iWidth, iHeight);
    // The window's 2D projection with an identity model-view: origin at the
    // bottom-left corner, y up. Glyphs laid out downward from a text's place
    // land upside down with the first line lowest, so the copy's first row
    // (the lowest row of the text's rectangle) is the text's top.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, static_cast<double>(iWidth), 0.0, static_cast<double>(iHeight), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Whole-pixel places: layout truncates the pen, so a text drawn at
    // (x + margin, y + margin) has the pixels it has at the origin moved by
    // the margin.
    for(size_t i = iFirst; i < iEnd; i++)
    {
        const SPendingText& rPending = myPending[i];
        myBatchObject.myParams = *rPending.myRecord;
        myBatchObject.myParams.myWrapWidth = 0;
        myBatchObject.myHorAlign = HorAlignLeft;
        myBatchObject.myVertAlign = VertAlignTop;
        myBatchObject.myColor = VeltoCore::TColor<float, 1>(1.0f, 1.0f, 1.0f, 1.0f);
        myBatchObject.myX = static_cast<float>(rPending.myX + rPending.myRecord->myMargin);
        myBatchObject.myY = static_cast<float>(rPending.myY + rPending.myRecord->myMargin);
        RenderUtils::drawText(myDrawingCache, *rPending.myText, myBatchObject);
    }
    myDrawingCache->commit();

    // Each into its record's rectangle of its page.
    for(size_t i = iFirst; i < iEnd; i++)
    {
        const SPendingText& rPending = myPending[i];
        STextParams& rRecord = *rPending.myRecord;
        GraphicsUtils::setDiffuseTexture(rRecord.mySlot.myTexture);
        VeltoCore::TRect2D<float> rectSource;
        getSrcScreenArea(static_cast<float>(rPending.myWidth), static_cast<float>(rPending.myHeight), rectSource);
        const int iPageSize = getAtlas(rRecord.myIsNearest).getPageSize();
        GraphicsUtils::noteTextureChanged(rRecord.mySlot.myTexture, rRecord.mySlot.myX, rRecord.mySlot.myY, static_cast<int>(rectSource.width),
                                          static_cast<int>(rectSource.height), iPageSize, iPageSize);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, rRecord.mySlot.myX, rRecord.mySlot.myY,
                            static_cast<GLint>(rectSource.x) + rPending.myX, static_cast<GLint>(rectSource.y) + rPending.myY,
                            static_cast<GLsizei>(rectSource.width), static_cast<GLsizei>(rectSource.height));
        rRecord.myTexture = rRecord.mySlot.myTexture;
        rRecord.myCoords = rRecord.mySlot.getCoords(getAtlas(rRecord.myIsNearest).getPageSize());
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// [SECTION] Sweeping
// ---------------------------------------------------------------------------

void TextCacher::dropRecord(STextParams* pRecord)
{
    // The page stays; its rectangle is free for later texts.
    getAtlas(pRecord->myIsNearest).release(pRecord->mySlot);
    pRecord->myTexture = 0;
    myRecordPool.releaseObject(pRecord);
}

void TextCacher::checkForCleaning()
{
    if(textCacherClock0() % g_iTextCacherSweepPeriod != 0)
        return;
    cleanUnused();
}

void TextCacher::cleanUnused()
{
    const int64_t iNow = textCacherClock0();
    for(auto it = myTextures.begin(); it != myTextures.end();)
    {
        if(iNow - it->second->myLastUsed > g_iTextCacherIdleTicks)
        {
            forgetLookupSequences();
            dropRecord(it->second);
            it = myTextures.erase(it);
        }
        else
            ++it;
    }
}

void TextCacher::cleanAll()
{
    forgetLookupSequences();
    for(auto& rEntry : myTextures)
        dropRecord(rEntry.second);
    myTextures.clear();
}

int TextCacher::getTextureCount() const
{
    int iCount = 0;
    for(const auto& rEntry : myTextures)
        if(rEntry.second->myTexture != 0)
            iCount++;
    return iCount;
}

int64_t TextCacher::getTextureBytes() const
{
    int64_t iBytes = 0;
    for(const auto& rEntry : myTextures)
        if(rEntry.second->myTexture != 0)
            iBytes += static_cast<int64_t>(rEntry.second->mySlot.myWidth) * static_cast<int64_t>(rEntry.second->mySlot.myHeight) * 4;
    return iBytes;
}

} // namespace VeltoUI
