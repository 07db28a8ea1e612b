// A window of N labelled buttons (100, 1,000 and 10,000) in a grid that fits
// 1280 x 800, all children of one frame element: each button has a back colour, a 1-pixel border, a faint hover
// image and a centred label "Item i" in DejaVu Sans; the whole plane is one
// layer, shown at once. Drawn headless on Mesa.
//
// Reported per frame (tick + render + glFinish): wall time, the process's CPU
// time (Mesa's threads included), draw calls, texture binds (all, and those
// the drawing cache makes to draw) and the distinct textures each frame
// binds; once while nothing changes and once with the pointer moving
// from button to button. In the same run a reference draws the same quads
// (back, four border strips) and the same glyphs from one prebuilt vertex
// array on one texture in one call: the floor of this renderer. Also: the
// time to build the plane, the heap bytes per element that building takes
// (mallinfo2 difference), the frames the host's frame loop renders in 600
// idle ticks and in the second after the pointer enters one button.
//
// Partial redraw: frames in which one button's hover fades in or out (the
// pointer enters a button, then leaves the window, then enters the next),
// drawn through the host's whole frame (Window::renderFrame) once with
// partial redraw and once in full; reported are the frame's wall and process
// CPU time and the render thread's CPU time to tick and submit (glFinish
// excluded).
//
// The same hover fade is also drawn by a window of an application's class
// whose after-UI hook draws through the drawing cache (1,000 buttons).
//
// The ratios the targets are stated in are printed at the end.

#include "App/Application.h"
#include "App/PropertyRegistry.h"
#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RetainedFrame.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ResourceManager.h"
#include "osx/FrameLoopTimer.h"
#include "osx/STouchInfo.h"

#include "BenchDrawCalls.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int g_iGridWidth = 1280;
constexpr int g_iGridHeight = 800;
constexpr const char* g_pcsGridFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Frames after the layer is shown before anything is measured: the show
// transition ends and every label is cached.
constexpr int g_iGridWarmFrames = 90;

// Where the buttons go: columns and rows keep the cells near square.
struct SGridLayout
{
    explicit SGridLayout(int iButtons)
    {
        myColumns = static_cast<int>(std::ceil(std::sqrt(iButtons * static_cast<double>(g_iGridWidth) / g_iGridHeight)));
        myRows = (iButtons + myColumns - 1) / myColumns;
        myCellWidth = static_cast<float>(g_iGridWidth) / static_cast<float>(myColumns);
        myCellHeight = static_cast<float>(g_iGridHeight) / static_cast<float>(myRows);
        myFontSize = std::clamp(static_cast<int>(myCellHeight * 0.4f), 4, 12);
    }
    // The button's box in window pixels, top-left origin.
    void getBox(int i, float& rLeft, float& rTop, float& rWidth, float& rHeight) const
    {
        const float fMargin = myCellWidth > 8.0f ? 1.0f : 0.0f;
        rLeft = std::floor(static_cast<float>(i % myColumns) * myCellWidth) + fMargin;
        rTop = std::floor(static_cast<float>(i / myColumns) * myCellHeight) + fMargin;
        rWidth = std::floor(myCellWidth) - 2.0f * fMargin;
        rHeight = std::floor(myCellHeight) - 2.0f * fMargin;
    }
    int myColumns;
    int myRows;
    float myCellWidth;
    float myCellHeight;
    int myFontSize;
};

// What one benchmark measured, for the ratios at the end.
struct SGridResult
{
    double myWallSeconds = 0.0;
    double myCpuSeconds = 0.0;
    double myDrawCalls = 0.0;
};

std::map<std::string, SGridResult> g_mapGridResults;
// The render thread's CPU seconds per frame to tick and submit, by run.
std::map<std::string, double> g_mapGridSubmitCpu;

double gridThreadCpuSeconds()
{
    timespec tsNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &tsNow);
    return static_cast<double>(tsNow.tv_sec) + static_cast<double>(tsNow.tv_nsec) * 1e-9;
}

