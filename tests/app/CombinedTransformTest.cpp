/*
 * Tests a transform made of a pre-offset, a 2D matrix and a post-offset, which getCombinedMatrix
 * turns into one matrix applying them in that order. It also covers invert and reset.
 */
#include <gtest/gtest.h>

#include "Basic/CombinedTransform.h"

using namespace VeltoUI;
using VeltoCore::SMatrix2D;
using VeltoCore::SVector2D;

TEST(CombinedTransform, OffsetsAroundTheMatrix)
{
    CombinedTransform rTransform;
    // With the identity matrix the offsets simply add: (5, 5) + (1, 0) + (0, 2) = (6, 7).
    rTransform.setFrom(SVector2D(1, 0), SMatrix2D::identity(), SVector2D(0, 2));
    SMatrix2D rMatrix;
    rTransform.getCombinedMatrix(rMatrix);
    SVector2D svMoved = rMatrix * SVector2D(5, 5);
    EXPECT_FLOAT_EQ(svMoved.x, 6);
    EXPECT_FLOAT_EQ(svMoved.y, 7);

    // Pre-offset, then scale by 2, then post-offset: (x + 1) * 2, then + 3.
    rTransform.setFrom(SVector2D(1, 1), SMatrix2D::scaling(2, 2), SVector2D(3, 0));
    rMatrix.setIdentity();
    rTransform.getCombinedMatrix(rMatrix);
    // Tracing (2, 0): adding (1, 1) gives (3, 1), doubling gives (6, 2), and adding (3, 0) gives
    // (9, 2).
    SVector2D svPoint = rMatrix * SVector2D(2, 0);
    EXPECT_FLOAT_EQ(svPoint.x, 9);
    EXPECT_FLOAT_EQ(svPoint.y, 2);

    // The inverse maps it back.
    ASSERT_TRUE(rTransform.invert());
    SMatrix2D rInverse;
    rTransform.getCombinedMatrix(rInverse);
    SVector2D svBack = rInverse * svPoint;
    EXPECT_NEAR(svBack.x, 2, 1e-5);
    EXPECT_NEAR(svBack.y, 0, 1e-5);
}

TEST(CombinedTransform, SingularInvertSwapsOffsetsAnyway)
{
    CombinedTransform rTransform;
    const SMatrix2D rSingular = SMatrix2D::scaling(0, 1);
    rTransform.setFrom(SVector2D(1, 2), rSingular, SVector2D(3, 4));
    // Inverting post(M(pre(p))) puts -post as the new pre-offset and -pre as the new post-offset
    // around the inverse matrix. Here the matrix has no inverse, so invert returns false, yet the
    // offsets are still swapped and negated and the matrix is left as it was.
    EXPECT_FALSE(rTransform.invert());
    EXPECT_EQ(rTransform.myPreOffset, SVector2D(-3, -4));
    EXPECT_EQ(rTransform.myPostOffset, SVector2D(-1, -2));
    EXPECT_EQ(rTransform.myMatrix, rSingular);

    // reset gives zero offsets and the identity matrix.
    rTransform.reset();
    EXPECT_EQ(rTransform.myPreOffset, SVector2D(0, 0));
    EXPECT_EQ(rTransform.myMatrix, SMatrix2D::identity());
}
