/*
 * Draws the curves page. The constructor builds five fixed shapes and flattens each one once into
 * myOutlines, at the same index as its curve. It also gives the deformable square's four corners a
 * ping-pong animation. draw then strokes the stored outlines and flattens the moving square again
 * on every frame. The square's points go into a mutable buffer so that a const draw can refill it.
 */
#include "ExampleCurvesPanel.h"

#include "Animation/AnimOverActionType.h"
#include "App/Application.h"
#include "Beziers/TBezierCurve.h"
#include "Rendering/DrawingCache.h"
#include "VeltoCore/TColor.h"

namespace VeltoExample
{

using VeltoCore::SVector2D;
using Color = VeltoCore::TColor<float, 1>;

namespace
{

void exampleDrawPolyline(VeltoUI::DrawingCache& rCache, const std::vector<SVector2D>& rPoints, const Color& rColor)
{
    for(size_t i = 1; i < rPoints.size(); i++)
        rCache.addLine(rPoints[i - 1].x, rPoints[i - 1].y, rPoints[i].x, rPoints[i].y, rColor, 2.0f);
}

} // namespace

ExampleCurvesPanel::ExampleCurvesPanel()
{
    myShapes.createAndAddEllipse(EllipseX, RowY, EllipseRadiusX, EllipseRadiusY);
    // The rectangle's top is RowY - 50 and its height is 100, so it spans 200 to 300 and is
    // centred on the row.
    myShapes.createAndAddRectangle(210.0f, RowY - 50.0f, 130.0f, 100.0f, 20.0f, VeltoUI::CornerRounded);
    myShapes.createAndAddStar(440.0f, RowY, 55.0f, 55.0f, 5, 0.45f);
    myShapes.createAndAddPieSlice(575.0f, RowY, 55.0f, 55.0f, 30.0f, 300.0f, true, VeltoCore::OrientationClockwise);
    myShapes.createAndAddRing(RingX, RowY, RingOuterRadius, RingOuterRadius, RingInnerRadius, RingInnerRadius, 0.0f,
                              RingSweep, VeltoCore::OrientationClockwise);
    for(int i = 0; i < myShapes.getNumCurves(); i++)
    {
        // One outline per curve, so myOutlines[i] is curve i flattened.
        myOutlines.emplace_back();
        myShapes.getCurve(i)->resampleCurves(0.25f, -1.0f, myOutlines.back(), nullptr);
    }

    // The square's four sides; each corner is the end of one side and the
    // start of the next, and both run the same way so the outline stays
    // closed. The handles stay where the corners rest, which bends the sides.
    VeltoUI::TBezierCurve<VeltoUI::DeformableBezier>* pSquare =
        myMorphing.createAndAddRectangle(SquareX, SquareY, SquareSize, SquareSize, 0.0f, VeltoUI::CornerSquare);
    // Outward diagonal directions, one per side's start corner. For i = 0 the far point is the
    // corner plus (-24, -24).
    const SVector2D svOut[4] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for(int i = 0; i < 4; i++)
    {
        VeltoUI::DeformableBezier* pSide = pSquare->getSegment(i);
        // (i + 3) % 4 is the side before, wrapping around: side 0's previous side is side 3.
        VeltoUI::DeformableBezier* pPrevious = pSquare->getSegment((i + 3) % 4);
        SVector2D svCorner;
        pSide->getPointByType(VeltoUI::bptStart, svCorner);
        const SVector2D svFar = svCorner + svOut[i] * CornerTravel;
        // The two ends that meet at a corner get the same target, duration and clock, so they move
        // in step.
        for(VeltoUI::AnimatedPoint* pCorner : { pSide->getStart(), pPrevious->getEnd() })
            pCorner->setAnimation(svCorner, svFar, MorphSeconds, VeltoUI::ClockPausable, VeltoUI::aoaPingPong, nullptr,
                                  0.0f);
    }
}

void ExampleCurvesPanel::draw(VeltoUI::DrawingCache& rCache) const
{
    const Color shapeColor(0.38f, 0.8f, 0.96f, 1.0f);
    for(const std::vector<SVector2D>& rOutline : myOutlines)
        exampleDrawPolyline(rCache, rOutline, shapeColor);
    // Refilled on every frame, because the animated corners move between frames.
    myMorphing.getCurve(0)->resampleCurves(0.25f, -1.0f, myMorphOutline, nullptr);
    exampleDrawPolyline(rCache, myMorphOutline, Color(0.96f, 0.45f, 0.78f, 1.0f));
}

} // namespace VeltoExample
