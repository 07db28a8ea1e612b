/*
 * Owns a list of TPolylineCollection objects, created by addPolygon and deleted by clear, which
 * the destructor runs.
 */
#include "Beziers/TPolygon2DCollection.h"

namespace VeltoUI
{

template <class T>
TPolygon2DCollection<T>::~TPolygon2DCollection()
{
    clear();
}

template <class T>
void TPolygon2DCollection<T>::clear()
{
    std::vector<TPolylineCollection<T>*> vecOld;
    vecOld.swap(myPolygons);
    for(TPolylineCollection<T>* pPolygon : vecOld)
        delete pPolygon;
}

template <class T>
TPolylineCollection<T>* TPolygon2DCollection<T>::addPolygon()
{
    myPolygons.push_back(new TPolylineCollection<T>());
    return myPolygons.back();
}

template <class T>
TPolylineCollection<T>* TPolygon2DCollection<T>::getPolygon(int iIndex) const
{
    // Indexes out of range, negative ones included, give nullptr.
    if(iIndex < 0 || iIndex >= getNumPolygons())
        return nullptr;
    return myPolygons[static_cast<size_t>(iIndex)];
}

template class TPolygon2DCollection<VeltoCore::SVector2D>;

} // namespace VeltoUI
