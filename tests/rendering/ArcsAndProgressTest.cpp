// Arcs, dashed rings, circular progress and progress bars: the geometry cut
// from the circle table, what each lays into the drawing cache's stream,
// the pixels, and the batched path against the plain one.

#include "3D/SVertex3D.h"
#include "Basic/SVertexInfo.h"
#include "Rendering/CachedSequence.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/TResourceCollection.h"

#include "rendering/StreamTestSupport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using VeltoCore::SVector2D;
using VeltoUI::DrawingCache;
using VeltoUI::RenderUtils;
using Color = VeltoCore::TColor<float, 1>;

class ArcsAndProgressTest : public VeltoTest::StreamTest
{
};

TEST_F(ArcsAndProgressTest, ArcsSnapToTheCircleTable)
{
    const Color white(1, 1, 1, 1);
    const VeltoCore::SUVSet uvFull(0, 0, 1, 1, 0);
    struct SCase
    {
        float myStart;
        float myEnd;
        int myVertices;
    };
    // 0-90: nine segments; 5-14: one, drawn from 0 to 10; 12-18: none;
    // angles outside 0..360 are clamped to the table.
    const SCase aCases[] = { { 0, 90, 54 }, { 5, 14, 6 }, { 12, 18, 0 }, { -40, 400, 216 }, { 350, 375, 6 } };
    for(const SCase& rCase : aCases)
        EXPECT_EQ(RenderUtils::generateArcPolys(32, 32, 20, 0, 4, white, rCase.myStart, rCase.myEnd, nullptr, 0, uvFull,
                                                0, false, 0),
                  rCase.myVertices)
            << rCase.myStart << " to " << rCase.myEnd;
    RenderUtils::generateArcPolys(32, 32, 20, 0, 4, white, 5, 14, nullptr, 0, uvFull, 0, false, 0);
    const VeltoUI::SVertexInfo* pArc = RenderUtils::getArcScratch();
    EXPECT_FLOAT_EQ(pArc[0].x, 52.0f) << "the segment starts at 0 degrees";
    EXPECT_FLOAT_EQ(pArc[0].y, 32.0f);
    EXPECT_NEAR(pArc[5].x, 32.0f + 16.0f * std::cos(10.0 * M_PI / 180.0), 0.01);
    EXPECT_EQ(RenderUtils::generateArcPolys(32, 32, 0, 0, 4, white, 0, 90, nullptr, 0, uvFull, 0, false, 0), 0)
        << "no radius, no arc";

    // A thickness beyond the radius clamps the inner radius to 0 and pulls
    // the inner v towards the top in proportion.
    VeltoUI::CachedSequence* pRing = myDrawing->getCachedSequence("ring", nullptr);
    RenderUtils::generateArcPolys(32, 32, 10, 0, 15, white, 0, 10, pRing, 0, uvFull, 0, false, 0);
    EXPECT_FLOAT_EQ(pArc[2].x, 32.0f);
    EXPECT_NEAR(pArc[2].v, 1.0f - 5.0f / 15.0f, 1e-5);
    EXPECT_FLOAT_EQ(pArc[0].v, 0.0f);

    // Stretch: a quarter ring uses the first quarter of u; without it every
    // segment spans the whole range.
    int iCount = RenderUtils::generateArcPolys(32, 32, 20, 0, 4, white, 0, 90, pRing, 0, uvFull, 0, true, 0);
    EXPECT_NEAR(pArc[iCount - 1].u, 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(pArc[0].u, 0.0f);
    iCount = RenderUtils::generateArcPolys(32, 32, 20, 0, 4, white, 0, 90, pRing, 0, uvFull, 0, false, 0);
    EXPECT_FLOAT_EQ(pArc[iCount - 6].u, 0.0f);
    EXPECT_FLOAT_EQ(pArc[iCount - 1].u, 1.0f);

    // Caps lengthen the first and last outer edges by the cap length; a full
    // ring has none.
    RenderUtils::generateArcPolys(32, 32, 20, 0, 4, white, 0, 180, nullptr, 0, uvFull, 5, false, 0);
    const float fOuterX0 = 52.0f;
    EXPECT_NEAR(std::hypot(pArc[0].x - fOuterX0, pArc[0].y - 32.0f), 5.0f, 0.02f);
    EXPECT_LT(pArc[0].y, 32.0f) << "moved back along the first edge, against the turn";
    EXPECT_NEAR(std::hypot(pArc[17 * 6 + 1].x - 12.0f, pArc[17 * 6 + 1].y - 32.0f), 5.0f, 0.02f);
    RenderUtils::generateArcPolys(32, 32, 20, 0, 4, white, 0, 360, nullptr, 0, uvFull, 5, false, 0);
    EXPECT_FLOAT_EQ(pArc[0].x, 52.0f);
    EXPECT_FLOAT_EQ(pArc[0].y, 32.0f);
}

TEST_F(ArcsAndProgressTest, DashedRingsAreOneDrawAndStayInTheScratch)
{
    const Color white(1, 1, 1, 1);
    struct SCase
    {
        float myDash;
        float myGap;
        int myVertices;
        const char* myWhy;
    };
    const SCase aCases[] = {
        { 20, 20, 108, "nine dashes of two segments" },
        { 25, 10, 156, "the last dash (350 to 375) ends at 360" },
        { 30, -25, RenderUtils::ArcScratchVertices, "overlapping dashes stop at the scratch's end" },
        { 10, -10, 0, "a step of 0 draws nothing" },
        { -20, 5, 0, "a negative step draws nothing" },
    };
    for(const SCase& rCase : aCases)
    {
        RenderUtils::renderDashedCircle(myDrawing.get(), 32, 32, 20, 4, white, rCase.myDash, rCase.myGap, nullptr);
        EXPECT_EQ(myDrawing->getQueuedVertexCount(), rCase.myVertices) << rCase.myWhy;
        EXPECT_EQ(commitCalls(), rCase.myVertices > 0 ? 1 : 0) << rCase.myWhy;
    }
}

TEST_F(ArcsAndProgressTest, CircularProgressInHalfDegreeSlices)
{
    EXPECT_EQ(RenderUtils::renderCircularProgress(myDrawing.get(), 0.25f, nullptr, 32, 32, 20, 1, 0, 360, true,
                                                  VeltoCore::OrientationNone, nullptr),
              540);
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 540);
    myDrawing->commit();
    EXPECT_EQ(RenderUtils::renderCircularProgress(myDrawing.get(), 0.0f, nullptr, 32, 32, 20, 1, 0, 360, true,
                                                  VeltoCore::OrientationNone, nullptr),
              0);
    EXPECT_EQ(RenderUtils::renderCircularProgress(myDrawing.get(), 5.0f, nullptr, 32, 32, 20, 1, 0, 360, true,
                                                  VeltoCore::OrientationNone, nullptr),
              2160)
        << "at most 720 slices";
    myDrawing->commit();

    // Without an orientation the winding follows the progress: below 0.5
    // the first slice turns towards -y, from 0.5 on towards +y.
    for(float fProgress : { 0.4f, 0.6f })
    {
        RenderUtils::renderCircularProgress(myDrawing.get(), fProgress, nullptr, 32, 32, 20, 1, 0, 360, true,
                                            VeltoCore::OrientationNone, nullptr);
        const float fY = myDrawing->getQueuedVertices()[2].y;
        if(fProgress < 0.5f)
            EXPECT_LT(fY, 32.0f);
        else
            EXPECT_GT(fY, 32.0f);
        myDrawing->commit();
    }

    // Colour and opacity: alpha is colour alpha x opacity, premultiplied on
    // request.
    const Color half(1.0f, 0.5f, 0.0f, 0.5f);
    RenderUtils::renderCircularProgress(myDrawing.get(), 1.0f, nullptr, 32, 32, 20, 0.5f, 0, 90, true,
                                        VeltoCore::OrientationClockwise, &half);
    const VeltoUI::SVertexInfo& rVertex = myDrawing->getQueuedVertices()[0];
    EXPECT_EQ(rVertex.color[3], 63);
    EXPECT_EQ(rVertex.color[0], 63);
    EXPECT_EQ(rVertex.color[1], 31);
    myDrawing->commit();
}

