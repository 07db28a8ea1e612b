/*
 * Builds and caches the filled shape of a histogram series. The owning histogram bins the series'
 * entries, asked for half as many bins as the plot area is wide. Each pair of neighbouring bins
 * becomes two triangles reaching from the baseline up to the bin heights. The geometry is kept
 * until a different rectangle is asked for, and an outline along the bin tops is rebuilt at the
 * same time.
 */
#include "StandardUI/SHistSDataSeries.h"

#include <algorithm>

#include "Beziers/SColorPoint.h"
#include "StandardUI/UIHistogram.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

SVertexInfo* SHistSDataSeries::getGeometry(UIHistogram* pHistogram, const VeltoCore::TRect2D<float>& rRect, int& rCount)
{
    // Geometry is rebuilt only when none exists or the rectangle changed. An empty result leaves
    // none, so a series with no entries or fewer than two bins is recomputed on every call.
    if(!myGeometry || myGeometryRect != rRect)
        recomputeGeometry(pHistogram, rRect);
    rCount = myNumVertices;
    return myGeometry.get();
}

void SHistSDataSeries::recomputeGeometry(UIHistogram* pHistogram, const VeltoCore::TRect2D<float>& rRect)
{
    myGeometryRect = rRect;
    myGeometry.reset();
    myNumVertices = 0;
    if(myEntries.empty() || !pHistogram)
        return;

    // The plot area inside the axes is inset 5 from the left, 20 from the top, 5 from the bottom
    // and 0 from the right, in screen units. fBase is the bottom of that area, where a count of
    // zero sits.
    float fWidth = rRect.width - (VeltoCore::upToScreen(0) + VeltoCore::upToScreen(5));
    float fHeight = rRect.height - (VeltoCore::upToScreen(20) + VeltoCore::upToScreen(5));
    float fLeft = rRect.x + VeltoCore::upToScreen(5);
    float fBase = rRect.y + VeltoCore::upToScreen(20) + fHeight;

    // The counts land in the histogram's own scratch vector. The next series it bins overwrites
    // them, so they must be used before then.
    std::vector<int>& rCounts = pHistogram->getBinScratch();
    // fBucket is the width of one bin in the units of getMaxRangeValue, since binX divides one by
    // the other.
    float fBucket = pHistogram->compressHistogramPixelCounts(myEntries, static_cast<int>(fWidth * 0.5f), rCounts);
    int iBins = static_cast<int>(rCounts.size());
    int iTop = 0;
    for(int iCount : rCounts)
        iTop = std::max(iTop, iCount);
    myOutline.clear();
    if(iBins < 2)
        return;

    float fRange = pHistogram->getMaxRangeValue();
    // Bin i sits at the fraction i*fBucket/fRange of the width: with fBucket 2 and fRange 100, bin
    // 25 lands halfway across.
    auto binX = [&](int i) { return fLeft + (static_cast<float>(i) * fBucket / fRange) * fWidth; };
    // Heights are scaled to the tallest bin, which reaches the top of the area. When every count
    // is 0, all tops lie on the baseline.
    auto binY = [&](int i) { return iTop > 0 ? fBase - static_cast<float>(rCounts[i]) / static_cast<float>(iTop) * fHeight : fBase; };

    // Six vertices are made per pair of neighbouring bins: 10 bins give 9 segments and 54
    // vertices.
    myNumVertices = 6 * (iBins - 1);
    myGeometry.reset(new SVertexInfo[static_cast<size_t>(myNumVertices)]);
    SColorPoint ptBase;
    ptBase.myColor = myColor;
    // Baseline vertices take the series colour with alpha 0 and top vertices the full colour, so
    // each column fades out towards the baseline.
    ptBase.myColor.a = 0.0f;
    SColorPoint ptTop;
    ptTop.myColor = myColor;
    SVertexInfo* pOut = myGeometry.get();
    auto put = [&](SColorPoint& rPoint, float fX, float fY) {
        rPoint.myPosition = VeltoCore::SVector2D(fX, fY);
        (pOut++)->copyFrom(rPoint);
    };
    for(int i = 0; i < iBins - 1; i++)
    {
        float fX0 = binX(i);
        float fY0 = binY(i);
        float fX1 = binX(i + 1);
        float fY1 = binY(i + 1);
        // Each segment gets two triangles: base-left, top-left, top-right, then base-left,
        // top-right, base-right.
        put(ptBase, fX0, fBase);
        put(ptTop, fX0, fY0);
        put(ptTop, fX1, fY1);
        put(ptBase, fX0, fBase);
        put(ptTop, fX1, fY1);
        put(ptBase, fX1, fBase);
        myOutline.addPoint(fX0 + 0.5f, fY0 + 0.5f, 0, true, 0);
    }
}

} // namespace VeltoUI
