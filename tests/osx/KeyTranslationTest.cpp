/*
 * Tests the helpers that turn platform key, modifier and pointer events into the toolkit's key
 * codes, modifier flags, touches, wheel deltas and pen pressure. A table of cases built by small
 * event factories runs through mapVirtualKeyCode, which returns a code and fills four modifier
 * booleans; each case checks both the code and the flags. Further tests cover control characters,
 * which modifiers a key-up names, whether Tab is taken before the menu, and how pointer positions,
 * wheel and pressure come through.
 */
#include "osx/KeyTranslation.h"

#include "App/KeyManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VeltoUI;
using namespace Platform;

namespace
{
// Builds an event with only key, character and modifiers set. The character defaults to 0 for keys
// that carry none, and the modifiers default to ModifierNone.
SKeyEvent keyTestEvent(KeyType eKey, uint32_t iCharacter = 0, uint32_t iModifiers = ModifierNone)
{
    SKeyEvent event;
    event.myKey = eKey;
    event.myCharacter = iCharacter;
    event.myModifiers = iModifiers;
    return event;
}

// One table row: the name is streamed into failure messages, the event is fed in, and the expected
// code is 0 for keys the toolkit has no code for.
struct SKeyCase
{
    const char* myName;
    SKeyEvent myEvent;
    int myCode;
    SModifierFlags myFlags;
};

// A character key whose myCharacter is the key's own character and whose myTypedCharacter is what
// the layout produced with the modifiers, such as '1' and '!' with Shift. The cases show which of
// the two wins.
SKeyEvent typedKeyTestEvent(uint32_t iCharacter, uint32_t iTyped, uint32_t iModifiers)
{
    SKeyEvent event = keyTestEvent(KeyCharacter, iCharacter, iModifiers);
    event.myTypedCharacter = iTyped;
    return event;
}

// The argument order (command, alt, shift, control) follows the aggregate order of SModifierFlags
// and the order of mapVirtualKeyCode's output references.
SModifierFlags keyTestFlags(bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    return SModifierFlags{bCommand, bAlt, bShift, bControl};
}
} // namespace

