// Drawing an element's text and its title bar through the window's drawing
// cache. The text path runs through virtual hooks that text controls
// override (caret, selection, scrolled and edited text); the base element
// draws static text with its colour, shadow and alignment. The title bar is
// the PropertyWindowBarImage strip along the top of the box with an icon and
// the element's title.
//
// An image whose real content size the texture manager does not know gives
// a title bar of no height that draws nothing (its size is what the bar is
// measured by).
//
// Sections: text; title bar.

#include "UI/UIElement.h"

#include <cmath>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/SkinManager.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// Boxes no wider than this count as unsized in the ancestor walk of ensureFlexibleWidthValid.
constexpr float g_fTextDrawMinWidth = 1e-6f;

// The real content size of a title bar image; false (and 0, 0) when the
// texture manager knows no size for it.
bool textDrawBarImageSize(TextureManager* pTextures, const char* pcsImage, int& rWidth, int& rHeight)
{
    // An unregistered name leaves the outputs untouched.
    rWidth = -1;
    rHeight = -1;
    // With no texture manager the outputs stay at -1, so the image counts as unknown.
    if(pTextures)
        pTextures->getTextureRealDims(pcsImage, rWidth, rHeight);
    if(rWidth < 0 || rHeight < 0)
    {
        rWidth = 0;
        rHeight = 0;
        return false;
    }
    // A texture without a real size given is as large as it is.
    if(rWidth == 0 || rHeight == 0)
    {
        // pTextures cannot be null here, because a null manager has already returned false above.
        rWidth = pTextures->getWidth(pcsImage);
        rHeight = pTextures->getHeight(pcsImage);
    }
    // False also when even the texture's own size is zero.
    return rWidth > 0 && rHeight > 0;
}

// Whether the element draws a title bar at all.
bool textDrawHasTitleBar(const UIElement* pElement)
{
    // The image name "__none__" turns the bar off just as a missing property does. A child of a
    // tab window never draws a bar, whatever its properties.
    if(!pElement->doesPropertyExist(PropertyWindowBarImage) || std::strcmp(pElement->getStringProp(PropertyWindowBarImage), "__none__") == 0)
        return false;
    UIElement* pParent = pElement->getParentElement();
    return !(pParent && pParent->getElemType() == UiElemTabWindow);
}
} // namespace

// --- Text -----------------------------------------------------------------------------

void UIElement::getTextAsString(std::string& strOut, const char* pcsNumberFormat)
{
    strOut.clear();
    getAsString(PropertyText, strOut, pcsNumberFormat);
}

// The text is refilled whenever getAllowTextCaching answers false, even if it was marked valid. A
// numeric text is written with one decimal, so 3.14159 becomes "3.1".
void UIElement::ensureCachedTextValid()
{
    if(myIsCachedTextValid && getAllowTextCaching())
        return;
    if(doesPropertyExist(PropertyText))
        getTextAsString(myCachedText, "%.1f");
    else
        myCachedText.clear();
    myIsCachedTextValid = true;
}

void UIElement::renderTextInternal(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale, bool bSelected)
{
    float fCursorOpacity = getCursorOpacity();
    ensureCachedTextValid();
    // Drawing stops only when there is neither a visible caret nor text, so an empty field with a
    // showing caret still goes on to draw the caret.
    if(fCursorOpacity <= 0.0f && myCachedText.empty())
        return;
    renderTextInternalFinal(myCachedText, svOrigin, fOpacity, fScale, bSelected);
}

