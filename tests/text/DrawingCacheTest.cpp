// The drawing cache: what each operation queues, submission order in pixels
// across kinds and ordering points, render stages, the depth-sorted pass,
// nine-slices and tiles, exact outlines, draw calls of batched runs, the
// 8-tick unload timer, and that a commit empties everything.

#include "App/Application.h"
#include "Platform/HeadlessGLContext.h"
#include "Basic/PathTrail.h"
#include "Basic/SVertexInfo.h"
#include "Rendering/CachedDeepSequence.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/GraphicsUtils.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"
#include "Text/TextCacher.h"
#include "VeltoCore/CheckedNumber.h"
#include "VeltoCore/Logger.h"
#include "VeltoCore/SGradient.h"
#include "VeltoCore/TResourceCollection.h"

#include "rendering/TextureFixture.h"
#include "support/FrameComparison.h"
#include "text/TextTestSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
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
            "<anim id=\"redFlat\" PropertyFile=\"red\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"sky\" PropertyFile=\"blue\" PropertyBlendingMode=\"bmNormal\" PropertyZIndex=\"100000000\"/>"
            "<anim id=\"floor\" PropertyFile=\"green\" PropertyBlendingMode=\"bmNormal\" PropertyZIndex=\"-7\"/>"
            "<anim id=\"frame\" PropertyFile=\"frame\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"32\""
            " PropertyRealContentHeight=\"32\" PropertyCornerWidth=\"8\" PropertyCornerHeight=\"8\"/>"
            "<anim id=\"plain\" PropertyFile=\"frame\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"idle\" PropertyFile=\"idle\" PropertyBlendingMode=\"bmNormal\" PropertyIsUnloadable=\"true\"/>"
            "<anim id=\"btn\" PropertyFile=\"strip\" PropertyBlendingMode=\"bmNormal\" PropertyFrameWidth=\"16\""
            " PropertyFrameHeight=\"16\" PropertyFirstFrame=\"1\" PropertyLastFrame=\"3\"/>"
            "</resources>"));
        myTextures = std::make_unique<VeltoUI::TextureManager>(&myText.myWindow);
        {
            VeltoCore::Logger::Capture capture;
            VeltoCore::CheckedNumber::forgetReported();
            myTextures->initFromCollection(&myDefinitions, myFolder.path().c_str(), nullptr);
            myZIndexLog = capture.lines();
        }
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

    // What registering the textures logged (the z-indexes out of range).
    std::vector<std::string> myZIndexLog;
    VeltoTest::TextureFolder myFolder;
    VeltoCore::TResourceCollection<int, int> myDefinitions;
    VeltoTest::STextStack myText;
    std::unique_ptr<VeltoUI::TextureManager> myTextures;
    std::unique_ptr<DrawingCache> myCache;
};

TEST_F(DrawingCacheTest, CommitDrawsAndEmptiesEverything)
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
    EXPECT_EQ(myCache->getQueuedSequenceCount(), 1) << "a batch is listed once per flush";
    EXPECT_EQ(myCache->getQueuedDeepSpriteCount(), 1);
    EXPECT_EQ(myCache->getQueuedRectangleCount(), 1);
    EXPECT_EQ(myCache->getQueuedGradientCount(), 1);
    EXPECT_EQ(myCache->getQueuedLineCount(), 1);
    EXPECT_EQ(myCache->getQueuedLetterCount(), 1);
    EXPECT_EQ(myCache->getQueuedCustomObjectCount(), 1);
    // Two sprites, a rectangle, a gradient band, a line, a letter laid down
    // twice: six vertices each; the custom object's three.
    EXPECT_EQ(myCache->getQueuedVertexCount(), 7 * 6 + 3);
    myCache->addText("Hello there", "ftMain", 12, 30.0f, 30.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignCenter,
                     VeltoUI::VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                     VeltoUI::BlendModeNormal, false);
    EXPECT_EQ(myCache->getQueuedTextCount(), 1);
    EXPECT_GT(myCache->getQueuedLetterCount(), 1) << "without a texture yet, the text is laid down glyph by glyph";
    const int64_t iFreeObjects = myText.myPool.getFreeCount();

    // A flush is an ordering point: it counts, the batches hand their copies
    // back, and nothing is drawn yet.
    myCache->setFlushCount(0);
    const long long iCalls = myCache->getDrawCallCount();
    myCache->flush();
    EXPECT_EQ(myCache->getFlushCount(), 1);
    EXPECT_EQ(myCache->getQueuedSequenceCount(), 0);
    EXPECT_EQ(myCache->getCachedSequence("red", nullptr)->getTriangleCount(), 0);
    EXPECT_FALSE(myCache->isEmpty());
    EXPECT_EQ(myCache->getDrawCallCount(), iCalls);

    myCache->commit();
    EXPECT_TRUE(myCache->isEmpty());
    EXPECT_EQ(myCache->getQueuedVertexCount(), 0);
    EXPECT_EQ(myCache->getQueuedLetterCount(), 0);
    EXPECT_EQ(myCache->getQueuedDeepSpriteCount(), 0);
    EXPECT_GT(myCache->getDrawCallCount(), iCalls);
    EXPECT_EQ(myText.myPool.getFreeCount(), iFreeObjects + 1) << "the text object went back to its pool";

    // Nothing queued: a commit draws nothing and leaves blend mode 0.
    myText.myWindow.setBlendMode(VeltoUI::BlendModeAdditive);
    const long long iCallsBefore = myCache->getDrawCallCount();
    myCache->commit();
    EXPECT_EQ(myCache->getDrawCallCount(), iCallsBefore);
    EXPECT_EQ(myText.myWindow.getBlendMode(), VeltoUI::BlendModeNormal);
}

