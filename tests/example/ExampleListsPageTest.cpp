// The example's Lists page: a row selected by an injected click shows its
// highlight, the wheel scrolls the rows (the highlight moves up with its
// row), a row's Open button writes the status line, and the grid shows its
// swatches around the colour wheel.
#include "example/ExampleTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ExampleTest;

// The table's rows start at y 150, 30 apart (28 tall); their cells run from
// x 50 to 370 and a row's Open button from 298 to 362. The grid's first
// swatch is centred at (430, 210), the fifth at (670, 210). The status line
// lies in (400, 153) to (760, 177).
const uint32_t g_iListsHighlight = 0x2563EB;

int listsDifferingStatusPixels(const Platform::SImageRGBA& rFirst, const Platform::SImageRGBA& rSecond)
{
    return VeltoTest::countDifferingPixelsIn(rFirst, rSecond, VeltoTest::SPixelArea{ 400, 153, 760, 177 });
}

TEST_F(ExampleAppTest, TheListsPageSelectsScrollsAndOpensRows)
{
    // Row 3 (y 240 to 268) clicked on its label; then two wheel notches
    // down (42 pixels) and a click on the Open button of the row now at
    // y 258 to 286 (row 5).
    const std::vector<std::string> vecSelect = {"--page", "lists", "--pointer", "40:down:150,254", "--pointer", "41:up:150,254"};
    std::vector<std::string> vecScrollAndOpen = vecSelect;
    vecScrollAndOpen.insert(vecScrollAndOpen.end(), {"--pointer", "45:wheeldown:200,300", "--pointer", "46:wheeldown:200,300", "--pointer",
                                                     "50:down:330,272", "--pointer", "51:up:330,272"});
    const Platform::SImageRGBA imgSelected = headlessScreenshot(70, false, vecSelect);
    const Platform::SImageRGBA imgScrolled = headlessScreenshot(71, false, vecScrollAndOpen);

    EXPECT_TRUE(examplePixelIs(imgSelected, {"row 3, selected", 200, 242, g_iListsHighlight, 3}));
    EXPECT_TRUE(examplePixelIs(imgSelected, {"row 4, not selected", 200, 272, 0x212938, 3}));
    EXPECT_TRUE(examplePixelIs(imgSelected, {"row 1, not selected", 200, 200, 0x212938, 3}));
    // Scrolled by 42: row 3 now lies at y 198 to 226.
    EXPECT_TRUE(examplePixelIs(imgScrolled, {"row 3, scrolled up", 200, 200, g_iListsHighlight, 3}));
    EXPECT_TRUE(examplePixelIs(imgScrolled, {"row 4 where row 3 was", 200, 242, 0x212938, 3}));
    EXPECT_GT(listsDifferingStatusPixels(imgSelected, imgScrolled), 20) << "the status line says the row was opened";

    // The swatches: red first, yellow fifth.
    const uint32_t iRed = imgSelected.getPixel(430, 210) >> 8;
    const uint32_t iYellow = imgSelected.getPixel(670, 210) >> 8;
    EXPECT_GT(exampleChannel(iRed, 16), 200);
    EXPECT_LT(exampleChannel(iRed, 8), 100);
    EXPECT_GT(exampleChannel(iYellow, 16), 200);
    EXPECT_GT(exampleChannel(iYellow, 8), 200);
    EXPECT_LT(exampleChannel(iYellow, 0), 100);
}

} // namespace
