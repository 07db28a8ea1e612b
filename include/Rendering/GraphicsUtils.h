#pragma once
// The small fixed-function OpenGL operations the rendering code shares:
// creating, binding, sampling and deleting textures, drawing one textured
// quad at once (cached text, accelerated images), switching between textured
// and flat (untextured) drawing, the alpha test, normalisation and XOR
// drawing, and the window's two projections (the y-down orthographic
// transform of the interface and a perspective frustum for 3D views).
//
// All operations act on the current OpenGL context, on the render thread.
// Client-array pointers and the line width go through OpenGLStateCleaner.

#include "Rendering/BlendModeType.h"
#include "Rendering/TextureSamplingType.h"

#include "VeltoCore/SUVSet.h"
#include "VeltoCore/TColor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VeltoUI
{

class IWindowBase;

class GraphicsUtils
{
public:
    GraphicsUtils() = delete;

    // ---- Textures

    // Every change of a texture's pixels (uploads, copies, creation,
    // deletion) is noted with the texture and, when the writer knows it, the
    // rectangle written: a frame kept from before redraws what samples it,
    // for a triangle may draw the same texture name with new pixels.
    //
    // Texture names are each context's own (the platform's contexts share
    // none), so a change is noted for the context current when it is made
    // (Platform::GLCurrentContext) and concerns only frames drawn in that
    // context. A change noted with no context of the platform's current (a
    // host's own context, or none) may concern any texture of that name: it
    // concerns every context, and a frame drawn in no context of the
    // platform's takes every change.
    struct STextureChange
    {
        // 0: a texture not named, which may be any.
        unsigned int myTexture = 0;
        // The texture coordinates whose sampling may give other colours now
        // (a texel wider than what was written, for filtering).
        float myLeft = 0.0f;
        float myTop = 0.0f;
        float myRight = 1.0f;
        float myBottom = 1.0f;
    };
    // How many changes were noted so far, in all contexts. Any thread may
    // read it; the render thread notes changes.
    static uint64_t getTextureEpoch();
    // A change of a texture not named: every kept frame is drawn in full.
    static void noteTextureChanged();
    // A change of all of the texture's pixels.
    static void noteTextureChanged(unsigned int iTexture);
    // A change of the rectangle (texels, from the top-left) of a texture of
    // that size.
    static void noteTextureChanged(unsigned int iTexture, int iX, int iY, int iWidth, int iHeight, int iTextureWidth,
                                   int iTextureHeight);
    // The changes noted since the epoch given that concern a frame drawn in
    // the context (a GLCurrentContext serial; NoContext: every change),
    // oldest first; false when they are no longer all known (too many
    // since), and then nothing is given.
    static bool getTextureChangesSince(uint64_t iContext, uint64_t iEpoch, std::vector<STextureChange>& rOut);
    // The changes held at most for one context (and as many for those noted
    // with none current): a kept frame older than this many changes that
    // concern it is drawn in full.
    static constexpr size_t MaxTextureChanges = 4096;
    // How many contexts have changes held (with none current counting as
    // one), for tests: those of destroyed contexts go.
    static size_t getTextureChangeLogCount();

    // glGenTextures of iCount names into pNames (nothing for a count below 1
    // or a null array).
    static void generateTextures(int iCount, unsigned int* pNames);
    // glDeleteTextures of that one name.
    static void deleteTexture(unsigned int iName);
    // GL_MAX_TEXTURE_SIZE of the current context; 0 when OpenGL answers nothing.
    static int getMaxTextureSize();
    // A new texture name, bound to GL_TEXTURE_2D, with both filters
    // GL_NEAREST (bNearest) or GL_LINEAR. The pixels (RGBA8, iWidth x
    // iHeight), when not null, are uploaded as level 0; without pixels the
    // texture has no image.
    static unsigned int createTextureFrom(int iWidth, int iHeight, const unsigned char* pPixels, bool bNearest);
    // createTextureFrom (32, 32, no pixels, bNearest).
    static unsigned int createTexture(bool bNearest);
    // glBindTexture (GL_TEXTURE_2D, name).
    static void setDiffuseTexture(unsigned int iName);
    // Binds the name; linear sets both filters to GL_LINEAR, nearest both to
    // GL_NEAREST, any other value only binds.
    static void setTextureSamplingMode(unsigned int iName, TextureSamplingType eMode);

    // ---- One image

    // Draws the texture as one quad centred at (fX, fY), fWidth x fHeight,
    // at once, after what the drawing cache has queued (commitPending),
    // turned by fRotation degrees (counter-clockwise on screen), at the opacity.
    // Nothing below an opacity of 0.000001. The window takes the blend mode
    // first when it differs (a null window keeps the blend function as it
    // is). The vertex colour is (red, green, blue) x k and alpha the opacity,
    // with k the opacity when bPremultiply, else 1, and the colour white
    // without pColor. Corners are truncated toward zero to whole pixels.
    // Texture coordinates (left, top)-(right, bottom) come from rCoords.
    static void drawImage(IWindowBase* pWindow, unsigned int iTexture, float fX, float fY, float fWidth, float fHeight,
                          float fOpacity, float fRotation, bool bPremultiply, const VeltoCore::SUVSet& rCoords,
                          BlendModeType eBlendMode, const VeltoCore::TColor<float, 1>* pColor);

    // ---- Drawing state

    // Texturing and the texture-coordinate array off. A width above 0
    // becomes the line width, and a width of exactly 1 also enables line
    // smoothing; a width of 0 or less leaves width and smoothing alone.
    static void enableFlatDrawingState(float fLineWidth);
    // A width of exactly 1 disables line smoothing; then the
    // texture-coordinate array and texturing on.
    static void disableFlatDrawingState(float fLineWidth);

    static void enableAlphaTest();
    static void disableAlphaTest();
    // glAlphaFunc (function, reference).
    static void setAlphaTestCutoffFunc(unsigned int iFunction, float fReference);

    static void enableNormalization();
    static void disableNormalization();

    // XOR drawing through the colour logic operation (text selections).
    // Both commit what a drawing cache holds first, so that what was queued
    // before is drawn without XOR and what is queued between them with it.
    static void enableXorMode();
    static void disableXorMode();

    // ---- Projections

    // Model-view = identity, translated by (0, height) and flipped in y, so
    // that y runs down from the top of a window of that height. The width
    // takes no part.
    static void transformForGlOrtho(int iWidth, int iHeight);
    // glFrustum for a vertical field of view in degrees: t = tan(fov / 360 *
    // pi) * near; (-aspect t, aspect t, -t, t, near, far).
    static void perspectiveGl(float fFieldOfView, float fAspect, float fNear, float fFar);
};

} // namespace VeltoUI
