// Start-up runs once per process, so these tests have an executable of their own.
#include <gtest/gtest.h>

#include "../app/AppTestUserFolder.h"
#include "App/Initialize.h"
#include "App/SettingsCollection.h"
#include "VeltoCore/AppPaths.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/TResourceCollection.h"

using namespace VeltoUI;

TEST(Startup, FirstRunCreatesTheStartupSettingsAndASecondCallChangesNothing)
{
    // The folder is passed as the user folder, with "/shared" under it as the shared folder; the
    // core reports that folder with a trailing slash.
    AppTestUserFolder rFolder;
    EXPECT_FALSE(g_bDidInitialize);
    initialize("StartupTestApp", (rFolder.path() + "/shared").c_str(), rFolder.path().c_str());
    EXPECT_TRUE(g_bDidInitialize);
    EXPECT_EQ(VeltoCore::AppPaths::getApplicationName(), "StartupTestApp");
    EXPECT_EQ(VeltoCore::AppPaths::getSharedFolder(), rFolder.path() + "/shared/") << "the core keeps the shared folder";
    // The first run writes this file, holding one item "set" with only its id.
    ASSERT_TRUE(rFolder.exists("startup_settings.txt"));

    VeltoCore::TResourceCollection<const char*, VeltoCore::SString> rWritten;
    ASSERT_TRUE(rWritten.loadFromFile(rFolder.filePath("startup_settings.txt").c_str()));
    ASSERT_EQ(rWritten.getNumItems(), 1);
    EXPECT_STREQ(rWritten.getItem(0)->getId(), "set");
    EXPECT_EQ(rWritten.getItem(0)->getNumOwnProperties(), 1) << "only its id";

    // Initialize has already run, so this call's name and folders are not taken.
    initialize("OtherName", "x", "/elsewhere");
    EXPECT_EQ(VeltoCore::AppPaths::getApplicationName(), "StartupTestApp");
    EXPECT_EQ(VeltoCore::AppPaths::getSharedFolder(), rFolder.path() + "/shared/");
    EXPECT_EQ(getMaxScreenScalingFactor(), 1);
    EXPECT_EQ(getMaxPenPressure(), 1.0f);

    // A startup setting saved and read back.
    SettingsCollection::getStartupSettings()->setBoolProp("setAllowRetina", true);
    ASSERT_TRUE(SettingsCollection::saveStartupSettings());
    // Unloading before the next read makes the value come back from the file just saved.
    SettingsCollection::unloadStartupSettings();
    EXPECT_TRUE(SettingsCollection::getStartupSettings()->getBoolProp("setAllowRetina"));
    // Unloaded again so the next test reads from its own folder.
    SettingsCollection::unloadStartupSettings();
}

TEST(Startup, BrokenStartupSettingsAreKept)
{
    AppTestUserFolder rFolder;
    // The set element is never closed, so the file cannot be parsed.
    const std::string strBroken = "<resources><set id=\"set\" setAllowRetina=\"true\"></resources>";
    rFolder.write("startup_settings.txt", strBroken);
    VeltoCore::Logger::Capture rCapture;
    // Unloaded first so the read below goes to the broken file rather than an item already loaded.
    SettingsCollection::unloadStartupSettings();
    auto* pItem = SettingsCollection::getStartupSettings();
    ASSERT_NE(pItem, nullptr);
    EXPECT_STREQ(pItem->getId(), "set");
    // The item given back has id "set" but not the file's true value, and the logged error names
    // the file.
    EXPECT_FALSE(pItem->getBoolProp("setAllowRetina"));
    EXPECT_TRUE(rCapture.contains("startup_settings.txt:"));
    // Saving is refused, so the broken file stays byte for byte as written.
    EXPECT_FALSE(SettingsCollection::saveStartupSettings());
    EXPECT_EQ(rFolder.read("startup_settings.txt"), strBroken);
    SettingsCollection::unloadStartupSettings();
}
