#pragma once
// Frames of a real window read back, for comparing what partial redraw
// keeps with a full redraw of the same state (countDifferingPixels).

#include "App/Window.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "support/FrameComparison.h"
#include "support/GLTestContext.h"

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

} // namespace VeltoTest