TEST_F(DrawingCacheTest, TextQueueWaitsWhileTextDrawingIsDisabled)
{
    myCache->setTextDrawingEnabled(false);
    myCache->addText("Waiting text", "ftMain", 12, 30.0f, 30.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignCenter,
                     VeltoUI::VertAlignCenter, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr,
                     VeltoUI::BlendModeNormal, false);
    myCache->commit();
    EXPECT_EQ(myCache->getQueuedTextCount(), 1);
    EXPECT_EQ(pixel(30, 30) & 0xff, 0u);
    myCache->setTextDrawingEnabled(true);
    myCache->commit();
    EXPECT_EQ(myCache->getQueuedTextCount(), 0);
    Platform::SImageRGBA imgFrame = frame();
    int iCovered = 0;
    for(int y = 20; y < 40; y++)
        for(int x = 0; x < myWidth; x++)
            iCovered += (imgFrame.getPixel(x, y) & 0xff) != 0;
    EXPECT_GT(iCovered, 20);
}

TEST_F(DrawingCacheTest, StagesOrderSpritesAmongSprites)
{
    // Red is stage 3, green and blue stage 1: red on top whatever the order
    // of the calls; within a stage, the later sprite is on top.
    myCache->addSprite("red", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("blue", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("green", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("green", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("blue", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    // An ordering point outranks stages: green (stage 1) after a flush lands
    // on red (stage 3) queued before it.
    myCache->addSprite("red", 10.0f, 40.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->flush();
    myCache->addSprite("green", 10.0f, 40.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 20, 0xff0000ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 20, 0x0000ffff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 10, 40, 0x00ff00ff));

    // Stages order sprites among sprites only: a shape keeps its place in
    // submission order against sprites of any stage, and a sprite queued
    // after a shape starts a stretch of its own. Green (stage 1) after a
    // rectangle lands on it; a rectangle after red (stage 3) lands on red;
    // in the stretch after that rectangle, red (3) still goes over blue (1)
    // queued after it.
    glClear(GL_COLOR_BUFFER_BIT);
    myCache->addRectangle(4.0f, 4.0f, 56.0f, 40.0f, Color(1, 1, 0, 1), 0.0f);
    myCache->addSprite("green", 16.0f, 16.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("red", 40.0f, 16.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addRectangle(38.0f, 14.0f, 4.0f, 4.0f, Color(1, 1, 1, 1), 0.0f);
    myCache->addSprite("red", 28.0f, 32.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("blue", 28.0f, 32.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 16, 16, 0x00ff00ff)) << "stage 1 sprite after a rectangle";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 16, 0xffffffff)) << "rectangle after a stage 3 sprite";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 34, 16, 0xff0000ff)) << "stage 3 sprite beside that rectangle";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 28, 32, 0xff0000ff)) << "stages within a stretch of sprites";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 2, 2, 0x00000000));

    // A frame suffix draws that frame; the caller's name is left alone.
    glClear(GL_COLOR_BUFFER_BIT);
    char acName[] = "btn:3";
    myCache->addSprite(acName, 10.0f, 40.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.5f, true, nullptr, false, nullptr);
    EXPECT_STREQ(acName, "btn:3");
    // Below the smallest opacity nothing is queued.
    myCache->addSprite("red", 30.0f, 40.0f, 0.0000005f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_EQ(myCache->getQueuedSequenceCount(), 1);
    imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 10, 40, 0x0000ffff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 30, 40, 0x00000000));
    // Names the trie cannot hold are refused, not indexed, with one line.
    {
        VeltoCore::Logger::Capture capture;
        EXPECT_EQ(myCache->getCachedSequence("bad name", nullptr), nullptr);
        EXPECT_EQ(myCache->getCachedSequence("bad name", nullptr), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains("\"bad name\""));
    }
    int iFrame = -1;
    EXPECT_EQ(myCache->getCachedSequence("btn:2", &iFrame), myCache->getCachedSequence("btn", nullptr));
    EXPECT_EQ(iFrame, 1);
}

