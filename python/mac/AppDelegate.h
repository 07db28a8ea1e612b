#pragma once
// The application's delegate while the module runs the native loop: once
// the loop has started ("launching finished") it opens the main window from
// its parameters through the host layer's run.

#include "osx/SWindowParms.h"

namespace PyVeltoUI
{

class AppDelegate
{
public:
    VeltoUI::SWindowParms getMyParms() const { return myParms; }
    void setMyParms(const VeltoUI::SWindowParms& rParms) { myParms = rParms; }

    // Opens the main window (the installed window factory makes it).
    void applicationDidFinishLaunching();
    // Whether the window opened (a script may quit at once, so the loop
    // cannot tell by looking for it afterwards).
    bool getDidOpenWindow() const { return myDidOpenWindow; }
    // Nothing to do.
    void applicationWillTerminate() { }

private:
    VeltoUI::SWindowParms myParms;
    bool myDidOpenWindow = false;
};

} // namespace PyVeltoUI
