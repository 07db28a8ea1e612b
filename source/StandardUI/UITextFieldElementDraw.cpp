// The text field's drawing hooks (the text to draw, the caret, the
// selection), masking, shortening behind "..." and scrolling.
//
// Shortening. A single-line field whose text is wider than its box draws
// "..." followed by the longest tail that fits. The caret and both ends of a
// selection are shifted by the dropped head for drawing and for clicks
// alike: a position x of the full text is drawn at x - (dropped head width)
// + (width of "..."), never left of the prefix's start, so a selection that
// begins inside the dropped head highlights the "...".
//
// Sections: drawing hooks; masking and shortening; scrolling.

#include "StandardUI/UITextFieldElement.h"

#include <algorithm>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UISliderElement.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// The prefix that stands for a dropped head.
constexpr const char* g_pcsTextFieldEllipsis = "...";
} // namespace

// --- Drawing hooks ----------------------------------------------------------------------

bool UITextFieldElement::onTextPreRender(std::string& strText, Color& /*rColor*/, int& rCaretIndex)
{
    Window* pWindow = getParentWindow();
    bool bFocused = pWindow && pWindow->getFocusElement() == this;
    if(myNumber.myValue != NoValue && !bFocused)
        formatNumber(myNumber, getBoolProp(PropertyUioDisplayUnits), strText);
    // The caret handed out is a byte offset into the text drawn (the
    // measured string holds that text, masked when protected).
    rCaretIndex = -1;
    if(myCursorPos >= 0 && myMeasuredString)
    {
        ensureMeasuredStringUpdated();
        rCaretIndex = myMeasuredString->adjustCursorIndexToRaw(myCursorPos);
    }
    if(myNumDroppedChars > 0)
    {
        if(rCaretIndex >= 0)
            rCaretIndex = std::max(rCaretIndex - myNumDroppedBytes, 0) + static_cast<int>(std::strlen(g_pcsTextFieldEllipsis));
        // Already masked when the field is protected (see
        // recomputeShortenedString).
        strText = myShortenedText;
    }
    else if(getIsProtected())
        protectString(strText);
    return !getHaveSelection();
}

float UITextFieldElement::getCursorOpacity()
{
    return getIsCursorShown() ? myCursorBlink.getValue() : 0.0f;
}

float UITextFieldElement::peekCursorOpacity()
{
    return getIsCursorShown() ? myCursorBlink.peekValue() : 0.0f;
}

bool UITextFieldElement::getIsCursorShown()
{
    Window* pWindow = getParentWindow();
    if(!pWindow || pWindow->getFocusElement() != this || getIsReadOnly())
        return false;
    return !(myIsPressed && getHaveSelection() && mySelectionEnd > mySelectionStart);
}

float UITextFieldElement::shortenedShiftX()
{
    if(myNumDroppedChars <= 0)
        return 0.0f;
    return myEllipsisSize.x - myDroppedTextSize.x;
}

void UITextFieldElement::getRelativeCursorPos(VeltoCore::SVector2D& rOut)
{
    rOut = VeltoCore::SVector2D(0.0f, 0.0f);
    if(myCursorPos < 0 || !myMeasuredString)
        return;
    ensureMeasuredStringUpdated();
    myMeasuredString->getCursorPos(myCursorPos, rOut, true);
    if(myNumDroppedChars > 0)
        rOut.x = std::max(0.0f, rOut.x + shortenedShiftX());
    rOut.x -= myTextScroll.x;
    rOut.y -= myTextScroll.y;
}

