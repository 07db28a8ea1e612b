#pragma once
// The linear slider (element type "slider"): a track image (the add-on's
// image, PropertySecondaryImage) with a fill that shows the value, a knob
// (the element's own top image) that the user drags, optional decrease and
// increase arrows at the track ends, a value bubble shown while the knob is
// held, and tick marks. Horizontal or vertical (the value grows downwards),
// linear or logarithmic, and bidirectional with PropertyStartInMiddle (a
// range around zero). Scrollable controls use sliders as their scroll bars:
// the plane hears every change through UIElementCallback::onSliderValueChanged.
//
// Input: a press on the knob drags it (values follow at once, the plane's
// capture element is the slider until the release); a press on the track
// glides the value to the release point; an arrow press steps by the button
// step at the release, wherever the pointer then is. Glides take 0.1 s for
// the whole range and report on every tick. A press on a slider linked to
// another element (PropertyLinkTo with a target) opens one undo block for
// that element, closed by the release or by leaving the slider.
//
// Degenerate data: with equal minimum and maximum every value is the
// minimum, positions read 0 and nothing glides; a track of length 0 hits as
// part none with the minimum. Number formats of the bubble come from data
// and pass TextFormatGuard first; tick marks closer than one pixel are not
// drawn. Each such refusal is logged once per element.
//
// Threads: under the global lock, as every element.

#include <string>

#include "Animation/AnimatedValue.h"
#include "UI/AnimSequenceAddon.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

class TextureManager;

class UISliderElement : public UIElement, public AnimSequenceAddon
{
public:
    enum SliderPart : int
    {
        SliderPartNone = 0,
        SliderPartDecrease = 1,
        SliderPartIncrease = 2,
        SliderPartTrack = 3,
        SliderPartKnob = 4,
    };

    // A glide across the whole range takes this long; shorter ones take
    // their share of it.
    static constexpr float FullRangeGlideSeconds = 0.1f;
    // Shorter glides (an arrow step of 0.05 takes 0.005 s) are set at once.
    static constexpr float MinGlideSeconds = 1.0f / 60.0f;
    static constexpr float BubbleFadeSeconds = 0.1f;
    static constexpr float DefaultButtonStep = 0.05f;
    // log10(14): the logarithmic mapping p = log10(13 t + 1) / log10(14)
    // keeps 0 and 1 in place.
    static constexpr double LogDivisor = 1.146128035678238;
    // Tick marks sit this far (design units) on each side of the track.
    static constexpr float TickMarkOffset = 5.0f;

    UISliderElement();
    explicit UISliderElement(UIPlane* pPlane);
    ~UISliderElement() override;

