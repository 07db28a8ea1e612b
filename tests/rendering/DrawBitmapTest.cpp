/*
 * Checks RenderUtils' bitmap calls against pixels read back from the frame. SetUp writes a plain
 * 64 × 32 white image and a 16 × 8 atlas of two 8 × 8 frames into a texture folder, then registers
 * both with a TextureManager on the test window. Each test draws through that manager and probes
 * single pixels with pixelIs.
 */
#include "RenderTestSupport.h"
#include "TextureFixture.h"

#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"

#include "App/PropertyRegistry.h"

#include <gtest/gtest.h>

using namespace VeltoTest;
using VeltoUI::RenderUtils;

class DrawBitmapTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        myFolder.writeImage("wide.png", 64, 32, 0xffffffff);
        // An atlas of two 8 x 8 frames: red, then blue.
        Platform::SImageRGBA imgAtlas;
        imgAtlas.myWidth = 16;
        imgAtlas.myHeight = 8;
        // Row-major RGBA bytes: columns 0 to 7 get (255, 0, 0, 255) and columns 8 to 15 get (0, 0,
        // 255, 255), which is 16 × 8 × 4 = 512 bytes in all.
        for(int y = 0; y < 8; y++)
            for(int x = 0; x < 16; x++)
                imgAtlas.myPixels.insert(imgAtlas.myPixels.end(),
                                         { static_cast<unsigned char>(x < 8 ? 255 : 0), 0,
                                           static_cast<unsigned char>(x < 8 ? 0 : 255), 255 });
        myFolder.writeImage("pair.png", imgAtlas);
        // Loaded without a resource item, and the first test draws this whole 64 × 32 image as its
        // frame.
        myTextures.initAnimation("wide", "wide", false, VeltoUI::BlendModeNormal, false, nullptr,
                                 myFolder.path().c_str());
        VeltoCore::TResourceItem<int, int> itemPair("texture");
        itemPair.setNumProp(VeltoUI::PropertyFrameWidth, 8);
        itemPair.setNumProp(VeltoUI::PropertyFrameHeight, 8);
        itemPair.setNumProp(VeltoUI::PropertyLastFrame, 2);
        // Nearest resampling keeps the doubled frame in the second test pure blue right up to its
        // edge column.
        itemPair.setBoolProp(VeltoUI::PropertyResampleNearest, true);
        myTextures.initAnimation("pair", "pair", false, VeltoUI::BlendModeNormal, false, &itemPair,
                                 myFolder.path().c_str());
    }

    TextureFolder myFolder;
    // Declared after myFolder, so it is destroyed before the folder that holds its images.
    VeltoUI::TextureManager myTextures{ &myWindow };
};

TEST_F(DrawBitmapTest, NonUniformScaleIsPlacedByItsLeftEdge)
{
    // A 64 x 32 frame at x = 10 with scale x 0.5 is centred at x = 26.
    RenderUtils::drawBitmapNonUniScale("wide", 10, 20, 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, true, &myTextures);
    Platform::SImageRGBA imgFrame = frame();
    // Columns 10 to 41 are the 64 × 0.5 = 32 pixels right of the left edge. Rows begin at 12 = 20
    // − 16 / 2, so y is the centre while x is not.
    EXPECT_TRUE(pixelIs(imgFrame, 10, 20, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 41, 20, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 9, 20, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 42, 20, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 20, 12, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 20, 11, 0));
}

TEST_F(DrawBitmapTest, FramesByProgressAndByNumber)
{
    RenderUtils::drawBitmap(&myTextures, "pair", 8, 8, 1.0f, 0.0f, 1.0f, 0.0f, true);
    // Scale 2 by 1 at progress 0.5 shows frame 1 at 16 pixels wide, centred on x = 24, so columns
    // 16 to 31 are blue.
    RenderUtils::drawBitmap(&myTextures, "pair", 24, 8, 1.0f, 0.0f, 2.0f, 1.0f, 0.5f, true, nullptr);
    RenderUtils::drawBitmapFromFrame(&myWindow, "pair", 8, 40, 1.0f, 0.0f, 1.0f, 1, true, &myTextures);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(pixelIs(imgFrame, 8, 8, 0xff0000ff)) << "progress 0: frame 0";
    EXPECT_TRUE(pixelIs(imgFrame, 17, 8, 0x0000ffff)) << "progress 0.5: frame 1, 16 wide";
    EXPECT_TRUE(pixelIs(imgFrame, 31, 8, 0x0000ffff));
    EXPECT_TRUE(pixelIs(imgFrame, 8, 40, 0x0000ffff)) << "frame number 1";

    // Given coordinates replace the frame's; nothing below the opacity floor
    // or without a manager.
    glClear(GL_COLOR_BUFFER_BIT);
    VeltoCore::SUVSet uvRed(0.0f, 0.0f, 0.5f, 1.0f);
    // The left-half coordinates replace the frame's own, so the red half shows at (8, 8).
    RenderUtils::drawBitmap(&myTextures, "pair", 8, 8, 1.0f, 0.0f, 1.0f, 1.0f, 0.9f, true, &uvRed);
    RenderUtils::drawBitmap(&myTextures, "pair", 40, 8, 0.0000005f, 0.0f, 1.0f, 0.0f, true);
    RenderUtils::drawBitmap(nullptr, "pair", 40, 40, 1.0f, 0.0f, 1.0f, 0.0f, true);
    Platform::SImageRGBA imgSecond = frame();
    EXPECT_TRUE(pixelIs(imgSecond, 8, 8, 0xff0000ff));
    EXPECT_TRUE(pixelIs(imgSecond, 40, 8, 0));
    EXPECT_TRUE(pixelIs(imgSecond, 40, 40, 0));
}
