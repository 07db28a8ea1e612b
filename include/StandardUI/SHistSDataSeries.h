#pragma once
// One histogram of a UIHistogram: the raw value counts of one channel, its
// colour, and the geometry built from them for one rectangle (a filled
// area fading from the base line to the colour, and its outline as a path
// trail). The histogram owns its series and guards them with its lock.

#include <memory>
#include <vector>

#include "Basic/ChannelType.h"
#include "Basic/PathTrail.h"
#include "Basic/SVertexInfo.h"
#include "StandardUI/SRawHistogramDataEntry.h"
#include "VeltoCore/TColor.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class UIHistogram;

struct SHistSDataSeries
{
    std::vector<SRawHistogramDataEntry> myEntries;
    VeltoCore::TColor<float, 1> myColor { 0.0f, 0.0f, 0.0f, 1.0f };
    VeltoCore::TRect2D<float> myGeometryRect;
    PathTrail myOutline;
    std::unique_ptr<SVertexInfo[]> myGeometry;
    int myNumVertices = 0;
    bool myIsShown = true;
    ChannelType myChannel = ChannelCustom;

    // The geometry for the rectangle, rebuilt when there is none or it was
    // built for another rectangle; null (count 0) without entries.
    SVertexInfo* getGeometry(UIHistogram* pHistogram, const VeltoCore::TRect2D<float>& rRect, int& rCount);
    // Rebuilds the filled area and the outline for the rectangle. The
    // histogram's bins scratch is used, so the caller holds its lock.
    void recomputeGeometry(UIHistogram* pHistogram, const VeltoCore::TRect2D<float>& rRect);
};

} // namespace VeltoUI
