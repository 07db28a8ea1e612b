/*
 * Exercises the host services on the headless backend: clipboard text across threads, the cursor
 * stack and image cursors, the open, folder and save panels with their extension filters,
 * system-information text and caps lock. The fixture starts the event loop without any window. The
 * panel answers queued on the backend are what the panels return, in queue order, and the panel
 * requests the backend records are checked afterwards. Each test gets a fresh temporary folder.
 * TearDown removes that folder and undoes the app-path override and density factor the cursor
 * tests set.
 */
#include "App/Application.h"
#include "App/KeyManager.h"
#include "App/Window.h"
#include "osx/ClipboardManager.h"
#include "osx/MacCursorManager.h"
#include "osx/OpenPanelCommon.h"
#include "osx/SystemInformation.h"

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/PngWriter.h"
#include "Platform/SPanelAnswer.h"
#include "VeltoCore/AppPaths.h"
#include "VeltoCore/BookmarkManager.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace VeltoUI;
using namespace Platform;
namespace fs = std::filesystem;

class HostServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The headless backend needs no window. The panels and clipboard run through the loop it
        // serves.
        ASSERT_TRUE(EventLoop::initialize(BackendHeadless));
        myBackend = EventLoop::getHeadlessBackend();
        // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable array.
        // It returns null on failure.
        char pcsTemplate[] = "/tmp/velto_host_XXXXXX";
        ASSERT_NE(mkdtemp(pcsTemplate), nullptr);
        myFolder = pcsTemplate;
    }
    void TearDown() override
    {
        EventLoop::shutdown();
        // Resetting the overrides keeps later tests on the default app path and density.
        VeltoCore::setOverrideAppPathName(nullptr);
        VeltoCore::resetScreenDensityFactor();
        std::error_code error;
        // The error_code overload never throws, so a failed removal cannot fail TearDown.
        fs::remove_all(myFolder, error);
    }

    void writeFile(const fs::path& rPath)
    {
        fs::create_directories(rPath.parent_path());
        // The content does not matter: the panels only need the file to exist.
        std::ofstream(rPath) << "x";
    }

    // Writes an opaque white square of iSide by iSide RGBA pixels, 4 bytes each; a side of 4 makes
    // 64 bytes of 255. The ASSERT inside the helper returns only from the helper.
    void writeImage(const fs::path& rPath, int iSide)
    {
        fs::create_directories(rPath.parent_path());
        SImageRGBA image;
        image.myWidth = iSide;
        image.myHeight = iSide;
        image.myPixels.assign(static_cast<size_t>(iSide * iSide * 4), 255);
        ASSERT_TRUE(PngWriter::writeFile(rPath.c_str(), image));
    }

    // Answers are consumed one per panel in queue order. In OpenPanelCancelAndSeveralFiles the
    // cancel queued first answers the first call.
    void answer(PanelResultType eResult, std::vector<std::string> vecPaths)
    {
        SPanelAnswer panelAnswer;
        panelAnswer.myResult = eResult;
        panelAnswer.myPaths = std::move(vecPaths);
        myBackend->queuePanelAnswer(panelAnswer);
    }

    HeadlessBackend* myBackend = nullptr;
    fs::path myFolder;
};

namespace
{
// Records which shapes the manager was asked to show.
class HostRecordingCursorManager : public MacCursorManager
{
public:
    // The shape is recorded, then the base class shows it, so the manager's cursor state stays
    // real.
    void setCursor(CursorType eType) override
    {
        myShown.push_back(eType);
        MacCursorManager::setCursor(eType);
    }
    std::vector<CursorType> myShown;
};
} // namespace

