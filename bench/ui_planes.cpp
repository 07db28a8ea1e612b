// Planes of 100, 1,000 and 10,000 elements, built from generated UI
// collections and drawn headless on Mesa. Each tenth of the elements is a
// panel with a back colour and a border holding four images (one of eight
// textures) and five labels, placed at random in a 1024 x 768 window; the
// whole plane is one layer, shown at once.
//
// Reported: the time to build the plane from its collection (the collection
// loaded already), and per frame the CPU time of one tick plus one render
// pass, with the draw calls of that frame. Draw calls are counted by a thin
// layer over glDrawArrays that this program puts in front of the driver's.
// Also the delivery of one pointer move (the hit test that finds the
// element under the pointer and the hover calls), with and without the
// shortcut that skips looking for open dropdowns while none exist, and with
// the hit indexes or the plain scan over every element; the same over a
// second kind of plane, one frame holding all N elements in a grid; and one
// idle tick of a settled plane, with every element walked (as every tick
// did before) and with idle subtrees passed over.

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureManager.h"
#include "UI/UIElement.h"
#include "UI/UIHitIndex.h"
#include "UI/UIPlane.h"
#include "osx/STouchInfo.h"
#include "VeltoCore/ResourceManager.h"

#include "BenchDrawCalls.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace
{
constexpr int g_iPlanesWidth = 1024;
constexpr int g_iPlanesHeight = 768;
constexpr int g_iPlanesTextures = 8;
constexpr int g_iPlanesGroupSize = 10;

// The context, the texture folder and one generated collection per size.
struct SPlanesScene
{
    SPlanesScene()
    {
        myIsValid = myContext.create(g_iPlanesWidth, g_iPlanesHeight) && myContext.makeCurrent();
        if(!myIsValid)
        {
            std::fprintf(stderr, "no headless OpenGL context: %s\n", myContext.getFailure().c_str());
            return;
        }
        myFolder = std::filesystem::temp_directory_path() / "veltoui-bench-planes";
        std::filesystem::create_directories(myFolder);
        for(int i = 0; i < g_iPlanesTextures; i++)
        {
            Platform::SImageRGBA imgTexture;
            imgTexture.myWidth = 32;
            imgTexture.myHeight = 32;
            imgTexture.myPixels.assign(32 * 32 * 4, 255);
            for(size_t p = 0; p < imgTexture.myPixels.size(); p += 4)
                imgTexture.myPixels[p] = static_cast<unsigned char>(30 * i);
            Platform::PngWriter::writeFile((myFolder / ("tex" + std::to_string(i) + ".png")).string().c_str(), imgTexture);
        }
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        pResources->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath);
    }

    // The collection id for a plane of that many elements, written and
    // loaded on first use.
    int collectionFor(int iElements)
    {
        auto it = myCollections.find(iElements);
        if(it != myCollections.end())
            return it->second;
        std::mt19937 rng(static_cast<unsigned>(iElements));
        std::uniform_real_distribution<float> distX(-400.0f, 400.0f);
        std::uniform_real_distribution<float> distY(-300.0f, 300.0f);
        std::string strPath = (myFolder / ("planes" + std::to_string(iElements) + ".xml")).string();
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n";
        for(int iGroup = 0; iGroup < iElements / g_iPlanesGroupSize; iGroup++)
        {
            file << "  <static id=\"panel" << iGroup << "\" PropertyLayer=\"main\" PropertyX=\"" << distX(rng) << "\" PropertyY=\"" << distY(rng)
                 << "\" PropertyWidth=\"200\" PropertyHeight=\"120\" PropertyBackColor=\"rgba(0.2, 0.2, 0.3, 0.9)\""
                 << " PropertyBorderColor=\"rgba(1, 1, 1, 1)\" PropertyBorderThickness=\"1\">\n";
            for(int i = 0; i < 4; i++)
                file << "    <static id=\"img" << iGroup << "_" << i << "\" PropertyImage=\"tex" << (iGroup + i) % g_iPlanesTextures << "\" PropertyX=\""
                     << -75 + 50 * i << "\" PropertyY=\"-30\" PropertyWidth=\"32\" PropertyHeight=\"32\"/>\n";
            for(int i = 0; i < 5; i++)
                file << "    <static id=\"label" << iGroup << "_" << i << "\" PropertyText=\"Label " << i << "\" PropertyFont=\"ftMain\""
                     << " PropertyFontSize=\"12\" PropertyTextColor=\"rgba(1, 1, 1, 1)\" PropertyX=\"" << -80 + 40 * i
                     << "\" PropertyY=\"30\" PropertyWidth=\"40\" PropertyHeight=\"16\"/>\n";
            file << "  </static>\n";
        }
        file << "</resources>\n";
        file.close();
        int iId = VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
        myCollections[iElements] = iId;
        return iId;
    }

    // The collection id for a plane of one frame holding that many
    // elements in a grid (its children: one parent over all of them),
    // written and loaded on first use.
    int gridCollectionFor(int iElements)
    {
        auto it = myGridCollections.find(iElements);
        if(it != myGridCollections.end())
            return it->second;
        int iColumns = 1;
        while(iColumns * iColumns * 4 < iElements * 3)
            iColumns++;
        int iRows = (iElements + iColumns - 1) / iColumns;
        float fCellWidth = 1000.0f / static_cast<float>(iColumns);
        float fCellHeight = 740.0f / static_cast<float>(iRows);
        std::string strPath = (myFolder / ("grid" + std::to_string(iElements) + ".xml")).string();
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <static id=\"frame\" PropertyLayer=\"main\" PropertyWidth=\"1000\" PropertyHeight=\"740\" PropertyBackColor=\"rgba(0.1, 0.1, 0.15, 1)\">\n";
        for(int i = 0; i < iElements; i++)
            file << "    <static id=\"cell" << i << "\" PropertyX=\"" << -500.0f + fCellWidth * (static_cast<float>(i % iColumns) + 0.5f) << "\" PropertyY=\""
                 << -370.0f + fCellHeight * (static_cast<float>(i / iColumns) + 0.5f) << "\" PropertyWidth=\"" << fCellWidth * 0.9f
                 << "\" PropertyHeight=\"" << fCellHeight * 0.9f << "\" PropertyBackColor=\"rgba(0.3, 0.3, 0.5, 1)\"/>\n";
        file << "  </static>\n</resources>\n";
        file.close();
        int iId = VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
        myGridCollections[iElements] = iId;
        return iId;
    }

    // A window with the textures, its plane built and the layer shown.
    std::unique_ptr<VeltoUI::Window> makeWindow(int iCollection)
    {
        auto pWindow = std::make_unique<VeltoUI::Window>(g_iPlanesWidth, g_iPlanesHeight, true);
        for(int i = 0; i < g_iPlanesTextures; i++)
        {
            std::string strName = "tex" + std::to_string(i);
            pWindow->getTextureManager()->initAnimation(strName.c_str(), strName.c_str(), false, VeltoUI::BlendModeNormal, false, nullptr,
                                                         myFolder.string().c_str());
        }
        pWindow->finishPrelimInit(iCollection, "main");
        pWindow->onWindowSizeChanged(g_iPlanesWidth, g_iPlanesHeight);
        return pWindow;
    }

    Platform::HeadlessGLContext myContext;
    bool myIsValid = false;
    std::filesystem::path myFolder;
    std::map<int, int> myCollections;
    std::map<int, int> myGridCollections;
};

