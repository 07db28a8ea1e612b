/*
 * Tests the singleton KeyManager, which maps a key code plus Command, Alt and Shift flags to a
 * meaning and, for UI actions, to an action name and value, kept as parallel lists. Each test
 * starts in an empty user folder, with no callback, released modifiers and exactly the eight
 * built-in shortcuts; save and load default to shortcuts.txt in that folder. Setting a callback
 * reloads the table: a valid file wins, and otherwise the defaults plus the callback's keys apply.
 * A file that fails to load is kept and protected from saving until resetToDefaults deletes it.
 */
#include <gtest/gtest.h>

#include "App/KeyManager.h"
#include "AppTestUserFolder.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"
#include "App/PropertyRegistry.h"

using namespace VeltoUI;

namespace
{
// Adds Ctrl+Q for uiaQuit. "__none__" is the value used throughout for an action that has no
// value.
class CtrlQCallback : public IKeyManagerCallback
{
public:
    void addDefaultKeys(KeyManager* pManager) override { pManager->setKey('q', KeyMeaningUiAction, true, false, false, "uiaQuit", "__none__"); }
};
} // namespace

// Every test runs with an empty user folder and the built-in defaults.
class KeyManagerTest : public ::testing::Test
{
protected:
    // Clearing the callback reloads without any callback keys, and releasing all four modifiers
    // clears modifier state left by an earlier test, so each test sees the same eight shortcuts.
    void SetUp() override
    {
        myKeys = KeyManager::getInstance();
        myKeys->setCallback(nullptr);
        myKeys->resetAll();
        myKeys->onModifierKeyUp(true, true, true, true);
        ASSERT_EQ(myKeys->getNumShortcuts(), 8);
    }
    // Constructed before SetUp runs, so the table is loaded while no shortcuts.txt exists.
    AppTestUserFolder myFolder;
    KeyManager* myKeys = nullptr;
};

TEST_F(KeyManagerTest, DefaultsAndLookups)
{
    struct SCase
    {
        int myKey;
        bool myCommand, myAlt, myShift;
        int myMeaning;
    };
    // Each row gives a key and its modifiers, and the meaning that mapKey must return.
    const SCase aCases[] = {
        {SpecialKeyLeft, false, false, false, KeyMeaningLeft},
        {SpecialKeyRight, false, false, false, KeyMeaningRight},
        {SpecialKeyUp, false, false, false, KeyMeaningUp},
        {SpecialKeyDown, false, false, false, KeyMeaningDown},
        {SpecialKeyTab, false, false, false, KeyMeaningTab},
        {SpecialKeyEnter, false, false, false, KeyMeaningEnter},
        {SpecialKeyForwardDelete, false, false, false, KeyMeaningForwardDelete},
        {SpecialKeyEscape, false, false, false, KeyMeaningEscape},
        // No default for Return or Backspace; modifiers make another code.
        {SpecialKeyReturn, false, false, false, KeyMeaningNone},
        {SpecialKeyBackspace, false, false, false, KeyMeaningNone},
        {SpecialKeyLeft, false, false, true, KeyMeaningNone},
    };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(myKeys->mapKey(rCase.myKey, rCase.myCommand, rCase.myAlt, rCase.myShift), rCase.myMeaning) << std::hex << rCase.myKey;
    // An unbound key reports the "__none__" marker for both action and value, not an empty string.
    EXPECT_EQ(myKeys->getUiActionFor('x', false, false, false), "__none__");
    EXPECT_EQ(myKeys->getUiActionValueFor('x', false, false, false), "__none__");
}

TEST_F(KeyManagerTest, CharacterKeysAreLowerCasedUpTo255Only)
{
    // Stored in lower case, so both 'a' and 'A' find the entry.
    myKeys->setKey('A', KeyMeaningUiAction, false, false, false, "uiaA", "v");
    EXPECT_EQ(myKeys->mapKey('a', false, false, false), KeyMeaningUiAction);
    EXPECT_EQ(myKeys->mapKey('A', false, false, false), KeyMeaningUiAction);
    EXPECT_EQ(myKeys->getUiActionFor('A', false, false, false), "uiaA");
    EXPECT_EQ(myKeys->getUiActionValueFor('a', false, false, false), "v");

    // A key above 255 keeps its code: 0x141 and 0x161 are different keys.
    myKeys->setKey(0x141, KeyMeaningUiAction, false, false, false, "uiaBig", nullptr);
    // 0x161 is 0x141 plus 0x20, the gap between ASCII upper and lower case; lower-casing codes
    // above 255 would make these two collide.
    EXPECT_EQ(myKeys->mapKey(0x141, false, false, false), KeyMeaningUiAction);
    EXPECT_EQ(myKeys->mapKey(0x161, false, false, false), KeyMeaningNone);

    // Setting the same code again replaces the entry.
    int iCount = myKeys->getNumShortcuts();
    // 'a' hits the entry that the 'A' call created, so the count stays the same and the action is
    // replaced.
    myKeys->setKey('a', KeyMeaningUiAction, false, false, false, "uiaOther", nullptr);
    EXPECT_EQ(myKeys->getNumShortcuts(), iCount);
    EXPECT_EQ(myKeys->getUiActionFor('a', false, false, false), "uiaOther");
}

