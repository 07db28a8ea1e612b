// Polygon triangulation and stroke fitting.
//
// Triangulation of circle-like and star outlines of 100, 1,000 and 10,000
// points, with the ear test limited to the x-sorted range of the candidate
// triangle (the toolkit's way) and, in the same run, testing every vertex:
// on the 10,000-point circle-like outline the sorted range should be at
// least 5x faster.
//
// Fitting of noisy strokes of 1,000 and 10,000 points at tolerance 1: the
// cost should grow at most 20x from 1,000 to 10,000 points.

#include "Beziers/PolygonTests.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/SBrushPoint.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TPolyline2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;

namespace
{

// Circle-like: a slightly uneven circle. Star: points alternating between an
// outer and an inner radius.
std::vector<SVector2D> benchOutline(int iCount, bool bStar)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<double> jitter(0.995, 1.0);
    std::vector<SVector2D> vecOut;
    for(int i = 0; i < iCount; i++)
    {
        double dAngle = 2.0 * 3.141592653589793 * i / iCount;
        double dRadius = bStar ? (i % 2 ? 600.0 : 1000.0) : 1000.0 * jitter(random);
        vecOut.push_back(SVector2D(static_cast<float>(dRadius * std::cos(dAngle)), static_cast<float>(dRadius * std::sin(dAngle))));
    }
    return vecOut;
}

void benchTriangulate(benchmark::State& rState, bool bStar, EarTestRangeType eRange)
{
    std::vector<SVector2D> vecOutline = benchOutline(static_cast<int>(rState.range(0)), bStar);
    for(auto _ : rState)
    {
        int iVertexCount = 0;
        std::unique_ptr<STriangleVertex[]> pTriangles(triangulatePolygon(vecOutline, iVertexCount, eRange));
        benchmark::DoNotOptimize(pTriangles.get());
        if(iVertexCount != 3 * (static_cast<int>(vecOutline.size()) - 2))
            rState.SkipWithError("the outline was not triangulated whole");
    }
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

void BM_TriangulateCircleSortedRange(benchmark::State& rState) { benchTriangulate(rState, false, EarTestXSortedRange); }
void BM_TriangulateCircleEveryVertex(benchmark::State& rState) { benchTriangulate(rState, false, EarTestEveryVertex); }
void BM_TriangulateStarSortedRange(benchmark::State& rState) { benchTriangulate(rState, true, EarTestXSortedRange); }
void BM_TriangulateStarEveryVertex(benchmark::State& rState) { benchTriangulate(rState, true, EarTestEveryVertex); }

void BM_FitNoisyStroke(benchmark::State& rState)
{
    const int iCount = static_cast<int>(rState.range(0));
    std::mt19937 random(41);
    std::uniform_real_distribution<float> tremor(-1.0f, 1.0f);
    TPolyline2D<SBrushPoint> stroke;
    for(int i = 0; i < iCount; i++)
    {
        // The same drawn shape at every size: denser samples, not a longer stroke.
        float fX = 1000.0f * i / iCount;
        SBrushPoint point;
        point.myPosition = SVector2D(fX + tremor(random), 80.0f * std::sin(fX / 60.0f) + tremor(random));
        stroke.push_back(point);
    }
    TBezierCurve<SBezierSegment> curve;
    for(auto _ : rState)
    {
        TPolyline2D<SBrushPoint> copy = stroke;
        curve.fitBezierFromPoints(copy, 1.0f, false);
        benchmark::DoNotOptimize(curve.getNumSegments());
    }
    rState.counters["segments"] = curve.getNumSegments();
    rState.SetItemsProcessed(rState.iterations() * rState.range(0));
}

} // namespace

BENCHMARK(BM_TriangulateCircleSortedRange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateCircleEveryVertex)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateStarSortedRange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriangulateStarEveryVertex)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitNoisyStroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
