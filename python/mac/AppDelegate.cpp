/*
 * Opens the main window from the stored parameters and records whether any window exists
 * afterwards.
 */
#include "AppDelegate.h"

#include "Platform/EventLoop.h"
#include "osx/NativeWindowHost.h"

namespace PyVeltoUI
{

void AppDelegate::applicationDidFinishLaunching()
{
    const VeltoUI::SWindowParms parms = myParms;
    VeltoUI::run(parms);
    myDidOpenWindow = !Platform::EventLoop::getWindows().empty();
}

} // namespace PyVeltoUI