// The process's peak resident memory so far (VmHWM), in MB: run one size
// alone (--benchmark_filter=Static/1000) for the peak of that scene.
double gridPeakRssMb()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while(std::getline(status, strLine))
        if(strLine.rfind("VmHWM:", 0) == 0)
            return std::strtod(strLine.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

double gridProcessCpuSeconds()
{
    timespec tsNow{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &tsNow);
    return static_cast<double>(tsNow.tv_sec) + static_cast<double>(tsNow.tv_nsec) * 1e-9;
}

// One measured run of frames: made before the loop, finished after it;
// reports the per-frame counters.
struct SGridMeter
{
    SGridResult finish(benchmark::State& rState) const
    {
        SGridResult result;
        const double dFrames = std::max(1.0, static_cast<double>(rState.iterations()));
        result.myWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - myStart).count() / dFrames;
        result.myCpuSeconds = (gridProcessCpuSeconds() - myCpuStart) / dFrames;
        result.myDrawCalls = static_cast<double>(VeltoBench::g_iDrawCalls - myCalls) / dFrames;
        rState.counters["draw_calls"] = result.myDrawCalls;
        rState.counters["texture_binds"] = static_cast<double>(VeltoBench::g_iTextureBinds - myBinds) / dFrames;
        rState.counters["process_cpu_ms"] = result.myCpuSeconds * 1e3;
        return result;
    }

    long long myCalls = VeltoBench::g_iDrawCalls;
    long long myBinds = VeltoBench::g_iTextureBinds;
    double myCpuStart = gridProcessCpuSeconds();
    std::chrono::steady_clock::time_point myStart = std::chrono::steady_clock::now();
};

// The reference's one texture: a white texel at (0, 0) and the glyphs of the
// labels' characters on a shelf, rendered with FreeType at one size.
struct SGridGlyphs
{
    struct SGlyph
    {
        float myU0 = 0, myV0 = 0, myU1 = 0, myV1 = 0;
        int myWidth = 0, myHeight = 0, myLeft = 0, myTop = 0;
        float myAdvance = 0;
    };

    bool build(int iPixelSize)
    {
        FT_Library ftLibrary = nullptr;
        FT_Face ftFace = nullptr;
        if(FT_Init_FreeType(&ftLibrary) != 0)
            return false;
        if(FT_New_Face(ftLibrary, g_pcsGridFont, 0, &ftFace) != 0)
        {
            FT_Done_FreeType(ftLibrary);
            return false;
        }
        FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(iPixelSize));
        const int iSide = 256;
        std::vector<unsigned char> vecPixels(static_cast<size_t>(iSide * iSide * 4), 0);
        for(int i = 0; i < 4; i++)
            vecPixels[static_cast<size_t>(i)] = 255;
        int iX = 2;
        int iY = 0;
        int iShelf = 0;
        myAscent = static_cast<float>(ftFace->size->metrics.ascender >> 6);
        myLineHeight = static_cast<float>(ftFace->size->metrics.height >> 6);
        for(char c : std::string("Item 0123456789"))
        {
            if(FT_Load_Char(ftFace, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& rBitmap = ftFace->glyph->bitmap;
            SGlyph& rGlyph = myGlyphs[static_cast<unsigned char>(c)];
            rGlyph.myWidth = static_cast<int>(rBitmap.width);
            rGlyph.myHeight = static_cast<int>(rBitmap.rows);
            rGlyph.myLeft = ftFace->glyph->bitmap_left;
            rGlyph.myTop = ftFace->glyph->bitmap_top;
            rGlyph.myAdvance = static_cast<float>(ftFace->glyph->advance.x >> 6);
            if(iX + rGlyph.myWidth + 1 > iSide)
            {
                iX = 0;
                iY += iShelf + 1;
                iShelf = 0;
            }
            for(int r = 0; r < rGlyph.myHeight; r++)
                for(int col = 0; col < rGlyph.myWidth; col++)
                {
                    const size_t iAt = (static_cast<size_t>(iY + r) * iSide + static_cast<size_t>(iX + col)) * 4;
                    vecPixels[iAt] = vecPixels[iAt + 1] = vecPixels[iAt + 2] = 255;
                    vecPixels[iAt + 3] = rBitmap.buffer[r * rBitmap.pitch + col];
                }
            rGlyph.myU0 = static_cast<float>(iX) / iSide;
            rGlyph.myV0 = static_cast<float>(iY) / iSide;
            rGlyph.myU1 = static_cast<float>(iX + rGlyph.myWidth) / iSide;
            rGlyph.myV1 = static_cast<float>(iY + rGlyph.myHeight) / iSide;
            iX += rGlyph.myWidth + 1;
            iShelf = std::max(iShelf, rGlyph.myHeight);
        }
        FT_Done_Face(ftFace);
        FT_Done_FreeType(ftLibrary);
        glGenTextures(1, &myTexture);
        glBindTexture(GL_TEXTURE_2D, myTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, iSide, iSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, vecPixels.data());
        myWhiteUV = 0.5f / iSide;
        return true;
    }

    SGlyph myGlyphs[128];
    GLuint myTexture = 0;
    float myWhiteUV = 0.0f;
    float myAscent = 0.0f;
    float myLineHeight = 0.0f;
};

// The reference: the scene's quads and glyphs in one vertex array.
struct SGridReference
{
    void addQuad(float fL, float fT, float fR, float fB, float fU0, float fV0, float fU1, float fV1, const float* pColor)
    {
        const float aPos[12] = { fL, fT, fR, fT, fL, fB, fR, fT, fR, fB, fL, fB };
        const float aUV[12] = { fU0, fV0, fU1, fV0, fU0, fV1, fU1, fV0, fU1, fV1, fU0, fV1 };
        myPositions.insert(myPositions.end(), aPos, aPos + 12);
        myUVs.insert(myUVs.end(), aUV, aUV + 12);
        for(int i = 0; i < 6; i++)
            myColors.insert(myColors.end(), pColor, pColor + 4);
    }

