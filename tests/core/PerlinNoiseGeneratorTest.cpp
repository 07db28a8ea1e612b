/*
 * Checks PerlinNoiseGenerator: two generators built with the same arguments give equal values, and
 * the output stays within ±20, varies, and changes only a little over a tiny step. A new seed
 * applies only after myIsSeedChanged is set, and degenerate arguments or coordinates still give
 * finite results.
 */
#include "VeltoCore/PerlinNoiseGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;

TEST(PerlinNoiseGenerator, DeterministicBoundedAndSmooth)
{
    PerlinNoiseGenerator noiseA(4, 8.0f, 20.0f, 1), noiseB(4, 8.0f, 20.0f, 1);
    float fMin = 1e9f, fMax = -1e9f;
    for(int i = 0; i < 2000; i++)
    {
        float afCoords[2] = { i * 0.0137f, 0.3f + i * 0.0021f };
        float fValue = noiseA.generate2DNoise(afCoords);
        ASSERT_EQ(fValue, noiseB.generate2DNoise(afCoords[0], afCoords[1])) << "same seed, same noise";
        ASSERT_LE(std::fabs(fValue), 20.0f);
        fMin = std::fmin(fMin, fValue);
        fMax = std::fmax(fMax, fValue);
        // A tiny step changes the value only a little.
        ASSERT_LT(std::fabs(noiseA.generate2DNoise(afCoords[0] + 1e-4f, afCoords[1]) - fValue), 0.2f);
    }
    // Over 2000 samples the spread must exceed 5, so a constant or near-flat output fails.
    EXPECT_GT(fMax - fMin, 5.0f) << "the noise must actually vary";
}

TEST(PerlinNoiseGenerator, NewSeedTakesEffectOnlyWhenFlagged)
{
    PerlinNoiseGenerator noise(4, 8.0f, 20.0f, 1);
    const float fX = 0.37f, fY = 0.61f;
    float fFirst = noise.generate2DNoise(fX, fY);
    // Writing mySeed alone goes unseen. The generator rereads it only when myIsSeedChanged is set
    // and then clears the flag, as checked below.
    noise.mySeed = 2;
    EXPECT_EQ(noise.generate2DNoise(fX, fY), fFirst) << "the seed is read only when the flag is set";
    noise.myIsSeedChanged = true;
    float fSecond = noise.generate2DNoise(fX, fY);
    EXPECT_FALSE(noise.myIsSeedChanged);
    EXPECT_NE(fSecond, fFirst);
    EXPECT_EQ(fSecond, PerlinNoiseGenerator(4, 8.0f, 20.0f, 2).generate2DNoise(fX, fY));
}

TEST(PerlinNoiseGenerator, DegenerateInputsAreSafe)
{
    // Zero octaves and non-finite arguments fall back to one octave and an amplitude of 1.
    PerlinNoiseGenerator noise(0, NAN, INFINITY, -7);
    EXPECT_EQ(noise.getOctaves(), 1);
    EXPECT_EQ(noise.getAmplitude(), 1.0f);
    for(float fBad : { NAN, INFINITY, -INFINITY, 1e30f, -3e38f })
        EXPECT_TRUE(std::isfinite(noise.generate2DNoise(fBad, fBad)));
    EXPECT_EQ(noise.generate2DNoise(nullptr), 0.0f);
}
