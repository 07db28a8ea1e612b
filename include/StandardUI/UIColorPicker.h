#pragma once
// The panel of the colour-picker window (element type "colorPicker", id
// "colorPickerDialog" in the "ResourceColorPicker" collection). It edits
// the colour of one colour swatch in another window, the target, and
// updates that swatch live while the user edits.
//
// The panel is data: the picker finds its parts among its descendants by
// fixed ids and keeps them in step with one current colour:
// - "cpdRadioRed", "cpdRadioGreen", "cpdRadioBlue" (0..255), "cpdRadioHue"
//   (0..360), "cpdRadioSat", "cpdRadioBri" (0..100): each a number field
//   "defNumBox" and a radio button "defLabel" that picks the palette's mode;
// - "cpdWebColor"/"defTextBox": the colour as "#RRGGBB";
// - "cpdNumComplementaryColors"/"defNumBox": how many of the swatches
//   "cpdNewComplColor1" to "cpdNewComplColor5" show complementary colours
//   (hues spread evenly around the wheel from the current one);
// - "cpdOldColorSwatch", "cpdNewColorSwatch", "cpdColorPalette" (a colour
//   palette), "cpdRecentColors" (a recent-colours palette).
// A missing part is skipped. The fields name the picker as their target,
// so a committed field arrives in onRefreshStoredValueFromUICallback; the
// swatches, palettes and buttons send actions up to handleAction.
//
// Channels outside 0..1 fold to their fractional part (1.25 gives 0.25,
// 2 gives 0, 1 stays 1); alpha is clamped to 0..1. A hex text that does not
// parse leaves the colour and shows the current hex again.
//
// Accepting and cancelling are the plane's built-in actions
// "acceptNewColorFromPicker" (the asking window's onAcceptNewColorFromPicker
// hears the colour) and "cancelColorPicker" (the target gets the initial
// colour back); both close the picker's window. The colour mode last chosen
// in any picker is remembered for the next one.

#include <string>

#include "StandardUI/SIndexedColor.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

struct SColorList;

// The six mode children of a picker, in mode order (0 red ... 5
// brightness).
extern const char* const g_pcsActiveModeCheckboxNames[6];

class UIColorPicker : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIColorPicker)
    // No mode is chosen.
    static constexpr int NoColorMode = 6;
    // The mode last chosen in any picker of the process; 3 (hue) at first.
    static int theLastActiveColorMode;

    UIColorPicker() = default;
    explicit UIColorPicker(UIPlane* pPlane);
    ~UIColorPicker() override;

    // The constructor the allocator registers for "colorPicker".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Targets the fields, starts white and sets the swatches' click modes.
    void postInit() override;
    int getElemType() const override;
    bool handleAction(std::string& strAction, UIElement* pSource, VeltoCore::IBaseObject* pData) override;
    void onRefreshStoredValueFromUICallback(UIElement* pSource, bool bFlag) override;
    // Complementary colours, and the last chosen mode clicked again.
    void updateOwnData(SUpdateInfo& rInfo) override;

    // Makes the colour current (channels folded) and refreshes the panel:
    // the RGB and HSB fields as asked, always the hex text, the
    // complementary and new-colour swatches and the palette; with
    // bUpdateTarget the target swatch follows.
    void setColor(const Color& rColor, bool bUpdateHsbFields, bool bUpdateRgbFields, bool bUpdateTarget);
    const Color& getColor() const { return myColor; }
    // The target swatch gets the initial colour back.
    void cancelColorSelection();
    // The asking window's onAcceptNewColorFromPicker hears the current
    // colour. False, with a log line, when that window is closed.
    bool acceptColorSelection();
    // changeColorFromUI(colour, true) on the target swatch; nothing when its
    // window or the swatch is gone.
    void updateTargetElem(const Color& rColor);
    void setRecentColors(const IndexedColorSet* pColors);
    void setRecentColors(const SColorList* pList);
    // The number field's value, truncated.
    int getNumComplementaryColors();
    void setNumComplementaryColors(int iCount);
    // The first mode whose radio button is pushed, else NoColorMode.
    int getCurrentColorMode();
    void computeComplementaryColors();
    void refreshComplementaryEnableStatus();
    void setChildTargetIdentifiers();

    // What the plane's showColorPicker sets.
    void setInitialColor(const Color& rColor) { myInitialColor = rColor; }
    const Color& getInitialColor() const { return myInitialColor; }
    void setTarget(const char* pcsElemId, long long iWindowId)
    {
        myTargetElemId = pcsElemId ? pcsElemId : "";
        myTargetWindowId = iWindowId;
    }
    const std::string& getTargetElemId() const { return myTargetElemId; }
    long long getTargetWindowId() const { return myTargetWindowId; }

private:
    void setFieldNumber(const char* pcsChild, int iValue);
    float getFieldNumber(const char* pcsChild, const char* pcsSubchild);
    // The complementary count for the loops: the field's number truncated,
    // 0 when it is not a finite number of at least 1.
    int getComplementaryCountFromField();

    Color myColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color myInitialColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string myTargetElemId;
    long long myTargetWindowId = -1;
};

} // namespace VeltoUI
