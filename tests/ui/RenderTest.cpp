// Elements drawn through the plane and the drawing cache, read back from the
// headless frame: backs and borders at their computed places, the disabled
// opacity, a postponed element between its stage and the next, layers that
// are not shown; text queued with its colour, shadow and format; images the
// texture manager does not know.

#include "UITestSupport.h"

#include <GL/gl.h>

#include "App/PropertyRegistry.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/SCachedTextObject.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/ResourceManager.h"
#include "VeltoCore/ScreenDensity.h"

using namespace VeltoUI;
using VeltoTest::UITest;

TEST_F(UITest, BacksBordersAndStagesLandOnTheirPixels)
{
    // The window is sized 800 by 600, which the expected pixels assume. dimmed is disabled before
    // the frame is rendered.
    Window* pWindow = makeWindow("render.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("draw", true, nullptr, nullptr, VeltoCore::PropertyNone);
    element("dimmed")->setIsEnabled(false);
    Platform::SImageRGBA frame = VeltoTest::renderWindowFrame(pWindow);

    struct SPixel
    {
        int myX;
        int myY;
        uint32_t myColor;
        const char* myWhy;
    };
    // Worked from the border pixels: the left edge at 350 and the right edge at 449 make the panel
    // 100 wide, centred on x 400. The top border is at y 275.
    const SPixel acPixels[] = {
        { 400, 300, 0xff0000ff, "the panel's back at the window centre" },
        { 360, 281, 0xff0000ff, "inside the border" },
        { 350, 300, 0x00ff00ff, "its border on the left edge" },
        { 449, 300, 0x00ff00ff, "and on the right edge" },
        { 400, 275, 0x00ff00ff, "and at the top" },
        { 345, 300, 0x00000000, "nothing outside the box" },
        { 370, 300, 0x0000ffff, "a child drawn over its parent, 30 to the left" },
        { 100, 100, 0x85858585, "a disabled element at 0.52 of its opacity" },
        { 700, 500, 0x00ff00ff, "the next stage over the postponed element" },
        { 707, 500, 0x0000ffff, "the postponed element over one drawn after it in its stage" },
        { 716, 500, 0x0000ffff, "the postponed element itself" },
        { 100, 500, 0x00000000, "a layer that is not shown draws nothing" },
    };
    // Each pixel check carries its reason in the failure message.
    for(const SPixel& rPixel : acPixels)
        EXPECT_TRUE(VeltoTest::pixelNear(frame, rPixel.myX, rPixel.myY, rPixel.myColor)) << rPixel.myWhy;

    // Hidden at once, the panel is not drawn any more.
    plane()->hideUI("draw", true, 0.0f);
    frame = VeltoTest::renderWindowFrame(pWindow);
    // The window centre is black again once the panel is hidden.
    EXPECT_TRUE(VeltoTest::pixelNear(frame, 400, 300, 0x00000000));
}

TEST_F(UITest, ScaledParentsDrawTheirChildrenWhereTheHitTestsFindThem)
{
    Window* pWindow = makeWindow("render.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("scaledDraw", true, nullptr, nullptr, VeltoCore::PropertyNone);
    Platform::SImageRGBA frame = VeltoTest::renderWindowFrame(pWindow);
    struct SPoint
    {
        int myX;
        uint32_t myColor;
        const char* myHit;
    };
    // Worked: shrunkDeep's global rectangle starts at 455 and is 10 wide, so x 460 falls inside
    // it.
    const SPoint acPoints[] = {
        {460, 0x00ff00ff, "shrunkDeep"}, // scales of 0.5, 0.5 and 1 compound
        {445, 0x0000ffff, "shrunkKid"},
        {470, 0xff0000ff, "shrunk"},
        {305, 0xff0000ff, "shrunk"},
        {295, 0x00000000, nullptr},
    };
    UIElement* pTop = element("shrunk");
    for(const SPoint& rPoint : acPoints)
    {
        EXPECT_TRUE(VeltoTest::pixelNear(frame, rPoint.myX, 300, rPoint.myColor)) << rPoint.myX;
        // Adding 0.5 tests the centre of the pixel that was read.
        UIElement* pHit = pTop->getChildAtRecursive(static_cast<float>(rPoint.myX) + 0.5f, 300.5f, false, false);
        // At x 295 the point is left of shrunk, so there is no hit at all.
        EXPECT_EQ(pHit, rPoint.myHit ? element(rPoint.myHit) : nullptr) << rPoint.myX;
    }
    VeltoCore::TRect2D<float> rect;
    element("shrunkDeep")->getGlobalRectangle(rect);
    // The global rectangle already carries the compounded scales.
    EXPECT_FLOAT_EQ(rect.x, 455.0f);
    EXPECT_FLOAT_EQ(rect.width, 10.0f);
}

TEST_F(UITest, TextIsQueuedWithItsColourShadowAndFormat)
{
    Window* pWindow = makeWindow("render.xml");
    plane()->showUI("words", true, nullptr, nullptr, VeltoCore::PropertyNone);
    DrawingCache* pCache = pWindow->getDrawingCache();
    // The cache is emptied first, so only the texts from this render are queued.
    pCache->commit();
    element("texts")->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    const std::vector<SCachedTextObject*>& rTexts = pCache->getQueuedTextObjects();
    ASSERT_EQ(rTexts.size(), 3u) << "label, plain and number; a bar without a known image draws no title";

    const SCachedTextObject& rLabel = *rTexts[0];
    EXPECT_EQ(rLabel.myText, "Hello");
    EXPECT_FLOAT_EQ(rLabel.myX, 300.0f + 4.0f) << "the parent's place, the text offset";
    EXPECT_FLOAT_EQ(rLabel.myY, 350.0f);
    // The colour is compared as four floats: 0, 0, 1 and 1.
    EXPECT_EQ(rLabel.myColor, (VeltoCore::TColor<float, 1>(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(rLabel.myHasShadow);
    EXPECT_FLOAT_EQ(rLabel.myShadowColor.a, 0.5f);
    EXPECT_EQ(rLabel.myShadowOffset, VeltoCore::SVector2D(1.0f, 2.0f));

    const SCachedTextObject& rPlain = *rTexts[1];
    EXPECT_EQ(rPlain.myText, "[Hi]") << "put into its format";
    EXPECT_FALSE(rPlain.myHasShadow) << "a shadow colour of none";
    EXPECT_EQ(rPlain.myColor, (VeltoCore::TColor<float, 1>(0.0f, 0.0f, 0.0f, 1.0f))) << "black without a colour";
    EXPECT_EQ(rTexts[2]->myText, "4.5") << "numbers with one decimal";

    // Disabled, the text fades with the element.
    element("label")->setIsEnabled(false);
    pCache->commit();
    element("texts")->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    ASSERT_FALSE(pCache->getQueuedTextObjects().empty());
    // With full render opacity, a disabled text's alpha is exactly DisabledOpacityMult.
    EXPECT_FLOAT_EQ(pCache->getQueuedTextObjects()[0]->myColor.a, UIElement::DisabledOpacityMult);
    pCache->commit();
}

TEST_F(UITest, ShortenedTextKeepsTheOriginal)
{
    // The fixture fonts are loaded so text can be measured. The source is set back at the end of
    // the test.
    VeltoCore::ResourceManager* pResources = VeltoCore::ResourceManager::getInstance();
    ASSERT_TRUE(pResources->setCollectionSource(ResourceFonts, VELTO_FIXTURES_DIR "/fonts/ResourceFonts.xml", VeltoCore::FileSourceFullPath));
    {
        // The window is scoped so it is destroyed before the font source is reset.
        Window window(800, 600, false);
        window.finishPrelimInit(VeltoTest::uiFixtureCollection("render.xml"), "words");
        UIElement* pLabel = window.getUIPlane()->getElementByIdInternal("label", true, false);
        ASSERT_NE(pLabel, nullptr);
        // A shortening width of 60 is far narrower than the caption, which forces shortening.
        pLabel->setNumProp(PropertyTextShorteningWidth, 60.0f);
        const std::string strOriginal("A caption far too long for its box");
        // The text is passed from a copy, so the test can check that setText leaves the caller's
        // buffer alone.
        std::string strGiven(strOriginal);
        pLabel->setText(strGiven.c_str());
        std::string strShown(pLabel->getText());
        EXPECT_EQ(strGiven, strOriginal) << "the caller's text is not touched";
        EXPECT_LT(strShown.size(), strOriginal.size());
        ASSERT_GE(strShown.size(), 3u);
        EXPECT_EQ(strShown.substr(strShown.size() - 3), "...");
        // The shown text, without its "...", must be a prefix of the original.
        EXPECT_EQ(strOriginal.compare(0, strShown.size() - 3, strShown, 0, strShown.size() - 3), 0) << "the start of the original";
    }
    // The default font source is set back for the tests that follow.
    pResources->setCollectionSource(ResourceFonts, "ResourceFonts.xml", VeltoCore::FileSourceAppData);
}

TEST_F(UITest, UnknownImagesDrawNothingAndSizesFallBack)
{
    Window* pWindow = makeWindow("render.xml");
    plane()->showUI("words", true, nullptr, nullptr, VeltoCore::PropertyNone);
    plane()->showUI("unknownImages", true, nullptr, nullptr, VeltoCore::PropertyNone);
    DrawingCache* pCache = pWindow->getDrawingCache();
    pCache->commit();
    // The capture starts after the layers are shown, so it holds only what rendering logs.
    VeltoCore::Logger::Capture capture;
    element("scaled")->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    element("barred")->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    EXPECT_TRUE(pCache->isEmpty()) << "no texture to draw, no bar to draw";
    // Exactly one line is logged, naming the unknown texture; barred adds none.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("'noSuchTexture'"), std::string::npos);
    // A bar with no known image has a title bar height of 0.
    EXPECT_EQ(element("barred")->getTitleBarHeight(), 0);

    VeltoCore::SVector2D svSize;
    element("sized")->getAnimBoxSize(svSize);
    // The size falls back to 16 by 16, passed through upToScreen.
    EXPECT_EQ(svSize, VeltoCore::SVector2D(VeltoCore::upToScreen(16.0f), VeltoCore::upToScreen(16.0f)));
}
