// Clips kept in the drawing cache's stream: opening and closing scissor
// rectangles and stencils queues no draw, every run is drawn under the clip
// it was queued in (the same pixels as the plain path, which commits at
// every clip), and a kept frame compares clips like any state: a frame
// redrawn from the kept one plus its damage equals the frame drawn in full.

#include "Rendering/RenderUtils.h"
#include "Rendering/RetainedFrame.h"

#include "rendering/StreamTestSupport.h"

#include <GL/gl.h>

#include <random>
#include <vector>

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{

using Color = VeltoCore::TColor<float, 1>;

// One clipped group of a frame: its clip and the rectangles drawn in it.
struct SClipGroup
{
    enum KindType
    {
        KindScissor,
        KindStencil,
        KindInvertedStencil,
        KindStencilInScissor,
        KindNestedScissors
    };
    KindType myKind = KindScissor;
    VeltoCore::TRect2D<float> myClip;
    // The whole window in its colour (the clip makes its shape), then a
    // small rectangle that may move.
    Color myColor;
    VeltoCore::TRect2D<float> mySmall;
};

class StreamClipsTest : public StreamTest
{
protected:
    void TearDown() override
    {
        EXPECT_FALSE(RenderUtils::isInsideScissor());
        EXPECT_EQ(RenderUtils::getStencilDepthCount(), 0);
        StreamTest::TearDown();
    }

    void openClip(const SClipGroup& rGroup)
    {
        const VeltoCore::TRect2D<float>& rClip = rGroup.myClip;
        switch(rGroup.myKind)
        {
        case SClipGroup::KindScissor:
            RenderUtils::beginScissorRectangle(rClip, myDrawing.get());
            break;
        case SClipGroup::KindStencil:
        case SClipGroup::KindInvertedStencil:
            RenderUtils::beginStencilRectangle(myDrawing.get(), rClip.x, rClip.y, rClip.width, rClip.height,
                                               rGroup.myKind == SClipGroup::KindInvertedStencil);
            break;
        case SClipGroup::KindStencilInScissor:
            RenderUtils::beginScissorRectangle(rClip.x, rClip.y, rClip.width, rClip.height / 2.0f, myDrawing.get());
            RenderUtils::beginStencilRectangle(myDrawing.get(), rClip.x + 2.5f, rClip.y + 1.5f, rClip.width, rClip.height, false);
            break;
        case SClipGroup::KindNestedScissors:
            RenderUtils::beginScissorRectangle(rClip, myDrawing.get());
            RenderUtils::beginScissorRectangle(rClip.x + 4.0f, rClip.y - 3.0f, rClip.width, rClip.height, myDrawing.get());
            break;
        }
    }

    void closeClip(const SClipGroup& rGroup)
    {
        switch(rGroup.myKind)
        {
        case SClipGroup::KindScissor:
            RenderUtils::endScissorRectangle(myDrawing.get());
            break;
        case SClipGroup::KindStencil:
        case SClipGroup::KindInvertedStencil:
            RenderUtils::endStencil(myDrawing.get());
            break;
        case SClipGroup::KindStencilInScissor:
            RenderUtils::endStencil(myDrawing.get());
            RenderUtils::endScissorRectangle(myDrawing.get());
            break;
        case SClipGroup::KindNestedScissors:
            RenderUtils::endScissorRectangle(myDrawing.get());
            RenderUtils::endScissorRectangle(myDrawing.get());
            break;
        }
    }

    // A grey background, each group under its clip, and a line over all.
    void queueScene(const std::vector<SClipGroup>& rGroups)
    {
        myDrawing->addRectangle(0.0f, 0.0f, 64.0f, 64.0f, Color(0.3f, 0.3f, 0.3f, 1.0f), 0.0f);
        for(const SClipGroup& rGroup : rGroups)
        {
            openClip(rGroup);
            myDrawing->addRectangle(0.0f, 0.0f, 64.0f, 64.0f, rGroup.myColor, 0.0f);
            myDrawing->addRectangle(rGroup.mySmall, Color(1.0f, 1.0f, 1.0f, 0.5f), 0.0f);
            closeClip(rGroup);
        }
        myDrawing->addLine(0.0f, 60.0f, 64.0f, 62.0f, Color(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);
    }

    Platform::SImageRGBA drawInFull(const std::vector<SClipGroup>& rGroups)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        queueScene(rGroups);
        myDrawing->commit();
        return frame();
    }

    // Drawn as a window draws a frame it keeps: into the kept frame, only
    // what changed, then copied to the window.
    Platform::SImageRGBA drawKept(const std::vector<SClipGroup>& rGroups)
    {
        EXPECT_TRUE(myKept.begin(myWidth, myHeight));
        myDrawing->beginRetainedFrame(&myKept);
        queueScene(rGroups);
        myDrawing->commitRetainedFrame();
        myKept.present();
        return frame();
    }

    // True when every pixel of the rectangle (window pixels, y down) lies in
    // a damaged rectangle of the last frame.
    bool isDamaged(const VeltoCore::TRect2D<float>& rRect) const
    {
        for(int iY = static_cast<int>(rRect.y); iY < static_cast<int>(rRect.y + rRect.height); iY++)
            for(int iX = static_cast<int>(rRect.x); iX < static_cast<int>(rRect.x + rRect.width); iX++)
            {
                bool bIn = false;
                for(const RetainedFrame::SDamageRect& rDamage : myKept.getDamage())
                    bIn = bIn || (rDamage.myLeft <= iX && iX < rDamage.myRight && rDamage.myTop <= iY && iY < rDamage.myBottom);
                if(!bIn)
                    return false;
            }
        return true;
    }

    RetainedFrame myKept;
};

SClipGroup group(SClipGroup::KindType eKind, float fX, float fY, float fW, float fH, const Color& rColor)
{
    SClipGroup result;
    result.myKind = eKind;
    result.myClip = VeltoCore::TRect2D<float>(fX, fY, fW, fH);
    result.myColor = rColor;
    result.mySmall = VeltoCore::TRect2D<float>(fX + 2.0f, fY + 2.0f, 4.0f, 3.0f);
    return result;
}

} // namespace

