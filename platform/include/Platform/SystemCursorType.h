#pragma once
// The cursors every window system offers.

namespace Platform
{

enum SystemCursorType : int
{
    SystemCursorArrow = 0,
    SystemCursorResizeLeftRight,
    SystemCursorResizeUpDown,
    SystemCursorCrosshair,
    SystemCursorIBeam,
    SystemCursorPointingHand,
    SystemCursorWait,
    SystemCursorNotAllowed,
    SystemCursorMove,
    SystemCursorCount
};

} // namespace Platform
