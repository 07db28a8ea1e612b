#pragma once
// A plain RGBA image in memory: 8 bits per channel, rows from the top of the
// picture down, 4 x width bytes per row with no padding. Decoded files and
// pixels read back from a framebuffer both come in this form.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{

struct SImageRGBA
{
    int myWidth = 0;
    int myHeight = 0;
    std::vector<unsigned char> myPixels;

    bool isEmpty() const { return myWidth <= 0 || myHeight <= 0 || myPixels.empty(); }

    void clear()
    {
        myWidth = 0;
        myHeight = 0;
        myPixels.clear();
        myPixels.shrink_to_fit();
    }

    // The pixel at column iX, row iY (row 0 is the top) packed as 0xRRGGBBAA,
    // so that tests can compare and print whole pixels. 0 outside the image.
    uint32_t getPixel(int iX, int iY) const
    {
        if(iX < 0 || iY < 0 || iX >= myWidth || iY >= myHeight)
            return 0;
        size_t iOffset = (static_cast<size_t>(iY) * static_cast<size_t>(myWidth) + static_cast<size_t>(iX)) * 4;
        if(iOffset + 4 > myPixels.size())
            return 0;
        const unsigned char* pPixel = myPixels.data() + iOffset;
        return (uint32_t(pPixel[0]) << 24) | (uint32_t(pPixel[1]) << 16) | (uint32_t(pPixel[2]) << 8) | uint32_t(pPixel[3]);
    }
};

} // namespace Platform