    // The constructor the allocator registers for "slider".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Virtual operations, in slot order -----------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Reads the orientation, range, images, sizes and bubble settings.
    void postInit() override;
    void resetEvalCache(bool bRecursive) override;
    // Reports every tick of a glide to the element callback, the last one
    // with the value it arrived at.
    void onTimerTick(int64_t iTick) override;
    // Draws the track and fill, the arrows, the knob, the bubble and the tick
    // marks; nothing else of the element (no own image, text or children).
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    void onPressed(std::vector<STouchInfo>& vecTouches) override;
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseEnter(std::vector<STouchInfo>& vecTouches) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    void onMouseMove(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    void changeValueTo(float fValue, UIElement* pSource, bool bFlag, bool bRefreshFlag) override;
    // Passes the wheel to the element at PropertyLinkTo; the slider itself
    // does not move.
    bool onMouseWheel(float fDelta) override;
    // A table's own scroll slider does not store its value into the table's
    // target.
    bool getAllowValuePropagation(float fValue, bool bFlag, UIElement* pSource, UIElement* pLinked) override;

    // ---- Range and value ----------------------------------------------------
    // Stored as given: the value is not clamped again.
    void setMinValue(float fValue) { myMinValue = fValue; }
    void setMaxValue(float fValue) { myMaxValue = fValue; }
    void setButtonStep(float fValue) { myButtonStep = fValue; }
    float getMinValue() const { return myMinValue; }
    float getMaxValue() const { return myMaxValue; }
    float getButtonStep() const { return myButtonStep; }
    // At once, without a glide; ignored while the slider is reporting a
    // change (a listener writing the value back does not recurse).
    void setValue(float fValue);
    // Clamps to the range (the maximum when the minimum exceeds it); a value
    // within 1e-6 of the current one changes nothing. With bAnimate the value
    // glides there; then it goes on to the linked element and the target.
    void setValueSafe(float fValue, bool bAnimate, UIElement* pSource, bool bRefreshFlag);
    float getValue() const;
    // getValue without the end step of a glide (AnimatedValue::peekValue).
    float peekValue() const { return myValue.peekValue(); }
    bool getIsSliderBeingAnimated() const;
    // Value to track position and back (0 at the start, 1 at the end; not
    // clamped). A range of width 0 maps everything to 0 and back to min.
    float valueToPercProgress(float fValue) const;
    float percProgressToValue(float fPosition) const;
    // The part at window point (x, y); pValueOut (when given) gets the value
    // the point stands for.
    SliderPart getClickedPart(int iX, int iY, float* pValueOut);
    // Closes the undo block of the current press, when there is one.
    void finishUndo();

    bool getIsVertical() const { return myIsVertical; }
    bool getStartInMiddle() const { return myStartInMiddle; }
    int getPressedPart() const { return myPressedPart; }
    float getLastValue() const { return myLastValue; }
    float getBubbleValue() const { return myBubbleValue.getValue(); }
    // The bubble's text for the value: PropertyTextFormat ("%d" when absent)
    // with the value times the bubble factor; a refused format is its own
    // text (logged once).
    void formatBubbleText(float fValue, std::string& rOut);

    // The real size of an image given by its full name (a ":<frame>" suffix
    // is not part of the texture's id; a texture given no real size is as
    // large as its image); 0 x 0 when the name is empty or unknown.
    static void getImageRealSize(TextureManager* pTextures, const std::string& strName, int& rWidth, int& rHeight);

private:
    bool hasButtons() const;
    // Track size (W, H) at scale fScale: a stretchable slider's box (across
    // the axis, the track image's size; without arrows W less half the knob
    // width), else the track image's real size; the arrows take their room
    // along the axis.
    void computeTrackSize(float fScale, VeltoCore::SVector2D& rOut);
    // Reads PropertyMin or PropertyMax: its text with window variables
    // substituted, else its number.
    float readRangeEnd(int iPropertyId);
    // Calls the element callback's onSliderValueChanged under myIsNotifying.
    void notifyValueChanged();
    void sendDragEvent(int iEventId);
    void fadeBubble(bool bIn);
    void renderBubble(float fX, float fY, float fValue, float fOpacity, float fScale);
    void renderTickMarks(const VeltoCore::SVector2D& svCenter, float fStart, float fEnd, float fOpacity);
    void renderTickRun(const VeltoCore::SVector2D& svCenter, float fFrom, float fTo, float fSpacing, int iPeriod, float fOpacity);
    // Says, once, which of the track and knob images the slider lacks.
    void reportMissingImages(bool bHasTrack, bool bHasKnob);

    float myMinValue = 0.0f;
    float myMaxValue = 1.0f;
    float myButtonStep = DefaultButtonStep;
    AnimatedValue myValue;
    float myLastValue = 0.0f;
    bool myIsPressActive = false;
    int myPressedPart = SliderPartNone;
    std::string myScratchString;
    std::string myTrackImageName;
    // Knob width, knob height, arrow width, arrow height.
    float myButtonSizes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string myFillImage;
    std::string myDecreaseImage;
    std::string myIncreaseImage;
    std::string myBubbleImage;
    float myBubbleOffsetY = 0.0f;
    float myBubbleValueScale = 1.0f;
    bool myIsStretchable = false;
    bool myIsVertical = false;
    bool myIsNotifying = false;
    bool myStartInMiddle = false;
    AnimatedValue myBubbleValue;
    int64_t myUndoBlockId = -1;
    // The value glided on the last tick: the tick it arrives is reported too.
    bool myWasGliding = false;
    // The last refused bubble format and whether too-dense tick marks were
    // reported: these run every frame and are logged once.
    std::string myReportedFormat;
    bool myHasReportedTickSpacing = false;
    // Whether a missing track or knob image was reported (once per slider).
    bool myHasReportedMissingImages = false;
};

} // namespace VeltoUI
