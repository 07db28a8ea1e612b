#pragma once
// A fixture for the shapes that lay their triangles into the drawing
// cache's stream (arcs, pies, progress bars, textured paths, trails): a
// drawing cache over the test window with a few textures of known sizes,
// and helpers that read back what was queued.

#include "Basic/SVertexInfo.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "VeltoCore/TResourceCollection.h"

#include "rendering/RenderTestSupport.h"
#include "rendering/TextureFixture.h"
#include "support/FrameComparison.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace VeltoTest
{

// Textures: "ring" 16 x 16 white; "frame" 32 x 32 white with 8-pixel
// corners; "plainFill" the same without corners; "back" 64 x 32 green with
// real content 40 x 20; "path" 128 x 8 white with real content 100 wide;
// "tile" 32 x 8 white; "seg" 20 x 4 white; "spark" 4 x 4 yellow; "largePickupShadow" white.
class StreamTest : public VeltoTest::RenderTest
{
protected:
    StreamTest() : RenderTest(64, 64) {}

    void SetUp() override
    {
        RenderTest::SetUp();
        myFolder.writeImage("white.png", 16, 16, 0xffffffff);
        myFolder.writeImage("frame.png", 32, 32, 0xffffffff);
        myFolder.writeImage("back.png", 64, 32, 0x00ff00ff);
        myFolder.writeImage("path.png", 128, 8, 0xffffffff);
        myFolder.writeImage("tile.png", 32, 8, 0xffffffff);
        myFolder.writeImage("spark.png", 4, 4, 0xffff00ff);
        myFolder.writeImage("seg.png", 20, 4, 0xffffffff);
        ASSERT_TRUE(myDefinitions.loadFromString(
            "<resources>"
            "<anim id=\"ring\" PropertyFile=\"white\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"frame\" PropertyFile=\"frame\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"32\""
            " PropertyRealContentHeight=\"32\" PropertyCornerWidth=\"8\" PropertyCornerHeight=\"8\"/>"
            "<anim id=\"plainFill\" PropertyFile=\"frame\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"32\""
            " PropertyRealContentHeight=\"32\"/>"
            "<anim id=\"back\" PropertyFile=\"back\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"40\""
            " PropertyRealContentHeight=\"20\"/>"
            "<anim id=\"path\" PropertyFile=\"path\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"100\""
            " PropertyRealContentHeight=\"8\"/>"
            "<anim id=\"tile\" PropertyFile=\"tile\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"32\""
            " PropertyRealContentHeight=\"8\"/>"
            "<anim id=\"seg\" PropertyFile=\"seg\" PropertyBlendingMode=\"bmNormal\" PropertyRealContentWidth=\"20\""
            " PropertyRealContentHeight=\"4\"/>"
            "<anim id=\"spark\" PropertyFile=\"spark\" PropertyBlendingMode=\"bmNormal\"/>"
            "<anim id=\"largePickupShadow\" PropertyFile=\"white\" PropertyBlendingMode=\"bmNormal\"/>"
            "</resources>"));
        myTextures = std::make_unique<VeltoUI::TextureManager>(&myWindow);
        myTextures->initFromCollection(&myDefinitions, myFolder.path().c_str(), nullptr);
        myDrawing = std::make_unique<VeltoUI::DrawingCache>(&myWindow, myTextures.get(), nullptr, nullptr);
        myDrawing->setWindowSize(static_cast<float>(myWidth), static_cast<float>(myHeight));
    }

    void TearDown() override
    {
        myDrawing.reset();
        myTextures.reset();
    }

    // The box the queued vertices cover.
    struct SBox
    {
        float myLeft = 1e9f;
        float myTop = 1e9f;
        float myRight = -1e9f;
        float myBottom = -1e9f;
    };
    SBox queuedBox(int iFrom = 0) const
    {
        SBox box;
        for(int i = iFrom; i < myDrawing->getQueuedVertexCount(); i++)
        {
            const VeltoUI::SVertexInfo& rVertex = myDrawing->getQueuedVertices()[i];
            box.myLeft = std::min(box.myLeft, rVertex.x);
            box.myTop = std::min(box.myTop, rVertex.y);
            box.myRight = std::max(box.myRight, rVertex.x);
            box.myBottom = std::max(box.myBottom, rVertex.y);
        }
        return box;
    }

    // The pixels in which two frames differ (support/FrameComparison.h),
    // which these tests expect to match: the first is reported.
    static int countDifferingPixels(const Platform::SImageRGBA& rA, const Platform::SImageRGBA& rB)
    {
        std::string strFirst;
        const int iDiffering = VeltoTest::countDifferingPixelsIn(rA, rB, std::nullopt, &strFirst);
        if(iDiffering > 0)
            ADD_FAILURE() << "first difference at " << strFirst;
        return iDiffering;
    }

    long long commitCalls()
    {
        const long long iBefore = myDrawing->getDrawCallCount();
        myDrawing->commit();
        return myDrawing->getDrawCallCount() - iBefore;
    }

    VeltoTest::TextureFolder myFolder;
    VeltoCore::TResourceCollection<int, int> myDefinitions;
    std::unique_ptr<VeltoUI::TextureManager> myTextures;
    std::unique_ptr<VeltoUI::DrawingCache> myDrawing;
};

} // namespace VeltoTest
