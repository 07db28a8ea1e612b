// Textured paths with mitre and bevel joints, tiled textured lines, the
// lightning, and path trails drawn through the drawing cache: geometry,
// texture coordinates, pixels and draw calls.

#include "Basic/PathTrail.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/RenderUtils.h"

#include "rendering/StreamTestSupport.h"

#include "App/Application.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using VeltoCore::SVector2D;
using VeltoUI::DrawingCache;
using VeltoUI::RenderUtils;
using Color = VeltoCore::TColor<float, 1>;

// Builds on StreamTest, which supplies myDrawing, frame() and countDifferingPixels; TearDown
// resets the pausable clock that the trail tests set before handing over to the base teardown.
class TexturedPathsTest : public VeltoTest::StreamTest
{
protected:
    void TearDown() override
    {
        VeltoUI::Application::getInstance()->setClockValue(VeltoUI::ClockPausable, 2);
        StreamTest::TearDown();
    }

    // Calls renderTexturedPath with alpha 1, no colour and a zero offset, and returns the number
    // of vertices it queued.
    int path(const std::vector<SVector2D>& vecPoints, float fThickness, const char* pcsAnim, bool bStretch, bool bJoins,
             float fMitre, float fRepeat = 1.0f, float fUOffset = 0.0f)
    {
        return RenderUtils::renderTexturedPath(myDrawing.get(), vecPoints, fThickness, pcsAnim, 1.0f, bStretch, bJoins,
                                               fMitre, nullptr, fRepeat, fUOffset, SVector2D(0.0f, 0.0f));
    }

    // Reads a vertex that is queued but not yet committed, so every check runs before commit().
    const VeltoUI::SVertexInfo& queued(int i) const { return myDrawing->getQueuedVertices()[i]; }
};

TEST_F(TexturedPathsTest, JointsAreMitresOrBevels)
{
    struct SCase
    {
        std::vector<SVector2D> myPoints;
        float myThickness;
        float myMitre;
        int myVertices;
        const char* myWhy;
    };
    // Each quad is 6 vertices: two points make one quad, a mitred joint gives two quads (12), and
    // a bevel adds a 3-vertex triangle (15).
    const SCase aCases[] = {
        { { { 10, 10 }, { 50, 10 } }, 8, 1, 6, "two points: one quad, no joint" },
        { { { 10, 10 }, { 30, 10 }, { 50, 10 } }, 8, 1, 12, "collinear: a mitre" },
        { { { 10, 10 }, { 40, 10 }, { 40, 40 } }, 20, 0.5f, 15, "a right angle beyond the limit: a bevel" },
        { { { 10, 10 }, { 40, 10 }, { 40, 40 } }, 20, 1, 12, "a right angle within the limit: a mitre" },
        { { { 10, 10 }, { 40, 10 }, { 20, 10 } }, 8, 1, 12, "turning back exactly: plain corners" },
    };
    for(const SCase& rCase : aCases)
    {
        EXPECT_EQ(path(rCase.myPoints, rCase.myThickness, "seg", false, true, rCase.myMitre), rCase.myVertices) << rCase.myWhy;
        ASSERT_EQ(myDrawing->getQueuedVertexCount(), rCase.myVertices) << rCase.myWhy;
        for(int i = 0; i < rCase.myVertices; i++)
            EXPECT_TRUE(std::isfinite(queued(i).x) && std::isfinite(queued(i).y)) << rCase.myWhy << ", vertex " << i;
        // commit empties the queue, so each case counts its vertices and indexes them from 0.
        myDrawing->commit();
    }

    // Collinear: the joint's corners are the plain offsets.
    path({ { 10, 10 }, { 30, 10 }, { 50, 10 } }, 8, "seg", false, true, 1);
    // Half the thickness is 4, so the joint's corners at x 30 sit at y 14 and y 6.
    EXPECT_NEAR(queued(1).x, 30.0f, 0.01f);
    EXPECT_NEAR(queued(1).y, 14.0f, 0.02f);
    EXPECT_NEAR(queued(5).y, 6.0f, 0.02f);
    myDrawing->commit();

    // The bevel of the right angle: its outer corners cut the mitre at the
    // limit, 10 from the corner point along the mitre direction.
    path({ { 10, 10 }, { 40, 10 }, { 40, 40 } }, 20, "seg", false, true, 0.5f);
    // The limit is 0.5 × 20 = 10 from the corner; the tip of the 90° mitre lies 10√2 ≈ 14.142 out,
    // so at 10 the wedge is still 4.142 wide on each side, giving the 8.284 between vertices 7 and
    // 8.
    const SVector2D svE1(queued(7).x, queued(7).y);
    const SVector2D svE2(queued(8).x, queued(8).y);
    EXPECT_NEAR(std::hypot(svE1.x - svE2.x, svE1.y - svE2.y), 2.0f * 4.142f, 0.05f);
    EXPECT_NEAR((svE1.x + svE2.x) / 2.0f, 40.0f + 10.0f * std::sqrt(0.5f), 0.05f);
    EXPECT_NEAR((svE1.y + svE2.y) / 2.0f, 10.0f - 10.0f * std::sqrt(0.5f), 0.05f);
    myDrawing->commit();
}

