/*
 * Row-major 4x4 matrices where vectors are columns: the vector product dots each row with the
 * vector, so translation lives in column 3. Provides products, transposes, extraction of the
 * upper-left 3x3 block into an SMatrix3, and an orthographic projection that is post-multiplied
 * onto the current matrix.
 */
#include "VeltoCore/SMatrix4.h"

#include <utility>

namespace VeltoCore
{

SMatrix4 SMatrix4::operator*(const SMatrix4& rOther) const
{
    SMatrix4 mResult;
    for(int iRow = 0; iRow < 4; iRow++)
        for(int iCol = 0; iCol < 4; iCol++)
        {
            float fSum = 0.0f;
            for(int k = 0; k < 4; k++)
                fSum += m[iRow * 4 + k] * rOther.m[k * 4 + iCol];
            mResult.m[iRow * 4 + iCol] = fSum;
        }
    return mResult;
}

SVector4D SMatrix4::operator*(const SVector4D& svVector) const
{
    float afIn[4] = { svVector.x, svVector.y, svVector.z, svVector.w };
    float afOut[4];
    for(int iRow = 0; iRow < 4; iRow++)
        afOut[iRow] = m[iRow * 4 + 0] * afIn[0] + m[iRow * 4 + 1] * afIn[1] + m[iRow * 4 + 2] * afIn[2] +
                      m[iRow * 4 + 3] * afIn[3];
    return SVector4D(afOut[0], afOut[1], afOut[2], afOut[3]);
}

void SMatrix4::transpose()
{
    // Only the upper triangle is visited, so each pair is swapped once; visiting every cell would
    // swap each pair back.
    for(int iRow = 0; iRow < 4; iRow++)
        for(int iCol = iRow + 1; iCol < 4; iCol++)
            std::swap(m[iRow * 4 + iCol], m[iCol * 4 + iRow]);
}

SMatrix4 SMatrix4::getTransposed() const
{
    SMatrix4 mCopy = *this;
    mCopy.transpose();
    return mCopy;
}

void SMatrix4::getUpperLeft3x3(SMatrix3& rOut) const
{
    // Source rows are 4 floats apart and destination rows 3, so column 3 and row 3 are dropped.
    for(int iRow = 0; iRow < 3; iRow++)
        for(int iCol = 0; iCol < 3; iCol++)
            rOut.m[iRow * 3 + iCol] = m[iRow * 4 + iCol];
}

bool SMatrix4::appendOrthoProjectionMatrix(float fLeft, float fRight, float fBottom, float fTop, float fNear,
                                           float fFar)
{
    float fWidth = fRight - fLeft;
    float fHeight = fTop - fBottom;
    float fDepth = fFar - fNear;
    // A zero extent would divide by zero; the matrix is then left unchanged.
    if(fWidth == 0.0f || fHeight == 0.0f || fDepth == 0.0f)
        return false;
    SMatrix4 mOrtho;
    mOrtho.setAt(0, 0, 2.0f / fWidth);
    mOrtho.setAt(1, 1, 2.0f / fHeight);
    mOrtho.setAt(2, 2, -2.0f / fDepth);
    // Maps [left, right] to [-1, 1]: left 0 and right 200 give scale 0.01 and offset -1, so x =
    // 200 becomes 1. Depth is negated, so z = -near maps to -1 and z = -far maps to 1.
    mOrtho.setAt(0, 3, -(fRight + fLeft) / fWidth);
    mOrtho.setAt(1, 3, -(fTop + fBottom) / fHeight);
    mOrtho.setAt(2, 3, -(fFar + fNear) / fDepth);
    mOrtho.setAt(3, 3, 1.0f);
    *this = *this * mOrtho;
    return true;
}

} // namespace VeltoCore
