// The drawing cache: what each operation queues, the fixed flush order in
// pixels, render stages, the depth-sorted pass, nine-slices and tiles, the
// 8-tick unload timer, and that a flush empties every queue.

#include "App/Application.h"
#include "Basic/SVertexInfo.h"
#include "Rendering/CachedDeepSequence.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/TResourceCollection.h"

#include "rendering/TextureFixture.h"
#include "text/TextTestSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using VeltoCore::SVector2D;
using VeltoUI::DrawingCache;
using Color = VeltoCore::TColor<float, 1>;

class DrawingCacheTest : public VeltoTest::RenderTest
{
protected:
    DrawingCacheTest() : RenderTest(64, 48) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        setClock(2);
        myFolder.writeImage("red.png", 16, 16, 0xff0000ff);
        myFolder.writeImage("green.png", 16, 16, 0x00ff00ff);
        myFolder.writeImage("blue.png", 16, 16, 0x0000ffff);
        myFolder.writeImage("frame.png", 32, 32, 0xffffffff);
        myFolder.writeImage("idle.png", 8, 8, 0xffffffff);
        // Three 16 x 16 frames: red, green, blue.
        Platform::SImageRGBA imgStrip;
        imgStrip.myWidth = 48;
        imgStrip.myHeight = 16;
        imgStrip.myPixels.resize(48 * 16 * 4);
        for(int y = 0; y < 16; y++)
            for(int x = 0; x < 48; x++)
            {
                unsigned char* pPixel = &imgStrip.myPixels[static_cast<size_t>((y * 48 + x) * 4)];
                pPixel[x / 16] = 255;
                pPixel[3] = 255;
            }
        myFolder.writeImage("strip.png", imgStrip);
        ASSERT_TRUE(myDefinitions.loadFromString(
            "<resources>"
            "<anim id=\"red\" PropertyFile=\"red\" PropertyBlendingMode=\"bmNormal\" PropertyZIndex=\"3\"/>"
            "<anim id=\"green\" PropertyFile=\"green\" PropertyBlendingMode=\"bmNormal\" PropertyZIndex=\"1\"/>"
            "<anim id=\"blue\" PropertyFile=\"blue\" PropertyBlendingMode=\"bmNormal\" PropertyZIndex=\"1\"/>"
            "<anim id=\"frame\" PropertyFile=\"frame\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"32\""
            " PropertyRealContentHeight=\"32\" PropertyCornerWidth=\"8\" PropertyCornerHeight=\"8\"/>"
            "<anim id=\"plain\" PropertyFile=\"frame\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"idle\" PropertyFile=\"idle\" PropertyBlendingMode=\"bmNormal\" PropertyIsUnloadable=\"true\"/>"
            "<anim id=\"btn\" PropertyFile=\"strip\" PropertyBlendingMode=\"bmNormal\" PropertyFrameWidth=\"16\""
            " PropertyFrameHeight=\"16\" PropertyFirstFrame=\"1\" PropertyLastFrame=\"3\"/>"
            "</resources>"));
        myTextures = std::make_unique<VeltoUI::TextureManager>(&myText.myWindow);
        myTextures->initFromCollection(&myDefinitions, myFolder.path().c_str(), nullptr);
        myCache = std::make_unique<DrawingCache>(&myText.myWindow, myTextures.get(), &myText.myFonts, &myText.myPool);
        myCache->setWindowSize(static_cast<float>(myWidth), static_cast<float>(myHeight));
        VeltoTest::setupWindowView(myText.myWindow, myWidth, myHeight);
    }

    void TearDown() override
    {
        myCache.reset();
        myTextures.reset();
        setClock(2);
    }

    static void setClock(long long iTick)
    {
        VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iTick);
    }

    uint32_t pixel(int iX, int iY)
    {
        Platform::SImageRGBA imgFrame = frame();
        return imgFrame.getPixel(iX, iY);
    }

    VeltoTest::TextureFolder myFolder;
    VeltoCore::TResourceCollection<int, int> myDefinitions;
    VeltoTest::STextStack myText;
    std::unique_ptr<VeltoUI::TextureManager> myTextures;
    std::unique_ptr<DrawingCache> myCache;
};