TEST_F(TexturedPathsTest, TextureCoordinatesAlongThePath)
{
    // Without stretch both segments start at the same u and span length / W.
    path({ { 0, 10 }, { 10, 10 }, { 40, 10 } }, 4, "seg", false, false, 1);
    EXPECT_FLOAT_EQ(queued(0).u, 0.0f);
    EXPECT_NEAR(queued(1).u, 0.5f, 0.002f);
    EXPECT_FLOAT_EQ(queued(6).u, 0.0f);
    EXPECT_NEAR(queued(7).u, 1.5f, 0.004f);
    myDrawing->commit();
    // The u offset moves the start.
    path({ { 0, 10 }, { 10, 10 } }, 4, "seg", false, false, 1, 1.0f, 0.25f);
    EXPECT_FLOAT_EQ(queued(0).u, 0.25f);
    myDrawing->commit();

    // Without a frame suffix the u range is cropped to the real content:
    // 100 of 128 pixels crops 0.109375 on each side.
    path({ { 0, 10 }, { 50, 10 } }, 4, "path", true, false, 1);
    EXPECT_FLOAT_EQ(queued(0).u, 0.109375f);
    EXPECT_NEAR(queued(1).u, 1.0f - 0.109375f, 1e-5);
    myDrawing->commit();

    // With stretch and joins each side runs over the whole range by its own
    // length.
    path({ { 10, 10 }, { 40, 10 }, { 40, 40 } }, 20, "seg", true, true, 0.5f);
    ASSERT_EQ(myDrawing->getQueuedVertexCount(), 15);
    EXPECT_FLOAT_EQ(queued(0).u, 0.0f);
    EXPECT_FLOAT_EQ(queued(2).u, 0.0f);
    EXPECT_NEAR(queued(10).u, 1.0f, 1e-5);
    EXPECT_NEAR(queued(14).u, 1.0f, 1e-5);
    myDrawing->commit();

    // What cannot be laid along a path draws nothing.
    EXPECT_EQ(path({ { 0, 10 }, { 50, 10 } }, 4, "seg", false, false, 1, 0.0f), 0) << "repeat 0";
    EXPECT_EQ(path({ { 0, 10 }, { 50, 10 } }, 4, "unknown", false, false, 1), 0) << "an unknown texture";
    EXPECT_EQ(path({ { 5, 5 }, { 5, 5 }, { 5, 5 } }, 4, "seg", true, false, 1), 0) << "coincident points with stretch";
    EXPECT_EQ(path({ { 5, 5 } }, 4, "seg", false, false, 1), 0) << "one point";
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 0);
}

