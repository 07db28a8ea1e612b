// The example application run as a user runs it: a separate process with
// its own data folder, asked for a screenshot. The pixels checked are fixed
// by the example's design (examples/data/ResourceUIElements.xml and the
// colours of examples/tools/make_images.py): the backdrop, the header, the
// middle and the border of the nine-slice frames, an image, a stretched
// image, text in each of the three faces, and the note layer before, while
// and after it shows.
//
// Without a display the program steps its own frames at 60 per second of
// virtual time, so the headless screenshots are the same on every run. The
// SDL2 run uses an Xvfb server of the suite's own (it reports its display
// through -displayfd) and checks only what no longer moves after the opening.
#include "example/ExampleTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ExampleTest;


// Settled after the opening (every show transition ends by tick 45).
const SExamplePixel g_acExampleSettled[] = {
    {"backdrop between header and page row", 20, 68, 0x1A1F29, 2},
    {"header bar", 600, 6, 0x242E40, 2},
    {"main panel: tiled middle of its nine-slice frame", 480, 240, 0xF4F6FA, 2},
    {"main panel: left border of its frame, stretched", 35, 300, 0x3B82F6, 3},
    {"side card: middle of its frame", 760, 300, 0x1F2633, 2},
    {"code box back colour", 470, 470, 0x1F2633, 2},
    {"badge image: centre of the disc", 91, 290, 0xFDBA74, 8},
};

// The middle of the note's frame, where neither panel reaches while moving.
const SExamplePixel g_exampleNote = {"note frame", 530, 540, 0x2F855A, 2};
const SExamplePixel g_exampleNoteGone = {"backdrop where the note shows", 530, 540, 0x1A1F29, 2};

// The first page button's frame left of its text, down and up.
const SExamplePixel g_examplePanelsButtonDown = {"Panels button, down", examplePageButtonFrameX(0), g_iExamplePageButtonY, 0x2563EB, 3};
const SExamplePixel g_examplePanelsButtonUp = {"Panels button, up", examplePageButtonFrameX(0), g_iExamplePageButtonY, 0x242E40, 3};


void exampleExpectSettledWindow(const Platform::SImageRGBA& rImage)
{
    ASSERT_EQ(rImage.myWidth, 800);
    ASSERT_EQ(rImage.myHeight, 600);
    for(const SExamplePixel& rPixel : g_acExampleSettled)
        EXPECT_TRUE(examplePixelIs(rImage, rPixel));
    // The hue bar is stretched from 128 x 8 pixels over 422 x 18: red at its
    // left end, green a little left of its middle, violet at its right end.
    const uint32_t iLeft = rImage.getPixel(64, 360) >> 8;
    const uint32_t iMiddle = rImage.getPixel(270, 360) >> 8;
    const uint32_t iRight = rImage.getPixel(476, 360) >> 8;
    EXPECT_GE(exampleChannel(iLeft, 16), 230) << std::hex << iLeft;
    EXPECT_LE(exampleChannel(iLeft, 8), 110) << std::hex << iLeft;
    EXPECT_GE(exampleChannel(iMiddle, 8), 220) << std::hex << iMiddle;
    EXPECT_LE(exampleChannel(iMiddle, 16), 120) << std::hex << iMiddle;
    EXPECT_GE(exampleChannel(iRight, 0), 220) << std::hex << iRight;
    EXPECT_LE(exampleChannel(iRight, 8), 110) << std::hex << iRight;

    // Text in the three faces: white bold on the header, dark bold on the
    // light panel, green monospaced in the code box. The counts are about
    // half of what the glyphs cover; a face that draws nothing gives none.
    EXPECT_GT(exampleCountPixels(rImage, 24, 14, 150, 50, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; }), 500)
        << "the header title";
    EXPECT_GT(exampleCountPixels(rImage, 59, 132, 300, 160, [](int r, int g, int) { return r < 90 && g < 90; }), 700)
        << "the main panel's title";
    EXPECT_GT(exampleCountPixels(rImage, 71, 415, 345, 430, [](int r, int g, int b) { return g > 170 && r < 170 && b < 200; }), 300)
        << "the first code line";
    // The line in three scripts under the hue bar: its Greek and Cyrillic
    // half inks as much as its Latin half (bytes drawn as glyphs would give
    // twice the letters there, and boxes instead of them).
    const auto fnDark = [](int r, int g, int) { return r < 90 && g < 90; };
    const int iLatin = exampleCountPixels(rImage, 59, 376, 200, 398, fnDark);
    const int iGreekCyrillic = exampleCountPixels(rImage, 200, 376, 400, 398, fnDark);
    EXPECT_GT(iLatin, 150) << "the Latin words of the line in three scripts";
    EXPECT_GT(iGreekCyrillic, 150) << "the Greek and Cyrillic words";
    EXPECT_EQ(exampleCountPixels(rImage, 400, 376, 480, 398, fnDark), 0) << "the line ends where its letters do";
    // Nothing but the backdrop between the header and the panels, above and
    // below the row of page buttons (y 73 to 101); the first page's button
    // is down.
    const auto fnNotBackdrop = [](int r, int g, int b) { return r > 40 || g > 45 || b > 55; };
    EXPECT_EQ(exampleCountPixels(rImage, 0, 66, 800, 72, fnNotBackdrop), 0);
    EXPECT_EQ(exampleCountPixels(rImage, 0, 103, 800, 108, fnNotBackdrop), 0);
    EXPECT_TRUE(examplePixelIs(rImage, g_examplePanelsButtonDown));
}


