#pragma once
// The editable single-line text control (element type "textField") and the
// base of the expression, expression-edit and multi-line fields.
//
// The field keeps a caret and a selection over a measured copy of its text
// (SMeasuredString), takes typed code points and editing keys, copies, cuts
// and pastes through the clipboard, masks protected text, shortens text
// that does not fit behind a leading "...", blinks its caret and opens one
// undo block for each period of focus (from onGainedFocus to onLostFocus,
// which commits the text).
//
// Indices. Text is UTF-8 and edited by code point. The caret and the
// selection count measured characters (one per code point, plus the
// virtual breaks a wrapping field inserts). The field's text is the
// element's PropertyText; the measured string holds it masked when the
// field is protected (one '*' per code point), so every edit converts a
// measured index to a byte offset of the real text through
// measuredToTextByte and back through textByteToMeasured. Neither the caret
// nor a selection end ever stops inside a UTF-8 sequence.
//
// Numeric fields. A PropertyTextFormat holding d, f or g makes the field
// numeric: its value is an SUnitNumber parsed with units at the window's
// dpi, clamped to PropertyMin and PropertyMax, shown formatted while the
// field is not focused, stepped by up and down, and pushed to a linked
// element. Max-float means "no value" and "no bound".
//
// Sources: UITextFieldElement.cpp (life, text, numbers, focus and commit),
// UITextFieldElementInput.cpp (typing, the key table, the clipboard, the
// pointer), UITextFieldElementDraw.cpp (drawing hooks, masking, shortening,
// scrolling).
//
// Threads: under the global lock, as every element.

#include <cfloat>
#include <memory>
#include <string>

#include "Animation/AnimatedValue.h"
#include "Rendering/RenderUtils.h"
#include "UI/UIElement.h"
#include "VeltoCore/SUnitNumber.h"

namespace VeltoUI
{

class OpenGLStringMeasurer;
class UISliderElement;
struct SMeasuredString;

class UITextFieldElement : public UIElement
{
public:
    // "Not set" for the value and the bounds.
    static constexpr float NoValue = FLT_MAX;
    // The selection highlight, as a hex colour.
    static constexpr const char* SelectionColorHex = "0f9cff";
    // The most a field's text holds, in bytes (1 MiB). A longer text, set or
    // pasted, is cut on a code-point boundary with one log line: a 10 MB
    // paste would otherwise stall every later key on remeasuring it.
    static constexpr size_t MaxTextBytes = size_t(1) << 20;

    UITextFieldElement();
    explicit UITextFieldElement(UIPlane* pPlane);
    ~UITextFieldElement() override;

    // The constructor the allocator registers for "textField".
    static UIElement* allocateSelf(UIPlane* pPlane);
    // The measurer every field's measured string shares (made on first use,
    // never freed).
    static OpenGLStringMeasurer* getSharedMeasurer();

