#pragma once
// One pointer event in a window: a button press or release, a move with or
// without a button held, or a wheel turn.

#include "Platform/KeyType.h"

#include <cstdint>

namespace Platform
{

enum PointerButtonType : int
{
    PointerButtonNone = 0,
    PointerButtonLeft = 1,
    PointerButtonRight = 2,
    PointerButtonMiddle = 3,
    PointerButtonOther = 4,
};

struct SMouseEvent
{
    // Position in the window's pixels (its framebuffer's pixels, so a window
    // with backing scale 2 reports twice its point coordinates), from the
    // top-left corner of the content, y growing downwards. During a drag
    // the pointer may be outside the window: negative or past the size.
    float myX = 0.0f;
    float myY = 0.0f;
    // The button pressed or released; for a drag the lowest button held;
    // none for plain moves and wheel turns.
    PointerButtonType myButton = PointerButtonNone;
    // 1 for a single click, 2 for the second press of a double click, ...
    int myClickCount = 0;
    // Pen pressure from 0 to 1; a mouse reports 1.
    float myPressure = 1.0f;
    // ModifierType bits.
    uint32_t myModifiers = ModifierNone;
    // Wheel turns: positive away from the user (up) and to the right. In
    // lines (notches) unless myIsPreciseWheel, which marks deltas in points
    // from a touchpad or a smooth-scrolling device.
    float myWheelDeltaX = 0.0f;
    float myWheelDeltaY = 0.0f;
    bool myIsPreciseWheel = false;
};

} // namespace Platform
