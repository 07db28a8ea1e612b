/*
 * Tests the zenity-backed file and colour panels by putting a fake zenity script first on PATH.
 * Each test writes the output, error text and exit status the fake should give, runs a panel, then
 * reads back the arguments the fake received. The fixture's SetUp builds the script and the
 * environment, and TearDown restores them. ZenityTestEnvironment saves and restores one
 * environment variable per scope. The output parsers and the environment builder are also tested
 * directly, with no process involved.
 */
#include "Platform/EventLoop.h"
#include "Platform/ZenityPanels.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Platform;
namespace fs = std::filesystem;

// Sets an environment variable for the lifetime of the object.
class ZenityTestEnvironment
{
public:
    // Reads the old value before changing it, so a variable that was unset can be told apart from
    // one set to empty; a null pcsValue unsets the variable.
    ZenityTestEnvironment(const char* pcsName, const char* pcsValue) : myName(pcsName)
    {
        const char* pcsOld = std::getenv(pcsName);
        myHadValue = pcsOld != nullptr;
        if(pcsOld)
            myOldValue = pcsOld;
        if(pcsValue)
            setenv(pcsName, pcsValue, 1);
        else
            unsetenv(pcsName);
    }
    // Brings back the exact earlier state, unsetting the variable again if it had no value. Nested
    // objects for the same name restore correctly only when destroyed in reverse order of
    // creation, which scopes and TearDown's resets provide.
    ~ZenityTestEnvironment()
    {
        if(myHadValue)
            setenv(myName.c_str(), myOldValue.c_str(), 1);
        else
            unsetenv(myName.c_str());
    }

private:
    std::string myName;
    std::string myOldValue;
    bool myHadValue = false;
};

namespace
{
// Reads the whole file as raw bytes; a missing file gives an empty string because the failed
// stream yields no characters.
std::string zenityTestReadFile(const fs::path& rPath)
{
    std::ifstream file(rPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Truncates the file and writes the bytes exactly, with no newline added, so the fake prints
// precisely strText.
void zenityTestWriteFile(const fs::path& rPath, const std::string& strText)
{
    std::ofstream file(rPath, std::ios::binary | std::ios::trunc);
    file << strText;
}

} // namespace

// A fake zenity first on PATH: it records its arguments (NUL-separated),
// prints the prepared output and errors and exits with the prepared status.
class ZenityPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Including the process id keeps concurrent test processes out of each other's folder, and
        // remove_all clears anything left by an earlier run with the same id.
        myFolder = fs::temp_directory_path() / ("velto_zenity_" + std::to_string(getpid()));
        fs::remove_all(myFolder);
        fs::create_directories(myFolder / "bin");
        fs::path script = myFolder / "bin" / "zenity";
        // The fake writes every argument followed by a NUL byte, so arguments containing spaces,
        // newlines or 0x1f bytes survive intact. It reads its output, error text and status from
        // files on each run, which lets answer change them between calls.
        zenityTestWriteFile(script, "#!/bin/sh\n"
                                    "printf '%s\\0' \"$@\" > \"$FAKE_ZENITY_DIR/args\"\n"
                                    "cat \"$FAKE_ZENITY_DIR/output\"\n"
                                    "cat \"$FAKE_ZENITY_DIR/errors\" >&2\n"
                                    "exit \"$(cat \"$FAKE_ZENITY_DIR/status\")\"\n");
        // owner_all gives the owner read, write and execute permission, which is what the script
        // needs in order to run.
        fs::permissions(script, fs::perms::owner_all);
        // The answer files have to exist before any run, since the script cats them; the default
        // answer is empty output with status 1.
        answer("", 1);
        const char* pcsPath = std::getenv("PATH");
        // The fake's folder goes before the inherited PATH, with a fallback list used when PATH is
        // unset.
        myPath = std::make_unique<ZenityTestEnvironment>(
            "PATH", ((myFolder / "bin").string() + ":" + (pcsPath ? pcsPath : "/usr/bin:/bin")).c_str());
        myDir = std::make_unique<ZenityTestEnvironment>("FAKE_ZENITY_DIR", myFolder.c_str());
    }
    void TearDown() override
    {
        // Restores FAKE_ZENITY_DIR and then PATH, the reverse of their creation order, before
        // deleting the folder.
        myDir.reset();
        myPath.reset();
        fs::remove_all(myFolder);
    }