void UIElement::renderTextInternalFinal(const std::string& strText, const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale, bool bSelected)
{
    float fCursorOpacity = getCursorOpacity();
    if(fCursorOpacity <= 0.0f && strText.empty())
        return;
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    // The element's own local position is fetched here. svOrigin is therefore the origin it is
    // placed against, and fScale is the scale it inherits.
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    fLocalOpacity *= fOpacity;
    const char* pcsFont = myFontName;
    int iSize = static_cast<int>(myFontSize);

    SkinManager* pSkin = SkinManager::getInstance();
    Color colSelected(-1.0f, -1.0f, -1.0f, 1.0f);
    bool bHasSelectedColor = getAsColor(PropertySelectedTextColor, colSelected);
    // Black is the default. A selected element that has a selected colour draws in that colour
    // instead.
    Color colText(0.0f, 0.0f, 0.0f, 1.0f);
    if(bSelected && bHasSelectedColor)
        colText = colSelected;
    else
        getAsColor(PropertyTextColor, colText);
    // A red still below 0 means no selected colour was given, so selected text uses the text
    // colour.
    if(colSelected.r < 0.0f)
        colSelected = colText;
    // Mapping comes after that fallback copy, so each colour is mapped exactly once.
    pSkin->mapTextColor(colText);
    pSkin->mapTextColor(colSelected);

    // The text as drawn: formatted, then changed by the hooks. One scratch
    // string per drawing thread (drawing never nests) keeps its capacity from
    // text to text, so elements need no copy of their own.
    thread_local std::string theRenderedText;
    std::string& strRendered = theRenderedText;
    strRendered = strText;
    // An element that takes typed text shows it as typed: its format (a
    // number format for a numeric field) is its own business.
    if(doesPropertyExist(PropertyTextFormat) && !getAllowKeyboardEntry())
        formatText(strRendered);
    // -1 means no caret index. onTextPreRender may set the index and change the text and its
    // colour, and its answer together with the skin setting decides whether a shadow may be drawn.
    int iCaretIndex = -1;
    // The text offset must be current before the position below is computed from myTextOffset.
    recomputeTextOffset();
    bool bAllowShadow = onTextPreRender(strRendered, colText, iCaretIndex) && pSkin->getDoAllowTextShadow();

    VeltoCore::SVector2D svText;
    // With a parent, both the local position and the text offset are scaled by the inherited
    // scale. Without one, the local position is added unscaled and the offset is scaled only by
    // the element's own scale.
    if(getParent())
    {
        svText.x = svOrigin.x + svLocal.x * fScale + myTextOffset.x * fLocalScale * fScale;
        svText.y = svOrigin.y + svLocal.y * fScale + myTextOffset.y * fLocalScale * fScale;
    }
    else
    {
        svText.x = svOrigin.x + svLocal.x + myTextOffset.x * fLocalScale;
        svText.y = svOrigin.y + svLocal.y + myTextOffset.y * fLocalScale;
    }

    // A red below 0 marks no shadow. Selected text prefers the selected shadow colour, and a
    // shadow colour set to none gives no shadow.
    Color colShadow(-1.0f, -1.0f, -1.0f, -1.0f);
    if(bAllowShadow)
    {
        if(bSelected && doesPropertyExist(PropertyTextSelShadowColor))
            getAsColor(PropertyTextSelShadowColor, colShadow);
        else if(doesPropertyExist(PropertyTextShadowColor) && !getIsNone(PropertyTextShadowColor))
            getAsColor(PropertyTextShadowColor, colShadow);
    }
    bool bHasShadow = colShadow.r >= 0.0f;
    if(bHasShadow)
    {
        pSkin->mapTextColor(colShadow);
        // The shadow's alpha follows the element's combined opacity, just as the text's alpha does
        // below.
        colShadow.a *= fLocalOpacity;
    }
    VeltoCore::SVector2D svShadowOffset = getTextShadowOffset();
    // Selected text takes its own shadow offset once either axis property exists, and both axes
    // are read in that case.
    if(bSelected && (doesPropertyExist(PropertyTextSelShadowOffsetX) || doesPropertyExist(PropertyTextSelShadowOffsetY)))
        svShadowOffset = VeltoCore::SVector2D(VeltoCore::CheckedNumber::readFloat(this, PropertyTextSelShadowOffsetX, VeltoCore::g_limScreenPixels),
                                              VeltoCore::CheckedNumber::readFloat(this, PropertyTextSelShadowOffsetY, VeltoCore::g_limScreenPixels));

    colText.a *= fLocalOpacity;
    // A negative width counts as not computed. ensureFlexibleWidthValid only sets it when
    // PropertyTextWidthLessPadding exists.
    if(myTextWidth < 0.0f)
        ensureFlexibleWidthValid();

    VeltoCore::SVector2D svCaret;
    // The caret position is read and the selection drawn against the unscrolled text position.
    if(fCursorOpacity > 0.0f || getHaveSelection())
    {
        getRelativeCursorPos(svCaret);
        renderSelection(svText, fLocalOpacity, fLocalScale * fScale, false);
    }
    // Scrolling and the last text hook act on a copy of the position. The unscrolled position is
    // what the caret uses and what is remembered.
    VeltoCore::SVector2D svDraw = svText;
    getScrolledTextPosition(svDraw);
    modifyTextBeforeRender(svDraw, strRendered);
    pCache->addOrMeasureText(strRendered.c_str(), pcsFont, iSize, svDraw.x, svDraw.y, colText, myTextHorAlign, myTextVertAlign, 0.0f, nullptr,
                             bHasShadow ? &colShadow : nullptr, &svShadowOffset, getTextWidthForRendering(), myForceTextUncached, &colSelected,
                             fLocalScale * fScale, false);
    myLastRenderedTextPos = svText;

    // The caret is a rectangle one line high. It is centred on the text's Y for centre alignment
    // and shifted half a line for top or bottom alignment, and its top is rounded to a whole
    // pixel. For example, line height 20, top alignment and Y 100 give round(100 - 10 + 10) = 100,
    // plus the caret's own Y. It is 4 units wide at the end of the drawn text and 1 unit wide
    // elsewhere.
    if(fCursorOpacity > 0.0f)
    {
        Window* pWindow = getParentWindow();
        CachedFontInfo* pFont = pWindow ? pWindow->getFontManager()->getFontInfo(pcsFont) : nullptr;
        float fLineHeight = pFont ? pFont->getLineHeight(iSize) : 0.0f;
        float fAdjust = 0.0f;
        if(myTextVertAlign == VertAlignTop)
            fAdjust = fLineHeight * 0.5f;
        else if(myTextVertAlign == VertAlignBottom)
            fAdjust = -fLineHeight * 0.5f;
        float fX = svText.x + svCaret.x + VeltoCore::upToScreen(0.5f);
        float fY = std::round(svText.y - fLineHeight * 0.5f + fAdjust) + svCaret.y;
        bool bAtEnd = iCaretIndex == static_cast<int>(strRendered.size());
        float fWidth = VeltoCore::upToScreen(bAtEnd ? 4.0f : 1.0f);
        pCache->addRectangle(fX, fY, fWidth, fLineHeight, Color(1.0f, 1.0f, 1.0f, fCursorOpacity), -1.0f);
    }
    onTextPostRender();
}

