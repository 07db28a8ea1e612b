// The text field's input: typed code points, the key table (caret moves,
// deletion, stepping, the clipboard) and the pointer (placing the caret,
// selecting by dragging, selecting all by a double click).
//
// Typed text is UTF-8: a typed key carries a code point, which is inserted
// as its UTF-8 bytes; caret moves and deletions step by code point, so no
// edit ever splits a sequence. Code points at or above 0x80000 read as
// special keys and are never inserted; surrogates are refused as well.
//
// Pasted text is inserted up to its first NUL, without control bytes other
// than '\n' and '\t'. A single-line field takes it up to the first line
// break and then drops the focus, which commits; a multi-line field takes
// all of it.
//
// Sections: typing; the key table; clipboard; pointer.

#include "StandardUI/UITextFieldElement.h"

#include <algorithm>

#include "App/DragDropManager.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"
#include "UI/UIPlane.h"
#include "osx/ClipboardManager.h"
#include "VeltoCore/Logger.h"

namespace VeltoUI
{

namespace
{
// The UTF-8 bytes of a code point below 0x110000 that is not a surrogate;
// empty for any other value.
std::string textFieldEncodeUtf8(uint32_t iCodePoint)
{
    std::string strOut;
    // Code points below 0x80 are ASCII and take one byte as they stand.
    if(iCodePoint < 0x80)
        strOut.push_back(static_cast<char>(iCodePoint));
    else if(iCodePoint < 0x800)
    {
        // Two bytes carry 5 + 6 bits, e.g. U+00E9: 0xE9 >> 6 = 3 gives 0xC3, and 0xE9 & 0x3F =
        // 0x29 gives 0xA9.
        strOut.push_back(static_cast<char>(0xC0 | (iCodePoint >> 6)));
        strOut.push_back(static_cast<char>(0x80 | (iCodePoint & 0x3F)));
    }
    else if(iCodePoint < 0x10000)
    {
        // UTF-16 surrogate halves are not code points, so they encode to nothing; the caller reads
        // the empty result as refused.
        if(iCodePoint >= 0xD800 && iCodePoint <= 0xDFFF)
            return strOut;
        // Three bytes carry 4 + 6 + 6 bits, e.g. U+20AC becomes 0xE2 0x82 0xAC.
        strOut.push_back(static_cast<char>(0xE0 | (iCodePoint >> 12)));
        strOut.push_back(static_cast<char>(0x80 | ((iCodePoint >> 6) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | (iCodePoint & 0x3F)));
    }
    else if(iCodePoint < 0x110000)
    {
        // Four bytes carry 3 + 6 + 6 + 6 bits, for U+10000 up to U+10FFFF.
        strOut.push_back(static_cast<char>(0xF0 | (iCodePoint >> 18)));
        strOut.push_back(static_cast<char>(0x80 | ((iCodePoint >> 12) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | ((iCodePoint >> 6) & 0x3F)));
        strOut.push_back(static_cast<char>(0x80 | (iCodePoint & 0x3F)));
    }
    // A value at or above 0x110000 falls through every branch and yields the empty string.
    return strOut;
}

// A command letter: the key is that ASCII letter (the low byte of a larger
// code point is not a letter).
bool textFieldIsLetter(int iKey, char cLetter)
{
    // The cast makes the comparison exact, so a key such as 'v' + 0x100 does not match 'v'.
    return iKey == static_cast<unsigned char>(cLetter);
}

// Clipboard text as a field takes it: up to the first NUL, without control
// bytes other than '\n' and '\t'; a single-line field stops before the first
// line break. bHadBreak tells whether the text had a line break.
std::string textFieldCleanPaste(const std::string& strText, bool bMultiline, bool& bHadBreak)
{
    // The text is filtered byte by byte; multi-byte UTF-8 sequences pass untouched, because their
    // bytes are all 0x80 or above.
    std::string strOut;
    bHadBreak = false;
    for(char c : strText)
    {
        auto uc = static_cast<unsigned char>(c);
        // A NUL ends the paste, so nothing after it is taken.
        if(uc == 0)
            break;
        if(uc == '\n')
        {
            // The break is recorded before a single-line field stops, so the caller can still drop
            // the focus.
            bHadBreak = true;
            if(!bMultiline)
                break;
        }
        // '\r' is dropped here, so "ab\r\ncd" becomes "ab\ncd" in a multi-line field and "ab" in a
        // single-line one.
        if((uc < 0x20 && uc != '\n' && uc != '\t') || uc == 0x7F)
            continue;
        strOut.push_back(c);
    }
    return strOut;
}
} // namespace

// --- Typing --------------------------------------------------------------------------------

bool UITextFieldElement::onTextInput(int iKey)
{
    // canAccept filters per key; whether it accepts SpecialKeyReturn also decides whether paste
    // treats the field as multi-line.
    if(getIsReadOnly() || !canAccept(iKey))
        return false;
    std::string strBytes;
    // Return is inserted as '\n' only once canAccept has allowed it above.
    if(iKey == SpecialKeyReturn)
        strBytes = "\n";
    else
    {
        // Other special keys and negative values never reach the text.
        if(iKey < 0 || iKey >= SpecialKeyBase)
            return false;
        uint32_t iCodePoint = static_cast<uint32_t>(iKey);
        // Caps Lock is applied here only to ASCII a–z, shifting each by 32 ('a' to 'A').
        if(iCodePoint >= 'a' && iCodePoint <= 'z' && KeyManager::getIsCapsLockOn())
            iCodePoint -= 'a' - 'A';
        strBytes = textFieldEncodeUtf8(iCodePoint);
        // An empty encoding means a surrogate or a value out of range, and the key goes unused.
        if(strBytes.empty())
            return false;
    }
    // Typed text replaces the selection: deleting it first leaves the caret at the selection's
    // start.
    deleteSelectedText();
    if(!insertAtCaret(strBytes))
        return false;
    // After a new line, the view scrolls one line when the caret's content-space y reaches the
    // visible height, before the general visibility pass below.
    if(strBytes[0] == '\n' && getAllowTextScrolling() && myMeasuredString)
    {
        VeltoCore::TRect2D<float> rcVisible;
        getVisibleTextRect(rcVisible);
        VeltoCore::SVector2D svCaret;
        getRelativeCursorPos(svCaret);
        if(svCaret.y + myTextScroll.y >= rcVisible.height)
            myTextScroll.y += myMeasuredString->getMeasuredLineHeight();
    }
    // The scroll is settled before the change is reported, so listeners see the final caret and
    // scroll.
    ensureScrollToMakeCursorVisible();
    sendTextChangedAction();
    onTextContentsChangedByTyping();
    return true;
}

bool UITextFieldElement::insertAtCaret(const std::string& strBytes)
{
    // Without a caret there is no place to insert.
    if(myCursorPos < 0)
        return false;
    std::string strText;
    getTextAsString(strText, nullptr);
    // The caret counts measured characters; it is turned into a byte offset before the string is
    // edited.
    int iByte = measuredToTextByte(myCursorPos);
    if(iByte > static_cast<int>(strText.size()))
        return false;
    // The room left under MaxTextBytes; a text already at or over the cap leaves 0.
    const size_t iRoom = strText.size() < MaxTextBytes ? MaxTextBytes - strText.size() : 0;
    size_t iTaken = strBytes.size();
    if(iTaken > iRoom)
    {
        // The cut falls on a code-point boundary: with 2 bytes of room, inserting "é€" (2 + 3
        // bytes) takes only "é".
        iTaken = Utf8Text::boundaryAtOrBefore(strBytes, iRoom);
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "UITextFieldElement '%s': %zu bytes inserted into a text of %zu; only the first %zu are taken (a field holds at most %zu).",
                               getId(), strBytes.size(), strText.size(), iTaken, MaxTextBytes);
        // Nothing fits, so the text is left as it was.
        if(iTaken == 0)
            return false;
    }
    strText.insert(static_cast<size_t>(iByte), strBytes, 0, iTaken);
    // The caret goes just past the inserted bytes.
    replaceTextAndPlaceCaret(strText, iByte + static_cast<int>(iTaken));
    return true;
}

void UITextFieldElement::replaceTextAndPlaceCaret(const std::string& strText, int iCaretByte)
{
    // setText comes first, so the byte-to-measured conversion below runs against the new text.
    setText(strText.c_str());
    myCursorPos = textByteToMeasured(iCaretByte);
    // The measured string keeps its own caret index, which is kept in step here.
    if(myMeasuredString)
        myMeasuredString->myCursorIndex = myCursorPos;
}

// --- The key table --------------------------------------------------------------------------

bool UITextFieldElement::onKeyUp(int iKey, bool bCommand, bool /*bAlt*/, bool bShift, bool /*bControl*/)
{
    // The clipboard and select-all shortcuts are checked before the special keys and take
    // precedence over them.
    if(bCommand)
    {
        if(textFieldIsLetter(iKey, 'v'))
            return handlePaste();
        if(textFieldIsLetter(iKey, 'c'))
            return handleCopyOrCut(false);
        if(textFieldIsLetter(iKey, 'x'))
            return handleCopyOrCut(true);
        if(textFieldIsLetter(iKey, 'a'))
        {
            selectAll();
            // Reported as unused, so that a mapped action still fires.
            return false;
        }
    }
    switch(iKey)
    {
    case SpecialKeyLeft:
    case SpecialKeyRight:
    case SpecialKeyEnd:
    case SpecialKeyHome:
        // Left, Right, Home and End move the caret; Shift extends the selection for Left and Right
        // only.
        return handleCaretKey(iKey, bShift);
    case SpecialKeyUp:
    case SpecialKeyDown:
    {
        // Up and Down step the value by the PropertyActionValue of the linked element that holds
        // its largest value; with none, the key goes unused.
        UIElement* pStepper = getElementLinkedToSelfWithMaxPropValue(PropertyActionValue);
        if(!pStepper)
            return false;
        float fStep = pStepper->getNumProp(PropertyActionValue);
        incrementCurrentUiTextBy(iKey == SpecialKeyUp ? fStep : -fStep);
        return true;
    }
    case SpecialKeyBackspace:
    case SpecialKeyForwardDelete:
        return handleDeleteKey(iKey);
    default:
        return false;
    }
}

bool UITextFieldElement::handleCaretKey(int iKey, bool bShift)
{
    int iCount = getNumMeasuredChars();
    int iOld = myCursorPos;
    // Home and End jump within the current line and leave any selection as it is.
    if(iKey == SpecialKeyEnd || iKey == SpecialKeyHome)
    {
        if(myMeasuredString && myCursorPos >= 0)
            myCursorPos = iKey == SpecialKeyEnd ? myMeasuredString->setToEndOfLine(myCursorPos) : myMeasuredString->setToStartOfLine(myCursorPos);
        ensureScrollToMakeCursorVisible();
        return true;
    }
    // A plain move drops the selection; with Shift it is reshaped below from the old caret.
    if(!bShift)
        clearSelection();
    // The caret is clamped to 0..count; from -1 (no caret) either key lands on 0.
    if(iKey == SpecialKeyLeft)
        myCursorPos = std::max(myCursorPos - 1, 0);
    else
        myCursorPos = std::min(myCursorPos + 1, iCount);
    if(myMeasuredString)
        myMeasuredString->myCursorIndex = myCursorPos;
    ensureScrollToMakeCursorVisible();
    // The selection is only extended when the caret really moved from a valid place, which avoids
    // an empty or bogus range.
    if(bShift && myCursorPos != iOld && iOld >= 0)
    {
        if(iKey == SpecialKeyLeft)
            manageSelectionWhenCursorMovesLeft(iOld);
        else
            manageSelectionWhenCursorMovesRight(iOld);
    }
    onCursorPosChangedByTyping();
    return true;
}

bool UITextFieldElement::handleDeleteKey(int iKey)
{
    if(getIsReadOnly())
        return false;
    bool bRemoved = false;
    // A selection is deleted as a whole, and the key does nothing more.
    if(getHaveSelection())
    {
        deleteSelectedText();
        bRemoved = true;
    }
    else if(myCursorPos >= 0)
    {
        std::string strText;
        getTextAsString(strText, nullptr);
        int iByte = measuredToTextByte(myCursorPos);
        if(iKey == SpecialKeyBackspace && iByte > 0 && !strText.empty())
        {
            // Backspace removes the whole code point before the caret: in "aé" with the caret at
            // byte 3, bytes 1..3 go and the caret lands on byte 1.
            size_t iStart = Utf8Text::previousBoundary(strText, static_cast<size_t>(iByte));
            strText.erase(iStart, static_cast<size_t>(iByte) - iStart);
            replaceTextAndPlaceCaret(strText, static_cast<int>(iStart));
            bRemoved = true;
        }
        else if(iKey == SpecialKeyForwardDelete && !strText.empty() && iByte < static_cast<int>(strText.size()))
        {
            // Forward delete removes the whole UTF-8 sequence that starts at the caret.
            size_t iLength = Utf8Text::sequenceLength(strText, static_cast<size_t>(iByte));
            strText.erase(static_cast<size_t>(iByte), iLength);
            replaceTextAndPlaceCaret(strText, iByte);
            bRemoved = true;
        }
    }
    // At either end of the text nothing is removed; the key still counts as used, but no change is
    // reported.
    if(!bRemoved)
    {
        ensureScrollToMakeCursorVisible();
        return true;
    }
    onTextContentsChangedByTyping();
    ensureScrollToMakeCursorVisible();
    sendTextChangedAction();
    return true;
}

// --- Caret and selection ---------------------------------------------------------------------

void UITextFieldElement::setCursorPos(int iIndex)
{
    // Any index is clamped into 0..count, so a negative index places the caret at the start.
    myCursorPos = std::clamp(iIndex, 0, getNumMeasuredChars());
    if(myMeasuredString)
        myMeasuredString->myCursorIndex = myCursorPos;
}

int UITextFieldElement::setCursorToEnd()
{
    setCursorPos(getNumMeasuredChars());
    return myCursorPos;
}

void UITextFieldElement::setSelection(int iStart, int iEnd)
{
    // The ends are ordered first; a range that is empty or starts before 0 clears the selection,
    // so a kept selection always has start < end.
    if(iStart > iEnd)
        std::swap(iStart, iEnd);
    if(iStart < 0 || iStart == iEnd)
    {
        clearSelection();
        return;
    }
    mySelectionStart = iStart;
    mySelectionEnd = iEnd;
}

void UITextFieldElement::clearSelection()
{
    // -1 on both ends marks that there is no selection.
    mySelectionStart = -1;
    mySelectionEnd = -1;
}

int UITextFieldElement::selectAll()
{
    int iCount = getNumMeasuredChars();
    // An empty text leaves the selection untouched; the count is returned either way.
    if(iCount > 0)
    {
        mySelectionStart = 0;
        mySelectionEnd = iCount;
    }
    return iCount;
}

void UITextFieldElement::deleteSelectedText()
{
    if(!getHaveSelection())
        return;
    std::string strText;
    getTextAsString(strText, nullptr);
    int iStart = measuredToTextByte(mySelectionStart);
    int iEnd = measuredToTextByte(mySelectionEnd);
    // If either end lies past the text, nothing is erased and the caret goes to the end.
    int iCaret = static_cast<int>(strText.size());
    if(iStart <= static_cast<int>(strText.size()) && iEnd <= static_cast<int>(strText.size()))
    {
        strText.erase(static_cast<size_t>(iStart), static_cast<size_t>(iEnd - iStart));
        iCaret = iStart;
    }
    // The selection is cleared before the text changes, since its measured indices refer to the
    // old text.
    clearSelection();
    replaceTextAndPlaceCaret(strText, iCaret);
}

void UITextFieldElement::manageSelectionWhenCursorMovesLeft(int iOldCaret)
{
    // A new selection spans from the new caret to the old one. An existing one grows at its start
    // when the caret passes it, or else shrinks at its end: 2..5 with the caret going from 5 to 4
    // becomes 2..4.
    if(!getHaveSelection())
    {
        mySelectionStart = myCursorPos;
        mySelectionEnd = iOldCaret;
    }
    else if(myCursorPos < mySelectionStart)
        mySelectionStart = myCursorPos;
    else if(myCursorPos < mySelectionEnd)
        mySelectionEnd = myCursorPos;
    // Normalising here clears a selection that shrank to nothing, e.g. 2..3 with the caret going
    // from 3 to 2.
    setSelection(mySelectionStart, mySelectionEnd);
}

void UITextFieldElement::manageSelectionWhenCursorMovesRight(int iOldCaret)
{
    // The mirror of the left case: a new selection runs from the old caret to the new one, and an
    // existing one grows at its end or shrinks at its start.
    if(!getHaveSelection())
    {
        mySelectionStart = iOldCaret;
        mySelectionEnd = myCursorPos;
    }
    else if(myCursorPos > mySelectionEnd)
        mySelectionEnd = myCursorPos;
    else if(myCursorPos > mySelectionStart)
        mySelectionStart = myCursorPos;
    setSelection(mySelectionStart, mySelectionEnd);
}

// --- Clipboard ---------------------------------------------------------------------------------

bool UITextFieldElement::handlePaste()
{
    // Returning false when the clipboard has no text leaves the key unused.
    if(getIsReadOnly() || !ClipboardManager::getDoHaveTextInClipboard())
        return false;
    deleteSelectedText();
    std::string strClip;
    ClipboardManager::getClipboardText(strClip);
    // A field counts as multi-line when it accepts Return.
    bool bMultiline = canAccept(SpecialKeyReturn);
    bool bHadBreak = false;
    std::string strPaste = textFieldCleanPaste(strClip, bMultiline, bHadBreak);
    // The insertion is still capped by MaxTextBytes inside insertAtCaret.
    if(!strPaste.empty())
        insertAtCaret(strPaste);
    // A single-line paste that met a line break gives up the focus, which commits the entry.
    if(bHadBreak && !bMultiline)
        if(Window* pWindow = getParentWindow())
            if(pWindow->getFocusElement() == this)
                pWindow->setFocusElement(nullptr, false);
    // The change is reported even when the cleaned paste was empty, since the selection may
    // already have been deleted.
    onTextContentsChangedByTyping();
    ensureScrollToMakeCursorVisible();
    sendTextChangedAction();
    return true;
}

bool UITextFieldElement::handleCopyOrCut(bool bCut)
{
    // A protected field gives nothing away and, cut, loses nothing.
    if(getIsProtected())
        return true;
    std::string strText;
    getTextAsString(strText, nullptr);
    // With a selection, its bytes are copied; otherwise the whole text is.
    if(getHaveSelection())
    {
        int iStart = measuredToTextByte(mySelectionStart);
        int iEnd = measuredToTextByte(mySelectionEnd);
        ClipboardManager::setClipboardText(strText.substr(static_cast<size_t>(iStart), static_cast<size_t>(iEnd - iStart)).c_str());
    }
    else
        ClipboardManager::setClipboardText(strText.c_str());
    // Plain copy, or cut on a read-only field, stops once the clipboard is set.
    if(!bCut || getIsReadOnly())
        return true;
    // Cut removes the selection, or the whole text when nothing is selected.
    if(getHaveSelection())
        deleteSelectedText();
    else
        replaceTextAndPlaceCaret(std::string(), 0);
    onTextContentsChangedByTyping();
    ensureScrollToMakeCursorVisible();
    sendTextChangedAction();
    return true;
}

// --- Pointer ------------------------------------------------------------------------------------

int UITextFieldElement::getCharPosFromScreenPoint(const VeltoCore::SVector2D& svPoint, bool /*bUnused*/)
{
    if(!myMeasuredString)
        return -1;
    VeltoCore::SVector2D svIgnored;
    getRelativeCursorPos(svIgnored);
    ensureMeasuredStringUpdated();
    float fLine = myMeasuredString->getMeasuredLineHeight();
    VeltoCore::SVector2D svText;
    getLastRenderedTextPos(svText);
    float fShift = 0.0f;
    // The measured positions are moved by vertical alignment: half a line up when centred, a full
    // line when bottom-aligned.
    if(myTextVertAlign == VertAlignCenter)
        fShift = -fLine * 0.5f;
    else if(myTextVertAlign == VertAlignBottom)
        fShift = -fLine;
    // The point is made relative to where the text was last drawn.
    VeltoCore::SVector2D svRelative(svPoint.x - svText.x, svPoint.y - svText.y - fShift);
    // The draw-time shortening shift is undone, so a click on the visible tail maps back to a
    // position in the full text.
    if(myNumDroppedChars > 0)
        svRelative.x -= shortenedShiftX();
    // Adding the scroll turns view space into content space, the reverse of scrolledToScreenSpace.
    svRelative.x += myTextScroll.x;
    svRelative.y += myTextScroll.y;
    return myMeasuredString->getCursorPosForRelativePoint(true, true, false, svRelative);
}

void UITextFieldElement::setCursorPosFromScreenPoint(const VeltoCore::SVector2D& svPoint)
{
    int iIndex = getCharPosFromScreenPoint(svPoint, false);
    int iCount = getNumMeasuredChars();
    // A point that matches no character puts the caret at the end.
    setCursorPos(iIndex < 0 ? iCount : iIndex);
}

void UITextFieldElement::onPressed(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onPressed(vecTouches);
    clearSelection();
    // The press sets the drag anchor; with no touch the anchor is -1, which blocks drag selection.
    mySelectionAnchor = vecTouches.empty() ? -1 : getCharPosFromScreenPoint(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), false);
}

void UITextFieldElement::onMouseMove(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseMove(vecTouches);
    Window* pWindow = getParentWindow();
    // Selecting is skipped while a drag-and-drop is under way.
    if(vecTouches.empty() || (pWindow && pWindow->getDragDropManager() && pWindow->getDragDropManager()->isDragging()))
        return;
    int iIndex = getCharPosFromScreenPoint(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y), false);
    clearSelection();
    // The selection is rebuilt from the anchor on every move; back at the anchor it stays empty.
    if(iIndex < 0 || mySelectionAnchor < 0 || iIndex == mySelectionAnchor)
        return;
    setSelection(std::min(mySelectionAnchor, iIndex), std::max(mySelectionAnchor, iIndex));
    // Capturing the pointer keeps the drag selecting even outside the field.
    if(UIPlane* pPlane = getUIPlane())
        pPlane->setCaptureElement(this);
}

void UITextFieldElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    // A click empties a protected field: its text is typed again, never
    // edited in place.
    if(getIsProtected())
        replaceTextAndPlaceCaret(std::string(), 0);
    if(vecTouches.empty())
        return;
    // The caret goes to the release point after the base class has handled the release.
    setCursorPosFromScreenPoint(VeltoCore::SVector2D(vecTouches[0].x, vecTouches[0].y));
    onCursorPosChangedByTyping();
}

void UITextFieldElement::onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    UIElement::onDoubleClick(vecTouches, bEndedDragDrop);
    // Select-all runs after the base handler, so the whole text ends up selected.
    selectAll();
}

} // namespace VeltoUI
