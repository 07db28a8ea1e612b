// The retained frame's comparison of one frame with the last, on a frame of
// 40,000 triangles (20,000 glyph quads over 1280 x 800) that all sample one
// 2048 x 2048 atlas page, in its left half. Between the two frames N texts
// (0, 4, 256, 4,096) were cached into free slots of 32 x 16 texels in the
// page's right half, which no triangle samples: the frame stays partial with
// no damage, and what the texture changes cost shows beside the triangle
// comparison itself (N = 0). Reported per frame: time, whether the frame was
// partial, the pixels damaged and the steps the search for triangles that
// sample changed texels took (SFrameStats::myTextureChangeWork). The frame
// is made in a headless context; the comparison itself calls no OpenGL.

#include "Platform/HeadlessGLContext.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RetainedFrame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int g_iFrameWidth = 1280;
constexpr int g_iFrameHeight = 800;
constexpr int g_iPageSize = 2048;
constexpr int g_iQuadColumns = 200;
constexpr int g_iQuadRows = 100;
constexpr unsigned int g_iPage = 7;

// Glyph quads in rows, each sampling a 12 x 16 texel glyph of the page's
// left half.
std::vector<VeltoUI::SVertexInfo> benchGlyphQuads()
{
    std::vector<VeltoUI::SVertexInfo> vecVertices;
    vecVertices.reserve(static_cast<size_t>(g_iQuadColumns) * g_iQuadRows * 6);
    const float fPage = static_cast<float>(g_iPageSize);
    for(int iRow = 0; iRow < g_iQuadRows; iRow++)
        for(int iColumn = 0; iColumn < g_iQuadColumns; iColumn++)
        {
            const int iGlyph = (iRow * g_iQuadColumns + iColumn) % (85 * 128);
            const float fU = static_cast<float>(12 * (iGlyph % 85)) / fPage;
            const float fV = static_cast<float>(16 * (iGlyph / 85)) / fPage;
            const float fX = static_cast<float>(iColumn) * 6.4f;
            const float fY = static_cast<float>(iRow) * 8.0f;
            const float afCorners[6][4] = { { 0, 0, 0, 0 }, { 6, 0, 12, 0 }, { 0, 8, 0, 16 },
                                            { 6, 0, 12, 0 }, { 6, 8, 12, 16 }, { 0, 8, 0, 16 } };
            for(const float* pCorner : afCorners)
            {
                VeltoUI::SVertexInfo& rVertex = vecVertices.emplace_back();
                rVertex.x = fX + pCorner[0];
                rVertex.y = fY + pCorner[1];
                rVertex.u = fU + pCorner[2] / fPage;
                rVertex.v = fV + pCorner[3] / fPage;
                rVertex.color[0] = rVertex.color[1] = rVertex.color[2] = rVertex.color[3] = 255;
            }
        }
    return vecVertices;
}

// Texts cached into the free slots of the page's right half, as the text
// atlas notes them.
std::vector<VeltoUI::GraphicsUtils::STextureChange> benchFreeSlotChanges(int iCount)
{
    std::vector<VeltoUI::GraphicsUtils::STextureChange> vecChanges;
    const float fPage = static_cast<float>(g_iPageSize);
    for(int i = 0; i < iCount; i++)
    {
        const int iX = g_iPageSize / 2 + 32 * (i % 32);
        const int iY = 16 * ((i / 32) % 128);
        VeltoUI::GraphicsUtils::STextureChange& rChange = vecChanges.emplace_back();
        rChange.myTexture = g_iPage;
        rChange.myLeft = static_cast<float>(iX - 1) / fPage;
        rChange.myTop = static_cast<float>(iY - 1) / fPage;
        rChange.myRight = static_cast<float>(iX + 32 + 1) / fPage;
        rChange.myBottom = static_cast<float>(iY + 16 + 1) / fPage;
    }
    return vecChanges;
}

void BM_RetainedFrameTextChangesInFreeSlots(benchmark::State& rState)
{
    const int iChanges = static_cast<int>(rState.range(0));
    const std::vector<VeltoUI::SVertexInfo> vecVertices = benchGlyphQuads();
    const std::vector<VeltoUI::GraphicsUtils::STextureChange> vecChanges = benchFreeSlotChanges(iChanges);
    std::vector<VeltoUI::RetainedFrame::SRun> vecRuns(1);
    vecRuns[0].myTexture = g_iPage;
    vecRuns[0].myCount = static_cast<int>(vecVertices.size());
    const int iVertices = static_cast<int>(vecVertices.size());

    Platform::HeadlessGLContext context;
    if(!context.create(g_iFrameWidth, g_iFrameHeight))
    {
        rState.SkipWithError(("no headless context: " + context.getFailure()).c_str());
        return;
    }
    VeltoUI::RetainedFrame frame;
    if(!frame.begin(g_iFrameWidth, g_iFrameHeight))
    {
        rState.SkipWithError("no offscreen framebuffer");
        return;
    }
    uint64_t iEpoch = 0;
    frame.setFrame(vecVertices.data(), iVertices, vecRuns);
    frame.compareWithLast(iEpoch);
    frame.keepFrame();
    long long iFrames = 0;
    long long iPartial = 0;
    long long iDamaged = 0;
    long long iWork = 0;
    for(auto _ : rState)
    {
        frame.setFrame(vecVertices.data(), iVertices, vecRuns);
        iEpoch += static_cast<uint64_t>(iChanges);
        const bool bPartial = frame.compareWithLast(iEpoch, &vecChanges);
        benchmark::DoNotOptimize(bPartial);
        rState.PauseTiming();
        frame.keepFrame();
        rState.ResumeTiming();
        const VeltoUI::RetainedFrame::SFrameStats& rStats = frame.getLastStats();
        iFrames++;
        iPartial += rStats.myWasPartial ? 1 : 0;
        iDamaged += rStats.myDamagedPixels;
        iWork += rStats.myTextureChangeWork;
    }
    const double dFrames = static_cast<double>(iFrames > 0 ? iFrames : 1);
    rState.counters["triangles"] = static_cast<double>(iVertices / 3);
    rState.counters["partial"] = static_cast<double>(iPartial) / dFrames;
    rState.counters["damaged_px"] = static_cast<double>(iDamaged) / dFrames;
    rState.counters["change_work"] = static_cast<double>(iWork) / dFrames;
    frame.present();
}

} // namespace

BENCHMARK(BM_RetainedFrameTextChangesInFreeSlots)->Arg(0)->Arg(4)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
