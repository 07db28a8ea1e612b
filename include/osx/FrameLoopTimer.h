#pragma once
// The timing of a window's frame loop, apart from the window: the simulation
// advances in fixed steps of 1/60 s whatever the display's refresh rate, the
// elapsed time of one frame counts at most 0.1 s (a stalled process falls
// behind instead of running a burst of ticks), what is left over below one
// step is carried to the next frame, and a render is due at most once every
// 1/66 s. The window controller owns one per window and feeds it the time of
// every display-link frame; tests feed it a driven clock.
//
// Not thread safe on its own: the controller calls it under the global lock.

#include <functional>

namespace VeltoUI
{

class FrameLoopTimer
{
public:
    static constexpr double TickLength = 1.0 / 60.0;
    static constexpr double MaxFrameTime = 0.1;
    static constexpr double RenderInterval = 1.0 / 66.0;
    // What runFrame answers when no render is due.
    static constexpr double NoRender = -1.0;

    // One frame at time dNow (seconds): fnTick runs once per whole step now
    // in the accumulator (never more than 6 for one frame). The answer is the
    // elapsed time gathered since the last render decision when a render is
    // due, else NoRender. A clock that stands still or goes back ticks
    // nothing and restarts the render timing, so that frame does not render.
    double runFrame(double dNow, const std::function<void()>& fnTick);

    // Whether the activity manager reports nothing to show: its flag clear,
    // no running animation, no host callback answering true, and an
    // extra-draw count below 1.
    static bool getIsFrameIdle();

    // Spends the activity on a frame about to be rendered: the flag is
    // cleared and the extra-draw count goes down by one (never below 0). A
    // mark made from here on (by the render itself, say a text queued for
    // caching) asks for the frames after this one. Safe against marks from
    // other threads: a mark that lands meanwhile is never lowered below 1.
    static void spendActivity();

    // The whole decision of one frame, as the controller makes it: the idle
    // test comes first (the ticks may change activity), then the ticks; true
    // when the frame is to be rendered, in which case the activity is spent
    // for it when bSpendActivity is set. Where no one spends it (the flag
    // starts set), every due frame renders.
    bool runFrameAndDecide(double dNow, const std::function<void()>& fnTick, bool bSpendActivity = true);

    double getCurrentTime() const { return myCurrentTime; }
    double getAccumulator() const { return myAccumulator; }
    double getDrawTime() const { return myDrawTime; }
    double getDrawDelta() const { return myDrawDelta; }
    // The number of ticks the last runFrame ran.
    int getLastTickCount() const { return myLastTickCount; }

private:
    // The time of the previous frame.
    double myCurrentTime = 0.0;
    // Simulated time not yet consumed by ticks.
    double myAccumulator = 0.0;
    // The earliest time at which the next render may happen.
    double myDrawTime = 0.0;
    // Elapsed time gathered since the last render decision.
    double myDrawDelta = 0.0;
    int myLastTickCount = 0;
};

} // namespace VeltoUI
