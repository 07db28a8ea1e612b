// Tables of three cells a row (each a back colour and a label), fed by a
// provider element, in a 300-pixel-high box of a 1024 x 768 window drawn
// headless on Mesa; and, in the same run, a grid of 1,000 buttons as built
// by bench_button_grid, the yardstick of the build cost per element.
//
// Reported:
// - BM_TableBuild/N: rebuilding every row and cell (the cells let go are
//   deleted outside the timing); counters: microseconds per row and per
//   element (a cell and its label are two elements), and the heap the first
//   build keeps per row (mallinfo2 difference). Build times are the
//   benchmark thread's CPU time.
// - BM_ButtonGridBuildForTables/1000: building the plane of 1,000 buttons;
//   the ratio of a table element's build to a button's is printed at the end.
// - BM_TableFrame/N/kind: one tick and one render pass (the host's, with the
//   text cache on) per frame: kind 0 nothing changes, 1 one wheel step down
//   before each frame, 2 a jump of the scroll position to a far row before
//   each frame. Counters: draw calls of that frame and of the next one (which
//   makes the new labels' textures), the most of either, the labels
//   wholly inside the table's box and how many of them have pixels in that
//   same frame, and the label pixels inside the box (rows cut by its edges
//   included) against those of the next frame at the same place (read back
//   and drawn outside the timing).
// - BM_TableTickAndRender/N: the frame at the top of the list, with no text
//   cache (as before: culling keeps it flat in the number of rows).

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RetainedFrame.h"
#include "StandardUI/ITableCellInfoProvider.h"
#include "StandardUI/UITableCellElement.h"
#include "StandardUI/UITableElement.h"
#include "Text/TextCacher.h"
#include "UI/UIAllocator.h"
#include "UI/UIPlane.h"
#include "osx/STouchInfo.h"
#include "VeltoCore/ResourceManager.h"

#include "BenchDrawCalls.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int g_iTablesWidth = 1024;
constexpr int g_iTablesHeight = 768;
// Elements a row builds: three cells, each with its label.
constexpr int g_iTablesElementsPerRow = 6;
constexpr int g_iTablesGridButtons = 1000;

std::map<std::string, double> g_mapTablesResults;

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
        // One folder per process: another run at the same time removes its own.
        myFolder = std::filesystem::temp_directory_path() / ("veltoui-bench-tables-" + std::to_string(getpid()));
        std::filesystem::create_directories(myFolder);
        const std::string strPath = (myFolder / "tables.xml").string();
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

        // The buttons of bench_button_grid at 1,000 (38 x 27 cells of a
        // 1280 x 800 frame), with the same properties.
        const std::string strGrid = (myFolder / "grid.xml").string();
        std::ofstream grid(strGrid);
        grid << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <_defaults for=\"button\" PropertyElemType=\"button\"/>\n"
                "  <static id=\"frame\" PropertyLayer=\"main\" PropertyWidth=\"1280\" PropertyHeight=\"800\">\n";
        for(int i = 0; i < g_iTablesGridButtons; i++)
            grid << "    <button id=\"item" << i << "\" PropertyX=\"" << (i % 38) * 33 - 620 << "\" PropertyY=\"" << (i / 38) * 29 - 385
                 << "\" PropertyWidth=\"31\" PropertyHeight=\"27\" PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 1)\""
                 << " PropertyBorderColor=\"rgba(0.9, 0.9, 1, 1)\" PropertyBorderThickness=\"1\" PropertyHoverImage=\"'hover\""
                 << " PropertyText=\"Item " << i << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"10\""
                 << " PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n";
        grid << "  </static>\n</resources>\n";
        grid.close();
        myGridCollection = pResources->addCollection(strGrid.c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
    }

    ~STablesScene()
    {
        std::error_code ecIgnored;
        std::filesystem::remove_all(myFolder, ecIgnored);
    }

    std::unique_ptr<VeltoUI::Window> makeWindow(int iRows, int iCollection = -1)
    {
        BenchTableHost::theRows = iRows;
        auto pWindow = std::make_unique<VeltoUI::Window>(g_iTablesWidth, g_iTablesHeight, true);
        pWindow->finishPrelimInit(iCollection < 0 ? myCollection : iCollection, "main");
        pWindow->onWindowSizeChanged(g_iTablesWidth, g_iTablesHeight);
        return pWindow;
    }

    Platform::HeadlessGLContext myContext;
    bool myIsValid = false;
    std::filesystem::path myFolder;
    int myCollection = -1;
    int myGridCollection = -1;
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

