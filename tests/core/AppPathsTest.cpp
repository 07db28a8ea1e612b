/*
 * Checks where the core looks for files. The data folder comes from an override, or else from the
 * executable's folder. The user folder comes from VELTOUI_USER_DIR, then XDG_CONFIG_HOME, then
 * HOME. The shared folder is the one passed to initialize. The fixture and the environment keeper
 * undo the process-wide changes, so tests do not leak settings into each other.
 */
#include "VeltoCore/AppPaths.h"

#include "UtilsTestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace VeltoCore;

// Restores the process-wide names after each test.
class AppPathsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Null clears each setting, so the next test starts from the defaults.
        setSharedFolderAppName(nullptr);
        setOverrideAppPathName(nullptr);
        AppPaths::setSharedFolder(nullptr);
    }
};

namespace
{
// Restores one environment variable when it goes out of scope.
class AppPathsTestEnvKeeper
{
public:
    explicit AppPathsTestEnvKeeper(const char* pcsName) : myName(pcsName)
    {
        // Only a set variable is remembered; an unset one is unset again in the destructor.
        if(const char* pcsValue = std::getenv(pcsName))
            myValue = pcsValue;
    }
    ~AppPathsTestEnvKeeper()
    {
        if(myValue)
            setenv(myName.c_str(), myValue->c_str(), 1);
        else
            unsetenv(myName.c_str());
    }

private:
    std::string myName;
    std::optional<std::string> myValue;
};
} // namespace

TEST_F(AppPathsTest, DataFolderIsOverrideElseExecutableFolder)
{
    // /proc/self/exe links to the running test binary; its folder plus a trailing slash is the
    // default.
    std::string strExeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(getFullAppPath(), strExeFolder);

    UtilsTestFolder folder;
    setOverrideAppPathName(folder.path().c_str());
    EXPECT_EQ(getFullAppPath(), folder.path() + "/");
    // With an override, the standard data prefix is empty.
    EXPECT_EQ(getStandardDataPathPrefix(), "");
    EXPECT_EQ(getAppStartupPath() + "/cursors", folder.path() + "/cursors");
    EXPECT_EQ(AppPaths::resolvePath("layouts/index.oli", FileSourceAppData), folder.path() + "/layouts/index.oli");

    // A script's path stands for the script's folder.
    std::ofstream(folder / "script.py") << "print()\n";
    // A file path resolves to the folder that holds it.
    setOverrideAppPathName((folder / "script.py").c_str());
    EXPECT_EQ(getFullAppPath(), folder.path() + "/");

    // An empty name clears the override.
    setOverrideAppPathName("");
    EXPECT_EQ(getFullAppPath(), strExeFolder);
}

TEST_F(AppPathsTest, UserFolderFollowsEnvironmentInOrder)
{
    UtilsTestUserDir userDir;
    EXPECT_EQ(getCommonAppDataPath(), userDir.path() + "/");
    EXPECT_EQ(AppPaths::resolvePath("settings.txt", FileSourceUserFiles), userDir.path() + "/settings.txt");

    // Without the override: $XDG_CONFIG_HOME/<name>, else ~/.config/<name>.
    unsetenv("VELTOUI_USER_DIR");
    AppPathsTestEnvKeeper keepXdg("XDG_CONFIG_HOME");
    AppPathsTestEnvKeeper keepHome("HOME");
    setSharedFolderAppName("PyVUI");
    setenv("XDG_CONFIG_HOME", "/xdg/conf", 1);
    EXPECT_EQ(getCommonAppDataPath(), "/xdg/conf/PyVUI/");
    // A relative XDG_CONFIG_HOME is ignored, so the path falls back to HOME/.config.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(getCommonAppDataPath(), "/home/someone/.config/PyVUI/");
    // An application name cannot lead out of the configuration folder.
    setSharedFolderAppName("../../etc");
    // The leading dot and each slash become underscores, so the name stays one folder.
    EXPECT_EQ(getCommonAppDataPath(), "/home/someone/.config/_._.._etc/");
}

TEST_F(AppPathsTest, TheCoreKeepsTheSharedFolderItStartsWith)
{
    UtilsTestFolder folder;
    Logger::Capture capture;
    // A matching version keeps the folder with a trailing slash and logs no version warning.
    initialize("App", CoreInterfaceVersion, (folder.path() + "/common").c_str());
    EXPECT_EQ(AppPaths::getSharedFolder(), folder.path() + "/common/");
    EXPECT_FALSE(capture.contains("interface version"));

    // A mismatched version is logged, and a null folder leaves the shared folder empty.
    initialize("App", CoreInterfaceVersion + 1, nullptr);
    EXPECT_EQ(AppPaths::getSharedFolder(), "") << "none given, none kept";
    EXPECT_TRUE(capture.contains("expects interface version 2, this core has version 1"));
}

TEST_F(AppPathsTest, FullPathsAndNullPaths)
{
    EXPECT_EQ(AppPaths::resolvePath("/abs/x.txt", FileSourceFullPath), "/abs/x.txt");
    // Full paths come back unchanged, relative or with non-ASCII bytes.
    EXPECT_EQ(AppPaths::resolvePath("rel/\xC3\xA9.txt", FileSourceFullPath), "rel/\xC3\xA9.txt");
    EXPECT_EQ(AppPaths::resolvePath(nullptr, FileSourceUserFiles), "");
    EXPECT_EQ(AppPaths::getApplicationName(), "VeltoUI");
}
