/*
 * Runs a colour-picker panel that keeps one colour in myColor and mirrors it into several
 * displays: red, green and blue number fields as 0..255, hue as 0..360, saturation and brightness
 * as 0..100, a hex text field, a new-colour swatch, a palette, and up to five complementary
 * swatches spaced evenly round the hue circle. setChildTargetIdentifiers makes the fields target
 * the picker, so typed values arrive in onRefreshStoredValueFromUICallback. Swatch clicks and
 * palette mode changes arrive as actions in handleAction. Colour changes from these routes go
 * through setColor, which refreshes the displays and, when asked, pushes the colour into the
 * swatch named by myTargetElemId in window myTargetWindowId. acceptColorSelection hands the colour
 * to that window, and cancelColorSelection puts back myInitialColor.
 */
#include "StandardUI/UIColorPicker.h"

#include <cmath>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/TWindowManager.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "StandardUI/ColorPickerColorGetter.h"
#include "StandardUI/UIButtonElement.h"
#include "StandardUI/UIColorPalette.h"
#include "StandardUI/UIColorSwatch.h"
#include "StandardUI/UIRecentColorsPalette.h"
#include "StandardUI/UITextFieldElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"
#include "osx/ClipboardManager.h"

namespace VeltoUI
{

// Indexed by colour mode: 0..2 are the RGB rows and 3..5 the HSB rows. Each name is a row holding
// a number box and a label button, and setColor, getCurrentColorMode and updateOwnData all rely on
// this order.
const char* const g_pcsActiveModeCheckboxNames[6] = {"cpdRadioRed", "cpdRadioGreen", "cpdRadioBlue",
                                                      "cpdRadioHue", "cpdRadioSat",   "cpdRadioBri"};

// Shared by every picker. The value 3 selects the hue row when updateOwnData restores the mode,
// and a value outside 0..NoColorMode-1 restores nothing.
int UIColorPicker::theLastActiveColorMode = 3;

namespace
{
const char* const g_pcsPickerNumBox = "defNumBox";
const char* const g_pcsPickerLabel = "defLabel";
const char* const g_pcsPickerWebColor = "cpdWebColor";
const char* const g_pcsPickerTextBox = "defTextBox";
const char* const g_pcsPickerComplCount = "cpdNumComplementaryColors";
const char* const g_pcsPickerNewSwatch = "cpdNewColorSwatch";
const char* const g_pcsPickerOldSwatch = "cpdOldColorSwatch";
const char* const g_pcsPickerPalette = "cpdColorPalette";
const char* const g_pcsPickerRecent = "cpdRecentColors";
// Only five complementary swatches exist, whatever the count field says.
constexpr int g_iPickerMaxComplementary = 5;
// Painted on all five complementary swatches by refreshComplementaryEnableStatus, before
// computeComplementaryColors recolours the ones in use.
const VeltoCore::TColor<float, 1> g_colPickerDisabledSwatch(0.2f, 0.2f, 0.2f, 1.0f);

// Builds the ids of the complementary swatches, numbered from 1; for example, 3 gives
// cpdNewComplColor3.
std::string pickerComplementaryId(int iNumber)
{
    return std::string("cpdNewComplColor") + VeltoCore::StringUtils::numberToString(iNumber);
}

// True when getParentById finds an element with the given id above pSource, which tells which row
// of the panel a field belongs to.
bool pickerIsInside(UIElement* pSource, const char* pcsParentId)
{
    return pSource->getParentById(pcsParentId, true) != nullptr;
}
} // namespace

// Calls this class's own onAllocated, so the colours and the target start out reset.
UIColorPicker::UIColorPicker(UIPlane* pPlane) : UIElement(pPlane)
{
    UIColorPicker::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UIColorPicker::~UIColorPicker() = default;

UIElement* UIColorPicker::allocateSelf(UIPlane* pPlane)
{
    return new UIColorPicker(pPlane);
}

void UIColorPicker::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    // Both colours start black with full alpha, and there is no target, so updateTargetElem does
    // nothing until a window id and an element id are set.
    myColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    myInitialColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    myTargetElemId.clear();
    myTargetWindowId = -1;
}

int UIColorPicker::getElemType() const
{
    return UiElemColorPicker;
}

// Order matters. The fields are targeted first, then the displays are filled with white without
// touching any target. Last, every swatch is switched to sending an action, so its click reaches
// handleAction as uiaColorSwatchClicked instead of opening another picker.
void UIColorPicker::postInit()
{
    UIElement::postInit();
    setChildTargetIdentifiers();
    setColor(Color(1.0f, 1.0f, 1.0f, 1.0f), true, true, false);
    std::vector<std::string> vecSwatches;
    for(int i = 1; i <= g_iPickerMaxComplementary; i++)
        vecSwatches.push_back(pickerComplementaryId(i));
    vecSwatches.push_back(g_pcsPickerOldSwatch);
    vecSwatches.push_back(g_pcsPickerNewSwatch);
    for(const std::string& strId : vecSwatches)
        if(auto* pSwatch = getChildById<UIColorSwatch>(strId.c_str(), true, true))
            pSwatch->setClickMode(UIColorSwatch::ClickSendsAction);
}

// Makes each mode row's number box, the hex text box and the complementary count box send their
// edits to this picker; rows that are missing are skipped.
void UIColorPicker::setChildTargetIdentifiers()
{
    for(const char* pcsMode : g_pcsActiveModeCheckboxNames)
        if(UIElement* pBox = getChildAndSubchild(pcsMode, g_pcsPickerNumBox))
            pBox->setTargetUiElem(this);
    if(UIElement* pBox = getChildAndSubchild(g_pcsPickerWebColor, g_pcsPickerTextBox))
        pBox->setTargetUiElem(this);
    if(UIElement* pBox = getChildAndSubchild(g_pcsPickerComplCount, g_pcsPickerNumBox))
        pBox->setTargetUiElem(this);
}

// --- The colour -------------------------------------------------------------------------

void UIColorPicker::setFieldNumber(const char* pcsChild, int iValue)
{
    std::string strText = VeltoCore::StringUtils::numberToString(iValue);
    setTextForChild(pcsChild, g_pcsPickerNumBox, strText, nullptr);
}

// Reads a subchild's text as a number, or 0 when the child or subchild is missing.
float UIColorPicker::getFieldNumber(const char* pcsChild, const char* pcsSubchild)
{
    UIElement* pField = getChildAndSubchild(pcsChild, pcsSubchild);
    return pField ? pField->getTextAsNumber() : 0.0f;
}

// The two field flags let a caller skip the group the user is typing in; an RGB edit passes false
// for RGB, so the typed text is not rewritten. Fields get truncated values: red 0.5 shows 127, and
// a hue of 0.25 shows 90. The hex field, the complementary swatches, the new-colour swatch and the
// palette base are refreshed on every call, but the target is updated only when bUpdateTarget is
// set.
void UIColorPicker::setColor(const Color& rColor, bool bUpdateHsbFields, bool bUpdateRgbFields, bool bUpdateTarget)
{
    myColor = rColor;
    gFoldColorChannels(myColor);
    if(bUpdateRgbFields)
    {
        setFieldNumber(g_pcsActiveModeCheckboxNames[0], static_cast<int>(myColor.r * 255.0f));
        setFieldNumber(g_pcsActiveModeCheckboxNames[1], static_cast<int>(myColor.g * 255.0f));
        setFieldNumber(g_pcsActiveModeCheckboxNames[2], static_cast<int>(myColor.b * 255.0f));
    }
    if(bUpdateHsbFields)
    {
        float fHue = 0.0f;
        float fSaturation = 0.0f;
        float fBrightness = 0.0f;
        myColor.toHSB(fHue, fSaturation, fBrightness);
        setFieldNumber(g_pcsActiveModeCheckboxNames[3], static_cast<int>(fHue * 360.0f));
        setFieldNumber(g_pcsActiveModeCheckboxNames[4], static_cast<int>(fSaturation * 100.0f));
        setFieldNumber(g_pcsActiveModeCheckboxNames[5], static_cast<int>(fBrightness * 100.0f));
    }
    std::string strHex = myColor.toHexString(false);
    setTextForChild(g_pcsPickerWebColor, g_pcsPickerTextBox, strHex, nullptr);
    computeComplementaryColors();
    if(auto* pSwatch = getChildById<UIColorSwatch>(g_pcsPickerNewSwatch, true, true))
        pSwatch->setColor(myColor);
    if(auto* pPalette = getChildById<UIColorPalette>(g_pcsPickerPalette, true, true))
        pPalette->setBaseColor(myColor);
    if(bUpdateTarget)
        updateTargetElem(myColor);
}

// Looks up the target window and its plane on each call, so a closed window or an unset id leaves
// nothing to do. Only a UIColorSwatch target is updated, and it receives the colour as a user
// change.
void UIColorPicker::updateTargetElem(const Color& rColor)
{
    Window* pWindow = TWindowManager<Window>::getInstance()->getWindowById(myTargetWindowId);
    UIPlane* pPlane = pWindow ? pWindow->getUIPlane() : nullptr;
    if(!pPlane || myTargetElemId.empty())
        return;
    if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pPlane->getElementByIdInternal(myTargetElemId.c_str(), true, false)))
        pSwatch->changeColorFromUI(rColor, true);
}

