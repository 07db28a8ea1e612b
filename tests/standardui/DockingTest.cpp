// Drop regions and docking: the regions of a target and of the tool area,
// which region a point finds, their drawing during a drag, and the trees a
// dropped tab makes (splits, adoption, fusing of emptied splitters, the
// windows that stay, a missing template).

#include "DockingTestSupport.h"

#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/TextureManager.h"
#include "UI/UILayoutManager.h"
#include "VeltoCore/Logger.h"

using namespace VeltoUI;
using namespace VeltoTest;

namespace
{
const char* const g_pcsDockStartTree = "V([imagePanel],H([layersPanel,brushesPanel],[historyPanel]))";

// The marker frames' colours: frame N has red 20 * N.
uint32_t dockFrameColour(int iFrame)
{
    return (static_cast<uint32_t>(20 * iFrame) << 24) | 0x0080ffu;
}

bool dockRgbNear(const Platform::SImageRGBA& rFrame, int iX, int iY, uint32_t iExpected)
{
    uint32_t iPixel = rFrame.getPixel(iX, iY);
    for(int iShift = 8; iShift < 32; iShift += 8)
    {
        int iHave = static_cast<int>((iPixel >> iShift) & 0xff);
        int iWant = static_cast<int>((iExpected >> iShift) & 0xff);
        if(iHave < iWant - 2 || iHave > iWant + 2)
            return false;
    }
    return true;
}
} // namespace

TEST_F(DockingTest, RegionsOfATargetWithAndWithoutTheToolArea)
{
    // A plane without "toolSplitter": the five inner regions only.
    makeWindow("tabs.xml");
    UIDragDropManager regions;
    regions.recomputeDragRegions(plane(), VeltoCore::TRect2D<float>(0.0f, 0.0f, 100.0f, 100.0f));
    struct SCase
    {
        SideType mySide;
        float myX;
        float myY;
        const char* myImage;
        const char* myHover;
    };
    const SCase aCases[] = {
        {SideCenter, 25.0f, 25.0f, "dragDropAnims:5", "dragDropAnims:10"}, {SideRight, 47.5f, 25.0f, "dragDropAnims:3", "dragDropAnims:8"},
        {SideLeft, 2.5f, 25.0f, "dragDropAnims:1", "dragDropAnims:6"},     {SideBottom, 25.0f, 47.5f, "dragDropAnims:4", "dragDropAnims:9"},
        {SideTop, 25.0f, 2.5f, "dragDropAnims:2", "dragDropAnims:7"},
    };
    ASSERT_EQ(regions.getRegions().size(), 5u);
    for(size_t i = 0; i < 5; i++)
    {
        const SUIDragRegion& rRegion = regions.getRegions()[i];
        EXPECT_EQ(rRegion.side, aCases[i].mySide) << i;
        EXPECT_FLOAT_EQ(rRegion.x, aCases[i].myX) << i;
        EXPECT_FLOAT_EQ(rRegion.y, aCases[i].myY) << i;
        EXPECT_FLOAT_EQ(rRegion.width, 50.0f);
        EXPECT_FLOAT_EQ(rRegion.height, 50.0f);
        EXPECT_EQ(rRegion.image, aCases[i].myImage);
        EXPECT_EQ(rRegion.hoverImage, aCases[i].myHover);
        EXPECT_FALSE(rRegion.isEdge);
    }
    // Right and bottom edges are inside; where the squares overlap the
    // centre (first) wins; outside every square there is none.
    EXPECT_EQ(regions.getRegionIndexAt(VeltoCore::SVector2D(97.5f, 50.0f)), 1);
    EXPECT_EQ(regions.getRegionIndexAt(VeltoCore::SVector2D(50.0f, 97.5f)), 3);
    EXPECT_EQ(regions.getRegionIndexAt(VeltoCore::SVector2D(50.0f, 50.0f)), 0);
    EXPECT_EQ(regions.getRegionIndexAt(VeltoCore::SVector2D(97.6f, 97.6f)), -1);
    EXPECT_EQ(regions.getRegionAt(VeltoCore::SVector2D(2.5f, 2.5f)), nullptr);
    // The same rectangle, cut to whole pixels, is not computed again.
    regions.recomputeDragRegions(plane(), VeltoCore::TRect2D<float>(0.4f, 0.9f, 100.2f, 100.0f));
    EXPECT_EQ(regions.getNumRecomputations(), 1);

    // With the tool area (x 400..800 less the bar): four edge regions more,
    // along its edges, and none in its centre.
    myWindows.clear();
    openDock();
    UIDragDropManager withTools;
    withTools.recomputeDragRegions(plane(), VeltoCore::TRect2D<float>(0.0f, 0.0f, 100.0f, 100.0f));
    ASSERT_EQ(withTools.getRegions().size(), 9u);
    VeltoCore::TRect2D<float> rcTools;
    element("toolStack")->getGlobalRectangle(rcTools);
    const SUIDragRegion& rEdgeRight = withTools.getRegions()[5];
    const SUIDragRegion& rEdgeLeft = withTools.getRegions()[6];
    EXPECT_TRUE(rEdgeRight.isEdge && rEdgeLeft.isEdge);
    EXPECT_EQ(rEdgeRight.side, SideRight);
    EXPECT_FLOAT_EQ(rEdgeLeft.x, std::trunc(rcTools.x) + 2.5f);
    EXPECT_FLOAT_EQ(rEdgeRight.x, std::trunc(rcTools.x) + std::trunc(rcTools.width) - 52.5f);
    EXPECT_EQ(withTools.getRegions()[7].side, SideBottom);
    EXPECT_EQ(withTools.getRegions()[8].side, SideTop);
    EXPECT_EQ(withTools.getRegionIndexAt(VeltoCore::SVector2D(rEdgeLeft.x + 1.0f, rEdgeLeft.y + 1.0f)), 6);
}

