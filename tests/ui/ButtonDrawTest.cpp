// A button draws its body once, however many of its extra images (hover,
// pushed) it draws over it; an image without a texture draws nothing.

#include "InputTestSupport.h"

#include <GL/gl.h>

#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "StandardUI/UIButtonElement.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/PropertyMapper.h"

using namespace VeltoUI;
using namespace VeltoTest;

TEST_F(InputTest, AHoveredPushedButtonDrawsItsBodyOnce)
{
    ActionWindow* pWindow = makeWindow<ActionWindow>("input.xml");
    pWindow->onWindowSizeChanged(800, 600);
    plane()->showUI("drawing", true, nullptr, nullptr, VeltoCore::PropertyNone);
    auto* pButton = static_cast<UIButtonElement*>(element("drawnButton"));
    pButton->setIsPushed(true, true);
    auto vecTouches = touchAt(300, 300);
    pWindow->onCursorGlide(vecTouches);
    Application::getInstance()->setClockValue(ClockUi, Application::getInstance()->getClockValue(ClockUi) + 30);
    ASSERT_FLOAT_EQ(pButton->getHoverValue(), 1.0f);
    ASSERT_FLOAT_EQ(pButton->getPushValue(), 1.0f);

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
