#pragma once
// Where a new native window goes and how big it is, worked out from the
// requested values and the usable frame of its screen. Requested values are
// pixels; results are points (pixels divided by the density factor).

namespace VeltoUI
{

struct SWindowPlacement
{
    // Content size in points.
    int myWidth = 0;
    int myHeight = 0;
    // Minimum content size in points; 0 when not both were positive.
    int myMinWidth = 0;
    int myMinHeight = 0;
    // Top-left corner of the content, measured from the top-left of the
    // usable frame, y down.
    int myX = 0;
    int myY = 0;
    // The same corner as the bottom-left origin in bottom-up coordinates,
    // for systems that count from the bottom.
    int myBottomUpY = 0;

    // Values that are not positive take the defaults: 800 x 600 for the size
    // (when either side is not positive), the frame's centre for the centre
    // point (vertically, the centre of the frame less 90 points kept for the
    // menu bar and dock). The window then keeps inside the frame where it
    // fits: x and y at least 0, and moved back when they run past the right
    // edge or the usable height (a window larger than the frame ends up at a
    // negative x or y). An empty frame (no screen) places it at (0, 0).
    static SWindowPlacement compute(int iWidth, int iHeight, int iMinWidth, int iMinHeight, int iCenterX, int iCenterY,
                                    int iDensity, float fFrameWidth, float fFrameHeight);
};

} // namespace VeltoUI
