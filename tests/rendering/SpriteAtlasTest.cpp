// Sprites of small images drawn from copies in the shared atlas pages: they
// batch with the shapes around them, they look as they did from their
// images' own textures (scaled, turned, mirrored, nine-sliced and tiled
// too), larger images keep their own texture, and unloading an image gives
// its space back, never while a queued sprite still draws from it.

#include "App/Application.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/SpriteAtlas.h"
#include "Rendering/TextureAnimSequence.h"
#include "Rendering/TextureManager.h"
#include "Text/TextAtlas.h"
#include "Text/TextCacher.h"
#include "VeltoCore/TResourceCollection.h"

#include "rendering/TextureFixture.h"
#include "text/TextTestSupport.h"

#include <GL/gl.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using Color = VeltoCore::TColor<float, 1>;
using VeltoUI::DrawingCache;

namespace
{

// An image whose every pixel differs from its neighbours (and whose edges
// differ from each other), so that a sample taken from a wrong texel, a
// neighbour's copy or the wrong edge shows. Some pixels are translucent.
Platform::SImageRGBA patternImage(int iWidth, int iHeight, int iSeed)
{
    Platform::SImageRGBA imgPattern;
    imgPattern.myWidth = iWidth;
    imgPattern.myHeight = iHeight;
    imgPattern.myPixels.resize(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight) * 4);
    for(int y = 0; y < iHeight; y++)
        for(int x = 0; x < iWidth; x++)
        {
            unsigned char* pPixel = &imgPattern.myPixels[static_cast<size_t>((y * iWidth + x) * 4)];
            const unsigned char cAlpha = (x + y) % 5 == 0 ? 128 : 255;
            // Straight colours: the decoder premultiplies them.
            pPixel[0] = static_cast<unsigned char>((x * 37 + iSeed * 53) % 256);
            pPixel[1] = static_cast<unsigned char>((y * 41 + iSeed * 29) % 256);
            pPixel[2] = static_cast<unsigned char>(((x ^ y) * 23 + iSeed * 71) % 256);
            pPixel[3] = cAlpha;
        }
    return imgPattern;
}

int channelDifference(uint32_t iA, uint32_t iB)
{
    int iMost = 0;
    for(int iShift = 0; iShift < 32; iShift += 8)
        iMost = std::max(iMost, std::abs(static_cast<int>((iA >> iShift) & 0xff) - static_cast<int>((iB >> iShift) & 0xff)));
    return iMost;
}

} // namespace

