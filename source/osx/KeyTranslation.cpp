/*
 * Turns platform key events into the toolkit's key codes and modifier flags, and pointer events
 * into a single touch with a wheel delta and pen pressure. mapVirtualKeyCode is the entry point
 * for keys: it fills the four modifier flags, then translates either the typed character or the
 * named key.
 */
#include "osx/KeyTranslation.h"

#include "App/KeyManager.h"

namespace VeltoUI
{

namespace
{
// Control characters that stand for keys, as keyboards deliver them.
constexpr uint32_t g_iKeyCharKeypadEnter = 3;
constexpr uint32_t g_iKeyCharBackspace = 8;
constexpr uint32_t g_iKeyCharTab = 9;
constexpr uint32_t g_iKeyCharReturn = 13;
constexpr uint32_t g_iKeyCharBackTab = 25;
constexpr uint32_t g_iKeyCharEscape = 27;
constexpr uint32_t g_iKeyCharDelete = 127;

// The named keys the toolkit has codes for; the other named keys give 0.
int keyTranslationNamedKey(Platform::KeyType eKey)
{
    // Arrow, editing and paging keys map one to one; any named key not listed gives 0.
    switch(eKey)
    {
    case Platform::KeyLeft: return SpecialKeyLeft;
    case Platform::KeyRight: return SpecialKeyRight;
    case Platform::KeyUp: return SpecialKeyUp;
    case Platform::KeyDown: return SpecialKeyDown;
    case Platform::KeyTab: return SpecialKeyTab;
    case Platform::KeyReturn: return SpecialKeyReturn;
    case Platform::KeyKeypadEnter: return SpecialKeyEnter;
    case Platform::KeyBackspace: return SpecialKeyBackspace;
    case Platform::KeyEscape: return SpecialKeyEscape;
    case Platform::KeyDelete: return SpecialKeyForwardDelete;
    case Platform::KeyHome: return SpecialKeyHome;
    case Platform::KeyEnd: return SpecialKeyEnd;
    case Platform::KeyPageUp: return SpecialKeyPageUp;
    case Platform::KeyPageDown: return SpecialKeyPageDown;
    default: break;
    }
    // F1 to F12 are consecutive on both sides; F13 and above have no code.
    if(eKey >= Platform::KeyF1 && eKey < Platform::KeyF1 + 12)
        return SpecialKeyF1 + (eKey - Platform::KeyF1);
    // 0 means no toolkit key; callers such as the menu shortcut check skip a key of 0.
    return 0;
}
} // namespace

// The command flag is read from the platform's Control bit.
bool getHaveCommandKey(uint32_t iModifiers)
{
    return (iModifiers & Platform::ModifierControl) != 0;
}

bool getHaveAltKey(uint32_t iModifiers)
{
    return (iModifiers & Platform::ModifierAlt) != 0;
}

bool getHaveShiftKey(uint32_t iModifiers)
{
    return (iModifiers & Platform::ModifierShift) != 0;
}

// The control flag is read from the platform's Super bit.
bool getHaveControlKey(uint32_t iModifiers)
{
    return (iModifiers & Platform::ModifierSuper) != 0;
}

SModifierFlags getModifierFlags(uint32_t iModifiers)
{
    SModifierFlags flags;
    flags.myCommand = getHaveCommandKey(iModifiers);
    flags.myAlt = getHaveAltKey(iModifiers);
    flags.myShift = getHaveShiftKey(iModifiers);
    flags.myControl = getHaveControlKey(iModifiers);
    return flags;
}

// Letters follow Shift, so 'a' with Shift gives 'A' and 'A' without Shift gives 'a'. Backspace,
// back-tab and delete all give Backspace. Other values pass through unchanged up to the last code
// point.
int translateKeyCharacter(uint32_t iCharacter, bool bShift)
{
    switch(iCharacter)
    {
    case g_iKeyCharKeypadEnter: return SpecialKeyEnter;
    case g_iKeyCharBackspace:
    case g_iKeyCharBackTab:
    case g_iKeyCharDelete: return SpecialKeyBackspace;
    case g_iKeyCharTab: return SpecialKeyTab;
    case g_iKeyCharReturn: return SpecialKeyReturn;
    case g_iKeyCharEscape: return SpecialKeyEscape;
    default: break;
    }
    if(iCharacter >= 'a' && iCharacter <= 'z')
        return static_cast<int>(bShift ? iCharacter - 'a' + 'A' : iCharacter);
    if(iCharacter >= 'A' && iCharacter <= 'Z')
        return static_cast<int>(bShift ? iCharacter : iCharacter - 'A' + 'a');
    // Past the last Unicode code point nothing is a character.
    if(iCharacter > 0x10FFFF)
        return 0;
    return static_cast<int>(iCharacter);
}

int mapVirtualKeyCode(const Platform::SKeyEvent& rEvent, bool& rCommand, bool& rAlt, bool& rShift, bool& rControl)
{
    rCommand = getHaveCommandKey(rEvent.myModifiers);
    rAlt = getHaveAltKey(rEvent.myModifiers);
    rShift = getHaveShiftKey(rEvent.myModifiers);
    rControl = getHaveControlKey(rEvent.myModifiers);
    // Only character keys use the character fields; named keys ignore them.
    if(rEvent.myKey == Platform::KeyCharacter)
    {
        // What the key typed wins where the system told us (Shift+1 is '!');
        // shortcuts with command or control keep the plain key.
        if(rEvent.myTypedCharacter != 0 && !rCommand && !rControl)
            return translateKeyCharacter(rEvent.myTypedCharacter, rShift);
        return translateKeyCharacter(rEvent.myCharacter, rShift);
    }
    return keyTranslationNamedKey(rEvent.myKey);
}

SModifierFlags getReleasedModifiers(const SModifierFlags& rWasDown, const SModifierFlags& rNow)
{
    SModifierFlags released;
    released.myCommand = rWasDown.myCommand && !rNow.myCommand;
    released.myAlt = rWasDown.myAlt && !rNow.myAlt;
    released.myShift = rWasDown.myShift && !rNow.myShift;
    released.myControl = rWasDown.myControl && !rNow.myControl;
    return released;
}

// True when no modifier was let go, which includes no change at all.
bool getIsModifierChangeAPress(const SModifierFlags& rWasDown, const SModifierFlags& rNow)
{
    const SModifierFlags released = getReleasedModifiers(rWasDown, rNow);
    return !(released.myCommand || released.myAlt || released.myShift || released.myControl);
}

// Tab with control or command is kept from the menu and handled by the window.
bool getIsTakenBeforeMenu(int iKey, const SModifierFlags& rFlags)
{
    return iKey == SpecialKeyTab && (rFlags.myControl || rFlags.myCommand);
}

VeltoCore::SVector2D convertPoint(const Platform::SMouseEvent& rEvent)
{
    return VeltoCore::SVector2D(rEvent.myX, rEvent.myY);
}

// The pointer always appears as exactly one touch with id 1, and the list is cleared first.
void fillMouseTouch(std::vector<STouchInfo>& rTouches, float fX, float fY)
{
    rTouches.clear();
    STouchInfo touch;
    touch.x = fX;
    touch.y = fY;
    touch.id = 1;
    rTouches.push_back(touch);
}

float getWheelDelta(const Platform::SMouseEvent& rEvent)
{
    // Precise wheel deltas are divided by ten; 25 becomes 2.5.
    if(rEvent.myIsPreciseWheel)
        return rEvent.myWheelDeltaY / 10.0f;
    return rEvent.myWheelDeltaY;
}

double getPenPressure(const Platform::SMouseEvent& rEvent, bool bIsLeftPressOrDrag)
{
    double dPressure = rEvent.myPressure;
    // A left press or drag with no reported pressure counts as full pressure 1.0; other buttons
    // keep the raw value.
    if(bIsLeftPressOrDrag && dPressure <= 0.0)
        dPressure = 1.0;
    return dPressure;
}

} // namespace VeltoUI
