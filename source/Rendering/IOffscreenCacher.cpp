/*
 * Reports the whole offscreen area, from the origin to the given width and height, as the source
 * rectangle.
 */
#include "Rendering/IOffscreenCacher.h"

namespace VeltoUI
{

void IOffscreenCacher::getSrcScreenArea(float fWidth, float fHeight, VeltoCore::TRect2D<float>& rOut) const
{
    rOut = VeltoCore::TRect2D<float>(0.0f, 0.0f, fWidth, fHeight);
}

} // namespace VeltoUI
