#pragma once
// Reads the colour pixels of a framebuffer of the current GL context into
// an SImageRGBA, top row first, whatever pixel-store state and pack buffer
// the drawing code left (both are restored afterwards).

#include "Platform/SImageRGBA.h"

namespace Platform
{

class FramebufferReader
{
public:
    // Reads iWidth x iHeight pixels from the lower-left corner of colour
    // buffer eReadBuffer (GL_BACK, GL_COLOR_ATTACHMENT0, ...) of framebuffer
    // iFramebuffer (0: the window's own). The read framebuffer binding and
    // read buffer are restored. False (rImage emptied) for a size below 1.
    static bool read(unsigned int iFramebuffer, unsigned int eReadBuffer, int iWidth, int iHeight, SImageRGBA& rImage);
};

} // namespace Platform
