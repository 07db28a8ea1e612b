/*
 * Exercises GraphicsUtils' OpenGL helpers on the context RenderTest provides: the orthographic and
 * perspective matrices, the flat-drawing state switch and its line-width handling, and texture
 * creation, sampling and deletion. It also covers XOR drawing, both direct and through a
 * DrawingCache, and drawImage's placement, rotation, colour, opacity, blend mode and texture
 * coordinates. The small helpers read state back from OpenGL itself, so each expectation checks
 * what reached the driver. Textures a test makes are deleted before it ends.
 */
#include "RenderTestSupport.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"

#include <gtest/gtest.h>

using namespace VeltoTest;
using VeltoUI::GraphicsUtils;

class GraphicsUtilsTest : public RenderTest
{
};

namespace
{
float glFloat(GLenum eName)
{
    GLfloat fValue = 0.0f;
    glGetFloatv(eName, &fValue);
    return fValue;
}

// Reads from whatever texture is bound to GL_TEXTURE_2D, so it checks the texture the last call
// left bound.
GLint textureParameter(GLenum eName)
{
    GLint iValue = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, eName, &iValue);
    return iValue;
}

GLint boundTexture()
{
    GLint iName = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &iName);
    return iName;
}
} // namespace

TEST_F(GraphicsUtilsTest, OrthoTransformPutsInterfacePointsYDown)
{
    glMatrixMode(GL_MODELVIEW);
    GraphicsUtils::transformForGlOrtho(800, 600);
    GLfloat afMatrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, afMatrix);
    // Column-major: x' = m0 x + m4 y + m12, y' = m1 x + m5 y + m13.
    EXPECT_FLOAT_EQ(afMatrix[0] * 10 + afMatrix[4] * 20 + afMatrix[12], 10.0f);
    // (10, 20) maps to (10, 580) = (10, 600 − 20), so an interface y counts down from the top of
    // the 600-high view.
    EXPECT_FLOAT_EQ(afMatrix[1] * 10 + afMatrix[5] * 20 + afMatrix[13], 580.0f);
}

TEST_F(GraphicsUtilsTest, PerspectiveFrustumFromFieldOfView)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Here tan(90° / 2) × near = 1 gives top and bottom of ±1, and aspect 1.5 widens left and
    // right to ±1.5. So m0 = 2n / (r − l) = 2 / 3 and m5 = 2n / (t − b) = 1.
    GraphicsUtils::perspectiveGl(90.0f, 1.5f, 1.0f, 100.0f);
    GLfloat afMatrix[16];
    glGetFloatv(GL_PROJECTION_MATRIX, afMatrix);
    glMatrixMode(GL_MODELVIEW);
    // glFrustum (-1.5, 1.5, -1, 1, 1, 100).
    EXPECT_NEAR(afMatrix[0], 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(afMatrix[5], 1.0, 1e-6);
    EXPECT_NEAR(afMatrix[8], 0.0, 1e-6);
    EXPECT_NEAR(afMatrix[9], 0.0, 1e-6);
    // With n = 1 and f = 100, −(f + n) / (f − n) = −101 / 99 and −2fn / (f − n) = −200 / 99. m8
    // and m9 are 0 because the frustum is symmetric.
    EXPECT_NEAR(afMatrix[10], -101.0 / 99.0, 1e-6);
    EXPECT_NEAR(afMatrix[11], -1.0, 1e-6);
    EXPECT_NEAR(afMatrix[14], -200.0 / 99.0, 1e-5);
}

TEST_F(GraphicsUtilsTest, FlatDrawingStateLineWidthAndSmoothing)
{
    // Flat drawing turns off 2D texturing and the texture coordinate array, and a width of 2
    // leaves line smoothing off. The disable call turns texturing back on.
    GraphicsUtils::enableFlatDrawingState(2.0f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glFloat(GL_LINE_WIDTH), 2.0f);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    GraphicsUtils::disableFlatDrawingState(2.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));

    // Width 1 turns smoothing on, and its disable call turns it off again.
    GraphicsUtils::enableFlatDrawingState(1.0f);
    EXPECT_EQ(glFloat(GL_LINE_WIDTH), 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GraphicsUtils::disableFlatDrawingState(1.0f);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));

    // -1 (the drawing cache's value) touches neither width nor smoothing.
    GraphicsUtils::enableFlatDrawingState(3.0f);
    glEnable(GL_LINE_SMOOTH);
    // Counts line-width calls that reached OpenGL; it is read after width 3 is already in place.
    long long iWidthCalls = VeltoUI::OpenGLStateCleaner::theLineWidthCallCount;
    GraphicsUtils::enableFlatDrawingState(-1.0f);
    EXPECT_EQ(glFloat(GL_LINE_WIDTH), 3.0f);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GraphicsUtils::disableFlatDrawingState(-1.0f);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    // The same width again reaches OpenGL no more.
    GraphicsUtils::enableFlatDrawingState(3.0f);
    // Width 3 is already the recorded width, so no further glLineWidth call is made.
    EXPECT_EQ(VeltoUI::OpenGLStateCleaner::theLineWidthCallCount, iWidthCalls);
    GraphicsUtils::disableFlatDrawingState(3.0f);
}

