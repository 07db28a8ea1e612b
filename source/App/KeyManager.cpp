/*
 * Keeps the keyboard shortcut table as four parallel list properties on this node: key codes,
 * meanings, UI action names and action values, where entry i of each list forms one shortcut. A
 * code is the lower-cased key ORed with the command, alt and shift bits, and lookups by key or by
 * action scan the lists linearly. The single instance loads the user shortcuts file, or else
 * built-in defaults plus those a callback adds, and save refuses to overwrite a default file that
 * loaded with faults. Separately it tracks which key meanings are pressed and which modifiers are
 * down and have been consumed.
 */
#include "App/KeyManager.h"

#include <cstdio>
#include <cstring>

#include "App/PropertyRegistry.h"
#include "App/UserFileLoader.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"

namespace VeltoUI
{

namespace
{
// Text stored in the action and value lists when a shortcut has none; lookups by key also return
// it when no entry matches.
const char* const g_pcsKeyManagerNone = "__none__";
const char* const g_pcsKeyManagerFileName = "shortcuts.txt";

// Null, empty and the sentinel all count as no action, so callers may pass any of them.
bool keyManagerIsNoneText(const char* pcsText)
{
    return !pcsText || !pcsText[0] || std::strcmp(pcsText, g_pcsKeyManagerNone) == 0;
}

// Null is stored as the sentinel, so the text lists never hold a null and grow in step with the
// numeric lists.
const char* keyManagerTextOrNone(const char* pcsText)
{
    return pcsText ? pcsText : g_pcsKeyManagerNone;
}

// Names of the special keys by index; null where an index names no key.
const char* const g_pcsKeyManagerSpecialKeyNames[] = {
    "Left", nullptr, "Right", "Up", "Down", "Tab", "Enter", "Backspace", "Esc", "Delete",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Return", "End", "Home", "PageUp", "PageDown",
};
// Counts the null slots too; indexes at or past this count get a "Key<n>" name in getKeyName.
constexpr int g_iKeyManagerNumSpecialKeys = (int)(sizeof(g_pcsKeyManagerSpecialKeyNames) / sizeof(g_pcsKeyManagerSpecialKeyNames[0]));

// Modifier slots: shift, alt, command, control.
enum
{
    // This slot order indexes myIsModifierDown and myIsModifierUsed; onModifierKeyDown and
    // onModifierKeyUp build their flag arrays in the same order.
    KeyManagerSlotShift = 0,
    KeyManagerSlotAlt = 1,
    KeyManagerSlotCommand = 2,
    KeyManagerSlotControl = 3,
};
} // namespace

KeyManager* KeyManager::theInstance = nullptr;

// Created on first use; a missing or faulty user file falls back to loadDefaults. The modifier
// slots are cleared after loading.
KeyManager* KeyManager::getInstance()
{
    if(!theInstance)
    {
        theInstance = new KeyManager();
        if(!theInstance->load(nullptr))
            theInstance->loadDefaults();
        for(int iSlot = 0; iSlot < 4; iSlot++)
        {
            theInstance->myIsModifierDown[iSlot] = false;
            theInstance->myIsModifierUsed[iSlot] = false;
        }
    }
    return theInstance;
}

KeyManager::KeyManager()
{
    setNodeName("srvKeyManager");
    setStringProp(PropertyId, "srvKeyManager");
}

// The instance owns the callback set through setCallback. Clearing theInstance makes the next
// getInstance build a new instance rather than return this one.
KeyManager::~KeyManager()
{
    delete myCallback;
    if(theInstance == this)
        theInstance = nullptr;
}

// --- Codes --------------------------------------------------------------

int KeyManager::combineFlagsWithKey(int iKey, bool bCommand, bool bAlt, bool bShift)
{
    // Example: 's' with command and shift gives 's' | CommandBit | ShiftBit. The key must not
    // itself carry those bits, or two shortcuts could share a code.
    return iKey | (bCommand ? CommandBit : 0) | (bAlt ? AltBit : 0) | (bShift ? ShiftBit : 0);
}

// Only ASCII capitals are folded, so 'S' and 's' find one entry; other keys, special keys
// included, pass unchanged.
int KeyManager::lowerCaseKey(int iKey)
{
    if(iKey >= 'A' && iKey <= 'Z')
        return iKey - 'A' + 'a';
    return iKey;
}

// --- The table ----------------------------------------------------------

int KeyManager::getNumShortcuts() const
{
    // The keys list sets the count. setEntry, appendEntry and removeEntry touch all four lists
    // together, so the other lists keep the same length.
    return getNumericEnumPropCount(PropertyKmgrKeys);
}

int KeyManager::getEntryCode(int iEntry) const
{
    // Codes from files are checked when they load; this keeps a code set
    // some other way from becoming an undefined conversion.
    return VeltoCore::CheckedNumber::toInt(getNumericEnumPropValue(PropertyKmgrKeys, iEntry), VeltoCore::g_limKeyCode);
}

// Returns the first match or -1; setKey and assignKey keep codes unique, so at most one match is
// expected.
int KeyManager::findEntryByCode(int iCode) const
{
    int iCount = getNumShortcuts();
    for(int iEntry = 0; iEntry < iCount; iEntry++)
    {
        if(getEntryCode(iEntry) == iCode)
            return iEntry;
    }
    return -1;
}

// Overwrites every list at iEntry, which must be below getNumShortcuts.
void KeyManager::setEntry(int iEntry, int iCode, int iMeaning, const char* pcsAction, const char* pcsValue)
{
    setNumericEnumPropValue(PropertyKmgrKeys, iEntry, iCode);
    setNumericEnumPropValue(PropertyKmgrMeanings, iEntry, iMeaning);
    setEnumProp(PropertyKmgrUiAction, iEntry, keyManagerTextOrNone(pcsAction));
    setEnumProp(PropertyKmgrUiActionValue, iEntry, keyManagerTextOrNone(pcsValue));
}

void KeyManager::appendEntry(int iCode, int iMeaning, const char* pcsAction, const char* pcsValue)
{
    addToNumericEnumProp(PropertyKmgrKeys, iCode);
    addToNumericEnumProp(PropertyKmgrMeanings, iMeaning);
    addToEnumProp(PropertyKmgrUiAction, keyManagerTextOrNone(pcsAction));
    addToEnumProp(PropertyKmgrUiActionValue, keyManagerTextOrNone(pcsValue));
}

// Removes the same index from all four lists, so the later entries stay aligned.
void KeyManager::removeEntry(int iEntry)
{
    removeEnumValue(PropertyKmgrKeys, iEntry);
    removeEnumValue(PropertyKmgrMeanings, iEntry);
    removeEnumValue(PropertyKmgrUiAction, iEntry);
    removeEnumValue(PropertyKmgrUiActionValue, iEntry);
}

void KeyManager::clearTable()
{
    // Deletes the four list properties outright, leaving zero shortcuts.
    removeProperty(PropertyKmgrKeys);
    removeProperty(PropertyKmgrMeanings);
    removeProperty(PropertyKmgrUiAction);
    removeProperty(PropertyKmgrUiActionValue);
}

// --- Lookups ------------------------------------------------------------

int KeyManager::mapKey(int iKey, bool bCommand, bool bAlt, bool bShift) const
{
    // The key is lower-cased before the code is built, so a shifted 'S' looks up 's' | ShiftBit.
    // No matching entry gives KeyMeaningNone.
    int iEntry = findEntryByCode(combineFlagsWithKey(lowerCaseKey(iKey), bCommand, bAlt, bShift));
    if(iEntry < 0)
        return KeyMeaningNone;
    return VeltoCore::CheckedNumber::toInt(getNumericEnumPropValue(PropertyKmgrMeanings, iEntry), VeltoCore::g_limKeyMeaning);
}

std::string KeyManager::getUiActionFor(int iKey, bool bCommand, bool bAlt, bool bShift) const
{
    int iEntry = findEntryByCode(combineFlagsWithKey(lowerCaseKey(iKey), bCommand, bAlt, bShift));
    // No entry gives the sentinel text, the same text that is stored for a shortcut without an
    // action.
    if(iEntry < 0)
        return g_pcsKeyManagerNone;
    return getEnumPropValue(PropertyKmgrUiAction, iEntry);
}

std::string KeyManager::getUiActionValueFor(int iKey, bool bCommand, bool bAlt, bool bShift) const
{
    int iEntry = findEntryByCode(combineFlagsWithKey(lowerCaseKey(iKey), bCommand, bAlt, bShift));
    if(iEntry < 0)
        return g_pcsKeyManagerNone;
    return getEnumPropValue(PropertyKmgrUiActionValue, iEntry);
}

void KeyManager::setKey(int iKey, int iMeaning, bool bCommand, bool bAlt, bool bShift, const char* pcsAction, const char* pcsValue)
{
    // Negative meanings are refused with a log line; zero is accepted.
    if(iMeaning < 0)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "KeyManager::setKey: meaning %d is out of range; the shortcut is not set.", iMeaning);
        return;
    }
    // With key 0 the meaning takes the key's place in the code: setKey(0, 7, true, false, false,
    // ...) stores 7 | CommandBit.
    int iCode = combineFlagsWithKey(iKey != 0 ? lowerCaseKey(iKey) : iMeaning, bCommand, bAlt, bShift);
    int iEntry = findEntryByCode(iCode);
    // An existing entry with the same code is overwritten, so each code appears once.
    if(iEntry >= 0)
        setEntry(iEntry, iCode, iMeaning, pcsAction, pcsValue);
    else
        appendEntry(iCode, iMeaning, pcsAction, pcsValue);
}

