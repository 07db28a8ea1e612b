#pragma once
// The curves page ("curves" layer): the standard shapes of a drawing program
// made by a curve collection's shape builders (an ellipse, a rounded
// rectangle, a star, a pie slice and a ring), and below them a deformable
// outline, a square of deformable segments whose corners run out and back on
// clock 1, so the outline morphs (and stops while a pausing layer shows).
// Every curve is flattened and drawn as connected lines through the window's
// drawing cache; the builders' shapes are flattened once, the deformable
// outline every frame.

#include "Beziers/DeformableBezier.h"
#include "Beziers/SBezierSegment.h"
#include "Beziers/TBezierCurveCollection.h"
#include "VeltoCore/SVector2D.h"

#include <vector>

namespace VeltoUI
{
class DrawingCache;
}

namespace VeltoExample
{

class ExampleCurvesPanel
{
public:
    static constexpr const char* Layer = "curves";

    // The shapes in window pixels: one row of five at this height, the
    // deformable square below.
    static constexpr float RowY = 250.0f;
    static constexpr float EllipseX = 110.0f;
    static constexpr float EllipseRadiusX = 70.0f;
    static constexpr float EllipseRadiusY = 45.0f;
    static constexpr float RingX = 700.0f;
    static constexpr float RingOuterRadius = 60.0f;
    static constexpr float RingInnerRadius = 35.0f;
    static constexpr float RingSweep = 270.0f;
    // The deformable square: its corners at rest, and how far each runs out
    // along its diagonal (there and back in MorphSeconds, again and again).
    static constexpr float SquareX = 340.0f;
    static constexpr float SquareY = 380.0f;
    static constexpr float SquareSize = 80.0f;
    static constexpr float CornerTravel = 24.0f;
    static constexpr float MorphSeconds = 1.5f;

    ExampleCurvesPanel();

    void draw(VeltoUI::DrawingCache& rCache) const;

private:
    VeltoUI::TBezierCurveCollection<VeltoUI::SBezierSegment> myShapes;
    std::vector<std::vector<VeltoCore::SVector2D>> myOutlines;
    VeltoUI::TBezierCurveCollection<VeltoUI::DeformableBezier> myMorphing;
    mutable std::vector<VeltoCore::SVector2D> myMorphOutline;
};

} // namespace VeltoExample
