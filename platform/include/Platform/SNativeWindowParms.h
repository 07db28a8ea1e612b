#pragma once
// What a native window is opened with. Sizes and positions are in points
// (screen coordinates before any backing scale).

#include <string>

namespace Platform
{

class NativeWindow;

struct SNativeWindowParms
{
    // UTF-8, shown as is.
    std::string myTitle;
    // Top-left corner of the content, relative to the top-left corner of the
    // usable area of the screen (the parent's screen when there is a parent,
    // else the main screen), y growing downwards. May be negative.
    int myX = 0;
    int myY = 0;
    // Content size; sides below 1 are raised to 1.
    int myWidth = 800;
    int myHeight = 600;
    // Smallest content size the user can resize to; applied only when both
    // are positive.
    int myMinWidth = 0;
    int myMinHeight = 0;
    // True: the user cannot resize the window.
    bool myIsFixedSize = false;
    // A window this one belongs to (kept above it where the window system
    // allows); null for a top-level window.
    NativeWindow* myParent = nullptr;
};

} // namespace Platform
