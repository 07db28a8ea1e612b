/*
 * Checks how SDL keyboard input becomes the toolkit's key events. SDLKeyMap::translate turns a
 * keycode and modifier state into a KeyType, a code point for character keys, and the scancode it
 * was given. translateModifiers turns SDL modifier bits into the toolkit's flags, and
 * isModifierKey picks out modifier and lock keys. decodeSingleCodePoint turns typed UTF-8 text
 * into one code point or 0. The tests are table-driven, and every failure message names its input
 * so a bad row identifies itself.
 */
#include "Platform/SDLKeyMap.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <gtest/gtest.h>

using namespace Platform;

TEST(SDLKeyMap, TranslatesTheKeysTheToolkitNames)
{
    // One row gives the SDL keycode and modifier state passed in, then the key kind and code point
    // expected back; myCharacter is 0 in every row whose key is not KeyCharacter.
    struct SCase
    {
        SDL_Keycode myKeycode;
        uint16_t myModifiers;
        KeyType myKey;
        uint32_t myCharacter;
    };
    // F5, F12 and F13 are written as offsets from KeyF1, so these rows hold only while KeyF1
    // through KeyF24 are consecutive enumerators. Keypad 7 and period give navigation keys unless
    // KMOD_NUM is set, and keypad 5 gives KeyUnknown, while keypad plus with no modifiers gives
    // '+'. The rows with 0xE9 and 0x441 show that a character key outside ASCII passes its keycode
    // through as the code point.
    const SCase aCases[] = {
        {SDLK_LEFT, 0, KeyLeft, 0},
        {SDLK_RIGHT, 0, KeyRight, 0},
        {SDLK_UP, 0, KeyUp, 0},
        {SDLK_DOWN, 0, KeyDown, 0},
        {SDLK_TAB, KMOD_LSHIFT, KeyTab, 0},
        {SDLK_RETURN, 0, KeyReturn, 0},
        {SDLK_KP_ENTER, 0, KeyKeypadEnter, 0},
        {SDLK_BACKSPACE, 0, KeyBackspace, 0},
        {SDLK_ESCAPE, 0, KeyEscape, 0},
        {SDLK_DELETE, 0, KeyDelete, 0},
        {SDLK_HOME, 0, KeyHome, 0},
        {SDLK_END, 0, KeyEnd, 0},
        {SDLK_PAGEUP, 0, KeyPageUp, 0},
        {SDLK_PAGEDOWN, 0, KeyPageDown, 0},
        {SDLK_F1, 0, KeyF1, 0},
        {SDLK_F5, 0, static_cast<KeyType>(KeyF1 + 4), 0},
        {SDLK_F12, 0, static_cast<KeyType>(KeyF1 + 11), 0},
        {SDLK_F13, 0, static_cast<KeyType>(KeyF1 + 12), 0},
        {SDLK_F24, 0, KeyF24, 0},
        {SDLK_LCTRL, KMOD_LCTRL, KeyControlLeft, 0},
        {SDLK_RGUI, KMOD_RGUI, KeySuperRight, 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, KeyShiftLeft, 0},
        {SDLK_LALT, KMOD_LALT, KeyAltLeft, 0},
        {SDLK_a, 0, KeyCharacter, 'a'},
        {SDLK_a, KMOD_LSHIFT, KeyCharacter, 'a'}, // unshifted: the host decides what Shift means
        {SDLK_1, 0, KeyCharacter, '1'},
        {SDLK_SPACE, 0, KeyCharacter, ' '},
        {0xE9, 0, KeyCharacter, 0xE9},   // a layout's é key
        {0x441, 0, KeyCharacter, 0x441}, // a Cyrillic layout's с key
        {SDLK_KP_7, KMOD_NUM, KeyCharacter, '7'},
        {SDLK_KP_7, 0, KeyHome, 0},
        {SDLK_KP_PERIOD, 0, KeyDelete, 0},
        {SDLK_KP_5, 0, KeyUnknown, 0},
        {SDLK_KP_PLUS, 0, KeyCharacter, '+'},
        {SDLK_VOLUMEUP, 0, KeyUnknown, 0},
    };
    for(const SCase& rCase : aCases)
    {
        SKeyEvent key;
        // Every row passes the same scancode, 42, and expects it back in myScancode unchanged, for
        // unknown keys as much as for character keys.
        SDLKeyMap::translate(rCase.myKeycode, 42, rCase.myModifiers, key);
        EXPECT_EQ(key.myKey, rCase.myKey) << "keycode 0x" << std::hex << rCase.myKeycode;
        EXPECT_EQ(key.myCharacter, rCase.myCharacter) << "keycode 0x" << std::hex << rCase.myKeycode;
        EXPECT_EQ(key.myScancode, 42);
    }
}

// Left and right variants fold into one flag, so KMOD_RCTRL gives ModifierControl and KMOD_LSHIFT
// gives ModifierShift, and several bits combine by OR. isModifierKey counts lock keys such as
// KeyNumLock as modifiers but not function or character keys.
TEST(SDLKeyMap, ModifiersNameThePhysicalKeys)
{
    EXPECT_EQ(SDLKeyMap::translateModifiers(KMOD_NONE), ModifierNone);
    EXPECT_EQ(SDLKeyMap::translateModifiers(KMOD_RCTRL), ModifierControl);
    EXPECT_EQ(SDLKeyMap::translateModifiers(KMOD_LSHIFT | KMOD_RALT), ModifierShift | ModifierAlt);
    EXPECT_EQ(SDLKeyMap::translateModifiers(KMOD_LGUI | KMOD_CAPS | KMOD_NUM | KMOD_MODE),
              ModifierSuper | ModifierCapsLock | ModifierNumLock | ModifierAltGraph);
    EXPECT_TRUE(isModifierKey(KeyControlLeft));
    EXPECT_TRUE(isModifierKey(KeyNumLock));
    EXPECT_FALSE(isModifierKey(KeyF24));
    EXPECT_FALSE(isModifierKey(KeyCharacter));
}

// Only text that is exactly one well-formed UTF-8 character, one to four bytes long, yields a code
// point; empty, truncated, overlong, surrogate, out-of-range and multi-character text all give 0,
// so 0 also means "no single key".
TEST(SDLKeyMap, TypedTextGivesOneCodePointOrNothing)
{
    const struct
    {
        const char* myText;
        uint32_t myCode;
    } aCases[] = {
        {"!", '!'},
        {"\xC3\xA9", 0xE9},              // é
        {"\xE2\x82\xAC", 0x20AC},        // €
        {"\xF0\x9F\x98\x80", 0x1F600},   // a four-byte character
        {"", 0},
        {"ab", 0},                       // two characters: no single key
        {"\xC3", 0},                     // cut short
        {"\xC0\xAF", 0},                 // overlong '/'
        {"\xED\xA0\x80", 0},             // a surrogate
        {"\xF4\x90\x80\x80", 0},         // past Unicode
        {"\xA9", 0},                     // a continuation byte alone
    };
    for(const auto& rCase : aCases)
        EXPECT_EQ(SDLKeyMap::decodeSingleCodePoint(rCase.myText), rCase.myCode) << rCase.myText;
    // A null pointer is answered like empty text, with 0.
    EXPECT_EQ(SDLKeyMap::decodeSingleCodePoint(nullptr), 0u);
}
