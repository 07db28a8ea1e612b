#include "VeltoCore/Logger.h"
#include "VeltoCore/SCubicCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoCore;

// The transfer curve a curve editor starts with, plus one raised point.
class SCubicCurveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myStart = myCurve.insertPoint({ 0, 0 }, false);
        myEnd = myCurve.insertPoint({ 1, 1 }, false);
        myMiddle = myCurve.insertPoint({ 0.5f, 0.8f }, true);
    }
    SCubicCurve myCurve;
    int myStart = -1, myEnd = -1, myMiddle = -1;
};

TEST_F(SCubicCurveTest, PointsStaySortedWithStableIds)
{
    EXPECT_EQ(myStart, 0);
    EXPECT_EQ(myEnd, 1);
    EXPECT_EQ(myMiddle, 2);
    EXPECT_EQ(myCurve.getIndexById(myMiddle), 1);
    EXPECT_EQ(myCurve.getIndexById(42), -1);
    EXPECT_EQ(myCurve.getPoint(7), SVector2D::Zero);
    EXPECT_EQ(myCurve.getPointId(-1), -1);

    EXPECT_EQ(myCurve.insertPoint({ 2.5f, -1 }, true), 3);
    EXPECT_EQ(myCurve.getPoint(3), SVector2D(1, 0)) << "clamped into the range";
    EXPECT_TRUE(myCurve.removePointById(3));
    {
        Logger::Capture capture;
        EXPECT_EQ(myCurve.insertPoint({ 0.2f, 0.2f }, true, myMiddle), -1) << "an id in use is refused";
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("already used"));
    }
    EXPECT_EQ(myCurve.insertPoint({ NAN, 0.2f }, true), -1);

    // A clamped move keeps the order: x stays between the neighbours.
    EXPECT_TRUE(myCurve.movePointById(myMiddle, { 1.7f, 0.5f }, true));
    EXPECT_EQ(myCurve.getPoint(1), SVector2D(1, 0.5f));
    EXPECT_EQ(myCurve.getPointId(1), myMiddle);
    // Without clamping the points are sorted again.
    EXPECT_TRUE(myCurve.movePointById(myStart, { 0.9f, 0.1f }, false));
    EXPECT_EQ(myCurve.getIndexById(myStart), 0) << "0.9 is still the smallest x";
    EXPECT_TRUE(myCurve.movePointById(myStart, { 1.5f, 0.1f }, false));
    EXPECT_EQ(myCurve.getIndexById(myStart), 2);

    // Re-inserting a removed id puts the point back with that id.
    ASSERT_TRUE(myCurve.removePointById(myMiddle));
    EXPECT_EQ(myCurve.insertPoint({ 0.3f, 0.3f }, true, myMiddle), myMiddle);
    EXPECT_GT(myCurve.insertPoint({ 0.4f, 0.4f }, true), myMiddle);
}

