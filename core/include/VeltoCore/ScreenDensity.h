#pragma once
// The screen density factor: how many screen pixels one design unit covers
// (1 on an ordinary screen, 2 on a high-density one). Layouts are written in
// design units and converted with upToScreen at the point of drawing.
//
// The factor is process-wide and starts at 1. The platform layer sets it
// from the screen; tests set it to run the same code at density 1 and 2.
// Reading and setting it is thread safe.

namespace VeltoCore
{

// Sets the factor. A value that is not a finite number above 0 is refused
// (logged; the factor stays as it was) and the answer is false.
bool setScreenDensityFactor(float fFactor);
// Forgets the factor set before: it reads 1 again and counts as not set.
void resetScreenDensityFactor();
float getScreenDensityFactor();

// The factor as a whole number (rounded to nearest, at least 1). When no
// factor has been set, iScreenFactor (the screen's own factor, as the host
// knows it) is answered when it is above 0, else 1. Pass -1 for "the
// current factor".
int getScreenDensityScalingFactor(int iScreenFactor = -1);

// Design units to screen pixels: fValue times the factor. 0 stays 0 and the
// sign does not change.
float upToScreen(float fValue);
// A design-unit length text (StringUtils::isAnUPNumber: "12", "2.5up") in
// screen pixels; 0 for a text that is not one.
float convertUPNumberToScreenPixels(const char* pcsText);

} // namespace VeltoCore
