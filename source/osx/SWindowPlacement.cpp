#include "osx/SWindowPlacement.h"

namespace VeltoUI
{

namespace
{
// Room that the placement keeps free below the usable frame's top, as the
// window layout was designed with.
constexpr float g_fPlacementReservedHeight = 90.0f;

int placementToPoints(int iValue, int iDensity)
{
    return iValue > 0 ? iValue / iDensity : iValue;
}
} // namespace

SWindowPlacement SWindowPlacement::compute(int iWidth, int iHeight, int iMinWidth, int iMinHeight, int iCenterX, int iCenterY,
                                           int iDensity, float fFrameWidth, float fFrameHeight)
{
    if(iDensity < 1)
        iDensity = 1;
    iWidth = placementToPoints(iWidth, iDensity);
    iHeight = placementToPoints(iHeight, iDensity);
    iMinWidth = placementToPoints(iMinWidth, iDensity);
    iMinHeight = placementToPoints(iMinHeight, iDensity);
    iCenterX = placementToPoints(iCenterX, iDensity);
    iCenterY = placementToPoints(iCenterY, iDensity);

    SWindowPlacement placement;
    if(iWidth > 0 && iHeight > 0)
    {
        placement.myWidth = iWidth;
        placement.myHeight = iHeight;
    }
    else
    {
        placement.myWidth = 800;
        placement.myHeight = 600;
    }
    if(iMinWidth > 0 && iMinHeight > 0)
    {
        placement.myMinWidth = iMinWidth;
        placement.myMinHeight = iMinHeight;
    }

    // Without a screen there is no frame to keep inside: the rules below would
    // push the window to negative coordinates, out of sight.
    if(fFrameWidth <= 0.0f || fFrameHeight <= 0.0f)
        return placement;

    const float fUsableHeight = fFrameHeight - g_fPlacementReservedHeight;
    if(iCenterX < 0)
        iCenterX = static_cast<int>(fFrameWidth * 0.5f);
    if(iCenterY < 0)
        iCenterY = static_cast<int>(fUsableHeight * 0.5f);

    const int iW = placement.myWidth;
    const int iH = placement.myHeight;
    int iX = iCenterX - iW / 2;
    if(iX < 0)
        iX = 0;
    if(static_cast<float>(iX + iW) > fFrameWidth)
        iX = static_cast<int>(fFrameWidth) - iW;
    int iY = iCenterY - iH / 2;
    if(iY < 0)
        iY = 0;
    if(static_cast<float>(iY + iH) > fUsableHeight)
        iY = static_cast<int>(fUsableHeight) - iH;

    placement.myX = iX;
    placement.myY = iY;
    placement.myBottomUpY = static_cast<int>(fFrameHeight) - (iY + iH);
    return placement;
}

} // namespace VeltoUI
