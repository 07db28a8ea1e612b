/*
 * Checks the immediate drawing helpers of RenderUtils on the fixture's shared context. Each test
 * draws, reads the frame back through frame() and compares pixels as packed values: red in the top
 * byte, then green, blue and alpha in the low byte. Other checks look at the GL state a helper
 * leaves behind: blend mode, texturing, line width and smoothing. One counts how often
 * client-array pointers reach OpenGL. Edge cases covered include empty and one-point line lists,
 * gradients with zero or one stop, and cell sizes that give no grid.
 */
#include "RenderTestSupport.h"

#include "Rendering/RenderUtils.h"

#include "Basic/SVertexInfo.h"
#include "Rendering/IVertexColorGetter.h"

#include "VeltoCore/Logger.h"

#include <limits>

#include <gtest/gtest.h>

using namespace VeltoTest;
using VeltoUI::OpenGLStateCleaner;
using VeltoUI::RenderUtils;
using Color = VeltoCore::TColor<float, 1>;

class RenderUtilsTest : public RenderTest
{
};

TEST_F(RenderUtilsTest, FilledRectangleCoversItsPixelsInPremultipliedBytes)
{
    // Covers x 10 to 39 and y 20 to 59. Half-alpha red, premultiplied, gives 0.5 * 255 = 127.5,
    // stored as 0x7f in both the red and alpha bytes.
    RenderUtils::fillRectangle(10, 20, 30, 40, Color(1, 0, 0, 0.5f), true);
    Platform::SImageRGBA imgFrame = frame();
    for(auto [iX, iY] : { std::pair{ 10, 20 }, { 39, 20 }, { 10, 59 }, { 39, 59 } })
        EXPECT_TRUE(pixelIs(imgFrame, iX, iY, 0x7f00007f)) << iX << ", " << iY;
    // The pixel just past each edge must stay clear: left, right, above and below.
    for(auto [iX, iY] : { std::pair{ 9, 20 }, { 40, 20 }, { 10, 19 }, { 10, 60 } })
        EXPECT_TRUE(pixelIs(imgFrame, iX, iY, 0)) << iX << ", " << iY;

    unsigned char acBytes[4];
    RenderUtils::toPremultipliedBytes(Color(0.2f, 0.6f, 1.0f, 0.8f), acBytes);
    EXPECT_EQ(acBytes[0], 40);  // int(0.2 * 0.8 * 255) = int(40.8)
    EXPECT_EQ(acBytes[1], 122); // int(122.4)
    // Blue 1.0 * 0.8 * 255 and alpha 0.8 * 255 both truncate to 204.
    EXPECT_EQ(acBytes[2], 204);
    EXPECT_EQ(acBytes[3], 204);
}

TEST_F(RenderUtilsTest, CornerColoursRunAcrossTheRectangle)
{
    // The checks below expect red on the left and blue on the right, so the colour runs along x
    // across the 64-pixel width.
    Color acCorners[4] = { Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color(1, 0, 0, 1), Color(0, 0, 1, 1) };
    RenderUtils::fillRectangleCustomColors(0, 0, 64, 8, acCorners, true);
    Platform::SImageRGBA imgFrame = frame();
    uint32_t iLeft = imgFrame.getPixel(0, 4);
    uint32_t iRight = imgFrame.getPixel(63, 4);
    // Tolerance of 5 because pixel centres sit half a pixel in from the edge, so the end pixels
    // are not pure colours. Red is the top byte and blue is bits 8 to 15.
    EXPECT_GE(iLeft >> 24, 250u);
    EXPECT_LE((iLeft >> 8) & 0xff, 5u);
    EXPECT_LE(iRight >> 24, 5u);
    EXPECT_GE((iRight >> 8) & 0xff, 250u);
}

