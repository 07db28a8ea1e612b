/*
 * Drives a fixed-step tick loop from wall-clock time and throttles rendering to a minimum
 * interval. It also decides whether a frame is worth drawing from the shared activity counters.
 */
#include "osx/FrameLoopTimer.h"

#include "App/ActivityManager.h"

namespace VeltoUI
{

double FrameLoopTimer::runFrame(double dNow, const std::function<void()>& fnTick)
{
    // Elapsed time is capped at MaxFrameTime. A zero or backward step adds nothing and resets the
    // render schedule, so the next call renders.
    const double dDelta = dNow - myCurrentTime;
    double dElapsed = 0.0;
    if(dDelta > MaxFrameTime)
        dElapsed = MaxFrameTime;
    else if(dDelta > 0.0)
        dElapsed = dDelta;
    else
    {
        myDrawTime = 0.0;
        myDrawDelta = 0.0;
    }

    myCurrentTime = dNow;
    myAccumulator += dElapsed;
    myLastTickCount = 0;
    // Each whole TickLength in the accumulator runs one tick, and the remainder carries over; 2.5
    // ticks' worth runs two ticks and keeps half.
    while(myAccumulator >= TickLength)
    {
        myAccumulator -= TickLength;
        ++myLastTickCount;
        if(fnTick)
            fnTick();
    }

    myDrawDelta += dElapsed;
    // Returns the time gathered since the last render, or NoRender until RenderInterval has
    // passed.
    if(dNow > myDrawTime)
    {
        myDrawTime = dNow + RenderInterval;
        const double dResult = myDrawDelta;
        myDrawDelta = 0.0;
        return dResult;
    }
    return NoRender;
}

bool FrameLoopTimer::getIsFrameIdle()
{
    const ActivityManager* pActivity = ActivityManager::getInstance();
    return !pActivity->getIsActiveNoExtraDrawsCounter() && pActivity->myExtraDraws.load() <= 0;
}

void FrameLoopTimer::spendActivity()
{
    ActivityManager* pActivity = ActivityManager::getInstance();
    pActivity->myIsActive.store(false);
    int iDraws = pActivity->myExtraDraws.load();
    // Takes one extra draw away without ever going below zero, even when other threads change the
    // count.
    while(iDraws > 0 && !pActivity->myExtraDraws.compare_exchange_weak(iDraws, iDraws - 1))
    {
    }
}

bool FrameLoopTimer::runFrameAndDecide(double dNow, const std::function<void()>& fnTick, bool bSpendActivity)
{
    // Idleness is read before the ticks run, so activity raised by this frame's ticks counts only
    // from the next frame.
    const bool bIsIdle = getIsFrameIdle();
    const double dRenderTime = runFrame(dNow, fnTick);
    const bool bRender = !bIsIdle && dRenderTime > 0.0;
    if(bRender && bSpendActivity)
        spendActivity();
    return bRender;
}

} // namespace VeltoUI
