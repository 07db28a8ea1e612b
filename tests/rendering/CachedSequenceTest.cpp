/*
 * Tests CachedSequence, the 2D sprite batch. addSprite turns each sprite into two triangles of
 * positioned, coloured and textured vertices, flush draws and empties the batch, and onTimerTick
 * hands idle unloadable textures to the cache. The fixture registers three solid-colour animations
 * and points the shared cache at their manager. The cache records each batch registered by its
 * first sprite after a flush, and each animation name unloaded. Checks read queued vertices
 * directly, count frame lookups, or read pixels back after drawing; some tests move the
 * application's universal clock, which TearDown puts back.
 */
#include "RenderTestSupport.h"
#include "TextureFixture.h"

#include "App/Application.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/TextureManager.h"

#include <gtest/gtest.h>

using namespace VeltoTest;
using VeltoUI::CachedSequence;
using VeltoUI::SExtraSeqDrawInfo;

class CachedSequenceTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Of the three animations, only "button" is registered with the fifth argument true, which
        // the idle-unload test relies on to find it unloadable.
        myFolder.writeImage("button.png", 64, 32, 0xff0000ff);
        myFolder.writeImage("tall.png", 10, 40, 0x00ff00ff);
        myFolder.writeImage("strip.png", 32, 8, 0xffffffff);
        myTextures.initAnimation("button", "button", false, VeltoUI::BlendModeNormal, true, nullptr,
                                 myFolder.path().c_str());
        myTextures.initAnimation("tall", "tall", false, VeltoUI::BlendModeNormal, false, nullptr,
                                 myFolder.path().c_str());
        myTextures.initAnimation("strip", "strip", false, VeltoUI::BlendModeNormal, false, nullptr,
                                 myFolder.path().c_str());
        myCache.myTextureManager = &myTextures;
    }

    // The application instance is shared by all tests, and the idle-unload test leaves the
    // universal clock at 5000, so it is set back to 2 for whatever runs next.
    void TearDown() override { VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockUniversal, 2); }

    // The vertices queued so far as (x, y) pairs.
    std::vector<std::pair<float, float>> positions(const CachedSequence& rBatch)
    {
        std::vector<std::pair<float, float>> vecOut;
        // Reads triangle count times three vertices, so only queued vertices are listed, not spare
        // capacity.
        for(int i = 0; i < rBatch.getTriangleCount() * 3; i++)
            vecOut.emplace_back(rBatch.getVertices()[i].x, rBatch.getVertices()[i].y);
        return vecOut;
    }

    TextureFolder myFolder;
    VeltoUI::TextureManager myTextures{ &myWindow };
};

TEST_F(CachedSequenceTest, SpriteVerticesAndColours)
{
    CachedSequence batch(&myCache);
    batch.setAnimType("button");
    batch.addSprite(100, 50, 1.0f, 0.0f, 1.0f, 0.0f, false, true);
    ASSERT_EQ(batch.getTriangleCount(), 2);
    using P = std::pair<float, float>;
    // A 64 x 32 frame centred on (100, 50) spans x 68-132 and y 34-66; the order is top-left,
    // top-right, bottom-left, then top-right, bottom-left, bottom-right.
    std::vector<P> vecExpected = { P(68, 34), P(132, 34), P(68, 66), P(132, 34), P(68, 66), P(132, 66) };
    EXPECT_EQ(positions(batch), vecExpected);
    const VeltoUI::SVertexInfo& rFirst = batch.getVertices()[0];
    EXPECT_EQ(rFirst.color[0], 255);
    EXPECT_EQ(rFirst.color[3], 255);
    EXPECT_FLOAT_EQ(rFirst.u, 0.0f);
    EXPECT_FLOAT_EQ(batch.getVertices()[5].v, 1.0f);
    // The first sprite registered the batch with its cache.
    ASSERT_EQ(myCache.myRegistered.size(), 1u);
    EXPECT_EQ(myCache.myRegistered[0], &batch);

    // Premultiplied half opacity: (127, 127, 127, 127); straight: (255, 255, 255, 127).
    batch.addSprite(0, 0, 0.5f, 0.0f, 1.0f, 0.0f, true, true);
    batch.addSprite(0, 0, 0.5f, 0.0f, 1.0f, 0.0f, false, true);
    // Half opacity gives 0.5 x 255 = 127.5, which is stored as 127.
    EXPECT_EQ(batch.getVertices()[6].color[0], 127);
    EXPECT_EQ(batch.getVertices()[6].color[3], 127);
    EXPECT_EQ(batch.getVertices()[12].color[1], 255);
    EXPECT_EQ(batch.getVertices()[12].color[3], 127);
    EXPECT_EQ(myCache.myRegistered.size(), 1u) << "registered once per flush";

    // A tint: its red, green and blue times 255 (times the opacity when premultiplied).
    SExtraSeqDrawInfo extraTint;
    extraTint.myColor = VeltoCore::TColor<float, 1>(1.0f, 0.5f, 0.0f, 0.2f);
    batch.addSprite(0, 0, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, true, true, nullptr, false, &extraTint);
    const VeltoUI::SVertexInfo& rTinted = batch.getVertices()[18];
    // Premultiplied with opacity 0.5: red 1 x 255 x 0.5 = 127, green 0.5 x 255 x 0.5 = 63.75,
    // stored as 63, and blue 0; alpha is 127 from the opacity alone, and the tint's own 0.2 does
    // not enter it.
    EXPECT_EQ(rTinted.color[0], 127);
    EXPECT_EQ(rTinted.color[1], 63);
    EXPECT_EQ(rTinted.color[2], 0);
    EXPECT_EQ(rTinted.color[3], 127);

    // Capacity at least doubles: 2, 4, 8 triangles.
    EXPECT_EQ(batch.getCapacity(), 24);
}

