// A frame of trails, arcs and textured paths through the drawing cache,
// headless on Mesa: 20 line trails and 20 sampled trails of 1,000 points,
// 200 arcs, a dashed circle of 36 dashes and 50 textured paths of 100
// points. Reported per frame: CPU time and draw calls (counted by the layer
// over glDrawArrays of BenchDrawCalls.h). Two sweeps show how the calls
// grow: one sampled trail of 100 to 10,000 points (one batch draw whatever
// its length), and a dashed circle alone (one call).

#include "App/Application.h"
#include "Basic/PathTrail.h"
#include "Platform/HeadlessGLContext.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"

#include "BenchDrawCalls.h"

#include "support/TestWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Draws one frame of trails, arcs, a dashed circle and textured paths through a drawing cache into
// a headless OpenGL context, and measures CPU time and draw calls per frame. STrailScene sets up
// the context, writes two small PNG textures to a temporary folder, loads them into a texture
// manager, builds the cache and fills every trail and path once. main builds that one scene before
// any benchmark runs and publishes it through g_pScene. Each benchmark then hands measure a lambda
// that begins a frame, queues shapes into the cache and commits them.
constexpr int g_iWidth = 1024;
constexpr int g_iHeight = 768;
using Color = VeltoCore::TColor<float, 1>;
using VeltoCore::SVector2D;

