// Fuzzes a UI collection end to end: the bytes load as a UI collection, a
// window of 800 x 600 builds its plane from it in a headless OpenGL
// context, shows the layer "main" and those of the first top-level elements, and runs three frames of ticks, pointer
// and key input and drawing. Nothing may crash, reach undefined behaviour or
// grow without bound (the run's -rss_limit_mb catches that). Run with
// fuzz/ui.dict, whose values include nan, inf, 1e30, -1 and 2147483648.

#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "UI/UIPlane.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"
#include "VeltoCore/ResourceManager.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

using namespace VeltoUI;

namespace
{
Platform::HeadlessGLContext* g_pUiFuzzContext = nullptr;
int g_iUiFuzzCollection = -1;

void uiFuzzFrame(Window* pWindow, float fX, float fY, int iKey)
{
    pWindow->onTimerTickBegin();
    std::vector<STouchInfo> vecTouches(1);
    vecTouches[0].x = fX;
    vecTouches[0].y = fY;
    pWindow->onTouchDown(vecTouches, MouseButtonLeft);
    vecTouches[0].x = fX + 7.0f;
    pWindow->onTouchMove(vecTouches);
    pWindow->onTouchUp(vecTouches);
    pWindow->onCursorGlide(vecTouches);
    VeltoCore::SVector2D svWheel(fX, fY);
    pWindow->onMouseWheel(svWheel, 1.0f);
    pWindow->onKeyDown(iKey, false, false, false, false);
    pWindow->onKeyUp(iKey, false, false, false, false);
    pWindow->onTimerTickEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsUtils::transformForGlOrtho(800, 600);
    OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(BlendModeNormal);
    pWindow->render();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VeltoCore::Logger::setSink([](int, std::string_view) {});
    g_pUiFuzzContext = new Platform::HeadlessGLContext();
    if(!g_pUiFuzzContext->create(800, 600) || !g_pUiFuzzContext->makeCurrent())
    {
        std::fprintf(stderr, "no headless OpenGL context: %s\n", g_pUiFuzzContext->getFailure().c_str());
        std::exit(1);
    }
    char acPath[] = "/tmp/velto-fuzz-ui-XXXXXX";
    int iFile = mkstemp(acPath);
    if(iFile >= 0)
        close(iFile);
    g_iUiFuzzCollection = VeltoCore::ResourceManager::getInstance()->addCollection(acPath, true, VeltoCore::CollectionRoleUI, nullptr);
    std::remove(acPath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    std::string_view svText(reinterpret_cast<const char*>(pData), iSize);
    VeltoCore::TResourceCollection<int, int>* pCollection = VeltoCore::ResourceManager::getInstance()->getCollection(g_iUiFuzzCollection);
    if(!pCollection || !pCollection->loadFromString(svText, "fuzz"))
        return 0;
    {
        auto pWindow = std::make_unique<Window>(800, 600, true);
        pWindow->finishPrelimInit(g_iUiFuzzCollection, nullptr);
        if(UIPlane* pPlane = pWindow->getUIPlane())
        {
            // The layers of the first few top-level elements, so that seeds
            // from the test fixtures draw too.
            std::vector<std::string> vecLayers{ "main" };
            for(UIElement* pElement : pPlane->getTopLevelElements())
                if(vecLayers.size() < 8)
                    vecLayers.emplace_back(pElement->getStringProp(PropertyLayer));
            for(const std::string& strLayer : vecLayers)
                pPlane->showUI(strLayer.c_str(), true, nullptr, nullptr, VeltoCore::PropertyNone);
        }
        uiFuzzFrame(pWindow.get(), 400.0f, 300.0f, '\t');
        uiFuzzFrame(pWindow.get(), 120.0f, 80.0f, 'a');
        uiFuzzFrame(pWindow.get(), 700.0f, 500.0f, '\r');
    }
    pCollection->loadFromString("<resources/>", "empty");
    return 0;
}