TEST_F(CachedSequenceTest, RotationScaleAndUnregisteredNames)
{
    CachedSequence batch(&myCache);
    batch.setAnimType("button");
    batch.addSprite(0, 0, 1.0f, 90.0f, 1.0f, 0.0f, false, true);
    // The top-right corner (32, -16) turns into (-16, -32) (table precision).
    EXPECT_NEAR(batch.getVertices()[1].x, -16.0f, 0.05f);
    EXPECT_NEAR(batch.getVertices()[1].y, -32.0f, 0.05f);

    // In this longer overload the fifth and sixth numbers scale x and y separately: half width 32
    // x 0.5 = 16 and half height 16 x 2 = 32, so the top-left corner lands at (10 - 16, 10 - 32).
    batch.addSprite(10, 10, 1.0f, 0.0f, 0.5f, 2.0f, 0.0f, false, true, nullptr, false, nullptr);
    EXPECT_FLOAT_EQ(batch.getVertices()[6].x, 10 - 16);
    EXPECT_FLOAT_EQ(batch.getVertices()[6].y, 10 - 32);

    // A huge angle cannot loop.
    batch.addSprite(0, 0, 1.0f, 3.0e30f, 1.0f, 0.0f, false, true);
    // The call returns and the third sprite is queued, bringing the batch to six triangles.
    EXPECT_EQ(batch.getTriangleCount(), 6);

    CachedSequence unknown(&myCache);
    unknown.setAnimType("nothing");
    unknown.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, false, true);
    // An unregistered name falls back to render stage 1, texture name 0 and 16 x 16 quads, so the
    // bottom-right corner is at x 0 + 8.
    EXPECT_EQ(unknown.getRenderStage(), 1);
    EXPECT_EQ(unknown.getTextureName(), 0u);
    EXPECT_FLOAT_EQ(unknown.getVertices()[5].x, 8.0f) << "16 x 16 pixel quads";
}

TEST_F(CachedSequenceTest, FrameLookupsAreCachedByProgress)
{
    CachedSequence batch(&myCache);
    batch.setAnimType("button");
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.3f, false, true);
    // 0.3000005 differs from 0.3 by 5e-7, yet it reuses the cached frame; 0.31 forces a second
    // lookup.
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.3000005f, false, true);
    EXPECT_EQ(batch.getLookupCount(), 1);
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.31f, false, true);
    EXPECT_EQ(batch.getLookupCount(), 2);

    // A negative frame index draws frame 0; a negative progress is looked up
    // as it is.
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 1.0f, -2.0f, false, true, nullptr, true, nullptr);
    EXPECT_FLOAT_EQ(batch.getCachedProgress(), 0.0f);
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 1.0f, -2.0f, false, true, nullptr, false, nullptr);
    EXPECT_FLOAT_EQ(batch.getCachedProgress(), -2.0f);

    // resetCache drops the texture name back to 0 and forgets the cached progress, so the same -2
    // needs a fresh lookup.
    batch.resetCache();
    EXPECT_EQ(batch.getTextureName(), 0u);
    int iLookups = batch.getLookupCount();
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, -2.0f, false, true);
    EXPECT_EQ(batch.getLookupCount(), iLookups + 1);
}

