// The example's Layout page, right pane: the rich text with its embedded
// button and scroll bar. A drag on the text scrolls it (the bar's knob
// follows), and a click on the embedded button replaces the whole text from
// inside the button's own action; each seen in the pixels.
#include "example/ExampleTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ExampleTest;

// The embedded button's frame colour (up) and the pane's ground.
constexpr uint32_t g_iLayoutRichButton = 0x242E40;
constexpr uint32_t g_iLayoutRichGround = 0xF4F7F9;
// The scroll bar's knob, and the column of its track.
constexpr uint32_t g_iLayoutRichKnob = 0x1E40AF;
constexpr int g_iLayoutRichBarX = 779;

TEST_F(ExampleAppTest, TheLayoutPagesRichTextScrollsAndItsButtonReplacesTheText)
{
    // At rest the button spans y 190 to 217 (x from 331), text lines stand
    // above and below it, and the knob is at the top of its track, clear of
    // the pane's top edge (y 110).
    const Platform::SImageRGBA imgRest = headlessScreenshot(60, false, {"--page", "layout"});
    EXPECT_TRUE(examplePixelIs(imgRest, {"the embedded button", 345, 203, g_iLayoutRichButton, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the ground above the button", 345, 180, g_iLayoutRichGround, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the knob at the top", g_iLayoutRichBarX, 133, g_iLayoutRichKnob, 3}));
    EXPECT_TRUE(examplePixelIs(imgRest, {"the ground between the knob and the top", g_iLayoutRichBarX, 116, g_iLayoutRichGround, 3}));
    EXPECT_GT(exampleCountPixels(imgRest, 335, 230, 500, 250, [](int r, int g, int b) { return r < 128 && g < 128 && b < 128; }), 50)
        << "the text line under the button";

    // A drag on the text from y 290 to 240 (resting before the release, so
    // it does not fling) scrolls the content up by 50 pixels.
    const Platform::SImageRGBA imgDragged =
        headlessScreenshot(60, false,
                           {"--page", "layout", "--pointer", "30:down:600,300", "--pointer", "31:move:600,290", "--pointer", "32:move:600,240",
                            "--pointer", "36:up:600,240"});
    EXPECT_TRUE(examplePixelIs(imgDragged, {"the button, 50 higher", 345, 153, g_iLayoutRichButton, 3}));
    EXPECT_TRUE(examplePixelIs(imgDragged, {"where the button was", 345, 203, g_iLayoutRichGround, 3}));
    EXPECT_FALSE(examplePixelIs(imgDragged, {"the knob has left the top", g_iLayoutRichBarX, 133, g_iLayoutRichKnob, 3}));
    EXPECT_GT(exampleCountPixels(imgDragged, g_iLayoutRichBarX - 2, 140, g_iLayoutRichBarX + 3, 500,
                                 [](int r, int g, int b) { return r < 0x30 && g > 0x30 && g < 0x50 && b > 0x98; }),
              10)
        << "the knob further down the track";

    // A click on the button: the new text is shorter, its button stands
    // higher (y 174 to 198), and nothing overflows any more.
    const Platform::SImageRGBA imgReplaced =
        headlessScreenshot(60, false, {"--page", "layout", "--pointer", "30:down:400,203", "--pointer", "31:up:400,203"});
    EXPECT_TRUE(examplePixelIs(imgReplaced, {"the new text's button", 345, 185, g_iLayoutRichButton, 3}));
    EXPECT_TRUE(examplePixelIs(imgReplaced, {"under the new button", 345, 212, g_iLayoutRichGround, 3}));
    EXPECT_FALSE(examplePixelIs(imgReplaced, {"the knob, disabled and faded", g_iLayoutRichBarX, 133, g_iLayoutRichKnob, 3}));
}

} // namespace