// Puts myInitialColor back on the target swatch; the picker's own displays keep the current
// colour.
void UIColorPicker::cancelColorSelection()
{
    updateTargetElem(myInitialColor);
}

// Returns false and logs a warning when the window that asked has gone; otherwise the window
// receives myColor and the call returns true.
bool UIColorPicker::acceptColorSelection()
{
    Window* pAsking = TWindowManager<Window>::getInstance()->getWindowById(myTargetWindowId);
    if(!pAsking)
    {
        // The swatch went with its window: nobody is left to hear the colour.
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning,
                               "Color picker '%s': the window %lld that asked for a colour (for '%s') is closed; the colour %s is dropped.",
                               getId(), myTargetWindowId, myTargetElemId.c_str(), myColor.toHexString(false).c_str());
        return false;
    }
    pAsking->onAcceptNewColorFromPicker(myColor);
    return true;
}

// Both overloads forward to the recent-colours palette child, if there is one.
void UIColorPicker::setRecentColors(const IndexedColorSet* pColors)
{
    if(auto* pRecent = getChildById<UIRecentColorsPalette>(g_pcsPickerRecent, true, true))
        pRecent->setRecentColors(pColors);
}

void UIColorPicker::setRecentColors(const SColorList* pList)
{
    if(auto* pRecent = getChildById<UIRecentColorsPalette>(g_pcsPickerRecent, true, true))
        pRecent->setRecentColors(pList);
}

