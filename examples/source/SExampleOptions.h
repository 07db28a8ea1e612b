#pragma once
// What the example was asked to do on its command line.

#include <string>

namespace VeltoExample
{

struct SExampleOptions
{
    // Where the collections and graphics/ are; empty: "data" next to the
    // executable.
    std::string myDataFolder;
    // When not empty: after myFrames rendered frames the window's pixels go
    // to this PNG file and the program quits.
    std::string myScreenshotPath;
    // Frames to render before the screenshot (or before quitting without
    // one); 0: run until the window closes.
    int myFrames = 0;
    // Headless only: after this many frames an Escape key press is injected,
    // which quits; 0: none.
    int myEscapeAfter = 0;
    // Draws through the drawing cache's plain path (a draw call per
    // primitive) instead of its batches: the pixels must be the same.
    bool myIsPlainDrawing = false;
    bool myShowHelp = false;
};

} // namespace VeltoExample
