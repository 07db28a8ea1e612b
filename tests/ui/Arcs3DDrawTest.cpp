// 3D arcs in a window: drawn by the drawing cache's 3D pass in the window's
// perspective with its centred light. A ring facing the eye covers the
// pixels of the flat ring it projects to, lit as the light falls on it; a
// quarter turns up the window; an untilted ring lies flat; the batched and
// plain paths agree, and later 2D shapes land on top.

#include "support/FrameComparison.h"
#include "ui/UITestSupport.h"

#include "Rendering/DrawingCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{

using VeltoUI::DrawingCache;
using Color = VeltoCore::TColor<float, 1>;

// The window's 3D view: 45 degrees over 600 pixels, the eye 218.75 from
// the origin. A ring at the origin facing the eye is scaled by this.
const double g_dArcsProjected = 300.0 / (218.75 * std::tan(22.5 * M_PI / 180.0));

class Arcs3DDrawTest : public VeltoTest::UITest
{
protected:
    DrawingCache* makeArcWindow()
    {
        VeltoUI::Window* pWindow = makeWindow(nullptr);
        pWindow->onWindowSizeChanged(800, 600);
        clear();
        return pWindow->getDrawingCache();
    }
    static void clear()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        VeltoUI::GraphicsUtils::transformForGlOrtho(800, 600);
        VeltoUI::OpenGLStateCleaner::invalidate();
    }
    static Platform::SImageRGBA readBack()
    {
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(VeltoTest::readFrame(imgFrame));
        return imgFrame;
    }
    static bool covered(const Platform::SImageRGBA& rImage, int iX, int iY) { return (rImage.getPixel(iX, iY) >> 24) > 40; }
    // Pixels covered in one image and not the other, and pixels covered in
    // the first.
    static int coverageDifference(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB, int* pCoveredA)
    {
        int iDiffering = 0;
        *pCoveredA = 0;
        for(int iY = 0; iY < rA.myHeight; iY++)
            for(int iX = 0; iX < rA.myWidth; iX++)
            {
                *pCoveredA += covered(rA, iX, iY) ? 1 : 0;
                iDiffering += covered(rA, iX, iY) != covered(rB, iX, iY) ? 1 : 0;
            }
        return iDiffering;
    }
};

TEST_F(Arcs3DDrawTest, ARingFacingTheEyeCoversItsProjectionLitByTheCentredLight)
{
    DrawingCache* pCache = makeArcWindow();
    const float fScale = static_cast<float>(g_dArcsProjected);
    struct SCase
    {
        float myStart3D, myEnd3D;
        // The flat arc it projects to: y runs down in the window, up in the
        // 3D view, so angles turn the other way.
        float myStart2D, myEnd2D;
        const char* myWhat;
    };
    const SCase acCases[] = {
        {0, 360, 0, 360, "a full ring"},
        {0, 90, 270, 360, "a quarter from the right turning up"},
    };
    for(const SCase& rCase : acCases)
    {
        pCache->addArc3D(0, 0, 0, 40, 10, Color(1, 1, 1, 1), rCase.myStart3D, rCase.myEnd3D, nullptr, 0, false, false, false);
        ASSERT_EQ(pCache->getQueuedArcs3D().size(), 1u);
        const long long iCallsBefore = pCache->getDrawCallCount();
        pCache->commit();
        EXPECT_EQ(pCache->getDrawCallCount() - iCallsBefore, 1) << rCase.myWhat;
        EXPECT_TRUE(pCache->getQueuedArcs3D().empty());
        const Platform::SImageRGBA img3D = readBack();
        clear();
        pCache->addArc(400, 300, 40 * fScale, 10 * fScale, Color(1, 1, 1, 1), rCase.myStart2D, rCase.myEnd2D, nullptr, 0, false);
        pCache->commit();
        const Platform::SImageRGBA imgFlat = readBack();
        clear();
        int iCovered = 0;
        const int iDiffering = coverageDifference(img3D, imgFlat, &iCovered);
        EXPECT_GT(iCovered, 1000) << rCase.myWhat;
        EXPECT_LT(iDiffering, iCovered / 50) << rCase.myWhat << ": the edges only";
    }

    // The light: global ambient 0.2 plus the diffuse share of the centred
    // light at (0, 0, 900), which in the eye's space stands at
    // (0, 900 sin 65, 900 cos 65 - 218.75). At the ring's left middle
    // (-35, 0) the normal (0, 0, 1) takes 900 cos 65 / |L| of it.
    pCache->addArc3D(0, 0, 0, 40, 10, Color(1, 0, 0, 1), 0, 360, nullptr, 0, false, false, false);
    pCache->commit();
    const Platform::SImageRGBA imgRed = readBack();
    clear();
    const double dLy = 900.0 * std::sin(65.0 * M_PI / 180.0);
    const double dLz = 900.0 * std::cos(65.0 * M_PI / 180.0);
    const double dLit = 0.2 + dLz / std::sqrt(35.0 * 35.0 + dLy * dLy + dLz * dLz);
    const int iLeft = static_cast<int>(std::lround(400 - 35 * g_dArcsProjected));
    const uint32_t iPixel = imgRed.getPixel(iLeft, 300);
    EXPECT_NEAR(static_cast<double>(iPixel >> 24), 255.0 * dLit, 3.0) << std::hex << iPixel;
    EXPECT_EQ((iPixel >> 8) & 0xffffu, 0u) << "red only: " << std::hex << iPixel;
    // Nearer the light at its top than at its bottom.
    const int iTop = static_cast<int>(std::lround(300 - 35 * g_dArcsProjected));
    const int iBottom = static_cast<int>(std::lround(300 + 35 * g_dArcsProjected));
    EXPECT_GT(imgRed.getPixel(400, iTop) >> 24, (imgRed.getPixel(400, iBottom) >> 24) + 3);
    EXPECT_EQ(imgRed.getPixel(400, 300), 0u) << "its empty centre";
}