TEST_F(HostServicesTest, ClipboardRoundTripKeepsUtf8AndWritesFromOtherThreadsLand)
{
    const std::string strText = "caf\xC3\xA9 \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE \xF0\x9F\x98\x80";
    // The text holds multi-byte UTF-8 sequences, and it must come back byte for byte.
    ClipboardManager::setClipboardText(strText.c_str());
    EXPECT_TRUE(ClipboardManager::getDoHaveTextInClipboard());
    std::string strOut = "stale";
    // getClipboardText overwrites its argument, so "stale" must be gone.
    ClipboardManager::getClipboardText(strOut);
    EXPECT_EQ(strOut, strText);

    // An action on the frame-loop thread copies: the text lands on the main
    // thread's next pass.
    std::thread other([] { ClipboardManager::setClipboardText("#FF8000"); });
    // A write from another thread does not change the clipboard at once, and the old text is still
    // read.
    other.join();
    ClipboardManager::getClipboardText(strOut);
    EXPECT_EQ(strOut, strText);
    // The pending write is applied during this event pass.
    EventLoop::processEvents(0.0);
    ClipboardManager::getClipboardText(strOut);
    EXPECT_EQ(strOut, "#FF8000");

    // A null text empties the clipboard, from either thread; a paste then
    // finds nothing to insert.
    ClipboardManager::setClipboardText(nullptr);
    EXPECT_FALSE(ClipboardManager::getDoHaveTextInClipboard());
    ClipboardManager::getClipboardText(strOut);
    EXPECT_EQ(strOut, "");
    ClipboardManager::setClipboardText("again");
    std::thread emptier([] { ClipboardManager::setClipboardText(nullptr); });
    emptier.join();
    // The null write from the other thread is also deferred, so "again" is still there until the
    // next pass.
    EXPECT_TRUE(ClipboardManager::getDoHaveTextInClipboard());
    EventLoop::processEvents(0.0);
    EXPECT_FALSE(ClipboardManager::getDoHaveTextInClipboard());
}

TEST_F(HostServicesTest, CursorStackShowsTheTopAndKeepsItsBottom)
{
    HostRecordingCursorManager manager;
    manager.myShown.clear(); // the arrow shown by MacCursorManager's constructor ran before the override
    // A fresh manager's stack holds one entry, the arrow at its bottom.
    EXPECT_EQ(manager.getStackSize(), 1);
    // CursorNoChange pushes nothing and returns -1 as its handle.
    EXPECT_EQ(manager.pushCursor(CursorNoChange), -1);
    const long long iFirst = manager.pushCursor(CursorIBeam);
    const long long iSecond = manager.pushCursor(CursorHorSizing);
    // Handles are consecutive, so iFirst - 1 below is the handle of the bottom entry.
    EXPECT_EQ(iSecond, iFirst + 1);
    manager.popCursor(iFirst); // not on top: ignored
    EXPECT_EQ(manager.getTopCursor(), CursorHorSizing);
    // Popping the top shows the entry below it, the I-beam. The pop of iFirst that follows then
    // shows the arrow.
    manager.popCursor(iSecond);
    manager.popCursor(iFirst);
    EXPECT_EQ(manager.getTopCursor(), CursorArrow);
    const long long iBottomPop = iFirst - 1;
    // The bottom entry is never popped, and the stack keeps its size of 1.
    manager.popCursor(iBottomPop);
    EXPECT_EQ(manager.getStackSize(), 1);
    // Each push or pop that changed the top shows exactly one shape. The ignored pops, the
    // CursorNoChange push and the bottom pop show none.
    EXPECT_EQ(manager.myShown, (std::vector<CursorType>{CursorIBeam, CursorHorSizing, CursorIBeam, CursorArrow}));
    ASSERT_NE(manager.getCachedCursor(CursorIBeam), nullptr);
    // The I-beam is cached as a system cursor, not an image.
    EXPECT_EQ(manager.getCachedCursor(CursorIBeam)->getSystemType(), SystemCursorIBeam);
    EXPECT_TRUE(manager.getCachedCursor(CursorArrow)->isShown());
}

// deallocateCursorManager deletes the manager it is handed and accepts null. allocateCursorManager
// makes a MacCursorManager.
TEST_F(HostServicesTest, DeallocatingACursorManagerDeletesWhatItIsGiven)
{
    class NotingCursorManager : public MacCursorManager
    {
    public:
        explicit NotingCursorManager(bool* pDeleted) : myDeleted(pDeleted) { }
        // The destructor sets the caller's flag, which shows the delete really ran.
        ~NotingCursorManager() override { *myDeleted = true; }
        bool* myDeleted;
    };
    bool bDeleted = false;
    Window::deallocateCursorManager(new NotingCursorManager(&bDeleted));
    EXPECT_TRUE(bDeleted);
    Window::deallocateCursorManager(nullptr);
    ICursorManager* pMade = Window::allocateCursorManager();
    ASSERT_NE(dynamic_cast<MacCursorManager*>(pMade), nullptr);
    Window::deallocateCursorManager(pMade);
}