    void answer(const std::string& strOutput, int iStatus, const std::string& strErrors = "")
    {
        zenityTestWriteFile(myFolder / "output", strOutput);
        zenityTestWriteFile(myFolder / "errors", strErrors);
        zenityTestWriteFile(myFolder / "status", std::to_string(iStatus));
    }

    // The arguments the fake received, without the program name.
    std::vector<std::string> arguments()
    {
        std::string strAll = zenityTestReadFile(myFolder / "args");
        std::vector<std::string> vecArguments;
        size_t iStart = 0;
        // Splits on NUL bytes. Because every argument ends with one, no trailing empty piece is
        // added, and an empty or missing file gives no arguments.
        for(size_t iEnd; (iEnd = strAll.find('\0', iStart)) != std::string::npos; iStart = iEnd + 1)
            vecArguments.push_back(strAll.substr(iStart, iEnd - iStart));
        return vecArguments;
    }

    fs::path myFolder;
    std::unique_ptr<ZenityTestEnvironment> myPath;
    std::unique_ptr<ZenityTestEnvironment> myDir;
};

// Status 1 with only a Gtk-Message on stderr counts as a cancel, not a failure, and the stale
// entry is cleared from vecPaths.
TEST_F(ZenityPanelsTest, CancelGivesNoPaths)
{
    answer("", 1, "Gtk-Message: GtkDialog mapped without a transient parent.\n");
    SPanelRequest request;
    std::vector<std::string> vecPaths = {"stale"};
    EXPECT_EQ(ZenityPanels::runFilePanel(request, vecPaths), PanelResultCancelled);
    EXPECT_TRUE(vecPaths.empty());
}

TEST_F(ZenityPanelsTest, SeveralNonAsciiFilesComeBackByteForByte)
{
    const std::string strFirst = "/tmp/a b/Gr\xC3\xBC\xC3\x9F" "e.png";
    const std::string strSecond = "/tmp/\xD1\x81\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xBA\nname.png"; // with a newline
    // The two paths are joined by the 0x1f separator requested with --multiple. Only the final
    // newline of the output is stripped, so the newline inside the second path is kept.
    answer(strFirst + "\x1f" + strSecond + "\n", 0);
    SPanelRequest request;
    request.myTitle = "Open \xC3\xA9";
    request.myInitialPath = "/home/\xC3\xBC";
    request.myAllowMultiple = true;
    // "bad ext" contains a space, so it is left out of the filter and logged. Each kept extension
    // appears in lower and upper case, after the description label.
    request.myExtensions = {"png", "jpg", "bad ext"};
    request.myDescriptions = {"Images"};
    std::vector<std::string> vecPaths;
    VeltoCore::Logger::Capture capture;
    EXPECT_EQ(ZenityPanels::runFilePanel(request, vecPaths), PanelResultChosen);
    EXPECT_EQ(vecPaths, (std::vector<std::string>{strFirst, strSecond}));
    // The open panel's initial path gets a trailing slash; the save panel below passes its path
    // exactly as given.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--title=Open \xC3\xA9", "--multiple",
                                                     "--separator=\x1f", "--filename=/home/\xC3\xBC/",
                                                     "--file-filter=Images | *.png *.PNG *.jpg *.JPG"}));
    EXPECT_TRUE(capture.contains("bad ext"));
}

TEST_F(ZenityPanelsTest, SaveAndFolderPanelsAskForWhatTheyNeed)
{
    answer("/data/new \xC3\xBC.txt\n", 0);
    SPanelRequest save;
    save.myKind = PanelKindSave;
    save.myInitialPath = "/data/Untitled";
    std::vector<std::string> vecPaths;
    EXPECT_EQ(ZenityPanels::runFilePanel(save, vecPaths), PanelResultChosen);
    EXPECT_EQ(vecPaths, std::vector<std::string>{"/data/new \xC3\xBC.txt"});
    // A save panel sends --save and --confirm-overwrite, and no --multiple or filter, since the
    // request asked for neither.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                                     "--filename=/data/Untitled"}));

    answer("/data/a\x1f/data/b\n", 0);
    SPanelRequest folder;
    folder.myKind = PanelKindFolder;
    folder.myInitialPath = "/data/";
    folder.myAllowMultiple = true;
    folder.myExtensions = {"png"}; // folders are not filtered
    EXPECT_EQ(ZenityPanels::runFilePanel(folder, vecPaths), PanelResultChosen);
    EXPECT_EQ(vecPaths, (std::vector<std::string>{"/data/a", "/data/b"}));
    // A folder panel allowing several paths also sends the separator, and an initial path that
    // already ends in a slash gets no second one.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--file-selection", "--directory", "--multiple", "--separator=\x1f",
                                                     "--filename=/data/"}));
}

