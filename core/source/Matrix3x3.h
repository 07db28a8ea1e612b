#pragma once
// Private helper shared by the 3 x 3 matrix types (SMatrix2D and SMatrix3
// store nine floats row by row).

namespace VeltoCore::Matrix3x3
{
// Writes the adjugate of a into rOut (nine floats each) and returns the
// determinant of a. a and rOut must not overlap.
inline float adjugate(const float* a, float* rOut)
{
    rOut[0] = a[4] * a[8] - a[5] * a[7];
    rOut[1] = a[2] * a[7] - a[1] * a[8];
    rOut[2] = a[1] * a[5] - a[2] * a[4];
    rOut[3] = a[5] * a[6] - a[3] * a[8];
    rOut[4] = a[0] * a[8] - a[2] * a[6];
    rOut[5] = a[2] * a[3] - a[0] * a[5];
    rOut[6] = a[3] * a[7] - a[4] * a[6];
    rOut[7] = a[1] * a[6] - a[0] * a[7];
    rOut[8] = a[0] * a[4] - a[1] * a[3];
    return a[0] * rOut[0] + a[1] * rOut[3] + a[2] * rOut[6];
}
} // namespace VeltoCore::Matrix3x3
