/*
 * Checks the approximate length, direction, angle and turn helpers, and the degree-based sine and
 * cosine, against exact double-precision results. Random inputs come from std::mt19937 with a
 * fixed seed, and the angle test sweeps a full circle in 0.1-degree steps, so every run sees the
 * same inputs. The length and angle tests bound the worst error from both sides. A result closer
 * than the floor fails just as a looser one does, which pins down the approximation in use.
 */
#include "Beziers/FastGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace VeltoUI;
using VeltoCore::SVector2D;

TEST(FastGeometry, FastLengthIsAtMostPointEighteenPercentLong)
{
    // Seed 1 makes the 100000 vectors the same on every run, so a failing vector printed by the
    // assertion can be replayed.
    std::mt19937 random(1);
    // Exponents from -20 to 20 give lengths from about 1e-6 to 1e6, so the relative error is
    // checked over twelve orders of magnitude.
    std::uniform_real_distribution<float> exponent(-20.0f, 20.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    double dWorst = 0.0;
    for(int i = 0; i < 100000; i++)
    {
        float fLength = std::exp2(exponent(random));
        float fAngle = angle(random);
        float fDx = fLength * std::cos(fAngle);
        float fDy = fLength * std::sin(fAngle);
        // The reference is computed in double with hypot, so its own rounding is far below the
        // 0.18% being measured.
        double dExact = std::hypot(static_cast<double>(fDx), static_cast<double>(fDy));
        double dRatio = FastGeometry::fastLength(fDx, fDy) / dExact;
        // The ratio may not drop below 1, less 1e-6 for float rounding: the fast length only ever
        // reads long.
        ASSERT_GE(dRatio, 1.0 - 1e-6) << fDx << "," << fDy;
        dWorst = std::max(dWorst, dRatio - 1.0);
    }
    // The worst excess must land between 0.15% and 0.18%.
    EXPECT_LE(dWorst, 0.0018);
    EXPECT_GT(dWorst, 0.0015) << "the approximation's error is used, not an exact root";

    // A zero vector reads a tiny positive length, which callers divide by.
    float fZero = FastGeometry::fastLength(0.0f, 0.0f);
    EXPECT_GT(fZero, 4e-20f);
    EXPECT_LT(fZero, 6e-20f);

    // Starting at -1 shows that fastDirection writes the length even when it returns a zero
    // direction.
    float fLength = -1.0f;
    // A vector 5e-7 long counts as zero: direction (0, 0) and length 0.
    EXPECT_EQ(FastGeometry::fastDirection(SVector2D(5e-7f, 0.0f), fLength), SVector2D(0, 0));
    EXPECT_EQ(fLength, 0.0f);
    SVector2D svUnit = FastGeometry::fastDirection(SVector2D(3.0f, 4.0f), fLength);
    // The exact unit vector of (3, 4) is (0.6, 0.8) with length 5. A 0.18% long length reads at
    // most about 5.009, inside the 0.01 allowed.
    EXPECT_NEAR(svUnit.x, 0.6f, 0.002f);
    EXPECT_NEAR(fLength, 5.0f, 0.01f);
}

TEST(FastGeometry, FastAngleIsWithinFourDegreesMeasuredTowardsMinusY)
{
    // The exact angle in the same direction: from +x towards -y.
    double dWorst = 0.0;
    for(int i = 0; i < 3600; i++)
    {
        double dRadians = i * (2.0 * std::numbers::pi / 3600.0);
        float fDx = static_cast<float>(std::cos(dRadians));
        // Negating the sine makes the true angle i * 0.1 run from +x towards -y, the direction
        // fastAngleDegrees measures in.
        float fDy = static_cast<float>(-std::sin(dRadians));
        float fDegrees = FastGeometry::fastAngleDegrees(fDx, fDy);
        ASSERT_GE(fDegrees, 0.0f);
        ASSERT_LT(fDegrees, 360.0f);
        double dDifference = std::fabs(fDegrees - i * 0.1);
        // The error wraps across 0/360, so 359.9 against 0.1 counts as 0.2 rather than 359.8.
        dWorst = std::max(dWorst, std::min(dDifference, 360.0 - dDifference));
    }
    EXPECT_LE(dWorst, 4.075);
    EXPECT_GT(dWorst, 3.5);

    // On the axes the approximation is exact to 1e-4, although elsewhere it is off by up to about
    // 4 degrees.
    EXPECT_NEAR(FastGeometry::fastAngleDegrees(1, 0), 0.0f, 1e-4f);
    EXPECT_NEAR(FastGeometry::fastAngleDegrees(0, -1), 90.0f, 1e-4f);
    EXPECT_NEAR(FastGeometry::fastAngleDegrees(-1, 0), 180.0f, 1e-4f);
    EXPECT_NEAR(FastGeometry::fastAngleDegrees(0, 1), 270.0f, 1e-4f);
}

TEST(FastGeometry, TurnIsSignedFromPlusXTowardsPlusY)
{
    // The handle-turning rule runs the other way round from the arc tangent
    // above: a turn from +x onto +y is +90.
    EXPECT_NEAR(FastGeometry::fastTurnDegrees({ 1, 0 }, { 0, 1 }), 90.0f, 1e-3f);
    EXPECT_NEAR(FastGeometry::fastTurnDegrees({ 1, 0 }, { 0, -1 }), -90.0f, 1e-3f);
    // Turning from +y onto the diagonal between +x and +y goes back towards +x, so the result is
    // -45.
    EXPECT_NEAR(FastGeometry::fastTurnDegrees({ 0, 1 }, { 0.70710678f, 0.70710678f }), -45.0f, 1e-3f);
    // A half turn may come out as +180 or -180, so only its size is checked.
    EXPECT_NEAR(std::fabs(FastGeometry::fastTurnDegrees({ 1, 0 }, { -1, 0 })), 180.0f, 1e-3f);
    // A zero direction reads as a quarter turn towards -y.
    EXPECT_NEAR(FastGeometry::fastTurnDegrees({ 0, 0 }, { 1, 0 }), -90.0f, 1e-3f);
}

TEST(FastGeometry, TableSinesAcceptAnyAngle)
{
    EXPECT_NEAR(FastGeometry::sinDegrees(90.0f), 1.0f, 1e-6f);
    // At -90 the cosine lies within 1e-3 of 0, a looser bound than the 1e-6 used for the sines at
    // 90 and -90.
    EXPECT_NEAR(FastGeometry::cosDegrees(-90.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(FastGeometry::sinDegrees(-90.0f), -1.0f, 1e-6f);
    // 750 degrees reduces to 30, whose sine is 0.5.
    EXPECT_NEAR(FastGeometry::sinDegrees(720.0f + 30.0f), 0.5f, 1e-3f);
    // A huge angle and a NaN angle still give finite values instead of reading outside the table.
    EXPECT_TRUE(std::isfinite(FastGeometry::sinDegrees(1e30f)));
    EXPECT_TRUE(std::isfinite(FastGeometry::cosDegrees(NAN)));
}
