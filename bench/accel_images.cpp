// Accelerated images of 2048 x 2048 pixels (the test host classes, with the
// driver's tile size): refilling an image of unchanged size in place against
// rebuilding its grid. The counters give the textures each made per
// iteration and the ratio of their times, measured side by side in one run.

#include "Platform/HeadlessGLContext.h"
#include "support/TestImages.h"

#include "VeltoCore/Logger.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using VeltoTest::TestAccelImage;
using VeltoTest::TestAccelImageChunk;
using VeltoTest::TestImage;

bool benchMakeContext()
{
    static Platform::HeadlessGLContext* s_pContext = [] {
        auto* pContext = new Platform::HeadlessGLContext();
        if(!pContext->create(64, 64) || !pContext->makeCurrent())
            return static_cast<Platform::HeadlessGLContext*>(nullptr);
        return pContext;
    }();
    return s_pContext != nullptr;
}

void BM_AccelImageUpdateAgainstRebuild(benchmark::State& rState)
{
    if(!benchMakeContext())
    {
        rState.SkipWithError("no headless OpenGL context");
        return;
    }
    VeltoCore::Logger::Capture quiet;
    const int iEdge = static_cast<int>(rState.range(0));
    TestImage imageA(iEdge, iEdge, 0xff0000ff);
    TestImage imageB(iEdge, iEdge, 0x00ff00ff);
    TestImage imageOther(iEdge, iEdge - 1, 0x0000ffff);
    TestAccelImage accelUpdated;
    TestAccelImage accelRebuilt;
    accelUpdated.updateFrom(&imageA, nullptr, false, 7);
    using Clock = std::chrono::steady_clock;
    double dUpdate = 0.0;
    double dRebuild = 0.0;
    long long iUpdateTextures = 0;
    long long iRebuildTextures = 0;
    bool bFlip = false;
    for(auto _ : rState)
    {
        bFlip = !bFlip;
        int iBefore = TestAccelImageChunk::theTexturesCreated;
        auto tStart = Clock::now();
        accelUpdated.updateFrom(bFlip ? &imageB : &imageA, nullptr, false, 7);
        glFinish();
        auto tUpdated = Clock::now();
        int iAfterUpdate = TestAccelImageChunk::theTexturesCreated;
        // A size change rebuilds the grid: alternate the two sizes.
        accelRebuilt.updateFrom(bFlip ? &imageOther : &imageA, nullptr, false, 7);
        glFinish();
        auto tRebuilt = Clock::now();
        iUpdateTextures += iAfterUpdate - iBefore;
        iRebuildTextures += TestAccelImageChunk::theTexturesCreated - iAfterUpdate;
        dUpdate += std::chrono::duration<double, std::milli>(tUpdated - tStart).count();
        dRebuild += std::chrono::duration<double, std::milli>(tRebuilt - tUpdated).count();
    }
    double dRuns = static_cast<double>(rState.iterations());
    rState.counters["tiles"] = accelUpdated.getRows() * accelUpdated.getColumns();
    rState.counters["update_textures"] = static_cast<double>(iUpdateTextures) / dRuns;
    rState.counters["rebuild_textures"] = static_cast<double>(iRebuildTextures) / dRuns;
    rState.counters["update_ms"] = dUpdate / dRuns;
    rState.counters["rebuild_ms"] = dRebuild / dRuns;
    rState.counters["update_per_rebuild"] = dRebuild > 0.0 ? dUpdate / dRebuild : 0.0;
}

} // namespace

BENCHMARK(BM_AccelImageUpdateAgainstRebuild)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();
