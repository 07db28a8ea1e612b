#pragma once
// The axes that the curve editor and the histogram draw around their plot:
// a vertical axis 2 units inside the left edge from 20 units below the top
// to 5 above the bottom, a horizontal axis 2 units above the bottom from 5
// units in to the right edge, and a short tick at each end of both, all in
// g_colAxesColor with a hairline of 0.51 units (units through upToScreen).

#include "VeltoCore/TColor.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class DrawingCache;

extern const VeltoCore::TColor<float, 1> g_colAxesColor;

// Queues the axes for a control's global rectangle (no flush).
void drawPlotAxes(DrawingCache* pCache, const VeltoCore::TRect2D<float>& rRect);

} // namespace VeltoUI
