/*
 * Tests an SGradient that keeps colour stops and opacity stops apart, each stop with a numeric id
 * used for later edits. Evaluation interpolates colour and opacity independently and then joins
 * them. A split colour stop carries two colours, so the gradient jumps at its position. The
 * fixture builds one gradient in SetUp, and each test reads, edits, mirrors or serialises it, so
 * no test depends on another. A text that fails to load logs one error and leaves the gradient as
 * it was.
 */
#include "VeltoCore/Logger.h"
#include "VeltoCore/SGradient.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;
using Color = TColor<float, 1>;

// Black to white with a split red/blue stop in the middle, fading out.
class SGradientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each set call returns the new stop's id. The ids are kept so that tests can edit stops
        // by id, because an index changes when a stop is moved.
        myBlack = myGradient.setColorStop(0.0f, 0, 0, 0);
        mySplit = myGradient.setColorStop(0.5f, 1, 0, 0);
        myWhite = myGradient.setColorStop(1.0f, 1, 1, 1);
        // Making the middle stop split, with blue as its second colour, makes the colour jump from
        // red to blue exactly at 0.5.
        ASSERT_TRUE(myGradient.setIsStopSplit(mySplit, true));
        ASSERT_TRUE(myGradient.changeSecondaryStopColorTo(mySplit, Color::Blue));
        // Opacity falls linearly from 1 at 0 to 0.2 at 1, so at x the expected alpha is 1 - 0.8·x,
        // e.g. 0.6 at 0.5.
        myOpaque = myGradient.setOpacityStop(0.0f, 1.0f);
        myFaded = myGradient.setOpacityStop(1.0f, 0.2f);
    }

    // Checks all four channels with a 1e-6 tolerance and tags every failure with the case text,
    // since one call checks several values.
    void expectColor(const Color& colGot, const Color& colWant, const char* pcsWhat)
    {
        EXPECT_NEAR(colGot.r, colWant.r, 1e-6f) << pcsWhat;
        EXPECT_NEAR(colGot.g, colWant.g, 1e-6f) << pcsWhat;
        EXPECT_NEAR(colGot.b, colWant.b, 1e-6f) << pcsWhat;
        EXPECT_NEAR(colGot.a, colWant.a, 1e-6f) << pcsWhat;
    }

    SGradient myGradient;
    // -1 marks an id not yet given; SetUp overwrites each one.
    long long myBlack = -1, mySplit = -1, myWhite = -1, myOpaque = -1, myFaded = -1;
};

TEST_F(SGradientTest, EvaluationInterpolatesAndSplitsMakeAnEdge)
{
    // Black to red at a quarter of the way gives r = 0.5; alpha is 1 - 0.8·0.25 = 0.8.
    expectColor(myGradient.getColorAndOpacityFor(0.25f), Color(0.5f, 0, 0, 0.8f), "halfway to red");
    // At the split position itself the second colour already applies.
    expectColor(myGradient.getColorAndOpacityFor(0.5f), Color(0, 0, 1, 0.6f), "the second colour from the split on");
    // r = 0.4999 / 0.5 = 0.9998 and alpha = 1 - 0.8·0.4999 = 0.60008, so the edge is not smeared
    // to the left.
    expectColor(myGradient.getColorAndOpacityFor(0.4999f), Color(0.9998f, 0, 0, 0.60008f), "just left of the split");
    // Halfway between blue at 0.5 and white at 1 gives (0.5, 0.5, 1); alpha is 1 - 0.8·0.75 = 0.4.
    expectColor(myGradient.getColorAndOpacityFor(0.75f), Color(0.5f, 0.5f, 1, 0.4f), "blue to white");
    // Positions outside [0, 1] take the end stops' values instead of extrapolating.
    expectColor(myGradient.getColorAndOpacityFor(-3.0f), Color(0, 0, 0, 1), "before the first stop");
    expectColor(myGradient.getColorAndOpacityFor(7.0f), Color(1, 1, 1, 0.2f), "after the last stop");
    // With no stops, every channel is zero, alpha included.
    expectColor(SGradient().getColorAndOpacityFor(0.3f), Color(0, 0, 0, 0), "an empty gradient");
}

