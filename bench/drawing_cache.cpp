// A frame through the drawing cache: 1,000 and 10,000 sprites of 8 textures
// plus 200 labels, headless on Mesa. Reported per frame: time, draw calls,
// and the glyph and text textures with their memory. The baseline draws the
// same sprites with one glDrawArrays call each, and the sprites alone are
// drawn once more from their images' own textures instead of the copies in
// the shared pages; the ratios are printed at the end. A second benchmark
// renders every printable character at 41 sizes to show what glyph
// textures cost, since they are never evicted.
//
// Draw calls are counted by a thin layer over glDrawArrays (the only draw
// entry point the toolkit uses) that this program puts in front of the
// driver's: it counts, then forwards to the next definition.

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "Platform/HeadlessGLContext.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/TextureManager.h"
#include "Text/CachedFontInfo.h"
#include "Text/FontManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/ResourceManager.h"

#include "BenchDrawCalls.h"

#include "support/TestWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int g_iBenchWidth = 1024;
constexpr int g_iBenchHeight = 768;
constexpr int g_iBenchLabels = 200;
constexpr int g_iBenchTextures = 8;

// One window's worth of rendering state, made once for the program.
struct SBenchScene
{
    SBenchScene()
    {
        bIsValid = myContext.create(g_iBenchWidth, g_iBenchHeight) && myContext.makeCurrent();
        if(!bIsValid)
        {
            std::fprintf(stderr, "no headless OpenGL context: %s\n", myContext.getFailure().c_str());
            return;
        }
        // The texture images are written into one fixed folder under the temporary directory, and
        // the destructor removes the whole folder.
        myFolder = std::filesystem::temp_directory_path() / "veltoui-bench-textures";
        std::filesystem::create_directories(myFolder);
        myTextures = std::make_unique<VeltoUI::TextureManager>(&myWindow);
        for(int i = 0; i < g_iBenchTextures; i++)
        {
            Platform::SImageRGBA imgTexture;
            imgTexture.myWidth = 32;
            imgTexture.myHeight = 32;
            // A 32 x 32 image has 4 bytes per pixel, so 4,096 bytes. They are zero-filled, so blue
            // stays 0 and only red, green and alpha are set below.
            imgTexture.myPixels.assign(32 * 32 * 4, 0);
            for(size_t p = 0; p < imgTexture.myPixels.size(); p += 4)
            {
                // Red 30*i and green 255-30*i give each texture its own flat colour. For example,
                // i = 7 gives red 210 and green 45. Alpha 255 makes every texture opaque.
                imgTexture.myPixels[p] = static_cast<unsigned char>(30 * i);
                imgTexture.myPixels[p + 1] = static_cast<unsigned char>(255 - 30 * i);
                imgTexture.myPixels[p + 3] = 255;
            }
            std::string strName = "tex" + std::to_string(i);
            // The PNG is written first, so initAnimation can then load it by name from myFolder.
            // That same name later keys the sprite in addSprite and getTextureIndex.
            Platform::PngWriter::writeFile((myFolder / (strName + ".png")).string().c_str(), imgTexture);
            myTextures->initAnimation(strName.c_str(), strName.c_str(), false, VeltoUI::BlendModeNormal, false, nullptr,
                                      myFolder.string().c_str());
            myNames.push_back(strName);
        }
        VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
        pResources->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml",
                                        VeltoCore::FileSourceFullPath);
        pResources->ensureCollectionLoaded(VeltoUI::ResourceFonts);
        // The fonts come from the fixture collection. The "ftMain" and "ftSpaced" fonts used
        // further down are looked up in it.
        myFonts.initFromCollection(pResources->getCollection(VeltoUI::ResourceFonts));
        // The cache is handed pointers to the window, texture manager, fonts and pool. It is made
        // only after the fonts are loaded and all eight textures are registered.
        myCache = std::make_unique<VeltoUI::DrawingCache>(&myWindow, myTextures.get(), &myFonts, &myPool);
        myCache->setWindowSize(g_iBenchWidth, g_iBenchHeight);