// --- Defaults, files ----------------------------------------------------

void KeyManager::loadDefaults()
{
    // Clears the table before adding the built-in keys, so repeated calls do not append
    // duplicates; the callback then adds its own keys on top.
    clearModifiedProps();
    clearTable();
    const struct
    {
        int myKey;
        int myMeaning;
    } aDefaults[] = {
        {SpecialKeyLeft, KeyMeaningLeft},
        {SpecialKeyRight, KeyMeaningRight},
        {SpecialKeyUp, KeyMeaningUp},
        {SpecialKeyDown, KeyMeaningDown},
        {SpecialKeyTab, KeyMeaningTab},
        {SpecialKeyEnter, KeyMeaningEnter},
        {SpecialKeyForwardDelete, KeyMeaningForwardDelete},
        {SpecialKeyEscape, KeyMeaningEscape},
    };
    for(const auto& rDefault : aDefaults)
        setKey(rDefault.myKey, rDefault.myMeaning, false, false, false, g_pcsKeyManagerNone, g_pcsKeyManagerNone);
    if(myCallback)
        myCallback->addDefaultKeys(this);
}

// A null or empty path reads shortcuts.txt from the user files, and only that default file changes
// myIsFileProtected. Returns true only when entries were merged.
bool KeyManager::load(const char* pcsPath)
{
    bool bFullPath = pcsPath && pcsPath[0];
    const char* pcsFile = bFullPath ? pcsPath : g_pcsKeyManagerFileName;
    VeltoCore::FileSourceType eSource = bFullPath ? VeltoCore::FileSourceFullPath : VeltoCore::FileSourceUserFiles;
    std::string strShownPath = VeltoCore::AppPaths::resolvePath(pcsFile, eSource);
    VeltoCore::TResourceCollection<int, int> rCollection;
    UserFileLoadType eResult = UserFileLoader::loadCollection(rCollection, pcsFile, eSource);
    // A missing default file is no fault: it may be written freely, and the caller falls back to
    // the defaults.
    if(eResult == UserFileMissing)
    {
        if(!bFullPath)
            myIsFileProtected = false;
        return false;
    }
    // The table is the collection's first item.
    VeltoCore::TResourceItem<int, int>* pItem = rCollection.getItem(0);
    if(eResult == UserFileLoaded && !pItem)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: the shortcuts file holds no item.", strShownPath.c_str());
        eResult = UserFileFaulty;
    }
    if(eResult == UserFileLoaded)
    {
        // The four lists are one table: a file whose lists differ in length
        // would bind keys to the wrong actions, so none of its entries is taken.
        int iKeys = pItem->getNumericEnumPropCount(PropertyKmgrKeys);
        int iMeanings = pItem->getNumericEnumPropCount(PropertyKmgrMeanings);
        int iActions = pItem->getEnumPropCount(PropertyKmgrUiAction);
        int iValues = pItem->getEnumPropCount(PropertyKmgrUiActionValue);
        if(iKeys != iMeanings || iKeys != iActions || iKeys != iValues)
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError,
                                   "%s: the shortcut lists differ in length (PropertyKmgrKeys %d, PropertyKmgrMeanings %d, PropertyKmgrUiAction %d, "
                                   "PropertyKmgrUiActionValue %d).",
                                   strShownPath.c_str(), iKeys, iMeanings, iActions, iValues);
            eResult = UserFileFaulty;
        }
    }
    // Runs only on a file that passed the length check; it drops entries with out-of-range numbers
    // and reports whether any were dropped.
    bool bSkippedEntries = eResult == UserFileLoaded && skipBadEntries(*pItem, strShownPath.c_str());
    if(eResult == UserFileLoaded && pItem->getNumericEnumPropCount(PropertyKmgrKeys) == 0)
    {
        // Taking an empty table would drop every default shortcut.
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: the shortcut lists are absent or empty%s.", strShownPath.c_str(),
                               bSkippedEntries ? " once the faulty entries are skipped" : "");
        eResult = UserFileFaulty;
    }
    // On any fault the current table is left as it was.
    if(eResult == UserFileFaulty)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: the file's shortcuts are ignored and the current ones stay.%s", strShownPath.c_str(),
                               bFullPath ? "" : " The file is kept: shortcuts are not saved over it until it loads.");
        if(!bFullPath)
            myIsFileProtected = true;
        return false;
    }
    // The file's lists are merged into this node and the table is not cleared here; callers that
    // want only the file's entries start from an empty table, as setCallback does.
    mergeResourcesFrom(pItem, nullptr);
    // A default file with skipped entries stays protected, so saving does not replace it with the
    // shorter table.
    if(!bFullPath)
        myIsFileProtected = bSkippedEntries;
    if(bSkippedEntries)
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: the other shortcuts are taken.%s", strShownPath.c_str(),
                               bFullPath ? "" : " The file is kept: shortcuts are not saved over it until it loads.");
    return true;
}

