#pragma once
// Frames of a real window read back, for comparing what partial redraw
// keeps with a full redraw of the same state.

#include "App/Window.h"
#include "Rendering/OpenGLStateCleaner.h"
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

// How many pixels differ between two frames of one size.
inline int countDifferingPixels(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB)
{
    int iCount = 0;
    for(int iY = 0; iY < rA.myHeight; iY++)
        for(int iX = 0; iX < rA.myWidth; iX++)
            iCount += rA.getPixel(iX, iY) != rB.getPixel(iX, iY) ? 1 : 0;
    return iCount;
}

} // namespace VeltoTest
