#pragma once
// A 2D transform as a 3 x 3 matrix of nine floats. Points are row vectors
// (x, y, 1) multiplied from the left, so the storage reads row by row and a
// translation by (tx, ty) is stored as 1, 0, 0, 0, 1, 0, tx, ty, 1:
//   x' = m[0]·x + m[3]·y + m[6],  y' = m[1]·x + m[4]·y + m[7].

#include "VeltoCore/SVector2D.h"

namespace VeltoCore
{

struct SMatrix2D
{
    float m[9] = { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f };

    constexpr SMatrix2D() = default;
    constexpr SMatrix2D(float f0, float f1, float f2, float f3, float f4, float f5, float f6, float f7, float f8)
        : m { f0, f1, f2, f3, f4, f5, f6, f7, f8 }
    {
    }

    static constexpr SMatrix2D identity() { return SMatrix2D(); }
    static constexpr SMatrix2D translation(float fTx, float fTy)
    {
        return SMatrix2D(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, fTx, fTy, 1.0f);
    }
    static constexpr SMatrix2D translation(const SVector2D& svOffset) { return translation(svOffset.x, svOffset.y); }
    static constexpr SMatrix2D scaling(float fSx, float fSy)
    {
        return SMatrix2D(fSx, 0.0f, 0.0f, 0.0f, fSy, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    // A turn by an angle in radians, from +x towards +y.
    static SMatrix2D rotation(float fRadians);

    constexpr void setIdentity() { *this = SMatrix2D(); }

    constexpr bool operator==(const SMatrix2D& rOther) const
    {
        for(int i = 0; i < 9; i++)
            if(m[i] != rOther.m[i])
                return false;
        return true;
    }
    constexpr bool operator!=(const SMatrix2D& rOther) const { return !(*this == rOther); }

    // The transform of this matrix followed by the other's:
    // result[r·3 + c] = sum over k of this[r·3 + k] · other[k·3 + c].
    SMatrix2D multiplyLeft(const SMatrix2D& rOther) const;

    // Writes the adjoint (the transposed cofactor matrix) to rOut and returns
    // the determinant.
    float calculateAdjoint(SMatrix2D& rOut) const;
    float getDeterminant() const;

    // Becomes its inverse and answers true; when |determinant| < 1e-6 (or it
    // is not a number) the matrix is left unchanged and the answer is false.
    bool invert();

    // Maps a point (w = 1). A projective matrix (last column not 0, 0, 1)
    // divides by the resulting w unless that is 0.
    SVector2D transformPoint(const SVector2D& svPoint) const;
    // Maps a direction: the translation does not apply.
    SVector2D transformVector(const SVector2D& svVector) const;
};

inline SVector2D operator*(const SMatrix2D& rMatrix, const SVector2D& svPoint) { return rMatrix.transformPoint(svPoint); }

} // namespace VeltoCore