TEST_F(CachedSequenceTest, SplitSpritesBecomeTwoBands)
{
    CachedSequence batch(&myCache);
    batch.setAnimType("tall"); // 10 x 40
    SExtraSeqDrawInfo extraSplit;
    extraSplit.myColor = VeltoCore::TColor<float, 1>(1, 1, 1, 1);
    extraSplit.mySplitFraction = 0.25f;
    // A split of 0.25 on a frame 40 high gives a top band 10 high from y 80 to 90 and a bottom
    // band 30 high from 90 to 120, two triangles each; v at the seam is 0.25.
    batch.addSprite(50, 100, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, false, true, nullptr, false, &extraSplit);
    ASSERT_EQ(batch.getTriangleCount(), 4);
    const VeltoUI::SVertexInfo* pVertices = batch.getVertices();
    // Top band 10 high centred at 85, bottom band 30 high centred at 105.
    EXPECT_FLOAT_EQ(pVertices[0].y, 80.0f);
    EXPECT_FLOAT_EQ(pVertices[5].y, 90.0f);
    EXPECT_FLOAT_EQ(pVertices[6].y, 90.0f);
    EXPECT_FLOAT_EQ(pVertices[11].y, 120.0f);
    EXPECT_FLOAT_EQ(pVertices[5].v, 0.25f);
    EXPECT_FLOAT_EQ(pVertices[6].v, 0.25f);

    // With a height override the bands share the overridden height.
    extraSplit.myHeightOverride = 20.0f;
    batch.addSprite(50, 100, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, false, true, nullptr, false, &extraSplit);
    // Growing the array may move it, so a pointer taken before this sprite is not reused.
    pVertices = batch.getVertices(); // the array grew
    EXPECT_FLOAT_EQ(pVertices[12].y, 90.0f);
    EXPECT_FLOAT_EQ(pVertices[17].y, 95.0f);
    EXPECT_FLOAT_EQ(pVertices[23].y, 110.0f);

    // Custom corners with a split queue nothing.
    extraSplit.myCustomCorners = true;
    extraSplit.mySplitFraction = 0.5f;
    batch.addSprite(50, 100, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, false, true, nullptr, false, &extraSplit);
    // The count stays at the 8 triangles of the two split sprites.
    EXPECT_EQ(batch.getTriangleCount(), 8);

    // Custom corners take their offsets and coordinates; skew moves the top.
    SExtraSeqDrawInfo extraCorners;
    extraCorners.myCustomCorners = true;
    extraCorners.mySkew = 0.5f;
    // Offsets are added to the sprite position (0, 0) for top-left, top-right, bottom-left and
    // bottom-right, and the coordinates give u and v for the same corners.
    float afOffsets[4][2] = { { -1, -2 }, { 3, -2 }, { -1, 4 }, { 3, 4 } };
    float afCoords[4][2] = { { 0.1f, 0.2f }, { 0.3f, 0.2f }, { 0.1f, 0.4f }, { 0.3f, 0.4f } };
    std::copy(&afOffsets[0][0], &afOffsets[0][0] + 8, &extraCorners.myCornerOffsets[0][0]);
    std::copy(&afCoords[0][0], &afCoords[0][0] + 8, &extraCorners.myCornerCoords[0][0]);
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, false, true, nullptr, false, &extraCorners);
    const VeltoUI::SVertexInfo* pCustom = batch.getVertices() + 24;
    // Skew 0.5 moves the top-left corner from -1 by 5, to 4, while the bottom-left corner stays at
    // -1.
    EXPECT_FLOAT_EQ(pCustom[0].x, -1 + 0.5f * 10);
    EXPECT_FLOAT_EQ(pCustom[2].x, -1);
    EXPECT_FLOAT_EQ(pCustom[5].y, 4);
    EXPECT_FLOAT_EQ(pCustom[5].u, 0.3f);
    EXPECT_FLOAT_EQ(pCustom[2].v, 0.4f);
}

