#pragma once
// Pointer shapes an element can ask its window for (PropertyCursorType names
// them with the words of g_pcsCursorTypes). CursorNoChange asks for nothing;
// CursorNotComputed marks an element that has not read its cursor yet.

namespace VeltoUI
{

enum CursorType : int
{
    CursorArrow = 0,
    CursorWait,
    CursorHorSizing,
    CursorVertSizing,
    CursorForbidden,
    CursorCrosshair,
    CursorIBeam,
    CursorEyedropper,
    CursorPan,
    CursorFill,
    CursorTarget,
    CursorMagicWand,
    CursorZoom,
    CursorSizeTopLeft,
    CursorSizeBottomRight,
    CursorSizeTopRight,
    CursorSizeBottomLeft,
    CursorNoChange = 17,
    CursorNotComputed = 18,
};

// The words of shapes 0 to 16 in enum order, ended by a null entry; compared
// byte by byte.
inline constexpr const char* g_pcsCursorTypes[] = {
    "arrow",     "wait", "horsizing", "vertsizing", "forbidden",   "crosshair",       "ibeam",        "eyedropper",     "pan",
    "fill",      "target", "magicwand", "zoom",     "sizeTopLeft", "sizeBottomRight", "sizeTopRight", "sizeBottomLeft", nullptr,
};

} // namespace VeltoUI
