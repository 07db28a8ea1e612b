#pragma once
// The tab window (element type "tabWindow"): shows one child at a time. Every
// child is a tab; the visible child is the active one. A row of tabs along
// the top edge shows each child's title, icon and close box; below it every
// child fills the rest of the box. A click activates a tab or closes it, a
// right click opens the tab's context menu, control+Tab cycles while the
// pointer is over the window, and a tab can be dragged out (drawn by
// UITabRenderer) and adopted by another tab window.
//
// Events: 1033 (source: the tab that was visible) then 1029 (source: the tab
// window) on a switch; 1034 (source: the closing tab) on a close. The
// window's onTabActivated and onTabClosed hooks hear the same.
//
// Closing with deletion takes the tab out at once and lets the plane delete
// it at the end of the tick, so a button inside the tab can close it from
// its own release. A window left without tabs queues itself for deletion
// unless it is "mainImageParentWindow" or top-level.
//
// Threads: under the global lock, as every element.

#include <string>
#include <vector>

#include "StandardUI/STabInfo.h"
#include "StandardUI/STabRenderCommonInfo.h"
#include "UI/UIElement.h"
#include "VeltoCore/TRect2D.h"

namespace VeltoUI
{

class UITabWindowElement : public UIElement
{
public:
    // Titles longer than this many code points are shortened with "...".
    static constexpr int MaxTitleLength = 39;

    UITabWindowElement() = default;
    explicit UITabWindowElement(UIPlane* pPlane);
    ~UITabWindowElement() override;

    // The constructor the allocator registers for "tabWindow".
    static UIElement* allocateSelf(UIPlane* pPlane);

    // ---- Virtual operations, in slot order -----------------------------
    void onAllocated(VeltoCore::IBaseObject* pOwner) override;
    using UIElement::onAllocated;
    // Reads the four images, builds the tab list, registers the drag
    // renderer and shows child 0.
    void postInit() override;
    void onTimerTick(int64_t iTick) override;
    // A click on a tab activates it, on its close box closes it (unless the
    // child's closeAsTab keeps it); a right click opens the tab's menu.
    void onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onMouseLeave(std::vector<STouchInfo>& vecTouches) override;
    // A double click on a tab never runs the window's double-click action.
    void onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop) override;
    void onCursorGlideLeave(std::vector<STouchInfo>& vecTouches) override;
    // Fades the highlight of the close box under the pointer.
    void onCursorGlide(std::vector<STouchInfo>& vecTouches) override;
    int getElemType() const override;
    // Lays the children out and keeps the active tab active.
    void adjustToScreen() override;
    bool receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D& svPosition) override;
    void onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D& svPosition) override;
    void onDragDropFinished(UIElement* pTarget) override;
    void onDragDropCancelled(UIElement* pTarget) override;
    // A drag starts on a tab (its close box included).
    bool allowDragDropStart(VeltoCore::SVector2D& svPosition) override;
    float getMinDistanceBeforeDragStart() const override;
    void autoLayoutChildren() override;
    // control+Tab (with shift: backwards) while the pointer is over the
    // window; true when it switched.
    bool onKeyUp(int iKey, bool bCommand, bool bAlt, bool bShift, bool bControl) override;
    void getMinDims(VeltoCore::SVector2D& rOut) const override;
    void getMaxDims(VeltoCore::SVector2D& rOut) const override;
    // "Close this tab" over a close box; over a tab, the tab child's.
    bool getDoHaveToolTip(const VeltoCore::SVector2D& svPosition) const override;
    void getToolTip(const VeltoCore::SVector2D& svPosition, std::string& strOut) const override;
    // The tab row and the line under it, after the children.
    void postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale) override;

    // ---- Tabs ---------------------------------------------------------------
    // Nothing for a negative index; an index past the last child hides every
    // tab without 1029.
    void switchToTab(int iIndex);
    // Nothing for an index outside the children. With bDeleteElement the tab
    // is deleted at the end of the tick, else only taken out (it moves to
    // another tab window).
    void closeTab(int iIndex, bool bDeleteElement);
    // The first visible child; -1 when none.
    int getActiveTabIndex() const;
    // Appends an existing element as the last tab.
    void addNewTab(UIElement* pElement, bool bActivate);
    // A new tab from a definition of the plane's collection
    // ("__tabTemplate__" for null); null when it does not exist.
    UIElement* addNewTabInternal(bool bActivate, const char* pcsDefinitionId);
    // Moves tab iIndex of another tab window here and activates it; false
    // (nothing changed) for null, this window or an index outside the source.
    bool adoptTab(UITabWindowElement* pSource, int iIndex);
    void recomputeTabInfos();
    void readjustScroll();
    void readjustClosestSplitterParent();
    // The real content height of the image (0 for an unknown one).
    float getTabRowHeight(const char* pcsImage, bool bUnused) const;
    // The tab's rectangle at the origin plus the scroll; zeros for an index
    // outside the list.
    void getTabRect(int iIndex, const VeltoCore::SVector2D& svOrigin, VeltoCore::TRect2D<float>& rOut) const;
    // The tab under the window point, -1 for none; rOverCloseBox tells
    // whether the point is on its close box.
    int getTabAt(float fX, float fY, bool& rOverCloseBox) const;
    void computeTabRenderCommonInfo(float fScale, const VeltoCore::SVector2D& svOffset, float fOpacity, STabRenderCommonInfo& rOut);

    // ---- State --------------------------------------------------------------
    const std::vector<STabInfo>& getTabInfos() const { return myTabInfos; }
    int getHoveredCloseBox() const { return myHoveredCloseBox; }
    float getTabScroll() const { return myTabScroll; }
    bool getIsDragHovering() const { return myIsDragHovering; }
    const std::string& getTabImage(int iIndex) const { return myTabImages[iIndex]; }
    // The two segments of the line under the row, as last drawn (window
    // pixels; empty when not drawn).
    const std::vector<VeltoCore::SVector2D>& getLeftLinePoints() const { return myLeftLinePoints; }
    const std::vector<VeltoCore::SVector2D>& getRightLinePoints() const { return myRightLinePoints; }

    // The tab a drag started on; -1 for none. Docking reads it.
    int myDraggedTabIndex = -1;

private:
    // The top-left corner of the box in window pixels.
    void getTopLeft(VeltoCore::SVector2D& rOut) const;
    // The font of the tab titles: the cached name (the property when nothing
    // is cached yet) and size.
    void getTabFont(std::string& rName, int& rSize) const;
    // Every tab child except pExcept hears a hover-out, while a drag runs.
    void cancelDragDrop(UIElement* pExcept);
    void sendTabEvent(int iEvent, VeltoCore::IBaseObject* pSource);

    // Normal tab, active tab, close box, close-box highlight.
    std::string myTabImages[4];
    // The font name the tab metrics point to.
    std::string myTabFontName;
    int myHoveredCloseBox = -1;
    std::vector<STabInfo> myTabInfos;
    std::vector<VeltoCore::SVector2D> myLeftLinePoints;
    std::vector<VeltoCore::SVector2D> myRightLinePoints;
    bool myIsDragHovering = false;
    float myTabScroll = 0.0f;
};

} // namespace VeltoUI
