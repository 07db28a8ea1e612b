#pragma once
// Writes RGBA8 images as PNG files (8 bits per channel, colour type RGBA, not
// interlaced), for frames saved for inspection and screenshots.

#include "Platform/SImageRGBA.h"

namespace Platform
{

class PngWriter
{
public:
    // Writes rImage to pcsPath, replacing any file there. The bytes are stored
    // as they are: pixels read back from a framebuffer hold premultiplied
    // colour and are not converted. Returns false for an empty or
    // inconsistent image, or when the file cannot be written; the failure is
    // logged with the path and the reason and no partial file is left behind.
    static bool writeFile(const char* pcsPath, const SImageRGBA& rImage);
};

} // namespace Platform
