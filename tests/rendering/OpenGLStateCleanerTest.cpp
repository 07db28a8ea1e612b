// The state record of OpenGLStateCleaner holds for the context it was made
// in: every window has a context of its own, and a value recorded while one
// was current must still reach OpenGL in the next.

#include "Rendering/OpenGLStateCleaner.h"

#include "Platform/HeadlessGLContext.h"
#include "support/GLTestContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

using VeltoUI::OpenGLStateCleaner;

namespace
{

const float g_afPoints[8] = {};

struct SRecordedState
{
    const char* myWhat;
    std::function<void()> mySet;
    // Whether the current context's own state holds what mySet asked for.
    std::function<bool()> myHolds;
};

bool arrayHolds(GLenum ePointer, GLenum eSize, GLenum eStride, GLenum eType, int iSize, int iStride, GLenum eWantType)
{
    void* pPointer = nullptr;
    glGetPointerv(ePointer, &pPointer);
    GLint iHaveSize = 0;
    GLint iHaveStride = 0;
    GLint iHaveType = 0;
    glGetIntegerv(eSize, &iHaveSize);
    glGetIntegerv(eStride, &iHaveStride);
    glGetIntegerv(eType, &iHaveType);
    return pPointer == g_afPoints && iHaveSize == iSize && iHaveStride == iStride && iHaveType == static_cast<GLint>(eWantType);
}

const SRecordedState g_aRecordedStates[] = {
    {"scissor box", [] { OpenGLStateCleaner::setScissorBox(3, 4, 20, 10); },
     [] {
         GLint aiBox[4] = {};
         glGetIntegerv(GL_SCISSOR_BOX, aiBox);
         return aiBox[0] == 3 && aiBox[1] == 4 && aiBox[2] == 20 && aiBox[3] == 10;
     }},
    {"line width", [] { OpenGLStateCleaner::setLineWidth(3.0f); },
     [] {
         GLfloat fWidth = 0.0f;
         glGetFloatv(GL_LINE_WIDTH, &fWidth);
         return fWidth == 3.0f;
     }},
    {"vertex array", [] { OpenGLStateCleaner::setVertexPointer(3, GL_FLOAT, 12, g_afPoints); },
     [] { return arrayHolds(GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_TYPE, 3, 12, GL_FLOAT); }},
    {"texture coordinate array", [] { OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, 16, g_afPoints); },
     [] {
         return arrayHolds(GL_TEXTURE_COORD_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_STRIDE,
                           GL_TEXTURE_COORD_ARRAY_TYPE, 2, 16, GL_FLOAT);
     }},
    {"colour array", [] { OpenGLStateCleaner::setColorPointer(4, GL_UNSIGNED_BYTE, 20, g_afPoints); },
     [] { return arrayHolds(GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_TYPE, 4, 20, GL_UNSIGNED_BYTE); }},
};

} // namespace

TEST(OpenGLStateCleanerTest, AValueRecordedInOneContextReachesTheNextOneToo)
{
    ASSERT_TRUE(VeltoTest::useGLContext(64, 64));
    Platform::HeadlessGLContext other;
    ASSERT_TRUE(other.create(64, 64)) << other.getFailure();
    for(const SRecordedState& rState : g_aRecordedStates)
    {
        // Set in the shared context, then the same in the other one, where
        // it was never set, and back.
        ASSERT_TRUE(VeltoTest::glTestContext().makeCurrent());
        rState.mySet();
        EXPECT_TRUE(rState.myHolds()) << rState.myWhat << ", first context";
        ASSERT_TRUE(other.makeCurrent());
        EXPECT_FALSE(rState.myHolds()) << rState.myWhat << ": the other context starts without it";
        rState.mySet();
        EXPECT_TRUE(rState.myHolds()) << rState.myWhat << ", other context";
        ASSERT_TRUE(VeltoTest::glTestContext().makeCurrent());
        rState.mySet();
        EXPECT_TRUE(rState.myHolds()) << rState.myWhat << ", first context again";
    }
    // A context made after the other went, perhaps at its address, starts
    // without anything recorded either.
    other.destroy();
    ASSERT_TRUE(other.create(64, 64)) << other.getFailure();
    for(const SRecordedState& rState : g_aRecordedStates)
    {
        rState.mySet();
        EXPECT_TRUE(rState.myHolds()) << rState.myWhat << ", a new context";
    }
    other.destroy();
    ASSERT_TRUE(VeltoTest::useGLContext(64, 64));
    OpenGLStateCleaner::invalidate();
}
