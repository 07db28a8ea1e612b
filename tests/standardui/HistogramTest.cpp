// The histogram: binning and smoothing, tent kernels, values without a bin,
// channel visibility and its toggle buttons, geometry reuse, the fading
// fill, and series added and cleared from another thread while frames draw.

#include "StandardUITestSupport.h"

#include <atomic>
#include <thread>

#include "StandardUI/UICheckboxElement.h"
#include "StandardUI/UIHistogram.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
class HistogramTest : public ControlTest
{
protected:
    // gtest skips the test body when SetUp ends with a fatal failure, so a missing "hist" element
    // stops each test here instead of letting it use a null histogram.
    void SetUp() override
    {
        ControlTest::SetUp();
        myWindow = openLayer("curves.xml", "hist");
        myHistogram = dynamic_cast<UIHistogram*>(element("hist"));
        ASSERT_NE(myHistogram, nullptr);
    }
    // Reads the pushed state of a channel toggle button by its id, so the tests can check that the
    // buttons follow the histogram's channel mask.
    bool pushed(const char* pcsId) { return dynamic_cast<UIButtonElement*>(element(pcsId))->getIsPushed(); }

    Window* myWindow = nullptr;
    UIHistogram* myHistogram = nullptr;
};

// Every value 0 .. 255 once with the count.
std::vector<SRawHistogramDataEntry> flatEntries(int iCount)
{
    // Builds 256 entries, value i with count iCount; the bound is inclusive so value 255 is
    // present, which the last-bin checks rely on.
    std::vector<SRawHistogramDataEntry> vecEntries;
    for(int i = 0; i <= 255; i++)
        vecEntries.push_back({i, iCount});
    return vecEntries;
}
} // namespace

// Each case asks for half the plot width and checks the bucket size and bin count; for example, 50
// gives buckets of 6 and 43 bins, because 42 full buckets end at 251 and 255 needs one more bin.
TEST_F(HistogramTest, BinsFollowThePlotWidthAndEveryValueHasABin)
{
    struct SCase
    {
        int myRequested;  // half the plot width
        float myBucket;
        int myBins;
    };
    const SCase aCases[] = {
        {150, 2.0f, 128},  // 300 px
        {300, 1.0f, 256},  // 600 px: capped at one bin per value
        {255, 1.0f, 256},  // 510 px: 255 keeps its bin
        {50, 6.0f, 43},    // 100 px
        {0, 1.0f, 256},    // nothing asked: one per value
    };
    for(const SCase& rCase : aCases)
    {
        std::vector<int> vecCounts;
        // 100 samples of every value.
        float fBucket = myHistogram->compressHistogramPixelCounts(flatEntries(100), rCase.myRequested, vecCounts);
        // Exact float comparison holds because every expected bucket size is a whole number.
        EXPECT_EQ(fBucket, rCase.myBucket) << rCase.myRequested;
        EXPECT_EQ(static_cast<int>(vecCounts.size()), rCase.myBins) << rCase.myRequested;
        // A positive last bin shows that the top value was not dropped when the bin count was
        // rounded up.
        EXPECT_GT(vecCounts.back(), 0) << "the last bin holds 255 (" << rCase.myRequested << ")";
    }
}

