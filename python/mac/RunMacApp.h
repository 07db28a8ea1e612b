#pragma once
// The module's native application loop (create_window runs it with the
// interpreter lock released). It starts the platform backend that
// VELTOUI_PLATFORM names when none runs, lets an AppDelegate open the main
// window from the parameters, and runs the event loop until the
// application quits ("quitApp", closing the last window) or, headless, a
// frame limit is reached. Then the windows are closed and the display links
// stopped; the backend it started is shut down. Nothing exits the process.
//
// Headless (VELTOUI_PLATFORM=headless) nothing runs by itself, so the loop
// steps the display links itself, one simulation step per pass, at 60 steps
// per virtual second. VELTOUI_HEADLESS_FRAMES, when set to a number above
// 0, ends the loop after that many steps (scripts and tests that must end).

#include "osx/SWindowParms.h"

namespace PyVeltoUI
{

// The environment variable that limits a headless run.
inline constexpr const char* g_pcsHeadlessFramesVariable = "VELTOUI_HEADLESS_FRAMES";

// False when the platform could not start or the window did not open
// (logged).
bool runMacApp(VeltoUI::SWindowParms& rParms);

} // namespace PyVeltoUI
