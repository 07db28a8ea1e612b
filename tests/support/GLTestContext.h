#pragma once
// The test program's one headless OpenGL context, shared by every rendering
// test in it. Created on first use, resized to what each test asks for,
// destroyed after the last test.
//
//   TEST(Sprites, DrawAtPixel)
//   {
//       ASSERT_TRUE(VeltoTest::useGLContext(32, 16));
//       ... draw ...
//       Platform::SImageRGBA frame;
//       ASSERT_TRUE(VeltoTest::readFrame(frame));
//       EXPECT_TRUE(VeltoTest::pixelIs(frame, 3, 4, 0xff0000ff));
//   }
//
// or derive a fixture from VeltoTest::GLTest. When no EGL display or no
// compatibility-profile context can be had, useGLContext fails with the
// reason: rendering tests fail loudly on such a machine, they never skip.

#include "Platform/HeadlessGLContext.h"
#include "Platform/SImageRGBA.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace VeltoTest
{

inline std::unique_ptr<Platform::HeadlessGLContext>& glTestContextSlot()
{
    static std::unique_ptr<Platform::HeadlessGLContext> theContext;
    return theContext;
}

// Destroys the context after the last test, before the program's exit
// handlers start taking EGL down.
class GLTestContextEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { glTestContextSlot().reset(); }
};

inline ::testing::Environment* const g_pGLTestContextEnvironment =
    ::testing::AddGlobalTestEnvironment(new GLTestContextEnvironment());

// Puts the fixed-function state a test may have changed back to GL's
// defaults, with a viewport over the whole framebuffer and everything
// cleared to transparent black.
inline void resetGLState(int iWidth, int iHeight)
{
    glViewport(0, 0, iWidth, iHeight);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for(GLenum eCap : {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_CULL_FACE,
                       GL_LIGHTING})
        glDisable(eCap);
    for(GLenum eArray : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        glDisableClientState(eArray);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glStencilMask(~0u);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Makes the shared context current on this thread with an iWidth x iHeight
// framebuffer in default state (resetGLState). Fails with the reason when no
// context can be created.
inline ::testing::AssertionResult useGLContext(int iWidth, int iHeight)
{
    std::unique_ptr<Platform::HeadlessGLContext>& rSlot = glTestContextSlot();
    if(!rSlot)
        rSlot = std::make_unique<Platform::HeadlessGLContext>();
    if(!rSlot->isValid() && !rSlot->create(iWidth, iHeight))
        return ::testing::AssertionFailure() << "no headless OpenGL context: " << rSlot->getFailure()
                                             << " (rendering tests need EGL with Mesa's desktop OpenGL)";
    if(!rSlot->makeCurrent() || !rSlot->resize(iWidth, iHeight))
        return ::testing::AssertionFailure() << "cannot use the headless OpenGL context at " << iWidth << " x " << iHeight;
    resetGLState(iWidth, iHeight);
    return ::testing::AssertionSuccess();
}

// The shared context; only valid after useGLContext succeeded.
inline Platform::HeadlessGLContext& glTestContext()
{
    return *glTestContextSlot();
}

inline ::testing::AssertionResult readFrame(Platform::SImageRGBA& rFrame)
{
    if(!glTestContextSlot() || !glTestContext().readPixels(rFrame))
        return ::testing::AssertionFailure() << "cannot read the frame back";
    return ::testing::AssertionSuccess();
}

// Compares one pixel (0xRRGGBBAA, row 0 at the top) and prints both in hex.
inline ::testing::AssertionResult pixelIs(const Platform::SImageRGBA& rImage, int iX, int iY, uint32_t iExpected)
{
    uint32_t iActual = rImage.getPixel(iX, iY);
    if(iActual == iExpected)
        return ::testing::AssertionSuccess();
    char acBuffer[96];
    std::snprintf(acBuffer, sizeof(acBuffer), "pixel (%d, %d) is 0x%08x, expected 0x%08x", iX, iY, iActual, iExpected);
    return ::testing::AssertionFailure() << acBuffer;
}

// A fixture whose tests start with the shared context current at the given
// size, in default state.
class GLTest : public ::testing::Test
{
protected:
    explicit GLTest(int iWidth = 64, int iHeight = 64) : myWidth(iWidth), myHeight(iHeight) {}

    void SetUp() override { ASSERT_TRUE(useGLContext(myWidth, myHeight)); }

    Platform::HeadlessGLContext& context() { return glTestContext(); }

    int myWidth;
    int myHeight;
};

} // namespace VeltoTest