TEST_F(KeyManagerTest, SetKeyWithoutAKeyStoresTheMeaningAsCode)
{
    // With key 0 the meaning's value is used as the key code, together with the modifiers, so
    // mapKey finds the entry by that value.
    myKeys->setKey(0, KeyMeaningForwardDelete, true, false, true, nullptr, nullptr);
    EXPECT_EQ(myKeys->mapKey(KeyMeaningForwardDelete, true, false, true), KeyMeaningForwardDelete);
    VeltoCore::Logger::Capture rCapture;
    int iCount = myKeys->getNumShortcuts();
    // A negative meaning is rejected with an error line and adds no entry.
    myKeys->setKey('z', -3, false, false, false, nullptr, nullptr);
    EXPECT_EQ(myKeys->getNumShortcuts(), iCount) << "negative meanings are refused";
    EXPECT_FALSE(rCapture.linesAtLeast(VeltoCore::LogLevelError).empty());
}

TEST_F(KeyManagerTest, AssignKeyFreesTheOldBindingAndTheCombination)
{
    // Starting from 8 defaults, Ctrl+S for uiaSave makes 9 and Ctrl+Q for uiaOld makes 10.
    // Rebinding uiaSave to Ctrl+Q removes its own Ctrl+S entry and uiaOld's Ctrl+Q entry and adds
    // one new entry, giving 9.
    myKeys->assignKey("uiaSave", nullptr, 's', true, false, false);
    myKeys->assignKey("uiaOld", nullptr, 'q', true, false, false);
    // Rebinding: uiaSave moves from Ctrl+S to Ctrl+Q, which uiaOld loses.
    myKeys->assignKey("uiaSave", nullptr, 'Q', true, false, false);
    EXPECT_EQ(myKeys->getUiActionFor('q', true, false, false), "uiaSave");
    EXPECT_EQ(myKeys->mapKey('s', true, false, false), KeyMeaningNone);
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaOld", nullptr), -1);
    EXPECT_EQ(myKeys->getNumShortcuts(), 9);

    // Special keys keep their whole code and can be assigned.
    myKeys->assignKey("uiaPrev", "page", SpecialKeyLeft, false, true, false);
    // Alt+Left is a different code from plain Left, so the default arrow binding survives.
    EXPECT_EQ(myKeys->mapKey(SpecialKeyLeft, false, true, false), KeyMeaningUiAction);
    EXPECT_EQ(myKeys->getUiActionValueFor(SpecialKeyLeft, false, true, false), "page");
    EXPECT_EQ(myKeys->mapKey(SpecialKeyLeft, false, false, false), KeyMeaningLeft) << "the plain arrow keeps its meaning";

    // Key 0 and keys carrying modifier bits assign nothing.
    int iCount = myKeys->getNumShortcuts();
    // Key 0 is refused. The next call passes the command bit inside the key code, is also refused,
    // and its log output is captured.
    myKeys->assignKey("uiaNothing", nullptr, 0, true, false, false);
    VeltoCore::Logger::Capture rCapture;
    myKeys->assignKey("uiaNothing", nullptr, 'x' | KeyManager::CommandBit, false, false, false);
    EXPECT_EQ(myKeys->getNumShortcuts(), iCount);
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaNothing", nullptr), -1);
}