TEST_F(ExampleAppTest, HeadlessScreenshotAfterTheOpeningShowsTheDesignedWindow)
{
    Platform::SImageRGBA image = headlessScreenshot(90);
    exampleExpectSettledWindow(image);
    EXPECT_TRUE(examplePixelIs(image, g_exampleNote)) << "the note shows from tick 30 and stays four seconds";
    // The shapes card: the star is filled (its triangles), the notch between
    // two tips shows the card, and the fitted stroke passes near the sine it
    // was drawn from (y = 535 + 11 sin(5) at x 130).
    EXPECT_TRUE(examplePixelIs(image, {"star centre", 38, 535, 0xF49E0A, 3}));
    EXPECT_TRUE(examplePixelIs(image, {"notch between two star tips", 46, 524, 0x1E2633, 2}));
    EXPECT_GT(exampleCountPixels(image, 128, 520, 133, 530, [](int r, int g, int b) { return g > 150 && r < 120 && b > 90; }), 3)
        << "the fitted stroke";
}

TEST_F(ExampleAppTest, LayersComeInAndTheNoteShowsAndHidesOnItsTimer)
{
    // Frame 20 (tick 25): the main panel is still fading in, the note has
    // not come yet.
    Platform::SImageRGBA imgEarly = headlessScreenshot(20);
    EXPECT_TRUE(examplePixelIs(imgEarly, g_exampleNoteGone));
    const uint32_t iFading = imgEarly.getPixel(480, 240) >> 8;
    for(int iShift : {16, 8, 0})
    {
        EXPECT_GT(exampleChannel(iFading, iShift), exampleChannel(0x1A1F29, iShift) + 10) << std::hex << iFading;
        EXPECT_LT(exampleChannel(iFading, iShift), exampleChannel(0xF4F6FA, iShift) - 10) << std::hex << iFading;
    }

    // Frame 300 (tick 305): the note left at tick 270 and is gone; the rest
    // stays.
    Platform::SImageRGBA imgLate = headlessScreenshot(300);
    exampleExpectSettledWindow(imgLate);
    EXPECT_TRUE(examplePixelIs(imgLate, g_exampleNoteGone));
}

TEST_F(ExampleAppTest, PageButtonsShowOnePageAtATime)
{
    // The example's data with a page of its own added: a red panel in the
    // layer "extra" and its button, the second of the row.
    const std::filesystem::path pathData = std::filesystem::path(VELTO_EXAMPLE_EXE).parent_path() / "data";
    const std::string strData = myFolder + "/data";
    std::filesystem::copy(pathData, strData, std::filesystem::copy_options::recursive);
    std::ifstream fileIn(pathData / "ResourceUIElements.xml", std::ios::binary);
    std::string strText((std::istreambuf_iterator<char>(fileIn)), std::istreambuf_iterator<char>());
    const std::string strButtonAfter = "<pageButton id=\"pageButtonMain\"";
    const size_t iButton = strText.find(strButtonAfter);
    const size_t iEnd = strText.rfind("</resources>");
    ASSERT_NE(iButton, std::string::npos);
    ASSERT_NE(iEnd, std::string::npos);
    strText.insert(iEnd, "<static id=\"extraPanel\" PropertyLayer=\"extra\" PropertyZIndex=\"1\" PropertyExclusiveGroup=\"pages\" "
                         "PropertyY=\"10\" PropertyWidth=\"400\" PropertyHeight=\"200\" PropertyBackColor=\"rgba(0.8, 0.2, 0.4, 1)\"/>\n");
    strText.insert(strText.find('\n', iButton) + 1, "<pageButton id=\"pageButtonExtra\" PropertyText=\"Extra\" PropertyActionValue=\"extra\"/>\n");
    std::ofstream(strData + "/ResourceUIElements.xml", std::ios::binary | std::ios::trunc) << strText;

    const SExamplePixel extraPanel = {"extra page's panel", 400, 310, 0xCC3366, 2};
    const SExamplePixel extraButtonDown = {"Extra button, down", examplePageButtonFrameX(1), g_iExamplePageButtonY, 0x2563EB, 3};
    const SExamplePixel extraButtonUp = {"Extra button, up", examplePageButtonFrameX(1), g_iExamplePageButtonY, 0x242E40, 3};
    const auto fnExpectExtraPage = [&](const Platform::SImageRGBA& rImage, const char* pcsHow)
    {
        SCOPED_TRACE(pcsHow);
        EXPECT_TRUE(examplePixelIs(rImage, extraPanel));
        EXPECT_TRUE(examplePixelIs(rImage, extraButtonDown));
        EXPECT_TRUE(examplePixelIs(rImage, g_examplePanelsButtonUp));
        // The first page is gone: its side card, its panel's border, the
        // note (due from tick 30) and the shapes card.
        EXPECT_TRUE(examplePixelIs(rImage, {"backdrop where the side card was", 760, 300, 0x1A1F29, 2}));
        EXPECT_TRUE(examplePixelIs(rImage, {"backdrop where the main panel's border was", 35, 300, 0x1A1F29, 2}));
        EXPECT_TRUE(examplePixelIs(rImage, g_exampleNoteGone));
        EXPECT_TRUE(examplePixelIs(rImage, {"backdrop where the star was", 38, 535, 0x1A1F29, 2}));
    };

    // Opened on the page.
    fnExpectExtraPage(headlessScreenshot(90, false, {"--data", strData, "--page", "extra"}), "--page extra");
    // Opened on the first page, then its button clicked at frame 50: the
    // page has come in and the first one has left 40 frames later.
    fnExpectExtraPage(headlessScreenshot(90, false, {"--data", strData, "--pointer", examplePageButtonClick(50, true, 1), "--pointer", examplePageButtonClick(51, false, 1)}),
                      "clicked");
    // And back: the first page's button brings it and the note again.
    Platform::SImageRGBA imgBack = headlessScreenshot(
        150, false,
        {"--data", strData, "--pointer", examplePageButtonClick(40, true, 1), "--pointer", examplePageButtonClick(41, false, 1), "--pointer",
         examplePageButtonClick(80, true, 0), "--pointer", examplePageButtonClick(81, false, 0)});
    exampleExpectSettledWindow(imgBack);
    EXPECT_TRUE(examplePixelIs(imgBack, extraButtonUp));
    EXPECT_TRUE(examplePixelIs(imgBack, g_exampleNote));
}

