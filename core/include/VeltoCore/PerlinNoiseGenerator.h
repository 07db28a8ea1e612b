#pragma once
// Two-dimensional gradient (Perlin) noise summed over octaves. Each octave
// doubles the frequency and halves the weight; the sum is divided by the
// total weight and multiplied by the amplitude, so results lie within
// [-amplitude, amplitude] and vary smoothly with the coordinates.
//
// The same seed always gives the same noise. To change it, callers store a
// new mySeed and set myIsSeedChanged; the next noise call rebuilds the
// permutation from the new seed and clears the flag.

#include <array>
#include <cstdint>

namespace VeltoCore
{

class PerlinNoiseGenerator
{
public:
    // Octaves are limited to 1..16; a frequency or amplitude that is not a
    // finite number reads as 1.
    PerlinNoiseGenerator(int iOctaves, float fFrequency, float fAmplitude, int iSeed);

    // Noise at (pfCoords[0], pfCoords[1]); 0 for a null pointer. Coordinates
    // that are NaN or infinite read as 0.
    float generate2DNoise(const float* pfCoords);
    float generate2DNoise(float fX, float fY);

    int getOctaves() const { return myOctaves; }
    float getFrequency() const { return myFrequency; }
    float getAmplitude() const { return myAmplitude; }

    std::int32_t mySeed = 0;
    bool myIsSeedChanged = false;

private:
    void rebuildPermutation();
    float noiseAt(double dX, double dY) const;

    int myOctaves = 1;
    float myFrequency = 1.0f;
    float myAmplitude = 1.0f;
    std::array<std::uint8_t, 512> myPermutation {};
};

} // namespace VeltoCore