TEST_F(HistogramTest, NeighbouringValuesShareABinAndTheTentSmoothsIt)
{
    // d = 2: 10 and 11 land in bin 5 (12); the tent (0.25, 0.5, 0.25)
    // spreads it over bins 4 .. 6.
    std::vector<int> vecCounts;
    // With buckets of 2, 10/2 and 11/2 both fall in bin 5 (5+7=12); the 0.25, 0.5, 0.25 tent turns
    // that into 3, 6, 3 over bins 4 to 6.
    ASSERT_EQ(myHistogram->compressHistogramPixelCounts({{10, 5}, {11, 7}}, 150, vecCounts), 2.0f);
    ASSERT_EQ(vecCounts.size(), 128u);
    EXPECT_EQ(vecCounts[4], 3);
    EXPECT_EQ(vecCounts[5], 6);
    EXPECT_EQ(vecCounts[6], 3);
    EXPECT_EQ(vecCounts[3], 0);
    EXPECT_EQ(vecCounts[7], 0);

    // 43 bins ask for a kernel of 1, generated as 3: it smooths all the same.
    ASSERT_EQ(myHistogram->compressHistogramPixelCounts({{60, 40}}, 50, vecCounts), 6.0f);
    EXPECT_EQ(vecCounts[9], 10);
    EXPECT_EQ(vecCounts[10], 20);
    EXPECT_EQ(vecCounts[11], 10);

    // 256 bins: a kernel of 7 ((1 2 3 4 3 2 1) / 16), centred.
    ASSERT_EQ(myHistogram->compressHistogramPixelCounts({{100, 160}}, 300, vecCounts), 1.0f);
    const int aExpected[] = {10, 20, 30, 40, 30, 20, 10};
    for(int i = 0; i < 7; i++)
        EXPECT_EQ(vecCounts[97 + i], aExpected[i]) << "bin " << 97 + i;
    EXPECT_EQ(vecCounts[96], 0);
    EXPECT_EQ(vecCounts[104], 0);
}

TEST_F(HistogramTest, TentKernels)
{
    struct SCase
    {
        int myAsked;
        std::vector<float> myValues;
    };
    // The asked size is raised to an odd size of at least 3: 0 and 3 give 3 taps, while 4 and 5
    // give 5. The weights rise linearly to the centre and sum to 1, for example 1+2+3+2+1 over 9.
    const SCase aCases[] = {
        {0, {0.25f, 0.5f, 0.25f}},
        {3, {0.25f, 0.5f, 0.25f}},
        {4, {1 / 9.0f, 2 / 9.0f, 3 / 9.0f, 2 / 9.0f, 1 / 9.0f}},
        {5, {1 / 9.0f, 2 / 9.0f, 3 / 9.0f, 2 / 9.0f, 1 / 9.0f}},
    };
    for(const SCase& rCase : aCases)
    {
        VeltoCore::TLossyDynamicArray<float> kernel;
        int iSize = UIHistogram::generateLineTentKernel(rCase.myAsked, kernel);
        ASSERT_EQ(iSize, static_cast<int>(rCase.myValues.size())) << rCase.myAsked;
        for(int i = 0; i < iSize; i++)
            EXPECT_NEAR(kernel[i], rCase.myValues[static_cast<size_t>(i)], 1e-6f) << rCase.myAsked << " at " << i;
    }
}

TEST_F(HistogramTest, ValuesOutsideTheRangeAreSkippedWithALogLine)
{
    // The capture must exist before the call so that it holds the log line addDataSeries writes.
    VeltoCore::Logger::Capture capture;
    myHistogram->addDataSeries({{10, 4}, {300, 9}, {-1, 2}, {20, 4}}, nullptr, ChannelRed);
    // Two entries are out of range, yet exactly one line is expected; that line names the element
    // id and the value 300.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("hist")) << capture.lines()[0];
    EXPECT_TRUE(capture.contains("300")) << capture.lines()[0];
    // Binning skips them as well.
    std::vector<int> vecCounts;
    // Binning input that has only out-of-range values must leave every bin at zero rather than
    // indexing outside the bins.
    myHistogram->compressHistogramPixelCounts({{300, 9}, {-5, 3}}, 150, vecCounts);
    for(int iCount : vecCounts)
        ASSERT_EQ(iCount, 0);
    // A frame drawn after the skipped entries must still render.
    renderWindowFrame(myWindow);
}

