/*
 * Tests the 4x4 matrix's orthographic projection, product, transpose and 3x3 block extraction, and
 * the 3x3 matrix's inversion. Expected values come from small whole-number matrices worked out by
 * hand, so products compare exactly.
 */
#include "VeltoCore/SMatrix4.h"

#include <gtest/gtest.h>

using namespace VeltoCore;

TEST(SMatrix4, OrthoProjectionMapsTheViewportCorners)
{
    // The render state's set-up for an 800 x 600 window with depth 500.
    SMatrix4 mProjection;
    // In glOrtho's order: left 0, right 800, bottom 600, top 0. So y grows downwards: y = 0 maps
    // to +1 and y = 600 maps to -1.
    ASSERT_TRUE(mProjection.appendOrthoProjectionMatrix(0, 800, 600, 0, -500, 500));
    SVector4D svTopLeft = mProjection * SVector4D(0, 0, 0, 1);
    SVector4D svBottomRight = mProjection * SVector4D(800, 600, 0, 1);
    EXPECT_FLOAT_EQ(svTopLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(svTopLeft.y, 1.0f);
    EXPECT_FLOAT_EQ(svBottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(svBottomRight.y, -1.0f);
    // glOrtho's near and far are distances in front of the eye (z = -near).
    EXPECT_FLOAT_EQ((mProjection * SVector4D(0, 0, 500, 1)).z, -1.0f) << "the near plane maps to -1";
    EXPECT_FLOAT_EQ((mProjection * SVector4D(0, 0, -500, 1)).z, 1.0f) << "the far plane maps to 1";
    EXPECT_FLOAT_EQ(svTopLeft.w, 1.0f);

    // Appending multiplies on the right: a translation applied first.
    SMatrix4 mMoved;
    mMoved.setAt(0, 3, 10.0f);
    SMatrix4 mOrtho = mMoved;
    mOrtho.appendOrthoProjectionMatrix(0, 800, 600, 0, -500, 500);
    // The ortho part maps the origin to x = -1. The moved matrix, on the left of the product, then
    // adds its row 0, column 3 entry of 10.
    EXPECT_FLOAT_EQ((mOrtho * SVector4D(0, 0, 0, 1)).x, -1.0f + 10.0f);

    SMatrix4 mFlat;
    // Equal left and right would mean dividing by zero. The call returns false and leaves the
    // matrix as identity.
    EXPECT_FALSE(mFlat.appendOrthoProjectionMatrix(0, 0, 600, 0, -1, 1));
    EXPECT_EQ(mFlat, SMatrix4::identity());
}

TEST(SMatrix4, ProductTransposeAndUpperBlock)
{
    SMatrix4 mA, mB;
    for(int i = 0; i < 16; i++)
    {
        mA.m[i] = static_cast<float>(i + 1);
        // (i·7) % 5 - 2 gives entries from -2 to 2, small enough that every product is exact in
        // float.
        mB.m[i] = static_cast<float>((i * 7) % 5 - 2);
    }
    EXPECT_EQ(mA * SMatrix4::identity(), mA);
    EXPECT_EQ(SMatrix4::identity() * mA, mA);
    // (A·B)ᵀ = Bᵀ·Aᵀ
    EXPECT_EQ((mA * mB).getTransposed(), mB.getTransposed() * mA.getTransposed());
    EXPECT_EQ(mA.getTransposed().at(0, 1), mA.at(1, 0));
    EXPECT_EQ(mA.getTransposed().getTransposed(), mA);

    SMatrix3 mBlock;
    mA.getUpperLeft3x3(mBlock);
    // m[0..2], m[4..6] and m[8..10] are taken, skipping every fourth element.
    EXPECT_EQ(mBlock, SMatrix3(1, 2, 3, 5, 6, 7, 9, 10, 11));
}

TEST(SMatrix3, InverseByAdjugateAndSingularBlocks)
{
    SMatrix3 mA(2, 0, 1, 1, 3, 0, 0, 1, 4);
    SMatrix3 mInverse = mA;
    ASSERT_TRUE(mInverse.invert());
    SMatrix3 mProduct = mA * mInverse;
    for(int i = 0; i < 9; i++)
        EXPECT_NEAR(mProduct.m[i], i % 4 == 0 ? 1.0f : 0.0f, 1e-6f);

    // In the first matrix the second row is twice the first. The second matrix has determinant
    // 1e-3·1e-3·0.5 = 5e-7, tiny but not zero, and is still refused.
    const SMatrix3 aSingular[] = { SMatrix3(1, 2, 3, 2, 4, 6, 0, 0, 1), SMatrix3(1e-3f, 0, 0, 0, 1e-3f, 0, 0, 0, 0.5f) };
    for(const SMatrix3& rSingular : aSingular)
    {
        SMatrix3 mCopy = rSingular;
        EXPECT_FALSE(mCopy.invert());
        EXPECT_EQ(mCopy, rSingular);
    }
}