TEST_F(SCubicCurveTest, EvaluationPassesThroughPointsAndIsFlatOutside)
{
    EXPECT_FLOAT_EQ(myCurve.evaluate(0.0f), 0.0f);
    EXPECT_NEAR(myCurve.evaluate(0.5f), 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(myCurve.evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(myCurve.evaluate(-4.0f), 0.0f);
    EXPECT_FLOAT_EQ(myCurve.evaluate(9.0f), 1.0f);
    EXPECT_FALSE(std::isnan(myCurve.evaluate(NAN)));
    // Natural spline through three points: smooth, above the straight line.
    EXPECT_GT(myCurve.evaluate(0.25f), 0.4f);
    EXPECT_GT(myCurve.evaluate(0.75f), 0.9f);

    ASSERT_EQ(myCurve.getSamples().size(), static_cast<size_t>(SCubicCurve::SampleCount));
    for(float fX : { 0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 1.0f })
        EXPECT_NEAR(myCurve.lookup(fX), myCurve.evaluateClamped(fX), 2e-3f) << fX;

    // Two points: a straight line. One point: flat. None: 0.
    SCubicCurve curveLine;
    curveLine.insertPoint({ 0, 0.2f }, false);
    EXPECT_FLOAT_EQ(curveLine.evaluate(0.7f), 0.2f);
    curveLine.insertPoint({ 1, 0.6f }, false);
    EXPECT_FLOAT_EQ(curveLine.evaluate(0.5f), 0.4f);
    EXPECT_EQ(SCubicCurve().evaluate(0.5f), 0.0f);
    // Points sharing an x do not break the spline.
    curveLine.insertPoint({ 1, 0.9f }, false);
    EXPECT_TRUE(std::isfinite(curveLine.evaluate(0.99f)));
}

TEST_F(SCubicCurveTest, RefitAndPolylineMapIntoARectangle)
{
    SCubicCurve curveDisplay = myCurve;
    SVector2D svScale;
    SBBox2D boxFit;
    TRect2D<float> rPlot(5, 20, 200, 100);
    SCubicCurve::refitToRectangle(curveDisplay, rPlot, true, svScale, boxFit);
    EXPECT_EQ(svScale, SVector2D(200, 100));
    EXPECT_EQ(boxFit.min, SVector2D(0, 0));
    EXPECT_EQ(boxFit.max, SVector2D(1, 1));
    EXPECT_EQ(curveDisplay.getPoint(0), SVector2D(5, 120)) << "(0, 0) goes to the bottom-left";
    EXPECT_EQ(curveDisplay.getPoint(2), SVector2D(205, 20)) << "(1, 1) goes to the top-right";

    std::vector<SVector2D> vecLine = { { 1, 1 } };
    SCubicCurve::convertToPolyline(curveDisplay, rPlot, 7, vecLine);
    ASSERT_EQ(vecLine.size(), 30u); // 0, 7, ..., 196 and the right edge 200
    EXPECT_EQ(vecLine.front().x, 5.0f);
    EXPECT_EQ(vecLine.back().x, 205.0f);
    for(const SVector2D& svPoint : vecLine)
    {
        EXPECT_GE(svPoint.y, 20.0f);
        EXPECT_LE(svPoint.y, 120.0f);
        float fCurveX = (svPoint.x - 5) / 200;
        EXPECT_NEAR(svPoint.y, 120 - 100 * myCurve.evaluateClamped(fCurveX), 1e-3f);
    }
    SCubicCurve::convertToPolyline(curveDisplay, rPlot, 0, vecLine);
    EXPECT_EQ(vecLine.size(), 201u) << "a step below 1 counts as 1";
    SCubicCurve::convertToPolyline(curveDisplay, TRect2D<float>(0, 0, 1e30f, 10), 1, vecLine);
    EXPECT_LE(vecLine.size(), 65537u) << "a huge rectangle is sampled with bounded work";
    SCubicCurve::convertToPolyline(SCubicCurve(), rPlot, 1, vecLine);
    EXPECT_TRUE(vecLine.empty());
}

TEST_F(SCubicCurveTest, TextRoundTripIsExact)
{
    myCurve.insertPoint({ 1.0f / 3.0f, 0.1f + 0.2f }, true);
    ASSERT_TRUE(myCurve.setRange(-0.5f, 2.0f));
    std::string strText;
    myCurve.saveToString(strText);
    SCubicCurve curveLoaded;
    ASSERT_TRUE(curveLoaded.loadFromString(strText.c_str())) << strText;
    EXPECT_EQ(curveLoaded, myCurve);
    EXPECT_EQ(curveLoaded.getSamples(), myCurve.getSamples());
    std::string strAgain;
    curveLoaded.saveToString(strAgain);
    EXPECT_EQ(strAgain, strText);
    // Ids after a load continue past the loaded ones.
    EXPECT_EQ(curveLoaded.insertPoint({ 0.1f, 0.1f }, true), 4);
}

TEST_F(SCubicCurveTest, MalformedTextIsLoggedAndChangesNothing)
{
    const char* apcsBad[] = {
        "curve2|r:0,1",            // unknown format
        "curve1",                  // no range
        "curve1|r:1,0",            // range not increasing
        "curve1|r:0,inf",          // not finite
        "curve1|r:0,1|p:1,0.5",    // missing y
        "curve1|r:0,1|p:1,0,0|p:1,1,1", // duplicate id
        "curve1|r:0,1|p:3000000000,0,0", // id too large
        "curve1|r:0,1|x:1,0,0",    // unknown field
        "curve1|r:0,1|p:1,0,0|",   // empty field
    };
    const SCubicCurve curveBefore = myCurve;
    for(const char* pcsBad : apcsBad)
    {
        Logger::Capture capture;
        EXPECT_FALSE(myCurve.loadFromString(pcsBad)) << pcsBad;
        EXPECT_EQ(myCurve, curveBefore) << pcsBad;
        EXPECT_EQ(capture.linesAtLeast(LogLevelError).size(), 1u) << pcsBad;
    }
    EXPECT_FALSE(myCurve.loadFromString(""));
    EXPECT_FALSE(myCurve.setRange(1, 1));
    EXPECT_EQ(myCurve.getRangeMax(), 1.0f);
}
