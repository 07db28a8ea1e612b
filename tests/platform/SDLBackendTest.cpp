// The SDL2 backend against a real X server: an Xvfb that the test suite
// starts for itself (it picks a free display number and reports it through
// -displayfd), so that the tests need no display of the machine's.

#include "Platform/Clipboard.h"
#include "Platform/Cursor.h"
#include "Platform/EventLoop.h"
#include "Platform/INativeWindowHandler.h"
#include "Platform/NativeWindow.h"
#include "VeltoCore/Logger.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

using namespace Platform;

// Records the calls of the handler interface as text lines.
class SDLTestRecorder : public INativeWindowHandler
{
public:
    std::vector<std::string> myCalls;

    void onKeyDown(const SKeyEvent& rKey) override
    {
        std::string strTyped = rKey.myTypedCharacter ? " typed " + std::to_string(rKey.myTypedCharacter) : std::string();
        myCalls.push_back("keyDown " + std::to_string(rKey.myKey) + strTyped + " mods " + std::to_string(rKey.myModifiers));
    }
    void onTextInput(const char* pcsUtf8) override { myCalls.push_back(std::string("text ") + pcsUtf8); }
    void onMouseDown(const SMouseEvent& rMouse) override { mouse("down", rMouse); }
    void onMouseUp(const SMouseEvent& rMouse) override { mouse("up", rMouse); }
    void onMouseDrag(const SMouseEvent& rMouse) override { mouse("drag", rMouse); }
    void onMouseMove(const SMouseEvent& rMouse) override { mouse("move", rMouse); }
    void onMouseWheel(const SMouseEvent& rMouse) override
    {
        myCalls.push_back("wheel " + std::to_string(rMouse.myWheelDeltaY) + " at " + std::to_string(int(rMouse.myX)) + "," +
                          std::to_string(int(rMouse.myY)));
    }
    void onClose() override { myCalls.push_back("close"); }

private:
    void mouse(const char* pcsWhat, const SMouseEvent& rMouse)
    {
        myCalls.push_back(std::string(pcsWhat) + " " + std::to_string(int(rMouse.myX)) + "," + std::to_string(int(rMouse.myY)) +
                          " button " + std::to_string(rMouse.myButton) + " clicks " + std::to_string(rMouse.myClickCount));
    }
};

class SDLBackendTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        int aPipe[2] = {-1, -1};
        if(pipe2(aPipe, O_CLOEXEC) != 0)
        {
            theFailure = "no pipe";
            return;
        }
        // Xvfb writes its display number to descriptor 3 once it accepts
        // connections. -noreset: without it the server resets when the last
        // client leaves, and the next test's connection can fall into that.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aPipe[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* apcsArguments[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                      "-noreset", nullptr};
        int iError = posix_spawnp(&theXvfb, "Xvfb", &actions, nullptr, const_cast<char**>(apcsArguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(aPipe[1]);
        if(iError != 0)
        {
            theXvfb = -1;
            theFailure = std::string("cannot start Xvfb (package xvfb): ") + std::strerror(iError);
            close(aPipe[0]);
            return;
        }
        std::string strNumber;
        pollfd ready{aPipe[0], POLLIN, 0};
        char cChar = 0;
        while(poll(&ready, 1, 30000) > 0 && read(aPipe[0], &cChar, 1) == 1 && cChar != '\n')
            strNumber += cChar;
        close(aPipe[0]);
        if(strNumber.empty())
            theFailure = "Xvfb did not report a display within 30 s";
        else
            theDisplay = ":" + strNumber;
    }

    static void TearDownTestSuite()
    {
        if(theXvfb > 0)
        {
            kill(theXvfb, SIGTERM);
            int iStatus = 0;
            waitpid(theXvfb, &iStatus, 0);
        }
        theXvfb = -1;
    }

    void SetUp() override
    {
        ASSERT_FALSE(theDisplay.empty()) << theFailure;
        const char* pcsOld = std::getenv("DISPLAY");
        myOldDisplay = pcsOld ? pcsOld : "";
        setenv("DISPLAY", theDisplay.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(EventLoop::initialize(BackendSDL2));
    }

    void TearDown() override
    {
        EventLoop::shutdown();
        unsetenv("SDL_VIDEODRIVER");
        if(myOldDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", myOldDisplay.c_str(), 1);
    }

    static pid_t theXvfb;
    static std::string theDisplay;
    static std::string theFailure;
    std::string myOldDisplay;
    // Outlives TearDown, which closes the windows still open.
    SDLTestRecorder myRecorder;
};

pid_t SDLBackendTest::theXvfb = -1;
std::string SDLBackendTest::theDisplay;
std::string SDLBackendTest::theFailure;

TEST_F(SDLBackendTest, OpensAWindowThatDrawsOnTheMainAndTheLinkThread)
{
    SNativeWindowParms parms;
    parms.myTitle = "SDL \xC3\xA9";
    parms.myWidth = 64;
    parms.myHeight = 48;
    parms.myMinWidth = 32;
    parms.myMinHeight = 24;
    NativeWindow* pWindow = EventLoop::createWindow(parms);
    ASSERT_NE(pWindow, nullptr);
    int iWidth = 0, iHeight = 0;
    pWindow->getPixelSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 64);
    EXPECT_EQ(iHeight, 48);
    EXPECT_EQ(pWindow->getBackingScale(), 1.0f);

    // Main thread: clear and read the back buffer before showing it.
    SImageRGBA frame;
    {
        NativeWindow::ContextGuard guard(*pWindow);
        ASSERT_TRUE(guard.isCurrent());
        GLint iDepthBits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &iDepthBits);
        EXPECT_GE(iDepthBits, 24);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(pWindow->readPixels(frame));
        pWindow->swapBuffers();
    }
    EXPECT_EQ(frame.getPixel(0, 0), 0x00ff00ffu);
    EXPECT_EQ(frame.getPixel(63, 47), 0x00ff00ffu);

    // Link thread: the context moves there while the lock is held.
    std::mutex mutex;
    std::condition_variable framed;
    int iFrames = 0;
    uint32_t iLinkPixel = 0;
    std::thread::id linkThread;
    ASSERT_TRUE(pWindow->getDisplayLink().setCallback([&] {
        NativeWindow::ContextGuard guard(*pWindow);
        if(!guard.isCurrent())
            return;
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SImageRGBA linkFrame;
        pWindow->readPixels(linkFrame);
        pWindow->swapBuffers();
        std::lock_guard<std::mutex> lock(mutex);
        iLinkPixel = linkFrame.getPixel(10, 10);
        linkThread = std::this_thread::get_id();
        iFrames++;
        framed.notify_all();
    }));
    ASSERT_TRUE(pWindow->getDisplayLink().start());
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A liveness bound, not a speed check.
        EXPECT_TRUE(framed.wait_for(lock, std::chrono::seconds(30), [&] { return iFrames >= 3; }));
    }
    pWindow->getDisplayLink().stop();
    EXPECT_EQ(iLinkPixel, 0x0000ffffu);
    EXPECT_NE(linkThread, std::this_thread::get_id());
    EXPECT_GE(pWindow->getSwapCount(), 4u);
}