    bool build(const SGridLayout& rLayout, int iButtons)
    {
        if(!myGlyphs.build(rLayout.myFontSize))
            return false;
        const float aBack[4] = { 0.2f, 0.3f, 0.5f, 1.0f };
        const float aBorder[4] = { 0.9f, 0.9f, 1.0f, 1.0f };
        const float aText[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        const float fW = myGlyphs.myWhiteUV;
        for(int i = 0; i < iButtons; i++)
        {
            float fL, fT, fWidth, fHeight;
            rLayout.getBox(i, fL, fT, fWidth, fHeight);
            const float fR = fL + fWidth;
            const float fB = fT + fHeight;
            addQuad(fL, fT, fR, fB, fW, fW, fW, fW, aBack);
            addQuad(fL, fT, fR, fT + 1, fW, fW, fW, fW, aBorder);
            addQuad(fL, fB - 1, fR, fB, fW, fW, fW, fW, aBorder);
            addQuad(fL, fT + 1, fL + 1, fB - 1, fW, fW, fW, fW, aBorder);
            addQuad(fR - 1, fT + 1, fR, fB - 1, fW, fW, fW, fW, aBorder);
            const std::string strLabel = "Item " + std::to_string(i);
            float fTextWidth = 0.0f;
            for(char c : strLabel)
                fTextWidth += myGlyphs.myGlyphs[static_cast<unsigned char>(c)].myAdvance;
            float fPen = std::round(fL + (fWidth - fTextWidth) * 0.5f);
            const float fBaseline = std::round(fT + (fHeight - myGlyphs.myLineHeight) * 0.5f + myGlyphs.myAscent);
            for(char c : strLabel)
            {
                const SGridGlyphs::SGlyph& rGlyph = myGlyphs.myGlyphs[static_cast<unsigned char>(c)];
                if(rGlyph.myWidth > 0)
                {
                    const float fGL = fPen + static_cast<float>(rGlyph.myLeft);
                    const float fGT = fBaseline - static_cast<float>(rGlyph.myTop);
                    addQuad(fGL, fGT, fGL + static_cast<float>(rGlyph.myWidth), fGT + static_cast<float>(rGlyph.myHeight), rGlyph.myU0,
                            rGlyph.myV0, rGlyph.myU1, rGlyph.myV1, aText);
                }
                fPen += rGlyph.myAdvance;
            }
        }
        return true;
    }

    void draw()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        VeltoUI::GraphicsUtils::transformForGlOrtho(g_iGridWidth, g_iGridHeight);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glBindTexture(GL_TEXTURE_2D, myGlyphs.myTexture);
        glVertexPointer(2, GL_FLOAT, 0, myPositions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, myUVs.data());
        glColorPointer(4, GL_FLOAT, 0, myColors.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(myPositions.size() / 2));
        glFinish();
        VeltoUI::OpenGLStateCleaner::invalidate();
    }

