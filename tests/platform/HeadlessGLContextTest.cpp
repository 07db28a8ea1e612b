/*
 * Tests the offscreen OpenGL context used by the test support. It covers clearing and drawing with
 * fixed-function GL, the depth and stencil buffers, reading the frame back as RGBA with the top
 * row first, writing that frame as PNG and decoding it again, and refusing sizes outside its
 * range. useGLContext gives a current context of the given size, and readFrame copies its pixels
 * into an SImageRGBA. pixelIs and getPixel then compare single pixels as 0xRRGGBBAA values.
 */
#include "Platform/HeadlessGLContext.h"
#include "Platform/ImageDecoder.h"
#include "support/GLTestContext.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace VeltoTest;
using Platform::SImageRGBA;

namespace
{
// y-down projection over the framebuffer, as the toolkit draws.
void setPixelOrtho(int iWidth, int iHeight)
{
    // glOrtho with bottom = iHeight and top = 0 makes y = 0 the top row, so drawing coordinates
    // match the frame's top-first rows.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, iWidth, iHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Draws a quad in immediate mode at depth fZ. With the pixel projection, whole-number edges cover
// pixels fLeft to fRight - 1, e.g. 2 to 6 covers 2..5.
void drawQuad(float fLeft, float fTop, float fRight, float fBottom, float fZ = 0.0f)
{
    glBegin(GL_QUADS);
    glVertex3f(fLeft, fTop, fZ);
    glVertex3f(fRight, fTop, fZ);
    glVertex3f(fRight, fBottom, fZ);
    glVertex3f(fLeft, fBottom, fZ);
    glEnd();
}
} // namespace

TEST(HeadlessGLContext, ClearAndQuadReadBackWithTopRowFirst)
{
    ASSERT_TRUE(useGLContext(16, 10));
    EXPECT_TRUE(glTestContext().isCurrent());
    setPixelOrtho(16, 10);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4ub(255, 0, 0, 255);
    drawQuad(2, 1, 6, 3); // covers pixels x 2..5, y 1..2 counted from the top

    SImageRGBA frame;
    ASSERT_TRUE(readFrame(frame));
    ASSERT_EQ(frame.myWidth, 16);
    ASSERT_EQ(frame.myHeight, 10);
    ASSERT_EQ(frame.myPixels.size(), 16u * 10u * 4u);
    // 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153, i.e. 0x33, 0x66 and 0x99, with alpha 0xff.
    const uint32_t iClear = 0x336699ff;
    const uint32_t iRed = 0xff0000ff;
    // Two opposite corners of the quad are red, while the pixels just outside it on each of the
    // four sides keep the clear colour.
    EXPECT_TRUE(pixelIs(frame, 2, 1, iRed));
    EXPECT_TRUE(pixelIs(frame, 5, 2, iRed));
    EXPECT_TRUE(pixelIs(frame, 1, 1, iClear));
    EXPECT_TRUE(pixelIs(frame, 6, 1, iClear));
    EXPECT_TRUE(pixelIs(frame, 2, 0, iClear));
    EXPECT_TRUE(pixelIs(frame, 2, 3, iClear));
    // A reader that forgot to flip GL's bottom-up rows would find it here.
    EXPECT_TRUE(pixelIs(frame, 2, 8, iClear));
    // The bottom-right pixel, the last one in the frame.
    EXPECT_TRUE(pixelIs(frame, 15, 9, iClear));
}

TEST(HeadlessGLContext, DepthAndStencilBuffersWork)
{
    ASSERT_TRUE(useGLContext(8, 4));
    GLint iDepthBits = 0;
    GLint iStencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &iDepthBits);
    glGetIntegerv(GL_STENCIL_BITS, &iStencilBits);
    // The context is expected to provide a 24-bit depth buffer and an 8-bit stencil buffer.
    EXPECT_EQ(iDepthBits, 24);
    EXPECT_EQ(iStencilBits, 8);
    setPixelOrtho(8, 4);

