#pragma once
// Test doubles for the rendering tests: a window with the toolkit's blend
// table, a drawing cache that records what reaches it, and the OpenGL view
// the window's render pass sets up.

#include "Rendering/GraphicsUtils.h"
#include "Rendering/IDrawingCache.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"

#include "support/GLTestContext.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace VeltoTest
{

// The window's blend table: 0 and 3 premultiplied, 1 additive, 2 straight
// alpha; a mode above 3 is stored only.
class TestWindow : public VeltoUI::IWindowBase
{
public:
    void setBlendMode(VeltoUI::BlendModeType eMode) override
    {
        if(eMode == myMode)
            return;
        myMode = eMode;
        mySetCount++;
        switch(eMode)
        {
        case VeltoUI::BlendModeNormal:
        case VeltoUI::BlendModeDiscolour: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case VeltoUI::BlendModeAdditive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case VeltoUI::BlendModeText: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
        default: break;
        }
    }
    VeltoUI::BlendModeType getBlendMode() const override { return myMode; }

    VeltoUI::BlendModeType myMode = VeltoUI::BlendModeNotSet;
    int mySetCount = 0;
};

// Records flushes and registrations; answers with the window and texture
// manager it was given.
class RecordingDrawingCache : public VeltoUI::IDrawingCache
{
public:
    struct SDeepEntry
    {
        VeltoUI::CachedDeepSequence* mySequence;
        bool myPerspective;
        float myKey;
        int myFirstVertex;
        float myDepthBias;
        VeltoUI::CachedSequence* myAfter;
    };

    void flush() override { myFlushCount++; }
    VeltoUI::IWindowBase* getWindow() const override { return myWindow; }
    float getWindowHeight() const override { return myWindowHeight; }
    VeltoUI::TextureManager* getTextureManager() const override { return myTextureManager; }
    void addSequenceToRender(VeltoUI::CachedSequence* pSequence) override { myRegistered.push_back(pSequence); }
    void addDeepSequenceToRender(VeltoUI::CachedDeepSequence* pSequence, bool bPerspective, float fKey, int iFirstVertex,
                                 float fDepthBias, VeltoUI::CachedSequence* pAfter) override
    {
        myDeep.push_back({ pSequence, bPerspective, fKey, iFirstVertex, fDepthBias, pAfter });
    }
    void unloadTexture(const char* pcsName) override { myUnloaded.push_back(pcsName ? pcsName : ""); }

    int myFlushCount = 0;
    VeltoUI::IWindowBase* myWindow = nullptr;
    float myWindowHeight = 0.0f;
    VeltoUI::TextureManager* myTextureManager = nullptr;
    std::vector<VeltoUI::CachedSequence*> myRegistered;
    std::vector<SDeepEntry> myDeep;
    std::vector<std::string> myUnloaded;
};

// What the window's render pass sets up before drawing: an orthographic
// projection over the window (near -500, far 500), the three client arrays
// on, blending on in mode 0, texturing on, depth function GL_LEQUAL, and the
// y-down model-view transform. The state record is forgotten, since other
// tests may have pointed the arrays elsewhere.
inline void setupWindowView(TestWindow& rWindow, int iWidth, int iHeight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, iWidth, 0, iHeight, -500, 500);
    glViewport(0, 0, iWidth, iHeight);
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    rWindow.myMode = VeltoUI::BlendModeNotSet;
    rWindow.setBlendMode(VeltoUI::BlendModeNormal);
    glEnable(GL_TEXTURE_2D);
    VeltoUI::GraphicsUtils::transformForGlOrtho(iWidth, iHeight);
    VeltoUI::OpenGLStateCleaner::invalidate();
}

// A fixture with the shared context at the given size, the window view set
// up, and a recording cache over the test window.
class RenderTest : public GLTest
{
protected:
    explicit RenderTest(int iWidth = 64, int iHeight = 64) : GLTest(iWidth, iHeight) {}

    void SetUp() override
    {
        GLTest::SetUp();
        setupWindowView(myWindow, myWidth, myHeight);
        myCache.myWindow = &myWindow;
        myCache.myWindowHeight = static_cast<float>(myHeight);
    }

    Platform::SImageRGBA frame()
    {
        Platform::SImageRGBA imgFrame;
        EXPECT_TRUE(readFrame(imgFrame));
        return imgFrame;
    }

    TestWindow myWindow;
    RecordingDrawingCache myCache;
};

} // namespace VeltoTest