TEST_F(DrawingCacheTest, LaterPrimitivesLandOnTopWhateverTheirKind)
{
    // Every kind queued after every other, with and without an ordering
    // point between them: the later one must end on top at (20, 20).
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

    const std::vector<unsigned char> vecWhite(4 * 4 * 4, 255);
    const unsigned int iWhite = VeltoUI::GraphicsUtils::createTextureFrom(4, 4, vecWhite.data(), true);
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

    VeltoUI::PathTrail trail;
    trail.setConstOpacity(1.0f);
    trail.setThickness(5.0f);
    trail.setColor(0.5f, 0.5f, 0.0f, 1.0f);
    trail.addPoint(12.0f, 20.5f, 2, true, 0);
    trail.addPoint(28.0f, 20.5f, 2, true, 0);
    const std::vector<SVector2D> vecPath = { { 12.0f, 20.5f }, { 28.0f, 20.5f } };
    const Color pathColor(0.0f, 0.5f, 1.0f, 1.0f);

    struct SKind
    {
        const char* myName;
        uint32_t myPixel;
    };
    const SKind aKinds[] = {
        { "sprite", 0xff0000ff },   { "letter", 0x00ff00ff },    { "deep sprite", 0x0000ffff },
        { "rectangle", 0xffff00ff }, { "custom 2D object", 0xff7f00ff }, { "gradient", 0xff00ffff },
        { "line", 0x00ffffff },     { "text", 0xffffffff },      { "border", 0x7f7f7fff },
        { "arc", 0x7f007fff },      { "trail", 0x7f7f00ff },     { "textured line", 0x007fffff },
    };
    auto queue = [&](int iKind) {
        switch(iKind)
        {
        case 0: myCache->addSprite("redFlat", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); break;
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
        case 8: myCache->addRectangle(18.0f, 20.0f, 10.0f, 10.0f, Color(0.5f, 0.5f, 0.5f, 1), 1.0f); break;
        case 9: myCache->addArc(21.0f, 21.0f, 6.0f, 6.0f, Color(0.5f, 0.0f, 0.5f, 1), 0.0f, 360.0f, nullptr, 0.0f, false); break;
        case 10: myCache->addPathTrail(&trail, SVector2D(), 1.0f, 1.0f, nullptr, false); break;
        case 11: myCache->addTexturedLine(&vecPath, "frame", 1.0f, 6.0f, false, false, 1.0f, 1.0f, 0.0f, &pathColor); break;
        }
    };
    const int iKinds = static_cast<int>(std::size(aKinds));
    for(int iKind = 0; iKind < iKinds; iKind++)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        queue(iKind);
        EXPECT_TRUE(VeltoTest::pixelIs(frame(), 20, 20, aKinds[iKind].myPixel)) << aKinds[iKind].myName << " alone";
    }
    for(bool bOrderingPoint : { false, true })
        for(int iUnder = 0; iUnder < iKinds; iUnder++)
            for(int iOver = 0; iOver < iKinds; iOver++)
            {
                if(iUnder == iOver)
                    continue;
                glClear(GL_COLOR_BUFFER_BIT);
                queue(iUnder);
                if(bOrderingPoint)
                    myCache->flush();
                queue(iOver);
                EXPECT_TRUE(VeltoTest::pixelIs(frame(), 20, 20, aKinds[iOver].myPixel))
                    << aKinds[iOver].myName << " over " << aKinds[iUnder].myName << (bOrderingPoint ? " after a flush" : "");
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
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_EQ(myCache->getQueuedDeepSpriteCount(), 0);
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
    // A clip change is an ordering point: the rectangle waits for the commit
    // with its clip.
    EXPECT_EQ(myCache->getQueuedRectangleCount(), 1) << "ending the scissor is no commit";
    myCache->commit();
    EXPECT_EQ(myCache->getQueuedRectangleCount(), 0);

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
    myCache->commit();

    // Immediate text goes straight to the letter queue and is never cached.
    myCache->getTextCacher()->setIsEnabled(true);
    myCache->addOrMeasureText("Right now", "ftMain", 12, 0.0f, 0.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                              VeltoUI::VertAlignTop, 0.0f, &svMeasured, nullptr, nullptr, 0.0f, true, nullptr, 1.0f, false);
    EXPECT_EQ(myCache->getQueuedTextCount(), 0);
    EXPECT_EQ(myCache->getQueuedLetterCount(), 9);
    EXPECT_GT(svMeasured.x, 0.0f);
    myCache->commit();
    EXPECT_EQ(myCache->getTextCacher()->getQueuedCount(), 0);
}