TEST_F(GraphicsUtilsTest, TexturesCreatedBoundSampledAndDeleted)
{
    // true gives nearest filtering for both minification and magnification, and the new name is
    // left bound.
    unsigned int iEmpty = GraphicsUtils::createTexture(true);
    ASSERT_NE(iEmpty, 0u);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(iEmpty));
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    GLint iWidth = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
    EXPECT_EQ(iWidth, 0) << "createTexture uploads no image";

    const unsigned char acPixels[2 * 1 * 4] = { 255, 0, 0, 255, 0, 0, 255, 255 };
    // false gives linear filtering, and the 2 × 1 image is uploaded, so level 0 is 2 wide.
    unsigned int iImage = GraphicsUtils::createTextureFrom(2, 1, acPixels, false);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
    EXPECT_EQ(iWidth, 2);

    // Sampling modes: 0 nearest, 1 linear, anything else only binds.
    GraphicsUtils::setDiffuseTexture(0);
    // Texture 0 was bound just before, so the check below shows that the call binds the texture
    // itself.
    GraphicsUtils::setTextureSamplingMode(iImage, VeltoUI::TextureSamplingNearest);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(iImage));
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    GraphicsUtils::setDiffuseTexture(0);
    // NotSet only binds, so the magnification filter stays nearest from the call above.
    GraphicsUtils::setTextureSamplingMode(iImage, VeltoUI::TextureSamplingNotSet);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(iImage));
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    GraphicsUtils::setTextureSamplingMode(iImage, VeltoUI::TextureSamplingLinear);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    GraphicsUtils::deleteTexture(iImage);
    GraphicsUtils::deleteTexture(iEmpty);
    EXPECT_FALSE(glIsTexture(iImage));
    EXPECT_GE(GraphicsUtils::getMaxTextureSize(), 1024);
    // No call since the last error check raised an OpenGL error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsUtilsTest, XorModeInvertsWhatIsDrawnOver)
{
    // Drawn at once, and queued in a drawing cache: switching XOR on and off
    // commits what was queued, so only the middle rectangle is XORed.
    using Color = VeltoCore::TColor<float, 1>;
    // Given the test window's size so its queued rectangles cover the same pixels as the direct
    // fills; both passes expect identical pixels.
    VeltoUI::DrawingCache cache(nullptr, nullptr, nullptr, nullptr);
    cache.setWindowSize(static_cast<float>(myWidth), static_cast<float>(myHeight));
    for(bool bQueued : { false, true })
    {
        glClear(GL_COLOR_BUFFER_BIT);
        auto fill = [&](float fX, float fWidth, const Color& rColor) {
            if(bQueued)
                cache.addRectangle(fX, 0, fWidth, 8, rColor, -1.0f);
            else
                VeltoUI::RenderUtils::fillRectangle(fX, 0, fWidth, 8, rColor, true);
        };
        fill(0, 8, Color(1, 0, 0, 1));
        GraphicsUtils::enableXorMode();
        fill(0, 4, Color(1, 1, 1, 1));
        GraphicsUtils::disableXorMode();
        fill(4, 4, Color(0, 0, 1, 1));
        // Commits the blue rectangle still queued in the second pass; in the first pass nothing is
        // queued.
        cache.commit();
        Platform::SImageRGBA imgFrame = frame();
        EXPECT_TRUE(pixelIs(imgFrame, 1, 1, 0x00ffff00)) << bQueued; // red ^ white, alpha 255 ^ 255
        EXPECT_TRUE(pixelIs(imgFrame, 5, 1, 0x0000ffff)) << bQueued; // normal blending again
        // XOR works through the colour logic op, which must be off again after each pass.
        EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
    }
}

namespace
{
// A 2 x 2 opaque white texture, nearest-sampled.
unsigned int makeWhiteTexture()
{
    const unsigned char acWhite[16] = { 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255 };
    // true selects nearest sampling, so every texel stays pure white at any size.
    return GraphicsUtils::createTextureFrom(2, 2, acWhite, true);
}

bool nearPixel(uint32_t iActual, uint32_t iExpected, int iTolerance)
{
    for(int iShift = 0; iShift < 32; iShift += 8)
    {
        int iA = static_cast<int>((iActual >> iShift) & 0xff);
        int iE = static_cast<int>((iExpected >> iShift) & 0xff);
        if(std::abs(iA - iE) > iTolerance)
            return false;
    }
    return true;
}
} // namespace