// One tick and the host's render pass; with bCache the text cache is on,
// as the host turns it on before each render-to-texture pass.
void tablesFrame(VeltoUI::Window* pWindow, bool bCache = false)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
    if(bCache)
        pWindow->getDrawingCache()->getTextCacher()->setIsEnabled(true);
    glClear(GL_COLOR_BUFFER_BIT);
    pWindow->renderToTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(g_iTablesWidth, g_iTablesHeight);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
}

// The labels wholly inside the table's box, and those of them with label
// pixels (bright, where the cells' back is dark) in the window read back.
struct SLabelCount
{
    int myVisible = 0;
    int myDrawn = 0;
};

// Bright (label) pixels inside the table's box, rows cut by its edges
// included.
long long tablesLabelPixels(VeltoUI::UITableElement* pTable, std::vector<unsigned char>& rPixels)
{
    rPixels.resize(static_cast<size_t>(g_iTablesWidth) * g_iTablesHeight * 4);
    glReadPixels(0, 0, g_iTablesWidth, g_iTablesHeight, GL_RGBA, GL_UNSIGNED_BYTE, rPixels.data());
    VeltoCore::SVector2D svCentre;
    pTable->getGlobalPosition(svCentre, nullptr, nullptr);
    VeltoCore::SVector2D svBox;
    pTable->getBoxSize(svBox);
    long long iBright = 0;
    for(int y = static_cast<int>(svCentre.y - svBox.y * 0.5f); y < static_cast<int>(svCentre.y + svBox.y * 0.5f); y++)
        for(int x = static_cast<int>(svCentre.x - svBox.x * 0.5f); x < static_cast<int>(svCentre.x + svBox.x * 0.5f); x++)
            if(rPixels[(static_cast<size_t>(g_iTablesHeight - 1 - y) * g_iTablesWidth + static_cast<size_t>(x)) * 4] > 150)
                iBright++;
    return iBright;
}

SLabelCount tablesCountLabels(VeltoUI::UITableElement* pTable, std::vector<unsigned char>& rPixels)
{
    SLabelCount count;
    rPixels.resize(static_cast<size_t>(g_iTablesWidth) * g_iTablesHeight * 4);
    glReadPixels(0, 0, g_iTablesWidth, g_iTablesHeight, GL_RGBA, GL_UNSIGNED_BYTE, rPixels.data());
    VeltoCore::SVector2D svCentre;
    pTable->getGlobalPosition(svCentre, nullptr, nullptr);
    VeltoCore::SVector2D svBox;
    pTable->getBoxSize(svBox);
    const float fTop = svCentre.y - svBox.y * 0.5f;
    const float fBottom = svCentre.y + svBox.y * 0.5f;
    // Rows are 25 pixels apart; the first in view follows from the scroll.
    const int iAround = static_cast<int>((pTable->getScroll() - VeltoUI::UITableElement::getScrollMargin()) / 25.0f);
    for(int iRow = std::max(0, iAround - 2); iRow < std::min(pTable->getNumExistingRows(), iAround + 16); iRow++)
        for(int iColumn = 0; iColumn < 3; iColumn++)
        {
            VeltoCore::TRect2D<float> rcCell;
            if(!pTable->getScreenCellPos(iColumn, iRow, rcCell) || rcCell.y < fTop || rcCell.y + rcCell.height > fBottom)
                continue;
            count.myVisible++;
            int iBright = 0;
            for(int y = static_cast<int>(rcCell.y) + 2; y < static_cast<int>(rcCell.y + rcCell.height) - 2; y++)
                for(int x = static_cast<int>(rcCell.x) + 2; x < static_cast<int>(rcCell.x + rcCell.width) - 2; x++)
                    if(rPixels[(static_cast<size_t>(g_iTablesHeight - 1 - y) * g_iTablesWidth + static_cast<size_t>(x)) * 4] > 150)
                        iBright++;
            if(iBright >= 3)
                count.myDrawn++;
        }
    return count;
}

