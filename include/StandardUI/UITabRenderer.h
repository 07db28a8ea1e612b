#pragma once
// Draws tabs: every tab of a tab window (renderTab, from the tab window's
// drawing) and the tab being dragged out of one, under the pointer (render,
// from the window's drag-and-drop manager, with which the first tab window
// registers the one process-wide instance under its type name).

#include "App/ICustomDragRenderer.h"
#include "VeltoCore/SVector2D.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class UITabWindowElement;
struct STabInfo;
struct STabRenderCommonInfo;

class UITabRenderer : public ICustomDragRenderer
{
public:
    ~UITabRenderer() override = default;
    // Nothing unless the element is a tab window whose dragged tab is set:
    // that tab is drawn with its centre on the position.
    void render(UIElement* pDragged, VeltoCore::SVector2D svPosition) override;

    // One tab at the info's origin plus the shift. The active tab (its child
    // is visible) is drawn taller, growing upward, and writes its index and
    // background rectangle to the out-parameters.
    static void renderTab(UITabWindowElement* pWindow, STabInfo* pTab, int iIndex, STabRenderCommonInfo& rInfo, int& rActiveIndexOut,
                          VeltoCore::TRect2D<float>& rActiveRectOut, const VeltoCore::SVector2D& svShift);

    // Created by the first tab window's postInit; never freed.
    static UITabRenderer* theInstance;
};

} // namespace VeltoUI