TEST_F(SGradientTest, SingleStopsMergeColoursAndOpacities)
{
    SGradient::StopSet setStops;
    setStops.insert(SGradientStop()); // stale content must go
    myGradient.setOpacityStop(0.25f, 0.5f);
    // Colour and opacity stops are merged into one sorted set, in which every entry has both a
    // colour and an alpha.
    myGradient.getSingleStopsArray(setStops);
    // 0, 0.25 (opacity), 0.5 twice (split), 1; the opacity stops at 0 and 1
    // coincide with colour stops and are merged into them.
    ASSERT_EQ(setStops.size(), 5u);
    std::vector<SGradientStop> vecStops(setStops.begin(), setStops.end());
    EXPECT_EQ(vecStops[0].myPosition, 0.0f);
    // The colour at 0.25 is halfway from black to red, so r = 0.5, and the alpha is the opacity
    // stop's own 0.5.
    expectColor(vecStops[1].myColor, Color(0.5f, 0, 0, 0.5f), "opacity stop takes the colour at its place");
    // Opacity at 0.5 lies between 0.5 at 0.25 and 0.2 at 1: 0.5 - 0.3·(0.25/0.75) = 0.4. Both
    // halves of the split share it.
    expectColor(vecStops[2].myColor, Color(1, 0, 0, 0.4f), "split: the first colour first");
    expectColor(vecStops[3].myColor, Color(0, 0, 1, 0.4f), "split: then the second colour");
    // Both halves sit at the same position, so only the order key keeps red before blue in the
    // sorted set.
    EXPECT_LT(vecStops[2].myOrderKey, vecStops[3].myOrderKey);
    expectColor(vecStops[4].myColor, Color(1, 1, 1, 0.2f), "last");
    for(const SGradientStop& rStop : vecStops)
    {
        EXPECT_GE(rStop.myOrderKey, 1);
        EXPECT_LT(rStop.myOrderKey, 10000);
    }
}

TEST_F(SGradientTest, EditingByIdAndRefusals)
{
    // Moving black to 0.8 puts it after red at 0.5 and before white at 1, so it becomes index 1.
    EXPECT_TRUE(myGradient.moveStopTo(myBlack, 0.8f));
    EXPECT_EQ(myGradient.getColorStops()[1].myId, myBlack) << "stops stay sorted by position";
    EXPECT_TRUE(myGradient.moveStopTo(myBlack, 5.0f));
    EXPECT_EQ(myGradient.findStopById(myBlack)->myPosition, 1.0f) << "positions are clamped";
    // Opacity above 1 is clamped to 1 rather than refused, as positions are.
    EXPECT_TRUE(myGradient.changeStopOpacityTo(myFaded, 1.7f));
    EXPECT_EQ(myGradient.findStopById(myFaded)->getOpacity(), 1.0f);
    EXPECT_FALSE(myGradient.changeStopOpacityTo(myWhite, 0.5f)) << "colour stops have no opacity";
    EXPECT_FALSE(myGradient.changeStopColorTo(myFaded, Color::Red)) << "opacity stops have no colour";
    // Swapping exchanges a split stop's two colours, so its first colour becomes blue.
    EXPECT_TRUE(myGradient.swapKeyColors(mySplit));
    EXPECT_EQ(myGradient.findStopById(mySplit)->myColor, Color::Blue);
    EXPECT_FALSE(myGradient.swapKeyColors(myWhite)) << "not split";
    EXPECT_TRUE(myGradient.removeStop(myWhite));
    EXPECT_EQ(myGradient.findStopById(myWhite), nullptr);
    // Removing an id that is already gone returns false.
    EXPECT_FALSE(myGradient.removeStop(myWhite));
    long long llNew = myGradient.setColorStop(0.1f, 0, 1, 0);
    EXPECT_GT(llNew, myFaded) << "ids are not reused";
}

TEST_F(SGradientTest, MirrorVariants)
{
    // Each variant works on a copy, so the fixture gradient stays the reference for the
    // comparisons.
    SGradient gradRight = myGradient;
    // Mode 1 with true squeezes the stops into [0, 0.5] and adds their reflection in [0.5, 1].
    ASSERT_TRUE(gradRight.mirror(1, true));
    // Squeezed into the left half and reflected: symmetric about 0.5.
    for(float fPos : { 0.1f, 0.2f, 0.3f, 0.45f })
    {
        Color colLeft = gradRight.getColorAndOpacityFor(fPos);
        Color colRight = gradRight.getColorAndOpacityFor(1.0f - fPos);
        EXPECT_NEAR(colLeft.r, colRight.r, 1e-5f) << fPos;
        EXPECT_NEAR(colLeft.b, colRight.b, 1e-5f) << fPos;
        EXPECT_NEAR(colLeft.a, colRight.a, 1e-5f) << fPos;
    }
    // Squeezing halves every position, so 0.125 now shows what 0.25 showed before.
    expectColor(gradRight.getColorAndOpacityFor(0.125f), myGradient.getColorAndOpacityFor(0.25f), "squeezed copy");
    // Colour stops 0, 0.5 and 1 become 0, 0.25 and 0.5, and they reflect to 1 and 0.75. The one at
    // 0.5 stays single, so 3 + 2 = 5.
    EXPECT_EQ(gradRight.getColorStops().size(), 5u) << "the stop at 1 lands on the axis and is not doubled";

    SGradient gradCenter = myGradient;
    // Mode 4 reverses the whole gradient: the value at p moves to 1 - p.
    ASSERT_TRUE(gradCenter.mirror(4, false));
    expectColor(gradCenter.getColorAndOpacityFor(0.25f), myGradient.getColorAndOpacityFor(0.75f), "reversed");
    // The alpha at 0.5 is the original 0.6, since reflecting 0.5 leaves it at 0.5.
    expectColor(gradCenter.getColorAndOpacityFor(0.5f), Color(1, 0, 0, 0.6f),
                "a reversed split stop shows its first colour on the right");

    SGradient gradBottom = myGradient;
    ASSERT_TRUE(gradBottom.mirror(3, false));
    EXPECT_EQ(gradBottom.getOpacityStops(), myGradient.getOpacityStops()) << "bottom reverses the colour stops only";
    SGradient gradOther = myGradient;
    // An unknown mode returns false, and the gradient still equals the original.
    EXPECT_FALSE(gradOther.mirror(9, true));
    EXPECT_EQ(gradOther, myGradient);
}

