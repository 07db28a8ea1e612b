// The 3D view's depth in each framebuffer a window draws into: the same
// state drawn twice in one tick (into the kept frame, into the window's own
// framebuffer, into an application's framebuffer for a screenshot) gives
// the same pixels whichever came first, and the 3D elements of one frame
// share the depth of their target.

#include "InputTestSupport.h"

#include "3D/SVertex3D.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RetainedFrame.h"
#include "rendering/TextureFixture.h"
#include "support/WindowFrames.h"

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

const float g_fDepthGemRadius = 70.0f;

// An octahedron around the origin with a normal per face, each face wound
// clockwise seen from outside (the window's y-down view mirrors it into a
// front face).
std::array<SVertex3D, 24> makeDepthGem()
{
    std::array<SVertex3D, 24> aVertices{};
    const float fNormal = 1.0f / std::sqrt(3.0f);
    int iAt = 0;
    for(int iOctant = 0; iOctant < 8; iOctant++)
    {
        const float fX = (iOctant & 1) ? -1.0f : 1.0f;
        const float fY = (iOctant & 2) ? -1.0f : 1.0f;
        const float fZ = (iOctant & 4) ? -1.0f : 1.0f;
        SVertex3D vtxX, vtxY, vtxZ;
        vtxX.x = fX * g_fDepthGemRadius;
        vtxY.y = fY * g_fDepthGemRadius;
        vtxZ.z = fZ * g_fDepthGemRadius;
        // X, Y, Z turns counter-clockwise seen from outside when the signs
        // multiply to +1.
        const bool bSwap = fX * fY * fZ > 0.0f;
        for(const SVertex3D* pCorner : { &vtxX, bSwap ? &vtxZ : &vtxY, bSwap ? &vtxY : &vtxZ })
        {
            SVertex3D& rOut = aVertices[static_cast<size_t>(iAt++)];
            rOut = *pCorner;
            rOut.nx = fX * fNormal;
            rOut.ny = fY * fNormal;
            rOut.nz = fZ * fNormal;
        }
    }
    return aVertices;
}

const std::array<SVertex3D, 24> g_aDepthGem = makeDepthGem();

// How each gem of the scene looks: the front one is red, nearer the viewer
// and drawn first; the back one blue, behind it where they overlap.
struct SDepthGemLook
{
    const char* myId;
    float myZ;
    VeltoCore::TColor<float, 1> myDiffuse;
};

const SDepthGemLook g_aDepthGemLooks[] = {
    { "gemFront", 60.0f, VeltoCore::TColor<float, 1>(0.95f, 0.15f, 0.1f, 1.0f) },
    { "gemBack", -60.0f, VeltoCore::TColor<float, 1>(0.1f, 0.2f, 0.95f, 1.0f) },
};

