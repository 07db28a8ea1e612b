/*
 * Converts SDL key codes, scancodes, modifier masks and text into the platform's key events.
 * translate tries, in order, the named-key table, the function-key runs and the keypad table,
 * where the result depends on Num Lock. Failing those, it treats a printable key code as the
 * character itself. decodeSingleCodePoint turns the UTF-8 of a text event into one code point, for
 * the key-down that typed it.
 */
#include "Platform/SDLKeyMap.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

namespace Platform
{

namespace
{
struct SSdlKeyEntry
{
    int32_t myKeycode;
    KeyType myKey;
};

// Keys that are not characters, and the character keys SDL gives control
// codes for (Return, Tab, Backspace, Escape, Delete).
const SSdlKeyEntry g_aSdlNamedKeys[] = {
    {SDLK_LEFT, KeyLeft},
    {SDLK_RIGHT, KeyRight},
    {SDLK_UP, KeyUp},
    {SDLK_DOWN, KeyDown},
    {SDLK_TAB, KeyTab},
    {SDLK_RETURN, KeyReturn},
    {SDLK_RETURN2, KeyReturn},
    {SDLK_KP_ENTER, KeyKeypadEnter},
    {SDLK_BACKSPACE, KeyBackspace},
    {SDLK_ESCAPE, KeyEscape},
    {SDLK_DELETE, KeyDelete},
    {SDLK_INSERT, KeyInsert},
    {SDLK_HOME, KeyHome},
    {SDLK_END, KeyEnd},
    {SDLK_PAGEUP, KeyPageUp},
    {SDLK_PAGEDOWN, KeyPageDown},
    {SDLK_LSHIFT, KeyShiftLeft},
    {SDLK_RSHIFT, KeyShiftRight},
    {SDLK_LCTRL, KeyControlLeft},
    {SDLK_RCTRL, KeyControlRight},
    {SDLK_LALT, KeyAltLeft},
    {SDLK_RALT, KeyAltRight},
    {SDLK_LGUI, KeySuperLeft},
    {SDLK_RGUI, KeySuperRight},
    {SDLK_MODE, KeyAltGraph},
    {SDLK_CAPSLOCK, KeyCapsLock},
    {SDLK_NUMLOCKCLEAR, KeyNumLock},
    {SDLK_SCROLLLOCK, KeyScrollLock},
    {SDLK_PRINTSCREEN, KeyPrintScreen},
    {SDLK_PAUSE, KeyPause},
    {SDLK_APPLICATION, KeyMenu},
    {SDLK_MENU, KeyMenu},
};

// SDL's function keys are two runs of consecutive codes.
struct SSdlFunctionRun
{
    // Inclusive bounds of one run, and the F-number of its first key.
    int32_t myFirst;
    int32_t myLast;
    int myFirstNumber;
};

// Example: SDLK_F14 falls in the second run and becomes KeyF1 + 13 - 1 + 1, that is F14; this
// relies on KeyF1 to KeyF24 being consecutive in KeyType.
const SSdlFunctionRun g_aSdlFunctionRuns[] = {
    {SDLK_F1, SDLK_F12, 1},
    {SDLK_F13, SDLK_F24, 13},
};

struct SSdlKeypadEntry
{
    int32_t myKeycode;
    char myCharacter;     // with Num Lock on
    // With Num Lock off: a navigation key, KeyCharacter for keys that type
    // their character anyway, KeyUnknown for a key that does nothing.
    KeyType myNavigation;
};

// KP_5 with Num Lock off does nothing, while the operator keys type their character either way.
const SSdlKeypadEntry g_aSdlKeypadKeys[] = {
    {SDLK_KP_0, '0', KeyInsert},   {SDLK_KP_1, '1', KeyEnd},    {SDLK_KP_2, '2', KeyDown},
    {SDLK_KP_3, '3', KeyPageDown}, {SDLK_KP_4, '4', KeyLeft},   {SDLK_KP_5, '5', KeyUnknown},
    {SDLK_KP_6, '6', KeyRight},    {SDLK_KP_7, '7', KeyHome},   {SDLK_KP_8, '8', KeyUp},
    {SDLK_KP_9, '9', KeyPageUp},   {SDLK_KP_PERIOD, '.', KeyDelete},
    {SDLK_KP_DIVIDE, '/', KeyCharacter}, {SDLK_KP_MULTIPLY, '*', KeyCharacter},
    {SDLK_KP_MINUS, '-', KeyCharacter},  {SDLK_KP_PLUS, '+', KeyCharacter},
    {SDLK_KP_EQUALS, '=', KeyCharacter}, {SDLK_KP_COMMA, ',', KeyCharacter},
};
} // namespace

uint32_t SDLKeyMap::translateModifiers(uint16_t iModifiers)
{
    // Left and right variants of each modifier fold into a single bit each.
    uint32_t iResult = ModifierNone;
    if(iModifiers & KMOD_SHIFT)
        iResult |= ModifierShift;
    if(iModifiers & KMOD_CTRL)
        iResult |= ModifierControl;
    if(iModifiers & KMOD_ALT)
        iResult |= ModifierAlt;
    if(iModifiers & KMOD_GUI)
        iResult |= ModifierSuper;
    if(iModifiers & KMOD_MODE)
        iResult |= ModifierAltGraph;
    if(iModifiers & KMOD_CAPS)
        iResult |= ModifierCapsLock;
    if(iModifiers & KMOD_NUM)
        iResult |= ModifierNumLock;
    return iResult;
}

void SDLKeyMap::translate(int32_t iKeycode, int iScancode, uint16_t iModifiers, SKeyEvent& rKey)
{
    // Every field is reset first, so a key found nowhere ends as KeyUnknown with character 0,
    // keeping only its scancode and modifiers.
    rKey.myKey = KeyUnknown;
    rKey.myCharacter = 0;
    rKey.myScancode = iScancode;
    rKey.myModifiers = translateModifiers(iModifiers);

    // Named keys are checked first; Delete's code 127 would otherwise pass the printable test at
    // the end.
    for(const SSdlKeyEntry& rEntry : g_aSdlNamedKeys)
        if(rEntry.myKeycode == iKeycode)
        {
            rKey.myKey = rEntry.myKey;
            return;
        }
    for(const SSdlFunctionRun& rRun : g_aSdlFunctionRuns)
        if(iKeycode >= rRun.myFirst && iKeycode <= rRun.myLast)
        {
            rKey.myKey = static_cast<KeyType>(KeyF1 + rRun.myFirstNumber - 1 + (iKeycode - rRun.myFirst));
            return;
        }
    for(const SSdlKeypadEntry& rEntry : g_aSdlKeypadKeys)
        if(rEntry.myKeycode == iKeycode)
        {
            // Example: KP_4 without Num Lock gives KeyLeft, and with it, KeyCharacter '4'; KP_PLUS
            // gives '+' either way.
            if(!(iModifiers & KMOD_NUM) && rEntry.myNavigation != KeyCharacter)
                rKey.myKey = rEntry.myNavigation;
            else
            {
                rKey.myKey = KeyCharacter;
                rKey.myCharacter = static_cast<unsigned char>(rEntry.myCharacter);
            }
            return;
        }
    // Every other key that types something has its character as keycode
    // (SDLK_SCANCODE_MASK marks the ones that do not).
    if(iKeycode >= 32 && !(iKeycode & SDLK_SCANCODE_MASK))
    {
        // Example: the A key gives KeyCharacter 97 whatever Shift does; the shifted character
        // comes from the text event instead. Codes below 32, and scancode-masked keys missing from
        // the tables, stay KeyUnknown.
        rKey.myKey = KeyCharacter;
        rKey.myCharacter = static_cast<uint32_t>(iKeycode);
    }
}

uint32_t SDLKeyMap::decodeSingleCodePoint(const char* pcsText)
{
    // Null or empty text gives 0, as does any text that is not exactly one valid code point.
    if(!pcsText || !*pcsText)
        return 0;
    const auto* pBytes = reinterpret_cast<const unsigned char*>(pcsText);
    uint32_t iLead = pBytes[0];
    int iLength = 0;
    uint32_t iCode = 0;
    if(iLead < 0x80)
    {
        iLength = 1;
        iCode = iLead;
    }
    else if((iLead & 0xE0) == 0xC0)
    {
        iLength = 2;
        iCode = iLead & 0x1F;
    }
    else if((iLead & 0xF0) == 0xE0)
    {
        iLength = 3;
        iCode = iLead & 0x0F;
    }
    else if((iLead & 0xF8) == 0xF0)
    {
        iLength = 4;
        iCode = iLead & 0x07;
    }
    else
        return 0;
    for(int i = 1; i < iLength; i++)
    {
        if((pBytes[i] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds its low six bits. Example: "é" is C3 A9, the lead gives
        // 0x03, and (0x03 << 6) | 0x29 is 0xE9. A string that ends early stops here, because its
        // terminating zero is not a continuation byte.
        iCode = (iCode << 6) | (pBytes[i] & 0x3F);
    }
    // A byte after the sequence means more than one character, which gives 0.
    if(pBytes[iLength] != 0)
        return 0;
    // Overlong forms, surrogates and values past Unicode are not characters.
    static const uint32_t g_aiSdlKeyMapMinCode[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: C0 80 decodes to 0 in two bytes, below the two-byte minimum of 0x80, and is
    // refused.
    if(iCode < g_aiSdlKeyMapMinCode[iLength] || (iCode >= 0xD800 && iCode <= 0xDFFF) || iCode > 0x10FFFF)
        return 0;
    return iCode;
}

} // namespace Platform