// Walks from the last entry down, so removing one entry does not shift entries still to be
// checked. The key code is tested first; when both values are out of range, only the code is
// reported.
bool KeyManager::skipBadEntries(VeltoCore::TResourceItem<int, int>& rTable, const char* pcsShownPath)
{
    bool bSkipped = false;
    for(int iEntry = rTable.getNumericEnumPropCount(PropertyKmgrKeys) - 1; iEntry >= 0; iEntry--)
    {
        double dCode = rTable.getNumericEnumPropValue(PropertyKmgrKeys, iEntry);
        double dMeaning = rTable.getNumericEnumPropValue(PropertyKmgrMeanings, iEntry);
        bool bCodeOk = VeltoCore::CheckedNumber::isInside(dCode, VeltoCore::g_limKeyCode);
        if(bCodeOk && VeltoCore::CheckedNumber::isInside(dMeaning, VeltoCore::g_limKeyMeaning))
            continue;
        using VeltoCore::CheckedNumber;
        const VeltoCore::SNumberLimits& rLimits = bCodeOk ? VeltoCore::g_limKeyMeaning : VeltoCore::g_limKeyCode;
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: shortcut %d: %s %s is outside %s..%s; the entry is skipped", pcsShownPath, iEntry,
                               bCodeOk ? "meaning" : "key code", CheckedNumber::formatNumber(bCodeOk ? dMeaning : dCode).c_str(),
                               CheckedNumber::formatNumber(rLimits.myMin).c_str(), CheckedNumber::formatNumber(rLimits.myMax).c_str());
        // The entry leaves all four lists, so they stay the same length.
        for(int iList : { PropertyKmgrKeys, PropertyKmgrMeanings, PropertyKmgrUiAction, PropertyKmgrUiActionValue })
            rTable.removeEnumValue(iList, iEntry);
        bSkipped = true;
    }
    return bSkipped;
}

