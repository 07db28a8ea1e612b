/*
 * Tests the float colour with channels in 0..1 and the byte colour with channels in 0..255. Hex
 * text must parse and print back to the same text, and refused text must leave the colour as it
 * was. Channels out of range are clamped when printed. HSB conversion uses a hue that is a
 * fraction of a turn in [0, 1), and fromHSB wraps any hue back into that range.
 */
#include "VeltoCore/TColor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;
using Color = TColor<float, 1>;

TEST(TColor, HexTextRoundTripsExactly)
{
    // The seven-character forms print without alpha and the nine-character forms with it; the
    // length check at the next lines picks which form to ask for.
    const char* apcsTexts[] = { "#000000", "#FFFFFF", "#FF0000", "#12AB7F", "#00000000", "#0A0B0C0D", "#FFFFFF80" };
    for(const char* pcsText : apcsTexts)
    {
        Color colColor;
        ASSERT_TRUE(colColor.setFromHexString(pcsText)) << pcsText;
        bool bWithAlpha = std::string(pcsText).size() == 9;
        EXPECT_EQ(colColor.toHexString(bWithAlpha), pcsText);
    }
}

TEST(TColor, HexParsingAcceptsVariantsAndRefusesMalformedText)
{
    Color colColor;
    // Surrounding spaces and a missing '#' are accepted. 0x80 is 128, so green is 128/255, and
    // alpha defaults to 1, which prints as FF.
    ASSERT_TRUE(colColor.setFromHexString("  ff8000 "));
    EXPECT_EQ(colColor, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(colColor.toHexString(true), "#FF8000FF");

    const Color colBefore = colColor;
    // Only six or eight hex digits are taken, so the three-digit short form, seven digits and nine
    // digits are all refused along with non-hex characters.
    const char* apcsBad[] = { "", "#", "#FFF", "#GGGGGG", "#1234567", "#123456789", "12 456", "#12345X" };
    for(const char* pcsText : apcsBad)
    {
        EXPECT_FALSE(colColor.setFromHexString(pcsText)) << pcsText;
        EXPECT_EQ(colColor, colBefore) << "a refused text must leave the colour alone: " << pcsText;
    }
}

TEST(TColor, HexOutputClampsOutOfRangeChannels)
{
    // 2.0 clamps to FF and -1 to 00, NaN prints as 00, and alpha 0.5 becomes 0.5 * 255 = 127.5,
    // which rounds to 0x80.
    EXPECT_EQ(Color(2.0f, -1.0f, NAN, 0.5f).toHexString(true), "#FF000080");
}

TEST(TColor, HueIsAFractionOfATurnBothWays)
{
    struct SCase
    {
        float myHue;
        Color myColor;
    };
    // Hue counts turns, not degrees: yellow at 60 degrees is 1/6 and blue at 240 is 2/3.
    const SCase aCases[] = {
        { 0.0f, Color::Red },         { 1.0f / 6.0f, Color::Yellow }, { 1.0f / 3.0f, Color::Green },
        { 0.5f, Color::Cyan },        { 2.0f / 3.0f, Color::Blue },   { 5.0f / 6.0f, Color::Magenta },
    };
    for(const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.myColor.toHexString());
        float fH = -1, fS = -1, fB = -1;
        rCase.myColor.toHSB(fH, fS, fB);
        EXPECT_NEAR(fH, rCase.myHue, 1e-6f);
        EXPECT_EQ(fS, 1.0f);
        EXPECT_EQ(fB, 1.0f);
        Color colBack = Color::fromHSB(rCase.myHue, 1.0f, 1.0f);
        EXPECT_NEAR(colBack.r, rCase.myColor.r, 1e-5f);
        EXPECT_NEAR(colBack.g, rCase.myColor.g, 1e-5f);
        EXPECT_NEAR(colBack.b, rCase.myColor.b, 1e-5f);
    }
}

