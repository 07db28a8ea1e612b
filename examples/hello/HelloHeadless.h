#pragma once
// hello without a display (VELTOUI_PLATFORM=headless): nothing runs by
// itself there, so this drives the window as a user would and checks that
// it worked.

// Draws the opening frames, saves the window's pixels to the PNG file, then
// clicks the Quit button. True when the file was written and the click
// ended the event loop; what failed is printed.
bool helloRunHeadless(const char* pcsScreenshotPath);
