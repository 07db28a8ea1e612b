/*
 * Exercises CachedDeepSequence against the shared cache fixture, whose myDeep list gains one entry
 * per sprite with its sort key, depth bias, perspective flag, first vertex and after-sequence
 * pointer. Each test builds a flat or perspective sequence on myCache, sets an animation by name
 * and adds sprites. It then inspects the recorded entries, the queued vertices, or the pixels read
 * back by frame() after a flush. Flat sequences keep sprites at depth zero unless they are turned,
 * while perspective ones lay them on a tilted ground and shift them by camera offsets. Flushes
 * draw one sprite or an inclusive range, chosen by first vertex.
 */
#include "RenderTestSupport.h"
#include "TextureFixture.h"

#include "Rendering/CachedDeepSequence.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/TextureManager.h"

#include "VeltoCore/ScreenDensity.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VeltoTest;
using VeltoUI::CachedDeepSequence;

// Registers two white animations, an 8 x 8 "tile" and a 20 x 10 "card", so expected vertex
// positions follow from their half sizes of 4 x 4 and 10 x 5.
class CachedDeepSequenceTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The image files are written before initAnimation is pointed at the folder that holds
        // them.
        myFolder.writeImage("tile.png", 8, 8, 0xffffffff);
        myFolder.writeImage("card.png", 20, 10, 0xffffffff);
        myTextures.initAnimation("tile", "tile", false, VeltoUI::BlendModeNormal, false, nullptr,
                                 myFolder.path().c_str());
        myTextures.initAnimation("card", "card", false, VeltoUI::BlendModeNormal, false, nullptr,
                                 myFolder.path().c_str());
        // Gives the cache the manager that holds both animations, so the names passed to
        // setAnimType resolve to the images above.
        myCache.myTextureManager = &myTextures;
    }

    TextureFolder myFolder;
    VeltoUI::TextureManager myTextures{ &myWindow };
};

TEST_F(CachedDeepSequenceTest, SortKeysOfFlatAndPerspectiveSprites)
{
    CachedDeepSequence flat(&myCache, false);
    flat.setAnimType("tile");
    // With ZFromY the key is the y position, 200 here; each sprite takes six vertices, so the next
    // sprite starts at vertex 6.
    flat.addSprite(10, 200, 1.0f, 0.0f, 1.0f, 0.0f, true, true, CachedDeepSequence::ZFromY);
    // The longer overload takes the key (7) and the depth bias (0.5) explicitly instead of
    // deriving them from y.
    flat.addSprite(10, 50, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, true, true, nullptr, false, nullptr, 7.0f, 0.0f, 0.5f);
    ASSERT_EQ(myCache.myDeep.size(), 2u);
    EXPECT_FLOAT_EQ(myCache.myDeep[0].myKey, 200.0f);
    EXPECT_FALSE(myCache.myDeep[0].myPerspective);
    EXPECT_EQ(myCache.myDeep[0].myFirstVertex, 0);
    EXPECT_FLOAT_EQ(myCache.myDeep[1].myKey, 7.0f);
    EXPECT_FLOAT_EQ(myCache.myDeep[1].myDepthBias, 0.5f);
    EXPECT_EQ(myCache.myDeep[1].myFirstVertex, 6);

    // Perspective: -y with a step of 0.005 per sprite since the last flush
    // (the cache adds the perspective lift).
    CachedDeepSequence persp(&myCache, true);
    persp.setAnimType("tile");
    persp.addSprite(10, 200, 1.0f, 0.0f, 1.0f, 0.0f, true, true, CachedDeepSequence::ZFromY);
    // The same position again: the first perspective sprite keeps key 200 and this one gets 200 +
    // 0.005 from the per-sprite step.
    persp.addSprite(10, 200, 1.0f, 0.0f, 1.0f, 0.0f, true, true, CachedDeepSequence::ZFromY);
    ASSERT_EQ(myCache.myDeep.size(), 4u);
    EXPECT_TRUE(myCache.myDeep[2].myPerspective);
    EXPECT_FLOAT_EQ(myCache.myDeep[2].myKey, 200.0f);
    EXPECT_FLOAT_EQ(myCache.myDeep[3].myKey, 200.005f);

    // An upright sprite steps its depth instead; a flush resets both counters.
    persp.flush(-1);
    VeltoUI::SExtraSeqDrawInfo3D extraUpright;
    extraUpright.myColor = VeltoCore::TColor<float, 1>(1, 1, 1, 1);
    extraUpright.myIsUpright = true;
    // Any distinct non-null address serves here, as the test only compares this pointer with the
    // myAfter recorded for the sprite.
    extraUpright.myAfterSequence = reinterpret_cast<VeltoUI::CachedSequence*>(&extraUpright);
    persp.addSprite(0, 100, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, true, true, nullptr, false, &extraUpright, 0.0f, 0.0f, 0.0f);
    persp.addSprite(0, 100, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, true, true, nullptr, false, &extraUpright, 0.0f, 0.0f, 0.0f);
    // Both upright sprites keep key 100; the 0.005 step goes into vertex z instead, as the
    // difference between vertex 6 and vertex 0 shows below.
    EXPECT_FLOAT_EQ(myCache.myDeep[4].myKey, 100.0f);
    EXPECT_FLOAT_EQ(myCache.myDeep[5].myKey, 100.0f);
    EXPECT_EQ(myCache.myDeep[5].myAfter, extraUpright.myAfterSequence);
    EXPECT_NEAR(persp.getVertices()[6].z - persp.getVertices()[0].z, 0.005f, 1e-5f);
}

