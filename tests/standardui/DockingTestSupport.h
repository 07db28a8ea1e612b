#pragma once
// What the docking and layout tests share: the docking fixture's window
// with its images, a compact text of the docking tree, and a tab dragged
// out and dropped with injected input.

#include "StandardUITestSupport.h"

#include <string>

#include "App/DragDropManager.h"
#include "StandardUI/UISplitterElement.h"
#include "StandardUI/UITabWindowElement.h"
#include "UI/UIDragDropManager.h"

namespace VeltoTest
{

class DockingTest : public ControlTest
{
protected:
    VeltoUI::Window* openDock(const char* pcsFixture = "docking.xml")
    {
        myWindow = makeWindow(pcsFixture);
        registerImages(myWindow, {{"dockTab", 12, 20, 0x0000ffff, 4}, {"dockTabClose", 8, 8, 0xff0000ff}});
        myWindow->onWindowSizeChanged(800, 600);
        plane()->showUI("dock", true, nullptr, nullptr, VeltoCore::PropertyNone);
        return myWindow;
    }
    VeltoUI::UITabWindowElement* tabs(const char* pcsId) { return dynamic_cast<VeltoUI::UITabWindowElement*>(element(pcsId)); }

    // Splitters as "V(...)" (side by side) or "H(...)", tab windows as
    // "[tab ids]", anything else by its id.
    static std::string tree(VeltoUI::UIElement* pElement)
    {
        if(!pElement)
            return "null";
        std::string strOut;
        bool bSplitter = dynamic_cast<VeltoUI::UISplitterElement*>(pElement) != nullptr;
        bool bTabs = dynamic_cast<VeltoUI::UITabWindowElement*>(pElement) != nullptr;
        if(!bSplitter && !bTabs)
            return pElement->getId();
        if(bSplitter)
            strOut = static_cast<VeltoUI::UISplitterElement*>(pElement)->getIsVertical() ? "V(" : "H(";
        else
            strOut = "[";
        for(int i = 0; i < pElement->getNumChildren(); i++)
        {
            strOut += i ? "," : "";
            strOut += tree(pElement->getChildElement(i));
        }
        return strOut + (bSplitter ? ")" : "]");
    }
    std::string dockTree() { return tree(element("toolSplitter")); }

    // The centre of a tab of the tab window in window pixels.
    static VeltoCore::SVector2D tabCentre(VeltoUI::UITabWindowElement* pTabs, int iIndex)
    {
        const VeltoUI::STabInfo& rTab = pTabs->getTabInfos()[static_cast<size_t>(iIndex)];
        VeltoCore::TRect2D<float> rcBox;
        pTabs->getGlobalRectangle(rcBox);
        return VeltoCore::SVector2D(rcBox.x + rTab.x + pTabs->getTabScroll() + rTab.width * 0.5f, rcBox.y + rTab.height * 0.5f);
    }

    // Starts dragging the tab and moves it to the point, where the tab
    // renderer's frame shows the drop regions.
    void dragTabTo(VeltoUI::UITabWindowElement* pTabs, int iIndex, const VeltoCore::SVector2D& svPoint)
    {
        pTabs->recomputeTabInfos();
        VeltoCore::SVector2D svTab = tabCentre(pTabs, iIndex);
        press(myWindow, svTab.x, svTab.y);
        // Along the tab row: the drag starts while the pointer is still on the tab.
        move(myWindow, svTab.x + 10.0f, svTab.y);
        move(myWindow, svPoint.x, svPoint.y);
        ASSERT_TRUE(myWindow->getDragDropManager()->isDragging());
        plane()->getDragRegions().render(pTabs, svPoint);
    }
    // The centre of the region of that side over the tab window (or along
    // the tool area), after regions for the tab window were computed.
    VeltoCore::SVector2D regionCentre(VeltoUI::UIElement* pOver, VeltoUI::SideType eSide, bool bEdge)
    {
        VeltoCore::TRect2D<float> rcOver;
        pOver->getGlobalRectangle(rcOver);
        plane()->getDragRegions().recomputeDragRegions(plane(), rcOver);
        for(const VeltoUI::SUIDragRegion& rRegion : plane()->getDragRegions().getRegions())
            if(rRegion.side == eSide && rRegion.isEdge == bEdge)
                return VeltoCore::SVector2D(rRegion.x + rRegion.width * 0.5f, rRegion.y + rRegion.height * 0.5f);
        ADD_FAILURE() << "no region";
        return VeltoCore::SVector2D();
    }

    VeltoUI::Window* myWindow = nullptr;
};

} // namespace VeltoTest