        // The fixed seed gives the same positions on every run. Ten thousand positions cover the
        // largest argument, and the 1,000-sprite case uses the first 1,000 of them.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> distX(0.0f, static_cast<float>(g_iBenchWidth));
        std::uniform_real_distribution<float> distY(0.0f, static_cast<float>(g_iBenchHeight));
        for(int i = 0; i < 10000; i++)
            mySpritePositions.emplace_back(distX(rng), distY(rng));
        for(int i = 0; i < g_iBenchLabels; i++)
        {
            char acLabel[32];
            // The number is zero-padded to three digits, so i = 7 gives "Label 007".
            std::snprintf(acLabel, sizeof(acLabel), "Label %03d", i);
            myLabels.emplace_back(acLabel);
            // The label positions come from the same generator after the sprite positions, so they
            // also repeat from run to run.
            myLabelPositions.emplace_back(distX(rng), distY(rng));
        }
    }
    ~SBenchScene()
    {
        // The cache goes first because it holds pointers to the texture manager and the fonts
        // released next.
        myCache.reset();
        myTextures.reset();
        myFonts.clear();
        VeltoCore::ResourceManager::getInstance()->resetAllContent();
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::error_code ecIgnored;
        std::filesystem::remove_all(myFolder, ecIgnored);
    }

    // The render pass's set-up, as the rendering tests make it, on a cleared
    // frame.
    void beginFrame()
    {
        VeltoTest::setupWindowView(myWindow, g_iBenchWidth, g_iBenchHeight);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // One frame through the drawing cache: the render-to-texture pass, then
    // the sprites and labels queued and flushed.
    void cacheFrame(int iSprites, bool bLabels)
    {
        VeltoUI::TextCacher* pCacher = myCache->getTextCacher();
        // The text cacher is enabled, checked for cleaning and has its queued textures created
        // before the frame's drawing. This is why texts queued in one frame exist in the next.
        pCacher->setIsEnabled(true);
        pCacher->checkForCleaning();
        pCacher->createQueued();
        beginFrame();
        // Sprite i uses texture i % 8, so sprite 9 draws tex1 and neighbouring sprites never share
        // a texture.
        for(int i = 0; i < iSprites; i++)
            myCache->addSprite(myNames[static_cast<size_t>(i % g_iBenchTextures)].c_str(), mySpritePositions[i].first,
                               mySpritePositions[i].second, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
        if(bLabels)
            for(int i = 0; i < g_iBenchLabels; i++)
                myCache->addText(myLabels[static_cast<size_t>(i)].c_str(), "ftMain", 12, myLabelPositions[i].first,
                                 myLabelPositions[i].second, VeltoCore::TColor<float, 1>(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                                 VeltoUI::VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                                 VeltoUI::BlendModeNormal, false);
        myCache->commit();
        // Waiting for the driver to finish puts its work inside the measured frame time.
        glFinish();
        VeltoUI::Application* pApplication = VeltoUI::Application::getInstance();
        // This advances the universal clock by one unit per frame, so each frame runs at a new
        // clock value.
        pApplication->setClockValue(VeltoUI::ClockUniversal, pApplication->getClockValue(VeltoUI::ClockUniversal) + 1);
    }

    // The same sprites, one draw call each.
    void directFrame(int iSprites)
    {
        beginFrame();
        // Each sprite needs 12 floats, so the condition compares the vertex count against iSprites
        // * 12. The loop builds all 10,000 positions (120,000 floats) at once, so after the first
        // build neither argument rebuilds them.
        if(myDirectVertices.size() < static_cast<size_t>(iSprites) * 6 * 2)
        {
            myDirectVertices.clear();
            for(const auto& rPosition : mySpritePositions)
            {
                // The quad is 32 x 32 and centred on the position, so its corners are 16 pixels
                // away on each axis.
                const float fL = rPosition.first - 16.0f;
                const float fT = rPosition.second - 16.0f;
                // Two triangles of three vertices each, with 2 floats per vertex.
                const float aQuad[12] = { fL, fT, fL + 32, fT, fL, fT + 32, fL + 32, fT, fL + 32, fT + 32, fL, fT + 32 };
                myDirectVertices.insert(myDirectVertices.end(), aQuad, aQuad + 12);
            }
            // Every draw reads vertices 0 to 5, so one quad's UVs and 24 floats of opaque white
            // colour (6 vertices x 4) serve all sprites.
            const float aUV[12] = { 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1 };
            myDirectUV.assign(aUV, aUV + 12);
            myDirectColors.assign(24, 1.0f);
        }
        // The texture-coordinate and colour pointers are set once per frame. Only the vertex
        // pointer moves per sprite, 12 floats at a time.
        glTexCoordPointer(2, GL_FLOAT, 0, myDirectUV.data());
        glColorPointer(4, GL_FLOAT, 0, myDirectColors.data());
        for(int i = 0; i < iSprites; i++)
        {
            glBindTexture(GL_TEXTURE_2D, myTextures->getTextureIndex(myNames[static_cast<size_t>(i % g_iBenchTextures)].c_str()));
            glVertexPointer(2, GL_FLOAT, 0, myDirectVertices.data() + static_cast<size_t>(i) * 12);
            // Each call passes through the counting layer, so draw_calls for this benchmark equals
            // iSprites.
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glFinish();
        // This runs after the direct binds and pointer calls above, which changed OpenGL state
        // outside the drawing cache.
        VeltoUI::OpenGLStateCleaner::invalidate();
    }

    bool bIsValid = false;
    Platform::HeadlessGLContext myContext;
    VeltoTest::TestWindow myWindow;
    std::filesystem::path myFolder;
    VeltoUI::FontManager myFonts;
    VeltoUI::DrawingCache::TextObjectPool myPool{ 64 };
    std::unique_ptr<VeltoUI::TextureManager> myTextures;
    std::unique_ptr<VeltoUI::DrawingCache> myCache;
    std::vector<std::string> myNames;
    std::vector<std::pair<float, float>> mySpritePositions;
    std::vector<std::string> myLabels;
    std::vector<std::pair<float, float>> myLabelPositions;
    std::vector<float> myDirectVertices;
    std::vector<float> myDirectUV;
    std::vector<float> myDirectColors;
};

// main sets this only between building the scene and the end of the benchmark run. The benchmarks
// dereference it without a check.
SBenchScene* g_pBenchScene = nullptr;
// Seconds per frame and draw calls per frame by benchmark, for the ratio.
std::map<std::string, std::pair<double, double>> g_mapBenchResults;

void benchDrawingCacheFrame(benchmark::State& rState, bool bLabels, bool bOwnTextures = false)
{
    SBenchScene& rScene = *g_pBenchScene;
    // The sprite count, 1,000 or 10,000, must not exceed the 10,000 positions in
    // mySpritePositions.
    const int iSprites = static_cast<int>(rState.range(0));
    // The sprites from copies in the shared pages (the default) or from
    // their images' own textures.
    rScene.myCache->setSpriteAtlasEnabled(!bOwnTextures);
    // Warm-up: the first frame draws the labels from glyphs and queues them,
    // the second creates their textures.
    rScene.cacheFrame(iSprites, bLabels);
    rScene.cacheFrame(iSprites, bLabels);
    // The snapshot is taken after the warm-up, so its draw calls are excluded from the per-frame
    // count.
    const long long iCallsBefore = VeltoBench::g_iDrawCalls;
    // std::clock measures process CPU time, so process_cpu_ms covers every thread of the process,
    // the driver's included.
    const std::clock_t iCpuBefore = std::clock();
    // The timed loop is also clocked here, giving the seconds per frame that main's ratios are
    // computed from.
    auto tStart = std::chrono::steady_clock::now();
    for(auto _ : rState)
        rScene.cacheFrame(iSprites, bLabels);
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    const double dFrames = static_cast<double>(rState.iterations());
    // This is the per-frame average. For example, 50 frames that made 150 calls give 3.
    const double dCalls = static_cast<double>(VeltoBench::g_iDrawCalls - iCallsBefore) / dFrames;
    rState.counters["draw_calls"] = dCalls;
    rState.counters["glyph_textures"] = rScene.myFonts.getGlyphTextureCount();
    rState.counters["glyph_KiB"] = static_cast<double>(rScene.myFonts.getGlyphTextureBytes()) / 1024.0;
    rState.counters["text_textures"] = rScene.myCache->getTextCacher()->getTextureCount();
    rState.counters["text_KiB"] = static_cast<double>(rScene.myCache->getTextCacher()->getTextureBytes()) / 1024.0;
    // The result is in milliseconds per frame. For example, 500,000 clock ticks at 1,000,000 per
    // second over 50 frames gives 10 ms.
    rState.counters["process_cpu_ms"] = static_cast<double>(std::clock() - iCpuBefore) / CLOCKS_PER_SEC * 1e3 / dFrames;
    // The shared pages are turned back on, so the next benchmark starts from the default whatever
    // bOwnTextures was.
    rScene.myCache->setSpriteAtlasEnabled(true);
    // The key is "own/" when bOwnTextures is set; otherwise it depends on bLabels. For example,
    // BM_DrawingCacheSpritesOnly at 1,000 writes "cache/1000", the entry main compares against.
    g_mapBenchResults[std::string(bOwnTextures ? "own/" : bLabels ? "cache+labels/" : "cache/") + std::to_string(iSprites)] = {
        dSeconds / dFrames, dCalls
    };
}

void BM_DrawingCacheFrame(benchmark::State& rState)
{
    benchDrawingCacheFrame(rState, true);
}

void BM_DrawingCacheSpritesOnly(benchmark::State& rState)
{
    benchDrawingCacheFrame(rState, false);
}

// The sprites alone, each image drawn from its own texture (the sprites of
// different images then batch only where they do not overlap).
void BM_DrawingCacheSpritesOwnTextures(benchmark::State& rState)
{
    benchDrawingCacheFrame(rState, false, true);
}

void BM_OneDrawPerSprite(benchmark::State& rState)
{
    SBenchScene& rScene = *g_pBenchScene;
    const int iSprites = static_cast<int>(rState.range(0));
    // One untimed frame builds the vertex arrays, so the timed loop only draws.
    rScene.directFrame(iSprites);
    // The snapshot follows the untimed frame, so its draws are not counted.
    const long long iCallsBefore = VeltoBench::g_iDrawCalls;
    auto tStart = std::chrono::steady_clock::now();
    for(auto _ : rState)
        rScene.directFrame(iSprites);
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    const double dFrames = static_cast<double>(rState.iterations());
    const double dCalls = static_cast<double>(VeltoBench::g_iDrawCalls - iCallsBefore) / dFrames;
    rState.counters["draw_calls"] = dCalls;
    g_mapBenchResults["direct/" + std::to_string(iSprites)] = { dSeconds / dFrames, dCalls };
}

// Every printable character at sizes 8 to 48, once: the glyph textures that
// stay for the font's life.
void BM_GlyphTexturesAcrossSizes(benchmark::State& rState)
{
    SBenchScene& rScene = *g_pBenchScene;
    const VeltoUI::CachedFontInfo* pFont = rScene.myFonts.getFontInfo("ftSpaced");
    for(auto _ : rState)
    {
        // This loop makes 41 sizes x 95 characters (codes 32 to 126), or 3,895 renders per pass.
        for(int iSize = 8; iSize <= 48; iSize++)
            for(int c = 32; c < 127; c++)
                pFont->renderCharacterAt(rScene.myCache.get(), static_cast<unsigned char>(c), 0.0f, 0.0f,
                                         VeltoCore::TColor<float, 1>(1, 1, 1, 1), iSize, 1.0f);
        // One commit flushes everything queued by the pass.
        rScene.myCache->commit();
    }
    rState.counters["glyph_textures"] = rScene.myFonts.getGlyphTextureCount();
    rState.counters["glyph_KiB"] = static_cast<double>(rScene.myFonts.getGlyphTextureBytes()) / 1024.0;
}

} // namespace

BENCHMARK(BM_DrawingCacheFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingCacheSpritesOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawingCacheSpritesOwnTextures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneDrawPerSprite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// A single iteration, so the counters show what one full sweep of sizes leaves in the font.
BENCHMARK(BM_GlyphTexturesAcrossSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if(benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The scene lives on main's stack until main returns, so it outlasts every benchmark run
    // below.
    SBenchScene scene;
    // Without an OpenGL context the program stops before any benchmark touches the scene.
    if(!scene.bIsValid)
        return 1;
    g_pBenchScene = &scene;
    benchmark::RunSpecifiedBenchmarks();
    for(int iSprites : { 1000, 10000 })
    {
        const std::string strCount = std::to_string(iSprites);
        auto itDirect = g_mapBenchResults.find("direct/" + strCount);
        auto itCache = g_mapBenchResults.find("cache/" + strCount);
        // A pair is skipped when either benchmark did not run, for example when the benchmark
        // filter excluded it.
        if(itDirect == g_mapBenchResults.end() || itCache == g_mapBenchResults.end())
            continue;
        std::printf("%d sprites: one call per sprite takes %.2fx the time and %.0fx the draw calls of the drawing cache "
                    "(%.3f ms vs %.3f ms per frame, %.0f vs %.0f calls)\n",
                    iSprites, itDirect->second.first / itCache->second.first,
                    itDirect->second.second / std::max(itCache->second.second, 1.0), itDirect->second.first * 1e3,
                    itCache->second.first * 1e3, itDirect->second.second, itCache->second.second);
    }
    for(int iSprites : { 1000, 10000 })
    {
        const std::string strCount = std::to_string(iSprites);
        auto itOwn = g_mapBenchResults.find("own/" + strCount);
        auto itCache = g_mapBenchResults.find("cache/" + strCount);
        if(itOwn == g_mapBenchResults.end() || itCache == g_mapBenchResults.end())
            continue;
        std::printf("%d sprites: from their own textures %.2fx the time and %.0fx the draw calls of the shared pages "
                    "(%.3f ms vs %.3f ms per frame, %.0f vs %.0f calls)\n",
                    iSprites, itOwn->second.first / itCache->second.first, itOwn->second.second / std::max(itCache->second.second, 1.0),
                    itOwn->second.first * 1e3, itCache->second.first * 1e3, itOwn->second.second, itCache->second.second);
    }
    // The pointer is cleared before the scene it points to is destroyed at the end of main.
    g_pBenchScene = nullptr;
    benchmark::Shutdown();
    return 0;
}