TEST_F(KeyManagerTest, FindAndRemoveByActionAndValue)
{
    // After the 8 defaults, these entries take positions 8 and 9 of the lists.
    myKeys->assignKey("uiaShow", "layerA", 'a', true, false, false);
    myKeys->assignKey("uiaShow", "layerB", 'b', true, false, false);
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaShow", "layerB"), 9);
    // A null value, like "__none__", matches any value and returns the first entry for the action,
    // here layerA at 8.
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaShow", nullptr), 8);
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaShow", "__none__"), 8);
    // The "__none__" action and the empty action match nothing.
    EXPECT_EQ(myKeys->findShortcutEnumPos("__none__", nullptr), -1);
    EXPECT_EQ(myKeys->findShortcutEnumPos("", nullptr), -1);
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaShow", "layerC"), -1);

    myKeys->removeKey("uiaShow", "layerC");
    // Null arguments remove nothing.
    myKeys->removeKey(nullptr, nullptr);
    EXPECT_EQ(myKeys->getNumShortcuts(), 10) << "removing what is not there changes nothing";
    myKeys->removeKey("uiaShow", "layerA");
    EXPECT_EQ(myKeys->getNumShortcuts(), 9);
    EXPECT_EQ(myKeys->getUiActionValueFor('b', true, false, false), "layerB");
    // Removing position 8 moves layerB down one place. The key and action lists must move together
    // so that every lookup still pairs the right entries.
    EXPECT_EQ(myKeys->mapKey(SpecialKeyEscape, false, false, false), KeyMeaningEscape) << "other entries stay aligned";
}

TEST_F(KeyManagerTest, ShortcutTexts)
{
    struct SCase
    {
        int myKey;
        bool myCommand, myAlt, myShift;
        const char* myText;
        const char* myLetter;
    };
    // SpecialKeyF1 + 4 is F5. Modifier names appear in the fixed order Ctrl, Alt, Shift, and
    // letters are shown in upper case.
    const SCase aCases[] = {
        {SpecialKeyF1 + 4, true, false, true, "Ctrl+Shift+F5", "F5"},
        {SpecialKeyTab, false, true, false, "Alt+Tab", "Tab"},
        {'q', true, false, false, "Ctrl+Q", "Q"},
        {SpecialKeyLeft, true, false, false, "Ctrl+Left", "Left"},
        {SpecialKeyPageDown, false, false, true, "Shift+PageDown", "PageDown"},
        {'1', true, true, true, "Ctrl+Alt+Shift+1", "1"},
    };
    for(const SCase& rCase : aCases)
    {
        // assignKey frees the previous binding of uiaTest, so each case sees only its own
        // shortcut.
        myKeys->assignKey("uiaTest", nullptr, rCase.myKey, rCase.myCommand, rCase.myAlt, rCase.myShift);
        std::string strText = "stale";
        myKeys->getShortcutTextByUiAction("uiaTest", nullptr, nullptr, strText);
        EXPECT_EQ(strText, rCase.myText);
        myKeys->getShortcutTextByUiAction("uiaTest", nullptr, "Label", strText);
        EXPECT_EQ(strText, "") << "a label replaces the shortcut text";

        std::string strLetter;
        bool bCommand, bAlt, bShift;
        // Returns the key text without modifiers and reports the three flags separately, e.g. "F5"
        // with Ctrl and Shift set.
        myKeys->getShortcutLetterByAction("uiaTest", nullptr, strLetter, bCommand, bAlt, bShift);
        EXPECT_EQ(strLetter, rCase.myLetter);
        EXPECT_EQ(bCommand, rCase.myCommand);
        EXPECT_EQ(bAlt, rCase.myAlt);
        EXPECT_EQ(bShift, rCase.myShift);
    }
    std::string strLetter = "stale";
    bool bCommand = true, bAlt = true, bShift = true;
    // The outputs are preset to non-default values so the check shows that a missing action clears
    // every one of them.
    myKeys->getShortcutLetterByAction("uiaMissing", nullptr, strLetter, bCommand, bAlt, bShift);
    EXPECT_EQ(strLetter, "");
    EXPECT_FALSE(bCommand || bAlt || bShift);
}