TEST_F(HostServicesTest, ImageCursorsComeFromTheDensityFolderWithScaledHotSpotsAndFallBack)
{
    // The app path is pointed at the temporary folder, so cursor images are looked up there.
    VeltoCore::setOverrideAppPathName(myFolder.c_str());
    ASSERT_TRUE(VeltoCore::setScreenDensityFactor(2.0f));
    std::string strPath;
    ICursorManager::getCursorFilePath("cursor_zoom.png", true, strPath);
    // At density 2 the path goes into the "cursors@2x" folder.
    EXPECT_EQ(fs::path(strPath), myFolder / "cursors@2x" / "cursor_zoom.png");

    // Zoom: hot spot (1, 1) in design units is (2, 2) at density 2.
    writeImage(myFolder / "cursors@2x" / "cursor_zoom.png", 4);
    // The density folder gets a 4 x 4 image and the plain folder a 2 x 2 one.
    writeImage(myFolder / "cursors" / "cursor_zoom.png", 2);
    {
        MacCursorManager manager;
        manager.pushCursor(CursorZoom);
        const Cursor* pCursor = manager.getCachedCursor(CursorZoom);
        ASSERT_NE(pCursor, nullptr);
        EXPECT_TRUE(pCursor->isImage());
        EXPECT_TRUE(pCursor->isShown());
        // The design hot spot (1, 1) is scaled by the density factor 2 to (2, 2).
        EXPECT_EQ(pCursor->getHotSpotX(), 2);
        EXPECT_EQ(pCursor->getHotSpotY(), 2);
    }

    // Without the density folder's image the plain folder's 2 x 2 image is
    // used: the hot spot (2, 2) lies outside it and moves to its last pixel.
    fs::remove(myFolder / "cursors@2x" / "cursor_zoom.png");
    {
        VeltoCore::Logger::Capture capture;
        MacCursorManager manager;
        manager.pushCursor(CursorZoom);
        const Cursor* pCursor = manager.getCachedCursor(CursorZoom);
        ASSERT_NE(pCursor, nullptr);
        EXPECT_TRUE(pCursor->isImage());
        // The hot spot is clamped to side - 1, so 2 becomes 1 in the 2 x 2 image, and the clamp is
        // logged.
        EXPECT_EQ(pCursor->getHotSpotX(), 1);
        EXPECT_EQ(pCursor->getHotSpotY(), 1);
        EXPECT_TRUE(capture.contains("hot spot (2, 2) lies outside the 2 x 2 image"));
    }

    // No image anywhere: logged, and the arrow stands in.
    VeltoCore::Logger::Capture capture;
    MacCursorManager manager;
    manager.pushCursor(CursorPan);
    const Cursor* pCursor = manager.getCachedCursor(CursorPan);
    ASSERT_NE(pCursor, nullptr);
    // Neither folder has "cursor_pan.png", so a non-image cursor is cached and shown, and the
    // missing file is logged by name.
    EXPECT_FALSE(pCursor->isImage());
    EXPECT_TRUE(pCursor->isShown());
    EXPECT_TRUE(capture.contains("cursor_pan.png"));
}

TEST_F(HostServicesTest, OpenPanelListsAChosenFolderWithoutRecursingAndKeepsNonAsciiPaths)
{
    const fs::path folder = myFolder / "pictures \xC3\xA9t\xC3\xA9";
    writeFile(folder / "a.png");
    writeFile(folder / "\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE.png");
    writeFile(folder / "inner" / "deep.png");
    // The answer is the folder itself, not files inside it.
    answer(PanelResultChosen, {folder.string()});

    std::vector<std::string> vecPaths = {"stale"};
    std::vector<std::string> vecExtensions = {"*.png", "*.PNG"};
    std::vector<std::string> vecDescriptions = {"PNG images", "PNG images"};
    // The last argument allows choosing folders, as the request's myCanChooseFolders shows. With a
    // null initial path the request's myInitialPath is empty.
    ASSERT_TRUE(Application::showOpenFileDialog(nullptr, true, vecPaths, vecExtensions, vecDescriptions, nullptr, true));
    // The listing names the files directly inside the chosen folder and ends with the folder.
    // "inner/deep.png" is absent, so subfolders are not searched. The previous "stale" entry is
    // replaced.
    EXPECT_EQ(vecPaths, (std::vector<std::string>{(folder / "a.png").string(), (folder / "\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE.png").string(),
                                                  folder.string()}));
    // A bookmark is kept for the chosen folder.
    EXPECT_TRUE(VeltoCore::BookmarkManager::hasBookmark(folder.c_str()));

    const std::vector<SPanelRequest> vecRequests = myBackend->getPanelRequests();
    ASSERT_EQ(vecRequests.size(), 1u);
    EXPECT_EQ(vecRequests[0].myKind, PanelKindOpen);
    EXPECT_TRUE(vecRequests[0].myAllowMultiple);
    EXPECT_TRUE(vecRequests[0].myCanChooseFolders);
    // The "*." prefix is stripped and case is kept, so "*.png" and "*.PNG" give two entries.
    EXPECT_EQ(vecRequests[0].myExtensions, (std::vector<std::string>{"png", "PNG"}));
    EXPECT_TRUE(vecRequests[0].myInitialPath.empty());
}

