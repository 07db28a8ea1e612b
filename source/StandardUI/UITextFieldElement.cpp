// The text field's life, its text and numbers, focus and the commit. Typing,
// keys and the pointer are in UITextFieldElementInput.cpp; drawing,
// masking, shortening and scrolling in UITextFieldElementDraw.cpp.
//
// Sections: life; text; numbers; focus and commit; indices.

#include "StandardUI/UITextFieldElement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Animation/AnimOverActionType.h"
#include "App/Application.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Text/OpenGLStringMeasurer.h"
#include "Text/SMeasuredString.h"
#include "Text/Utf8Text.h"
#include "UI/IGenericIdentifier.h"
#include "UI/UIPlane.h"
#include "Undo/UndoManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// The caret blink: from the minimum opacity to 1 and back, this long each
// way.
constexpr float g_fTextFieldBlinkSeconds = 0.45f;

// Returns the field's parent window, which may be null; every caller here supplies a default when
// it is.
Window* textFieldWindow(const UITextFieldElement* pField)
{
    return pField->getParentWindow();
}
} // namespace

// --- Life ------------------------------------------------------------------------------

UITextFieldElement::UITextFieldElement() = default;

UITextFieldElement::UITextFieldElement(UIPlane* pPlane) : UIElement(pPlane)
{
    // The qualified call resets the field's state while the object is being constructed.
    UITextFieldElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UITextFieldElement::~UITextFieldElement() = default;

UIElement* UITextFieldElement::allocateSelf(UIPlane* pPlane)
{
    return new UITextFieldElement(pPlane);
}

OpenGLStringMeasurer* UITextFieldElement::getSharedMeasurer()
{
    // It holds no data: one instance serves every field for the program's
    // life.
    static OpenGLStringMeasurer theMeasurer;
    return &theMeasurer;
}

void UITextFieldElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    // Resets every editing, selection and shortening field to its idle value; -1 means no cursor,
    // no selection or no open undo block. The number starts as NoValue, in the window's display
    // units, or in pixels when there is no window.
    UIElement::onAllocated(pOwner);
    myTextScroll = VeltoCore::SVector2D(0.0f, 0.0f);
    myCursorBlink.setNonAnimValue(0.0f);
    Window* pWindow = textFieldWindow(this);
    myNumber = VeltoCore::SUnitNumber(NoValue, pWindow ? pWindow->getDisplayUnits() : VeltoCore::UnitPixels);
    myMinValue = NoValue;
    myMaxValue = NoValue;
    myUndoBlockId = -1;
    myCursorPos = -1;
    myIsEditing = false;
    mySelectionStart = -1;
    mySelectionEnd = -1;
    mySelectionAnchor = -1;
    myShortenedText.clear();
    myNumDroppedChars = 0;
    myNumDroppedBytes = 0;
    myEllipsisSize = VeltoCore::SVector2D(0.0f, 0.0f);
    myDroppedTextSize = VeltoCore::SVector2D(0.0f, 0.0f);
    mySuppressTextUpdate = false;
}

void UITextFieldElement::onDeallocated()
{
    // The measured string is released before the base teardown runs.
    myMeasuredString.reset();
    UIElement::onDeallocated();
}

void UITextFieldElement::postInit()
{
    // The measured string is created before the base init runs. For a numeric field the code then
    // reads the optional bounds, parses the initial text with a plain float parse as fallback when
    // the unit parse fails, clamps the value and replaces a non-finite one by 0.
    myMeasuredString = std::make_unique<SMeasuredString>(getDrawingCache(), getSharedMeasurer());
    UIElement::postInit();
    if(getIsNumeric())
    {
        auto readBound = [&](int iPropertyId) {
            // A missing bound stays NoValue, which clampNumericToBounds skips.
            if(!doesPropertyExist(iPropertyId))
                return NoValue;
            std::string strBound;
            return readNumberWithVariables(iPropertyId, strBound);
        };
        myMinValue = readBound(PropertyMin);
        myMaxValue = readBound(PropertyMax);
        if(doesPropertyExist(PropertyText))
        {
            std::string strText;
            getTextAsString(strText, nullptr);
            myNumber.myValue = 0.0f;
            if(!myNumber.setFromString(strText.c_str()))
                myNumber.myValue = parseFloatText(strText.c_str());
        }
        else
            myNumber.myValue = 0.0f;
        clampNumericToBounds();
        if(!std::isfinite(myNumber.myValue))
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                   "UITextFieldElement '%s': PropertyText is not a finite number; the value starts at 0.", getId());
            myNumber.myValue = 0.0f;
        }
    }
    recomputeShortenedString();
}