TEST_F(DrawingCacheTest, FlushDrawsAndEmptiesEveryQueue)
{
    VeltoCore::SGradient gradient;
    gradient.setColorStop(0.0f, 1.0f, 0.0f, 0.0f);
    myCache->addSprite("red", 10.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("red", 12.0f, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addDeepSprite("blue", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 5.0f, false);
    EXPECT_TRUE(myCache->addRectangle(1.0f, 1.0f, 5.0f, 5.0f, Color(1, 1, 1, 1), 0.0f));
    myCache->addGradientRectangle(VeltoCore::TRect2D<float>(0, 0, 8, 8), gradient);
    myCache->addLine(0.0f, 0.0f, 9.0f, 9.0f, Color(1, 1, 1, 1), 1.0f);
    myCache->addCachedLetter(0, SVector2D(1, 1), SVector2D(2, 2), Color(1, 1, 1, 1));
    VeltoUI::SVertexInfo aTriangle[3];
    aTriangle[1].x = 5.0f;
    aTriangle[2].y = 5.0f;
    myCache->addCustomObject2D(aTriangle, 3);
    myCache->addCustomObject2D(aTriangle, 0);
    myCache->addText("Hello there", "ftMain", 12, 30.0f, 30.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignCenter,
                     VeltoUI::VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                     VeltoUI::BlendModeNormal, false);
    EXPECT_EQ(myCache->getQueuedSequenceCount(), 1) << "a batch is listed once per flush";
    EXPECT_EQ(myCache->getQueuedDeepSpriteCount(), 1);
    EXPECT_EQ(myCache->getQueuedRectangleCount(), 1);
    EXPECT_EQ(myCache->getQueuedGradientCount(), 1);
    EXPECT_EQ(myCache->getQueuedLineCount(), 1);
    EXPECT_EQ(myCache->getQueuedLetterCount(), 1);
    EXPECT_EQ(myCache->getQueuedCustomObjectCount(), 1);
    EXPECT_EQ(myCache->getQueuedTextCount(), 1);
    const int64_t iFreeObjects = myText.myPool.getFreeCount();

    myCache->setFlushCount(0);
    myCache->flush();
    EXPECT_TRUE(myCache->isEmpty());
    EXPECT_EQ(myCache->getQueuedLetterCount(), 0) << "the glyphs of the text were drawn by the second pass";
    EXPECT_EQ(myCache->getFlushCount(), 2) << "a text drawn from glyphs runs the flush again";
    EXPECT_EQ(myText.myPool.getFreeCount(), iFreeObjects + 1) << "the text object went back to its pool";

    // Nothing queued: it still counts and sets blend mode 0.
    myText.myWindow.setBlendMode(VeltoUI::BlendModeAdditive);
    myCache->flush();
    EXPECT_EQ(myCache->getFlushCount(), 3);
    EXPECT_EQ(myText.myWindow.getBlendMode(), VeltoUI::BlendModeNormal);
}

TEST_F(DrawingCacheTest, TextQueueWaitsWhileTextDrawingIsDisabled)
{
    myCache->addText("Waiting text", "ftMain", 12, 30.0f, 30.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignCenter,
                     VeltoUI::VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                     VeltoUI::BlendModeNormal, false);
    myCache->setTextDrawingEnabled(false);
    myCache->flush();
    EXPECT_EQ(myCache->getQueuedTextCount(), 1);
    EXPECT_EQ(pixel(30, 30) & 0xff, 0u);
    myCache->setTextDrawingEnabled(true);
    myCache->flush();
    EXPECT_EQ(myCache->getQueuedTextCount(), 0);
    Platform::SImageRGBA imgFrame = frame();
    int iCovered = 0;
    for(int y = 20; y < 40; y++)
        for(int x = 0; x < myWidth; x++)
            iCovered += (imgFrame.getPixel(x, y) & 0xff) != 0;
    EXPECT_GT(iCovered, 20);
}

TEST_F(DrawingCacheTest, StagesAndFirstSpritesOrderTheBatches)
{
    // Red is stage 3, green and blue stage 1: red on top whatever the order
    // of the calls; within a stage, the batch whose first sprite came first
    // is drawn first.
    myCache->addSprite("red", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("blue", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("green", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("blue", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("green", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->flush();
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 20, 0xff0000ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 20, 0x00ff00ff));

    // A frame suffix draws that frame; the caller's name is left alone.
    char acName[] = "btn:3";
    myCache->addSprite(acName, 10.0f, 40.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.5f, true, nullptr, false, nullptr);
    EXPECT_STREQ(acName, "btn:3");
    // Below the smallest opacity nothing is queued.
    myCache->addSprite("red", 30.0f, 40.0f, 0.0000005f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_EQ(myCache->getQueuedSequenceCount(), 1);
    myCache->flush();
    imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 10, 40, 0x0000ffff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 30, 40, 0x00000000));
    // Names the trie cannot hold are refused, not indexed.
    EXPECT_EQ(myCache->getCachedSequence("bad name", nullptr), nullptr);
    int iFrame = -1;
    EXPECT_EQ(myCache->getCachedSequence("btn:2", &iFrame), myCache->getCachedSequence("btn", nullptr));
    EXPECT_EQ(iFrame, 1);
}

TEST_F(DrawingCacheTest, FixedFlushOrderInPixels)
{
    // The kinds in flush order; each pair is queued later kind first, and
    // the later kind must end on top at the probe pixel (20, 20).
    VeltoTest::FreetypeReference reference;
    VeltoTest::FreetypeReference::SGlyph glyph = reference.glyph('I', 40);
    int iFullI = -1;
    int iFullJ = -1;
    for(int j = 0; j < glyph.myRows && iFullI < 0; j++)
        for(int i = 0; i < glyph.myWidth; i++)
            if(glyph.at(i, j) == 255 && j > 2)
            {
                iFullI = i;
                iFullJ = j;
                break;
            }
    ASSERT_GE(iFullI, 0);
    const int iAscent = static_cast<int>(reference.lineHeightRatio() * 40 - 40 * reference.descentRatio());
    const float fTextX = static_cast<float>(20 - glyph.myLeft - iFullI);
    const float fTextY = static_cast<float>(20 - (iAscent - glyph.myTop + iFullJ));

    const unsigned char aWhite[16 * 4] = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    const unsigned int iWhite = VeltoUI::GraphicsUtils::createTextureFrom(4, 4, aWhite, true);
    VeltoCore::SGradient gradient;
    gradient.setColorStop(0.0f, 1.0f, 0.0f, 1.0f);
    gradient.setColorStop(1.0f, 1.0f, 0.0f, 1.0f);
    VeltoUI::SVertexInfo aSquare[6];
    const float aCorners[6][2] = { { 15, 15 }, { 25, 15 }, { 15, 25 }, { 25, 15 }, { 25, 25 }, { 15, 25 } };
    for(int i = 0; i < 6; i++)
    {
        aSquare[i].x = aCorners[i][0];
        aSquare[i].y = aCorners[i][1];
        aSquare[i].setPremultipliedColor(1.0f, 0.5f, 0.0f, 1.0f);
    }

    struct SKind
    {
        const char* myName;
        uint32_t myPixel;
    };
    const SKind aKinds[] = {
        { "sprite", 0xff0000ff },   { "letter", 0x00ff00ff }, { "deep sprite", 0x0000ffff },
        { "rectangle", 0xffff00ff }, { "custom 2D object", 0xff7f00ff }, { "gradient", 0xff00ffff },
        { "line", 0x00ffffff },     { "text", 0xffffffff },
    };
    auto queue = [&](int iKind) {
        switch(iKind)
        {
        case 0: myCache->addSprite("red", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); break;
        case 1: myCache->addCachedLetter(iWhite, SVector2D(18, 18), SVector2D(4, 4), Color(0, 1, 0, 1)); break;
        case 2: myCache->addDeepSprite("blue", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 5.0f, false); break;
        case 3: myCache->addRectangle(15.0f, 15.0f, 10.0f, 10.0f, Color(1, 1, 0, 1), 0.0f); break;
        case 4: myCache->addCustomObject2D(aSquare, 6); break;
        case 5: myCache->addGradientRectangle(VeltoCore::TRect2D<float>(15, 15, 10, 10), gradient); break;
        case 6: myCache->addLine(10.0f, 20.5f, 30.0f, 20.5f, Color(0, 1, 1, 1), 5.0f); break;
        case 7:
            myCache->addText("I", "ftMain", 40, fTextX, fTextY, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft, VeltoUI::VertAlignTop,
                             0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr, VeltoUI::BlendModeNormal, true);
            break;
        }
    };
    for(int iKind = 0; iKind < 8; iKind++)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        queue(iKind);
        myCache->flush();
        EXPECT_TRUE(VeltoTest::pixelIs(frame(), 20, 20, aKinds[iKind].myPixel)) << aKinds[iKind].myName << " alone";
    }
    for(int iKind = 1; iKind < 8; iKind++)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        queue(iKind);
        queue(iKind - 1);
        myCache->flush();
        EXPECT_TRUE(VeltoTest::pixelIs(frame(), 20, 20, aKinds[iKind].myPixel))
            << aKinds[iKind].myName << " over " << aKinds[iKind - 1].myName;
    }
    VeltoUI::GraphicsUtils::deleteTexture(iWhite);
}

TEST_F(DrawingCacheTest, DeepSpritesDrawByKey)
{
    // Keys decide, not the order of the calls or of the batches.
    myCache->addDeepSprite("red", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 9.0f, false);
    myCache->addDeepSprite("blue", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 3.0f, false);
    myCache->addDeepSprite("red", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 1.0f, false);
    myCache->addDeepSprite("blue", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 2.0f, false);
    EXPECT_EQ(myCache->getQueuedDeepSpriteCount(), 4);
    myCache->flush();
    EXPECT_EQ(myCache->getQueuedDeepSpriteCount(), 0);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 20, 0xff0000ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 20, 0x0000ffff));
}

