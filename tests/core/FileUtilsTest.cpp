/*
 * Checks FileUtils on a real file system, inside folders given by UtilsTestFolder and
 * UtilsTestUserDir. Saving writes a temporary file that replaces the target, so the tests look for
 * leftovers, kept permissions, links that stay links, and nothing left behind on failure. Reading
 * a missing file is quiet, while other failures log at error level. The remaining tests cover the
 * user-files folder, sorted listings that skip hidden entries, folder creation, and cleaning file
 * names so they stay in their folder.
 */
#include "VeltoCore/FileUtils.h"
#include "VeltoCore/Logger.h"

#include "UtilsTestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace VeltoCore;

namespace
{
// Returns the bare names of the folder's direct entries in sorted order, so any leftover temporary
// file shows up in the comparison.
std::vector<std::string> fileUtilsTestEntries(const std::string& strFolder)
{
    std::vector<std::string> vecNames;
    for(const auto& rEntry : std::filesystem::directory_iterator(strFolder))
        vecNames.push_back(rEntry.path().filename().string());
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}
} // namespace

TEST(FileUtils, TextAndBinaryRoundTripLeavesNoTemporaryFiles)
{
    UtilsTestFolder folder;
    const std::string strPath = folder / "settings.txt";
    // Cases: empty text, a plain line, an embedded NUL that a C string would cut off, and
    // non-ASCII bytes with CR LF that a text-mode write could alter.
    const std::string aTexts[] = {"", "one line\n", std::string("nul\0inside", 10), "caf\xC3\xA9 \xE2\x82\xAC\r\n"};
    for(const std::string& rText : aTexts)
    {
        // With true the path is taken as given; the user-files test below passes false to resolve
        // the name in the user folder.
        ASSERT_TRUE(FileUtils::saveToFile(strPath, rText, true));
        // Seeded with stale text, so the read must replace the whole string.
        std::string strRead = "stale";
        ASSERT_TRUE(FileUtils::loadFromFile(strPath, strRead));
        EXPECT_EQ(strRead, rText);
    }
    std::vector<unsigned char> vecBytes = {0, 255, 128, 10, 13, 0};
    ASSERT_TRUE(FileUtils::saveToFileBinary(strPath.c_str(), vecBytes.data(), vecBytes.size(), FileSourceFullPath));
    std::vector<unsigned char> vecRead;
    ASSERT_TRUE(FileUtils::loadFromFileBinary(strPath.c_str(), vecRead));
    EXPECT_EQ(vecRead, vecBytes);
    EXPECT_EQ(fileUtilsTestEntries(folder.path()), std::vector<std::string>{"settings.txt"});
}