// Owns all state the benchmarks share; if myIsValid is false after construction, the other members
// stay empty and main exits before any benchmark runs.
struct STrailScene
{
    STrailScene()
    {
        myIsValid = myContext.create(g_iWidth, g_iHeight) && myContext.makeCurrent();
        if(!myIsValid)
        {
            std::fprintf(stderr, "no headless OpenGL context: %s\n", myContext.getFailure().c_str());
            return;
        }
        myFolder = std::filesystem::temp_directory_path() / "veltoui-bench-trails";
        std::filesystem::create_directories(myFolder);
        myTextures = std::make_unique<VeltoUI::TextureManager>(&myWindow);
        for(const char* pcsName : { "spark", "rope" })
        {
            Platform::SImageRGBA imgTexture;
            imgTexture.myWidth = 16;
            imgTexture.myHeight = 16;
            // Each of the 16 x 16 pixels gets 4 bytes, 1,024 in all, every channel set to 200.
            imgTexture.myPixels.assign(16 * 16 * 4, 200);
            Platform::PngWriter::writeFile((myFolder / (std::string(pcsName) + ".png")).string().c_str(), imgTexture);
            // The texture is loaded by name from the folder where the PNG was just written, so the
            // write must come first.
            myTextures->initAnimation(pcsName, pcsName, false, VeltoUI::BlendModeNormal, false, nullptr,
                                      myFolder.string().c_str());
        }
        myCache = std::make_unique<VeltoUI::DrawingCache>(&myWindow, myTextures.get(), nullptr, nullptr);
        myCache->setWindowSize(g_iWidth, g_iHeight);
        VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockPausable, 3);
        myLineTrails.resize(20);
        mySampledTrails.resize(20);
        for(int t = 0; t < 20; t++)
        {
            fillTrail(myLineTrails[static_cast<size_t>(t)], t, 1000, false);
            fillTrail(mySampledTrails[static_cast<size_t>(t)], t, 1000, true);
        }
        for(int p = 0; p < 50; p++)
        {
            std::vector<SVector2D>& rPath = myPaths.emplace_back();
            for(int i = 0; i < 100; i++)
                rPath.emplace_back(10.0f + i * 10.0f, 40.0f + p * 14.0f + 6.0f * std::sin(i * 0.7f + p));
        }
    }
    ~STrailScene()
    {
        // The cache and texture manager are released explicitly so they are gone before their
        // image files are deleted below.
        myCache.reset();
        myTextures.reset();
        // Removal errors go into this code and are dropped, so a failed cleanup cannot throw from
        // the destructor.
        std::error_code ecIgnored;
        std::filesystem::remove_all(myFolder, ecIgnored);
    }

    // A wavy trail across the window; sampled trails show "spark" sprites.
    void fillTrail(VeltoUI::PathTrail& rTrail, int iRow, int iPoints, bool bSampled)
    {
        // Clearing first lets the same trail be refilled with a different point count.
        rTrail.clear();
        rTrail.setConstOpacity(0.8f);
        rTrail.setThickness(2.0f);
        if(bSampled)
        {
            rTrail.setSampleFreq(4);
            rTrail.setSampleAnim(myCache.get(), "spark");
        }
        // x repeats every 1,000 points (i % 1000 + 10), so a 10,000-point trail crosses x =
        // 10..1009 ten times; rows sit 18 apart, e.g. row 19 at y = 362 ± 8.
        for(int i = 0; i < iPoints; i++)
            rTrail.addPoint(static_cast<float>(i % 1000) + 10.0f, 20.0f + iRow * 18.0f + 8.0f * std::sin(i * 0.05f), 3, true, 0);
    }

    void beginFrame()
    {
        VeltoTest::setupWindowView(myWindow, g_iWidth, g_iHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Queues 20 + 20 trails, 200 arcs, one dashed circle and 50 textured paths; nothing is drawn
    // until commit.
    void frame()
    {
        beginFrame();
        for(VeltoUI::PathTrail& rTrail : myLineTrails)
            myCache->addPathTrail(&rTrail, SVector2D(0, 0), 1.0f, 1.0f, nullptr, false);
        for(VeltoUI::PathTrail& rTrail : mySampledTrails)
            myCache->addPathTrail(&rTrail, SVector2D(0, 0), 1.0f, 0.5f, nullptr, false);
        // Arcs form 10 rows of 20: x from 30 to 980, y from 400 to 724; the start angle cycles,
        // e.g. i = 30 gives 210 % 180 = 30.
        for(int i = 0; i < 200; i++)
            myCache->addArc(30.0f + (i % 20) * 50.0f, 400.0f + (i / 20) * 36.0f, 16.0f, 4.0f, Color(1, 0.6f, 0.2f, 1),
                            static_cast<float>((i * 7) % 180), 360.0f, nullptr, 2.0f, false);
        VeltoUI::RenderUtils::renderDashedCircle(myCache.get(), 512.0f, 384.0f, 300.0f, 6.0f, Color(1, 1, 1, 1), 10.0f,
                                                 0.0f, nullptr);
        for(const std::vector<SVector2D>& rPath : myPaths)
            myCache->addTexturedLine(&rPath, "rope", 1.0f, 6.0f, true, true, 1.0f, 1.0f, 0.0f, nullptr);
        myCache->commit();
    }

    Platform::HeadlessGLContext myContext;
    bool myIsValid = false;
    std::filesystem::path myFolder;
    VeltoTest::TestWindow myWindow;
    std::unique_ptr<VeltoUI::TextureManager> myTextures;
    std::unique_ptr<VeltoUI::DrawingCache> myCache;
    std::vector<VeltoUI::PathTrail> myLineTrails;
    std::vector<VeltoUI::PathTrail> mySampledTrails;
    std::vector<std::vector<SVector2D>> myPaths;
};

// Set by main only while the benchmarks run; it points to a scene that lives on main's stack.
STrailScene* g_pScene = nullptr;

// Runs fnFrame per iteration and reports draw calls per frame.
template <class F>
void measure(benchmark::State& rState, F&& fnFrame)
{
    // One untimed frame runs before iBefore is read, so its draw calls are left out of the count.
    fnFrame();
    const long long iBefore = VeltoBench::g_iDrawCalls;
    for(auto _ : rState)
        fnFrame();
    // The division averages over timed frames; max with 1 avoids dividing by zero when no
    // iteration ran.
    rState.counters["draw_calls"] =
        static_cast<double>(VeltoBench::g_iDrawCalls - iBefore) / static_cast<double>(std::max<int64_t>(rState.iterations(), 1));
}

void BM_TrailsArcsAndPathsFrame(benchmark::State& rState)
{
    measure(rState, [] { g_pScene->frame(); });
}

void BM_OneSampledTrail(benchmark::State& rState)
{
    // The trail is filled once, outside timing, so only queueing and commit of the given point
    // count are measured.
    VeltoUI::PathTrail trail;
    g_pScene->fillTrail(trail, 5, static_cast<int>(rState.range(0)), true);
    measure(rState, [&] {
        g_pScene->beginFrame();
        g_pScene->myCache->addPathTrail(&trail, SVector2D(0, 0), 1.0f, 0.5f, nullptr, false);
        g_pScene->myCache->commit();
    });
}

void BM_DashedCircle(benchmark::State& rState)
{
    measure(rState, [] {
        g_pScene->beginFrame();
        VeltoUI::RenderUtils::renderDashedCircle(g_pScene->myCache.get(), 512.0f, 384.0f, 300.0f, 6.0f,
                                                 Color(1, 1, 1, 1), 10.0f, 0.0f, nullptr);
        g_pScene->myCache->commit();
    });
}

} // namespace

BENCHMARK(BM_TrailsArcsAndPathsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneSampledTrail)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashedCircle)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the run with status 1 before any GL setup.
    if(benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The scene must exist before the benchmarks run, since each one dereferences g_pScene without
    // a check.
    STrailScene scene;
    if(!scene.myIsValid)
        return 1;
    g_pScene = &scene;
    benchmark::RunSpecifiedBenchmarks();
    g_pScene = nullptr;
    benchmark::Shutdown();
    return 0;
}