TEST_F(ExampleAppTest, TheValuesPageShowsItsControlsAndFollowsADrag)
{
    // The horizontal slider (0 to 100, starting at 40) has its 240-pixel
    // track from x 110 to 350 at y 220; the bar it drives the same span at
    // y 280. At 40 the knob sits at 110 + 96 = 206 and both fills end there.
    const SExamplePixel acStart[] = {
        {"Values button, down", examplePageButtonFrameX(1), g_iExamplePageButtonY, 0x2563EB, 3},
        {"slider fill left of the knob", 150, 220, 0x3B82F6, 3},
        {"slider track right of the knob", 300, 220, 0xCBD5E1, 3},
        {"the knob at 40", 206, 220, 0x1E40AF, 3},
        {"bar fill up to 40", 150, 280, 0x22C55E, 3},
        {"bar background after 40", 300, 280, 0xE2E8F0, 3},
        {"solid colour swatch", 80, 430, 0xEF4545, 3},
    };
    Platform::SImageRGBA imgStart = headlessScreenshot(40, false, {"--page", "values"});
    for(const SExamplePixel& rPixel : acStart)
        EXPECT_TRUE(examplePixelIs(imgStart, rPixel));
    EXPECT_TRUE(examplePixelIs(imgStart, g_examplePanelsButtonUp));
    EXPECT_TRUE(examplePixelIs(imgStart, {"the Values panel where the side card would be", 760, 300, 0xF4F6FA, 2}));

    // The knob dragged from 206 to 302 (value 80): the slider and, through
    // the program, the bar follow.
    const std::vector<std::string> vecDrag = {"--page",   "values",         "--pointer", "40:down:206,220", "--pointer", "41:move:266,220",
                                              "--pointer", "42:move:302,220", "--pointer", "43:up:302,220"};
    Platform::SImageRGBA imgDragged = headlessScreenshot(70, false, vecDrag);
    const SExamplePixel acDragged[] = {
        {"slider fill now past 206", 290, 220, 0x3B82F6, 3},
        {"the knob at 80", 302, 220, 0x1E40AF, 3},
        {"slider track after 80", 340, 220, 0xCBD5E1, 3},
        {"bar fill up to 80", 290, 280, 0x22C55E, 3},
        {"bar background after 80", 340, 280, 0xE2E8F0, 3},
    };
    for(const SExamplePixel& rPixel : acDragged)
        EXPECT_TRUE(examplePixelIs(imgDragged, rPixel));
}