TEST_F(SDLBackendTest, TranslatesTheEventsOfItsWindows)
{
    SNativeWindowParms parms;
    parms.myWidth = 100;
    parms.myHeight = 80;
    NativeWindow* pWindow = EventLoop::createWindow(parms);
    ASSERT_NE(pWindow, nullptr);
    pWindow->setHandler(&myRecorder);
    uint32_t iId = pWindow->getId();

    SDL_Event event;
    // A character key and the text it typed: the key event carries both.
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.windowID = iId;
    event.key.keysym.sym = SDLK_1;
    event.key.keysym.scancode = SDL_SCANCODE_1;
    event.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    event.text.windowID = iId;
    std::strcpy(event.text.text, "!");
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.windowID = iId;
    event.key.keysym.sym = SDLK_F5;
    event.key.keysym.scancode = SDL_SCANCODE_F5;
    event.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    event.text.windowID = iId;
    std::strcpy(event.text.text, "\xC3\xA9");
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = iId;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 2;
    event.button.x = 10;
    event.button.y = 20;
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = iId;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = 11;
    event.motion.y = 21;
    SDL_PushEvent(&event);
    event.motion.state = 0;
    event.motion.x = 12;
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = iId;
    event.wheel.preciseY = 1.5f;
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    event.wheel.mouseX = 3;
    event.wheel.mouseY = 4;
    SDL_PushEvent(&event);
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = iId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);

    // The close is asked for by the event and happens on the next pass.
    for(int iPass = 0; iPass < 100 && EventLoop::findWindow(iId); iPass++)
        EventLoop::processEvents(0.05);
    EXPECT_EQ(EventLoop::findWindow(iId), nullptr);

    // The X server adds focus and pointer events of its own; ours come in order.
    const std::vector<std::string> vecExpected = {
        "keyDown " + std::to_string(KeyCharacter) + " typed 33 mods " + std::to_string(ModifierShift),
        "text !",
        "keyDown " + std::to_string(KeyF1 + 4) + " mods " + std::to_string(ModifierControl),
        "text \xC3\xA9",
        "down 10,20 button 2 clicks 2",
        "drag 11,21 button 1 clicks 0",
        "move 12,21 button 0 clicks 0",
        "wheel -1.500000 at 3,4",
        "close",
    };
    size_t iFound = 0;
    for(const std::string& rCall : myRecorder.myCalls)
        if(iFound < vecExpected.size() && rCall == vecExpected[iFound])
            iFound++;
    EXPECT_EQ(iFound, vecExpected.size()) << "first missing: " << vecExpected[std::min(iFound, vecExpected.size() - 1)];
}

