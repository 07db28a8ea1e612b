/*
 * Drives the SettingsCollection singleton through a first run, saving and reloading, and faulty
 * files, with settings.txt kept in a test user folder. The fixture clears the singleton and swaps
 * in a defaults callback. That callback writes a theme and a tooltip delay and counts its calls
 * through a pointer to the fixture's counter, so each test can tell when the defaults were
 * applied. The tests check when reload reports success and when the defaults run. They also check
 * that a file that failed to load is marked protected and that save never overwrites it.
 */
#include <gtest/gtest.h>

#include "App/PropertyRegistry.h"
#include "App/SettingsCollection.h"
#include "AppTestUserFolder.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;

// Writes a theme and a tooltip delay, and counts its calls.
class SettingsTestDefaults : public ISettingsCallback
{
public:
    // Holds a pointer to the fixture's counter, so the fixture must remove this callback before
    // that counter is destroyed.
    explicit SettingsTestDefaults(int* pCalls) : myCalls(pCalls) { }
    void setDefaults(VeltoCore::TResourceItem<int, int>* pItem) override
    {
        (*myCalls)++;
        pItem->setStringProp(PropertySetTheme, "defaultTheme");
        pItem->setNumProp(PropertySetTooltipDelay, 0.5f);
    }
    int* myCalls;
};

class SettingsCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mySettings = SettingsCollection::getInstance();
        mySettings->clear();
        // The callback held before is deleted and replaced, so the singleton never points at one
        // left by an earlier test.
        delete mySettings->mySettingsCallback;
        mySettings->mySettingsCallback = new SettingsTestDefaults(&myDefaultsCalls);
    }
    void TearDown() override
    {
        // The callback is removed and set to null before the fixture and its myDefaultsCalls are
        // destroyed, so the singleton keeps no pointer into a finished test.
        delete mySettings->mySettingsCallback;
        mySettings->mySettingsCallback = nullptr;
        mySettings->clear();
    }

    AppTestUserFolder myFolder;
    SettingsCollection* mySettings = nullptr;
    int myDefaultsCalls = 0;
};

TEST_F(SettingsCollectionTest, FirstRunWritesTheDefaultsOnce)
{
    // With no settings file yet, reload returns false, yet the collection counts as loaded and the
    // defaults are written to disk once.
    EXPECT_FALSE(mySettings->reload());
    EXPECT_TRUE(mySettings->getIsLoaded());
    EXPECT_EQ(myDefaultsCalls, 1);
    ASSERT_TRUE(myFolder.exists("settings.txt"));
    EXPECT_NE(myFolder.read("settings.txt").find("defaultTheme"), std::string::npos);

    // The written file loads back completely, without the defaults.
    myDefaultsCalls = 0;
    EXPECT_TRUE(mySettings->reload());
    EXPECT_EQ(myDefaultsCalls, 0);
    EXPECT_STREQ(mySettings->getSettingsItem()->getStringProp(PropertySetTheme), "defaultTheme");
}

TEST_F(SettingsCollectionTest, UserValuesSurviveSaveAndLoad)
{
    mySettings->reload();
    mySettings->getSettingsItem()->setStringProp(PropertySetTheme, "dark");
    mySettings->getSettingsItem()->setNumProp(PropertySetMaxUndoDepth, 42);
    ASSERT_TRUE(mySettings->save());
    // clear empties memory only, so this reload reads back what save wrote.
    mySettings->clear();
    EXPECT_TRUE(mySettings->reload());
    EXPECT_STREQ(mySettings->getSettingsItem()->getStringProp(PropertySetTheme), "dark");
    EXPECT_EQ(mySettings->getSettingsItem()->getNumProp(PropertySetMaxUndoDepth), 42);

    // resetToDefaults writes the callback's values and keeps the others; it saves nothing.
    std::string strSaved = myFolder.read("settings.txt");
    mySettings->resetToDefaults();
    EXPECT_STREQ(mySettings->getSettingsItem()->getStringProp(PropertySetTheme), "defaultTheme");
    EXPECT_EQ(mySettings->getSettingsItem()->getNumProp(PropertySetMaxUndoDepth), 42);
    EXPECT_EQ(myFolder.read("settings.txt"), strSaved);
}

