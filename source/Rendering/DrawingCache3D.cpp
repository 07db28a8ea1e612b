// The drawing cache's 3D objects: their queues and their pass (3D arcs,
// named objects, custom meshes, depth operations and perspective objects),
// drawn where the first of them since the last commit was queued.

#include "Rendering/DrawingCache.h"

#include "App/Window.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RenderUtils.h"

#include <GL/gl.h>

#include <algorithm>

namespace VeltoUI
{

// Queues at most one deep run per commit, flagged as the 3D pass, at the point of the first 3D
// item since the last commit. commit() clears myHas3DPass, and drawRuns calls flush3DObjects when
// it reaches this run. So every 3D item queued before the commit draws there, even items queued
// after later 2D runs.
void DrawingCache::note3DPass()
{
    notePending();
    if(myHas3DPass)
        return;
    SDrawRun& rRun = pushRun(0, BlendModeNormal, DefaultRenderStage);
    rRun.myIsDeepPass = true;
    rRun.myIs3DPass = true;
    myHas3DPass = true;
}

namespace
{

SCachedObject3D makeObject3D(const char* pcsName, float fX, float fY, float fA, float fB, float fC, int iIndex,
                             const VeltoCore::SVector3D* pRotation, const char* pcsTexture)
{
    SCachedObject3D object;
    // A null name or texture is stored as an empty string, so that c_str() is always valid when
    // drawing.
    object.myName = pcsName ? pcsName : "";
    object.myTexture = pcsTexture ? pcsTexture : "";
    object.myA = fA;
    object.myB = fB;
    object.myC = fC;
    // A negative index is clamped, so -3 is stored as 0.
    object.myIndex = std::max(iIndex, 0);
    object.myPosition.set(fX, fY, 0.0f);
    if(pRotation)
        object.myRotation = *pRotation;
    return object;
}

} // namespace

void DrawingCache::addObject3D(const char* pcsName, float fX, float fY, float fA, float fB, float fC, int iIndex,
                               const VeltoCore::SVector3D* pRotation, const char* pcsTexture)
{
    // Plain objects store Y negated, so fY = 40 becomes a position y of -40. Perspective objects
    // keep fY as given.
    myObjects3D.push_back(makeObject3D(pcsName, fX, -fY, fA, fB, fC, iIndex, pRotation, pcsTexture));
    note3DPass();
}

void DrawingCache::addPerspObject3D(const char* pcsName, float fX, float fY, float fA, float fB, float fC, int iIndex,
                                    const VeltoCore::SVector3D* pRotation, const char* pcsTexture)
{
    // The object is kept in myPerspObjects3D for flush3DObjects. It is also copied into an
    // instance with kind 1 and sort key fY for flushInstances. flushInstances draws it only when
    // no depth operations are queued; otherwise it skips it and the 3D pass draws it after the
    // depth rectangles.
    const SCachedObject3D& rObject = myPerspObjects3D.emplace_back(makeObject3D(pcsName, fX, fY, fA, fB, fC, iIndex, pRotation, pcsTexture));
    SPerspObjInstance instance;
    instance.myKind = 1;
    instance.mySortKey = fY;
    instance.myObjectName = rObject.myName;
    instance.myTextureName = rObject.myTexture;
    instance.myValues[0] = fA;
    instance.myValues[1] = fB;
    instance.myValues[2] = fC;
    instance.myIndex = rObject.myIndex;
    instance.myPosition = rObject.myPosition;
    instance.myRotation = rObject.myRotation;
    myInstances.insert(instance);
    // A plain deep run is pushed once per commit so that flushInstances runs at this point.
    // note3DPass then adds the separate 3D-pass run after it.
    if(!myHasDeepPass)
    {
        pushRun(0, BlendModeNormal, DefaultRenderStage).myIsDeepPass = true;
        myHasDeepPass = true;
    }
    note3DPass();
}

void DrawingCache::addCustomObject3D(float fX, float fY, float fZ, float fOpacity, float fScale, CachedSequence* pSequence,
                                     const SVertex3D* pVertices, int iCount, const Color& rDiffuse, const Color& rAmbient,
                                     const VeltoCore::SVector3D* pRotation)
{
    // Null vertices or a count below 1 queue nothing and note no pass.
    if(!pVertices || iCount < 1)
        return;
    SCachedCustomObject3D& rObject = myCustomObjects3D.emplace_back();
    rObject.myX = fX;
    rObject.myY = fY;
    rObject.myZ = fZ;
    rObject.myOpacity = fOpacity;
    rObject.myScale = fScale;
    if(pRotation)
        rObject.myRotation = *pRotation;
    rObject.myDiffuse = rDiffuse;
    rObject.myAmbient = rAmbient;
    // Only the pointer is stored, and the vertices are read in flush3DObjects. The array must
    // therefore stay valid until the commit draws it.
    rObject.myVertices = pVertices;
    rObject.myCount = iCount;
    rObject.mySequence = pSequence;
    note3DPass();
}

void DrawingCache::addDepthBufferOp(float fX, float fY, float fWidth, float fHeight, float fDepth)
{
    // These rectangles are filled into the depth buffer before the perspective objects are drawn,
    // in flush3DObjects.
    myDepthOps.push_back({ fX, fY, fWidth, fHeight, fDepth });
    note3DPass();
}

// Does nothing unless myWindow is a Window. The view setup changes OpenGL state behind the state
// cleaner, so its cached state is invalidated.
void DrawingCache::backTo2D()
{
    Window* pWindow = dynamic_cast<Window*>(myWindow);
    if(!pWindow)
        return;
    pWindow->setupGlView(static_cast<int>(myWindowWidth), static_cast<int>(myWindowHeight));
    GraphicsUtils::transformForGlOrtho(static_cast<int>(myWindowWidth), static_cast<int>(myWindowHeight));
    OpenGLStateCleaner::invalidate();
}

void DrawingCache::flush3DArcs()
{
    // Only a window has the 3D view they stand in.
    Window* pWindow = dynamic_cast<Window*>(myWindow);
    if(myArcs3D.empty() || !pWindow)
        return;
    // The window's perspective, unlit until the centred light goes on;
    // arcs do not test depth and blend like everything else.
    pWindow->setup3DGlView(false, true, false, false);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    Window::allowLighting(true);
    for(const SCachedArc3D& rArc : myArcs3D)
    {
        RenderUtils::renderArc3D(this, rArc.myX, rArc.myY, rArc.myZ, rArc.myRadius, rArc.myThickness, rArc.myColor, rArc.myStart, rArc.myEnd,
                                 rArc.myAnimName.c_str(), rArc.myCapLength, rArc.myIsStretched, rArc.myIsUntilted);
        myDrawCallCount++;
    }
    // Leaves the alpha test off with its cut-off at GL_GREATER 0.4, the same cut-off
    // flushInstances uses.
    GraphicsUtils::setAlphaTestCutoffFunc(GL_GREATER, 0.4f);
    GraphicsUtils::disableAlphaTest();
    Window::disableLighting();
    // The objects that follow draw in the 2D view's transform.
    backTo2D();
}

void DrawingCache::flush3DObjects()
{
    // Arcs draw first and return to the 2D view on their own, so bIn3D starts false.
    flush3DArcs();
    Window* pWindow = dynamic_cast<Window*>(myWindow);
    // Records whether a 3D view was set. It makes backTo2D run before the depth rectangles, which
    // are drawn in the 2D transform, and once more at the end.
    bool bIn3D = false;
    if(!myObjects3D.empty() || !myCustomObjects3D.empty())
    {
        // Lit, in the 2D view's transform, depth cleared.
        if(pWindow)
            pWindow->setup3DGlView(true, false, false, false);
        bIn3D = true;
        // Named objects do not add to myDrawCallCount; only custom objects do.
        for(const SCachedObject3D& rObject : myObjects3D)
            RenderUtils::renderObject3D(myWindow, rObject.myName.c_str(), rObject.myPosition.x, rObject.myPosition.y, rObject.myPosition.z,
                                        rObject.myA, rObject.myB, rObject.myC, rObject.myIndex, rObject.myRotation,
                                        rObject.myTexture.c_str(), false);
        for(const SCachedCustomObject3D& rObject : myCustomObjects3D)
        {
            RenderUtils::renderCustomObject3D(myWindow, rObject.mySequence, rObject.myX, rObject.myY, rObject.myZ, rObject.myOpacity,
                                              rObject.myScale, rObject.myVertices, rObject.myCount, rObject.myRotation, rObject.myDiffuse,
                                              rObject.myAmbient);
            myDrawCallCount++;
        }
    }
    if(!myDepthOps.empty())
    {
        if(bIn3D)
            backTo2D();
        // Depth is cleared to 1.0, then each rectangle writes its own depth with GL_ALWAYS, so a
        // later rectangle replaces an earlier one where they overlap. The colour is white with
        // alpha 0.
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        GraphicsUtils::disableAlphaTest();
        glDepthFunc(GL_ALWAYS);
        for(const SDepthOp& rOp : myDepthOps)
            RenderUtils::fillRectangleAtDepth(rOp.myX, rOp.myY, rOp.myWidth, rOp.myHeight, Color(1.0f, 1.0f, 1.0f, 0.0f), rOp.myDepth, true);
        // With writes off and GL_LEQUAL, the perspective objects are tested against the
        // rectangles' depths but leave them unchanged.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        if(pWindow)
            pWindow->setup3DGlView(true, true, true, false);
        bIn3D = true;
        for(const SCachedObject3D& rObject : myPerspObjects3D)
            RenderUtils::renderObject3D(myWindow, rObject.myName.c_str(), rObject.myPosition.x, rObject.myPosition.y, rObject.myPosition.z,
                                        rObject.myA, rObject.myB, rObject.myC, rObject.myIndex, rObject.myRotation,
                                        rObject.myTexture.c_str(), false);
    }
    if(bIn3D)
        backTo2D();
    // Following 2D runs are drawn with the depth test and depth writes off and the normal blend
    // mode.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    setBlendMode(BlendModeNormal);
}

} // namespace VeltoUI