TEST(KeyTranslation, KeysAndModifiersGiveTheToolkitCodes)
{
    // Default-constructed flags stand for "no modifier". Expected and actual flags are compared
    // with operator== below.
    const SModifierFlags none;
    // Platform Ctrl sets the command flag and Super sets the control flag, while caps lock sets no
    // flag at all. F13 and Insert have no code (0), and Shift+a gives 'A'. With Shift or Alt alone
    // the typed character wins ('!' and U+20AC). Once Ctrl (command) or Super is held, the key's
    // own character is kept, so Ctrl+Shift+1 gives '1'.
    const std::vector<SKeyCase> vecCases = {
        {"left", keyTestEvent(KeyLeft), 0x80000, none},
        {"right", keyTestEvent(KeyRight), 0x80002, none},
        {"up", keyTestEvent(KeyUp), 0x80003, none},
        {"down", keyTestEvent(KeyDown), 0x80004, none},
        {"tab", keyTestEvent(KeyTab), 0x80005, none},
        {"shift+tab keeps tab with shift", keyTestEvent(KeyTab, 0, ModifierShift), 0x80005, keyTestFlags(false, false, true, false)},
        {"keypad enter", keyTestEvent(KeyKeypadEnter), 0x80006, none},
        {"return", keyTestEvent(KeyReturn), 0x80016, none},
        {"backspace", keyTestEvent(KeyBackspace), 0x80007, none},
        {"escape", keyTestEvent(KeyEscape), 0x80008, none},
        {"forward delete", keyTestEvent(KeyDelete), 0x80009, none},
        {"F1", keyTestEvent(KeyF1), 0x8000A, none},
        {"F5", keyTestEvent(static_cast<KeyType>(KeyF1 + 4)), 0x8000E, none},
        {"F12", keyTestEvent(static_cast<KeyType>(KeyF1 + 11)), 0x80015, none},
        {"F13 has no code", keyTestEvent(static_cast<KeyType>(KeyF1 + 12)), 0, none},
        {"home", keyTestEvent(KeyHome), 0x80018, none},
        {"end", keyTestEvent(KeyEnd), 0x80017, none},
        {"page up", keyTestEvent(KeyPageUp), 0x80019, none},
        {"page down", keyTestEvent(KeyPageDown), 0x8001A, none},
        {"insert has no code", keyTestEvent(KeyInsert), 0, none},
        {"a", keyTestEvent(KeyCharacter, 'a'), 'a', none},
        {"shift+a", keyTestEvent(KeyCharacter, 'a', ModifierShift), 'A', keyTestFlags(false, false, true, false)},
        {"digit", keyTestEvent(KeyCharacter, '7'), '7', none},
        {"e acute", keyTestEvent(KeyCharacter, 0xE9), 0xE9, none},
        {"cyrillic es", keyTestEvent(KeyCharacter, 0x441), 0x441, none},
        {"ctrl is command", keyTestEvent(KeyCharacter, 'q', ModifierControl), 'q', keyTestFlags(true, false, false, false)},
        {"alt", keyTestEvent(KeyCharacter, 'x', ModifierAlt), 'x', keyTestFlags(false, true, false, false)},
        {"super is control", keyTestEvent(KeyCharacter, 'x', ModifierSuper), 'x', keyTestFlags(false, false, false, true)},
        {"ctrl alone", keyTestEvent(KeyControlLeft, 0, ModifierControl), 0, keyTestFlags(true, false, false, false)},
        {"shift alone", keyTestEvent(KeyShiftRight, 0, ModifierShift), 0, keyTestFlags(false, false, true, false)},
        {"super alone", keyTestEvent(KeySuperLeft, 0, ModifierSuper), 0, keyTestFlags(false, false, false, true)},
        {"caps lock is no modifier flag", keyTestEvent(KeyCapsLock, 0, ModifierCapsLock), 0, none},
        {"shift+1 types what the layout gives", typedKeyTestEvent('1', '!', ModifierShift), '!', keyTestFlags(false, false, true, false)},
        {"alt+e types a character", typedKeyTestEvent('e', 0x20AC, ModifierAlt), 0x20AC, keyTestFlags(false, true, false, false)},
        {"ctrl+shift+1 stays a shortcut on the key", typedKeyTestEvent('1', '!', ModifierControl | ModifierShift), '1',
         keyTestFlags(true, false, true, false)},
        {"super keeps the key", typedKeyTestEvent('x', 'X', ModifierSuper), 'x', keyTestFlags(false, false, false, true)},
    };
    // Each case gets fresh flags, so flags set by one case cannot pass into the next.
    for(const SKeyCase& rCase : vecCases)
    {
        SModifierFlags flags;
        // The four flags are written through references and compared as a whole on the next lines.
        const int iCode = mapVirtualKeyCode(rCase.myEvent, flags.myCommand, flags.myAlt, flags.myShift, flags.myControl);
        EXPECT_EQ(iCode, rCase.myCode) << rCase.myName;
        EXPECT_EQ(flags, rCase.myFlags) << rCase.myName;
    }
}

// Control characters map to special keys, and letters are lowercased ('Q' gives 'q'). 0x110000,
// one past the largest Unicode code point, gives 0.
TEST(KeyTranslation, ControlCharactersMapToTheirKeys)
{
    // As keyboards that report keys by character deliver them.
    EXPECT_EQ(translateKeyCharacter(3, false), SpecialKeyEnter);
    EXPECT_EQ(translateKeyCharacter(8, false), SpecialKeyBackspace);
    // 25 counts as backspace when the second argument is true.
    EXPECT_EQ(translateKeyCharacter(25, true), SpecialKeyBackspace);
    EXPECT_EQ(translateKeyCharacter(127, false), SpecialKeyBackspace);
    EXPECT_EQ(translateKeyCharacter(9, false), SpecialKeyTab);
    EXPECT_EQ(translateKeyCharacter(13, false), SpecialKeyReturn);
    EXPECT_EQ(translateKeyCharacter(27, false), SpecialKeyEscape);
    EXPECT_EQ(translateKeyCharacter('Q', false), 'q');
    EXPECT_EQ(translateKeyCharacter(0x110000, false), 0);
}

