/*
 * Checks the lookup-table trigonometry in BasicMath against the standard library. It also covers
 * the angle wrapping that turns any float into a table index, the fast inverse square root,
 * rounding to a power of two, and scaling a list so it sums to one. The tables and index functions
 * are static, so each test reads them directly with no setup. Only the last test captures the log,
 * to count the warning for a NaN entry.
 */
#include "VeltoCore/BasicMath.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace VeltoCore;

TEST(BasicMath, TablesHoldSevenThousandTwoHundredOneEntries)
{
    // 7201 entries cover 0 to 360 degrees in 0.05-degree steps with both ends included, so index
    // 1800 is 90 degrees and index 7200 is 360.
    EXPECT_EQ(BasicMath::theSinDegLookupTable.size(), 7201u);
    EXPECT_EQ(BasicMath::theCosLookupTable.size(), 7201u);
    EXPECT_FLOAT_EQ(BasicMath::theSinDegLookupTable[1800], 1.0f);  // 90 degrees
    EXPECT_FLOAT_EQ(BasicMath::theCosDegLookupTable[3600], -1.0f); // 180 degrees
    EXPECT_NEAR(BasicMath::theSinDegLookupTable[7200], 0.0f, 1e-6f);
    // The radian table has the same count with a step of 0.0008726647 radians, so its last entry
    // lands at about two pi.
    EXPECT_NEAR(BasicMath::theSinLookupTable[7200], std::sin(7200 * 0.0008726647), 1e-6);
}

TEST(BasicMath, TableReadsMatchTheLibraryAtSampleAngles)
{
    // One table step is 0.05 degrees (8.7e-4 radians), the largest error
    // of reading the entry below an angle.
    const float afDegrees[] = { 0, 0.05f, 1, 30, 45, 89.99f, 90, 135.5f, 180, 270, 359.99f, 360,
                                -30, -360, -725.25f, 1000, 36000.5f };
    for(float fDeg : afDegrees)
    {
        // The reference is computed in double, so the 1e-3 bound measures the table error and not
        // float rounding of the angle.
        double dRad = fDeg * M_PI / 180.0;
        EXPECT_NEAR(BasicMath::sinDeg(fDeg), std::sin(dRad), 1e-3) << fDeg;
        EXPECT_NEAR(BasicMath::cosDeg(fDeg), std::cos(dRad), 1e-3) << fDeg;
        float fRad = static_cast<float>(dRad);
        EXPECT_NEAR(BasicMath::sinRad(fRad), std::sin(dRad), 1e-3) << fDeg;
        EXPECT_NEAR(BasicMath::cosRad(fRad), std::cos(dRad), 1e-3) << fDeg;
    }
}

TEST(BasicMath, HugeAndNonFiniteAnglesStayInTheTable)
{
    // Adding or subtracting 360 in a loop would never finish for these.
    const float afAngles[] = { 1e30f, -1e30f, FLT_MAX, -FLT_MAX, INFINITY, -INFINITY, NAN, 3.0e9f };
    for(float fAngle : afAngles)
    {
        // Both index functions must land in 0..7200 for every input. Finite angles are also
        // compared with fmod below, so a huge value must wrap to the right place, not merely stay
        // in range.
        int iDeg = BasicMath::getDegIndex(fAngle);
        int iRad = BasicMath::getRadIndex(fAngle);
        EXPECT_GE(iDeg, 0) << fAngle;
        EXPECT_LE(iDeg, 7200) << fAngle;
        EXPECT_GE(iRad, 0) << fAngle;
        EXPECT_LE(iRad, 7200) << fAngle;
        if(!std::isfinite(fAngle))
        {
            EXPECT_EQ(iDeg, 0) << "NaN and infinities read as 0";
            EXPECT_EQ(BasicMath::sinDeg(fAngle), 0.0f);
            EXPECT_EQ(BasicMath::cosRad(fAngle), 1.0f);
        }
        else
        {
            // fmod keeps the sign of a negative angle, and the sine of that remainder equals the
            // sine of the wrapped positive angle, so either is a valid reference.
            double dWrapped = std::fmod(static_cast<double>(fAngle), 360.0);
            EXPECT_NEAR(BasicMath::sinDeg(fAngle), std::sin(dWrapped * M_PI / 180.0), 1e-3) << fAngle;
        }
    }
    // In float, -1e-8 plus 360 rounds to exactly 360, one step past the last index, so the result
    // has to collapse to 0.
    EXPECT_EQ(BasicMath::wrapDegrees(-1e-8f), 0.0f) << "a tiny negative angle must not wrap to 360 and beyond";
    EXPECT_LT(BasicMath::wrapRadians(-1e-9f), static_cast<float>(2 * M_PI));
}