    ~SGridReference()
    {
        if(myGlyphs.myTexture)
            glDeleteTextures(1, &myGlyphs.myTexture);
    }

    SGridGlyphs myGlyphs;
    std::vector<float> myPositions;
    std::vector<float> myUVs;
    std::vector<float> myColors;
};

// The context, the hover image and one generated collection per size.

// An application's window whose after-UI hook draws a status strip through
// the drawing cache, and says so: its frames may be held as a plain
// window's are, by the path that runs the hooks inside the kept frame.
class GridHookWindow : public VeltoUI::Window
{
public:
    using VeltoUI::Window::Window;
    void renderAfterUISubclass() override
    {
        getDrawingCache()->addRectangle(0.0f, 0.0f, 120.0f, 6.0f, VeltoCore::TColor<float, 1>(0.2f, 0.6f, 0.9f, 1.0f), -1.0f);
    }
    bool getHooksDrawThroughCache() const override { return true; }
};

struct SGridScene
{
    SGridScene()
    {
        myIsValid = myContext.create(g_iGridWidth, g_iGridHeight) && myContext.makeCurrent();
        if(!myIsValid)
        {
            std::fprintf(stderr, "no headless OpenGL context: %s\n", myContext.getFailure().c_str());
            return;
        }
        // One folder per process: another run at the same time removes its own.
        myFolder = std::filesystem::temp_directory_path() / ("veltoui-bench-button-grid-" + std::to_string(getpid()));
        std::filesystem::create_directories(myFolder);
        Platform::SImageRGBA imgHover;
        imgHover.myWidth = 8;
        imgHover.myHeight = 8;
        imgHover.myPixels.assign(8 * 8 * 4, 255);
        for(size_t p = 3; p < imgHover.myPixels.size(); p += 4)
            imgHover.myPixels[p] = 64;
        Platform::PngWriter::writeFile((myFolder / "hover.png").string().c_str(), imgHover);
        VeltoCore::ResourceManager::getInstance()->setCollectionSource(VeltoUI::ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml",
                                                                       VeltoCore::FileSourceFullPath);
    }

    int collectionFor(int iButtons)
    {
        auto it = myCollections.find(iButtons);
        if(it != myCollections.end())
            return it->second;
        const SGridLayout layout(iButtons);
        const std::string strPath = (myFolder / ("grid" + std::to_string(iButtons) + ".xml")).string();
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <_defaults for=\"button\" PropertyElemType=\"button\"/>\n  <static id=\"frame\" PropertyLayer=\"main\" PropertyWidth=\""
             << g_iGridWidth << "\" PropertyHeight=\"" << g_iGridHeight << "\">\n";
        for(int i = 0; i < iButtons; i++)
        {
            float fL, fT, fWidth, fHeight;
            layout.getBox(i, fL, fT, fWidth, fHeight);
            // Element positions are the centre's, from the frame's centre
            // (the frame fills the window).
            file << "    <button id=\"item" << i << "\" PropertyX=\"" << fL + fWidth * 0.5f - g_iGridWidth * 0.5f
                 << "\" PropertyY=\"" << fT + fHeight * 0.5f - g_iGridHeight * 0.5f << "\" PropertyWidth=\"" << fWidth
                 << "\" PropertyHeight=\"" << fHeight << "\" PropertyBackColor=\"rgba(0.2, 0.3, 0.5, 1)\""
                 << " PropertyBorderColor=\"rgba(0.9, 0.9, 1, 1)\" PropertyBorderThickness=\"1\" PropertyHoverImage=\"'hover\""
                 << " PropertyText=\"Item " << i << "\" PropertyFont=\"ftMain\" PropertyFontSize=\"" << layout.myFontSize
                 << "\" PropertyTextColor=\"rgba(1, 1, 1, 1)\"/>\n";
        }
        file << "  </static>\n</resources>\n";
        file.close();
        const int iId = VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), true, VeltoCore::CollectionRoleUI, nullptr);
        myCollections[iButtons] = iId;
        return iId;
    }

    std::unique_ptr<VeltoUI::Window> makeWindow(int iCollection, bool bOwnHook = false)
    {
        std::unique_ptr<VeltoUI::Window> pWindow = bOwnHook ? std::make_unique<GridHookWindow>(g_iGridWidth, g_iGridHeight, true)
                                                            : std::make_unique<VeltoUI::Window>(g_iGridWidth, g_iGridHeight, true);
        pWindow->getTextureManager()->initAnimation("hover", "hover", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.string().c_str());
        pWindow->finishPrelimInit(iCollection, "main");
        pWindow->onWindowSizeChanged(g_iGridWidth, g_iGridHeight);
        return pWindow;
    }

    ~SGridScene()
    {
        std::error_code ecIgnored;
        std::filesystem::remove_all(myFolder, ecIgnored);
    }

    Platform::HeadlessGLContext myContext;
    bool myIsValid = false;
    std::filesystem::path myFolder;
    std::map<int, int> myCollections;
};