// Three failures: status 1 with a display warning, an unexpected status, and no zenity on PATH.
// Each one logs its cause and leaves vecPaths empty.
TEST_F(ZenityPanelsTest, FailuresAreReportedNotCrashed)
{
    SPanelRequest request;
    std::vector<std::string> vecPaths;
    {
        VeltoCore::Logger::Capture capture;
        // Unlike the cancel case, stderr here holds a Gtk-WARNING, so the same status 1 is
        // reported as a failure and its text is logged.
        answer("", 1, "(zenity:1): Gtk-WARNING **: cannot open display: :99\n");
        EXPECT_EQ(ZenityPanels::runFilePanel(request, vecPaths), PanelResultFailed);
        EXPECT_TRUE(capture.contains("cannot open display"));
    }
    {
        VeltoCore::Logger::Capture capture;
        // Any status other than 0 or 1 is a failure, and the log names the number.
        answer("", 255, "broken\n");
        EXPECT_EQ(ZenityPanels::runFilePanel(request, vecPaths), PanelResultFailed);
        EXPECT_TRUE(capture.contains("exit status 255"));
    }
    {
        // No zenity anywhere on PATH.
        fs::create_directories(myFolder / "empty");
        // For this scope only, PATH holds nothing but an empty folder; when the scope ends, the
        // fixture's PATH comes back.
        ZenityTestEnvironment path("PATH", (myFolder / "empty").c_str());
        VeltoCore::Logger::Capture capture;
        EXPECT_EQ(ZenityPanels::runFilePanel(request, vecPaths), PanelResultFailed);
        EXPECT_TRUE(capture.contains("zenity does not run"));
        // startColorPanel returns false at once when zenity cannot be run, instead of starting.
        ZenityPanels panels;
        EXPECT_FALSE(panels.startColorPanel(SPanelRequest(), nullptr));
    }
    EXPECT_TRUE(vecPaths.empty());
}