    // ---- UIElement overrides -----------------------------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    void postInit() override;
    void onDeallocated() override;
    void onTimerTick(int64_t iTick) override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    void onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    int getElemType() const override;
    // A text past MaxTextBytes is cut first (logged). A numeric field that is
    // not being edited parses the text and keeps it only when it is a number
    // or carries a unit and the value is finite; see the source.
    void setText(const char* pcsText) override;
    // SUnitNumber::set, then changeValueTo.
    void setNumericValue(float fValue, VeltoCore::UnitType eUnits, bool bFlag) override;
    // UnitNone gives the stored value unconverted; a dpi of max-float reads
    // the window's dpi.
    float getNumericValue(VeltoCore::UnitType eUnits, float fDpi) override;
    void changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag) override;
    void onLostFocus(bool bFlag) override;
    void onGainedFocus() override;
    // The field's key-press handler (see the key table in the source).
    bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override;
    // A typed code point (or Return) inserted at the caret.
    bool onTextInput(int iKey) override;
    bool getAllowKeepingFocus() override { return true; }
    bool getAllowKeyboardEntry() override { return true; }
    bool onTextPreRender(std::string& strText, Color& rColor, int& rCaretIndex) override;
    float getCursorOpacity() override;
    // getCursorOpacity without advancing the blink (AnimatedValue::peekValue).
    float peekCursorOpacity();
    void getRelativeCursorPos(VeltoCore::SVector2D& rOut) override;
    void renderSelection(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale, bool bXorMode) override;
    bool getHaveSelection() const override { return mySelectionStart >= 0; }
    void updateOwnData(SUpdateInfo& rInfo) override;
    void onSizeChanged() override;
    void getScrolledTextPosition(VeltoCore::SVector2D& rPos) const override;
    // False when the value comes from the field's related slider: the
    // slider scrolls the field (or drives it), it is not the field's value.
    bool getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked) override;

    // ---- Virtual operations added by the text field ---------------------------
    // True for any key that is not a special key (below 0x80000).
    virtual bool canAccept(int iKey);
    virtual void onTextContentsChangedByTyping();
    virtual void onCursorPosChangedByTyping();
    // The lowest caret opacity of the blink.
    virtual float getMinCursorOpacity();
    virtual bool getAllowTextShortening() const;
    virtual bool getAllowTextScrolling() const;
    virtual bool getAllowTextCutting();
    // The cached font name when set, else PropertyFont, else "".
    virtual const char* getFontForMeasuredString();
    // True while the text is the source of an expression (an expression
    // field's), which the commit must not parse as a number.
    virtual bool getHoldsExpression() const { return false; }

    // ---- Numbers ------------------------------------------------------------------
    // PropertyTextFormat is present and holds the letter d, f or g.
    bool getIsNumeric() const;
    // A set minimum above the value replaces it, then a set maximum below it.
    void clampNumericToBounds();
    // Stores the value without touching the text.
    void updateNumericValue(float fValue);
    // With no unit yet the number only takes the unit; else it is converted.
    // The text then shows the formatted number.
    void switchToUnits(VeltoCore::UnitType eUnit, float fDpi);
    // The current text stepped by fDelta (with its unit when it has one).
    void incrementCurrentUiTextBy(float fDelta);
    float getMinValue() const { return myMinValue; }
    float getMaxValue() const { return myMaxValue; }
    const VeltoCore::SUnitNumber& getUnitNumber() const { return myNumber; }

    // ---- Text, caret and selection ------------------------------------------------
    bool getIsReadOnly() const;
    bool getIsProtected() const;
    // The selection becomes the whole text when it is not empty; the caret
    // stays. Answers the number of measured characters.
    int selectAll();
    int setCursorToEnd();
    void deleteSelectedText();
    void manageSelectionWhenCursorMovesLeft(int iOldCaret);
    void manageSelectionWhenCursorMovesRight(int iOldCaret);
    // The commit: numeric text parsed and shown canonical, stored to the
    // target, the linked element updated, PropertyTextChangedAction sent.
    // Nothing while the suppress-commit flag is set.
    void updateText();
    void updateLinkedElement(bool bFlag1, bool bFlag2);
    // Remeasures the text when it is marked dirty.
    void ensureMeasuredStringUpdated();
    // Recomputes the "..." form of a text too wide for the field.
    void recomputeShortenedString();
    // One '*' per code point; while the field has the focus the last code
    // point stays readable.
    void protectString(std::string& strText);
    int getCursorPos() const { return myCursorPos; }
    // Clamped to 0 ... the number of measured characters.
    void setCursorPos(int iIndex);
    int getSelectionStart() const { return mySelectionStart; }
    int getSelectionEnd() const { return mySelectionEnd; }
    // Sets [start, end); an empty or reversed range is ordered or cleared.
    void setSelection(int iStart, int iEnd);
    void clearSelection();
    bool getIsEditing() const { return myIsEditing; }
    int getNumMeasuredChars();
    SMeasuredString* getMeasuredString() const { return myMeasuredString.get(); }
    // The displayed text when shortened, and how many leading code points
    // "..." replaces (0 when not shortened).
    const std::string& getShortenedText() const { return myShortenedText; }
    int getNumDroppedChars() const { return myNumDroppedChars; }

    // ---- Pointer and scrolling ------------------------------------------------------
    // The measured index under a window point (see the source); the flag is
    // not used.
    int getCharPosFromScreenPoint(const VeltoCore::SVector2D& svPoint, bool bUnused);
    void setCursorPosFromScreenPoint(const VeltoCore::SVector2D& svPoint);
    // Scrolls a scrolling field so that the caret is in view.
    void ensureScrollToMakeCursorVisible();
    // The scroll that shows the last line at the bottom; 0 when it all fits.
    float getMaxTextScroll();
    void scrollToEnd();
    const VeltoCore::SVector2D& getTextScroll() const { return myTextScroll; }

    // ---- The related slider ---------------------------------------------------------
    // The first slider below the field (depth first, in child order); else
    // the first slider among the parent's children whose PropertyLinkTo
    // names this field; else null.
    UISliderElement* getRelatedSlider();
    using UIElement::getRelatedSlider;
    // A scrolling field sets its related slider to its vertical scroll: range
    // 0 ... getMaxTextScroll, disabled (range 0 ... 1 at 0) when everything
    // fits. A field that does not scroll leaves the slider alone (a slider
    // beside a numeric field is its value control, not a scroll bar).
    void updateLinkedSlider();
    // The vertical scroll becomes the slider's value, kept within
    // 0 ... getMaxTextScroll.
    void scrollOnSlider(UISliderElement* pSlider);
    void screenToScrolledSpace(const VeltoCore::SVector2D& svIn, VeltoCore::SVector2D& rOut) const;
    void scrolledToScreenSpace(const VeltoCore::SVector2D& svIn, VeltoCore::SVector2D& rOut) const;

