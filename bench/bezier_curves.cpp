// Curve measuring at 100, 1,000 and 10,000 segments: the length (flattening
// into pieces of at most one unit), flattening into a reused point list, and
// the nearest point on the whole curve. The costs should grow linearly with
// the segment count; a reused list should stop allocating after the first
// pass.

#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;

namespace
{

void benchCurveBuild(TBezierCurve<SBezierSegment>& rCurve, int iSegments)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> offset(-40.0f, 40.0f);
    SVector2D svAnchor(0.0f, 0.0f);
    for(int i = 0; i < iSegments; i++)
    {
        SVector2D svEnd = svAnchor + SVector2D(60.0f, offset(random));
        rCurve.addBezier(svAnchor, svAnchor + SVector2D(20.0f, offset(random)),
                         svEnd + SVector2D(-20.0f, offset(random)), svEnd, false, 0);
        svAnchor = svEnd;
    }
}

void BM_CurveLength(benchmark::State& rState)
{
    TBezierCurve<SBezierSegment> curve;
    benchCurveBuild(curve, static_cast<int>(rState.range(0)));
    for(auto _ : rState)
        benchmark::DoNotOptimize(curve.getLength());
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_CurveResample(benchmark::State& rState)
{
    TBezierCurve<SBezierSegment> curve;
    benchCurveBuild(curve, static_cast<int>(rState.range(0)));
    std::vector<SVector2D> vecPoints;
    std::vector<SVector2D> vecTangents;
    for(auto _ : rState)
    {
        curve.resampleCurves(0.25f, 0.0f, vecPoints, &vecTangents);
        benchmark::DoNotOptimize(vecPoints.data());
    }
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_CurveNearestPoint(benchmark::State& rState)
{
    TBezierCurve<SBezierSegment> curve;
    benchCurveBuild(curve, static_cast<int>(rState.range(0)));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> along(0.0f, 60.0f * static_cast<float>(rState.range(0)));
    std::uniform_real_distribution<float> across(-80.0f, 80.0f);
    for(auto _ : rState)
    {
        SVector2D svFound;
        float fT = 0.0f;
        int iIndex = 0;
        benchmark::DoNotOptimize(curve.findPointClosestTo(SVector2D(along(random), across(random)), svFound, &fT,
                                                          &iIndex));
    }
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

} // namespace

BENCHMARK(BM_CurveLength)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_CurveResample)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_CurveNearestPoint)->Arg(100)->Arg(1000)->Arg(10000);
