#pragma once
// One key going down or up in a window.

#include "Platform/KeyType.h"

#include <cstdint>

namespace Platform
{

struct SKeyEvent
{
    KeyType myKey = KeyUnknown;
    // For KeyCharacter: the Unicode code point the key types in the current
    // keyboard layout without any modifier (the 'a' key gives 'a' also with
    // Shift held; the host decides what Shift makes of it). 0 for other keys.
    uint32_t myCharacter = 0;
    // For a key-down of KeyCharacter: the code point the key typed with the
    // held modifiers applied (Shift+1 types '!' on a US layout), taken from
    // the text event the system sent right after it; 0 when it typed nothing
    // or more than one character (dead keys, input methods). The text event
    // itself is still delivered.
    uint32_t myTypedCharacter = 0;
    // The position of the key on the keyboard, independent of the layout
    // (USB HID usage id, as SDL numbers scancodes); 0 when unknown.
    int myScancode = 0;
    // ModifierType bits.
    uint32_t myModifiers = ModifierNone;
    // A key-down repeated by the keyboard while the key is held.
    bool myIsRepeat = false;
};

} // namespace Platform