TEST_F(HistogramTest, ChannelsShowHideAndFollowTheirToggleButtons)
{
    const VeltoCore::TColor<float, 1> colRed(1, 0, 0, 1);
    const VeltoCore::TColor<float, 1> colGreen(0, 1, 0, 1);
    const VeltoCore::TColor<float, 1> colBlue(0, 0, 1, 1);
    myHistogram->addDataSeries(flatEntries(3), &colRed, ChannelRed);
    myHistogram->addDataSeries(flatEntries(3), &colGreen, ChannelGreen);
    myHistogram->addDataSeries(flatEntries(3), &colBlue, ChannelBlue);
    myHistogram->addDataSeries(flatEntries(3), nullptr, ChannelIntensity);

    // Channels are a bit mask; the toggle buttons follow it. Alpha stays hidden below because no
    // series was added for it.
    myHistogram->setShowChannels(ChannelRed | ChannelBlue);
    EXPECT_TRUE(myHistogram->getIsChannelShown(ChannelRed));
    EXPECT_FALSE(myHistogram->getIsChannelShown(ChannelGreen));
    EXPECT_TRUE(myHistogram->getIsChannelShown(ChannelBlue));
    EXPECT_FALSE(myHistogram->getIsChannelShown(ChannelIntensity));
    EXPECT_FALSE(myHistogram->getIsChannelShown(ChannelAlpha)) << "no series of the channel";
    EXPECT_TRUE(pushed("defHistR"));
    EXPECT_FALSE(pushed("defHistG"));
    EXPECT_TRUE(pushed("defHistB"));
    EXPECT_FALSE(pushed("defHistRGB"));

    // A click on the green toggle shows green; a second hides it again.
    VeltoCore::TRect2D<float> rcGreen;
    element("defHistG")->getGlobalRectangle(rcGreen);
    // Clicks the centre of the button's global rectangle so that the hit lands on the button.
    click(myWindow, rcGreen.x + rcGreen.width * 0.5f, rcGreen.y + rcGreen.height * 0.5f);
    EXPECT_TRUE(pushed("defHistG"));
    EXPECT_TRUE(myHistogram->getIsChannelShown(ChannelGreen));
    click(myWindow, rcGreen.x + rcGreen.width * 0.5f, rcGreen.y + rcGreen.height * 0.5f);
    EXPECT_FALSE(myHistogram->getIsChannelShown(ChannelGreen));

    // The buttons' states win when synchronised.
    dynamic_cast<UIButtonElement*>(element("defHistRGB"))->setIsPushed(true, true);
    dynamic_cast<UIButtonElement*>(element("defHistR"))->setIsPushed(false, true);
    // Syncing copies the button states into the histogram: RGB pushed shows Intensity, and R
    // released hides Red.
    myHistogram->syncChannelVisibilityWithUIValues();
    EXPECT_TRUE(myHistogram->getIsChannelShown(ChannelIntensity));
    EXPECT_FALSE(myHistogram->getIsChannelShown(ChannelRed));

    // A toggle whose source is no button is handled and changes nothing.
    std::string strAction("toggleHistogramChannel");
    // A known action name counts as handled even when its source is not a button, and the channels
    // stay unchanged.
    EXPECT_TRUE(myHistogram->handleAction(strAction, myHistogram, nullptr));
    EXPECT_TRUE(myHistogram->getIsChannelShown(ChannelIntensity));
    std::string strOther("somethingElse");
    // An unknown action returns false.
    EXPECT_FALSE(myHistogram->handleAction(strOther, myHistogram, nullptr));
}