TEST_F(TexturedPathsTest, TiledLinesEndInACroppedPiece)
{
    // Texture coordinates are read in the image: its sprites draw from its
    // own texture, not from a copy in a shared page.
    myDrawing->setSpriteAtlasEnabled(false);
    VeltoUI::CachedSequence* pTile = myDrawing->getCachedSequence("tile", nullptr);
    // A 100-pixel line of 32-pixel tiles gives three whole tiles centred at 16, 48 and 80 plus a
    // 4-pixel remainder centred at 98, that is 4 sprites × 6 = 24 vertices, and 4/32 = 0.125 of u
    // in the last piece.
    RenderUtils::renderTexturedLine(pTile, SVector2D(0, 20), SVector2D(100, 20), 1.0f, 1.0f, 0.0f, true, false, 1.0f);
    ASSERT_EQ(myDrawing->getQueuedVertexCount(), 24);
    // Lengths and directions are fast ones (within 0.2%): positions within
    // 0.2 pixels along 100.
    const float aCentres[] = { 16, 48, 80, 98 };
    const float aWidths[] = { 32, 32, 32, 4 };
    for(int iSprite = 0; iSprite < 4; iSprite++)
    {
        float fLeft = 1e9f;
        float fRight = -1e9f;
        for(int v = iSprite * 6; v < iSprite * 6 + 6; v++)
        {
            fLeft = std::min(fLeft, queued(v).x);
            fRight = std::max(fRight, queued(v).x);
        }
        EXPECT_NEAR((fLeft + fRight) / 2.0f, aCentres[iSprite], 0.2f) << "sprite " << iSprite;
        EXPECT_NEAR(fRight - fLeft, aWidths[iSprite], 0.2f) << "sprite " << iSprite;
    }
    // Vertices 18 to 23 belong to the fourth, cropped sprite.
    float fMaxU = 0.0f;
    for(int v = 18; v < 24; v++)
        fMaxU = std::max(fMaxU, queued(v).u);
    EXPECT_NEAR(fMaxU, 0.125f, 0.006f) << "the last piece shows an eighth of the tile";
    myDrawing->commit();

    // One stretched sprite without tiles.
    RenderUtils::renderTexturedLine(pTile, SVector2D(0, 20), SVector2D(64, 20), 1.0f, 1.0f, 0.0f, false, false, 2.0f);
    // Without tiling the whole 64-pixel line is a single sprite of 6 vertices.
    ASSERT_EQ(myDrawing->getQueuedVertexCount(), 6);
    float fTop = 1e9f;
    float fBottom = -1e9f;
    for(int v = 0; v < 6; v++)
    {
        fTop = std::min(fTop, queued(v).y);
        fBottom = std::max(fBottom, queued(v).y);
    }
    EXPECT_NEAR(fBottom - fTop, 16.0f, 0.01f) << "the thickness factor doubles its height";
    myDrawing->commit();

    // A texture whose definition gives no real content size is all content:
    // the 16-pixel "ring" tiles 40 pixels as two tiles and a half, or
    // stretches over them as one sprite.
    VeltoUI::CachedSequence* pRing = myDrawing->getCachedSequence("ring", nullptr);
    struct SCase
    {
        bool myTile;
        std::vector<float> myCentres;
        std::vector<float> myWidths;
    };
    // 40 pixels of a 16-pixel ring tile as 16 + 16 + 8, centred at 8, 24 and 36; stretched, it is
    // one sprite of width 40 centred at 20.
    const SCase aCases[] = {{true, {8, 24, 36}, {16, 16, 8}}, {false, {20}, {40}}};
    for(const SCase& rCase : aCases)
    {
        RenderUtils::renderTexturedLine(pRing, SVector2D(0, 20), SVector2D(40, 20), 1.0f, 1.0f, 0.0f, rCase.myTile, false, 1.0f);
        ASSERT_EQ(myDrawing->getQueuedVertexCount(), static_cast<int>(6 * rCase.myCentres.size())) << (rCase.myTile ? "tiled" : "stretched");
        for(size_t iSprite = 0; iSprite < rCase.myCentres.size(); iSprite++)
        {
            float fLeft = 1e9f;
            float fRight = -1e9f;
            for(int v = static_cast<int>(iSprite) * 6; v < static_cast<int>(iSprite) * 6 + 6; v++)
            {
                fLeft = std::min(fLeft, queued(v).x);
                fRight = std::max(fRight, queued(v).x);
            }
            EXPECT_NEAR((fLeft + fRight) / 2.0f, rCase.myCentres[iSprite], 0.2f) << "sprite " << iSprite;
            EXPECT_NEAR(fRight - fLeft, rCase.myWidths[iSprite], 0.2f) << "sprite " << iSprite;
        }
        myDrawing->commit();
    }
}