TEST(FileUtils, ReplacingKeepsPermissionsAndFollowsSymlinks)
{
    UtilsTestFolder folder;
    const std::string strPath = folder / "keys.txt";
    ASSERT_TRUE(FileUtils::saveToFile(strPath, "old", true));
    // A replacing file would otherwise get default permissions; the save has to carry 0640 over.
    ASSERT_EQ(chmod(strPath.c_str(), 0640), 0);
    ASSERT_TRUE(FileUtils::saveToFile(strPath, "new", true));
    struct stat info;
    ASSERT_EQ(stat(strPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    const std::string strLink = folder / "link.txt";
    std::filesystem::create_symlink(strPath, strLink);
    // The save goes through the link: the link remains a link and the file it points to gets the
    // text.
    ASSERT_TRUE(FileUtils::saveToFile(strLink, "through link", true));
    EXPECT_TRUE(std::filesystem::is_symlink(strLink));
    std::string strRead;
    ASSERT_TRUE(FileUtils::loadFromFile(strPath, strRead));
    EXPECT_EQ(strRead, "through link");
}

TEST(FileUtils, FailedWritesAreLoggedAndLeaveNoPartialFile)
{
    UtilsTestFolder folder;
    Logger::Capture capture;
    // The target is a folder: the rename fails, the folder stays, the
    // temporary file is removed.
    std::filesystem::create_directory(folder / "taken");
    EXPECT_FALSE(FileUtils::saveToFile(folder / "taken", "data", true));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
    EXPECT_EQ(fileUtilsTestEntries(folder.path()), std::vector<std::string>{"taken"});
    // A missing folder is not created for a full path.
    EXPECT_FALSE(FileUtils::saveToFile(folder / "missing/x.txt", "data", true));
    EXPECT_FALSE(FileUtils::saveToFile(static_cast<const char*>(nullptr), "data", true));
    EXPECT_FALSE(FileUtils::saveToFile("", "data", true));
    // Each of the four failed saves above logs one error line, and the folder case names its path.
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 4u);
    EXPECT_TRUE(capture.contains(folder / "taken"));

    // Reading: a missing file is quiet, a folder is an error.
    capture.clear();
    std::string strRead = "stale";
    // The failed read also empties the output string.
    EXPECT_FALSE(FileUtils::loadFromFile(folder / "nothing.txt", strRead));
    EXPECT_EQ(strRead, "");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(FileUtils::loadFromFile(folder / "taken", strRead));
    EXPECT_FALSE(FileUtils::loadFromFile(static_cast<const char*>(nullptr), strRead));
    // The folder read and the null read together give only one error line.
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
}

TEST(FileUtils, UserFilesGoToTheUserFolderWhichIsCreatedOnFirstWrite)
{
    UtilsTestUserDir userDir;
    // The user folder does not exist until a save needs it.
    EXPECT_FALSE(FileUtils::doesFolderExist(userDir.path()));
    EXPECT_FALSE(FileUtils::doesFileExist("settings.txt", FileSourceUserFiles));
    ASSERT_TRUE(FileUtils::saveToFile("settings.txt", "<collection/>", false));
    EXPECT_TRUE(FileUtils::doesFileExist(userDir.path() + "/settings.txt"));
    EXPECT_TRUE(FileUtils::doesFileExist("settings.txt", FileSourceUserFiles));
    std::string strRead;
    ASSERT_TRUE(FileUtils::loadFromFile("settings.txt", strRead, FileSourceUserFiles));
    EXPECT_EQ(strRead, "<collection/>");

    // Subfolders are made explicitly.
    {
        Logger::Capture capture;
        // A missing subfolder of the user folder is not created, and the failure logs the relative
        // name.
        EXPECT_FALSE(FileUtils::saveToFile("layouts/index.oli", "x", false));
        EXPECT_TRUE(capture.contains("layouts/index.oli"));
    }
    // getCommonAppDataPath is the user folder here, so making "layouts" in it lets the same save
    // succeed.
    ASSERT_TRUE(FileUtils::createFolderIn(getCommonAppDataPath().c_str(), "layouts"));
    EXPECT_TRUE(FileUtils::saveToFile("layouts/index.oli", "x", false));
    EXPECT_TRUE(FileUtils::doesFolderExist("layouts", FileSourceUserFiles));
    // doesFileExist is false for a folder even though doesFolderExist is true.
    EXPECT_FALSE(FileUtils::doesFileExist("layouts", FileSourceUserFiles));

    EXPECT_TRUE(FileUtils::deleteFile("settings.txt", FileSourceUserFiles));
    // Deleting a file that is already gone returns false.
    EXPECT_FALSE(FileUtils::deleteFile("settings.txt", FileSourceUserFiles));
    EXPECT_FALSE(FileUtils::doesFileExist("settings.txt", FileSourceUserFiles));
}

TEST(FileUtils, ListsSortedVisibleEntries)
{
    UtilsTestFolder folder;
    for(const char* pcsFolder : {"b", "a", "a/sub", ".hidden", "\xC3\xA9t\xC3\xA9"})
        std::filesystem::create_directory(folder / pcsFolder);
    for(const char* pcsFile : {"f2.txt", "f1.txt", ".dot", "a/in_a.txt", "a/sub/deep.txt", ".hidden/h.txt"})
        std::ofstream(folder / pcsFile) << "x";
    // A link to a folder, to check that it is listed but not entered.
    std::filesystem::create_directory_symlink(folder / "a", folder / "c_link");

    // Results are appended, so "kept" stays first. Without flags, entries are full paths, sorted,
    // with hidden ones skipped.
    std::vector<std::string> vecOut = {"kept"};
    ASSERT_TRUE(FileUtils::listSubfoldersOf(folder.path().c_str(), vecOut, false, false));
    EXPECT_EQ(vecOut, (std::vector<std::string>{"kept", folder / "a", folder / "b", folder / "c_link",
                                                folder / "\xC3\xA9t\xC3\xA9"}));

    vecOut.clear();
    // With both flags true, names are relative to the start folder and include subfolders; the
    // trailing slash must not leak into them.
    ASSERT_TRUE(FileUtils::listSubfoldersOf((folder.path() + "/").c_str(), vecOut, true, true));
    // The symbolic link is listed but not entered.
    EXPECT_EQ(vecOut, (std::vector<std::string>{"a", "a/sub", "b", "c_link", "\xC3\xA9t\xC3\xA9"}));

    vecOut.clear();
    ASSERT_TRUE(FileUtils::listFilesOf(folder.path().c_str(), vecOut));
    // Only the plain files of the top folder are listed; .dot is hidden.
    EXPECT_EQ(vecOut, (std::vector<std::string>{folder / "f1.txt", folder / "f2.txt"}));
    vecOut.clear();
    ASSERT_TRUE(FileUtils::listFilesOf(folder.path().c_str(), vecOut, true, true));
    // Recursion skips files under .hidden and does not go through c_link, so in_a.txt appears
    // once.
    EXPECT_EQ(vecOut, (std::vector<std::string>{"a/in_a.txt", "a/sub/deep.txt", "f1.txt", "f2.txt"}));

    Logger::Capture capture;
    // A missing folder and a null path fail quietly, but a path that names a file fails with one
    // error line.
    EXPECT_FALSE(FileUtils::listFilesOf((folder / "none").c_str(), vecOut));
    EXPECT_FALSE(FileUtils::listFilesOf(nullptr, vecOut));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(FileUtils::listFilesOf((folder / "f1.txt").c_str(), vecOut));
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u);
}

