// Tables of 100, 1,000 and 10,000 rows of three cells (each a back colour
// and a label), fed by a provider element, in a 300-pixel-high box of a
// 1024 x 768 window drawn headless on Mesa.
//
// Reported: the time to rebuild every row and cell, and per frame the time
// of one tick plus one render pass at the top of the list, with its draw
// calls. Culling should keep a frame's cost flat in the number of rows; a
// rebuild should grow no worse than linearly.

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "UI/UIAllocator.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"

#include "BenchDrawCalls.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
constexpr int g_iTablesWidth = 1024;
constexpr int g_iTablesHeight = 768;

// The provider: as many rows as the benchmark asks for, a label per cell.
class BenchTableHost : public VeltoUI::UIElement, public VeltoUI::ITableCellInfoProvider
{
public:
    using VeltoUI::UIElement::UIElement;
    static VeltoUI::UIElement* allocate(VeltoUI::UIPlane* pPlane) { return new BenchTableHost(pPlane); }
    int getNumRows(VeltoUI::UIElement*) override { return theRows; }
    void updateCell(VeltoUI::UITableCellElement* pCell) override
    {
        if(VeltoUI::UIElement* pLabel = pCell->getChildElement(0))
            pLabel->setText(("Item " + std::to_string(pCell->getRow()) + "." + std::to_string(pCell->getCol())).c_str());
    }
    static int theRows;
};
int BenchTableHost::theRows = 100;

struct STablesScene
{
    STablesScene()
    {
        myIsValid = myContext.create(g_iTablesWidth, g_iTablesHeight) && myContext.makeCurrent();
        if(!myIsValid)
        {
            std::fprintf(stderr, "no headless OpenGL context: %s\n", myContext.getFailure().c_str());
            return;
        }
        VeltoUI::Application::getInstance()->getUIAllocator()->registerConstructor("benchTableHost", &BenchTableHost::allocate);
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        pResources->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath);
        const std::filesystem::path pathFolder = std::filesystem::temp_directory_path() / "veltoui-bench-tables";
        std::filesystem::create_directories(pathFolder);
        const std::string strPath = (pathFolder / "tables.xml").string();
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n"
                "  <tableCell id=\"benchCell\" PropertyElemType=\"tableCell\" PropertyWidth=\"150\" PropertyHeight=\"24\""
                " PropertyBackColor=\"rgba(0.2, 0.2, 0.3, 1)\">\n"
                "    <static id=\"benchLabel\" PropertyElemType=\"static\" PropertyWidth=\"140\" PropertyHeight=\"20\" PropertyFont=\"ftMain\""
                " PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n"
                "  </tableCell>\n"
                "  <static id=\"benchHost\" PropertyElemType=\"benchTableHost\" PropertyLayer=\"main\" PropertyWidth=\"500\" PropertyHeight=\"300\">\n"
                "    <static id=\"benchTable\" PropertyElemType=\"table\" PropertyWidth=\"500\" PropertyHeight=\"300\" PropertyNumColumns=\"3\""
                " PropertyCellTypes=\"['benchCell', 'benchCell', 'benchCell']\" PropertyCellSpacing=\"1\"/>\n"
                "  </static>\n</resources>\n";
        file.close();
        myCollection = pResources->addCollection(strPath.c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
    }

    std::unique_ptr<VeltoUI::Window> makeWindow(int iRows)
    {
        BenchTableHost::theRows = iRows;
        auto pWindow = std::make_unique<VeltoUI::Window>(g_iTablesWidth, g_iTablesHeight, true);
        pWindow->finishPrelimInit(myCollection, "main");
        pWindow->onWindowSizeChanged(g_iTablesWidth, g_iTablesHeight);
        return pWindow;
    }

    Platform::HeadlessGLContext myContext;
    bool myIsValid = false;
    int myCollection = -1;
};

STablesScene& tablesScene()
{
    static STablesScene theScene;
    return theScene;
}

VeltoUI::UITableElement* tablesTable(VeltoUI::Window* pWindow)
{
    return dynamic_cast<VeltoUI::UITableElement*>(pWindow->getUIPlane()->getElementByIdInternal("benchTable", true, false));
}

void tablesFrame(VeltoUI::Window* pWindow)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    pWindow->renderToTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(g_iTablesWidth, g_iTablesHeight);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
}

void BM_TableRebuild(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(static_cast<int>(rState.range(0)));
    VeltoUI::UITableElement* pTable = tablesTable(pWindow.get());
    for(auto _ : rState)
    {
        pTable->markDirty(VeltoUI::TableRefreshRecreateAll);
        pTable->getCell(0, 0, true);
        rState.PauseTiming();
        // The cells let go are deleted at the end of the tick.
        pWindow->onTimerTickEnd();
        rState.ResumeTiming();
    }
    rState.counters["rows"] = static_cast<double>(rState.range(0));
}

void BM_TableTickAndRender(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(static_cast<int>(rState.range(0)));
    for(int i = 0; i < 3; i++)
        tablesFrame(pWindow.get());
    glFinish();
    const long long iDrawCalls = VeltoBench::g_iDrawCalls;
    for(auto _ : rState)
    {
        tablesFrame(pWindow.get());
        glFinish();
    }
    const double dFrames = static_cast<double>(rState.iterations());
    rState.counters["draw_calls_per_frame"] = static_cast<double>(VeltoBench::g_iDrawCalls - iDrawCalls) / (dFrames > 0.0 ? dFrames : 1.0);
    rState.counters["rows"] = static_cast<double>(rState.range(0));
}
} // namespace

BENCHMARK(BM_TableRebuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableTickAndRender)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