    // With glOrtho(..., -1, 1) a larger z is nearer. Green near over the whole
    // frame; blue farther on the left half must lose; red nearer on the right.
    glEnable(GL_DEPTH_TEST);
    glColor4ub(0, 255, 0, 255);
    // Green at z 0.5 fills the top two rows, x 0..7.
    drawQuad(0, 0, 8, 2, 0.5f);
    glColor4ub(0, 0, 255, 255);
    drawQuad(0, 0, 4, 2, -0.5f);
    glColor4ub(255, 0, 0, 255);
    // Red at z 0.9 is nearer than the green, so it replaces it on x 4..7.
    drawQuad(4, 0, 8, 2, 0.9f);
    glDisable(GL_DEPTH_TEST);

    // Stencil: mark x 2..5 of the lower half, then fill the lower half where
    // the mark is, white.
    glEnable(GL_STENCIL_TEST);
    // With GL_ALWAYS and a depth-pass operation of GL_REPLACE, every fragment of the next quad
    // writes 1 into the stencil. The colour mask keeps that quad out of the colour buffer.
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawQuad(2, 2, 6, 4);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only fragments over a stencil value of 1 now pass, so the full-width white quad lands on x
    // 2..5 alone.
    glStencilFunc(GL_EQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor4ub(255, 255, 255, 255);
    drawQuad(0, 2, 8, 4);
    glDisable(GL_STENCIL_TEST);

    SImageRGBA frame;
    ASSERT_TRUE(readFrame(frame));
    EXPECT_TRUE(pixelIs(frame, 0, 0, 0x00ff00ff));
    EXPECT_TRUE(pixelIs(frame, 3, 1, 0x00ff00ff));
    EXPECT_TRUE(pixelIs(frame, 4, 0, 0xff0000ff));
    EXPECT_TRUE(pixelIs(frame, 7, 1, 0xff0000ff));
    // Lower-half pixels outside the stencil mark are expected to stay all zero.
    EXPECT_TRUE(pixelIs(frame, 1, 3, 0x00000000));
    EXPECT_TRUE(pixelIs(frame, 2, 2, 0xffffffff));
    EXPECT_TRUE(pixelIs(frame, 5, 3, 0xffffffff));
    EXPECT_TRUE(pixelIs(frame, 6, 3, 0x00000000));
}

TEST(HeadlessGLContext, FramePngDecodesToTheSamePixels)
{
    ASSERT_TRUE(useGLContext(24, 12));
    setPixelOrtho(24, 12);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Client arrays, as the sprite batches draw.
    const GLfloat aVertices[] = {3, 2, 20, 2, 20, 9, 3, 9};
    const GLubyte aColors[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, aVertices);
    // Four unsigned bytes per vertex, in the same order as the four vertices.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, aColors);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    SImageRGBA frame;
    ASSERT_TRUE(readFrame(frame));
    ASSERT_EQ(frame.myWidth, 24);
    ASSERT_EQ(frame.myHeight, 12);

    std::filesystem::path pathPng =
        std::filesystem::temp_directory_path() / ("veltoui_frame_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(glTestContext().writePNG(pathPng.c_str()));
    SImageRGBA decoded;
    bool bDecoded = Platform::ImageDecoder::decodeFile(pathPng.c_str(), decoded);
    // The file is removed before the asserts, so a failed decode does not leave it behind.
    std::filesystem::remove(pathPng);
    ASSERT_TRUE(bDecoded);
    ASSERT_EQ(decoded.myWidth, 24);
    ASSERT_EQ(decoded.myHeight, 12);
    // Byte-for-byte equality shows that writing and decoding keep every value and the row order.
    EXPECT_TRUE(decoded.myPixels == frame.myPixels) << "the decoded frame differs from the frame read back";
    EXPECT_TRUE(pixelIs(decoded, 0, 0, 0xffffffff));
    // Inside the quad the corner colours blend, so this pixel differs from the white background.
    EXPECT_NE(decoded.getPixel(10, 5), 0xffffffffu);
}

TEST(HeadlessGLContext, RefusesSizesOutOfRange)
{
    VeltoCore::Logger::Capture capture;
    Platform::HeadlessGLContext context;
    // A zero width and a width of 16385 are both refused, and the context stays invalid.
    EXPECT_FALSE(context.create(0, 10));
    EXPECT_FALSE(context.create(16385, 10));
    EXPECT_FALSE(context.isValid());
    // The failure text and the log name the size that was refused.
    EXPECT_NE(context.getFailure().find("16385 x 10"), std::string::npos) << context.getFailure();
    EXPECT_TRUE(capture.contains("16385 x 10"));
}
