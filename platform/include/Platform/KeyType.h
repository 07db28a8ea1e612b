#pragma once
// Keys and modifier keys as the platform layer reports them, independent of
// the window system. The host layer turns these into the toolkit's own key
// codes with its translation tables.

#include <cstdint>

namespace Platform
{

// Which key an event is about. Keys that type a character are
// KeyCharacter, with the character in SKeyEvent::myCharacter; the others
// are named here. F1 to F24 are consecutive, so that KeyF1 + (n - 1) is Fn.
enum KeyType : int
{
    KeyUnknown = 0,
    KeyCharacter,
    KeyLeft,
    KeyRight,
    KeyUp,
    KeyDown,
    KeyTab,
    KeyReturn,
    KeyKeypadEnter,
    KeyBackspace,
    KeyEscape,
    KeyDelete, // forward delete
    KeyInsert,
    KeyHome,
    KeyEnd,
    KeyPageUp,
    KeyPageDown,
    KeyF1,
    KeyF24 = KeyF1 + 23,
    KeyShiftLeft,
    KeyShiftRight,
    KeyControlLeft,
    KeyControlRight,
    KeyAltLeft,
    KeyAltRight,
    KeySuperLeft,
    KeySuperRight,
    KeyAltGraph,
    KeyCapsLock,
    KeyNumLock,
    KeyScrollLock,
    KeyPrintScreen,
    KeyPause,
    KeyMenu,
};

// The modifier keys held during an event, as bits of SKeyEvent::myModifiers
// and SMouseEvent::myModifiers. They name the physical keys; the toolkit's
// meaning of them is the host's choice (on Linux the Ctrl key is the
// toolkit's command modifier and the Super key its control modifier).
// For the key event of a modifier key itself the bits already show the new
// state: its own bit is set when it goes down and clear when it goes up.
enum ModifierType : uint32_t
{
    ModifierNone = 0,
    ModifierShift = 1u << 0,
    ModifierControl = 1u << 1,
    ModifierAlt = 1u << 2,
    ModifierSuper = 1u << 3,
    ModifierAltGraph = 1u << 4,
    ModifierCapsLock = 1u << 5,
    ModifierNumLock = 1u << 6,
};

// True for the keys that only modify others (Shift, Ctrl, Alt, Super,
// AltGr, Caps Lock and Num Lock).
inline bool isModifierKey(KeyType eKey)
{
    return (eKey >= KeyShiftLeft && eKey <= KeyNumLock);
}

} // namespace Platform
