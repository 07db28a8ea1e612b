// Docking drop regions: computing them for a target tab window and the tool
// area, finding the one under a point, and drawing them during a drag.

#include "UI/UIDragDropManager.h"

#include <cmath>
#include <string>

#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/UITabWindowElement.h"
#include "UI/UIElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

namespace
{
// The tool area's splitter: its child at index 1 gets the edge regions.
constexpr const char* g_pcsDragToolSplitterId = "toolSplitter";
// A scalable image drawn over the hovered tab window's rectangle, before the colour wash.
constexpr const char* g_pcsDragHighlightImage = "layerDragSelThin";
// 15/255 and 156/255 red and green: a light blue wash over the target.
const VeltoCore::TColor<float, 1> g_clrDragHighlight(0.0588f, 0.6118f, 1.0f, 0.4f);

// The marker frames by side (left, right, top, bottom, centre); hover
// frames are 5 further on.
constexpr int g_iDragMarkerFrames[] = {1, 3, 2, 4, 5};
// Added to a marker frame to get its hover frame; for example, the right marker's frame 3 becomes
// 8.
constexpr int g_iDragHoverFrameStep = 5;

SUIDragRegion dragMakeRegion(float fX, float fY, float fSize, SideType eSide, bool bIsEdge)
{
    SUIDragRegion region;
    region.x = fX;
    region.y = fY;
    region.width = fSize;
    region.height = fSize;
    region.side = eSide;
    // eSide indexes the frame table directly, so it must be one of the table's five positions.
    int iFrame = g_iDragMarkerFrames[eSide];
    region.image = "dragDropAnims:" + std::to_string(iFrame);
    // For example, the centre marker gets "dragDropAnims:5" and "dragDropAnims:10" as its hover
    // image.
    region.hoverImage = "dragDropAnims:" + std::to_string(iFrame + g_iDragHoverFrameStep);
    region.isEdge = bIsEdge;
    return region;
}

// The tab window at the point: the deepest element there, or its nearest
// tab window ancestor.
UITabWindowElement* dragTargetAt(UIPlane* pPlane, const VeltoCore::SVector2D& svPoint)
{
    // The topmost shown element is found first, then the deepest child under the point inside it.
    // A point over nothing gives no target.
    UIElement* pTop = pPlane->getTopmostShownElementAt(svPoint.x, svPoint.y, false);
    UIElement* pUnder = pTop ? pPlane->getFinalChildAtCoords(svPoint.x, svPoint.y, pTop, false, false) : nullptr;
    if(!pUnder)
        return nullptr;
    if(auto* pTabs = dynamic_cast<UITabWindowElement*>(pUnder))
        return pTabs;
    return pUnder->getParentOfType<UITabWindowElement>();
}
} // namespace

