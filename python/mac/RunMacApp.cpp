#include "RunMacApp.h"

#include <cstdlib>

#include "AppDelegate.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/StringUtils.h"

namespace PyVeltoUI
{

namespace
{

// A step a little longer than a tick, so that every step runs exactly one
// tick and rounding never lands on a tick boundary.
constexpr double g_dRunHeadlessStep = 1.0 / 60.0 + 1e-4;

long long runMacAppFrameLimit()
{
    const char* pcsLimit = std::getenv(g_pcsHeadlessFramesVariable);
    if(!pcsLimit || !*pcsLimit)
        return 0;
    if(!VeltoCore::StringUtils::isANumber(pcsLimit, false, false))
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "%s='%s' is not a whole number; the run has no frame limit\n",
                               g_pcsHeadlessFramesVariable, pcsLimit);
        return 0;
    }
    return std::atoll(pcsLimit);
}

// One pass of the loop; false once it has ended. Closing the last window
// ends it as well.
bool runMacAppPass(double dMaxWaitSeconds)
{
    if(!Platform::EventLoop::processEvents(dMaxWaitSeconds))
        return false;
    if(Platform::EventLoop::getWindows().empty())
        Platform::EventLoop::quit();
    return true;
}

} // namespace

bool runMacApp(VeltoUI::SWindowParms& rParms)
{
    const bool bOwnBackend = !Platform::EventLoop::isInitialized();
    if(bOwnBackend && !Platform::EventLoop::initializeFromEnvironment())
    {
        VeltoCore::Logger::log(VeltoCore::LogLevelError,
                               "pyveltoui: the platform did not start (no display?); run with VELTOUI_PLATFORM=headless or under xvfb-run\n");
        return false;
    }

    AppDelegate delegate;
    delegate.setMyParms(rParms);
    // The delegate opens the window from the loop's first pass, as a native
    // application's delegate does once launching has finished.
    Platform::EventLoop::post([&delegate] { delegate.applicationDidFinishLaunching(); });

    if(Platform::HeadlessBackend* pBackend = Platform::EventLoop::getHeadlessBackend())
    {
        const long long iLimit = runMacAppFrameLimit();
        long long iSteps = 0;
        while(runMacAppPass(0.0))
        {
            if(iLimit > 0 && iSteps >= iLimit)
            {
                Platform::EventLoop::quit();
                continue;
            }
            pBackend->stepDisplayLinks(g_dRunHeadlessStep);
            iSteps++;
        }
    }
    else
    {
        // Frames run on the windows' own display-link threads.
        while(runMacAppPass(0.1))
        {
        }
    }
    delegate.applicationWillTerminate();
    if(bOwnBackend)
        Platform::EventLoop::shutdown();
    if(!delegate.getDidOpenWindow())
        VeltoCore::Logger::log(VeltoCore::LogLevelError, "pyveltoui: the window could not be opened\n");
    return delegate.getDidOpenWindow();
}

} // namespace PyVeltoUI