SPlanesScene& planesScene()
{
    static SPlanesScene theScene;
    return theScene;
}

// The host's frame: the tick, then the render pass with its set-up.
void planesFrame(VeltoUI::Window* pWindow)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
    glClear(GL_COLOR_BUFFER_BIT);
    pWindow->renderToTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(g_iPlanesWidth, g_iPlanesHeight);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
}

void BM_BuildPlane(benchmark::State& rState)
{
    SPlanesScene& rScene = planesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    int iCollection = rScene.collectionFor(static_cast<int>(rState.range(0)));
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(iCollection);
    for(auto _ : rState)
    {
        auto* pPlane = new VeltoUI::UIPlane(pWindow.get(), iCollection);
        benchmark::DoNotOptimize(pPlane);
        rState.PauseTiming();
        delete pPlane;
        rState.ResumeTiming();
    }
    rState.counters["elements"] = static_cast<double>(rState.range(0));
}

// How building grows: planes of 1,000 and 10,000 elements built in turn in
// every iteration, so that both sizes see the same machine load. Counters:
// the best build time of each (thread CPU time: on a shared machine wall
// time also counts waiting for a core) and their ratio (linear growth gives
// 10).
void BM_BuildPlaneGrowth(benchmark::State& rState)
{
    SPlanesScene& rScene = planesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int aiSizes[2] = { 1000, 10000 };
    int aiCollections[2] = { rScene.collectionFor(aiSizes[0]), rScene.collectionFor(aiSizes[1]) };
    std::unique_ptr<VeltoUI::Window> apWindows[2] = { rScene.makeWindow(aiCollections[0]), rScene.makeWindow(aiCollections[1]) };
    double adBest[2] = { 1e300, 1e300 };
    for(auto _ : rState)
    {
        for(int i = 0; i < 2; i++)
        {
            timespec tsStart{}, tsEnd{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsStart);
            auto* pPlane = new VeltoUI::UIPlane(apWindows[i].get(), aiCollections[i]);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsEnd);
            double dMs = static_cast<double>(tsEnd.tv_sec - tsStart.tv_sec) * 1e3 + static_cast<double>(tsEnd.tv_nsec - tsStart.tv_nsec) * 1e-6;
            benchmark::DoNotOptimize(pPlane);
            adBest[i] = std::min(adBest[i], dMs);
            rState.PauseTiming();
            delete pPlane;
            rState.ResumeTiming();
        }
    }
    rState.counters["build_1k_ms"] = adBest[0];
    rState.counters["build_10k_ms"] = adBest[1];
    rState.counters["build_10k_per_1k"] = adBest[1] / adBest[0];
}