TEST_F(DrawingCacheTest, NineSliceAndTiles)
{
    // 32 x 32 with corners of 8 at 100 x 40: four corners, four edges, five
    // whole centre tiles of 16 in one row, a right strip 4 wide, a bottom
    // strip of five tiles 8 high and their corner: 20 sprites.
    VeltoUI::CachedSequence* pFrame = myCache->getCachedSequence("frame", nullptr);
    myCache->addScalableButton("frame", 60.0f, 30.0f, 100.0f, 40.0f, 1.0f, nullptr);
    ASSERT_EQ(pFrame->getTriangleCount(), 40);
    float fMinX = 1e9f;
    float fMaxX = -1e9f;
    float fMinY = 1e9f;
    float fMaxY = -1e9f;
    for(int i = 0; i < pFrame->getTriangleCount() * 3; i++)
    {
        fMinX = std::min(fMinX, pFrame->getVertices()[i].x);
        fMaxX = std::max(fMaxX, pFrame->getVertices()[i].x);
        fMinY = std::min(fMinY, pFrame->getVertices()[i].y);
        fMaxY = std::max(fMaxY, pFrame->getVertices()[i].y);
    }
    EXPECT_FLOAT_EQ(fMinX, 10.0f);
    EXPECT_FLOAT_EQ(fMaxX, 110.0f);
    EXPECT_FLOAT_EQ(fMinY, 10.0f);
    EXPECT_FLOAT_EQ(fMaxY, 50.0f);
    // The last sprite is the cut corner of the centre: 4 x 8 at (98, 34).
    const VeltoUI::SVertexInfo* pLast = pFrame->getVertices() + (pFrame->getTriangleCount() - 2) * 3;
    float fCornerMinX = 1e9f;
    float fCornerMaxY = -1e9f;
    for(int i = 0; i < 6; i++)
    {
        fCornerMinX = std::min(fCornerMinX, pLast[i].x);
        fCornerMaxY = std::max(fCornerMaxY, pLast[i].y);
    }
    EXPECT_FLOAT_EQ(fCornerMinX, 98.0f);
    EXPECT_FLOAT_EQ(fCornerMaxY, 42.0f);
    myCache->flush();

    // Corners larger than the texture, unknown names: nothing hangs, and
    // unknown names draw nothing.
    myCache->addScalableButton("frame", 30.0f, 30.0f, 20.0f, 20.0f, 1.0f, 40.0f, 40.0f, nullptr);
    myCache->addScalableButton("nowhere", 30.0f, 30.0f, 20.0f, 20.0f, 1.0f, nullptr);
    myCache->fillArea("nowhere", 0, 0, 50, 50, 1.0f, 1.0f, 1.0f);
    myCache->flush();

    // A tile step of the area size when the texture has no real content
    // size: one 32 x 32 sprite centred in the area.
    VeltoUI::CachedSequence* pPlain = myCache->getCachedSequence("plain", nullptr);
    myCache->fillArea("plain", 0, 0, 100, 50, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(pPlain->getTriangleCount(), 2);
    EXPECT_FLOAT_EQ(pPlain->getVertices()[0].x + pPlain->getVertices()[1].x + pPlain->getVertices()[2].x +
                        pPlain->getVertices()[3].x + pPlain->getVertices()[4].x + pPlain->getVertices()[5].x,
                    6 * 50.0f);
    myCache->flush();
    // Whole 32 x 32 tiles of a texture with a real size, cut along the edges;
    // a tile scale of 0 draws nothing rather than looping.
    VeltoUI::CachedSequence* pTiles = myCache->getCachedSequence("frame", nullptr);
    myCache->fillArea("frame", 0, 0, 80, 40, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(pTiles->getTriangleCount(), 2 * (2 + 1 + 2 + 1));
    myCache->fillArea("frame", 0, 0, 80, 40, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(pTiles->getTriangleCount(), 2 * (2 + 1 + 2 + 1));
    myCache->flush();
}

TEST_F(DrawingCacheTest, UnloadTimerRunsEveryEighthTick)
{
    setClock(100);
    myCache->addSprite("idle", 5.0f, 5.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addDeepSprite("idle", 5.0f, 5.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, 1.0f, false);
    myCache->flush();
    VeltoUI::TextureAnimSequence* pIdle = myTextures->getTexture("idle");
    ASSERT_NE(pIdle, nullptr);
    ASSERT_TRUE(pIdle->isLoaded());

    for(long long iTick = 1001; iTick <= 1007; iTick++)
    {
        setClock(iTick);
        myCache->onTimerTick();
        EXPECT_TRUE(pIdle->isLoaded()) << "tick " << iTick;
    }
    setClock(1000);
    myCache->onTimerTick();
    EXPECT_TRUE(pIdle->isLoaded()) << "idle for 900 ticks is not more than 900";
    setClock(1008);
    myCache->onTimerTick();
    EXPECT_FALSE(pIdle->isLoaded());
    EXPECT_EQ(myCache->getCachedDeepSequence("idle", nullptr, false)->getTextureName(), 0u);

    // The next sprite loads it again.
    myCache->addSprite("idle", 5.0f, 5.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_TRUE(pIdle->isLoaded());
    myCache->flush();
}

TEST_F(DrawingCacheTest, ShapesAndTextQueueAsAsked)
{
    // Outside the scissor rectangle nothing is queued.
    VeltoUI::RenderUtils::beginScissorRectangle(10.0f, 10.0f, 10.0f, 10.0f, myCache.get());
    EXPECT_FALSE(myCache->addRectangle(40.0f, 40.0f, 5.0f, 5.0f, Color(1, 1, 1, 1), 0.0f));
    EXPECT_TRUE(myCache->addRectangle(15.0f, 15.0f, 20.0f, 20.0f, Color(1, 1, 1, 1), 0.0f));
    VeltoUI::RenderUtils::endScissorRectangle(myCache.get());
    EXPECT_EQ(myCache->getQueuedRectangleCount(), 0) << "ending the scissor flushed it";

    // Filled at thickness 0, outlined at 1.
    glClear(GL_COLOR_BUFFER_BIT);
    myCache->addRectangle(4.0f, 4.0f, 10.0f, 10.0f, Color(1, 0, 0, 1), 0.0f);
    myCache->addRectangle(24.0f, 4.0f, 10.0f, 10.0f, Color(1, 0, 0, 1), 1.0f);
    myCache->flush();
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 9, 9, 0xff0000ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 29, 9, 0x00000000));

    // Shadows need an offset with a whole part; (0, 0) is none.
    const Color colorShadow(0, 0, 0, 1);
    const SVector2D svSmall(0.4f, 0.3f);
    const SVector2D svZero(0.0f, 0.0f);
    const SVector2D svOne(1.0f, 0.0f);
    SVector2D svMeasured;
    myCache->addOrMeasureText("Shadowless", "ftMain", 12, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                              VeltoUI::VertAlignTop, 0.0f, nullptr, &colorShadow, &svSmall, 0.0f, false, nullptr, 1.0f, false);
    myCache->addOrMeasureText("Shadowless", "ftMain", 12, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                              VeltoUI::VertAlignTop, 0.0f, &svMeasured, &colorShadow, &svZero, 0.0f, false, nullptr, 1.0f, true);
    myCache->addOrMeasureText("Shadowed", "ftMain", 12, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                              VeltoUI::VertAlignTop, 0.0f, nullptr, &colorShadow, &svOne, 0.0f, false, nullptr, 1.0f, false);
    const std::vector<VeltoUI::SCachedTextObject*>& rQueued = myCache->getQueuedTextObjects();
    ASSERT_EQ(rQueued.size(), 3u);
    EXPECT_FALSE(rQueued[0]->myHasShadow);
    EXPECT_FALSE(rQueued[1]->myHasShadow);
    EXPECT_TRUE(rQueued[2]->myHasShadow);
    EXPECT_EQ(rQueued[2]->myParams.myAltColor, Color(1, 1, 1, 1)) << "the alternative colour defaults to the colour";
    SVector2D svExpected;
    VeltoUI::RenderUtils::measureText(myCache.get(), "Shadowless", "ftMain", 12, 0.0f, svExpected);
    EXPECT_EQ(svMeasured, svExpected);
    myCache->flush();

    // Immediate text goes straight to the letter queue and is never cached.
    myCache->getTextCacher()->setIsEnabled(true);
    myCache->addOrMeasureText("Right now", "ftMain", 12, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                              VeltoUI::VertAlignTop, 0.0f, &svMeasured, nullptr, nullptr, 0.0f, true, nullptr, 1.0f, false);
    EXPECT_EQ(myCache->getQueuedTextCount(), 0);
    EXPECT_EQ(myCache->getQueuedLetterCount(), 9);
    EXPECT_GT(svMeasured.x, 0.0f);
    myCache->flush();
    EXPECT_EQ(myCache->getTextCacher()->getQueuedCount(), 0);
}