void UITextFieldElement::renderSelection(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale, bool bXorMode)
{
    if(!getHaveSelection() || !myMeasuredString)
        return;
    DrawingCache* pCache = getDrawingCache();
    if(!pCache)
        return;
    ensureMeasuredStringUpdated();
    SMeasuredString& rMeasured = *myMeasuredString;
    rMeasured.getCharInfos();
    Color colSelection(0.0f, 0.0f, 0.0f, 1.0f);
    colSelection.setFromHexString(SelectionColorHex);
    colSelection.a = fOpacity;
    // XOR drawing commits what is queued when it is switched on and off, so
    // the rectangles queued in between are drawn in it.
    if(bXorMode)
        GraphicsUtils::enableXorMode();
    float fHeight = rMeasured.getMeasuredLineHeight() * fScale;
    float fShift = 0.0f;
    if(myTextVertAlign == VertAlignTop)
        fShift = fHeight * 0.5f;
    else if(myTextVertAlign == VertAlignBottom)
        fShift = -fHeight * 0.5f;
    int iFirstLine = rMeasured.getLineIndexForPos(mySelectionStart);
    int iLastLine = rMeasured.getLineIndexForPos(mySelectionEnd);
    float fShortShift = shortenedShiftX();
    auto placeX = [&](float fX) {
        if(myNumDroppedChars > 0)
            fX = std::max(0.0f, fX + fShortShift);
        return fX - myTextScroll.x;
    };
    for(int iLine = std::max(iFirstLine, 0); iFirstLine >= 0 && iLine <= iLastLine; iLine++)
    {
        SMeasuredLine* pLine = rMeasured.getLineInfo(iLine);
        if(!pLine)
            break;
        int iFrom = iLine == iFirstLine ? mySelectionStart : pLine->myFirst;
        int iTo = iLine == iLastLine ? mySelectionEnd : pLine->myLast;
        VeltoCore::SVector2D svFrom;
        VeltoCore::SVector2D svTo;
        rMeasured.getCursorPos(iFrom, svFrom, false);
        rMeasured.getCursorPos(iTo, svTo, false);
        float fFromX = placeX(svFrom.x);
        float fToX = placeX(svTo.x);
        float fY = svFrom.y - myTextScroll.y;
        pCache->addRectangle(svOrigin.x + fFromX * fScale, svOrigin.y + fY * fScale - fHeight * 0.5f + fShift, (fToX - fFromX) * fScale, fHeight,
                             colSelection, -1.0f);
    }
    if(bXorMode)
        GraphicsUtils::disableXorMode();
}

void UITextFieldElement::getScrolledTextPosition(VeltoCore::SVector2D& rPos) const
{
    rPos.x -= myTextScroll.x;
    rPos.y -= myTextScroll.y;
}

// --- Masking and shortening ----------------------------------------------------------------

void UITextFieldElement::protectString(std::string& strText)
{
    size_t iCount = Utf8Text::countCodePoints(strText);
    Window* pWindow = getParentWindow();
    bool bFocused = pWindow && pWindow->getFocusElement() == this;
    size_t iMasked = bFocused && iCount > 0 ? iCount - 1 : iCount;
    if(iMasked == 0)
        return;
    // The bytes of the code points that stay readable.
    size_t iPos = 0;
    for(size_t i = 0; i < iMasked; i++)
        iPos += Utf8Text::sequenceLength(strText, iPos);
    strText.replace(0, iPos, iMasked, '*');
}

namespace
{
// Whether a text is wider than fWidth. Code-point advances only add up, so a
// tail wider than fWidth settles it: a long text is measured from its end in
// growing tails and, when it fits, whole.
bool textFieldIsWiderThan(DrawingCache* pCache, const std::string& rText, const char* pcsFont, int iSize, float fWidth)
{
    VeltoCore::SVector2D svSize;
    std::string strTail;
    for(size_t iTail = 1024; iTail < rText.size(); iTail *= 8)
    {
        strTail.assign(rText, Utf8Text::boundaryAtOrBefore(rText, rText.size() - iTail), std::string::npos);
        RenderUtils::measureText(pCache, strTail.c_str(), pcsFont, iSize, 0.0f, svSize);
        if(svSize.x > fWidth)
            return true;
    }
    RenderUtils::measureText(pCache, rText.c_str(), pcsFont, iSize, 0.0f, svSize);
    return svSize.x > fWidth;
}
} // namespace

