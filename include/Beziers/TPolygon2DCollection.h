#pragma once
// Several flattened shapes, each a TPolylineCollection (outline and holes),
// owned by the collection in insertion order. Exists for SVector2D points
// only. Shapes handed out stay valid until clear or the collection's end.

#include "Beziers/TPolylineCollection.h"
#include "VeltoCore/SVector2D.h"

#include <vector>

namespace VeltoUI
{

template <class T>
class TPolygon2DCollection
{
public:
    TPolygon2DCollection() = default;
    ~TPolygon2DCollection();
    TPolygon2DCollection(const TPolygon2DCollection&) = delete;
    TPolygon2DCollection& operator=(const TPolygon2DCollection&) = delete;

    // Deletes every shape with its polylines.
    void clear();
    // A new empty shape, appended; the collection owns it.
    TPolylineCollection<T>* addPolygon();
    int getNumPolygons() const { return static_cast<int>(myPolygons.size()); }
    // The shape at the index, or null outside the list.
    TPolylineCollection<T>* getPolygon(int iIndex) const;

private:
    std::vector<TPolylineCollection<T>*> myPolygons;
};

extern template class TPolygon2DCollection<VeltoCore::SVector2D>;

} // namespace VeltoUI
