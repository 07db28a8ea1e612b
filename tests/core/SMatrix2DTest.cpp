/*
 * Tests SMatrix2D, a 3x3 float matrix for 2D affine transforms stored in nine elements. The shared
 * case tables are used by the composition and inversion tests. These check every matrix pair, or
 * every matrix, against each point rather than against hand-written products.
 */
#include "VeltoCore/SMatrix2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;

namespace
{
void expectNear(const SVector2D& svGot, const SVector2D& svWant, const char* pcsWhat)
{
    EXPECT_NEAR(svGot.x, svWant.x, 1e-4f) << pcsWhat;
    EXPECT_NEAR(svGot.y, svWant.y, 1e-4f) << pcsWhat;
}

// A translation, a scale, a rotation, a composed transform and a sheared matrix with translation
// 7, 8. Each one is expected to invert.
const SMatrix2D g_aMatrixCases[] = {
    SMatrix2D::translation(3, -4),
    SMatrix2D::scaling(2, 0.5f),
    SMatrix2D::rotation(0.7f),
    SMatrix2D::rotation(1.1f).multiplyLeft(SMatrix2D::scaling(3, -2)).multiplyLeft(SMatrix2D::translation(5, 6)),
    SMatrix2D(1, 0.2f, 0, 0.3f, 1, 0, 7, 8, 1),
};
const SVector2D g_aPointCases[] = { { 0, 0 }, { 1, 2 }, { -3.5f, 10 } };
} // namespace

TEST(SMatrix2D, TranslationLayoutAndPointTransform)
{
    SMatrix2D mMove = SMatrix2D::translation(3, -4);
    // Elements 6 and 7 hold the translation and element 8 is 1, so m[i] reads as column i / 3, row
    // i % 3.
    const float afExpected[9] = { 1, 0, 0, 0, 1, 0, 3, -4, 1 };
    for(int i = 0; i < 9; i++)
        EXPECT_EQ(mMove.m[i], afExpected[i]) << i;
    EXPECT_EQ(mMove * SVector2D(1, 1), SVector2D(4, -3));
    expectNear(SMatrix2D::rotation(static_cast<float>(M_PI / 2)) * SVector2D(1, 0), SVector2D(0, 1),
               "a quarter turn goes from +x towards +y");
    EXPECT_EQ(mMove.transformVector(SVector2D(1, 1)), SVector2D(1, 1)) << "directions ignore the translation";
}

TEST(SMatrix2D, MultiplyLeftAppliesThisThenOther)
{
    for(const SMatrix2D& rA : g_aMatrixCases)
        for(const SMatrix2D& rB : g_aMatrixCases)
            for(const SVector2D& svPoint : g_aPointCases)
                expectNear(rA.multiplyLeft(rB) * svPoint, rB * (rA * svPoint), "composition");
    // Element 8 of the product as the layout defines it.
    SMatrix2D mA(1, 2, 3, 4, 5, 6, 7, 8, 9), mB(9, 8, 7, 6, 5, 4, 3, 2, 1);
    // Reading m[i] as column i / 3, row i % 3, element 8 of b·a is b's row 2 (7, 4, 1) dotted with
    // a's column 2 (7, 8, 9).
    EXPECT_EQ(mA.multiplyLeft(mB).m[8], 7 * 7 + 8 * 4 + 9 * 1);
    EXPECT_EQ(mA.multiplyLeft(mB).m[1], 1 * 8 + 2 * 5 + 3 * 2);
}

TEST(SMatrix2D, InvertUndoesTheTransform)
{
    for(const SMatrix2D& rMatrix : g_aMatrixCases)
    {
        SMatrix2D mInverse = rMatrix;
        ASSERT_TRUE(mInverse.invert());
        for(const SVector2D& svPoint : g_aPointCases)
            expectNear(mInverse * (rMatrix * svPoint), svPoint, "inverse after forward");
        SMatrix2D mAdjoint;
        float fDet = rMatrix.calculateAdjoint(mAdjoint);
        SMatrix2D mProduct = rMatrix.multiplyLeft(mAdjoint);
        for(int i = 0; i < 9; i++)
            EXPECT_NEAR(mProduct.m[i], (i % 4 == 0) ? fDet : 0.0f, 1e-3f) << "M·adj(M) = det·I at " << i;
    }
}

TEST(SMatrix2D, SingularMatricesRefuseToInvert)
{
    const SMatrix2D aSingular[] = {
        SMatrix2D::scaling(0, 1),
        SMatrix2D(1, 2, 0, 2, 4, 0, 5, 5, 1),
        SMatrix2D::scaling(1e-4f, 1e-3f), // determinant 1e-7, below the 1e-6 limit
        SMatrix2D(NAN, 0, 0, 0, 1, 0, 0, 0, 1),
    };
    for(const SMatrix2D& rMatrix : aSingular)
    {
        SMatrix2D mCopy = rMatrix;
        EXPECT_FALSE(mCopy.invert());
        for(int i = 0; i < 9; i++)
            EXPECT_TRUE(mCopy.m[i] == rMatrix.m[i] || (std::isnan(mCopy.m[i]) && std::isnan(rMatrix.m[i])))
                << "a refused inversion leaves the matrix alone";
    }
    EXPECT_FLOAT_EQ(SMatrix2D::scaling(2, 3).getDeterminant(), 6.0f);
}
