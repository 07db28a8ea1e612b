// The example's Docking page: its Message button opens the message box, seen
// with its title and text in the pixels; a tab closed in one run is not part
// of the layout saved at quit, so the next start restores the tool area
// without it and gathers the panel as a tab of the canvas window.
#include "example/ExampleTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ExampleTest;

// Pixels of the rectangle that are near white, or near the dialog text's
// dark slate (#1F2937).
int dockingWhitePixels(const Platform::SImageRGBA& rImage, int iX0, int iY0, int iX1, int iY1)
{
    return exampleCountPixels(rImage, iX0, iY0, iX1, iY1, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
}
int dockingDarkPixels(const Platform::SImageRGBA& rImage, int iX0, int iY0, int iX1, int iY1)
{
    return exampleCountPixels(rImage, iX0, iY0, iX1, iY1, [](int r, int g, int b) { return r < 90 && g < 90 && b < 110; });
}

TEST_F(ExampleAppTest, TheDockingPageOpensTheMessageBox)
{
    // The Message button at (78, 127); the box is 360 x 150 around the
    // window's centre: its title bar (#1E40AF) spans y 225 to 251, its text
    // lies between y 270 and 312 (above its OK button).
    const Platform::SImageRGBA imgBefore = headlessScreenshot(60, false, {"--page", "docking"});
    const Platform::SImageRGBA imgOpen = headlessScreenshot(60, false, {"--page", "docking", "--pointer", "30:down:78,127", "--pointer", "31:up:78,127"});
    EXPECT_TRUE(examplePixelIs(imgBefore, {"Docking button, down", examplePageButtonFrameX(9), g_iExamplePageButtonY, 0x2563EB, 3}));
    EXPECT_FALSE(examplePixelIs(imgBefore, {"no title bar yet", 400, 229, 0x1E40AF, 3}));
    EXPECT_TRUE(examplePixelIs(imgOpen, {"the title bar", 560, 229, 0x1E40AF, 3}));
    EXPECT_TRUE(examplePixelIs(imgOpen, {"the box", 240, 330, 0xF4F7F9, 3}));
    // The title "Docking" in white on the bar, the text in dark letters.
    EXPECT_GT(dockingWhitePixels(imgOpen, 222, 226, 330, 251), 40);
    EXPECT_EQ(dockingWhitePixels(imgBefore, 222, 226, 330, 251), 0);
    EXPECT_GT(dockingDarkPixels(imgOpen, 240, 270, 560, 312), 80);
}

TEST_F(ExampleAppTest, TheDockingLayoutSavedAtQuitIsRestoredAtStart)
{
    // First run: the History tab's close box (465, 360); its window goes and
    // the layers fill the tool area. The example saves "Last Used" at quit.
    const Platform::SImageRGBA imgClosed =
        headlessScreenshot(60, false, {"--page", "docking", "--pointer", "30:down:465,360", "--pointer", "31:up:465,360"});
    EXPECT_TRUE(examplePixelIs(imgClosed, {"the layers where the history was", 600, 450, 0x33523D, 3}));
    EXPECT_TRUE(examplePixelIs(imgClosed, {"no second tab by the canvas", 100, 185, 0xF4F7F9, 3}));
    EXPECT_TRUE(examplePixelIs(imgClosed, {"no third tool tab", 558, 185, 0xF4F7F9, 3}));
    // Second run in the same user folder: the saved arrangement, and the
    // History panel (made again from the collection) as the tool window's
    // third tab, inactive: the tool area is what every restore rebuilds.
    const Platform::SImageRGBA imgRestored = headlessScreenshot(60, false, {"--page", "docking"});
    EXPECT_TRUE(examplePixelIs(imgRestored, {"the layers fill the tool area", 600, 450, 0x33523D, 3}));
    EXPECT_TRUE(examplePixelIs(imgRestored, {"the History tab after the Brushes", 558, 185, 0x242E40, 3}));
    EXPECT_TRUE(examplePixelIs(imgRestored, {"no second tab by the canvas", 100, 185, 0xF4F7F9, 3}));
    EXPECT_TRUE(examplePixelIs(imgRestored, {"the canvas still shown", 200, 400, 0x293347, 3}));
}

} // namespace
