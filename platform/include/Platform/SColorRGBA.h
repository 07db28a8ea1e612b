#pragma once
// A colour as the colour panel takes and gives it: straight (not
// premultiplied) components from 0 to 1.

namespace Platform
{

struct SColorRGBA
{
    float myRed = 0.0f;
    float myGreen = 0.0f;
    float myBlue = 0.0f;
    float myAlpha = 1.0f;
};

} // namespace Platform
