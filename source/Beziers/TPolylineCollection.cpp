/*
 * Owns a list of heap-allocated polylines, creating them through addPolyline and deleting them in
 * clear, which both the destructor and copyFrom call. The bulk operations (reversing, removing
 * coincident points, transforming and translating) apply the same step to each polyline in turn.
 * Only the SVector2D instantiation is compiled here.
 */
#include "Beziers/TPolylineCollection.h"

#include <algorithm>

namespace VeltoUI
{

template <class T>
TPolylineCollection<T>::~TPolylineCollection()
{
    clear();
}

template <class T>
void TPolylineCollection<T>::clear()
{
    std::vector<TPolyline2D<T>*> vecOld;
    // Swapping the list out before deleting leaves myLines empty while the old polylines are being
    // destroyed.
    vecOld.swap(myLines);
    for(TPolyline2D<T>* pLine : vecOld)
        delete pLine;
}

template <class T>
TPolyline2D<T>* TPolylineCollection<T>::addPolyline()
{
    myLines.push_back(new TPolyline2D<T>());
    return myLines.back();
}

template <class T>
TPolyline2D<T>* TPolylineCollection<T>::getLine(int iIndex) const
{
    // Any out-of-range index, including a negative one, yields nullptr.
    if(iIndex < 0 || iIndex >= getNumLines())
        return nullptr;
    return myLines[static_cast<size_t>(iIndex)];
}

template <class T>
void TPolylineCollection<T>::reverse()
{
    // Only the point order inside each polyline is reversed; the order of the polylines in the
    // collection is unchanged.
    for(TPolyline2D<T>* pLine : myLines)
        std::reverse(pLine->begin(), pLine->end());
}

template <class T>
void TPolylineCollection<T>::removeCoincident(float fTolerance)
{
    for(TPolyline2D<T>* pLine : myLines)
        pLine->removeCoincident(fTolerance);
}

template <class T>
void TPolylineCollection<T>::transformBy(const VeltoCore::SMatrix2D& rMatrix)
{
    for(TPolyline2D<T>* pLine : myLines)
        pLine->transform(rMatrix);
}

template <class T>
void TPolylineCollection<T>::translate(float fDx, float fDy)
{
    for(TPolyline2D<T>* pLine : myLines)
        pLine->translate(fDx, fDy);
}

template <class T>
void TPolylineCollection<T>::copyFrom(const TPolylineCollection& rOther)
{
    // Deleting first would delete the source of a copy onto itself.
    if(this == &rOther)
        return;
    clear();
    for(const TPolyline2D<T>* pLine : rOther.myLines)
        addPolyline()->copyFrom(*pLine);
}

template class TPolylineCollection<VeltoCore::SVector2D>;

} // namespace VeltoUI