void UIDragDropManager::recomputeDragRegions(UIPlane* pPlane, const VeltoCore::TRect2D<float>& rTarget)
{
    // The coordinates are truncated, so movement of the target within a pixel does not count as a
    // change.
    float fX = std::trunc(rTarget.x);
    float fY = std::trunc(rTarget.y);
    float fW = std::trunc(rTarget.width);
    float fH = std::trunc(rTarget.height);
    // An unchanged target keeps the regions it already has and is not counted. myLastTarget is
    // updated only after the regions have been rebuilt.
    if(fX == myLastTarget[0] && fY == myLastTarget[1] && fW == myLastTarget[2] && fH == myLastTarget[3])
        return;
    myNumRecomputations++;
    // The marker size and inset are given in units and are converted to screen pixels for the
    // current density.
    float fSize = VeltoCore::upToScreen(MarkerSizeUnits);
    float fInset = VeltoCore::upToScreen(MarkerInsetUnits);
    myRegions.clear();
    // For example, a target at x 100 with width 400 and a 32-pixel marker gives fCx = 100 + 200 -
    // 16 = 284.
    float fCx = fX + fW / 2.0f - fSize / 2.0f;
    float fCy = fY + fH / 2.0f - fSize / 2.0f;
    // The five target regions come first and the edge regions after them. Since hit tests return
    // the first match, a target marker wins wherever the two overlap.
    myRegions.push_back(dragMakeRegion(fCx, fCy, fSize, SideCenter, false));
    myRegions.push_back(dragMakeRegion(fX + fW - fSize - fInset, fCy, fSize, SideRight, false));
    myRegions.push_back(dragMakeRegion(fX + fInset, fCy, fSize, SideLeft, false));
    myRegions.push_back(dragMakeRegion(fCx, fY + fH - fSize - fInset, fSize, SideBottom, false));
    myRegions.push_back(dragMakeRegion(fCx, fY + fInset, fSize, SideTop, false));

    // The edge regions are added only when the splitter and its second child both exist. The tool
    // area gets no centre marker.
    UIElement* pToolSplitter = pPlane ? pPlane->getElementByIdInternal(g_pcsDragToolSplitterId, true, false) : nullptr;
    if(UIElement* pToolArea = pToolSplitter ? pToolSplitter->getChildElement(1) : nullptr)
    {
        VeltoCore::TRect2D<float> rcArea;
        pToolArea->getGlobalRectangle(rcArea);
        float fX2 = std::trunc(rcArea.x);
        float fY2 = std::trunc(rcArea.y);
        float fW2 = std::trunc(rcArea.width);
        float fH2 = std::trunc(rcArea.height);
        float fCx2 = fX2 + fW2 / 2.0f - fSize / 2.0f;
        float fCy2 = fY2 + fH2 / 2.0f - fSize / 2.0f;
        myRegions.push_back(dragMakeRegion(fX2 + fW2 - fSize - fInset, fCy2, fSize, SideRight, true));
        myRegions.push_back(dragMakeRegion(fX2 + fInset, fCy2, fSize, SideLeft, true));
        myRegions.push_back(dragMakeRegion(fCx2, fY2 + fH2 - fSize - fInset, fSize, SideBottom, true));
        myRegions.push_back(dragMakeRegion(fCx2, fY2 + fInset, fSize, SideTop, true));
    }
    // Only the target's rectangle is recorded as the key for the check above.
    myLastTarget[0] = fX;
    myLastTarget[1] = fY;
    myLastTarget[2] = fW;
    myLastTarget[3] = fH;
}

int UIDragDropManager::getRegionIndexAt(const VeltoCore::SVector2D& svPoint) const
{
    for(size_t i = 0; i < myRegions.size(); i++)
    {
        const SUIDragRegion& rRegion = myRegions[i];
        // The edges are inclusive, so a point on a shared border hits the region earlier in the
        // list.
        if(svPoint.x >= rRegion.x && svPoint.x <= rRegion.x + rRegion.width && svPoint.y >= rRegion.y && svPoint.y <= rRegion.y + rRegion.height)
            return static_cast<int>(i);
    }
    // -1 means no region lies under the point.
    return -1;
}

SUIDragRegion* UIDragDropManager::getRegionAt(const VeltoCore::SVector2D& svPoint)
{
    int iIndex = getRegionIndexAt(svPoint);
    // The returned pointer stays valid only until the next rebuild clears myRegions.
    return iIndex >= 0 ? &myRegions[static_cast<size_t>(iIndex)] : nullptr;
}

void UIDragDropManager::render(UIElement* pDragged, VeltoCore::SVector2D svCursor)
{
    UIPlane* pPlane = pDragged ? pDragged->getUIPlane() : nullptr;
    Window* pWindow = pDragged ? pDragged->getParentWindow() : nullptr;
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    if(!pPlane || !pCache)
        return;
    UITabWindowElement* pTarget = dragTargetAt(pPlane, svCursor);
    // The regions are rebuilt only while a tab window is under the cursor; otherwise the last
    // computed regions are kept.
    if(pTarget)
    {
        VeltoCore::TRect2D<float> rcTarget;
        pTarget->getGlobalRectangle(rcTarget);
        pCache->addScalableButton(g_pcsDragHighlightImage, rcTarget, 1.0f, nullptr);
        pCache->addRectangle(rcTarget, g_clrDragHighlight, -1.0f);
        recomputeDragRegions(pPlane, rcTarget);
    }
    // iUnder picks which marker is drawn with its hover image.
    int iUnder = getRegionIndexAt(svCursor);
    for(size_t i = 0; i < myRegions.size(); i++)
    {
        const SUIDragRegion& rRegion = myRegions[i];
        // Without a target, only the tool-area edge markers are drawn.
        if(!pTarget && !rRegion.isEdge)
            continue;
        const std::string& strImage = static_cast<int>(i) == iUnder ? rRegion.hoverImage : rRegion.image;
        // The sprite is placed at the region's centre.
        pCache->addSprite(strImage.c_str(), rRegion.x + rRegion.width * 0.5f, rRegion.y + rRegion.height * 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, true,
                          nullptr);
    }
}

} // namespace VeltoUI
