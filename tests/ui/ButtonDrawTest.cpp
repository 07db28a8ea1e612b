// A button draws its body once, however many of its extra images (hover,
// pushed) it draws over it; the hover image fades with the hover value and
// the opacity; an image without a texture draws nothing; pushing waits while
// a drag runs.

#include "InputTestSupport.h"

#include <GL/gl.h>

#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "App/DragDropManager.h"
#include "StandardUI/UIButtonElement.h"
#include "rendering/TextureFixture.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// Moves the UI clock on by the given ticks, so hover and push animations advance without real time
// passing; the ticks are added to whatever value the clock holds now.
void advanceUiClock(long long iTicks)
{
    Application::getInstance()->setClockValue(ClockUi, Application::getInstance()->getClockValue(ClockUi) + iTicks);
}
} // namespace

// With the button pushed and the cursor over it, hover and push both sit at 1, so its hover and
// pushed images draw together; the pixel inside the button must then equal the pixel of the plain
// element with the same back at (500, 300).
TEST_F(InputTest, AHoveredPushedButtonDrawsItsBodyOnce)
{
    ActionWindow* pWindow = makeWindow<ActionWindow>("input.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("drawing", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pButton = static_cast<UIButtonElement*>(element("drawnButton"));
    // A true second argument sets the push value at once, as the 1.0 asserted below shows; a false
    // one lets it animate over the UI clock, as the drag test relies on.
    pButton->setIsPushed(true, true);
    auto vecTouches = touchAt(300, 300);
    pWindow->onCursorGlide(vecTouches);
    // Thirty ticks are enough for the hover value to reach 1.
    Application::getInstance()->setClockValue(ClockUi, Application::getInstance()->getClockValue(ClockUi) + 30);
    ASSERT_FLOAT_EQ(pButton->getHoverValue(), 1.0f);
    ASSERT_FLOAT_EQ(pButton->getPushValue(), 1.0f);

    // The frame is cleared and the orthographic transform set here, before render() is called
    // directly rather than through renderWindowFrame.
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsUtils::transformForGlOrtho(800, 600);
    OpenGLStateCleaner::invalidate();
    pWindow->setBlendMode(BlendModeNormal);
    pWindow->render();
    Platform::SImageRGBA imgFrame;
    ASSERT_TRUE(readFrame(imgFrame));
    uint32_t iButtonPixel = imgFrame.getPixel(300, 300);
    EXPECT_NE(iButtonPixel, 0u) << "the body is drawn";
    EXPECT_EQ(iButtonPixel, imgFrame.getPixel(500, 300)) << "as a plain element with the same back draws it";
}

// The image names no texture; over two frames the spot stays empty and exactly one line is
// captured, naming both the element and the image, so the report is not repeated each frame.
TEST_F(InputTest, AButtonImageWithoutATextureDrawsNothingAndIsReportedOnce)
{
    ActionWindow* pWindow = makeWindow<ActionWindow>("input.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("ghostDrawing", true, nullptr, nullptr, VeltoCore::PropertyNone);
    VeltoCore::Logger::Capture capture;
    for(int iFrame = 0; iFrame < 2; iFrame++)
    {
        Platform::SImageRGBA imgFrame = renderWindowFrame(pWindow);
        EXPECT_TRUE(pixelNear(imgFrame, 400, 400, 0x00000000)) << "frame " << iFrame;
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("ghostImageButton"), std::string::npos);
    EXPECT_NE(capture.lines()[0].find("noSuchImage"), std::string::npos);
}

TEST_F(InputTest, AHoverImageDrawsAtTheHoverValueTimesTheOpacity)
{
    // An opaque white 40 x 40 image is registered as "hoverTex" before the window is sized and the
    // layer shown.
    TextureFolder images;
    images.writeImage("hoverTex.png", 40, 40, 0xffffffff);
    ActionWindow* pWindow = makeWindow<ActionWindow>("input.xml");
    pWindow->getTextureManager()->initAnimation("hoverTex", "hoverTex", false, BlendModeNormal, false, nullptr, images.path().c_str());
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("hoverDrawing", true, nullptr, nullptr, VeltoCore::PropertyNone);
    // The cast fails, and the assertion stops the test, unless the element is a HoverProbeButton,
    // whose hover value can be set directly.
    auto* pButton = dynamic_cast<HoverProbeButton*>(element("hoverButton"));
    ASSERT_NE(pButton, nullptr);
    struct SCase
    {
        float myHover;
        uint32_t myPixel;
    };
    // Premultiplied white over black: every channel is the opacity drawn.
    const SCase aCases[] = {
        {0.5f, 0x40404040}, // 0.5 x the parent's 0.5
        {1.0f, 0x80808080},
        {0.0f, 0x00000000},
    };
    // Worked numbers: hover 0.5 under the parent's opacity 0.5 gives 0.25 x 255 = 63.75, about
    // 0x40; hover 1 gives 127.5, about 0x80.
    for(const SCase& rCase : aCases)
    {
        pButton->setHoverValue(rCase.myHover);
        Platform::SImageRGBA imgFrame = renderWindowFrame(pWindow);
        EXPECT_TRUE(pixelNear(imgFrame, 400, 200, rCase.myPixel)) << "hover " << rCase.myHover;
    }
}

TEST_F(InputTest, APushWaitsWhileADragRunsButAReleaseAnimates)
{
    ActionWindow* pWindow = makeWindow<ActionWindow>("input.xml");
    plane()->showUI("drawing", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pButton = static_cast<UIButtonElement*>(element("drawnButton"));
    DragDropManager* pDrags = pWindow->getDragDropManager();
    // A drag of the plain element runs through the first two groups of checks.
    pDrags->beginDrag(element("drawnPlain"));
    ASSERT_TRUE(pDrags->isDragging());

    // An animated push during the drag leaves the value at 0, after 4 ticks and after 34.
    pButton->setIsPushed(true, false);
    advanceUiClock(4);
    EXPECT_FLOAT_EQ(pButton->getPushValue(), 0.0f) << "no push animation during a drag";
    advanceUiClock(30);
    EXPECT_FLOAT_EQ(pButton->getPushValue(), 0.0f);

    // An immediate push sets 1; the animated release then lies strictly between 0 and 1 after 4
    // ticks and reaches 0 after 30 more.
    pButton->setIsPushed(true, true);
    pButton->setIsPushed(false, false);
    advanceUiClock(4);
    EXPECT_GT(pButton->getPushValue(), 0.0f);
    EXPECT_LT(pButton->getPushValue(), 1.0f) << "a release animates during a drag";
    advanceUiClock(30);
    EXPECT_FLOAT_EQ(pButton->getPushValue(), 0.0f);

    // Once the drag is cancelled, the same animated push moves the value above 0 within 4 ticks.
    pDrags->cancelDragFor(element("drawnPlain"));
    pButton->setIsPushed(true, false);
    advanceUiClock(4);
    EXPECT_GT(pButton->getPushValue(), 0.0f) << "without a drag the push animates";
}