SGridScene& gridScene()
{
    static SGridScene theScene;
    return theScene;
}

void gridTick(VeltoUI::Window* pWindow)
{
    pWindow->onTimerTickBegin();
    pWindow->onTimerTickEnd();
}

// The host's render pass with its set-up, then glFinish.
void gridRender(VeltoUI::Window* pWindow)
{
    pWindow->getDrawingCache()->getTextCacher()->setIsEnabled(true);
    glClear(GL_COLOR_BUFFER_BIT);
    pWindow->renderToTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoUI::GraphicsUtils::transformForGlOrtho(g_iGridWidth, g_iGridHeight);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(VeltoUI::BlendModeNormal);
    pWindow->render();
    glFinish();
}

void gridGlide(VeltoUI::Window* pWindow, float fX, float fY)
{
    VeltoUI::STouchInfo touch;
    touch.x = fX;
    touch.y = fY;
    touch.id = 1;
    std::vector<VeltoUI::STouchInfo> vecTouches{ touch };
    pWindow->onCursorGlide(vecTouches);
}

std::unique_ptr<VeltoUI::Window> gridWarmWindow(benchmark::State& rState, bool bOwnHook = false)
{
    SGridScene& rScene = gridScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return nullptr;
    }
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(rScene.collectionFor(static_cast<int>(rState.range(0))), bOwnHook);
    for(int i = 0; i < g_iGridWarmFrames; i++)
    {
        gridTick(pWindow.get());
        gridRender(pWindow.get());
    }
    return pWindow;
}

// Frames of tick + render + glFinish; with bPointer the pointer moves to the
// next button before each frame.
void benchGridFrames(benchmark::State& rState, bool bPointer)
{
    std::unique_ptr<VeltoUI::Window> pWindow = gridWarmWindow(rState);
    if(!pWindow)
        return;
    const int iButtons = static_cast<int>(rState.range(0));
    const SGridLayout layout(iButtons);
    // The textures each frame binds (texture 0 aside), and the binds the
    // drawing cache makes to draw: the end of the render pass also unbinds
    // the texture, and uploads into the shared pages bind theirs.
    std::set<GLuint> setBound;
    VeltoBench::g_pBoundTextures = &setBound;
    double dDistinct = 0.0;
    VeltoUI::DrawingCache* pCache = pWindow->getDrawingCache();
    const long long iDrawBindsBefore = pCache->getTextureBindCount();

    const SGridMeter meter;
    int iNext = 0;
    for(auto _ : rState)
    {
        dDistinct += static_cast<double>(setBound.size());
        setBound.clear();
        if(bPointer)
        {
            float fL, fT, fWidth, fHeight;
            layout.getBox(iNext, fL, fT, fWidth, fHeight);
            iNext = (iNext + 7) % iButtons;
            gridGlide(pWindow.get(), fL + fWidth * 0.5f, fT + fHeight * 0.5f);
        }
        gridTick(pWindow.get());
        gridRender(pWindow.get());
    }
    const SGridResult result = meter.finish(rState);
    VeltoBench::g_pBoundTextures = nullptr;
    const double dFrames = std::max(1.0, static_cast<double>(rState.iterations()));
    // The last frame's textures are counted here.
    rState.counters["distinct_textures"] = (dDistinct + static_cast<double>(setBound.size())) / dFrames;
    rState.counters["draw_binds"] = static_cast<double>(pCache->getTextureBindCount() - iDrawBindsBefore) / dFrames;
    rState.counters["peak_rss_mb"] = gridPeakRssMb();
    g_mapGridResults[(bPointer ? "pointer/" : "static/") + std::to_string(iButtons)] = result;
}

