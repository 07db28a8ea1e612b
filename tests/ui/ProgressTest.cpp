// Display-only value controls: the progress bar's fill and text, the round
// progress pie and its reveal, and the solid-colour rectangle.

#include "UITestSupport.h"

#include <string>

#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "Rendering/RenderUtils.h"
#include "StandardUI/UIProgressElement.h"
#include "StandardUI/UIRoundProgressElement.h"
#include "StandardUI/UISolidColorElement.h"
#include "VeltoCore/Logger.h"
#include "rendering/TextureFixture.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
// These are the colours the test images are filled with and that pixels are checked against. Black
// is the cleared frame.
constexpr uint32_t g_iFill = 0x00ff00ff;
constexpr uint32_t g_iTrack = 0x808080ff;
constexpr uint32_t g_iPie = 0xff0000ff;
constexpr uint32_t g_iBlack = 0x00000000;

// Gives every test a window built from values.xml, five one-colour images registered with its
// texture manager, an 800 by 600 size and a UI clock at 2000.
class ProgressTest : public UITest
{
protected:
    // The window is made before addImage is called, because addImage registers through myWindow's
    // texture manager.
    void SetUp() override
    {
        UITest::SetUp();
        myWindow = makeWindow("values.xml");
        // Bars measure their images by the real content size their
        // definitions give.
        addImage("fillImg", 100, 20, g_iFill);
        addImage("trackImg", 100, 20, g_iTrack);
        addImage("fillTall", 20, 100, g_iFill);
        addImage("trackTall", 20, 100, g_iTrack);
        addImage("pieImg", 100, 100, g_iPie);
        // The pixel positions the tests expect assume this 800 by 600 size.
        myWindow->onWindowSizeChanged(800, 600);
        // The clock starts at 2000, and later steps are taken relative to myTick.
        setClock(2000);
    }
    // Writes a one-colour PNG into the folder, then registers it under the same name. The
    // definition passed along carries its width and height as the real content size.
    void addImage(const char* pcsName, int iWidth, int iHeight, uint32_t iColour)
    {
        myImages.writeImage(std::string(pcsName) + ".png", iWidth, iHeight, iColour);
        VeltoCore::TResourceItem<int, int> definition;
        definition.setNumProp(PropertyRealContentWidth, static_cast<float>(iWidth));
        definition.setNumProp(PropertyRealContentHeight, static_cast<float>(iHeight));
        myWindow->getTextureManager()->initAnimation(pcsName, pcsName, false, BlendModeNormal, false, &definition, myImages.path().c_str());
    }
    void show(const char* pcsLayer) { plane()->showUI(pcsLayer, true, nullptr, nullptr, VeltoCore::PropertyNone); }
    // myTick is kept equal to the UI clock, so callers can step forward by setClock(myTick + n).
    void setClock(long long iTick)
    {
        myTick = iTick;
        Application::getInstance()->setClockValue(ClockUi, iTick);
    }

    // Holds the written images; its path is where the texture manager loads them from.
    TextureFolder myImages;
    Window* myWindow = nullptr;
    long long myTick = 0;
};

TEST_F(ProgressTest, TheBarFillsFromItsSideInProportion)
{
    show("bars");
    show("barsTop");
    auto* pBar = dynamic_cast<UIProgressElement*>(element("bar"));
    auto* pTop = dynamic_cast<UIProgressElement*>(element("barTop"));
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pTop, nullptr);
    // barTop's definition makes it fill from the top.
    EXPECT_EQ(pTop->getBarStyle(), ProgressBarFromTop);
    // "bar" spans x 350 to 450 at y 300; "barTop" y 250 to 350 at x 400,
    // shown on its own.
    struct SCase
    {
        const char* myWhat;
        UIProgressElement* myBar;
        float myProgress;
        bool myIsInverted;
        int myX, myY;
        uint32_t myColour;
    };
    // Worked through for bar, which spans 350 to 450: at 0.5 the fill reaches 400, so x 375 is
    // filled and x 425 is not. 1.5 is clamped to full, and -1 is clamped to empty. Inverted 0.25
    // fills up to 425, so x 420 is filled and x 440 is not. barTop spans 250 to 350, so 0.5 fills
    // down to y 300.
    const SCase acCases[] = {
        {"half: the left half is filled", pBar, 0.5f, false, 375, 300, g_iFill},
        {"half: the right half is not", pBar, 0.5f, false, 425, 300, g_iTrack},
        {"1.5 fills it all", pBar, 1.5f, false, 445, 300, g_iFill},
        {"-1 leaves it empty", pBar, -1.0f, false, 355, 300, g_iTrack},
        {"inverted 0.25 fills three quarters", pBar, 0.25f, true, 420, 300, g_iFill},
        {"inverted 0.25 leaves the last quarter", pBar, 0.25f, true, 440, 300, g_iTrack},
        {"from the top: the upper half", pTop, 0.5f, false, 400, 270, g_iFill},
        {"from the top: not the lower half", pTop, 0.5f, false, 400, 330, g_iTrack},
    };
    for(const SCase& rCase : acCases)
    {
        SCOPED_TRACE(rCase.myWhat);
        // Both bars and the inversion are reset every time, so an earlier case leaves nothing
        // behind.
        pBar->setProgress(0.0f);
        pTop->setProgress(0.0f);
        pBar->setIsInverted(false);
        rCase.myBar->setProgress(rCase.myProgress);
        rCase.myBar->setIsInverted(rCase.myIsInverted);
        // The two bars cross at (400, 300), so only the bar under test is shown. A duration of 0
        // hides the other one at once.
        if(rCase.myBar == pBar)
        {
            plane()->hideUI("barsTop", true, 0.0f);
            show("bars");
        }
        else
        {
            plane()->hideUI("bars", true, 0.0f);
            show("barsTop");
        }
        Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
        // pixelNear allows small colour differences.
        EXPECT_TRUE(pixelNear(imgFrame, rCase.myX, rCase.myY, rCase.myColour));
    }

    // A range of width 0 shows an empty bar.
    pBar->setMinProgress(2.0f);
    pBar->setMaxProgress(2.0f);
    pBar->setProgress(2.0f);
    EXPECT_FLOAT_EQ(pBar->getFillFraction(), 0.0f);
}