void UITextFieldElement::recomputeShortenedString()
{
    if(!getAllowTextShortening() || getIsNumeric())
        return;
    DrawingCache* pCache = getDrawingCache();
    recomputeTextOffset();
    const char* pcsFont = getFontForMeasuredString();
    int iSize = static_cast<int>(myFontSize);
    RenderUtils::measureText(pCache, g_pcsTextFieldEllipsis, pcsFont, iSize, 0.0f, myEllipsisSize);
    getTextAsString(myShortenedText, nullptr);
    // A protected field shortens what it shows: the masked text.
    if(getIsProtected())
        protectString(myShortenedText);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    float fAvailable = svBox.x - 2.0f * (svBox.x * 0.5f + myTextOffset.x);
    myNumDroppedChars = 0;
    myNumDroppedBytes = 0;
    myDroppedTextSize = VeltoCore::SVector2D(0.0f, 0.0f);
    if(!textFieldIsWiderThan(pCache, myShortenedText, pcsFont, iSize, fAvailable) || !getAllowTextCutting())
        return;
    std::string strFull = myShortenedText;
    int iDroppedBytes = RenderUtils::shortenStringFromTheFront(pCache, myShortenedText, pcsFont, iSize, fAvailable, g_pcsTextFieldEllipsis, true);
    iDroppedBytes = std::clamp(iDroppedBytes, 0, static_cast<int>(strFull.size()));
    std::string_view svHead = std::string_view(strFull).substr(0, static_cast<size_t>(iDroppedBytes));
    myNumDroppedChars = static_cast<int>(Utf8Text::countCodePoints(svHead));
    myNumDroppedBytes = iDroppedBytes;
    // Typing at the end of a long text grows the head a little each key: its
    // measurement goes on from the last one while the head still starts with
    // the head measured then (and that one's last code point is whole in it).
    bool bResume = myHeadFont == pcsFont && myHeadSize == iSize && svHead.size() >= myHeadText.size() &&
                   svHead.compare(0, myHeadText.size(), myHeadText) == 0;
    if(bResume && !myHeadText.empty())
    {
        const size_t iLast = Utf8Text::previousBoundary(myHeadText, myHeadText.size());
        bResume = Utf8Text::sequenceLength(svHead, iLast) == myHeadText.size() - iLast;
    }
    if(!bResume)
    {
        myHeadRun = RenderUtils::STextMeasureRun();
        myHeadText.clear();
        myHeadFont = pcsFont ? pcsFont : "";
        myHeadSize = iSize;
    }
    RenderUtils::measureTextRun(pCache, svHead.substr(myHeadText.size()), pcsFont, iSize, myHeadRun, myDroppedTextSize);
    myHeadText.assign(svHead);
}

// --- Scrolling ------------------------------------------------------------------------------

void UITextFieldElement::getVisibleTextRect(VeltoCore::TRect2D<float>& rOut)
{
    getGlobalRectangle(rOut);
    float fInset = VeltoCore::upToScreen(2.0f);
    rOut.x += fInset;
    rOut.y += fInset;
    rOut.width -= 2.0f * fInset;
    rOut.height -= 2.0f * fInset;
}

void UITextFieldElement::screenToScrolledSpace(const VeltoCore::SVector2D& svIn, VeltoCore::SVector2D& rOut) const
{
    rOut.x = svIn.x + myTextScroll.x;
    rOut.y = svIn.y + myTextScroll.y;
}

void UITextFieldElement::scrolledToScreenSpace(const VeltoCore::SVector2D& svIn, VeltoCore::SVector2D& rOut) const
{
    rOut.x = svIn.x - myTextScroll.x;
    rOut.y = svIn.y - myTextScroll.y;
}