TEST_F(TexturedPathsTest, LightningFlashes)
{
    // The intensity peaks at 1 halfway through the flash and is 0.4 at both 0.1 and 0.9.
    EXPECT_NEAR(RenderUtils::getLightningIntensity(0.1f), 0.4f, 1e-6);
    EXPECT_NEAR(RenderUtils::getLightningIntensity(0.5f), 1.0f, 1e-6);
    EXPECT_NEAR(RenderUtils::getLightningIntensity(0.9f), 0.4f, 1e-5);

    // srandom fixes the random sequence, and the seed starts at 100000 so that the wrap to 1 can
    // be seen.
    srandom(7);
    RenderUtils::theLightningSeed = 100000;
    RenderUtils::renderSimpleLightning(myDrawing.get(), SVector2D(4, 32), SVector2D(60, 32), "seg", 6, 3, 0.0f);
    EXPECT_EQ(RenderUtils::theLightningSeed, 1) << "the seed wraps after 100000";
    EXPECT_GE(std::fabs(RenderUtils::theLightningAngle1), 42.0f);
    EXPECT_LE(std::fabs(RenderUtils::theLightningAngle1), 50.0f);
    EXPECT_LT(RenderUtils::theLightningAngle1 * RenderUtils::theLightningAngle2, 0.0f) << "branches to both sides";
    myDrawing->commit();

    // Within a flash the shape's settings stay; the shadow and the strokes
    // take the intensity.
    const float fAngle = RenderUtils::theLightningAngle1;
    RenderUtils::renderSimpleLightning(myDrawing.get(), SVector2D(4, 32), SVector2D(60, 32), "seg", 6, 3, 0.1f);
    EXPECT_EQ(RenderUtils::theLightningAngle1, fAngle);
    EXPECT_EQ(RenderUtils::theLightningSeed, 1);
    ASSERT_GT(myDrawing->getQueuedVertexCount(), 6);
    // 0.4 × 255 = 102; vertex 0 starts the shadow's quad and vertex 6 the main stroke's.
    EXPECT_EQ(queued(0).color[3], 102) << "the shadow at intensity 0.4";
    EXPECT_EQ(queued(6).color[3], 102) << "the main stroke at intensity 0.4";
    glClear(GL_COLOR_BUFFER_BIT);
    const Platform::SImageRGBA imgFrame = frame();
    int iLit = 0;
    // Counts the lit pixels in the region between the bolt's ends, x 10 to 54 and y 20 to 44.
    for(int x = 10; x < 55; x++)
        for(int y = 20; y < 45; y++)
            iLit += imgFrame.getPixel(x, y) != 0u ? 1 : 0;
    EXPECT_GT(iLit, 40) << "the bolt shows between its ends";
}

TEST_F(TexturedPathsTest, TrailsDrawFadingStripsAndSampledSprites)
{
    auto* pApp = VeltoUI::Application::getInstance();
    // A strip from (8, 32) (oldest, 150 ticks old: half faded) to (56, 32)
    // (newest).
    pApp->setClockValue(VeltoUI::ClockPausable, 300);
    VeltoUI::PathTrail trail;
    trail.setThickness(6.0f);
    // With the clock at 300, the point stamped 150 is 150 ticks old and the point stamped 300 is
    // new.
    trail.addPoint(8, 32, 150, true, 0);
    trail.addPoint(56, 32, 300, true, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    myDrawing->addPathTrail(&trail, SVector2D(0, 0), 1.0f, 1.0f, nullptr, false);
    Platform::SImageRGBA imgFrame = frame();
    const uint32_t iNewest = imgFrame.getPixel(54, 32);
    const uint32_t iOldest = imgFrame.getPixel(10, 32);
    EXPECT_GT(iNewest >> 24, 240u) << "bright at its newest end";
    EXPECT_LT(iOldest >> 24, 150u) << "faded at its oldest end";
    EXPECT_GT(iOldest >> 24, 100u);
    // y 40 is 8 below the strip's centre line, while half the thickness is only 3.
    EXPECT_EQ(imgFrame.getPixel(32, 40), 0u) << "a strip of its thickness";

    // A sampled trail puts one sprite on each point but the oldest, all in
    // one draw whatever its length.
    VeltoUI::PathTrail sampled;
    // A sample spacing of 12 over 48 pixels gives 5 points at x 4, 16, 28, 40 and 52; the 4 newer
    // ones carry sprites, hence 24 vertices.
    sampled.setSampleFreq(12);
    sampled.setSampleAnim(myDrawing.get(), "spark");
    sampled.setConstOpacity(1.0f);
    sampled.addPoint(4, 10, 300, true, 0);
    sampled.addPoint(52, 10, 300, true, 0);
    ASSERT_EQ(sampled.getNumPoints(), 5);
    glClear(GL_COLOR_BUFFER_BIT);
    const long long iBefore = myDrawing->getDrawCallCount();
    myDrawing->addPathTrail(&sampled, SVector2D(0, 0), 1.0f, 1.0f, nullptr, false);
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 4 * 6);
    imgFrame = frame();
    EXPECT_EQ(myDrawing->getDrawCallCount() - iBefore, 1);
    for(int x : { 16, 28, 40, 52 })
        EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, x, 10, 0xffff00ffu)) << "a sprite on the point at " << x;
    EXPECT_EQ(imgFrame.getPixel(22, 10), 0u) << "nothing between the points";
    EXPECT_EQ(imgFrame.getPixel(4, 10), 0u) << "the oldest point has no sprite";

    // A disabled trail draws nothing.
    sampled.setIsEnabled(false);
    // A disabled trail queues no vertices.
    myDrawing->addPathTrail(&sampled, SVector2D(0, 0), 1.0f, 1.0f, nullptr, false);
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 0);
}

