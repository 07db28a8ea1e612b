/*
 * Extends the single-line text field to many lines. Return is accepted as input, Up and Down move
 * the caret one measured line, the wrap width follows the text width, and the mouse wheel scrolls
 * vertically within the allowed range. While drawing, onTextPreRender opens a scissor over the
 * visible text rectangle and onTextPostRender closes it, with myHasOpenClip pairing the two calls.
 * modifyTextBeforeRender trims the wrapped text to the lines in view and moves the draw position
 * down to the first of them.
 */
#include "StandardUI/UIMultilineTextFieldElement.h"

#include <algorithm>

#include "App/KeyManager.h"
#include "App/UiElemTypes.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Text/SMeasuredString.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

UIMultilineTextFieldElement::UIMultilineTextFieldElement(UIPlane* pPlane) : UITextFieldElement(pPlane)
{
}

UIMultilineTextFieldElement::~UIMultilineTextFieldElement() = default;

UIElement* UIMultilineTextFieldElement::allocateSelf(UIPlane* pPlane)
{
    return new UIMultilineTextFieldElement(pPlane);
}

int UIMultilineTextFieldElement::getElemType() const
{
    return UiElemMultilineTextField;
}

bool UIMultilineTextFieldElement::canAccept(int iKey)
{
    return UITextFieldElement::canAccept(iKey) || iKey == SpecialKeyReturn;
}

bool UIMultilineTextFieldElement::onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    // Keys the base field handles win. Only unhandled Up and Down reach the line movement below.
    if(UITextFieldElement::onKeyUp(iKey, bCommand, bAlt, bShift, bControl))
        return true;
    if((iKey != SpecialKeyUp && iKey != SpecialKeyDown) || !myMeasuredString)
        return false;
    ensureMeasuredStringUpdated();
    float fLine = myMeasuredString->getMeasuredLineHeight();
    VeltoCore::SVector2D svCaret;
    getRelativeCursorPos(svCaret);
    VeltoCore::SVector2D svContent;
    screenToScrolledSpace(svCaret, svContent);
    svContent.y += iKey == SpecialKeyUp ? -fLine : fLine;
    int iIndex = myMeasuredString->getCursorPosForRelativePoint(false, false, false, svContent);
    // A plain arrow drops the selection even when no target position is found.
    if(!bShift)
        clearSelection();
    if(iIndex < 0)
        return false;
    int iOld = myCursorPos;
    setCursorPos(iIndex);
    ensureScrollToMakeCursorVisible();
    // With Shift, an actual move extends the selection: upwards as a move left, downwards as a
    // move right.
    if(bShift && myCursorPos != iOld && iOld >= 0)
    {
        if(iKey == SpecialKeyUp)
            manageSelectionWhenCursorMovesLeft(iOld);
        else
            manageSelectionWhenCursorMovesRight(iOld);
    }
    onCursorPosChangedByTyping();
    return true;
}

void UIMultilineTextFieldElement::onTextWidthUpdated()
{
    if(!myMeasuredString || myIsUpdatingWidth)
        return;
    if(myTextWidth < 0.0f)
    {
        // The flag makes any nested call made while ensureFlexibleWidthValid runs return at once.
        myIsUpdatingWidth = true;
        ensureFlexibleWidthValid();
        myIsUpdatingWidth = false;
    }
    myMeasuredString->myWrapWidth = myTextWidth;
    // Marking the string dirty makes it rewrap at the new width.
    myMeasuredString->myIsDirty = true;
}

bool UIMultilineTextFieldElement::onTextPreRender(std::string& strText, Color& rColor, int& rCaretIndex)
{
    bool bResult = UITextFieldElement::onTextPreRender(strText, rColor, rCaretIndex);
    VeltoCore::TRect2D<float> rcClip;
    getVisibleTextRect(rcClip);
    if(DrawingCache* pCache = getDrawingCache())
    {
        RenderUtils::beginScissorRectangle(rcClip, pCache);
        // The flag records that a scissor was begun, so onTextPostRender ends one only in that
        // case.
        myHasOpenClip = true;
    }
    return bResult;
}

