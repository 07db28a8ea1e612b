// Idle frames through the host: a window renders only the frames in which
// something changes (input, a resize, a running animation, an end of one,
// the host's callback), while its ticks keep running at 60 a second.

#include "HeadlessDesktop.h"
#include "App/ActivityManager.h"
#include "App/Application.h"
#include "App/IWindowFactory.h"
#include "App/Window.h"
#include "StandardUI/UIButtonElement.h"
#include "UI/UIPlane.h"
#include "osx/BaseWindowController.h"
#include "osx/NativeWindowHost.h"

#include "Platform/EventLoop.h"
#include "Platform/HeadlessBackend.h"
#include "Platform/NativeWindow.h"

#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace VeltoUI;
using namespace Platform;

namespace IdleFramesTesting
{
class IdleCountingWindow : public Window
{
public:
    using Window::Window;
    bool onTimerTickBegin() override
    {
        ++myTicks;
        return Window::onTimerTickBegin();
    }
    std::atomic<int> myTicks{0};
};

class IdleCountingFactory : public IWindowFactory
{
public:
    Window* allocateWindow(int, int iWidth, int iHeight, bool bIsMainWindow) override
    {
        return new IdleCountingWindow(iWidth, iHeight, bIsMainWindow);
    }
};

class AlwaysActive : public IActivityCallback
{
public:
    bool getIsActive() override { return true; }
};

class IdleFramesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myBackend = VeltoTest::startHeadlessDesktop();
        ASSERT_NE(myBackend, nullptr);
        Application::getInstance()->setWindowFactory(new IdleCountingFactory());
        myWindow = static_cast<IdleCountingWindow*>(Application::openNewWindow(
            nullptr, VeltoTest::uiFixtureCollection("idle.xml"), 400, 300, false, false, -1, -1, "Idle", -1, -1, true, nullptr, "main"));
        ASSERT_NE(myWindow, nullptr);
        myController = findFormByWindow(myWindow);
        ASSERT_NE(myController, nullptr);
        myNative = myController->getNativeWindow();
        // The opening (size report, the layer's show) draws, then stops. The
        // first frame makes up for the time since the clock started.
        myBackend->stepDisplayLink(*myNative, 1.0 / 60.0);
        int iQuiet = 0;
        for(int i = 0; i < 300 && iQuiet < 10; ++i)
            iQuiet = renderedIn(1) == 0 ? iQuiet + 1 : 0;
        ASSERT_EQ(iQuiet, 10) << "the opening never stopped drawing";
        ASSERT_TRUE(myWindow->getUIPlane()->getIsLayerShown("main"));
    }
    void TearDown() override
    {
        EventLoop::shutdown();
        Application::getInstance()->setWindowFactory(new IWindowFactory());
        // As the toolkit starts: every frame renders until a host spends it.
        ActivityManager* pActivity = ActivityManager::getInstance();
        pActivity->myActivityCallback.store(nullptr);
        pActivity->myIsActive.store(true);
        pActivity->myExtraDraws.store(0);
    }

    // Display-link frames one tick apart (a hair over 1/60 s, so that each
    // runs exactly one tick); the frames rendered meanwhile.
    int renderedIn(int iTicks)
    {
        const int iBefore = myController->getNumRenderedFrames();
        const int iTicksBefore = myWindow->myTicks.load();
        for(int i = 0; i < iTicks; ++i)
            myBackend->stepDisplayLink(*myNative, 1.0 / 60.0 + 1e-5);
        EXPECT_EQ(myWindow->myTicks.load() - iTicksBefore, iTicks) << "ticks run whether or not frames render";
        return myController->getNumRenderedFrames() - iBefore;
    }
    // Which of the next frames render, one flag per tick.
    std::vector<bool> renderPattern(int iTicks)
    {
        std::vector<bool> vecRendered;
        for(int i = 0; i < iTicks; ++i)
            vecRendered.push_back(renderedIn(1) == 1);
        return vecRendered;
    }
    // The frames render in one run from the first, then stop for good.
    static void expectOneRunFromTheStart(const std::vector<bool>& vecPattern, int iLength)
    {
        for(size_t i = 0; i < vecPattern.size(); ++i)
            EXPECT_EQ(vecPattern[i], static_cast<int>(i) < iLength) << "frame " << i;
    }

    HeadlessBackend* myBackend = nullptr;
    IdleCountingWindow* myWindow = nullptr;
    BaseWindowController* myController = nullptr;
    NativeWindow* myNative = nullptr;
};
} // namespace IdleFramesTesting