TEST_F(DockingTest, DraggingShowsTheHighlightAndMarkersComputedOnce)
{
    openDock();
    // The markers: one sheet of ten 50 x 50 frames, each its own colour.
    Platform::SImageRGBA imgSheet;
    imgSheet.myWidth = 500;
    imgSheet.myHeight = 50;
    imgSheet.myPixels.resize(500 * 50 * 4);
    for(int iY = 0; iY < 50; iY++)
        for(int iX = 0; iX < 500; iX++)
        {
            uint32_t iColour = dockFrameColour(iX / 50 + 1);
            unsigned char* pPixel = &imgSheet.myPixels[static_cast<size_t>(iY * 500 + iX) * 4];
            pPixel[0] = static_cast<unsigned char>(iColour >> 24);
            pPixel[1] = static_cast<unsigned char>(iColour >> 16);
            pPixel[2] = static_cast<unsigned char>(iColour >> 8);
            pPixel[3] = static_cast<unsigned char>(iColour);
        }
    myImages.writeImage("dragDropAnims.png", imgSheet);
    auto* pSheet = new VeltoCore::TResourceItem<int, int>("anim");
    pSheet->setNumProp(PropertyFirstFrame, 1.0f);
    pSheet->setNumProp(PropertyLastFrame, 10.0f);
    pSheet->setNumProp(PropertyFrameWidth, 50.0f);
    pSheet->setNumProp(PropertyFrameHeight, 50.0f);
    myDefinitions.emplace_back(pSheet);
    myWindow->getTextureManager()->initAnimation("dragDropAnims", "dragDropAnims", false, BlendModeNormal, false, pSheet, myImages.path().c_str());

    UITabWindowElement* pImageTabs = tabs("mainImageParentWindow");
    VeltoCore::TRect2D<float> rcImage;
    pImageTabs->getGlobalRectangle(rcImage);
    VeltoCore::SVector2D svCentre(std::trunc(rcImage.x) + std::trunc(rcImage.width) / 2.0f, std::trunc(rcImage.y) + std::trunc(rcImage.height) / 2.0f);
    dragTabTo(tabs("toolsTop"), 0, svCentre);
    UIDragDropManager& rRegions = plane()->getDragRegions();
    // A second frame over the same tab window reuses the regions.
    rRegions.render(tabs("toolsTop"), VeltoCore::SVector2D(svCentre.x + 3.0f, svCentre.y));
    EXPECT_EQ(rRegions.getNumRecomputations(), 1);
    // What those frames queued is not part of the picture below.
    myWindow->getDrawingCache()->commit();

    advanceUiClock(1);
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsUtils::transformForGlOrtho(800, 600);
    OpenGLStateCleaner::invalidate();
    myWindow->setBlendMode(BlendModeNormal);
    // The frame draws the dragged tab through the tab renderer, which draws
    // the regions under it.
    myWindow->render();
    myWindow->getDrawingCache()->commit();
    Platform::SImageRGBA imgFrame;
    ASSERT_TRUE(readFrame(imgFrame));
    // The wash over the image area (0.4 of 15, 156, 255 on black), the
    // centre marker in its hover frame, the others in their own, and the
    // tool area's left edge marker. Points near the markers' top-left
    // corners stay clear of the tab titles.
    EXPECT_TRUE(dockRgbNear(imgFrame, 100, 400, 0x063e6600)) << std::hex << imgFrame.getPixel(100, 400);
    ASSERT_EQ(rRegions.getRegions().size(), 9u);
    const int aFrames[] = {10, 3, 1, 4, 2, 3, 1, 4, 2};
    for(size_t i = 0; i < 9; i++)
    {
        const SUIDragRegion& rRegion = rRegions.getRegions()[i];
        int iX = static_cast<int>(rRegion.x + 8.0f);
        int iY = static_cast<int>(rRegion.y + 10.0f);
        EXPECT_TRUE(dockRgbNear(imgFrame, iX, iY, dockFrameColour(aFrames[i]))) << i << std::hex << " " << imgFrame.getPixel(iX, iY);
    }
    release(myWindow, svCentre.x, svCentre.y);
}

