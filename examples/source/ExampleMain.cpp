// The VeltoUI example application: one window built from the collections in
// the example's data folder (ResourceUIElements.xml, ResourceAnimations.xml,
// ResourceFonts.xml and the images in graphics/). The row of buttons under
// the header shows one page at a time; --page <layer> opens on another page
// than the first (a screenshot run takes any page that way).
//
// With a display it runs until the window closes (or Esc). With
// VELTOUI_PLATFORM=headless nothing is shown: the program steps its own
// frames at 60 per second of virtual time. --screenshot writes the window's
// pixels after the frames asked for and quits; the exit status says whether
// the file was written.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/Initialize.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Text/Utf8Text.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/NativeWindowHost.h"
#include "osx/SWindowParms.h"

#include "ExampleListsPage.h"
#include "ExampleOptions.h"
#include "ExamplePages.h"
#include "ExampleRecentFiles.h"
#include "ExampleColorsPage.h"
#include "ExampleWindowFactory.h"
#include "SExampleRunState.h"

namespace
{
// A frame step a little longer than a tick, so that every step runs exactly
// one tick and rounding never lands on a tick boundary.
constexpr double g_dExampleHeadlessStep = 1.0 / 60.0 + 1e-4;
// Without a display, a run with no frame count still ends.
constexpr int g_iExampleHeadlessDefaultFrames = VeltoExample::ExampleOptions::DefaultScreenshotFrames;
// Wall-clock limit of a run with a frame count on a real display: a window
// that never draws must not keep a script waiting for ever.
constexpr double g_dExampleDisplayTimeLimitSeconds = 120.0;

// Scripted input goes to the window in front, as a user's would (the colour
// picker's window while it is open), or to the first window when the one in
// front has gone.
Platform::NativeWindow* exampleInputWindow(const Platform::HeadlessBackend& rBackend)
{
    if(Platform::NativeWindow* pFront = Platform::EventLoop::findWindow(rBackend.getFrontWindowId()))
        return pFront;
    return Platform::EventLoop::getWindows().front();
}

// Steps the headless display links until the window quits the loop; false
// when it did not within a generous number of steps.
bool exampleRunHeadless(int iFrames, int iEscapeAfter, const std::vector<VeltoExample::SExamplePointerStep>& vecPointerSteps,
                        const std::vector<VeltoExample::SExampleKeyStep>& vecKeySteps,
                        const std::vector<VeltoExample::SExampleTypingStep>& vecTypingSteps)
{
    Platform::HeadlessBackend* pBackend = Platform::EventLoop::getHeadlessBackend();
    int iStepsLeft = iFrames * 2 + 600;
    int iSteps = 0;
    bool bInTime = true;
    bool bPointerDown = false;
    while(Platform::EventLoop::processEvents(0.0))
    {
        if(Platform::EventLoop::getWindows().empty())
        {
            Platform::EventLoop::quit();
            continue;
        }
        if(--iStepsLeft < 0)
        {
            std::fprintf(stderr, "veltoui_example: the window did not render %d frames; giving up\n", iFrames);
            bInTime = false;
            Platform::EventLoop::quit();
            continue;
        }
        pBackend->stepDisplayLinks(g_dExampleHeadlessStep);
        ++iSteps;
        // Scripted pointer input, delivered by the loop before the next frame.
        for(const VeltoExample::SExamplePointerStep& rStep : vecPointerSteps)
        {
            if(rStep.myFrame != iSteps)
                continue;
            Platform::NativeWindow* pWindow = exampleInputWindow(*pBackend);
            if(rStep.myAction == VeltoExample::SExamplePointerStep::ActionWheelUp ||
               rStep.myAction == VeltoExample::SExamplePointerStep::ActionWheelDown)
            {
                const bool bUp = rStep.myAction == VeltoExample::SExamplePointerStep::ActionWheelUp;
                pBackend->injectWheel(*pWindow, rStep.myX, rStep.myY, bUp ? 1.0f : -1.0f);
                continue;
            }
            if(rStep.myAction == VeltoExample::SExamplePointerStep::ActionDown)
                bPointerDown = true;
            Platform::InputEventType eType = Platform::InputEventMouseDown;
            if(rStep.myAction == VeltoExample::SExamplePointerStep::ActionMove)
                eType = bPointerDown ? Platform::InputEventMouseDrag : Platform::InputEventMouseMove;
            else if(rStep.myAction == VeltoExample::SExamplePointerStep::ActionUp)
                eType = Platform::InputEventMouseUp;
            pBackend->injectMouse(*pWindow, eType, rStep.myX, rStep.myY,
                                  eType == Platform::InputEventMouseMove ? Platform::PointerButtonNone : Platform::PointerButtonLeft);
            if(rStep.myAction == VeltoExample::SExamplePointerStep::ActionUp)
                bPointerDown = false;
        }
        // Scripted keys, delivered by the loop like real key presses.
        for(const VeltoExample::SExampleKeyStep& rStep : vecKeySteps)
        {
            if(rStep.myFrame != iSteps)
                continue;
            Platform::NativeWindow* pWindow = exampleInputWindow(*pBackend);
            pBackend->injectKey(*pWindow, Platform::InputEventKeyDown, Platform::KeyCharacter, rStep.myCharacter, rStep.myModifiers);
            pBackend->injectKey(*pWindow, Platform::InputEventKeyUp, Platform::KeyCharacter, rStep.myCharacter, rStep.myModifiers);
        }
        // Scripted typing: each code point pressed and released as a key.
        for(const VeltoExample::SExampleTypingStep& rStep : vecTypingSteps)
        {
            if(rStep.myFrame != iSteps)
                continue;
            Platform::NativeWindow* pWindow = exampleInputWindow(*pBackend);
            for(size_t iPos = 0; iPos < rStep.myText.size();)
            {
                const uint32_t iCodePoint = VeltoUI::Utf8Text::decodeNext(rStep.myText, iPos);
                // A capital letter is typed with Shift, as on a keyboard.
                const uint32_t iModifiers = iCodePoint >= 'A' && iCodePoint <= 'Z' ? Platform::ModifierShift : Platform::ModifierNone;
                pBackend->injectKey(*pWindow, Platform::InputEventKeyDown, Platform::KeyCharacter, iCodePoint, iModifiers);
                pBackend->injectKey(*pWindow, Platform::InputEventKeyUp, Platform::KeyCharacter, iCodePoint, iModifiers);
            }
        }
        // A scripted Escape, delivered by the loop like a real key press.
        if(iSteps == iEscapeAfter)
        {
            Platform::NativeWindow* pWindow = exampleInputWindow(*pBackend);
            pBackend->injectKey(*pWindow, Platform::InputEventKeyDown, Platform::KeyEscape);
            pBackend->injectKey(*pWindow, Platform::InputEventKeyUp, Platform::KeyEscape);
        }
    }
    return bInTime;
}

// Runs the event loop while the window is open (the display links draw on
// their own threads); with a frame count, for a limited time only.
bool exampleRunWithDisplay(bool bHasFrameCount)
{
    const auto tStart = std::chrono::steady_clock::now();
    bool bInTime = true;
    while(Platform::EventLoop::processEvents(0.1))
    {
        // Closing the last window does not end the loop by itself.
        if(Platform::EventLoop::getWindows().empty())
            Platform::EventLoop::quit();
        const double dElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        if(bHasFrameCount && bInTime && dElapsed > g_dExampleDisplayTimeLimitSeconds)
        {
            std::fprintf(stderr, "veltoui_example: no frames for %.0f s; giving up\n", g_dExampleDisplayTimeLimitSeconds);
            bInTime = false;
            Platform::EventLoop::quit();
        }
    }
    return bInTime;
}
} // namespace

