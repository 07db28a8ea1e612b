#include "Basic/SVertexInfo.h"

namespace VeltoUI
{

void SVertexInfo::setPremultipliedColor(float fRed, float fGreen, float fBlue, float fAlpha)
{
    color[0] = toColorByte((double)(fRed * fAlpha) * 255.0);
    color[1] = toColorByte((double)(fGreen * fAlpha) * 255.0);
    color[2] = toColorByte((double)(fBlue * fAlpha) * 255.0);
    color[3] = toColorByte((double)fAlpha * 255.0);
}

} // namespace VeltoUI
