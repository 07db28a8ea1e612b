#pragma once
// A process-wide cache of the named curves of "ResourceCurves" in
// ready-to-follow form: each curve flattened into points (within a quarter of
// a design unit at the screen density of its first use), one unit tangent per
// point, each point's distance from the start and the total length. A curve
// is loaded and flattened on its first lookup and kept until reloadAll, so
// edited definitions and a changed density take effect only after it. A name
// that does not load is not remembered: every lookup tries it again.
//
// Lists handed out are the manager's own and stay valid until reloadAll.
// One thread at a time.

#include "VeltoCore/SVector2D.h"

#include <map>
#include <string>
#include <vector>

namespace VeltoUI
{

class BezierCurveManager
{
public:
    BezierCurveManager() = default;
    ~BezierCurveManager() = default;
    BezierCurveManager(const BezierCurveManager&) = delete;
    BezierCurveManager& operator=(const BezierCurveManager&) = delete;

    // The one manager, made on first use (safe from any thread); never
    // destroyed before the process ends.
    static BezierCurveManager* getInstance();

    // The curve's points, or null when it cannot be loaded.
    const std::vector<VeltoCore::SVector2D>* getLinearForm(const char* pcsName);
    // One unit tangent per point, or null.
    const std::vector<VeltoCore::SVector2D>* getTangents(const char* pcsName);
    // Each point's distance along the points from the first, or null.
    const std::vector<float>* getDistances(const char* pcsName);
    // The flattened length, or 0.
    float getCurveLength(const char* pcsName);

    // Loads and flattens the curve into its record (replacing an older one):
    // the record's points, or null (nothing stored) when the curve does not
    // load. A null name gives null.
    const std::vector<VeltoCore::SVector2D>* cacheCurveInfo(const char* pcsName);
    // Forgets every record.
    void reloadAll();

private:
    struct SCurveRecord
    {
        std::vector<VeltoCore::SVector2D> myPoints;
        std::vector<VeltoCore::SVector2D> myTangents;
        std::vector<float> myDistances;
        float myLength = 0.0f;
    };

    // The record of the name, loading it when absent; null when it does not load.
    const SCurveRecord* findOrLoad(const char* pcsName);

    std::map<std::string, SCurveRecord> myCurves;
};

} // namespace VeltoUI