TEST_F(TexturedPathsTest, TexturedPathsShowInPixelsAndBatch)
{
    const std::vector<SVector2D> vecBand = { { 4, 20 }, { 60, 20 } };
    glClear(GL_COLOR_BUFFER_BIT);
    const Color red(1, 0, 0, 1);
    // A thickness of 8 around y 20 covers y 16 to 24, so y 17 and y 23 are inside and y 26 is
    // outside.
    myDrawing->addTexturedLine(&vecBand, "seg", 1.0f, 8.0f, true, false, 1.0f, 1.0f, 0.0f, &red);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 30, 17, 0xff0000ffu)) << "inside its band";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 30, 23, 0xff0000ffu)) << "inside its band";
    EXPECT_EQ(imgFrame.getPixel(30, 26), 0u) << "outside its band";

    // The batched path against the plain one on a scene of trails, paths
    // and lines.
    auto* pApp = VeltoUI::Application::getInstance();
    pApp->setClockValue(VeltoUI::ClockPausable, 30);
    VeltoUI::PathTrail trail;
    trail.setThickness(3.0f);
    trail.setColor(0.2f, 1.0f, 0.4f, 1.0f);
    for(int i = 0; i < 6; i++)
        trail.addPoint(6.0f + 10.0f * i, 50.0f - 7.0f * (i % 2), 3 * i, true, 0);
    VeltoUI::PathTrail sampled;
    sampled.setSampleFreq(9);
    sampled.setSampleAnim(myDrawing.get(), "spark");
    sampled.addPoint(5, 5, 27, true, 0);
    sampled.addPoint(60, 40, 30, true, 0);
    const std::vector<SVector2D> vecZigzag = { { 4, 30 }, { 20, 10 }, { 36, 30 }, { 52, 10 } };
    // One scene mixing a plain line, textured lines with and without joins, an explicit flush, a
    // strip trail, a sampled trail and a lightning bolt, so that batching meets each kind of
    // drawing.
    auto queueScene = [&] {
        myDrawing->addLine(0, 32, 64, 32, Color(0, 0, 1, 1), 4);
        myDrawing->addTexturedLine(&vecZigzag, "seg", 0.8f, 6.0f, true, true, 0.5f, 1.0f, 0.0f, nullptr);
        myDrawing->addTexturedLine(&vecBand, "seg", 1.0f, 4.0f, false, false, 1.0f, 2.0f, 0.1f, nullptr);
        myDrawing->flush();
        myDrawing->addPathTrail(&trail, SVector2D(0, 0), 1.0f, 1.0f, nullptr, false);
        myDrawing->addPathTrail(&sampled, SVector2D(0, 0), 0.9f, 1.0f, nullptr, true);
        RenderUtils::renderSimpleLightning(myDrawing.get(), SVector2D(4, 60), SVector2D(60, 44), "seg", 4, 2, 0.5f);
    };
    long long aCalls[2] = {};
    Platform::SImageRGBA aFrames[2];
    for(int iPath = 0; iPath < 2; iPath++)
    {
        // The scene is drawn with batching on and then off; the batched run must take fewer draw
        // calls and give identical pixels.
        myDrawing->setBatchingEnabled(iPath == 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const long long iBefore = myDrawing->getDrawCallCount();
        queueScene();
        myDrawing->commit();
        aCalls[iPath] = myDrawing->getDrawCallCount() - iBefore;
        ASSERT_TRUE(VeltoTest::readFrame(aFrames[iPath]));
    }
    // Batching is switched back on, the setting the later tests draw with.
    myDrawing->setBatchingEnabled(true);
    EXPECT_LT(aCalls[0], aCalls[1]);
    EXPECT_EQ(countDifferingPixels(aFrames[0], aFrames[1]), 0);
}
