// Shared OpenGL helpers: textures, one-image drawing, drawing state and the
// window's projections.
//
// Sections: textures, one image, drawing state, projections.

#include "Rendering/GraphicsUtils.h"

#include "Rendering/DrawingCache.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "RenderScratch.h"

#include "Platform/GLCurrentContext.h"

#include "VeltoCore/SUVSet.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <cmath>
#include <numbers>

namespace VeltoUI
{

namespace
{
// The scratch of drawImage: vertex colours and texture coordinates of the
// quad (its vertices are the shared g_finalSpriteVertices).
float g_spriteColors[4][4];
// Opaque white for all four vertices: drawImage points the colour array here when the colour works
// out to (1, 1, 1, 1), so it need not fill g_spriteColors.
constexpr float g_solidSpriteColors[4][4] = { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } };
// Rewritten on every drawImage call in the vertex order of the strip: left-top, right-top,
// left-bottom, right-bottom.
float g_NonConstSpriteTexcoords[4][2];
} // namespace

// =============================================================================
// Textures
// =============================================================================

void GraphicsUtils::generateTextures(int iCount, unsigned int* pNames)
{
    // A count below one or no output array leaves pNames untouched and calls no GL.
    if(iCount < 1 || !pNames)
        return;
    glGenTextures(iCount, pNames);
}

namespace
{
// The changes of one context's textures, numbered by the epoch at which
// each was noted, oldest first.
struct STextureChangeLog
{
    // Each change with the epoch it was given; epochs rise along the deque, which
    // collectTextureChanges relies on for its binary search.
    std::deque<std::pair<uint64_t, GraphicsUtils::STextureChange>> myChanges;
    // Changes numbered below this may have been dropped from the log.
    uint64_t myForgottenBefore = 0;
};

// The number the next noted change will get, counted over all contexts, so numbers from different
// logs never repeat and can be merged by sorting.
std::atomic<uint64_t> g_iTextureEpoch{0};
std::mutex g_textureChangesLock;
// By the serial of the context current when they were noted (NoContext:
// none of the platform's). Names are a context's own: a change in one
// context must not damage another context's frames, and a window that is
// not drawn while others change many textures must not lose its own.
std::unordered_map<uint64_t, STextureChangeLog> g_textureChangeLogs;
// The destroyed-context count at the last sweep: the sweep over the logs runs only when that count
// has moved.
uint64_t g_iTextureChangeDestroyedSeen = 0;

// The logs of destroyed contexts go: their names went with them, and
// serials never come back. Under g_textureChangesLock.
void dropDestroyedTextureChangeLogs()
{
    const uint64_t iDestroyed = Platform::GLCurrentContext::getDestroyedCount();
    if(iDestroyed == g_iTextureChangeDestroyedSeen)
        return;
    g_iTextureChangeDestroyedSeen = iDestroyed;
    // The NoContext log is always kept; every other log goes once its context is no longer alive.
    for(auto it = g_textureChangeLogs.begin(); it != g_textureChangeLogs.end();)
        if(it->first != Platform::GLCurrentContext::NoContext && !Platform::GLCurrentContext::isAlive(it->first))
            it = g_textureChangeLogs.erase(it);
        else
            ++it;
}

void noteTextureChange(const GraphicsUtils::STextureChange& rChange)
{
    // Read before taking the lock; the change is filed under whichever context is current on the
    // calling thread.
    const uint64_t iContext = Platform::GLCurrentContext::getCurrent();
    const std::lock_guard<std::mutex> guard(g_textureChangesLock);
    dropDestroyedTextureChangeLogs();
    STextureChangeLog& rLog = g_textureChangeLogs[iContext];
    // The epoch is read here and advanced below under the same lock, so each change gets its own
    // number and the numbers in a log strictly increase.
    rLog.myChanges.emplace_back(g_iTextureEpoch.load(std::memory_order_relaxed), rChange);
    // The log holds at most MaxTextureChanges entries; e.g. dropping an oldest entry numbered 7
    // sets myForgottenBefore to 8, so a reader asking from 7 or earlier is told changes were lost.
    if(rLog.myChanges.size() > GraphicsUtils::MaxTextureChanges)
    {
        rLog.myForgottenBefore = rLog.myChanges.front().first + 1;
        rLog.myChanges.pop_front();
    }
    g_iTextureEpoch.fetch_add(1, std::memory_order_relaxed);
}

// Appends the log's changes numbered from iEpoch on; false when some of
// them were dropped.
bool collectTextureChanges(const STextureChangeLog& rLog, uint64_t iEpoch,
                           std::vector<std::pair<uint64_t, GraphicsUtils::STextureChange>>& rOut)
{
    // The caller then cannot know which textures changed and has to treat its state as wholly
    // stale.
    if(iEpoch < rLog.myForgottenBefore)
        return false;
    // First entry numbered iEpoch or later; everything from there to the end is appended.
    auto it = std::lower_bound(rLog.myChanges.begin(), rLog.myChanges.end(), iEpoch,
                               [](const std::pair<uint64_t, GraphicsUtils::STextureChange>& rEntry, uint64_t iValue) {
                                   return rEntry.first < iValue;
                               });
    rOut.insert(rOut.end(), it, rLog.myChanges.end());
    return true;
}
} // namespace

