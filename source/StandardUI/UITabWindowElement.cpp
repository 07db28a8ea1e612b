// The tab window: the tab list, layout, switching and closing tabs, input,
// drag and drop, tooltips and the drawing of the tab row.
//
// Sections: construction; the tab list and geometry; layout; tab
// management; input; drag and drop; drawing.

#include "StandardUI/UITabWindowElement.h"

#include <algorithm>
#include <cstring>

#include "App/DragDropManager.h"
#include "App/KeyManager.h"
#include "App/PropertyRegistry.h"
#include "App/UiElemTypes.h"
#include "App/Window.h"
#include "Events/EventManager.h"
#include "Events/EventType.h"
#include "Rendering/DrawingCache.h"
#include "Rendering/RenderUtils.h"
#include "Rendering/TextureManager.h"
#include "StandardUI/UISplitterElement.h"
#include "StandardUI/UITabRenderer.h"
#include "UI/UIPlane.h"
#include "VeltoCore/ScreenDensity.h"
#include "VeltoCore/StringUtils.h"

namespace VeltoUI
{

namespace
{
// Seconds a close box highlight takes to fade in or out.
constexpr float g_fTabHighlightSeconds = 0.1f;
// Design units the pointer must move on a tab before a drag starts.
constexpr float g_fTabDragStartDistance = 5.0f;
// The line under the tab row: its image and its thickness in design units.
constexpr const char* g_pcsTabLineImage = "tabHorLine";
constexpr float g_fTabLineThickness = 0.51f;
// The id of the tab window that stays when its last tab leaves.
constexpr const char* g_pcsMainImageParentWindow = "mainImageParentWindow";

// Corner size of a scalable image. An empty name or no texture manager also leaves 0 and 0.
void tabImageCorner(TextureManager* pTextures, const std::string& strImage, int& rWidth, int& rHeight)
{
    // An image the texture manager does not know leaves the outputs alone:
    // they read 0.
    rWidth = 0;
    rHeight = 0;
    if(pTextures && !strImage.empty())
        pTextures->getCornerSize(strImage.c_str(), rWidth, rHeight);
}

// Real width and height of an image, with the same zero result for an empty name or no texture
// manager.
void tabImageRealDims(const TextureManager* pTextures, const std::string& strImage, int& rWidth, int& rHeight)
{
    rWidth = 0;
    rHeight = 0;
    if(pTextures && !strImage.empty())
        pTextures->getTextureRealDims(strImage.c_str(), rWidth, rHeight);
}
} // namespace

// ==========================================================================
// Construction
// ==========================================================================

UITabWindowElement::UITabWindowElement(UIPlane* pPlane) : UIElement(pPlane)
{
    UITabWindowElement::onAllocated(static_cast<VeltoCore::IBaseObject*>(pPlane));
}

UITabWindowElement::~UITabWindowElement() = default;

UIElement* UITabWindowElement::allocateSelf(UIPlane* pPlane)
{
    return new UITabWindowElement(pPlane);
}

// -1 marks no dragged tab and no hovered close box.
void UITabWindowElement::onAllocated(VeltoCore::IBaseObject* pOwner)
{
    UIElement::onAllocated(pOwner);
    myDraggedTabIndex = -1;
    myTabScroll = 0.0f;
    myHoveredCloseBox = -1;
    myIsDragHovering = false;
}

// The four images are used as normal tab, active tab, close box and close highlight; missing
// entries stay empty and are not drawn. Only the first child is left visible. The active tab is
// the first visible child, so this makes tab 0 active.
void UITabWindowElement::postInit()
{
    UIElement::postInit();
    int iImages = getEnumPropCount(PropertyTabWindowParms);
    for(int i = 0; i < 4; i++)
        myTabImages[i] = i < iImages ? getEnumPropValue(PropertyTabWindowParms, i) : "";
    recomputeTabInfos();
    if(!UITabRenderer::theInstance)
        UITabRenderer::theInstance = new UITabRenderer();
    Window* pWindow = getParentWindow();
    // The renderer is registered by element type name, so drags of tab windows are drawn by
    // UITabRenderer::render.
    if(pWindow && pWindow->getDragDropManager())
        pWindow->getDragDropManager()->registerRendererByElemType(getUiElemTypeName(getElemType()), UITabRenderer::theInstance);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setIsVisible(i == 0);
}

int UITabWindowElement::getElemType() const
{
    return UiElemTabWindow;
}

// ==========================================================================
// The tab list and geometry
// ==========================================================================

void UITabWindowElement::getTabFont(std::string& rName, int& rSize) const
{
    // The element's font name falls back to PropertyFont. If both are empty,
    // computeTabRenderCommonInfo uses its default font.
    rName = getFontName();
    if(rName.empty() && doesPropertyExist(PropertyFont))
        rName = getStringProp(PropertyFont);
    rSize = static_cast<int>(getFontSize());
}

// The row height is the real height of the given image. An unknown or empty image gives 0, and
// children then start at the top of the box.
float UITabWindowElement::getTabRowHeight(const char* pcsImage, bool /*bUnused*/) const
{
    Window* pWindow = getParentWindow();
    int iWidth = 0;
    int iHeight = 0;
    tabImageRealDims(pWindow ? pWindow->getTextureManager() : nullptr, pcsImage ? pcsImage : "", iWidth, iHeight);
    return static_cast<float>(iHeight);
}

// Rebuilds every tab info from the children, laying tabs left to right from half a design unit
// with a whole-pixel gap between them. Fresh infos also restart every close highlight.
void UITabWindowElement::recomputeTabInfos()
{
    Window* pWindow = getParentWindow();
    TextureManager* pTextures = pWindow ? pWindow->getTextureManager() : nullptr;
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    std::string strFont;
    int iFontSize = 0;
    getTabFont(strFont, iFontSize);

    myTabInfos.clear();
    float fRowHeight = getTabRowHeight(myTabImages[0].c_str(), false);
    int iCornerW = 0;
    int iCornerH = 0;
    tabImageCorner(pTextures, myTabImages[0], iCornerW, iCornerH);
    int iCloseW = 0;
    int iCloseH = 0;
    tabImageRealDims(pTextures, myTabImages[2], iCloseW, iCloseH);

    float fX = VeltoCore::upToScreen(0.5f);
    float fGap = static_cast<float>(static_cast<int>(VeltoCore::upToScreen(0.5f)));
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        STabInfo info;
        info.title = pChild->getTitle();
        VeltoCore::StringUtils::shortenString(info.title, MaxTitleLength, "...");
        if(pChild->doesPropertyExist(PropertyWindowBarIcon))
            info.icon = pChild->getStringProp(PropertyWindowBarIcon);
        if(!info.icon.empty() && pTextures)
        {
            std::string strBase(info.icon);
            int iFrame = -1;
            int iColon = VeltoCore::StringUtils::findFrameNum(strBase, iFrame);
            if(iColon >= 0)
                strBase.resize(static_cast<size_t>(iColon));
            // An icon the texture manager does not know has no size.
            if(pTextures->getTextureIndex(strBase.c_str()) != 0)
            {
                info.iconWidth = static_cast<float>(pTextures->getWidth(strBase.c_str()));
                info.iconHeight = static_cast<float>(pTextures->getHeight(strBase.c_str()));
            }
        }
        info.noClose = pChild->getBoolProp(PropertyDisableClosingAsTab);
        VeltoCore::SVector2D svText;
        RenderUtils::measureText(pCache, info.title.c_str(), strFont.c_str(), iFontSize, 0.0f, svText);
        // Width is text plus both corners, plus either the close box and two design units
        // (truncated) or just two design units, plus the icon. For example, text 60, corners 6,
        // close 10, two units = 2 gives 84.
        float fWidth = svText.x + 2.0f * static_cast<float>(iCornerW);
        if(info.noClose)
            fWidth += VeltoCore::upToScreen(2.0f);
        else
            fWidth += static_cast<float>(iCloseW) + static_cast<float>(static_cast<int>(VeltoCore::upToScreen(2.0f)));
        fWidth += info.iconWidth;
        info.x = fX;
        info.y = 0.0f;
        info.width = fWidth;
        info.height = fRowHeight;
        myTabInfos.push_back(info);
        fX += fWidth + fGap;
    }
    readjustScroll();
}