void UITextFieldElement::ensureScrollToMakeCursorVisible()
{
    if(!getAllowTextScrolling() || !myMeasuredString)
        return;
    VeltoCore::TRect2D<float> rcVisible;
    getVisibleTextRect(rcVisible);
    float fOffsetX = getNumProp(PropertyTextOffsetX);
    float fOffsetY = getNumProp(PropertyTextOffsetY);
    float fVisibleWidth = rcVisible.width - 2.0f * fOffsetX;
    float fVisibleHeight = rcVisible.height - 2.0f * fOffsetY;
    VeltoCore::SVector2D svRelative;
    getRelativeCursorPos(svRelative);
    VeltoCore::SVector2D svContent;
    screenToScrolledSpace(svRelative, svContent);
    float fStep = VeltoCore::upToScreen(4.0f);
    float fLine = myMeasuredString->getMeasuredLineHeight();
    if(svRelative.x <= 0.0f)
        myTextScroll.x = fStep * static_cast<float>(static_cast<int>(svContent.x / fStep + 0.99f));
    else if(svRelative.x > fVisibleWidth)
        myTextScroll.x = fStep * static_cast<float>(static_cast<int>((svContent.x - fVisibleWidth) / fStep + 0.99f));
    if(fLine > 0.0f)
    {
        if(svRelative.y <= 0.0f)
            myTextScroll.y = fLine * static_cast<float>(static_cast<int>(svContent.y / fLine + 0.99f));
        else if(svRelative.y > fVisibleHeight - fLine)
            myTextScroll.y = fLine * static_cast<float>(static_cast<int>((svContent.y - fVisibleHeight + fLine) / fLine + 0.99f));
    }
    myTextScroll.x = std::max(myTextScroll.x, 0.0f);
    myTextScroll.y = std::clamp(myTextScroll.y, 0.0f, std::max(getMaxTextScroll(), 0.0f));
    updateLinkedSlider();
}

float UITextFieldElement::getMaxTextScroll()
{
    if(!myMeasuredString)
        return 0.0f;
    ensureMeasuredStringUpdated();
    SMeasuredString& rMeasured = *myMeasuredString;
    rMeasured.getCharInfos();
    float fContent = rMeasured.myLines.empty() ? 0.0f : static_cast<float>(rMeasured.myLines.size()) * rMeasured.getMeasuredLineHeight();
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    return std::max(0.0f, fContent - (rcGlobal.height - 2.0f * VeltoCore::upToScreen(2.0f)));
}

void UITextFieldElement::scrollToEnd()
{
    myTextScroll.y = getMaxTextScroll();
    updateLinkedSlider();
}

namespace
{
UISliderElement* firstSliderBelow(UIElement* pElement)
{
    for(int i = 0; i < pElement->getNumChildren(); i++)
    {
        UIElement* pChild = pElement->getChildElement(i);
        if(!pChild)
            continue;
        if(auto* pSlider = dynamic_cast<UISliderElement*>(pChild))
            return pSlider;
        if(UISliderElement* pBelow = firstSliderBelow(pChild))
            return pBelow;
    }
    return nullptr;
}
} // namespace

UISliderElement* UITextFieldElement::getRelatedSlider()
{
    if(UISliderElement* pOwn = firstSliderBelow(this))
        return pOwn;
    UIElement* pParent = getParentElement();
    if(!pParent)
        return nullptr;
    for(int i = 0; i < pParent->getNumChildren(); i++)
    {
        auto* pSlider = dynamic_cast<UISliderElement*>(pParent->getChildElement(i));
        if(pSlider && pSlider->getLinkedToElement() == this)
            return pSlider;
    }
    return nullptr;
}

void UITextFieldElement::updateLinkedSlider()
{
    if(!getAllowTextScrolling())
        return;
    UISliderElement* pSlider = getRelatedSlider();
    if(!pSlider)
        return;
    pSlider->setMinValue(0.0f);
    const float fMax = getMaxTextScroll();
    if(fMax <= 0.0f)
    {
        pSlider->setMaxValue(1.0f);
        pSlider->setValue(0.0f);
        pSlider->setIsEnabled(false);
        return;
    }
    pSlider->setIsEnabled(true);
    pSlider->setMaxValue(fMax);
    pSlider->setValue(myTextScroll.y);
}

void UITextFieldElement::scrollOnSlider(UISliderElement* pSlider)
{
    if(!pSlider)
        return;
    myTextScroll.y = std::clamp(pSlider->getValue(), 0.0f, std::max(getMaxTextScroll(), 0.0f));
}

bool UITextFieldElement::getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked)
{
    if(pSource && pSource == getRelatedSlider())
        return false;
    return UIElement::getAllowValuePropagation(fValue, bFlag, pSource, pLinked);
}

} // namespace VeltoUI