TEST_F(CachedDeepSequenceTest, FlatVerticesLieAtDepthZeroUnlessTurned)
{
    CachedDeepSequence flat(&myCache, false);
    flat.setAnimType("card"); // 20 x 10
    // The card's half size is 10 x 5, so the top-left vertex sits at (30 - 10, 40 - 5) = (20, 35);
    // the trailing 123 does not lift any vertex off z 0.
    flat.addSprite(30, 40, 1.0f, 0.0f, 1.0f, 0.0f, true, true, 123.0f);
    for(int i = 0; i < 6; i++)
        EXPECT_EQ(flat.getVertices()[i].z, 0.0f);
    EXPECT_FLOAT_EQ(flat.getVertices()[0].x, 20.0f);
    EXPECT_FLOAT_EQ(flat.getVertices()[0].y, 35.0f);

    // A second turn of 90 degrees about the centre swings x into z.
    VeltoUI::SExtraSeqDrawInfo3D extraTurn;
    extraTurn.myColor = VeltoCore::TColor<float, 1>(1, 1, 1, 1);
    extraTurn.mySecondRotation = 90.0f;
    flat.addSprite(30, 40, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, true, true, nullptr, false, &extraTurn, 0.0f, 0.0f, 0.0f);
    const VeltoUI::SDeepSpriteVertex& rTurned = flat.getVertices()[6]; // top-left, (-10, -5, 0) before
    // Turning (-10, -5, 0) by 90 degrees about the centre sends x to the centre's 30 and moves the
    // 10 into z; only |z| is checked, so either turn direction passes.
    EXPECT_NEAR(rTurned.x, 30.0f, 0.05f);
    EXPECT_NEAR(std::fabs(rTurned.z), 10.0f, 0.05f);
}

TEST_F(CachedDeepSequenceTest, PerspectiveSpritesLieOnTheTiltedGround)
{
    // Fixes the screen density at 1 so the camera offsets expected below (-12.5 in y, -21 in z)
    // are the same on every machine.
    VeltoCore::setScreenDensityFactor(1.0f);
    CachedDeepSequence persp(&myCache, true);
    persp.setAnimType("card"); // 20 x 10
    persp.addSprite(30, 40, 1.0f, 0.0f, 1.0f, 0.0f, true, true, 0.0f);
    const VeltoUI::SDeepSpriteVertex* pVertices = persp.getVertices();
    // Top-left corner: (-10, 0, -5) on the ground, lifted by H / 2 to z 0,
    // tilted (nothing moves at the origin), then moved by the camera offsets.
    EXPECT_NEAR(pVertices[0].x, 20.0f, 1e-4f);
    EXPECT_NEAR(pVertices[0].y, -40.0f - 12.5f, 1e-4f);
    EXPECT_NEAR(pVertices[0].z, -21.0f, 1e-4f);
    // Bottom-left corner: z = H before the tilt of 335 degrees.
    double dTilt = 335.0 * 3.14159265358979 / 180.0;
    // sin(335 degrees) is about -0.423, so y is about 4.23 - 52.5 = -48.27; cos is about 0.906, so
    // z is about 9.06 - 21 = -11.94; the 0.02 tolerance absorbs rounding of the angle.
    EXPECT_NEAR(pVertices[2].y, -10.0 * std::sin(dTilt) - 52.5, 0.02);
    EXPECT_NEAR(pVertices[2].z, 10.0 * std::cos(dTilt) - 21.0, 0.02);
    // Texture coordinates are flipped vertically.
    EXPECT_FLOAT_EQ(pVertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(pVertices[2].v, 0.0f);
}

TEST_F(CachedDeepSequenceTest, OneSpriteOrARunIsDrawnByItsFirstVertex)
{
    CachedDeepSequence flat(&myCache, false);
    flat.setAnimType("tile"); // 8 x 8 white
    // Three tiles centred at x 8, 24 and 40 cover x 4-11, 20-27 and 36-43 at y 4-11, with first
    // vertices 0, 6 and 12.
    flat.addSprite(8, 8, 1.0f, 0.0f, 1.0f, 0.0f, true, true, 0.0f);
    flat.addSprite(24, 8, 1.0f, 0.0f, 1.0f, 0.0f, true, true, 0.0f);
    flat.addSprite(40, 8, 1.0f, 0.0f, 1.0f, 0.0f, true, true, 0.0f);
    // flush(6) draws only the sprite whose first vertex is 6, the one at x 24, and the triangle
    // count reads 0 afterwards.
    flat.flush(6);
    EXPECT_EQ(flat.getTriangleCount(), 0);
    Platform::SImageRGBA imgSecond = frame();
    EXPECT_TRUE(pixelIs(imgSecond, 24, 8, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgSecond, 8, 8, 0));
    // The other sprites are still there for later draws of the same pass.
    flat.flush(0);
    // The inclusive range 6..12 takes the second and third sprites, and flush(0) has drawn the
    // first; x 56 lies past the last tile.
    flat.flushRangeInclusive(6, 12);
    Platform::SImageRGBA imgAll = frame();
    EXPECT_TRUE(pixelIs(imgAll, 8, 8, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgAll, 40, 8, 0xffffffff));
    EXPECT_TRUE(pixelIs(imgAll, 56, 8, 0));
    // A range past the array draws nothing rather than reading beyond it.
    flat.flushRangeInclusive(600, 612);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