TEST_F(SGradientTest, TextRoundTripIsExact)
{
    // 1/3 and 1e-7 have no short decimal form, so the text must carry enough digits to reproduce
    // the exact floats.
    myGradient.setColorStop(1.0f / 3.0f, 0.1f, 0.2f, 0.3f);
    myGradient.setOpacityStop(0.7f, 1e-7f);
    std::string strText;
    myGradient.saveToString(strText);
    SGradient gradLoaded;
    ASSERT_TRUE(gradLoaded.loadFromString(strText.c_str())) << strText;
    // Equality compares whole gradients, ids included. Saving the loaded gradient again gives the
    // same text byte for byte.
    EXPECT_EQ(gradLoaded, myGradient);
    std::string strAgain;
    gradLoaded.saveToString(strAgain);
    EXPECT_EQ(strAgain, strText);
    // A copy is independent of the original.
    SGradient gradCopy = gradLoaded;
    gradCopy.removeStop(mySplit);
    EXPECT_NE(gradCopy, gradLoaded);
    // New stops after a load do not take a loaded id.
    EXPECT_EQ(gradLoaded.findStopById(gradLoaded.setOpacityStop(0.5f, 0.5f))->myPosition, 0.5f);

    SGradient gradEmpty;
    gradEmpty.saveToString(strText);
    // An empty gradient saves as the format tag alone, and loading that tag gives an empty
    // gradient.
    EXPECT_EQ(strText, "grad1");
    ASSERT_TRUE(gradLoaded.loadFromString(strText.c_str()));
    EXPECT_TRUE(gradLoaded.isEmpty());
}

TEST_F(SGradientTest, MalformedTextIsLoggedAndChangesNothing)
{
    // The text is a format tag followed by '|'-separated fields. A 'c:' field holds an id, a
    // position and three colour values, and an 'o:' field holds an id, a position and an opacity.
    // Each entry breaks one rule.
    const char* apcsBad[] = {
        "grad2|c:1,0,0,0,0",        // unknown format
        "grad1|c:1,0,0,0",          // too few numbers
        "grad1|c:1,0,0,0,0,x,1,1,1", // not a split marker
        "grad1|c:1,0,0,0,0|o:1,1,1", // duplicate id
        "grad1|c:-1,0,0,0,0",       // negative id
        "grad1|c:1,nan,0,0,0",      // not finite
        "grad1|c:1,0,0,0,0|",       // empty field
        "grad1|q:1,0,1",            // unknown field
        "grad1|o:1,0.5,1,7",        // too many numbers
        "grad1|o:99999999999999999999,0,1",
    };
    // Every bad text is tried on the same gradient, so a partial load by any earlier case would
    // also fail the later comparisons.
    const SGradient gradBefore = myGradient;
    for(const char* pcsBad : apcsBad)
    {
        // A new capture for each text makes the count of one error line apply to each attempt.
        Logger::Capture capture;
        EXPECT_FALSE(myGradient.loadFromString(pcsBad)) << pcsBad;
        EXPECT_EQ(myGradient, gradBefore) << pcsBad;
        EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u) << pcsBad;
    }
    Logger::Capture capture;
    // Null and whitespace-only text both return false under one capture, which must stay empty.
    EXPECT_FALSE(myGradient.loadFromString(nullptr));
    EXPECT_FALSE(myGradient.loadFromString("   "));
    EXPECT_TRUE(capture.lines().empty()) << "an absent text is not an error";
    // Out-of-range values are clamped, not refused.
    ASSERT_TRUE(myGradient.loadFromString("grad1|c:4,-2,0.5,0.5,0.5|o:9,3,2"));
    EXPECT_EQ(myGradient.findStopById(4)->myPosition, 0.0f);
    EXPECT_EQ(myGradient.findStopById(9)->getOpacity(), 1.0f);
}