TEST(BasicMath, FastInverseSqrtIsCloseToExact)
{
    for(float fValue : { 1e-6f, 0.25f, 1.0f, 2.0f, 100.0f, 12345.0f, 1e12f })
        EXPECT_NEAR(BasicMath::fastInverseSqrt(fValue) * std::sqrt(fValue), 1.0f, 2e-3f) << fValue;
    EXPECT_NEAR(BasicMath::fastLength(3, 4), 5.0f, 0.01f);
}

TEST(BasicMath, ForcePowerOfTwo)
{
    // Each pair is input and expected result: values round up to the next power of two (65 to 128,
    // 1000 to 1024), anything below 1 gives 1, and results stop at 1 << 30 because 1 << 31 does
    // not fit an int.
    const int aCases[][2] = { { -5, 1 },   { 0, 1 },     { 1, 1 },       { 2, 2 },       { 3, 4 },
                              { 64, 64 },  { 65, 128 },  { 1000, 1024 }, { 1 << 30, 1 << 30 },
                              { (1 << 30) + 1, 1 << 30 }, { std::numeric_limits<int>::max(), 1 << 30 } };
    for(const auto& rCase : aCases)
        EXPECT_EQ(forcePowerOfTwo(rCase[0]), rCase[1]) << rCase[0];
}

TEST(BasicMath, NormalizeProbList)
{
    // 1 + 3 + 4 = 8, so each entry is divided by 8.
    std::vector<float> vecDurations = { 1, 3, 4 };
    EXPECT_TRUE(normalizeProbList(vecDurations, false, 0));
    EXPECT_FLOAT_EQ(vecDurations[0], 0.125f);
    EXPECT_FLOAT_EQ(vecDurations[1], 0.375f);
    EXPECT_FLOAT_EQ(vecDurations[2], 0.5f);

    std::vector<double> vecRaised = { -1, 0, 2 };
    // The expected numbers fit entries below 1.0 being raised to 1.0 first: {1, 1, 2} sums to 4,
    // giving 0.25 and 0.5.
    EXPECT_TRUE(normalizeProbList(vecRaised, true, 1.0));
    EXPECT_DOUBLE_EQ(vecRaised[0], 0.25);
    EXPECT_DOUBLE_EQ(vecRaised[2], 0.5);

    // A zero sum leaves the list alone instead of filling it with NaN.
    std::vector<float> vecZeros = { 0, 0, 0 };
    EXPECT_FALSE(normalizeProbList(vecZeros, false, 0));
    EXPECT_EQ(vecZeros, (std::vector<float> { 0, 0, 0 }));
    std::vector<float> vecCancelling = { 2, -2 };
    EXPECT_FALSE(normalizeProbList(vecCancelling));
    EXPECT_EQ(vecCancelling, (std::vector<float> { 2, -2 }));
    std::vector<float> vecEmpty;
    EXPECT_FALSE(normalizeProbList(vecEmpty));

    // A NaN entry fails the call, leaves the other entries as they were and logs exactly one
    // warning.
    Logger::Capture capture;
    std::vector<float> vecBad = { 1, NAN };
    EXPECT_FALSE(normalizeProbList(vecBad));
    EXPECT_EQ(vecBad[0], 1.0f);
    EXPECT_EQ(capture.linesAtLeast(LogLevelWarning).size(), 1u);
}
