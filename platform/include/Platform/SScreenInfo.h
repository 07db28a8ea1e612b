#pragma once
// A screen as windows are placed on it: its bounds, the part of it that
// windows may use (without panels, docks and menu bars), its density and its
// refresh rate. Coordinates are in points, y growing downwards, in the
// window system's global space.

namespace Platform
{

struct SScreenInfo
{
    // False when there is no screen at all; every other field is then 0
    // (the density 1).
    bool myIsValid = false;
    int myX = 0;
    int myY = 0;
    int myWidth = 0;
    int myHeight = 0;
    int myUsableX = 0;
    int myUsableY = 0;
    int myUsableWidth = 0;
    int myUsableHeight = 0;
    // Pixels per point: 1 on ordinary screens, 2 on high-density ones.
    float myDensity = 1.0f;
    // Frames per second; 0 when the system does not say.
    double myRefreshRate = 0.0;
};

} // namespace Platform
