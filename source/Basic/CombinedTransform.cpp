/*
 * Keeps a 2D transform as a pre-offset, a matrix and a post-offset. getCombinedMatrix folds the
 * three into a given matrix in that order. invert swaps the offsets, negated, and inverts the
 * matrix.
 */
#include "Basic/CombinedTransform.h"

namespace VeltoUI
{

void CombinedTransform::setFrom(const VeltoCore::SVector2D& svPre, const VeltoCore::SMatrix2D& rMatrix, const VeltoCore::SVector2D& svPost)
{
    myPreOffset = svPre;
    myMatrix = rMatrix;
    myPostOffset = svPost;
}

void CombinedTransform::reset()
{
    myPreOffset = VeltoCore::SVector2D(0, 0);
    myMatrix.setIdentity();
    myPostOffset = VeltoCore::SVector2D(0, 0);
}

bool CombinedTransform::invert()
{
    VeltoCore::SVector2D svOldPre = myPreOffset;
    // The offsets change even when the matrix cannot be inverted; only the return value reports
    // that failure.
    myPreOffset = -myPostOffset;
    myPostOffset = -svOldPre;
    return myMatrix.invert();
}

void CombinedTransform::getCombinedMatrix(VeltoCore::SMatrix2D& rInOut) const
{
    rInOut = rInOut.multiplyLeft(VeltoCore::SMatrix2D::translation(myPreOffset));
    rInOut = rInOut.multiplyLeft(myMatrix);
    rInOut = rInOut.multiplyLeft(VeltoCore::SMatrix2D::translation(myPostOffset));
}

} // namespace VeltoUI