TEST_F(GraphicsUtilsTest, DrawImageTruncatesItsCornersToWholePixels)
{
    unsigned int iTexture = makeWhiteTexture();
    VeltoCore::SUVSet uvFull;
    // The 5 × 5 image centred on (10.7, 20.2) spans 8.2 to 13.2 across and 17.7 to 22.7 down, and
    // each corner is truncated.
    GraphicsUtils::drawImage(&myWindow, iTexture, 10.7f, 20.2f, 5, 5, 1.0f, 0.0f, true, uvFull, VeltoUI::BlendModeNormal,
                             nullptr);
    // Corners (8, 17), (13, 17), (8, 22), (13, 22): pixels 8..12 by 17..21.
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(pixelIs(imgFrame, 8, 17, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 12, 21, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 13, 17, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 7, 17, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 8, 16, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 8, 22, 0));

    // Turned a quarter: a 20 x 6 image stands 6 wide and 20 high.
    glClear(GL_COLOR_BUFFER_BIT);
    // Rotated 90°, the 20 × 6 image centred on (32, 32) covers columns 29 to 34 and rows 22 to 41.
    // So (32, 24) is lit, while (24, 32), inside the unturned span, is not.
    GraphicsUtils::drawImage(&myWindow, iTexture, 32, 32, 20, 6, 1.0f, 90.0f, true, uvFull, VeltoUI::BlendModeNormal,
                             nullptr);
    Platform::SImageRGBA imgTurned = frame();
    EXPECT_TRUE(pixelIs(imgTurned, 32, 24, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgTurned, 24, 32, 0));
    GLint iDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &iDepth);
    // A depth of 1 means drawImage popped every matrix it pushed for the rotation.
    EXPECT_EQ(iDepth, 1) << "the rotation's matrix is popped";
    GraphicsUtils::deleteTexture(iTexture);
}

TEST_F(GraphicsUtilsTest, DrawImageColourOpacityAndPremultiplication)
{
    unsigned int iTexture = makeWhiteTexture();
    VeltoCore::SUVSet uvFull;
    VeltoCore::TColor<float, 1> colRed(1, 0, 0, 1);
    struct
    {
        float fOpacity;
        bool bPremultiply;
        uint32_t iExpected;
    } aCases[] = {
        { 0.5f, true, 0x80000080 },  // vertex colour (0.5, 0, 0, 0.5)
        { 1.0f, false, 0xff0000ff }, // (1, 0, 0, 1)
        { 0.0000005f, true, 0 },     // below the opacity threshold: nothing
    };
    for(const auto& rCase : aCases)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicsUtils::drawImage(&myWindow, iTexture, 16, 16, 8, 8, rCase.fOpacity, 0.0f, rCase.bPremultiply, uvFull,
                                 VeltoUI::BlendModeNormal, &colRed);
        uint32_t iActual = frame().getPixel(16, 16);
        EXPECT_TRUE(nearPixel(iActual, rCase.iExpected, 1))
            << std::hex << iActual << " for opacity " << rCase.fOpacity << ", premultiply " << rCase.bPremultiply;
    }

    // The window takes the image's blend mode: additive adds.
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsUtils::drawImage(&myWindow, iTexture, 16, 16, 8, 8, 1.0f, 0.0f, false, uvFull, VeltoUI::BlendModeNormal,
                             &colRed);
    VeltoCore::TColor<float, 1> colBlue(0, 0, 1, 1);
    // Blue added onto red gives 0xff00ffff, where normal blending of opaque blue would have left
    // only blue.
    GraphicsUtils::drawImage(&myWindow, iTexture, 16, 16, 8, 8, 1.0f, 0.0f, false, uvFull, VeltoUI::BlendModeAdditive,
                             &colBlue);
    // drawImage leaves the window in the image's blend mode rather than the one it had before.
    EXPECT_EQ(myWindow.getBlendMode(), VeltoUI::BlendModeAdditive);
    EXPECT_TRUE(pixelIs(frame(), 16, 16, 0xff00ffff));
    GraphicsUtils::deleteTexture(iTexture);
}

TEST_F(GraphicsUtilsTest, DrawImageTakesItsTextureCoordinates)
{
    // Left half red, right half green; coordinates of the right half only.
    const unsigned char acPixels[8] = { 255, 0, 0, 255, 0, 255, 0, 255 };
    // Nearest sampling keeps the boundary between the halves sharp, so the right half reads pure
    // green.
    unsigned int iTexture = GraphicsUtils::createTextureFrom(2, 1, acPixels, true);
    VeltoCore::SUVSet uvRight(0.5f, 0.0f, 1.0f, 1.0f);
    GraphicsUtils::drawImage(&myWindow, iTexture, 16, 16, 8, 8, 1.0f, 0.0f, false, uvRight, VeltoUI::BlendModeNormal,
                             nullptr);
    Platform::SImageRGBA imgFrame = frame();
    // (12, 12) and (19, 19) are opposite corner pixels of the 8 × 8 image centred on (16, 16), and
    // both are green.
    EXPECT_TRUE(pixelIs(imgFrame, 12, 12, 0x00ff00ff));
    EXPECT_TRUE(pixelIs(imgFrame, 19, 19, 0x00ff00ff));
    GraphicsUtils::deleteTexture(iTexture);
}
