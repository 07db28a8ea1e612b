/*
 * Draws the motion page by queueing primitives into the drawing cache on each call, with the tick
 * count as its only time source. The constructor sets up the two trails and the fixed zigzag path.
 * draw binds the spark animation once, adds each trail's current point, then queues the trails,
 * the arcs, the progress circle and bar, the textured path and the lightning flash. The trails
 * keep the points added over earlier calls, so their strips build up from one draw to the next.
 */
#include "ExampleMotionPanel.h"

#include "App/Application.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"

#include <cmath>

namespace VeltoExample
{

using Color = VeltoCore::TColor<float, 1>;
using VeltoCore::SVector2D;

ExampleMotionPanel::ExampleMotionPanel()
{
    myPointerTrail.setClock(VeltoUI::ClockUniversal);
    myPointerTrail.setThickness(4.0f);
    myPointerTrail.setColor(0.35f, 0.75f, 1.0f, 1.0f);
    myPointerTrail.setFadeSpeed(0.9f);
    myPointerTrail.setTrailFreqMult(1);
    mySparkTrail.setClock(VeltoUI::ClockUniversal);
    mySparkTrail.setSampleFreq(14);
    mySparkTrail.setFadeSpeed(0.8f);
    mySparkTrail.setMaxPoints(60);
    // Alternating y values make a zigzag of five segments from x 450 to 740.
    myPath = { { 450, 250 }, { 500, 310 }, { 560, 250 }, { 620, 310 }, { 680, 250 }, { 740, 310 } };
}

void ExampleMotionPanel::draw(VeltoUI::DrawingCache& rCache, long long iTick)
{
    // The spark animation is bound on the first draw, the first point where a cache is at hand,
    // and never again.
    if(!myIsSparkBound)
    {
        mySparkTrail.setSampleAnim(&rCache, "spark");
        myIsSparkBound = true;
    }
    const float t = static_cast<float>(iTick);
    const float fMidX = (TrailLeft + TrailRight) / 2.0f;
    const float fMidY = (TrailTop + TrailBottom) / 2.0f;
    // Different sine frequencies on x and y trace a looping figure centred in the trail box at
    // (150, 220), swinging 90 pixels across and 65 down.
    myPointerTrail.addPoint(fMidX + 90.0f * std::sin(t * 0.05f), fMidY + 65.0f * std::sin(t * 0.083f), iTick, false, 0);
    mySparkTrail.addPoint(150.0f + 95.0f * std::cos(t * 0.04f), 405.0f + 60.0f * std::sin(t * 0.07f), iTick, false, 0);
    rCache.addPathTrail(&myPointerTrail, SVector2D(0, 0), 1.0f, 1.0f, nullptr, false);
    rCache.addPathTrail(&mySparkTrail, SVector2D(0, 0), 1.0f, 1.0f, nullptr, true);

    rCache.addArc(ArcX, ArcY, ArcRadius, ArcThickness, Color(0.98f, 0.55f, 0.2f, 1.0f), 30.0f, 300.0f, nullptr, 6.0f, false);
    // A full textured ring of radius 34 inside the coloured arc.
    rCache.addArc(ArcX, ArcY, 34.0f, 8.0f, Color(1, 1, 1, 1), 0.0f, 360.0f, "rope", 0.0f, true);

    // A progress value running up and down over four seconds.
    const float fPhase = std::fmod(t / 240.0f, 1.0f);
    // A triangle wave: tick 60 gives phase 0.25 and progress 0.5, tick 120 gives 1, and tick 180
    // is back at 0.5.
    const float fProgress = fPhase < 0.5f ? fPhase * 2.0f : 2.0f - fPhase * 2.0f;
    VeltoUI::RenderUtils::renderDashedCircle(&rCache, ArcX, 410.0f, 62.0f, 5.0f, Color(0.6f, 0.7f, 0.9f, 1.0f), 20.0f, 10.0f,
                                             nullptr);
    const Color pie(0.3f, 0.55f, 0.95f, 1.0f);
    VeltoUI::RenderUtils::renderCircularProgress(&rCache, fProgress, nullptr, ArcX, 410.0f, 48.0f, 1.0f, 90.0f, 360.0f, true,
                                                 VeltoCore::OrientationClockwise, &pie);
    const SVector2D svBarSize(260.0f, 24.0f);
    VeltoUI::RenderUtils::renderProgressBar(&rCache, "progressBack", "progressFill", fProgress, SVector2D(595.0f, 170.0f),
                                            1.0f, 1.0f, VeltoUI::ProgressBarFromLeft, &svBarSize, false);

    rCache.addTexturedLine(&myPath, "rope", 1.0f, 18.0f, true, true, 1.0f, 1.0f, 0.0f, nullptr);

    // A flash a second, the first half of each second.
    const float fFlash = std::fmod(t, 60.0f) / 30.0f;
    // fFlash runs from 0 to 2 every 60 ticks, so the bolt draws for ticks 0 to 29 of each cycle,
    // with fFlash as its progress.
    if(fFlash < 1.0f)
        VeltoUI::RenderUtils::renderSimpleLightning(&rCache, SVector2D(470.0f, 440.0f), SVector2D(750.0f, 400.0f), "bolt",
                                                    10.0f, 5.0f, fFlash);
}

} // namespace VeltoExample
