#pragma once
// An event for one window, as queued by the event loop: input and changes of
// the window's state. The loop hands each to the window's handler
// (INativeWindowHandler) on the main thread; the tracking loop of a mouse
// press pulls the input ones itself (NativeWindow::waitForTrackingEvent).

#include "Platform/SKeyEvent.h"
#include "Platform/SMouseEvent.h"

#include <cstdint>
#include <string>

namespace Platform
{

enum InputEventType : int
{
    InputEventNone = 0,
    InputEventKeyDown,
    InputEventKeyUp,
    InputEventText,       // myText: UTF-8 typed text (after layouts and input methods)
    InputEventMouseDown,
    InputEventMouseUp,
    InputEventMouseDrag,  // moved with a button held
    InputEventMouseMove,  // moved with no button held
    InputEventMouseWheel,
    InputEventMouseEnter, // the pointer entered the content
    InputEventMouseLeave, // the pointer left the content
    // Changes of the window itself (never returned by the tracking loop).
    InputEventResize,     // myWidth/myHeight points, myPixelWidth/myPixelHeight pixels
    InputEventFocusGained,
    InputEventFocusLost,
    InputEventExposed,    // the content needs to be drawn again
    InputEventCloseRequest, // the user asked to close the window
};

// Whether the event is input (keys, text, pointer) rather than a change of
// the window.
inline bool isInputEvent(InputEventType eType)
{
    return eType >= InputEventKeyDown && eType <= InputEventMouseLeave;
}

struct SInputEvent
{
    InputEventType myType = InputEventNone;
    uint32_t myWindowId = 0;
    SKeyEvent myKey;
    SMouseEvent myMouse;
    std::string myText;
    int myWidth = 0;
    int myHeight = 0;
    int myPixelWidth = 0;
    int myPixelHeight = 0;
};

} // namespace Platform