// The colour panel runs in the background: startColorPanel launches zenity, pollColorPanel reports
// whether it is still running, and the chosen colour is posted to the event loop, so the callback
// runs only inside processEvents.
TEST_F(ZenityPanelsTest, ColourChooserAnswersThroughTheEventLoop)
{
    ASSERT_TRUE(EventLoop::initialize(BackendHeadless));
    answer("rgb(255,128,0)\n", 0);
    SPanelRequest request;
    request.myColor = SColorRGBA{0.0f, 0.5f, 1.0f, 1.0f};
    std::vector<SColorRGBA> vecChosen;
    ZenityPanels panels;
    ASSERT_TRUE(panels.startColorPanel(request, [&](const SColorRGBA& rColor) { vecChosen.push_back(rColor); }));
    // The fake answers at once; poll until it has ended (it never blocks).
    for(int iTry = 0; iTry < 2000 && panels.pollColorPanel(); iTry++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Polling stops after about ten seconds (2000 tries of 5 ms) even if the panel is still open,
    // and this check would then fail.
    EXPECT_FALSE(panels.isColorPanelOpen());
    EXPECT_TRUE(vecChosen.empty()); // delivered by the loop, not inside poll
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    ASSERT_EQ(vecChosen.size(), 1u);
    EXPECT_EQ(vecChosen[0].myRed, 1.0f);
    // Channels are divided by 255, so 255 becomes 1.0 and 128 becomes 128/255, about 0.502.
    EXPECT_EQ(vecChosen[0].myGreen, 128.0f / 255.0f);
    EXPECT_EQ(vecChosen[0].myBlue, 0.0f);
    // The starting colour goes out as rgb with each channel multiplied by 255, so green 0.5
    // becomes 127.5 and is sent as 128.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"--color-selection", "--color=rgb(0,128,255)"}));
    EventLoop::shutdown();
}

// parseColor accepts rgb(), rgba() with an alpha fraction and #rrggbb, ignoring surrounding spaces
// and a newline. Channels outside 0..255 are clamped, so 300 gives 1.0 and -5 gives 0.0. Missing
// channels, trailing text and bad hex digits are rejected.
TEST(ZenityOutput, ColoursAndPathListsParse)
{
    struct SColorCase
    {
        const char* myText;
        bool myIsValid;
        SColorRGBA myColor;
    };
    const SColorCase aColors[] = {
        {"rgb(255,0,51)", true, {1.0f, 0.0f, 0.2f, 1.0f}},
        {" rgba(0, 255, 0, 0.5)\n", true, {0.0f, 1.0f, 0.0f, 0.5f}},
        {"#3366ff", true, {0.2f, 0.4f, 1.0f, 1.0f}},
        {"rgb(300,-5,0)", true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"rgb(1,2)", false, {}},
        {"rgb(1,2,3)x", false, {}},
        {"#33g6ff", false, {}},
        {"", false, {}},
    };
    for(const SColorCase& rCase : aColors)
    {
        // Seeded with 9s, so each rejected text is shown to leave the colour untouched.
        SColorRGBA color{9.0f, 9.0f, 9.0f, 9.0f};
        EXPECT_EQ(ZenityPanels::parseColor(rCase.myText, color), rCase.myIsValid) << rCase.myText;
        if(!rCase.myIsValid)
            EXPECT_EQ(color.myRed, 9.0f) << rCase.myText;
        else
        {
            EXPECT_FLOAT_EQ(color.myRed, rCase.myColor.myRed) << rCase.myText;
            EXPECT_FLOAT_EQ(color.myGreen, rCase.myColor.myGreen) << rCase.myText;
            EXPECT_FLOAT_EQ(color.myBlue, rCase.myColor.myBlue) << rCase.myText;
            EXPECT_FLOAT_EQ(color.myAlpha, rCase.myColor.myAlpha) << rCase.myText;
        }
    }

    std::vector<std::string> vecPaths;
    // Output that is only a newline yields no paths.
    ZenityPanels::parseFileOutput("\n", true, vecPaths);
    EXPECT_TRUE(vecPaths.empty());
    // With several paths allowed, the text is split on 0x1f, and empty pieces and the final
    // newline are dropped.
    ZenityPanels::parseFileOutput("/a\x1f\x1f/b\x1f\n", true, vecPaths);
    EXPECT_EQ(vecPaths, (std::vector<std::string>{"/a", "/b"}));
    // The earlier result is replaced, not appended to, and with only one path allowed the 0x1f
    // byte stays inside that path.
    ZenityPanels::parseFileOutput("/a\x1f/b\n", false, vecPaths); // one path when only one was allowed
    EXPECT_EQ(vecPaths, std::vector<std::string>{"/a\x1f/b"});
}

// buildEnvironment gives zenity a UTF-8 character type. An LC_ALL that would override it is
// dropped, LC_CTYPE is set to C.UTF-8, and LANG is kept. When LANG already names UTF-8 and nothing
// overrides it, no LC_CTYPE is added.
TEST(ZenityEnvironment, CharacterTypeBecomesUtf8OnlyWhenItIsNot)
{
    auto has = [](const std::vector<std::string>& rEnvironment, const std::string& strEntry) {
        return std::find(rEnvironment.begin(), rEnvironment.end(), strEntry) != rEnvironment.end();
    };
    auto hasName = [](const std::vector<std::string>& rEnvironment, const std::string& strPrefix) {
        return std::any_of(rEnvironment.begin(), rEnvironment.end(),
                           [&](const std::string& rEntry) { return rEntry.rfind(strPrefix, 0) == 0; });
    };
    {
        ZenityTestEnvironment all("LC_ALL", "C");
        ZenityTestEnvironment lang("LANG", "de_DE.UTF-8");
        std::vector<std::string> vecEnvironment = ZenityPanels::buildEnvironment();
        EXPECT_FALSE(hasName(vecEnvironment, "LC_ALL="));
        EXPECT_TRUE(has(vecEnvironment, "LC_CTYPE=C.UTF-8"));
        EXPECT_TRUE(has(vecEnvironment, "LANG=de_DE.UTF-8")); // messages keep their language
    }
    {
        ZenityTestEnvironment all("LC_ALL", nullptr);
        ZenityTestEnvironment ctype("LC_CTYPE", nullptr);
        ZenityTestEnvironment lang("LANG", "fr_FR.utf8");
        std::vector<std::string> vecEnvironment = ZenityPanels::buildEnvironment();
        EXPECT_FALSE(hasName(vecEnvironment, "LC_CTYPE="));
        EXPECT_TRUE(has(vecEnvironment, "LANG=fr_FR.utf8"));
    }
}