// A window of the plane of rState.range(0) elements, three frames in: the
// show has ended, glyphs and texts are cached. Null (and the benchmark
// skipped) without an OpenGL context.
std::unique_ptr<VeltoUI::Window> planesWarmWindow(benchmark::State& rState)
{
    SPlanesScene& rScene = planesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return nullptr;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(rScene.collectionFor(static_cast<int>(rState.range(0))));
    for(int i = 0; i < 3; i++)
        planesFrame(pWindow.get());
    return pWindow;
}

void BM_TickAndRender(benchmark::State& rState)
{
    std::unique_ptr<VeltoUI::Window> pWindow = planesWarmWindow(rState);
    if(!pWindow)
        return;
    glFinish();
    long long iDrawCalls = VeltoBench::g_iDrawCalls;
    for(auto _ : rState)
    {
        planesFrame(pWindow.get());
        glFinish();
    }
    double dFrames = static_cast<double>(rState.iterations());
    rState.counters["draw_calls_per_frame"] = static_cast<double>(VeltoBench::g_iDrawCalls - iDrawCalls) / (dFrames > 0.0 ? dFrames : 1.0);
    rState.counters["elements"] = static_cast<double>(rState.range(0));
}

// A pointer move at the step's point of a walk across the window: the same
// points in the same order in every run.
void planesPointerMove(VeltoUI::Window* pWindow, std::vector<VeltoUI::STouchInfo>& vecTouches, int iStep)
{
    vecTouches[0].x = static_cast<float>((iStep * 7) % g_iPlanesWidth);
    vecTouches[0].y = static_cast<float>((iStep * 5) % g_iPlanesHeight);
    pWindow->getUIPlane()->onCursorGlide(vecTouches);
}