class SpriteAtlasTest : public VeltoTest::RenderTest
{
protected:
    SpriteAtlasTest() : RenderTest(160, 120) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        setClock(2);
        for(int i = 0; i < 5; i++)
            myFolder.writeImage("pat" + std::to_string(i) + ".png", patternImage(8, 8, i));
        myFolder.writeImage("odd.png", patternImage(7, 5, 7));
        myFolder.writeImage("big.png", patternImage(300, 12, 3));
        myFolder.writeImage("slice.png", patternImage(16, 16, 9));
        myFolder.writeImage("white.png", 8, 8, 0xffffffff);
        myFolder.writeImage("red.png", 8, 8, 0xff0000ff);
        ASSERT_TRUE(myDefinitions.loadFromString(
            "<resources>"
            "<anim id=\"pat0\" PropertyFile=\"pat0\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"pat1\" PropertyFile=\"pat1\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"pat2\" PropertyFile=\"pat2\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"pat3\" PropertyFile=\"pat3\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"pat4\" PropertyFile=\"pat4\" PropertyBlendingMode=\"bmNormal\" PropertyResampleNearest=\"true\"/>"
            "<anim id=\"odd\" PropertyFile=\"odd\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"big\" PropertyFile=\"big\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"slice\" PropertyFile=\"slice\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"16\""
            " PropertyRealContentHeight=\"16\" PropertyCornerWidth=\"4\" PropertyCornerHeight=\"4\"/>"
            "<anim id=\"idle\" PropertyFile=\"white\" PropertyBlendingMode=\"bmNormal\" PropertyIsUnloadable=\"true\"/>"
            "<anim id=\"red\" PropertyFile=\"red\" PropertyBlendingMode=\"bmNormal\"/>"
            "</resources>"));
        myTextures = std::make_unique<VeltoUI::TextureManager>(&myText.myWindow);
        myTextures->initFromCollection(&myDefinitions, myFolder.path().c_str(), nullptr);
        myDrawing = std::make_unique<DrawingCache>(&myText.myWindow, myTextures.get(), &myText.myFonts, &myText.myPool);
        myDrawing->setWindowSize(static_cast<float>(myWidth), static_cast<float>(myHeight));
        VeltoTest::setupWindowView(myText.myWindow, myWidth, myHeight);
    }

    void TearDown() override
    {
        myDrawing.reset();
        myTextures.reset();
        setClock(2);
    }

    static void setClock(long long iTick) { VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, iTick); }

    // Draw calls and the frame of what fnQueue queues, on a cleared frame.
    long long draw(const std::function<void()>& fnQueue, Platform::SImageRGBA& rFrame)
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const long long iBefore = myDrawing->getDrawCallCount();
        fnQueue();
        myDrawing->commit();
        rFrame = frame();
        return myDrawing->getDrawCallCount() - iBefore;
    }

    // The largest channel difference between the frames drawn with copies in
    // the pages and from the images' own textures; the calls of each and the
    // copies made.
    int compareWithOwnTextures(const std::function<void()>& fnQueue, long long& rPageCalls, long long& rOwnCalls, int& rCopies)
    {
        Platform::SImageRGBA imgPages;
        Platform::SImageRGBA imgOwn;
        rPageCalls = draw(fnQueue, imgPages);
        rCopies = myDrawing->getSpriteAtlas()->getCopyCount();
        myDrawing->setSpriteAtlasEnabled(false);
        rOwnCalls = draw(fnQueue, imgOwn);
        myDrawing->setSpriteAtlasEnabled(true);
        int iMost = 0;
        for(int y = 0; y < myHeight; y++)
            for(int x = 0; x < myWidth; x++)
                iMost = std::max(iMost, channelDifference(imgPages.getPixel(x, y), imgOwn.getPixel(x, y)));
        return iMost;
    }

    VeltoTest::TextureFolder myFolder;
    VeltoCore::TResourceCollection<int, int> myDefinitions;
    VeltoTest::STextStack myText;
    std::unique_ptr<VeltoUI::TextureManager> myTextures;
    std::unique_ptr<DrawingCache> myDrawing;
};

