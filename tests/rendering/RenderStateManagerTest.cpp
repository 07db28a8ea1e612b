// The render state manager: recomputing once, the orthographic mapping and
// the normal matrix of a singular block.

#include "rendering/RenderTestSupport.h"

#include "Rendering/RenderStateManager.h"

#include "Platform/HeadlessGLContext.h"

#include <gtest/gtest.h>

namespace
{

using VeltoCore::SMatrix4;
using VeltoCore::SVector4D;
using VeltoUI::RenderStateManager;

class RenderStateManagerTest : public VeltoTest::RenderTest
{
protected:
    // The manager is a singleton that outlives each test, so the shader set chosen here is cleared
    // before the next test starts.
    void TearDown() override
    {
        RenderStateManager::getInstance()->setCurrentShaderSet(VeltoUI::ShaderSetNone);
        RenderTest::TearDown();
    }
};

TEST_F(RenderStateManagerTest, RecomputesOncePerChangeForTheCurrentSet)
{
    RenderStateManager* pState = RenderStateManager::getInstance();
    // The rule is checked both with a real set current and with no set current.
    for(VeltoUI::ShaderSetType eSet : { VeltoUI::ShaderSet2, VeltoUI::ShaderSetNone })
    {
        pState->setCurrentShaderSet(eSet);
        SMatrix4 mModel;
        // Translation 5 along x, written in column 3 of row 0.
        mModel.setAt(0, 3, 5.0f);
        pState->setModelMatrix(mModel);
        int iBefore = pState->getRecomputeCount();
        pState->updateGLMatrices();
        // The second call finds nothing changed, so only the first one recomputes.
        pState->updateGLMatrices();
        EXPECT_EQ(pState->getRecomputeCount(), iBefore + 1);
        EXPECT_FALSE(pState->getAreMatricesDirty(eSet));
        // Stored transposed: the translation sits in the last row.
        EXPECT_EQ(pState->getModelViewMatrix().at(3, 0), 5.0f);
    }
    // ShaderSet0 was never current during the loop, so updates for other sets left its flag set.
    EXPECT_TRUE(pState->getAreMatricesDirty(VeltoUI::ShaderSet0));
    pState->setCurrentShaderSet(VeltoUI::ShaderSet0);
    pState->updateGLMaterials();
    EXPECT_FALSE(pState->getAreMaterialsDirty(VeltoUI::ShaderSet0));
}

TEST_F(RenderStateManagerTest, OrthoMapsTheWindowCornersToTheViewportCorners)
{
    RenderStateManager* pState = RenderStateManager::getInstance();
    // Window pixel (0, 0) must map to (-1, 1) and (800, 600) to (1, -1), so y is flipped. The
    // viewport is resized to 800 x 600 as well.
    pState->resetForOrtho(800, 600, 500.0f);
    // Stored transposed: hand the matrix back in its usual form.
    SMatrix4 mProjection = pState->getProjectionMatrix().getTransposed();
    SVector4D svTopLeft = mProjection * SVector4D(0, 0, 0, 1);
    SVector4D svBottomRight = mProjection * SVector4D(800, 600, 0, 1);
    EXPECT_FLOAT_EQ(svTopLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(svTopLeft.y, 1.0f);
    EXPECT_FLOAT_EQ(svBottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(svBottomRight.y, -1.0f);
    GLint aiViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    EXPECT_EQ(aiViewport[2], 800);
    EXPECT_EQ(aiViewport[3], 600);
    // Puts the viewport back to the fixture's size for the frames read later.
    glViewport(0, 0, myWidth, myHeight);
}

TEST_F(RenderStateManagerTest, SingularBlockGivesItsTransposeAsNormalMatrix)
{
    RenderStateManager* pState = RenderStateManager::getInstance();
    pState->resetForOrtho(64, 64, 1.0f);
    glViewport(0, 0, myWidth, myHeight);
    SMatrix4 mModel;
    mModel.setAt(0, 1, 2.0f);
    mModel.setAt(1, 1, 0.0f);
    // Row 1 is all zero, so the upper-left 3x3 block has no inverse. The normal matrix then falls
    // back to the block's transpose.
    mModel.setAt(2, 2, 0.0f);
    pState->setModelMatrix(mModel);
    pState->recomputeCachedMatrices();
    VeltoCore::SMatrix3 mBlock;
    pState->getModelViewMatrix().getUpperLeft3x3(mBlock);
    EXPECT_TRUE(pState->getNormalMatrix() == mBlock.getTransposed());

    SMatrix4 mScale;
    mScale.setAt(0, 0, 2.0f);
    pState->setModelMatrix(mScale);
    pState->recomputeCachedMatrices();
    // The upper block is diag(2, 1, 1). Its inverse transpose has 1 / 2 = 0.5 at (0, 0).
    EXPECT_FLOAT_EQ(pState->getNormalMatrix().at(0, 0), 0.5f);
}

TEST_F(RenderStateManagerTest, ASetIsDirtyAgainInAnotherContext)
{
    // The flags say what a set's programs were given, and programs live in
    // a context: in another one the set has been given nothing yet.
    RenderStateManager* pState = RenderStateManager::getInstance();
    pState->setCurrentShaderSet(VeltoUI::ShaderSet1);
    pState->updateGLMatrices();
    pState->updateGLMaterials();
    ASSERT_FALSE(pState->getAreMatricesDirty(VeltoUI::ShaderSet1));
    ASSERT_FALSE(pState->getAreMaterialsDirty(VeltoUI::ShaderSet1));
    // The count before the switch shows that resending to the new context derives nothing again.
    const int iRecomputed = pState->getRecomputeCount();
    Platform::HeadlessGLContext other;
    // Creating the second context makes the flags read as dirty.
    ASSERT_TRUE(other.create(16, 16)) << other.getFailure();
    EXPECT_TRUE(pState->getAreMatricesDirty(VeltoUI::ShaderSet1));
    EXPECT_TRUE(pState->getAreMaterialsDirty(VeltoUI::ShaderSet1));
    pState->updateGLMatrices();
    pState->updateGLMaterials();
    EXPECT_FALSE(pState->getAreMatricesDirty(VeltoUI::ShaderSet1));
    EXPECT_FALSE(pState->getAreMaterialsDirty(VeltoUI::ShaderSet1));
    // The matrices themselves did not change: nothing was derived again.
    EXPECT_EQ(pState->getRecomputeCount(), iRecomputed);
    other.destroy();
    // The fixture's shared context is made current again for TearDown and the tests that follow.
    ASSERT_TRUE(VeltoTest::useGLContext(64, 64));
}

} // namespace
