#pragma once
// The shapes card at the bottom left of the example's window, drawn through
// the window's drawing cache after the element tree:
//   - a concave five-pointed star, filled as triangles made by polygon
//     triangulation (one custom 2D object);
//   - a wavy hand-drawn stroke (a shaky sine), fitted with a few smooth
//     cubic segments and drawn as the connected lines of their flattening.
// Both are built once; drawing only queues them.

#include "Basic/SVertexInfo.h"
#include "VeltoCore/SVector2D.h"

#include <vector>

namespace VeltoUI
{
class DrawingCache;
}

namespace VeltoExample
{

class ExampleShapesPanel
{
public:
    // Where the card lies in window pixels; the star's centre; where the
    // stroke starts and ends along x.
    static constexpr float CardX = 12.0f;
    static constexpr float CardY = 514.0f;
    static constexpr float CardWidth = 188.0f;
    static constexpr float CardHeight = 42.0f;
    static constexpr float StarCentreX = 38.0f;
    static constexpr float StarCentreY = 535.0f;
    static constexpr float StarOuterRadius = 18.0f;
    static constexpr float StarInnerRadius = 8.0f;
    static constexpr float StrokeStartX = 70.0f;
    static constexpr float StrokeEndX = 190.0f;

    ExampleShapesPanel();

    void draw(VeltoUI::DrawingCache& rCache) const;
    int getStarVertexCount() const { return static_cast<int>(myStar.size()); }
    int getStrokeSegmentCount() const { return myStrokeSegments; }

private:
    std::vector<VeltoUI::SVertexInfo> myStar;
    std::vector<VeltoCore::SVector2D> myStroke;
    int myStrokeSegments = 0;
};

} // namespace VeltoExample