TEST_F(SpriteAtlasTest, SpritesOfDifferentSmallImagesBatchWithShapes)
{
    // 100 sprites of 5 images, each on a rectangle of its own that overlaps
    // the sprite before it: submission order matters everywhere.
    auto queue = [&] {
        for(int i = 0; i < 100; i++)
        {
            const float fX = 6.0f + static_cast<float>((i % 20) * 7);
            const float fY = 6.0f + static_cast<float>((i / 20) * 22);
            myDrawing->addRectangle(fX - 5.0f, fY - 2.0f, 9.0f, 9.0f, Color(0.1f * static_cast<float>(i % 10), 0.5f, 0.2f, 1.0f), 0.0f);
            myDrawing->addSprite(("pat" + std::to_string(i % 5)).c_str(), fX, fY, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
        }
    };
    long long iPageCalls = 0;
    long long iOwnCalls = 0;
    int iCopies = 0;
    EXPECT_EQ(compareWithOwnTextures(queue, iPageCalls, iOwnCalls, iCopies), 0) << "drawn exactly, the copies give the same pixels";
    EXPECT_GE(iPageCalls, 1);
    EXPECT_LE(iPageCalls, 2);
    EXPECT_GT(iOwnCalls, 20) << "from their own textures, images that overlap keep their order in calls of their own";
    EXPECT_EQ(iCopies, 5);
}

TEST_F(SpriteAtlasTest, CopiesSampleAsTheImagesOwnTextures)
{
    struct SCase
    {
        const char* myWhat;
        std::function<void(DrawingCache&)> myQueue;
        // Drawn exactly (a texel to a pixel on whole pixels): no difference
        // at all; otherwise float rounding of the page coordinates may move
        // a filtered sample by a level.
        int myMostDifference;
        bool myCopied;
    };
    const SCase aCases[] = {
        { "unscaled on whole pixels", [](DrawingCache& c) { c.addSprite("pat1", 40.0f, 30.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, 0, true },
        { "scaled 3.5 times", [](DrawingCache& c) { c.addSprite("pat1", 40.0f, 40.0f, 1.0f, 0.0f, 3.5f, 0.0f, true, nullptr); }, 1, true },
        { "shrunk", [](DrawingCache& c) { c.addSprite("pat2", 40.0f, 40.0f, 0.8f, 0.0f, 0.6f, 0.0f, true, nullptr); }, 1, true },
        { "turned 30 degrees", [](DrawingCache& c) { c.addSprite("pat3", 60.0f, 50.0f, 1.0f, 30.0f, 4.0f, 0.0f, true, nullptr); }, 1, true },
        { "between pixels", [](DrawingCache& c) { c.addSprite("pat0", 40.3f, 30.6f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, 1, true },
        { "mirrored", [](DrawingCache& c) { c.addSprite("pat0", 40.0f, 30.0f, 1.0f, 0.0f, -2.0f, 2.0f, 0.0f, true, nullptr, false, nullptr); }, 1, true },
        { "odd size, half a pixel off", [](DrawingCache& c) { c.addSprite("odd", 40.0f, 30.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, 1, true },
        { "filtered nearest, scaled", [](DrawingCache& c) { c.addSprite("pat4", 50.0f, 50.0f, 1.0f, 10.0f, 5.0f, 0.0f, true, nullptr); }, 1, true },
        { "a nine-slice", [](DrawingCache& c) { c.addScalableButton("slice", 80.0f, 60.0f, 130.0f, 90.0f, 1.0f, nullptr); }, 1, true },
        { "a tiled area", [](DrawingCache& c) { c.fillArea("slice", 3, 5, 150, 100, 1.0f, 1.0f, 1.7f); }, 1, true },
        { "larger than the limit", [](DrawingCache& c) { c.addSprite("big", 80.0f, 60.0f, 1.0f, 5.0f, 0.5f, 0.0f, true, nullptr); }, 0, false },
        { "coordinates past the image", [](DrawingCache& c) {
              const VeltoCore::SUVSet uvRepeat(0.0f, 0.0f, 3.0f, 2.0f, 0);
              c.addSprite("pat2", 60.0f, 50.0f, 1.0f, 0.0f, 3.0f, 2.0f, 0.0f, true, &uvRepeat, false, nullptr);
          }, 0, false },
    };
    for(const SCase& rCase : aCases)
    {
        long long iPageCalls = 0;
        long long iOwnCalls = 0;
        int iCopies = 0;
        const int iDifference = compareWithOwnTextures([&] { rCase.myQueue(*myDrawing); }, iPageCalls, iOwnCalls, iCopies);
        EXPECT_LE(iDifference, rCase.myMostDifference) << rCase.myWhat;
        EXPECT_EQ(iCopies > 0, rCase.myCopied) << rCase.myWhat;
        if(rCase.myCopied)
        {
            EXPECT_EQ(iPageCalls, 1) << rCase.myWhat;
        }
    }
}

TEST_F(SpriteAtlasTest, UnloadingGivesTheSpaceBack)
{
    // Drawn exactly with no page before them: the nearest pages.
    VeltoUI::TextAtlas& rPages = myDrawing->getTextCacher()->getAtlas(true);
    const VeltoUI::SpriteAtlas& rSprites = *myDrawing->getSpriteAtlas();
    setClock(100);
    Platform::SImageRGBA imgFrame;
    draw([&] { myDrawing->addSprite("idle", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, imgFrame);
    ASSERT_EQ(rSprites.getCopyCount(), 1);
    const int iSlots = rPages.getSlotCount();
    EXPECT_GE(iSlots, 1);

    // The unload timer unloads the idle image and its copy goes with it.
    setClock(1008);
    myDrawing->onTimerTick();
    EXPECT_FALSE(myTextures->getTexture("idle")->isLoaded());
    EXPECT_EQ(rSprites.getCopyCount(), 0);
    EXPECT_EQ(rPages.getSlotCount(), iSlots - 1);

    // Drawn again, it is loaded and copied again.
    draw([&] { myDrawing->addSprite("idle", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, imgFrame);
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 20, 0xffffffffu));
    EXPECT_EQ(rSprites.getCopyCount(), 1);

    // A reload makes a new copy of the new pixels and gives the old one back.
    myFolder.writeImage("white.png", 8, 8, 0x0000ffffu);
    myTextures->reload("idle");
    draw([&] { myDrawing->addSprite("idle", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, imgFrame);
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 20, 0x0000ffffu));
    EXPECT_EQ(rSprites.getCopyCount(), 1);
    EXPECT_EQ(rPages.getSlotCount(), iSlots);

    // An image that stays loaded gives its copy back when it has not been
    // drawn for more than the idle time, as a cached text does.
    draw([&] { myDrawing->addSprite("red", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr); }, imgFrame);
    EXPECT_EQ(rSprites.getCopyCount(), 2);
    setClock(1008 + VeltoUI::SpriteAtlas::IdleTicks);
    myDrawing->onTimerTick();
    EXPECT_EQ(rSprites.getCopyCount(), 2) << "idle for exactly the idle time";
    setClock(1016 + VeltoUI::SpriteAtlas::IdleTicks);
    myDrawing->onTimerTick();
    EXPECT_EQ(rSprites.getCopyCount(), 0);
    EXPECT_TRUE(myTextures->getTexture("red")->isLoaded());
    EXPECT_EQ(rPages.getSlotCount(), iSlots - 1);
}

TEST_F(SpriteAtlasTest, SpaceGivenBackWhileSpritesAreQueuedWaitsForTheCommit)
{
    // Drawn exactly with no page before them: the nearest pages.
    VeltoUI::TextAtlas& rPages = myDrawing->getTextCacher()->getAtlas(true);
    Platform::SImageRGBA imgFrame;
    int iSlotsQueued = 0;
    draw(
        [&] {
            // The white image is unloaded while its sprite waits; the red one,
            // of the same size, would take its place in the page at once.
            myDrawing->addSprite("idle", 20.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
            myDrawing->unloadTexture("idle");
            myDrawing->addSprite("red", 40.0f, 20.0f, 1.0f, 0.0f, 1.0f, 0.0f, true, nullptr);
            iSlotsQueued = rPages.getSlotCount();
        },
        imgFrame);
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 20, 20, 0xffffffffu)) << "the queued sprite still drew its own pixels";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 20, 0xff0000ffu));
    EXPECT_EQ(rPages.getSlotCount(), iSlotsQueued - 1) << "the commit gave the held space back";
}

TEST_F(SpriteAtlasTest, ExactSpritesJoinThePagesOfTheLabelsAroundThem)
{
    // A row of buttons as the button grid draws them: back, a linearly
    // filtered image drawn exactly, then a label (nearest pages) wider than
    // the button, over the next button's back: a chain that only one
    // texture draws in one call.
    VeltoUI::TextCacher* pCacher = myDrawing->getTextCacher();
    pCacher->setIsEnabled(true);
    auto queue = [&] {
        for(int i = 0; i < 10; i++)
        {
            const float fX = 4.0f + 15.0f * static_cast<float>(i);
            myDrawing->addRectangle(fX, 20.0f, 14.0f, 20.0f, Color(0.2f, 0.3f, 0.5f, 1.0f), 0.0f);
            myDrawing->addSprite(("pat" + std::to_string(i % 4)).c_str(), fX + 7.0f, 30.0f, 0.6f, 0.0f, 1.0f, 0.0f, true, nullptr);
            myDrawing->addText(("Label " + std::to_string(i)).c_str(), "ftMain", 12, fX, 24.0f, Color(1, 1, 1, 1), VeltoUI::HorAlignLeft,
                               VeltoUI::VertAlignTop, 0.0f, nullptr, nullptr, nullptr, 0.0f, 1.0f, true, nullptr, VeltoUI::BlendModeNormal,
                               false);
        }
    };
    // The first frame draws the labels from glyphs and queues them for their
    // pages.
    Platform::SImageRGBA imgFirst;
    draw(queue, imgFirst);
    pCacher->createQueued();
    ASSERT_EQ(pCacher->getTextureCount(), 10);
    long long iPageCalls = 0;
    long long iOwnCalls = 0;
    int iCopies = 0;
    EXPECT_EQ(compareWithOwnTextures(queue, iPageCalls, iOwnCalls, iCopies), 0);
    EXPECT_EQ(iPageCalls, 1) << "backs, images and labels from the labels' page";
    EXPECT_GE(iOwnCalls, 10) << "from their own textures, each image splits the row";
    // The first frame's glyph pages were linear: the images went there too.
    EXPECT_GE(iCopies, 4);
}