TEST_F(ArcsAndProgressTest, ProgressBarsPlaceTheirFill)
{
    // Bidirectional, style 0, progress -0.5, nine-slice fill, bar 200 long:
    // a fill 50 long reaching from the centre to 50 left of it.
    const SVector2D svSize(200, 20);
    int iLength = RenderUtils::renderProgressBar(myDrawing.get(), "", "frame", -0.5f, SVector2D(100, 30), 1.0f, 1.0f,
                                                 VeltoUI::ProgressBarFromLeft, &svSize, true);
    EXPECT_EQ(iLength, 32);
    SBox box = queuedBox();
    EXPECT_FLOAT_EQ(box.myLeft, 50.0f);
    EXPECT_FLOAT_EQ(box.myRight, 100.0f);
    EXPECT_FLOAT_EQ(box.myBottom - box.myTop, 32.0f);
    myDrawing->commit();

    // A cropped sprite fill anchored at each side, half full, no size.
    struct SCase
    {
        VeltoUI::ProgressBarStyleType myStyle;
        SBox myExpected;
    };
    const SCase aCases[] = {
        { VeltoUI::ProgressBarFromLeft, { 84, 14, 100, 46 } },
        { VeltoUI::ProgressBarFromRight, { 100, 14, 116, 46 } },
        { VeltoUI::ProgressBarFromBottom, { 84, 30, 116, 46 } },
        { VeltoUI::ProgressBarFromTop, { 84, 14, 116, 30 } },
    };
    for(const SCase& rCase : aCases)
    {
        iLength = RenderUtils::renderProgressBar(myDrawing.get(), "", "plainFill", 0.5f, SVector2D(100, 30), 1.0f, 1.0f,
                                                 rCase.myStyle, nullptr, false);
        EXPECT_EQ(iLength, 32);
        box = queuedBox();
        EXPECT_FLOAT_EQ(box.myLeft, rCase.myExpected.myLeft) << "style " << rCase.myStyle;
        EXPECT_FLOAT_EQ(box.myTop, rCase.myExpected.myTop) << "style " << rCase.myStyle;
        EXPECT_FLOAT_EQ(box.myRight, rCase.myExpected.myRight) << "style " << rCase.myStyle;
        EXPECT_FLOAT_EQ(box.myBottom, rCase.myExpected.myBottom) << "style " << rCase.myStyle;
        myDrawing->commit();
    }

    // At scale 0.5 the fill still starts where the bar starts. A given size
    // is the bar as drawn (scaled by the caller, not again here); without a
    // size the bar is the fill's own length at that scale.
    struct SScaledCase
    {
        const char* myName;
        const char* myFill;
        bool myHasSize;
        SBox myExpected;
    };
    const SVector2D svDrawn(100, 20);
    const SScaledCase aScaled[] = {
        {"nine-slice fill of a 100-pixel bar", "frame", true, {50, 14, 100, 46}},
        {"cropped fill, no size: a 16-pixel bar", "plainFill", false, {92, 22, 100, 38}},
    };
    for(const SScaledCase& rCase : aScaled)
    {
        RenderUtils::renderProgressBar(myDrawing.get(), "", rCase.myFill, 0.5f, SVector2D(100, 30), 1.0f, 0.5f,
                                       VeltoUI::ProgressBarFromLeft, rCase.myHasSize ? &svDrawn : nullptr, false);
        box = queuedBox();
        EXPECT_FLOAT_EQ(box.myLeft, rCase.myExpected.myLeft) << rCase.myName;
        EXPECT_FLOAT_EQ(box.myTop, rCase.myExpected.myTop) << rCase.myName;
        EXPECT_FLOAT_EQ(box.myRight, rCase.myExpected.myRight) << rCase.myName;
        EXPECT_FLOAT_EQ(box.myBottom, rCase.myExpected.myBottom) << rCase.myName;
        myDrawing->commit();
    }

    // Without a fill: the background's real width (style 0) or height (3).
    EXPECT_EQ(RenderUtils::renderProgressBar(myDrawing.get(), "back", "", 0.5f, SVector2D(32, 32), 1.0f, 1.0f,
                                             VeltoUI::ProgressBarFromLeft, nullptr, false),
              40);
    EXPECT_EQ(RenderUtils::renderProgressBar(myDrawing.get(), "back", nullptr, 0.5f, SVector2D(32, 32), 1.0f, 1.0f,
                                             VeltoUI::ProgressBarFromTop, nullptr, false),
              20);
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 12) << "two background sprites";
    myDrawing->commit();
    // An unknown fill draws no fill and does not divide by its size.
    EXPECT_EQ(RenderUtils::renderProgressBar(myDrawing.get(), "", "nothing", 0.5f, SVector2D(32, 32), 1.0f, 1.0f,
                                             VeltoUI::ProgressBarFromLeft, nullptr, false),
              0);
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 0);
}

