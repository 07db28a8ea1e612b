/*
 * Row-major 3x3 matrices for 2D affine and projective transforms applied to row vectors: a point
 * (x, y, 1) is multiplied on the left, so m[6] and m[7] hold the translation and m[2], m[5], m[8]
 * form the projective column. calculateAdjoint yields the adjugate and the determinant together,
 * and getDeterminant and invert are built on it. multiplyLeft returns this times rOther, so with
 * row vectors the result applies this transform first and rOther second.
 */
#include "VeltoCore/SMatrix2D.h"

#include <cmath>

namespace VeltoCore
{

SMatrix2D SMatrix2D::rotation(float fRadians)
{
    float fSin = std::sin(fRadians);
    float fCos = std::cos(fRadians);
    // Row vectors: x' = x·cos - y·sin, y' = x·sin + y·cos.
    return SMatrix2D(fCos, fSin, 0.0f, -fSin, fCos, 0.0f, 0.0f, 0.0f, 1.0f);
}

SMatrix2D SMatrix2D::multiplyLeft(const SMatrix2D& rOther) const
{
    SMatrix2D mResult;
    for(int iRow = 0; iRow < 3; iRow++)
        for(int iCol = 0; iCol < 3; iCol++)
            mResult.m[iRow * 3 + iCol] = m[iRow * 3 + 0] * rOther.m[0 * 3 + iCol] +
                                         m[iRow * 3 + 1] * rOther.m[1 * 3 + iCol] +
                                         m[iRow * 3 + 2] * rOther.m[2 * 3 + iCol];
    return mResult;
}

// Each entry is the cofactor of the transposed position, so the adjugate times the matrix equals
// the determinant times identity. The determinant reuses the first-row cofactors stored in
// mAdj.m[0], m[3] and m[6]. Example: diag(2,2,2) gives adjugate diag(4,4,4) and determinant 8.
float SMatrix2D::calculateAdjoint(SMatrix2D& rOut) const
{
    const float* a = m;
    SMatrix2D mAdj;
    mAdj.m[0] = a[4] * a[8] - a[5] * a[7];
    mAdj.m[1] = a[2] * a[7] - a[1] * a[8];
    mAdj.m[2] = a[1] * a[5] - a[2] * a[4];
    mAdj.m[3] = a[5] * a[6] - a[3] * a[8];
    mAdj.m[4] = a[0] * a[8] - a[2] * a[6];
    mAdj.m[5] = a[2] * a[3] - a[0] * a[5];
    mAdj.m[6] = a[3] * a[7] - a[4] * a[6];
    mAdj.m[7] = a[1] * a[6] - a[0] * a[7];
    mAdj.m[8] = a[0] * a[4] - a[1] * a[3];
    float fDeterminant = a[0] * mAdj.m[0] + a[1] * mAdj.m[3] + a[2] * mAdj.m[6];
    rOut = mAdj;
    return fDeterminant;
}

float SMatrix2D::getDeterminant() const
{
    SMatrix2D mAdj;
    return calculateAdjoint(mAdj);
}

bool SMatrix2D::invert()
{
    SMatrix2D mAdj;
    float fDeterminant = calculateAdjoint(mAdj);
    // Written as a negated >= so that a NaN determinant also fails; on failure the matrix is left
    // untouched.
    if(!(std::fabs(fDeterminant) >= 1e-6f))
        return false;
    for(int i = 0; i < 9; i++)
        m[i] = mAdj.m[i] / fDeterminant;
    return true;
}

SVector2D SMatrix2D::transformPoint(const SVector2D& svPoint) const
{
    float fX = m[0] * svPoint.x + m[3] * svPoint.y + m[6];
    float fY = m[1] * svPoint.x + m[4] * svPoint.y + m[7];
    // An affine matrix skips the divide by w.
    if(m[2] == 0.0f && m[5] == 0.0f && m[8] == 1.0f)
        return SVector2D(fX, fY);
    float fW = m[2] * svPoint.x + m[5] * svPoint.y + m[8];
    // A w of zero would divide by zero, so the unprojected coordinates are returned.
    if(fW == 0.0f)
        return SVector2D(fX, fY);
    return SVector2D(fX / fW, fY / fW);
}

SVector2D SMatrix2D::transformVector(const SVector2D& svVector) const
{
    // Directions ignore both the translation row and the projective column.
    return SVector2D(m[0] * svVector.x + m[3] * svVector.y, m[1] * svVector.x + m[4] * svVector.y);
}

} // namespace VeltoCore
