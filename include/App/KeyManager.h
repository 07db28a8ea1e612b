#pragma once
// The keyboard shortcut table and the keeper of modifier and pressed-key
// state. Every key press of every window is mapped through it to a meaning;
// meaning 9 (KeyMeaningUiAction) stands for the UI action stored with the
// shortcut. The table is a resource item with four parallel lists (keys,
// meanings, actions, action values), so it loads from and saves to the
// user's "shortcuts.txt" in the collection text format.
//
// Key codes: a character key is its character code (codes up to 255 are
// lower-cased before any lookup or storage); a special key is 0x80000 plus an
// index (SpecialKeyType); a combined code adds the modifier bits 0x10000
// (command, the Ctrl key on this platform), 0x20000 (alt) and 0x40000
// (shift). Control has no bit in a combined code.
//
// All operations run under the global lock; the manager has no lock of its own.

#include <string>

#include "VeltoCore/TResourceItem.h"

namespace VeltoUI
{

class UIElement;

enum KeyMeaningType : int
{
    KeyMeaningNone = 0,
    KeyMeaningRight = 1,
    KeyMeaningLeft = 2,
    KeyMeaningUp = 3,
    KeyMeaningDown = 4,
    KeyMeaningTab = 5,
    KeyMeaningEnter = 6,
    KeyMeaningForwardDelete = 7,
    KeyMeaningEscape = 8,
    // Perform the action (and value) stored with the shortcut.
    KeyMeaningUiAction = 9,
    // Meanings with a pressed flag are 0..KeyMeaningMaxPressable.
    KeyMeaningMaxPressable = 10,
};

// Modifiers, as bits of a combined key code and as the codes of
// getIsModifierKeyDown. Control is only a queried modifier.
enum SilentKeyType : int
{
    SilentKeyCommand = 0x10000,
    SilentKeyAlt = 0x20000,
    SilentKeyShift = 0x40000,
    SilentKeyControl = 0x80001,
};

enum SpecialKeyType : int
{
    SpecialKeyBase = 0x80000,
    SpecialKeyLeft = SpecialKeyBase + 0,
    SpecialKeyRight = SpecialKeyBase + 2,
    SpecialKeyUp = SpecialKeyBase + 3,
    SpecialKeyDown = SpecialKeyBase + 4,
    SpecialKeyTab = SpecialKeyBase + 5,
    SpecialKeyEnter = SpecialKeyBase + 6,
    SpecialKeyBackspace = SpecialKeyBase + 7,
    SpecialKeyEscape = SpecialKeyBase + 8,
    SpecialKeyForwardDelete = SpecialKeyBase + 9,
    SpecialKeyF1 = SpecialKeyBase + 10,
    SpecialKeyF12 = SpecialKeyBase + 21,
    SpecialKeyReturn = SpecialKeyBase + 22,
    SpecialKeyEnd = SpecialKeyBase + 23,
    SpecialKeyHome = SpecialKeyBase + 24,
    SpecialKeyPageUp = SpecialKeyBase + 25,
    SpecialKeyPageDown = SpecialKeyBase + 26,
};

class KeyManager;

// The host's default shortcuts, added after the built-in ones.
class IKeyManagerCallback
{
public:
    virtual ~IKeyManagerCallback() = default;
    virtual void addDefaultKeys(KeyManager* pManager) = 0;
};

class KeyManager : public VeltoCore::TResourceItem<int, int>
{
public:
    static constexpr int CommandBit = SilentKeyCommand;
    static constexpr int AltBit = SilentKeyAlt;
    static constexpr int ShiftBit = SilentKeyShift;
    static constexpr int ModifierBits = CommandBit | AltBit | ShiftBit;

    // Made on first use: the user's shortcuts file, else the defaults. The
    // first call must come from one thread before any other uses it.
    static KeyManager* getInstance();
    ~KeyManager() override;

    // key | the modifier bits (the key is not lower-cased).
    static int combineFlagsWithKey(int iKey, bool bCommand, bool bAlt, bool bShift);
    // The key lower-cased when it is a character up to 255.
    static int lowerCaseKey(int iKey);

    // Lookups of a key with modifiers: the meaning (KeyMeaningNone when
    // unbound), the action and the action value ("__none__" when unbound).
    int mapKey(int iKey, bool bCommand, bool bAlt, bool bShift) const;
    std::string getUiActionFor(int iKey, bool bCommand, bool bAlt, bool bShift) const;
    std::string getUiActionValueFor(int iKey, bool bCommand, bool bAlt, bool bShift) const;

    // Binds (key, or the meaning itself when the key is 0, with the modifier
    // bits) to the meaning, action and value, replacing the entry of the same
    // code or appending a new one. A negative meaning is refused.
    void setKey(int iKey, int iMeaning, bool bCommand, bool bAlt, bool bShift, const char* pcsAction, const char* pcsValue);