void BM_ButtonGridStatic(benchmark::State& rState)
{
    benchGridFrames(rState, false);
}

void BM_ButtonGridPointerMoving(benchmark::State& rState)
{
    benchGridFrames(rState, true);
}

// One button's hover fading at a time, drawn partially or in full; with
// bOwnHook by a window of an application's class with an after-UI hook.
void benchGridHoverFade(benchmark::State& rState, bool bPartial, bool bOwnHook = false)
{
    std::unique_ptr<VeltoUI::Window> pWindow = gridWarmWindow(rState, bOwnHook);
    if(!pWindow)
        return;
    const int iButtons = static_cast<int>(rState.range(0));
    const SGridLayout layout(iButtons);
    pWindow->setIsPartialRedrawEnabled(bPartial);
    auto frame = [&](double& rSubmit) {
        VeltoUI::OpenGLStateCleaner::invalidate();
        const double dStart = gridThreadCpuSeconds();
        gridTick(pWindow.get());
        pWindow->renderFrame();
        rSubmit += gridThreadCpuSeconds() - dStart;
        glFinish();
    };
    // The hover image's first use puts it into the shared pages; the first
    // frames after it are not measured.
    double dIgnored = 0.0;
    gridGlide(pWindow.get(), 1.0f, 1.0f);
    for(int i = 0; i < 20; i++)
        frame(dIgnored);
    gridGlide(pWindow.get(), -100.0f, -100.0f);
    for(int i = 0; i < 20; i++)
        frame(dIgnored);
    int iFrame = 0;
    int iNext = 0;
    double dSubmit = 0.0;
    long long iTriangles = 0;
    long long iDrawn = 0;
    const SGridMeter meter;
    for(auto _ : rState)
    {
        // Ten frames in (the 0.15 s fade is nine ticks), ten frames out.
        if(iFrame % 20 == 0)
        {
            float fL, fT, fWidth, fHeight;
            layout.getBox(iNext, fL, fT, fWidth, fHeight);
            iNext = (iNext + 7) % iButtons;
            gridGlide(pWindow.get(), fL + fWidth * 0.5f, fT + fHeight * 0.5f);
        }
        else if(iFrame % 20 == 10)
            gridGlide(pWindow.get(), -100.0f, -100.0f);
        iFrame++;
        frame(dSubmit);
        if(const VeltoUI::RetainedFrame* pRetained = pWindow->getRetainedFrame(); pRetained && bPartial)
        {
            iTriangles += pRetained->getLastStats().myTrianglesInFrame;
            iDrawn += pRetained->getLastStats().myTrianglesDrawn;
        }
    }
    const SGridResult result = meter.finish(rState);
    const double dFrames = std::max(1.0, static_cast<double>(rState.iterations()));
    rState.counters["submit_cpu_ms"] = dSubmit / dFrames * 1e3;
    if(bPartial)
        rState.counters["triangles_drawn_share"] = iTriangles > 0 ? static_cast<double>(iDrawn) / static_cast<double>(iTriangles) : 0.0;
    const std::string strKey = std::string(bOwnHook ? "hook-" : "") + (bPartial ? "fade-partial/" : "fade-full/") + std::to_string(iButtons);
    g_mapGridResults[strKey] = result;
    g_mapGridSubmitCpu[strKey] = dSubmit / dFrames;
}

void BM_ButtonGridHoverFadePartial(benchmark::State& rState)
{
    benchGridHoverFade(rState, true);
}

void BM_ButtonGridHoverFadeFull(benchmark::State& rState)
{
    benchGridHoverFade(rState, false);
}