void UITextFieldElement::onTimerTick(int64_t iTick)
{
    UIElement::onTimerTick(iTick);
}

int UITextFieldElement::getElemType() const
{
    return UiElemTextField;
}

// --- Text ------------------------------------------------------------------------------

void UITextFieldElement::setText(const char* pcsText)
{
    // A null text counts as empty.
    const char* pcsSafe = pcsText ? pcsText : "";
    std::string strCut;
    // Text longer than MaxTextBytes is cut at a UTF-8 boundary at or before the limit, so no code
    // point is split.
    if(const size_t iLength = std::strlen(pcsSafe); iLength > MaxTextBytes)
    {
        strCut.assign(pcsSafe, Utf8Text::boundaryAtOrBefore(std::string_view(pcsSafe, iLength), MaxTextBytes));
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "UITextFieldElement '%s': a text of %zu bytes is cut to its first %zu (a field holds at most %zu).",
                               getId(), iLength, strCut.size(), MaxTextBytes);
        pcsSafe = strCut.c_str();
    }
    // Non-numeric fields, and fields being edited, store the text as given. Otherwise the text is
    // stored only when it is a number or a number with a unit; anything else keeps both the old
    // text and the old value.
    if(!getIsNumeric() || myIsEditing)
        UIElement::setText(pcsSafe);
    else
    {
        VeltoCore::SUnitNumber parsed(0.0f, VeltoCore::UnitNone);
        parsed.setFromString(pcsSafe);
        bool bIsNumber = VeltoCore::StringUtils::isANumber(pcsSafe, true);
        if(bIsNumber || parsed.myUnit != VeltoCore::UnitNone)
        {
            const VeltoCore::SUnitNumber previous = myNumber;
            // With display units on, the unit parse is tried first and a plain float parse is the
            // fallback.
            if(getBoolProp(PropertyUioDisplayUnits))
            {
                if(!myNumber.setFromString(pcsSafe))
                    myNumber.myValue = parseFloatText(pcsSafe);
            }
            else if(parsed.myUnit == VeltoCore::UnitNone)
                myNumber.myValue = parseFloatText(pcsSafe);
            else
            {
                UIElement* pLinked = getLinkedToElement();
                // The parsed unit replaces the field's value and unit when the linked element
                // accepts the unit change or the field has no unit yet. Otherwise the value is
                // converted into the field's own unit at the window's DPI, and the field keeps its
                // unit.
                if((pLinked && pLinked->onUnitsChanging(parsed.myUnit)) || myNumber.myUnit == VeltoCore::UnitNone)
                    myNumber = parsed;
                else
                {
                    Window* pWindow = textFieldWindow(this);
                    parsed.convertTo(myNumber.myUnit, NoValue, pWindow ? pWindow->getCurrentDpi() : VeltoCore::SUnitNumber::DefaultDpi);
                    myNumber.myValue = parsed.myValue;
                }
            }
            clampNumericToBounds();
            // "1e309" or "-1e39" parse to an infinity that no bound caught:
            // committing it would hand the linked element a value it cannot
            // draw or store, so the field keeps what it had.
            if(!std::isfinite(myNumber.myValue))
            {
                VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                                       "UITextFieldElement '%s': \"%.64s\" is not a finite number; the value stays %g.", getId(), pcsSafe,
                                       static_cast<double>(previous.myValue));
                myNumber = previous;
            }
            else
                UIElement::setText(pcsSafe);
        }
    }
    // Runs after every call, rejected text included: the text is remeasured, and the shortened
    // display and the linked slider are redone.
    markTextDirty();
    recomputeShortenedString();
    updateLinkedSlider();
}

void UITextFieldElement::markTextDirty()
{
    // Has no effect before postInit creates the measured string. The text is copied at once;
    // measuring waits until the next use.
    if(!myMeasuredString)
        return;
    myMeasuredString->myIsDirty = true;
    ensureMeasuredStringUpdated();
}

void UITextFieldElement::ensureMeasuredStringUpdated()
{
    // Copies font and text only when dirty. A protected field's text is masked by protectString
    // first, so measurement always sees the masked text.
    if(!myMeasuredString || !myMeasuredString->myIsDirty)
        return;
    myMeasuredString->myFont = getFontForMeasuredString();
    std::string strText;
    getTextAsString(strText, nullptr);
    if(getIsProtected())
        protectString(strText);
    myMeasuredString->myText = std::move(strText);
    // Still dirty: the measured string measures on its next use.
}