TEST_F(DrawingCacheTest, OutlinesCoverTheirEdgePixelsOnceInTheirColour)
{
    // A one-pixel outline in 92, 107, 133 at whole and at half pixels: it
    // is the ring of the pixels the filled box covers, its four corners
    // included, the pixels just outside and inside not, and every edge
    // pixel has exactly the colour (no overlap brightens a corner).
    const Color colBorder(92.0f / 255.0f, 107.0f / 255.0f, 133.0f / 255.0f, 1.0f);
    for(float fOrigin : { 10.0f, 10.5f })
    {
        // Where the filled box lands (at half pixels the rasterizer's rule
        // for centres on an edge decides); at whole pixels, 10..29 x 10..21.
        glClear(GL_COLOR_BUFFER_BIT);
        myCache->addRectangle(fOrigin, fOrigin, 20.0f, 12.0f, colBorder, 0.0f);
        const Platform::SImageRGBA imgFilled = frame();
        int iLeft = -1;
        int iTop = -1;
        for(int iY = 0; iY < myHeight && iLeft < 0; iY++)
            for(int iX = 0; iX < myWidth && iLeft < 0; iX++)
                if(imgFilled.getPixel(iX, iY) != 0)
                {
                    iLeft = iX;
                    iTop = iY;
                }
        if(fOrigin == 10.0f)
        {
            EXPECT_EQ(iLeft, 10);
        }
        const int iRight = iLeft + 19;
        const int iBottom = iTop + 11;
        EXPECT_TRUE(VeltoTest::pixelIs(imgFilled, iRight, iBottom, 0x5c6b85ffu));

        glClear(GL_COLOR_BUFFER_BIT);
        myCache->addRectangle(fOrigin, fOrigin, 20.0f, 12.0f, colBorder, 1.0f);
        const Platform::SImageRGBA imgFrame = frame();
        for(int iY = iTop - 1; iY <= iBottom + 1; iY++)
            for(int iX = iLeft - 1; iX <= iRight + 1; iX++)
            {
                const bool bInside = iX >= iLeft && iX <= iRight && iY >= iTop && iY <= iBottom;
                const bool bEdge = bInside && (iX == iLeft || iX == iRight || iY == iTop || iY == iBottom);
                EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, iX, iY, bEdge ? 0x5c6b85ffu : 0u)) << "origin " << fOrigin;
            }
    }
    // Half transparent: the corners blend once like the rest of the edge.
    glClear(GL_COLOR_BUFFER_BIT);
    myCache->addRectangle(10.0f, 10.0f, 20.0f, 12.0f, Color(1.0f, 1.0f, 1.0f, 0.5f), 1.0f);
    const Platform::SImageRGBA imgHalf = frame();
    for(const auto& rAt : { std::pair(10, 10), std::pair(29, 10), std::pair(10, 21), std::pair(29, 21), std::pair(20, 10) })
        EXPECT_TRUE(VeltoTest::pixelIs(imgHalf, rAt.first, rAt.second, 0x7f7f7f7fu)) << rAt.first << ", " << rAt.second;
    // Thicker outlines grow inwards; one too thick for the box fills it.
    glClear(GL_COLOR_BUFFER_BIT);
    myCache->addRectangle(10.0f, 10.0f, 20.0f, 12.0f, colBorder, 3.0f);
    myCache->addRectangle(40.0f, 10.0f, 6.0f, 6.0f, colBorder, 3.0f);
    const Platform::SImageRGBA imgThick = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgThick, 12, 15, 0x5c6b85ffu));
    EXPECT_TRUE(VeltoTest::pixelIs(imgThick, 13, 15, 0u));
    EXPECT_TRUE(VeltoTest::pixelIs(imgThick, 9, 15, 0u));
    EXPECT_TRUE(VeltoTest::pixelIs(imgThick, 43, 13, 0x5c6b85ffu));
}

