#pragma once
// SDL2's keys and modifier state in the platform layer's terms. Takes SDL's
// values as plain integers (SDL_Keycode, SDL_Scancode, SDL_Keymod), so that
// the table can be tested without a display.

#include "Platform/SKeyEvent.h"

#include <cstdint>

namespace Platform
{

class SDLKeyMap
{
public:
    // Fills rKey from an SDL key event's keysym. Keys that type a character
    // become KeyCharacter with SDL's keycode as the character (the layout's
    // unshifted character). Keypad keys type their character while Num Lock
    // is on and act as the navigation keys printed on them while it is off.
    static void translate(int32_t iKeycode, int iScancode, uint16_t iModifiers, SKeyEvent& rKey);
    // ModifierType bits for an SDL_Keymod state.
    static uint32_t translateModifiers(uint16_t iModifiers);
    // The code point of a UTF-8 text that holds exactly one well-formed
    // character; 0 for anything else (empty, several characters, malformed).
    static uint32_t decodeSingleCodePoint(const char* pcsText);
};

} // namespace Platform
