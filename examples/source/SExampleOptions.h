#pragma once
// What the example was asked to do on its command line.

#include <cstdint>
#include <string>
#include <vector>

namespace VeltoExample
{

// One step of scripted pointer input (headless only): after frame myFrame
// the left button goes down, the pointer moves (dragging while the button
// is down) or the button goes up, at window pixels (myX, myY), y down.
struct SExamplePointerStep
{
    enum ActionType : int
    {
        ActionDown = 0,
        ActionMove,
        ActionUp,
        // One notch of the wheel towards the top (up) or the bottom (down),
        // at the point.
        ActionWheelUp,
        ActionWheelDown,
    };
    int myFrame = 0;
    ActionType myAction = ActionDown;
    float myX = 0.0f;
    float myY = 0.0f;
};

// One scripted key press (headless only): after frame myFrame the key goes
// down and up with the modifiers (Platform::ModifierType bits).
struct SExampleKeyStep
{
    int myFrame = 0;
    uint32_t myCharacter = 0;
    uint32_t myModifiers = 0;
};

// Text typed (headless only): after frame myFrame each code point of the
// UTF-8 text is pressed and released as a key, as the host delivers typing.
struct SExampleTypingStep
{
    int myFrame = 0;
    std::string myText;
};

struct SExampleOptions
{
    // Where the collections and graphics/ are; empty: "data" next to the
    // executable.
    std::string myDataFolder;
    // The page layer to open on; empty: the first page (ExamplePages).
    std::string myPage;
    // When not empty: after myFrames rendered frames the window's pixels go
    // to this PNG file and the program quits.
    std::string myScreenshotPath;
    // Frames to render before the screenshot (or before quitting without
    // one); 0: run until the window closes.
    int myFrames = 0;
    // Headless only: after this many frames an Escape key press is injected,
    // which quits; 0: none.
    int myEscapeAfter = 0;
    // Headless only: pointer input injected after given frames, in order.
    std::vector<SExamplePointerStep> myPointerSteps;
    // Headless only: key presses injected after given frames, in order.
    std::vector<SExampleKeyStep> myKeySteps;
    // Headless only: text typed after given frames, in order.
    std::vector<SExampleTypingStep> myTypingSteps;
    // Draws through the drawing cache's plain path (a draw call per
    // primitive) instead of its batches: the pixels must be the same.
    bool myIsPlainDrawing = false;
    // Every frame drawn in full (--full-redraw), to compare with partial
    // redraw.
    bool myIsFullRedraw = false;
    // At the end of a run, how many frames after the first were drawn
    // partially and the most pixels one of them redrew (--frame-stats).
    bool myIsFrameStats = false;
    bool myShowHelp = false;
};

} // namespace VeltoExample