// Writing the default file is refused while it is protected; an explicit path is always attempted.
bool KeyManager::save(const char* pcsPath)
{
    bool bFullPath = pcsPath && pcsPath[0];
    if(!bFullPath && myIsFileProtected)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "%s: not saved, so that the file that did not load is kept; fix or remove it and load again.",
                               VeltoCore::AppPaths::resolvePath(g_pcsKeyManagerFileName, VeltoCore::FileSourceUserFiles).c_str());
        return false;
    }
    // Renames this node to "keys" before copying, so the saved item carries that name and id; the
    // name stays changed after the save.
    setNodeName("keys");
    setStringProp(PropertyId, "keys");
    // The file is a collection holding a copy of the table item.
    VeltoCore::TResourceCollection<int, int> rCollection;
    auto* pCopy = new VeltoCore::TResourceItem<int, int>();
    pCopy->copyResourcesFrom(this, true, nullptr, false);
    // If the collection does not take the copy, it is deleted here; otherwise the collection holds
    // it.
    if(!rCollection.addExistingItem(pCopy))
        delete pCopy;
    std::string strText;
    rCollection.saveToString(strText, 0);
    if(bFullPath)
        return VeltoCore::FileUtils::saveToFile(pcsPath, strText, true);
    return VeltoCore::FileUtils::saveToFile(g_pcsKeyManagerFileName, strText, false);
}

