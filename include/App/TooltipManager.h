#pragma once
// A window's tooltips. Every tick the manager watches the pointer: when it has
// rested over an element that offers a tooltip for the configured delay, the
// tooltip text is measured and a small box with it fades in next to the
// pointer; moving away, a button going down or up, or disabling tooltips fades
// it out again. The window owns one and calls onTimerTick, render and the
// mouse hooks.
//
// An element with no tooltip at the pointer shows none: the text of an
// earlier tooltip is never shown again for it. Over a table the cell under
// the pointer is asked; the table's area outside its cells shows none.
//
// Threads: ticks (frame-loop thread) and button events (main thread), both
// under the global lock; no lock of its own.

#include <cstdint>
#include <string>

#include "Animation/AnimatedValue.h"
#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class Window;

class TooltipManager
{
public:
    explicit TooltipManager(Window* pWindow);

    // "PropertySetTooltipDelay" of the settings item, clamped to 0..10 s,
    // else 0.75 s; read once and kept.
    float getTooltipDelay();
    // iTick is clock 2's value.
    void onTimerTick(int64_t iTick);
    void render();
    // A button went down or up: the rest starts again and a tooltip fades.
    void onMouseDown();
    void onMouseUp();
    // Fades the tooltip out (the fade runs even when nothing was shown).
    void killTooltip();
    void setIsEnabled(bool bEnabled);
    bool getIsEnabled() const { return myIsEnabled; }
    bool getIsShowingTooltip() const { return myIsShowing; }
    // The text shown (or last shown) and where the pointer was then.
    const std::string& getText() const { return myText; }
    const VeltoCore::SVector2D& getTooltipPosition() const { return myTooltipPos; }
    // The opacity of the box now.
    float getOpacity() const { return myFade.getValue(); }

    // The font and colour the box's text uses.
    static constexpr const char* TooltipFont = "ftMainFontSmall";
    // The scalable image behind the text.
    static constexpr const char* TooltipBackImage = "tooltipBackSharp";

private:
    void fadeIn();
    void fadeOut();

    VeltoCore::SVector2D myTooltipPos;
    VeltoCore::SVector2D myHoverPos;
    int64_t myHoverStartTick = 0;
    AnimatedValue myFade;
    std::string myText;
    VeltoCore::SVector2D myTextSize;
    bool myIsShowing = false;
    bool myIsEnabled = true;
    Window* myWindow;
    float myDelay = -1.0f;
    // Scratch text of the element under the pointer.
    std::string myCandidateText;
};

} // namespace VeltoUI
