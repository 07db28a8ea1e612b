/*
 * Produces 2D fractal Perlin noise. A seeded permutation table picks one of eight gradients at
 * each lattice corner, noiseAt blends the four corner contributions with a quintic fade, and
 * generate2DNoise sums octaves, each at twice the frequency and half the weight of the one before.
 * The sum is divided by the total weight and scaled by the amplitude. The table is built from the
 * seed in the constructor and rebuilt before the next sample whenever myIsSeedChanged is set.
 */
#include "VeltoCore/PerlinNoiseGenerator.h"

#include <cmath>
#include <random>
#include <utility>

namespace VeltoCore
{

namespace
{
// Eight unit-ish gradient directions; the corner hash picks one.
constexpr float g_afPerlinGradients[8][2] = { { 1, 0 },           { -1, 0 },          { 0, 1 },
                                              { 0, -1 },          { 0.70710678f, 0.70710678f },
                                              { -0.70710678f, 0.70710678f },
                                              { 0.70710678f, -0.70710678f },
                                              { -0.70710678f, -0.70710678f } };

double perlinFade(double dT)
{
    // Computes 6t^5 - 15t^4 + 10t^3, which is 0 at 0 and 1 at 1 with zero first and second
    // derivatives at both ends; t = 0.5 gives 0.5.
    return dT * dT * dT * (dT * (dT * 6.0 - 15.0) + 10.0);
}

double perlinLerp(double dA, double dB, double dT)
{
    return dA + (dB - dA) * dT;
}

// Lattice cell (0..255) and the position inside it, without converting a
// huge coordinate to int.
void perlinSplit(double dValue, int& rCell, double& rFraction)
{
    // For example -3.25 gives floor -4, fraction 0.75, fmod -4, and after adding 256 cell 252.
    double dFloor = std::floor(dValue);
    rFraction = dValue - dFloor;
    double dCell = std::fmod(dFloor, 256.0);
    if(dCell < 0.0)
        dCell += 256.0;
    rCell = static_cast<int>(dCell) & 255;
}
} // namespace

PerlinNoiseGenerator::PerlinNoiseGenerator(int iOctaves, float fFrequency, float fAmplitude, int iSeed)
    : mySeed(iSeed),
      myOctaves(iOctaves < 1 ? 1 : (iOctaves > 16 ? 16 : iOctaves)),
      myFrequency(std::isfinite(fFrequency) ? fFrequency : 1.0f),
      myAmplitude(std::isfinite(fAmplitude) ? fAmplitude : 1.0f)
{
    rebuildPermutation();
}

void PerlinNoiseGenerator::rebuildPermutation()
{
    // A Fisher-Yates shuffle driven by the raw engine output (not a
    // distribution, whose results differ between standard libraries).
    std::mt19937 rEngine(static_cast<std::uint32_t>(mySeed));
    std::array<std::uint8_t, 256> auBase {};
    for(int i = 0; i < 256; i++)
        auBase[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    for(int i = 255; i > 0; i--)
    {
        // The modulo picks an index in 0..i, so the table depends only on the seed.
        int iOther = static_cast<int>(rEngine() % static_cast<std::uint32_t>(i + 1));
        std::swap(auBase[static_cast<size_t>(i)], auBase[static_cast<size_t>(iOther)]);
    }
    // Duplicated to 512 entries, so noiseAt's nested lookups, whose indices reach 255 plus 256,
    // stay in range without wrapping.
    for(size_t i = 0; i < 512; i++)
        myPermutation[i] = auBase[i & 255];
    myIsSeedChanged = false;
}

float PerlinNoiseGenerator::noiseAt(double dX, double dY) const
{
    int iCellX, iCellY;
    double dFx, dFy;
    perlinSplit(dX, iCellX, dFx);
    perlinSplit(dY, iCellY, dFy);

    auto gradientDot = [this](int iCx, int iCy, double dDx, double dDy) {
        // The nested lookup hashes the corner (x, y) to a gradient index from 0 to 7.
        int iHash = myPermutation[static_cast<size_t>(myPermutation[static_cast<size_t>(iCx)] + iCy)] & 7;
        return g_afPerlinGradients[iHash][0] * dDx + g_afPerlinGradients[iHash][1] * dDy;
    };
    double d00 = gradientDot(iCellX, iCellY, dFx, dFy);
    double d10 = gradientDot(iCellX + 1, iCellY, dFx - 1.0, dFy);
    double d01 = gradientDot(iCellX, iCellY + 1, dFx, dFy - 1.0);
    double d11 = gradientDot(iCellX + 1, iCellY + 1, dFx - 1.0, dFy - 1.0);
    double dU = perlinFade(dFx), dV = perlinFade(dFy);
    // Gradient noise with unit gradients stays within about +-0.71; the
    // clamp below only guards the documented range against rounding.
    double dValue = perlinLerp(perlinLerp(d00, d10, dU), perlinLerp(d01, d11, dU), dV);
    return static_cast<float>(std::fmax(-1.0, std::fmin(1.0, dValue)));
}

float PerlinNoiseGenerator::generate2DNoise(float fX, float fY)
{
    if(myIsSeedChanged)
        rebuildPermutation();
    // Non-finite input coordinates are sampled at 0.
    double dX = std::isfinite(fX) ? static_cast<double>(fX) : 0.0;
    double dY = std::isfinite(fY) ? static_cast<double>(fY) : 0.0;
    double dSum = 0.0, dWeightSum = 0.0, dWeight = 1.0, dFrequency = myFrequency;
    for(int i = 0; i < myOctaves; i++)
    {
        dSum += dWeight * noiseAt(dX * dFrequency, dY * dFrequency);
        dWeightSum += dWeight;
        dWeight *= 0.5;
        dFrequency *= 2.0;
    }
    // Dividing by the weight sum keeps the result in the single-octave range whatever the octave
    // count; three octaves weigh 1, 0.5 and 0.25 over a sum of 1.75.
    return static_cast<float>(dSum / dWeightSum * myAmplitude);
}

float PerlinNoiseGenerator::generate2DNoise(const float* pfCoords)
{
    // Null coordinates give 0; otherwise two floats are read.
    if(!pfCoords)
        return 0.0f;
    return generate2DNoise(pfCoords[0], pfCoords[1]);
}

} // namespace VeltoCore
