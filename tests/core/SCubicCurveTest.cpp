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

// Inserted points wait until something reads the curve; the curve read then
// must be the one that placing and solving after every insert gives: ties in
// x keep insertion order after the points already there.
TEST_F(SCubicCurveTest, BatchedInsertsReadAsInsertsOneAtATime)
{
    const SVector2D aPoints[] = { { 0.5f, 0.1f }, { 0.2f, 0.2f }, { 0.5f, 0.3f }, { 0.9f, 0.4f }, { 0.2f, 0.6f }, { 0.0f, 0.7f } };
    SCubicCurve eager = myCurve;
    std::vector<int> vecIds;
    for(const SVector2D& svPoint : aPoints)
    {
        vecIds.push_back(myCurve.insertPoint(svPoint, true));
        int iEagerId = eager.insertPoint(svPoint, true);
        EXPECT_EQ(iEagerId, vecIds.back());
        eager.evaluate(0.5f);
        EXPECT_EQ(eager.getNumPoints(), myCurve.getNumPoints());
    }
    // Ids are checked against waiting points too.
    EXPECT_EQ(myCurve.insertPoint({ 0.3f, 0.3f }, true, vecIds[2]), -1);
    const std::vector<int> vecExpected = { myStart, vecIds[5], vecIds[1], vecIds[4], myMiddle, vecIds[0], vecIds[2], vecIds[3], myEnd };
    ASSERT_EQ(myCurve.getNumPoints(), static_cast<int>(vecExpected.size()));
    for(int i = 0; i < myCurve.getNumPoints(); i++)
        EXPECT_EQ(myCurve.getPointId(i), vecExpected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(myCurve, eager);
    EXPECT_EQ(myCurve.getSamples(), eager.getSamples());
    // A removal, a move and a range change after waiting inserts.
    myCurve.insertPoint({ 0.7f, 0.7f }, true, 40);
    EXPECT_TRUE(myCurve.removePointById(40));
    EXPECT_FALSE(myCurve.removePointById(40));
    myCurve.insertPoint({ 0.8f, 0.2f }, true, 41);
    EXPECT_TRUE(myCurve.movePointById(41, { 0.1f, 0.5f }, false));
    EXPECT_EQ(myCurve.getPointId(2), 41);
    EXPECT_FLOAT_EQ(myCurve.evaluate(0.1f), 0.5f) << "the spline passes through the moved point";
}

// The reproducer of a curve text of 100,000 points (a duplicate id found
// only at its end) and 20,000 inserts, each read back: loading once compared
// every id with every earlier one and every insert solved the whole spline.
TEST_F(SCubicCurveTest, LargeCurvesLoadAndTakeInsertsWhole)
{
    constexpr int iCount = 100000;
    std::string strText = "curve1|r:0,1";
    for(int i = 0; i < iCount; i++)
        strText += "|p:" + std::to_string(i) + "," + std::to_string(static_cast<float>(i) / iCount) + ",0.5";
    {
        Logger::Capture capture;
        SCubicCurve duplicated = myCurve;
        EXPECT_FALSE(duplicated.loadFromString((strText + "|p:99999,0.5,0.5").c_str()));
        EXPECT_TRUE(capture.contains("field 100002"));
        EXPECT_EQ(duplicated, myCurve);
    }
    SCubicCurve curve;
    ASSERT_TRUE(curve.loadFromString(strText.c_str()));
    ASSERT_EQ(curve.getNumPoints(), iCount);
    unsigned int iSeed = 1;
    for(int i = 0; i < 20000; i++)
    {
        iSeed = iSeed * 1103515245u + 12345u;
        const float fX = static_cast<float>((iSeed >> 8) & 0xFFFF) / 65536.0f;
        EXPECT_EQ(curve.insertPoint({ fX, 0.5f }, true), iCount + i);
    }
    EXPECT_EQ(curve.getNumPoints(), iCount + 20000);
    for(int i = 1; i < curve.getNumPoints(); i++)
        ASSERT_LE(curve.getPoint(i - 1).x, curve.getPoint(i).x) << i;
    EXPECT_FLOAT_EQ(curve.evaluate(0.25f), 0.5f) << "a flat curve stays flat";
    EXPECT_GE(curve.getIndexById(iCount + 19999), 0);
}
