// The window's OpenGL view set-up, its blend modes and its lights. Everything
// here acts on the current OpenGL context, which the host has made current.

#include "App/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "App/Application.h"
#include "Rendering/GraphicsUtils.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

// The early return trusts myBlendMode to match the real GL state. A glBlendFunc call made
// elsewhere leaves the cache stale, and a later request for the cached mode then changes nothing.
void Window::setBlendMode(BlendModeType eMode)
{
    if(eMode == myBlendMode)
        return;
    myBlendMode = eMode;
    switch(eMode)
    {
    // Normal and Discolour share one function: the source colour is added unscaled and the
    // destination is scaled by one minus source alpha, which suits colours already multiplied by
    // their alpha.
    case BlendModeNormal:
    case BlendModeDiscolour:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendModeAdditive:
        // The source, weighted by its alpha, is added onto the destination, so this mode can only
        // brighten.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case BlendModeText:
        // Both source and destination are weighted by source alpha, which suits colours not
        // multiplied by their alpha.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // Any other value is still stored in myBlendMode, but GL's blend function stays as it was.
    default:
        break;
    }
}

void Window::setupGlView(int iWidth, int iHeight)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit maps to one pixel, with the origin at the bottom-left. Only z values between -500
    // and 500 escape clipping.
    glOrtho(0.0, iWidth, 0.0, iHeight, -500.0, 500.0);
    glViewport(0, 0, iWidth, iHeight);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    // This runs while the modelview matrix is current, so the identity loaded next resets
    // modelview, not projection.
    setup2DGlView();
    glLoadIdentity();
    // The vertex, texture-coordinate and colour arrays are switched on once here. Later,
    // allowLighting and disableLighting only swap the colour array for the normal array.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    // Going through setBlendMode keeps the cache in step. If the cache already holds
    // BlendModeNormal, no glBlendFunc call is made here.
    setBlendMode(BlendModeNormal);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
}

void Window::setup2DGlView()
{
    // 2D drawing runs with no depth test, no depth writes, no alpha test and no lighting, and with
    // blending on.
    glDisable(GL_DEPTH_TEST);
    GraphicsUtils::disableAlphaTest();
    disableLighting();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
}

void Window::disableLighting()
{
    // This undoes allowLighting: per-vertex colours come back, normals and culling are turned off,
    // and lights 0 and 0's lighting are disabled.
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_CULL_FACE);
}

void Window::allowLighting(bool bCentered)
{
    glEnable(GL_CULL_FACE);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Light 0 has white diffuse light and black ambient light. A w of 1 makes it a point light
    // rather than a directional one.
    const GLfloat afDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat afAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat afCentered[4] = {0.0f, 0.0f, 900.0f, 1.0f};
    const GLfloat afCorner[4] = {512.0f, 384.0f, 900.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, afDiffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, afAmbient);
    // GL transforms the position by the modelview matrix current at this call. The same
    // coordinates therefore land in different places depending on the matrix set before. With
    // bCentered the light sits 900 units up the z axis; otherwise it sits at (512, 384, 900).
    glLightfv(GL_LIGHT0, GL_POSITION, bCentered ? afCentered : afCorner);
    // Constant 1 with linear and quadratic 0 means the light never fades with distance.
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
}

void Window::turnOnMaxAmbient()
{
    // Full white ambient lights every lit surface whatever its facing. restoreAmbient puts back
    // the black ambient that allowLighting sets.
    const GLfloat afAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, afAmbient);
}

void Window::restoreAmbient()
{
    const GLfloat afAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, afAmbient);
}