TEST_F(RenderUtilsTest, ClientArrayPointersReachOpenGLOnlyWhenTheyChange)
{
    // The counter is static and shared by all draws, so the test works with differences rather
    // than absolute values.
    long long iBefore = OpenGLStateCleaner::thePointerCallCount;
    RenderUtils::fillRectangle(0, 0, 4, 4, Color(1, 1, 1, 1), false);
    // Same pointer setup as the fill before it, so this fill adds no pointer calls. The two
    // counted are both from the first fill.
    RenderUtils::fillRectangle(8, 8, 4, 4, Color(1, 0, 1, 1), false);
    EXPECT_EQ(OpenGLStateCleaner::thePointerCallCount - iBefore, 2) << "one vertex and one colour pointer";

    std::vector<VeltoCore::SVector2D> aPoints = { { 0, 0 }, { 10, 10 } };
    // drawLines points the arrays elsewhere, so the next fill has to set both pointers again.
    RenderUtils::drawLines(&myWindow, aPoints, Color(1, 1, 1, 1), 2.0f, false);
    long long iAfterLines = OpenGLStateCleaner::thePointerCallCount;
    RenderUtils::fillRectangle(0, 0, 4, 4, Color(1, 1, 1, 1), false);
    EXPECT_EQ(OpenGLStateCleaner::thePointerCallCount - iAfterLines, 2);

    // drawVBO draws nothing and changes no state.
    long long iBeforeVBO = OpenGLStateCleaner::thePointerCallCount;
    RenderUtils::drawVBO(1, 0, 0, 0, 0, 0);
    EXPECT_EQ(OpenGLStateCleaner::thePointerCallCount, iBeforeVBO);
}

TEST_F(RenderUtilsTest, RenderRectangleFillsOrOutlines)
{
    // A line width of 0 fills the rectangle; the outline case below passes a width of 2.
    RenderUtils::renderRectangle(&myWindow, 4, 4, 20, 20, 0.0f, Color(1, 1, 1, 1), true);
    Platform::SImageRGBA imgFilled = frame();
    EXPECT_TRUE(pixelIs(imgFilled, 14, 14, 0xffffffff));

    glClear(GL_COLOR_BUFFER_BIT);
    // The half-pixel offset puts the outline on pixel centres, so its edges land on rows and
    // columns 4 and 24.
    RenderUtils::renderRectangle(&myWindow, 4.5f, 4.5f, 20, 20, 2.0f, Color(1, 1, 1, 1), true);
    GLfloat fWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &fWidth);
    // The requested line width is still set after the call.
    EXPECT_EQ(fWidth, 2.0f);
    Platform::SImageRGBA imgOutline = frame();
    EXPECT_NE(imgOutline.getPixel(14, 4), 0u) << "top edge";
    EXPECT_NE(imgOutline.getPixel(24, 14), 0u) << "right edge";
    EXPECT_NE(imgOutline.getPixel(14, 24), 0u) << "bottom edge";
    EXPECT_NE(imgOutline.getPixel(4, 14), 0u) << "left edge";
    EXPECT_TRUE(pixelIs(imgOutline, 14, 14, 0)) << "the inside stays empty";
    // The set state is undone: blend mode and texturing as before.
    EXPECT_EQ(myWindow.getBlendMode(), VeltoUI::BlendModeNormal);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(RenderUtilsTest, LineStripsSmoothOnlyDuringTheirDraw)
{
    std::vector<VeltoCore::SVector2D> aPoints = { { 2.5f, 10.5f }, { 60.5f, 10.5f } };
    // Endpoints at .5 run the line along pixel row 10. The mask 0x00ff0000 picks the green byte.
    RenderUtils::drawLines(&myWindow, aPoints, Color(0, 1, 0, 1), 1.0f, true);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_NE(imgFrame.getPixel(30, 10) & 0x00ff0000u, 0u);
    EXPECT_TRUE(pixelIs(imgFrame, 30, 20, 0));

    // One point: a strip of one vertex, nothing visible and no error; no
    // points: nothing at all.
    RenderUtils::drawLines(&myWindow, { { 5, 5 } }, Color(1, 1, 1, 1), 3.0f, false);
    RenderUtils::drawLines(&myWindow, {}, Color(1, 1, 1, 1), 3.0f, false);
    // Neither the single point nor the empty list may leave a GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderUtilsTest, CallerBuffersWithByteColours)
{
    // Four corners of an 8 x 8 square, drawn as a strip. Each vertex has opaque blue bytes, which
    // read back as 0x0000ffff.
    const float afVertices[] = { 8, 8, 16, 8, 8, 16, 16, 16 };
    const unsigned char acColors[] = { 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255 };
    // Both raw draws run between enabling and disabling the flat drawing state.
    VeltoUI::GraphicsUtils::enableFlatDrawingState(-1.0f);
    RenderUtils::drawBuffer(afVertices, 2, acColors, 4, GL_TRIANGLE_STRIP);
    EXPECT_TRUE(pixelIs(frame(), 8, 8, 0x0000ffff));
    // The same arrays from vertex 1 as one triangle (16, 8), (8, 16), (16, 16).
    glClear(GL_COLOR_BUFFER_BIT);
    RenderUtils::drawBufferInternal(afVertices, 2, nullptr, acColors, nullptr, 3, 1, GL_TRIANGLES, 0);
    VeltoUI::GraphicsUtils::disableFlatDrawingState(-1.0f);
    Platform::SImageRGBA imgFrame = frame();
    // (15, 15) lies in the triangle because x + y >= 24. (8, 8) is the corner the triangle leaves
    // out.
    EXPECT_TRUE(pixelIs(imgFrame, 15, 15, 0x0000ffff));
    EXPECT_TRUE(pixelIs(imgFrame, 8, 8, 0));
}

TEST_F(RenderUtilsTest, MaterialTakesTheDiffuseAlpha)
{
    // The checks show that ambient comes from the second colour, specular from the third, and
    // alpha in both from the first colour's 0.5.
    RenderUtils::setMaterial(Color(1, 0.5f, 0.25f, 0.5f), Color(0.1f, 0.2f, 0.3f, 1), Color(0.7f, 0.8f, 0.9f, 1), 8.0f);
    GLfloat afAmbient[4], afSpecular[4], fShininess = 0;
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, afAmbient);
    // Reading back from GL_BACK shows the material is set on back faces too.
    glGetMaterialfv(GL_BACK, GL_SPECULAR, afSpecular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &fShininess);
    EXPECT_FLOAT_EQ(afAmbient[2], 0.3f);
    EXPECT_FLOAT_EQ(afAmbient[3], 0.5f);
    EXPECT_FLOAT_EQ(afSpecular[0], 0.7f);
    EXPECT_FLOAT_EQ(afSpecular[3], 0.5f);
    EXPECT_FLOAT_EQ(fShininess, 8.0f);
}