// Recomputes only while marked dirty, and the animation offset is recomputed first. Each axis adds
// a fixed offset, a fraction of the box size and the image offset. For example, 4 + 0.1 × 200 + 0
// gives 24.
void UIElement::recomputeTextOffset()
{
    if(!myIsTextOffsetDirty)
        return;
    recomputeAnimOffset();
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    myTextOffset.x = getNumProp(PropertyTextOffsetX) + getNumProp(PropertyTextPercOffsetX) * svBox.x + myImageOffset.x;
    myTextOffset.y = getNumProp(PropertyTextOffsetY) + getNumProp(PropertyTextPercOffsetY) * svBox.y + myImageOffset.y;
    myIsTextOffsetDirty = false;
}

// Takes the first box wider than the minimum, starting with this element, and removes the padding
// from both sides. For example, 300 wide with padding 10 gives 280. If no box in the chain is
// sized, the width is 0 minus twice the padding. onTextWidthUpdated follows every recomputation.
void UIElement::ensureFlexibleWidthValid()
{
    if(!doesPropertyExist(PropertyTextWidthLessPadding))
        return;
    float fWidth = 0.0f;
    for(UIElement* pUp = this; pUp; pUp = pUp->getParentElement())
    {
        VeltoCore::SVector2D svBox;
        pUp->getBoxSize(svBox);
        fWidth = svBox.x;
        if(fWidth > g_fTextDrawMinWidth)
            break;
    }
    myTextWidth = static_cast<float>(static_cast<double>(fWidth) - 2.0 * static_cast<double>(getNumProp(PropertyTextWidthLessPadding)));
    onTextWidthUpdated();
}

// --- Title bar ----------------------------------------------------------------------------

int UIElement::getTitleBarHeight() const
{
    // Gives the bar image's real height plus two half units, truncated to an int. For example, 24
    // high with a half unit of 1 pixel gives 26. It is 0 when no bar is drawn or the image size is
    // unknown.
    if(!textDrawHasTitleBar(this))
        return 0;
    int iWidth = 0;
    int iHeight = 0;
    if(!textDrawBarImageSize(getTextureManager(), getStringProp(PropertyWindowBarImage), iWidth, iHeight))
        return 0;
    return static_cast<int>(static_cast<float>(iHeight) + 2.0f * VeltoCore::upToScreen(0.5f));
}

