// pyveltoui_headless: what a script run without a display
// (VELTOUI_PLATFORM=headless) needs that a user would otherwise do: end the
// run, click, press keys and save the window's pixels. It is not part of
// pyveltoui's API; tests and the Python example use it.
//
// Every function may be called from any thread and from any callback, in
// particular on_initialized (before the window has drawn anything) and the
// tick hooks on the display-link thread: each call is queued, and the main
// thread carries the queue out between two frames, in the order of the
// calls, once the first open window has shown a frame (so a click lands on
// laid-out elements and a screenshot holds pixels, not an empty buffer).
// A click or key only injects input, which the loop hands to the window
// later: the call after it waits until that input has been handed out and
// a frame has run since, so that a screenshot shows what the handler did
// and a quit does not end the loop before the handler runs.
// Work that finds no open window is dropped with a log line. click and
// press_key inject input only headless (elsewhere they do nothing);
// screenshot and quit work with every backend.

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include <boost/python.hpp>

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeWindow.h"
#include "Platform/PngWriter.h"
#include "Platform/SImageRGBA.h"
#include "VeltoCore/Logger.h"

namespace
{

// The calls not carried out yet, oldest first.
std::mutex g_headlessMutex;
std::deque<std::function<void()>> g_headlessTasks;
bool g_isHeadlessPumpPosted = false;

// Main thread only: the input injected by the last call carried out, until
// it has been handed to the window and a frame has run after that.
struct SHeadlessInputWait
{
    bool myIsWaiting = false;
    bool myIsHandedOut = false;
    unsigned long long myFrameMark = 0;
};
SHeadlessInputWait g_headlessInputWait;

// Main thread: whether the input of the last call has been handed out and
// a frame has run since. A frame that ran before the hand-out was seen does
// not count, so the frame waited for always follows the handlers' work.
bool headlessInputHasSettled()
{
    SHeadlessInputWait& rWait = g_headlessInputWait;
    if(!rWait.myIsWaiting)
        return true;
    const Platform::HeadlessBackend* pBackend = Platform::EventLoop::getHeadlessBackend();
    if(!pBackend || Platform::EventLoop::getWindows().empty())
    {
        rWait = SHeadlessInputWait();
        return true;
    }
    if(Platform::EventLoop::hasPendingEvents())
        return false;
    if(!rWait.myIsHandedOut)
    {
        rWait.myIsHandedOut = true;
        rWait.myFrameMark = pBackend->getSteppedFrameCount();
        return false;
    }
    if(pBackend->getSteppedFrameCount() == rWait.myFrameMark)
        return false;
    rWait = SHeadlessInputWait();
    return true;
}

// Main thread: the next call waits for the input just injected.
void headlessWaitForInput()
{
    g_headlessInputWait.myIsWaiting = true;
    g_headlessInputWait.myIsHandedOut = false;
}

bool headlessFirstWindowHasFrame()
{
    const std::vector<Platform::NativeWindow*> vecWindows = Platform::EventLoop::getWindows();
    return vecWindows.empty() || vecWindows.front()->getSwapCount() > 0;
}

void headlessPostPump();

// Main thread: runs the queued calls in order while the first window has
// shown a frame and the input of the call before has settled; otherwise
// looks again on the loop's next pass.
void headlessPump()
{
    for(;;)
    {
        std::function<void()> fnTask;
        {
            std::lock_guard<std::mutex> lock(g_headlessMutex);
            g_isHeadlessPumpPosted = false;
            if(g_headlessTasks.empty())
                return;
            if(!headlessFirstWindowHasFrame() || !headlessInputHasSettled())
                break;
            fnTask = std::move(g_headlessTasks.front());
            g_headlessTasks.pop_front();
        }
        fnTask();
    }
    headlessPostPump();
}

void headlessPostPump()
{
    {
        std::lock_guard<std::mutex> lock(g_headlessMutex);
        if(g_isHeadlessPumpPosted)
            return;
        g_isHeadlessPumpPosted = true;
    }
    Platform::EventLoop::post(&headlessPump);
}

void headlessQueue(std::function<void()> fnTask)
{
    {
        std::lock_guard<std::mutex> lock(g_headlessMutex);
        g_headlessTasks.push_back(std::move(fnTask));
    }
    headlessPostPump();
}

// Queues fnWork for the first window and the headless backend; with no
// window left by then the work is dropped with a line naming it.
template<class F>
void headlessPostToWindow(const char* pcsWhat, F fnWork)
{
    headlessQueue([pcsWhat, fnWork] {
        Platform::HeadlessBackend* pBackend = Platform::EventLoop::getHeadlessBackend();
        const std::vector<Platform::NativeWindow*> vecWindows = Platform::EventLoop::getWindows();
        if(!pBackend)
            return;
        if(vecWindows.empty())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelWarning, "pyveltoui_headless: %s dropped: no window is open\n", pcsWhat);
            return;
        }
        fnWork(*pBackend, *vecWindows.front());
    });
}

