// The main menu on the platform's menu model: the application menu with
// its quit item, the mirror of the main window's menu bar element (tags,
// submenus, key equivalents, recent files), choosing and opening items,
// rebuilds and status refreshes, and Ctrl+Q through the host's keys.

#include "HeadlessDesktop.h"

#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/KeyManager.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeMenu.h"
#include "Platform/NativeWindow.h"
#include "StandardUI/IMenuContentsProviderFactory.h"
#include "osx/BaseWindowController.h"
#include "osx/MacMenuReconstructor.h"
#include "osx/MainMenuManager.h"
#include "osx/NativeWindowHost.h"
#include "standardui/MenuTestSupport.h"

using namespace VeltoUI;
using namespace VeltoTest;

// Registers MenuEnvironment once, during static initialisation, before any test runs. Google Test
// owns the object, and the stored pointer is never read.
static const ::testing::Environment* const g_pMainMenuEnvironment = ::testing::AddGlobalTestEnvironment(new MenuEnvironment());

namespace
{
// Records actions and takes them all but the quit action, which the plane
// runs.
class MenuAppWindow : public ActionWindow
{
public:
    using ActionWindow::ActionWindow;
    // The base class records every action. Returning false for "quitApp" leaves that action to the
    // plane, which is how Ctrl+Q ends the loop in CtrlQEndsTheLoopThroughTheQuitItem.
    bool processActionSubclass(UIElement* pSource, const std::string& strAction, const char* pcsDataSource, int iValueProperty,
                               int iValue2Property, int iValue3Property, MouseButtonType eButton) override
    {
        ActionWindow::processActionSubclass(pSource, strAction, pcsDataSource, iValueProperty, iValue2Property, iValue3Property, eButton);
        return strAction != "quitApp";
    }
};

class MenuAppFactory : public IWindowFactory
{
public:
    // Every window the application opens in these tests is a MenuAppWindow, which is what makes
    // SetUp's static_cast valid.
    Window* allocateWindow(int, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        return new MenuAppWindow(iWidth, iHeight, bIsMainWindow);
    }
};

class RecentFiles : public VectorMenuProvider
{
public:
    // Two entries, each with its file name as id and label and a full path as value. Choosing
    // "b.txt" therefore dispatches uiaOpenRecentFile with "/home/user/b.txt".
    RecentFiles()
    {
        for(const char* pcsName : {"a.txt", "b.txt"})
        {
            SVectorMenuItem file;
            file.myId = pcsName;
            file.myLabel = pcsName;
            file.myAction = "uiaOpenRecentFile";
            file.myValue = std::string("/home/user/") + pcsName;
            myItems.push_back(file);
        }
    }
};

class RecentFilesFactory : public IMenuContentsProviderFactory
{
public:
    // Returns a new provider on each call, handing it to the caller.
    IMenuContentsProvider* allocateMenuContentsProvider() override { return new RecentFiles(); }
};

class MainMenuTest : public ::testing::Test
{
protected:
    // The factories and key assignments are set before the window opens, because the window is
    // built through them and its mirrored items carry the assigned key equivalents. The tag
    // counter is read before opening so tests can count the tags mirroring hands out from there.
    // Thirty steps of 1/30 s then run a second of frames before the main menu is fetched.
    void SetUp() override
    {
        myBackend = startHeadlessDesktop();
        ASSERT_NE(myBackend, nullptr);
        Application::getInstance()->setWindowFactory(new MenuAppFactory());
        Application::getInstance()->setRecentFilesProviderFactory(new RecentFilesFactory());
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml",
                                                                      VeltoCore::FileSourceFullPath);
        KeyManager* pKeys = KeyManager::getInstance();
        pKeys->resetAll();
        // Save gets 's' with two flags set, which the mirrored item reports as mask 0x120000. Redo
        // gets Tab with none.
        pKeys->assignKey("saveAction", nullptr, 's', true, false, true);
        pKeys->assignKey("redoAction", nullptr, SpecialKeyTab, false, false, false);
        myFirstTag = MacMenuReconstructor::theMenuTagCounter;
        myWindow = static_cast<MenuAppWindow*>(Application::openNewWindow(nullptr, uiFixtureCollection("menus.xml"), 800, 600, false, false, -1,
                                                                          -1, "Menus App", -1, -1, true, "mainBar", "main"));
        ASSERT_NE(myWindow, nullptr);
        myNative = findFormByWindow(myWindow)->getNativeWindow();
        for(int i = 0; i < 30; ++i)
            myBackend->stepDisplayLink(*myNative, 1.0 / 30.0);
        myMain = EventLoop::getMainMenu();
        ASSERT_NE(myMain, nullptr);
    }
    // Shuts the loop down and puts every singleton this fixture changed back to its default, so
    // later tests do not inherit keys, recent files, the window factory or the font source.
    void TearDown() override
    {
        EventLoop::shutdown();
        KeyManager::getInstance()->resetAll();
        Application::getInstance()->setRecentFilesProviderFactory(nullptr);
        Application::getInstance()->setWindowFactory(new IWindowFactory());
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(ResourceFonts, "ResourceFonts.xml", VeltoCore::FileSourceAppData);
    }
    // Linear search by title that returns the first match. It returns null when pMenu is null or
    // no title matches.
    Platform::SNativeMenuItem* item(Platform::NativeMenu* pMenu, const char* pcsTitle)
    {
        for(int i = 0; pMenu && i < pMenu->getNumItems(); i++)
            if(pMenu->getItem(i)->myTitle == pcsTitle)
                return pMenu->getItem(i);
        return nullptr;
    }
    // Finds an element by id in the window's UI plane. The dynamic_cast yields null when that
    // element is not a menu.
    UIMenuElement* menu(const char* pcsId)
    {
        return dynamic_cast<UIMenuElement*>(myWindow->getUIPlane()->getElementByIdInternal(pcsId, true, true));
    }
    // Separators appear as "-", so expected lists show where they sit.
    std::vector<std::string> titles(Platform::NativeMenu* pMenu)
    {
        std::vector<std::string> vecTitles;
        for(int i = 0; pMenu && i < pMenu->getNumItems(); i++)
            vecTitles.push_back(pMenu->getItem(i)->myIsSeparator ? std::string("-") : pMenu->getItem(i)->myTitle);
        return vecTitles;
    }

