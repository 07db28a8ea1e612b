// The toolkit's colour-picker window from the example's Colours page, run as
// a user runs it: a click on the swatch opens the picker in a window of its
// own (the scripted pointer follows the window in front), a click on a
// complementary colour recolours the swatch at once, OK keeps the colour,
// and Ctrl+Z in the page takes it back.

#include "ExampleTestSupport.h"

using namespace ExampleTest;

namespace
{
// The page's swatch (see the comment above "colorsPage" in the example's UI
// collection), a point of it for pixels.
const char* const g_pcsPickerTestSwatchDown = "30:down:80,180";
const char* const g_pcsPickerTestSwatchUp = "31:up:80,180";
const int g_iPickerTestSwatchX = 80;
const int g_iPickerTestSwatchY = 180;
// In the picker's window (380 x 184 at density 1, data/ResourceColorPicker.xml):
// the first complementary swatch and OK.
const std::vector<std::string> g_vecPickerTestChoose = {"--pointer", "40:down:303,72", "--pointer", "41:up:303,72",
                                                        "--pointer", "46:down:305,162", "--pointer", "47:up:305,162"};
// The Colours button is the eleventh of the page row.
const int g_iPickerTestPageButton = 10;
} // namespace

TEST_F(ExampleAppTest, TheColoursPageSwatchOpensThePickerWindowWhoseColourStaysAndUndoes)
{
    std::vector<std::string> vecArgs = {"--pointer", examplePageButtonClick(5, true, g_iPickerTestPageButton),
                                        "--pointer", examplePageButtonClick(6, false, g_iPickerTestPageButton),
                                        "--pointer", g_pcsPickerTestSwatchDown,
                                        "--pointer", g_pcsPickerTestSwatchUp};
    vecArgs.insert(vecArgs.end(), g_vecPickerTestChoose.begin(), g_vecPickerTestChoose.end());
    // The swatch's red (hue 355, saturation 0.76, brightness 0.85) with two
    // complementary colours: the first is at hue 115.
    const Platform::SImageRGBA imgAccepted = headlessScreenshot(60, false, vecArgs);
    EXPECT_TRUE(examplePixelIs(imgAccepted, {"the complementary colour accepted", g_iPickerTestSwatchX, g_iPickerTestSwatchY, 0x40D933, 5}));

    vecArgs.insert(vecArgs.end(), {"--key", "60:ctrl+z"});
    const Platform::SImageRGBA imgUndone = headlessScreenshot(72, false, vecArgs);
    EXPECT_TRUE(examplePixelIs(imgUndone, {"the swatch's first colour again", g_iPickerTestSwatchX, g_iPickerTestSwatchY, 0xD9333F, 4}));
}