TEST_F(StreamClipsTest, ClippingQueuesNoDrawAndDrawsThePixelsOfThePlainPath)
{
    const SClipGroup aCases[] = {
        group(SClipGroup::KindScissor, 5.0f, 7.0f, 20.0f, 12.0f, Color(1.0f, 0.0f, 0.0f, 1.0f)),
        group(SClipGroup::KindStencil, 20.5f, 10.25f, 17.5f, 22.75f, Color(0.0f, 1.0f, 0.0f, 0.75f)),
        group(SClipGroup::KindInvertedStencil, 10.0f, 30.0f, 40.0f, 20.0f, Color(0.5f, 0.0f, 1.0f, 0.5f)),
        group(SClipGroup::KindStencilInScissor, 30.0f, 25.0f, 25.0f, 30.0f, Color(1.0f, 1.0f, 0.0f, 1.0f)),
        group(SClipGroup::KindNestedScissors, 8.0f, 40.0f, 30.0f, 16.0f, Color(0.0f, 1.0f, 1.0f, 1.0f)),
    };
    for(const SClipGroup& rCase : aCases)
    {
        SCOPED_TRACE(static_cast<int>(rCase.myKind));
        const std::vector<SClipGroup> vecScene = { rCase, group(SClipGroup::KindScissor, 40.0f, 2.0f, 20.0f, 10.0f, Color(1.0f, 0.5f, 0.0f, 1.0f)) };
        myDrawing->setBatchingEnabled(false);
        const Platform::SImageRGBA imgPlain = drawInFull(vecScene);
        myDrawing->setBatchingEnabled(true);
        glClear(GL_COLOR_BUFFER_BIT);
        const long long iCallsBefore = myDrawing->getDrawCallCount();
        queueScene(vecScene);
        // Every clip opened and closed, and nothing drawn yet: the stream
        // holds the runs with their clips.
        EXPECT_EQ(myDrawing->getDrawCallCount(), iCallsBefore);
        EXPECT_GE(myDrawing->getQueuedClipCount(), 3);
        myDrawing->commit();
        // OpenGL is left with no clip, as the plain path leaves it.
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(countDifferingPixels(frame(), imgPlain), 0);
    }
}

TEST_F(StreamClipsTest, ImmediateDrawingInsideAClipIsClippedByIt)
{
    // The clip is applied lazily; drawing that does not go through the
    // stream commits first and finds the clip in force.
    glClear(GL_COLOR_BUFFER_BIT);
    myDrawing->addRectangle(0.0f, 0.0f, 64.0f, 64.0f, Color(0.2f, 0.2f, 0.2f, 1.0f), 0.0f);
    RenderUtils::beginScissorRectangle(10.0f, 10.0f, 20.0f, 20.0f, myDrawing.get());
    RenderUtils::fillRectangle(0.0f, 0.0f, 64.0f, 64.0f, Color(1.0f, 0.0f, 0.0f, 1.0f), true);
    RenderUtils::endScissorRectangle(myDrawing.get());
    const Platform::SImageRGBA imgFrame = frame();
    EXPECT_EQ(imgFrame.getPixel(15, 15), imgFrame.getPixel(29, 29));
    EXPECT_NE(imgFrame.getPixel(15, 15), imgFrame.getPixel(5, 5));
    EXPECT_EQ(imgFrame.getPixel(5, 5), imgFrame.getPixel(40, 40));
}

