#pragma once
// Translation of the platform's key and pointer events into the toolkit's
// vocabulary: key codes (characters, or 0x80000 plus an index for special
// keys) with four modifier flags, and one-touch vectors in window pixels.
//
// Modifier meanings on this platform: the Ctrl key is the command modifier
// (the bit resource files call "Ctrl"), Alt is alt, Shift is shift, and the
// Super key is the control modifier (the key manager's 0x80001).
//
// Everything here is a pure function of the event, so the window controller
// and the tests share the same tables.

#include <cstdint>
#include <vector>

#include "Platform/SKeyEvent.h"
#include "Platform/SMouseEvent.h"
#include "VeltoCore/SVector2D.h"
#include "osx/STouchInfo.h"

namespace VeltoUI
{

// The four modifier flags a key or pointer event carries to a window.
struct SModifierFlags
{
    bool myCommand = false;
    bool myAlt = false;
    bool myShift = false;
    bool myControl = false;

    bool operator==(const SModifierFlags&) const = default;
};

// Which modifier each platform bit stands for.
bool getHaveCommandKey(uint32_t iModifiers);
bool getHaveAltKey(uint32_t iModifiers);
bool getHaveShiftKey(uint32_t iModifiers);
bool getHaveControlKey(uint32_t iModifiers);
SModifierFlags getModifierFlags(uint32_t iModifiers);

// The key code of a character as the key types it without modifiers: the
// control characters of Return, keypad Enter, Tab, Backspace, back-tab,
// Delete and Escape become their special keys, ASCII letters take their case
// from bShift, everything else (digits, punctuation, any Unicode code point)
// is its own code.
int translateKeyCharacter(uint32_t iCharacter, bool bShift);

// The key code of a key event and its modifier flags. Modifier keys and keys
// the toolkit has no code for give 0 (a window then sees the modifiers alone).
int mapVirtualKeyCode(const Platform::SKeyEvent& rEvent, bool& rCommand, bool& rAlt, bool& rShift, bool& rControl);

// A key-up reports only the modifiers this event released: those held before
// (rWasDown, as the key manager knew them) that the event no longer holds.
SModifierFlags getReleasedModifiers(const SModifierFlags& rWasDown, const SModifierFlags& rNow);

// A modifier key changed: true when it is a press (no modifier the key
// manager holds as down is up in the event), false when it is a release.
bool getIsModifierChangeAPress(const SModifierFlags& rWasDown, const SModifierFlags& rNow);

// Keys the view takes before the menu's key equivalents see them: Tab with
// the control modifier, and Tab with Ctrl (the command modifier here, the key
// people press for it on this platform).
bool getIsTakenBeforeMenu(int iKey, const SModifierFlags& rFlags);

// The window-pixel position of a pointer event (the platform already reports
// framebuffer pixels from the top-left corner, y down).
VeltoCore::SVector2D convertPoint(const Platform::SMouseEvent& rEvent);

// Replaces the vector's contents with the one mouse touch at (fX, fY), id 1.
void fillMouseTouch(std::vector<STouchInfo>& rTouches, float fX, float fY);

// The wheel delta handed to a window: vertical turns only; precise
// (touchpad) deltas in points are divided by 10, line deltas pass as they are.
float getWheelDelta(const Platform::SMouseEvent& rEvent);

// The pen pressure to remember for a press or drag: a left-button press or
// drag reporting 0 or less counts as full pressure (a mouse, or a pen the
// system does not measure); other events keep what they report.
double getPenPressure(const Platform::SMouseEvent& rEvent, bool bIsLeftPressOrDrag);

} // namespace VeltoUI