void UIElement::renderTitleBar(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    if(!textDrawHasTitleBar(this))
        return;
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    // The names are read in place, so no string is made per frame.
    const char* pcsBarImage = getStringProp(PropertyWindowBarImage);
    int iRealWidth = 0;
    int iRealHeight = 0;
    if(!textDrawBarImageSize(getTextureManager(), pcsBarImage, iRealWidth, iRealHeight))
        return;
    // The bar's height is the image's real height with no scaling, unlike its width, which is
    // scaled.
    float fBarHeight = static_cast<float>(iRealHeight);

    VeltoCore::SVector2D svLocal;
    float fLocalOpacity = 1.0f;
    float fLocalScale = 1.0f;
    getLocalPosition(svLocal, &fLocalOpacity, &fLocalScale);
    fLocalOpacity *= fOpacity;
    // Unlike the text path, the local position is added here without fScale.
    VeltoCore::SVector2D svCenter(svOrigin.x + svLocal.x, svOrigin.y + svLocal.y);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fWidth = svBox.x * fScale * fLocalScale;
    float fHeight = svBox.y * fScale * fLocalScale;

    // Up to four numbers are read in order: icon padding, text X offset, and extra text X and Y.
    // Each one not given takes its default.
    int iParms = getNumericEnumPropCount(PropertyWindowBarParms);
    float fIconPadding = iParms >= 1 ? getNumericEnumPropValue(PropertyWindowBarParms, 0) : VeltoCore::upToScreen(2.0f);
    float fTextOffsetX = iParms >= 2 ? getNumericEnumPropValue(PropertyWindowBarParms, 1) : VeltoCore::upToScreen(7.0f);
    float fExtraTextX = iParms >= 3 ? getNumericEnumPropValue(PropertyWindowBarParms, 2) : 0.0f;
    float fExtraTextY = iParms >= 4 ? getNumericEnumPropValue(PropertyWindowBarParms, 3) : 0.0f;

    double dHalfUnit = VeltoCore::upToScreen(0.5f);
    // The bar is inset half a unit from the box's left and top edges and is one unit narrower
    // overall. Each drawn value is checked against the screen pixel limit.
    double dLeft = static_cast<double>(svCenter.x) - fWidth * 0.5 + dHalfUnit;
    double dTop = static_cast<double>(svCenter.y) - fHeight * 0.5 + dHalfUnit;
    using VeltoCore::CheckedNumber;
    pCache->fillArea(pcsBarImage, CheckedNumber::checkInt(dLeft, VeltoCore::g_limScreenPixels, this, "drawn left"),
                     CheckedNumber::checkInt(dTop, VeltoCore::g_limScreenPixels, this, "drawn top"),
                     CheckedNumber::checkInt(fWidth - 2.0 * dHalfUnit, VeltoCore::g_limScreenPixels, this, "drawn width"),
                     static_cast<int>(fBarHeight), fLocalOpacity, fLocalScale * fScale, fLocalScale * fScale);

    float fLeft = static_cast<float>(dLeft);
    float fTop = static_cast<float>(dTop);
    float fTextX = fTextOffsetX + fLeft;
    // The icon is centred half the bar's height plus the padding in from the left edge, and
    // vertically on the bar. The title then moves right by twice the padding plus half the bar
    // height.
    if(doesPropertyExist(PropertyWindowBarIcon))
    {
        pCache->addSprite(getStringProp(PropertyWindowBarIcon), fLeft + fBarHeight * 0.5f + fIconPadding, fTop + fBarHeight * 0.5f, fOpacity, 0.0f, fScale, fScale, 1.0f,
                          true, nullptr, false, nullptr);
        fTextX += 2.0f * fIconPadding + fBarHeight * 0.5f;
    }

    Color colText(0.0f, 0.0f, 0.0f, 1.0f);
    getAsColor(PropertyTextColor, colText);
    colText.a *= fLocalOpacity;
    const char* pcsTitle = getTitle();
    // Without a title, drawing ends after the bar and the icon.
    if(!pcsTitle || !pcsTitle[0])
        return;
    const char* pcsFont = myFontName;
    int iSize = static_cast<int>(myFontSize);
    // A bar font replaces the element's font, and its size is then read from
    // PropertyWindowBarFontSize, checked against the font size limit.
    if(doesPropertyExist(PropertyWindowBarFont))
    {
        pcsFont = getStringProp(PropertyWindowBarFont);
        iSize = VeltoCore::CheckedNumber::readInt(this, PropertyWindowBarFontSize, VeltoCore::g_limFontSize);
    }
    const Color colShadow(0.0f, 0.0f, 0.0f, 1.0f);
    // The title always has a black shadow, offset by minus half a unit in Y.
    const VeltoCore::SVector2D svShadowOffset(VeltoCore::upToScreen(0.0f), VeltoCore::upToScreen(-0.5f));
    pCache->addText(pcsTitle, pcsFont, iSize, fExtraTextX + fTextX, fExtraTextY + fBarHeight * 0.5f + fTop, colText, HorAlignLeft, VertAlignCenter, 0.0f,
                    nullptr, &colShadow, &svShadowOffset, 0.0f, 1.0f, true, nullptr, BlendModeNormal, false);
}

} // namespace VeltoUI
