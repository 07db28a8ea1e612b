#pragma once
// A 4 x 4 float matrix stored row by row (m[row·4 + column]); vectors are
// columns multiplied from the right (M · v), as OpenGL documents its
// matrices. Handing such a matrix to OpenGL, which reads columns, needs a
// transpose: the render state keeps its matrices transposed for that reason.

#include "VeltoCore/SMatrix3.h"
#include "VeltoCore/SVector4D.h"

namespace VeltoCore
{

struct SMatrix4
{
    float m[16] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };

    constexpr SMatrix4() = default;

    static constexpr SMatrix4 identity() { return SMatrix4(); }
    constexpr void setIdentity() { *this = SMatrix4(); }

    constexpr float at(int iRow, int iColumn) const { return m[iRow * 4 + iColumn]; }
    constexpr void setAt(int iRow, int iColumn, float fValue) { m[iRow * 4 + iColumn] = fValue; }

    constexpr bool operator==(const SMatrix4& rOther) const
    {
        for(int i = 0; i < 16; i++)
            if(m[i] != rOther.m[i])
                return false;
        return true;
    }
    constexpr bool operator!=(const SMatrix4& rOther) const { return !(*this == rOther); }

    // The matrix product this × other.
    SMatrix4 operator*(const SMatrix4& rOther) const;
    SVector4D operator*(const SVector4D& svVector) const;

    void transpose();
    SMatrix4 getTransposed() const;
    // The upper-left 3 x 3 block (rotation and scale of an affine transform).
    void getUpperLeft3x3(SMatrix3& rOut) const;

    // This matrix becomes this × the orthographic projection that maps the
    // box left..right, bottom..top, -zNear..-zFar onto -1..1 on every axis
    // (the glOrtho matrix). A box of zero extent on some axis leaves the
    // matrix unchanged and answers false.
    bool appendOrthoProjectionMatrix(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar);
};

} // namespace VeltoCore
