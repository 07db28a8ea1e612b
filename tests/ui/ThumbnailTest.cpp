// Thumbnail jobs with a thread-based provider: queue order and the starting
// thread, reordering and cancelling, delivery to elements (drawn in pixels),
// receptors and windows that are gone, a picture drawn into the kept frame
// like any sprite, and a stress case of jobs finishing
// while elements, windows and providers go away under the global lock.

#include "ui/UITestSupport.h"

#include "support/TestImages.h"
#include "support/TestThumbnails.h"
#include "support/WindowFrames.h"

#include "App/Application.h"
#include "Rendering/OpenGLStateCleaner.h"
#include "Rendering/RetainedFrame.h"
#include "UI/UIPlane.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using VeltoTest::TestThumbnailProvider;
using VeltoUI::Window;

// A window of the host's image types.
class ImageWindow : public Window
{
public:
    using Window::Window;
    VeltoUI::IBaseImage* allocateImage() override { return new VeltoTest::TestImage(); }
    VeltoUI::AccelImage* allocateAccelImage() override { return new VeltoTest::TestAccelImage(); }
};

class ThumbnailTest : public VeltoTest::UITest
{
protected:
    ImageWindow* makeImageWindow()
    {
        ImageWindow* pWindow = makeWindow<ImageWindow>("thumbnails.xml");
        pWindow->onWindowSizeChanged(800, 600);
        plane()->showUI("pics", true, nullptr, nullptr, VeltoCore::PropertyNone);
        return pWindow;
    }
    static bool waitFor(const std::function<bool()>& fnDone)
    {
        for(int i = 0; i < 5000 && !fnDone(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fnDone();
    }
};

TEST_F(ThumbnailTest, JobsStartOneAfterAnotherOnTheFinishingThread)
{
    makeImageWindow();
    TestThumbnailProvider provider;
    provider.myRelease = false;
    VeltoCore::SVector2D svSize(8, 8);
    provider.queueThreadedThumbnail(1, svSize, element("pic"), "a", false);
    provider.queueThreadedThumbnail(2, svSize, element("pic"), "b", false);
    provider.queueThreadedThumbnail(3, svSize, element("pic"), nullptr, false);
    // The first started at once, on this thread.
    ASSERT_EQ(provider.startedJobs().size(), 1u);
    EXPECT_EQ(provider.startedJobs()[0].second, std::this_thread::get_id());
    EXPECT_EQ(provider.getNumPending(), 2);
    // To the front while one runs: before the waiting ones.
    provider.queueThreadedThumbnail(4, svSize, element("pic"), nullptr, true);
    // Running jobs are not in the queue.
    EXPECT_FALSE(provider.moveToFront(1, nullptr));
    EXPECT_FALSE(provider.getIsQueued(1, nullptr));
    EXPECT_TRUE(provider.getIsQueued(2, nullptr));
    EXPECT_TRUE(provider.getIsQueued(2, "b"));
    EXPECT_FALSE(provider.getIsQueued(2, "a"));
    EXPECT_FALSE(provider.getIsQueued(2, "bb"));
    EXPECT_TRUE(provider.moveToFront(3, nullptr));
    EXPECT_TRUE(provider.removeFromQueue(2, "b"));
    EXPECT_FALSE(provider.removeFromQueue(2, nullptr));
    provider.myRelease = true;
    ASSERT_TRUE(provider.waitUntilIdle());
    std::vector<std::pair<int, std::thread::id>> vecStarted = provider.startedJobs();
    ASSERT_EQ(vecStarted.size(), 3u);
    EXPECT_EQ(vecStarted[1].first, 3);
    EXPECT_EQ(vecStarted[2].first, 4);
    // The second started on a job thread, from the first one's cleanup.
    EXPECT_NE(vecStarted[1].second, std::this_thread::get_id());
    provider.joinAll();
}

TEST_F(ThumbnailTest, DeliveredThumbnailIsDrawnInTheElement)
{
    ImageWindow* pWindow = makeImageWindow();
    TestThumbnailProvider provider;
    provider.myColor = 0x00ff00ff;
    provider.queueThreadedThumbnail(7, VeltoCore::SVector2D(40, 20), element("pic"), nullptr, false);
    ASSERT_TRUE(provider.waitUntilIdle());
    EXPECT_TRUE(element("pic")->getHasPendingThumbnail());
    EXPECT_EQ(provider.renderedJobs(), std::vector<int>{ 7 });
    Platform::SImageRGBA frame = VeltoTest::renderWindowFrame(pWindow);
    EXPECT_FALSE(element("pic")->getHasPendingThumbnail());
    EXPECT_TRUE(element("pic")->getHasAccelImage());
    // 40 x 20 centred at (400, 300).
    EXPECT_TRUE(VeltoTest::pixelNear(frame, 381, 291, 0x00ff00ff));
    EXPECT_TRUE(VeltoTest::pixelNear(frame, 418, 308, 0x00ff00ff));
    EXPECT_TRUE(VeltoTest::pixelNear(frame, 378, 300, 0x00000000));
    EXPECT_TRUE(VeltoTest::pixelNear(frame, 400, 312, 0x00000000));
    EXPECT_TRUE(VeltoTest::pixelNear(frame, 200, 300, 0x00000000));
    provider.joinAll();
}

TEST_F(ThumbnailTest, NothingIsDeliveredToWhatIsGoneCancelledOrInvalid)
{
    ImageWindow* pWindow = makeImageWindow();
    TestThumbnailProvider provider;
    VeltoCore::SVector2D svSize(8, 8);

    // Cancelled while rendering: not delivered, cleaned up.
    provider.myRelease = false;
    provider.queueThreadedThumbnail(1, svSize, element("pic"), nullptr, false);
    provider.queueThreadedThumbnail(2, svSize, element("pic"), nullptr, false);
    ASSERT_TRUE(waitFor([&] { return provider.myRenderingCount.load() == 1; }));
    provider.cancelAllJobs();
    EXPECT_EQ(provider.getNumPending(), 0);
    ASSERT_TRUE(provider.waitUntilIdle());
    EXPECT_FALSE(element("pic")->getHasPendingThumbnail());

    // An invalid (empty) image is not delivered.
    provider.myRelease = true;
    provider.myColor = 0;
    provider.queueThreadedThumbnail(3, svSize, element("pic"), nullptr, false);
    ASSERT_TRUE(provider.waitUntilIdle());
    EXPECT_FALSE(element("pic")->getHasPendingThumbnail());

    // The receptor is deleted before the job ends: nothing is delivered and
    // the image is freed (the sanitizer checks).
    provider.myColor = 0xff0000ff;
    provider.myRelease = false;
    provider.queueThreadedThumbnail(4, svSize, element("side"), nullptr, false);
    ASSERT_TRUE(waitFor([&] { return provider.myRenderingCount.load() == 1; }));
    VeltoUI::Application::lockGlobal();
    plane()->deleteElement(element("side"));
    VeltoUI::Application::unlockGlobal();
    provider.myRelease = true;
    ASSERT_TRUE(provider.waitUntilIdle());
    EXPECT_EQ(provider.renderedJobs().back(), 4);
    EXPECT_EQ(plane()->getElementByIdInternal("side", true, true), nullptr);
    (void)pWindow;
    provider.joinAll();
}

TEST_F(ThumbnailTest, WindowWithoutImageTypesDropsThumbnails)
{
    makeWindow("thumbnails.xml");
    plane()->showUI("pics", true, nullptr, nullptr, VeltoCore::PropertyNone);
    TestThumbnailProvider provider;
    provider.queueThreadedThumbnail(1, VeltoCore::SVector2D(8, 8), element("pic"), nullptr, false);
    ASSERT_TRUE(provider.waitUntilIdle());
    EXPECT_FALSE(element("pic")->getHasPendingThumbnail());
    EXPECT_FALSE(element("pic")->getHasAccelImage());
    // A direct picture needs the window's accelerated image as well.
    VeltoTest::TestImage image(4, 4, 0xffffffff);
    element("pic")->setOrUpdateAccelImage(&image, false);
    EXPECT_FALSE(element("pic")->getHasAccelImage());
    provider.joinAll();
}

// Jobs finish while windows and their elements are deleted and providers
// are cancelled and deleted under the global lock (as a grid deleting its
// provider would). Run under ThreadSanitizer as well as AddressSanitizer.
TEST_F(ThumbnailTest, StressJobsAgainstDeletionsAndCancelsUnderTheGlobalLock)
{
    for(int iRound = 0; iRound < 6; iRound++)
    {
        makeImageWindow();
        auto* pProvider = new TestThumbnailProvider();
        for(int i = 0; i < 20; i++)
            pProvider->queueThreadedThumbnail(i, VeltoCore::SVector2D(4, 4), element(i % 2 ? "pic" : "side"), nullptr, i % 3 == 0);
        std::this_thread::sleep_for(std::chrono::microseconds(300 * iRound));
        VeltoUI::Application::lockGlobal();
        if(iRound % 2 == 0)
            myWindows.pop_back();
        // deleteSelf waits for running jobs while this thread holds the
        // global lock: jobs waiting for it give up their delivery.
        pProvider->deleteSelf();
        VeltoUI::Application::unlockGlobal();
    }
}

} // namespace

TEST_F(ThumbnailTest, AThumbnailArrivingFromTheWorkerIsDrawnIntoTheKeptFrame)
{
    ImageWindow* pWindow = makeImageWindow();
    // A frame as the host draws it (kept between frames, or in full), read back.
    auto frameOf = [pWindow](bool bPartial) { return VeltoTest::frameOfWindow(pWindow, bPartial); };
    auto countDifferences = VeltoTest::countDifferingPixels;
    for(int i = 0; i < 3; i++)
        frameOf(true);
    TestThumbnailProvider provider;
    provider.myColor = 0x00ff00ff;
    provider.queueThreadedThumbnail(7, VeltoCore::SVector2D(40, 20), element("pic"), nullptr, false);
    ASSERT_TRUE(provider.waitUntilIdle());
    // The frame it arrives in and those after it: drawn from the kept frame
    // where the picture is, and the same as a full redraw.
    for(int i = 0; i < 3; i++)
    {
        const Platform::SImageRGBA imgKept = frameOf(true);
        const VeltoUI::RetainedFrame::SFrameStats stats = pWindow->getRetainedFrame()->getLastStats();
        EXPECT_TRUE(stats.myWasPartial) << "frame " << i;
        EXPECT_LT(stats.myDamagedPixels, 800LL * 600 / 20) << "frame " << i;
        EXPECT_TRUE(VeltoTest::pixelNear(imgKept, 381, 291, 0x00ff00ff)) << "frame " << i;
        EXPECT_EQ(countDifferences(imgKept, frameOf(false)), 0) << "frame " << i;
    }
    EXPECT_TRUE(element("pic")->getHasAccelImage());
    provider.joinAll();
}