// getReleasedModifiers(before, after) yields the flags set before and clear after.
// getIsModifierChangeAPress is true in these cases only when a flag turns on.
TEST(KeyTranslation, KeyUpReportsOnlyTheModifiersItReleased)
{
    // Releasing Ctrl alone: the up event names Ctrl (the command modifier).
    SModifierFlags wasDown{true, false, false, false};
    EXPECT_EQ(getReleasedModifiers(wasDown, SModifierFlags{}), keyTestFlags(true, false, false, false));
    EXPECT_FALSE(getIsModifierChangeAPress(wasDown, SModifierFlags{}));
    // Releasing 'x' while Ctrl stays held: no modifier is reported.
    EXPECT_EQ(getReleasedModifiers(wasDown, wasDown), SModifierFlags{});
    // Pressing Shift while Ctrl is held is a press; releasing Shift then is not.
    const SModifierFlags both{true, false, true, false};
    EXPECT_TRUE(getIsModifierChangeAPress(wasDown, both));
    EXPECT_FALSE(getIsModifierChangeAPress(both, wasDown));
    EXPECT_EQ(getReleasedModifiers(both, wasDown), keyTestFlags(false, false, true, false));
    // Super released together with Alt still held.
    EXPECT_EQ(getReleasedModifiers(keyTestFlags(false, true, false, true), keyTestFlags(false, true, false, false)),
              keyTestFlags(false, false, false, true));
}

// Tab with the control flag (Super) or the command flag (Ctrl) is taken before the menu, but plain
// Tab is not. Ctrl+'q' is not taken, so it still reaches the menu's quit item.
TEST(KeyTranslation, TabWithControlOrCtrlIsTakenBeforeTheMenu)
{
    EXPECT_TRUE(getIsTakenBeforeMenu(SpecialKeyTab, keyTestFlags(false, false, false, true)));
    EXPECT_TRUE(getIsTakenBeforeMenu(SpecialKeyTab, keyTestFlags(true, false, false, false)));
    EXPECT_FALSE(getIsTakenBeforeMenu(SpecialKeyTab, SModifierFlags{}));
    EXPECT_FALSE(getIsTakenBeforeMenu('q', keyTestFlags(true, false, false, false)));
}

// Covers pointer translation: one mouse touch from the converted position, wheel scaling and pen
// pressure.
TEST(PointerTranslation, PositionsWheelAndPressure)
{
    std::vector<STouchInfo> vecTouches(3);
    SMouseEvent event;
    // A window with backing scale 2 reports framebuffer pixels: the view
    // point (10, 20) arrives as (20, 40), y already from the top.
    event.myX = 20.0f;
    event.myY = 40.0f;
    // For this event, the point comes back unchanged as (20, 40).
    const VeltoCore::SVector2D svPoint = convertPoint(event);
    // The vector starts with three entries and ends with one. The earlier contents are replaced by
    // a single mouse touch with id 1.
    fillMouseTouch(vecTouches, svPoint.x, svPoint.y);
    ASSERT_EQ(vecTouches.size(), 1u);
    EXPECT_FLOAT_EQ(vecTouches[0].x, 20.0f);
    EXPECT_FLOAT_EQ(vecTouches[0].y, 40.0f);
    EXPECT_EQ(vecTouches[0].id, 1);

    event.myWheelDeltaY = 25.0f;
    event.myIsPreciseWheel = true;
    // A precise wheel delta is scaled down here, so 25 gives 2.5. A non-precise delta of -1 passes
    // through unchanged.
    EXPECT_FLOAT_EQ(getWheelDelta(event), 2.5f);
    event.myWheelDeltaY = -1.0f;
    event.myIsPreciseWheel = false;
    EXPECT_FLOAT_EQ(getWheelDelta(event), -1.0f);

    event.myPressure = 0.0f;
    // With zero pressure, a true second argument gives full pressure 1.0 and a false one gives
    // 0.0. A nonzero pressure such as 0.25 is returned as is.
    EXPECT_DOUBLE_EQ(getPenPressure(event, true), 1.0);
    EXPECT_DOUBLE_EQ(getPenPressure(event, false), 0.0);
    event.myPressure = 0.25f;
    EXPECT_DOUBLE_EQ(getPenPressure(event, true), 0.25);
}