// A reader keeps this value and later passes it to getTextureChangesSince to get the changes noted
// after it.
uint64_t GraphicsUtils::getTextureEpoch()
{
    return g_iTextureEpoch.load(std::memory_order_relaxed);
}

void GraphicsUtils::noteTextureChanged()
{
    // Noted with a default-constructed STextureChange, whatever its fields hold by default.
    noteTextureChange(STextureChange{});
}

void GraphicsUtils::noteTextureChanged(unsigned int iTexture)
{
    STextureChange change;
    change.myTexture = iTexture;
    // Coordinates outside 0..1 repeat or clamp to the texture: all of them.
    change.myLeft = -std::numeric_limits<float>::infinity();
    change.myTop = -std::numeric_limits<float>::infinity();
    change.myRight = std::numeric_limits<float>::infinity();
    change.myBottom = std::numeric_limits<float>::infinity();
    noteTextureChange(change);
}

void GraphicsUtils::noteTextureChanged(unsigned int iTexture, int iX, int iY, int iWidth, int iHeight, int iTextureWidth,
                                       int iTextureHeight)
{
    // Without a texture size the rectangle cannot be turned into coordinates (and would divide by
    // zero), so the whole texture counts as changed.
    if(iTextureWidth < 1 || iTextureHeight < 1)
    {
        noteTextureChanged(iTexture);
        return;
    }
    // A texel more on each side: linear filtering blends the neighbours of
    // what a triangle's coordinates reach.
    STextureChange change;
    change.myTexture = iTexture;
    // E.g. iX 10, iY 20, 5 by 5 texels in a 100 by 100 texture gives left 0.09, top 0.19, right
    // 0.16, bottom 0.26.
    change.myLeft = static_cast<float>(iX - 1) / static_cast<float>(iTextureWidth);
    change.myTop = static_cast<float>(iY - 1) / static_cast<float>(iTextureHeight);
    change.myRight = static_cast<float>(iX + iWidth + 1) / static_cast<float>(iTextureWidth);
    change.myBottom = static_cast<float>(iY + iHeight + 1) / static_cast<float>(iTextureHeight);
    noteTextureChange(change);
}

bool GraphicsUtils::getTextureChangesSince(uint64_t iContext, uint64_t iEpoch, std::vector<STextureChange>& rOut)
{
    rOut.clear();
    const std::lock_guard<std::mutex> guard(g_textureChangesLock);
    // An epoch past the current counter cannot come from getTextureEpoch, so the changes since it
    // are unknown.
    if(iEpoch > g_iTextureEpoch.load(std::memory_order_relaxed))
        return false;
    dropDestroyedTextureChangeLogs();
    // Scratch of the render thread, under the lock.
    static std::vector<std::pair<uint64_t, STextureChange>> theNumbered;
    theNumbered.clear();
    bool bKnown = true;
    // A NoContext reader collects every log; any other reader collects its own context's log and
    // the NoContext log.
    for(const auto& [iLogContext, rLog] : g_textureChangeLogs)
        if(iContext == Platform::GLCurrentContext::NoContext || iLogContext == iContext ||
           iLogContext == Platform::GLCurrentContext::NoContext)
            bKnown = collectTextureChanges(rLog, iEpoch, theNumbered) && bKnown;
    if(!bKnown)
        return false;
    // Each log is in order; together they are put in order again.
    std::sort(theNumbered.begin(), theNumbered.end(),
              [](const std::pair<uint64_t, STextureChange>& rA, const std::pair<uint64_t, STextureChange>& rB) { return rA.first < rB.first; });
    rOut.reserve(theNumbered.size());
    for(const auto& rEntry : theNumbered)
        rOut.push_back(rEntry.second);
    return true;
}

