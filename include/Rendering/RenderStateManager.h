#pragma once
// Transformation matrices, three lights, a material record and per-shader-
// set dirty flags for a shader-based pipeline; the combined and normal
// matrices are derived on demand. Nothing in the framework calls it: it is a
// facility for applications. It makes no OpenGL call except the viewport of
// resetForOrtho.
//
// Matrices are stored transposed relative to those handed to the setters
// (ready for OpenGL, which reads columns), and products are taken in that
// form: model-view = model x view, model-view-projection = model-view x
// projection.
//
// The current shader set starts at ShaderSetNone and nothing changes it
// unless the application calls setCurrentShaderSet. With no set the update
// operations recompute when needed and index no flag.
//
// The dirty flags say what each shader set's programs were last given, and
// programs live in a GL context: when another context is current than the
// one the flags were cleared in, every set counts as dirty again (the
// matrices themselves, which OpenGL never sees, stay as they are).
//
// A process-wide singleton for the render thread; no locking.

#include "Rendering/ShaderSetType.h"

#include "VeltoCore/SMatrix3.h"
#include "VeltoCore/SMatrix4.h"
#include "VeltoCore/SVector4D.h"
#include "VeltoCore/TColor.h"

#include <cstdint>

namespace VeltoUI
{

class RenderStateManager
{
public:
    using Color = VeltoCore::TColor<float, 1>;
    static constexpr int NumLights = 3;

    struct SLight
    {
        Color myColor { 0.0f, 0.0f, 0.0f, 1.0f };
        VeltoCore::SVector4D myPosition;
        float myConstantAttenuation = 0.0f;
        float myLinearAttenuation = 0.0f;
        float myQuadraticAttenuation = 0.0f;
        float mySpecularExponent = 0.0f;
        Color mySpecularColor { 0.0f, 0.0f, 0.0f, 1.0f };
        bool myIsEnabled = false;
    };

    static RenderStateManager* getInstance();

    // Store the matrix transposed and mark the matrices dirty for every set.
    void setProjectionMatrix(const VeltoCore::SMatrix4& rMatrix);
    void setViewMatrix(const VeltoCore::SMatrix4& rMatrix);
    void setModelMatrix(const VeltoCore::SMatrix4& rMatrix);
    void resetModelMatrix();
    // The viewport over (0, 0, width, height) and an orthographic projection
    // mapping (0, 0) to the top-left and (width, height) to the bottom-right,
    // depth -depth..depth; view and model identities.
    void resetForOrtho(int iWidth, int iHeight, float fDepth);
    void resetForCachedText(int, int) { }
    void dirtyMatricesStatus();
    void dirtyMaterialsStatus();
    // For the current set: recomputes the derived matrices when they are
    // out of date, then clears the set's matrices-dirty flag.
    void updateGLMatrices();
    void updateGLMaterials();

    void enableLighting() { myIsLightingEnabled = true; }
    void disableLighting() { myIsLightingEnabled = false; }
    bool getIsLightingEnabled() const { return myIsLightingEnabled; }
    // Light indices outside 0..2 are ignored.
    void enableLight(int iIndex);
    void disableLight(int iIndex);
    void disableAllLights();
    void setLightColor(int iIndex, const Color& rColor);
    void setLightPosition(int iIndex, const VeltoCore::SVector4D& svPosition);
    void setLightSpecular(int iIndex, const Color& rColor, float fExponent);
    void setLightAttenuation(int iIndex, float fConstant, float fLinear, float fQuadratic);
    // Stores the stamp when lighting is on and it differs.
    void updateLightBuffers(int64_t iStamp);
    void updateLightBufferForShaderSet(ShaderSetType) { }

    ShaderSetType getCurrentShaderSet() const { return myCurrentShaderSet; }
    void setCurrentShaderSet(ShaderSetType eSet) { myCurrentShaderSet = eSet; }
    const VeltoCore::SMatrix4& getProjectionMatrix() const { return myProjection; }
    const VeltoCore::SMatrix4& getViewMatrix() const { return myView; }
    const VeltoCore::SMatrix4& getModelMatrix() const { return myModel; }
    const VeltoCore::SMatrix4& getModelViewProjectionMatrix() const { return myModelViewProjection; }
    const VeltoCore::SMatrix4& getModelViewMatrix() const { return myModelView; }
    const VeltoCore::SMatrix3& getNormalMatrix() const { return myNormalMatrix; }
    bool getHaveMatricesChanged() const { return myHaveMatricesChanged; }
    // False for a set outside 0..3.
    bool getAreMatricesDirty(ShaderSetType eSet) const;
    bool getAreMaterialsDirty(ShaderSetType eSet) const;
    const SLight& getLight(int iIndex) const;
    int64_t getLightBufferStamp() const { return myLightBufferStamp; }
    // How many times the derived matrices were computed.
    int getRecomputeCount() const { return myRecomputeCount; }

    // Derives model-view, model-view-projection and the normal matrix (the
    // transpose of the inverse of model-view's upper-left block; a block
    // whose determinant lies strictly between -1e-6 and 1e-6 is transposed
    // without being inverted).
    void recomputeCachedMatrices();

private:
    RenderStateManager();
    void markMatricesDirty();
    static bool isValidSet(ShaderSetType eSet) { return eSet >= 0 && eSet < g_iNumShaderSets; }
    // Marks every set dirty when the flags were cleared in another context.
    void followCurrentContext();
    bool getIsOtherContext() const;
    SLight* lightAt(int iIndex);

    ShaderSetType myCurrentShaderSet = ShaderSetNone;
    VeltoCore::SMatrix4 myProjection;
    VeltoCore::SMatrix4 myView;
    VeltoCore::SMatrix4 myModel;
    VeltoCore::SMatrix4 myModelViewProjection;
    VeltoCore::SMatrix4 myModelView;
    VeltoCore::SMatrix3 myNormalMatrix;
    bool myHaveMatricesChanged = true;
    // A record no operation reads or writes after construction.
    Color myMaterial[3] = { { -1.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.0f, 1.0f } };
    bool myIsLightingEnabled = false;
    SLight myLights[NumLights];
    int64_t myLightBufferStamp = 0;
    uint8_t myMaterialsDirty[g_iNumShaderSets] = { 1, 1, 1, 1 };
    uint8_t myMatricesDirty[g_iNumShaderSets] = { 1, 1, 1, 1 };
    int myRecomputeCount = 0;
    // The context the flags describe; none at first.
    uint64_t myFlagsContext = ~uint64_t{0};

    static inline RenderStateManager* theInstance = nullptr;
};

} // namespace VeltoUI