TEST(TColor, HsbOfKnownColours)
{
    struct SCase
    {
        Color myColor;
        float myHue, mySat, myBri;
    };
    // For (0.2, 0.4, 0.8) the brightness is the largest channel, 0.8. Saturation is (0.8 - 0.2) /
    // 0.8 = 0.75. Blue is largest, so the hue is 240 + 60 * (0.2 - 0.4) / 0.6 = 220 degrees. Black
    // and white have no hue, and 0 is expected.
    const SCase aCases[] = {
        { Color::Black, 0, 0, 0 },      { Color::White, 0, 0, 1 },    { Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f },
        { Color(0.2f, 0.4f, 0.8f), 220.0f / 360.0f, 0.75f, 0.8f },
    };
    for(const SCase& rCase : aCases)
    {
        float fH = -1, fS = -1, fB = -1;
        rCase.myColor.toHSB(fH, fS, fB);
        EXPECT_NEAR(fH, rCase.myHue, 1e-6f) << rCase.myColor.toHexString();
        EXPECT_NEAR(fS, rCase.mySat, 1e-5f) << rCase.myColor.toHexString();
        EXPECT_NEAR(fB, rCase.myBri, 1e-5f) << rCase.myColor.toHexString();
    }
}

TEST(TColor, HsbRoundTripOverAGridAndAlphaIsKept)
{
    // 11 * 11 * 11 = 1331 grid colours, greys included, where saturation is 0. Each hue must lie
    // in [0, 1), and alpha passes through fromHSB unchanged.
    for(int iR = 0; iR <= 10; iR++)
        for(int iG = 0; iG <= 10; iG++)
            for(int iB = 0; iB <= 10; iB++)
            {
                Color colIn(iR / 10.0f, iG / 10.0f, iB / 10.0f, 0.3f);
                float fH, fS, fBri;
                colIn.toHSB(fH, fS, fBri);
                ASSERT_GE(fH, 0.0f);
                ASSERT_LT(fH, 1.0f);
                Color colOut = Color::fromHSB(fH, fS, fBri, 0.3f);
                EXPECT_NEAR(colOut.r, colIn.r, 1e-5f);
                EXPECT_NEAR(colOut.g, colIn.g, 1e-5f);
                EXPECT_NEAR(colOut.b, colIn.b, 1e-5f);
                EXPECT_EQ(colOut.a, 0.3f);
            }
}

TEST(TColor, HueIsWrappedAndNonFiniteHueReadsAsZero)
{
    // 1 wraps to 0 (red), 2 + 1/3 to 1/3 (green) and -1/3 to 2/3 (blue). 1e30 has no fractional
    // part as a float, so it reads as red. Infinities and NaN read as hue 0.
    const float afHues[] = { 1.0f, 2.0f + 1.0f / 3.0f, -1.0f / 3.0f, 1e30f, INFINITY, -INFINITY, NAN };
    const Color aExpected[] = { Color::Red, Color::Green, Color::Blue, Color::Red, Color::Red, Color::Red, Color::Red };
    for(size_t i = 0; i < std::size(afHues); i++)
    {
        Color colColor = Color::fromHSB(afHues[i], 1.0f, 1.0f);
        EXPECT_NEAR(colColor.r, aExpected[i].r, 1e-5f) << i;
        EXPECT_NEAR(colColor.g, aExpected[i].g, 1e-5f) << i;
        EXPECT_NEAR(colColor.b, aExpected[i].b, 1e-5f) << i;
    }
}

TEST(TColor, ByteColoursShareTheTextForm)
{
    // The byte colour uses the same text form; each hex pair is stored directly as the channel
    // byte.
    TColor<unsigned char, 255> colBytes;
    ASSERT_TRUE(colBytes.setFromHexString("#10FF7F40"));
    EXPECT_EQ(colBytes, (TColor<unsigned char, 255>(0x10, 0xFF, 0x7F, 0x40)));
    EXPECT_EQ(colBytes.toHexString(true), "#10FF7F40");
}
