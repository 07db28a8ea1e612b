// Raster text: layout and drawing glyph by glyph, exact and rough measuring,
// and shortening to a width. These are the text operations of RenderUtils;
// the drawing primitives live in Rendering/RenderUtils.cpp.
//
// Where the design hands a window to these operations, they take the
// window's drawing cache, which reaches the window's fonts.
//
// Sections: font lookup; layout; measuring; rough measuring; shortening.

#include "Rendering/RenderUtils.h"

#include "App/PropertyRegistry.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/SCachedTextObject.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "Text/Utf8Text.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace VeltoUI
{

namespace
{

// int(v), clamped to what an int holds.
int textLayoutTruncateToInt(float fValue)
{
    if(!(fValue == fValue))
        return 0;
    if(fValue >= 2147483520.0f)
        return 2147483520;
    if(fValue <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(fValue);
}

// The font of a font id for text layout: the id must name an item of the
// fonts collection; the font is then the window's font of that id.
CachedFontInfo* textLayoutFindFont(DrawingCache* pCache, const char* pcsFont)
{
    if(!pCache || !pcsFont || !pCache->getFontManager())
        return nullptr;
    VeltoCore::ResourceManager* pManager = VeltoCore::ResourceManager::getInstance();
    pManager->ensureCollectionLoaded(ResourceFonts);
    VeltoCore::TResourceCollection<int, int>* pFonts = pManager->getCollection(ResourceFonts);
    if(!pFonts)
        return nullptr;
    // An application without fonts of its own draws its text in the
    // manager's fallback font rather than not at all.
    if(pFonts->getNumItems() == 0)
        return pCache->getFontManager()->getFontInfo(pcsFont);
    VeltoCore::TResourceItem<int, int>* pItem = pFonts->getItemById(pcsFont);
    if(!pItem)
        return nullptr;
    return pCache->getFontManager()->getFontInfo(pItem->getId());
}

} // namespace

// ---------------------------------------------------------------------------
// [SECTION] Layout
// ---------------------------------------------------------------------------

void RenderUtils::drawOrMeasureText(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize, float fX, float fY,
                                    const Color& rColor, HorAlignType eHorAlign, VertAlignType eVertAlign, float fExtraAdvance,
                                    VeltoCore::SVector2D* pMeasureOut, const Color* pShadowColor,
                                    const VeltoCore::SVector2D* pShadowOffset, float fWrapWidth, const Color* pAltColor,
                                    float fScale)
{
    if(pMeasureOut)
        pMeasureOut->set(0.0f, 0.0f);
    CachedFontInfo* pFont = textLayoutFindFont(pCache, pcsFont);
    if(!pFont)
        return;
    const bool bMeasuring = pMeasureOut != nullptr;

    fY += VeltoCore::upToScreen(0.5f);

    float fDx = 0.0f;
    float fDy = 0.0f;
    if(!bMeasuring && (eHorAlign != HorAlignLeft || eVertAlign != VertAlignTop))
    {
        VeltoCore::SVector2D svSize;
        drawOrMeasureText(pCache, rText, pcsFont, iSize, fX, fY, rColor, eHorAlign, eVertAlign, fExtraAdvance, &svSize,
                          pShadowColor, pShadowOffset, fWrapWidth, nullptr, 1.0f);
        const float fW = svSize.x * fScale;
        const float fH = svSize.y * fScale;
        if(eHorAlign == HorAlignCenter)
            fDx = -fW / 2.0f;
        else if(eHorAlign == HorAlignRight)
            fDx = -fW;
        if(eVertAlign == VertAlignCenter)
            fDy = -fH / 2.0f;
        else if(eVertAlign == VertAlignBottom)
            fDy = -fH;
    }

    const float fLineHeight = pFont->getLineHeight(iSize);
    const float fKerning = pFont->getKerning(iSize);
    const float fExtraSpacing = pFont->getExtraLineSpacing(iSize);
    const float fAdvanceExtra = fKerning * fScale + fExtraAdvance;
    VeltoCore::SVector2D svDims;

    // Word wrap: breaks go into the caller's text, at the last space of a
    // line that has grown past the limit. A line without a space is never
    // broken, and every break moves past a space, so the walk always ends.
    if(fWrapWidth > 0.0f && !rText.empty())
    {
        const float fLimit = fWrapWidth * fScale;
        float fLineWidth = 0.0f;
        long long iLastSpace = -1;
        size_t iPos = 0;
        while(iPos < rText.size())
        {
            const size_t iStart = iPos;
            const uint32_t iChar = Utf8Text::decodeNext(rText, iPos);
            if(iChar == '\n' || iChar == '^')
            {
                fLineWidth = 0.0f;
                iLastSpace = -1;
                continue;
            }
            if(fLineWidth > fLimit && iLastSpace >= 0)
            {
                rText[static_cast<size_t>(iLastSpace)] = '\n';
                iPos = static_cast<size_t>(iLastSpace) + 1;
                fLineWidth = 0.0f;
                iLastSpace = -1;
                continue;
            }
            if(iChar == ' ')
                iLastSpace = static_cast<long long>(iStart);
            pFont->getCharDims(iChar, iSize, svDims);
            fLineWidth += svDims.x + fAdvanceExtra;
        }
    }

    Color currColor = rColor;
    bool bAltOn = false;
    const float fStartX = fX + fDx;
    float fPenX = fStartX;
    float fPenY = fY + fDy;
    const float fLineStep = fLineHeight * fScale + fExtraSpacing * fScale;
    int iLineCount = 0;
    float fWidestEnd = fPenX;
    const bool bShadow = pShadowColor && pShadowOffset;
    for(size_t iPos = 0; iPos < rText.size();)
    {
        uint32_t c = Utf8Text::decodeNext(rText, iPos);
        if(pAltColor && c == '|')
        {
            bAltOn = !bAltOn;
            const Color& rSource = bAltOn ? *pAltColor : rColor;
            currColor.r = rSource.r;
            currColor.g = rSource.g;
            currColor.b = rSource.b;
            currColor.a = rColor.a;
            c = ' ';
        }
        if(c == '\n' || c == '^')
        {
            fWidestEnd = std::max(fWidestEnd, fPenX);
            iLineCount++;
            fPenX = fStartX;
            fPenY += fLineStep;
            continue;
        }
        pFont->getCharDims(c, iSize, svDims);
        svDims *= fScale;
        if(!bMeasuring)
        {
            if(bShadow)
                pFont->renderCharacterAt(pCache, c, fPenX + pShadowOffset->x, fPenY + pShadowOffset->y, *pShadowColor, iSize,
                                         fScale);
            pFont->renderCharacterAt(pCache, c, fPenX, fPenY, currColor, iSize, fScale);
        }
        fPenX += svDims.x + fAdvanceExtra;
    }

    if(bMeasuring)
    {
        fWidestEnd = std::max(fWidestEnd, fPenX);
        pMeasureOut->x = fWidestEnd - fX;
        pMeasureOut->y = static_cast<float>(iLineCount) * (fExtraSpacing * fScale + fLineHeight * fScale) + fLineHeight * fScale;
        if(bShadow)
        {
            pMeasureOut->x += pShadowOffset->x;
            pMeasureOut->y += pShadowOffset->y;
        }
    }
}

void RenderUtils::drawText(DrawingCache* pCache, std::string& rText, SCachedTextObject& rObject)
{
    drawOrMeasureText(pCache, rText, rObject.myParams.myFont.c_str(), rObject.myParams.myFontSize, rObject.myX, rObject.myY,
                      rObject.myColor, rObject.myHorAlign, rObject.myVertAlign, rObject.myParams.myCharSpacing, nullptr,
                      rObject.myHasShadow ? &rObject.myShadowColor : nullptr,
                      rObject.myHasShadow ? &rObject.myShadowOffset : nullptr,
                      static_cast<float>(rObject.myParams.myWrapWidth), &rObject.myParams.myAltColor, rObject.myScale);
}

// ---------------------------------------------------------------------------
// [SECTION] Measuring
// ---------------------------------------------------------------------------

void RenderUtils::measureText(DrawingCache* pCache, std::string& rText, SCachedTextObject& rObject, VeltoCore::SVector2D& rOut)
{
    drawOrMeasureText(pCache, rText, rObject.myParams.myFont.c_str(), rObject.myParams.myFontSize, rObject.myX, rObject.myY,
                      rObject.myColor, rObject.myHorAlign, rObject.myVertAlign, rObject.myParams.myCharSpacing, &rOut,
                      rObject.myHasShadow ? &rObject.myShadowColor : nullptr,
                      rObject.myHasShadow ? &rObject.myShadowOffset : nullptr,
                      static_cast<float>(rObject.myParams.myWrapWidth), &rObject.myParams.myAltColor, rObject.myScale);
}

void RenderUtils::measureText(DrawingCache* pCache, const char* pcsText, const char* pcsFont, int iSize, float fWrapWidth,
                              VeltoCore::SVector2D& rOut)
{
    rOut.set(0.0f, 0.0f);
    if(!pCache)
        return;
    SCachedTextObject textObject;
    textObject.myParams.myFont = pcsFont ? pcsFont : "";
    textObject.myParams.myFontSize = iSize;
    textObject.myParams.myWrapWidth = textLayoutTruncateToInt(fWrapWidth);
    // Layout may write line breaks into the text: it works on a copy.
    std::string strText = pcsText ? pcsText : "";
    measureText(pCache, strText, textObject, rOut);
}

void RenderUtils::measureTextRun(DrawingCache* pCache, std::string_view svText, const char* pcsFont, int iSize, STextMeasureRun& rRun,
                                 VeltoCore::SVector2D& rOut)
{
    rOut.set(0.0f, 0.0f);
    if(!pCache)
        return;
    CachedFontInfo* pFont = textLayoutFindFont(pCache, pcsFont ? pcsFont : "");
    if(!pFont)
        return;
    // The measuring walk of drawOrMeasureText (scale 1, no extra advance,
    // '|' as a space), with its pen kept in the run.
    const float fLineHeight = pFont->getLineHeight(iSize);
    const float fAdvanceExtra = pFont->getKerning(iSize);
    const float fExtraSpacing = pFont->getExtraLineSpacing(iSize);
    VeltoCore::SVector2D svDims;
    for(size_t iPos = 0; iPos < svText.size();)
    {
        uint32_t c = Utf8Text::decodeNext(svText, iPos);
        if(c == '|')
            c = ' ';
        if(c == '\n' || c == '^')
        {
            rRun.myWidest = std::max(rRun.myWidest, rRun.myPenX);
            rRun.myLineCount++;
            rRun.myPenX = 0.0f;
            continue;
        }
        pFont->getCharDims(c, iSize, svDims);
        rRun.myPenX += svDims.x + fAdvanceExtra;
    }
    rOut.x = std::max(rRun.myWidest, rRun.myPenX);
    rOut.y = static_cast<float>(rRun.myLineCount) * (fExtraSpacing + fLineHeight) + fLineHeight;
}

// ---------------------------------------------------------------------------
// [SECTION] Rough measuring
// ---------------------------------------------------------------------------

void RenderUtils::measureTextRough(DrawingCache* pCache, const char* pcsText, const char* pcsFont, int iSize, float fWrapWidth,
                                   VeltoCore::SVector2D& rOut)
{
    rOut.set(0.0f, 0.0f);
    if(!pCache || !pCache->getFontManager())
        return;
    CachedFontInfo* pFont = pCache->getFontManager()->getFontInfo(pcsFont ? pcsFont : "");
    if(!pFont)
        return;
    VeltoCore::SVector2D svDims;
    pFont->getCharDims('a', iSize, svDims);
    const float fKerning = pFont->getKerning(iSize);
    measureTextHelper(pcsText, fWrapWidth, true, svDims.x + fKerning, pFont->getLineHeight(iSize), fKerning,
                      pFont->getExtraLineSpacing(iSize), rOut);
}

namespace
{

// v raised to the next whole number when its fractional part exceeds 1e-6,
// then truncated; kept within int.
long long textRoughCeil(double dValue)
{
    if(!(dValue == dValue) || dValue <= 0.0)
        return 0;
    if(dValue > 1e15)
        return 1000000000000000LL;
    double dWhole = std::floor(dValue);
    if(dValue - dWhole > 1e-6)
        dWhole += 1.0;
    return static_cast<long long>(dWhole);
}

} // namespace

void RenderUtils::measureTextHelper(const char* pcsText, float fWrapWidth, bool bCaretBreaks, float fCharAdvance,
                                    float fLineHeight, float fKerning, float fExtraLineSpacing, VeltoCore::SVector2D& rOut)
{
    if(!pcsText)
        pcsText = "";
    // Every code point counts as one character.
    const std::string_view svText(pcsText);
    const size_t iLength = Utf8Text::countCodePoints(svText);
    const float fLineStep = fLineHeight + fExtraLineSpacing;
    bool bHasBreak = std::strchr(pcsText, '\n') != nullptr || (bCaretBreaks && std::strchr(pcsText, '^') != nullptr);
    double dWidth;
    double dHeight;
    if(!bHasBreak && fWrapWidth <= 0.0f)
    {
        dWidth = static_cast<double>(iLength) * fCharAdvance - fKerning;
        dHeight = fLineHeight;
    }
    else if(!bHasBreak)
    {
        // Characters per line, at least one (a character wider than the wrap
        // width takes a line of its own).
        long long iPerLine = fCharAdvance > 0.0f ? textRoughCeil(static_cast<double>(fWrapWidth) / fCharAdvance) : 0;
        if(iPerLine < 1)
            iPerLine = fCharAdvance > 0.0f ? 1 : static_cast<long long>(std::max<size_t>(iLength, 1));
        long long iLines = textRoughCeil(static_cast<double>(iLength) / static_cast<double>(iPerLine));
        dWidth = fWrapWidth;
        dHeight = iLines >= 1 ? static_cast<double>(iLines) * fLineStep - fExtraLineSpacing : 0.0;
    }
    else
    {
        long long iLines = 1;
        long long iOnLine = 0;
        long long iMostOnLine = 0;
        for(size_t iPos = 0; iPos < svText.size();)
        {
            const uint32_t c = Utf8Text::decodeNext(svText, iPos);
            if(c == '\n' || (bCaretBreaks && c == '^'))
            {
                iMostOnLine = std::max(iMostOnLine, iOnLine);
                iOnLine = 0;
                iLines++;
                continue;
            }
            // A character that would overflow the line begins the next one;
            // the first character of a line always stays on it.
            if(fWrapWidth > 0.0f && iOnLine > 0 &&
               static_cast<double>(iOnLine + 1) * fCharAdvance - fKerning > static_cast<double>(fWrapWidth))
            {
                iMostOnLine = std::max(iMostOnLine, iOnLine);
                iOnLine = 0;
                iLines++;
            }
            iOnLine++;
        }
        iMostOnLine = std::max(iMostOnLine, iOnLine);
        dWidth = fWrapWidth > 0.0f ? static_cast<double>(fWrapWidth) : static_cast<double>(iMostOnLine) * fCharAdvance - fKerning;
        dHeight = static_cast<double>(iLines) * fLineStep - fExtraLineSpacing;
    }
    rOut.x = static_cast<float>(std::round(dWidth));
    rOut.y = static_cast<float>(std::round(dHeight));
}

// ---------------------------------------------------------------------------
// [SECTION] Shortening
// ---------------------------------------------------------------------------

namespace
{

float textShortenMeasure(DrawingCache* pCache, const std::string& rText, const char* pcsFont, int iSize, bool bExact)
{
    VeltoCore::SVector2D svSize;
    if(bExact)
        RenderUtils::measureText(pCache, rText.c_str(), pcsFont, iSize, 0.0f, svSize);
    else
        RenderUtils::measureTextRough(pCache, rText.c_str(), pcsFont, iSize, 0.0f, svSize);
    return svSize.x;
}

} // namespace

void RenderUtils::shortenString(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize, float fMaxWidth,
                                const char* pcsSuffix)
{
    shortenStringFromTheEnd(pCache, rText, pcsFont, iSize, fMaxWidth, pcsSuffix, false, 1.0f);
}

void RenderUtils::shortenStringFromTheEnd(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize,
                                          float fMaxWidth, const char* pcsSuffix, bool bExact, float fScale)
{
    // Cuts fall on code-point boundaries only (iKeep is a byte offset).
    std::string strCandidate = rText;
    size_t iKeep = rText.size();
    while(textShortenMeasure(pCache, strCandidate, pcsFont, iSize, bExact) * fScale > fMaxWidth)
    {
        iKeep = Utf8Text::previousBoundary(rText, iKeep);
        if(iKeep == 0)
        {
            // Not one code point fits beside the suffix: nothing is shown.
            strCandidate.clear();
            break;
        }
        strCandidate.assign(rText, 0, iKeep);
        if(pcsSuffix)
            strCandidate += pcsSuffix;
    }

    if(iKeep > 0 && iKeep < rText.size())
    {
        strCandidate.assign(rText, 0, iKeep);
        while(!strCandidate.empty() && strCandidate.back() == ' ')
            strCandidate.pop_back();
        if(pcsSuffix && !strCandidate.empty())
            strCandidate += pcsSuffix;
    }
    rText = strCandidate;
}

int RenderUtils::shortenStringFromTheFront(DrawingCache* pCache, std::string& rText, const char* pcsFont, int iSize,
                                           float fMaxWidth, const char* pcsPrefix, bool bExact)
{
    const std::string strPrefix = pcsPrefix ? pcsPrefix : "";
    const float fPrefixWidth = textShortenMeasure(pCache, strPrefix, pcsFont, iSize, bExact);
    if(rText.empty())
        return 0;
    // iStart is the byte offset where the kept tail begins, always a
    // code-point boundary.
    std::string strTail;
    size_t iStart = rText.size();
    while(iStart > 0)
    {
        const size_t iBefore = Utf8Text::previousBoundary(rText, iStart);
        strTail.assign(rText, iBefore, std::string::npos);
        const float fTailWidth = textShortenMeasure(pCache, strTail, pcsFont, iSize, bExact);
        if(fMaxWidth < fTailWidth + fPrefixWidth)
        {
            const int iRemoved = static_cast<int>(iStart);
            if(iStart == rText.size())
                // Not one code point fits beside the prefix: nothing is
                // shown, as when shortening from the end.
                rText.clear();
            else
                rText = strPrefix + rText.substr(iStart);
            return iRemoved;
        }
        iStart = iBefore;
    }
    return 0;
}

} // namespace VeltoUI