TEST_F(KeyManagerTest, SaveLoadRoundTripAndResetToDefaults)
{
    myKeys->assignKey("uiaSave", "doc", 's', true, false, false);
    myKeys->assignKey("uiaNext", nullptr, SpecialKeyRight, false, true, true);
    // nullptr saves to shortcuts.txt in the user folder.
    ASSERT_TRUE(myKeys->save(nullptr));
    ASSERT_TRUE(myFolder.exists("shortcuts.txt"));

    // Back to the eight defaults, so the count of 10 after loading must come from the file.
    myKeys->loadDefaults();
    EXPECT_EQ(myKeys->getNumShortcuts(), 8);
    ASSERT_TRUE(myKeys->load(nullptr));
    EXPECT_EQ(myKeys->getNumShortcuts(), 10);
    // The entry saved from 's' matches an upper-case 'S' after loading.
    EXPECT_EQ(myKeys->getUiActionValueFor('S', true, false, false), "doc");
    EXPECT_EQ(myKeys->getUiActionFor(SpecialKeyRight, false, true, true), "uiaNext");
    EXPECT_EQ(myKeys->mapKey(SpecialKeyRight, false, false, false), KeyMeaningRight);

    // A full path works too.
    std::string strPath = myFolder.filePath("elsewhere.txt");
    ASSERT_TRUE(myKeys->save(strPath.c_str()));
    myKeys->loadDefaults();
    ASSERT_TRUE(myKeys->load(strPath.c_str()));
    EXPECT_EQ(myKeys->getNumShortcuts(), 10);

    // Deletes the user's file as well as restoring the eight defaults, so the load afterwards
    // fails.
    myKeys->resetToDefaults();
    EXPECT_FALSE(myFolder.exists("shortcuts.txt"));
    EXPECT_EQ(myKeys->getNumShortcuts(), 8);
    EXPECT_FALSE(myKeys->load(nullptr));
}

TEST_F(KeyManagerTest, CallbackDefaultsApplyOnlyWithoutAFile)
{
    // With no file present, setting the callback adds its Ctrl+Q to the defaults: 8 + 1.
    myKeys->setCallback(new CtrlQCallback());
    EXPECT_EQ(myKeys->getUiActionFor('q', true, false, false), "uiaQuit");
    EXPECT_EQ(myKeys->getNumShortcuts(), 9);

    myKeys->removeKey("uiaQuit", nullptr);
    ASSERT_TRUE(myKeys->save(nullptr));
    // shortcuts.txt now exists, so setting the callback loads it and the callback's keys are not
    // added.
    myKeys->setCallback(new CtrlQCallback());
    EXPECT_EQ(myKeys->findShortcutEnumPos("uiaQuit", nullptr), -1) << "the user's file wins over the callback";
    // Leaves no callback behind for later tests, since the singleton keeps it.
    myKeys->setCallback(nullptr);
}

TEST_F(KeyManagerTest, UnequalListsInAFileAreReportedAndIgnored)
{
    // Write a valid file, then cut one list short.
    myKeys->assignKey("uiaSave", nullptr, 's', true, false, false);
    ASSERT_TRUE(myKeys->save(nullptr));
    myKeys->loadDefaults();

    // Reads the saved file as a generic resource collection in order to edit it directly.
    VeltoCore::TResourceCollection<int, int> rCollection;
    ASSERT_TRUE(rCollection.loadFromFile("shortcuts.txt", VeltoCore::FileSourceUserFiles, nullptr, false));
    VeltoCore::TResourceItem<int, int>* pItem = rCollection.getItem(0);
    // Drops the first action entry, so the action list is one shorter than the key list.
    pItem->removeEnumValue(PropertyKmgrUiAction, 0);
    std::string strText;
    rCollection.saveToString(strText, 0);
    myFolder.write("shortcuts.txt", strText);

    VeltoCore::Logger::Capture rCapture;
    // The load is rejected as a whole: nothing from the file is applied.
    EXPECT_FALSE(myKeys->load(nullptr));
    EXPECT_TRUE(rCapture.contains("differ in length"));
    EXPECT_EQ(myKeys->getNumShortcuts(), 8);
    EXPECT_EQ(myKeys->mapKey('s', true, false, false), KeyMeaningNone);

    // The user's file is kept: saving does not write over it.
    EXPECT_FALSE(myKeys->save(nullptr));
    EXPECT_EQ(myFolder.read("shortcuts.txt"), strText);
}

TEST_F(KeyManagerTest, BrokenShortcutsFileIsKeptUntilReset)
{
    // Cut off in the middle of an attribute, so parsing fails.
    const std::string strBroken = "<resources>\n  <keys PropertyKmgrKeys=\"[65658\"";
    myFolder.write("shortcuts.txt", strBroken);
    VeltoCore::Logger::Capture rCapture;
    // Setting the callback triggers a load, and the parse error is logged with the file name
    // followed by a colon.
    myKeys->setCallback(nullptr);
    EXPECT_EQ(myKeys->getNumShortcuts(), 8) << "the defaults apply";
    EXPECT_TRUE(rCapture.contains("shortcuts.txt:"));
    myKeys->assignKey("uiaSave", nullptr, 's', true, false, false);
    EXPECT_FALSE(myKeys->save(nullptr));
    EXPECT_EQ(myFolder.read("shortcuts.txt"), strBroken);

    // Removing it on purpose lifts the protection.
    myKeys->resetToDefaults();
    // resetToDefaults deletes the file and lifts the protection, so the next save succeeds.
    EXPECT_FALSE(myFolder.exists("shortcuts.txt"));
    EXPECT_TRUE(myKeys->save(nullptr));
    EXPECT_TRUE(myFolder.exists("shortcuts.txt"));
}