TEST_F(ExampleAppTest, TheLayoutPageDragsItsBarAndSwitchesTabs)
{
    // At rest: the splitter's grip 300 pixels from its left edge (x 312),
    // the first tab active and its pane showing.
    Platform::SImageRGBA imgRest = headlessScreenshot(60, false, {"--page", "layout"});
    EXPECT_TRUE(examplePixelIs(imgRest, {"the grip at the start", 312, 310, 0x93C5FD, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the rich text's pane right of it", 740, 310, 0xF4F7F9, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the line under the tab row", 250, 134, 0x93C5FD, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the Layers tab, active", 40, 128, 0x2563EB, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the Layers pane", 200, 400, 0x283347, 3}));

    // The bar dragged from x 312 to 420, then a click on the History tab.
    Platform::SImageRGBA imgMoved = headlessScreenshot(
        60, false,
        {"--page", "layout", "--pointer", "30:down:312,330", "--pointer", "31:move:360,330", "--pointer", "32:move:420,330", "--pointer",
         "33:up:420,330", "--pointer", "40:down:100,121", "--pointer", "41:up:100,121"});
    EXPECT_TRUE(examplePixelIs(imgMoved, {"the grip where the drag ended", 420, 310, 0x93C5FD, 3}));
    EXPECT_TRUE(examplePixelIs(imgMoved, {"the History pane where the grip was", 312, 310, 0x33513D, 3}));
    EXPECT_TRUE(examplePixelIs(imgMoved, {"the History tab, active", 90, 130, 0x2563EB, 3}));
    EXPECT_TRUE(examplePixelIs(imgMoved, {"the Layers tab, inactive", 40, 128, 0x242E40, 3}));
    EXPECT_TRUE(examplePixelIs(imgMoved, {"the History pane", 200, 400, 0x33513D, 3}));
}

TEST_F(ExampleAppTest, TheMenusPageDropdownPicksAnEntryAndCtrlZUndoesIt)
{
    // The dropdown's text box: x 70 to 244, y 211 to 237; its button at
    // (257, 224). The open list's entries: the placeholder row, then Apple,
    // Banana (y 258), Cherry, Damson.
    const auto fnTextPixels = [](const Platform::SImageRGBA& rImage)
    {
        std::vector<uint32_t> vecPixels;
        for(int iY = 214; iY < 235; iY++)
            for(int iX = 74; iX < 240; iX++)
                vecPixels.push_back(rImage.getPixel(iX, iY));
        return vecPixels;
    };
    const auto fnDarkPixels = [](const Platform::SImageRGBA& rImage)
    {
        return exampleCountPixels(rImage, 74, 214, 240, 235, [](int r, int g, int b) { return r < 90 && g < 90 && b < 110; });
    };
    const std::vector<std::string> vecPick = {"--page", "menus", "--pointer", "20:down:257,224", "--pointer", "21:up:257,224",
                                              "--pointer", "40:down:170,258", "--pointer", "41:up:170,258"};
    const Platform::SImageRGBA imgBefore = headlessScreenshot(80, false, {"--page", "menus"});
    const Platform::SImageRGBA imgPicked = headlessScreenshot(81, false, vecPick);
    std::vector<std::string> vecUndo = vecPick;
    vecUndo.insert(vecUndo.end(), {"--key", "60:ctrl+z"});
    const Platform::SImageRGBA imgUndone = headlessScreenshot(82, false, vecUndo);

    // "Apple" at first, "Banana" after the pick (a longer word: more ink),
    // "Apple" again after Ctrl+Z, pixel for pixel.
    EXPECT_GT(fnDarkPixels(imgBefore), 20) << "the label is drawn";
    EXPECT_NE(fnTextPixels(imgPicked), fnTextPixels(imgBefore));
    EXPECT_GT(fnDarkPixels(imgPicked), fnDarkPixels(imgBefore));
    EXPECT_EQ(fnTextPixels(imgUndone), fnTextPixels(imgBefore));
    // The list closed after the pick: the dropdown's card shows below the box.
    EXPECT_TRUE(examplePixelIs(imgPicked, {"card below the closed list", 120, 280, 0xFFFFFF, 3}));
    // The menu bar is drawn by the window at the top right.
    EXPECT_GT(exampleCountPixels(imgBefore, 620, 2, 740, 20, [](int r, int g, int b) { return r > 180 && g > 180 && b > 190; }), 20);

    // The File menu opened from the bar: its Recent entry, which opens a
    // submenu, shows the arrow image right of its label (x 694 to 708).
    const Platform::SImageRGBA imgFileMenu =
        headlessScreenshot(83, false, {"--page", "menus", "--pointer", "20:down:636,11", "--pointer", "21:up:636,11"});
    // (A grey-blue triangle of about 24 pixels on the menu's light ground.)
    const auto fnArrowInk = [](int r, int g, int b) { return r < 200 && g < 210 && b < 220; };
    EXPECT_GT(exampleCountPixels(imgFileMenu, 694, 40, 708, 58, fnArrowInk), 12) << "the submenu arrow beside Recent";

    // Ctrl+Q, the main menu's key equivalent of its quit item, ends the run.
    SExampleRun run = runExample({"--page", "menus", "--frames", "600", "--key", "30:ctrl+q"}, {{"VELTOUI_PLATFORM", "headless"}});
    EXPECT_EQ(run.myExitStatus, 0) << run.myOutput;
    EXPECT_NE(run.myOutput.find("Quit by a key before frame 600"), std::string::npos) << run.myOutput;
}

TEST_F(ExampleAppTest, CurvesPageDrawsTheBuildersShapesAndAMorphingOutline)
{
    // The shapes' outline colour (#61CCF5) and the deformable outline's (#F573C7).
    const auto fnShape = [](int r, int g, int b) { return r < 150 && g > 150 && b > 180; };
    const auto fnMorph = [](int r, int g, int b) { return r > 190 && g < 160 && b > 140; };
    const auto fnNear = [](const Platform::SImageRGBA& rImage, double dX, double dY, const std::function<bool(int, int, int)>& fnTest)
    {
        const int iX = static_cast<int>(std::lround(dX));
        const int iY = static_cast<int>(std::lround(dY));
        return exampleCountPixels(rImage, iX - 2, iY - 2, iX + 3, iY + 3, fnTest);
    };
    // The top-left corner of the deformable square: the outline pixel
    // furthest up and left near its diagonal from (340, 380) to (316, 356).
    const auto fnCorner = [&](const Platform::SImageRGBA& rImage)
    {
        int iBest = 100000;
        int iBestX = -1;
        for(int iY = 340; iY < 392; iY++)
            for(int iX = 300; iX < 352; iX++)
            {
                const uint32_t iPixel = rImage.getPixel(iX, iY) >> 8;
                if(fnMorph(exampleChannel(iPixel, 16), exampleChannel(iPixel, 8), exampleChannel(iPixel, 0)) && iX + iY < iBest)
                {
                    iBest = iX + iY;
                    iBestX = iX;
                }
            }
        EXPECT_GE(iBestX, 0) << "no deformable outline near its corner";
        return std::pair<int, int>(iBestX, iBest - iBestX);
    };

    std::pair<int, int> corners[2];
    int iShot = 0;
    for(int iFrames : {20, 70})
    {
        SCOPED_TRACE(iFrames);
        Platform::SImageRGBA image = headlessScreenshot(iFrames, false, {"--page", "curves"});
        ASSERT_EQ(image.myWidth, 800);
        // The ellipse (centre (110, 250), radii 70 and 45) at four angles,
        // and not at its centre.
        for(double dDegrees : {0.0, 60.0, 135.0, 270.0})
        {
            const double dRadians = dDegrees * 3.14159265358979 / 180.0;
            EXPECT_GE(fnNear(image, 110 + 70 * std::cos(dRadians), 250 + 45 * std::sin(dRadians), fnShape), 3) << "ellipse at " << dDegrees;
        }
        EXPECT_EQ(fnNear(image, 110, 250, fnShape), 0) << "inside the ellipse";
        // The ring's outer arc (centre (700, 250), radius 60) from 0 to 270
        // degrees: there at 45, 135 and 225, missing at 315.
        for(double dDegrees : {45.0, 135.0, 225.0, 315.0})
        {
            const double dRadians = dDegrees * 3.14159265358979 / 180.0;
            const int iFound = fnNear(image, 700 + 60 * std::cos(dRadians), 250 + 60 * std::sin(dRadians), fnShape);
            if(dDegrees < 270)
                EXPECT_GE(iFound, 3) << "outer arc at " << dDegrees;
            else
                EXPECT_EQ(iFound, 0) << "no outer arc at " << dDegrees;
        }
        corners[iShot++] = fnCorner(image);
    }
    // The corner runs out along its diagonal: two places on two frames.
    for(const std::pair<int, int>& rCorner : corners)
        EXPECT_NEAR(rCorner.first - rCorner.second, 340 - 380, 4) << rCorner.first << ", " << rCorner.second;
    EXPECT_GT(std::abs(corners[0].first - corners[1].first), 6)
        << corners[0].first << ", " << corners[0].second << " then " << corners[1].first << ", " << corners[1].second;
}

TEST_F(ExampleAppTest, TheTextPageTakesTyping)
{
    // The Text page's name field spans x 180 to 480, y 136 to 164. A click
    // at the field's right end puts the caret after "Ada"; the typing comes
    // five frames later.
    const std::vector<std::string> vecPage = {"--page", "text"};
    std::vector<std::string> vecTyped = vecPage;
    for(const char* pcsArg : {"--pointer", "40:down:470,150", "--pointer", "41:up:470,150", "--type", "45:Hello"})
        vecTyped.push_back(pcsArg);

    const Platform::SImageRGBA imgBefore = headlessScreenshot(90, false, vecPage);
    const Platform::SImageRGBA imgTyped = headlessScreenshot(90, false, vecTyped);
    const auto fnDiffering = [](const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB)
    { return VeltoTest::countDifferingPixelsIn(rA, rB, VeltoTest::SPixelArea{ 180, 136, 480, 164 }); };
    // The field draws its text: light pixels on its dark box.
    const auto fnLight = [](int r, int g, int) { return r > 170 && g > 170; };
    EXPECT_GT(exampleCountPixels(imgBefore, 180, 136, 480, 164, fnLight), 20) << "\"Ada\"";
    EXPECT_GT(fnDiffering(imgBefore, imgTyped), 100) << "the typed word and the caret";
    EXPECT_GT(exampleCountPixels(imgTyped, 220, 136, 480, 164, fnLight), 60)
        << "\"Hello\" after \"Ada\"";

    // The page's Undo button (x 565 to 655, same rows) takes the typing
    // back in one step: the field draws as before. The page's own history
    // is the one undone, although the Menus page has one too.
    std::vector<std::string> vecUndone = vecTyped;
    for(const char* pcsArg : {"--pointer", "60:down:610,150", "--pointer", "61:up:610,150"})
        vecUndone.push_back(pcsArg);
    const Platform::SImageRGBA imgUndone = headlessScreenshot(90, false, vecUndone);
    EXPECT_EQ(fnDiffering(imgBefore, imgUndone), 0) << "\"Ada\" again, without a caret";
}

TEST_F(ExampleAppTest, EscapeThroughTheHostQuitsBeforeTheFramesAreDone)
{
    // Without the key reaching the window through the host, the run would
    // render all 600 frames and report that Escape did not quit.
    SExampleRun run = runExample({"--frames", "600", "--escape-after", "10"}, {{"VELTOUI_PLATFORM", "headless"}});
    EXPECT_EQ(run.myExitStatus, 0) << run.myOutput;
    EXPECT_NE(run.myOutput.find("Quit by Escape"), std::string::npos) << run.myOutput;
}

TEST_F(ExampleAppTest, BadCommandLinesAndAMissingDataFolderFailWithAMessage)
{
    struct SBadRun
    {
        std::vector<std::string> myArgs;
        int myStatus;
        const char* myMessage;
    };
    const SBadRun acRuns[] = {
        {{"--frames", "0"}, 2, "--frames takes a whole number"},
        {{"--frames", "12x"}, 2, "--frames takes a whole number"},
        {{"--escape-after", "-1"}, 2, "--escape-after takes a whole number"},
        {{"--screenshot"}, 2, "--screenshot needs a value"},
        {{"--colour", "red"}, 2, "unknown option '--colour'"},
        {{"--key", "5:ctrl+F1"}, 2, "--key takes <frame>:[ctrl+][shift+][alt+]<letter>, not '5:ctrl+F1'"},
        {{"--pointer", "5:push:10,20"}, 2, "--pointer takes <frame>:<down|move|up>:<x>,<y>, not '5:push:10,20'"},
        {{"--pointer", "0:down:10,20"}, 2, "--pointer takes"},
        {{"--pointer", "5:down:10"}, 2, "--pointer takes"},
        {{"--type", "5"}, 2, "--type takes <frame>:<text>, not '5'"},
        {{"--type", "5:"}, 2, "--type takes"},
        {{"--page", "nosuch", "--frames", "1"}, 2, "no page 'nosuch'; the pages are: main, "},
        {{"--data", "/nonexistent-veltoui-data", "--frames", "1"}, 1, "no ResourceUIElements.xml in the data folder"},
    };
    for(const SBadRun& rRun : acRuns)
    {
        SExampleRun run = runExample(rRun.myArgs, {{"VELTOUI_PLATFORM", "headless"}});
        EXPECT_EQ(run.myExitStatus, rRun.myStatus) << rRun.myArgs[0] << ": " << run.myOutput;
        EXPECT_NE(run.myOutput.find(rRun.myMessage), std::string::npos) << run.myOutput;
    }
}

TEST_F(ExampleAppTest, ABrokenUiCollectionOrNoDisplayFailsWithAMessage)
{
    // The example's own UI collection cut in half: not well-formed XML. The
    // window would be empty, so the program stops and says why.
    const std::filesystem::path pathCollection = std::filesystem::path(VELTO_EXAMPLE_EXE).parent_path() / "data" / "ResourceUIElements.xml";
    std::ifstream fileIn(pathCollection, std::ios::binary);
    const std::string strText((std::istreambuf_iterator<char>(fileIn)), std::istreambuf_iterator<char>());
    ASSERT_GT(strText.size(), 1000u) << pathCollection;
    const std::string strData = myFolder + "/data";
    std::filesystem::create_directories(strData);
    std::ofstream(strData + "/ResourceUIElements.xml", std::ios::binary) << strText.substr(0, strText.size() / 2);
    SExampleRun run = runExample({"--data", strData, "--frames", "1"}, {{"VELTOUI_PLATFORM", "headless"}});
    EXPECT_EQ(run.myExitStatus, 1) << run.myOutput;
    EXPECT_NE(run.myOutput.find("ResourceUIElements.xml did not load"), std::string::npos) << run.myOutput;
    EXPECT_NE(run.myOutput.find(strData + "/ResourceUIElements.xml"), std::string::npos) << "the loader names the file: " << run.myOutput;

    // No display and the SDL2 backend: a refusal, not a window no one sees.
    run = runExample({"--frames", "1"}, {{"VELTOUI_PLATFORM", "sdl2"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(run.myExitStatus, 1) << run.myOutput;
    EXPECT_NE(run.myOutput.find("VELTOUI_PLATFORM=headless"), std::string::npos) << run.myOutput;
}

TEST_F(ExampleAppTest, RunsUnderXvfbWithTheSDL2Backend)
{
    int aPipe[2] = {-1, -1};
    ASSERT_EQ(pipe2(aPipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aPipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* apcsXvfb[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset", nullptr};
    pid_t iXvfb = -1;
    const int iError = posix_spawnp(&iXvfb, "Xvfb", &actions, nullptr, const_cast<char**>(apcsXvfb), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(aPipe[1]);
    if(iError != 0)
    {
        close(aPipe[0]);
        GTEST_SKIP() << "cannot start Xvfb (package xvfb): " << std::strerror(iError);
    }
    std::string strDisplay;
    pollfd ready{aPipe[0], POLLIN, 0};
    char cChar = 0;
    while(poll(&ready, 1, 30000) > 0 && read(aPipe[0], &cChar, 1) == 1 && cChar != '\n')
        strDisplay += cChar;
    close(aPipe[0]);

    if(!strDisplay.empty())
    {
        const std::string strShot = myFolder + "/sdl.png";
        // Leak checks stay with the headless runs: when SDL2 unloads the GL
        // library at exit, what Mesa's driver still held shows up as leaks
        // without a module to name.
        SExampleRun run = runExample({"--frames", "90", "--screenshot", strShot},
                                     {{"VELTOUI_PLATFORM", "sdl2"}, {"DISPLAY", ":" + strDisplay}, {"LSAN_OPTIONS", "detect_leaks=0"}});
        EXPECT_EQ(run.myExitStatus, 0) << run.myOutput;
        Platform::SImageRGBA image;
        EXPECT_TRUE(Platform::ImageDecoder::decodeFile(strShot.c_str(), image)) << run.myOutput;
        exampleExpectSettledWindow(image);
    }
    kill(iXvfb, SIGTERM);
    int iStatus = 0;
    waitpid(iXvfb, &iStatus, 0);
    ASSERT_FALSE(strDisplay.empty()) << "Xvfb did not report a display within 30 s";
}

TEST_F(ExampleAppTest, ObjectsPageShowsTheSpinningGemAndTheDeliveredPicture)
{
    // Opened on the 3D page: the gem (a lit octahedron, orange, ExampleObjectsPage)
    // spins in the left frame; the thumbnail job's disc fills the middle of
    // the right one, brightest in its centre, half as bright at its rim.
    const Platform::SImageRGBA imgEarly = headlessScreenshot(60, false, {"--page", "objects"});
    const Platform::SImageRGBA imgLate = headlessScreenshot(90, false, {"--page", "objects"});
    for(const Platform::SImageRGBA* pImage : {&imgEarly, &imgLate})
    {
        const uint32_t iGem = pImage->getPixel(220, 350) >> 8;
        EXPECT_GT(exampleChannel(iGem, 16), 90) << std::hex << iGem;
        EXPECT_GT(exampleChannel(iGem, 16), exampleChannel(iGem, 8)) << std::hex << iGem;
        EXPECT_GT(exampleChannel(iGem, 8), exampleChannel(iGem, 0)) << std::hex << iGem;
        EXPECT_TRUE(examplePixelIs(*pImage, {"the gem's frame beyond the gem", 90, 450, 0x0F121A, 2}));
        EXPECT_TRUE(examplePixelIs(*pImage, {"the picture's centre", 580, 340, 0xF2A541, 4}));
        EXPECT_TRUE(examplePixelIs(*pImage, {"the picture near its rim", 580 + 60, 340, 0x7C5421, 6}));
        EXPECT_TRUE(examplePixelIs(*pImage, {"the frame beyond the picture", 580 + 70, 340 + 70, 0x0F121A, 2}));
    }
    // The gem turns: the two frames differ where its faces are.
    EXPECT_GT(VeltoTest::countDifferingPixelsIn(imgEarly, imgLate, VeltoTest::SPixelArea{ 130, 240, 310, 420 }), 500);
}

TEST_F(ExampleAppTest, BatchedDrawingMatchesThePlainPathPixelForPixel)
{
    // The batched path draws the same vertices in the same order as the
    // plain one, only in fewer calls: the frames must agree exactly, while
    // the panels fade in (frame 20) and once the note shows (frame 90).
    for(int iFrames : {20, 90})
    {
        const Platform::SImageRGBA imgBatched = headlessScreenshot(iFrames);
        const Platform::SImageRGBA imgPlain = headlessScreenshot(iFrames, true);
        exampleExpectSamePixels(imgBatched, imgPlain, "frame " + std::to_string(iFrames));
    }
    // The 3D page: the gem's pass and the delivered picture.
    const Platform::SImageRGBA imgBatched = headlessScreenshot(60, false, {"--page", "objects"});
    const Platform::SImageRGBA imgPlain = headlessScreenshot(60, true, {"--page", "objects"});
    exampleExpectSamePixels(imgBatched, imgPlain, "3D page");
}

TEST_F(ExampleAppTest, TheMotionPageShowsTrailsArcsAndPaths)
{
    const Platform::SImageRGBA image = headlessScreenshot(100, false, {"--page", "motion"});
    // The capped arc runs through 90 degrees (below its centre at 360, 210,
    // between radii 44 and 56); its gap at 0 degrees shows the card.
    EXPECT_TRUE(examplePixelIs(image, {"capped arc at 90 degrees", 360, 260, 0xF98C33, 3}));
    EXPECT_TRUE(examplePixelIs(image, {"the arc's gap", 410, 210, 0x1F2633, 3}));
    // The pointer trail's strip is somewhere in its box, in its light blue.
    EXPECT_GT(exampleCountPixels(image, 50, 140, 250, 300, [](int r, int g, int b) { return b > 150 && g > 100 && r < 120; }), 30)
        << "the pointer trail";
    // The textured path: its pink band along the zigzag (the middle of the
    // segment from (560, 250) to (620, 310)).
    EXPECT_GT(exampleCountPixels(image, 585, 275, 596, 286, [](int r, int g, int b) { return r > 150 && b > 70 && g < 120; }), 40)
        << "the textured path";
    // The sampled trail's sparks.
    EXPECT_GT(exampleCountPixels(image, 40, 330, 260, 480, [](int r, int g, int b) { return r > 150 && g > 150 && b < 120; }), 10)
        << "the sampled trail";

    // Batched and plain drawing agree here too, lightning included.
    exampleExpectSamePixels(headlessScreenshot(80, false, {"--page", "motion"}),
                            headlessScreenshot(80, true, {"--page", "motion"}), "the motion page");
}

} // namespace

namespace
{

// Pages whose frames all fall back to full redraws: the 3D page draws a 3D
// pass in every frame. Every other page must draw some of its frames
// partially, else comparing its partial run with a full one compares full
// with full and proves nothing.
const char* const g_apcsExamplePagesDrawnInFull[] = {
    "objects",
};

bool exampleIsPageDrawnInFull(const std::string& strPage)
{
    for(const char* pcsPage : g_apcsExamplePagesDrawnInFull)
        if(strPage == pcsPage)
            return true;
    return false;
}

} // namespace

// Every page, a random run of pointer moves, presses and wheel turns (the
// same for both runs, below the page row): the frame drawn from the kept
// frame plus what changed must equal the one drawn in full, and a page not
// listed above must have drawn frames partially. The pages are split in
// three parts, so that the shards run them side by side.
class ExamplePartialRedrawTest : public ExampleAppTest
{
protected:
    void comparePages(size_t iPart)
    {
        SExampleRun run = runExample({"--page", "nosuch", "--frames", "1"}, {{"VELTOUI_PLATFORM", "headless"}});
        const std::string strMarker = "the pages are: ";
        const size_t iAt = run.myOutput.find(strMarker);
        ASSERT_NE(iAt, std::string::npos) << run.myOutput;
        std::vector<std::string> vecPages;
        std::stringstream streamPages(run.myOutput.substr(iAt + strMarker.size(), run.myOutput.find('\n', iAt) - iAt - strMarker.size()));
        for(std::string strPage; std::getline(streamPages, strPage, ',');)
        {
            strPage.erase(0, strPage.find_first_not_of(' '));
            if(!strPage.empty())
                vecPages.push_back(strPage);
        }
        ASSERT_GE(vecPages.size(), 3u) << run.myOutput;
        for(size_t iPage = iPart; iPage < vecPages.size(); iPage += 3)
        {
            const std::string& strPage = vecPages[iPage];
            unsigned int iSeed = 7 + static_cast<unsigned int>(iPage);
            auto random = [&iSeed](unsigned int iRange) {
                iSeed = iSeed * 1103515245u + 12345u;
                return (iSeed >> 16) % iRange;
            };
            std::vector<std::string> vecArgs = {"--page", strPage};
            const char* const apcsKinds[] = {"move", "move", "move", "down", "up", "wheelup", "wheeldown"};
            for(int iFrame = 15; iFrame < 70; iFrame += 1 + static_cast<int>(random(6)))
            {
                const char* pcsKind = apcsKinds[random(7)];
                vecArgs.push_back("--pointer");
                vecArgs.push_back(std::to_string(iFrame) + ":" + pcsKind + ":" + std::to_string(random(800)) + "," +
                                  std::to_string(110 + random(480)));
            }
            long long iPartialFrames = -1;
            const Platform::SImageRGBA imgPartial = headlessScreenshot(80, false, vecArgs, &iPartialFrames);
            if(!exampleIsPageDrawnInFull(strPage))
            {
                EXPECT_GT(iPartialFrames, 0) << "page " << strPage << " drew no frame partially";
            }
            vecArgs.push_back("--full-redraw");
            long long iFullRunPartialFrames = -1;
            const Platform::SImageRGBA imgFull = headlessScreenshot(80, false, vecArgs, &iFullRunPartialFrames);
            EXPECT_EQ(iFullRunPartialFrames, 0) << "page " << strPage << " with --full-redraw";
            exampleExpectSamePixels(imgPartial, imgFull, "page " + strPage);
        }
    }
};

TEST_F(ExamplePartialRedrawTest, PartialRedrawMatchesAFullRedrawOnTheFirstThirdOfThePages)
{
    comparePages(0);
}

TEST_F(ExamplePartialRedrawTest, PartialRedrawMatchesAFullRedrawOnTheSecondThirdOfThePages)
{
    comparePages(1);
}

TEST_F(ExamplePartialRedrawTest, PartialRedrawMatchesAFullRedrawOnTheLastThirdOfThePages)
{
    comparePages(2);
}
