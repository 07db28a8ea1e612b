// Accelerated images with the test host classes: tile sizes, the grid, in
// place updates, deferred drops, placement in pixels and sampling.

#include "rendering/RenderTestSupport.h"
#include "support/TestImages.h"

#include "Rendering/GraphicsUtils.h"
#include "VeltoCore/Logger.h"

#include <gtest/gtest.h>

namespace
{

using VeltoTest::TestAccelImage;
using VeltoTest::TestAccelImageChunk;
using VeltoTest::TestImage;
using VeltoUI::AccelImage;

// Restores the process-wide tile edge after a test that sets it.
class AccelImageTest : public VeltoTest::RenderTest
{
protected:
    // Every test draws into a 300 x 300 frame from RenderTest.
    AccelImageTest() : RenderTest(300, 300) {}
    void SetUp() override
    {
        RenderTest::SetUp();
        // The first tile query logs the driver's maximum: done here, quietly.
        if(AccelImage::theMaxChunkSize == 0)
        {
            // The capture swallows the one-time log line of the first query, so tests that count
            // log lines start with the maximum already known.
            VeltoCore::Logger::Capture quiet;
            int iWidth = 0;
            int iHeight = 0;
            AccelImage::getChunkSizesFor(1, 1, iWidth, iHeight);
        }
        // Saved after the warm-up, so TearDown restores the derived value even after a test sets
        // it to 4 or 4096.
        mySavedMaxChunk = AccelImage::theMaxChunkSize;
        // Unpainted pixels read back as 0, which the transparency checks rely on.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        AccelImage::theMaxChunkSize = mySavedMaxChunk;
        RenderTest::TearDown();
    }
    int mySavedMaxChunk = 0;
};

TEST_F(AccelImageTest, FirstTileSizeQueryLogsTheDriverMaximumOnceAndHalvesIt)
{
    // Zero forces the first-query path again. Two queries must then log exactly one line, and the
    // maximum becomes half the driver's limit: a limit of 16384 gives 8192.
    AccelImage::theMaxChunkSize = 0;
    VeltoCore::Logger::Capture capture;
    int iWidth = 0;
    int iHeight = 0;
    AccelImage::getChunkSizesFor(10, 10, iWidth, iHeight);
    AccelImage::getChunkSizesFor(10, 10, iWidth, iHeight);
    int iMax = VeltoUI::GraphicsUtils::getMaxTextureSize();
    ASSERT_GT(iMax, 0);
    EXPECT_EQ(AccelImage::theMaxChunkSize, iMax / 2);
    std::vector<std::string> vecLines = capture.lines();
    ASSERT_EQ(vecLines.size(), 1u);
    EXPECT_NE(vecLines[0].find("Max texture size: " + std::to_string(iMax)), std::string::npos) << vecLines[0];
}

TEST_F(AccelImageTest, TileSizesFollowThePowersOfTwoBelowTheMaximum)
{
    // Each tile edge is the smallest power of two not below the image edge, capped at 4096. So
    // 5000 gives 4096, 300 gives 512, 100 gives 128, and 1 gives 1.
    AccelImage::theMaxChunkSize = 4096;
    struct SCase
    {
        int myWidth, myHeight, myTileWidth, myTileHeight;
    } aCases[] = { { 5000, 300, 4096, 512 }, { 100, 100, 128, 128 }, { 4096, 1, 4096, 1 } };
    for(const SCase& rCase : aCases)
    {
        int iWidth = 0;
        int iHeight = 0;
        AccelImage::getChunkSizesFor(rCase.myWidth, rCase.myHeight, iWidth, iHeight);
        EXPECT_EQ(iWidth, rCase.myTileWidth) << rCase.myWidth << " x " << rCase.myHeight;
        EXPECT_EQ(iHeight, rCase.myTileHeight) << rCase.myWidth << " x " << rCase.myHeight;
    }
    TestImage image(5000, 300, 0xff0000ff);
    TestAccelImage accel;
    // false builds the tiles at once rather than deferring them to the next render.
    accel.updateFrom(&image, nullptr, false, 7);
    // 5000 needs ceil(5000 / 4096) = 2 columns, and 300 fits in one 512-high row.
    EXPECT_EQ(accel.getColumns(), 2);
    EXPECT_EQ(accel.getRows(), 1);
}

TEST_F(AccelImageTest, ImageIsCentredNotItsTileGrid)
{
    TestImage image(100, 100, 0x00ff00ff);
    TestAccelImage accel;
    accel.updateFrom(&image, nullptr, false, 7);
    ASSERT_EQ(accel.getColumns() * accel.getRows(), 1);
    EXPECT_EQ(accel.getChunkWidth(), 128);
    // The 100 image pixels are centred on 200, covering 150 to 249. The 128-pixel tile starts at
    // the image's corner, so only its padding lies beyond 249.
    accel.render(&myWindow, 200.0f, 200.0f, 1.0f, 1.0f, 1.0f);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_EQ(imgFrame.getPixel(150, 150), 0x00ff00ffu);
    EXPECT_EQ(imgFrame.getPixel(249, 249), 0x00ff00ffu);
    EXPECT_EQ(imgFrame.getPixel(149, 150), 0u);
    // The tile reaches to 278, its padding is transparent.
    EXPECT_EQ(imgFrame.getPixel(250, 200), 0u);
    VeltoCore::TRect2D<float> rectBox;
    // The box uses the image size, not the tile size: x = 200 - 100 / 2 = 150, width 100.
    accel.getBBox(200.0f, 200.0f, 1.0f, 1.0f, rectBox);
    EXPECT_EQ(rectBox.x, 150.0f);
    EXPECT_EQ(rectBox.width, 100.0f);
}

TEST_F(AccelImageTest, MultiTileGridPlacesEveryTileAndSamplesEveryPixel)
{
    // A maximum of 4 gives 4 x 4 tiles: 10 columns of pixels need 3 tiles (4, 4, 2) and 6 rows
    // need 2. Red holds x * 20 + 10 and green holds y * 40 + 10, so a misplaced tile shows as a
    // wrong colour.
    AccelImage::theMaxChunkSize = 4;
    TestImage image(10, 6);
    for(int y = 0; y < 6; y++)
        for(int x = 0; x < 10; x++)
            image.setPixel(x, y, (static_cast<uint32_t>(x * 20 + 10) << 24) | (static_cast<uint32_t>(y * 40 + 10) << 16) | 0x80ffu);
    TestAccelImage accel;
    accel.updateFrom(&image, nullptr, false, 7);
    EXPECT_EQ(accel.getColumns(), 3);
    EXPECT_EQ(accel.getRows(), 2);
    // Nearest sampling stops pixels at tile edges from blending with their neighbours, so every
    // block shows exactly one image pixel.
    accel.setSamplingMode(VeltoUI::TextureSamplingNearest);
    // Scale 10: each image pixel covers 10 x 10 screen pixels from (100, 100).
    accel.render(&myWindow, 150.0f, 130.0f, 10.0f, 10.0f, 1.0f);
    Platform::SImageRGBA imgFrame = frame();
    for(int y = 0; y < 6; y++)
    {
        for(int x = 0; x < 10; x++)
        {
            uint32_t iWant = (static_cast<uint32_t>(x * 20 + 10) << 24) | (static_cast<uint32_t>(y * 40 + 10) << 16) | 0x80ffu;
            // The scaled 100 x 60 image is centred on (150, 130) and so starts at (100, 100). 100
            // + x * 10 + 5 is the middle of pixel x's block; for example, x = 9 gives 195.
            EXPECT_EQ(imgFrame.getPixel(100 + x * 10 + 5, 100 + y * 10 + 5), iWant) << x << ", " << y;
            VeltoCore::TColor<float, 1> colRead;
            // Reads in image coordinates, with channels scaled to 0..1.
            accel.getColorAt(x, y, colRead);
            EXPECT_FLOAT_EQ(colRead.r, (x * 20 + 10) / 255.0f);
            EXPECT_FLOAT_EQ(colRead.g, (y * 40 + 10) / 255.0f);
        }
    }
    // Outside the image and in the last tiles' padding: nothing.
    EXPECT_EQ(imgFrame.getPixel(205, 105), 0u);
    VeltoCore::TColor<float, 1> colPadding;
    // x = 10 lies inside the third column's tile, which covers 8 to 11, but outside the image.
    // Both it and x = -1 read with alpha 0.
    accel.getColorAt(10, 0, colPadding);
    EXPECT_EQ(colPadding.a, 0.0f);
    accel.getColorAt(-1, 0, colPadding);
    EXPECT_EQ(colPadding.a, 0.0f);
}

TEST_F(AccelImageTest, SameSizeRefillsInPlaceOtherSizeRebuilds)
{
    TestImage image(20, 20, 0xff0000ff);
    TestAccelImage accel;
    accel.updateFrom(&image, nullptr, false, 7);
    accel.setSamplingMode(VeltoUI::TextureSamplingNearest);
    EXPECT_EQ(accel.getSamplingMode(), VeltoUI::TextureSamplingNearest);
    // The chunk pointer and texture id are kept to prove that a same-size update reuses both.
    VeltoUI::AccelImageChunk* pChunk = accel.getChunk(0, 0);
    unsigned int iTexture = pChunk->getTexture();
    int iCreated = TestAccelImageChunk::theTexturesCreated;

    TestImage blue(20, 20, 0x0000ffff);
    accel.updateFrom(&blue, nullptr, false, 7);
    EXPECT_EQ(accel.getChunk(0, 0), pChunk);
    EXPECT_EQ(pChunk->getTexture(), iTexture);
    EXPECT_EQ(TestAccelImageChunk::theTexturesCreated, iCreated);
    // The refill resets the applied mode to SamplingNotApplied.
    EXPECT_EQ(accel.getSamplingMode(), AccelImage::SamplingNotApplied);
    accel.render(&myWindow, 50.0f, 50.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(frame().getPixel(50, 50), 0x0000ffffu);

    TestImage larger(40, 20, 0x00ff00ff);
    // A width of 40 needs a 64-wide tile instead of 32, so the grid is rebuilt with exactly one
    // new texture.
    accel.updateFrom(&larger, nullptr, false, 7);
    EXPECT_EQ(accel.getImageWidth(), 40);
    EXPECT_EQ(accel.getChunkWidth(), 64);
    EXPECT_EQ(TestAccelImageChunk::theTexturesCreated, iCreated + 1);
}

TEST_F(AccelImageTest, DeferredWorkWaitsForTheRenderThread)
{
    TestImage image(16, 16, 0xffffffff);
    TestAccelImage accel;
    // true defers the upload: the chunk exists, but its texture stays 0 until render does the
    // work.
    accel.updateFrom(&image, nullptr, true, 7);
    EXPECT_EQ(accel.getChunk(0, 0)->getTexture(), 0u);
    EXPECT_TRUE(accel.getIsDeferred());
    accel.render(&myWindow, 20.0f, 20.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NE(accel.getChunk(0, 0)->getTexture(), 0u);
    EXPECT_EQ(frame().getPixel(20, 20), 0xffffffffu);

    // A deferred drop keeps everything until the next render, which draws
    // nothing.
    glClear(GL_COLOR_BUFFER_BIT);
    // A null deferred update only marks the drop. The grid stays until render performs it.
    accel.updateFrom(nullptr, nullptr, true, 7);
    EXPECT_EQ(accel.getRows(), 1);
    EXPECT_TRUE(accel.getIsDropPending());
    accel.render(&myWindow, 20.0f, 20.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(accel.getRows(), 0);
    EXPECT_EQ(accel.getChunk(0, 0), nullptr);
    EXPECT_EQ(frame().getPixel(20, 20), 0u);

    // A deferred rebuild keeps the old tiles until the render thread deletes them.
    accel.updateFrom(&image, nullptr, false, 7);
    TestImage larger(40, 16, 0xffffffff);
    accel.updateFrom(&larger, nullptr, true, 7);
    EXPECT_EQ(accel.getNumWaitingChunks(), 1);
    // Finishes the pending work, which deletes the set-aside chunk.
    accel.ensureFinished();
    EXPECT_EQ(accel.getNumWaitingChunks(), 0);
}

TEST_F(AccelImageTest, ReadsPixelsOfATwoPixelImage)
{
    // Pixel 0 stays 0, transparent black. Pixel 1 is opaque red, which getColorAt returns as (1,
    // 0, 0, 1), and x = 2 is past the edge and reads all zero.
    TestImage image(2, 1, 0);
    image.setPixel(1, 0, 0xff0000ff);
    TestAccelImage accel;
    accel.updateFrom(&image, nullptr, false, 7);
    VeltoCore::TColor<float, 1> colRead;
    accel.getColorAt(1, 0, colRead);
    EXPECT_TRUE((colRead == VeltoCore::TColor<float, 1>(1.0f, 0.0f, 0.0f, 1.0f)));
    accel.getColorAt(2, 0, colRead);
    EXPECT_TRUE((colRead == VeltoCore::TColor<float, 1>(0.0f, 0.0f, 0.0f, 0.0f)));
}

} // namespace