TEST_F(DrawingCacheTest, RunsOfOneStateDrawInOneCallInOrder)
{
    auto callsFor = [&](const std::function<void()>& fnQueue) {
        glClear(GL_COLOR_BUFFER_BIT);
        const long long iBefore = myCache->getDrawCallCount();
        fnQueue();
        myCache->commit();
        return myCache->getDrawCallCount() - iBefore;
    };
    // Backs and outlines of many boxes, with ordering points between them:
    // one call.
    EXPECT_EQ(callsFor([&] {
                  for(int i = 0; i < 10; i++)
                  {
                      myCache->flush();
                      myCache->addRectangle(2.0f + 6.0f * i, 2.0f, 5.0f, 5.0f, Color(1, 0, 0, 1), 0.0f);
                      myCache->addRectangle(2.0f + 6.0f * i, 2.0f, 5.0f, 5.0f, Color(0, 1, 0, 1), 1.0f);
                      myCache->flush();
                  }
              }),
              1);
    // Sprites of one texture around ordering points: one call.
    EXPECT_EQ(callsFor([&] {
                  for(int i = 0; i < 5; i++)
                  {
                      myCache->addSprite("red", 10.0f * i, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
                      myCache->flush();
                  }
              }),
              1);

    // An image between two rectangles stays between them across the
    // ordering points: drawn from a shared page, whose white texel the
    // rectangles take, in one call, and the layers show in that order.
    EXPECT_EQ(callsFor([&] {
                  myCache->addRectangle(4.0f, 4.0f, 24.0f, 24.0f, Color(1, 0, 0, 1), 0.0f);
                  myCache->flush();
                  myCache->addSprite("green", 16.0f, 16.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
                  myCache->flush();
                  myCache->addRectangle(16.0f, 16.0f, 20.0f, 20.0f, Color(0, 0, 1, 1), 0.0f);
              }),
              1);
    const Platform::SImageRGBA imgLayers = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgLayers, 5, 5, 0xff0000ff)) << "the first rectangle";
    EXPECT_TRUE(VeltoTest::pixelIs(imgLayers, 10, 10, 0x00ff00ff)) << "the image over it";
    EXPECT_TRUE(VeltoTest::pixelIs(imgLayers, 20, 20, 0x0000ffff)) << "the last rectangle over the image";

    // Grouping with a transparent quad of infinite corners among the runs
    // (data can make positions infinite): everything counts as overlapping
    // it, and the order stays.
    callsFor([&] {
        const float fInf = std::numeric_limits<float>::infinity();
        const float afCorners[4][2] = { { -fInf, -fInf }, { fInf, -fInf }, { -fInf, fInf }, { fInf, fInf } };
        const float afCoords[4][2] = {};
        const uint8_t acClear[4] = { 0, 0, 0, 0 };
        const std::function<void()> aQueue[] = {
            [&] { myCache->addRectangle(4.0f, 4.0f, 24.0f, 24.0f, Color(1, 0, 0, 1), 0.0f); },
            [&] { myCache->addSprite("green", 16.0f, 16.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); },
            [&] { myCache->appendQuad(VeltoUI::DrawingCache::SolidTexture, VeltoUI::BlendModeNormal, 2, afCorners, afCoords, acClear); },
            [&] { myCache->addSprite("red", 50.0f, 16.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); },
            [&] { myCache->addRectangle(16.0f, 16.0f, 20.0f, 20.0f, Color(0, 0, 1, 1), 0.0f); },
            [&] { myCache->addSprite("green", 60.0f, 40.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); },
        };
        for(const auto& fnQueue : aQueue)
        {
            fnQueue();
            myCache->flush();
        }
    });
    const Platform::SImageRGBA imgInfinite = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgInfinite, 5, 5, 0xff0000ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgInfinite, 10, 10, 0x00ff00ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgInfinite, 20, 20, 0x0000ffff));

    // The plain path: one call per piece, the same pixels.
    myCache->setBatchingEnabled(false);
    EXPECT_EQ(callsFor([&] {
                  for(int i = 0; i < 5; i++)
                      myCache->addSprite("red", 10.0f * i, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
              }),
              5);
    myCache->setBatchingEnabled(true);
}