class RenderUtilsWideTest : public RenderTest
{
protected:
    // 128 x 16 leaves room right of a 100-wide rectangle to check that nothing spills past it.
    RenderUtilsWideTest() : RenderTest(128, 16) {}
};

TEST_F(RenderUtilsWideTest, GradientBandsExtendTheOuterStops)
{
    VeltoCore::SGradient gradient;
    gradient.setColorStop(0.25f, 1, 0, 0);
    gradient.setColorStop(0.75f, 0, 0, 1);
    // Stops at 0.25 and 0.75 over 100 pixels: x 0 to 24 solid red, a ramp from 25 to 74, solid
    // blue from 75. At x 50 red and blue are each about half, 127 give or take 4.
    RenderUtils::renderGradientRectangle(0, 0, 100, 16, gradient);
    Platform::SImageRGBA imgFrame = frame();
    // 25 red to red, 50 red to blue, 25 blue to blue.
    EXPECT_TRUE(pixelIs(imgFrame, 0, 8, 0xff0000ff));
    EXPECT_TRUE(pixelIs(imgFrame, 24, 8, 0xff0000ff));
    EXPECT_TRUE(pixelIs(imgFrame, 75, 8, 0x0000ffff));
    EXPECT_TRUE(pixelIs(imgFrame, 99, 8, 0x0000ffff));
    EXPECT_TRUE(pixelIs(imgFrame, 100, 8, 0));
    uint32_t iMiddle = imgFrame.getPixel(50, 8);
    EXPECT_NEAR(static_cast<int>(iMiddle >> 24), 127, 4);
    EXPECT_NEAR(static_cast<int>((iMiddle >> 8) & 0xff), 127, 4);

    // One stop fills; no stop draws nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoCore::SGradient single;
    single.setColorStop(0.5f, 0, 1, 0);
    RenderUtils::renderGradientRectangle(0, 0, 10, 16, single);
    // A single stop fills with its colour; an empty gradient draws nothing, which (25, 8)
    // confirms.
    RenderUtils::renderGradientRectangle(20, 0, 10, 16, VeltoCore::SGradient());
    Platform::SImageRGBA imgSingle = frame();
    EXPECT_TRUE(pixelIs(imgSingle, 5, 8, 0x00ff00ff));
    EXPECT_TRUE(pixelIs(imgSingle, 25, 8, 0));
}

