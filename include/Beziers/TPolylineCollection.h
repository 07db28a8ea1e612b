#pragma once
// The rings of one flattened shape: an outline and its holes (told apart by
// each polyline's isHole flag), owned by the collection in insertion order.
// Exists for SVector2D points only. Polylines handed out stay valid until
// clear, copyFrom or the collection's end; callers never delete them.

#include "Beziers/TPolyline2D.h"
#include "VeltoCore/SMatrix2D.h"
#include "VeltoCore/SVector2D.h"

#include <vector>

namespace VeltoUI
{

template <class T>
class TPolylineCollection
{
public:
    TPolylineCollection() = default;
    ~TPolylineCollection();
    TPolylineCollection(const TPolylineCollection&) = delete;
    TPolylineCollection& operator=(const TPolylineCollection&) = delete;

    // Deletes every polyline.
    void clear();
    // A new empty polyline (not a hole), appended; the collection owns it.
    TPolyline2D<T>* addPolyline();
    int getNumLines() const { return static_cast<int>(myLines.size()); }
    // The polyline at the index, or null outside the list.
    TPolyline2D<T>* getLine(int iIndex) const;

    // Reverses the points of every polyline; the list order stays.
    void reverse();
    void removeCoincident(float fTolerance);
    void transformBy(const VeltoCore::SMatrix2D& rMatrix);
    void translate(float fDx, float fDy);
    // Replaces the polylines by copies of the other's (points and hole
    // flags). Nothing on itself.
    void copyFrom(const TPolylineCollection& rOther);

private:
    std::vector<TPolyline2D<T>*> myLines;
};

extern template class TPolylineCollection<VeltoCore::SVector2D>;

} // namespace VeltoUI
