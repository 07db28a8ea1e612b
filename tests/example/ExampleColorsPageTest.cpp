// The example's Colours page, run as a user runs it: the page's button
// opens it, a drag in the palette recolours the swatch, a drag of a gradient
// stop changes the strip, and Ctrl+Z twice takes both back (the page keeps
// its own undo history while it shows).

#include "ExampleTestSupport.h"

using namespace ExampleTest;

namespace
{
// Window points of the page (see the comment above "colorsPage" in the
// example's UI collection).
const int g_iColorsSwatchX = 80;
const int g_iColorsSwatchY = 180;
// The gradient strip at position 0.6 (between the yellow stop at 0.5 and
// the red one at 1), half way down.
const int g_iColorsStripX = 412 + 214;
const int g_iColorsStripY = 245;
// The Colours button is the eleventh of the page row.
const int g_iColorsPageButton = 10;

uint32_t colorsPixel(const Platform::SImageRGBA& rImage, int iX, int iY)
{
    return rImage.getPixel(iX, iY) >> 8;
}

bool colorsNear(uint32_t iA, uint32_t iB, int iTolerance)
{
    for(int iShift : {16, 8, 0})
        if(std::abs(exampleChannel(iA, iShift) - exampleChannel(iB, iShift)) > iTolerance)
            return false;
    return true;
}
} // namespace

TEST_F(ExampleAppTest, TheColoursPageDragsInThePaletteAndTheGradientAndUndoesBoth)
{
    const std::vector<std::string> vecOpen = {"--pointer", examplePageButtonClick(5, true, g_iColorsPageButton), "--pointer",
                                              examplePageButtonClick(6, false, g_iColorsPageButton)};
    const Platform::SImageRGBA imgStart = headlessScreenshot(50, false, vecOpen);
    // The swatch starts in the program's red, the strip blends yellow to
    // red.
    EXPECT_TRUE(examplePixelIs(imgStart, {"the swatch's first colour", g_iColorsSwatchX, g_iColorsSwatchY, 0xD9333F, 4}));
    const uint32_t iStripStart = colorsPixel(imgStart, g_iColorsStripX, g_iColorsStripY);
    EXPECT_TRUE(colorsNear(iStripStart, 0xEDB533, 6)) << std::hex << iStripStart;

    // A drag in the palette's field (hue mode: saturation across,
    // brightness up), then the yellow stop (0.5, below the strip at y 320)
    // dragged to 0.75.
    std::vector<std::string> vecDrags = vecOpen;
    vecDrags.insert(vecDrags.end(), {"--pointer", "30:down:100,250", "--pointer", "31:move:150,280", "--pointer", "32:move:200,300",
                                     "--pointer", "33:up:200,300", "--pointer", "40:down:590,320", "--pointer", "41:move:640,321",
                                     "--pointer", "42:move:679,321", "--pointer", "43:up:679,321"});
    const Platform::SImageRGBA imgDragged = headlessScreenshot(60, false, vecDrags);
    const uint32_t iSwatchDragged = colorsPixel(imgDragged, g_iColorsSwatchX, g_iColorsSwatchY);
    // Hue 0 kept, saturation 150 / 268, brightness 1 - 60 / 160.
    EXPECT_TRUE(colorsNear(iSwatchDragged, 0x9F4646, 6)) << std::hex << iSwatchDragged;
    const uint32_t iStripDragged = colorsPixel(imgDragged, g_iColorsStripX, g_iColorsStripY);
    EXPECT_FALSE(colorsNear(iStripDragged, iStripStart, 20)) << "the strip follows the moved stop";
    EXPECT_TRUE(colorsNear(iStripDragged, 0xC7BD57, 6)) << std::hex << iStripDragged;

    // Ctrl+Z twice: the stop, then the palette's colour.
    std::vector<std::string> vecUndo = vecDrags;
    vecUndo.insert(vecUndo.end(), {"--key", "60:ctrl+z", "--key", "62:ctrl+z"});
    const Platform::SImageRGBA imgUndone = headlessScreenshot(75, false, vecUndo);
    EXPECT_TRUE(examplePixelIs(imgUndone, {"the swatch's first colour again", g_iColorsSwatchX, g_iColorsSwatchY, 0xD9333F, 4}));
    EXPECT_TRUE(colorsNear(colorsPixel(imgUndone, g_iColorsStripX, g_iColorsStripY), iStripStart, 2));
}