void UIMultilineTextFieldElement::onTextPostRender()
{
    if(!myHasOpenClip)
        return;
    myHasOpenClip = false;
    if(DrawingCache* pCache = getDrawingCache())
        RenderUtils::endScissorRectangle(pCache);
}

bool UIMultilineTextFieldElement::applyMouseWheelDelta(float fDelta)
{
    // Scroll 40 with delta 15 gives 25. The result is clamped to 0 up to the maximum, and a
    // negative maximum counts as 0. The wheel is always reported as handled.
    myTextScroll.y = std::clamp(myTextScroll.y - fDelta, 0.0f, std::max(getMaxTextScroll(), 0.0f));
    updateLinkedSlider();
    return true;
}

void UIMultilineTextFieldElement::modifyTextBeforeRender(VeltoCore::SVector2D& rPos, std::string& strText)
{
    if(strText.empty() || !myMeasuredString)
        return;
    if(myTextWidth < 0.0f)
        ensureFlexibleWidthValid();
    ensureMeasuredStringUpdated();
    SMeasuredString& rMeasured = *myMeasuredString;
    // The field's own measured string holds the text as drawn (wrapped at
    // the same width), so the lines in view are read from it instead of
    // measuring the text a second time.
    const std::vector<SMeasuredChar>& vecChars = rMeasured.getCharInfos();
    if(vecChars.empty() || rMeasured.myLines.empty())
        return;
    float fLine = rMeasured.getMeasuredLineHeight();
    VeltoCore::TRect2D<float> rcGlobal;
    getGlobalRectangle(rcGlobal);
    int iCount = static_cast<int>(vecChars.size());
    auto lineAt = [&](float fY) {
        int iIndex = rMeasured.getCursorPosForRelativePoint(true, true, true, VeltoCore::SVector2D(0.0f, fY - rPos.y));
        return rMeasured.getLineIndexForPos(std::clamp(iIndex, 0, iCount - 1));
    };
    int iLastLineIndex = static_cast<int>(rMeasured.myLines.size()) - 1;
    int iTop = lineAt(rcGlobal.y);
    int iBottom = lineAt(rcGlobal.y + rcGlobal.height);
    // One extra line is kept above and below the view. A top beyond the last line keeps only the
    // last line.
    int iFirst = iTop > iLastLineIndex ? iLastLineIndex : std::max(iTop - 1, 0);
    int iLast = std::min(iBottom + 1, iLastLineIndex);
    if(iFirst < 0 || iLast < iFirst)
        return;
    const SMeasuredLine* pFirst = rMeasured.getLineInfo(iFirst);
    const SMeasuredLine* pLast = rMeasured.getLineInfo(iLast);
    if(!pFirst || !pLast)
        return;
    // Byte offsets in the wrapped text: a virtual break is one '\n'.
    auto bytesOf = [&](const SMeasuredChar& rChar) { return rChar.myIsReal ? rChar.myByteLength : 1; };
    size_t iStart = 0;
    for(int i = 0; i < pFirst->myFirst; i++)
        iStart += static_cast<size_t>(bytesOf(vecChars[static_cast<size_t>(i)]));
    size_t iEnd = iStart;
    for(int i = pFirst->myFirst; i <= std::min(pLast->myLast, iCount - 1); i++)
        iEnd += static_cast<size_t>(bytesOf(vecChars[static_cast<size_t>(i)]));
    const char* pcsWrapped = rMeasured.getWrappedString();
    std::string_view svWrapped(pcsWrapped ? pcsWrapped : "");
    iStart = std::min(iStart, svWrapped.size());
    iEnd = std::min(iEnd, svWrapped.size());
    strText.assign(svWrapped.substr(iStart, iEnd - iStart));
    rPos.y += static_cast<float>(iFirst) * fLine;
}

} // namespace VeltoUI