TEST_F(DrawingCacheTest, ImmediateDrawingSeesWhatWasQueuedDrawnFirst)
{
    // A queued sprite, then a rectangle drawn at once over part of it: the
    // rectangle is on top, and the sprite shows where it does not reach.
    myCache->addSprite("red", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_FALSE(myCache->isEmpty());
    VeltoUI::RenderUtils::fillRectangle(20.0f, 12.0f, 10.0f, 16.0f, Color(0, 0, 1, 1), true);
    EXPECT_TRUE(myCache->isEmpty()) << "the immediate drawing committed the cache";
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 24, 20, 0x0000ffff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 15, 20, 0xff0000ff));

    // The same for one image drawn at once; clipping is an ordering point
    // (the sprite keeps its place, drawn unclipped before the clip).
    myCache->addSprite("green", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    VeltoUI::GraphicsUtils::drawImage(&myText.myWindow, 0, 44.0f, 20.0f, 8.0f, 8.0f, 1.0f, 0.0f, true,
                                      VeltoCore::SUVSet(0.0f, 0.0f, 1.0f, 1.0f, 0), VeltoUI::BlendModeNormal, nullptr);
    EXPECT_TRUE(myCache->isEmpty());
    myCache->addSprite("blue", 20.0f, 40.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    VeltoUI::RenderUtils::beginScissorRectangle(0.0f, 0.0f, 4.0f, 4.0f, myCache.get());
    EXPECT_FALSE(myCache->isEmpty());
    VeltoUI::RenderUtils::endScissorRectangle(myCache.get());
    imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 36, 20, 0x00ff00ff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 44, 20, 0xffffffff)) << "texture 0 draws in the vertex colour";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 40, 0x0000ffff)) << "drawn before the clip changed";
}

