/*
 * Opens one process-wide EGL display for desktop OpenGL on first request. The Mesa surfaceless
 * platform is tried first and the default display second. A pbuffer config is then chosen, or none
 * when contexts can work without one. ensureInitialized makes this attempt once under a mutex and
 * caches success or failure. Each failing step leaves its reason in myFailure, which is logged.
 */
#include "Platform/EGLConnection.h"

#include "VeltoCore/Logger.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace Platform
{

namespace
{
// Whether a space-separated EGL extension list names the extension exactly.
bool eglConnectionHasExtension(const char* pcsList, const char* pcsName)
{
    // Matches whole words only. In "OpenGL_ES OpenGL" the name "OpenGL" first matches inside
    // "OpenGL_ES" and is skipped because '_' follows it; it then matches the second word, which
    // ends at '\0'.
    if(!pcsList || !pcsName || !*pcsName)
        return false;
    size_t iNameLength = std::strlen(pcsName);
    const char* pcsAt = pcsList;
    while((pcsAt = std::strstr(pcsAt, pcsName)) != nullptr)
    {
        bool bStartsWord = pcsAt == pcsList || pcsAt[-1] == ' ';
        char cAfter = pcsAt[iNameLength];
        if(bStartsWord && (cAfter == ' ' || cAfter == '\0'))
            return true;
        pcsAt += iNameLength;
    }
    return false;
}

std::string eglConnectionErrorText(const char* pcsWhat)
{
    char acBuffer[160];
    // eglGetError returns and resets the calling thread's last error, so this must run right after
    // the failing call; the code is printed as four hex digits.
    std::snprintf(acBuffer, sizeof(acBuffer), "%s failed (EGL error 0x%04x)", pcsWhat, static_cast<unsigned>(eglGetError()));
    return acBuffer;
}
} // namespace

EGLConnection& EGLConnection::getInstance()
{
    // Allocated once and never deleted, so it stays usable during static destruction; the local
    // static makes the first creation thread-safe.
    static EGLConnection* theInstance = new EGLConnection();
    return *theInstance;
}

bool EGLConnection::ensureInitialized()
{
    std::lock_guard<std::mutex> lock(myMutex);
    // Only the first call makes the attempt; later calls return the cached result, failure
    // included, without retrying.
    if(myTried)
        return myReady;
    myTried = true;
    myReady = openDisplay() && chooseConfig();
    if(myReady)
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelDebug, "EGLConnection: %s display, EGL %s (%s)", myPlatformName.c_str(),
                               eglQueryString(myDisplay, EGL_VERSION), eglQueryString(myDisplay, EGL_VENDOR));
        return true;
    }
    // A display that was opened but could not be used is terminated, and the fields are reset so
    // no half-open state remains.
    if(myDisplay)
        eglTerminate(myDisplay);
    myDisplay = nullptr;
    myConfig = nullptr;
    myPlatformName.clear();
    VeltoCore::Logger::log(VeltoCore::LogLevelError, "EGLConnection: no usable EGL display for desktop OpenGL: %s",
                           myFailure.c_str());
    return false;
}

bool EGLConnection::openDisplay()
{
    std::string strSurfacelessFailure;
    const char* pcsClientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto pGetPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless display needs both the client extension and the eglGetPlatformDisplayEXT
    // entry point. Its failure reason is kept so it can be reported next to the default display's.
    if(eglConnectionHasExtension(pcsClientExtensions, "EGL_MESA_platform_surfaceless") && pGetPlatformDisplay)
    {
        EGLDisplay pDisplay = pGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint iMajor = 0;
        EGLint iMinor = 0;
        if(pDisplay != EGL_NO_DISPLAY && eglInitialize(pDisplay, &iMajor, &iMinor))
        {
            myDisplay = pDisplay;
            myPlatformName = "surfaceless";
            return true;
        }
        strSurfacelessFailure = eglConnectionErrorText("the surfaceless platform display");
    }
    else
        strSurfacelessFailure = "EGL_MESA_platform_surfaceless is not available";

    EGLDisplay pDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint iMajor = 0;
    EGLint iMinor = 0;
    if(pDisplay != EGL_NO_DISPLAY && eglInitialize(pDisplay, &iMajor, &iMinor))
    {
        myDisplay = pDisplay;
        myPlatformName = "default";
        return true;
    }
    // Both reasons are joined with "; " so the log shows why each display was rejected.
    myFailure = strSurfacelessFailure + "; " + eglConnectionErrorText("the default display");
    return false;
}

bool EGLConnection::chooseConfig()
{
    const char* pcsApis = eglQueryString(myDisplay, EGL_CLIENT_APIS);
    // OpenGL must appear as a whole word in the client API list, so a list that holds only
    // OpenGL_ES is refused.
    if(!eglConnectionHasExtension(pcsApis, "OpenGL") || !eglBindAPI(EGL_OPENGL_API))
    {
        myFailure = std::string(myPlatformName) + " display offers no desktop OpenGL (client APIs: " + (pcsApis ? pcsApis : "none") + ")";
        return false;
    }
    const char* pcsExtensions = eglQueryString(myDisplay, EGL_EXTENSIONS);
    mySupportsNoSurface = eglConnectionHasExtension(pcsExtensions, "EGL_KHR_surfaceless_context");

    // The config only matters for the pbuffer a context may need to be made
    // current; drawing goes to framebuffer objects of our own. Depth and
    // stencil are asked for so that a pbuffer could be drawn into as well.
    const EGLint aWithDepth[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                                 EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                 EGL_STENCIL_SIZE, 8, EGL_NONE};
    const EGLint aPlain[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    // The first list that yields a config wins, so depth and stencil are preferred but not
    // required.
    for(const EGLint* pAttributes : {aWithDepth, aPlain})
    {
        EGLConfig pConfig = nullptr;
        EGLint iCount = 0;
        if(eglChooseConfig(myDisplay, pAttributes, &pConfig, 1, &iCount) && iCount > 0)
        {
            myConfig = pConfig;
            return true;
        }
    }
    // No pbuffer config: a context without config, current without surface.
    if(mySupportsNoSurface && eglConnectionHasExtension(pcsExtensions, "EGL_KHR_no_config_context"))
    {
        // A null myConfig then stands for a context created without a config and made current
        // without a surface, which needs both extensions.
        myConfig = nullptr;
        return true;
    }
    myFailure = myPlatformName + " display has no pbuffer config for desktop OpenGL";
    return false;
}

} // namespace Platform
