#pragma once
// The one comparison of two frames the tests share: how many pixels differ.
// Frames that cannot be compared pixel for pixel (of different sizes, empty
// because nothing was drawn or read back, or with fewer pixel bytes than
// their size) fail the test where the comparison runs, with both sizes in
// the message, and the count answered is -1: such frames never pass for a
// match, nor for frames that differ.

#include "Platform/SImageRGBA.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace VeltoTest
{

// Columns iLeft to iRight and rows iTop to iBottom, the right and bottom
// ends excluded.
struct SPixelArea
{
    int myLeft = 0;
    int myTop = 0;
    int myRight = 0;
    int myBottom = 0;
};

// How many pixels (0xRRGGBBAA, compared whole) differ between two frames of
// one size, within the area (none: the whole frames). An area that does not
// lie inside the frames, or holds no pixel, fails like frames of different
// sizes. pFirstDifference, when given, gets where the first difference in
// reading order is and both pixels ("" when none).
inline int countDifferingPixelsIn(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB, std::optional<SPixelArea> optArea,
                                  std::string* pFirstDifference = nullptr)
{
    if(pFirstDifference)
        pFirstDifference->clear();
    auto isWhole = [](const Platform::SImageRGBA& rFrame) {
        return !rFrame.isEmpty() && rFrame.myPixels.size() >= static_cast<size_t>(rFrame.myWidth) * static_cast<size_t>(rFrame.myHeight) * 4;
    };
    if(!isWhole(rA) || !isWhole(rB) || rA.myWidth != rB.myWidth || rA.myHeight != rB.myHeight)
    {
        ADD_FAILURE() << "frames of " << rA.myWidth << " x " << rA.myHeight << " (" << rA.myPixels.size() << " bytes) and " << rB.myWidth
                      << " x " << rB.myHeight << " (" << rB.myPixels.size() << " bytes) cannot be compared pixel for pixel";
        return -1;
    }
    const SPixelArea area = optArea ? *optArea : SPixelArea{ 0, 0, rA.myWidth, rA.myHeight };
    if(area.myLeft < 0 || area.myTop < 0 || area.myRight > rA.myWidth || area.myBottom > rA.myHeight || area.myLeft >= area.myRight ||
       area.myTop >= area.myBottom)
    {
        ADD_FAILURE() << "the area (" << area.myLeft << ", " << area.myTop << ") to (" << area.myRight << ", " << area.myBottom
                      << ") holds no pixel of, or is not inside, frames of " << rA.myWidth << " x " << rA.myHeight;
        return -1;
    }
    int iCount = 0;
    for(int iY = area.myTop; iY < area.myBottom; iY++)
        for(int iX = area.myLeft; iX < area.myRight; iX++)
        {
            const uint32_t iPixelA = rA.getPixel(iX, iY);
            const uint32_t iPixelB = rB.getPixel(iX, iY);
            if(iPixelA == iPixelB)
                continue;
            if(iCount++ == 0 && pFirstDifference)
            {
                char acText[96];
                std::snprintf(acText, sizeof(acText), "(%d, %d): %08x against %08x", iX, iY, iPixelA, iPixelB);
                *pFirstDifference = acText;
            }
        }
    return iCount;
}

// The same over the whole frames.
inline int countDifferingPixels(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB)
{
    return countDifferingPixelsIn(rA, rB, std::nullopt);
}

} // namespace VeltoTest
