/*
 * Tests the nesting clip helpers of RenderUtils. Scissor rectangles are kept as a stack of
 * intersected float rectangles and applied to OpenGL bottom-up and truncated to whole pixels.
 * Stencil rectangles pass drawing either inside or outside the rectangle. Each begin and end that
 * changes OpenGL state is expected to raise the cache's myCommitCount by one. Checks read
 * GL_SCISSOR_BOX and enable flags directly, or fill the 64 x 64 window white and read pixels back;
 * the clip state is reached through static RenderUtils calls, so TearDown requires each test to
 * close all it opened.
 */
#include "RenderTestSupport.h"

#include "Rendering/RenderUtils.h"

#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

using namespace VeltoTest;
using VeltoUI::RenderUtils;
using Rect = VeltoCore::TRect2D<float>;
using Color = VeltoCore::TColor<float, 1>;

namespace
{
Rect makeRect(float fX, float fY, float fWidth, float fHeight)
{
    Rect rcRect;
    rcRect.x = fX;
    rcRect.y = fY;
    rcRect.width = fWidth;
    rcRect.height = fHeight;
    return rcRect;
}

void expectRect(const Rect& rActual, float fX, float fY, float fWidth, float fHeight)
{
    EXPECT_FLOAT_EQ(rActual.x, fX);
    EXPECT_FLOAT_EQ(rActual.y, fY);
    EXPECT_FLOAT_EQ(rActual.width, fWidth);
    EXPECT_FLOAT_EQ(rActual.height, fHeight);
}

struct SScissorBox
{
    GLint x, y, width, height;
};

// Reads the box OpenGL has in force, as x, y, width and height in window pixels counted from the
// bottom-left.
SScissorBox scissorBox()
{
    GLint aiBox[4] = { 0, 0, 0, 0 };
    glGetIntegerv(GL_SCISSOR_BOX, aiBox);
    return { aiBox[0], aiBox[1], aiBox[2], aiBox[3] };
}

const uint32_t g_iClipWhite = 0xffffffff;

// Covers the whole 64 x 64 window in opaque white.
void fillWindow()
{
    RenderUtils::fillRectangle(0, 0, 64, 64, Color(1, 1, 1, 1), true);
}
} // namespace

class ClippingTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // Every test must leave the shared clip state as it found it.
        EXPECT_FALSE(RenderUtils::isInsideScissor());
        EXPECT_EQ(RenderUtils::getStencilDepthCount(), 0);
    }
};

TEST_F(ClippingTest, ScissorBoxIsBottomUpAndSwitchedOffByTheLastEnd)
{
    // In a window 600 high, the top-down rectangle at y 20 with height 50 has its bottom edge at
    // 600 - 20 - 50 = 530 in OpenGL's bottom-up space.
    myCache.myWindowHeight = 600.0f;
    RenderUtils::beginScissorRectangle(10, 20, 100, 50, &myCache);
    EXPECT_EQ(myCache.myCommitCount, 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    SScissorBox box = scissorBox();
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 530);
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 50);
    Rect rcTop;
    ASSERT_TRUE(RenderUtils::getCurrentScissorRectangle(rcTop));
    expectRect(rcTop, 10, 20, 100, 50);

    // The last end disables the scissor test and leaves no current rectangle, again with exactly
    // one commit.
    RenderUtils::endScissorRectangle(&myCache);
    EXPECT_EQ(myCache.myCommitCount, 2);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(RenderUtils::getCurrentScissorRectangle(rcTop));

    // The cached box survives: reopening the same box makes no glScissor call.
    long long iCalls = VeltoUI::OpenGLStateCleaner::theScissorCallCount;
    RenderUtils::beginScissorRectangle(10, 20, 100, 50, &myCache);
    EXPECT_EQ(VeltoUI::OpenGLStateCleaner::theScissorCallCount, iCalls);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    RenderUtils::endScissorRectangle(&myCache);
}

