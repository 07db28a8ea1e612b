// The shape builders of curve collections: point orders, edge ids and kinds,
// and the geometry of the ellipse and arc approximations against the exact
// curves.
#include "BezierTestUtils.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TBezierCurveCollection.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace VeltoUI;
using VeltoCore::SVector2D;
using Curve = TBezierCurve<SBezierSegment>;
using Collection = TBezierCurveCollection<SBezierSegment>;

namespace
{

// Collects the id of each segment's edge in segment order, so a whole curve can be compared with
// one vector.
std::vector<int64_t> idsOf(const Curve& rCurve)
{
    std::vector<int64_t> vecIds;
    for(int i = 0; i < rCurve.getNumSegments(); i++)
        vecIds.push_back(rCurve.getSegment(i)->getEdgeId().getId());
    return vecIds;
}

// A segment counts as a straight line only when both its start and end kinds are linear.
bool isLinear(const SBezierSegment* pSegment)
{
    return pSegment->getStartType() == VeltoCore::BezierPointCurveLinear
           && pSegment->getEndType() == VeltoCore::BezierPointCurveLinear;
}

// Every segment starts where the previous ended (and, when closed, the first
// where the last ended).
void expectConnected(const Curve& rCurve, const char* pcsName)
{
    // Starts at 1 and compares each start with the previous segment's end; gaps up to 1e-4 are
    // accepted.
    for(int i = 1; i < rCurve.getNumSegments(); i++)
    {
        SVector2D svGap = rCurve.getSegment(i)->getStart() - rCurve.getSegment(i - 1)->getEnd();
        EXPECT_LT(std::hypot(svGap.x, svGap.y), 1e-4) << pcsName << " at segment " << i;
    }
    // An empty closed curve has no last segment, so the closing check needs at least one segment.
    if(rCurve.getIsClosed() && rCurve.getNumSegments() > 0)
    {
        SVector2D svGap = rCurve.getSegment(0)->getStart() - rCurve.getSegment(rCurve.getNumSegments() - 1)->getEnd();
        EXPECT_LT(std::hypot(svGap.x, svGap.y), 1e-4) << pcsName << " closing";
    }
}

// The largest relative radial error of the segment against the ellipse
// (x/rx)² + (y/ry)² = 1 around the origin, sampled densely.
double maxRadialError(const SBezierSegment& rSegment, double dRx, double dRy)
{
    auto controls = BezierTest::controlsOf(rSegment);
    double dWorst = 0.0;
    // Samples 401 parameters, both ends included, and measures how far the normalised radius
    // strays from 1.
    for(int k = 0; k <= 400; k++)
    {
        BezierTest::SPointD p = BezierTest::bernstein(controls, k / 400.0);
        dWorst = std::max(dWorst, std::fabs(std::hypot(p.x / dRx, p.y / dRy) - 1.0));
    }
    return dWorst;
}

} // namespace

