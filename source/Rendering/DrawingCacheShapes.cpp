// The drawing cache's queues for arcs, path trails and textured lines. Each
// lays its triangles into the vertex stream when it is queued, so it is
// drawn in submission order and batches with its neighbours.

#include "Rendering/DrawingCache.h"

#include "Rendering/RenderUtils.h"

namespace VeltoUI
{

void DrawingCache::addArc(float fCenterX, float fCenterY, float fRadius, float fThickness, const Color& rColor,
                          float fStart, float fEnd, const char* pcsAnimName, float fCapLength, bool bStretch,
                          float fRadiusY)
{
    RenderUtils::renderArc(this, fCenterX, fCenterY, fRadius, fThickness, rColor, fStart, fEnd, pcsAnimName, fCapLength,
                           bStretch, fRadiusY);
}

} // namespace VeltoUI