TEST_F(ArcsAndProgressTest, ArcsAndPiesShowInPixels)
{
    glClear(GL_COLOR_BUFFER_BIT);
    myDrawing->addArc(32, 32, 20, 6, Color(1, 0, 0, 1), 0, 360, nullptr, 0, false);
    Platform::SImageRGBA imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 32 + 17, 32, 0xff0000ff)) << "the ring";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 32, 32 - 17, 0xff0000ff)) << "the ring";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 32, 32, 0u)) << "an empty centre";
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 32 + 10, 32, 0u)) << "inside the ring";

    // A textured quarter pie: filled towards +x, +y, empty elsewhere.
    glClear(GL_COLOR_BUFFER_BIT);
    RenderUtils::renderCircularProgress(myDrawing.get(), 1.0f, "ring", 32, 32, 20, 1, 0, 90, true,
                                        VeltoCore::OrientationClockwise, nullptr);
    imgFrame = frame();
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 40, 0xffffffff));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 24, 40, 0u));
    EXPECT_TRUE(VeltoTest::pixelIs(imgFrame, 40, 24, 0u));
}

TEST_F(ArcsAndProgressTest, BatchedAndPlainPathsDrawTheSamePixels)
{
    auto queueScene = [&] {
        // Solid shapes in one run, textured arcs and pies in another.
        myDrawing->addRectangle(2, 2, 60, 60, Color(0.2f, 0.2f, 0.4f, 1), 0);
        myDrawing->addArc(32, 32, 28, 5, Color(1, 0.5f, 0, 0.8f), 10, 250, nullptr, 3, false);
        myDrawing->flush();
        RenderUtils::renderDashedCircle(myDrawing.get(), 32, 32, 16, 3, Color(0, 1, 0, 0.7f), 20, 15, nullptr);
        myDrawing->addLine(0, 0, 64, 64, Color(1, 0, 1, 1), 2);
        myDrawing->addArc(32, 32, 22, 6, Color(1, 1, 1, 1), 0, 180, "ring", 0, true, 14);
        RenderUtils::renderCircularProgress(myDrawing.get(), 0.7f, "ring", 32, 32, 10, 0.8f, 90, 360, true,
                                            VeltoCore::OrientationNone, nullptr);
        RenderUtils::renderProgressBar(myDrawing.get(), "back", "plainFill", 0.3f, SVector2D(32, 56), 1.0f, 0.5f,
                                       VeltoUI::ProgressBarFromLeft, nullptr, false);
    };
    // Calls of the whole scene: the plain path draws at every flush.
    glClear(GL_COLOR_BUFFER_BIT);
    long long iBefore = myDrawing->getDrawCallCount();
    queueScene();
    myDrawing->commit();
    const long long iBatchedCalls = myDrawing->getDrawCallCount() - iBefore;
    Platform::SImageRGBA imgBatched;
    ASSERT_TRUE(VeltoTest::readFrame(imgBatched));
    myDrawing->setBatchingEnabled(false);
    glClear(GL_COLOR_BUFFER_BIT);
    iBefore = myDrawing->getDrawCallCount();
    queueScene();
    myDrawing->commit();
    const long long iPlainCalls = myDrawing->getDrawCallCount() - iBefore;
    Platform::SImageRGBA imgPlain;
    ASSERT_TRUE(VeltoTest::readFrame(imgPlain));
    myDrawing->setBatchingEnabled(true);
    EXPECT_EQ(iBatchedCalls, 3) << "solid shapes, textured arcs, the bar's background and fill (copies in one shared page)";
    EXPECT_EQ(iPlainCalls, 8);
    EXPECT_EQ(countDifferingPixels(imgBatched, imgPlain), 0);
}

