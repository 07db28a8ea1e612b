/*
 * Draws the two axes of a plot into a drawing cache: a vertical line near the left edge and a
 * horizontal line near the bottom edge of the given rectangle, each with a short tick at both
 * ends. Every offset goes through upToScreen. The insets are 20 at the top, 5 at the bottom, 5 at
 * the left and none at the right, the same ones the histogram series uses for its plot area.
 */
#include "StandardUI/PlotAxes.h"

#include "Rendering/DrawingCache.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

const VeltoCore::TColor<float, 1> g_colAxesColor(1.0f, 1.0f, 1.0f, 0.4f);

void drawPlotAxes(DrawingCache* pCache, const VeltoCore::TRect2D<float>& rRect)
{
    // With no cache nothing is drawn.
    if(!pCache)
        return;
    auto u = [](float fValue) { return VeltoCore::upToScreen(fValue); };
    float fX = rRect.x;
    float fY = rRect.y;
    float fW = rRect.width;
    float fH = rRect.height;
    float fThickness = u(0.51f);
    // Vertical axis and its ticks.
    pCache->addLine(fX + u(2), fY + u(20), fX + u(2), fY + fH - u(5), g_colAxesColor, fThickness);
    // The two ticks run from the rectangle's left edge to the vertical axis at its top and bottom
    // ends.
    pCache->addLine(fX, fY + u(20), fX + u(2), fY + u(20), g_colAxesColor, fThickness);
    pCache->addLine(fX, fY + fH - u(5), fX + u(2), fY + fH - u(5), g_colAxesColor, fThickness);
    // Horizontal axis and its ticks.
    pCache->addLine(fX + u(5), fY + fH - u(2), fX + fW - u(0), fY + fH - u(2), g_colAxesColor, fThickness);
    // The two ticks run from the rectangle's bottom edge up to the horizontal axis at its left and
    // right ends.
    pCache->addLine(fX + u(5), fY + fH, fX + u(5), fY + fH - u(2), g_colAxesColor, fThickness);
    pCache->addLine(fX + fW - u(0), fY + fH, fX + fW - u(0), fY + fH - u(2), g_colAxesColor, fThickness);
}

} // namespace VeltoUI