// Deletes the user file as well, so the next start also gets the defaults, and lifts the
// protection because no faulty file remains. The defaults are not written to disk.
void KeyManager::resetToDefaults()
{
    loadDefaults();
    if(VeltoCore::FileUtils::doesFileExist(g_pcsKeyManagerFileName, VeltoCore::FileSourceUserFiles))
        VeltoCore::FileUtils::deleteFile(g_pcsKeyManagerFileName, VeltoCore::FileSourceUserFiles);
    myIsFileProtected = false;
}

// Takes ownership of pCallback and deletes the previous callback; passing the current callback
// again keeps it. The table is rebuilt so that the callback's addDefaultKeys runs when the
// defaults are used; a file that loads supplies the table instead.
void KeyManager::setCallback(IKeyManagerCallback* pCallback)
{
    if(pCallback != myCallback)
    {
        delete myCallback;
        myCallback = pCallback;
    }
    clearModifiedProps();
    clearTable();
    if(!load(nullptr))
        loadDefaults();
}

// --- Actions ------------------------------------------------------------

int KeyManager::findShortcutEnumPos(const char* pcsAction, const char* pcsValue) const
{
    // An empty action never matches. A value that counts as none matches any value of that action;
    // otherwise both texts must be equal. The first matching entry is returned.
    if(keyManagerIsNoneText(pcsAction))
        return -1;
    bool bMatchValue = !keyManagerIsNoneText(pcsValue);
    int iCount = getNumShortcuts();
    for(int iEntry = 0; iEntry < iCount; iEntry++)
    {
        if(std::strcmp(getEnumPropValue(PropertyKmgrUiAction, iEntry), pcsAction) != 0)
            continue;
        if(!bMatchValue || std::strcmp(getEnumPropValue(PropertyKmgrUiActionValue, iEntry), pcsValue) == 0)
            return iEntry;
    }
    return -1;
}

// Only the first matching entry is removed.
void KeyManager::removeKey(const char* pcsAction, const char* pcsValue)
{
    int iEntry = findShortcutEnumPos(pcsAction, pcsValue);
    if(iEntry >= 0)
        removeEntry(iEntry);
}

