// The drawing cache's texts: queued as text objects and laid into the
// stream from their cached textures, or glyph by glyph until those exist.
//
// Sections: text.

#include "Rendering/DrawingCache.h"

#include "DrawingCacheParts.h"
#include "Rendering/RenderUtils.h"
#include "Text/TextCacher.h"
#include "VeltoCore/ScreenDensity.h"

#include <cmath>
#include <string>

namespace VeltoUI
{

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
    // Offsets below one pixel in both directions draw no shadow, and neither
    // do offsets that are not finite (NaN or infinity from data).
    if(pShadowColor && pShadowOffset && std::isfinite(pShadowOffset->x) && std::isfinite(pShadowOffset->y) &&
       (std::fabs(pShadowOffset->x) >= 1.0f || std::fabs(pShadowOffset->y) >= 1.0f))
    {
        pObject->myShadowColor = *pShadowColor;
        pObject->myShadowOffset = *pShadowOffset;
        pObject->myHasShadow = true;
    }
    if(!myIsTextDrawingEnabled)
    {
        myHeldTextObjects.push_back(pObject);
        if(!myIsCommitting)
            notePending();
        return;
    }
    // Laid into the stream now, in its place among the rest.
    drawCachedText(*pObject);
    myTextObjects.push_back(pObject);
}

void DrawingCache::releaseHeldTexts()
{
    if(myHeldTextObjects.empty())
        return;
    // Drawing a text queues letters and quads, never texts.
    for(SCachedTextObject* pObject : myHeldTextObjects)
    {
        drawCachedText(*pObject);
        myTextObjects.push_back(pObject);
    }
    myHeldTextObjects.clear();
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
    VeltoCore::SUVSet uvText;
    unsigned int iTexture =
        myTextCacher->getTextureFor(rObject.myText, rObject.myParams, svTextSize, svTextureSize, false, &iMargin, &uvText);
    if(rObject.myScale != 1.0f)
    {
        svTextSize *= rObject.myScale;
        svTextureSize *= rObject.myScale;
    }
    if(iTexture == 0)
    {
        myTextCacher->queueForCreation(rObject.myText.c_str(), rObject.myParams, rObject.myIsInsideStencil);
        // Drawn from its glyphs in this frame, inside a clip as well: the
        // glyphs go into the stream like any quad, so the clip confines them
        // and they batch with the rest (a text left out until its texture
        // exists would be missing for a frame, as every new row of a
        // scrolled table would be).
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
    // The text's rectangle of its atlas page.
    float afTextCoords[4][2];
    uvCorners(uvText, afTextCoords);
    // A quad as one image draws it: corners truncated to whole pixels.
    auto queueImage = [&](float fCentreX, float fCentreY, const Color& rColor) {
        if(rColor.a < 0.000001f)
            return;
        const float fHalfW = svTextureSize.x * 0.5f;
        const float fHalfH = svTextureSize.y * 0.5f;
        float afCorners[4][2];
        rectCorners(std::trunc(fCentreX - fHalfW), std::trunc(fCentreY - fHalfH), std::trunc(fCentreX + fHalfW),
                    std::trunc(fCentreY + fHalfH), afCorners);
        uint8_t acColor[4];
        roundedPremultipliedBytes(rColor, acColor);
        appendQuad(iTexture, rObject.myBlendMode, DefaultRenderStage, afCorners, afTextCoords, acColor);
    };
    if(rObject.myHasShadow)
        queueImage(fX + rObject.myShadowOffset.x, fY + rObject.myShadowOffset.y, rObject.myShadowColor);
    queueImage(fX, fY, rObject.myColor);
    return false;
}

} // namespace VeltoUI