int UITextFieldElement::getNumMeasuredChars()
{
    // Counts the measured characters of the text as shown, which is the masked text when the field
    // is protected; 0 before postInit.
    if(!myMeasuredString)
        return 0;
    ensureMeasuredStringUpdated();
    return static_cast<int>(myMeasuredString->getCharInfos().size());
}

bool UITextFieldElement::getIsReadOnly() const
{
    return getBoolProp(PropertyIsReadOnly);
}

bool UITextFieldElement::getIsProtected() const
{
    return getBoolProp(PropertyTextIsProtected);
}

bool UITextFieldElement::canAccept(int iKey)
{
    // Only keys below SpecialKeyBase are accepted, which keeps special keys out of the text.
    return iKey < SpecialKeyBase;
}

// Default no-op hook, run after typing changes the text.
void UITextFieldElement::onTextContentsChangedByTyping()
{
}

// Default no-op hook, run after typing moves the cursor.
void UITextFieldElement::onCursorPosChangedByTyping()
{
}

float UITextFieldElement::getMinCursorOpacity()
{
    // The lowest caret opacity of the blink that onGainedFocus starts.
    return 0.45f;
}

bool UITextFieldElement::getAllowTextShortening() const
{
    return true;
}

bool UITextFieldElement::getAllowTextScrolling() const
{
    return false;
}

bool UITextFieldElement::getAllowTextCutting()
{
    return true;
}

const char* UITextFieldElement::getFontForMeasuredString()
{
    // A font name set on the field wins over PropertyFont; an empty name falls back to the
    // property.
    if(*myFontName)
        return myFontName;
    return getStringProp(PropertyFont);
}

// --- Numbers ---------------------------------------------------------------------------