void BM_ButtonGridHoverFadePartialOwnHook(benchmark::State& rState)
{
    benchGridHoverFade(rState, true, true);
}

void BM_ButtonGridHoverFadeFullOwnHook(benchmark::State& rState)
{
    benchGridHoverFade(rState, false, true);
}

void BM_ButtonGridReference(benchmark::State& rState)
{
    if(!gridScene().myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int iButtons = static_cast<int>(rState.range(0));
    SGridReference reference;
    if(!reference.build(SGridLayout(iButtons), iButtons))
    {
        rState.SkipWithError("the font did not load");
        return;
    }
    reference.draw();
    const SGridMeter meter;
    for(auto _ : rState)
        reference.draw();
    const SGridResult result = meter.finish(rState);
    rState.counters["vertices"] = static_cast<double>(reference.myPositions.size() / 2);
    g_mapGridResults["reference/" + std::to_string(iButtons)] = result;
}

// Building the plane from its loaded collection; the heap it keeps, per
// element, from the first build.
void BM_ButtonGridBuild(benchmark::State& rState)
{
    SGridScene& rScene = gridScene();
    if(!rScene.myIsValid)
    {
        rState.SkipWithError("no OpenGL context");
        return;
    }
    const int iButtons = static_cast<int>(rState.range(0));
    const int iCollection = rScene.collectionFor(iButtons);
    std::unique_ptr<VeltoUI::Window> pWindow = rScene.makeWindow(iCollection);
    malloc_trim(0);
    const size_t iHeapBefore = mallinfo2().uordblks;
    auto* pFirst = new VeltoUI::UIPlane(pWindow.get(), iCollection);
    const size_t iHeapAfter = mallinfo2().uordblks;
    delete pFirst;
    double dSeconds = 0.0;
    for(auto _ : rState)
    {
        const auto tStart = std::chrono::steady_clock::now();
        auto* pPlane = new VeltoUI::UIPlane(pWindow.get(), iCollection);
        benchmark::DoNotOptimize(pPlane);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        rState.PauseTiming();
        delete pPlane;
        rState.ResumeTiming();
    }
    rState.counters["heap_bytes_per_element"] = static_cast<double>(iHeapAfter - iHeapBefore) / iButtons;
    rState.counters["elements"] = iButtons;
    SGridResult result;
    result.myWallSeconds = dSeconds / std::max(1.0, static_cast<double>(rState.iterations()));
    g_mapGridResults["build/" + std::to_string(iButtons)] = result;
}

// The host's frame loop on a driven clock, 1/60 s per frame: frames rendered
// in 600 ticks where nothing changes, then in the 60 ticks after the pointer
// enters one button (its 0.15 s hover fade).
void BM_ButtonGridIdleFrames(benchmark::State& rState)
{
    std::unique_ptr<VeltoUI::Window> pWindow = gridWarmWindow(rState);
    if(!pWindow)
        return;
    VeltoUI::Window* pRaw = pWindow.get();
    VeltoUI::FrameLoopTimer timer;
    double dNow = 10.0013;
    int iTicks = 0;
    auto runTicks = [&](int iCount) {
        int iRendered = 0;
        const int iEnd = iTicks + iCount;
        while(iTicks < iEnd)
        {
            dNow += VeltoUI::FrameLoopTimer::TickLength;
            if(timer.runFrameAndDecide(dNow, [&] {
                   ++iTicks;
                   gridTick(pRaw);
               }))
            {
                gridRender(pRaw);
                ++iRendered;
            }
        }
        return iRendered;
    };
    int iIdle = 0;
    int iHover = 0;
    for(auto _ : rState)
    {
        // Whatever the warm-up left to draw is drawn first.
        runTicks(60);
        iIdle = runTicks(600);
        float fL, fT, fWidth, fHeight;
        SGridLayout(static_cast<int>(rState.range(0))).getBox(0, fL, fT, fWidth, fHeight);
        gridGlide(pRaw, fL + fWidth * 0.5f, fT + fHeight * 0.5f);
        iHover = runTicks(60);
        gridGlide(pRaw, -100.0f, -100.0f);
    }
    rState.counters["frames_in_600_idle_ticks"] = iIdle;
    rState.counters["frames_in_hover_second"] = iHover;
}

} // namespace

