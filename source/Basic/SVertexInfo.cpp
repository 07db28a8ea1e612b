#include "Basic/SVertexInfo.h"

#include <cmath>

namespace VeltoUI
{

namespace
{
uint8_t vertexInfoToByte(double dScaled)
{
    if(!(dScaled > 0))
        return 0;
    if(dScaled >= 255)
        return 255;
    return (uint8_t)std::trunc(dScaled);
}
} // namespace

void SVertexInfo::setPremultipliedColor(float fRed, float fGreen, float fBlue, float fAlpha)
{
    color[0] = vertexInfoToByte((double)(fRed * fAlpha) * 255.0);
    color[1] = vertexInfoToByte((double)(fGreen * fAlpha) * 255.0);
    color[2] = vertexInfoToByte((double)(fBlue * fAlpha) * 255.0);
    color[3] = vertexInfoToByte((double)fAlpha * 255.0);
}

} // namespace VeltoUI
