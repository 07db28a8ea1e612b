#pragma once
// Decodes image files into premultiplied RGBA8, ready for glTexImage2D with
// GL_RGBA / GL_UNSIGNED_BYTE. The toolkit's images are PNG files; libpng
// reads them.
//
// Every PNG colour type comes out as four 8-bit channels:
// - palette images are expanded to RGB; a tRNS chunk gives their alpha
//   (entries past its end are opaque);
// - grey becomes R = G = B; grey below 8 bits is scaled to the full 0..255
//   range (2-bit 1 gives 85);
// - a tRNS colour key on grey or RGB images makes that colour transparent;
// - images without alpha get alpha 255;
// - 16-bit channels are scaled to 8 bits rounding to nearest,
//   (v * 255 + 32767) / 65535, not just cut to their high byte;
// - interlaced images are de-interlaced.
// Sample values are taken as stored: no gamma or ICC conversion.
//
// Premultiplication: each colour channel becomes round(c * a / 255), computed
// as (c * a + 127) / 255. (c * a / 255 is never exactly halfway between two
// integers, so there is no tie to break.)

#include "Platform/SImageRGBA.h"

namespace Platform
{

// The largest width or height accepted from an image header when no smaller
// GL limit applies: 16384 x 16384 x 4 bytes is 1 GiB.
inline constexpr int g_iMaxImageDimension = 16384;

class ImageDecoder
{
public:
    // Reads the image file at pcsPath into rImage (premultiplied RGBA8, top row
    // first). Returns false, with rImage emptied (width and height 0, no
    // pixels), when the file is missing, unreadable, not a PNG, damaged or
    // truncated, or when its header gives a width or height above the limit;
    // the failure is logged with the path and the reason.
    //
    // iMaxDimension limits width and height; 0 or less uses
    // getLargestTextureSize(). No buffer is allocated before the header has
    // passed the limit, nor for a file too short to hold the image data its
    // header announces.
    static bool decodeFile(const char* pcsPath, SImageRGBA& rImage, int iMaxDimension = 0);

    // The largest texture side the current GL context takes
    // (GL_MAX_TEXTURE_SIZE), capped at g_iMaxImageDimension; the cap itself
    // when no context is current on this thread.
    static int getLargestTextureSize();
};

} // namespace Platform