TEST_F(KeyManagerTest, PressedAndModifierState)
{
    // Pressed state is kept only for some meanings: Left and 10 are accepted, while 0, 11, -1 and
    // 1000 are ignored.
    myKeys->setIsPressed(KeyMeaningLeft, true);
    EXPECT_TRUE(myKeys->getIsPressed(KeyMeaningLeft));
    for(int iMeaning : {0, 11, -1, 1000})
    {
        myKeys->setIsPressed(iMeaning, true);
        EXPECT_FALSE(myKeys->getIsPressed(iMeaning)) << iMeaning;
    }
    myKeys->setIsPressed(10, true);
    EXPECT_TRUE(myKeys->getIsPressed(10));
    // resetAll clears the pressed states.
    myKeys->resetAll();
    EXPECT_FALSE(myKeys->getIsPressed(KeyMeaningLeft));
    EXPECT_FALSE(myKeys->getIsPressed(10));

    // The third flag sets Shift; a fresh press is not yet consumed.
    myKeys->onModifierKeyDown(false, false, true, false);
    EXPECT_FALSE(myKeys->getHasConsumedKey(SilentKeyShift));
    // Asking with true marks the modifier as consumed.
    EXPECT_TRUE(myKeys->getIsModifierKeyDown(SilentKeyShift, true));
    EXPECT_TRUE(myKeys->getHasConsumedKey(SilentKeyShift));
    myKeys->onModifierKeyUp(false, false, true, false);
    EXPECT_FALSE(myKeys->getIsModifierKeyDown(SilentKeyShift, false));
    // The consumed mark survives the release and is cleared only by the next press.
    EXPECT_TRUE(myKeys->getHasConsumedKey(SilentKeyShift)) << "used until pressed again";
    myKeys->onModifierKeyDown(false, false, true, false);
    EXPECT_FALSE(myKeys->getHasConsumedKey(SilentKeyShift));

    // onModifierKeyDown sets every flag to its argument, so Shift goes up again while Command and
    // Control go down.
    myKeys->onModifierKeyDown(true, false, false, true);
    EXPECT_FALSE(myKeys->getIsModifierKeyDown(SilentKeyShift, false)) << "down sets every flag to its argument";
    EXPECT_TRUE(myKeys->getIsModifierKeyDown(SilentKeyCommand, false));
    EXPECT_TRUE(myKeys->getIsModifierKeyDown(SilentKeyControl, false));
    // An unknown code is never down or consumed.
    EXPECT_FALSE(myKeys->getIsModifierKeyDown(0x12345, true));
    EXPECT_FALSE(myKeys->getHasConsumedKey(0x12345));

    // Only Ctrl, Alt and Shift map to bits; any other name, and null, give 0.
    EXPECT_EQ(KeyManager::mapModifierKeyStringToType("Ctrl"), 0x10000);
    EXPECT_EQ(KeyManager::mapModifierKeyStringToType("Alt"), 0x20000);
    EXPECT_EQ(KeyManager::mapModifierKeyStringToType("Shift"), 0x40000);
    EXPECT_EQ(KeyManager::mapModifierKeyStringToType("Cmd"), 0);
    EXPECT_EQ(KeyManager::mapModifierKeyStringToType(nullptr), 0);
    // The Command bit 0x10000 is added to the key code: 'Z' with Command gives 'Z' + 0x10000.
    EXPECT_EQ(KeyManager::combineFlagsWithKey('Z', true, false, false), 'Z' + 0x10000);
}

