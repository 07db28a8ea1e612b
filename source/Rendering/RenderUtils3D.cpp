// RenderUtils' 3D meshes and materials: lit custom meshes, the materials of
// 3D object parts, and the named-object hook that draws nothing.

#include "Rendering/RenderUtils.h"

#include "3D/CachedObject3D.h"
#include "3D/CachedPart3D.h"
#include "3D/SVertex3D.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/IWindowBase.h"
#include "Rendering/TextureManager.h"

#include <GL/gl.h>

#include <cstddef>

namespace VeltoUI
{

void RenderUtils::renderCustomObject3D(IWindowBase* pWindow, CachedSequence* pSequence, float fX, float fY, float fZ, float fOpacity,
                                       float fScale, const SVertex3D* pVertices, int iCount, const VeltoCore::SVector3D& svRotation,
                                       const Color& rDiffuse, const Color& rAmbient)
{
    // Pending cached drawing is committed before anything else, even when the vertex check below
    // returns early, so the immediate GL calls here land after what was queued.
    DrawingCache::commitPending();
    if(!pVertices || iCount < 1)
        return;
    glPushMatrix();
    // Y is negated, so a caller's downward Y becomes GL's negative Y.
    glTranslatef(fX, -fY, fZ);
    // Rotations are applied about X, then Y, then Z, and a zero angle issues no call.
    if(svRotation.x != 0.0f)
        glRotatef(svRotation.x, 1.0f, 0.0f, 0.0f);
    if(svRotation.y != 0.0f)
        glRotatef(svRotation.y, 0.0f, 1.0f, 0.0f);
    if(svRotation.z != 0.0f)
        glRotatef(svRotation.z, 0.0f, 0.0f, 1.0f);
    // glScalef also scales normals, so normalization is switched on only while a scale other than
    // 1 is active and switched off again after drawing.
    bool bScaled = fScale != 1.0f;
    if(bScaled)
    {
        GraphicsUtils::enableNormalization();
        glScalef(fScale, fScale, fScale);
    }
    Color colDiffuse = rDiffuse;
    // The opacity replaces the diffuse alpha instead of multiplying it: a diffuse alpha of 0.5
    // with opacity 0.8 gives 0.8.
    colDiffuse.a = fOpacity;
    // Specular is black with power 1, so these meshes get no highlight.
    setMaterial(colDiffuse, rAmbient, Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    if(pWindow)
        pWindow->setBlendMode(BlendModeText);
    unsigned int iTexture = 0;
    TextureManager* pTextures = pSequence ? pSequence->getTextureManager() : nullptr;
    if(pTextures)
    {
        int iWidth = 0;
        int iHeight = 0;
        VeltoCore::SUVSet uvCoords;
        BlendModeType eBlend = BlendModeNormal;
        // Always frame 0 of the sequence's name; the size, UV and blend outputs are discarded.
        // Without a sequence or texture manager the texture stays 0.
        iTexture = pTextures->getTextureIndex(pSequence->getName().c_str(), 0, iWidth, iHeight, uvCoords, eBlend);
    }
    GraphicsUtils::setDiffuseTexture(iTexture);
    // The vertices are interleaved SVertex3D records: offsetof finds u and nx in the first record,
    // and the stride lets GL step record by record. There is no colour array.
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(pVertices);
    drawBufferInternal(&pVertices->x, 3, reinterpret_cast<const float*>(pBytes + offsetof(SVertex3D, u)), nullptr,
                       reinterpret_cast<const float*>(pBytes + offsetof(SVertex3D, nx)), iCount, 0, GL_TRIANGLES,
                       static_cast<int>(sizeof(SVertex3D)));
    if(bScaled)
        GraphicsUtils::disableNormalization();
    glPopMatrix();
}

void RenderUtils::setObjectMaterial(const CachedObject3D* pObject, const CachedPart3D* pPart, float fOpacity)
{
    // With no object the current material is left untouched.
    if(!pObject)
        return;
    // Opaque black is the starting value; the object's getters fill each colour for the given
    // part.
    Color colAmbient(0.0f, 0.0f, 0.0f, 1.0f);
    Color colDiffuse(0.0f, 0.0f, 0.0f, 1.0f);
    Color colSpecular(0.0f, 0.0f, 0.0f, 1.0f);
    float fPower = 0.0f;
    pObject->getAmbientMults(pPart, colAmbient);
    pObject->getDiffuseMults(pPart, colDiffuse);
    pObject->getSpecularParms(pPart, colSpecular, fPower);
    // A power at or near zero turns specular off (black, alpha 0) and uses power 1 in its place.
    if(fPower <= 1e-6f)
    {
        fPower = 1.0f;
        colSpecular = Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Here the opacity multiplies the diffuse alpha from the object.
    colDiffuse.a *= fOpacity;
    setMaterial(colDiffuse, colAmbient, colSpecular, fPower);
}

// Every argument is ignored and nothing is drawn.
void RenderUtils::renderObject3D(IWindowBase* /*pWindow*/, const char* /*pcsName*/, float /*fX*/, float /*fY*/, float /*fZ*/,
                                 float /*fA*/, float /*fB*/, float /*fC*/, int /*iIndex*/, const VeltoCore::SVector3D& /*svRotation*/,
                                 const char* /*pcsTexture*/, bool /*bFlag*/)
{
}

} // namespace VeltoUI