// --- Complementary colours --------------------------------------------------------------

int UIColorPicker::getNumComplementaryColors()
{
    // Returns 0 for a non-finite or empty field. Other values are truncated but not capped, so 7.8
    // gives 7 even though only five swatches exist.
    float fCount = getNumericValueForChild(g_pcsPickerComplCount, g_pcsPickerNumBox, VeltoCore::UnitNone);
    if(!std::isfinite(fCount) || fCount == UITextFieldElement::NoValue)
        return 0;
    return static_cast<int>(fCount);
}

void UIColorPicker::setNumComplementaryColors(int iCount)
{
    setFieldNumber(g_pcsPickerComplCount, iCount);
    refreshComplementaryEnableStatus();
}

// Anything below 1 gives 0, and so does NaN, because the comparison fails for it. Other values are
// truncated, so 3.9 gives 3.
int UIColorPicker::getComplementaryCountFromField()
{
    float fCount = getFieldNumber(g_pcsPickerComplCount, g_pcsPickerNumBox);
    if(!(fCount >= 1.0f) || !std::isfinite(fCount))
        return 0;
    // Beyond any count the swatches could show; keeps the step finite.
    return fCount > 1e6f ? 1000000 : static_cast<int>(fCount);
}

void UIColorPicker::computeComplementaryColors()
{
    int iCount = getComplementaryCountFromField();
    if(iCount < 1)
        return;
    float fHue = 0.0f;
    float fSaturation = 0.0f;
    float fBrightness = 0.0f;
    myColor.toHSB(fHue, fSaturation, fBrightness);
    // Hues are spread evenly. A count of 2 gives a step of 1/3, so from hue 0.9 the swatches get
    // 0.233 and 0.567 after wrapping. Counts above five still set the step, but only five swatches
    // are coloured.
    float fStep = 1.0f / static_cast<float>(iCount + 1);
    float fCurrent = fHue;
    for(int k = 1; k <= iCount && k <= g_iPickerMaxComplementary; k++)
    {
        fCurrent += fStep;
        // Keeps the hue in 0..1 by dropping the whole part.
        fCurrent -= std::floor(fCurrent);
        if(auto* pSwatch = getChildById<UIColorSwatch>(pickerComplementaryId(k).c_str(), true, true))
            pSwatch->setColor(Color::fromHSB(fCurrent, fSaturation, fBrightness));
    }
}

