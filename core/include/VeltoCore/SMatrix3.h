#pragma once
// A 3 x 3 float matrix stored row by row (m[row·3 + column]), used as the
// normal matrix of the render state.

namespace VeltoCore
{

struct SMatrix3
{
    float m[9] = { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f };

    constexpr SMatrix3() = default;
    constexpr SMatrix3(float f0, float f1, float f2, float f3, float f4, float f5, float f6, float f7, float f8)
        : m { f0, f1, f2, f3, f4, f5, f6, f7, f8 }
    {
    }

    static constexpr SMatrix3 identity() { return SMatrix3(); }
    constexpr void setIdentity() { *this = SMatrix3(); }

    constexpr float at(int iRow, int iColumn) const { return m[iRow * 3 + iColumn]; }

    constexpr bool operator==(const SMatrix3& rOther) const
    {
        for(int i = 0; i < 9; i++)
            if(m[i] != rOther.m[i])
                return false;
        return true;
    }
    constexpr bool operator!=(const SMatrix3& rOther) const { return !(*this == rOther); }

    // The matrix product this × other.
    SMatrix3 operator*(const SMatrix3& rOther) const;

    void transpose();
    SMatrix3 getTransposed() const;
    float getDeterminant() const;
    // The adjugate (transposed cofactor matrix); returns the determinant.
    float calculateAdjugate(SMatrix3& rOut) const;
    // Becomes its inverse (adjugate / determinant) and answers true; when the
    // determinant lies strictly between -1e-6 and 1e-6 (or is not a number)
    // the matrix is unchanged and the answer is false.
    bool invert();
};

} // namespace VeltoCore
