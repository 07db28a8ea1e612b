#pragma once
// The progress bar (element type "progress"): a fill (the element's top
// image) over a background (PropertySecondaryImage), anchored at the side
// PropertyDirection names, in proportion to the progress between a minimum
// and a maximum; with PropertyText, a number beside the fill. Scripts and
// hosts set the range and the progress; the bar takes no input.
//
// The text of PropertyText is a printf format from data: it passes
// TextFormatGuard (d, i and u print the progress truncated, f, e and g as a
// double); a refused format shows as plain text and is logged once. The
// printed text is cut at 63 bytes (at a whole UTF-8 character).
//
// A range of (almost) zero width shows an empty bar.

#include <string>

#include "Rendering/ProgressBarStyleType.h"
#include "UI/UIElement.h"

namespace VeltoUI
{

// PropertyDirection words in ProgressBarStyleType order, ended by a null
// entry; any other word means ProgressBarFromLeft.
inline constexpr const char* g_pcsBarStyleStrings[] = {"FromLeft", "FromRight", "FromBottom", "FromTop", nullptr};

class UIProgressElement : public UIElement
{
public:
    // Its tick is the plain element's: ticked only while it has work.
    VELTO_PLAIN_TICK_CLASS(UIProgressElement)
    // The printed text keeps at most this many bytes.
    static constexpr size_t MaxTextBytes = 63;
    // Design units between the fill's middle and the text, past half the fill.
    static constexpr float TextGap = 8.0f;

    UIProgressElement() = default;
    explicit UIProgressElement(UIPlane* pPlane);
    ~UIProgressElement() override;

    // The constructor the allocator registers for "progress".
    static UIElement* allocateSelf(UIPlane* pPlane);

    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Reads PropertyDirection.
    void postInit() override;
    // The background, the fill and the text; not the element's own image or
    // its children.
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;
    int getElemType() const override;

    void setMinProgress(float fValue) { myMinProgress = fValue; }
    void setMaxProgress(float fValue) { myMaxProgress = fValue; }
    // Stores the progress and asks the frame loop for another frame, since
    // nothing animates.
    void setProgress(float fValue);
    void setIsInverted(bool bInverted) { myIsInverted = bInverted; }
    float getProgress() const { return myProgress; }
    float getMinProgress() const { return myMinProgress; }
    float getMaxProgress() const { return myMaxProgress; }
    bool getIsInverted() const { return myIsInverted; }
    ProgressBarStyleType getBarStyle() const { return myBarStyle; }
    // The share of the bar the fill covers now, 0 to 1.
    float getFillFraction() const;
    // The text as drawn (PropertyText formatted with the progress).
    void getProgressText(std::string& rOut);

private:
    float myMinProgress = 0.0f;
    float myMaxProgress = 1.0f;
    float myProgress = 0.0f;
    bool myIsInverted = false;
    std::string myScratchString;
    std::string myBackImageName;
    ProgressBarStyleType myBarStyle = ProgressBarFromLeft;
    // The last refused text format: drawing runs every frame, the log once.
    std::string myReportedFormat;
};

} // namespace VeltoUI