TEST(ShapeBuilders, IdsOrdersAndKinds)
{
    using Ids = std::vector<int64_t>;
    Collection collection;

    // The ellipse has four pieces with ids 1 to 4, starting at (0,-5) and passing (10,0), (0,5)
    // and (-10,0) before returning to the start.
    Curve* pEllipse = collection.createAndAddEllipse(0, 0, 10, 5);
    EXPECT_TRUE(pEllipse->getIsClosed());
    EXPECT_EQ(idsOf(*pEllipse), (Ids { 1, 2, 3, 4 }));
    EXPECT_EQ(pEllipse->getSegment(0)->getStart(), SVector2D(0, -5));
    // The first handle lies on y = -5 and the second on x = 10, so the piece meets both axes
    // tangentially; both handles are 0.551784 of their radius long (5.51784 / 10 and 2.75892 / 5).
    EXPECT_NEAR(pEllipse->getSegment(0)->getControl1().x, 5.51784f, 1e-5);
    EXPECT_EQ(pEllipse->getSegment(0)->getControl1().y, -5.0f);
    EXPECT_EQ(pEllipse->getSegment(0)->getControl2().x, 10.0f);
    EXPECT_NEAR(pEllipse->getSegment(0)->getControl2().y, -2.75892f, 1e-5);
    EXPECT_EQ(pEllipse->getSegment(1)->getStart(), SVector2D(10, 0));
    EXPECT_EQ(pEllipse->getSegment(2)->getStart(), SVector2D(0, 5));
    EXPECT_EQ(pEllipse->getSegment(3)->getStart(), SVector2D(-10, 0));
    EXPECT_EQ(pEllipse->getSegment(3)->getEnd(), SVector2D(0, -5));

    Curve* pRounded = collection.createAndAddRectangle(0, 0, 100, 50, 10, CornerRounded);
    // Sides get ids 1 to 4 and corners 5 to 8, interleaved; the top side starts at (10,0), one
    // radius in from the corner.
    EXPECT_EQ(idsOf(*pRounded), (Ids { 1, 5, 2, 6, 3, 7, 4, 8 }));
    EXPECT_EQ(pRounded->getSegment(0)->getStart(), SVector2D(10, 0));
    const SBezierSegment* pCorner = pRounded->getSegment(1);
    EXPECT_FALSE(isLinear(pCorner));
    // The first corner runs from (90,0) to (100,10) with handles halfway to the sharp corner, at
    // (95,0) and (100,5).
    EXPECT_EQ(pCorner->getStart(), SVector2D(90, 0));
    EXPECT_EQ(pCorner->getControl1(), SVector2D(95, 0));
    EXPECT_EQ(pCorner->getControl2(), SVector2D(100, 5));
    EXPECT_EQ(pCorner->getEnd(), SVector2D(100, 10));
    EXPECT_TRUE(isLinear(pRounded->getSegment(0)));

    Curve* pChamfered = collection.createAndAddRectangle(0, 0, 100, 50, 10, CornerChamfered);
    EXPECT_EQ(idsOf(*pChamfered), (Ids { 1, 5, 2, 6, 3, 7, 4, 8 }));
    for(int i = 0; i < 8; i++)
        EXPECT_TRUE(isLinear(pChamfered->getSegment(i))) << i;

    // Both a square corner and a radius of 0.9 give the plain four-sided rectangle starting at
    // (0,0).
    for(Curve* pSquare : { collection.createAndAddRectangle(0, 0, 100, 50, 10, CornerSquare),
                           collection.createAndAddRectangle(0, 0, 100, 50, 0.9f, CornerRounded) })
    {
        EXPECT_EQ(idsOf(*pSquare), (Ids { 1, 2, 3, 4 }));
        EXPECT_EQ(pSquare->getSegment(0)->getStart(), SVector2D(0, 0));
        EXPECT_TRUE(pSquare->getIsClosed());
    }

    // A radius of 30 is cut to 25: the left and right edges vanish.
    Curve* pCut = collection.createAndAddRectangle(0, 0, 100, 50, 30, CornerRounded);
    EXPECT_EQ(idsOf(*pCut), (Ids { 1, 5, 6, 3, 7, 8 }));
    // The first corner now ends at (100,25), half of the height 50, where the missing right side
    // would have begun.
    EXPECT_EQ(pCut->getSegment(1)->getEnd(), SVector2D(100, 25));

    // Four sides around radius 1: vertices at (1,0), (0,1), (-1,0) and (0,-1), with ids starting
    // at 2.
    Curve* pSquareish = collection.createAndAddPolygon(0, 0, 1, 1, 4);
    EXPECT_EQ(idsOf(*pSquareish), (Ids { 2, 3, 4, 5 }));
    const SVector2D svVertices[4] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    for(int i = 0; i < 4; i++)
    {
        EXPECT_NEAR(pSquareish->getSegment(i)->getStart().x, svVertices[i].x, 1e-4) << i;
        EXPECT_NEAR(pSquareish->getSegment(i)->getStart().y, svVertices[i].y, 1e-4) << i;
        EXPECT_TRUE(isLinear(pSquareish->getSegment(i)));
    }
    EXPECT_EQ(pSquareish->getSegment(3)->getEnd(), pSquareish->getSegment(0)->getStart());
    // Asking for two sides still gives three segments.
    EXPECT_EQ(collection.createAndAddPolygon(0, 0, 1, 1, 2)->getNumSegments(), 3);

    Curve* pStar = collection.createAndAddStar(0, 0, 10, 10, 5, 0.5f);
    // Five points give ten segments with ids 2 to 11; the first outer point is at -90°, straight
    // up at (0,-10).
    EXPECT_EQ(idsOf(*pStar), (Ids { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_NEAR(pStar->getSegment(0)->getStart().x, 0, 1e-4);
    EXPECT_NEAR(pStar->getSegment(0)->getStart().y, -10, 1e-4);
    // Inner points sit at 0.5 × 10 = 5, halfway in angle between outer points: -90° + 72°/2 =
    // -54°.
    SVector2D svInner = pStar->getSegment(1)->getStart();
    EXPECT_NEAR(std::hypot(svInner.x, svInner.y), 5, 1e-3);
    EXPECT_NEAR(std::atan2(svInner.y, svInner.x) * 180 / std::numbers::pi, -90 + 36, 0.1);

    Curve* pLine = collection.createAndAddLine(1, 2, 3, 4);
    EXPECT_FALSE(pLine->getIsClosed());
    EXPECT_EQ(idsOf(*pLine), (Ids { 1 }));
    EXPECT_TRUE(isLinear(pLine->getSegment(0)));

    // The open arc is a single quarter piece with id 2; the closed slice adds lines from the
    // centre, ids 1 and 6.
    Curve* pOpenArc = collection.createAndAddPieSlice(0, 0, 10, 10, 0, 90, false, VeltoCore::OrientationClockwise);
    EXPECT_FALSE(pOpenArc->getIsClosed());
    EXPECT_EQ(idsOf(*pOpenArc), (Ids { 2 }));
    Curve* pSlice = collection.createAndAddPieSlice(0, 0, 10, 10, 0, 90, true, VeltoCore::OrientationClockwise);
    EXPECT_TRUE(pSlice->getIsClosed());
    EXPECT_EQ(idsOf(*pSlice), (Ids { 1, 2, 6 }));
    EXPECT_EQ(pSlice->getSegment(0)->getStart(), SVector2D(0, 0));
    EXPECT_EQ(pSlice->getSegment(2)->getEnd(), SVector2D(0, 0));
    // Five arc pieces: the closing line does not repeat the last piece's 6.
    Curve* pWide = collection.createAndAddPieSlice(0, 0, 10, 10, 30, 340, true, VeltoCore::OrientationClockwise);
    EXPECT_EQ(idsOf(*pWide), (Ids { 1, 2, 3, 4, 5, 6, 7 }));

    Curve* pRing = collection.createAndAddRing(0, 0, 20, 20, 10, 10, 0, 180, VeltoCore::OrientationClockwise);
    EXPECT_EQ(idsOf(*pRing), (Ids { 3, 4, 1, 6, 5, 2 }));
    EXPECT_NEAR(pRing->getSegment(2)->getEnd().x, -10, 1e-3) << "line 1 crosses the end angle inwards";
    EXPECT_NEAR(pRing->getSegment(5)->getStart().x, 10, 1e-3) << "line 2 crosses the start angle outwards";

    for(int i = 0; i < collection.getNumCurves(); i++)
        expectConnected(*collection.getCurve(i), ("curve " + std::to_string(i)).c_str());

    // No arc piece: empty curves, no lines to ends that do not exist.
    EXPECT_EQ(collection.createAndAddRing(0, 0, 20, 20, 10, 10, 0, 0, VeltoCore::OrientationClockwise)
                  ->getNumSegments(),
              0);
    EXPECT_EQ(collection.createAndAddPieSlice(0, 0, 10, 10, 40, -5, true, VeltoCore::OrientationClockwise)
                  ->getNumSegments(),
              0);
}

TEST(ShapeBuilders, ArcPieces)
{
    struct SCase
    {
        float myStart;
        float mySweep;
        std::vector<std::pair<float, float>> myPieces;    // from, to in degrees
    };
    // Pieces break at multiples of 90° measured from the axis, not from the start angle; -90 comes
    // back as 270; zero, negative and NaN sweeps give nothing, while a NaN start acts as 0.
    const SCase cases[] = {
        { 30, 100, { { 30, 90 }, { 90, 130 } } },
        { 10, 20, { { 10, 30 } } },
        { -90, 90, { { 270, 360 } } },
        { 0, 360, { { 0, 90 }, { 90, 180 }, { 180, 270 }, { 270, 360 } } },
        { 45, 0, {} },
        { 45, -30, {} },
        { NAN, 45, { { 0, 45 } } },
        { 10, NAN, {} },
    };
    Collection collection;
    for(const SCase& rCase : cases)
    {
        Curve* pCurve = collection.addNewCurve(false);
        // The returned value is the next free id: the first id plus the number of pieces.
        int iAnswer = collection.setToArc(pCurve, 0, 0, 1, 1, rCase.myStart, rCase.mySweep,
                                          VeltoCore::OrientationClockwise, 7);
        ASSERT_EQ(pCurve->getNumSegments(), static_cast<int>(rCase.myPieces.size())) << rCase.myStart;
        EXPECT_EQ(iAnswer, 7 + static_cast<int>(rCase.myPieces.size()));
        for(size_t i = 0; i < rCase.myPieces.size(); i++)
        {
            const SBezierSegment* pPiece = pCurve->getSegment(static_cast<int>(i));
            EXPECT_EQ(pPiece->getEdgeId().getId(), 7 + static_cast<int64_t>(i));
            for(auto [fAngle, rPoint] : { std::pair { rCase.myPieces[i].first, pPiece->getStart() },
                                          std::pair { rCase.myPieces[i].second, pPiece->getEnd() } })
            {
                double dRadians = fAngle * std::numbers::pi / 180;
                EXPECT_NEAR(rPoint.x, std::cos(dRadians), 1e-3) << rCase.myStart << " piece " << i;
                EXPECT_NEAR(rPoint.y, std::sin(dRadians), 1e-3) << rCase.myStart << " piece " << i;
            }
        }
    }

    // Orientation 2 mirrors the arc about its horizontal axis.
    Curve* pMirrored = collection.addNewCurve(false);
    collection.setToArc(pMirrored, 5, 5, 2, 2, 0, 90, VeltoCore::OrientationCounterClockwise, 1);
    // With centre (5,5) and radius 2 the arc ends at y = 3, below the centre, rather than at 7.
    EXPECT_NEAR(pMirrored->getSegment(0)->getEnd().y, 3, 1e-3);

    // Absurd sweeps are cut, logged, and still end.
    VeltoCore::Logger::Capture capture;
    Curve* pHuge = collection.addNewCurve(false);
    collection.setToArc(pHuge, 0, 0, 1, 1, 0, 1e30f, VeltoCore::OrientationClockwise, 1);
    // The sweep is cut to theMaxArcSweep, which gives one piece per 90° of it.
    EXPECT_EQ(pHuge->getNumSegments(), static_cast<int>(Collection::theMaxArcSweep / 90));
    EXPECT_TRUE(capture.contains("sweep"));
}

TEST(ShapeBuilders, GeometryAgainstExactCurves)
{
    // A quarter piece of the unit circle: handles (√7 − 1) / 3 long.
    SVector2D svStart;
    SVector2D svControl1;
    SVector2D svControl2;
    SVector2D svEnd;
    // Quarter of the unit circle from 0° to 90°; only the handle lengths are checked against the
    // formula.
    Collection::computeArcBezierApproximation(0, 0, 1, 1, 0, 90, VeltoCore::OrientationClockwise, svStart, svControl1,
                                              svControl2, svEnd);
    const double dAlpha = (std::sqrt(7.0) - 1.0) / 3.0;
    EXPECT_NEAR(std::hypot(svControl1.x - svStart.x, svControl1.y - svStart.y), dAlpha, 2e-3);
    EXPECT_NEAR(std::hypot(svControl2.x - svEnd.x, svControl2.y - svEnd.y), dAlpha, 2e-3);
    SBezierSegment quarter;
    quarter.setStart(svStart);
    quarter.setControl1(svControl1);
    quarter.setControl2(svControl2);
    quarter.setEnd(svEnd);
    // Exact handles of (√7 − 1) / 3 would fall 2.1e-3 inside the circle at the
    // middle; the fast square root lengthens them by up to 0.2%, which brings
    // the piece closer (about 1.3e-3).
    double dArcError = maxRadialError(quarter, 1, 1);
    EXPECT_GT(dArcError, 1.0e-3);
    EXPECT_LT(dArcError, 2.2e-3);

    // Ellipses within about 1.2e-3 of the radius, whatever the size and shape.
    struct SCase
    {
        float myRx;
        float myRy;
    };
    // Round and strongly stretched ellipses, small and large, must all stay within the same
    // relative error.
    for(SCase sizes : { SCase { 1, 1 }, SCase { 100, 100 }, SCase { 250, 40 }, SCase { 3, 70 } })
    {
        Collection collection;
        Curve* pEllipse = collection.createAndAddEllipse(0, 0, sizes.myRx, sizes.myRy);
        for(int i = 0; i < 4; i++)
        {
            double dError = maxRadialError(*pEllipse->getSegment(i), sizes.myRx, sizes.myRy);
            EXPECT_LT(dError, 1.2e-3) << sizes.myRx << " x " << sizes.myRy << ", piece " << i;
        }
    }

    // The ring's arcs lie on their circles.
    Collection collection;
    Curve* pRing = collection.createAndAddRing(0, 0, 50, 50, 20, 20, 15, 200, VeltoCore::OrientationClockwise);
    for(int i = 0; i < pRing->getNumSegments(); i++)
    {
        const SBezierSegment* pSegment = pRing->getSegment(i);
        if(isLinear(pSegment))
            continue;
        // Radii are 20 and 50, so a start point farther than 35 from the centre marks an outer
        // piece.
        double dRadius = std::hypot(pSegment->getStart().x, pSegment->getStart().y) > 35 ? 50 : 20;
        EXPECT_LT(maxRadialError(*pSegment, dRadius, dRadius), 2.5e-3) << "piece " << i;
    }
}