TEST_F(HostServicesTest, OpenPanelCancelAndSeveralFiles)
{
    answer(PanelResultCancelled, {});
    const std::string strOne = (myFolder / "one.txt").string();
    const std::string strTwo = (myFolder / "\xE6\x97\xA5\xE6\x9C\xAC.txt").string();
    writeFile(strOne);
    writeFile(strTwo);
    answer(PanelResultChosen, {strOne, strTwo});

    std::vector<std::string> vecPaths = {"stale"};
    std::vector<std::string> vecAll = {"*.*"};
    std::vector<std::string> vecAllNames = {"All Files"};
    // The queued cancel answers this call. It returns false and clears the earlier "stale" entry.
    EXPECT_FALSE(Application::showOpenFileDialog("__none__", true, vecPaths, vecAll, vecAllNames, nullptr, false));
    EXPECT_TRUE(vecPaths.empty());
    EXPECT_TRUE(Application::showOpenFileDialog(myFolder.c_str(), true, vecPaths, vecAll, vecAllNames, nullptr, false));
    EXPECT_EQ(vecPaths, (std::vector<std::string>{strOne, strTwo}));

    const std::vector<SPanelRequest> vecRequests = myBackend->getPanelRequests();
    ASSERT_EQ(vecRequests.size(), 2u);
    // The "__none__" initial path is not passed on, so the first request's initial path is empty.
    // The existing folder given to the second call is passed on as is.
    EXPECT_TRUE(vecRequests[0].myInitialPath.empty());
    EXPECT_EQ(vecRequests[1].myInitialPath, myFolder.string());
    // "*.*" allows every file: no filter at all.
    EXPECT_TRUE(vecRequests[1].myExtensions.empty());
    // The last argument was false, so folders cannot be chosen.
    EXPECT_FALSE(vecRequests[1].myCanChooseFolders);
}

TEST_F(HostServicesTest, FolderPanelStartsInTheFolderOfThePathAndDoesNotListFiles)
{
    writeFile(myFolder / "sub" / "file.txt");
    answer(PanelResultChosen, {(myFolder / "sub").string()});
    std::vector<std::string> vecPaths;
    // "doc.txt" does not exist. The request starts in the folder that contains it.
    const std::string strInitial = (myFolder / "doc.txt").string();
    ASSERT_TRUE(Application::showOpenFolderDialog(strInitial.c_str(), vecPaths));
    // Only the chosen folder is returned. The file inside it is not listed.
    EXPECT_EQ(vecPaths, (std::vector<std::string>{(myFolder / "sub").string()}));
    const std::vector<SPanelRequest> vecRequests = myBackend->getPanelRequests();
    ASSERT_EQ(vecRequests.size(), 1u);
    EXPECT_EQ(vecRequests[0].myKind, PanelKindFolder);
    EXPECT_EQ(vecRequests[0].myInitialPath, myFolder.string());
}

TEST_F(HostServicesTest, SavePanelResults)
{
    std::vector<std::string> vecExtensions = {"txt"};
    std::vector<std::string> vecDescriptions = {"Text"};
    std::string strError = "old";

    // Cancelled: 0, and the proposed name was "Untitled".
    answer(PanelResultCancelled, {});
    std::string strPath;
    // A cancel returns 0 and clears the earlier error text. With an empty strPath, the proposed
    // name is "Untitled".
    EXPECT_EQ(Application::showSaveFileDialog(strPath, strError, vecExtensions, vecDescriptions, nullptr), 0);
    EXPECT_TRUE(strError.empty());

    // A writable place with a non-ASCII name: 1, the path byte for byte.
    const std::string strChosen = (myFolder / "\xC3\xBC\x62\x65r.txt").string();
    answer(PanelResultChosen, {strChosen});
    strPath = (myFolder / "draft.txt").string();
    // A writable choice returns 1 and replaces strPath with the chosen path. The path given before
    // the call ("draft.txt") was the proposed name.
    EXPECT_EQ(Application::showSaveFileDialog(strPath, strError, vecExtensions, vecDescriptions, nullptr), 1);
    EXPECT_EQ(strPath, strChosen);
    EXPECT_TRUE(VeltoCore::BookmarkManager::hasBookmark(strChosen.c_str()));

    // A place that cannot be written (its folder does not exist): 2 with the
    // message, and the chosen path is still handed back.
    const std::string strMissing = (myFolder / "missing" / "x.txt").string();
    answer(PanelResultChosen, {strMissing});
    VeltoCore::Logger::Capture capture;
    // The folder of the chosen path does not exist, so the call returns 2, logs the path and sets
    // the error text. strPath still gets the chosen path, and no bookmark is made for it.
    EXPECT_EQ(Application::showSaveFileDialog(strPath, strError, vecExtensions, vecDescriptions, nullptr), 2);
    EXPECT_TRUE(capture.contains(strMissing + " cannot be written"));
    EXPECT_EQ(strError, "Cannot access file at this location.");
    EXPECT_EQ(strPath, strMissing);
    EXPECT_FALSE(VeltoCore::BookmarkManager::hasBookmark(strMissing.c_str()));

    const std::vector<SPanelRequest> vecRequests = myBackend->getPanelRequests();
    ASSERT_EQ(vecRequests.size(), 3u);
    EXPECT_EQ(vecRequests[0].myKind, PanelKindSave);
    EXPECT_EQ(vecRequests[0].myInitialPath, "Untitled");
    EXPECT_EQ(vecRequests[1].myInitialPath, (myFolder / "draft.txt").string());
    // The extension "txt" is passed to the panel unchanged.
    EXPECT_EQ(vecRequests[1].myExtensions, (std::vector<std::string>{"txt"}));
}

