// The drawing cache: queues of everything a window draws in a frame, and the
// flush that draws them in a fixed order.
//
// Sections: construction; shapes; text; flush.

#include "Rendering/DrawingCache.h"

#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/RenderUtils.h"
#include "Text/CachedFontInfo.h"
#include "Text/TextCacher.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/SUVSet.h"
#include "VeltoCore/ScreenDensity.h"

#include <cmath>

namespace VeltoUI
{

// ---------------------------------------------------------------------------
// [SECTION] Construction
// ---------------------------------------------------------------------------

DrawingCache::DrawingCache(IWindowBase* pWindow, TextureManager* pTextureManager, FontManager* pFontManager,
                           TextObjectPool* pTextObjectPool)
    : myWindow(pWindow), myTextureManager(pTextureManager), myFontManager(pFontManager), myTextObjectPool(pTextObjectPool),
      myLinePoints(2)
{
    myTextCacher = std::make_unique<TextCacher>(this);
}

DrawingCache::~DrawingCache()
{
    // Queued text objects go back to their pool, which outlives the cache.
    if(myTextObjectPool)
        for(SCachedTextObject* pObject : myTextObjects)
            myTextObjectPool->releaseObject(pObject);
    myTextObjects.clear();
    myTextCacher.reset();
}

void DrawingCache::setWindowSize(float fWidth, float fHeight)
{
    myWindowWidth = fWidth;
    myWindowHeight = fHeight;
}

void DrawingCache::setBlendMode(BlendModeType eMode)
{
    if(myWindow)
        myWindow->setBlendMode(eMode);
}

bool DrawingCache::isEmpty() const
{
    return myLetters.empty() && myRectangles.empty() && myGradRectangles.empty() && myLines.empty() && myTextObjects.empty();
}

// ---------------------------------------------------------------------------
// [SECTION] Shapes
// ---------------------------------------------------------------------------

bool DrawingCache::addRectangle(float fX, float fY, float fWidth, float fHeight, const Color& rColor, float fThickness)
{
    if(!RenderUtils::doesIntersectScissorRect(VeltoCore::TRect2D<float>(fX, fY, fWidth, fHeight)))
        return false;
    myRectangles.push_back(SCachedRectangle{ fX, fY, fWidth, fHeight, rColor, fThickness });
    return true;
}

bool DrawingCache::addRectangle(const VeltoCore::TRect2D<float>& rRect, const Color& rColor, float fThickness)
{
    return addRectangle(rRect.x, rRect.y, rRect.width, rRect.height, rColor, fThickness);
}

void DrawingCache::addLine(float fX1, float fY1, float fX2, float fY2, const Color& rColor, float fThickness)
{
    myLines.push_back(SCachedLine{ fX1, fY1, fX2, fY2, rColor, fThickness });
}

void DrawingCache::addGradientRectangle(const VeltoCore::TRect2D<float>& rRect, const VeltoCore::SGradient& rGradient)
{
    myGradRectangles.push_back(SCachedGradRectangle{ rRect.x, rRect.y, rRect.width, rRect.height, rGradient });
}

void DrawingCache::addCachedLetter(unsigned int iTexture, const VeltoCore::SVector2D& svPosition,
                                   const VeltoCore::SVector2D& svSize, const Color& rColor)
{
    myLetters.push_back(SCachedLetterInfo{ iTexture, svPosition, svSize, rColor });
}

// ---------------------------------------------------------------------------
// [SECTION] Text
// ---------------------------------------------------------------------------

void DrawingCache::addText(const char* pcsText, const char* pcsFont, int iSize, float fX, float fY, const Color& rColor,
                           HorAlignType eHorAlign, VertAlignType eVertAlign, float fCharSpacing, VeltoCore::SVector2D*,
                           const Color* pShadowColor, const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth,
                           float fScale, bool bNearest, const Color* pAltColor, BlendModeType eBlendMode,
                           bool bDrawDirectlyInsideStencil)
{
    if(!myTextObjectPool)
        return;
    SCachedTextObject* pObject = myTextObjectPool->getNewObject();
    pObject->myX = fX;
    pObject->myY = fY;
    pObject->myColor = rColor;
    pObject->myParams.myAltColor = pAltColor ? *pAltColor : rColor;
    pObject->myBlendMode = eBlendMode;
    pObject->myText.assign(pcsText ? pcsText : "");
    pObject->myHorAlign = eHorAlign;
    pObject->myVertAlign = eVertAlign;
    pObject->myScale = fScale;
    pObject->myParams.myIsNearest = bNearest;
    pObject->myParams.myFont.assign(pcsFont ? pcsFont : "");
    pObject->myParams.myFontSize = iSize;
    pObject->myParams.myWrapWidth = (fWrapWidth == fWrapWidth && fWrapWidth > -2147483520.0f && fWrapWidth < 2147483520.0f)
                                        ? static_cast<int32_t>(fWrapWidth)
                                        : 0;
    pObject->myParams.myCharSpacing = fCharSpacing;
    pObject->myIsInsideStencil = RenderUtils::isInsideStencil();
    pObject->myDrawDirectlyInsideStencil = bDrawDirectlyInsideStencil;
    // Offsets below one pixel in both directions draw no shadow.
    if(pShadowColor && pShadowOffset &&
       (static_cast<long long>(pShadowOffset->x) != 0 || static_cast<long long>(pShadowOffset->y) != 0))
    {
        pObject->myShadowColor = *pShadowColor;
        pObject->myShadowOffset = *pShadowOffset;
        pObject->myHasShadow = true;
    }
    myTextObjects.push_back(pObject);
}

void DrawingCache::addOrMeasureText(const char* pcsText, const char* pcsFont, int iSize, float fX, float fY,
                                    const Color& rColor, HorAlignType eHorAlign, VertAlignType eVertAlign,
                                    float fCharSpacing, VeltoCore::SVector2D* pSizeOut, const Color* pShadowColor,
                                    const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth, bool bImmediate,
                                    const Color* pAltColor, float fScale, bool bMeasureAsWell)
{
    if(pShadowOffset && pShadowOffset->x == 0.0f && pShadowOffset->y == 0.0f)
        pShadowOffset = nullptr;
    if(!bImmediate)
        addText(pcsText, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fCharSpacing, pSizeOut, pShadowColor,
                pShadowOffset, fWrapWidth, fScale, true, pAltColor, BlendModeNormal, false);
    if(!bImmediate && !bMeasureAsWell)
        return;
    // Layout may write line breaks into the text: it works on a copy.
    std::string strText = pcsText ? pcsText : "";
    if(bImmediate)
    {
        std::string strDrawn = strText;
        RenderUtils::drawOrMeasureText(this, strDrawn, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fCharSpacing,
                                       nullptr, pShadowColor, pShadowOffset, fWrapWidth, pAltColor, fScale);
    }
    if(pSizeOut)
        RenderUtils::drawOrMeasureText(this, strText, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fCharSpacing,
                                       pSizeOut, pShadowColor, pShadowOffset, fWrapWidth, pAltColor, fScale);
}

bool DrawingCache::drawCachedText(SCachedTextObject& rObject)
{
    if(rObject.myText.empty())
        return false;
    VeltoCore::SVector2D svTextSize;
    VeltoCore::SVector2D svTextureSize;
    int iMargin = 0;
    unsigned int iTexture =
        myTextCacher->getTextureFor(rObject.myText, rObject.myParams, svTextSize, svTextureSize, false, &iMargin);
    if(rObject.myScale != 1.0f)
    {
        svTextSize *= rObject.myScale;
        svTextureSize *= rObject.myScale;
    }
    if(iTexture == 0)
    {
        myTextCacher->queueForCreation(rObject.myText.c_str(), rObject.myParams, rObject.myIsInsideStencil);
        if(rObject.myIsInsideStencil && !rObject.myDrawDirectlyInsideStencil)
            return false;
        RenderUtils::drawText(this, rObject.myText, rObject);
        return true;
    }

    // The texture holds the text as glyph layout draws it from the pen
    // (0, nudge), moved by the margin. Its quad goes where glyph layout would put that pen for
    // this object, truncated as glyph layout truncates it, so that a text
    // drawn from its texture covers the pixels it covered when drawn from
    // glyphs on the frame before.
    double dDx = 0.0;
    if(rObject.myHorAlign == HorAlignCenter)
        dDx = -static_cast<double>(svTextSize.x) / 2.0;
    else if(rObject.myHorAlign == HorAlignRight)
        dDx = -static_cast<double>(svTextSize.x);
    double dDy = 0.0;
    if(rObject.myVertAlign == VertAlignCenter)
        dDy = -static_cast<double>(svTextSize.y) / 2.0;
    else if(rObject.myVertAlign == VertAlignBottom)
        dDy = -static_cast<double>(svTextSize.y);
    const double dNudge = VeltoCore::upToScreen(0.5f);
    const double dMargin = static_cast<double>(iMargin) * static_cast<double>(rObject.myScale);
    const double dLeft = std::trunc(static_cast<double>(rObject.myX) + dDx) - dMargin;
    const double dTop = std::trunc(static_cast<double>(rObject.myY) + dNudge + dDy) - std::trunc(dNudge) - dMargin;
    const float fX = static_cast<float>(dLeft + static_cast<double>(svTextureSize.x) / 2.0);
    const float fY = static_cast<float>(dTop + static_cast<double>(svTextureSize.y) / 2.0);
    const VeltoCore::SUVSet uvWhole(0.0f, 0.0f, 1.0f, 1.0f, 0);
    if(rObject.myHasShadow)
        GraphicsUtils::drawImage(myWindow, iTexture, fX + rObject.myShadowOffset.x, fY + rObject.myShadowOffset.y,
                                 svTextureSize.x, svTextureSize.y, rObject.myShadowColor.a, 0.0f, true, uvWhole,
                                 rObject.myBlendMode, &rObject.myShadowColor);
    GraphicsUtils::drawImage(myWindow, iTexture, fX, fY, svTextureSize.x, svTextureSize.y, rObject.myColor.a, 0.0f, true,
                             uvWhole, rObject.myBlendMode, &rObject.myColor);
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] Flush
// ---------------------------------------------------------------------------

void DrawingCache::flush()
{
    bool bAgain = true;
    while(bAgain)
    {
        bAgain = false;
        flushOnce(bAgain);
    }
}

void DrawingCache::flushOnce(bool& rAgain)
{
    myFlushCount++;
    setBlendMode(BlendModeNormal);
    flushLetters();
    flushRectangles();
    flushGradients();
    flushLines();
    rAgain = flushTexts();
}

void DrawingCache::flushLetters()
{
    for(const SCachedLetterInfo& rLetter : myLetters)
        CachedFontInfo::renderCharTexture(rLetter.myTexture, rLetter.myPosition, rLetter.mySize, rLetter.myColor);
    myLetters.clear();
}

void DrawingCache::flushRectangles()
{
    if(myRectangles.empty())
        return;
    GraphicsUtils::enableFlatDrawingState(-1.0f);
    setBlendMode(BlendModeNormal);
    for(const SCachedRectangle& rRect : myRectangles)
    {
        if(rRect.myThickness > 0.0f)
            RenderUtils::drawRectangle(myWindow, rRect.myX, rRect.myY, rRect.myWidth, rRect.myHeight, rRect.myColor,
                                       rRect.myThickness, false);
        else
            RenderUtils::fillRectangle(rRect.myX, rRect.myY, rRect.myWidth, rRect.myHeight, rRect.myColor, false);
    }
    myRectangles.clear();
    GraphicsUtils::disableFlatDrawingState(-1.0f);
}

void DrawingCache::flushGradients()
{
    if(myGradRectangles.empty())
        return;
    GraphicsUtils::enableFlatDrawingState(-1.0f);
    setBlendMode(BlendModeNormal);
    for(const SCachedGradRectangle& rRect : myGradRectangles)
        RenderUtils::renderGradientRectangle(rRect.myX, rRect.myY, rRect.myWidth, rRect.myHeight, rRect.myGradient);
    myGradRectangles.clear();
    GraphicsUtils::disableFlatDrawingState(-1.0f);
}

void DrawingCache::flushLines()
{
    if(myLines.empty())
        return;
    GraphicsUtils::enableFlatDrawingState(-1.0f);
    setBlendMode(BlendModeNormal);
    for(const SCachedLine& rLine : myLines)
    {
        myLinePoints[0].set(rLine.myX1, rLine.myY1);
        myLinePoints[1].set(rLine.myX2, rLine.myY2);
        RenderUtils::drawLines(myWindow, myLinePoints, rLine.myColor, rLine.myThickness, false);
    }
    myLines.clear();
    GraphicsUtils::disableFlatDrawingState(-1.0f);
}

bool DrawingCache::flushTexts()
{
    if(!myIsTextDrawingEnabled || myTextObjects.empty())
        return false;
    bool bDrewGlyphs = false;
    // Drawing a text from glyphs queues letters, never texts, so the queue
    // does not change while it is walked.
    for(SCachedTextObject* pObject : myTextObjects)
        if(drawCachedText(*pObject))
            bDrewGlyphs = true;
    if(myTextObjectPool)
        for(SCachedTextObject* pObject : myTextObjects)
            myTextObjectPool->releaseObject(pObject);
    myTextObjects.clear();
    return bDrewGlyphs;
}

} // namespace VeltoUI