TEST_F(ClippingTest, NestedRectanglesIntersectAndRestoreWithOneFlush)
{
    myCache.myWindowHeight = 600.0f;
    Rect rcTop;
    RenderUtils::beginScissorRectangle(0, 0, 100, 100, &myCache);
    // The stack holds the intersection: (0, 0, 100, 100) and (50, 50, 100, 100) overlap in (50,
    // 50, 50, 50).
    RenderUtils::beginScissorRectangle(50, 50, 100, 100, &myCache);
    ASSERT_TRUE(RenderUtils::getCurrentScissorRectangle(rcTop));
    expectRect(rcTop, 50, 50, 50, 50);
    int iCommits = myCache.myCommitCount;
    // Ending the inner rectangle restores the outer box at 600 - 0 - 100 = 500 with height 100,
    // using a single commit.
    RenderUtils::endScissorRectangle(&myCache);
    EXPECT_EQ(myCache.myCommitCount, iCommits + 1);
    EXPECT_EQ(scissorBox().y, 500);
    EXPECT_EQ(scissorBox().height, 100);

    // Disjoint: the origin stays at the larger origins, the size becomes 0.
    RenderUtils::beginScissorRectangle(200, 200, 10, 10, &myCache);
    ASSERT_TRUE(RenderUtils::getCurrentScissorRectangle(rcTop));
    expectRect(rcTop, 200, 200, 0, 0);
    RenderUtils::endScissorRectangle(&myCache);

    // Fractions stay on the stack and in the intersections; only the box
    // applied to OpenGL is truncated.
    RenderUtils::beginScissorRectangle(10.75f, 20.5f, 30.5f, 10.25f, &myCache);
    ASSERT_TRUE(RenderUtils::getCurrentScissorRectangle(rcTop));
    expectRect(rcTop, 10.75f, 20.5f, 30.5f, 10.25f);
    // OpenGL gets int(10.75) = 10, int(30.5) = 30 and int(10.25) = 10, while the stack keeps the
    // fractions.
    SScissorBox box = scissorBox();
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 569); // int(600 - 30.75)
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 10);
    RenderUtils::endScissorRectangle(&myCache);
    // This second end closes the (0, 0, 100, 100) rectangle left open at the start of the test.
    RenderUtils::endScissorRectangle(&myCache);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(ClippingTest, IntersectionTestAgainstTheRectangleInForce)
{
    // With no rectangle open, every rectangle counts as intersecting.
    EXPECT_TRUE(RenderUtils::doesIntersectScissorRect(makeRect(1000, 1000, 1, 1)));
    RenderUtils::beginScissorRectangle(0, 0, 100, 100, &myCache);
    struct
    {
        Rect rcRect;
        bool bExpected;
    } aCases[] = {
        { makeRect(100, 0, 10, 10), true },    // touches the right edge
        { makeRect(100.5f, 0, 10, 10), false }, // wholly right
        { makeRect(0, 100.5f, 10, 10), false }, // wholly below
        { makeRect(-20, 0, 19, 10), false },    // wholly left
        { makeRect(-20, 0, 20, 10), true },     // touches the left edge
        { makeRect(0, -20, 10, 19), false },    // wholly above
        { makeRect(50, 50, 1, 1), true },
        { makeRect(-10, -10, 200, 200), true }, // encloses it
        { makeRect(std::numeric_limits<float>::quiet_NaN(), 0, 1, 1), true },
    };
    // Edges that only touch count as intersecting (x 100 against the right edge at 100, -20 + 20 =
    // 0 against the left), and so does a NaN coordinate.
    for(const auto& rCase : aCases)
        EXPECT_EQ(RenderUtils::doesIntersectScissorRect(rCase.rcRect), rCase.bExpected)
            << rCase.rcRect.x << ", " << rCase.rcRect.y << ", " << rCase.rcRect.width << ", " << rCase.rcRect.height;
    RenderUtils::endScissorRectangle(&myCache);
}

TEST_F(ClippingTest, ScissorClipsPixelsAndNests)
{
    RenderUtils::beginScissorRectangle(10, 20, 30, 10, &myCache);
    // The inner rectangle in force covers x 10-19 and y 25-29, which the probes below check from
    // each side.
    RenderUtils::beginScissorRectangle(0, 25, 20, 30, &myCache); // (10, 25, 10, 5) in force
    fillWindow();
    RenderUtils::endScissorRectangle(&myCache);
    Platform::SImageRGBA imgInner = frame();
    EXPECT_TRUE(pixelIs(imgInner, 10, 25, g_iClipWhite));
    EXPECT_TRUE(pixelIs(imgInner, 19, 29, g_iClipWhite));
    EXPECT_TRUE(pixelIs(imgInner, 20, 25, 0));
    EXPECT_TRUE(pixelIs(imgInner, 10, 24, 0));
    EXPECT_TRUE(pixelIs(imgInner, 10, 30, 0));

    fillWindow(); // the outer rectangle is in force again
    RenderUtils::endScissorRectangle(&myCache);
    Platform::SImageRGBA imgOuter = frame();
    // The outer rectangle (10, 20, 30, 10) covers x 10-39 and y 20-29.
    EXPECT_TRUE(pixelIs(imgOuter, 10, 20, g_iClipWhite));
    EXPECT_TRUE(pixelIs(imgOuter, 39, 29, g_iClipWhite));
    EXPECT_TRUE(pixelIs(imgOuter, 40, 20, 0));
    EXPECT_TRUE(pixelIs(imgOuter, 9, 20, 0));
    EXPECT_TRUE(pixelIs(imgOuter, 10, 30, 0));
    EXPECT_TRUE(pixelIs(imgOuter, 10, 19, 0));
}