TEST_F(StreamClipsTest, AClipThatMovesDamagesBothItsRectanglesAndAStillOneNothing)
{
    for(SClipGroup::KindType eKind : { SClipGroup::KindScissor, SClipGroup::KindStencil })
    {
        SCOPED_TRACE(static_cast<int>(eKind));
        myKept.forget();
        SClipGroup moving = group(eKind, 6.0f, 8.0f, 12.0f, 10.0f, Color(1.0f, 0.0f, 0.0f, 1.0f));
        const SClipGroup still = group(eKind, 40.0f, 40.0f, 16.0f, 12.0f, Color(0.0f, 0.0f, 1.0f, 1.0f));
        // The first frame is drawn in full; the white texture it makes is new.
        drawKept({ moving, still });
        drawKept({ moving, still });
        const Platform::SImageRGBA imgSame = drawKept({ moving, still });
        ASSERT_TRUE(myKept.getLastStats().myWasPartial);
        EXPECT_TRUE(myKept.getDamage().empty()) << "an unchanged clip damages nothing";
        EXPECT_EQ(countDifferingPixels(imgSame, drawInFull({ moving, still })), 0);

        // The clip moves; what is drawn in it, the whole window and the
        // small rectangle, stays exactly the same.
        const VeltoCore::TRect2D<float> rcBefore = moving.myClip;
        moving.myClip = VeltoCore::TRect2D<float>(20.0f, 14.0f, 12.0f, 10.0f);
        const Platform::SImageRGBA imgMoved = drawKept({ moving, still });
        ASSERT_TRUE(myKept.getLastStats().myWasPartial);
        EXPECT_TRUE(isDamaged(rcBefore));
        EXPECT_TRUE(isDamaged(moving.myClip));
        EXPECT_FALSE(isDamaged(still.myClip)) << "the other clip stayed";
        EXPECT_EQ(countDifferingPixels(imgMoved, drawInFull({ moving, still })), 0);
    }
}

TEST_F(StreamClipsTest, RandomClippedFramesKeptAndRedrawnEqualFullFrames)
{
    const SClipGroup::KindType aeKinds[] = { SClipGroup::KindScissor, SClipGroup::KindStencil, SClipGroup::KindInvertedStencil,
                                             SClipGroup::KindStencilInScissor, SClipGroup::KindNestedScissors };
    for(unsigned int iSeed : { 1u, 2u, 3u })
    {
        SCOPED_TRACE(iSeed);
        std::mt19937 rng(iSeed);
        std::uniform_real_distribution<float> fnPos(-4.0f, 56.0f);
        std::uniform_real_distribution<float> fnSize(2.0f, 30.0f);
        std::vector<SClipGroup> vecScene;
        for(int i = 0; i < 4; i++)
        {
            const float fShade = static_cast<float>(i) / 4.0f;
            SClipGroup one = group(aeKinds[rng() % 5], fnPos(rng), fnPos(rng), fnSize(rng), fnSize(rng), Color(fShade, 1.0f - fShade, 0.5f, 0.8f));
            vecScene.push_back(one);
        }
        myKept.forget();
        int iPartial = 0;
        for(int iFrame = 0; iFrame < 24; iFrame++)
        {
            // One change a frame: a clip moved or resized, a small
            // rectangle moved, a colour changed, or nothing.
            SClipGroup& rChanged = vecScene[rng() % vecScene.size()];
            switch(rng() % 5)
            {
            case 0:
                rChanged.myClip.x += static_cast<float>(static_cast<int>(rng() % 7) - 3) * 0.75f;
                break;
            case 1:
                rChanged.myClip.height = fnSize(rng) / 2.0f;
                break;
            case 2:
                rChanged.mySmall.x = fnPos(rng);
                break;
            case 3:
                rChanged.myColor.g = static_cast<float>(rng() % 4) / 3.0f;
                break;
            default:
                break;
            }
            const Platform::SImageRGBA imgKept = drawKept(vecScene);
            iPartial += myKept.getLastStats().myWasPartial ? 1 : 0;
            ASSERT_EQ(countDifferingPixels(imgKept, drawInFull(vecScene)), 0) << "frame " << iFrame;
        }
        // All but the first frame may be partial; most of them are.
        EXPECT_GT(iPartial, 12);
    }
}
