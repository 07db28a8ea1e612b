/*
 * Tests the process-wide screen density factor: scaling design units to screen pixels, its integer
 * form, and refusal of bad factors. The factor is global state. The parameterised fixture sets it
 * before each test and resets it afterwards, and the plain test resets it itself at both ends.
 */
#include "VeltoCore/Logger.h"
#include "VeltoCore/ScreenDensity.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;

class ScreenDensityTest : public ::testing::TestWithParam<float>
{
protected:
    void SetUp() override { ASSERT_TRUE(setScreenDensityFactor(GetParam())); }
    void TearDown() override { resetScreenDensityFactor(); }
};

TEST_P(ScreenDensityTest, UpToScreenScalesByTheFactor)
{
    float fFactor = GetParam();
    EXPECT_EQ(upToScreen(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(upToScreen(12.5f), 12.5f * fFactor);
    EXPECT_FLOAT_EQ(upToScreen(-3.0f), -3.0f * fFactor) << "the sign is kept";
    // For whole factors the integer form equals the factor. Once a factor is set, the argument is
    // ignored.
    EXPECT_EQ(getScreenDensityScalingFactor(-1), static_cast<int>(fFactor));
    EXPECT_EQ(getScreenDensityScalingFactor(3), static_cast<int>(fFactor)) << "a set factor wins over the hint";
}

TEST_P(ScreenDensityTest, DesignUnitTextsBecomeScreenPixels)
{
    float fFactor = GetParam();
    EXPECT_FLOAT_EQ(convertUPNumberToScreenPixels("10"), 10.0f * fFactor);
    EXPECT_FLOAT_EQ(convertUPNumberToScreenPixels("-2.5up"), -2.5f * fFactor);
    // Text that does not start with a number gives 0, and so does null.
    EXPECT_EQ(convertUPNumberToScreenPixels("abc"), 0.0f);
    EXPECT_EQ(convertUPNumberToScreenPixels(nullptr), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Densities, ScreenDensityTest, ::testing::Values(1.0f, 2.0f));

TEST(ScreenDensity, UnsetFactorAndRefusedValues)
{
    resetScreenDensityFactor();
    // With no factor set, the argument is returned, and -1 gives 1.
    EXPECT_EQ(getScreenDensityScalingFactor(-1), 1);
    EXPECT_EQ(getScreenDensityScalingFactor(2), 2) << "without a set factor the screen's own factor is used";
    EXPECT_EQ(upToScreen(7.0f), 7.0f);

    ASSERT_TRUE(setScreenDensityFactor(1.5f));
    EXPECT_EQ(getScreenDensityScalingFactor(), 2) << "rounded to nearest";
    Logger::Capture capture;
    // Zero, negative and non-finite factors are each refused with one logged error, and the
    // earlier 1.5 stays.
    for(float fBad : { 0.0f, -2.0f, NAN, INFINITY })
        EXPECT_FALSE(setScreenDensityFactor(fBad));
    EXPECT_EQ(getScreenDensityFactor(), 1.5f);
    EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 4u);
    resetScreenDensityFactor();
}
