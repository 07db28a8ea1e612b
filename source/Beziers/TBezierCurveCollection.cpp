#include "Beziers/TBezierCurveCollection.h"

#include "Beziers/SAnimBezierSegment.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"

#include <algorithm>

namespace VeltoUI
{

template <class T>
TBezierCurveCollection<T>::TBezierCurveCollection() : myMaxId(0)
{
}

template <class T>
TBezierCurveCollection<T>::~TBezierCurveCollection()
{
    clear();
}

template <class T>
void TBezierCurveCollection<T>::clear()
{
    std::vector<TBezierCurve<T>*> vecOld;
    vecOld.swap(myCurves);
    for(TBezierCurve<T>* pCurve : vecOld)
        delete pCurve;
    myMaxId = 0;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::addNewCurve(bool bIsClosed)
{
    TBezierCurve<T>* pCurve = new TBezierCurve<T>();
    pCurve->setParent(this);
    pCurve->setIsClosed(bIsClosed);
    myCurves.push_back(pCurve);
    return pCurve;
}

template <class T>
void TBezierCurveCollection<T>::addCurve(TBezierCurve<T>* pCurve, bool bAtFront)
{
    if(!pCurve)
        return;
    pCurve->setParent(this);
    if(bAtFront)
        myCurves.insert(myCurves.begin(), pCurve);
    else
        myCurves.push_back(pCurve);
}

template <class T>
void TBezierCurveCollection<T>::deleteCurve(TBezierCurve<T>* pCurve)
{
    auto iter = std::find(myCurves.begin(), myCurves.end(), pCurve);
    if(iter == myCurves.end())
        return;
    myCurves.erase(iter);
    delete pCurve;
}

template <class T>
TBezierCurve<T>* TBezierCurveCollection<T>::getCurve(int iIndex) const
{
    if(iIndex < 0 || iIndex >= getNumCurves())
        return nullptr;
    return myCurves[static_cast<size_t>(iIndex)];
}

template <class T>
int64_t TBezierCurveCollection<T>::getNextId()
{
    myMaxId++;
    return myMaxId;
}

template <class T>
void TBezierCurveCollection<T>::onChildSegmentEdgeIdChanged(const VeltoCore::EdgeId&,
                                                            const VeltoCore::EdgeId& rCurrent)
{
    if(rCurrent.getId() > myMaxId)
        myMaxId = rCurrent.getId();
}

template class TBezierCurveCollection<SBezierSegment>;
template class TBezierCurveCollection<SAnimBezierSegment>;

} // namespace VeltoUI