    // The built-in shortcuts (arrows, tab, enter, forward delete, escape),
    // then the callback's. Everything else in the table is dropped.
    void loadDefaults();
    // Merges the first item of a shortcuts file into the table: the file at a
    // full path, or "shortcuts.txt" among the user's files for null. False,
    // with nothing changed, when the file is missing, or when it does not
    // load completely, holds no item, or holds lists that are absent, empty
    // or of unequal length (these are logged). An entry whose key code is not
    // a finite number in 0..0xFFFFF, or whose meaning is not one in 0..65535,
    // is skipped (logged) and the others are taken. A user's file that fails
    // or loses entries so is kept: save(null) refuses to write over it until
    // a load succeeds in full or resetToDefaults removes it.
    bool load(const char* pcsPath);
    // Writes the table as a one-item collection to the full path, or to
    // "shortcuts.txt" among the user's files for null. False when the write
    // fails or the user's file is kept (see load).
    bool save(const char* pcsPath);
    bool getIsFileProtected() const { return myIsFileProtected; }
    // The defaults, and the user's "shortcuts.txt" is deleted.
    void resetToDefaults();
    // Takes ownership of the callback (null allowed), then reloads: the
    // user's file when there is one, else the defaults with the callback's.
    void setCallback(IKeyManagerCallback* pCallback);

    // The table entry of an action (with a value when one is given that is
    // not empty or "__none__"); -1 when none.
    int findShortcutEnumPos(const char* pcsAction, const char* pcsValue) const;
    // Removes that entry; nothing when there is none.
    void removeKey(const char* pcsAction, const char* pcsValue);
    // Binds a key (a character, or a special key such as an arrow or F5) with
    // modifiers to an action: the action's old binding and whatever else used
    // that combination are removed first. A key of 0, a negative key or a
    // key that carries modifier bits is refused.
    void assignKey(const char* pcsAction, const char* pcsValue, int iKey, bool bCommand, bool bAlt, bool bShift);

    // The menu text of an action's shortcut ("Ctrl+Shift+F5"); empty when the
    // action has none or a label is given.
    void getShortcutTextByUiAction(const char* pcsAction, const char* pcsValue, const char* pcsLabel, std::string& strOut) const;
    // The key of an action's shortcut as text ("Q", "F5", "Left") with its
    // modifiers; all outputs cleared when the action has none.
    void getShortcutLetterByAction(const char* pcsAction, const char* pcsValue, std::string& strLetterOut, bool& bCommandOut, bool& bAltOut, bool& bShiftOut) const;
    // The text of a key without modifiers: the upper-cased character, or the
    // name of a special key ("Left", "F5", "PageDown").
    static std::string getKeyName(int iKey);

    // "Ctrl" gives the command bit, "Alt" and "Shift" theirs, anything else 0.
    static int mapModifierKeyStringToType(const char* pcsName);

    // Pressed state of meanings 1..10; other meanings are refused (ignored on
    // write, false on read).
    void setIsPressed(int iMeaning, bool bPressed);
    bool getIsPressed(int iMeaning) const;
    // Clears every pressed flag (not the modifiers).
    void resetAll();

    // Modifier state. Down sets each flag to its argument and clears the used
    // flag of each modifier pressed; up clears the flags of the named ones.
    void onModifierKeyDown(bool bCommand, bool bAlt, bool bShift, bool bControl);
    void onModifierKeyUp(bool bCommand, bool bAlt, bool bShift, bool bControl);
    // Whether the modifier is down; with bMarkUsed a held modifier is marked
    // as used (with a click, say). False for codes that are not modifiers.
    bool getIsModifierKeyDown(int iSilentKey, bool bMarkUsed);
    // Whether the modifier was used since it was last pressed.
    bool getHasConsumedKey(int iSilentKey) const;

    // Number of shortcuts in the table.
    int getNumShortcuts() const;

    // Platform hooks, defined by the host layer: an element that takes
    // keyboard entry gained the focus; the focus went elsewhere.
    static void beginKeyboardFocus(UIElement* pElement);
    static void endKeyboardFocus();
    // Whether Caps Lock is on now (host layer).
    static bool getIsCapsLockOn();

private:
    // Removes the entries whose key code or meaning is not a finite number in
    // range (each logged with the file); true when it removed any.
    static bool skipBadEntries(VeltoCore::TResourceItem<int, int>& rTable, const char* pcsShownPath);

    KeyManager();

    // Index of the first entry with this combined code, -1 when none.
    int findEntryByCode(int iCode) const;
    int getEntryCode(int iEntry) const;
    void setEntry(int iEntry, int iCode, int iMeaning, const char* pcsAction, const char* pcsValue);
    void appendEntry(int iCode, int iMeaning, const char* pcsAction, const char* pcsValue);
    void removeEntry(int iEntry);
    void clearTable();
    // Index into the modifier flag arrays; -1 for a code that is not a modifier.
    static int getModifierSlot(int iSilentKey);

    bool myIsPressed[KeyMeaningMaxPressable + 1] = {};
    // Shift, alt, command, control.
    bool myIsModifierDown[4] = {};
    bool myIsModifierUsed[4] = {};
    IKeyManagerCallback* myCallback = nullptr;
    bool myIsFileProtected = false;

    static KeyManager* theInstance;
};

} // namespace VeltoUI