TEST_F(ClippingTest, EmptyOrNegativeRectangleClipsEverything)
{
    // A negative size reaches OpenGL as an empty box (OpenGL would refuse it
    // and keep the old box in force).
    RenderUtils::beginScissorRectangle(0, 0, 64, 64, &myCache);
    RenderUtils::endScissorRectangle(&myCache);
    // The first open and close leave a full-window box in OpenGL, so a refused negative width
    // would let this fill paint everything; instead nothing is painted and no GL error is raised.
    RenderUtils::beginScissorRectangle(5, 5, -10, 20, &myCache);
    fillWindow();
    RenderUtils::endScissorRectangle(&myCache);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(pixelIs(imgFrame, 5, 10, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 30, 30, 0));
}

TEST_F(ClippingTest, EndWithoutOpenRectangleIsIgnored)
{
    VeltoCore::Logger::Capture capture;
    int iCommits = myCache.myCommitCount;
    // An unmatched end only logs: there is no commit and no stack underflow.
    RenderUtils::endScissorRectangle(&myCache);
    EXPECT_TRUE(capture.contains("no scissor rectangle is open"));
    EXPECT_EQ(myCache.myCommitCount, iCommits);
    EXPECT_FALSE(RenderUtils::isInsideScissor());
}

TEST_F(ClippingTest, StencilPassesInsideOrOutside)
{
    for(bool bInverted : { false, true })
    {
        SCOPED_TRACE(bInverted ? "inverted" : "normal");
        glClear(GL_COLOR_BUFFER_BIT);
        int iCommits = myCache.myCommitCount;
        // Normal mode lets the fill through only at x 10-39, y 20-29; inverted mode lets it
        // through only outside that area.
        RenderUtils::beginStencilRectangle(&myCache, 10, 20, 30, 10, bInverted);
        EXPECT_EQ(myCache.myCommitCount, iCommits + 1);
        EXPECT_TRUE(RenderUtils::isInsideStencil());
        fillWindow();
        RenderUtils::endStencil(&myCache);
        EXPECT_EQ(myCache.myCommitCount, iCommits + 2);
        EXPECT_FALSE(RenderUtils::isInsideStencil());
        // A stencil keeps the depth test on while open (checked in the tests below); after the
        // last end it is off, and the function is back at GL_LEQUAL.
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        GLint iDepthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &iDepthFunc);
        EXPECT_EQ(iDepthFunc, GL_LEQUAL);

        uint32_t iInside = bInverted ? 0 : g_iClipWhite;
        uint32_t iOutside = bInverted ? g_iClipWhite : 0;
        Platform::SImageRGBA imgFrame = frame();
        EXPECT_TRUE(pixelIs(imgFrame, 10, 20, iInside));
        EXPECT_TRUE(pixelIs(imgFrame, 39, 29, iInside));
        EXPECT_TRUE(pixelIs(imgFrame, 9, 20, iOutside));
        EXPECT_TRUE(pixelIs(imgFrame, 40, 29, iOutside));
        EXPECT_TRUE(pixelIs(imgFrame, 10, 30, iOutside));
        EXPECT_TRUE(pixelIs(imgFrame, 0, 0, iOutside));
    }
}

TEST_F(ClippingTest, InnerStencilEndKeepsTheOuterInForce)
{
    RenderUtils::beginStencilRectangle(&myCache, 10, 10, 20, 20, false);
    RenderUtils::beginStencilRectangle(&myCache, 0, 0, 64, 64, false); // counted only
    EXPECT_EQ(RenderUtils::getStencilDepthCount(), 2);
    // Ending the inner stencil only lowers the count to 1: the depth test stays on and the outer
    // stencil still confines the fill to x 10-29, y 10-29.
    RenderUtils::endStencil(&myCache);
    EXPECT_TRUE(RenderUtils::isInsideStencil());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    fillWindow(); // still confined by the outer stencil
    RenderUtils::endStencil(&myCache);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(pixelIs(imgFrame, 10, 10, g_iClipWhite));
    EXPECT_TRUE(pixelIs(imgFrame, 29, 29, g_iClipWhite));
    EXPECT_TRUE(pixelIs(imgFrame, 30, 30, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 5, 5, 0));
}

TEST_F(ClippingTest, UnmatchedStencilEndDoesNotUnderflow)
{
    VeltoCore::Logger::Capture capture;
    // The unmatched end logs and keeps the depth count at 0 instead of -1, so the next begin is
    // treated as the outermost and sets the stencil up.
    RenderUtils::endStencil(&myCache);
    EXPECT_TRUE(capture.contains("no stencil is open"));
    EXPECT_EQ(RenderUtils::getStencilDepthCount(), 0);
    // The next begin acts and counts as inside.
    RenderUtils::beginStencilRectangle(&myCache, 0, 0, 8, 8, false);
    EXPECT_TRUE(RenderUtils::isInsideStencil());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    RenderUtils::endStencil(&myCache);
}