TEST_F(HistogramTest, GeometryIsKeptForItsRectangleAndRebuiltForAnother)
{
    SHistSDataSeries series;
    series.myEntries = flatEntries(5);
    series.myColor = VeltoCore::TColor<float, 1>(1, 0, 0, 1);
    // These widths give the same bin counts as the binning cases: 306 gives 128 bins and 605 gives
    // 256 bins.
    const VeltoCore::TRect2D<float> rcFirst(0, 0, 306, 226);
    int iCount = 0;
    SVertexInfo* pFirst = series.getGeometry(myHistogram, rcFirst, iCount);
    ASSERT_NE(pFirst, nullptr);
    // Three vertices per triangle, two triangles per gap, and 127 gaps between 128 bins give 762
    // vertices.
    EXPECT_EQ(iCount, 6 * 127) << "two triangles between each pair of 128 bins";
    EXPECT_EQ(series.myOutline.getNumPoints(), 127);
    // Returning the same pointer shows that the cached geometry was not rebuilt.
    EXPECT_EQ(series.getGeometry(myHistogram, rcFirst, iCount), pFirst) << "the same rectangle reuses it";

    const VeltoCore::TRect2D<float> rcWide(0, 0, 605, 226);
    series.getGeometry(myHistogram, rcWide, iCount);
    // The stored rectangle is the cache key; a different rectangle replaces both it and the
    // geometry.
    EXPECT_EQ(series.myGeometryRect, rcWide);
    EXPECT_EQ(iCount, 6 * 255) << "rebuilt with 256 bins";
    // The last bin sits on the right edge of the plot, never past it.
    float fRight = 0;
    for(int i = 0; i < iCount; i++)
        fRight = std::max(fRight, series.myGeometry[static_cast<size_t>(i)].x);
    // The largest x is the plot's left offset of 5 plus its 600 px width.
    EXPECT_FLOAT_EQ(fRight, 5.0f + 600.0f);

    SHistSDataSeries empty;
    // A series with no entries gives no geometry and a count of zero.
    EXPECT_EQ(empty.getGeometry(myHistogram, rcFirst, iCount), nullptr);
    EXPECT_EQ(iCount, 0);
}

TEST_F(HistogramTest, TheFillFadesFromTheBaseLineToTheSeriesColour)
{
    const VeltoCore::TColor<float, 1> colRed(1, 0, 0, 1);
    myHistogram->addDataSeries(flatEntries(7), &colRed, ChannelRed);
    Platform::SImageRGBA frame = renderWindowFrame(myWindow);
    // Flat counts fill the plot to its top (y 207) from the base line (408);
    // the middle column avoids the smoothed ends.
    auto red = [&](int iY) { return static_cast<int>(frame.getPixel(400, iY) >> 24); };
    EXPECT_GT(red(215), 200);
    EXPECT_LT(red(400), 40);
    // Red grows from the base line upward: 230 is brighter than 300, and 300 is brighter than 380.
    EXPECT_GT(red(300), red(380));
    EXPECT_GT(red(230), red(300));
    // Shifting out the low byte checks that the other three bytes are zero above the plot.
    EXPECT_EQ(frame.getPixel(400, 190) >> 8, 0u) << "nothing above the plot";
}

TEST_F(HistogramTest, SeriesChangeOnAnotherThreadWhileFramesDraw)
{
    auto* pSecond = dynamic_cast<UIHistogram*>(element("hist2"));
    ASSERT_NE(pSecond, nullptr);
    // The flag is atomic so that the host thread sees the stop written by the main thread.
    std::atomic<bool> bStop(false);
    std::thread host([&] {
        const VeltoCore::TColor<float, 1> colBlue(0, 0, 1, 1);
        int iRound = 0;
        while(!bStop.load())
        {
            for(UIHistogram* pHistogram : {myHistogram, pSecond})
            {
                pHistogram->addDataSeries(flatEntries(iRound % 9 + 1), &colBlue, ChannelBlue);
                pHistogram->setShowForSingleChannel(ChannelBlue, iRound % 2 == 0);
                // Every third round clears both histograms, so series are added and cleared while
                // frames render.
                if(iRound % 3 == 2)
                    pHistogram->clearDataSeries();
            }
            iRound++;
        }
    });
    for(int iFrame = 0; iFrame < 30; iFrame++)
    {
        renderWindowFrame(myWindow);
        // Geometry is recomputed on the main thread while the host thread keeps changing the
        // series.
        myHistogram->recomputeDataSeriesGeometry();
    }
    bStop = true;
    host.join();
    // The join ends all changes before the count is read; the bound holds whichever round the host
    // stopped in.
    EXPECT_LE(myHistogram->getNumDataSeries(), 3);
}