TEST_F(ProgressTest, TheBarTextPrintsTheProgressOnlyThroughTheGuard)
{
    show("mapping");
    auto* pBar = dynamic_cast<UIProgressElement*>(element("barText"));
    ASSERT_NE(pBar, nullptr);
    // barOdd's direction is not one the bar knows, so it falls back to filling from the left.
    EXPECT_EQ(dynamic_cast<UIProgressElement*>(element("barOdd"))->getBarStyle(), ProgressBarFromLeft) << "an unknown direction";
    struct SCase
    {
        const char* myFormat;
        float myProgress;
        const char* myText;
        bool myIsRefused;
    };
    // The progress goes through the format as an integer or a float: 0.45 with %d gives "0%". %s,
    // two conversions, and an over-long width are refused. For those the format text is shown
    // unchanged and one warning is logged.
    const SCase acCases[] = {
        {"%d%%", 45.0f, "45%", false},
        {"%d%%", 0.45f, "0%", false},
        {"%.2f", 0.45f, "0.45", false},
        {"%.1f dB", 3.0f, "3.0 dB", false},
        {"%s", 1.0f, "%s", true},
        {"%d of %d", 1.0f, "%d of %d", true},
        {"%1234d", 1.0f, "%1234d", true},
    };
    for(const SCase& rCase : acCases)
    {
        SCOPED_TRACE(rCase.myFormat);
        pBar->setStringProp(PropertyText, rCase.myFormat);
        pBar->setProgress(rCase.myProgress);
        VeltoCore::Logger::Capture capture;
        std::string strText;
        // The text is fetched twice. The expected single warning shows that a refused format is
        // reported once for the two calls, not once per call.
        pBar->getProgressText(strText);
        pBar->getProgressText(strText);
        EXPECT_EQ(strText, rCase.myText);
        EXPECT_EQ(capture.linesAtLeast(VeltoCore::LogLevelWarning).size(), rCase.myIsRefused ? 1u : 0u);
    }

    // Cut at 63 bytes, never inside a character: 62 letters and then a
    // two-byte one.
    std::string strLong(62, 'a');
    // The two-byte character would take the text from 62 to 64 bytes, past the 63-byte cut. It is
    // dropped whole, and the %d after it never comes in.
    strLong += "\xC3\xA9%d";
    pBar->setStringProp(PropertyText, strLong.c_str());
    std::string strText;
    pBar->getProgressText(strText);
    EXPECT_EQ(strText, std::string(62, 'a'));
    pBar->setStringProp(PropertyText, (std::string(70, 'b') + "%d").c_str());
    pBar->getProgressText(strText);
    // Seventy letters are cut to 63, so the %d is never reached.
    EXPECT_EQ(strText, std::string(63, 'b'));
}

