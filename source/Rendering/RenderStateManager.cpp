// The render state manager: matrices, lights and dirty flags.

#include "Rendering/RenderStateManager.h"

#include "Platform/GLCurrentContext.h"

#include <GL/gl.h>

namespace VeltoUI
{

RenderStateManager::RenderStateManager() = default;

// Created on first use and never deleted here.
RenderStateManager* RenderStateManager::getInstance()
{
    if(!theInstance)
        theInstance = new RenderStateManager();
    return theInstance;
}

// Each shader set has its own flag, so each set reloads once after a change. myHaveMatricesChanged
// lets the cached products be recomputed once for all sets.
void RenderStateManager::markMatricesDirty()
{
    for(uint8_t& rFlag : myMatricesDirty)
        rFlag = 1;
    myHaveMatricesChanged = true;
}

void RenderStateManager::setProjectionMatrix(const VeltoCore::SMatrix4& rMatrix)
{
    // The matrices are stored transposed, and recomputeCachedMatrices multiplies them in that
    // stored form.
    myProjection = rMatrix.getTransposed();
    markMatricesDirty();
}

void RenderStateManager::setViewMatrix(const VeltoCore::SMatrix4& rMatrix)
{
    myView = rMatrix.getTransposed();
    markMatricesDirty();
}

void RenderStateManager::setModelMatrix(const VeltoCore::SMatrix4& rMatrix)
{
    myModel = rMatrix.getTransposed();
    markMatricesDirty();
}

void RenderStateManager::resetModelMatrix()
{
    myModel.setIdentity();
    markMatricesDirty();
}

void RenderStateManager::resetForOrtho(int iWidth, int iHeight, float fDepth)
{
    myProjection.setIdentity();
    glViewport(0, 0, iWidth, iHeight);
    // Pixel units with y growing downward: for 800 by 600, x runs 0 to 800 left to right and y is
    // 0 at the top. Depth runs from -fDepth to fDepth.
    myProjection.appendOrthoProjectionMatrix(0.0f, static_cast<float>(iWidth), static_cast<float>(iHeight), 0.0f, -fDepth, fDepth);
    // Transposed so the projection is stored the same way as the setters store theirs.
    myProjection.transpose();
    myView.setIdentity();
    myModel.setIdentity();
    markMatricesDirty();
}

void RenderStateManager::dirtyMatricesStatus()
{
    markMatricesDirty();
}

void RenderStateManager::dirtyMaterialsStatus()
{
    for(uint8_t& rFlag : myMaterialsDirty)
        rFlag = 1;
}

// Flags recorded for another context say nothing about this one, so every set is marked dirty for
// both matrices and materials.
void RenderStateManager::followCurrentContext()
{
    if(!getIsOtherContext())
        return;
    myFlagsContext = Platform::GLCurrentContext::getCurrent();
    for(uint8_t& rFlag : myMatricesDirty)
        rFlag = 1;
    for(uint8_t& rFlag : myMaterialsDirty)
        rFlag = 1;
}

bool RenderStateManager::getIsOtherContext() const
{
    return Platform::GLCurrentContext::getCurrent() != myFlagsContext;
}

void RenderStateManager::updateGLMatrices()
{
    followCurrentContext();
    // With no valid shader set, the cached products are still brought up to date, but no flag is
    // cleared.
    if(!isValidSet(myCurrentShaderSet))
    {
        if(myHaveMatricesChanged)
            recomputeCachedMatrices();
        return;
    }
    // A clean set returns before recomputing. markMatricesDirty flags every set, so some later
    // update still recomputes.
    if(!myMatricesDirty[myCurrentShaderSet])
        return;
    if(myHaveMatricesChanged)
        recomputeCachedMatrices();
    myMatricesDirty[myCurrentShaderSet] = 0;
}

void RenderStateManager::updateGLMaterials()
{
    followCurrentContext();
    if(isValidSet(myCurrentShaderSet))
        myMaterialsDirty[myCurrentShaderSet] = 0;
}

void RenderStateManager::recomputeCachedMatrices()
{
    // The model-view and model-view-projection products are kept cached, so they are computed only
    // after a change.
    myModelView = myModel * myView;
    myModelViewProjection = myModelView * myProjection;
    VeltoCore::SMatrix3 block;
    myModelView.getUpperLeft3x3(block);
    // A singular block is only transposed.
    block.invert();
    // The normal matrix is the transposed inverse of the model-view's upper-left 3x3 block.
    myNormalMatrix = block.getTransposed();
    myHaveMatricesChanged = false;
    myRecomputeCount++;
}

bool RenderStateManager::getAreMatricesDirty(ShaderSetType eSet) const
{
    // A current context other than the recorded one counts as dirty before followCurrentContext
    // has run, even when the flag is clear.
    return isValidSet(eSet) && (myMatricesDirty[eSet] != 0 || getIsOtherContext());
}

bool RenderStateManager::getAreMaterialsDirty(ShaderSetType eSet) const
{
    return isValidSet(eSet) && (myMaterialsDirty[eSet] != 0 || getIsOtherContext());
}

RenderStateManager::SLight* RenderStateManager::lightAt(int iIndex)
{
    // An index outside 0 to NumLights-1 gives null, so each light setter does nothing for it.
    return iIndex >= 0 && iIndex < NumLights ? &myLights[iIndex] : nullptr;
}

const RenderStateManager::SLight& RenderStateManager::getLight(int iIndex) const
{
    // An index out of range reads light 0 instead.
    return myLights[iIndex >= 0 && iIndex < NumLights ? iIndex : 0];
}

void RenderStateManager::enableLight(int iIndex)
{
    if(SLight* pLight = lightAt(iIndex))
        pLight->myIsEnabled = true;
}

void RenderStateManager::disableLight(int iIndex)
{
    if(SLight* pLight = lightAt(iIndex))
        pLight->myIsEnabled = false;
}

void RenderStateManager::disableAllLights()
{
    for(SLight& rLight : myLights)
        rLight.myIsEnabled = false;
}

void RenderStateManager::setLightColor(int iIndex, const Color& rColor)
{
    if(SLight* pLight = lightAt(iIndex))
        pLight->myColor = rColor;
}

void RenderStateManager::setLightPosition(int iIndex, const VeltoCore::SVector4D& svPosition)
{
    if(SLight* pLight = lightAt(iIndex))
        pLight->myPosition = svPosition;
}

void RenderStateManager::setLightSpecular(int iIndex, const Color& rColor, float fExponent)
{
    if(SLight* pLight = lightAt(iIndex))
    {
        pLight->mySpecularColor = rColor;
        pLight->mySpecularExponent = fExponent;
    }
}

void RenderStateManager::setLightAttenuation(int iIndex, float fConstant, float fLinear, float fQuadratic)
{
    if(SLight* pLight = lightAt(iIndex))
    {
        pLight->myConstantAttenuation = fConstant;
        pLight->myLinearAttenuation = fLinear;
        pLight->myQuadraticAttenuation = fQuadratic;
    }
}

void RenderStateManager::updateLightBuffers(int64_t iStamp)
{
    // Only the stamp is recorded: the same stamp twice changes nothing, and while lighting is off
    // the stamp is not taken.
    if(myIsLightingEnabled && iStamp != myLightBufferStamp)
        myLightBufferStamp = iStamp;
}

} // namespace VeltoUI