// The benchmark thread's CPU time: builds run on it alone, and on a shared,
// busy machine it is steadier than the wall clock.
double tablesThreadSeconds()
{
    timespec tsNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsNow);
    return static_cast<double>(tsNow.tv_sec) + static_cast<double>(tsNow.tv_nsec) * 1e-9;
}

void BM_TableBuild(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int iRows = static_cast<int>(rState.range(0));
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(iRows);
    VeltoUI::UITableElement* pTable = tablesTable(pWindow.get());
    malloc_trim(0);
    const size_t iHeapBefore = mallinfo2().uordblks;
    const double dFirst = tablesThreadSeconds();
    pTable->getCell(0, 0, true);
    const double dFirstSeconds = tablesThreadSeconds() - dFirst;
    const size_t iHeapAfter = mallinfo2().uordblks;
    double dSeconds = 0.0;
    for(auto _ : rState)
    {
        const double dStart = tablesThreadSeconds();
        pTable->markDirty(VeltoUI::TableRefreshRecreateAll);
        pTable->getCell(0, 0, true);
        dSeconds += tablesThreadSeconds() - dStart;
        rState.PauseTiming();
        // The cells let go are deleted at the end of the tick.
        pWindow->onTimerTickEnd();
        rState.ResumeTiming();
    }
    const double dBuild = dSeconds / std::max(1.0, static_cast<double>(rState.iterations()));
    rState.counters["first_build_ms"] = dFirstSeconds * 1e3;
    rState.counters["us_per_row"] = dBuild * 1e6 / iRows;
    rState.counters["us_per_element"] = dBuild * 1e6 / (iRows * g_iTablesElementsPerRow);
    rState.counters["heap_bytes_per_row"] = (static_cast<double>(iHeapAfter) - static_cast<double>(iHeapBefore)) / iRows;
    g_mapTablesResults["element/" + std::to_string(iRows)] = dBuild / (iRows * g_iTablesElementsPerRow);
}

void BM_ButtonGridBuildForTables(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(1, rScene.myGridCollection);
    double dSeconds = 0.0;
    for(auto _ : rState)
    {
        const double dStart = tablesThreadSeconds();
        auto* pPlane = new VeltoUI::UIPlane(pWindow.get(), rScene.myGridCollection);
        benchmark::DoNotOptimize(pPlane);
        dSeconds += tablesThreadSeconds() - dStart;
        rState.PauseTiming();
        delete pPlane;
        rState.ResumeTiming();
    }
    const double dPerButton = dSeconds / std::max(1.0, static_cast<double>(rState.iterations())) / g_iTablesGridButtons;
    rState.counters["us_per_element"] = dPerButton * 1e6;
    g_mapTablesResults["button"] = dPerButton;
}

// Kinds of BM_TableFrame.
enum TableFrameKind
{
    TableFrameStatic = 0,
    TableFrameWheel = 1,
    TableFrameJump = 2
};