TEST_F(ProgressTest, TheRoundProgressRevealsItsPie)
{
    show("pies");
    auto* pPie = dynamic_cast<UIRoundProgressElement*>(element("pie"));
    ASSERT_NE(pPie, nullptr);
    // The pie is 100 wide at (400, 300): half of it, from the top over the
    // right to the bottom.
    Platform::SImageRGBA imgFrame = renderWindowFrame(myWindow);
    // Before any setProgress, the right side of the pie is still black.
    EXPECT_TRUE(pixelNear(imgFrame, 430, 300, g_iBlack)) << "nothing before setProgress";

    // 0.5 is applied at once, without animation.
    pPie->setProgress(0.5f, false, 0.0f, false, 0.0f);
    imgFrame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 430, 300, g_iPie)) << "half a pie at once";
    // The left half, x 370, stays black.
    EXPECT_TRUE(pixelNear(imgFrame, 370, 300, g_iBlack));

    // Animated: 0.35 s, 20 whole ticks.
    pPie->setProgress(0.5f, true, 0.0f, false, 0.0f);
    EXPECT_FLOAT_EQ(pPie->getRevealValue(), 0.0f);
    setClock(myTick + 10);
    const float fHalfway = pPie->getRevealValue();
    // 10 of the 20 ticks gives a reveal of 0.5.
    EXPECT_NEAR(fHalfway, 0.5f, 1e-5f);
    // Another 10 ticks makes 20, so the reveal completes.
    setClock(myTick + 10);
    EXPECT_FLOAT_EQ(pPie->getRevealValue(), 1.0f);
    EXPECT_FALSE(pPie->getIsRevealAnimating());

    // From where it stands: the rest of the way takes the rest of the time.
    pPie->setProgress(0.5f, true, 0.0f, false, 0.0f);
    setClock(myTick + 10);
    // Stopping freezes the reveal where it stands, halfway.
    pPie->stopCurrProgAnim();
    EXPECT_NEAR(pPie->getRevealValue(), fHalfway, 1e-5f);
    // The fourth argument true continues from the frozen value. The remaining half takes 10 ticks.
    pPie->setProgress(0.5f, true, 0.0f, true, 0.0f);
    int iTicks = 0;
    // The loop is capped at 100 ticks, so an animation that never ends fails the test instead of
    // hanging it.
    while(pPie->getIsRevealAnimating() && iTicks < 100)
    {
        setClock(myTick + 1);
        iTicks++;
    }
    EXPECT_EQ(iTicks, 10) << "half the duration";
    EXPECT_FLOAT_EQ(pPie->getRevealValue(), 1.0f);

    // Equal minimum and maximum: no pie.
    pPie->setMinProgress(1.0f);
    pPie->setMaxProgress(1.0f);
    pPie->setProgress(1.0f, false, 0.0f, false, 0.0f);
    imgFrame = renderWindowFrame(myWindow);
    EXPECT_TRUE(pixelNear(imgFrame, 430, 300, g_iBlack));
}

TEST_F(ProgressTest, ASolidColourFillsItsBoxAtItsOpacity)
{
    show("swatches");
    auto* pSwatch = dynamic_cast<UISolidColorElement*>(element("swatch"));
    ASSERT_NE(pSwatch, nullptr);
    // The swatch is rendered directly into the drawing cache rather than through
    // renderWindowFrame.
    DrawingCache* pCache = myWindow->getDrawingCache();
    // Red at alpha 0.5 over black, drawn at opacity 1 and 0.5: the alpha
    // the rectangle gets is 0.5 and then 0.25.
    for(float fOpacity : {1.0f, 0.5f})
    {
        SCOPED_TRACE(fOpacity);
        // Each pass clears the frame, sets an 800 by 600 ortho projection, drops the cached GL
        // state, sets the blend mode, renders, and commits before the pixel is read.
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicsUtils::transformForGlOrtho(800, 600);
        OpenGLStateCleaner::invalidate();
        myWindow->setBlendMode(BlendModeNormal);
        pSwatch->render(VeltoCore::SVector2D(400.0f, 300.0f), fOpacity, 1.0f);
        pCache->commit();
        Platform::SImageRGBA imgFrame;
        ASSERT_TRUE(readFrame(imgFrame));
        // (370, 280) lies inside the swatch and outside its child.
        const uint32_t iPixel = imgFrame.getPixel(370, 280);
        // Worked: 255 × 0.5 × 1 = 127.5, truncated to 127. At opacity 0.5 it is 63.75, truncated
        // to 63. A difference of 2 is allowed.
        EXPECT_NEAR(static_cast<int>(iPixel >> 24), static_cast<int>(255.0f * 0.5f * fOpacity), 2) << std::hex << iPixel;
        EXPECT_EQ((iPixel >> 8) & 0xffff, 0u) << std::hex << iPixel;
        // The shift binds tighter than the mask, so this reads bits 8 to 15 of the pixel at x 480.
        EXPECT_NE(imgFrame.getPixel(480, 300) >> 8 & 0xff, 0u) << "the child is drawn";
    }

    // Wholly outside the scissor rectangle: no rectangle of its own, but its
    // child (reaching beyond it, x 470 to 490) still draws.
    pCache->commit();
    pSwatch->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    // Two rectangles are queued: the swatch's own and its child's.
    EXPECT_EQ(pCache->getQueuedRectangleCount(), 2);
    pCache->commit();
    // The scissor covers x 460 to 500 and y 250 to 350, and the swatch lies wholly outside it.
    RenderUtils::beginScissorRectangle(460.0f, 250.0f, 40.0f, 100.0f, pCache);
    pSwatch->render(VeltoCore::SVector2D(400.0f, 300.0f), 1.0f, 1.0f);
    EXPECT_EQ(pCache->getQueuedRectangleCount(), 1) << "only the child's";
    // The scissor is ended before the commit so it does not reach later drawing.
    RenderUtils::endScissorRectangle(pCache);
    pCache->commit();
}

} // namespace
