// Drawing one tab, and the tab being dragged out of a tab window.

#include "StandardUI/UITabRenderer.h"

#include "App/Window.h"
#include "Rendering/DrawingCache.h"
#include "StandardUI/STabInfo.h"
#include "StandardUI/STabRenderCommonInfo.h"
#include "StandardUI/UITabWindowElement.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ScreenDensity.h"

namespace VeltoUI
{

// A single renderer shared by all tab windows. The first tab window's postInit creates it and
// every tab window registers it with the drag-and-drop manager.
UITabRenderer* UITabRenderer::theInstance = nullptr;

namespace
{
// Inactive tabs show their close box dimmed.
constexpr float g_fTabInactiveCloseOpacity = 0.75f;
} // namespace

// Tab positions in the tab infos are relative to the row origin. The origin plus svShift places
// them on screen: the scroll for the row, or the pointer offset for a dragged tab. A tab counts as
// active when its child is visible. Its index and rectangle are passed out so the caller can leave
// a gap in the line under the row.
void UITabRenderer::renderTab(UITabWindowElement* pWindow, STabInfo* pTab, int iIndex, STabRenderCommonInfo& rInfo, int& rActiveIndexOut,
                              VeltoCore::TRect2D<float>& rActiveRectOut, const VeltoCore::SVector2D& svShift)
{
    Window* pHost = pWindow ? pWindow->getParentWindow() : nullptr;
    DrawingCache* pCache = pHost ? pHost->getDrawingCache() : nullptr;
    if(!pCache || !pTab)
        return;
    float fBaseX = rInfo.originX + svShift.x;
    float fBaseY = rInfo.originY + svShift.y;
    UIElement* pChild = pWindow->getChildElement(iIndex);
    bool bActive = pChild && pChild->getIsVisible();

    // The active tab grows upward by the difference of the row heights; its
    // bottom edge stays on the row's.
    float fGrow = bActive ? rInfo.activeRowHeight - rInfo.normalRowHeight : 0.0f;
    float fCenterX = fBaseX + pTab->x + pTab->width * 0.5f;
    float fCenterY = fBaseY + pTab->y + pTab->height * 0.5f - fGrow * 0.5f;
    float fHeight = pTab->height + fGrow;
    const std::string& strBack = pWindow->getTabImage(bActive ? 1 : 0);
    int iCornerW = bActive ? rInfo.activeCornerWidth : rInfo.normalCornerWidth;
    int iCornerH = bActive ? rInfo.activeCornerHeight : rInfo.normalCornerHeight;
    if(!strBack.empty())
        pCache->addScalableButton(strBack.c_str(), fCenterX, fCenterY, pTab->width, fHeight, rInfo.opacity, static_cast<float>(iCornerW),
                                  static_cast<float>(iCornerH), nullptr);
    VeltoCore::TRect2D<float> rcBack(fCenterX - pTab->width * 0.5f, fCenterY - fHeight * 0.5f, pTab->width, fHeight);
    float fCloseOpacity = rInfo.opacity;
    if(bActive)
    {
        rActiveIndexOut = iIndex;
        rActiveRectOut = rcBack;
    }
    else
        fCloseOpacity *= g_fTabInactiveCloseOpacity;

    float fNormalCorner = static_cast<float>(rInfo.normalCornerWidth);
    float fMiddleY = fBaseY + pTab->y + pTab->height * 0.5f;
    float fTextShift = 0.0f;
    if(!pTab->icon.empty())
    {
        fTextShift = pTab->iconWidth;
        // The icon sits just inside the left corner, one design unit further left. The title then
        // starts after the icon's width.
        pCache->addSprite(pTab->icon.c_str(), fBaseX + pTab->x + fNormalCorner + VeltoCore::upToScreen(-1.0f) + pTab->iconWidth * 0.5f, fMiddleY,
                          rInfo.opacity, 0.0f, 1.0f, 1.0f, true, nullptr);
    }
    pCache->addText(pTab->title.c_str(), rInfo.fontName, rInfo.fontSize, fBaseX + pTab->x + fNormalCorner + fTextShift, fMiddleY,
                    bActive ? rInfo.activeTextColor : rInfo.textColor, HorAlignLeft, VertAlignCenter, 0.0f, nullptr, rInfo.shadowColor,
                    &rInfo.textShadowOffset, 0.0f, rInfo.scale, false, nullptr, BlendModeNormal, false);

    const std::string& strClose = pWindow->getTabImage(2);
    if(!pTab->noClose && !strClose.empty())
    {
        // The close box is centred half its width in from the right corner. This matches the hit
        // rectangle in getTabAt, which spans closeWidth ending at the corner. The integer division
        // drops half a pixel for odd widths.
        float fCloseX = fBaseX + pTab->x + pTab->width - fNormalCorner - static_cast<float>(rInfo.closeWidth / 2);
        pCache->addSprite(strClose.c_str(), fCloseX, fMiddleY, fCloseOpacity, 0.0f, 1.0f, 1.0f, true, nullptr);
        float fHighlight = pTab->closeHighlight.getValue();
        const std::string& strHighlight = pWindow->getTabImage(3);
        // The highlight image is drawn over the close box at the opacity of its animated value,
        // which the glide handlers fade between 0 and 1.
        if(fHighlight > 0.0f && !strHighlight.empty())
            pCache->addSprite(strHighlight.c_str(), fCloseX, fMiddleY, fHighlight * rInfo.opacity, 0.0f, 1.0f, 1.0f, true, nullptr);
    }
    // While the window is hovered by a drag, tabs whose child has a drag-drop mode get an outline
    // over their background.
    if(pWindow->getIsDragHovering() && pChild && pChild->getCurrentDragDropMode() != 0)
        pCache->addScalableButton("layerDragSelThin", rcBack, rInfo.opacity, nullptr);
}

// Draws the tab being dragged out of a tab window, centred on the pointer. Nothing is drawn unless
// the dragged element is a tab window with a valid dragged tab index.
void UITabRenderer::render(UIElement* pDragged, VeltoCore::SVector2D svPosition)
{
    auto* pWindow = dynamic_cast<UITabWindowElement*>(pDragged);
    if(!pWindow || pWindow->myDraggedTabIndex < 0 || pWindow->myDraggedTabIndex >= static_cast<int>(pWindow->getTabInfos().size()))
        return;
    STabRenderCommonInfo info;
    pWindow->computeTabRenderCommonInfo(1.0f, VeltoCore::SVector2D(0.0f, 0.0f), 1.0f, info);
    // A copy: drawing reads the highlight, which must not touch the list.
    STabInfo tab = pWindow->getTabInfos()[static_cast<size_t>(pWindow->myDraggedTabIndex)];
    // Example: tab x 100, width 80, origin 50 puts the tab centre at 190. With the pointer at 300,
    // the shift is 110.
    VeltoCore::SVector2D svShift(svPosition.x - (tab.x + tab.width * 0.5f + info.originX), svPosition.y - (tab.y + tab.height * 0.5f + info.originY));
    // The drop regions go under the tab that is dragged.
    if(UIPlane* pPlane = pWindow->getUIPlane())
        pPlane->getDragRegions().render(pWindow, svPosition);
    // The active index and rectangle are not used: no line is drawn for a dragged tab.
    int iActive = -1;
    VeltoCore::TRect2D<float> rcActive;
    renderTab(pWindow, &tab, pWindow->myDraggedTabIndex, info, iActive, rcActive, svShift);
}

} // namespace VeltoUI