float UITextFieldElement::parseFloatText(const char* pcsText)
{
    // atof parses as a double, and values beyond float range become a signed infinity rather than
    // an out-of-range cast, so callers can catch them with isfinite. "5e38" gives +infinity, while
    // "3.5" gives 3.5.
    const double dValue = std::atof(pcsText);
    if(dValue > static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if(dValue < -static_cast<double>(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(dValue);
}

bool UITextFieldElement::getIsNumeric() const
{
    if(!doesPropertyExist(PropertyTextFormat))
        return false;
    const char* pcsFormat = getStringProp(PropertyTextFormat);
    // The field is numeric when the format contains d, f or g anywhere; a format such as "%s"
    // makes a text field.
    return std::strpbrk(pcsFormat, "dfg") != nullptr;
}

void UITextFieldElement::clampNumericToBounds()
{
    if(!getIsNumeric())
        return;
    // Each bound applies only when set. The minimum is applied first, so with the minimum above
    // the maximum the maximum wins.
    if(myMinValue != NoValue && myMinValue > myNumber.myValue)
        myNumber.myValue = myMinValue;
    if(myMaxValue != NoValue && myMaxValue < myNumber.myValue)
        myNumber.myValue = myMaxValue;
}

void UITextFieldElement::updateNumericValue(float fValue)
{
    // Sets the value without clamping it or reformatting the text.
    myNumber.myValue = fValue;
}

void UITextFieldElement::switchToUnits(VeltoCore::UnitType eUnit, float fDpi)
{
    // A unitless number just adopts the unit; otherwise the value is converted at fDpi. The
    // reformatted text goes through setText, which parses and clamps it again.
    if(myNumber.myUnit == VeltoCore::UnitNone)
        myNumber.myUnit = eUnit;
    else
        myNumber.convertTo(eUnit, NoValue, fDpi);
    std::string strText;
    formatNumber(myNumber, getBoolProp(PropertyUioDisplayUnits), strText);
    setText(strText.c_str());
}

float UITextFieldElement::getNumericValue(VeltoCore::UnitType eUnits, float fDpi)
{
    // UnitNone returns the stored value as is. A DPI of NoValue means the window's DPI, or the
    // default DPI without a window.
    if(eUnits == VeltoCore::UnitNone)
        return myNumber.myValue;
    if(fDpi == NoValue)
    {
        Window* pWindow = textFieldWindow(this);
        fDpi = pWindow ? pWindow->getCurrentDpi() : VeltoCore::SUnitNumber::DefaultDpi;
    }
    return myNumber.getConvertedValue(eUnits, NoValue, fDpi);
}

void UITextFieldElement::setNumericValue(float fValue, VeltoCore::UnitType eUnits, bool bFlag)
{
    // Stores value and unit, then reformats through changeValueTo with no source, passing bFlag as
    // its refresh flag.
    myNumber.set(fValue, eUnits);
    changeValueTo(fValue, nullptr, false, bFlag);
}

void UITextFieldElement::changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag)
{
    // The field is not reformatted while it is pushing its own value to its linked element, or
    // while the number has no value yet; the base change runs in every case.
    if(!myIsChangingValue && myNumber.myValue != NoValue)
    {
        myNumber.myValue = fValue;
        clampNumericToBounds();
        std::string strText;
        formatNumber(myNumber, getBoolProp(PropertyUioDisplayUnits), strText);
        setText(strText.c_str());
    }
    UIElement::changeValueTo(fValue, pSource, bFlag, bRefreshFlag);
}

void UITextFieldElement::incrementCurrentUiTextBy(float fDelta)
{
    // Adds fDelta to the number in the text. Empty text and plain numbers give unitless results,
    // so empty text plus 2 gives 2. A number with a unit keeps that unit. The result is always
    // formatted with its unit shown.
    std::string strText;
    getTextAsString(strText, nullptr);
    VeltoCore::SUnitNumber parsed(0.0f, VeltoCore::UnitNone);
    bool bParsed = parsed.setFromString(strText.c_str());
    VeltoCore::SUnitNumber result;
    if(strText.empty() || VeltoCore::StringUtils::isANumber(strText.c_str(), true))
        result = VeltoCore::SUnitNumber(parseFloatText(strText.c_str()) + fDelta, VeltoCore::UnitNone);
    else if(bParsed && parsed.myUnit != VeltoCore::UnitNone)
        result = VeltoCore::SUnitNumber(parsed.myValue + fDelta, parsed.myUnit);
    else
        // Neither a number nor a number with a unit: the text stays.
        return;
    std::string strOut;
    formatNumber(result, true, strOut);
    setText(strOut.c_str());
}

// --- Focus and commit ---------------------------------------------------------------------

void UITextFieldElement::onGainedFocus()
{
    // Starts the caret blink ping-ponging between the minimum opacity and 1. Opens an undo block
    // for the field's own change when the undo manager accepts one, and puts the cursor at the end
    // of the text when none is set. myIsEditing then makes setText store text exactly as typed.
    UIElement::onGainedFocus();
    myCursorBlink.setAnimation(getMinCursorOpacity(), 1.0f, g_fTextFieldBlinkSeconds, ClockUi, aoaPingPong, nullptr, 0.0f);
    Window* pWindow = textFieldWindow(this);
    myUndoBlockId = -1;
    if(UndoManager::canAcceptNewUndoNow(nullptr, pWindow))
        myUndoBlockId = addUndoItemForSelfChange();
    // A protected field shows its last code point only while focused.
    if(getIsProtected())
    {
        markTextDirty();
        recomputeShortenedString();
    }
    if(myCursorPos < 0)
        myCursorPos = getNumMeasuredChars();
    myIsEditing = true;
}

void UITextFieldElement::onLostFocus(bool bFlag)
{
    // Reverses the focus setup in order: the caret is hidden, the cursor removed, the undo block
    // closed and editing ended, so updateText below parses a numeric text again. The lost-focus
    // action goes up the parent chain, and to the plane only when nothing in the chain handled it.
    // The selection is cleared last.
    UIElement::onLostFocus(bFlag);
    myCursorBlink.setNonAnimValue(0.0f);
    myCursorPos = -1;
    if(myUndoBlockId >= 0)
    {
        UndoManager::endUndoBlockInCurrentManager(myUndoBlockId, textFieldWindow(this), nullptr, nullptr);
        myUndoBlockId = -1;
    }
    myIsEditing = false;
    if(getIsProtected())
    {
        markTextDirty();
        recomputeShortenedString();
    }
    updateText();
    if(doesPropertyExist(PropertyLostFocusAction))
    {
        std::string strAction = getStringProp(PropertyLostFocusAction);
        if(!handleActionUpParentChain(strAction, false, nullptr))
            if(UIPlane* pPlane = getUIPlane())
                pPlane->processAction(this, strAction, getGenericDataSource(), PropertyLostFocusActionValue, VeltoCore::PropertyNone,
                                      VeltoCore::PropertyNone, MouseButtonLeft);
    }
    clearSelection();
}

void UITextFieldElement::updateText()
{
    // Commits the text: a numeric field reparses it through setText and, once it has a value,
    // rewrites it in the field's format. Then the target element, the linked element and the
    // text-changed action are updated. mySuppressTextUpdate skips everything.
    if(mySuppressTextUpdate)
        return;
    // An expression's source is not a number: parsing it would replace the
    // expression by its result.
    if(getIsNumeric() && !getHoldsExpression())
    {
        std::string strText;
        getTextAsString(strText, nullptr);
        setText(strText.c_str());
        // NoValue means no number was ever set, and the text then stays as parsed.
        if(myNumber.myValue != NoValue)
        {
            formatNumber(myNumber, getBoolProp(PropertyUioDisplayUnits), strText);
            setText(strText.c_str());
        }
    }
    handleTargetElementUpdate(false, true);
    updateLinkedElement(true, false);
    sendTextChangedAction();
}

void UITextFieldElement::updateLinkedElement(bool bFlag1, bool bFlag2)
{
    if(!getIsNumeric())
        return;
    UIElement* pLinked = getLinkedToElement();
    if(!pLinked)
        return;
    // While the linked element changes, myIsChangingValue is set, so a value it sends back through
    // changeValueTo does not reformat this field. The earlier flag is restored afterwards so that
    // nested calls keep theirs.
    bool bSaved = myIsChangingValue;
    myIsChangingValue = true;
    pLinked->changeValueTo(getNumericValue(VeltoCore::UnitNone, NoValue), this, bFlag1, bFlag2);
    myIsChangingValue = bSaved;
}

void UITextFieldElement::sendTextChangedAction()
{
    if(!doesPropertyExist(PropertyTextChangedAction))
        return;
    std::string strAction = getStringProp(PropertyTextChangedAction);
    handleActionUpParentChain(strAction, false, nullptr);
}

void UITextFieldElement::updateOwnData(SUpdateInfo& rInfo)
{
    UIElement::updateOwnData(rInfo);
    // A valid target refreshes the field from its stored value before the shortened text and the
    // slider are recomputed.
    if(getHaveValidTargetElement())
        getTargetIdentifier()->refreshUIFromStoredValue(this);
    recomputeShortenedString();
    updateLinkedSlider();
}

void UITextFieldElement::onSizeChanged()
{
    UIElement::onSizeChanged();
    // A new size invalidates the measurement before the shortened text is recomputed.
    if(myMeasuredString)
        myMeasuredString->myIsDirty = true;
    recomputeShortenedString();
}

// --- Indices ------------------------------------------------------------------------------

int UITextFieldElement::measuredToTextByte(int iMeasured)
{
    // Maps an index in the measured text to a byte offset in the real text. The raw offset is
    // clamped to the measured text and, when the field is unprotected, to the real text's length.
    std::string rText;
    getTextAsString(rText, nullptr);
    // A missing measured string or an index of zero or below gives offset 0.
    if(!myMeasuredString || iMeasured <= 0)
        return 0;
    ensureMeasuredStringUpdated();
    int iByte = myMeasuredString->adjustCursorIndexToRaw(iMeasured);
    const std::string& rMeasured = myMeasuredString->myText;
    iByte = std::clamp(iByte, 0, static_cast<int>(rMeasured.size()));
    if(!getIsProtected())
        return std::min(iByte, static_cast<int>(rText.size()));
    // The masked text has one '*' per code point: count code points there
    // and walk as many in the real text.
    size_t iCodePoints = Utf8Text::countCodePoints(std::string_view(rMeasured).substr(0, static_cast<size_t>(iByte)));
    // Example: two masked code points over the real text "aéb" walk 1 + 2 bytes, giving byte 3.
    size_t iPos = 0;
    for(size_t i = 0; i < iCodePoints && iPos < rText.size(); i++)
        iPos += Utf8Text::sequenceLength(rText, iPos);
    return static_cast<int>(iPos);
}

int UITextFieldElement::textByteToMeasured(int iByte)
{
    // The inverse mapping. The byte offset is clamped to the text; for a protected field it
    // becomes the same number of code points in the masked text before adjustCursorIndexFromRaw
    // converts it.
    if(!myMeasuredString)
        return 0;
    ensureMeasuredStringUpdated();
    std::string strText;
    getTextAsString(strText, nullptr);
    iByte = std::clamp(iByte, 0, static_cast<int>(strText.size()));
    int iRaw = iByte;
    if(getIsProtected())
    {
        // Example: byte 3 of "aéb" covers 2 code points, so the raw index is the end of the mask's
        // second code point.
        size_t iCodePoints = Utf8Text::countCodePoints(std::string_view(strText).substr(0, static_cast<size_t>(iByte)));
        const std::string& rMeasured = myMeasuredString->myText;
        size_t iPos = 0;
        for(size_t i = 0; i < iCodePoints && iPos < rMeasured.size(); i++)
            iPos += Utf8Text::sequenceLength(rMeasured, iPos);
        iRaw = static_cast<int>(iPos);
    }
    return myMeasuredString->adjustCursorIndexFromRaw(iRaw);
}

} // namespace VeltoUI
