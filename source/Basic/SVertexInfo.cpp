/*
 * Fills a vertex's position from a brush point or a colour point. For a colour point it also
 * stores the colour as premultiplied RGBA bytes.
 */
#include "Basic/SVertexInfo.h"

#include "Beziers/SBrushPoint.h"
#include "Beziers/SColorPoint.h"

namespace VeltoUI
{

void SVertexInfo::setPremultipliedColor(float fRed, float fGreen, float fBlue, float fAlpha)
{
    // Each channel is multiplied by alpha before scaling. Red 1 with alpha 0.5 passes 127.5 to
    // `toColorByte`, and so does the alpha byte.
    color[0] = toColorByte((double)(fRed * fAlpha) * 255.0);
    color[1] = toColorByte((double)(fGreen * fAlpha) * 255.0);
    color[2] = toColorByte((double)(fBlue * fAlpha) * 255.0);
    color[3] = toColorByte((double)fAlpha * 255.0);
}

void SVertexInfo::copyFrom(const SBrushPoint& rPoint)
{
    // Brush points carry only a position, so the vertex colour is left as it was.
    x = rPoint.myPosition.x;
    y = rPoint.myPosition.y;
}

void SVertexInfo::copyFrom(const SColorPoint& rPoint)
{
    x = rPoint.myPosition.x;
    y = rPoint.myPosition.y;
    setPremultipliedColor(rPoint.myColor.r, rPoint.myColor.g, rPoint.myColor.b, rPoint.myColor.a);
}

} // namespace VeltoUI