protected:
    // Focused, editable, and not hidden by a selection being dragged.
    bool getIsCursorShown();
    // atof into a float without the undefined conversion of a double beyond
    // the float range: such a value becomes an infinity of its sign, which
    // the callers then refuse.
    static float parseFloatText(const char* pcsText);
    // Between measured indices and byte offsets of the real text (see the
    // header note). Both clamp to the text.
    int measuredToTextByte(int iMeasured);
    int textByteToMeasured(int iByte);
    // Replaces the text with the edit and moves the caret to the measured
    // index of the byte offset.
    void replaceTextAndPlaceCaret(const std::string& strText, int iCaretByte);
    // Inserts bytes at the caret (nothing without a caret or past the text);
    // false when nothing was inserted. What would take the text past
    // MaxTextBytes is cut from the inserted bytes (logged), never from the
    // text already there.
    bool insertAtCaret(const std::string& strBytes);
    // PropertyTextChangedAction up the parent chain, when present.
    void sendTextChangedAction();
    // The global rectangle inset by upToScreen(2) on every side.
    void getVisibleTextRect(VeltoCore::TRect2D<float>& rOut);
    // The caret or selection shift that shortening adds to an x position.
    float shortenedShiftX();
    // The caret moves and the clipboard keys of onKeyUp.
    bool handleCaretKey(int iKey, bool bShift);
    bool handleDeleteKey(int iKey);
    bool handlePaste();
    bool handleCopyOrCut(bool bCut);
    // Marks the measured string dirty and remeasures.
    void markTextDirty();

    VeltoCore::SVector2D myTextScroll;
    AnimatedValue myCursorBlink;
    VeltoCore::SUnitNumber myNumber{NoValue, VeltoCore::UnitPixels};
    float myMinValue = NoValue;
    float myMaxValue = NoValue;
    int64_t myUndoBlockId = -1;
    int myCursorPos = -1;
    bool myIsEditing = false;
    std::unique_ptr<SMeasuredString> myMeasuredString;
    int mySelectionStart = -1;
    int mySelectionEnd = -1;
    int mySelectionAnchor = -1;
    std::string myShortenedText;
    int myNumDroppedChars = 0;
    // The same head in bytes of the shortened text (masked when protected).
    int myNumDroppedBytes = 0;
    VeltoCore::SVector2D myEllipsisSize;
    VeltoCore::SVector2D myDroppedTextSize;
    // The dropped head last measured, and where its measurement stopped.
    std::string myHeadText;
    std::string myHeadFont;
    int myHeadSize = 0;
    RenderUtils::STextMeasureRun myHeadRun;
    bool mySuppressTextUpdate = false;
    // Scratch for edits, so that typing allocates as little as it can.
    std::string myEditScratch;
};

} // namespace VeltoUI