size_t GraphicsUtils::getTextureChangeLogCount()
{
    const std::lock_guard<std::mutex> guard(g_textureChangesLock);
    // Counts only logs left after the sweep of destroyed contexts.
    dropDestroyedTextureChangeLogs();
    return g_textureChangeLogs.size();
}

void GraphicsUtils::deleteTexture(unsigned int iName)
{
    // Noted before deletion so anything still holding this name treats the whole texture as
    // changed.
    noteTextureChanged(iName);
    glDeleteTextures(1, &iName);
}

int GraphicsUtils::getMaxTextureSize()
{
    GLint iSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &iSize);
    return iSize;
}

unsigned int GraphicsUtils::createTextureFrom(int iWidth, int iHeight, const unsigned char* pPixels, bool bNearest)
{
    GLuint iName = 0;
    glGenTextures(1, &iName);
    // A name given back before may come again.
    noteTextureChanged(iName);
    glBindTexture(GL_TEXTURE_2D, iName);
    GLint iFilter = bNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, iFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, iFilter);
    // With no pixels no image is uploaded, so createTexture's texture has only its filters set and
    // the 32 by 32 size goes unused.
    if(pPixels)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, iWidth, iHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pPixels);
    return iName;
}

unsigned int GraphicsUtils::createTexture(bool bNearest)
{
    return createTextureFrom(32, 32, nullptr, bNearest);
}

void GraphicsUtils::setDiffuseTexture(unsigned int iName)
{
    glBindTexture(GL_TEXTURE_2D, iName);
}

void GraphicsUtils::setTextureSamplingMode(unsigned int iName, TextureSamplingType eMode)
{
    glBindTexture(GL_TEXTURE_2D, iName);
    GLint iFilter;
    if(eMode == TextureSamplingLinear)
        iFilter = GL_LINEAR;
    else if(eMode == TextureSamplingNearest)
        iFilter = GL_NEAREST;
    else
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, iFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, iFilter);
}

// =============================================================================
// One image
// =============================================================================

void GraphicsUtils::drawImage(IWindowBase* pWindow, unsigned int iTexture, float fX, float fY, float fWidth,
                              float fHeight, float fOpacity, float fRotation, bool bPremultiply,
                              const VeltoCore::SUVSet& rCoords, BlendModeType eBlendMode,
                              const VeltoCore::TColor<float, 1>* pColor)
{
    if(fOpacity < 0.000001f)
        return;
    // Queued cache content is drawn first, so this image lands over what was queued before it.
    DrawingCache::commitPending();
    // Switched only when different, to spare the window a state change.
    if(pWindow && pWindow->getBlendMode() != eBlendMode)
        pWindow->setBlendMode(eBlendMode);
    glBindTexture(GL_TEXTURE_2D, iTexture);

    // Premultiplying scales the colour by opacity while alpha is always opacity: opacity 0.5 in
    // white gives (0.5, 0.5, 0.5, 0.5), without premultiplying (1, 1, 1, 0.5).
    float fK = bPremultiply ? fOpacity : 1.0f;
    float afColor[4] = { fK, fK, fK, fOpacity };
    if(pColor)
    {
        afColor[0] = pColor->r * fK;
        afColor[1] = pColor->g * fK;
        afColor[2] = pColor->b * fK;
    }

    // When rotating, the matrix moves the origin to (fX, fY) and turns by fRotation degrees, so
    // vertices are built around zero and the matrix is popped after the draw.
    bool bRotated = std::fabs(fRotation) > 0.000001f;
    float fOffsetX = fX;
    float fOffsetY = fY;
    if(bRotated)
    {
        glPushMatrix();
        glTranslatef(fX, fY, 0.0f);
        glRotatef(-fRotation, 0.0f, 0.0f, 1.0f);
        fOffsetX = 0.0f;
        fOffsetY = 0.0f;
    }
    for(int i = 0; i < 4; i++)
    {
        // Scaled by the size, offset and truncated toward zero to whole pixels.
        g_finalSpriteVertices[i][0] = std::trunc(g_refSpriteVertices[i][0] * fWidth + fOffsetX);
        g_finalSpriteVertices[i][1] = std::trunc(g_refSpriteVertices[i][1] * fHeight + fOffsetY);
    }

    const void* pColors = g_solidSpriteColors;
    // Any channel other than 1 fills all four vertices with the same colour.
    if(afColor[0] != 1.0f || afColor[1] != 1.0f || afColor[2] != 1.0f || afColor[3] != 1.0f)
    {
        for(int i = 0; i < 4; i++)
            for(int c = 0; c < 4; c++)
                g_spriteColors[i][c] = afColor[c];
        pColors = g_spriteColors;
    }

    g_NonConstSpriteTexcoords[0][0] = rCoords.left;
    g_NonConstSpriteTexcoords[0][1] = rCoords.top;
    g_NonConstSpriteTexcoords[1][0] = rCoords.right;
    g_NonConstSpriteTexcoords[1][1] = rCoords.top;
    g_NonConstSpriteTexcoords[2][0] = rCoords.left;
    g_NonConstSpriteTexcoords[2][1] = rCoords.bottom;
    g_NonConstSpriteTexcoords[3][0] = rCoords.right;
    g_NonConstSpriteTexcoords[3][1] = rCoords.bottom;

    OpenGLStateCleaner::setVertexPointer(2, GL_FLOAT, 0, g_finalSpriteVertices);
    OpenGLStateCleaner::setColorPointer(4, GL_FLOAT, 0, pColors);
    OpenGLStateCleaner::setTexCoordPointer(2, GL_FLOAT, 0, g_NonConstSpriteTexcoords);
    // Four vertices as a strip make the quad's two triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if(bRotated)
        glPopMatrix();
}