// Enables the first count swatches and greys all five. Callers follow with
// computeComplementaryColors, so the enabled swatches get their colours back.
void UIColorPicker::refreshComplementaryEnableStatus()
{
    int iCount = getComplementaryCountFromField();
    for(int i = 0; i < g_iPickerMaxComplementary; i++)
        if(auto* pSwatch = getChildById<UIColorSwatch>(pickerComplementaryId(i + 1).c_str(), true, true))
        {
            pSwatch->setIsEnabled(i < iCount);
            pSwatch->setColor(g_colPickerDisabledSwatch);
        }
}

// --- Modes ------------------------------------------------------------------------------

int UIColorPicker::getCurrentColorMode()
{
    // The first row whose label button is pushed wins; NoColorMode means none is pushed.
    for(int i = 0; i < NoColorMode; i++)
        if(auto* pButton = getChildAndSubchild<UIButtonElement>(g_pcsActiveModeCheckboxNames[i], g_pcsPickerLabel))
            if(pButton->getIsPushed())
                return i;
    return NoColorMode;
}

// --- Fields and actions -----------------------------------------------------------------

void UIColorPicker::onRefreshStoredValueFromUICallback(UIElement* pSource, bool /*bFlag*/)
{
    // Only text fields carry values the picker reads.
    if(!dynamic_cast<UITextFieldElement*>(pSource))
        return;
    // Each branch rebuilds the colour from its whole group of fields, so editing one field keeps
    // the other two fields of its group.
    if(pickerIsInside(pSource, "cpdRadioHue") || pickerIsInside(pSource, "cpdRadioSat") || pickerIsInside(pSource, "cpdRadioBri"))
    {
        // Converts the fields back to 0..1: a hue of 180 gives 0.5, and a saturation of 40 gives
        // 0.4.
        float fHue = getFieldNumber("cpdRadioHue", g_pcsPickerNumBox) / 360.0f;
        float fSaturation = getFieldNumber("cpdRadioSat", g_pcsPickerNumBox) / 100.0f;
        float fBrightness = getFieldNumber("cpdRadioBri", g_pcsPickerNumBox) / 100.0f;
        // A hue of exactly 360 degrees wraps to 0.
        setColor(Color::fromHSB(fHue, fSaturation, fBrightness), false, true, true);
    }
    else if(pickerIsInside(pSource, "cpdRadioRed") || pickerIsInside(pSource, "cpdRadioGreen") || pickerIsInside(pSource, "cpdRadioBlue"))
    {
        // Typed bytes become channels, so 255 gives 1.0, and alpha is fixed at 1. The HSB fields
        // and the hex text are redone, but the RGB text is left as typed.
        Color colTyped(getFieldNumber("cpdRadioRed", g_pcsPickerNumBox) / 255.0f, getFieldNumber("cpdRadioGreen", g_pcsPickerNumBox) / 255.0f,
                       getFieldNumber("cpdRadioBlue", g_pcsPickerNumBox) / 255.0f, 1.0f);
        setColor(colTyped, true, false, true);
    }
    else if(pickerIsInside(pSource, g_pcsPickerWebColor))
    {
        std::string strText;
        pSource->getTextAsString(strText, nullptr);
        // Starts from the current colour, so a failed parse leaves it untouched.
        Color colParsed = myColor;
        if(colParsed.setFromHexString(strText))
            setColor(colParsed, true, true, true);
        else
        {
            // Not a colour: the field shows the current one again.
            std::string strHex = myColor.toHexString(false);
            setTextForChild(g_pcsPickerWebColor, g_pcsPickerTextBox, strHex, nullptr);
        }
    }
    else if(pickerIsInside(pSource, g_pcsPickerComplCount))
    {
        // Greys and enables the swatches first, then recolours the enabled ones.
        refreshComplementaryEnableStatus();
        computeComplementaryColors();
    }
}