TEST_F(SDLBackendTest, RunWakesForTasksFromOtherThreadsAndEndsOnSdlQuit)
{
    std::thread poster([] { EventLoop::post([] { EventLoop::quit(); }); });
    EXPECT_TRUE(EventLoop::run());
    poster.join();
    // SIGINT and SIGTERM reach the loop as SDL_QUIT.
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    EXPECT_TRUE(EventLoop::run());
    EXPECT_EQ(EventLoop::getModifierState() & (ModifierShift | ModifierControl | ModifierAlt | ModifierSuper), 0u);
}

TEST_F(SDLBackendTest, ClipboardScreenAndCursorsOfTheXServer)
{
    const std::string strText = "Gr\xC3\xBC\xC3\x9F" "e \xD1\x81\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xBA";
    ASSERT_TRUE(Clipboard::setText(strText.c_str()));
    EXPECT_TRUE(Clipboard::hasText());
    std::string strBack;
    ASSERT_TRUE(Clipboard::getText(strBack));
    EXPECT_EQ(strBack, strText);
    ASSERT_TRUE(Clipboard::setText(nullptr));
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_FALSE(Clipboard::getText(strBack));
    EXPECT_EQ(strBack, "");

    SScreenInfo screen;
    ASSERT_TRUE(EventLoop::getMainScreen(screen));
    EXPECT_EQ(screen.myWidth, 1024);
    EXPECT_EQ(screen.myHeight, 768);
    EXPECT_GT(screen.myUsableHeight, 0);
    EXPECT_EQ(screen.myDensity, 1.0f);

    Cursor crosshair;
    ASSERT_TRUE(crosshair.createSystem(SystemCursorCrosshair));
    crosshair.show();
    EXPECT_TRUE(crosshair.isShown());
    SImageRGBA image;
    image.myWidth = 4;
    image.myHeight = 4;
    image.myPixels.assign(4 * 4 * 4, 128);
    Cursor picture;
    ASSERT_TRUE(picture.createImage(image, 2, 2, true));
    picture.show();
    EXPECT_TRUE(picture.isShown());
}

namespace
{
// What the process writes on standard error (descriptor 2, where the
// window system's libraries print) while the function runs.
template<class F>
std::string sdlTestStandardError(F fnRun)
{
    std::fflush(stderr);
    FILE* pFile = std::tmpfile();
    const int iSaved = dup(STDERR_FILENO);
    if(!pFile || iSaved < 0 || dup2(fileno(pFile), STDERR_FILENO) < 0)
    {
        ADD_FAILURE() << "cannot redirect standard error";
        fnRun();
        return std::string();
    }
    fnRun();
    std::fflush(stderr);
    dup2(iSaved, STDERR_FILENO);
    close(iSaved);
    std::string strText;
    std::rewind(pFile);
    char acBuffer[512];
    size_t iRead = 0;
    while((iRead = std::fread(acBuffer, 1, sizeof(acBuffer), pFile)) > 0)
        strText.append(acBuffer, iRead);
    std::fclose(pFile);
    return strText;
}
} // namespace

// Without a display SDL would pick a video driver that shows nothing, and a
// program would run with windows no one sees. The backend refuses to start
// instead, and says how to run without a display. With no runtime folder
// either (a container, a CI job) Wayland cannot be reached: it is not
// tried, so its client library prints no error of its own, and the driver
// list that skipped it is not left behind for the next start.
TEST(SDLBackendWithoutDisplay, RefusesToStartAndSaysHowToRunWithoutOne)
{
    const char* const apcsNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::string>> vecSaved;
    for(const char* pcsName : apcsNames)
        if(const char* pcsValue = std::getenv(pcsName))
            vecSaved.emplace_back(pcsName, pcsValue);
    for(const char* pcsName : apcsNames)
        unsetenv(pcsName);

    {
        VeltoCore::Logger::Capture capture;
        const std::string strPrinted = sdlTestStandardError([] { EXPECT_FALSE(EventLoop::initialize(BackendSDL2)); });
        EXPECT_FALSE(EventLoop::isInitialized());
        EXPECT_TRUE(capture.contains("VELTOUI_PLATFORM=headless")) << ::testing::PrintToString(capture.lines());
        EXPECT_TRUE(capture.contains("xvfb-run"));
        EXPECT_EQ(strPrinted.find("XDG_RUNTIME_DIR"), std::string::npos) << strPrinted;
        EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), nullptr);
    }
    for(const auto& rSaved : vecSaved)
        setenv(rSaved.first.c_str(), rSaved.second.c_str(), 1);
}