// =============================================================================
// Drawing state
// =============================================================================

void GraphicsUtils::enableFlatDrawingState(float fLineWidth)
{
    // Texturing and the texture-coordinate array go off for untextured drawing; smoothing is
    // turned on only for lines exactly one pixel wide.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if(fLineWidth > 0.0f)
    {
        OpenGLStateCleaner::setLineWidth(fLineWidth);
        if(fLineWidth == 1.0f)
            glEnable(GL_LINE_SMOOTH);
    }
}

void GraphicsUtils::disableFlatDrawingState(float fLineWidth)
{
    // Needs the width passed to enableFlatDrawingState, or line smoothing stays on or is switched
    // off when it was never set here.
    if(fLineWidth == 1.0f)
        glDisable(GL_LINE_SMOOTH);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

void GraphicsUtils::enableAlphaTest()
{
    glEnable(GL_ALPHA_TEST);
}

void GraphicsUtils::disableAlphaTest()
{
    glDisable(GL_ALPHA_TEST);
}

void GraphicsUtils::setAlphaTestCutoffFunc(unsigned int iFunction, float fReference)
{
    // iFunction is passed as a GL comparison enum unchecked; fragments whose alpha fails it
    // against fReference are discarded while the alpha test is on.
    glAlphaFunc(static_cast<GLenum>(iFunction), fReference);
}

void GraphicsUtils::enableNormalization()
{
    glEnable(GL_NORMALIZE);
}

void GraphicsUtils::disableNormalization()
{
    glDisable(GL_NORMALIZE);
}

void GraphicsUtils::enableXorMode()
{
    // What was queued before is drawn without it, what is queued now with it.
    DrawingCache::commitPending();
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
}

void GraphicsUtils::disableXorMode()
{
    // What was queued under XOR is drawn with it before it is switched off.
    DrawingCache::commitPending();
    glLogicOp(GL_COPY);
    glDisable(GL_COLOR_LOGIC_OP);
}

// =============================================================================
// Projections
// =============================================================================

void GraphicsUtils::transformForGlOrtho(int /*iWidth*/, int iHeight)
{
    glLoadIdentity();
    // Translating by the height and flipping y maps y to iHeight minus y: with a height of 600, y
    // 0 lands at 600 and y 600 at 0; the width is not needed.
    glTranslatef(0.0f, static_cast<float>(iHeight), 0.0f);
    glScalef(1.0f, -1.0f, 1.0f);
}

void GraphicsUtils::perspectiveGl(float fFieldOfView, float fAspect, float fNear, float fFar)
{
    // Half the field of view in radians, its tangent scaled to the near plane: a 90 degree field
    // with near 1 gives dT 1, a frustum from minus to plus the aspect across and from -1 to 1
    // vertically.
    double dT = std::tan(static_cast<double>(fFieldOfView) / 360.0 * std::numbers::pi) * static_cast<double>(fNear);
    double dAspect = fAspect;
    glFrustum(-dAspect * dT, dAspect * dT, -dT, dT, fNear, fFar);
}

} // namespace VeltoUI