// An application's element that spins a gem as the example's 3D page does:
// the mesh is queued through the drawing cache and committed at once, so
// each gem is a 3D pass of its own.
class DepthGemTile : public UIElement
{
public:
    using UIElement::UIElement;
    static UIElement* allocateSelf(UIPlane* pPlane) { return new DepthGemTile(pPlane); }
    void onTimerTick(int64_t iTick) override
    {
        myTicks++;
        UIElement::onTimerTick(iTick);
    }
    void render(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override
    {
        preRender(svOrigin, fOpacity, fScale);
        DrawingCache* pCache = getDrawingCache();
        const SDepthGemLook* pLook = nullptr;
        for(const SDepthGemLook& rLook : g_aDepthGemLooks)
            if(std::strcmp(getId(), rLook.myId) == 0)
                pLook = &rLook;
        if(pCache && pLook)
        {
            VeltoCore::SVector2D svLocal;
            getLocalPosition(svLocal, nullptr, nullptr);
            VeltoCore::SVector3D svRotation(25.0f, static_cast<float>((myTicks * 9) % 360), 0.0f);
            pCache->addCustomObject3D(svOrigin.x + svLocal.x, -(svOrigin.y + svLocal.y), pLook->myZ, fOpacity, 1.0f, nullptr,
                                      g_aDepthGem.data(), static_cast<int>(g_aDepthGem.size()), pLook->myDiffuse,
                                      VeltoCore::TColor<float, 1>(0.3f, 0.3f, 0.3f, 1.0f), &svRotation);
            pCache->commit();
        }
        postRender(svOrigin, fOpacity, fScale);
    }
    int myTicks = 0;
};

// Where a frame is drawn: the window's kept frame (partial redraw on), the
// window's own framebuffer (partial redraw off), or a framebuffer of the
// application's own, as for a screenshot, copied into the window's to be
// read; the application draws the window there as the host does
// (renderFrame) or with the window's render() alone.
enum DepthTargetType
{
    DepthTargetKept,
    DepthTargetWindow,
    DepthTargetOwn,
    DepthTargetOwnByRender,
};

const char* depthTargetName(DepthTargetType eTarget)
{
    switch(eTarget)
    {
    case DepthTargetKept:
        return "the kept frame";
    case DepthTargetWindow:
        return "the window";
    case DepthTargetOwn:
        return "an application's framebuffer";
    case DepthTargetOwnByRender:
        return "an application's framebuffer, by render()";
    }
    return "?";
}

// Window pixels (y down) of the scene: the backdrop is a grey, the gems'
// centres lie 60 pixels apart on the window's middle row, so the middle
// pixel is inside both.
const int g_iDepthMiddleX = 400;
const int g_iDepthMiddleY = 300;

bool isReddish(uint32_t iPixel)
{
    const int iRed = static_cast<int>(iPixel >> 24);
    const int iGreen = static_cast<int>((iPixel >> 16) & 0xff);
    const int iBlue = static_cast<int>((iPixel >> 8) & 0xff);
    return iRed > iGreen + 30 && iRed > iBlue + 30;
}

bool isBluish(uint32_t iPixel)
{
    const int iRed = static_cast<int>(iPixel >> 24);
    const int iGreen = static_cast<int>((iPixel >> 16) & 0xff);
    const int iBlue = static_cast<int>((iPixel >> 8) & 0xff);
    return iBlue > iRed + 30 && iBlue > iGreen + 30;
}

class DepthPerTargetTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Application::getInstance()->getUIAllocator()->registerConstructor("depthGemTile", &DepthGemTile::allocateSelf);
    }

    int gemScene()
    {
        const std::string strPath = myFolder.path() + "/gems.xml";
        std::ofstream file(strPath);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n  <_defaults for=\"static\" PropertyElemType=\"static\"/>\n"
             << "  <static id=\"backdrop\" PropertyLayer=\"gems\" PropertyWidth=\"800\" PropertyHeight=\"600\""
             << " PropertyBackColor=\"rgba(0.25, 0.25, 0.25, 1)\"/>\n"
             << "  <static id=\"gemFront\" PropertyElemType=\"depthGemTile\" PropertyLayer=\"gems\" PropertyZIndex=\"1\" PropertyX=\"-30\""
             << " PropertyWidth=\"160\" PropertyHeight=\"160\"/>\n"
             << "  <static id=\"gemBack\" PropertyElemType=\"depthGemTile\" PropertyLayer=\"gems\" PropertyZIndex=\"2\" PropertyX=\"30\""
             << " PropertyWidth=\"160\" PropertyHeight=\"160\"/>\n"
             << "</resources>\n";
        file.close();
        return VeltoCore::ResourceManager::getInstance()->addCollection(strPath.c_str(), false, VeltoCore::CollectionRoleUI, nullptr);
    }

    ActionWindow* gemWindow()
    {
        auto pOwned = std::make_unique<ActionWindow>(800, 600, true);
        ActionWindow* pWindow = pOwned.get();
        myWindows.push_back(std::move(pOwned));
        pWindow->finishPrelimInit(gemScene(), nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        pWindow->getUIPlane()->showUI("gems", true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }

    // One frame of the window drawn into the target, read back.
    Platform::SImageRGBA frameInto(Window* pWindow, DepthTargetType eTarget)
    {
        if(eTarget == DepthTargetKept || eTarget == DepthTargetWindow)
            return frameOfWindow(pWindow, eTarget == DepthTargetKept);
        // Bound by the application around the window's frame, as the host
        // binds the window's.
        pWindow->setIsPartialRedrawEnabled(false);
        OpenGLStateCleaner::invalidate();
        EXPECT_TRUE(myOwnTarget.begin(800, 600));
        if(eTarget == DepthTargetOwn)
            pWindow->renderFrame();
        else
        {
            glClear(GL_COLOR_BUFFER_BIT);
            GraphicsUtils::transformForGlOrtho(800, 600);
            pWindow->setBlendMode(BlendModeNormal);
            pWindow->render();
        }
        myOwnTarget.present();
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(readFrame(imgFrame));
        return imgFrame;
    }

    // How many pixels of the gems' square are drawn by a gem (not the grey).
    static int countGemPixels(const Platform::SImageRGBA& rFrame)
    {
        int iCount = 0;
        for(int iY = g_iDepthMiddleY - 80; iY < g_iDepthMiddleY + 80; iY++)
            for(int iX = g_iDepthMiddleX - 110; iX < g_iDepthMiddleX + 110; iX++)
                iCount += isReddish(rFrame.getPixel(iX, iY)) || isBluish(rFrame.getPixel(iX, iY)) ? 1 : 0;
        return iCount;
    }

    static void tick(Window* pWindow)
    {
        pWindow->onTimerTickBegin();
        pWindow->onTimerTickEnd();
    }

    TextureFolder myFolder;
    RetainedFrame myOwnTarget;
};

} // namespace

