// The frame comparison the rendering tests share: frames that cannot be
// compared pixel for pixel (an empty frame, as a draw or a read-back that
// failed leaves, or frames of different sizes) fail the test and never pass
// for a match; comparable frames give the count of differing pixels, within
// an area when one is given, and the first difference.

#include "support/FrameComparison.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using VeltoTest::countDifferingPixels;
using VeltoTest::countDifferingPixelsIn;
using VeltoTest::SPixelArea;

namespace
{
// A frame of one colour (0xRRGGBBAA).
Platform::SImageRGBA frameComparisonFill(int iWidth, int iHeight, uint32_t iRGBA)
{
    Platform::SImageRGBA imgFrame;
    imgFrame.myWidth = iWidth;
    imgFrame.myHeight = iHeight;
    // Bytes go from the high end down, so 0x000000ff gives R, G, B, A = 0, 0, 0, 255. A 4 × 3 fill
    // holds 48 bytes, the count the failure messages quote.
    for(int i = 0; i < iWidth * iHeight; i++)
        for(int iShift : { 24, 16, 8, 0 })
            imgFrame.myPixels.push_back(static_cast<unsigned char>(iRGBA >> iShift));
    return imgFrame;
}

void frameComparisonSet(Platform::SImageRGBA& rFrame, int iX, int iY, uint32_t iRGBA)
{
    // The byte offset is (y × width + x) × 4, widened to size_t before multiplying; in a 4-wide
    // frame (3, 0) starts at byte 12 and (1, 2) at byte 36. Coordinates must lie inside the frame,
    // because nothing checks them.
    unsigned char* pPixel = &rFrame.myPixels[(static_cast<size_t>(iY) * static_cast<size_t>(rFrame.myWidth) + static_cast<size_t>(iX)) * 4];
    for(int i = 0; i < 4; i++)
        pPixel[i] = static_cast<unsigned char>(iRGBA >> (24 - 8 * i));
}
} // namespace

TEST(FrameComparison, FramesThatCannotBeComparedFailWithBothSizesAndNeverCountAsAMatch)
{
    const Platform::SImageRGBA imgDrawn = frameComparisonFill(4, 3, 0x000000ffu);
    const Platform::SImageRGBA imgEmpty;
    Platform::SImageRGBA imgShort = frameComparisonFill(4, 3, 0x000000ffu);
    // Still 4 × 3 but only 20 bytes, so matching sizes alone do not make frames comparable.
    imgShort.myPixels.resize(20);
    struct SCase
    {
        const char* myName;
        // These are references, so the frames must outlive the case table; they do, as locals
        // declared before it.
        const Platform::SImageRGBA& myA;
        const Platform::SImageRGBA& myB;
        std::optional<SPixelArea> myArea;
        // What the failure says.
        const char* myMessage;
    };
    // The same 12 pixels and 48 bytes as imgDrawn, turned, so equal byte counts are not enough
    // either.
    const Platform::SImageRGBA imgTall = frameComparisonFill(3, 4, 0x000000ffu);
    const SCase cases[] = {
        { "an empty frame against a drawn one", imgEmpty, imgDrawn, std::nullopt, "frames of 0 x 0 (0 bytes) and 4 x 3 (48 bytes) cannot be compared" },
        { "a drawn frame against an empty one", imgDrawn, imgEmpty, std::nullopt, "frames of 4 x 3 (48 bytes) and 0 x 0 (0 bytes) cannot be compared" },
        { "two empty frames", imgEmpty, imgEmpty, std::nullopt, "frames of 0 x 0 (0 bytes) and 0 x 0 (0 bytes) cannot be compared" },
        { "the same pixel count in other sizes", imgDrawn, imgTall, std::nullopt, "frames of 4 x 3 (48 bytes) and 3 x 4 (48 bytes) cannot be compared" },
        { "fewer bytes than the size holds", imgShort, imgDrawn, std::nullopt, "frames of 4 x 3 (20 bytes) and 4 x 3 (48 bytes) cannot be compared" },
        { "an empty frame within an area", imgEmpty, imgDrawn, SPixelArea{ 0, 0, 2, 2 }, "frames of 0 x 0 (0 bytes) and 4 x 3 (48 bytes)" },
        { "an area past the frames", imgDrawn, imgDrawn, SPixelArea{ 2, 1, 5, 3 }, "the area (2, 1) to (5, 3) holds no pixel of, or is not inside, frames of 4 x 3" },
        { "an area without pixels", imgDrawn, imgDrawn, SPixelArea{ 2, 1, 2, 3 }, "the area (2, 1) to (2, 3) holds no pixel of" },
    };
    for(const SCase& rCase : cases)
    {
        SCOPED_TRACE(rCase.myName);
        int iCount = 0;
        // Seeded so the check below proves a failed comparison clears the first difference rather
        // than leaving it alone.
        std::string strFirst = "left over";
        // The macro needs exactly one nonfatal failure whose message contains the case's text; the
        // assignment inside it captures the return value.
        EXPECT_NONFATAL_FAILURE(iCount = countDifferingPixelsIn(rCase.myA, rCase.myB, rCase.myArea, &strFirst), rCase.myMessage);
        EXPECT_EQ(iCount, -1);
        EXPECT_EQ(strFirst, "");
        // countDifferingPixels takes no area, so only the area-free cases run it.
        if(!rCase.myArea)
        {
            // The whole-frame form the tests call most.
            EXPECT_NONFATAL_FAILURE(iCount = countDifferingPixels(rCase.myA, rCase.myB), rCase.myMessage);
            EXPECT_EQ(iCount, -1);
        }
    }
}

TEST(FrameComparison, ComparableFramesGiveTheDifferingPixelsWithinTheAreaAndTheFirstOfThem)
{
    const Platform::SImageRGBA imgBase = frameComparisonFill(4, 3, 0x000000ffu);
    Platform::SImageRGBA imgOther = imgBase;
    // Two differences: (3, 0) turns red in row 0 and (1, 2) turns green in row 2.
    frameComparisonSet(imgOther, 3, 0, 0xff0000ffu);
    frameComparisonSet(imgOther, 1, 2, 0x00ff00ffu);
    struct SCase
    {
        const char* myName;
        std::optional<SPixelArea> myArea;
        int myCount;
        const char* myFirst;
    };
    // Areas include their first corner and exclude the second. { 0, 1, 4, 3 } spans rows 1 and 2
    // and so holds only (1, 2), and { 3, 0, 4, 1 } is the single pixel (3, 0). Over whole frames
    // the first difference is (3, 0) because rows are scanned from the top. The text gives the
    // first frame's colour, then the second's.
    const SCase cases[] = {
        { "whole frames", std::nullopt, 2, "(3, 0): 000000ff against ff0000ff" },
        { "the area of the lower one", SPixelArea{ 0, 1, 4, 3 }, 1, "(1, 2): 000000ff against 00ff00ff" },
        { "an area of the same pixels", SPixelArea{ 0, 0, 3, 2 }, 0, "" },
        { "one pixel: the last column and row", SPixelArea{ 3, 0, 4, 1 }, 1, "(3, 0): 000000ff against ff0000ff" },
    };
    for(const SCase& rCase : cases)
    {
        std::string strFirst;
        EXPECT_EQ(countDifferingPixelsIn(imgBase, imgOther, rCase.myArea, &strFirst), rCase.myCount) << rCase.myName;
        EXPECT_EQ(strFirst, rCase.myFirst) << rCase.myName;
    }
    EXPECT_EQ(countDifferingPixels(imgBase, imgOther), 2);
    EXPECT_EQ(countDifferingPixels(imgOther, imgOther), 0);
}