    Platform::HeadlessBackend* myBackend = nullptr;
    MenuAppWindow* myWindow = nullptr;
    Platform::NativeWindow* myNative = nullptr;
    Platform::NativeMenu* myMain = nullptr;
    // The value of the tag counter before this window's menus were mirrored.
    int myFirstTag = 0;
};
} // namespace

using namespace Platform;

TEST_F(MainMenuTest, TheBarIsMirroredWithTagsSubmenusKeysAndRecentFiles)
{
    // The application menu comes first, then the bar's titles in order, with the bar's separator
    // mirrored as "-".
    EXPECT_EQ(titles(myMain), (std::vector<std::string>{"Menus App", "File", "Edit", "-", "Help"}));
    SNativeMenuItem* pApp = myMain->getItem(0);
    ASSERT_TRUE(pApp->mySubmenu);
    EXPECT_EQ(pApp->mySubmenu->getTitle(), "Menus App") << "the application's title, no test titles";
    SNativeMenuItem* pQuit = pApp->mySubmenu->itemWithTag(MainMenuManager::QuitTag);
    ASSERT_NE(pQuit, nullptr);
    EXPECT_EQ(pQuit->myTitle, "Quit Menus App");
    EXPECT_EQ(pQuit->myKeyEquivalent, "q");
    EXPECT_EQ(pQuit->myKeyEquivalentMask, 0x100000u);

    // Tags in visiting order: File, then its submenu's entries, then Edit.
    SNativeMenuItem* pFile = item(myMain, "File");
    ASSERT_TRUE(pFile && pFile->mySubmenu);
    EXPECT_EQ(pFile->myTag, myFirstTag);
    EXPECT_EQ(titles(pFile->mySubmenu.get()), (std::vector<std::string>{"Open", "Recent", "-", "Save", "Quit"}));
    EXPECT_EQ(item(pFile->mySubmenu.get(), "Open")->myTag, myFirstTag + 1);
    // Worked count: File takes myFirstTag, and its four non-separator entries (Open, Recent, Save,
    // Quit) take +1 to +4. The two recent files take +5 and +6, so Edit gets myFirstTag + 7.
    EXPECT_EQ(item(myMain, "Edit")->myTag, myFirstTag + 1 + 4 + 2) << "after File's four entries and two recent files";
    EXPECT_TRUE(item(myMain, "Help")->mySubmenu) << "every title of the bar has a submenu";
    EXPECT_EQ(menu("fileMenu")->getEntry(0)->myTag, myFirstTag + 1);

    struct SKeyCase
    {
        const char* myTitle;
        const char* myKey;
        uint32_t myMask;
    };
    SNativeMenuItem* pEdit = item(myMain, "Edit");
    // Save's mask comes from SetUp's assignment. Open has no key, which shows as an empty string
    // and a zero mask.
    const SKeyCase aKeys[] = {{"Save", "s", 0x120000u}, {"Open", "", 0u}};
    for(const SKeyCase& rCase : aKeys)
    {
        EXPECT_EQ(item(pFile->mySubmenu.get(), rCase.myTitle)->myKeyEquivalent, rCase.myKey) << rCase.myTitle;
        EXPECT_EQ(item(pFile->mySubmenu.get(), rCase.myTitle)->myKeyEquivalentMask, rCase.myMask) << rCase.myTitle;
    }
    // A Tab assignment becomes the tab character as the key equivalent.
    EXPECT_EQ(item(pEdit->mySubmenu.get(), "Redo")->myKeyEquivalent, "\t");

    // Recent files: their paths; the entry keeps its own item's tag.
    SNativeMenuItem* pRecent = item(pFile->mySubmenu.get(), "Recent");
    ASSERT_TRUE(pRecent && pRecent->mySubmenu);
    EXPECT_EQ(titles(pRecent->mySubmenu.get()), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The element's second entry and its mirrored "Recent" item share one tag.
    EXPECT_EQ(menu("fileMenu")->getEntry(1)->myTag, pRecent->myTag);
    // Choosing the second recent file succeeds and records exactly one action, carrying that
    // file's path.
    ASSERT_TRUE(EventLoop::chooseMenuItem(*pRecent->mySubmenu->getItem(1)));
    ASSERT_EQ(myWindow->myActions.size(), 1u);
    EXPECT_EQ(myWindow->myActions[0].myAction, "uiaOpenRecentFile");
    EXPECT_EQ(myWindow->myActions[0].myValue, "/home/user/b.txt");

    // The bar is the window's own menu bar on screen.
    EXPECT_TRUE(menu("mainBar")->getIsFullyShown());
}

TEST_F(MainMenuTest, ChoosingOpeningRebuildingAndRefreshingReachTheElements)
{
    SNativeMenuItem* pFile = item(myMain, "File");
    // Choosing Open records openAction with the value the fixture gives it, "o1".
    ASSERT_TRUE(EventLoop::chooseMenuItem(*item(pFile->mySubmenu.get(), "Open")));
    // Opening the Help title runs Help's action.
    ASSERT_TRUE(myMain->openSubmenuOf(*item(myMain, "Help")));
    ASSERT_EQ(myWindow->myActions.size(), 2u);
    EXPECT_EQ(myWindow->myActions[0].myAction, "openAction");
    EXPECT_EQ(myWindow->myActions[0].myValue, "o1");
    EXPECT_EQ(myWindow->myActions[1].myAction, "helpAction");

    // Opening Edit refreshes its element, and the state reaches the items.
    UIMenuElement* pEditMenu = menu("editMenu");
    // With this callback, opening Edit leaves Undo disabled, sets Settings' state to 1 and Redo's
    // to 0.
    pEditMenu->setEnableStatusCallback(new ListEnableStatus({"undo"}, {"prefs"}));
    SNativeMenuItem* pEdit = item(myMain, "Edit");
    myMain->openSubmenuOf(*pEdit);
    EXPECT_FALSE(item(pEdit->mySubmenu.get(), "Undo")->myIsEnabled);
    EXPECT_EQ(item(pEdit->mySubmenu.get(), "Settings")->myState, 1);
    EXPECT_EQ(item(pEdit->mySubmenu.get(), "Redo")->myState, 0);
    // chooseMenuItem returns false for a disabled item.
    EXPECT_FALSE(EventLoop::chooseMenuItem(*item(pEdit->mySubmenu.get(), "Undo"))) << "a disabled item is not chosen";

    // Rebuilding File: new items with new tags; quit and recent files stay.
    const int iOldOpen = item(pFile->mySubmenu.get(), "Open")->myTag;
    const int iCallbacks = MainMenuManager::getInstance()->getNumCallbacks();
    // Rebuilding gives the same titles with larger tags. The old tag no longer resolves to a
    // callback, yet the callback count is unchanged, so the rebuild replaces callbacks rather than
    // adding to them.
    menu("fileMenu")->initMenuFrom(nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(titles(pFile->mySubmenu.get()), (std::vector<std::string>{"Open", "Recent", "-", "Save", "Quit"}));
    EXPECT_GT(item(pFile->mySubmenu.get(), "Open")->myTag, iOldOpen);
    EXPECT_EQ(MainMenuManager::getInstance()->getCallbackInfo(iOldOpen), nullptr);
    EXPECT_EQ(MainMenuManager::getInstance()->getNumCallbacks(), iCallbacks);
    EXPECT_EQ(titles(item(pFile->mySubmenu.get(), "Recent")->mySubmenu.get()), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_NE(myMain->getItem(0)->mySubmenu->itemWithTag(MainMenuManager::QuitTag), nullptr);
    EXPECT_EQ(item(pFile->mySubmenu.get(), "Open")->mySubmenu, nullptr);

    // A menu that is not mirrored (a dropdown's list) leaves the bar alone.
    const size_t iBarItems = titles(myMain).size();
    // Rebuilding a menu that is not on the bar leaves the bar's item count as it was.
    menu("ctxMenu")->initMenuFrom(nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(titles(myMain).size(), iBarItems);
}

TEST_F(MainMenuTest, CtrlQEndsTheLoopThroughTheQuitItem)
{
    // Ctrl+Tab is the window's, not a menu equivalent.
    myBackend->injectKey(*myNative, InputEventKeyDown, KeyTab, 0, ModifierControl);
    myBackend->injectKey(*myNative, InputEventKeyUp, KeyTab, 0, ModifierControl);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_FALSE(EventLoop::isQuitRequested());
    // Ctrl+Q matches the quit item's "q" equivalent. The pass that handles it returns false and
    // all windows close.
    myBackend->injectKey(*myNative, InputEventKeyDown, KeyCharacter, 'q', ModifierControl);
    myBackend->injectKey(*myNative, InputEventKeyUp, KeyCharacter, 'q', ModifierControl);
    EXPECT_FALSE(EventLoop::processEvents(0.0)) << "the pass that handled the quit ends the loop";
    EXPECT_TRUE(EventLoop::getWindows().empty()) << "the windows closed";
    // Cleared because the window it pointed to closed with the loop.
    myWindow = nullptr;
}
