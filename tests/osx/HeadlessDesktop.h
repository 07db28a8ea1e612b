#pragma once
// The headless desktop the host-layer tests run on: the event loop on the
// headless backend with a 1440 x 900 screen at density 1 and 60 Hz. Its
// windows' fonts are one plain DejaVu Sans (tests that need others set
// their own afterwards).

#include "App/PropertyRegistry.h"
#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "VeltoCore/ResourceManager.h"

namespace VeltoTest
{

// Null when the event loop cannot start on the headless backend.
inline Platform::HeadlessBackend* startHeadlessDesktop()
{
    if(!Platform::EventLoop::initialize(Platform::BackendHeadless))
        return nullptr;
    Platform::HeadlessBackend* pBackend = Platform::EventLoop::getHeadlessBackend();
    Platform::SScreenInfo screen;
    screen.myIsValid = true;
    screen.myWidth = 1440;
    screen.myHeight = 900;
    screen.myUsableWidth = 1440;
    screen.myUsableHeight = 900;
    screen.myDensity = 1.0f;
    screen.myRefreshRate = 60.0;
    pBackend->setScreen(screen);
    VeltoCore::ResourceManager::getInstance()->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFontsPlain.xml",
                                                                  VeltoCore::FileSourceFullPath);
    return pBackend;
}

} // namespace VeltoTest
