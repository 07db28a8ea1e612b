#pragma once
// The process-wide EGL display that headless GL contexts are created on.
//
// It is opened once, on first use, and stays open until the program ends:
// it is never terminated from a static destructor, since Mesa tears its
// displays down in its own exit handler and the order of the two is not ours
// to choose.
// The first choice is Mesa's surfaceless platform (EGL_MESA_platform_surfaceless):
// it needs neither a window system nor a GPU device and gives desktop OpenGL
// through the software rasterizer. When that platform is missing or fails,
// the default display with a pbuffer-capable config is used instead.
//
// EGL handles are kept as untyped pointers so that this header does not pull
// the EGL headers (and through them Xlib) into the code that includes it.

#include <mutex>
#include <string>

namespace Platform
{

class EGLConnection
{
public:
    // The connection (created on first call, never destroyed); the display
    // itself is opened by ensureInitialized.
    static EGLConnection& getInstance();

    // Opens the display and picks a config for desktop OpenGL on the first
    // call; later calls return the outcome of that first attempt. False, with
    // the reason logged and kept in getFailure(), when no display works.
    bool ensureInitialized();

    // EGLDisplay and EGLConfig; null before a successful ensureInitialized.
    // The config may be EGL_NO_CONFIG_KHR (null) on displays that create
    // contexts without one.
    void* getDisplay() const { return myDisplay; }
    void* getConfig() const { return myConfig; }

    // True when a context can be made current without any surface
    // (EGL_KHR_surfaceless_context); otherwise contexts need a pbuffer.
    bool getSupportsNoSurface() const { return mySupportsNoSurface; }

    // Which display was opened ("surfaceless" or "default"); empty before.
    const std::string& getPlatformName() const { return myPlatformName; }
    // Why initialisation failed; empty when it succeeded or was not tried.
    const std::string& getFailure() const { return myFailure; }

    EGLConnection(const EGLConnection&) = delete;
    EGLConnection& operator=(const EGLConnection&) = delete;

private:
    EGLConnection() = default;

    bool openDisplay();
    bool chooseConfig();

    std::mutex myMutex;
    bool myTried = false;
    bool myReady = false;
    void* myDisplay = nullptr;
    void* myConfig = nullptr;
    bool mySupportsNoSurface = false;
    std::string myPlatformName;
    std::string myFailure;
};

} // namespace Platform