TEST_F(DepthPerTargetTest, TheSameStateDrawnTwiceInOneTickGivesTheSamePixels)
{
    // The first drawing of each tick, then the second, of the same state.
    const struct
    {
        DepthTargetType myFirst;
        DepthTargetType mySecond;
    } aCases[] = {
        { DepthTargetKept, DepthTargetWindow },
        { DepthTargetWindow, DepthTargetKept },
        { DepthTargetKept, DepthTargetOwn },
        { DepthTargetKept, DepthTargetOwnByRender },
    };
    for(const auto& rCase : aCases)
    {
        SCOPED_TRACE(std::string(depthTargetName(rCase.myFirst)) + ", then " + depthTargetName(rCase.mySecond));
        ActionWindow* pWindow = gemWindow();
        // The hooks run once, so that the next frames may be kept.
        tick(pWindow);
        frameInto(pWindow, DepthTargetWindow);
        int iDiffering = 0;
        for(int iTick = 0; iTick < 11; iTick++)
        {
            tick(pWindow);
            const Platform::SImageRGBA imgFirst = frameInto(pWindow, rCase.myFirst);
            const Platform::SImageRGBA imgSecond = frameInto(pWindow, rCase.mySecond);
            // Both gems, nearly whole: the first drawing is not wrong too.
            EXPECT_GT(countGemPixels(imgFirst), 10000) << "tick " << iTick;
            const int iPixels = countDifferingPixels(imgFirst, imgSecond);
            EXPECT_EQ(iPixels, 0) << "tick " << iTick;
            iDiffering += iPixels > 0 ? 1 : 0;
        }
        EXPECT_EQ(iDiffering, 0) << "ticks whose second drawing differs";
    }
}

TEST_F(DepthPerTargetTest, TheGemsOfOneFrameShareTheDepthOfTheirTarget)
{
    ActionWindow* pWindow = gemWindow();
    tick(pWindow);
    frameInto(pWindow, DepthTargetWindow);
    for(int iTick = 0; iTick < 6; iTick++)
    {
        tick(pWindow);
        for(DepthTargetType eTarget : { DepthTargetKept, DepthTargetWindow, DepthTargetOwn, DepthTargetOwnByRender })
        {
            SCOPED_TRACE(std::string(depthTargetName(eTarget)) + ", tick " + std::to_string(iTick));
            const Platform::SImageRGBA imgFrame = frameInto(pWindow, eTarget);
            // The back gem is drawn later, in a pass of its own, and stays
            // behind the front one where they overlap; each shows beside it.
            EXPECT_TRUE(isReddish(imgFrame.getPixel(g_iDepthMiddleX, g_iDepthMiddleY))) << std::hex
                                                                                           << imgFrame.getPixel(g_iDepthMiddleX, g_iDepthMiddleY);
            EXPECT_TRUE(isReddish(imgFrame.getPixel(g_iDepthMiddleX - 60, g_iDepthMiddleY)));
            EXPECT_TRUE(isBluish(imgFrame.getPixel(g_iDepthMiddleX + 60, g_iDepthMiddleY)));
        }
    }
}