TEST(FileUtils, WritabilityAndFolderCreation)
{
    UtilsTestFolder folder;
    std::ofstream(folder / "exists.txt") << "x";
    EXPECT_TRUE(FileUtils::canAccessFileForWriting((folder / "exists.txt").c_str()));
    EXPECT_TRUE(FileUtils::canAccessFileForWriting((folder / "new.txt").c_str()));
    // Missing parent folders make a path unwritable, and a folder cannot be written as a file.
    EXPECT_FALSE(FileUtils::canAccessFileForWriting((folder / "no/such/new.txt").c_str()));
    EXPECT_FALSE(FileUtils::canAccessFileForWriting(folder.path().c_str()));
    EXPECT_FALSE(FileUtils::canAccessFileForWriting(nullptr));

    // The missing parents p and q are created along with layouts.
    EXPECT_TRUE(FileUtils::createFolderIn((folder / "p/q").c_str(), "layouts"));
    EXPECT_TRUE(FileUtils::doesFolderExist(folder / "p/q/layouts"));
    EXPECT_TRUE(FileUtils::createFolderIn((folder / "p/q").c_str(), "layouts")) << "an existing folder is fine";
    Logger::Capture capture;
    // Each bad name is refused with one error line: empty, dot names, going up, a separator
    // inside, or null. A name already taken by a file makes the seventh.
    for(const char* pcsBad : {"", ".", "..", "../escape", "a/b", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(FileUtils::createFolderIn(folder.path().c_str(), pcsBad)) << (pcsBad ? pcsBad : "(null)");
    EXPECT_FALSE(FileUtils::createFolderIn(folder.path().c_str(), "exists.txt"));
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 7u);
    // "../escape" must not have been created beside the test folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/../escape"));

    EXPECT_FALSE(FileUtils::deleteFile((folder / "p").c_str())) << "folders are not deleted";
    EXPECT_TRUE(FileUtils::doesFolderExist(folder / "p"));
}

TEST(FileUtils, GoodFileNamesCannotEscapeTheirFolder)
{
    struct SNameCase
    {
        std::string myIn;
        std::string myOut;
    };
    // Each case is input and expected output. Separators, reserved characters and control bytes
    // become "_", and a leading dot becomes "_", so "..", "." and hidden names cannot point up or
    // hide. An empty name becomes "_", while inner dots and non-ASCII bytes are kept.
    const SNameCase aCases[] = {
        {"My Layout", "My Layout"},
        {"__user__Layout 2", "__user__Layout 2"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"..", "_."},
        {".", "_"},
        {".hidden", "_hidden"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {std::string("tab\there\nnul\0x", 14), "tab_here_nul_x"},
        {"", "_"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"a..b", "a..b"},
    };
    for(const SNameCase& rCase : aCases)
    {
        std::string strName = rCase.myIn;
        // The return value is true exactly when the name had to change.
        EXPECT_EQ(FileUtils::ensureIsGoodFileName(strName), rCase.myIn != rCase.myOut) << rCase.myIn;
        EXPECT_EQ(strName, rCase.myOut);
    }

    // Over-long names are cut at 255 bytes or just before a split sequence.
    std::string strLong = std::string(254, 'x') + "\xE2\x82\xAC" + "tail";
    FileUtils::ensureIsGoodFileName(strLong);
    EXPECT_EQ(strLong, std::string(254, 'x'));
    std::string strExact(300, 'y');
    FileUtils::ensureIsGoodFileName(strExact);
    // With single-byte characters the cut falls at exactly 255.
    EXPECT_EQ(strExact.size(), 255u);
}