bool headlessIsHeadless()
{
    return Platform::EventLoop::getHeadlessBackend() != nullptr;
}

void headlessQuit()
{
    headlessQueue([] { Platform::EventLoop::quit(); });
}

// A left click at window pixels (x, y from the top-left).
void headlessClick(float fX, float fY)
{
    headlessPostToWindow("click", [fX, fY](Platform::HeadlessBackend& rBackend, Platform::NativeWindow& rWindow) {
        rBackend.injectMouse(rWindow, Platform::InputEventMouseMove, fX, fY);
        rBackend.injectMouse(rWindow, Platform::InputEventMouseDown, fX, fY, Platform::PointerButtonLeft);
        rBackend.injectMouse(rWindow, Platform::InputEventMouseUp, fX, fY, Platform::PointerButtonLeft);
        headlessWaitForInput();
    });
}

// A key pressed and released: "escape", "return", "tab", or one character
// (" " for Space).
void headlessPressKey(const std::string& strKey)
{
    Platform::KeyType eKey = Platform::KeyCharacter;
    uint32_t iCharacter = 0;
    if(strKey == "escape")
        eKey = Platform::KeyEscape;
    else if(strKey == "return")
        eKey = Platform::KeyReturn;
    else if(strKey == "tab")
        eKey = Platform::KeyTab;
    else if(strKey.size() == 1)
        iCharacter = static_cast<unsigned char>(strKey[0]);
    else
    {
        PyErr_SetString(PyExc_ValueError, "press_key takes \"escape\", \"return\", \"tab\" or one character");
        boost::python::throw_error_already_set();
    }
    headlessPostToWindow("press_key", [eKey, iCharacter](Platform::HeadlessBackend& rBackend, Platform::NativeWindow& rWindow) {
        rBackend.injectKey(rWindow, Platform::InputEventKeyDown, eKey, iCharacter);
        rBackend.injectKey(rWindow, Platform::InputEventKeyUp, eKey, iCharacter);
        headlessWaitForInput();
    });
}

// Writes the window's pixels, made opaque, to a PNG file; a line on
// standard error says what happened.
void headlessScreenshot(const std::string& strPath)
{
    headlessQueue([strPath] {
        const std::vector<Platform::NativeWindow*> vecWindows = Platform::EventLoop::getWindows();
        Platform::SImageRGBA image;
        if(vecWindows.empty() || !vecWindows.front()->readPixels(image) || image.isEmpty())
        {
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "pyveltoui_headless: no window pixels to write to %s\n", strPath.c_str());
            return;
        }
        // Premultiplied colour over black, as a screen shows it.
        for(size_t i = 3; i < image.myPixels.size(); i += 4)
            image.myPixels[i] = 255;
        if(!Platform::PngWriter::writeFile(strPath.c_str(), image))
            VeltoCore::Logger::log(VeltoCore::LogLevelError, "pyveltoui_headless: cannot write %s\n", strPath.c_str());
    });
}

} // namespace

BOOST_PYTHON_MODULE(pyveltoui_headless)
{
    boost::python::def("is_headless", &headlessIsHeadless);
    boost::python::def("quit", &headlessQuit);
    // Named as docs/python.md names them, for help() and keyword calls.
    boost::python::def("click", &headlessClick, boost::python::args("x", "y"));
    boost::python::def("press_key", &headlessPressKey, boost::python::args("key"));
    boost::python::def("screenshot", &headlessScreenshot, boost::python::args("path"));
}