// One pointer move delivered to the plane, walking a line across the
// window. Arguments: the element count; 1 to force the walk that looks for
// open dropdowns in the whole tree (as every move did before), 0 for the
// shortcut; 1 to force the plain scan over every element, 0 for the hit
// indexes. Counter: the share of hit tests answered by an index.
void pointerMoveOver(benchmark::State& rState, std::unique_ptr<VeltoUI::Window> pWindow)
{
    if(!pWindow)
        return;
    VeltoUI::UIPlane::setIsDropdownWalkForced(rState.range(1) != 0);
    VeltoUI::UIHitIndex::setIsPlainScanForced(rState.range(2) != 0);
    std::vector<VeltoUI::STouchInfo> vecTouches(1);
    int iStep = 0;
    unsigned iAnswered = VeltoUI::UIHitIndex::getAnsweredQueryCount();
    for(auto _ : rState)
        planesPointerMove(pWindow.get(), vecTouches, iStep++);
    iAnswered = VeltoUI::UIHitIndex::getAnsweredQueryCount() - iAnswered;
    VeltoUI::UIPlane::setIsDropdownWalkForced(false);
    VeltoUI::UIHitIndex::setIsPlainScanForced(false);
    rState.counters["elements"] = static_cast<double>(rState.range(0));
    rState.counters["indexed_per_move"] = static_cast<double>(iAnswered) / static_cast<double>(std::max<int64_t>(1, rState.iterations()));
}

void BM_PointerMove(benchmark::State& rState)
{
    pointerMoveOver(rState, planesWarmWindow(rState));
}

// The same over one frame holding the N elements in a grid.
void BM_PointerMoveGrid(benchmark::State& rState)
{
    SPlanesScene& rScene = planesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(rScene.gridCollectionFor(static_cast<int>(rState.range(0))));
    for(int i = 0; i < 3; i++)
        planesFrame(pWindow.get());
    pointerMoveOver(rState, std::move(pWindow));
}

// How a pointer move grows from 1,000 to 10,000 elements, over both kinds
// of plane (panels: N/10 top-level panels of 10; grid: one frame holding
// all N), with the hit indexes and with the plain scan: every plane and
// mode in turn in each iteration, a batch of the same 512 moves each, so
// that all see the same machine load. Counters: the best per-move thread
// CPU time in microseconds and the ratio 10,000 to 1,000 of each (the
// indexes aim at 2 at most).
void BM_PointerMoveGrowth(benchmark::State& rState)
{
    SPlanesScene& rScene = planesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int aiSizes[2] = { 1000, 10000 };
    // [scene: 0 panels, 1 grid][size]
    std::unique_ptr<VeltoUI::Window> apWindows[2][2];
    for(int i = 0; i < 2; i++)
    {
        apWindows[0][i] = rScene.makeWindow(rScene.collectionFor(aiSizes[i]));
        apWindows[1][i] = rScene.makeWindow(rScene.gridCollectionFor(aiSizes[i]));
        for(int iScene = 0; iScene < 2; iScene++)
            for(int iFrame = 0; iFrame < 3; iFrame++)
                planesFrame(apWindows[iScene][i].get());
    }
    constexpr int iBatch = 512;
    std::vector<VeltoUI::STouchInfo> vecTouches(1);
    // [scene][mode: 0 index, 1 plain][size]
    double adBest[2][2][2];
    for(auto& rScenes : adBest)
        for(auto& rModes : rScenes)
            rModes[0] = rModes[1] = 1e300;
    for(auto _ : rState)
    {
        for(int iScene = 0; iScene < 2; iScene++)
            for(int iMode = 0; iMode < 2; iMode++)
            {
                VeltoUI::UIHitIndex::setIsPlainScanForced(iMode == 1);
                for(int i = 0; i < 2; i++)
                {
                    timespec tsStart{}, tsEnd{};
                    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsStart);
                    for(int iStep = 0; iStep < iBatch; iStep++)
                        planesPointerMove(apWindows[iScene][i].get(), vecTouches, iStep);
                    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsEnd);
                    double dUs = static_cast<double>(tsEnd.tv_sec - tsStart.tv_sec) * 1e6 + static_cast<double>(tsEnd.tv_nsec - tsStart.tv_nsec) * 1e-3;
                    adBest[iScene][iMode][i] = std::min(adBest[iScene][iMode][i], dUs / iBatch);
                }
            }
    }
    VeltoUI::UIHitIndex::setIsPlainScanForced(false);
    const char* apcsScenes[2] = { "panels", "grid" };
    const char* apcsModes[2] = { "index", "plain" };
    for(int iScene = 0; iScene < 2; iScene++)
        for(int iMode = 0; iMode < 2; iMode++)
        {
            std::string strName = std::string(apcsScenes[iScene]) + "_" + apcsModes[iMode];
            rState.counters[strName + "_1k_us"] = adBest[iScene][iMode][0];
            rState.counters[strName + "_10k_us"] = adBest[iScene][iMode][1];
            rState.counters[strName + "_10k_per_1k"] = adBest[iScene][iMode][1] / adBest[iScene][iMode][0];
        }
}