// Returns true only for uiaColorChanged; every other action returns false, whether it was handled
// or not.
bool UIColorPicker::handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* /*pData*/)
{
    if(strAction == "uiaColorChanged")
    {
        // Black is used when there is no source.
        Color colChanged(0.0f, 0.0f, 0.0f, 1.0f);
        if(pSource)
            pSource->getAsColor(PropertyActionValue3, colChanged);
        setColor(colChanged, true, true, true);
        return true;
    }
    if(strAction == "uiaChangeColorModel")
    {
        // The palette mode comes from the source's action value, or is an empty string when there
        // is none. The pushed row is then remembered for every picker.
        if(auto* pPalette = getChildById<UIColorPalette>(g_pcsPickerPalette, true, true))
            pPalette->changeModeTo(pSource && pSource->doesPropertyExist(PropertyActionValue) ? pSource->getStringProp(PropertyActionValue) : "");
        theLastActiveColorMode = getCurrentColorMode();
        return false;
    }
    if(strAction == "uiaColorSwatchClicked")
    {
        // Takes the colour from a clicked swatch or from the recent-colours palette; any other
        // source gives black.
        Color colClicked(0.0f, 0.0f, 0.0f, 1.0f);
        if(auto* pSwatch = dynamic_cast<UIColorSwatch*>(pSource))
            colClicked = pSwatch->getColor();
        else if(auto* pRecent = dynamic_cast<UIRecentColorsPalette*>(pSource))
            colClicked = pRecent->getClickedColor();
        setColor(colClicked, true, true, true);
        return false;
    }
    // Copies the same hex text the web-colour field shows.
    if(strAction == "uiaCopyHexColorToClipboard")
        ClipboardManager::setClipboardText(myColor.toHexString(false).c_str());
    return false;
}

void UIColorPicker::updateOwnData(SUpdateInfo& /*rInfo*/)
{
    // The fields' identifiers name the picker's window, which may not have
    // been registered yet when the tree was set up.
    setChildTargetIdentifiers();
    // Greys and then recolours the complementary swatches, as after a count edit.
    refreshComplementaryEnableStatus();
    computeComplementaryColors();
    // Out-of-range modes, NoColorMode included, restore nothing. Otherwise the remembered row's
    // label is clicked as if by the user.
    if(theLastActiveColorMode < 0 || theLastActiveColorMode >= NoColorMode)
        return;
    if(auto* pButton = getChildAndSubchild<UIButtonElement>(g_pcsActiveModeCheckboxNames[theLastActiveColorMode], g_pcsPickerLabel))
        pButton->simulateClick(false);
}

} // namespace VeltoUI