TEST_F(DrawingCacheTest, ShapesBorrowTheWhiteTexelOfANeighbouringTexture)
{
    // "frame" is all white: registered as lending a white texel, shapes
    // around its sprites join their run; the pixels are those of the plain
    // path. Its sprites draw from its own texture here; from a copy in the
    // shared pages (the default) they would borrow the page's white texel.
    myCache->setSpriteAtlasEnabled(false);
    auto queue = [&] {
        for(int i = 0; i < 3; i++)
        {
            myCache->addRectangle(2.0f + 20.0f * i, 2.0f, 18.0f, 18.0f, Color(0.2f, 0.4f, 0.6f, 1), 0.0f);
            myCache->addRectangle(2.0f + 20.0f * i, 2.0f, 18.0f, 18.0f, Color(1, 1, 0, 1), 1.0f);
            myCache->flush();
            myCache->addSprite("frame", 11.0f + 20.0f * i, 30.0f, 0.5f, 0.0f, 0.25f, 0.0f, true, nullptr);
            myCache->addLine(2.0f + 20.0f * i, 40.5f, 18.0f + 20.0f * i, 40.5f, Color(0, 1, 0, 1), 1.0f);
            myCache->flush();
        }
    };
    myCache->setBatchingEnabled(false);
    glClear(GL_COLOR_BUFFER_BIT);
    queue();
    const Platform::SImageRGBA imgPlain = frame();
    myCache->setBatchingEnabled(true);
    const unsigned int iFrame = myTextures->getTextureIndex("frame");
    ASSERT_NE(iFrame, 0u);

    glClear(GL_COLOR_BUFFER_BIT);
    long long iBefore = myCache->getDrawCallCount();
    queue();
    const Platform::SImageRGBA imgAlone = frame();
    EXPECT_EQ(myCache->getDrawCallCount() - iBefore, 2)
        << "without a lender: the shapes, which do not overlap the sprites, in one run, the sprites in another";

    DrawingCache::registerWhiteTexel(iFrame, 0.5f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    iBefore = myCache->getDrawCallCount();
    queue();
    const Platform::SImageRGBA imgLent = frame();
    DrawingCache::unregisterWhiteTexel(iFrame);
    EXPECT_EQ(myCache->getDrawCallCount() - iBefore, 1);
    EXPECT_EQ(VeltoTest::countDifferingPixels(imgPlain, imgAlone), 0);
    EXPECT_EQ(VeltoTest::countDifferingPixels(imgPlain, imgLent), 0);

    // From the shared pages, which lend their white block.
    myCache->setSpriteAtlasEnabled(true);
    glClear(GL_COLOR_BUFFER_BIT);
    iBefore = myCache->getDrawCallCount();
    queue();
    const Platform::SImageRGBA imgPaged = frame();
    EXPECT_EQ(myCache->getDrawCallCount() - iBefore, 1);
    EXPECT_EQ(VeltoTest::countDifferingPixels(imgPlain, imgPaged), 0);
}

TEST_F(DrawingCacheTest, AWhiteTexelLentInOneContextIsNotLentInAnother)
{
    // Texture names are a context's own: a page of another window's context
    // that lends a white texel under the same name as "frame" here lends
    // nothing here. The shapes keep their own run beside the sprites.
    myCache->setSpriteAtlasEnabled(false);
    const unsigned int iFrame = myTextures->getTextureIndex("frame");
    ASSERT_NE(iFrame, 0u);
    {
        Platform::HeadlessGLContext other;
        ASSERT_TRUE(other.create(16, 16)) << other.getFailure();
        DrawingCache::registerWhiteTexel(iFrame, 0.5f, 0.5f);
        ASSERT_TRUE(VeltoTest::glTestContext().makeCurrent());
        glClear(GL_COLOR_BUFFER_BIT);
        const long long iBefore = myCache->getDrawCallCount();
        myCache->addRectangle(2.0f, 2.0f, 18.0f, 18.0f, Color(0.2f, 0.4f, 0.6f, 1), 0.0f);
        myCache->addSprite("frame", 11.0f, 30.0f, 0.5f, 0.0f, 0.25f, 0.0f, true, nullptr);
        frame();
        EXPECT_EQ(myCache->getDrawCallCount() - iBefore, 2) << "the rectangle drew from the other context's texel";
        ASSERT_TRUE(other.makeCurrent());
        DrawingCache::unregisterWhiteTexel(iFrame);
    }
    ASSERT_TRUE(VeltoTest::glTestContext().makeCurrent());
}

TEST_F(DrawingCacheTest, ZIndexesAreClampedIntoTheirRange)
{
    // 1e8 and -7 are logged with the range and clamped; the stage of 1e8 is
    // the top one, drawn over a sprite of the default stage queued after it
    // without a stage list of that size.
    ASSERT_EQ(myZIndexLog.size(), 2u);
    const std::string strLog = myZIndexLog[0] + myZIndexLog[1];
    EXPECT_NE(strLog.find("'sky' (anim): PropertyZIndex = 100000000 is outside 0..1000; 1000 used"), std::string::npos) << strLog;
    EXPECT_NE(strLog.find("'floor' (anim): PropertyZIndex = -7 is outside 0..1000; 0 used"), std::string::npos) << strLog;
    EXPECT_EQ(myCache->getCachedSequence("sky", nullptr)->getRenderStage(), DrawingCache::MaxRenderStage);
    EXPECT_EQ(myCache->getCachedSequence("floor", nullptr)->getRenderStage(), 2) << "0 and below take the default";
    myCache->addSprite("sky", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    myCache->addSprite("redFlat", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
    EXPECT_TRUE(VeltoTest::pixelIs(frame(), 20, 20, 0x0000ffff));
}