// One tick (begin and end, as the host runs it) of a plane that has
// settled: nothing animates. Arguments: the element count and 1 to walk
// every element (UIElement::setTicksEveryElement), 0 to pass over idle
// subtrees.
void BM_IdleTick(benchmark::State& rState)
{
    std::unique_ptr<VeltoUI::Window> pWindow = planesWarmWindow(rState);
    if(!pWindow)
        return;
    VeltoUI::UIElement::setTicksEveryElement(rState.range(1) != 0);
    for(auto _ : rState)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
    }
    VeltoUI::UIElement::setTicksEveryElement(false);
    rState.counters["elements"] = static_cast<double>(rState.range(0));
}

// How an idle tick grows from 100 to 10,000 elements: both planes ticked in
// turn in every iteration (a batch of 50 ticks each, so that both sizes see
// the same machine load), for the full walk and for the shortcut. Counters:
// the best per-tick thread CPU time of each size and mode, in microseconds,
// and the ratios 10,000 to 100 (the shortcut aims at 3 at most).
void BM_IdleTickGrowth(benchmark::State& rState)
{
    SPlanesScene& rScene = planesScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int aiSizes[2] = { 100, 10000 };
    std::unique_ptr<VeltoUI::Window> apWindows[2];
    for(int i = 0; i < 2; i++)
    {
        apWindows[i] = rScene.makeWindow(rScene.collectionFor(aiSizes[i]));
        for(int iFrame = 0; iFrame < 3; iFrame++)
            planesFrame(apWindows[i].get());
    }
    constexpr int iBatch = 50;
    // [mode: 0 walk every element, 1 shortcut][size]
    double adBest[2][2] = { { 1e300, 1e300 }, { 1e300, 1e300 } };
    for(auto _ : rState)
    {
        for(int iMode = 0; iMode < 2; iMode++)
        {
            VeltoUI::UIElement::setTicksEveryElement(iMode == 0);
            for(int i = 0; i < 2; i++)
            {
                timespec tsStart{}, tsEnd{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsStart);
                for(int iTick = 0; iTick < iBatch; iTick++)
                {
                    apWindows[i]->onTimerTickBegin();
                    apWindows[i]->onTimerTickEnd();
                }
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsEnd);
                double dUs = static_cast<double>(tsEnd.tv_sec - tsStart.tv_sec) * 1e6 + static_cast<double>(tsEnd.tv_nsec - tsStart.tv_nsec) * 1e-3;
                adBest[iMode][i] = std::min(adBest[iMode][i], dUs / iBatch);
            }
        }
    }
    VeltoUI::UIElement::setTicksEveryElement(false);
    rState.counters["walk_100_us"] = adBest[0][0];
    rState.counters["walk_10k_us"] = adBest[0][1];
    rState.counters["walk_10k_per_100"] = adBest[0][1] / adBest[0][0];
    rState.counters["skip_100_us"] = adBest[1][0];
    rState.counters["skip_10k_us"] = adBest[1][1];
    rState.counters["skip_10k_per_100"] = adBest[1][1] / adBest[1][0];
}
} // namespace

BENCHMARK(BM_PointerMove)->ArgsProduct({ { 100, 1000, 10000 }, { 1, 0 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveGrid)->ArgsProduct({ { 100, 1000, 10000 }, { 0 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveGrowth)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BuildPlane)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPlaneGrowth)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_IdleTick)->ArgsProduct({ { 100, 1000, 10000 }, { 1, 0 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleTickGrowth)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TickAndRender)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
