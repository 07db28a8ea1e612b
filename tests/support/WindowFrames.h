#pragma once
// Frames of a real window read back, for comparing what partial redraw
// keeps with a full redraw of the same state (countDifferingPixels).

#include "App/Window.h"
#include "Platform/HeadlessGLContext.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "support/FrameComparison.h"
#include "support/GLTestContext.h"
#include "Text/TextCacher.h"

#include <array>
#include <cstddef>
#include <memory>

namespace VeltoTest
{

// One frame as the host draws it (kept between frames when bPartial, else in
// full), read back from the current context.
inline Platform::SImageRGBA frameOfWindow(VeltoUI::Window* pWindow, bool bPartial)
{
    pWindow->setIsPartialRedrawEnabled(bPartial);
    VeltoUI::OpenGLStateCleaner::invalidate();
    pWindow->renderFrame();
    Platform::SImageRGBA imgFrame;
    EXPECT_TRUE(readFrame(imgFrame));
    return imgFrame;
}

// One frame of a window that draws in a context of its own, made current
// first and read back from it. Nothing forgets the state record here, as
// the host does not: the record must follow the contexts by itself.
inline Platform::SImageRGBA frameOfWindowIn(Platform::HeadlessGLContext& rContext, VeltoUI::Window* pWindow, bool bPartial)
{
    EXPECT_TRUE(rContext.makeCurrent());
    pWindow->setIsPartialRedrawEnabled(bPartial);
    pWindow->renderFrame();
    Platform::SImageRGBA imgFrame;
    EXPECT_TRUE(rContext.readPixels(imgFrame));
    return imgFrame;
}

// Windows each in a context of its own, ticked and drawn partially in
// turn, iTicks times, as a host with several windows runs them.
template<class TWindow, size_t N>
void tickAndDrawInTurn(std::array<Platform::HeadlessGLContext, N>& rContexts, std::array<std::unique_ptr<TWindow>, N>& rWindows, int iTicks)
{
    for(int i = 0; i < iTicks; i++)
        for(size_t iWindow = 0; iWindow < N; iWindow++)
        {
            rWindows[iWindow]->onTimerTickBegin();
            rWindows[iWindow]->onTimerTickEnd();
            frameOfWindowIn(rContexts[iWindow], rWindows[iWindow].get(), true);
        }
}

// A frame drawn by fnFrame once the texts it met are cached: a text met for
// the first time is drawn from glyphs and cached for the next frame, which
// then draws it from its texture. The state compared with a full redraw is
// the one where nothing waits for caching.
template<class F>
Platform::SImageRGBA frameOnceTextsCached(VeltoUI::Window* pWindow, F&& fnFrame)
{
    Platform::SImageRGBA imgFrame = fnFrame();
    for(int iAgain = 0; iAgain < 3 && pWindow->getDrawingCache()->getTextCacher()->getQueuedCount() > 0; iAgain++)
        imgFrame = fnFrame();
    return imgFrame;
}

} // namespace VeltoTest
