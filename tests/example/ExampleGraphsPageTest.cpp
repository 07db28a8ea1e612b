// The example's Graphs page: a curve point dragged with injected input and
// the drag taken back with Ctrl+Z (the page's own undo history, also when the
// program opens on the page), and a histogram channel hidden by its toggle,
// each seen in the pixels.
#include "example/ExampleTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ExampleTest;

// The editor's plot spans (55, 180) to (310, 435): a curve point (x, y) sits
// at (55 + 255 x, 435 - 255 y). The histogram's plot spans (452, 180) to
// (753, 435); its Red toggle is centred at (476, 169).
int graphsX(double dX)
{
    return static_cast<int>(std::lround(55 + 255 * dX));
}
int graphsY(double dY)
{
    return static_cast<int>(std::lround(435 - 255 * dY));
}

// The curve's amber line (#FBBF24) near a curve point.
int graphsLinePixels(const Platform::SImageRGBA& rImage, double dX, double dY)
{
    return exampleCountPixels(rImage, graphsX(dX) - 3, graphsY(dY) - 3, graphsX(dX) + 4, graphsY(dY) + 4,
                              [](int r, int g, int b) { return r > 120 && g > 80 && b < 80 && r > b + 60; });
}

// Pixels of the histogram's plot where red stands out.
int graphsRedPixels(const Platform::SImageRGBA& rImage)
{
    return exampleCountPixels(rImage, 452, 180, 754, 436, [](int r, int g, int b) { return r > 120 && r > g + 60 && r > b + 60; });
}

TEST_F(ExampleAppTest, TheGraphsPageDragsACurvePointUndoesItAndTogglesAChannel)
{
    // The last point dragged from (1, 1) down to (1, 0.5): the curve becomes
    // the line to half height. Then Ctrl+Z, then a click on the Red toggle.
    const std::vector<std::string> vecDrag = {"--page",    "graphs",          "--pointer", "40:down:310,180", "--pointer",
                                              "41:move:310,240", "--pointer", "42:move:310,308", "--pointer", "43:up:310,308"};
    std::vector<std::string> vecUndoAndToggle = vecDrag;
    vecUndoAndToggle.insert(vecUndoAndToggle.end(), {"--key", "50:ctrl+z", "--pointer", "52:down:476,169", "--pointer", "53:up:476,169"});
    const Platform::SImageRGBA imgBefore = headlessScreenshot(60, false, {"--page", "graphs"});
    const Platform::SImageRGBA imgDragged = headlessScreenshot(61, false, vecDrag);
    const Platform::SImageRGBA imgUndone = headlessScreenshot(62, false, vecUndoAndToggle);

    EXPECT_TRUE(examplePixelIs(imgBefore, {"Graphs button, down", examplePageButtonFrameX(8), g_iExamplePageButtonY, 0x2563EB, 3}));
    for(double dX : {0.25, 0.5, 0.75})
    {
        SCOPED_TRACE(dX);
        EXPECT_GT(graphsLinePixels(imgBefore, dX, dX), 2) << "the diagonal";
        EXPECT_EQ(graphsLinePixels(imgBefore, dX, dX * 0.5), 0);
        EXPECT_GT(graphsLinePixels(imgDragged, dX, dX * 0.5), 2) << "the dragged line";
        EXPECT_EQ(graphsLinePixels(imgDragged, dX, dX), 0);
    }
    // Undone: the plot as it was, pixel for pixel, between the end handles.
    const VeltoTest::SPixelArea plotArea{ graphsX(0.03), graphsY(0.97), graphsX(0.97), graphsY(0.03) };
    EXPECT_EQ(VeltoTest::countDifferingPixelsIn(imgBefore, imgUndone, plotArea), 0) << "the curve after Ctrl+Z";

    // The histogram shows red, green and blue at first; the Red toggle, down
    // at first, hides the red series.
    EXPECT_GT(graphsRedPixels(imgBefore), 200);
    EXPECT_EQ(graphsRedPixels(imgUndone), 0);
    EXPECT_TRUE(examplePixelIs(imgBefore, {"Red toggle, down", 455, 169, 0x2563EB, 3}));
    EXPECT_TRUE(examplePixelIs(imgUndone, {"Red toggle, up", 455, 169, 0x242E40, 3}));
}

} // namespace
