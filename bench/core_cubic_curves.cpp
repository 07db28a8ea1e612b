// Transfer curves with many points: loading a saved curve text, and
// inserting points one at a time at random x (then reading the curve once).
// Each runs at 1,000, 10,000 and 100,000 points; the growth target is no
// worse than n log n: 100 times the points cost at most about 200 times the
// time (compare the 100,000 run with the 1,000 run of the same report).

#include "VeltoCore/SCubicCurve.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// n points at distinct pseudo-random x in the unit range, ids 0..n-1 in a
// shuffled order.
std::vector<VeltoCore::SVector2D> curvePoints(int iCount)
{
    std::vector<VeltoCore::SVector2D> vecPoints;
    vecPoints.reserve(static_cast<size_t>(iCount));
    unsigned int iSeed = 12345;
    for(int i = 0; i < iCount; i++)
    {
        iSeed = iSeed * 1103515245u + 12345u;
        float fX = static_cast<float>((iSeed >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
        iSeed = iSeed * 1103515245u + 12345u;
        float fY = static_cast<float>((iSeed >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
        vecPoints.emplace_back(fX, fY);
    }
    return vecPoints;
}

void BM_LoadCurveText(benchmark::State& rState)
{
    const int iCount = static_cast<int>(rState.range(0));
    std::string strText = "curve1|r:0,1";
    std::vector<VeltoCore::SVector2D> vecPoints = curvePoints(iCount);
    for(int i = 0; i < iCount; i++)
        strText += "|p:" + std::to_string((i * 7919) % iCount) + "," + std::to_string(vecPoints[static_cast<size_t>(i)].x) + "," +
                   std::to_string(vecPoints[static_cast<size_t>(i)].y);
    for(auto _ : rState)
    {
        VeltoCore::SCubicCurve curve;
        bool bLoaded = curve.loadFromString(strText.c_str());
        benchmark::DoNotOptimize(bLoaded);
        benchmark::DoNotOptimize(curve.evaluate(0.5f));
    }
    rState.counters["points"] = static_cast<double>(iCount);
}

void BM_InsertPointsOneByOne(benchmark::State& rState)
{
    const int iCount = static_cast<int>(rState.range(0));
    std::vector<VeltoCore::SVector2D> vecPoints = curvePoints(iCount);
    for(auto _ : rState)
    {
        VeltoCore::SCubicCurve curve;
        for(const VeltoCore::SVector2D& svPoint : vecPoints)
            curve.insertPoint(svPoint, true);
        benchmark::DoNotOptimize(curve.evaluate(0.5f));
    }
    rState.counters["points"] = static_cast<double>(iCount);
}
} // namespace

BENCHMARK(BM_LoadCurveText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertPointsOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