void KeyManager::assignKey(const char* pcsAction, const char* pcsValue, int iKey, bool bCommand, bool bAlt, bool bShift)
{
    // Special keys (arrows, F-keys...) keep their whole code: cutting them to
    // a byte would make them unassignable or turn them into other keys.
    int iCode = lowerCaseKey(iKey);
    // Key 0 is ignored without a log line.
    if(iCode == 0)
        return;
    if(iCode < 0 || (iCode & ModifierBits) != 0)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "KeyManager::assignKey: key 0x%x is not a key (it is negative or carries modifier bits); nothing is assigned.", (unsigned)iKey);
        return;
    }
    // The action's old shortcut is removed first, so the action keeps a single key.
    removeKey(pcsAction, pcsValue);
    int iCombined = combineFlagsWithKey(iCode, bCommand, bAlt, bShift);
    // Every other entry that already uses the new combination is removed, working from the back so
    // removals skip nothing; setKey then always appends.
    for(int iEntry = getNumShortcuts() - 1; iEntry >= 0; iEntry--)
    {
        if(getEntryCode(iEntry) == iCombined)
            removeEntry(iEntry);
    }
    setKey(iKey, KeyMeaningUiAction, bCommand, bAlt, bShift, pcsAction, pcsValue);
}

std::string KeyManager::getKeyName(int iKey)
{
    // Modifier bits are masked off, so the name covers the key alone.
    int iCode = iKey & ~ModifierBits;
    if(iCode >= SpecialKeyBase)
    {
        int iIndex = iCode - SpecialKeyBase;
        // Index 1 has a null name, and indexes past the table have none, so both get "Key<index>",
        // for example "Key1".
        if(iIndex < g_iKeyManagerNumSpecialKeys && g_pcsKeyManagerSpecialKeyNames[iIndex])
            return g_pcsKeyManagerSpecialKeyNames[iIndex];
        char acName[32];
        std::snprintf(acName, sizeof(acName), "Key%d", iIndex);
        return acName;
    }
    // Letters are shown in upper case: 'q' gives "Q".
    if(iCode >= 'a' && iCode <= 'z')
        return std::string(1, (char)(iCode - 'a' + 'A'));
    if(iCode > ' ' && iCode < 0x7f)
        return std::string(1, (char)iCode);
    if(iCode == ' ')
        return "Space";
    // Example: 0xE9 is below 0x800, so it gives the bytes 0xC3 0xA9. Values from 0x800 to 0xFFFF
    // take three bytes.
    if(iCode >= 0x80 && iCode <= 0xffff)
    {
        // A character beyond ASCII is written as UTF-8.
        std::string strResult;
        if(iCode < 0x800)
        {
            strResult += (char)(0xc0 | (iCode >> 6));
            strResult += (char)(0x80 | (iCode & 0x3f));
        }
        else
        {
            strResult += (char)(0xe0 | (iCode >> 12));
            strResult += (char)(0x80 | ((iCode >> 6) & 0x3f));
            strResult += (char)(0x80 | (iCode & 0x3f));
        }
        return strResult;
    }
    // Control characters and other codes have no printable form.
    char acName[32];
    std::snprintf(acName, sizeof(acName), "Key%d", iCode);
    return acName;
}

void KeyManager::getShortcutTextByUiAction(const char* pcsAction, const char* pcsValue, const char* pcsLabel, std::string& strOut) const
{
    strOut.clear();
    // A caller that already has a label gets an empty string.
    if(pcsLabel && pcsLabel[0])
        return;
    int iEntry = findShortcutEnumPos(pcsAction, pcsValue);
    if(iEntry < 0)
        return;
    int iCode = getEntryCode(iEntry);
    // Modifiers are written in the fixed order Ctrl, Alt, Shift, and the command bit is shown as
    // "Ctrl": 's' | CommandBit | ShiftBit gives "Ctrl+Shift+S".
    if(iCode & CommandBit)
        strOut += "Ctrl+";
    if(iCode & AltBit)
        strOut += "Alt+";
    if(iCode & ShiftBit)
        strOut += "Shift+";
    strOut += getKeyName(iCode);
}

