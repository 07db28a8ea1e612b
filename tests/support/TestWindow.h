#pragma once
// A window double with the toolkit's blend table, and the OpenGL view the
// window's render pass sets up. Free of GoogleTest, so that the benchmarks
// draw through the same window and view as the rendering tests.

#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"

#include <GL/gl.h>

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

} // namespace VeltoTest