TEST_F(KeyManagerTest, ShortcutTablesOutOfStepOrWithBadCodesKeepTheDefaults)
{
    // Adds Ctrl+Z for uiaUndo, so each case can check that the callback's keys survive whatever
    // the file holds.
    class CtrlZCallback : public IKeyManagerCallback
    {
    public:
        void addDefaultKeys(KeyManager* pManager) override { pManager->setKey('z', KeyMeaningUiAction, true, false, false, "uiaUndo", "__none__"); }
    };
    // 65658 is Ctrl+Z, 65651 Ctrl+S (the key with the command bit 0x10000).
    struct SCase
    {
        const char* myName;
        const char* myLists;
        const char* myLogged;
        bool myTakesCtrlS;
    };
    // Each case gives a file body, the log line expected and whether the file's table is taken.
    // Only the nan case is taken: its bad entry is skipped and the other two replace the built-in
    // defaults, so Left becomes unbound and Ctrl+S gives uiaSave.
    const SCase aCases[] = {
        {"only an empty key list", "PropertyKmgrKeys=\"[]\"", "the shortcut lists are absent or empty.", false},
        {"no lists", "", "the shortcut lists are absent or empty.", false},
        {"unequal lists",
         "PropertyKmgrKeys=\"[65651, 65658]\" PropertyKmgrMeanings=\"[9]\" PropertyKmgrUiAction=\"['uiaSave', 'uiaQuit']\" "
         "PropertyKmgrUiActionValue=\"['__none__', '__none__']\"",
         "the shortcut lists differ in length", false},
        {"key 1e30 alone",
         "PropertyKmgrKeys=\"[1e30]\" PropertyKmgrMeanings=\"[9]\" PropertyKmgrUiAction=\"['uiaQuit']\" PropertyKmgrUiActionValue=\"['__none__']\"",
         "shortcut 0: key code 1e+30 is outside 0..1048575; the entry is skipped", false},
        {"key nan beside good entries",
         "PropertyKmgrKeys=\"[nan, 65651, 65658]\" PropertyKmgrMeanings=\"[9, 9, 9]\" PropertyKmgrUiAction=\"['uiaQuit', 'uiaSave', 'uiaUndo']\" "
         "PropertyKmgrUiActionValue=\"['__none__', '__none__', '__none__']\"",
         "shortcut 0: key code nan is outside 0..1048575; the entry is skipped", true},
        {"meaning inf",
         "PropertyKmgrKeys=\"[65651]\" PropertyKmgrMeanings=\"[inf]\" PropertyKmgrUiAction=\"['uiaSave']\" PropertyKmgrUiActionValue=\"['__none__']\"",
         "shortcut 0: meaning inf is outside 0..65535; the entry is skipped", false},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        // The lists are written as attributes of a single keys element.
        std::string strText = std::string("<resources>\n  <keys id=\"keys\" ") + rCase.myLists + "/>\n</resources>\n";
        myFolder.write("shortcuts.txt", strText);
        VeltoCore::Logger::Capture rCapture;
        // Setting the callback loads shortcuts.txt; each case logs its reason and that the file is
        // kept.
        myKeys->setCallback(new CtrlZCallback());
        EXPECT_TRUE(rCapture.contains(rCase.myLogged));
        EXPECT_TRUE(rCapture.contains("The file is kept"));
        EXPECT_EQ(myKeys->getUiActionFor('z', true, false, false), "uiaUndo");
        // The built-in defaults remain unless the file's table is taken.
        EXPECT_EQ(myKeys->mapKey(SpecialKeyLeft, false, false, false), rCase.myTakesCtrlS ? KeyMeaningNone : KeyMeaningLeft)
            << "the built-in defaults stay unless the file's table is taken";
        EXPECT_EQ(myKeys->getUiActionFor('s', true, false, false), rCase.myTakesCtrlS ? "uiaSave" : "__none__");
        // Ctrl+Q appears only in refused entries, so it is never bound.
        EXPECT_EQ(myKeys->getUiActionFor('q', true, false, false), "__none__") << "the refused entry is not bound";

        // Assigning keeps the lists in step: Ctrl+Z still undoes.
        myKeys->assignKey("uiaUndo", nullptr, 'z', true, false, false);
        // The assignment must update the key, meaning, action and value lists together.
        EXPECT_EQ(myKeys->mapKey('z', true, false, false), KeyMeaningUiAction);
        EXPECT_EQ(myKeys->getUiActionFor('z', true, false, false), "uiaUndo");
        // The kept file blocks saving in every case, including the nan case whose table was
        // applied.
        EXPECT_FALSE(myKeys->save(nullptr));
        EXPECT_EQ(myFolder.read("shortcuts.txt"), strText) << "the user's file is kept";
        // Removes the file so the next case starts without one.
        myKeys->resetToDefaults();
    }
    // Clears the callback for later tests.
    myKeys->setCallback(nullptr);
}