void Window::setup3DGlView(bool bLighting, bool bSetProjection, bool bKeepDepth, bool bAlphaTest)
{
    // The stored size is truncated to whole pixels before it is used for the viewport and the
    // aspect.
    int iWidth = static_cast<int>(myWidth);
    int iHeight = static_cast<int>(myHeight);
    if(bSetProjection)
    {
        glViewport(0, 0, iWidth, iHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // The whole-pixel size, divided in floating point: an integer
        // division would make every landscape window square (800 / 600 = 1).
        float fAspect = iHeight > 0 ? static_cast<float>(iWidth) / static_cast<float>(iHeight) : 1.0f;
        // The field of view is 45 degrees vertically, the near plane is at 1, and the far plane
        // comes from getPerspDepthLimit.
        GraphicsUtils::perspectiveGl(45.0f, fAspect, 1.0f, getPerspDepthLimit());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The camera is pulled back by a density-scaled distance and then tilted 65 degrees about
        // x, so the view meets the drawing plane at a slant.
        glTranslatef(0.0f, 0.0f, -VeltoCore::upToScreen(218.75f));
        glRotatef(-65.0f, 1.0f, 0.0f, 0.0f);
    }
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    // The cutoff is set on every call but only enabled when bAlphaTest is true. Once enabled,
    // fragments with alpha of 0.4 or less are discarded.
    GraphicsUtils::setAlphaTestCutoffFunc(GL_GREATER, 0.4f);
    if(bAlphaTest)
        GraphicsUtils::enableAlphaTest();
    // A depth clear honours glDepthMask, and setup2DGlView turns the mask off. The mask must
    // therefore be on before the clear below, or the clear does nothing.
    glDepthMask(GL_TRUE);
    if(!bKeepDepth)
    {
        // Once per framebuffer and frame: the 3D passes of one frame (3D
        // elements that each commit their own) share the depth of the
        // framebuffer they draw into and must not clear each other's. The
        // same state drawn again in the tick into another framebuffer (the
        // kept frame, the window's, an application's for a screenshot)
        // needs that one cleared as well, or its stale depth hides the 3D.
        long long iTick = Application::getInstance()->getClockValue(ClockUniversal);
        // A new tick empties the list. Example: in tick 10, passes into framebuffer 0, then 3,
        // then 0 again clear 0 and 3 once each; in tick 11 the list starts empty again.
        if(myDepthClearTick != iTick)
        {
            myDepthClearedTargets.clear();
            myDepthClearTick = iTick;
        }
        GLint iTarget = 0;
        // The current draw framebuffer identifies the target; the default framebuffer reads as 0.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &iTarget);
        if(std::find(myDepthClearedTargets.begin(), myDepthClearedTargets.end(), iTarget) == myDepthClearedTargets.end())
        {
            glClear(GL_DEPTH_BUFFER_BIT);
            myDepthClearedTargets.push_back(iTarget);
        }
    }
    if(bLighting)
        allowLighting(bSetProjection);
}

void Window::addFrameCustomLight(const VeltoCore::SVector2D& svPosition, float fZ, const Color& rColor, float fConstantAtt, float fLinearAtt,
                                 float fQuadraticAtt)
{
    // The two slots form a ring, and myLightIndex alternates between 0 and 1. Example: for calls
    // A, B, C, slot 0 ends as C and slot 1 as B, and the count stays 2.
    SCustomLight& rLight = myLights[myLightIndex];
    rLight.myColor = rColor;
    rLight.myPosition[0] = svPosition.x;
    rLight.myPosition[1] = svPosition.y;
    rLight.myPosition[2] = fZ;
    // A w of 1 makes each custom light a point light.
    rLight.myPosition[3] = 1.0f;
    rLight.myConstantAtt = fConstantAtt;
    rLight.myLinearAtt = fLinearAtt;
    rLight.myQuadraticAtt = fQuadraticAtt;
    // The count caps at the two slots, so applyLightToGLState never reads past them.
    if(myLightCount < 2)
        myLightCount++;
    myLightIndex = 1 - myLightIndex;
}

void Window::applyLightToGLState()
{
    // Custom lights use GL_LIGHT1 and GL_LIGHT2, which leaves GL_LIGHT0 to allowLighting.
    for(int i = 0; i < 2; i++)
    {
        GLenum eLight = static_cast<GLenum>(GL_LIGHT1 + i);
        if(i >= myLightCount)
        {
            // Slots past myLightCount are disabled, so a GL light enabled by an earlier call does
            // not stay on.
            glDisable(eLight);
            continue;
        }
        const SCustomLight& rLight = myLights[i];
        glEnable(eLight);
        // The offset is applied here, not when the light is stored: y is raised by
        // upToScreen(12.5) and z is lowered by upToScreen(21). The stored position is left
        // unchanged.
        const GLfloat afPosition[4] = {rLight.myPosition[0], rLight.myPosition[1] + VeltoCore::upToScreen(12.5f),
                                       rLight.myPosition[2] - VeltoCore::upToScreen(21.0f), 1.0f};
        // Diffuse alpha is forced to 1, so the colour's own alpha has no effect.
        const GLfloat afDiffuse[4] = {rLight.myColor.r, rLight.myColor.g, rLight.myColor.b, 1.0f};
        glLightfv(eLight, GL_POSITION, afPosition);
        glLightfv(eLight, GL_DIFFUSE, afDiffuse);
        glLightf(eLight, GL_CONSTANT_ATTENUATION, rLight.myConstantAtt);
        glLightf(eLight, GL_LINEAR_ATTENUATION, rLight.myLinearAtt);
        glLightf(eLight, GL_QUADRATIC_ATTENUATION, rLight.myQuadraticAtt);
    }
}

} // namespace VeltoUI