TEST_F(Arcs3DDrawTest, PlacedTurnedAndOrderedInTheStream)
{
    DrawingCache* pCache = makeArcWindow();
    // The bounds of what a frame covers.
    const auto fnBounds = [](const Platform::SImageRGBA& rImage, int& rLeft, int& rTop, int& rRight, int& rBottom) {
        rLeft = rImage.myWidth;
        rTop = rImage.myHeight;
        rRight = -1;
        rBottom = -1;
        for(int iY = 0; iY < rImage.myHeight; iY++)
            for(int iX = 0; iX < rImage.myWidth; iX++)
                if(covered(rImage, iX, iY))
                {
                    rLeft = std::min(rLeft, iX);
                    rTop = std::min(rTop, iY);
                    rRight = std::max(rRight, iX);
                    rBottom = std::max(rBottom, iY);
                }
    };
    int iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
    // Moved up in the scene (which leans back by 65 degrees) it shows
    // higher; with y negated, lower.
    pCache->addArc3D(0, 20, 0, 20, 5, Color(1, 1, 1, 1), 0, 360, nullptr, 0, false, false, false);
    pCache->commit();
    fnBounds(readBack(), iLeft, iTop, iRight, iBottom);
    clear();
    EXPECT_LT((iTop + iBottom) / 2, 300 - 15);
    pCache->addArc3D(0, 20, 0, 20, 5, Color(1, 1, 1, 1), 0, 360, nullptr, 0, false, true, false);
    pCache->commit();
    fnBounds(readBack(), iLeft, iTop, iRight, iBottom);
    clear();
    EXPECT_GT((iTop + iBottom) / 2, 300 + 15);

    // Untilted, it lies in the view's tilted ground plane: flattened.
    pCache->addArc3D(0, 0, 0, 40, 10, Color(1, 1, 1, 1), 0, 360, nullptr, 0, false, false, true);
    pCache->commit();
    fnBounds(readBack(), iLeft, iTop, iRight, iBottom);
    clear();
    EXPECT_GT(iRight - iLeft, 200);
    EXPECT_LT(iBottom - iTop, (iRight - iLeft) * 6 / 10);

    // Queued between two rectangles: over the first, under the second; the
    // plain path draws the same pixels.
    const auto fnScene = [&]() {
        pCache->addRectangle(250, 250, 60, 100, Color(0, 0, 1, 1), 0);
        pCache->addArc3D(0, 0, 0, 40, 10, Color(1, 1, 1, 1), 0, 360, nullptr, 0, false, false, false);
        pCache->addRectangle(490, 250, 60, 100, Color(0, 1, 0, 1), 0);
        pCache->commit();
    };
    fnScene();
    const Platform::SImageRGBA imgBatched = readBack();
    clear();
    pCache->setBatchingEnabled(false);
    fnScene();
    const Platform::SImageRGBA imgPlain = readBack();
    clear();
    pCache->setBatchingEnabled(true);
    const int iRing = static_cast<int>(std::lround(35 * g_dArcsProjected));
    const uint32_t iOverBlue = imgBatched.getPixel(400 - iRing, 300);
    EXPECT_GT(iOverBlue >> 24, 100u) << "the ring over the blue: " << std::hex << iOverBlue;
    EXPECT_NEAR(static_cast<int>((iOverBlue >> 8) & 0xffu), static_cast<int>(iOverBlue >> 24), 2) << std::hex << iOverBlue;
    EXPECT_TRUE(VeltoTest::pixelNear(imgBatched, 400 + iRing, 300, 0x00ff00ff)) << "the green over the ring";
    EXPECT_EQ(VeltoTest::countDifferingPixels(imgBatched, imgPlain), 0);
}

} // namespace