void KeyManager::getShortcutLetterByAction(const char* pcsAction, const char* pcsValue, std::string& strLetterOut, bool& bCommandOut, bool& bAltOut, bool& bShiftOut) const
{
    // The outputs are reset first, so no match leaves an empty name and all flags false.
    strLetterOut.clear();
    bCommandOut = bAltOut = bShiftOut = false;
    int iEntry = findShortcutEnumPos(pcsAction, pcsValue);
    if(iEntry < 0)
        return;
    int iCode = getEntryCode(iEntry);
    bCommandOut = (iCode & CommandBit) != 0;
    bAltOut = (iCode & AltBit) != 0;
    bShiftOut = (iCode & ShiftBit) != 0;
    strLetterOut = getKeyName(iCode);
}

// Inverse of the prefixes written above: "Ctrl" gives CommandBit, and null or any other text gives
// 0. The comparison is case-sensitive.
int KeyManager::mapModifierKeyStringToType(const char* pcsName)
{
    if(!pcsName)
        return 0;
    if(std::strcmp(pcsName, "Ctrl") == 0)
        return CommandBit;
    if(std::strcmp(pcsName, "Shift") == 0)
        return ShiftBit;
    if(std::strcmp(pcsName, "Alt") == 0)
        return AltBit;
    return 0;
}

// --- Pressed and modifier state -----------------------------------------

void KeyManager::setIsPressed(int iMeaning, bool bPressed)
{
    // Meanings outside 1..KeyMeaningMaxPressable are ignored, which keeps the index inside
    // myIsPressed.
    if(iMeaning < 1 || iMeaning > KeyMeaningMaxPressable)
        return;
    myIsPressed[iMeaning] = bPressed;
}

bool KeyManager::getIsPressed(int iMeaning) const
{
    if(iMeaning < 1 || iMeaning > KeyMeaningMaxPressable)
        return false;
    return myIsPressed[iMeaning];
}

// Clears the pressed meanings only; the modifier state is untouched.
void KeyManager::resetAll()
{
    for(bool& bPressed : myIsPressed)
        bPressed = false;
}

// Returns -1 for anything but the four modifier keys; callers treat that as not down and not
// consumed.
int KeyManager::getModifierSlot(int iSilentKey)
{
    switch(iSilentKey)
    {
    case SilentKeyShift: return KeyManagerSlotShift;
    case SilentKeyAlt: return KeyManagerSlotAlt;
    case SilentKeyCommand: return KeyManagerSlotCommand;
    case SilentKeyControl: return KeyManagerSlotControl;
    default: return -1;
    }
}

// Each call sets all four slots, so a flag passed as false marks that modifier up. A modifier
// reported down has its used mark cleared, which starts a new press.
void KeyManager::onModifierKeyDown(bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    const bool abDown[4] = {bShift, bAlt, bCommand, bControl};
    for(int iSlot = 0; iSlot < 4; iSlot++)
    {
        myIsModifierDown[iSlot] = abDown[iSlot];
        if(abDown[iSlot])
            myIsModifierUsed[iSlot] = false;
    }
}

// Only modifiers flagged true are released. The used marks stay, so getHasConsumedKey still
// answers after the release.
void KeyManager::onModifierKeyUp(bool bCommand, bool bAlt, bool bShift, bool bControl)
{
    const bool abUp[4] = {bShift, bAlt, bCommand, bControl};
    for(int iSlot = 0; iSlot < 4; iSlot++)
    {
        if(abUp[iSlot])
            myIsModifierDown[iSlot] = false;
    }
}

// With bMarkUsed, a held modifier is marked as having served a shortcut.
bool KeyManager::getIsModifierKeyDown(int iSilentKey, bool bMarkUsed)
{
    int iSlot = getModifierSlot(iSilentKey);
    if(iSlot < 0)
        return false;
    if(bMarkUsed && myIsModifierDown[iSlot])
        myIsModifierUsed[iSlot] = true;
    return myIsModifierDown[iSlot];
}

// True when the modifier was marked used since its last press; keys that are not modifiers give
// false.
bool KeyManager::getHasConsumedKey(int iSilentKey) const
{
    int iSlot = getModifierSlot(iSilentKey);
    return iSlot >= 0 && myIsModifierUsed[iSlot];
}

} // namespace VeltoUI