TEST_F(RenderUtilsTest, EllipseOutlineThroughItsExtremes)
{
    RenderUtils::drawEllipse(&myWindow, 32.5f, 32.5f, 20, 10, Color(1, 1, 1, 1), 2.0f, true);
    Platform::SImageRGBA imgFrame = frame();
    // Wide lines leave gaps at the strip's joins: the checks stay off them.
    EXPECT_NE(imgFrame.getPixel(52, 33), 0u);
    EXPECT_NE(imgFrame.getPixel(12, 32), 0u);
    EXPECT_NE(imgFrame.getPixel(32, 42), 0u);
    EXPECT_NE(imgFrame.getPixel(32, 22), 0u);
    EXPECT_TRUE(pixelIs(imgFrame, 32, 32, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 32, 50, 0));
    EXPECT_EQ(myWindow.getBlendMode(), VeltoUI::BlendModeNormal);
}

namespace
{
// Red on the left half, blue on the right; records every question.
class RecordingColorGetter : public VeltoUI::IVertexColorGetter
{
public:
    // Records every (u, v) asked in order. The colour depends only on u.
    void getVertexColor(float fU, float fV, Color& rColorOut) override
    {
        myAsked.emplace_back(fU, fV);
        rColorOut = fU < 0.5f ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
    }
    std::vector<std::pair<float, float>> myAsked;
};
} // namespace

TEST_F(RenderUtilsWideTest, SubdividedRectangleAsksEveryCellCorner)
{
    RecordingColorGetter getter;
    // 100 x 50 with cells of 30: 3 x 1 cells of 33.33 x 50, 12 questions.
    RenderUtils::renderSubdividedRectangle(0, 0, 100, 50, 0.5f, &getter, 30.0f);
    ASSERT_EQ(getter.myAsked.size(), 12u);
    EXPECT_FLOAT_EQ(getter.myAsked[0].first, 0.0f);
    EXPECT_NEAR(getter.myAsked[1].first, 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(getter.myAsked[2].second, 1.0f);
    EXPECT_FLOAT_EQ(getter.myAsked[3].first, 0.0f);
    EXPECT_FLOAT_EQ(getter.myAsked[3].second, 1.0f);
    // The alpha argument replaces the getter's: premultiplied half red.
    Platform::SImageRGBA imgFrame = frame();
    // Only 16 rows are shown, so these pixels fall inside the top cells: half red at the left,
    // half blue at the right. x 101 lies past the rectangle.
    EXPECT_TRUE(pixelIs(imgFrame, 2, 8, 0x7f00007f));
    EXPECT_TRUE(pixelIs(imgFrame, 97, 8, 0x00007f7f));
    EXPECT_TRUE(pixelIs(imgFrame, 101, 8, 0));

    // Cells of size 0, NaN, or larger than the rectangle: nothing at all.
    getter.myAsked.clear();
    glClear(GL_COLOR_BUFFER_BIT);
    // The 17 case still gives 5 columns (100 / 17), but 16 / 17 gives no rows, so nothing is
    // drawn.
    for(float fCell : { 0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN(), 120.0f, 17.0f })
        RenderUtils::renderSubdividedRectangle(0, 0, 100, 16, 1.0f, &getter, fCell);
    EXPECT_TRUE(getter.myAsked.empty());
    EXPECT_TRUE(pixelIs(frame(), 50, 8, 0));
    // A grid too large to allocate is refused with a log line.
    VeltoCore::Logger::Capture capture;
    // Cells of 0.5 over 100000 pixels make 200000 per side, 4e10 cells in all. The call is refused
    // before any corner is asked.
    RenderUtils::renderSubdividedRectangle(0, 0, 100000, 100000, 1.0f, &getter, 0.5f);
    EXPECT_TRUE(getter.myAsked.empty());
    EXPECT_TRUE(capture.contains("too many"));
}

TEST_F(RenderUtilsTest, CustomTrianglesWithTheirOwnColours)
{
    VeltoUI::SVertexInfo aTriangle[3];
    const float afPositions[3][2] = { { 4, 4 }, { 40, 4 }, { 4, 40 } };
    for(int i = 0; i < 3; i++)
    {
        aTriangle[i].x = afPositions[i][0];
        aTriangle[i].y = afPositions[i][1];
        // Corners at (4, 4), (40, 4) and (4, 40). The point (38, 38) lies beyond the hypotenuse,
        // since 76 > 44.
        aTriangle[i].setPremultipliedColor(0, 1, 0, 1);
    }
    RenderUtils::renderCustomObject2D(&myWindow, aTriangle, 3, true);
    // The helper puts the window's blend mode back when it is done.
    EXPECT_EQ(myWindow.getBlendMode(), VeltoUI::BlendModeNormal);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(pixelIs(imgFrame, 6, 6, 0x00ff00ff));
    EXPECT_TRUE(pixelIs(imgFrame, 38, 38, 0));
}
