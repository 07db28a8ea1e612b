#pragma once
// The "motion" page of the example, drawn through the window's drawing
// cache after the element tree while the page shows:
//   - a pointer-like trail following an animated point (a fading strip);
//   - a trail of "spark" sprites sampled every 14 pixels along another
//     animated point's path;
//   - a ring segment with caps and a textured ring; a dashed circle around
//     a circular progress pie;
//   - a progress bar (nine-slice back and fill) whose value runs up and
//     down;
//   - a textured path with mitre joints;
//   - a lightning bolt flashing once a second.
// Positions are window pixels of the 800 x 600 design, inside the page
// area (y 110 to 510).

#include "Basic/PathTrail.h"
#include "VeltoCore/SVector2D.h"

#include <vector>

namespace VeltoUI
{
class DrawingCache;
}

namespace VeltoExample
{

class ExampleMotionPanel
{
public:
    static constexpr const char* Layer = "motion";
    // The capped arc: centre, outer radius and thickness; it runs from 30
    // to 300 degrees (y down: clockwise from the right).
    static constexpr float ArcX = 360.0f;
    static constexpr float ArcY = 210.0f;
    static constexpr float ArcRadius = 56.0f;
    static constexpr float ArcThickness = 12.0f;
    // The pointer trail's box.
    static constexpr float TrailLeft = 50.0f;
    static constexpr float TrailTop = 140.0f;
    static constexpr float TrailRight = 250.0f;
    static constexpr float TrailBottom = 300.0f;

    ExampleMotionPanel();

    // Moves the animated points to the frame's place, feeds the trails and
    // queues everything.
    void draw(VeltoUI::DrawingCache& rCache, long long iTick);
    // The textured path's points.
    const std::vector<VeltoCore::SVector2D>& getPath() const { return myPath; }

private:
    VeltoUI::PathTrail myPointerTrail;
    VeltoUI::PathTrail mySparkTrail;
    bool myIsSparkBound = false;
    std::vector<VeltoCore::SVector2D> myPath;
};

} // namespace VeltoExample