TEST_F(SettingsCollectionTest, LoadedFileWithoutTheItemGetsItWithDefaultsOnce)
{
    // The file is well formed but holds only another item, so reload succeeds without calling the
    // defaults.
    myFolder.write("settings.txt", "<resources>\n  <other id=\"hostThing\" PropertyText=\"'kept\"/>\n</resources>\n");
    EXPECT_TRUE(mySettings->reload());
    EXPECT_EQ(myDefaultsCalls, 0);
    VeltoCore::TResourceItem<int, int>* pItem = mySettings->getSettingsItem();
    // The settings item is created, with its defaults, the first time it is asked for. Asking
    // again returns the same item and does not call the defaults again.
    EXPECT_EQ(myDefaultsCalls, 1);
    EXPECT_EQ(mySettings->getSettingsItem(), pItem);
    EXPECT_EQ(myDefaultsCalls, 1);
    EXPECT_NE(mySettings->getItemById("hostThing"), nullptr);
}

TEST_F(SettingsCollectionTest, FaultySettingsFileIsNeverOverwritten)
{
    struct SCase
    {
        const char* myName;
        std::string myText;
        const char* myLogged;
    };
    const SCase aCases[] = {
        {"not well-formed", "<resources>\n  <mainSettings id=\"mainSettings\" PropertySetTheme=\"'dark\"\n", "settings.txt:"},
        {"unknown property", "<resources>\n  <mainSettings id=\"mainSettings\"\n    PropertySetThem=\"'dark\"/>\n</resources>\n", "settings.txt:3"},
        {"value of the wrong kind", "<resources>\n  <mainSettings id=\"mainSettings\" PropertySetMaxUndoDepth=\"[1, 2\"/>\n</resources>\n", "settings.txt:2"},
        // Deep enough to overflow the stack of a recursive walk.
        {"nested 100,000 deep", [] {
             std::string strText = "<resources>\n";
             for(int i = 0; i < 100000; i++)
                 strText += "<mainSettings id=\"mainSettings\">";
             for(int i = 0; i < 100000; i++)
                 strText += "</mainSettings>";
             return strText + "\n</resources>\n";
         }(),
         "settings.txt:2: elements nested more than 256 deep; nothing was loaded"},
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myName);
        myFolder.write("settings.txt", rCase.myText);
        myDefaultsCalls = 0;
        VeltoCore::Logger::Capture rCapture;
        // For each faulty file, reload fails, the file is marked protected, the log names the file
        // and line, and the defaults fill in the settings.
        EXPECT_FALSE(mySettings->reload());
        EXPECT_TRUE(mySettings->getIsFileProtected());
        EXPECT_TRUE(rCapture.contains(rCase.myLogged));
        EXPECT_EQ(myDefaultsCalls, 1);
        EXPECT_STREQ(mySettings->getSettingsItem()->getStringProp(PropertySetTheme), "defaultTheme");

        // Protection makes save refuse, so the faulty text stays exactly as it was written.
        EXPECT_FALSE(mySettings->save());
        EXPECT_EQ(myFolder.read("settings.txt"), rCase.myText) << "the user's file is untouched";
    }

    // Once the user fixes the file, it loads and saves again.
    myFolder.write("settings.txt", "<resources>\n  <mainSettings id=\"mainSettings\" PropertySetTheme=\"'dark\"/>\n</resources>\n");
    // A clean load clears the protection, so save succeeds again.
    EXPECT_TRUE(mySettings->reload());
    EXPECT_FALSE(mySettings->getIsFileProtected());
    EXPECT_STREQ(mySettings->getSettingsItem()->getStringProp(PropertySetTheme), "dark");
    EXPECT_TRUE(mySettings->save());
}
