#include "HelloHeadless.h"

#include <cstdio>

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeWindow.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"

namespace
{
// A frame step a little longer than a tick: each step runs exactly one tick.
constexpr double g_dHelloStep = 1.0 / 60.0 + 1e-4;
constexpr int g_iHelloOpeningFrames = 30;
// The Quit button's centre in window pixels (see ResourceUIElements.xml).
constexpr float g_fHelloQuitX = 200.0f;
constexpr float g_fHelloQuitY = 140.0f;

// Runs the posted tasks and the queued input, then one frame of every
// window; false once the loop has quit.
bool helloStep(Platform::HeadlessBackend& rBackend)
{
    if(!Platform::EventLoop::processEvents(0.0))
        return false;
    rBackend.stepDisplayLinks(g_dHelloStep);
    return true;
}
} // namespace

bool helloRunHeadless(const char* pcsScreenshotPath)
{
    Platform::HeadlessBackend* pBackend = Platform::EventLoop::getHeadlessBackend();
    if(!pBackend || Platform::EventLoop::getWindows().empty())
    {
        std::fprintf(stderr, "hello: the window did not open\n");
        return false;
    }
    for(int i = 0; i < g_iHelloOpeningFrames; i++)
        helloStep(*pBackend);

    Platform::NativeWindow* pWindow = Platform::EventLoop::getWindows().front();
    Platform::SImageRGBA image;
    if(!pWindow->readPixels(image) || image.isEmpty())
    {
        std::fprintf(stderr, "hello: the window's pixels could not be read\n");
        return false;
    }
    // The frame holds premultiplied colour, shown over black: made opaque
    // it is what a screen shows.
    for(size_t i = 3; i < image.myPixels.size(); i += 4)
        image.myPixels[i] = 255;
    if(!Platform::PngWriter::writeFile(pcsScreenshotPath, image))
    {
        std::fprintf(stderr, "hello: cannot write %s\n", pcsScreenshotPath);
        return false;
    }
    std::printf("hello: screenshot saved to %s\n", pcsScreenshotPath);

    pBackend->injectMouse(*pWindow, Platform::InputEventMouseMove, g_fHelloQuitX, g_fHelloQuitY);
    pBackend->injectMouse(*pWindow, Platform::InputEventMouseDown, g_fHelloQuitX, g_fHelloQuitY, Platform::PointerButtonLeft);
    pBackend->injectMouse(*pWindow, Platform::InputEventMouseUp, g_fHelloQuitX, g_fHelloQuitY, Platform::PointerButtonLeft);
    for(int i = 0; i < 60; i++)
        if(!helloStep(*pBackend))
        {
            std::printf("hello: the Quit button ended the program\n");
            return true;
        }
    std::fprintf(stderr, "hello: the Quit button did not end the program\n");
    return false;
}
