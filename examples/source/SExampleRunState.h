#pragma once
// What the example window reports back to main() once the event loop has
// returned. Written on the display-link thread under the global lock, read
// on the main thread after the window's link has stopped.

#include <atomic>

namespace VeltoExample
{

struct SExampleRunState
{
    // The frame count asked for was reached (the program then quits).
    std::atomic<bool> myDidReachFrames{false};
    // The screenshot was read and written.
    std::atomic<bool> myDidWriteScreenshot{false};
};

} // namespace VeltoExample
