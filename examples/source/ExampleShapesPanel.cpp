/*
 * Builds the shapes card's geometry once, in the constructor: a triangulated star and a
 * Bezier-fitted stroke flattened into points. Each call to draw then queues a background
 * rectangle, the star and the stroke into a DrawingCache.
 */
#include "ExampleShapesPanel.h"

#include "Beziers/SBezierSegment.h"
#include "Beziers/SBrushPoint.h"
#include "Beziers/TBezierCurve.h"
#include "Beziers/TPolyline2D.h"
#include "Rendering/DrawingCache.h"
#include "VeltoCore/TColor.h"

#include <cmath>
#include <memory>

namespace VeltoExample
{

using VeltoCore::SVector2D;

ExampleShapesPanel::ExampleShapesPanel()
{
    // The star: ten points around its centre, tips and notches in turn,
    // the first tip straight up.
    VeltoUI::TPolyline2D<SVector2D> outline;
    for(int i = 0; i < 10; i++)
    {
        // i = 0 gives -90 degrees and the point (38, 517), 18 pixels off the centre in y. i = 1
        // gives -54 degrees at radius 8.
        const double dAngle = (-90.0 + 36.0 * i) * 3.141592653589793 / 180.0;
        const float fRadius = i % 2 == 0 ? StarOuterRadius : StarInnerRadius;
        outline.push_back(SVector2D(StarCentreX + fRadius * static_cast<float>(std::cos(dAngle)),
                                    StarCentreY + fRadius * static_cast<float>(std::sin(dAngle))));
    }
    int iVertexCount = 0;
    // The unique_ptr frees the array that triangulateAsPolygon returns. A null result leaves
    // myStar empty, and draw then skips the star.
    std::unique_ptr<VeltoUI::STriangleVertex[]> pTriangles(outline.triangulateAsPolygon(iVertexCount));
    for(int i = 0; pTriangles && i < iVertexCount; i++)
    {
        VeltoUI::SVertexInfo vertex;
        vertex.x = pTriangles[i].myPosition.x;
        vertex.y = pTriangles[i].myPosition.y;
        // With alpha 1, the premultiplied colour equals the plain one.
        vertex.setPremultipliedColor(0.96f, 0.62f, 0.04f, 1.0f);
        myStar.push_back(vertex);
    }

    // The stroke as a hand would draw it: dense samples of a sine with a
    // small, fixed tremor.
    VeltoUI::TPolyline2D<VeltoUI::SBrushPoint> stroke;
    for(int i = 0; i <= 120; i++)
    {
        // Takes 121 samples one pixel apart, from x 70 at i = 0 to x 190 at i = 120.
        const float fX = StrokeStartX + (StrokeEndX - StrokeStartX) * i / 120.0f;
        VeltoUI::SBrushPoint point;
        // The main wave has amplitude 11 and a wavelength of about 75 pixels (2π·12). The 0.4 term
        // depends only on i, so the tremor is the same on every run.
        point.myPosition = SVector2D(fX, StarCentreY + 11.0f * std::sin((fX - StrokeStartX) / 12.0f)
                                             + 0.4f * std::sin(static_cast<float>(i) * 2.3f));
        stroke.push_back(point);
    }
    VeltoUI::TBezierCurve<VeltoUI::SBezierSegment> curve;
    curve.fitBezierFromPoints(stroke, 1.0f, false);
    myStrokeSegments = curve.getNumSegments();
    curve.resampleCurves(0.25f, -1.0f, myStroke, nullptr);
}

void ExampleShapesPanel::draw(VeltoUI::DrawingCache& rCache) const
{
    rCache.addRectangle(CardX, CardY, CardWidth, CardHeight, VeltoCore::TColor<float, 1>(0.12f, 0.15f, 0.2f, 1.0f), 0.0f);
    if(!myStar.empty())
        rCache.addCustomObject2D(myStar.data(), static_cast<int>(myStar.size()));
    const VeltoCore::TColor<float, 1> strokeColor(0.2f, 0.83f, 0.6f, 1.0f);
    // n points give n − 1 joined lines, and fewer than two points draw nothing.
    for(size_t i = 1; i < myStroke.size(); i++)
        rCache.addLine(myStroke[i - 1].x, myStroke[i - 1].y, myStroke[i].x, myStroke[i].y, strokeColor, 2.0f);
}

} // namespace VeltoExample