void BM_TableFrame(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int iRows = static_cast<int>(rState.range(0));
    const auto eKind = static_cast<TableFrameKind>(rState.range(1));
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(iRows);
    VeltoUI::UITableElement* pTable = tablesTable(pWindow.get());
    // The show transition ends and the labels in view are cached.
    for(int i = 0; i < 30; i++)
        tablesFrame(pWindow.get(), true);
    glFinish();
    std::vector<unsigned char> vecPixels;
    const float fMargin = VeltoUI::UITableElement::getScrollMargin();
    const int iMaxScroll = pTable->getMaxScroll();
    long long iFrames = 0;
    long long iDrawCalls = 0;
    long long iMostCalls = 0;
    long long iVisible = 0;
    long long iDrawn = 0;
    long long iNextCalls = 0;
    long long iPixels = 0;
    long long iSettledPixels = 0;
    int iJump = 0;
    for(auto _ : rState)
    {
        if(eKind == TableFrameWheel)
        {
            pTable->onMouseWheel(-1.0f);
            // Back to the top before the end of the list.
            if(pTable->getScroll() >= static_cast<float>(iMaxScroll) - fMargin)
                pTable->setScroll(fMargin, true);
        }
        else if(eKind == TableFrameJump)
        {
            // Far rows, a different stretch each frame.
            iJump = (iJump + 7919 * 25) % std::max(1, iMaxScroll - 2 * static_cast<int>(fMargin));
            pTable->setScroll(fMargin + static_cast<float>(iJump), true);
        }
        const long long iCallsBefore = VeltoBench::g_iDrawCalls;
        tablesFrame(pWindow.get(), true);
        glFinish();
        const long long iCalls = VeltoBench::g_iDrawCalls - iCallsBefore;
        rState.PauseTiming();
        iDrawCalls += iCalls;
        iMostCalls = std::max(iMostCalls, iCalls);
        const SLabelCount count = tablesCountLabels(pTable, vecPixels);
        iVisible += count.myVisible;
        iDrawn += count.myDrawn;
        // Against the next frame at the same place, when every label in view
        // has its texture.
        iPixels += tablesLabelPixels(pTable, vecPixels);
        const long long iNextBefore = VeltoBench::g_iDrawCalls;
        tablesFrame(pWindow.get(), true);
        glFinish();
        iMostCalls = std::max(iMostCalls, VeltoBench::g_iDrawCalls - iNextBefore);
        iNextCalls += VeltoBench::g_iDrawCalls - iNextBefore;
        iSettledPixels += tablesLabelPixels(pTable, vecPixels);
        iFrames++;
        rState.ResumeTiming();
    }
    const double dFrames = std::max(1.0, static_cast<double>(iFrames));
    rState.counters["draw_calls"] = static_cast<double>(iDrawCalls) / dFrames;
    rState.counters["draw_calls_next"] = static_cast<double>(iNextCalls) / dFrames;
    rState.counters["draw_calls_most"] = static_cast<double>(iMostCalls);
    rState.counters["labels_visible"] = static_cast<double>(iVisible) / dFrames;
    rState.counters["labels_drawn"] = static_cast<double>(iDrawn) / dFrames;
    rState.counters["labels_drawn_pct"] = iVisible > 0 ? 100.0 * static_cast<double>(iDrawn) / static_cast<double>(iVisible) : 0.0;
    rState.counters["label_pixels_pct"] =
        iSettledPixels > 0 ? 100.0 * static_cast<double>(iPixels) / static_cast<double>(iSettledPixels) : 0.0;
}

