/*
 * Caches curves by name for the whole process, loading each one on first request. A loaded curve
 * is resampled into a polyline with tangents and a list of distances, and its length is taken from
 * that list. The getters return pointers into these cached records or null when the curve cannot
 * be loaded. `reloadAll` empties the cache, removing the records those pointers refer to, so the
 * next request loads afresh.
 */
#include "Beziers/BezierCurveManager.h"

#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TPolyline2D.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

BezierCurveManager* BezierCurveManager::getInstance()
{
    // Never destroyed: hosts may ask for curves while the process winds down.
    static BezierCurveManager* theInstance = new BezierCurveManager();
    return theInstance;
}

const BezierCurveManager::SCurveRecord* BezierCurveManager::findOrLoad(const char* pcsName)
{
    if(!pcsName)
        return nullptr;
    auto itFound = myCurves.find(pcsName);
    if(itFound != myCurves.end())
        return &itFound->second;
    // A curve that fails to load is not recorded, so it is tried again on the next request.
    if(!cacheCurveInfo(pcsName))
        return nullptr;
    // A successful `cacheCurveInfo` has just created this record, so the second lookup finds it.
    return &myCurves.find(pcsName)->second;
}

const std::vector<VeltoCore::SVector2D>* BezierCurveManager::getLinearForm(const char* pcsName)
{
    const SCurveRecord* pRecord = findOrLoad(pcsName);
    return pRecord ? &pRecord->myPoints : nullptr;
}

const std::vector<VeltoCore::SVector2D>* BezierCurveManager::getTangents(const char* pcsName)
{
    const SCurveRecord* pRecord = findOrLoad(pcsName);
    return pRecord ? &pRecord->myTangents : nullptr;
}

const std::vector<float>* BezierCurveManager::getDistances(const char* pcsName)
{
    const SCurveRecord* pRecord = findOrLoad(pcsName);
    return pRecord ? &pRecord->myDistances : nullptr;
}

float BezierCurveManager::getCurveLength(const char* pcsName)
{
    const SCurveRecord* pRecord = findOrLoad(pcsName);
    return pRecord ? pRecord->myLength : 0.0f;
}

const std::vector<VeltoCore::SVector2D>* BezierCurveManager::cacheCurveInfo(const char* pcsName)
{
    if(!pcsName)
        return nullptr;
    TBezierCurve<SBezierSegment> curve;
    if(!curve.loadFromItem(pcsName))
        return nullptr;
    SCurveRecord& rRecord = myCurves[pcsName];
    // The curve is resampled at a spacing of 0.25 units passed through `upToScreen`, filling the
    // points and tangents in place.
    curve.resampleCurves(VeltoCore::upToScreen(0.25f), -1.0f, rRecord.myPoints, &rRecord.myTangents);
    TPolyline2D<VeltoCore::SVector2D>::computePointDistances(rRecord.myPoints, rRecord.myDistances);
    // The length is the last entry of the distance list, or 0 when fewer than two points were
    // produced.
    rRecord.myLength = rRecord.myDistances.size() >= 2 ? rRecord.myDistances.back() : 0.0f;
    return &rRecord.myPoints;
}

void BezierCurveManager::reloadAll()
{
    myCurves.clear();
}

} // namespace VeltoUI