TEST_F(DockingTest, DroppedTabsMakeTheseTrees)
{
    struct SCase
    {
        const char* myName;
        const char* myOver;
        SideType mySide;
        bool myEdge;
        const char* myTree;
    };
    // Dragging "layersPanel" out of "toolsTop".
    const SCase aCases[] = {
        {"left", "mainImageParentWindow", SideLeft, false, "V(V([layersPanel],[imagePanel]),H([brushesPanel],[historyPanel]))"},
        {"right", "mainImageParentWindow", SideRight, false, "V(V([imagePanel],[layersPanel]),H([brushesPanel],[historyPanel]))"},
        {"top", "mainImageParentWindow", SideTop, false, "V(H([layersPanel],[imagePanel]),H([brushesPanel],[historyPanel]))"},
        {"bottom", "mainImageParentWindow", SideBottom, false, "V(H([imagePanel],[layersPanel]),H([brushesPanel],[historyPanel]))"},
        {"centre", "mainImageParentWindow", SideCenter, false, "V([imagePanel,layersPanel],H([brushesPanel],[historyPanel]))"},
        {"tool area's left edge", "toolsBottom", SideLeft, true, "V([imagePanel],V([layersPanel],H([brushesPanel],[historyPanel])))"},
    };
    for(const SCase& rCase : aCases)
    {
        openDock();
        ASSERT_EQ(dockTree(), g_pcsDockStartTree);
        UILayoutManager::getInstance()->setLayoutChanged(false);
        VeltoCore::SVector2D svDrop = regionCentre(element(rCase.myOver), rCase.mySide, rCase.myEdge);
        dragTabTo(tabs("toolsTop"), 0, svDrop);
        release(myWindow, svDrop.x, svDrop.y);
        plane()->deleteQueuedElements();
        EXPECT_EQ(dockTree(), rCase.myTree) << rCase.myName;
        EXPECT_TRUE(UILayoutManager::getInstance()->getLayoutChanged()) << rCase.myName;
        EXPECT_FALSE(myWindow->getDragDropManager()->isDragging());
        myWindows.clear();
    }
}