// A provider that answers 2^31 - 1 rows: the table builds up to its limits
// (UITableElement::MaxRows, MaxCells) and no further. One build per run;
// run it alone under /usr/bin/time -v for the process's peak memory.
void BM_TableHostileRowCount(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(INT_MAX);
    VeltoUI::UITableElement* pTable = tablesTable(pWindow.get());
    malloc_trim(0);
    const size_t iHeapBefore = mallinfo2().uordblks;
    double dSeconds = 0.0;
    for(auto _ : rState)
    {
        const double dStart = tablesThreadSeconds();
        pTable->getCell(0, 0, true);
        dSeconds += tablesThreadSeconds() - dStart;
    }
    const size_t iHeapAfter = mallinfo2().uordblks;
    long long iCells = 0;
    for(int iRow = 0; iRow < pTable->getNumExistingRows(); iRow++)
        iCells += pTable->getNumExistingColumns(iRow);
    rState.counters["rows"] = static_cast<double>(pTable->getNumExistingRows());
    rState.counters["cells"] = static_cast<double>(iCells);
    rState.counters["build_s"] = dSeconds;
    rState.counters["heap_mb"] = static_cast<double>(iHeapAfter > iHeapBefore ? iHeapAfter - iHeapBefore : 0) / 1e6;
}

// The pointer moves from one row to the next (its hover follows) and the
// host draws the frame: from the kept frame plus what changed (range 1 on)
// or in full (off), so that the two compare within one run.
void BM_TableRowHover(benchmark::State& rState)
{
    STablesScene& rScene = tablesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const bool bPartial = rState.range(1) != 0;
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(static_cast<int>(rState.range(0)));
    pWindow->setIsPartialRedrawEnabled(bPartial);
    auto frame = [&] {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
        VeltoUI::OpenGLStateCleaner::invalidate();
        pWindow->renderFrame();
        glFinish();
    };
    // The table is 500 x 300 in the middle of the window, rows 25 pixels
    // apart.
    const float fLeft = static_cast<float>(g_iTablesWidth - 500) / 2.0f + 100.0f;
    const float fTop = static_cast<float>(g_iTablesHeight - 300) / 2.0f + 12.0f;
    int iRow = 0;
    auto moveToNextRow = [&] {
        iRow = (iRow + 1) % 10;
        VeltoUI::STouchInfo touch;
        touch.x = fLeft;
        touch.y = fTop + 25.0f * static_cast<float>(iRow);
        touch.id = 1;
        std::vector<VeltoUI::STouchInfo> vecTouches = { touch };
        pWindow->onCursorGlide(vecTouches);
    };
    for(int i = 0; i < 40; i++)
    {
        moveToNextRow();
        frame();
    }
    long long iFrames = 0;
    long long iPartial = 0;
    long long iDamaged = 0;
    for(auto _ : rState)
    {
        moveToNextRow();
        frame();
        rState.PauseTiming();
        if(const VeltoUI::RetainedFrame* pKept = pWindow->getRetainedFrame(); pKept && bPartial)
        {
            iPartial += pKept->getLastStats().myWasPartial ? 1 : 0;
            iDamaged += pKept->getLastStats().myDamagedPixels;
        }
        iFrames++;
        rState.ResumeTiming();
    }
    const double dFrames = std::max(1.0, static_cast<double>(iFrames));
    rState.counters["partial_pct"] = 100.0 * static_cast<double>(iPartial) / dFrames;
    rState.counters["damaged_pct"] = 100.0 * static_cast<double>(iDamaged) / dFrames / (static_cast<double>(g_iTablesWidth) * g_iTablesHeight);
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

BENCHMARK(BM_ButtonGridBuildForTables)->Arg(g_iTablesGridButtons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFrame)
    ->Args({ 100000, TableFrameStatic })
    ->Args({ 100000, TableFrameWheel })
    ->Args({ 100000, TableFrameJump })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRowHover)->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableTickAndRender)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableHostileRowCount)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if(benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio the target is stated in: a table element's build against a
    // button's, measured in this run.
    auto itButton = g_mapTablesResults.find("button");
    for(const auto& rEntry : g_mapTablesResults)
        if(itButton != g_mapTablesResults.end() && itButton->second > 0.0 && rEntry.first != "button")
            std::printf("build per element, table %s against a button: %.2fx\n", rEntry.first.c_str(), rEntry.second / itButton->second);
    return 0;
}