TEST_F(CachedSequenceTest, FlushDrawsOnceAndEmpties)
{
    CachedSequence batch(&myCache);
    batch.setAnimType("strip"); // 32 x 8 white
    // The 32 x 8 strip at (20, 10) covers x 4-35 and y 6-13; the half-opacity premultiplied copy
    // at (20, 40) reads back as 0x7f7f7f7f, and y 25 lies between the two.
    batch.addSprite(20, 10, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    batch.addSprite(20, 40, 0.5f, 0.0f, 1.0f, 0.0f, true, true);
    // An additive mode set beforehand shows that flush switches to the texture's own blend mode.
    myWindow.setBlendMode(VeltoUI::BlendModeAdditive);
    batch.flush();
    EXPECT_EQ(myWindow.getBlendMode(), VeltoUI::BlendModeNormal) << "the texture's mode";
    EXPECT_EQ(batch.getTriangleCount(), 0);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(pixelIs(imgFrame, 4, 6, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 35, 13, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgFrame, 36, 13, 0));
    EXPECT_TRUE(pixelIs(imgFrame, 20, 40, 0x7f7f7f7f));
    EXPECT_TRUE(pixelIs(imgFrame, 20, 25, 0));

    // Empty: nothing drawn. The next sprite registers the batch again.
    batch.flush();
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    // flush also clears the registration, so the cache's list now holds this batch a second time.
    EXPECT_EQ(myCache.myRegistered.size(), 2u);
}

TEST_F(CachedSequenceTest, IdleUnloadableTexturesAreHandedToTheCache)
{
    auto* pApp = VeltoUI::Application::getInstance();
    // The clock starts at 100, so the first sprite records its use at that time.
    pApp->setClockValue(VeltoUI::ClockUniversal, 100);
    CachedSequence batch(&myCache);
    batch.setAnimType("button");
    EXPECT_TRUE(batch.getIsUnloadable());
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true); // loads and marks used at 100
    // 900 ticks after the use, at 1000, the texture stays; at 1001 it is handed to the cache by
    // name.
    for(long long iTick : { 1000LL, 1001LL })
    {
        pApp->setClockValue(VeltoUI::ClockUniversal, iTick);
        batch.onTimerTick(iTick);
    }
    ASSERT_EQ(myCache.myUnloaded.size(), 1u) << "at 1001, not at 1000";
    EXPECT_EQ(myCache.myUnloaded[0], "button");

    CachedSequence kept(&myCache);
    kept.setAnimType("strip");
    kept.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    // Far past the idle span, a texture that is not unloadable is still kept.
    pApp->setClockValue(VeltoUI::ClockUniversal, 5000);
    kept.onTimerTick(5000);
    EXPECT_EQ(myCache.myUnloaded.size(), 1u) << "not unloadable";
}

TEST_F(CachedSequenceTest, RebindsWhenTheManagerReleasesItsSequence)
{
    CachedSequence batch(&myCache);
    batch.setAnimType("button");
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    // The id is registered again: the old sequence is destroyed.
    myTextures.initAnimation("button", "tall", false, VeltoUI::BlendModeNormal, false, nullptr,
                             myFolder.path().c_str());
    // The next sprite picks up the replacement: the "tall" image gives width 10, and the false
    // fifth argument makes it not unloadable.
    batch.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    EXPECT_EQ(batch.getTexture(), myTextures.getTexture("button"));
    EXPECT_EQ(batch.getFrameWidth(), 10);
    EXPECT_FALSE(batch.getIsUnloadable());

    // A batch made for a name before it is registered (an element built
    // before its window's textures) takes the registered stage and texture
    // once the name is registered, not the unknown name's stage 1.
    CachedSequence early(&myCache);
    early.setAnimType("late");
    early.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    ASSERT_EQ(early.getRenderStage(), 1);
    myFolder.writeImage("late.png", 24, 8, 0xffffffff);
    myTextures.initAnimation("late", "late", false, VeltoUI::BlendModeNormal, false, nullptr, myFolder.path().c_str());
    early.addSprite(0, 0, 1.0f, 0.0f, 1.0f, 0.0f, true, true);
    EXPECT_EQ(early.getRenderStage(), 2);
    EXPECT_EQ(early.getTexture(), myTextures.getTexture("late"));
    EXPECT_EQ(early.getFrameWidth(), 24);
}