TEST_F(DockingTest, ATabLandsInTheRegionWhereItIsReleased)
{
    // The last move ends over the left region; the release comes over the
    // centre with no move before it: the tab joins the image window.
    openDock();
    VeltoCore::SVector2D svLeft = regionCentre(element("mainImageParentWindow"), SideLeft, false);
    VeltoCore::SVector2D svCentre = regionCentre(element("mainImageParentWindow"), SideCenter, false);
    dragTabTo(tabs("toolsTop"), 0, svLeft);
    release(myWindow, svCentre.x, svCentre.y);
    plane()->deleteQueuedElements();
    EXPECT_EQ(dockTree(), "V([imagePanel,layersPanel],H([brushesPanel],[historyPanel]))");
}

TEST_F(DockingTest, AnEmptiedTabWindowGoesAndItsSplitterFusesButTheMainImageWindowStays)
{
    openDock();
    // The only tab of "toolsBottom" into "toolsTop": at the end of the tick
    // "toolsBottom" is deleted and "toolStack" gives way to "toolsTop".
    VeltoCore::SVector2D svDrop = regionCentre(element("toolsTop"), SideCenter, false);
    dragTabTo(tabs("toolsBottom"), 0, svDrop);
    release(myWindow, svDrop.x, svDrop.y);
    EXPECT_EQ(dockTree(), "V([imagePanel],H([layersPanel,brushesPanel,historyPanel],[]))");
    myWindow->onTimerTickEnd();
    EXPECT_EQ(dockTree(), "V([imagePanel],[layersPanel,brushesPanel,historyPanel])");
    EXPECT_EQ(element("toolStack"), nullptr);
    EXPECT_EQ(element("toolsBottom"), nullptr);
    EXPECT_EQ(element("toolsTop")->getParentElement(), element("toolSplitter"));

    // The image window's last tab leaves it empty, and it stays.
    svDrop = regionCentre(element("toolsTop"), SideCenter, false);
    dragTabTo(tabs("mainImageParentWindow"), 0, svDrop);
    release(myWindow, svDrop.x, svDrop.y);
    myWindow->onTimerTickEnd();
    EXPECT_EQ(dockTree(), "V([],[layersPanel,brushesPanel,historyPanel,imagePanel])");
    EXPECT_NE(element("mainImageParentWindow"), nullptr);
}

TEST_F(DockingTest, WithoutTemplatesNothingChanges)
{
    openDock("docking-notemplates.xml");
    VeltoCore::Logger::Capture capture;
    EXPECT_EQ(element("toolsTop")->split(DirectionSideBySide, 1), nullptr);
    EXPECT_TRUE(capture.contains("__vertSplitterTemplate__"));
    EXPECT_EQ(dockTree(), g_pcsDockStartTree);

    capture.clear();
    VeltoCore::SVector2D svDrop = regionCentre(element("mainImageParentWindow"), SideLeft, false);
    dragTabTo(tabs("toolsTop"), 0, svDrop);
    release(myWindow, svDrop.x, svDrop.y);
    EXPECT_TRUE(capture.contains("__tabWindowHolderTemplate__"));
    EXPECT_EQ(dockTree(), g_pcsDockStartTree);
    // A splitter with two children is not fused; the plane hook for hovers
    // takes nothing.
    plane()->fuseElement(dynamic_cast<UISplitterElement*>(element("toolStack")));
    EXPECT_EQ(dockTree(), g_pcsDockStartTree);
    VeltoCore::SVector2D svAnywhere(10.0f, 10.0f);
    EXPECT_FALSE(plane()->onDragDropHover(tabs("toolsTop"), svAnywhere, element("toolsTop")));
}