int main(int iArgCount, char** ppcsArgs)
{
    VeltoExample::SExampleOptions options;
    std::string strError;
    if(!VeltoExample::ExampleOptions::parse(iArgCount, ppcsArgs, options, strError))
    {
        std::fprintf(stderr, "veltoui_example: %s\n%s", strError.c_str(), VeltoExample::ExampleOptions::getUsage());
        return 2;
    }
    if(options.myShowHelp)
    {
        std::fputs(VeltoExample::ExampleOptions::getUsage(), stdout);
        return 0;
    }

    std::string strData = options.myDataFolder;
    if(strData.empty())
        strData = VeltoExample::ExampleOptions::getExecutableFolder() + "/data";
    std::error_code ecIgnored;
    if(!std::filesystem::is_regular_file(std::filesystem::path(strData) / "ResourceUIElements.xml", ecIgnored))
    {
        std::fprintf(stderr, "veltoui_example: no ResourceUIElements.xml in the data folder '%s' (see --data)\n", strData.c_str());
        return 1;
    }
    if(!options.myScreenshotPath.empty())
    {
        // Absolute, so that the message names the file wherever it is read.
        options.myScreenshotPath = std::filesystem::absolute(options.myScreenshotPath, ecIgnored).string();
    }

    VeltoUI::initialize("VeltoUIExample", nullptr, strData.c_str());
    // The Colours page's own element type, before the collection makes
    // elements.
    VeltoExample::ExampleColorsPage::registerTypes();
    // A window built from a UI collection that did not load would be empty
    // (the loader has logged the file, line and fault).
    if(!VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(VeltoUI::ResourceUIElements))
    {
        std::fprintf(stderr, "veltoui_example: ResourceUIElements.xml did not load from '%s' (see the lines above)\n", strData.c_str());
        return 1;
    }
    const std::vector<std::string> vecPages = VeltoExample::ExamplePages::getPageLayers();
    if(vecPages.empty())
    {
        std::fprintf(stderr, "veltoui_example: ResourceUIElements.xml in '%s' has no page (a layer with PropertyExclusiveGroup \"%s\")\n",
                     strData.c_str(), VeltoExample::ExamplePages::PageGroup);
        return 1;
    }
    if(options.myPage.empty())
        options.myPage = vecPages.front();
    else if(std::find(vecPages.begin(), vecPages.end(), options.myPage) == vecPages.end())
    {
        std::fprintf(stderr, "veltoui_example: no page '%s'; the pages are: %s\n", options.myPage.c_str(),
                     VeltoExample::ExamplePages::listPages(vecPages).c_str());
        return 2;
    }
    if(!Platform::EventLoop::initializeFromEnvironment())
    {
        std::fprintf(stderr, "veltoui_example: the platform did not start (no display?); run it with VELTOUI_PLATFORM=headless "
                             "or under xvfb-run\n");
        return 1;
    }
    const bool bHeadless = Platform::EventLoop::getBackendType() == Platform::BackendHeadless;
    if(bHeadless && options.myFrames <= 0)
        options.myFrames = g_iExampleHeadlessDefaultFrames;

    VeltoExample::SExampleRunState state;
    VeltoExample::ExampleListHost::registerType();
    VeltoUI::Application::getInstance()->setWindowFactory(new VeltoExample::ExampleWindowFactory(options, state));

    VeltoUI::SWindowParms parms;
    parms.myWidth = 800;
    parms.myHeight = 600;
    parms.myMinWidth = 800;
    parms.myMinHeight = 600;
    parms.myTitle = "VeltoUI Example";
    parms.myInitCollectionType = VeltoUI::ResourceUIElements;
    parms.myInitLayerToShow = "backdrop";
    // The menu bar element: the window's menu bar and the main menu.
    parms.myMainMenuElementId = "menuBar";
    VeltoUI::Application::getInstance()->setRecentFilesProviderFactory(new VeltoExample::ExampleRecentFiles());
    VeltoUI::KeyManager* pKeys = VeltoUI::KeyManager::getInstance();
    pKeys->assignKey("undo", nullptr, 'z', true, false, false);
    pKeys->assignKey("redo", nullptr, 'z', true, false, true);
    VeltoUI::run(parms);

    bool bInTime = false;
    if(Platform::EventLoop::getWindows().empty())
        std::fprintf(stderr, "veltoui_example: the window could not be opened\n");
    else
        bInTime = bHeadless ? exampleRunHeadless(options.myFrames, options.myEscapeAfter, options.myPointerSteps, options.myKeySteps, options.myTypingSteps)
                            : exampleRunWithDisplay(options.myFrames > 0);

    Platform::EventLoop::shutdown();
    // The factory refers to this function's options and state.
    VeltoUI::Application::getInstance()->setWindowFactory(new VeltoUI::IWindowFactory());
    VeltoUI::Application::getInstance()->setRecentFilesProviderFactory(nullptr);

    if(options.myEscapeAfter > 0 && bHeadless)
    {
        if(state.myDidReachFrames.load())
        {
            std::fprintf(stderr, "veltoui_example: Escape did not quit before frame %d\n", options.myFrames);
            return 1;
        }
        std::printf("Quit by Escape\n");
        return bInTime ? 0 : 1;
    }
    // A scripted key (Ctrl+Q) may quit before the frames are done.
    if(!options.myKeySteps.empty() && bHeadless && options.myFrames > 0 && !state.myDidReachFrames.load())
    {
        std::printf("Quit by a key before frame %d\n", options.myFrames);
        return bInTime ? 0 : 1;
    }
    if(!options.myScreenshotPath.empty())
    {
        if(!state.myDidWriteScreenshot.load())
        {
            std::fprintf(stderr, "veltoui_example: no screenshot was written to %s\n", options.myScreenshotPath.c_str());
            return 1;
        }
        std::printf("Screenshot saved to %s\n", options.myScreenshotPath.c_str());
        return 0;
    }
    if(options.myFrames > 0 && (!bInTime || !state.myDidReachFrames.load()))
        return 1;
    return 0;
}
