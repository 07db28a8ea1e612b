#pragma once
// A transform built as: move by preOffset, apply the matrix, move by
// postOffset. Used where a shape is transformed about a point of its own.

#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"

namespace VeltoUI
{

class CombinedTransform
{
public:
    CombinedTransform() { reset(); }

    void setFrom(const VeltoCore::SVector2D& svPre, const VeltoCore::SMatrix2D& rMatrix, const VeltoCore::SVector2D& svPost);
    // No offsets, identity matrix.
    void reset();
    // The inverse transform: the offsets swap places negated and the matrix
    // is inverted. False when the matrix is singular; the offsets are swapped
    // and negated even then, and the matrix stays.
    bool invert();
    // rInOut becomes rInOut * T(preOffset) * matrix * T(postOffset) (pass the
    // identity for the transform alone).
    void getCombinedMatrix(VeltoCore::SMatrix2D& rInOut) const;

    VeltoCore::SVector2D myPreOffset;
    VeltoCore::SMatrix2D myMatrix;
    VeltoCore::SVector2D myPostOffset;
};

} // namespace VeltoUI
