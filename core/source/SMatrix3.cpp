/*
 * Row-major 3x3 matrix arithmetic: product, transpose, and inversion through the adjugate.
 * calculateAdjugate produces the adjugate and the determinant in one pass, and getDeterminant and
 * invert reuse it; invert divides the adjugate by the determinant in place.
 */
#include "VeltoCore/SMatrix3.h"

#include <cmath>
#include <utility>

namespace VeltoCore
{

// Row-by-column product with this on the left; rOther.m[iCol], m[3 + iCol] and m[6 + iCol] walk
// down column iCol.
SMatrix3 SMatrix3::operator*(const SMatrix3& rOther) const
{
    SMatrix3 mResult;
    for(int iRow = 0; iRow < 3; iRow++)
        for(int iCol = 0; iCol < 3; iCol++)
            mResult.m[iRow * 3 + iCol] = m[iRow * 3 + 0] * rOther.m[iCol] + m[iRow * 3 + 1] * rOther.m[3 + iCol] +
                                         m[iRow * 3 + 2] * rOther.m[6 + iCol];
    return mResult;
}

void SMatrix3::transpose()
{
    // Swapping the three off-diagonal pairs is the whole transpose; the diagonal entries m[0],
    // m[4] and m[8] stay put.
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

SMatrix3 SMatrix3::getTransposed() const
{
    SMatrix3 mCopy = *this;
    mCopy.transpose();
    return mCopy;
}

float SMatrix3::calculateAdjugate(SMatrix3& rOut) const
{
    const float* a = m;
    SMatrix3 mAdj;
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

float SMatrix3::getDeterminant() const
{
    SMatrix3 mAdj;
    return calculateAdjugate(mAdj);
}

bool SMatrix3::invert()
{
    SMatrix3 mAdj;
    float fDeterminant = calculateAdjugate(mAdj);
    // Accepts only a determinant of magnitude at least 1e-6; a NaN fails both comparisons, and the
    // matrix is then left unchanged.
    if(!(fDeterminant <= -1e-6f || fDeterminant >= 1e-6f))
        return false;
    for(int i = 0; i < 9; i++)
        m[i] = mAdj.m[i] / fDeterminant;
    return true;
}

} // namespace VeltoCore