TEST_F(ArcsAndProgressTest, ThreeDimensionalArcsAreQueuedForThe3DPass)
{
    // The 3D geometry is the flat ring at a depth, facing +z, with the same
    // texture coordinates.
    const Color white(1, 1, 1, 1);
    const VeltoCore::SUVSet uvFull(0, 0, 1, 1, 0);
    VeltoUI::CachedSequence* pRing = myDrawing->getCachedSequence("ring", nullptr);
    const int iFlat = RenderUtils::generateArcPolys(0, 0, 40, 40, 10, white, 0, 90, pRing, 0, uvFull, 3, true, 0);
    std::vector<VeltoUI::SVertexInfo> vecFlat(RenderUtils::getArcScratch(), RenderUtils::getArcScratch() + iFlat);
    ASSERT_EQ(RenderUtils::generateArc3DPolys(0, 0, -7, 40, 40, 10, white, 0, 90, pRing, 0, uvFull, 3, true, 0), iFlat);
    EXPECT_EQ(iFlat, 54);
    const VeltoUI::SVertex3D* p3D = RenderUtils::getArc3DScratch();
    for(int i = 0; i < iFlat; i++)
    {
        EXPECT_EQ(p3D[i].x, vecFlat[i].x);
        EXPECT_EQ(p3D[i].y, vecFlat[i].y);
        EXPECT_EQ(p3D[i].z, -7.0f);
        EXPECT_EQ(p3D[i].nz, 1.0f);
        EXPECT_EQ(p3D[i].nx + p3D[i].ny, 0.0f);
        EXPECT_EQ(p3D[i].u, vecFlat[i].u);
        EXPECT_EQ(p3D[i].v, vecFlat[i].v);
    }
    EXPECT_EQ(RenderUtils::generateArc3DPolys(0, 0, 0, 40, 40, 10, white, 12, 18, nullptr, 0, uvFull, 0, false, 0), 0);

    // Queued as records (the y negated when asked, the name copied), not
    // laid into the 2D stream; none for a radius of 0.
    std::string strName = "ring";
    myDrawing->addArc3D(1, 20, 3, 40, 10, white, 0, 90, strName.c_str(), 2, true, true, false);
    strName = "gone";
    myDrawing->addArc3D(1, 20, 3, 0, 10, white, 0, 90, nullptr, 0, false, false, false);
    EXPECT_EQ(myDrawing->getQueuedVertexCount(), 0);
    ASSERT_EQ(myDrawing->getQueuedArcs3D().size(), 1u);
    const VeltoUI::SCachedArc3D& rArc = myDrawing->getQueuedArcs3D()[0];
    EXPECT_EQ(rArc.myY, -20.0f);
    EXPECT_EQ(rArc.myZ, 3.0f);
    EXPECT_EQ(rArc.myAnimName, "ring");
    EXPECT_EQ(rArc.myCapLength, 2.0f);
    EXPECT_TRUE(rArc.myIsStretched);
    EXPECT_FALSE(rArc.myIsUntilted);
    myDrawing->commit();
    EXPECT_TRUE(myDrawing->getQueuedArcs3D().empty());
}
