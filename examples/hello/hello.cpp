// hello: the smallest VeltoUI application. Its window, a label and a Quit
// button, is described by the collections next to the program
// (ResourceUIElements.xml, ResourceFonts.xml, ResourceAnimations.xml and
// graphics/); the code only starts the toolkit, opens the window and runs
// the event loop. Ctrl+Q quits as well as the button.

#include <cstdio>

#include "App/Initialize.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "Platform/EventLoop.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/NativeWindowHost.h"
#include "osx/SWindowParms.h"

#include "HelloHeadless.h"

int main(int iArgCount, char** ppcsArgs)
{
    // The application's name names its settings folder; its data folder is
    // the program's own (the third argument could name another).
    VeltoUI::initialize("Hello", nullptr, nullptr);

    // A window built from a UI collection that did not load would be empty.
    if(!VeltoCore::ResourceManager::getInstance()->ensureCollectionLoaded(VeltoUI::ResourceUIElements))
    {
        std::fprintf(stderr, "hello: ResourceUIElements.xml did not load (see the lines above)\n");
        return 1;
    }
    // SDL2 by default; VELTOUI_PLATFORM=headless runs without a display.
    if(!Platform::EventLoop::initializeFromEnvironment())
    {
        std::fprintf(stderr, "hello: no display (run it with VELTOUI_PLATFORM=headless, or under xvfb-run)\n");
        return 1;
    }

    // The "quitApp" action is the one the Quit button fires.
    VeltoUI::KeyManager::getInstance()->assignKey("quitApp", "", 'q', true, false, false);

    VeltoUI::SWindowParms parms;
    parms.myWidth = 400;
    parms.myHeight = 200;
    parms.myMinWidth = 300;
    parms.myMinHeight = 150;
    parms.myTitle = "Hello";
    parms.myInitCollectionType = VeltoUI::ResourceUIElements;
    parms.myInitLayerToShow = "main";
    VeltoUI::run(parms);

    bool bOk = true;
    if(Platform::EventLoop::getBackendType() == Platform::BackendHeadless)
        bOk = helloRunHeadless(iArgCount > 1 ? ppcsArgs[1] : "hello.png");
    else
    {
        // Frames are drawn on the window's own thread; this loop handles
        // input until Quit, Ctrl+Q or the window's close button.
        while(Platform::EventLoop::processEvents(-1.0))
            if(Platform::EventLoop::getWindows().empty())
                Platform::EventLoop::quit();
    }
    Platform::EventLoop::shutdown();
    return bOk ? 0 : 1;
}
