/*
 * Checks SWindowPlacement::compute against a table of cases. Each case gives a requested size, a
 * minimum size, an optional centre, a density and a screen frame size. compute turns these into a
 * top-down position, a bottom-up y, and the final and minimum sizes. Each row is run through
 * compute, all seven outputs are compared, and any failure is labelled with the row's name.
 */
#include "osx/SWindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VeltoUI;

TEST(WindowPlacement, PlacesAndSizesFromTheRequestAndTheScreen)
{
    struct SCase
    {
        const char* myName;
        // Inputs to compute. A centre of -1 asks for centring on the frame, e.g. x = (1440 - 1000)
        // / 2 = 220. Density 2 halves 1600x1200 to 800x600.
        int myWidth, myHeight, myMinWidth, myMinHeight, myCenterX, myCenterY, myDensity;
        float myFrameWidth, myFrameHeight;
        // Expected outputs. In every row with a screen, myBottomUpY = frame height - myY - height,
        // e.g. 900 - 55 - 700 = 145. A zero frame expects 0 for all three coordinates.
        int myX, myY, myBottomUpY, myOutWidth, myOutHeight, myOutMinWidth, myOutMinHeight;
    };
    // Rows with a -1 or 0 minimum side expect both minimum outputs to be 0. An explicit centre
    // places the window at centre minus half its size, e.g. 300 - 400 / 2 = 100 and 200 - 300 / 2
    // = 50.
    const std::vector<SCase> vecCases = {
        {"centred 1000x700", 1000, 700, 800, 600, -1, -1, 1, 1440, 900, 220, 55, 145, 1000, 700, 800, 600},
        {"default size", -1, 700, 800, 600, -1, -1, 1, 1440, 900, 320, 105, 195, 800, 600, 800, 600},
        {"density 2", 1600, 1200, 1600, 1200, -1, -1, 2, 1440, 900, 320, 105, 195, 800, 600, 800, 600},
        {"wider than the frame", 2000, 500, -1, -1, -1, -1, 1, 1440, 900, -560, 155, 245, 2000, 500, 0, 0},
        {"taller than the usable height", 600, 850, 0, 600, -1, -1, 1, 1440, 900, 420, -40, 90, 600, 850, 0, 0},
        {"explicit centre", 400, 300, 800, 600, 300, 200, 1, 1440, 900, 100, 50, 550, 400, 300, 800, 600},
        {"centre near the edge", 400, 300, 800, 600, 50, 1000, 1, 1440, 900, 0, 510, 90, 400, 300, 800, 600},
        {"no screen", 1000, 700, 800, 600, -1, -1, 1, 0, 0, 0, 0, 0, 1000, 700, 800, 600},
    };
    for(const SCase& c : vecCases)
    {
        const SWindowPlacement placement = SWindowPlacement::compute(c.myWidth, c.myHeight, c.myMinWidth, c.myMinHeight, c.myCenterX,
                                                                     c.myCenterY, c.myDensity, c.myFrameWidth, c.myFrameHeight);
        // Streaming the row's name after each check shows which case failed.
        EXPECT_EQ(placement.myX, c.myX) << c.myName;
        EXPECT_EQ(placement.myY, c.myY) << c.myName;
        EXPECT_EQ(placement.myBottomUpY, c.myBottomUpY) << c.myName;
        EXPECT_EQ(placement.myWidth, c.myOutWidth) << c.myName;
        EXPECT_EQ(placement.myHeight, c.myOutHeight) << c.myName;
        EXPECT_EQ(placement.myMinWidth, c.myOutMinWidth) << c.myName;
        EXPECT_EQ(placement.myMinHeight, c.myOutMinHeight) << c.myName;
    }
}