// Top-left corner of the box on screen, with the global scale applied. The same corner is used by
// the hit tests and by computeTabRenderCommonInfo.
void UITabWindowElement::getTopLeft(VeltoCore::SVector2D& rOut) const
{
    auto* pSelf = const_cast<UITabWindowElement*>(this);
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    pSelf->getGlobalPosition(svCenter, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    pSelf->getBoxSize(svBox);
    rOut = VeltoCore::SVector2D(svCenter.x - svBox.x * fScale * 0.5f, svCenter.y - svBox.y * fScale * 0.5f);
}

// Recomputed from zero each time. Only the active tab matters: the row scrolls left just far
// enough for it to end at the right edge. For example, box width 400 and a tab ending at 460 give
// a scroll of -60.
void UITabWindowElement::readjustScroll()
{
    myTabScroll = 0.0f;
    int iActive = getActiveTabIndex();
    if(iActive < 0 || iActive >= static_cast<int>(myTabInfos.size()))
        return;
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    // Both ends relative to the window's left edge: a tab that ends past the
    // right edge is scrolled to end exactly at it.
    const STabInfo& rTab = myTabInfos[static_cast<size_t>(iActive)];
    float fOverflow = rTab.x + rTab.width - svBox.x * fScale;
    myTabScroll = fOverflow < 0.0f ? 0.0f : -fOverflow;
}

// The scroll moves only x. An index outside the list gives an empty rectangle.
void UITabWindowElement::getTabRect(int iIndex, const VeltoCore::SVector2D& svOrigin, VeltoCore::TRect2D<float>& rOut) const
{
    if(iIndex < 0 || iIndex >= static_cast<int>(myTabInfos.size()))
    {
        rOut = VeltoCore::TRect2D<float>(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const STabInfo& rTab = myTabInfos[static_cast<size_t>(iIndex)];
    rOut = VeltoCore::TRect2D<float>(svOrigin.x + rTab.x + myTabScroll, svOrigin.y + rTab.y, rTab.width, rTab.height);
}

// Returns the first tab whose rectangle holds the point, or -1. The close box is tested only for
// tabs that allow closing: it is closeWidth by closeHeight, ends at the right corner and is
// centred on the row.
int UITabWindowElement::getTabAt(float fX, float fY, bool& rOverCloseBox) const
{
    rOverCloseBox = false;
    VeltoCore::SVector2D svOrigin;
    getTopLeft(svOrigin);
    for(int i = 0; i < static_cast<int>(myTabInfos.size()); i++)
    {
        VeltoCore::TRect2D<float> rcTab;
        getTabRect(i, svOrigin, rcTab);
        if(!rcTab.contains(fX, fY))
            continue;
        const STabInfo& rTab = myTabInfos[static_cast<size_t>(i)];
        if(!rTab.noClose)
        {
            Window* pWindow = getParentWindow();
            TextureManager* pTextures = pWindow ? pWindow->getTextureManager() : nullptr;
            int iCornerW = 0;
            int iCornerH = 0;
            tabImageCorner(pTextures, myTabImages[0], iCornerW, iCornerH);
            int iCloseW = 0;
            int iCloseH = 0;
            tabImageRealDims(pTextures, myTabImages[2], iCloseW, iCloseH);
            float fLeft = svOrigin.x + rTab.x + myTabScroll + rTab.width - static_cast<float>(iCornerW) - static_cast<float>(iCloseW);
            float fMiddle = svOrigin.y + rTab.y + rTab.height * 0.5f;
            VeltoCore::TRect2D<float> rcClose(fLeft, fMiddle - static_cast<float>(iCloseH) * 0.5f, static_cast<float>(iCloseW),
                                              static_cast<float>(iCloseH));
            rOverCloseBox = rcClose.contains(fX, fY);
        }
        return i;
    }
    return -1;
}

void UITabWindowElement::getMinDims(VeltoCore::SVector2D& rOut) const
{
    getChildrenMinDims(rOut);
}

void UITabWindowElement::getMaxDims(VeltoCore::SVector2D& rOut) const
{
    getChildrenMaxDims(rOut);
}

// ==========================================================================
// Layout
// ==========================================================================

void UITabWindowElement::autoLayoutChildren()
{
    // Every child gets the same rectangle below the tab row, across the full width; only
    // visibility decides which one shows.
    float fRowHeight = getTabRowHeight(myTabImages[0].c_str(), false);
    VeltoCore::SVector2D svCenter;
    float fScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setWindowRect(VeltoCore::TRect2D<float>(0.0f, fRowHeight, svBox.x * fScale, svBox.y * fScale - fRowHeight));
}

void UITabWindowElement::adjustToScreen()
{
    UIElement::adjustToScreen();
    std::string strActiveId;
    bool bHadActive = false;
    // The active child is remembered by id across the layout. After everything is hidden, the same
    // child is shown again; if no child was visible, the first one is shown.
    int iActive = getActiveTabIndex();
    if(iActive >= 0)
    {
        strActiveId = getChildElement(iActive)->getId();
        bHadActive = true;
    }
    autoLayoutChildrenRecursive();
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            pChild->setIsVisible(false);
    if(getNumChildren() > 0)
    {
        UIElement* pShown = bHadActive ? getChildById(strActiveId.c_str(), false, true) : getChildElement(0);
        if(pShown)
            pShown->setIsVisible(true);
    }
    readjustScroll();
}

// ==========================================================================
// Tab management
// ==========================================================================

int UITabWindowElement::getActiveTabIndex() const
{
    // The active tab is the first visible child; -1 with no children or none visible.
    for(int i = 0; i < getNumChildren(); i++)
        if(UIElement* pChild = getChildElement(i))
            if(pChild->getIsVisible())
                return i;
    return -1;
}

// Tab events go out through the global EventManager.
void UITabWindowElement::sendTabEvent(int iEvent, VeltoCore::IBaseObject* pSource)
{
    EventManager::getInstance()->sendEvent(iEvent, pSource);
}

// The deactivating event reaches the old child while it is still visible. Every child then gets
// its visibility and a data update. Only the new index triggers onTabActivated and
// evActiveTabChanged. An index past the end hides every child and sends no activation. Repeating
// the current index still sends both events.
void UITabWindowElement::switchToTab(int iIndex)
{
    if(iIndex < 0)
        return;
    int iOld = getActiveTabIndex();
    if(iOld >= 0)
        sendTabEvent(evTabDeactivating, getChildElement(iOld));
    Window* pWindow = getParentWindow();
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(!pChild)
            continue;
        pChild->setIsVisible(i == iIndex);
        SUpdateInfo info;
        pChild->updateDataRecursive(info);
        if(i == iIndex)
        {
            if(pWindow)
                pWindow->onTabActivated(pChild);
            sendTabEvent(evActiveTabChanged, this);
        }
    }
    readjustScroll();
}

void UITabWindowElement::closeTab(int iIndex, bool bDeleteElement)
{
    if(iIndex < 0 || iIndex >= getNumChildren())
        return;
    UIElement* pChild = getChildElement(iIndex);
    if(!pChild)
        return;
    int iActive = getActiveTabIndex();
    UIPlane* pPlane = getUIPlane();
    // Closing events go out before removal, so listeners still see the child in the tree. With
    // bDeleteElement false, used when a tab moves to another window, no events are sent and the
    // element survives.
    if(bDeleteElement)
    {
        sendTabEvent(evTabClosing, pChild);
        if(Window* pWindow = getParentWindow())
            pWindow->onTabClosed(pChild);
    }
    // Out of the tree at once; a deleted tab goes at the end of the tick,
    // since the button that closed it may still be in its release.
    deleteChild(pChild, false);
    invalidateSizingInfos();
    if(bDeleteElement)
    {
        if(pPlane)
            pPlane->queueDetachedForDeletion(pChild);
        else
            delete pChild;
    }
    recomputeTabInfos();
    // The tab left of the old active one becomes active. For example, active 2 becomes 1, while
    // active 0 stays 0, which now holds the next tab. No children left sends only the change
    // event; no active tab (-1) switches nothing.
    int iNewActive = iActive > 0 ? iActive - 1 : iActive;
    if(iNewActive < getNumChildren())
        switchToTab(iNewActive);
    else
        sendTabEvent(evActiveTabChanged, this);
    // The plane deletes only child elements at the end of the tick: a
    // top-level tab window stays, and so does the tool area itself (the
    // docking root's child), which is where tabs are docked back and what a
    // saved layout records.
    if(getNumChildren() == 0 && std::strcmp(getId(), g_pcsMainImageParentWindow) != 0 && getParentElement() && pPlane &&
       getParentElement() != pPlane->getDockingRoot())
        pPlane->queueForDeletion(this);
}

// The element is appended as the last child, the tab infos and layout are rebuilt, and activating
// switches to that last index.
void UITabWindowElement::addNewTab(UIElement* pElement, bool bActivate)
{
    if(!pElement)
        return;
    parentExistingNode(pElement, -1);
    invalidateSizingInfos();
    recomputeTabInfos();
    autoLayoutChildrenRecursive();
    if(bActivate)
        switchToTab(getNumChildren() - 1);
}

// Without a definition id the "__tabTemplate__" definition is used. Without a plane nothing is
// created, yet the tab infos and layout are still rebuilt and null is returned.
UIElement* UITabWindowElement::addNewTabInternal(bool bActivate, const char* pcsDefinitionId)
{
    UIPlane* pPlane = getUIPlane();
    UIElement* pNew = pPlane ? pPlane->addNewElement(pcsDefinitionId ? pcsDefinitionId : "__tabTemplate__", this, -1, nullptr) : nullptr;
    recomputeTabInfos();
    autoLayoutChildrenRecursive();
    if(bActivate && pNew)
        switchToTab(getNumChildren() - 1);
    return pNew;
}

// Moves one tab from another window. The source detaches it without deleting it, and may queue
// itself for deletion if it is left empty. The tab is then appended here and activated. A tab
// carrying size limits makes the nearest splitter ancestor lay out again so the limits take
// effect.
bool UITabWindowElement::adoptTab(UITabWindowElement* pSource, int iIndex)
{
    if(!pSource || pSource == this || iIndex < 0 || iIndex >= pSource->getNumChildren())
        return false;
    UIElement* pElement = pSource->getChildElement(iIndex);
    if(!pElement)
        return false;
    pSource->closeTab(iIndex, false);
    addNewTab(pElement, true);
    if(pElement->doesPropertyExist(PropertyMinWidth) || pElement->doesPropertyExist(PropertyMinHeight) ||
       pElement->doesPropertyExist(PropertyMaxWidth) || pElement->doesPropertyExist(PropertyMaxHeight))
        readjustClosestSplitterParent();
    readjustScroll();
    return true;
}

void UITabWindowElement::readjustClosestSplitterParent()
{
    // Only the nearest splitter ancestor is laid out again; the walk stops there.
    if(UISplitterElement* pSplitter = getParentOfType<UISplitterElement>())
        pSplitter->autoLayoutChildrenRecursive();
}

// ==========================================================================
// Input
// ==========================================================================

void UITabWindowElement::onReleased(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    // Tabs act on release, not press, and not when the release ended a drag and drop. A right
    // click opens the child's context menu when it has one and never switches tabs. On the close
    // box the child's closeAsTab decides first, and only false makes this window close and delete
    // it.
    if(!vecTouches.empty() && !bEndedDragDrop)
    {
        bool bOverClose = false;
        int iTab = getTabAt(vecTouches.front().x, vecTouches.front().y, bOverClose);
        UIElement* pChild = iTab >= 0 ? getChildElement(iTab) : nullptr;
        Window* pWindow = getParentWindow();
        bool bRight = pWindow && pWindow->getCurrentMouseButton() == MouseButtonRight;
        if(pChild && bRight)
        {
            if(pChild->doesPropertyExist(PropertyProxyTabRMBMenu) && getUIPlane())
            {
                std::string strMenu(pChild->getStringProp(PropertyProxyTabRMBMenu));
                std::string strId(pChild->getId());
                getUIPlane()->performUiAction("uiaToggleContextMenuAtMouseLocation", strMenu.c_str(), "Bottom", strId.c_str());
            }
        }
        else if(pChild && bOverClose)
        {
            if(!pChild->closeAsTab())
                closeTab(iTab, true);
        }
        else if(pChild)
            switchToTab(iTab);
    }
    UIElement::onReleased(vecTouches, bEndedDragDrop);
    // Cleared after the base's release, so any drag-drop handling in it still sees the dragged
    // index.
    myDraggedTabIndex = -1;
}

void UITabWindowElement::onMouseLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onMouseLeave(vecTouches);
    // Leaving the window clears the drag hover of every child.
    cancelDragDrop(nullptr);
}

void UITabWindowElement::onDoubleClick(std::vector<STouchInfo>& vecTouches, bool bEndedDragDrop)
{
    bool bOverTab = false;
    if(!vecTouches.empty())
    {
        bool bOverClose = false;
        // A double click on a tab reaches the base with the drag-drop flag set, the same as a
        // release that ended a drag.
        bOverTab = getTabAt(vecTouches.front().x, vecTouches.front().y, bOverClose) >= 0;
    }
    UIElement::onDoubleClick(vecTouches, bEndedDragDrop || bOverTab);
}

void UITabWindowElement::onCursorGlide(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onCursorGlide(vecTouches);
    if(vecTouches.empty())
        return;
    bool bOverClose = false;
    int iTab = getTabAt(vecTouches.front().x, vecTouches.front().y, bOverClose);
    // Only a close box under the pointer counts as hovered; the old one fades out and the new one
    // fades in only when this changes. The bounds checks cover tab infos rebuilt since the last
    // glide.
    int iHovered = bOverClose ? iTab : -1;
    if(iHovered == myHoveredCloseBox)
        return;
    int iCount = static_cast<int>(myTabInfos.size());
    if(myHoveredCloseBox >= 0 && myHoveredCloseBox < iCount)
        myTabInfos[static_cast<size_t>(myHoveredCloseBox)].closeHighlight.changeAnimation(1.0f, 0.0f, g_fTabHighlightSeconds, ClockUi, 0,
                                                                                          nullptr);
    if(iHovered >= 0 && iHovered < iCount)
        myTabInfos[static_cast<size_t>(iHovered)].closeHighlight.changeAnimation(0.0f, 1.0f, g_fTabHighlightSeconds, ClockUi, 0, nullptr);
    myHoveredCloseBox = iHovered;
}

void UITabWindowElement::onCursorGlideLeave(std::vector<STouchInfo>& vecTouches)
{
    UIElement::onCursorGlideLeave(vecTouches);
    // The remembered close box stays: the pointer coming straight back onto
    // it starts no new highlight.
    for(STabInfo& rTab : myTabInfos)
        if(rTab.closeHighlight.getValue() > 0.0f)
            rTab.closeHighlight.changeAnimation(1.0f, 0.0f, g_fTabHighlightSeconds, ClockUi, 0, nullptr);
}

void UITabWindowElement::onTimerTick(int64_t iTick)
{
    UIElement::onTimerTick(iTick);
    for(STabInfo& rTab : myTabInfos)
        rTab.closeHighlight.getValue();
}

bool UITabWindowElement::onKeyUp(int iKey, bool bCommand, bool /*bAlt*/, bool bShift, bool bControl)
{
    // The Ctrl key of this platform sets the command flag; the control flag
    // (the Super key) counts as well.
    if(iKey != SpecialKeyTab || !(bControl || bCommand) || getNumChildren() == 0)
        return false;
    Window* pWindow = getParentWindow();
    if(!pWindow)
        return false;
    VeltoCore::TRect2D<float> rcBox;
    getGlobalRectangle(rcBox);
    if(!rcBox.contains(pWindow->getCursorPos()))
        return false;
    int iActive = getActiveTabIndex();
    int iCount = getNumChildren();
    int iNext = 0;
    // Example with 3 tabs: forward from 2 goes to 0; backward (Shift) from 0 goes to 2. With no
    // active tab, forward picks 0 and backward the last. Returning true consumes the key only when
    // the pointer is inside the window.
    if(bShift)
        iNext = iActive <= 0 ? iCount - 1 : iActive - 1;
    else
        iNext = iActive < 0 ? 0 : (iActive + 1) % iCount;
    switchToTab(iNext);
    return true;
}

// The close box always has a tooltip; elsewhere on a tab the child decides.
bool UITabWindowElement::getDoHaveToolTip(const VeltoCore::SVector2D& svPosition) const
{
    bool bOverClose = false;
    int iTab = getTabAt(svPosition.x, svPosition.y, bOverClose);
    if(iTab < 0)
        return false;
    if(bOverClose)
        return true;
    UIElement* pChild = getChildElement(iTab);
    return pChild && pChild->getDoHaveToolTip(svPosition);
}

void UITabWindowElement::getToolTip(const VeltoCore::SVector2D& svPosition, std::string& strOut) const
{
    bool bOverClose = false;
    int iTab = getTabAt(svPosition.x, svPosition.y, bOverClose);
    if(iTab < 0)
        return;
    if(bOverClose)
    {
        strOut = "Close this tab";
        return;
    }
    if(UIElement* pChild = getChildElement(iTab))
        pChild->getToolTip(svPosition, strOut);
}

// ==========================================================================
// Drag and drop
// ==========================================================================

bool UITabWindowElement::allowDragDropStart(VeltoCore::SVector2D& svPosition)
{
    // A drag may start only from a tab, including its close box. The index is what
    // UITabRenderer::render reads to draw the tab.
    bool bOverClose = false;
    myDraggedTabIndex = getTabAt(svPosition.x, svPosition.y, bOverClose);
    return myDraggedTabIndex >= 0;
}

// The start distance is converted to screen units through upToScreen.
float UITabWindowElement::getMinDistanceBeforeDragStart() const
{
    return VeltoCore::upToScreen(g_fTabDragStartDistance);
}

// Both drag endings clear the index, so a later render or release finds no dragged tab.
void UITabWindowElement::onDragDropFinished(UIElement* /*pTarget*/)
{
    myDraggedTabIndex = -1;
}

void UITabWindowElement::onDragDropCancelled(UIElement* /*pTarget*/)
{
    myDraggedTabIndex = -1;
}

namespace
{
// The visible tab child whose box holds the point; null when none.
UIElement* tabChildAt(const UITabWindowElement* pWindow, const VeltoCore::SVector2D& svPosition)
{
    for(int i = 0; i < pWindow->getNumChildren(); i++)
    {
        UIElement* pChild = pWindow->getChildElement(i);
        if(!pChild || !pChild->getIsVisible())
            continue;
        VeltoCore::TRect2D<float> rcChild;
        pChild->getGlobalRectangle(rcChild);
        if(rcChild.contains(svPosition))
            return pChild;
    }
    return nullptr;
}
} // namespace

// The hover goes to the visible child under the point. Every other child is then told to drop its
// hover. myIsDragHovering drives the outline that renderTab draws.
void UITabWindowElement::onDragDropHover(UIElement* pDragged, VeltoCore::SVector2D& svPosition)
{
    UIElement* pUnder = tabChildAt(this, svPosition);
    if(pUnder)
        pUnder->onDragDropHover(pDragged, svPosition);
    cancelDragDrop(pUnder);
    myIsDragHovering = pUnder != nullptr;
}

// Only during an active drag. Other children are told to clear their hover by a hover with no
// dragged element at a point off the screen.
void UITabWindowElement::cancelDragDrop(UIElement* pExcept)
{
    Window* pWindow = getParentWindow();
    if(!pWindow || !pWindow->getDragDropManager() || !pWindow->getDragDropManager()->isDragging())
        return;
    VeltoCore::SVector2D svNowhere(-100.0f, -100.0f);
    for(int i = 0; i < getNumChildren(); i++)
    {
        UIElement* pChild = getChildElement(i);
        if(pChild && pChild != pExcept)
            pChild->onDragDropHover(nullptr, svNowhere);
    }
}

// A drop outside any visible child is refused (false).
bool UITabWindowElement::receiveDragDrop(UIElement* pDragged, VeltoCore::SVector2D& svPosition)
{
    myIsDragHovering = false;
    UIElement* pUnder = tabChildAt(this, svPosition);
    return pUnder ? pUnder->receiveDragDrop(pDragged, svPosition) : false;
}

// ==========================================================================
// Drawing
// ==========================================================================

void UITabWindowElement::computeTabRenderCommonInfo(float fScale, const VeltoCore::SVector2D& svOffset, float fOpacity,
                                                    STabRenderCommonInfo& rOut)
{
    // Fills the values shared by every tab of one pass. The origin is the box's top-left on
    // screen, the same corner getTopLeft uses, moved by svOffset. Missing images give 0 for their
    // heights and corners.
    Window* pWindow = getParentWindow();
    TextureManager* pTextures = pWindow ? pWindow->getTextureManager() : nullptr;
    VeltoCore::SVector2D svCenter;
    float fGlobalScale = 1.0f;
    getGlobalPosition(svCenter, nullptr, &fGlobalScale);
    VeltoCore::SVector2D svBox;
    getBoxSize(svBox);
    rOut.opacity = fOpacity;
    rOut.boxWidth = svBox.x * fGlobalScale;
    rOut.boxHeight = svBox.y * fGlobalScale;
    // The corner where the box is drawn (the hit tests use the same), moved
    // by the offset.
    rOut.originX = svCenter.x - rOut.boxWidth * 0.5f + svOffset.x;
    rOut.originY = svCenter.y - rOut.boxHeight * 0.5f + svOffset.y;
    rOut.scale = fScale;
    int iWidth = 0;
    int iHeight = 0;
    tabImageRealDims(pTextures, myTabImages[0], iWidth, iHeight);
    rOut.normalRowHeight = static_cast<float>(iHeight);
    tabImageRealDims(pTextures, myTabImages[1], iWidth, iHeight);
    rOut.activeRowHeight = static_cast<float>(iHeight);
    tabImageRealDims(pTextures, myTabImages[2], rOut.closeWidth, rOut.closeHeight);
    tabImageCorner(pTextures, myTabImages[0], rOut.normalCornerWidth, rOut.normalCornerHeight);
    tabImageCorner(pTextures, myTabImages[1], rOut.activeCornerWidth, rOut.activeCornerHeight);

    std::string strFont;
    getTabFont(strFont, rOut.fontSize);
    // The name must outlive this call: it is kept in a member.
    myTabFontName = strFont.empty() ? "ftMainFontMed" : strFont;
    rOut.fontName = myTabFontName.c_str();

    // Text starts as opaque black and the selected colour starts as the text colour before the
    // properties are read. Both alphas, and the shadow's, are then multiplied by the opacity. The
    // shadow pointer stays null when there is no shadow colour.
    rOut.textColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    getAsColor(PropertyTextColor, rOut.textColor);
    rOut.activeTextColor = rOut.textColor;
    getAsColor(PropertySelectedTextColor, rOut.activeTextColor);
    rOut.textColor.a *= fOpacity;
    rOut.activeTextColor.a *= fOpacity;
    rOut.shadowColor = nullptr;
    if(getAsColor(PropertyTextShadowColor, rOut.shadowColorValue))
    {
        rOut.shadowColorValue.a *= fOpacity;
        rOut.shadowColor = &rOut.shadowColorValue;
    }
    rOut.textShadowOffset = getTextShadowOffset();
}

void UITabWindowElement::postRender(const VeltoCore::SVector2D& svOrigin, float fOpacity, float fScale)
{
    Window* pWindow = getParentWindow();
    DrawingCache* pCache = pWindow ? pWindow->getDrawingCache() : nullptr;
    // The point lists are members, so the pointers handed to addTexturedLine stay valid after this
    // method returns; they are cleared first on every pass.
    myLeftLinePoints.clear();
    myRightLinePoints.clear();
    if(!pCache)
    {
        UIElement::postRender(svOrigin, fOpacity, fScale);
        return;
    }
    STabRenderCommonInfo info;
    computeTabRenderCommonInfo(fScale, VeltoCore::SVector2D(0.0f, 0.0f), fOpacity, info);
    VeltoCore::TRect2D<float> rcClip;
    getGlobalRectangle(rcClip);
    // The scissor clips tabs scrolled past the box's edges.
    RenderUtils::beginScissorRectangle(rcClip, pCache);
    int iActive = -1;
    VeltoCore::TRect2D<float> rcActive(0.0f, 0.0f, 0.0f, 0.0f);
    VeltoCore::SVector2D svShift(myTabScroll, 0.0f);
    for(int i = 0; i < static_cast<int>(myTabInfos.size()); i++)
        UITabRenderer::renderTab(this, &myTabInfos[static_cast<size_t>(i)], i, info, iActive, rcActive, svShift);
    if(!myTabInfos.empty())
    {
        // A hairline narrower than a pixel centred on a pixel boundary
        // covers no pixel centre and vanishes: the line is at least one
        // pixel thick and lies on the rows just under the tab row.
        float fThickness = std::max(VeltoCore::upToScreen(g_fTabLineThickness), 1.0f);
        // For example, if upToScreen gives 0.51, the thickness becomes 1, and the line's centre
        // lies half a unit below the normal row.
        float fLineY = info.originY + info.normalRowHeight + fThickness * 0.5f;
        // The line has a gap under the active tab: the left part runs from the origin to the
        // active tab, and the right part from the active tab's right edge to the box's right edge.
        // The left part is skipped when the first tab is active.
        if(iActive > 0)
        {
            myLeftLinePoints.emplace_back(info.originX, fLineY);
            myLeftLinePoints.emplace_back(rcActive.x, fLineY);
            pCache->addTexturedLine(&myLeftLinePoints, g_pcsTabLineImage, fOpacity, fThickness, true, false, 1.0f, 1.0f, 0.0f, nullptr);
        }
        myRightLinePoints.emplace_back(rcActive.x + rcActive.width, fLineY);
        myRightLinePoints.emplace_back(info.originX + info.boxWidth, fLineY);
        pCache->addTexturedLine(&myRightLinePoints, g_pcsTabLineImage, fOpacity, fThickness, true, false, 1.0f, 1.0f, 0.0f, nullptr);
    }
    RenderUtils::endScissorRectangle(pCache);
    UIElement::postRender(svOrigin, fOpacity, fScale);
}

} // namespace VeltoUI