using namespace IdleFramesTesting;

TEST_F(IdleFramesTest, AWindowWhereNothingChangesRendersNothingWhileItTicks)
{
    EXPECT_EQ(renderedIn(600), 0);
    EXPECT_FALSE(ActivityManager::getInstance()->myIsActive.load()) << "the host spent the flag";
    EXPECT_EQ(ActivityManager::getInstance()->myExtraDraws.load(), 0);
}

TEST_F(IdleFramesTest, AResizeRendersTwice)
{
    ASSERT_TRUE(myBackend->resizeWindow(*myNative, 420, 320));
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    EXPECT_EQ(myWindow->getWidth(), 420.0f);
    expectOneRunFromTheStart(renderPattern(20), 2);
}

TEST_F(IdleFramesTest, AHoverFadeRendersEachTickOfItsFadeThenTheEndsTwoExtraDrawsThenStops)
{
    myBackend->injectMouse(*myNative, InputEventMouseMove, 200, 100);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    auto* pButton = dynamic_cast<UIButtonElement*>(myWindow->getUIPlane()->getElementByIdInternal("hoverMe", true, true));
    ASSERT_NE(pButton, nullptr);
    // The fade takes 9 ticks: the frames of ticks 1 to 9 draw it (the one of
    // tick 9 draws its end, where the read ends the animation and marks
    // activity), and the mark's two extra draws follow.
    const std::vector<bool> vecPattern = renderPattern(60);
    expectOneRunFromTheStart(vecPattern, 9 + 2);
    EXPECT_FLOAT_EQ(pButton->getHoverValue(), 1.0f);
    EXPECT_EQ(ActivityManager::getInstance()->getNumRunningAnimations(), 0);

    // Moving within the button changes nothing that is drawn, but pointer
    // input marks activity: its two frames, no more.
    myBackend->injectMouse(*myNative, InputEventMouseMove, 205, 102);
    EXPECT_TRUE(EventLoop::processEvents(0.0));
    expectOneRunFromTheStart(renderPattern(20), 2);
}

TEST_F(IdleFramesTest, AShowTransitionRendersUntilItEndsThenStops)
{
    Application::lockGlobal();
    myWindow->getUIPlane()->showUI("popup", false, nullptr, nullptr, 0);
    Application::unlockGlobal();
    // 0.25 s is 15 ticks, one frame each. The element's tick reads the
    // transition, so the 15th tick ends it and marks activity before that
    // frame is drawn (with the end): the frame spends the mark's flag and
    // one extra draw follows.
    expectOneRunFromTheStart(renderPattern(60), 15 + 1);
    EXPECT_TRUE(myWindow->getUIPlane()->getIsLayerShown("popup"));
    EXPECT_EQ(ActivityManager::getInstance()->getNumRunningAnimations(), 0);
}

TEST_F(IdleFramesTest, AnApplicationForcesEveryFrameThroughTheActivityCallback)
{
    AlwaysActive callback;
    ActivityManager::getInstance()->myActivityCallback.store(&callback);
    EXPECT_EQ(renderedIn(60), 60);
    ActivityManager::getInstance()->myActivityCallback.store(nullptr);
    EXPECT_EQ(renderedIn(60), 0);
}