BENCHMARK(BM_ButtonGridBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridStatic)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridPointerMoving)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridHoverFadeFull)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridHoverFadePartial)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridHoverFadeFullOwnHook)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridHoverFadePartialOwnHook)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridReference)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ButtonGridIdleFrames)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if(benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    auto itBuild1k = g_mapGridResults.find("build/1000");
    auto itBuild10k = g_mapGridResults.find("build/10000");
    if(itBuild1k != g_mapGridResults.end() && itBuild10k != g_mapGridResults.end())
        std::printf("build: N = 10,000 takes %.2fx N = 1,000 (%.3f ms vs %.3f ms)\n",
                    itBuild10k->second.myWallSeconds / itBuild1k->second.myWallSeconds, itBuild10k->second.myWallSeconds * 1e3,
                    itBuild1k->second.myWallSeconds * 1e3);
    for(int iButtons : { 100, 1000, 10000 })
    {
        const std::string strCount = std::to_string(iButtons);
        auto itStatic = g_mapGridResults.find("static/" + strCount);
        auto itPointer = g_mapGridResults.find("pointer/" + strCount);
        auto itReference = g_mapGridResults.find("reference/" + strCount);
        if(itStatic == g_mapGridResults.end() || itReference == g_mapGridResults.end())
            continue;
        std::printf("N = %d: static frame %.3f ms wall, %.3f ms process CPU = %.2fx / %.2fx the reference (%.3f / %.3f ms); "
                    "%.0f draw calls\n",
                    iButtons, itStatic->second.myWallSeconds * 1e3, itStatic->second.myCpuSeconds * 1e3,
                    itStatic->second.myWallSeconds / itReference->second.myWallSeconds,
                    itStatic->second.myCpuSeconds / itReference->second.myCpuSeconds, itReference->second.myWallSeconds * 1e3,
                    itReference->second.myCpuSeconds * 1e3, itStatic->second.myDrawCalls);
        if(itPointer != g_mapGridResults.end())
            std::printf("N = %d: pointer moving %.3f ms wall = %.2fx the static frame, %.0f draw calls\n", iButtons,
                        itPointer->second.myWallSeconds * 1e3, itPointer->second.myWallSeconds / itStatic->second.myWallSeconds,
                        itPointer->second.myDrawCalls);
    }
    for(const char* pcsWindow : { "", "hook-" })
        for(int iButtons : { 100, 1000, 10000 })
        {
            const std::string strPartial = std::string(pcsWindow) + "fade-partial/" + std::to_string(iButtons);
            const std::string strFull = std::string(pcsWindow) + "fade-full/" + std::to_string(iButtons);
            auto itPartial = g_mapGridResults.find(strPartial);
            auto itFull = g_mapGridResults.find(strFull);
            if(itPartial == g_mapGridResults.end() || itFull == g_mapGridResults.end())
                continue;
            std::printf("N = %d%s: hover-fade frame, partial %.3f ms wall (%.3f ms process CPU) = %.2fx the full redraw (%.3f ms, %.3f ms "
                        "CPU); tick + submit %.3f ms partial, %.3f ms full\n",
                        iButtons, *pcsWindow ? ", a window class with its own after-UI hook" : "", itPartial->second.myWallSeconds * 1e3,
                        itPartial->second.myCpuSeconds * 1e3, itPartial->second.myWallSeconds / itFull->second.myWallSeconds,
                        itFull->second.myWallSeconds * 1e3, itFull->second.myCpuSeconds * 1e3, g_mapGridSubmitCpu[strPartial] * 1e3,
                        g_mapGridSubmitCpu[strFull] * 1e3);
        }
    if(g_mapGridSubmitCpu.count("fade-partial/100") && g_mapGridSubmitCpu.count("fade-partial/10000"))
        std::printf("partial hover-fade tick + submit: N = 10,000 takes %.2fx N = 100\n",
                    g_mapGridSubmitCpu["fade-partial/10000"] / g_mapGridSubmitCpu["fade-partial/100"]);
    benchmark::Shutdown();
    return 0;
}
