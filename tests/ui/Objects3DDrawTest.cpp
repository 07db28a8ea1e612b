// The drawing cache's 3D pass in a window: a custom mesh drawn lit with its
// rotation, a depth operation that writes depth and no colour, and named
// objects that draw nothing.

#include "ui/UITestSupport.h"

#include "3D/SVertex3D.h"
#include "Rendering/DrawingCache.h"

#include <gtest/gtest.h>

namespace
{

using VeltoUI::DrawingCache;
using VeltoUI::SVertex3D;

// A bar 100 x 20 around the origin, facing +z, wound clockwise seen from +z
// (the window's y-down view mirrors it into a front face).
const SVertex3D g_aBar[6] = {
    { -50, -10, 0, 0, 0, 1, 0, 0 }, { 50, 10, 0, 0, 0, 1, 1, 1 },  { 50, -10, 0, 0, 0, 1, 1, 0 },
    { -50, -10, 0, 0, 0, 1, 0, 0 }, { -50, 10, 0, 0, 0, 1, 0, 1 }, { 50, 10, 0, 0, 0, 1, 1, 1 },
};

class Objects3DDrawTest : public VeltoTest::UITest
{
protected:
    VeltoUI::Window* makeDrawWindow()
    {
        VeltoUI::Window* pWindow = makeWindow(nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        VeltoUI::GraphicsUtils::transformForGlOrtho(800, 600);
        VeltoUI::OpenGLStateCleaner::invalidate();
        return pWindow;
    }
    static Platform::SImageRGBA readBack()
    {
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(VeltoTest::readFrame(imgFrame));
        return imgFrame;
    }
};

TEST_F(Objects3DDrawTest, CustomMeshIsDrawnLitWithItsRotation)
{
    VeltoUI::Window* pWindow = makeDrawWindow();
    DrawingCache* pCache = pWindow->getDrawingCache();
    VeltoCore::TColor<float, 1> colRed(1, 0, 0, 1);
    VeltoCore::TColor<float, 1> colNoAmbient(0, 0, 0, 1);
    pCache->addRectangle(0, 0, 800, 40, VeltoCore::TColor<float, 1>(0, 0, 1, 1), 0);
    // Grey under the third bar.
    pCache->addRectangle(600, 280, 100, 40, VeltoCore::TColor<float, 1>(0.5f, 0.5f, 0.5f, 1), 0);
    // At window pixels (200, 300) and (500, 300): y is given negated.
    pCache->addCustomObject3D(200, -300, 0, 1, 1, nullptr, g_aBar, 6, colRed, colNoAmbient, nullptr);
    VeltoCore::SVector3D svQuarter(0, 0, 90);
    pCache->addCustomObject3D(500, -300, 0, 1, 1, nullptr, g_aBar, 6, colRed, colNoAmbient, &svQuarter);
    VeltoCore::SVector3D svTurned(0, 180, 0);
    pCache->addCustomObject3D(650, -300, 0, 1, 1, nullptr, g_aBar, 6, colRed, colNoAmbient, &svTurned);
    EXPECT_EQ(pCache->getQueuedCustomObject3DCount(), 3);
    pCache->addRectangle(0, 560, 800, 40, VeltoCore::TColor<float, 1>(0, 1, 0, 1), 0);
    pCache->commit();
    EXPECT_EQ(pCache->getQueuedCustomObject3DCount(), 0);
    Platform::SImageRGBA imgFrame = readBack();

    // Lit by the window's light: red, no green or blue.
    uint32_t iLit = imgFrame.getPixel(200, 300);
    EXPECT_GT(iLit >> 24, 60u) << std::hex << iLit;
    EXPECT_EQ((iLit >> 8) & 0xffffu, 0u) << std::hex << iLit;
    EXPECT_GT(imgFrame.getPixel(240, 300) >> 24, 60u);
    EXPECT_EQ(imgFrame.getPixel(200, 320), 0u);
    // Turned a quarter: upright.
    EXPECT_GT(imgFrame.getPixel(500, 340) >> 24, 60u);
    EXPECT_EQ(imgFrame.getPixel(540, 300), 0u);
    // Turned to face away: its back face is culled, the grey shows.
    EXPECT_TRUE(VeltoTest::pixelNear(imgFrame, 650, 300, 0x7f7f7fff));
    // What was queued around the pass is drawn in the 2D view again.
    EXPECT_TRUE(VeltoTest::pixelNear(imgFrame, 400, 20, 0x0000ffff));
    EXPECT_TRUE(VeltoTest::pixelNear(imgFrame, 400, 580, 0x00ff00ff));
}

TEST_F(Objects3DDrawTest, DepthOperationWritesDepthAndNoColour)
{
    VeltoUI::Window* pWindow = makeDrawWindow();
    DrawingCache* pCache = pWindow->getDrawingCache();
    pCache->addDepthBufferOp(100, 100, 50, 50, 0.0f);
    // Named objects keep their place in the queues and draw nothing.
    pCache->addObject3D("ship", 10, 20, 0, 0, 0, -4, nullptr, nullptr);
    pCache->addPerspObject3D("ship", 10, 20, 0, 0, 0, 1, nullptr, "tex");
    EXPECT_EQ(pCache->getQueuedDepthOpCount(), 1);
    EXPECT_EQ(pCache->getQueuedObject3DCount(), 1);
    EXPECT_EQ(pCache->getQueuedPerspObject3DCount(), 1);
    pCache->commit();
    Platform::SImageRGBA imgFrame = readBack();
    EXPECT_EQ(imgFrame.getPixel(125, 125), 0u);
    EXPECT_EQ(imgFrame.getPixel(90, 90), 0u);
    float fInside = 1.0f;
    float fOutside = 0.0f;
    glReadPixels(125, 600 - 1 - 125, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fInside);
    glReadPixels(300, 600 - 1 - 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fOutside);
    EXPECT_LT(fInside, 0.9f);
    EXPECT_EQ(fOutside, 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

} // namespace
