// The example's Colours page, run as a user runs it: the page's button
// opens it, a drag in the palette recolours the swatch, a drag of a gradient
// stop changes the strip, and Ctrl+Z twice takes both back (the page keeps
// its own undo history while it shows). Its colour list toggles and removes
// colours by injected clicks, and Ctrl+Z takes each step back.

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

namespace
{
// The colour list under the palette: row r's middle lies at y 429 + 30 r;
// its "On" checkbox at x 40, its swatch at x 240, its Remove button at x
// 325 (see the comment above "colorsPage").
int colorsListRowY(int iRow)
{
    return 429 + 30 * iRow;
}
const int g_iColorsListCheckX = 40;
const int g_iColorsListSwatchX = 240;
const int g_iColorsListRemoveX = 325;
// The program's three colours, a pushed checkbox, one that is not, and the
// table's ground where no row is.
const uint32_t g_aiColorsListStart[3] = {0x338CF2, 0xF2BF26, 0x4CCC66};
const uint32_t g_iColorsListOn = 0x2563EB;
const uint32_t g_iColorsListOff = 0x242E40;
const uint32_t g_iColorsListEmpty = 0x161C26;

std::string colorsListClick(int iFrame, bool bDown, int iX, int iRow)
{
    return std::to_string(iFrame) + (bDown ? ":down:" : ":up:") + std::to_string(iX) + "," + std::to_string(colorsListRowY(iRow));
}
} // namespace

TEST_F(ExampleAppTest, TheColoursPagesListTogglesAndRemovesColoursAndUndoesEachStep)
{
    // The second colour's checkbox turned off, then the first colour
    // removed: the yellow (off) and the green row remain.
    std::vector<std::string> vecEdits = {"--pointer", examplePageButtonClick(5, true, g_iColorsPageButton), "--pointer",
                                         examplePageButtonClick(6, false, g_iColorsPageButton), "--pointer",
                                         colorsListClick(30, true, g_iColorsListCheckX, 1), "--pointer",
                                         colorsListClick(31, false, g_iColorsListCheckX, 1), "--pointer",
                                         colorsListClick(40, true, g_iColorsListRemoveX, 0), "--pointer",
                                         colorsListClick(41, false, g_iColorsListRemoveX, 0)};
    const Platform::SImageRGBA imgEdited = headlessScreenshot(60, false, vecEdits);
    EXPECT_TRUE(examplePixelIs(imgEdited, {"the yellow row moved up", g_iColorsListSwatchX, colorsListRowY(0), g_aiColorsListStart[1], 4}));
    EXPECT_TRUE(examplePixelIs(imgEdited, {"its checkbox off", g_iColorsListCheckX, colorsListRowY(0), g_iColorsListOff, 4}));
    EXPECT_TRUE(examplePixelIs(imgEdited, {"the green row second", g_iColorsListSwatchX, colorsListRowY(1), g_aiColorsListStart[2], 4}));
    EXPECT_TRUE(examplePixelIs(imgEdited, {"no third row", g_iColorsListSwatchX, colorsListRowY(2), g_iColorsListEmpty, 4}));

    // Ctrl+Z brings the removed colour back; again, and the yellow one is
    // on again.
    for(int iUndos : {1, 2})
    {
        std::vector<std::string> vecUndo = vecEdits;
        for(int i = 0; i < iUndos; i++)
            vecUndo.insert(vecUndo.end(), {"--key", std::to_string(60 + 2 * i) + ":ctrl+z"});
        const Platform::SImageRGBA imgUndone = headlessScreenshot(75, false, vecUndo);
        for(int iRow = 0; iRow < 3; iRow++)
            EXPECT_TRUE(examplePixelIs(imgUndone, {"a colour back in its row", g_iColorsListSwatchX, colorsListRowY(iRow),
                                                   g_aiColorsListStart[iRow], 4}))
                << iUndos << " undo(s), row " << iRow;
        EXPECT_TRUE(examplePixelIs(imgUndone, {"the yellow row's checkbox", g_iColorsListCheckX, colorsListRowY(1),
                                               iUndos == 1 ? g_iColorsListOff : g_iColorsListOn, 4}))
            << iUndos << " undo(s)";
    }
}