TEST(PanelExtensions, NormalisedForThePanels)
{
    std::vector<std::string> vecOut = {"stale"};
    // "*." and "." prefixes are stripped and plain names kept. The output replaces, rather than
    // extends, the "stale" entry.
    gNormalizePanelExtensions({"*.png", ".jpg", "tif"}, vecOut);
    EXPECT_EQ(vecOut, (std::vector<std::string>{"png", "jpg", "tif"}));
    // A "*.*" anywhere allows every file and empties the whole list, even with "png" beside it.
    gNormalizePanelExtensions({"png", "*.*"}, vecOut);
    EXPECT_TRUE(vecOut.empty());
}

TEST(SystemInformation, DarwinVersionFormulaAndLinuxText)
{
    struct SCase
    {
        const char* myRelease;
        const char* myBuild;
        bool myResult;
        const char* myText;
    };
    // A Darwin release N.m maps to "10.(N-4).m (build)": 15.6.0 gives 10.11.6 and 10.8.0 gives
    // 10.6.8. A lone "20" reads its minor as 0, giving 10.16.0. An unparsable release, an empty
    // build or a null release returns false and empties the output.
    const std::vector<SCase> vecCases = {
        {"15.6.0", "15G31", true, "10.11.6 (15G31)"},
        {"19.6.0", "19G2021", true, "10.15.6 (19G2021)"},
        {"10.8.0", "10K549", true, "10.6.8 (10K549)"},
        {"20", "20A1", true, "10.16.0 (20A1)"},
        {"...", "x", false, ""},
        {"15.6.0", "", false, ""},
        {nullptr, "x", false, ""},
    };
    for(const SCase& c : vecCases)
    {
        std::string strOut = "stale";
        // The failure message shows the release, or "null" when it is null.
        EXPECT_EQ(computeDarwinVersionText(c.myRelease, c.myBuild, strOut), c.myResult) << (c.myRelease ? c.myRelease : "null");
        EXPECT_EQ(strOut, c.myText);
    }

    // On this system the version line is the kernel's.
    const std::string strVersion = getOSVersionInfo();
    // On this Linux build the version text is the kernel's and begins with "Linux ".
    EXPECT_EQ(strVersion.rfind("Linux ", 0), 0u) << strVersion;
    std::string strHardware;
    getHardwareInfo(strHardware);
    // The hardware text runs "CPU: … GHz", then "System RAM: … Mb", then "OS: " followed by the
    // same version text at its end.
    EXPECT_EQ(strHardware.rfind("CPU: ", 0), 0u);
    EXPECT_NE(strHardware.find("GHz\nSystem RAM: "), std::string::npos);
    const size_t iOs = strHardware.find("Mb\nOS: ");
    ASSERT_NE(iOs, std::string::npos);
    EXPECT_EQ(strHardware.substr(strHardware.size() - strVersion.size()), strVersion);
}

TEST_F(HostServicesTest, CapsLockComesFromTheCurrentModifierState)
{
    // Caps lock is read from the backend's current modifier state. Shift alone does not turn it
    // on.
    myBackend->setModifierState(ModifierCapsLock | ModifierShift);
    EXPECT_TRUE(KeyManager::getIsCapsLockOn());
    myBackend->setModifierState(ModifierShift);
    EXPECT_FALSE(KeyManager::getIsCapsLockOn());
}
