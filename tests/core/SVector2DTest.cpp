/*
 * Tests the 2D vector's arithmetic, products and normalisation, and the 4D vector's clamped
 * indexing, with small values checked by hand.
 */
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/SVector4D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;

TEST(SVector2D, ArithmeticAndProducts)
{
    SVector2D svA(3, 4), svB(-1, 2);
    EXPECT_EQ(svA + svB, SVector2D(2, 6));
    EXPECT_EQ(svA - svB, SVector2D(4, 2));
    EXPECT_EQ(2.0f * svA, SVector2D(6, 8));
    EXPECT_EQ(svA / 2.0f, SVector2D(1.5f, 2));
    EXPECT_FLOAT_EQ(svA.dot(svB), 5.0f);
    // cross is the scalar x·b.y - y·b.x: 3·2 - 4·(-1) = 10.
    EXPECT_FLOAT_EQ(svA.cross(svB), 10.0f);
    EXPECT_FLOAT_EQ(svA.length(), 5.0f);
    EXPECT_FLOAT_EQ(svA.distanceTo(svB), std::sqrt(20.0f));
    EXPECT_EQ(SVector2D::Zero, SVector2D(0, 0));
    EXPECT_EQ(svA.lerp(svB, 0.5f), SVector2D(1, 3));
}

TEST(SVector2D, NormalizeTreatsTinyVectorsAsZero)
{
    SVector2D svA(3, 4);
    // normalize returns the length it divided by, here 5.
    EXPECT_FLOAT_EQ(svA.normalize(), 5.0f);
    EXPECT_FLOAT_EQ(svA.x, 0.6f);
    EXPECT_FLOAT_EQ(svA.y, 0.8f);

    SVector2D svTiny(1e-7f, 0);
    // A length of 1e-7 counts as zero: the vector becomes zero and 0 is returned instead of
    // dividing.
    EXPECT_EQ(svTiny.normalize(), 0.0f);
    EXPECT_EQ(svTiny, SVector2D::Zero);
    SVector2D svNan(NAN, 1);
    EXPECT_EQ(svNan.normalize(), 0.0f);
    EXPECT_EQ(svNan, SVector2D::Zero) << "a NaN vector must not spread NaN through normalisation";
}

TEST(SVector4D, IndexIsClamped)
{
    SVector4D svV(1, 2, 3, 4);
    // Indices below 0 read x, and indices above 3 read w.
    EXPECT_EQ(svV[-3], 1.0f);
    EXPECT_EQ(svV[2], 3.0f);
    EXPECT_EQ(svV[9], 4.0f);
    EXPECT_FLOAT_EQ(svV.dot(svV), 30.0f);
}
